#include "graphics/ClickableProfileGraph.h"

#include "graphics/GridSteps.h"
#include "platform/core/DisplayPrecision.h"
#include "platform/core/Numbers.h"

#include <QPaintEngine>
#include <QPainter>
#include <QPen>
#include <QPolygon>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>

namespace rg {

namespace {

constexpr double kMicroInchPerMicron = 39.37007874015748;
constexpr double kMicronPerMicroInch = 0.0254;
constexpr double kInchPerMm = 0.03937007874015748;
constexpr double kMmPerInch = 25.4;
constexpr double kMicroInchPerMm = 39370.07874015748;
constexpr double kZeroGridValue = 2.220446049250313e-16;
// Decade exponents beyond these are no wavelength or length anyone plots.
constexpr int kLowestDecade = -60;
constexpr int kHighestDecade = 60;

QString Fixed(int precision, double value) {
    return QString::fromStdString(FormatC("%.*lf", precision, value));
}

// Widths are device units sized from the device's resolution, so the pens scale with whatever
// shows the page: a print preview draws the page's picture at its own scale, where a cosmetic
// pen would keep its printer-pixel width on the screen (frames four pixels thick at 1200 dpi).
QPen MakePen(const QColor& colour, int width, Qt::PenStyle style) {
    QPen pen(colour, width, style);
    pen.setCapStyle(Qt::FlatCap);
    pen.setJoinStyle(Qt::MiterJoin);
    return pen;
}

bool CanInvert(const QPainter& painter) {
    const QPaintEngine* engine = painter.paintEngine();
    return engine && engine->type() == QPaintEngine::Raster;
}

// Inverting pen and composition where the device allows it; a plain line elsewhere (printers).
void BeginInverted(QPainter& painter, const QColor& fallback, int width) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setBrush(Qt::NoBrush);
    if (CanInvert(painter)) {
        painter.setCompositionMode(QPainter::RasterOp_NotDestination);
        painter.setPen(MakePen(Qt::black, width, Qt::SolidLine));
    } else {
        painter.setPen(MakePen(fallback, width, Qt::SolidLine));
    }
}

long long ClampIndex(double v, long long lo, long long hi) {
    if (std::isnan(v)) return lo;
    if (v <= double(lo)) return lo;
    if (v >= double(hi)) return hi;
    return static_cast<long long>(v);
}

} // namespace

CClickableProfileGraph::CClickableProfileGraph() {
    curve_.reserve(1601);
    AutoYGrid();
}

// ---------------------------------------------------------------- range guards and grid steps

void CClickableProfileGraph::MakeDrawableRange(double& lo, double& hi, double fallbackLo, double fallbackHi) {
    if (std::isnan(lo) || std::isnan(hi)) { lo = fallbackLo; hi = fallbackHi; }
    lo = std::clamp(lo, -kMaxAbsValue, kMaxAbsValue);
    hi = std::clamp(hi, -kMaxAbsValue, kMaxAbsValue);
    if (hi < lo) std::swap(lo, hi);
    const double magnitude = std::max(std::fabs(lo), std::fabs(hi));
    if (!(hi - lo > 1e-12 * std::max(1.0, magnitude))) {
        const double centre = 0.5 * (lo + hi);
        const double half = std::max(std::fabs(centre) * 0.1, 1.0);
        lo = std::clamp(centre - half, -kMaxAbsValue, kMaxAbsValue);
        hi = std::clamp(centre + half, -kMaxAbsValue, kMaxAbsValue);
    }
}

bool CClickableProfileGraph::AutoGrid(bool yAxis, int table, double& step, double& first) const {
    double lo = yAxis ? yMinimum : xMinimum;
    double hi = yAxis ? yMaximum : xMaximum;
    MakeDrawableRange(lo, hi, yAxis ? -10.0 : 0.0, 10.0);
    const double toDisplay = metric ? 1.0 : (yAxis ? kMicroInchPerMicron : kInchPerMm);
    const double toStored = metric ? 1.0 : (yAxis ? kMicronPerMicroInch : kMmPerInch);
    double s = 0.0, f = 0.0;
    if (!NiceStep((hi - lo) * toDisplay, static_cast<NiceStepTable>(table), s)) return false;
    if (!FirstGridLine(lo * toDisplay, s, f)) return false;
    step = s * toStored;
    first = f * toStored;
    return true;
}

