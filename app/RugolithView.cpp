/*
 * Implements the profile widget. It paints from a cached image, handles the mouse, wheel, keys and
 * context menu, and carries out the zoom, scaling and cursor commands. Drawing goes through
 * RenderInto, which fills an RGB32 image with the background and calls OnDraw; RefreshPicture
 * keeps cache_ at the client size, and ScreenImage draws the graph's marks over a copy of it. Zoom
 * steps push the current four axis limits onto history_ before changing graph_, and several of
 * them write the new Y range and flags into the document so that UpdateAllViews redraws every pane
 * alike. Commands arrive through OnCommand and take their states from OnUpdateCommand; commands
 * for the frame leave through the poster, sink and state-query callbacks.
 */
#include "app/RugolithView.h"

#include "analysis/document/RugolithDoc.h"
#include "app/commands/DocumentCommands.h"
#include "app/views/ViewSupport.h"
#include "resources/CommandIds.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPrinter>
#include <QToolTip>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

namespace rg {

namespace {
// Millimetres per inch, turning an X value entered in inches back into millimetres; for example,
// 0.5 in becomes 12.7 mm.
constexpr double kMmPerInchDisplay = 25.4;
// Inches per millimetre (1 / 25.4), so the X-axis dialog can show inches: 10 mm shows as about
// 0.3937 in.
constexpr double kInchPerMm = 0.03937007874015748;
// Microinches per micron, so the Y-axis dialog can show microinches: a 2 µm maximum appears as
// about 78.74 µin.
constexpr double kMicroInchPerMicron = 39.37007874015748;
// Microns per microinch, the inverse of the factor above: 100 µin entered in the dialog becomes
// 2.54 µm.
constexpr double kMicronPerMicroInch = 0.0254;

// The range between two cursors, in order: crossed cursors give the same range, cursors on one
// value (or not finite) give nothing to show.
bool CursorRange(double a, double b, double& lo, double& hi) {
    lo = std::min(a, b);
    hi = std::max(a, b);
    // hi > lo is false when the two values are equal or either is NaN, and isfinite rejects
    // infinities; for example, cursors at 3.0 and 1.0 give lo 1.0, hi 3.0 and true.
    return hi > lo && std::isfinite(lo) && std::isfinite(hi);
}
}

int DisplayCommandForKey(const QString& text) {
    // An empty text, or one of several characters, maps to no command.
    if (text.size() != 1) return 0;
    // toUpper folds case, so 'r' and 'R' both give the roughness display.
    switch (text.at(0).toUpper().unicode()) {
    case 'D': return ids::kDisplayDirect;
    case 'P': return ids::kDisplayPrimaryWaviness;
    case 'R': return ids::kDisplayRoughness;
    case 'W': return ids::kDisplayWaviness;
    default: return 0;
    }
}

// doc_ is held by reference, so the document must outlive the view; frame and logo are kept as
// plain pointers and are not deleted by the defaulted destructor.
CRugolithView::CRugolithView(CRugolithDoc& doc, const FrameSettings* frame, const CLogoPicture* logo, QWidget* parent)
    : QWidget(parent), doc_(doc), frame_(frame), logo_(logo) {
    setObjectName(QStringLiteral("ProfileView"));
    setAttribute(Qt::WA_OpaquePaintEvent);  // every pixel comes from the cached picture
    setFocusPolicy(Qt::StrongFocus);
    // With tracking off, move events arrive only while a button is held, which is the only time
    // mouseMoveEvent acts.
    setMouseTracking(false);
    setMinimumSize(40, 40);
    setAcceptDrops(true);
    // Dialogs start at their defaults until SetPrintDialogs replaces them.
    printDialogs_ = DefaultPrintDialogs();
}

CRugolithView::~CRugolithView() = default;

// Marks the cache stale and schedules a paint; RefreshPicture then draws the picture again inside
// paintEvent.
void CRugolithView::Invalidate() {
    cacheValid_ = false;
    update();
}

void CRugolithView::OnUpdate() { Invalidate(); }

// Redraws this view and then asks the document's host to update every view, so settings just
// written into the document reach the other panes.
void CRugolithView::UpdateAllViews() {
    Invalidate();
    doc_.GetHost().UpdateAllViews();
}

// Nothing is posted until SetCommandPoster has given a target.
void CRugolithView::Post(int id) {
    if (postCommand_) postCommand_(id);
}

// CursorDisplayType 0 is cursor mode and 1 is selection-box mode, as OnXYCursors and
// OnSelectionBox set them.
bool CRugolithView::InCursorMode() const { return doc_.CursorDisplayType == 0; }

QImage CRugolithView::RenderImage(const QSize& size) {
    QImage image;
    RenderInto(image, size);
    return image;
}

void CRugolithView::RenderInto(QImage& image, const QSize& size) {
    // A zero or negative size is raised to at least 1 in each direction so the image is never
    // null; for example, 0x300 becomes 1x300.
    const QSize s = size.expandedTo(QSize(1, 1));
    // The same size again: drawn into the same memory (a picture handed out keeps its own copy).
    if (image.size() != s || image.format() != QImage::Format_RGB32) image = QImage(s, QImage::Format_RGB32);
    // The fill comes before any drawing, so whatever OnDraw leaves untouched stays background
    // colour.
    image.fill(kBackgroundColour);
    DrawOrSayMemoryIsShort(image, kBackgroundColour, [this, &image](QPainter& painter) {
        // Drawn from the origin over the whole image, with printing false so the screen layout is
        // used.
        OnDraw(painter, GraphRect{0, 0, image.width(), image.height()}, false);
    });
}

// stale forces a redraw; otherwise the cache is reused only while it is valid and still matches
// the client size, so a size change alone also triggers a redraw.
void CRugolithView::RefreshPicture(bool stale) {
    if (!stale && cacheValid_ && cache_.size() == size()) return;
    RenderInto(cache_, size());
    cacheValid_ = true;
    // Kept as the last size the window drew at.
    lastPaintSize_ = size();
}

bool CRugolithView::MarksShown() const {
    // Cursors are shown for as long as cursor mode is on; in selection-box mode the rubber band
    // shows only during a drag.
    return graph_.interactionMode == CClickableProfileGraph::kCursorMode || graph_.buttonDown;
}

QImage CRugolithView::ScreenImage() {
    RefreshPicture(false);
    // With no marks, the cached image is returned as it is.
    if (!MarksShown()) return cache_;
    // Cursors and the rubber band invert the picture: drawn on a copy, never into the cache.
    QImage frame = cache_;
    QPainter marksPainter(&frame);
    graph_.DrawMarks(marksPainter);
    return frame;
}

void CRugolithView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.drawImage(0, 0, ScreenImage());  // the cache itself (shared, not copied) without marks
}

