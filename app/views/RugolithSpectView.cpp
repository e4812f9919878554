/*
 * Draws the wavelength spectrum pane: amplitude against a logarithmic wavelength axis, optional
 * roughness and waviness transmission curves, and a pair of draggable X cursors. DrawSpectrumFrame
 * lays out the axes and DrawSpectrum plots the data. RenderPicture wraps Draw to drop a held zoom
 * on a document reset and to place the cursors after each layout. Expand zooms X to the cursors
 * and records the previous axes in a fixed-depth history, while Contract returns to the full
 * range. Spectrum Scaling edits the Y axis through a dialog hook and writes the result back into
 * the document.
 */
#include "app/views/RugolithSpectView.h"
#include "app/views/GraphAreaLayout.h"

#include "analysis/document/RugolithDoc.h"
#include "analysis/kernels/GaussianFilter.h"
#include "analysis/numeric/ParallelParts.h"
#include "resources/ViewIds.h"

#include <QContextMenuEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace rg {

namespace {

// Micrometres to microinches and back; the second constant is 1 / 0.0254.
constexpr double kMicronPerMicroInch = 0.0254;
constexpr double kMicroInchPerMicron = 39.37007874015748;

// Gaussian weight of a cutoff c at wavelength lambda: exp(-pi (alpha c / lambda)^2).
double GaussianWeight(double cutoffMM, double wavelengthMM) {
    // A non-positive or non-finite wavelength, NaN included since the comparison fails, gives
    // weight 0. A non-positive or non-finite cutoff gives weight 1.
    if (!(wavelengthMM > 0.0) || !std::isfinite(wavelengthMM)) return 0.0;
    if (!(cutoffMM > 0.0) || !std::isfinite(cutoffMM)) return 1.0;
    return GaussianMeanLineTransmission(wavelengthMM, cutoffMM);
}

// Only filter types 0 to 3 bring the Lc cutoff into the transmission curves; with any other type
// that term is 1.
bool MeanLineFilterNamed(const CRugolithDoc& doc) { return doc.FilterType >= 0 && doc.FilterType <= 3; }

QPen SolidPen(const QColor& colour, int width) {
    QPen pen(colour);
    pen.setWidth(width);
    pen.setStyle(Qt::SolidLine);
    return pen;
}

} // namespace

CRugolithSpectView::CRugolithSpectView(CRugolithDoc& doc, QWidget* parent) : CGraphViewBase(doc, parent) {
    setObjectName(QString::fromLatin1(view_ids::kSpectViewName));
    graph_.interactionMode = CClickableProfileGraph::kCursorMode;
    // X cursors only: the Y pair is neither shown nor grabbed.
    graph_.showYCursors = false;
    // Makes the first RenderPicture place the X cursors afresh.
    graph_.resetXCursors = true;
}

double CRugolithSpectView::RoughnessTransmission(const CRugolithDoc& doc, double wavelengthMM) {
    // Roughness is the Lc high-pass (1 minus the weight) times the Ls low-pass, each counted only
    // if the document applied it. Example: Lc weight 0.2 and Ls weight 0.9 give (1 − 0.2) × 0.9 =
    // 0.72.
    const double high = (doc.WavinessComputed && MeanLineFilterNamed(doc)) ? 1.0 - GaussianWeight(doc.LcCutoffMM, wavelengthMM) : 1.0;
    const double low = doc.LsFilterApplied ? GaussianWeight(doc.LsCutoffMM, wavelengthMM) : 1.0;
    return high * low;
}

double CRugolithSpectView::WavinessTransmission(const CRugolithDoc& doc, double wavelengthMM) {
    // Waviness is the Lc low-pass times a form high-pass, which applies only when AppliedFormType
    // is 5. Example: form weight 0.3 and Lc weight 0.6 give (1 − 0.3) × 0.6 = 0.42.
    const double form = doc.AppliedFormType == 5 ? 1.0 - GaussianWeight(doc.FormFilterCutoffMM, wavelengthMM) : 1.0;
    const double low = (doc.WavinessComputed && MeanLineFilterNamed(doc)) ? GaussianWeight(doc.LcCutoffMM, wavelengthMM) : 1.0;
    return form * low;
}

void CRugolithSpectView::FullXRange(double& lo, double& hi) const {
    const CRugolithDoc& doc = Document();
    lo = 0.001;
    hi = 10.0;
    if (doc.ProfilesFiltered) {
        // Spans twice the working spacing up to the whole profile length, converted from µm to mm.
        // Example: 0.5 µm spacing and 8000 points give 0.001 to 4 mm. A result that is not finite
        // or not increasing keeps the 0.001 to 10 mm default.
        const double a = 2.0 * doc.WorkingSpacingUM * 0.001;
        const double b = doc.PointCount * doc.WorkingSpacingUM * 0.001;
        if (std::isfinite(a) && std::isfinite(b) && a > 0.0 && b > a) {
            lo = a;
            hi = b;
        }
    }
}

