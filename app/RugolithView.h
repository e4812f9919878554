#pragma once
// The profile view: a heading band (identification, date, data and settings file, company name
// and logo) over one profile graph showing the profiles of the document's profile type. Two X
// and two Y cursors measure; a selection box, the wheel and the zoom commands zoom, with a
// history of ten steps. The picture is drawn into a cached image of the client size; cursors
// and the rubber band are drawn over a copy of it.
#include "interfaces/AxisDialogs.h"
#include "app/HeadingLayout.h"
#include "app/PrintDialogs.h"
#include "app/ProfileViewLayout.h"
#include "app/ReportPageLayout.h"
#include "graphics/ClickableProfileGraph.h"
#include "graphics/GraphPrimitives.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QWidget>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class QMenu;
class QMimeData;
class QPrinter;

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
    ~CRugolithView() override;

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
    // The same into image, in its own memory where it has that size already.
    void RenderInto(QImage& image, const QSize& size);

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
    // Both X cursors at the values (mm), in cursor mode: the document's central discard marks.
    void SetMeasuringCursors(double x1MM, double x2MM);

    // ---- Report page, bitmaps and drops -----------------------------------------------------
    struct ReportPageResult {
        ReportPagePlan plan;
        GraphRect profilePlot;              // where the profile graph's plot went
        GraphRect curves, curvesPlot;       // the curve block after its shift, and its plot
        GraphRect spectrum, spectrumPlot;   // the same for the wavelength content
        GraphRect table;                    // the table's block, narrowed when it had to shrink
        int columns = 0;                    // table columns on this page
    };
    // The whole report in r: the profile with its heading, on a portrait page the curves and
    // the wavelength content, and the parameter table.
    ReportPageResult PrintPage(QPainter& painter, const GraphRect& r);
    // The report on the printer's page; false when the printer could not be drawn on.
    bool PrintToPrinter(QPrinter& printer);
    void OnFilePrint();
    void OnFilePrintDirect();
    void OnFilePrintPreview();
    void OnFilePrintSetup();
    // Where the printer of the commands comes from (the frame's, which outlives the view);
    // unset: one of the view's own, made when first needed.
    void SetPrinterSource(std::function<QPrinter&()> source) { printerSource_ = std::move(source); }
    QPrinter& Printer();
    void SetPrintDialogs(PrintDialogs dialogs) { printDialogs_ = std::move(dialogs); }
    // The graph of the spectrum pane, whose X cursors and read-outs the report's spectrum shows as
    // the screen does (null, or unset: the report's own cursors at a third and two thirds).
    void SetSpectrumCursorSource(std::function<const CClickableProfileGraph*()> source) {
        spectrumCursors_ = std::move(source);
    }

    // The profile picture of the batch run: heading, graph and profiles on white, no cursors.
    QImage RenderProfilePicture(const QSize& size);
    bool RenderProfileBitmap(const std::filesystem::path& path, std::string* error = nullptr);
    // The client size, or the last size drawn at (or a standard size) when the window has none.
    QSize BitmapSize() const;
    static constexpr int kDefaultBitmapWidth = 1024;
    static constexpr int kDefaultBitmapHeight = 512;

    // The first local file of a dropped list ("" when there is none).
    static std::string GetDroppedFileName(const QMimeData* data);
    // True when the file's extension is one of the filter's patterns, compared whole and
    // ignoring case.
    static bool IsOpenableDrop(const std::string& path, const std::string& filter);
    // How a dropped file opens (the application's open path); unset: the document loads it.
    void SetOpenDocumentHandler(std::function<void(const std::string&)> open) { openDocument_ = std::move(open); }
    int DropEffect() const { return dropEffect_; }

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
    // Where the heading's texts and the title above the plot were last drawn.
    const HeadingTextLayout& HeadingLayout() const { return headingLayout_; }
    QRect TitleRect() const { return titleRect_; }
    // The heading's texts whole, one a line: the tool tip over a heading that had to cut one.
    QString HeadingToolTip() const;

    void SetAxisDialogs(AxisDialogs dialogs) { axisDialogs_ = std::move(dialogs); }
    // Where commands the view posts go (the heading command, display keys): the main frame.
    void SetCommandPoster(std::function<void(int)> poster) { postCommand_ = std::move(poster); }
    // The profile view's context menu commands go to the main frame through this.
    void SetContextCommandSink(std::function<void(int)> sink) { contextSink_ = std::move(sink); }
    // The states of the context menu's items, as the menu bar shows the same commands.
    void SetCommandStateQuery(std::function<CommandState(int)> query) { stateQuery_ = std::move(query); }
    void FillContextMenu(QMenu& menu);
    CommandState ContextCommandState(int id) const;

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void Invalidate();
    // Draws the cached picture again when it is stale (or when asked), at the client size.
    void RefreshPicture(bool stale);
    // Cursors (cursor mode) or the rubber band (a drag) lie over the picture.
    bool MarksShown() const;
    // What the window shows: the picture with the cursors or the rubber band over it.
    QImage ScreenImage();
    // Layout, heading, graph and profiles in rect: the picture without cursors.
    void DrawProfileBlock(QPainter& painter, const GraphRect& rect, bool printing);
    // After a reset of the X cursors: on the ends of the evaluated range while only part of
    // the profile is evaluated.
    void PlaceXCursorsOnEvaluatedRange();
    // After drawing at another size or device: the window lays itself out again when it paints.
    void RelayoutAtNextPaint();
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
    int headingTop_ = 0;  // the heading's texts stay below it
    HeadingTextLayout headingLayout_;
    QRect titleRect_;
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
    std::function<CommandState(int)> stateQuery_;
    std::vector<SlopeRun> runs_;  // reused between paints
    QSize lastPaintSize_;
    std::function<QPrinter&()> printerSource_;
    std::function<const CClickableProfileGraph*()> spectrumCursors_;
    std::unique_ptr<QPrinter> ownPrinter_;
    PrintDialogs printDialogs_;
    std::function<void(const std::string&)> openDocument_;
    int dropEffect_ = 0;
};

// The display command a key posts (D, P, R, W in either case); 0 for other keys.
int DisplayCommandForKey(const QString& text);

} // namespace rg