void CRugolithView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // Cursor pixel places depend on the plot's size, so both axes are flagged for recomputing and
    // the picture is drawn again at the next paint.
    refreshXCursorPixels_ = refreshYCursorPixels_ = true;
    cacheValid_ = false;
}

// ---------------------------------------------------------------- mouse

void CRugolithView::mousePressEvent(QMouseEvent* event) {
    // Only the left button starts a drag or a cursor move; other buttons get QWidget's handling.
    if (event->button() != Qt::LeftButton) { QWidget::mousePressEvent(event); return; }
    const QPoint p = event->position().toPoint();
    // A press outside the plot leaves buttonDown false, so the later moves and the release do
    // nothing.
    if (graph_.plotRect.Contains(p.x(), p.y())) {
        graph_.OnLButtonDown(p.x(), p.y());
        update();
    }
}

void CRugolithView::mouseMoveEvent(QMouseEvent* event) {
    if (!graph_.buttonDown) return;
    const QPoint p = event->position().toPoint();
    // Repaints only when the graph reports that something moved.
    if (graph_.OnMouseMove(p.x(), p.y())) update();
}

void CRugolithView::mouseReleaseEvent(QMouseEvent* event) {
    // OnLButtonUp ends the drag first; the drag corners it kept are still read afterwards for the
    // box zoom.
    if (event->button() != Qt::LeftButton || !graph_.buttonDown) return;
    graph_.OnLButtonUp();
    if (graph_.interactionMode == CClickableProfileGraph::kSelectionBoxMode) {
        ZoomToBox(graph_.dragStart.x(), graph_.dragStart.y(), graph_.dragCurrent.x(), graph_.dragCurrent.y());
    }
    update();
}

