/*
 * Helpers the result views share: they turn display-key text into command ids, make and reuse
 * RGB32 off-screen images at a widget's resolution, and draw into those images with a message in
 * place of the picture when allocation fails. They also build context-menu actions that carry
 * their command id and take their state from the main frame's query, and size the spectrum and
 * bearing-ratio title font.
 */
#include "app/views/ViewSupport.h"

#include "analysis/document/RugolithDoc.h"
#include "resources/ViewIds.h"

#include <QAction>
#include <QActionGroup>
#include <QMenu>
#include <QPainter>
#include <QWidget>
#include <algorithm>
#include <cmath>
#include <new>

namespace rg {

int DisplayKeyCommand(const QString& text) {
    // Only one-character text can be a key; toUpper lets lower case map to the same command.
    if (text.size() != 1) return 0;
    switch (text.at(0).toUpper().unicode()) {
    case 'D': return view_ids::kDisplayDirect;
    case 'P': return view_ids::kDisplayPrimaryWaviness;
    case 'W': return view_ids::kDisplayWaviness;
    case 'R': return view_ids::kDisplayRoughness;
    default: return 0;
    }
}

namespace {
// Each side is clamped to at least 1, so a zero or negative size gives a 1x1 image.
QSize ViewImageSize(QSize size) { return {std::max(1, size.width()), std::max(1, size.height())}; }
} // namespace

QImage MakeViewImage(QSize size, const QWidget* resolutionSource, QColor fill) {
    QImage image(ViewImageSize(size), QImage::Format_RGB32);
    RemakeViewImage(image, size, resolutionSource, fill);
    return image;
}

void RemakeViewImage(QImage& image, QSize size, const QWidget* resolutionSource, QColor fill) {
    const QSize s = ViewImageSize(size);
    // The pixel buffer is replaced only when size or format differ; otherwise the existing memory
    // is refilled in place.
    if (image.size() != s || image.format() != QImage::Format_RGB32) image = QImage(s, QImage::Format_RGB32);
    // Without a widget, 96 dpi is assumed.
    const int dpiX = resolutionSource ? resolutionSource->logicalDpiX() : 96;
    const int dpiY = resolutionSource ? resolutionSource->logicalDpiY() : 96;
    // Dots per metre is dpi / 0.0254, so 96 dpi gives 3780.
    image.setDotsPerMeterX(static_cast<int>(std::lround(std::max(1, dpiX) / 0.0254)));
    image.setDotsPerMeterY(static_cast<int>(std::lround(std::max(1, dpiY) / 0.0254)));
    image.fill(fill);
}

bool DrawOrSayMemoryIsShort(QImage& image, QColor fill, const std::function<void(QPainter&)>& draw) {
    {
        QPainter painter(&image);
        try {
            draw(painter);
            return true;
        } catch (const std::bad_alloc&) {
        }
    }
    // Whatever the failed drawing had painted is wiped before the message is written.
    image.fill(fill);
    QPainter painter(&image);
    painter.drawText(image.rect().adjusted(8, 8, -8, -8), Qt::AlignCenter | Qt::TextWordWrap,
                     QString::fromUtf8(kViewMemoryText));
    return false;
}

QAction* AddCommandAction(QMenu& menu, int id, const QString& text, std::function<void()> onTrigger, bool checkable,
                          bool checked, bool enabled) {
    QAction* action = menu.addAction(text);
    action->setObjectName(QString::number(id));
    action->setCheckable(checkable);
    if (checkable) action->setChecked(checked);
    action->setEnabled(enabled);
    // The action is the connection's context, so the connection ends with it; an empty onTrigger
    // does nothing.
    QObject::connect(action, &QAction::triggered, action, [f = std::move(onTrigger)] { if (f) f(); });
    return action;
}

void FillContextMenu(QMenu& menu, std::initializer_list<ContextMenuItem> items,
                     const std::function<CommandState(int)>& state, const std::function<void(int)>& trigger) {
    for (const ContextMenuItem& item : items) {
        if (item.id == 0) {
            menu.addSeparator();
            continue;
        }
        // With no state query, an item is enabled and unchecked.
        const CommandState s = state ? state(item.id) : CommandState{true, false};
        const int id = item.id;
        // Checkable exactly where the menu bar's item is: an item whose state is checked.
        AddCommandAction(menu, id, QString::fromUtf8(item.text), [trigger, id] { if (trigger) trigger(id); }, s.checked,
                         s.checked, s.enabled);
    }
}

void AddUnitChoice(QMenu& menu, const std::function<CommandState(int)>& state, const std::function<void(int)>& trigger) {
    // Parented to the menu, the group is destroyed with it; exclusivity makes the two items behave
    // as radio items.
    auto* units = new QActionGroup(&menu);
    units->setExclusive(true);
    for (const ContextMenuItem item : {ContextMenuItem{view_ids::kMetric, "&Metric"}, ContextMenuItem{view_ids::kImperial, "&Imperial"}}) {
        const CommandState s = state ? state(item.id) : CommandState{true, false};
        const int id = item.id;
        units->addAction(AddCommandAction(menu, id, QString::fromUtf8(item.text), [trigger, id] { if (trigger) trigger(id); },
                                          true, s.checked, s.enabled));
    }
}

int ResultTitleHeight(const GraphRect& r, const GraphRect& plot, const GraphRect& xBand, bool report) {
    // On screen, with plot.top - r.top = 90 and a width of 600, this gives min(30, 30) = 30; on
    // the report page, an X band 50 high gives 30.
    const int height = report ? xBand.Height() * 60 / 100 : std::min((plot.top - r.top) / 3, r.Width() / 20);
    return std::max(1, height);
}

} // namespace rg
