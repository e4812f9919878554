// The graph's frame, axes, grid lines and their labels, on a linear or a logarithmic x axis.
#include "graphics/ClickableProfileGraph.h"

#include "graphics/AxisLabels.h"
#include "graphics/ClickableProfileGraphSupport.h"
#include "platform/core/DisplayPrecision.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

namespace rg {

using namespace graph_support;

// The font height is the smaller of the x label band's height and a quarter of the y label band's
// width, and at least 1; a 20-pixel band beside a 60-pixel-wide y band gives min(20, 15) = 15. The
// measured line height, also at least 1, is what later places the labels' baselines.
void CClickableProfileGraph::CreateAxisFont(QPainter& painter) {
    int height = std::min(xLabelBand.Height(), yLabelBand.Width() / 4);
    if (height <= 0) height = 1;
    axisFont = MakeArialFont(height);
    painter.setFont(axisFont);
    axisFontHeight = std::max(1, QFontMetrics(axisFont, painter.device()).height());
}

// The value is in millimetres. In metric it is shown as is, or times 1000 for micrometres. With
// custom units it is shown unconverted. In imperial it is converted to microinches or to inches.
QString CClickableProfileGraph::XLabelText(double value) const {
    if (metric) {
        if (microX) return Fixed(yPrecision, value * 1000.0);
        return Fixed(xPrecision, value);
    }
    if (customUnits) return Fixed(xPrecision, value);
    if (microX) return Fixed(xPrecision, value * kMicroInchPerMm);
    // Inches carry what the millimetre label carries.
    return Fixed(ImperialDecimals(xPrecision, xPrecision, kInchPerMm), value * kInchPerMm);
}

// Cursor read-outs are shown relative to xReadoutOffset, in parentheses, with fixed decimals of
// their own rather than the label precision: 3 for micrometres and microinches, 4 for millimetres.
QString CClickableProfileGraph::XReadoutText(double value) const {
    const double v = value - xReadoutOffset;
    std::string text;
    if (metric) text = microX ? FormatC("(%.*lf)", 3, v * 1000.0) : FormatC("(%.*lf)", 4, v);
    else if (microX) text = FormatC("(%.*lf)", 3, v * kMicroInchPerMm);
    else text = FormatC("(%.*lf)", ImperialDecimals(5, 4, kInchPerMm), v * kInchPerMm);
    return QString::fromStdString(text);
}

// The height, minus yReadoutOffset, is returned unchanged in metric and converted to microinches
// otherwise.
double CClickableProfileGraph::YReadoutValue(double value) const {
    return (value - yReadoutOffset) * (metric ? 1.0 : kMicroInchPerMicron);
}

// A height range narrower than 0.001 gets 4 decimals and any wider range gets 3, so a 0.0005 range
// still shows distinct labels.
int CClickableProfileGraph::HeightDecimals() const { return (yMaximum - yMinimum < 0.001) ? 4 : 3; }

QString CClickableProfileGraph::YReadoutText(double value) const {
    return QString::fromStdString(FormatC("(%.*lf)", HeightDecimals(), YReadoutValue(value)));
}

// The order of steps matters: the font must exist before the read-out boxes are measured, the
// scales before any grid line is placed, and the x baseline before the linear grid draws its
// labels.
void CClickableProfileGraph::Draw(QPainter& painter) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    MakeDrawableRange(xMinimum, xMaximum, 0.0, 10.0);
    MakeDrawableRange(yMinimum, yMaximum, -10.0, 10.0);

    // 1. Font.
    CreateAxisFont(painter);