void CRugolithView::ZoomToBox(int px1, int py1, int px2, int py2) {
    // A box with no width or no height, such as a click without a drag, zooms nothing.
    if (px1 == px2 || py1 == py2) return;
    const double x1 = graph_.PixelToX(px1), x2 = graph_.PixelToX(px2);
    const double y1 = graph_.PixelToY(py1), y2 = graph_.PixelToY(py2);
    // X spans under 0.0001 and Y spans under 1e-6 count as unchanged, so a very flat box changes
    // only X and leaves the Y range as it was.
    const bool xChanges = std::fabs(x1 - x2) > 0.0001;
    const bool yChanges = std::fabs(y1 - y2) > 1e-6;
    if (!xChanges && !yChanges) return;
    // The old ranges are saved only once a change is certain, so Zoom Back never returns to an
    // identical view.
    PushHistory();
    if (xChanges) {
        graph_.xMinimum = std::min(x1, x2);
        graph_.xMaximum = std::max(x1, x2);
    }
    if (yChanges) {
        graph_.yMinimum = std::min(y1, y2);
        graph_.yMaximum = std::max(y1, y2);
    }
    // The X range is now held; auto scale and 1:1 are turned off, and the Y range is stored in the
    // document so every view draws the same zoom.
    graph_.xRangeHeld = true;
    doc_.ProfileAutoScale = false;
    doc_.ProfileYMaxUM = graph_.yMaximum;
    doc_.ProfileYMinUM = graph_.yMinimum;
    doc_.Profile11AspectRatio = false;
    UpdateAllViews();
}

bool CRugolithView::event(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        // A heading text cut short to keep its place is read whole in the tool tip.
        auto* help = static_cast<QHelpEvent*>(event);
        const GraphRect& h = headingRect_;
        // Half-open test: the right and bottom edges lie outside the heading.
        if (headingLayout_.shortened && h.left <= help->pos().x() && help->pos().x() < h.right &&
            h.top <= help->pos().y() && help->pos().y() < h.bottom) {
            QToolTip::showText(help->globalPos(), HeadingToolTip(), this);
        } else {
            QToolTip::hideText();
            // Off the heading, or when no text was cut, any tip is hidden; returning true keeps
            // QWidget from showing a tip of its own.
            event->ignore();
        }
        return true;
    }
    return QWidget::event(event);
}

QString CRugolithView::HeadingToolTip() const {
    QStringList lines;
    // Empty fields are skipped so no blank lines appear; with no date text, for example, the tip
    // has at most three lines.
    for (const std::string& text : {doc_.Identification, doc_.DateText, HeadingFileLine(doc_, frame_), doc_.CompanyName})
        if (!text.empty()) lines << QString::fromStdString(text);
    return lines.join(QLatin1Char('\n'));
}

