/*
 * Checks the normal CDF and its inverse, the numeric helpers of the probability-plot fit, and the
 * fit in its three methods. Helpers are tested on exact constructions: a linear system with a
 * known solution, a hyperbola built from two known asymptotes, parabolas that force the two-line
 * fallback, and fast routines compared value for value with literal scans. The fit tests build a
 * profile whose sorted heights lie on two probability-plot lines meeting at a known material
 * ratio. ComputeProbabilityParams must recover both slopes and the break, leave the heights
 * untouched, report progress through the host and write detected limits back into the settings.
 * Short, flat, NaN-holding and crossed-limit inputs must fail.
 */
#include "analysis/params/BearingCurves.h"
#include "analysis/params/NormalDistribution.h"
#include "analysis/params/ProbabilityFit.h"
#include "analysis/params/ProbabilitySupport.h"
#include "analysis/params/RkFamily.h"
#include "platform/core/ScriptedHost.h"

#include "TestSignals.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

namespace rg {
namespace {

// A step of 1/16 is exact in binary, so x lands exactly on 0 and on both ends; the bound mixes an
// absolute and a relative part because the CDF spans many decades.
TEST(NormalDistribution, CdfAgainstErfc) {
    for (double x = -40.0; x <= 40.0; x += 0.0625) {
        const double expected = 0.5 * std::erfc(-x / std::sqrt(2.0));
        EXPECT_NEAR(NormalCdf(x), expected, 2e-15 + 1e-13 * expected) << x;
    }
    EXPECT_EQ(NormalCdf(0.0), 0.5);
    // At 40 standard deviations the lower tail is below the smallest double, so the CDF is exactly
    // 1 and, mirrored, exactly 0.
    EXPECT_EQ(NormalCdf(40.0), 1.0);
    EXPECT_EQ(NormalCdf(-40.0), 0.0);
}

TEST(NormalDistribution, InverseAgainstReferenceValues) {
    EXPECT_NEAR(InverseNormalCdf(0.975), 1.959963984540054, 1e-15);
    EXPECT_NEAR(InverseNormalCdf(0.25), -0.6744897501960817, 1e-15);
    EXPECT_NEAR(InverseNormalCdf(1e-10), -6.361340902404056, 1e-13);
    EXPECT_EQ(InverseNormalCdf(0.5), 0.0);
    // The round trip is checked relative to p down to 1e-300; the symmetry check stops at 1e-6
    // because 1 - p drops the digits of smaller p, as 1 - 1e-20 is exactly 1.
    for (double p : {1e-300, 1e-20, 1e-6, 0.01, 0.3, 0.5001, 0.7, 0.999, 1 - 1e-12}) {
        SCOPED_TRACE(p);
        EXPECT_NEAR(NormalCdf(InverseNormalCdf(p)), p, 1e-13 * p + 1e-15);
        if (p >= 1e-6) {
            EXPECT_NEAR(InverseNormalCdf(p), -InverseNormalCdf(1 - p), 1e-9);
        }
    }
    // Probabilities at or beyond 0 and 1 return -9.9 and 9.9 instead of infinities.
    EXPECT_EQ(InverseNormalCdf(1.5), 9.9);
    EXPECT_EQ(InverseNormalCdf(1.0), 9.9);
    EXPECT_EQ(InverseNormalCdf(0.0), -9.9);
    EXPECT_EQ(InverseNormalCdf(-0.5), -9.9);
}

TEST(ProbabilitySupport, LinearSystem) {
    double a[25] = {4, 1, 0, 2, 1,  1, 5, 1, 0, 2,  0, 1, 6, 1, 0,  2, 0, 1, 7, 1,  1, 2, 0, 1, 8};
    const double original[25] = {4, 1, 0, 2, 1, 1, 5, 1, 0, 2, 0, 1, 6, 1, 0, 2, 0, 1, 7, 1, 1, 2, 0, 1, 8};
    const double solution[5] = {1, -2, 3, 0.5, -1};
    double b[5] = {};
    // b is built from the untouched copy because the matrix is passed as a mutable array.
    for (int i = 0; i < 5; ++i)
        for (int j = 0; j < 5; ++j) b[i] += original[i * 5 + j] * solution[j];
    double x[5];
    ASSERT_TRUE(SolveLinearSystemLU(a, b, 5, x));
    for (int i = 0; i < 5; ++i) EXPECT_NEAR(x[i], solution[i], 1e-12);
    // Pivoting is needed here: the first pivot is 0.
    double p[9] = {0, 1, 1, 2, 0, 1, 1, 1, 0};
    const double pb[3] = {2, 3, 2};
    double px[3];
    ASSERT_TRUE(SolveLinearSystemLU(p, pb, 3, px));
    EXPECT_NEAR(px[0], 1, 1e-12);
    EXPECT_NEAR(px[1], 1, 1e-12);
    EXPECT_NEAR(px[2], 1, 1e-12);
    // The second row is zero, so the matrix is singular and the solver must report failure.
    double zeroRow[4] = {1, 2, 0, 0};
    const double zb[2] = {1, 1};
    EXPECT_FALSE(SolveLinearSystemLU(zeroRow, zb, 2, px));
}

TEST(ProbabilitySupport, ConicAsymptotesOfAnExactHyperbola) {
    // (y - s1 x - i1)(y - s2 x - i2) = K, upper branch.
    const double s1 = -3.0, i1 = 1.0, s2 = -0.5, i2 = 2.0, k = 0.1;
    std::vector<double> x, y;
    // Each y is the larger root of y² + b y + c = 0, the product expanded; the asymptotes cross at
    // x = (2 - 1) / (-3 + 0.5) = -0.4, y = 2.2.
    for (double xi = -3.0; xi <= 3.0; xi += 0.01) {
        const double b = -(s1 + s2) * xi - (i1 + i2);
        const double c = s1 * s2 * xi * xi + (s1 * i2 + s2 * i1) * xi + i1 * i2 - k;
        x.push_back(xi);
        y.push_back((-b + std::sqrt(b * b - 4 * c)) / 2);
    }
    double a1, b1, a2, b2, cx, cy;
    ASSERT_TRUE(FitConicAsymptotes(x.data(), y.data(), static_cast<int>(x.size()), a1, b1, a2, b2, cx, cy));
    // The two asymptotes may come back in either order, so they are compared sorted.
    const double lo = std::min(a1, a2), hi = std::max(a1, a2);
    EXPECT_NEAR(lo, s1, 1e-6);
    EXPECT_NEAR(hi, s2, 1e-6);
    EXPECT_NEAR(cx, (i2 - i1) / (s1 - s2), 1e-6);
    EXPECT_NEAR(cy, s1 * cx + i1, 1e-6);
    // Scaling y on the fly is the same as fitting scaled data.
    std::vector<double> scaled(y);
    for (auto& v : scaled) v *= 2.5;
    double c1, d1, c2, d2, ex, ey;
    ASSERT_TRUE(FitConicAsymptotes(x.data(), scaled.data(), static_cast<int>(x.size()), c1, d1, c2, d2, ex, ey));
    // The trailing 2.5 scales y inside the fit; the results must equal the pre-scaled fit exactly,
    // not just closely.
    ASSERT_TRUE(FitConicAsymptotes(x.data(), y.data(), static_cast<int>(x.size()), a1, b1, a2, b2, cx, cy, 2.5));
    EXPECT_EQ(a1, c1);
    EXPECT_EQ(cx, ex);
}

TEST(ProbabilitySupport, ConicFallbackToTwoLines) {
    // A parabola is no hyperbola: the points are split at the one farthest above their line.
    std::vector<double> x, y;
    for (double xi = 0.0; xi <= 2.0; xi += 0.01) {
        x.push_back(xi);
        y.push_back(-xi * xi);
    }
    double s1, i1, s2, i2, cx, cy;
    ASSERT_TRUE(FitConicAsymptotes(x.data(), y.data(), static_cast<int>(x.size()), s1, i1, s2, i2, cx, cy));
    // On the concave parabola the first line is steeper upward, and cx, cy is where the two
    // fallback lines cross.
    EXPECT_GT(s1, s2);
    EXPECT_NEAR(cy, s1 * cx + i1, 1e-9);
    EXPECT_NEAR(cy, s2 * cx + i2, 1e-9);
    // A constant has no crossing lines at all.
    const std::vector<double> flat(x.size(), 1.0);
    // Constant data gives no two lines that cross, so the fit fails.
    EXPECT_FALSE(FitConicAsymptotes(x.data(), flat.data(), static_cast<int>(x.size()), s1, i1, s2, i2, cx, cy));
}

TEST(ProbabilitySupport, AKneeOnTheLastPointLeavesTheLineThroughAllPointsAsTheSecond) {
    // y = x² from -0.5 to 2 is no hyperbola, and its point farthest above its line is the last:
    // the first line runs through all the others, the second is the line through all points.
    std::vector<double> x, y;
    for (int i = 0; i <= 250; ++i) {
        x.push_back(-0.5 + 0.01 * i);
        y.push_back(x.back() * x.back());
    }
    const int n = static_cast<int>(x.size());
    double all, allIntercept, first, firstIntercept;
    // The test rebuilds both expected lines with the same helpers, so the conic fallback must
    // match them to 1e-12.
    ASSERT_TRUE(FitLeastSquaresLine(x.data(), y.data(), n, all, allIntercept));
    ASSERT_EQ(IndexOfLargestResidual(x.data(), y.data(), n, all, allIntercept), n - 1);
    ASSERT_TRUE(FitLeastSquaresLine(x.data(), y.data(), n - 1, first, firstIntercept));
    double s1, i1, s2, i2, cx, cy;
    ASSERT_TRUE(FitConicAsymptotes(x.data(), y.data(), n, s1, i1, s2, i2, cx, cy));
    EXPECT_NEAR(s1, first, 1e-12);
    EXPECT_NEAR(i1, firstIntercept, 1e-12);
    EXPECT_NEAR(s2, all, 1e-12);
    EXPECT_NEAR(i2, allIntercept, 1e-12);
    EXPECT_NEAR(cy, s1 * cx + i1, 1e-9);
    EXPECT_NEAR(cy, s2 * cx + i2, 1e-9);
}

TEST(ProbabilitySupport, FastSecantSlopesMatchTheLiteralScan) {
    const int n = 6000;
    std::vector<double> q(n), y(n), d1(n), d2(n);
    // q holds normal quantiles and z is sorted descending; d2 applies the same slopes to d1,
    // testing the fast routine on both a noisy and a smoothed curve.
    FillNormalQuantiles(n, q.data());
    auto z = test::Gaussian(n, 1.0, 31);
    std::sort(z.begin(), z.end(), std::greater<double>());
    LocalSecantSlopes(q.data(), z.data(), n, 0.025, d1.data());
    LocalSecantSlopes(q.data(), d1.data(), n, 0.025, d2.data());
    for (int i = 0; i < n; ++i) {
        // Exact equality: at each index the fast slope must be bit for bit the literal per-index
        // computation.
        ASSERT_EQ(d1[i], LocalSecantSlope(q.data(), z.data(), i, n, 0.025)) << i;
        ASSERT_EQ(d2[i], LocalSecantSlope(q.data(), d1.data(), i, n, 0.025)) << i;
    }
}

TEST(ProbabilitySupport, SmallHelpers) {
    double v[] = {5, -1, 3, 3, 0, 9, -7};
    // The end index is inclusive: 0 to 6 sorts all seven values.
    SortValues(v, 0, 6);
    EXPECT_TRUE(std::is_sorted(std::begin(v), std::end(v)));
    const double desc[] = {20, 10, 0};
    struct Case { double x; int index; bool ok; };
    // The farther of the two bracketing heights, the lower index when equally far.
    for (const Case c : {Case{14, 0, true}, Case{16, 1, true}, Case{15, 0, true}, Case{4, 1, true}, Case{25, 0, false},
                         Case{20, 0, false}, Case{0, 2, false}, Case{-1, 2, false}}) {
        SCOPED_TRACE(c.x);
        int index = -1;
        EXPECT_EQ(FindNearestIndexDescending(desc, 3, c.x, index), c.ok);
        EXPECT_EQ(index, c.index);
    }
    const double asc[] = {-1, 0, 1};
    // Ties go to the lower index (-0.5 gives 0), and values beyond the axis clamp to its ends.
    EXPECT_EQ(NearestQuantileIndex(asc, 3, -0.5), 0);
    EXPECT_EQ(NearestQuantileIndex(asc, 3, 0.6), 2);
    EXPECT_EQ(NearestQuantileIndex(asc, 3, -9.9), 0);
    EXPECT_EQ(NearestQuantileIndex(asc, 3, 9.9), 2);
    const double px[] = {0, 1, 2, 3}, py[] = {0, 2, 1, 3};
    int k;
    // On the line y = x the points (0,0) and (3,3) lie on it and the first is taken; the largest
    // residual is signed, so (1,2) at +1 wins over (2,1) at -1.
    ASSERT_TRUE(NearestPointToLine(px, py, 4, 1.0, 0.0, k));
    EXPECT_EQ(k, 0);
    EXPECT_EQ(IndexOfLargestResidual(px, py, 4, 1.0, 0.0), 1);
    EXPECT_FALSE(NearestPointToLine(px, py, 0, 1.0, 0.0, k));
    // From index 1 to 3 inclusive: 4 + 1 + 9 = 14.
    EXPECT_EQ(SumOfSquares(py, 1, 3), 4.0 + 1.0 + 9.0);
}

// Two normal processes joined on the probability plot: the plateau with sigma 0.5 um up to a
// material ratio of 80 %, the valleys with sigma 2 um below. The sorted heights lie exactly on
// the two lines at the fits' own quantiles.
constexpr double kPlateauSigma = 0.5;
constexpr double kValleySigma = 2.0;
constexpr double kBreakRatio = 0.8;

// Quantiles rise with j, so heights fall: slope -0.5 up to the quantile of 80 % (about 0.842),
// then -2 from the same point, keeping the curve continuous; the shuffle makes the fit sort on its
// own.
std::vector<double> TwoProcessProfile(int n) {
    std::vector<double> q(n), z(n);
    FillNormalQuantiles(n, q.data());
    const double xb = InverseNormalCdf(kBreakRatio);
    for (int j = 0; j < n; ++j)
        z[j] = q[j] <= xb ? -kPlateauSigma * q[j] : -kPlateauSigma * xb - kValleySigma * (q[j] - xb);
    test::Shuffle(z, 1234);
    return z;
}

// The method numbers are those the cases name: 0 automatic, 1 manual, 2 valley; the tolerance is
// relative.
struct MethodCase {
    const char* name;
    int method;
    double tolerance;
};

TEST(ProbabilityFit, EveryMethodOnATwoProcessProfile) {
    const int n = 20000;
    const auto z = TwoProcessProfile(n);
    const auto before = z;
    for (const MethodCase c : {MethodCase{"manual", 1, 1e-9}, MethodCase{"automatic", 0, 1e-6},
                               MethodCase{"valley", 2, 1e-6}}) {
        SCOPED_TRACE(c.name);
        ProbabilitySettings settings;
        settings.Method = c.method;
        ProbabilityResults r;
        ScriptedHost host;
        // The copy in before checks that the fit reads the heights without reordering them.
        ASSERT_TRUE(ComputeProbabilityParams(r, settings, z.data(), n, &host));
        EXPECT_NEAR(r.Rpq, kPlateauSigma, c.tolerance * kPlateauSigma);
        EXPECT_NEAR(r.Rvq, kValleySigma, c.tolerance * kValleySigma);
        EXPECT_NEAR(r.Rmq, 100 * kBreakRatio, 100 * c.tolerance);
        EXPECT_EQ(z, before);
        if (c.method == 1) {
            // The manual fit uses the default limits, opens no progress window and leaves the
            // limits as they were.
            EXPECT_EQ(host.progressWindowsOpened, 0);
            EXPECT_EQ(settings.UplPercent, 0.0);
            EXPECT_EQ(settings.LplPercent, 70.0);
        } else {
            EXPECT_EQ(host.progressWindowsOpened, 1);
            // The detected methods open one progress window and step through this fixed sequence
            // of positions.
            EXPECT_EQ(host.progressPositions, (std::vector<int>{5, 30, 60, 80, 85, 90, 95}));
            // The detected limits replace the settings: plateau above, valleys below the break.
            EXPECT_LT(settings.LplPercent, 100 * kBreakRatio + 0.5);
            EXPECT_GT(settings.UvlPercent, 100 * kBreakRatio - 0.5);
            EXPECT_LT(settings.UplPercent, settings.LplPercent);
            EXPECT_LT(settings.UvlPercent, settings.LvlPercent);
        }
    }
}

// The valley fit cannot find n valleys, so it must give bit for bit the automatic result, detected
// limits included.
TEST(ProbabilityFit, ValleyFitWithTooFewValleysIsTheAutomaticFit) {
    const int n = 5000;
    const auto z = TwoProcessProfile(n);
    ProbabilitySettings automatic, valley;
    valley.Method = 2;
    valley.MinimumValleyCount = n;  // more valleys than there can be
    ProbabilityResults a, v;
    ASSERT_TRUE(ComputeProbabilityParams(a, automatic, z.data(), n));
    ASSERT_TRUE(ComputeProbabilityParams(v, valley, z.data(), n));
    EXPECT_EQ(a.Rpq, v.Rpq);
    EXPECT_EQ(a.Rvq, v.Rvq);
    EXPECT_EQ(a.Rmq, v.Rmq);
    EXPECT_EQ(automatic.UvlPercent, valley.UvlPercent);
}

TEST(ProbabilityFit, FastValleyCountsMatchTheScan) {
    const int n = 8000;
    const auto z = TwoProcessProfile(n);
    std::vector<double> sorted(z);
    std::sort(sorted.begin(), sorted.end(), std::greater<double>());
    auto quantised = test::Gaussian(n, 1.0, 17);
    // Rounding to steps of 0.05 creates many equal heights, the ties the fast count must handle
    // like the scan.
    for (auto& v : quantised) v = std::round(v * 20.0) / 20.0;
    std::vector<double> qsorted(quantised);
    std::sort(qsorted.begin(), qsorted.end(), std::greater<double>());
    struct Case { const std::vector<double>* profile; const std::vector<double>* sorted; double level, upper, lower; };
    for (const Case c : {Case{&z, &sorted, -1.0, 90, 20}, Case{&z, &sorted, -0.5, 75, 10},
                         Case{&quantised, &qsorted, -1.0, 90, 20}, Case{&quantised, &qsorted, 0.0, 50, 50}}) {
        double fastU = 0, fastL = 0, scanU = 0, scanL = 0;
        const bool fast = BreakPointsFromValleyCounts(c.profile->data(), c.sorted->data(), n, c.level, 20, c.upper,
                                                      c.lower, fastU, fastL);
        const bool scan = BreakPointsFromValleyCountsByScan(c.profile->data(), c.sorted->data(), n, c.level, 20,
                                                            c.upper, c.lower, scanU, scanL);
        EXPECT_EQ(fast, scan);
        EXPECT_TRUE(fast);
        EXPECT_EQ(fastU, scanU);
        EXPECT_EQ(fastL, scanL);
    }
    double u, l;
    // Passing n where the cases pass 20 leaves no break points to find, so the fast routine fails.
    EXPECT_FALSE(BreakPointsFromValleyCounts(z.data(), sorted.data(), n, -1.0, n, 90, 20, u, l));
}

TEST(ProbabilityFit, ShortFlatAndBrokenProfilesAreNotComputed) {
    ScriptedHost host;
    ProbabilityResults r;
    const auto shortProfile = TwoProcessProfile(100);
    // 100 points are too few for the detected methods: they fail before opening a progress window,
    // leave results zero and keep the settings' default limits.
    for (int method : {0, 2}) {
        ProbabilitySettings s;
        s.Method = method;
        EXPECT_FALSE(ComputeProbabilityParams(r, s, shortProfile.data(), 100, &host));
        EXPECT_EQ(r.Rpq, 0.0);
        EXPECT_EQ(r.Intercept1, 0.0);
        EXPECT_EQ(s.LplPercent, 70.0);
    }
    EXPECT_EQ(host.progressWindowsOpened, 0);

    const std::vector<double> flat(5000, 0.0);
    // A flat profile fails in every method and leaves zero results.
    for (int method : {0, 1, 2}) {
        SCOPED_TRACE(method);
        ProbabilitySettings s;
        s.Method = method;
        EXPECT_FALSE(ComputeProbabilityParams(r, s, flat.data(), 5000, &host));
        EXPECT_EQ(r.Rpq, 0.0);
        EXPECT_EQ(r.Rvq, 0.0);
        EXPECT_EQ(r.Rmq, 0.0);
    }
    auto withNan = TwoProcessProfile(1000);
    withNan[10] = std::nan("");
    ProbabilitySettings s;
    EXPECT_FALSE(ComputeProbabilityParams(r, s, withNan.data(), 1000));
    // Crossed manual limits leave a region of fewer than two points.
    const auto z = TwoProcessProfile(2000);
    s.Method = 1;
    s.UplPercent = 50;
    s.LplPercent = 50;
    EXPECT_FALSE(ComputeProbabilityParams(r, s, z.data(), 2000));
}

TEST(ProbabilityFit, DialogStateReadsButNeverWritesTheCurve) {
    const int n = 20000;
    const auto z = TwoProcessProfile(n);
    // BuildBearingCurve fills the shared buffers that the state points into; the fits read them
    // like a dialog would, so sorted must stay unchanged across calls.
    std::vector<double> sorted(n), ratios(n), density(n), quantiles(n);
    ASSERT_TRUE(BuildBearingCurve(z.data(), n, sorted.data(), ratios.data(), density.data(), quantiles.data()));
    const auto before = sorted;
    ProbabilityFitState st;
    st.Count = n;
    st.Heights = z.data();
    st.SortedHeights = sorted.data();
    st.Quantiles = quantiles.data();
    ASSERT_TRUE(FitAutomatic(st));
    EXPECT_EQ(st.MethodUsed, 0);
    EXPECT_EQ(st.LimitsFromUser, 0);
    EXPECT_EQ(sorted, before);
    ASSERT_TRUE(FitValley(st));
    EXPECT_EQ(sorted, before);
    // User limits of 1 to 60 % and 90 to 99 % lie inside each line, so the fit is exact to 1e-9,
    // and the plateau line -0.5 q passes through the origin, hence Intercept1 = 0.
    st.UplPercent = 1;
    st.LplPercent = 60;
    st.UvlPercent = 90;
    st.LvlPercent = 99;
    ASSERT_TRUE(FitManual(st));
    EXPECT_EQ(st.MethodUsed, 1);
    EXPECT_EQ(st.LimitsFromUser, 1);
    EXPECT_NEAR(st.Rpq, kPlateauSigma, 1e-9);
    EXPECT_NEAR(st.Rvq, kValleySigma, 1e-9);
    EXPECT_NEAR(st.Intercept1, 0.0, 1e-9);
}

} // namespace
} // namespace rg