void CClickableProfileGraph::AutoYGrid() {
    AutoGrid(true, static_cast<int>(NiceStepTable::AutoYGrid), yGridStep, firstYGridLine);
}

void CClickableProfileGraph::AutoXGrid() {
    AutoGrid(false, static_cast<int>(NiceStepTable::AutoXGrid), xGridStep, firstXGridLine);
}

void CClickableProfileGraph::RoundYRange(double minimum, double maximum) {
    MakeDrawableRange(minimum, maximum, -10.0, 10.0);
    const double toDisplay = metric ? 1.0 : kMicroInchPerMicron;
    const double toStored = metric ? 1.0 : kMicronPerMicroInch;
    double s = 0.0, f = 0.0;
    if (NiceStep((maximum - minimum) * toDisplay, NiceStepTable::RoundRange, s) &&
        FirstGridLine(minimum * toDisplay, s, f)) {
        const double step = s * toStored;
        yMinimum = f * toStored;
        yMaximum = yMinimum + step;
        // A rounded range holds at most a dozen steps; the cap only guards the arithmetic.
        for (int i = 0; i < 100 && yMaximum < maximum; ++i) yMaximum += step;
    } else {
        yMinimum = minimum;
        yMaximum = maximum;
    }
    SetYAxis(false, yMinimum, yMaximum);
}

void CClickableProfileGraph::SetYAxis(bool round, double minimum, double maximum) {
    if (round) { RoundYRange(minimum, maximum); return; }
    if (autoYGrid) { AutoYGrid(); return; }
    const double step = yGridStep;
    if (!std::isfinite(step) || !(step > 0.0) || !std::isfinite(yMinimum)) {
        firstYGridLine = yMinimum;
        return;
    }
    if (yMaximum > 0.0 && yMinimum < 0.0) {
        // The first of -step, -2 step, ... at or below the minimum: the grid passes through 0.
        double k = std::max(1.0, std::ceil(-yMinimum / step));
        for (int i = 0; i < 4 && -k * step > yMinimum; ++i) k += 1.0;
        firstYGridLine = -k * step;
    } else {
        firstYGridLine = yMinimum;
    }
}

CClickableProfileGraph::GridLines CClickableProfileGraph::GridLinesBetween(double first, double step, double lo, double hi) {
    GridLines g;
    g.first = first;
    g.step = step;
    if (!std::isfinite(first) || !std::isfinite(step) || !(step > 0.0) || !(hi > lo)) return g;
    constexpr long long kIndexLimit = 1000000000000000LL;
    auto at = [&](long long k) { return first + double(k) * step; };
    long long k0 = ClampIndex(std::floor((lo - first) / step), 0, kIndexLimit);
    for (int i = 0; i < 4 && at(k0) <= lo; ++i) ++k0;
    for (int i = 0; i < 4 && k0 > 0 && at(k0 - 1) > lo; ++i) --k0;
    long long k1 = ClampIndex(std::ceil((hi - first) / step), -1, kIndexLimit);
    for (int i = 0; i < 4 && k1 >= 0 && at(k1) >= hi; ++i) --k1;
    for (int i = 0; i < 4 && at(k1 + 1) < hi; ++i) ++k1;
    if (at(k0) <= lo || at(k1) >= hi || k1 < k0) return g;
    g.k0 = k0;
    g.k1 = k1;
    const long long count = k1 - k0 + 1;
    if (count > kMaxGridLines) g.stride = (count + kMaxGridLines - 1) / kMaxGridLines;
    return g;
}