    // 2. Read-out boxes.
    const int boxWidth = TextWidth(painter, QStringLiteral("(123.12345)"));
    // The two x read-out boxes are centred at 30% and 70% of the plot's width; with left 100,
    // width 400 and a box 80 wide, box 0 spans 180 to 260 and is centred at 220.
    const int halfBox = boxWidth / 2;
    const int plotWidth = plotRect.Width();
    for (int i = 0; i < 2; ++i) {
        const int percent = i == 0 ? 30 : 70;
        GraphRect& box = xReadoutBox[i];
        box.left = plotRect.left + plotWidth * percent / 100 - halfBox;
        box.right = box.left + boxWidth;
        box.top = xLabelBand.top;
        box.bottom = xLabelBand.bottom;
        xReadoutCentre[i] = (box.left + box.right) / 2;
        GraphRect& ybox = yReadoutBox[i];
        ybox.left = yLabelBand.left;
        ybox.right = yLabelBand.right;
        // The y read-out boxes are as tall as the x label band and are centred at 25% and 75% of
        // the y label band's height.
        ybox.top = yLabelBand.top + yLabelBand.Height() * (i == 0 ? 25 : 75) / 100 - xLabelBand.Height() / 2;
        ybox.bottom = ybox.top + xLabelBand.Height();
    }

    // 3. Pen widths from the device resolution.
    const int dpi = DeviceDpi(painter);
    // At 96 dpi these give widths of 3, 1 and 1; at 1200 dpi they give 48, 4 and 2.
    thickPenWidth = std::max(3, static_cast<int>(dpi * 0.04));
    framePenWidth = std::max(1, dpi / 300);
    gridPenWidth = std::max(1, dpi / 600);

    // 4. Frame, with the painter's current brush.
    painter.setPen(MakePen(frameColour, framePenWidth, Qt::SolidLine));
    painter.drawRect(QRect(plotRect.left, plotRect.top, plotRect.Width(), plotRect.Height()));

    // 5. Scales.
    xScale = std::max(1, plotRect.Width()) / (xMaximum - xMinimum);
    yScale = std::max(1, plotRect.Height()) / (yMaximum - yMinimum);

    // 6. Y grid.
    DrawYGrid(painter);

    // 7. Baseline of the x labels.
    xLabelBaseline = xLabelBand.bottom - (xLabelBand.Height() - axisFontHeight) / 2;

    // 8. X grid.
    if (autoXGrid) AutoXGrid();
    // The logarithmic grid draws no values, so its label width is zeroed here. The linear grid
    // sets the width itself, and step 12 uses it for the cleared patch.
    if (logarithmicX) { xMaxLabelWidth = 0; DrawLogXGrid(painter); }
    else DrawLinearXGrid(painter);

    // 9. Y labels and unit.
    painter.setFont(axisFont);
    painter.setPen(textColour);
    yPrecision = HeightDecimals();
    const double toDisplay = metric ? 1.0 : kMicroInchPerMicron;
    // Imperial labels get one decimal fewer than the read-out precision, since microinch values
    // are about 39 times the micrometre ones.
    DrawHeightLabels(painter, yLabelBand, axisFontHeight, yMaximum * toDisplay, yMinimum * toDisplay,
                     metric ? yPrecision : yPrecision - 1, metric ? QStringLiteral("\u00B5m") : QStringLiteral("\u00B5in"));

    // 10. X precision for this drawing's limit labels (the grid labels used the previous one).
    if (autoXPrecision) xPrecision = (xMaximum - xMinimum < 0.001) ? 4 : 3;

    // 11. X limit labels.
    QString minText, maxText;
    // Logarithmic limits show the decade values, with as many decimals as the negative exponent:
    // decades -3 and 2 give "0.001" and "100".
    if (logarithmicX) {
        minText = Fixed(std::max(0, -lowerDecade), lowerDecadeValue);
        maxText = Fixed(std::max(0, -upperDecade), upperDecadeValue);
    } else {
        minText = XLabelText(xMinimum);
        maxText = XLabelText(xMaximum);
    }
    DrawAlignedText(painter, xLabelBand.left, xLabelBaseline, minText, HAlign::Left, VAlign::Bottom);
    DrawAlignedText(painter, xLabelBand.right, xLabelBaseline, maxText, HAlign::Right, VAlign::Bottom);