void CRugolithView::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    const QPoint p = event->position().toPoint();
    const int x = p.x(), y = p.y();
    // The heading and logo take the double click before the plot and post the heading command.
    if (headingRect_.Contains(x, y) || logoRect_.Contains(x, y)) {
        Post(ids::kHeading);
        return;
    }
    if (graph_.plotRect.Contains(x, y)) {
        // In cursor mode both cursor pairs go back to their reset places; in selection-box mode
        // the view zooms all the way out.
        if (InCursorMode()) {
            graph_.ResetXCursors();
            graph_.ResetYCursors();
            update();
        } else {
            OnZoomAll();
        }
        return;
    }
    if (InCursorMode()) {
        // A read-out box takes the click before the label band around it.
        for (int i = 0; i < 2; ++i) {
            if (graph_.xReadoutBox[i].Contains(x, y)) {
                if (graph_.xReferenceSet) {
                    graph_.xReferenceSet = false;
                    graph_.xReadoutOffset = 0.0;
                } else {
                    graph_.xReadoutOffset = graph_.xCursorValue[i];
                    graph_.xReferenceSet = true;
                }
                update();
                return;
            }
            if (graph_.yReadoutBox[i].Contains(x, y)) {
                if (graph_.yReferenceSet) {
                    graph_.yReferenceSet = false;
                    graph_.yReadoutOffset = 0.0;
                } else {
                    graph_.yReadoutOffset = graph_.yCursorValue[i];
                    graph_.yReferenceSet = true;
                }
                update();
                return;
            }
        }
    }
    // Outside the plot and the read-outs, the label bands open the Y or X scaling dialog.
    if (graph_.yLabelBand.Contains(x, y)) OnProfileYScaling();
    else if (graph_.xLabelBand.Contains(x, y)) OnProfileXScaling();
}

void CRugolithView::WheelZoom(int px, int py, bool forward) {
    // The range before each step is saved, so each wheel step is undone by one Zoom Back.
    PushHistory();
    const double xp = graph_.PixelToX(px), yp = graph_.PixelToY(py);
    // k scales the distance from the pointer's value to each edge, and 0.9 and 1/0.9 are inverses,
    // so a step forward and a step back restore the range; for example, x 0..10 with the pointer
    // at 5 goes forward to 0.5..9.5.
    const double k = forward ? 0.9 : 1.1111111111111112;
    graph_.xMinimum = xp - k * (xp - graph_.xMinimum);
    graph_.xMaximum = xp + k * (graph_.xMaximum - xp);
    graph_.yMinimum = yp - k * (yp - graph_.yMinimum);
    graph_.yMaximum = yp + k * (graph_.yMaximum - yp);
    graph_.xRangeHeld = true;
    doc_.ProfileAutoScale = false;
    doc_.ProfileYMaxUM = graph_.yMaximum;
    doc_.ProfileYMinUM = graph_.yMinimum;
    doc_.Profile11AspectRatio = false;
    UpdateAllViews();
}

void CRugolithView::wheelEvent(QWheelEvent* event) {
    // Accepted in every case, so the wheel is never passed on to a parent widget.
    event->accept();
    // The wheel zooms only in selection-box mode, and only while a mouse button or modifier is
    // held.
    if (InCursorMode()) return;
    if (event->buttons() == Qt::NoButton && event->modifiers() == Qt::NoModifier) return;
    // A mouse notch is 120; touchpads send small parts of it, which add up to whole steps.
    wheelRemainder_ += event->angleDelta().y();
    const QPoint p = event->position().toPoint();
    // For example, a touchpad sending 50, 50, 50 reaches 150 on the third event, makes one forward
    // step and keeps 30 toward the next.
    while (std::abs(wheelRemainder_) >= 120) {
        const bool forward = wheelRemainder_ > 0;
        wheelRemainder_ += forward ? -120 : 120;
        WheelZoom(p.x(), p.y(), forward);
    }
}

void CRugolithView::keyPressEvent(QKeyEvent* event) {
    // The key still goes on to QWidget after a display command is posted.
    if (const int id = DisplayCommandForKey(event->text())) Post(id);
    QWidget::keyPressEvent(event);
}