bool CClickableProfileGraph::IsZeroGridValue(double v, double step) {
    // Lines are computed as first + k x step, which can leave a rounding residue where the
    // accumulated value would have been exactly 0.
    return std::fabs(v) <= kZeroGridValue || std::fabs(v) <= std::fabs(step) * 1e-9;
}

// ---------------------------------------------------------------- drawing the frame and axes

void CClickableProfileGraph::CreateAxisFont(QPainter& painter) {
    int height = std::min(xLabelBand.Height(), yLabelBand.Width() / 4);
    if (height <= 0) height = 1;
    axisFont = MakeArialFont(height);
    painter.setFont(axisFont);
    axisFontHeight = std::max(1, QFontMetrics(axisFont, painter.device()).height());
}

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

QString CClickableProfileGraph::XReadoutText(double value) const {
    const double v = value - xReadoutOffset;
    std::string text;
    if (metric) text = microX ? FormatC("(%.*lf)", 3, v * 1000.0) : FormatC("(%.*lf)", 4, v);
    else if (microX) text = FormatC("(%.*lf)", 3, v * kMicroInchPerMm);
    else text = FormatC("(%.*lf)", ImperialDecimals(5, 4, kInchPerMm), v * kInchPerMm);
    return QString::fromStdString(text);
}

QString CClickableProfileGraph::YReadoutText(double value) const {
    const double v = (value - yReadoutOffset) * (metric ? 1.0 : kMicroInchPerMicron);
    const int precision = (yMaximum - yMinimum < 0.001) ? 4 : 3;
    return QString::fromStdString(FormatC("(%.*lf)", precision, v));
}

void CClickableProfileGraph::Draw(QPainter& painter) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    MakeDrawableRange(xMinimum, xMaximum, 0.0, 10.0);
    MakeDrawableRange(yMinimum, yMaximum, -10.0, 10.0);

    // 1. Font.
    CreateAxisFont(painter);

    // 2. Read-out boxes.
    const int boxWidth = TextWidth(painter, QStringLiteral("(123.12345)"));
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
        ybox.top = yLabelBand.top + yLabelBand.Height() * (i == 0 ? 25 : 75) / 100 - xLabelBand.Height() / 2;
        ybox.bottom = ybox.top + xLabelBand.Height();
    }

    // 3. Pen widths from the device resolution.
    const int dpi = DeviceDpi(painter);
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
    if (logarithmicX) { xMaxLabelWidth = 0; DrawLogXGrid(painter); }
    else DrawLinearXGrid(painter);

    // 9. Y labels and unit.
    painter.setFont(axisFont);
    painter.setPen(textColour);
    yPrecision = (yMaximum - yMinimum < 0.001) ? 4 : 3;
    auto yText = [&](double v) {
        return metric ? Fixed(yPrecision, v) : Fixed(yPrecision - 1, v * kMicroInchPerMicron);
    };
    const int yLabelX = yLabelBand.right - axisFontHeight / 2;
    DrawAlignedText(painter, yLabelX, yLabelBand.top, yText(yMaximum), HAlign::Right, VAlign::Top);
    DrawAlignedText(painter, yLabelX, yLabelBand.bottom, yText(yMinimum), HAlign::Right, VAlign::Baseline);
    DrawAlignedText(painter, yLabelX, (yLabelBand.top + yLabelBand.bottom) / 2 + axisFontHeight / 3,
                    metric ? QStringLiteral("\u00B5m") : QStringLiteral("\u00B5in"), HAlign::Right, VAlign::Bottom);

    // 10. X precision for this drawing's limit labels (the grid labels used the previous one).
    if (autoXPrecision) xPrecision = (xMaximum - xMinimum < 0.001) ? 4 : 3;

    // 11. X limit labels.
    QString minText, maxText;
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
    if (interactionMode == kSelectionBoxMode && !logarithmicX && showXValuesAtGridlines) {
        painter.fillRect(QRect(bandCentre - xMaxLabelWidth / 2, xLabelBand.top, xMaxLabelWidth, xLabelBand.Height()),
                         backgroundColour);
    }
    DrawAlignedText(painter, bandCentre, xLabelBaseline, unit, HAlign::Centre, VAlign::Bottom);
    painter.restore();
}

