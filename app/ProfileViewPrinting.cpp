// The profile view's outputs beyond the screen: the one-page report with the curves, the
// wavelength content and the parameter table, the print commands, and the batch bitmap.
#include "app/RugolithView.h"

#include "analysis/document/RugolithDoc.h"
#include "graphics/BitmapFile.h"
#include "app/views/ParameterTable.h"
#include "app/views/ResultViews.h"
#include "app/views/ViewSupport.h"

#include <QPainter>
#include <QPalette>
#include <QPrinter>
#include <algorithm>

namespace rg {

namespace {

QRect ToQRect(const GraphRect& r) { return QRect(r.left, r.top, std::max(0, r.Width()), std::max(0, r.Height())); }

// The temporary views draw on paper, not on the window colour.
void UseWhiteBackground(QWidget& view) {
    QPalette palette = view.palette();
    palette.setColor(QPalette::Window, Qt::white);
    view.setPalette(palette);
}

// The widest table, no wider than the block, whose height fits the block: a long selection
// shrinks instead of running off the page.
GraphRect FitTable(const GraphRect& block, const CRugolithDoc& doc, int columns) {
    GraphRect t = block;
    const int available = block.Height();
    int width = block.Width();
    int height = LayoutParameterTable(width, doc, columns).height;
    if (height <= available || width <= 1 || available <= 0) return t;
    // The table's height grows about linearly with its width.
    width = std::max(1, static_cast<int>(static_cast<long long>(width) * available / std::max(1, height)));
    while (width > 1 && LayoutParameterTable(width, doc, columns).height > available)
        width -= std::max(1, width / 100);
    t.right = t.left + width;
    return t;
}

} // namespace

CRugolithView::ReportPageResult CRugolithView::PrintPage(QPainter& painter, const GraphRect& r) {
    ReportPageResult result;
    result.plan = PlanReportPage(r, doc_);
    const ReportPagePlan& plan = result.plan;

    // The profile block, laid out for the printer.
    DrawProfileBlock(painter, plan.profile, true);
    if (graph_.interactionMode == CClickableProfileGraph::kCursorMode) {
        // Cursor positions are values; their pixels follow the printer's layout. As on the
        // screen, only the pairs the graph shows are printed.
        graph_.UpdateXCursorPixels();
        graph_.UpdateYCursorPixels();
        if (graph_.showXCursors) graph_.DrawXCursors(painter);
        if (graph_.showYCursors) graph_.DrawYCursors(painter);
    }
    result.profilePlot = graph_.plotRect;
    // The screen lays itself out again at its next paint.
    RelayoutAtNextPaint();

    if (plan.portrait) {
        CRugolithBRCView curves(doc_);
        curves.report = true;
        UseWhiteBackground(curves);
        // A first layout without titles finds the plot, which then lines up with the profile's.
        curves.DrawCurveFrame(painter, ToQRect(plan.curves), false);
        result.curves = ShiftedRect(plan.curves, result.profilePlot.left - curves.CurveGraph().plotRect.left);
        curves.Draw(painter, ToQRect(result.curves));
        result.curvesPlot = curves.CurveGraph().plotRect;

        CRugolithSpectView spectrum(doc_);
        spectrum.report = true;
        UseWhiteBackground(spectrum);
        spectrum.DrawSpectrumFrame(painter, ToQRect(plan.spectrum), false);
        result.spectrum = ShiftedRect(plan.spectrum, result.profilePlot.right - spectrum.Graph().plotRect.right);
        spectrum.Draw(painter, ToQRect(result.spectrum));
        result.spectrumPlot = spectrum.Graph().plotRect;
        // Its X cursors and their read-outs as the spectrum pane shows them (the pane's are values;
        // their pixels follow the page's layout), or where a fresh pane puts them.
        CClickableProfileGraph& page = spectrum.Graph();
        const CClickableProfileGraph* shown = spectrumCursors_ ? spectrumCursors_() : nullptr;
        if (!shown || shown->showXCursors) {
            if (shown && !shown->resetXCursors) {
                page.xCursorValue[0] = shown->xCursorValue[0];
                page.xCursorValue[1] = shown->xCursorValue[1];
                page.xReadoutOffset = shown->xReadoutOffset;
                page.xReferenceSet = shown->xReferenceSet;
                page.UpdateXCursorPixels();
            } else {
                page.ResetXCursors();
            }
            page.DrawXCursors(painter);
        }
    }

    // The page's column count is passed to the drawing; the screen's setting stays as it is.
    result.columns = plan.columns;
    result.table = FitTable(plan.table, doc_, plan.columns);
    CRugolithParamView::Draw(painter, ToQRect(result.table), doc_, plan.columns, true);
    return result;
}

QPrinter& CRugolithView::Printer() {
    if (printerSource_) return printerSource_();
    if (!ownPrinter_) ownPrinter_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
    return *ownPrinter_;
}

namespace {

// The report on the printer's one page; false when the printer could not be drawn on.
bool DrawReportOn(QPrinter& printer, CRugolithView& view) {
    QPainter painter;
    if (!painter.begin(&printer)) return false;
    // The painter's origin is the page's printable area.
    view.OnDraw(painter, GraphRect{0, 0, painter.device()->width(), painter.device()->height()}, true);
    return painter.end();
}

} // namespace

bool CRugolithView::PrintToPrinter(QPrinter& printer) {
    if (doc_.IsBusy()) return false;
    const bool ok = DrawReportOn(printer, *this);
    doc_.GetHost().UpdateAllViews();
    return ok;
}

void CRugolithView::OnFilePrint() {
    QPrinter& printer = Printer();
    if (printDialogs_.print && !printDialogs_.print(this, printer)) return;
    if (!PrintToPrinter(printer)) doc_.GetHost().Show("The report could not be printed.", Icon::Warning);
}

void CRugolithView::OnFilePrintDirect() {
    if (!PrintToPrinter(Printer())) doc_.GetHost().Show("The report could not be printed.", Icon::Warning);
}

void CRugolithView::OnFilePrintPreview() {
    if (!printDialogs_.preview) return;
    if (doc_.IsBusy()) return;
    printDialogs_.preview(this, Printer(), [this](QPrinter& printer) { DrawReportOn(printer, *this); });
    doc_.GetHost().UpdateAllViews();
}

void CRugolithView::OnFilePrintSetup() {
    if (printDialogs_.pageSetup) printDialogs_.pageSetup(this, Printer());
}

QSize CRugolithView::BitmapSize() const {
    // A minimised or never shown window has no useful client area: the last size it was drawn
    // at serves, or a standard one.
    if (width() >= minimumWidth() && height() >= minimumHeight() && isVisible()) return size();
    if (lastPaintSize_.isValid() && !lastPaintSize_.isEmpty()) return lastPaintSize_;
    return QSize(kDefaultBitmapWidth, kDefaultBitmapHeight);
}

QImage CRugolithView::RenderProfilePicture(const QSize& size) {
    QImage image = MakeViewImage(size, this, kBackgroundColour);
    {
        QPainter painter(&image);
        DrawProfileBlock(painter, GraphRect{0, 0, image.width(), image.height()}, false);
    }
    // The window lays itself out again at its own size.
    RelayoutAtNextPaint();
    return image;
}

bool CRugolithView::RenderProfileBitmap(const std::filesystem::path& path, std::string* error) {
    return SaveBitmapToFile(RenderProfilePicture(BitmapSize()), path, 24, error);
}

} // namespace rg
