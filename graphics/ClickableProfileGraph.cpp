/*
 * Implements the graph's range guards, automatic grid steps, value-to-pixel conversions and
 * nearest-sample searches. Grid steps are chosen in display units (the non-metric units when
 * metric is off) and converted back to stored units, so grid lines fall on round displayed
 * numbers. SetYAxis either rounds the range, hands over to the automatic grid, or places the first
 * line of the user's step. The conversions map values linearly or by decade, with the plot
 * rectangle's left and top edges as origin.
 */
#include "graphics/ClickableProfileGraph.h"

#include "graphics/ClickableProfileGraphSupport.h"
#include "graphics/GridSteps.h"

#include <algorithm>
#include <cmath>

namespace rg {

using namespace graph_support;

CClickableProfileGraph::CClickableProfileGraph() {
    // Room for one poly-line batch of kCurveBatch points, so filling a batch does not reallocate.
    curve_.reserve(1601);
    // Sets an initial Y grid from the default range.
    AutoYGrid();
}

// ---------------------------------------------------------------- range guards and grid steps

void CClickableProfileGraph::MakeDrawableRange(double& lo, double& hi, double fallbackLo, double fallbackHi) {
    // A NaN on either side replaces both limits with the fallback pair; the clamps also pull in
    // infinities.
    if (std::isnan(lo) || std::isnan(hi)) { lo = fallbackLo; hi = fallbackHi; }
    lo = std::clamp(lo, -kMaxAbsValue, kMaxAbsValue);
    hi = std::clamp(hi, -kMaxAbsValue, kMaxAbsValue);
    if (hi < lo) std::swap(lo, hi);
    const double magnitude = std::max(std::fabs(lo), std::fabs(hi));
    // Written as a negation, so a span that is too small to draw gets widened: 5..5 becomes 4..6
    // (half at least 1), and 200..200 becomes 180..220 (half a tenth of the centre).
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
    // The step is chosen for the displayed span, then scaled back to stored units.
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
        // Grows by whole steps from the first line until the maximum is covered.
        yMaximum = yMinimum + step;
        // A rounded range holds at most a dozen steps; the cap only guards the arithmetic.
        for (int i = 0; i < 100 && yMaximum < maximum; ++i) yMaximum += step;
    } else {
        yMinimum = minimum;
        yMaximum = maximum;
    }
    // With the rounded range set, this places the first grid line (or recomputes the automatic
    // grid).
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
    // For a range that crosses zero, the grid is anchored at zero: minimum -7, step 2 gives k =
    // ceil(3.5) = 4, so the first line is -8, and the lines -8, -6, ... pass through 0. The loop
    // corrects rounding when -k x step still lies above the minimum.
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
    // Keeps indices well within long long, and in the range where double still counts whole
    // numbers exactly.
    constexpr long long kIndexLimit = 1000000000000000LL;
    auto at = [&](long long k) { return first + double(k) * step; };
    long long k0 = ClampIndex(std::floor((lo - first) / step), 0, kIndexLimit);
    // The corrections move k0 to the first line strictly above lo, even when the division rounded:
    // first 0, step 1, lo 0 gives k0 = 1.
    for (int i = 0; i < 4 && at(k0) <= lo; ++i) ++k0;
    for (int i = 0; i < 4 && k0 > 0 && at(k0 - 1) > lo; ++i) --k0;
    long long k1 = ClampIndex(std::ceil((hi - first) / step), -1, kIndexLimit);
    // Likewise k1 becomes the last line strictly below hi: hi 3 gives k1 = 2, so the lines are 1
    // and 2.
    for (int i = 0; i < 4 && k1 >= 0 && at(k1) >= hi; ++i) --k1;
    for (int i = 0; i < 4 && at(k1 + 1) < hi; ++i) ++k1;
    // When no line lies strictly inside the range, g keeps k1 = -1 and k0 = 0, which draws
    // nothing.
    if (at(k0) <= lo || at(k1) >= hi || k1 < k0) return g;
    g.k0 = k0;
    g.k1 = k1;
    const long long count = k1 - k0 + 1;
    // For 2500 lines the stride is 3, so every third line is drawn.
    if (count > kMaxGridLines) g.stride = (count + kMaxGridLines - 1) / kMaxGridLines;
    return g;
}

bool CClickableProfileGraph::IsZeroGridValue(double v, double step) {
    // Lines are computed as first + k x step, which can leave a rounding residue where the
    // accumulated value would have been exactly 0.
    return std::fabs(v) <= kZeroGridValue || std::fabs(v) <= std::fabs(step) * 1e-9;
}

// ---------------------------------------------------------------- conversions

int CClickableProfileGraph::LogXToPixel(double x) const {
    const double v = metric ? x : x * kInchPerMm;
    // Zero, negative or NaN values go to a pixel far off the plot.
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
        // Inverse of LogXToPixel: the pixel's decade offset is added to the lower decade and
        // raised to a power of ten.
        const double v = std::pow(10.0, (pixel - plotRect.left) / pixelsPerDecade + lowerDecade);
        return metric ? v : v * kMmPerInch;
    }
    // A zero or non-finite scale would divide to NaN or infinity, so the left limit is returned
    // instead.
    if (xScale == 0.0 || !std::isfinite(xScale)) return xMinimum;
    return (pixel - plotRect.left) / xScale + xMinimum;
}

int CClickableProfileGraph::YToPixel(double y) const {
    // Y grows upward: yMaximum maps to the plot's top edge.
    return RoundPixel((yMaximum - y) * yScale + plotRect.top);
}

double CClickableProfileGraph::PixelToY(int pixel) const {
    if (yScale == 0.0 || !std::isfinite(yScale)) return yMaximum;
    return yMaximum - (pixel - plotRect.top) / yScale;
}

// ---------------------------------------------------------------- nearest index

bool CClickableProfileGraph::FindNearestIndex(const double* a, int count, double x, int& index) {
    index = 0;
    if (!a || count < 1 || std::isnan(x)) return false;
    // Values outside the array clamp to its first or last index.
    if (x <= a[0]) return true;
    if (x >= a[count - 1]) { index = count - 1; return true; }
    int lo = 0, hi = count - 1;
    while (lo + 1 < hi) {
        const int mid = lo + (hi - lo) / 2;
        if (x == a[mid]) lo = hi = mid;
        else if (x > a[mid]) lo = mid;
        else hi = mid; // also a NaN element, so that the search always narrows
    }
    // The bisection ends with x between a[lo] and a[hi]; a tie goes to the lower index.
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
    // Mirror of the ascending search; here a tie goes to the higher index.
    index = std::fabs(a[hi] - x) <= std::fabs(a[lo] - x) ? hi : lo;
    return true;
}

} // namespace rg
