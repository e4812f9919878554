/*
 * Holds the geometry and texts of the probability fit plot, with no window code. Quantiles map to
 * columns across ±3.5 σ of the plot box, and SigmaAtColumn maps a column back again. Cursor
 * columns are clamped inside the box, and the nearest one is picked for a drag.
 * BindProbabilityCurves must point the state at the curves before RecalculateProbability fits by
 * the chosen method.
 */
#include "dialogs/rules/ProbabilityPlotRules.h"

#include "analysis/numeric/Rounding.h"
#include "analysis/params/NormalDistribution.h"
#include "analysis/params/ProbabilitySupport.h"
#include "interfaces/DisplayUnits.h"
#include "platform/core/Numbers.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace rg {
namespace {

constexpr double kHalfRange = 3.5;
// Columns far off the plot are kept at a distance every int can hold.
constexpr double kFarColumn = 1.0e7;

// Clamping before rounding keeps the double inside int range for RoundHalfAway.
int Column(double x) { return RoundHalfAway(std::clamp(x, -kFarColumn, kFarColumn)); }

} // namespace

FitPlotBox ProbabilityFitPlotBox(int l, int t, int r, int b) {
    const int w = r - l, h = b - t;
    // Example: client 0, 0, 600, 300 gives w 600 and h 300, so the box is left 100, top 30, right
    // 270, bottom 270.
    return {l + w / 6, t + h / 10, r - h / 10, b - h / 10};
}

// Example: a box 700 wide gives 700 / 7 = 100 pixels per σ.
double PixelsPerSigma(const FitPlotBox& box) { return box.Width() / (2.0 * kHalfRange); }

int QuantileColumn(const FitPlotBox& box, double q) {
    // A NaN quantile is drawn at the middle column, as 0 σ.
    if (std::isnan(q)) q = 0.0;
    // Example: left 100 and 100 px per σ put q 0 at 100 + 3.5 * 100 = 450, and q -3.5 at 100.
    return Column(box.left + (q + kHalfRange) * PixelsPerSigma(box));
}

double SigmaAtColumn(const FitPlotBox& box, int column) {
    if (box.Width() <= 0) return 0.0;
    // This inverts QuantileColumn: column 450 on that box gives 350 * 7 / 700 - 3.5 = 0.
    return static_cast<double>(column - box.left) * (2.0 * kHalfRange) / box.Width() - kHalfRange;
}

double PercentAtColumn(const FitPlotBox& box, int column) { return NormalCdf(SigmaAtColumn(box, column)) * 100.0; }

int ClampCursorColumn(const FitPlotBox& box, int column) {
    if (column < box.left + 1) return box.left + 1;
    // max keeps a box narrower than two pixels from returning a column left of left + 1.
    if (column > box.right - 1) return std::max(box.left + 1, box.right - 1);
    return column;
}

int HeightRow(const FitPlotBox& box, double maximum, double minimum, double height) {
    const double range = maximum - minimum;
    // A zero, negative or NaN range puts every height on the top row.
    if (!(range > 0.0)) return box.top;
    // The maximum maps to the top row and the minimum to the bottom row; Column clamps and rounds
    // the result.
    return Column(box.top + (maximum - height) * box.Height() / range);
}

bool CursorQuantilesPlaceable(const std::array<double, 4>& q) {
    return -4.0 < q[0] && q[0] < q[1] && q[1] < q[2] && q[2] < q[3] && q[3] < 4.0;
}

int NearestCursor(int column, const std::array<int, 4>& cursors) {
    // The distances are long long so that subtracting two extreme ints cannot overflow.
    std::array<long long, 4> distance{};
    for (int k = 0; k < 4; ++k) {
        distance[k] = std::llabs(static_cast<long long>(column) - cursors[k]);
        if (distance[k] == 0) return -1;
    }
    for (int k = 0; k < 4; ++k) {
        bool nearest = true;
        for (int j = 0; j < 4; ++j)
            if (j != k && !(distance[k] < distance[j])) nearest = false;
        if (nearest) return k;
    }
    // Reached only when the smallest distance is shared by two or more cursors.
    return -1;
}

void UsablePlotRange(double& maximum, double& minimum) {
    if (!std::isfinite(maximum) || !std::isfinite(minimum)) {
        maximum = 10.0;
        minimum = -20.0;
        return;
    }
    if (maximum < minimum) std::swap(maximum, minimum);
    if (maximum - minimum > 0.0) return;
    // Example: 4 .. 4 gives half 2 and becomes 6 .. 2; 0 .. 0 gives half 1 (the floor) and becomes
    // 1 .. -1.
    const double half = std::max(std::fabs(maximum) * 0.5, 1.0);
    maximum += half;
    minimum -= half;
}

const char* ProbabilityMethodText(int method) {
    switch (method) {
    case 0: return "Automatic";
    case 1: return "Manual";
    case 2: return "Valley";
    default: return "";
    }
}

std::string FormatRxqHeight(double um, bool metric) { return FormatC("%.3f", units::HeightToDisplay(um, metric)); }

std::string FormatRmq(double percent) { return FormatC("%.1f", percent); }

void BindProbabilityCurves(ProbabilityFitState& s, const std::vector<double>& heights,
                           const std::vector<double>& sorted, const std::vector<double>& quantiles) {
    const std::size_t n = std::min({heights.size(), sorted.size(), quantiles.size()});
    // The count is capped at the largest int, because the state holds it as an int.
    s.Count = static_cast<int>(std::min<std::size_t>(n, 0x7fffffff));
    // The state keeps pointers into the caller's vectors, so they must stay alive and unresized
    // while it uses them.
    s.Heights = n ? heights.data() : nullptr;
    s.SortedHeights = n ? sorted.data() : nullptr;
    s.Quantiles = n ? quantiles.data() : nullptr;
}

int RecalculateProbability(ProbabilityFitState& s, int method, ProgressWindow* progress, ProbabilityFitWork* work) {
    switch (method) {
    case 0:
        FitAutomatic(s, progress, work);
        s.MethodUsed = 0;
        return 0;
    case 1: {
        double limits[4] = {s.UplPercent, s.LplPercent, s.UvlPercent, s.LvlPercent};
        // After sorting, the limits are written back in order to UPL, LPL, UVL and LVL.
        SortValues(limits, 0, 3);
        s.UplPercent = limits[0];
        s.LplPercent = limits[1];
        s.UvlPercent = limits[2];
        s.LvlPercent = limits[3];
        FitManual(s);
        s.MethodUsed = 1;
        return 1;
    }
    case 2:
        FitValley(s, progress, work);
        s.MethodUsed = 2;
        // Only the manual path returns 1.
        return 0;
    default: return 0;
    }
}

} // namespace rg