void CRugolithView::contextMenuEvent(QContextMenuEvent* event) {
    QMenu menu(this);
    FillContextMenu(menu);
    // exec blocks until the menu closes, so the menu can live on the stack.
    menu.exec(event->globalPos());
}

void CRugolithView::FillContextMenu(QMenu& menu) {
    menu.setObjectName(QStringLiteral("ProfileContext"));
    // Display and compute items take their text from DocumentCommandMenuText; the other items have
    // fixed text here.
    const auto text = [](int id) { return DocumentCommandMenuText(id); };
    const auto state = [this](int id) { return ContextCommandState(id); };
    // With a sink set, the frame runs the command; without one the view runs it itself, and ids
    // the view does not handle do nothing.
    const auto run = [this](int id) {
        if (contextSink_) contextSink_(id);
        else OnCommand(id);
    };
    rg::FillContextMenu(
        menu,
        {{ids::kFileOpen, "&Open...\tCtrl+O"}, {0, nullptr}, {ids::kEditCopy, "&Copy\tCtrl+C"}, {0, nullptr},
         {ids::kDisplayDirect, text(ids::kDisplayDirect)}, {ids::kDisplayPrimary, text(ids::kDisplayPrimary)},
         {ids::kDisplayPrimaryWaviness, text(ids::kDisplayPrimaryWaviness)},
         {ids::kDisplayWaviness, text(ids::kDisplayWaviness)},
         {ids::kDisplayPrimaryRoughness, text(ids::kDisplayPrimaryRoughness)},
         {ids::kDisplayRoughness, text(ids::kDisplayRoughness)},
         {ids::kDisplayRoughnessWaviness, text(ids::kDisplayRoughnessWaviness)}, {0, nullptr},
         {ids::kComputeAll, text(ids::kComputeAll)}, {ids::kComputeBetweenCursors, text(ids::kComputeBetweenCursors)},
         {ids::kComputeOnZoom, text(ids::kComputeOnZoom)},
         {ids::kExcludeBetweenCursors, text(ids::kExcludeBetweenCursors)},
         {ids::kComputeOverRegion, text(ids::kComputeOverRegion)},
         {ids::kComputeOverClearAperture, text(ids::kComputeOverClearAperture)}, {0, nullptr},
         {ids::kXYCursors, "&X&&Y Axis Cursors"}, {ids::kSelectionBox, "Selection &Box"},
         {ids::kExpandXAxis, "&Expand X Axis"}, {ids::kExpandYAxis, "Expand &Y Axis"},
         {ids::kZoomBack, "&Zoom Back"}, {ids::kZoomAll, "Zoom A&ll"}, {0, nullptr},
         {ids::kProfileYScaling, "Profile Y-axis &Scaling"}, {ids::kProfileXScaling, "Profile X-axis Scalin&g"},
         {ids::kOneToOneYScaling, "1:1 Y-axis Scaling"}, {ids::kShowXValues, "Show X Values at Gridlines"}},
        state, run);
}

CommandState CRugolithView::ContextCommandState(int id) const {
    // The frame answers as for its menu bar; without a frame the view's own rules hold.
    if (stateQuery_) return stateQuery_(id);
    CommandState state{true, false};
    OnUpdateCommand(id, state);
    return state;
}

// ---------------------------------------------------------------- commands

void CRugolithView::PushHistory() {
    // Saves the four axis limits as they are before a zoom step.
    history_.Push({graph_.xMinimum, graph_.xMaximum, graph_.yMinimum, graph_.yMaximum});
}

