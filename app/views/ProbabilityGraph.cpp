/*
 * Maps standard normal quantiles to columns and heights in microns to rows of plotRect, and draws
 * the frame, height grid, height labels, and the percentage and sigma scales of a
 * normal-probability plot. The owner sets the rectangles, height range and grid before calling
 * Draw. Draw builds axisFont and the pen widths and sets yScale, which DrawYGrid and
 * DrawProbabilityAxis then use. PlotPoints and DrawFitLines are separate calls. They draw with the
 * caller's pen, clipped to the plot, through the same QuantileToPixel and HeightToPixel mapping.
 */
#include "app/views/ProbabilityGraph.h"

#include "analysis/params/NormalDistribution.h"
#include "graphics/AxisLabels.h"
#include "graphics/ClickableProfileGraphSupport.h"
#include "graphics/ProbabilityScale.h"
#include "platform/core/Numbers.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPolygon>
#include <algorithm>
#include <cmath>

namespace rg {

namespace {

constexpr double kMicroInchPerMicron = 39.37007874015748;
// A grid value within this of zero, or within a billionth of the step, is drawn as the zero line.
constexpr double kZeroGridValue = 2.220446049250313e-16;

QPen Pen(const QColor& colour, int width, Qt::PenStyle style) {
    QPen pen(colour);
    pen.setWidth(width);
    pen.setStyle(style);
    return pen;
}

QString Q(const std::string& s) { return QString::fromStdString(s); }

} // namespace

double CProbabilityGraph::PixelsPerSigma() const {
    // The x axis spans -half to +half standard deviations, with half set to 3.5 when
    // quantileHalfRange is not a positive finite number. A 700-pixel plot then gives 100 pixels
    // per sigma.
    const double half = quantileHalfRange > 0.0 && std::isfinite(quantileHalfRange) ? quantileHalfRange : 3.5;
    return plotRect.Width() / (2.0 * half);
}

int CProbabilityGraph::QuantileToPixel(double z) const {
    const double half = quantileHalfRange > 0.0 && std::isfinite(quantileHalfRange) ? quantileHalfRange : 3.5;
    // z = -half maps to the left edge and z = 0 to the middle. With the numbers above, z = 1 lands
    // 450 pixels right of plotRect.left.
    return RoundPixel((z + half) * PixelsPerSigma() + plotRect.left);
}

int CProbabilityGraph::HeightToPixel(double h) const {
    const double range = yMaximum - yMinimum;
    if (!(std::isfinite(range) && range > 0.0)) return plotRect.top;
    // yMaximum maps to the top and yMinimum to the bottom: heights from 10 to -10 over 200 pixels
    // put 0 at top + 100. An empty or non-finite range puts every height on the top edge.
    return RoundPixel((yMaximum - h) * plotRect.Height() / range + plotRect.top);
}

void CProbabilityGraph::CreateAxisFont(QPainter& painter) {
    // The font is as high as the label band under the plot, but no higher than a quarter of the
    // width of the height-label band.
    int height = std::min(xLabelBand.Height(), yLabelBand.Width() / 4);
    if (height <= 0) height = 1;
    axisFont = MakeArialFont(height);
    painter.setFont(axisFont);
    axisFontHeight = std::max(1, QFontMetrics(axisFont, painter.device()).height());
}

void CProbabilityGraph::Draw(QPainter& painter) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    CreateAxisFont(painter);
    const int d = DeviceDpi(painter);
    // Pen widths follow the device resolution. At 96 dpi the thick pen is 3 and the frame and grid
    // pens are 1; at 600 dpi they are 24, 1 and 1.
    thickPenWidth = std::max(3, static_cast<int>(d * 0.04));
    framePenWidth = std::max(1, static_cast<int>(d * 0.0025));
    gridPenWidth = std::max(1, d / 600);

    painter.setPen(Pen(QColor(0, 0, 0), framePenWidth, Qt::SolidLine));
    painter.drawRect(QRect(plotRect.left, plotRect.top, plotRect.Width(), plotRect.Height()));

    const double range = yMaximum - yMinimum;
    // yScale is pixels per micron and must be set before DrawYGrid, which maps rows with it.
    yScale = (std::isfinite(range) && range > 0.0) ? plotRect.Height() / range : 1.0;
    DrawYGrid(painter);

    // Height labels as the curve graph writes them.
    painter.setFont(axisFont);
    painter.setPen(textColour);
    // Ranges under a thousandth of a micron get four decimals. Inch labels are scaled to
    // microinches and use one decimal fewer.
    yPrecision = (range < 0.001) ? 4 : 3;
    const double toDisplay = metric ? 1.0 : kMicroInchPerMicron;
    DrawHeightLabels(painter, yLabelBand, axisFontHeight, yMaximum * toDisplay, yMinimum * toDisplay,
                     metric ? yPrecision : yPrecision - 1, metric ? QStringLiteral("\u00B5m") : QStringLiteral("\u00B5in"));

    DrawProbabilityAxis(painter);
    painter.restore();
}