    // 12. X unit, over a cleared patch where grid values could sit under it.
    QString unit;
    if (customUnits) unit = unitsText;
    else if (metric) unit = microX ? QStringLiteral("\u00B5m") : QStringLiteral("mm");
    else unit = microX ? QStringLiteral("\u00B5in") : QStringLiteral("in");
    const int bandCentre = (xLabelBand.left + xLabelBand.right) / 2;
    // The patch is cleared only when linear grid values are drawn. It has the width and centre of
    // the gap that DrawLinearXGrid keeps free of labels.
    if (interactionMode == kSelectionBoxMode && !logarithmicX && showXValuesAtGridlines) {
        painter.fillRect(QRect(bandCentre - xMaxLabelWidth / 2, xLabelBand.top, xMaxLabelWidth, xLabelBand.Height()),
                         backgroundColour);
    }
    DrawAlignedText(painter, bandCentre, xLabelBaseline, unit, HAlign::Centre, VAlign::Bottom);
    painter.restore();
}

// When the y grid is shown, each line's row is measured down from yMaximum at the top. Only rows
// strictly inside the frame are drawn, so the frame is never overdrawn. A line at zero is dash-dot
// in the frame colour.
void CClickableProfileGraph::DrawYGrid(QPainter& painter) {
    painter.save();
    const QPen dotted = MakeGridPen(gridColour, gridPenWidth, Qt::DotLine, DeviceDpi(painter));
    if (showYGrid) {
        const QPen dashDot = MakeGridPen(frameColour, gridPenWidth, Qt::DashDotLine, DeviceDpi(painter));
        const GridLines g = GridLinesBetween(firstYGridLine, yGridStep, yMinimum, yMaximum);
        for (long long k = g.k0; k <= g.k1; k += g.stride) {
            const double v = g.first + double(k) * g.step;
            const int row = RoundPixel((yMaximum - v) * yScale + plotRect.top);
            if (row > plotRect.top && row < plotRect.bottom) {
                painter.setPen(IsZeroGridValue(v, g.step) ? dashDot : dotted);
                painter.drawLine(plotRect.left + 1, row, plotRect.right, row);
            }
        }
    } else if (yMaximum > 0.0 && yMinimum < 0.0 && showYZeroLine) {
        const int row = RoundPixel(yMaximum * yScale + plotRect.top);
        if (row > plotRect.top && row < plotRect.bottom) {
            painter.setPen(MakeGridPen(gridColour, gridPenWidth, Qt::DashDotLine, DeviceDpi(painter)));
            painter.drawLine(plotRect.left + 1, row, plotRect.right, row);
        }
    }
    painter.restore();
}

void CClickableProfileGraph::DrawLinearXGrid(QPainter& painter) {
    painter.save();
    painter.setFont(axisFont);
    // The width of the xMaximum label stands for the widest grid value.
    const int w = logarithmicX ? 0 : TextWidth(painter, XLabelText(xMaximum));
    xMaxLabelWidth = w;
    const int half = w / 2;
    // Starting the previous end at left + w keeps grid values clear of the minimum label, and
    // rightLimit does the same for the maximum label.
    int previousLabelEnd = plotRect.left + w;
    const int rightLimit = plotRect.right - w;
    const int gapStart = (plotRect.left + plotRect.right) / 2 - w / 2;
    const int gapEnd = gapStart + w;
    const bool labels = !logarithmicX && showXValuesAtGridlines && interactionMode == kSelectionBoxMode;
    const QPen dotted = MakeGridPen(gridColour, gridPenWidth, Qt::DotLine, DeviceDpi(painter));
    const QPen dashDot = MakeGridPen(gridColour, gridPenWidth, Qt::DashDotLine, DeviceDpi(painter));
    if (showXGrid) {
        const GridLines g = GridLinesBetween(firstXGridLine, xGridStep, xMinimum, xMaximum);
        for (long long k = g.k0; k <= g.k1; k += g.stride) {
            const double v = g.first + double(k) * g.step;
            const int c = RoundPixel((v - xMinimum) * xScale + plotRect.left);
            if (c > plotRect.left && c < plotRect.right) {
                painter.setPen(IsZeroGridValue(v, g.step) ? dashDot : dotted);
                painter.drawLine(c, plotRect.top + 1, c, plotRect.bottom);
            }
            // A value is drawn only past the last drawn one's end and inside the right limit. A
            // value falling in the unit's central gap is skipped and does not move the end.
            if (labels && c - half > previousLabelEnd && c + half < rightLimit) {
                const QString text = XLabelText(v);
                if (c + half < gapStart || c - half > gapEnd) {
                    painter.setPen(textColour);
                    DrawAlignedText(painter, c, xLabelBaseline, text, HAlign::Centre, VAlign::Bottom);
                    previousLabelEnd = c + half;
                }
            }
        }
    }
    // The zero line is drawn whether or not the grid is shown, at the column of x = 0.
    if (xMaximum > 0.0 && xMinimum < 0.0 && showXZeroLine) {
        const int c = RoundPixel(-xMinimum * xScale + plotRect.left);
        if (c > plotRect.left && c < plotRect.right) {
            painter.setPen(dashDot);
            painter.drawLine(c, plotRect.top + 1, c, plotRect.bottom);
        }
    }
    painter.restore();
}