void CRugolithSpectView::DrawSpectrumFrame(QPainter& painter, const QRect& rect, bool titles) {
    CRugolithDoc& doc = Document();
    const GraphRect r = ToGraphRect(rect);
    LayoutGraphAreaFromDocument(r, graph_, doc, false);
    // These settings are reapplied after every layout, so none of the layout's X settings survive.
    graph_.autoYGrid = true;
    graph_.yMaximum = doc.SpectrumYMaxUM;
    graph_.yMinimum = doc.SpectrumYMinUM;
    graph_.xGridStep = 10.0;
    graph_.microX = false;
    graph_.autoXPrecision = false;
    graph_.logarithmicX = true;
    graph_.xPrecision = 0;
    graph_.interactionMode = CClickableProfileGraph::kCursorMode;
    graph_.autoXGrid = false;
    graph_.backgroundColour = Background();
    // A held zoom keeps its X range across redraws. Otherwise the full range is restored and the
    // zoom history emptied, so the next Expand starts a new history.
    if (!graph_.xRangeHeld) {
        historyCount_ = 0;
        FullXRange(graph_.xMinimum, graph_.xMaximum);
    }
    // The axis top is the largest amplitude when it is finite and positive, else 10. It goes to
    // SetYAxis together with the auto-scale flag.
    double top = 10.0;
    if (doc.SpectrumValid && std::isfinite(doc.SpectrumMaxAmplitude) && doc.SpectrumMaxAmplitude > 0.0)
        top = doc.SpectrumMaxAmplitude;
    graph_.SetYAxis(doc.SpectrumAutoScale, 0.0, top);

    if (!titles) return;
    const GraphRect& plot = graph_.plotRect;
    painter.save();
    painter.setFont(MakeArialFont(ResultTitleHeight(r, plot, graph_.xLabelBand, report), QFont::Normal, true));
    painter.setPen(QColor(0, 0, 0));
    const int centre = (plot.left + plot.right) / 2;
    // Baselines at 35 % (45 % in a report) and 70 % of the space above the plot, as in the
    // bearing-ratio pane.
    const int space = plot.top - r.top;
    DrawAlignedText(painter, centre, r.top + space * (report ? 45 : 35) / 100, QStringLiteral("Wavelength Content"),
                    HAlign::Centre, VAlign::Baseline);
    DrawAlignedText(painter, centre, r.top + space * 70 / 100, QStringLiteral("(Form Supressed)"), HAlign::Centre,
                    VAlign::Baseline);
    painter.restore();
}

void CRugolithSpectView::DrawSpectrum(QPainter& painter) {
    const CRugolithDoc& doc = Document();
    if (!doc.ProfilesFiltered || !doc.SpectrumValid) return;
    // Clamped so a negative count draws nothing and at most kMaxProfilePoints values are read.
    const int count = std::clamp(doc.SpectrumCount, 0, kMaxProfilePoints);
    // Line 0 is the mean, placed at the wavelength of line 1; drawing it would add a vertical
    // stroke at the longest wavelength, so the curve starts at line 1.
    const int first = count > 1 ? 1 : 0;
    painter.save();
    painter.setPen(SolidPen(QColor(0, 0, 128), graph_.framePenWidth));
    graph_.PlotLogX(painter, doc.SpectrumWavelength + first, doc.SpectrumAmplitude + first, count - first);
    painter.restore();
    // Drawn after the spectrum, so the transmission curves lie over it.
    if (doc.ShowFilterTrans) DrawFilterTransmission(painter);
}

void CRugolithSpectView::DrawFilterTransmission(QPainter& painter) {
    const CRugolithDoc& doc = Document();
    if (!doc.ProfilesFiltered || !doc.SpectrumValid) return;
    const int count = std::clamp(doc.SpectrumCount, 0, kMaxProfilePoints);
    if (count < 1) return;
    double* const transmission = transmission_.Ensure(static_cast<std::size_t>(count));
    painter.save();
    painter.setPen(SolidPen(QColor(128, 128, 128), graph_.framePenWidth));
    // Curve 0 is roughness and curve 1 waviness. The one buffer is refilled for curve 1 only after
    // curve 0 has been plotted.
    for (int curve = 0; curve < 2; ++curve) {
        // Each line's transmission alone: computed in parts at once.
        RunInParallelParts(count, ParallelPartsFor(count), [&](int, int from, int to) {
            for (int i = from; i < to; ++i) {
                const double lambda = doc.SpectrumWavelength[i];
                const double t = curve == 0 ? RoughnessTransmission(doc, lambda) : WavinessTransmission(doc, lambda);
                // Scaled to the Y maximum so a transmission of 1 reaches the top of the axis.
                // Example: with yMaximum 5, a transmission of 0.4 plots at 2.
                transmission[i] = t * graph_.yMaximum;
            }
        });
        graph_.PlotLogX(painter, doc.SpectrumWavelength, transmission, count);
    }
    painter.restore();
}

