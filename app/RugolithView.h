#pragma once
// The profile view: a heading band (identification, date, data and settings file, company name
// and logo) over one profile graph showing the profiles of the document's profile type. Two X
// and two Y cursors measure; a selection box, the wheel and the zoom commands zoom, with a
// history of ten steps. The picture is drawn into a cached image of the client size; cursors
// and the rubber band are drawn over a copy of it.
#include "app/views/AxisDialogs.h"
#include "app/ProfileViewLayout.h"
#include "app/graphics/ClickableProfileGraph.h"
#include "app/graphics/GraphPrimitives.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QWidget>
#include <functional>
#include <string>
#include <vector>

namespace rg {

class CRugolithDoc;
class CLogoPicture;
struct CommandState;
struct FrameSettings;

class CRugolithView : public QWidget {
    Q_OBJECT
public:
    // frame: the main frame's settings (settings path and ShowINIPathInHeading); logo: the
    // heading's picture. Both may be null.
    CRugolithView(CRugolithDoc& doc, const FrameSettings* frame, const CLogoPicture* logo, QWidget* parent = nullptr);

    // Curve colours.
    static inline const QColor kDirectColour{128, 128, 128};
    static inline const QColor kPrimaryColour{0, 0, 192};
    static inline const QColor kWavinessColour{192, 0, 0};
    static inline const QColor kRoughnessColour{0, 0, 0};
    static inline const QColor kRoughnessGreyColour{192, 192, 192};
    static inline const QColor kHighlightColour{192, 0, 0};
    static inline const QColor kRoughnessMotifColour{128, 128, 128};
    static inline const QColor kWavinessMotifColour{64, 128, 128};
    static inline const QColor kEnvelopeColour{0, 0, 0};
    static inline const QColor kBackgroundColour{255, 255, 255};

    // The document changed: the picture is drawn anew at the next paint.
    void OnUpdate();
    // The whole view (as on screen) into an image of the given size.
    QImage RenderImage(const QSize& size);

    // Commands routed to this view; false when the id is not one of its commands.
    bool OnCommand(int id);
    bool OnUpdateCommand(int id, CommandState& state) const;

    // The drawing, in the order the paint runs it; public for the print page and bitmaps.
    void OnDraw(QPainter& painter, const GraphRect& rect, bool printing);
    void LayoutProfileView(QPainter& painter, const GraphRect& rect, bool printing);
    void DrawProfileHeader(QPainter& painter);
    void DrawProfiles(QPainter& painter);

    // Commands.
    void OnEditCopy();
    void OnProfileYScaling();
    void OnProfileXScaling();
    void OnSelectionBox();
    void OnXYCursors();
    void OnExpandXAxis();
    void OnExpandYAxis();
    void OnZoomBack();
    void OnZoomAll();
    void OnShowXValues();
    void OnOneToOneYScaling();

    // The selection box from one pixel to another as the mouse would give it (button up).
    void ZoomToBox(int x1, int y1, int x2, int y2);
    // One wheel step at the pixel: forward (delta >= 0) shrinks the ranges to 90 %.
    void WheelZoom(int x, int y, bool forward);

    CClickableProfileGraph& Graph() { return graph_; }
    const CClickableProfileGraph& Graph() const { return graph_; }
    const ZoomHistory& History() const { return history_; }
    const GraphRect& HeadingRect() const { return headingRect_; }
    const GraphRect& LogoRect() const { return logoRect_; }
    int HeadingFontHeight() const { return headingFontHeight_; }
    // The font height the heading's second line was last drawn with.
    int SecondLineFontHeight() const { return secondLineFontHeight_; }

    void SetAxisDialogs(AxisDialogs dialogs) { axisDialogs_ = std::move(dialogs); }
    // Where commands the view posts go (the heading command, display keys): the main frame.
    void SetCommandPoster(std::function<void(int)> poster) { postCommand_ = std::move(poster); }
    // The profile view's context menu commands go to the main frame through this.
    void SetContextCommandSink(std::function<void(int)> sink) { contextSink_ = std::move(sink); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void Invalidate();
    void UpdateAllViews();
    void PushHistory();
    void Post(int id);
    bool InCursorMode() const;
    void DrawCurve(QPainter& painter, const QColor& colour, const double* buffer, int first, int count, double x0,
                   double dx, bool markers, bool halo);
    void DrawSlopeHighlight(QPainter& painter, const double* heights, int count, double x0, double dx);
    void DrawRegionShading(QPainter& painter);
    void DrawExclusionShading(QPainter& painter);
    int ColumnOfIndex(int index) const;
    void DrawNotAvailable(QPainter& painter, const QString& text);

    CRugolithDoc& doc_;
    const FrameSettings* frame_;
    const CLogoPicture* logo_;
    CClickableProfileGraph graph_;
    QFont headingFont_;
    QFont smallHeadingFont_;
    int headingFontHeight_ = 1;
    int reducedHeight_ = 1;
    int secondLineFontHeight_ = 1;
    GraphRect headingRect_;
    GraphRect logoRect_;
    bool refreshXCursorPixels_ = false;
    bool refreshYCursorPixels_ = false;
    ZoomHistory history_;
    QImage cache_;
    bool cacheValid_ = false;
    int wheelRemainder_ = 0;
    AxisDialogs axisDialogs_;
    std::function<void(int)> postCommand_;
    std::function<void(int)> contextSink_;
    std::vector<SlopeRun> runs_;  // reused between paints
};

// The display command a key posts (D, P, R, W in either case); 0 for other keys.
int DisplayCommandForKey(const QString& text);

} // namespace rg