// The range is taken in display units, inches when imperial. The lower decade is floor(log10), the
// upper is ceil(log10), and both are clamped. A non-positive minimum falls back to decade -6, and
// the upper decade is always at least one above the lower. For example, 0.02 to 8 gives decades -2
// to 1, and a 600-pixel plot gives 200 pixels per decade.
void CClickableProfileGraph::ComputeLogDecades() {
    const double toDisplay = metric ? 1.0 : kInchPerMm;
    const double lo = xMinimum * toDisplay;
    const double hi = xMaximum * toDisplay;
    int lower = (lo > 0.0 && std::isfinite(lo)) ? static_cast<int>(std::clamp(std::floor(std::log10(lo)), double(kLowestDecade), double(kHighestDecade))) : -6;
    int upper = (hi > 0.0 && std::isfinite(hi)) ? static_cast<int>(std::clamp(std::ceil(std::log10(hi)), double(kLowestDecade), double(kHighestDecade) + 1)) : lower + 1;
    if (upper <= lower) upper = std::max(upper + 1, lower + 1);
    lowerDecade = lower;
    upperDecade = upper;
    lowerDecadeValue = std::pow(10.0, lower);
    upperDecadeValue = std::pow(10.0, upper);
    pixelsPerDecade = double(std::max(1, plotRect.Width())) / (upper - lower);
}

void CClickableProfileGraph::DrawLogXGrid(QPainter& painter) {
    ComputeLogDecades();
    painter.save();
    const QPen dotted = MakeGridPen(gridColour, gridPenWidth, Qt::DotLine, DeviceDpi(painter));
    const QPen dashDot = MakeGridPen(gridColour, gridPenWidth, Qt::DashDotLine, DeviceDpi(painter));
    // Each inner decade boundary gets a dash-dot line, and each decade gets dotted lines at 2 to 9
    // times its value; at 200 pixels per decade, the 2 line sits log10(2)·200 ≈ 60 pixels in.
    for (int e = lowerDecade; e < upperDecade; ++e) {
        const double decadeOffset = double(e - lowerDecade);
        if (e > lowerDecade) {
            const int c = RoundPixel(decadeOffset * pixelsPerDecade + plotRect.left);
            painter.setPen(dashDot);
            painter.drawLine(c, plotRect.top + 1, c, plotRect.bottom);
        }
        painter.setPen(dotted);
        for (int k = 2; k <= 9; ++k) {
            const int c = RoundPixel((decadeOffset + std::log10(double(k))) * pixelsPerDecade + plotRect.left);
            painter.drawLine(c, plotRect.top + 1, c, plotRect.bottom);
        }
    }
    painter.restore();
}

} // namespace rg