void CRugolithSpectView::Draw(QPainter& painter, const QRect& r) {
    DrawSpectrumFrame(painter, r, true);
    // The graph's frame gets a white brush, which is cleared before the curves are plotted.
    painter.setBrush(Qt::white);
    graph_.Draw(painter);
    painter.setBrush(Qt::NoBrush);
    DrawSpectrum(painter);
}

void CRugolithSpectView::RenderPicture(QPainter& painter, const QRect& r) {
    CRugolithDoc& doc = Document();
    // A document reset drops any held zoom before Draw, so the full range is laid out. The flag is
    // cleared at the end so it acts once.
    if (doc.SpectrumViewReset) graph_.xRangeHeld = false;
    Draw(painter, r);
    // Cursors are reset after Draw, because their placement needs the new axes.
    if (graph_.resetXCursors || doc.SpectrumViewReset) graph_.ResetXCursors();
    // Every drawing places the cursors from their values (the plot may have changed size).
    graph_.UpdateXCursorPixels();
    doc.SpectrumViewReset = false;
}

void CRugolithSpectView::DrawOverlay(QPainter& painter) {
    if (graph_.showXCursors) graph_.DrawXCursors(painter);
}

void CRugolithSpectView::PushHistory() {
    // A full history loses its oldest entry: the rest shift down one and the current axes go last.
    // Example: with depth 4 and four entries, entry 0 is dropped, 1..3 move to 0..2, and the
    // current axes fill 3.
    if (historyCount_ >= kZoomHistoryDepth) {
        for (int i = 1; i < kZoomHistoryDepth; ++i) {
            historyXMin_[i - 1] = historyXMin_[i];
            historyXMax_[i - 1] = historyXMax_[i];
            historyYMin_[i - 1] = historyYMin_[i];
            historyYMax_[i - 1] = historyYMax_[i];
        }
        historyCount_ = kZoomHistoryDepth - 1;
    }
    historyXMin_[historyCount_] = graph_.xMinimum;
    historyXMax_[historyCount_] = graph_.xMaximum;
    historyYMin_[historyCount_] = graph_.yMinimum;
    historyYMax_[historyCount_] = graph_.yMaximum;
    ++historyCount_;
}

void CRugolithSpectView::OnExpandSpectrumX() {
    double lo = graph_.xCursorValue[0];
    double hi = graph_.xCursorValue[1];
    // Crossed cursors give the same range; coincident ones (or values off the axis) give none.
    if (lo > hi) std::swap(lo, hi);
    // Example: cursors at 0.8 and 0.05 give 0.05..0.8. A cursor at 0, or both at 0.1, leaves the
    // axis and history unchanged.
    if (!(lo > 0.0) || !std::isfinite(hi) || !(hi > lo)) return;
    PushHistory();
    graph_.xMinimum = lo;
    graph_.xMaximum = hi;
    // xRangeHeld stops DrawSpectrumFrame from replacing this range with the full one.
    graph_.resetXCursors = true;
    graph_.xRangeHeld = true;
    OnUpdate();
}

void CRugolithSpectView::OnContractSpectrumX() {
    FullXRange(graph_.xMinimum, graph_.xMaximum);
    graph_.resetXCursors = true;
    OnUpdate();
}

