/*
 * Draws a preview graph through two off-screen images. background_ holds the axes and grid drawn
 * by the graph object. curve_ starts white and receives either the stored profile or the last
 * PlotCurve polyline. Painting copies the background and ANDs the curve layer onto it, so white
 * curve pixels leave the graph unchanged. RebuildLayers lays out the plot from the widget size,
 * redraws both layers and forgets the last curve; resizeEvent saves that curve first and replots
 * it. The layers are built on the first paint or plot; ShowLimits only sets values used at the
 * next rebuild.
 */
#include "dialogs/ReceivingProfileWnd.h"

#include "analysis/numeric/Rounding.h"

#include <QPainter>
#include <QPaintEvent>

#include <algorithm>
#include <cmath>

namespace rg {
namespace {

const QColor kCurveColour(0, 0, 192);

GraphRect ToGraphRect(const PixelRect& r) { return {r.left, r.top, r.right, r.bottom}; }

} // namespace

CReceivingProfileWnd::CReceivingProfileWnd(QWidget* parent) : QWidget(parent) {
    // Every pixel comes from the composed image, so Qt does not need to clear the widget first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setCursor(Qt::ArrowCursor);
    setMinimumSize(120, 80);
}

void CReceivingProfileWnd::SetPreferredSize(const QSize& size) {
    preferredSize_ = size;
    updateGeometry();
}

// The preferred size is invalid until SetPreferredSize is called, and then QWidget's own hint is
// used.
QSize CReceivingProfileWnd::sizeHint() const { return preferredSize_.isValid() ? preferredSize_ : QWidget::sizeHint(); }

void CReceivingProfileWnd::ShowLimits(bool metricDisplay, double maxXMM, double minXMM, double maxYUM, double minYUM) {
    metric = metricDisplay;
    // Turning off automatic x keeps LayoutGraphArea from overwriting the x range given here.
    automaticXRange = false;
    graph_.xMaximum = maxXMM;
    graph_.xMinimum = minXMM;
    graph_.autoXGrid = true;
    graph_.autoYGrid = true;
    yMaximum = maxYUM;
    yMinimum = minYUM;
}

void CReceivingProfileWnd::LayoutGraphArea() {
    // The layout is recomputed from the current size on every rebuild.
    layout_ = LayoutGraph({0, 0, width(), height()});
    graph_.plotRect = ToGraphRect(layout_.plot);
    graph_.xLabelBand = ToGraphRect(layout_.xLabels);
    graph_.yLabelBand = ToGraphRect(layout_.yLabels);
    graph_.metric = metric;
    graph_.yGridStep = 1.0;
    graph_.firstYGridLine = -10.0;
    graph_.autoYGrid = true;
    graph_.yMaximum = yMaximum;
    graph_.yMinimum = yMinimum;
    // The y range comes from the public members, so changes to yMaximum or yMinimum take effect at
    // the next rebuild.
    graph_.SetYAxis(false, yMinimum, yMaximum);
    if (automaticXRange) {
        graph_.xMinimum = 0.0;
        // For example, spacingUM = 2.0 gives 2.0 × 1000 × 0.001 = 2 mm of x range.
        graph_.xMaximum = spacingUM * kCapacity * 0.001;
    }
}

void CReceivingProfileWnd::RebuildLayers() {
    // At least 1 px each way, so an unshown or collapsed widget never creates an empty image.
    const QSize size(std::max(1, width()), std::max(1, height()));
    const QColor face = palette().color(QPalette::Window);
    // The image is reallocated only when the size changes; otherwise it is just refilled.
    if (background_.size() != size) background_ = QImage(size, QImage::Format_RGB32);
    background_.fill(face);
    LayoutGraphArea();
    graph_.backgroundColour = face;
    {
        QPainter painter(&background_);
        graph_.Draw(painter);  // also makes undrawable ranges drawable
    }
    // Scales of the stored profile, from the ranges the graph was drawn with.
    const double ySpan = graph_.yMaximum - graph_.yMinimum;
    // Pixels per stored point; a 500 px plot gives 0.5 px per point.
    xScale_ = static_cast<double>(layout_.plot.Width()) / kCapacity;
    // Pixels per µm. A zero or negative span gives 0, which makes DrawStoredProfile draw nothing.
    yScale_ = ySpan > 0.0 ? layout_.plot.Height() / ySpan : 0.0;
    if (curve_.size() != size) curve_ = QImage(size, QImage::Format_RGB32);
    // White is neutral under the AND composition in Composed.
    curve_.fill(Qt::white);
    if (storedPointCount > 0) DrawStoredProfile();
    // A rebuild forgets the last PlotCurve curve; resizeEvent copies it beforehand to replot it.
    curveX_.clear();
    curveY_.clear();
    update();
}

void CReceivingProfileWnd::DrawStoredProfile() {
    // The count is capped by the vector length and the capacity, so a count larger than the data
    // never reads past the vector.
    const int n = std::min({storedPointCount, static_cast<int>(storedHeights.size()), kCapacity});
    if (n < 1 || !(yScale_ > 0.0)) return;
    QPainter painter(&curve_);
    painter.setPen(QPen(kCurveColour, 1));
    QPolygon line;
    for (int i = 0; i < n; ++i) {
        const double h = storedHeights[static_cast<std::size_t>(i)];
        // Non-finite heights are skipped, and the polyline joins their finite neighbours directly.
        if (!std::isfinite(h)) continue;
        // Screen y grows downward, so yMaximum maps to plot.top. For example, yMaximum 10, h 4, 20
        // px/µm and top 10 give 130. The clamp keeps the later int conversion in range.
        const double py = std::clamp((graph_.yMaximum - h) * yScale_ + layout_.plot.top, -1e7, 1e7);
        line << QPoint(RoundHalfAway(i * xScale_ + layout_.plot.left), RoundHalfAway(py));
    }
    painter.drawPolyline(line);
}

void CReceivingProfileWnd::PlotCurve(const double* x, const double* y, int n) {
    // Makes sure the layers and layout exist before any pixel positions are worked out.
    if (curve_.isNull()) RebuildLayers();
    // While the stored profile fills the capacity, the curve is neither drawn nor remembered.
    if (!x || !y || n < 1 || storedPointCount >= kCapacity) return;
    // Kept so resizeEvent can draw the same curve at the new size.
    curveX_.assign(x, x + n);
    curveY_.assign(y, y + n);
    const PixelRect& plot = layout_.plot;
    QPainter painter(&curve_);
    // The clip stays one pixel inside each plot edge, so the frame line is never drawn over.
    painter.setClipRect(QRect(QPoint(plot.left + 1, plot.top + 1), QPoint(plot.right - 1, plot.bottom - 1)));
    painter.setPen(QPen(kCurveColour, 1));
    // Segments are cut to just beyond the plot before they become pixels, so that a point however
    // far off still gives its line the right direction; a point that cannot be placed breaks the
    // line.
    const double left = plot.left - 1.0, top = plot.top - 1.0, right = plot.right + 1.0, bottom = plot.bottom + 1.0;
    bool havePrevious = false;
    double px0 = 0.0, py0 = 0.0;
    for (int i = 0; i < n; ++i) {
        double px = 0.0, py = 0.0;
        if (!PreviewPositionX(x[i], graph_.xMinimum, graph_.xMaximum, plot.left, plot.Width(), px) ||
            !PreviewPositionY(y[i], graph_.yMinimum, graph_.yMaximum, plot.top, plot.Height(), py)) {
            havePrevious = false;
            continue;
        }
        // A placeable point with no placeable point before it is drawn as a dot only when it is
        // the last one; for example, a one-point call shows a single dot.
        if (!havePrevious && i + 1 == n) painter.drawPoint(RoundHalfAway(px), RoundHalfAway(py));
        if (havePrevious) {
            double ax = px0, ay = py0, bx = px, by = py;
            // A segment wholly outside the box is dropped; otherwise its ends are moved onto the
            // box.
            if (ClipSegment(ax, ay, bx, by, left, top, right, bottom))
                painter.drawLine(RoundHalfAway(ax), RoundHalfAway(ay), RoundHalfAway(bx), RoundHalfAway(by));
        }
        px0 = px;
        py0 = py;
        havePrevious = true;
    }
    update();
}

QImage CReceivingProfileWnd::Composed() const {
    QImage image = background_;
    // Without a curve layer of matching size, the plain background is returned.
    if (image.isNull() || curve_.size() != image.size()) return image;
    QPainter painter(&image);
    // Bitwise AND: white curve pixels keep the graph's colours, and curve pixels darken whatever
    // lies under them.
    painter.setCompositionMode(QPainter::RasterOp_SourceAndDestination);
    painter.drawImage(0, 0, curve_);
    return image;
}

void CReceivingProfileWnd::paintEvent(QPaintEvent*) {
    // The first paint builds both layers.
    if (background_.isNull() || curve_.isNull()) RebuildLayers();
    QPainter painter(this);
    painter.drawImage(0, 0, Composed());
}

void CReceivingProfileWnd::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (background_.isNull()) return;  // the first paint builds the layers
    // Copied because RebuildLayers clears curveX_ and curveY_.
    const std::vector<double> x = curveX_, y = curveY_;
    RebuildLayers();
    if (!x.empty()) PlotCurve(x.data(), y.data(), static_cast<int>(x.size()));
}

} // namespace rg
