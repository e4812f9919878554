/*
 * Fits the two lines of the probability plot, with descending sorted heights against normal
 * quantiles, and derives Rpq, Rvq and Rmq from them. ComputeProbabilityParams builds the sorted
 * copy and quantiles. ComputeProbabilityParamsOnCurve loads a ProbabilityFitState from the
 * settings, runs the automatic, manual or valley fit, and copies the results and limits back. The
 * automatic fit finds plateau and valley regions with FindRegions, from conic asymptotes and the
 * curve's second derivative; FitLines then fits a line to each. The valley fit takes its valley
 * limits from counts of valleys below height levels and falls back to the automatic fit when that
 * fails. Any failing fit clears its results through Failed.
 */
#include "analysis/params/ProbabilityFit.h"

#include "analysis/kernels/KernelWorkspace.h"
#include "analysis/numeric/AsideFailure.h"

#include "analysis/params/CountParams.h"
#include "analysis/params/NormalDistribution.h"
#include "analysis/params/ProbabilitySupport.h"
#include "analysis/params/RkFamily.h"
#include "analysis/params/SortedHeights.h"
#include "platform/core/Host.h"

#include <algorithm>
#include <cmath>
#include <new>

namespace rg {

namespace {

constexpr double kPi = 3.14159265358979323846;
// Slopes beyond this magnitude are treated as vertical.
constexpr double kTwoPow63 = 9223372036854775808.0;
// This is the half width given to LocalSecantSlopes for both derivatives.
constexpr double kSecantHalfWidth = 0.025;
constexpr const char* kFittingText = "Fitting probability curve...";

// Opens the fit's progress window when there is one and closes it on every way out.
class FitProgress {
public:
    explicit FitProgress(ProgressWindow* window) : window_(window) {
        // If Open fails, the window is dropped, and the guard does nothing further.
        if (window_ && !window_->Open(kProgramTitle, kFittingText)) window_ = nullptr;
    }
    ~FitProgress() {
        if (window_) window_->OnCancel();
    }
    FitProgress(const FitProgress&) = delete;
    FitProgress& operator=(const FitProgress&) = delete;
    void Set(int position) {
        if (window_) window_->SetPos(position);
    }

private:
    ProgressWindow* window_;
};

// Where the search for a region limit lands: the data point nearest to the line through the
// centre in the given direction, or the centre itself when that direction is (nearly) vertical.
int LimitIndexAlong(const ProbabilityFitState& st, int first, int count, double angle, double centreX,
                    double centreY, double yScale) {
    const double slope = std::tan(angle);
    double xs = centreX;
    // An infinite or huge tangent means a near-vertical direction, so the centre's quantile is
    // kept.
    if (std::isfinite(slope) && std::fabs(slope) <= kTwoPow63) {
        int k;
        // The line passes through the centre, giving intercept cy - slope * cx. k is relative to
        // first.
        NearestPointToLine(st.Quantiles + first, st.SortedHeights + first, count, slope, centreY - slope * centreX,
                           k, yScale);
        xs = st.Quantiles[first + k];
    }
    // Maps the quantile back to an index of the whole curve.
    return NearestQuantileIndex(st.Quantiles, st.Count, xs);
}

struct Regions {
    int s = 0, u = 0, v = 0, e = 0;  // plateau s..u, valley v..e
};

// Steps shared by the automatic and the valley fit: the break point from a conic over the trimmed
// curve, the regions grown on the second derivative, and the plateau end and valley start from a
// conic over those regions. The heights are scaled on the fly, never in the caller's array.
bool FindRegions(ProbabilityFitState& st, int trim, FitProgress& progress, ProbabilityFitWork& work, Regions& out) {
    const int n = st.Count;
    const double* x = st.Quantiles;
    const double* y = st.SortedHeights;

    const int first = trim;
    // With trim 0, last is capped at n - 1.
    const int last = std::min(n - trim, n - 1);
    if (last - first + 1 < 2) return false;
    double s1, i1, s2, i2, cx, cy;
    if (!FitConicAsymptotes(x + first, y + first, last - first + 1, s1, i1, s2, i2, cx, cy)) return false;
    progress.Set(5);
    // atan lies in (-pi/2, pi/2), so the offsets put the two angles in separate ranges, and their
    // mean bisects the asymptotes. Slopes 0 and 1 give pi and 2.25pi, so the mean is 1.625pi and
    // its slope is about -2.41.
    double a1 = std::atan(s1) + kPi, a2 = std::atan(s2) + 2.0 * kPi;
    const int b = LimitIndexAlong(st, first, last - first + 1, (a1 + a2) / 2.0, cx, cy, 1.0);
    // The break point must leave more than 10 points on each side.
    if (b <= 10 || b >= n - 10) return false;

    progress.Set(30);
    double* d1 = nullptr;
    double* d2 = nullptr;
    try {
        if (work.shared) {
            d1 = work.shared->ScratchPair(static_cast<size_t>(n), d2);
        } else {
            d1 = work.d1.Ensure(static_cast<size_t>(n));
            d2 = work.d2.Ensure(static_cast<size_t>(n));
        }
    } catch (const std::bad_alloc&) {
        NoteShortOfMemory();
        return false;
    }
    // d1 is the slope of height over quantile, and d2, from the next call, is the slope of d1.
    LocalSecantSlopes(x, y, n, kSecantHalfWidth, d1);
    progress.Set(60);
    LocalSecantSlopes(x, d1, n, kSecantHalfWidth, d2);
    progress.Set(80);

    // The plateau region is seeded with the quarter of points before the break. For b = 400, s
    // starts at 300. It then grows downwards while the next |d2| stays below 5 times the running
    // RMS, which is updated as each point joins.
    int s = b - b / 4;
    double sum = SumOfSquares(d2, s, b);
    double rms = std::sqrt(sum / (b - s));
    while (s > 0 && std::fabs(d2[s - 1]) < 5.0 * rms) {
        --s;
        sum += d2[s] * d2[s];
        rms = std::sqrt(sum / (b - s));
    }
    progress.Set(85);
    // The valley side is seeded with a quarter of the remaining points and grows with a looser 9
    // times RMS limit.
    int e = b + (n - b) / 4;
    sum = SumOfSquares(d2, b, e);
    rms = std::sqrt(sum / (e - b));
    while (e < n - 1 && std::fabs(d2[e + 1]) < 9.0 * rms) {
        ++e;
        sum += d2[e] * d2[e];
        rms = std::sqrt(sum / (e - b));
    }
    progress.Set(90);

    // Scale the heights so that the region spans as far in height as in quantile.
    const double k = (x[e] - x[s]) / (y[s] - y[e]);
    if (!std::isfinite(k) || k == 0.0) return false;
    if (!FitConicAsymptotes(x + s, y + s, e - s + 1, s1, i1, s2, i2, cx, cy, k)) return false;
    a1 = std::atan(s1) + kPi;
    a2 = std::atan(s2) + 2.0 * kPi;
    // The plateau end is sought 1/8 of the way from the first asymptote's angle towards the
    // second, and the valley start 1/8 back from the second.
    const int u = LimitIndexAlong(st, s, e - s + 1, a1 + (a2 - a1) * 0.125, cx, cy, k);
    // Each region must keep at least two points: u after s and v before e.
    if (u <= s) return false;
    const int v = LimitIndexAlong(st, s, e - s + 1, a2 - (a2 - a1) * 0.125, cx, cy, k);
    if (e <= v) return false;
    progress.Set(95);
    out = Regions{s, u, v, e};
    return true;
}

// The two lines over first1..last1 and first2..last2 and the values taken from them. False when a
// region has fewer than two points or the lines do not cross.
bool FitLines(ProbabilityFitState& st, int first1, int last1, int first2, int last2) {
    const double* x = st.Quantiles;
    const double* y = st.SortedHeights;
    double slope1, intercept1, slope2, intercept2;
    if (!FitLeastSquaresLine(x + first1, y + first1, last1 - first1 + 1, slope1, intercept1)) return false;
    if (!FitLeastSquaresLine(x + first2, y + first2, last2 - first2 + 1, slope2, intercept2)) return false;
    // This is the quantile where the lines meet. Parallel lines give an infinite or NaN value,
    // which fails below.
    const double crossing = (intercept2 - intercept1) / (slope1 - slope2);
    if (!std::isfinite(slope1) || !std::isfinite(slope2) || !std::isfinite(crossing)) return false;
    // The heights fall as the quantile rises, so the slopes are negative and are reversed to give
    // positive Rpq and Rvq.
    st.Rpq = -slope1;
    st.Rvq = -slope2;
    st.Intercept1 = intercept1;
    st.Intercept2 = intercept2;
    // The material ratio at the crossing, in percent.
    st.Rmq = 100.0 * NormalCdf(crossing);
    return true;
}

void SetLimitsFromIndices(ProbabilityFitState& st, int upl, int lpl, int uvl, int lvl) {
    st.UplQuantile = st.Quantiles[upl];
    st.LplQuantile = st.Quantiles[lpl];
    st.UvlQuantile = st.Quantiles[uvl];
    st.LvlQuantile = st.Quantiles[lvl];
    st.UplPercent = 100.0 * NormalCdf(st.UplQuantile);
    st.LplPercent = 100.0 * NormalCdf(st.LplQuantile);
    st.UvlPercent = 100.0 * NormalCdf(st.UvlQuantile);
    st.LvlPercent = 100.0 * NormalCdf(st.LvlQuantile);
}

// Returns false so callers can write return Failed(st). The limits are left as they are.
bool Failed(ProbabilityFitState& st) {
    st.Rpq = st.Rvq = st.Rmq = 0.0;
    st.Intercept1 = st.Intercept2 = 0.0;
    st.FitSucceeded = false;
    return false;
}

// Starts a fit of the automatic kind; false when the curve is too short for it.
bool BeginAutomatic(ProbabilityFitState& st) {
    Failed(st);
    st.MethodUsed = 0;
    st.LimitsFromUser = 0;
    const int n = st.Count;
    // The automatic kinds need more than 100 points.
    if (n <= 100 || !st.SortedHeights || !st.Quantiles) return false;
    // These are provisional limits. For n = 1000 they are the quantiles at indices 50, 600, 900
    // and 990. A successful fit replaces them, and a failed one leaves them.
    st.UplQuantile = st.Quantiles[n * 5 / 100];
    st.LplQuantile = st.Quantiles[n * 60 / 100];
    st.UvlQuantile = st.Quantiles[n * 90 / 100];
    st.LvlQuantile = st.Quantiles[n * 99 / 100];
    return true;
}

// Valley counts at any level in O(log n): a step down from z[i] to z[i+1] is a valley below
// every level L with z[i+1] <= L < z[i], so the count is the first point's share plus the steps
// whose lower end is at or below L minus those whose upper end is too.
class ValleyCounter {
public:
    ValleyCounter(const double* z, int n, ProbabilityFitWork& work)
        : lower_(work.valleyLowerEnds), upper_(work.valleyUpperEnds), first_(n > 0 ? z[0] : 0.0), n_(n) {
        lower_.clear();
        upper_.clear();
        for (int i = 0; i + 1 < n; ++i) {
            if (z[i] > z[i + 1]) {
                lower_.push_back(z[i + 1]);
                upper_.push_back(z[i]);
            }
        }
        std::sort(lower_.begin(), lower_.end());
        std::sort(upper_.begin(), upper_.end());
    }
    int operator()(double level) const {
        if (n_ < 1) return 0;
        const auto atOrBelow = [level](const std::vector<double>& v) {
            return std::upper_bound(v.begin(), v.end(), level) - v.begin();
        };
        // For z = 3, 1, 2, 0 the steps give lower ends {0, 1} and upper ends {2, 3}. At level 1.5
        // that is 0 + 2 - 0 = 2 valleys, and at 2.5 it is 0 + 2 - 1 = 1.
        return (first_ < level ? 1 : 0) + static_cast<int>(atOrBelow(lower_) - atOrBelow(upper_));
    }

private:
    std::vector<double>& lower_;
    std::vector<double>& upper_;
    double first_;
    int n_;
};

// The bisection of the valley-count search over sorted[r0 .. n-1] for the level whose count is
// the integer part of target, then the step upwards while the count is not above it.
template <class Count>
int SearchValleyLevel(const double* sorted, int n, int r0, double target, const Count& countAt) {
    // A target of 18.6 gives 18. The exact match uses this value, while the side choice compares
    // with the unrounded target.
    const int wanted = static_cast<int>(target);
    int lo = r0, hi = n - 1, mid = r0;
    while (hi - lo > 1) {
        mid = lo + (hi - lo) / 2;
        const int c = countAt(sorted[mid]);
        if (c == wanted) break;
        // A count above the target moves the search to higher indices, which are lower heights in
        // the descending copy.
        if (c > target) lo = mid;
        else hi = mid;
    }
    while (mid > 0 && countAt(sorted[mid]) <= wanted) --mid;
    return std::min(mid + 1, n - 1);
}

template <class Count>
bool BreakPoints(const double* sorted, int n, double level, int minCount, double upperPercent,
                 double lowerPercent, double& uvlPercent, double& lvlPercent, const Count& countAt) {
    if (n < 2) return false;
    const int valleys = countAt(level);
    if (minCount > valleys) return false;
    int r0;
    // r0 is the sorted index nearest the count level; the searches start there.
    FindNearestIndexDescending(sorted, n, level, r0);
    const int iu = SearchValleyLevel(sorted, n, r0, valleys * upperPercent * 0.01, countAt) + 1;
    const int il = SearchValleyLevel(sorted, n, r0, valleys * lowerPercent * 0.01, countAt);
    // Indices become percents over n + 1 positions: for n = 999, index 900 gives 90%.
    uvlPercent = 100.0 * iu / (n + 1);
    lvlPercent = 100.0 * il / (n + 1);
    return true;
}

} // namespace

bool BreakPointsFromValleyCountsByScan(const double* profile, const double* sorted, int n, double level,
                                       int minCount, double upperPercent, double lowerPercent, double& uvlPercent,
                                       double& lvlPercent) {
    // Each count scans the whole profile.
    const auto countAt = [profile, n](double l) { return ValleyCountBelowLevel(profile, n, l); };
    return BreakPoints(sorted, n, level, minCount, upperPercent, lowerPercent, uvlPercent, lvlPercent, countAt);
}

bool BreakPointsFromValleyCounts(const double* profile, const double* sorted, int n, double level, int minCount,
                                 double upperPercent, double lowerPercent, double& uvlPercent, double& lvlPercent,
                                 ProbabilityFitWork* work) {
    ProbabilityFitWork local;
    try {
        // Built inside the try, because collecting and sorting the step ends can throw bad_alloc.
        const ValleyCounter countAt(profile, n, work ? *work : local);
        return BreakPoints(sorted, n, level, minCount, upperPercent, lowerPercent, uvlPercent, lvlPercent, countAt);
    } catch (const std::bad_alloc&) {
        NoteShortOfMemory();
        return false;
    }
}

bool FitAutomatic(ProbabilityFitState& st, ProgressWindow* progressWindow, ProbabilityFitWork* work) {
    if (!BeginAutomatic(st)) return false;
    // Opened after BeginAutomatic, so a curve that is too short opens no window.
    FitProgress progress(progressWindow);
    ProbabilityFitWork local;
    Regions r;
    // Trims 2 points per 1000 from each end: n = 5000 trims 10.
    if (!FindRegions(st, 2 * st.Count / 1000, progress, work ? *work : local, r)) return Failed(st);
    if (!FitLines(st, r.s, r.u, r.v, r.e)) return Failed(st);
    SetLimitsFromIndices(st, r.s, r.u, r.v, r.e);
    st.FitSucceeded = true;
    return true;
}

bool FitValley(ProbabilityFitState& st, ProgressWindow* progressWindow, ProbabilityFitWork* work) {
    ProbabilityFitWork local;
    ProbabilityFitWork& w = work ? *work : local;
    double uvl = st.UvlPercent, lvl = st.LvlPercent;
    // Missing arrays or too few valleys fall back to the automatic fit with the same work arrays.
    if (!st.Heights || !st.SortedHeights ||
        !BreakPointsFromValleyCounts(st.Heights, st.SortedHeights, st.Count, st.ValleyCountHeight,
                                     st.MinValleyCount, st.UpperValleyCountPercent, st.LowerValleyCountPercent,
                                     uvl, lvl, &w))
        return FitAutomatic(st, progressWindow, &w);
    if (!BeginAutomatic(st)) return false;
    st.UvlPercent = uvl;
    st.LvlPercent = lvl;
    FitProgress progress(progressWindow);
    Regions r;
    // Trims 2% from each end: n = 5000 trims 100. Only the plateau limits s and u are used from
    // the regions.
    if (!FindRegions(st, 2 * st.Count / 100, progress, w, r)) return Failed(st);
    // The valley line runs between the points nearest the count-derived percentages.
    const int i3 = NearestQuantileIndex(st.Quantiles, st.Count, InverseNormalCdf(uvl * 0.01));
    const int i4 = NearestQuantileIndex(st.Quantiles, st.Count, InverseNormalCdf(lvl * 0.01));
    if (!FitLines(st, r.s, r.u, i3, i4)) return Failed(st);
    SetLimitsFromIndices(st, r.s, r.u, i3, i4);
    st.FitSucceeded = true;
    return true;
}

bool FitManual(ProbabilityFitState& st) {
    Failed(st);
    const int n = st.Count;
    if (n < 2 || !st.SortedHeights || !st.Quantiles) return false;
    // The limit quantiles keep the user's values, while the lines use the nearest data points. A
    // percent of 0 or less gives -9.9, so its nearest index is 0.
    st.UplQuantile = InverseNormalCdf(st.UplPercent * 0.01);
    st.LplQuantile = InverseNormalCdf(st.LplPercent * 0.01);
    st.UvlQuantile = InverseNormalCdf(st.UvlPercent * 0.01);
    st.LvlQuantile = InverseNormalCdf(st.LvlPercent * 0.01);
    const int i1 = NearestQuantileIndex(st.Quantiles, n, st.UplQuantile);
    const int i2 = NearestQuantileIndex(st.Quantiles, n, st.LplQuantile);
    const int i3 = NearestQuantileIndex(st.Quantiles, n, st.UvlQuantile);
    const int i4 = NearestQuantileIndex(st.Quantiles, n, st.LvlQuantile);
    if (!FitLines(st, i1, i2, i3, i4)) return Failed(st);
    st.LimitsFromUser = 1;
    st.MethodUsed = 1;
    st.FitSucceeded = true;
    return true;
}

bool ComputeProbabilityParams(ProbabilityResults& results, ProbabilitySettings& settings, const double* heights,
                              int n, Host* host, ProbabilityWorkspace* work) {
    // Results are zeroed first, so any false return leaves them 0.
    results = ProbabilityResults{};
    ProbabilityWorkspace local;
    ProbabilityWorkspace& w = work ? *work : local;
    if (!CopySortedDescending(heights, n, w.sorted)) return false;
    try {
        w.quantiles.resize(static_cast<size_t>(n));
    } catch (const std::bad_alloc&) {
        NoteShortOfMemory();
        return false;
    }
    const double dp = 1.0 / (n + 1.0);
    double p = dp;
    // Quantile j is taken at p = (j + 1) / (n + 1), by repeated addition: n = 3 gives 0.25, 0.5
    // and 0.75.
    for (int j = 0; j < n; ++j, p += dp) w.quantiles[j] = InverseNormalCdf(p);
    return ComputeProbabilityParamsOnCurve(results, settings, heights, w.sorted.data(), w.quantiles.data(), n, host,
                                           &w);
}

bool ComputeProbabilityParamsOnCurve(ProbabilityResults& results, ProbabilitySettings& settings,
                                     const double* heights, const double* sortedDescending, const double* quantiles,
                                     int n, Host* host, ProbabilityWorkspace* work) {
    results = ProbabilityResults{};
    if (n < 1 || !heights || !sortedDescending || !quantiles) return false;
    ProbabilityWorkspace local;
    ProbabilityWorkspace& w = work ? *work : local;
    ProbabilityFitState st;
    st.Count = n;
    st.Heights = heights;
    st.SortedHeights = sortedDescending;
    st.Quantiles = quantiles;
    st.UplPercent = settings.UplPercent;
    st.LplPercent = settings.LplPercent;
    st.UvlPercent = settings.UvlPercent;
    st.LvlPercent = settings.LvlPercent;
    st.ValleyCountHeight = settings.ValleyCountHeightUm;
    st.MinValleyCount = settings.MinimumValleyCount;
    st.UpperValleyCountPercent = settings.UpperValleyCountPercent;
    st.LowerValleyCountPercent = settings.LowerValleyCountPercent;

    // The manual fit gets no progress window.
    std::unique_ptr<ProgressWindow> window = (host && settings.Method != 1) ? host->CreateProgress() : nullptr;
    bool ok;
    // Any method other than 0 or 1 runs the valley fit.
    if (settings.Method == 0) ok = FitAutomatic(st, window.get(), &w.fit);
    else if (settings.Method == 1) ok = FitManual(st);
    else ok = FitValley(st, window.get(), &w.fit);
    if (!ok) return false;

    results.Rpq = st.Rpq;
    results.Rvq = st.Rvq;
    results.Rmq = st.Rmq;
    results.Intercept1 = st.Intercept1;
    results.Intercept2 = st.Intercept2;
    results.LimitQuantiles[0] = st.UplQuantile;
    results.LimitQuantiles[1] = st.LplQuantile;
    results.LimitQuantiles[2] = st.UvlQuantile;
    results.LimitQuantiles[3] = st.LvlQuantile;
    // Settings are written back only after a successful fit. Here they receive the percents the
    // fit settled on, which come from counts in the valley fit.
    settings.UplPercent = st.UplPercent;
    settings.LplPercent = st.LplPercent;
    settings.UvlPercent = st.UvlPercent;
    settings.LvlPercent = st.LvlPercent;
    return true;
}

} // namespace rg