void CRugolithSpectView::OnSpectrumScaling() {
    if (!yAxisDialog_) return;
    CRugolithDoc& doc = Document();
    // The dialog shows microinches when the document is not metric, while the graph stores
    // micrometres. Example: a 2 µm maximum appears as 78.74 µin.
    const double toDisplay = doc.Metric ? 1.0 : kMicroInchPerMicron;
    YAxisDialogValues v;
    v.autoScale = doc.SpectrumAutoScale;
    v.autoGrid = true;
    v.metric = doc.Metric;
    v.yMaximum = graph_.yMaximum * toDisplay;
    v.yMinimum = graph_.yMinimum * toDisplay;
    v.gridStep = graph_.yGridStep * toDisplay;
    // A false return from the hook leaves everything unchanged.
    if (!yAxisDialog_(this, v)) return;
    // With manual scaling, a minimum above the maximum is offered a sign flip. Yes negates it,
    // Cancel abandons the edit, and No keeps it as entered.
    if (v.yMinimum > v.yMaximum && !v.autoScale) {
        const Answer a = doc.GetHost().Message("Do you wish to convert minimum to negative?", Buttons::YesNoCancel,
                                               Icon::Question);
        if (a == Answer::Cancel) return;
        if (a == Answer::Yes) v.yMinimum = -v.yMinimum;
    }
    // The dialog converts its values when its unit changes: its final unit is the one to undo.
    const double toStored = v.metric ? 1.0 : kMicronPerMicroInch;
    doc.SpectrumAutoScale = v.autoScale;
    graph_.autoYGrid = v.autoGrid;
    graph_.metric = v.metric;
    doc.Metric = v.metric;
    // Example: 100 µin entered with a final imperial unit is stored as 2.54 µm.
    graph_.yMaximum = v.yMaximum * toStored;
    graph_.yMinimum = v.yMinimum * toStored;
    // A non-positive or non-finite grid step keeps the previous one.
    if (std::isfinite(v.gridStep) && v.gridStep > 0.0) graph_.yGridStep = v.gridStep * toStored;
    doc.SpectrumYMaxUM = graph_.yMaximum;
    doc.SpectrumYMinUM = graph_.yMinimum;
    doc.GetHost().UpdateAllViews();
    OnUpdate();
}

void CRugolithSpectView::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    const QPoint p = event->position().toPoint();
    // Presses outside the plot are ignored. Inside it, the pane repaints only when the graph's
    // handler returns true.
    if (graph_.plotRect.Contains(p.x(), p.y()) && graph_.OnLButtonDown(p.x(), p.y())) update();
}

void CRugolithSpectView::mouseMoveEvent(QMouseEvent* event) {
    // Moves count only while the graph records a button held down from an accepted press.
    if (!graph_.buttonDown) return;
    const QPoint p = event->position().toPoint();
    if (graph_.OnMouseMove(p.x(), p.y())) update();
}

void CRugolithSpectView::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && graph_.buttonDown && graph_.OnLButtonUp()) update();
}

void CRugolithSpectView::mouseDoubleClickEvent(QMouseEvent* event) {
    const QPoint p = event->position().toPoint();
    if (graph_.plotRect.Contains(p.x(), p.y())) {
        // A double click in the plot puts the X cursors back to their reset places; on the
        // height-axis band it opens Spectrum Scaling.
        graph_.ResetXCursors();
        update();
    } else if (graph_.yLabelBand.ContainsInclusive(p.x(), p.y())) {
        OnSpectrumScaling();
    }
}

void CRugolithSpectView::FillContextMenu(QMenu& menu) {
    menu.setObjectName(QStringLiteral("SpectrumContext"));
    rg::FillContextMenu(menu,
                        {{view_ids::kEditCopy, "&Copy\tCtrl+C"},
                         {0, nullptr},
                         {view_ids::kExpandSpectrumX, "Expand Spectrum X Axis"},
                         {view_ids::kContractSpectrumX, "Contract Spectrum X Axis"},
                         {view_ids::kSpectrumScaling, "Spectrum Scaling"},
                         {0, nullptr},
                         {view_ids::kShowFilterTransmission, "Show &Filter Transmission"},
                         {0, nullptr},
                         {view_ids::kHideSpectrumGraph, "&Hide this graph"}},
                        [this](int id) { return ContextCommandState(id); }, [this](int id) { RunContextCommand(id); });
}

bool CRugolithSpectView::OwnCommandState(int id, CommandState& state) const {
    switch (id) {
    case view_ids::kEditCopy:
    // Copy and Expand are always enabled. Expand checks the cursor range only when it runs.
    case view_ids::kExpandSpectrumX: state = {true, false}; return true;
    case view_ids::kContractSpectrumX: state = {CanContractSpectrumX(), false}; return true;
    // Greyed while no dialog can be shown, rather than an item that does nothing.
    case view_ids::kSpectrumScaling: state = {static_cast<bool>(yAxisDialog_), false}; return true;
    default: return false;
    }
}

// Any other id returns false, which leaves it to the caller.
bool CRugolithSpectView::RunOwnCommand(int id) {
    switch (id) {
    case view_ids::kEditCopy: OnEditCopy(); return true;
    case view_ids::kExpandSpectrumX: OnExpandSpectrumX(); return true;
    case view_ids::kContractSpectrumX: OnContractSpectrumX(); return true;
    case view_ids::kSpectrumScaling: OnSpectrumScaling(); return true;
    default: return false;
    }
}

} // namespace rg