// Returns false for ids that are not view commands, so the caller can route them elsewhere.
bool CRugolithView::OnCommand(int id) {
    switch (id) {
    case ids::kEditCopy: OnEditCopy(); return true;
    case ids::kProfileYScaling: OnProfileYScaling(); return true;
    case ids::kProfileXScaling: OnProfileXScaling(); return true;
    case ids::kSelectionBox: OnSelectionBox(); return true;
    case ids::kXYCursors: OnXYCursors(); return true;
    case ids::kExpandXAxis: OnExpandXAxis(); return true;
    case ids::kExpandYAxis: OnExpandYAxis(); return true;
    case ids::kZoomBack: OnZoomBack(); return true;
    case ids::kZoomAll: OnZoomAll(); return true;
    case ids::kShowXValues: OnShowXValues(); return true;
    case ids::kOneToOneYScaling: OnOneToOneYScaling(); return true;
    case ids::kFilePrint: OnFilePrint(); return true;
    case ids::kFilePrintDirect: OnFilePrintDirect(); return true;
    case ids::kFilePrintPreview: OnFilePrintPreview(); return true;
    case ids::kFilePrintSetup: OnFilePrintSetup(); return true;
    default: return false;
    }
}

bool CRugolithView::OnUpdateCommand(int id, CommandState& state) const {
    // Each state starts from CommandState's defaults before a case sets a field.
    state = CommandState{};
    switch (id) {
    case ids::kEditCopy:
    case ids::kProfileYScaling:
    case ids::kProfileXScaling: return true;
    case ids::kSelectionBox: state.checked = !InCursorMode(); return true;
    case ids::kXYCursors: state.checked = InCursorMode(); return true;
    case ids::kExpandXAxis:
    case ids::kExpandYAxis: state.enabled = InCursorMode(); return true;
    case ids::kZoomBack: state.enabled = !history_.Empty(); return true;
    // Zoom All stays enabled while there is history or auto scale is off, that is, while the view
    // may differ from the full automatic range.
    case ids::kZoomAll: state.enabled = !(history_.Empty() && doc_.ProfileAutoScale); return true;
    case ids::kShowXValues: state.checked = graph_.showXValuesAtGridlines; return true;
    case ids::kOneToOneYScaling: state.checked = doc_.Profile11AspectRatio; return true;
    case ids::kFilePrint:
    case ids::kFilePrintDirect:
    case ids::kFilePrintPreview: state.enabled = doc_.DataLoaded; return true;  // no profile, no report
    case ids::kFilePrintSetup: return true;
    default: return false;
    }
}

void CRugolithView::OnEditCopy() {
    // The picture as the window shows it, cursors and their read-outs included.
    const QImage image = ScreenImage();
    // Nothing is copied when no clipboard is available.
    if (QClipboard* clipboard = QGuiApplication::clipboard()) clipboard->setImage(image);
}

void CRugolithView::OnProfileYScaling() {
    YAxisDialogValues v;
    v.autoScale = doc_.ProfileAutoScale;
    v.autoGrid = graph_.autoYGrid;
    v.metric = doc_.Metric;
    // Y values are held in microns; when not metric, the dialog shows microinches.
    const double f = doc_.Metric ? 1.0 : kMicroInchPerMicron;
    v.yMaximum = graph_.yMaximum * f;
    v.yMinimum = graph_.yMinimum * f;
    v.gridStep = graph_.yGridStep * f;
    if (!axisDialogs_.yAxis || !axisDialogs_.yAxis(this, v)) return;
    // With a manual scale, a positive minimum leaves zero out of the range; the user may negate
    // it, keep it, or cancel the whole dialog before anything is stored.
    if (v.yMinimum > 0.0 && !v.autoScale) {
        const Answer answer = doc_.GetHost().Message("Do you wish to convert minimum to negative?", Buttons::YesNoCancel,
                                                     Icon::Question);
        if (answer == Answer::Cancel) return;
        if (answer == Answer::Yes) v.yMinimum = -v.yMinimum;
    }
    doc_.ProfileAutoScale = v.autoScale;
    graph_.autoYGrid = v.autoGrid;
    graph_.metric = v.metric;
    doc_.Metric = v.metric;
    // Converted back with the unit chosen in the dialog; a non-metric 100, for example, gives 2.54
    // µm.
    const double back = v.metric ? 1.0 : kMicronPerMicroInch;
    double yMax = v.yMaximum * back, yMin = v.yMinimum * back;
    if (std::isfinite(yMax) && std::isfinite(yMin)) {
        // Reversed limits are swapped rather than rejected; non-finite limits leave the old range
        // in place.
        if (yMax < yMin) std::swap(yMax, yMin);
        graph_.yMaximum = yMax;
        graph_.yMinimum = yMin;
        doc_.ProfileYMaxUM = yMax;
        doc_.ProfileYMinUM = yMin;
    }
    const double step = v.gridStep * back;
    doc_.ProfileAutoYSpacing = v.autoGrid;
    if (std::isfinite(step) && step > 0.0) {
        graph_.yGridStep = step;
        doc_.ProfileYGridSpacingUM = step;
    } else {
        // A grid step the graph cannot step by: the grid is spaced automatically.
        doc_.ProfileAutoYSpacing = true;
        graph_.autoYGrid = true;
    }
    doc_.Profile11AspectRatio = false;
    UpdateAllViews();
}