void CProbabilityGraph::DrawYGrid(QPainter& painter) {
    const double step = yGridStep;
    if (!(std::isfinite(step) && step > 0.0) || !std::isfinite(firstYGridLine) || !(yMaximum > yMinimum)) return;
    painter.save();
    // Dotted on paper as on the screen.
    const QPen dotted = graph_support::MakeGridPen(gridColour, gridPenWidth, Qt::DotLine, DeviceDpi(painter));
    const QPen dashDot = graph_support::MakeGridPen(QColor(0, 0, 0), gridPenWidth, Qt::DashDotLine, DeviceDpi(painter));
    // Lines first + k step below the maximum; the count is bounded, so a tiny user step thins
    // the grid instead of hanging the paint.
    double k0 = 0.0;
    // Grid lines lie at firstYGridLine + k step. k starts where the lines reach the bottom of the
    // range and ends at the first line at or above the top.
    if (firstYGridLine < yMinimum) k0 = std::floor((yMinimum - firstYGridLine) / step);
    const double k1 = std::ceil((yMaximum - firstYGridLine) / step);
    const double count = k1 - k0 + 1.0;
    // Example: 5000 candidate lines give a stride of 5, so at most 1000 lines are drawn.
    const double stride = count > kMaxGridLines ? std::ceil(count / kMaxGridLines) : 1.0;
    for (double k = k0; k <= k1; k += stride) {
        const double v = firstYGridLine + k * step;
        // Values rise with k, so the first one at or above yMaximum ends the loop.
        if (!(v < yMaximum)) break;
        if (!(v > yMinimum)) continue;
        const int row = RoundPixel((yMaximum - v) * yScale + plotRect.top);
        // Rows on the frame are skipped, and each line starts one pixel right of the frame's left
        // edge.
        if (row > plotRect.top && row < plotRect.bottom) {
            const bool zero = std::fabs(v) <= kZeroGridValue || std::fabs(v) <= step * 1e-9;
            painter.setPen(zero ? dashDot : dotted);
            painter.drawLine(plotRect.left + 1, row, plotRect.right, row);
        }
    }
    painter.restore();
}

void CProbabilityGraph::DrawProbabilityAxis(QPainter& painter) {
    painter.save();
    // Tick lengths scale with the plot height: 200 pixels give major ticks of 5 and minor ticks of
    // 3.
    const int major = plotRect.Height() / 50 + 1;
    const int minor = plotRect.Height() / 100 + 1;
    const QPen tickPen = Pen(gridColour, 1, Qt::SolidLine);
    painter.setFont(axisFont);

    for (double p : probability_scale::kLabelledPercents) {
        // Each percentage is placed at its standard normal quantile, so 50% falls at z = 0, the
        // middle of the axis.
        const int x = QuantileToPixel(InverseNormalCdf(p * 0.01));
        painter.setPen(textColour);
        const std::string label = probability_scale::PercentLabel(p);
        DrawAlignedText(painter, x, xLabelBand.top + axisFontHeight, Q(label), HAlign::Centre, VAlign::Baseline);
        painter.setPen(tickPen);
        painter.drawLine(x, plotRect.bottom - 1, x, plotRect.bottom - major);
    }
    painter.setPen(tickPen);
    for (double p : probability_scale::kMinorPercents) {
        const int x = QuantileToPixel(InverseNormalCdf(p * 0.01));
        painter.drawLine(x, plotRect.bottom - 1, x, plotRect.bottom - minor);
    }
    // The sigma scale above the plot labels integer quantiles in the grid colour, with major ticks
    // hanging from the top edge.
    for (int i = probability_scale::kFirstSigma; i <= probability_scale::kLastSigma; ++i) {
        const int x = QuantileToPixel(i);
        painter.setPen(gridColour);
        const std::string label = probability_scale::SigmaLabel(i);
        DrawAlignedText(painter, x, topLabelBand.bottom - axisFontHeight / 3, Q(label), HAlign::Centre, VAlign::Baseline);
        painter.setPen(tickPen);
        painter.drawLine(x, plotRect.top + 1, x, plotRect.top + major);
    }
    painter.restore();
    painter.setPen(QColor(0, 0, 0));
}

void CProbabilityGraph::PlotPoints(QPainter& painter, const double* q, const double* z, int n) {
    if (!q || !z || n < 1) return;
    painter.save();
    painter.setClipRect(QRect(plotRect.left, plotRect.top, plotRect.Width(), plotRect.Height()), Qt::IntersectClip);
    QPolygon line;
    line.reserve(std::min(n, 4096));
    QPoint last(QuantileToPixel(q[0]), HeightToPixel(z[0]));
    line << last;
    for (int k = 1; k < n; ++k) {
        const QPoint p(QuantileToPixel(q[k]), HeightToPixel(z[k]));
        // A point on the same pixel as the previous one is dropped, so dense data collapses to the
        // pixels it reaches.
        if (p == last) continue;
        line << p;
        last = p;
        // Long lines are drawn in pieces of about 1600 points. Each new piece starts from the last
        // point, so the pieces join.
        if (line.size() > 1600) {
            painter.drawPolyline(line);
            line.clear();
            line << last;
        }
    }
    // When every point falls on one pixel, a single point is drawn.
    if (line.size() >= 2) painter.drawPolyline(line);
    else painter.drawPoint(last);
    painter.restore();
}

void CProbabilityGraph::DrawFitLines(QPainter& painter, double a1, double b1, double a2, double b2) {
    painter.save();
    painter.setClipRect(QRect(plotRect.left, plotRect.top, plotRect.Width(), plotRect.Height()), Qt::IntersectClip);
    const double half = quantileHalfRange > 0.0 && std::isfinite(quantileHalfRange) ? quantileHalfRange : 3.5;
    for (const auto& [a, b] : {std::pair{a1, b1}, std::pair{a2, b2}}) {
        if (!std::isfinite(a) || !std::isfinite(b)) continue;
        // The line height = b - a z runs from z = -half at the left edge to z = +half at the
        // right: a = 2, b = 1 and half 3.5 give 8 at the left and -6 at the right. Pairs with a
        // non-finite value are skipped.
        painter.drawLine(plotRect.left, HeightToPixel(b + half * a), plotRect.right, HeightToPixel(b - half * a));
    }
    painter.restore();
}

} // namespace rg
