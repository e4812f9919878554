/*
 * Turns a profile's heights into the bearing curve and reads table values from it. BuildCurve
 * sorts the heights descending, lays the ratio axis, derives the amplitude density from a copy in
 * which SpreadEqualRuns has broken equal heights apart, and fills the normal quantiles when asked.
 * The density overloads differ only in where that copy lives. MaterialRatioAtDepth and
 * HeightBetweenMaterialRatios read the descending heights through
 * FindNearestIndexDescendingClamped.
 */
#include "analysis/params/BearingCurves.h"

#include "analysis/numeric/AsideFailure.h"
#include "analysis/numeric/Rounding.h"
#include "analysis/params/NormalDistribution.h"
#include "analysis/params/SortedHeights.h"

#include <algorithm>
#include <cmath>
#include <new>

namespace rg {

namespace {

// Shifted by dmin, the largest density (dmax − dmin)·40/(dmax + dmin) stays at or below this value
// when dmin is not negative.
constexpr double kAmplitudeDensityTop = 40.0;
constexpr double kEndValue = 0.01;
constexpr double kRunNudge = 0.0001;  // fraction of the height range that breaks ties

// Spreads runs of equal heights so that the copy falls strictly (the slope needs no zero steps).
void SpreadEqualRuns(double* t, int n, double range) {
    // Raising t[0] breaks a run at the top, so every later run has a distinct height above it to
    // measure its gap against.
    if (n >= 2 && t[0] == t[1]) t[0] += range * kRunNudge;
    int j = 1;
    while (j < n) {
        if (t[j] != t[j - 1]) {
            ++j;
            continue;
        }
        const int a = j - 1;
        int b = j + 1;
        while (b < n && t[b] == t[a]) ++b;
        // For a run that reaches the last point, lowering t[n−1] ends the run one point earlier
        // and gives it a distinct value below.
        if (b == n) {
            b = n - 1;
            t[n - 1] -= range * kRunNudge;
        }
        // a >= 1 here: a run at the start was broken by the nudge of t[0].
        const double above = a >= 1 ? t[a - 1] - t[b - 1] : t[b - 1] - t[b];
        // The run is fanned around its middle within a fifth of the smaller neighbouring gap. For
        // example, 5, 3, 3, 3, 1 (a = 1, b = 4) gives gap 2, step −0.133 and mid 2, so the run
        // becomes 3.133, 3, 2.867.
        const double gap = std::min(above, t[b - 1] - t[b]);
        const double step = -0.2 * gap / (b - a);
        const int mid = (a - 1 + b) / 2;
        for (int k = a; k < b; ++k) t[k] += (k - mid) * step;
        j = b + 1;
    }
}

} // namespace

double BearingRatioStep(int n) { return n > 0 ? 100.0 / n : 0.0; }

void FillNormalQuantiles(int n, double* quantiles) {
    const double dp = 1.0 / (n + 1.0);
    double p = 0.0;
    for (int j = 0; j < n; ++j) {
        p += dp;
        quantiles[j] = InverseNormalCdf(p);
    }
}

namespace {

// t: n doubles for the spread copy of the heights.
void AmplitudeDensityWith(const double* ratios, const double* heights, int n, double* output, double* t) {
    const auto [lowIt, highIt] = std::minmax_element(heights, heights + n);
    const double hmax = *highIt, hmin = *lowIt;
    // A flat profile has no slope to invert, so every output is 1 and the end values are not
    // applied.
    if (hmax == hmin) {
        std::fill(output, output + n, 1.0);
        return;
    }
    std::copy(heights, heights + n, t);
    SpreadEqualRuns(t, n, hmax - hmin);

    // n >= 2 here, since a single point is flat.
    const int w = std::max(1, RoundHalfAway(0.5 / (ratios[1] - ratios[0])));
    double dmax = 0.0, dmin = 0.0;
    for (int i = 0; i < n; ++i) {
        const int hi = std::min(i + w, n - 1);
        const int lo = std::max(i - w, 0);
        const double slope = (t[hi] - t[lo]) / (hi - lo);
        // Descending heights give negative slopes, so -1/slope is positive and grows where heights
        // change slowly.
        output[i] = -1.0 / slope;
        if (i == 0 || output[i] > dmax) dmax = output[i];
        if (i == 0 || output[i] < dmin) dmin = output[i];
    }
    // The sum, not the difference, of the extremes: the display and the curve export rely on it.
    const double scale = kAmplitudeDensityTop / (dmax + dmin);
    for (int i = 0; i < n; ++i) output[i] = (output[i] - dmin) * scale;
    output[0] = output[n - 1] = kEndValue;
}

} // namespace

void ComputeAmplitudeDensity(const double* ratios, const double* heights, int n, double* output,
                             LargeArray<double>* work) {
    if (n <= 0) return;
    LargeArray<double> local;
    AmplitudeDensityWith(ratios, heights, n, output, (work ? *work : local).Ensure(static_cast<std::size_t>(n)));
}

void ComputeAmplitudeDensity(const double* ratios, const double* heights, int n, double* output, double* scratch) {
    if (n <= 0 || scratch == nullptr) return;
    AmplitudeDensityWith(ratios, heights, n, output, scratch);
}

void ComputeAmplitudeDensity(const double* ratios, const double* heights, int n, double* output,
                             std::vector<double>* work) {
    if (n <= 0) return;
    std::vector<double> local;
    std::vector<double>& t = work ? *work : local;
    t.resize(static_cast<std::size_t>(n));
    AmplitudeDensityWith(ratios, heights, n, output, t.data());
}

namespace {

template <class Work>
bool BuildCurve(const double* heights, int n, double* sortedHeights, double* ratios, double* amplitudeDensity,
                double* normalQuantiles, Work* work) {
    if (!CopySortedDescending(heights, n, sortedHeights)) return false;
    FillMaterialRatioAxis(n, ratios);
    try {
        ComputeAmplitudeDensity(ratios, sortedHeights, n, amplitudeDensity, work);
    } catch (const std::bad_alloc&) {
        NoteShortOfMemory();
        // The sorted heights and ratio axis are already written here, but false marks the whole
        // curve invalid.
        return false;
    }
    if (normalQuantiles) FillNormalQuantiles(n, normalQuantiles);
    return true;
}

} // namespace

bool BuildBearingCurve(const double* heights, int n, double* sortedHeights, double* ratios,
                       double* amplitudeDensity, double* normalQuantiles, LargeArray<double>* work) {
    return BuildCurve(heights, n, sortedHeights, ratios, amplitudeDensity, normalQuantiles, work);
}

bool BuildBearingCurve(const double* heights, int n, double* sortedHeights, double* ratios,
                       double* amplitudeDensity, double* normalQuantiles, std::vector<double>* work) {
    return BuildCurve(heights, n, sortedHeights, ratios, amplitudeDensity, normalQuantiles, work);
}

bool FindNearestIndexDescendingClamped(const double* a, int n, double x, int& index) {
    index = 0;
    if (n < 1) return false;
    // Values at or below the lowest height clamp to the last index and values at or above the top
    // clamp to 0, so the search only sees a[0] > x > a[n−1].
    if (x <= a[n - 1]) {
        index = n - 1;
        return true;
    }
    if (x >= a[0]) return true;
    int lo = 0, hi = n - 1;  // a[lo] > x > a[hi]
    while (hi - lo > 1) {
        const int mid = lo + (hi - lo) / 2;
        if (a[mid] == x) {
            index = mid;
            return true;
        }
        if (a[mid] > x) lo = mid;
        else hi = mid;
    }
    // Example: a = 10, 6, 2 and x = 4 end with lo = 1 and hi = 2. Both distances are 2, so index 2
    // is chosen.
    index = (x - a[hi] <= a[lo] - x) ? hi : lo;
    return true;
}

double MaterialRatioAtDepth(const double* heights, int n, double ratioStep, double referencePercent,
                            double depthUm, bool meanReferenced) {
    if (n <= 0) return 0.0;
    double cut;
    if (meanReferenced) {
        int m;
        // The mean line is height 0, and the cut lies depthUm above the stored height nearest to
        // it. referencePercent is not used on this path.
        FindNearestIndexDescendingClamped(heights, n, 0.0, m);
        cut = depthUm + heights[m];
    } else {
        if (referencePercent >= 100.0) return 100.0;
        int i = 0;
        if (referencePercent > 0.0) {
            // Example: ratioStep 0.1 and referencePercent 5 give i = 50, so the cut is depthUm
            // below heights[50].
            i = std::max(0, RoundHalfAway(referencePercent / ratioStep));
            if (i >= n) return 100.0;
        }
        cut = heights[i] - depthUm;
    }
    int j;
    FindNearestIndexDescendingClamped(heights, n, cut, j);
    // A cut below every height still clamps to the last index, so it is reported as 100 rather
    // than ratioStep·(n−1).
    if (j == n - 1 && cut < heights[n - 1]) return 100.0;
    return ratioStep * j;
}

double HeightBetweenMaterialRatios(const double* heights, int n, double ratioStep, double firstPercent,
                                   double secondPercent) {
    if (n <= 0) return 0.0;
    // Percentages become indices clamped into the curve. With step 0.5, 5 % and 90 % read
    // heights[10] − heights[180], which is not negative when the first ratio is the smaller.
    const int i1 = std::clamp(RoundHalfAway(firstPercent / ratioStep), 0, n - 1);
    const int i2 = std::clamp(RoundHalfAway(secondPercent / ratioStep), 0, n - 1);
    return heights[i1] - heights[i2];
}

} // namespace rg