void CClickableProfileGraph::DrawYGrid(QPainter& painter) {
    painter.save();
    const QPen dotted = MakePen(gridColour, gridPenWidth, Qt::DotLine);
    if (showYGrid) {
        const QPen dashDot = MakePen(frameColour, gridPenWidth, Qt::DashDotLine);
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
            painter.setPen(MakePen(gridColour, gridPenWidth, Qt::DashDotLine));
            painter.drawLine(plotRect.left + 1, row, plotRect.right, row);
        }
    }
    painter.restore();
}

void CClickableProfileGraph::DrawLinearXGrid(QPainter& painter) {
    painter.save();
    painter.setFont(axisFont);
    const int w = logarithmicX ? 0 : TextWidth(painter, XLabelText(xMaximum));
    xMaxLabelWidth = w;
    const int half = w / 2;
    int previousLabelEnd = plotRect.left + w;
    const int rightLimit = plotRect.right - w;
    const int gapStart = (plotRect.left + plotRect.right) / 2 - w / 2;
    const int gapEnd = gapStart + w;
    const bool labels = !logarithmicX && showXValuesAtGridlines && interactionMode == kSelectionBoxMode;
    const QPen dotted = MakePen(gridColour, gridPenWidth, Qt::DotLine);
    const QPen dashDot = MakePen(gridColour, gridPenWidth, Qt::DashDotLine);
    if (showXGrid) {
        const GridLines g = GridLinesBetween(firstXGridLine, xGridStep, xMinimum, xMaximum);
        for (long long k = g.k0; k <= g.k1; k += g.stride) {
            const double v = g.first + double(k) * g.step;
            const int c = RoundPixel((v - xMinimum) * xScale + plotRect.left);
            if (c > plotRect.left && c < plotRect.right) {
                painter.setPen(IsZeroGridValue(v, g.step) ? dashDot : dotted);
                painter.drawLine(c, plotRect.top + 1, c, plotRect.bottom);
            }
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
    if (xMaximum > 0.0 && xMinimum < 0.0 && showXZeroLine) {
        const int c = RoundPixel(-xMinimum * xScale + plotRect.left);
        if (c > plotRect.left && c < plotRect.right) {
            painter.setPen(dashDot);
            painter.drawLine(c, plotRect.top + 1, c, plotRect.bottom);
        }
    }
    painter.restore();
}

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
    const QPen dotted = MakePen(gridColour, gridPenWidth, Qt::DotLine);
    const QPen dashDot = MakePen(gridColour, gridPenWidth, Qt::DashDotLine);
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

// ---------------------------------------------------------------- conversions

int CClickableProfileGraph::LogXToPixel(double x) const {
    const double v = metric ? x : x * kInchPerMm;
    if (!(v > 0.0)) return -kPixelLimit;
    return RoundPixel((std::log10(v) - lowerDecade) * pixelsPerDecade + plotRect.left);
}

int CClickableProfileGraph::XToPixel(double x) const {
    if (logarithmicX) return LogXToPixel(x);
    return RoundPixel((x - xMinimum) * xScale + plotRect.left);
}

double CClickableProfileGraph::PixelToX(int pixel) const {
    if (logarithmicX) {
        if (pixelsPerDecade == 0.0) return lowerDecadeValue;
        const double v = std::pow(10.0, (pixel - plotRect.left) / pixelsPerDecade + lowerDecade);
        return metric ? v : v * kMmPerInch;
    }
    if (xScale == 0.0 || !std::isfinite(xScale)) return xMinimum;
    return (pixel - plotRect.left) / xScale + xMinimum;
}

int CClickableProfileGraph::YToPixel(double y) const {
    return RoundPixel((yMaximum - y) * yScale + plotRect.top);
}

double CClickableProfileGraph::PixelToY(int pixel) const {
    if (yScale == 0.0 || !std::isfinite(yScale)) return yMaximum;
    return yMaximum - (pixel - plotRect.top) / yScale;
}

// ---------------------------------------------------------------- cursors

void CClickableProfileGraph::ResetXCursors() {
    const int w = plotRect.Width();
    // A plot without room (a pane not laid out yet) has no thirds: the reset waits for one.
    if (w < kMinCursorPlotExtent) {
        resetXCursors = true;
        return;
    }
    xCursorColumn[0] = plotRect.left + w / 3;
    xCursorColumn[1] = plotRect.left + w * 2 / 3;
    xCursorValue[0] = PixelToX(xCursorColumn[0]);
    xCursorValue[1] = PixelToX(xCursorColumn[1]);
    resetXCursors = false;
}

void CClickableProfileGraph::ResetYCursors() {
    const int h = plotRect.Height();
    if (h < kMinCursorPlotExtent) {
        resetYCursors = true;
        return;
    }
    yCursorRow[0] = plotRect.top + h / 3;
    yCursorRow[1] = plotRect.top + h * 2 / 3;
    yCursorValue[0] = PixelToY(yCursorRow[0]);
    yCursorValue[1] = PixelToY(yCursorRow[1]);
    resetYCursors = false;
}

void CClickableProfileGraph::UpdateXCursorPixels() {
    for (int i = 0; i < 2; ++i) xCursorColumn[i] = XToPixel(xCursorValue[i]);
}

void CClickableProfileGraph::UpdateYCursorPixels() {
    for (int i = 0; i < 2; ++i) yCursorRow[i] = YToPixel(yCursorValue[i]);
}

void CClickableProfileGraph::DrawXCursor(QPainter& painter, bool first, bool withReadout) {
    const int i = first ? 0 : 1;
    const int column = xCursorColumn[i];
    BeginInverted(painter, frameColour, framePenWidth);
    painter.drawLine(column, plotRect.top + 1, column, plotRect.bottom);
    painter.restore();

    painter.save();
    const GraphRect& box = xReadoutBox[i];
    painter.fillRect(QRect(box.left, box.top, box.Width(), box.Height()), backgroundColour);
    if (withReadout) {
        painter.setFont(axisFont);
        painter.setPen(textColour);
        DrawAlignedText(painter, xReadoutCentre[i], xLabelBaseline, XReadoutText(xCursorValue[i]), HAlign::Centre,
                        VAlign::Bottom);
    }
    painter.restore();
}

void CClickableProfileGraph::DrawYCursor(QPainter& painter, bool first, bool withReadout) {
    const int i = first ? 0 : 1;
    const int row = yCursorRow[i];
    BeginInverted(painter, frameColour, framePenWidth);
    painter.drawLine(plotRect.left + 1, row, plotRect.right, row);
    painter.restore();

    painter.save();
    const GraphRect& box = yReadoutBox[i];
    painter.fillRect(QRect(box.left, box.top, box.Width(), box.Height()), backgroundColour);
    if (withReadout) {
        painter.setFont(axisFont);
        painter.setPen(textColour);
        DrawAlignedText(painter, yReadoutBox[0].right, box.bottom, YReadoutText(yCursorValue[i]), HAlign::Right,
                        VAlign::Bottom);
    }
    painter.restore();
}

void CClickableProfileGraph::DrawXCursors(QPainter& painter) {
    for (int i = 0; i < 2; ++i) {
        if (xCursorColumn[i] >= plotRect.left && xCursorColumn[i] <= plotRect.right) DrawXCursor(painter, i == 0, true);
    }
}

void CClickableProfileGraph::DrawYCursors(QPainter& painter) {
    for (int i = 0; i < 2; ++i) {
        if (yCursorRow[i] >= plotRect.top && yCursorRow[i] <= plotRect.bottom) DrawYCursor(painter, i == 0, true);
    }
}

void CClickableProfileGraph::DrawXorRectangle(QPainter& painter, int x1, int y1, int x2, int y2) {
    BeginInverted(painter, frameColour, 1);
    // One primitive, so that the corners are inverted once.
    painter.drawRect(QRect(std::min(x1, x2), std::min(y1, y2), std::abs(x2 - x1), std::abs(y2 - y1)));
    painter.restore();
}

void CClickableProfileGraph::DrawMarks(QPainter& painter) {
    if (interactionMode == kCursorMode) {
        if (showXCursors) DrawXCursors(painter);
        if (showYCursors) DrawYCursors(painter);
    } else if (buttonDown) {
        DrawXorRectangle(painter, dragStart.x(), dragStart.y(), dragCurrent.x(), dragCurrent.y());
    }
}

// ---------------------------------------------------------------- mouse

bool CClickableProfileGraph::OnLButtonDown(int x, int y) {
    if (!plotRect.Contains(x, y)) return false;
    dragStart = dragCurrent = QPoint(x, y);
    buttonDown = true;
    if (interactionMode == kCursorMode) {
        const int dx = std::min(std::abs(x - xCursorColumn[0]), std::abs(x - xCursorColumn[1]));
        const int dy = std::min(std::abs(y - yCursorRow[0]), std::abs(y - yCursorRow[1]));
        // A pair that is not shown cannot be grabbed.
        if (showXCursors && showYCursors) activePairIsX = dx <= dy;
        else activePairIsX = showXCursors || !showYCursors;
    }
    OnMouseMove(x, y);
    return true;
}

bool CClickableProfileGraph::OnMouseMove(int x, int y) {
    if (!buttonDown || !plotRect.ContainsInclusive(x, y)) return false;
    if (interactionMode == kCursorMode) {
        if (activePairIsX) {
            if (!showXCursors) return false;
            const int d1 = std::abs(x - xCursorColumn[0]);
            const int d2 = std::abs(x - xCursorColumn[1]);
            if (d1 == 0 || d2 == 0) return false;
            const int i = d1 <= d2 ? 0 : 1;
            xCursorColumn[i] = x;
            xCursorValue[i] = PixelToX(x);
        } else {
            if (!showYCursors) return false;
            const int d1 = std::abs(y - yCursorRow[0]);
            const int d2 = std::abs(y - yCursorRow[1]);
            if (d1 == 0 || d2 == 0) return false;
            const int i = d1 <= d2 ? 0 : 1;
            yCursorRow[i] = y;
            yCursorValue[i] = PixelToY(y);
        }
        return true;
    }
    if (dragCurrent == QPoint(x, y)) return false;
    dragCurrent = QPoint(x, y);
    return true;
}

bool CClickableProfileGraph::OnLButtonUp() {
    const bool wasDown = buttonDown;
    buttonDown = false;
    return wasDown;
}

// ---------------------------------------------------------------- curve painters

void CClickableProfileGraph::BeginCurve(QPainter& painter) {
    painter.save();
    const QRect clip(plotRect.left + 1, plotRect.top + 1, plotRect.right - plotRect.left - 1,
                     plotRect.bottom - plotRect.top - 1);
    painter.setClipRect(clip, painter.hasClipping() ? Qt::IntersectClip : Qt::ReplaceClip);
    curve_.clear();
    haveLast_ = false;
    run_ = ColumnRun{};
    haveInputLast_ = false;
    batchCount_ = 0;
    // A wider pen, a dash pattern or a vector device could show the points a run leaves out
    // (joins, the pattern's phase, the device's own resolution).
    const QPen& pen = painter.pen();
    const QPaintEngine* engine = painter.paintEngine();
    merging_ = mergeColumnRuns && engine && engine->type() == QPaintEngine::Raster &&
               pen.style() == Qt::SolidLine && pen.widthF() <= 1.0 && !painter.testRenderHint(QPainter::Antialiasing) &&
               painter.worldTransform().type() <= QTransform::TxTranslate;
}

void CClickableProfileGraph::AddCurvePoint(QPainter& painter, int px, int py) {
    if (!merging_ || markers_) {  // a marker for every point
        AppendCurvePoint(painter, px, py);
        return;
    }
    const QPoint point(px, py);
    if (haveInputLast_ && point == inputLast_) return;  // dropped point by point as well
    inputLast_ = point;
    haveInputLast_ = true;
    if (++batchCount_ > kCurveBatch) {
        // Point by point, the batch is drawn at this point and the next one starts from it: the
        // ends of a poly-line are drawn with the pen's caps, so the merged batches end and start
        // at the same points.
        FlushColumnRun(painter);
        AppendCurvePoint(painter, px, py);
        DrawCurveBatch(painter);
        batchCount_ = 1;
        return;
    }
    if (run_.active && px == run_.x) {
        ++run_.count;
        if (py < run_.low) {
            run_.low = py;
            run_.lowAt = run_.count;
        }
        if (py > run_.high) {
            run_.high = py;
            run_.highAt = run_.count;
        }
        run_.last = py;
        return;
    }
    FlushColumnRun(painter);
    run_ = ColumnRun{true, px, py, py, py, py, 0, 0, 0};
}

// A path that stays on one column covers the pixels between its lowest and highest point;
// first, the extremes in the order the path reached them, and last cover the same ones and keep
// the path's ends.
void CClickableProfileGraph::FlushColumnRun(QPainter& painter) {
    if (!run_.active) return;
    run_.active = false;
    AppendCurvePoint(painter, run_.x, run_.first);
    const bool lowFirst = run_.lowAt <= run_.highAt;
    AppendCurvePoint(painter, run_.x, lowFirst ? run_.low : run_.high);
    AppendCurvePoint(painter, run_.x, lowFirst ? run_.high : run_.low);
    AppendCurvePoint(painter, run_.x, run_.last);
}

void CClickableProfileGraph::AppendCurvePoint(QPainter& painter, int px, int py) {
    const QPoint point(px, py);
    if (haveLast_ && point == last_) return;
    curve_.push_back(point);
    last_ = point;
    haveLast_ = true;
    if (markers_) painter.drawEllipse(QRect(px - 2, py - 2, 4, 4));
    // Merged runs hold fewer points than the batch; AddCurvePoint draws them where point by point would.
    if (!merging_ && curve_.size() > kCurveBatch) DrawCurveBatch(painter);
}

void CClickableProfileGraph::DrawCurveBatch(QPainter& painter) {
    painter.drawPolyline(curve_.data(), static_cast<int>(curve_.size()));
    curve_.clear();
    curve_.push_back(last_);
}

void CClickableProfileGraph::EndCurve(QPainter& painter) {
    FlushColumnRun(painter);
    if (curve_.size() >= 2) painter.drawPolyline(curve_.data(), static_cast<int>(curve_.size()));
    curve_.clear();
    markers_ = false;
    painter.restore();
}

void CClickableProfileGraph::PlotHeights(QPainter& painter, const double* heights, int count, double x0, double dx,
                                         bool markers) {
    if (!heights || count < 1 || !std::isfinite(x0) || !std::isfinite(dx) || !(dx > 0.0)) return;
    const long long last = ClampIndex(std::round((xMaximum - x0) / dx) + 1.0, 0, count - 1);
    const long long first = ClampIndex(std::round((xMinimum - x0) / dx) - 1.0, 0, count - 1);
    if (first > last) return;
    BeginCurve(painter);
    markers_ = markers && last > first && plotRect.Width() / (last - first) > 10;
    if (std::isfinite(heights[first])) AddCurvePoint(painter, XToPixel(x0 + double(first) * dx), YToPixel(heights[first]));
    for (long long i = first + 1; i <= last; ++i) {
        const double x = x0 + double(i) * dx;
        if (x < xMinimum || !std::isfinite(heights[i])) continue;
        AddCurvePoint(painter, XToPixel(x), YToPixel(heights[i]));
    }
    EndCurve(painter);
}

void CClickableProfileGraph::PlotXY(QPainter& painter, const double* x, const double* y, int count) {
    if (!x || !y || count < 1) return;
    BeginCurve(painter);
    for (int i = 0; i < count; ++i) AddCurvePoint(painter, XToPixel(x[i]), YToPixel(y[i]));
    EndCurve(painter);
}

namespace {
// Visible index range of x between lo and hi, widened by one point on each side.
bool VisibleRange(const double* x, int count, double lo, double hi, int& first, int& last) {
    if (x[0] < x[count - 1]) {
        CClickableProfileGraph::FindNearestIndex(x, count, lo, first);
        CClickableProfileGraph::FindNearestIndex(x, count, hi, last);
    } else {
        CClickableProfileGraph::FindNearestIndexReversed(x, count, hi, first);
        CClickableProfileGraph::FindNearestIndexReversed(x, count, lo, last);
    }
    first = std::max(0, first - 1);
    last = std::min(count - 1, last + 1);
    return first <= last;
}
} // namespace

void CClickableProfileGraph::PlotXYVisible(QPainter& painter, const double* x, const double* y, int count, bool all) {
    if (!x || !y || count < 1) return;
    int first = 0, last = count - 1;
    if (!all && !VisibleRange(x, count, xMinimum, xMaximum, first, last)) return;
    BeginCurve(painter);
    AddCurvePoint(painter, XToPixel(x[first]), YToPixel(y[first]));
    for (int i = first + 1; i <= last; ++i) {
        if (x[i] >= xMinimum && x[i] <= xMaximum) AddCurvePoint(painter, XToPixel(x[i]), YToPixel(y[i]));
    }
    EndCurve(painter);
}

void CClickableProfileGraph::PlotLogX(QPainter& painter, const double* x, const double* y, int count) {
    if (!x || !y || count < 1) return;
    const double toStored = metric ? 1.0 : kMmPerInch;
    int first = 0, last = count - 1;
    if (!VisibleRange(x, count, lowerDecadeValue * toStored, upperDecadeValue * toStored, first, last)) return;
    BeginCurve(painter);
    for (int i = first; i <= last; ++i) AddCurvePoint(painter, LogXToPixel(x[i]), YToPixel(y[i]));
    EndCurve(painter);
}

void CClickableProfileGraph::FillPolygon(QPainter& painter, const double* x, const double* y, int count) {
    if (!x || !y || count < 1) return;
    QPolygon polygon(count);
    for (int i = 0; i < count; ++i) polygon.setPoint(i, XToPixel(x[i]), YToPixel(y[i]));
    BeginCurve(painter);
    painter.drawPolygon(polygon);
    EndCurve(painter);
}

// ---------------------------------------------------------------- nearest index

bool CClickableProfileGraph::FindNearestIndex(const double* a, int count, double x, int& index) {
    index = 0;
    if (!a || count < 1 || std::isnan(x)) return false;
    if (x <= a[0]) return true;
    if (x >= a[count - 1]) { index = count - 1; return true; }
    int lo = 0, hi = count - 1;
    while (lo + 1 < hi) {
        const int mid = lo + (hi - lo) / 2;
        if (x == a[mid]) lo = hi = mid;
        else if (x > a[mid]) lo = mid;
        else hi = mid; // also a NaN element, so that the search always narrows
    }
    index = std::fabs(a[lo] - x) <= std::fabs(a[hi] - x) ? lo : hi;
    return true;
}

bool CClickableProfileGraph::FindNearestIndexReversed(const double* a, int count, double x, int& index) {
    index = 0;
    if (!a || count < 1 || std::isnan(x)) return false;
    if (x >= a[0]) return true;
    if (x <= a[count - 1]) { index = count - 1; return true; }
    int lo = 0, hi = count - 1;
    while (lo + 1 < hi) {
        const int mid = lo + (hi - lo) / 2;
        if (x == a[mid]) lo = hi = mid;
        else if (x > a[mid]) hi = mid;
        else lo = mid;
    }
    index = std::fabs(a[hi] - x) <= std::fabs(a[lo] - x) ? hi : lo;
    return true;
}

} // namespace rg