void CRugolithView::OnProfileXScaling() {
    XAxisDialogValues v;
    // automatic in the dialog means the X range is not held.
    v.automatic = !graph_.xRangeHeld;
    v.metric = doc_.Metric;
    const double f = doc_.Metric ? 1.0 : kInchPerMm;
    v.xMaximum = graph_.xMaximum * f;
    v.xMinimum = graph_.xMinimum * f;
    if (axisDialogs_.xAxis && axisDialogs_.xAxis(this, v)) {
        // Compared before the new unit is stored; otherwise the change could not be seen.
        const bool unitsChanged = doc_.Metric != v.metric;
        graph_.metric = v.metric;
        doc_.Metric = v.metric;
        const double back = v.metric ? 1.0 : kMmPerInchDisplay;
        double xMax = v.xMaximum * back, xMin = v.xMinimum * back;
        if (std::isfinite(xMax) && std::isfinite(xMin)) {
            if (xMax < xMin) std::swap(xMax, xMin);
            graph_.xMaximum = xMax;
            graph_.xMinimum = xMin;
        }
        graph_.xRangeHeld = !v.automatic;
        // The X cursors go back to their defaults, since the old places may lie outside the new
        // range.
        if (graph_.showXCursors) graph_.resetXCursors = true;
        // The unit governs every pane, so all of them learn of a change.
        if (unitsChanged) { UpdateAllViews(); return; }
    }
    // Without a unit change only this view redraws; a cancelled dialog also ends here.
    Invalidate();
}

void CRugolithView::OnSelectionBox() {
    // Choosing the mode already in force changes nothing, so the cursors keep their places.
    if (doc_.CursorDisplayType == 1) return;
    doc_.CursorDisplayType = 1;
    graph_.interactionMode = CClickableProfileGraph::kSelectionBoxMode;
    Invalidate();
}

void CRugolithView::OnXYCursors() {
    if (doc_.CursorDisplayType == 0) return;
    doc_.CursorDisplayType = 0;
    graph_.interactionMode = CClickableProfileGraph::kCursorMode;
    // Entering cursor mode resets both cursor pairs; choosing it again while active does not.
    graph_.resetXCursors = graph_.resetYCursors = true;
    Invalidate();
}

void CRugolithView::SetMeasuringCursors(double x1MM, double x2MM) {
    // A pending reset would move the cursors back to their defaults at the next paint: the
    // picture is drawn now, as the views' update before this would have done.
    RefreshPicture(doc_.ProfileViewReset);
    doc_.CursorDisplayType = 0;
    graph_.interactionMode = CClickableProfileGraph::kCursorMode;
    graph_.xCursorValue[0] = x1MM;
    graph_.xCursorValue[1] = x2MM;
    // Cleared so the next paint keeps these values instead of moving the cursors to their
    // defaults.
    graph_.resetXCursors = false;
    // Pixel places follow the new values at once, before the repaint.
    graph_.UpdateXCursorPixels();
    update();
}

