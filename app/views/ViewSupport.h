#pragma once
// Pieces the result views share: the command road to the main frame, the display keys, the
// off-screen picture at the device's resolution, and the graph-area layout that gives the
// spectrum and bearing-ratio graphs the profile graph's proportions and height axis.
#include "graphics/ClickableProfileGraph.h"
#include "graphics/GraphPrimitives.h"

#include <QColor>
#include <QImage>
#include <QRect>
#include <QSize>
#include <QString>
#include <functional>
#include <initializer_list>

class QPainter;
class QWidget;
class QMenu;
class QAction;

namespace rg {

class CRugolithDoc;
struct CommandState;

// Commands a view raises but does not handle itself (display keys, Parameter Selection, the
// profile's Y-axis dialog, unit and curve commands): the main frame installs the handler.
// Without one such commands do nothing.
using ViewCommandHandler = std::function<void(int commandId)>;

// What the menu bar shows for a command (enabled, checked): the main frame answers for every
// command it routes, so that a context menu item looks exactly like the same item in the menu bar.
// Without one every item is enabled and unchecked.
using CommandStateQuery = std::function<CommandState(int commandId)>;

// One item of a context menu: a command with its menu text, or a separator (id 0).
struct ContextMenuItem {
    int id;
    const char* text;
};
// Adds the items to the menu; each takes its state from state(id) and runs trigger(id).
void FillContextMenu(QMenu& menu, std::initializer_list<ContextMenuItem> items,
                     const std::function<CommandState(int)>& state, const std::function<void(int)>& trigger);

// Metric and Imperial as one exclusive choice: radio items, as in the menu bar's Display menu.
void AddUnitChoice(QMenu& menu, const std::function<CommandState(int)>& state, const std::function<void(int)>& trigger);

// Command id of a display key ('D', 'P', 'W', 'R', either case), 0 for any other text.
int DisplayKeyCommand(const QString& text);

// An image of the given size filled with the colour, whose resolution is that of the widget's
// screen (so pen widths and fonts follow it as they do on the window). Empty sizes give a 1x1
// image so that drawing code never meets a null device.
QImage MakeViewImage(QSize size, const QWidget* resolutionSource, QColor fill);
// The same picture made in image: its own memory again where it has that size already (an image
// handed out meanwhile keeps its copy), so that a view drawn again commits no fresh pages.
void RemakeViewImage(QImage& image, QSize size, const QWidget* resolutionSource, QColor fill);

// Draws a view's picture into image (made already, filled with the colour). A drawing that cannot
// have the memory it needs leaves the picture saying so, in place of the view: the next update
// draws it again. False then.
inline constexpr const char* kViewMemoryText = "There is not enough memory to draw this view.";
bool DrawOrSayMemoryIsShort(QImage& image, QColor fill, const std::function<void(QPainter&)>& draw);

// Adds an action carrying its command id as object name.
QAction* AddCommandAction(QMenu& menu, int id, const QString& text, std::function<void()> onTrigger,
                          bool checkable = false, bool checked = false, bool enabled = true);

inline GraphRect ToGraphRect(const QRect& r) { return {r.left(), r.top(), r.left() + r.width(), r.top() + r.height()}; }


// Title font of the spectrum and bearing-ratio views: Arial italic, X-band height x 60 % on the
// report page, else min((plot.top - r.top) / 3, r width / 20); at least 1 pixel.
int ResultTitleHeight(const GraphRect& r, const GraphRect& plot, const GraphRect& xBand, bool report);

} // namespace rg