void CRugolithView::OnExpandXAxis() {
    if (!InCursorMode()) return;
    double lo, hi;
    // Cursors on one value give no range, so nothing is pushed to history.
    if (!CursorRange(graph_.xCursorValue[0], graph_.xCursorValue[1], lo, hi)) return;
    PushHistory();
    graph_.xMinimum = lo;
    graph_.xMaximum = hi;
    graph_.resetXCursors = true;
    graph_.xRangeHeld = true;
    doc_.Profile11AspectRatio = false;
    // Only this view redraws: the X range lives in graph_ alone, while the Y expansion below
    // writes the document and updates all views.
    Invalidate();
}

void CRugolithView::OnExpandYAxis() {
    if (!InCursorMode()) return;
    double lo, hi;
    if (!CursorRange(graph_.yCursorValue[0], graph_.yCursorValue[1], lo, hi)) return;
    PushHistory();
    graph_.yMaximum = hi;
    graph_.yMinimum = lo;
    doc_.ProfileYMaxUM = hi;
    doc_.ProfileYMinUM = lo;
    doc_.ProfileAutoScale = false;
    doc_.Profile11AspectRatio = false;
    doc_.ProfileAutoYSpacing = true;
    graph_.autoYGrid = true;
    graph_.resetYCursors = true;
    UpdateAllViews();
}

void CRugolithView::OnZoomBack() {
    ZoomHistory::Entry entry;
    // With an empty history there is nothing to go back to.
    if (!history_.Pop(entry)) return;
    graph_.xMinimum = entry.xMin;
    graph_.xMaximum = entry.xMax;
    graph_.yMinimum = entry.yMin;
    graph_.yMaximum = entry.yMax;
    // Grids return to automatic spacing, since a history entry holds only the four limits.
    graph_.autoXGrid = true;
    graph_.autoYGrid = true;
    doc_.ProfileAutoYSpacing = true;
    graph_.resetXCursors = graph_.resetYCursors = true;
    doc_.ProfileYMaxUM = entry.yMax;
    doc_.ProfileYMinUM = entry.yMin;
    doc_.Profile11AspectRatio = false;
    UpdateAllViews();
}

void CRugolithView::OnZoomAll() {
    graph_.xRangeHeld = false;
    doc_.ProfileAutoScale = true;
    // Clearing the history, together with auto scale on, disables Zoom All in OnUpdateCommand
    // until the next zoom.
    history_.Clear();
    doc_.Profile11AspectRatio = false;
    UpdateAllViews();
}

void CRugolithView::OnShowXValues() {
    graph_.showXValuesAtGridlines = !graph_.showXValuesAtGridlines;
    // The toggle is mirrored into the document.
    doc_.ShowXAxisValues = graph_.showXValuesAtGridlines;
    Invalidate();
}

void CRugolithView::OnOneToOneYScaling() {
    doc_.Profile11AspectRatio = true;
    double yMin = graph_.yMinimum, yMax = graph_.yMaximum;
    // When OneToOneYRange returns false the Y range is left as it was, though the 1:1 flag stays
    // set.
    if (OneToOneYRange(graph_.xMinimum, graph_.xMaximum, graph_.plotRect, yMin, yMax)) {
        graph_.yMinimum = yMin;
        graph_.yMaximum = yMax;
        doc_.ProfileYMaxUM = yMax;
        doc_.ProfileYMinUM = yMin;
    }
    // Shown Y cursors reset into the new range.
    if (graph_.showYCursors) graph_.resetYCursors = true;
    doc_.ProfileAutoScale = false;
    doc_.ProfileAutoYSpacing = true;
    graph_.autoYGrid = true;
    UpdateAllViews();
}

} // namespace rg
