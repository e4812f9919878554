/*
 * Checks the bearing-curve routines against independent recomputations. Build fills the sorted
 * heights, cumulative ratios, amplitude density and normal quantiles of a profile. The tests then
 * recompute material ratios and height differences from those sorted heights, using a plain linear
 * nearest-index scan. Closed forms for a sine, the density's bounds and shape, refusal of NaN or
 * empty input, and the clamped nearest-index search are checked as well. Local row structs are fed
 * to the table evaluators, and their values are compared with direct calls on the same curve.
 */
#include "analysis/params/BearingCurves.h"
#include "analysis/params/NormalDistribution.h"

#include "TestSignals.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

namespace rg {
namespace {

struct Curve {
    std::vector<double> heights, ratios, density, quantiles;
};

// Allocates four n-element buffers. If the builder refuses the heights, a failure is recorded
// without aborting, and the buffers are returned either way.
Curve Build(const std::vector<double>& z) {
    const int n = static_cast<int>(z.size());
    Curve c{std::vector<double>(n), std::vector<double>(n), std::vector<double>(n), std::vector<double>(n)};
    EXPECT_TRUE(BuildBearingCurve(z.data(), n, c.heights.data(), c.ratios.data(), c.density.data(),
                                  c.quantiles.data()));
    return c;
}

// Linear scan for the nearest element of a descending array, the higher index on a tie.
int NearestByScan(const std::vector<double>& a, double x) {
    // Uses <= so that a later, equally distant element replaces the current best. With {20, 10, 0}
    // and x = 15 this gives index 1.
    int best = 0;
    for (int i = 1; i < static_cast<int>(a.size()); ++i)
        if (std::fabs(a[i] - x) <= std::fabs(a[best] - x)) best = i;
    return best;
}

TEST(BearingCurves, CurveAxisAndQuantiles) {
    auto z = test::Gaussian(1000, 1.0, 21);
    const Curve c = Build(z);
    std::sort(z.begin(), z.end(), std::greater<double>());
    // The heights output must equal the input sorted in descending order, bit for bit.
    EXPECT_EQ(c.heights, z);
    EXPECT_EQ(c.ratios[0], 0.0);
    // Ratios are compared exactly with a running sum of 100/1000, so the axis has to be built by
    // repeated addition; i * 0.1 can differ in the last bit.
    double ratio = 0.0, p = 0.0;
    for (int i = 1; i < 1000; ++i) {
        ratio += 100.0 / 1000;
        EXPECT_EQ(c.ratios[i], ratio);
    }
    for (int j = 0; j < 1000; ++j) {
        // Quantile j uses the plotting position (j+1)/(n+1), also as a running sum. Quantile 0
        // therefore sits at 1/1001 and never at 0 or 1, where the inverse CDF is infinite.
        p += 1.0 / 1001.0;
        EXPECT_EQ(c.quantiles[j], InverseNormalCdf(p));
    }
    // Index 499 holds the 500th running sum, which stays within 1e-12 of the direct 500/1001.
    EXPECT_NEAR(c.quantiles[500 - 1], InverseNormalCdf(500.0 / 1001), 1e-12);
}

TEST(BearingCurves, MaterialRatioRowsAgainstTheSortedHeights) {
    const auto z = test::Gaussian(1000, 1.0, 22);
    const Curve c = Build(z);
    const int n = 1000;
    const double step = BearingRatioStep(n);
    EXPECT_EQ(step, c.ratios[1]);
    struct Case { double reference, depth; bool meanReferenced; };
    for (const Case k : {Case{2, 0.5, false}, Case{0, 1.0, false}, Case{-5, 0.3, false}, Case{37.25, 0.7, false},
                         Case{0, 0.0, true}, Case{0, -0.8, true}, Case{0, 1.1, true}}) {
        SCOPED_TRACE(k.reference);
        SCOPED_TRACE(k.depth);
        int i = 0;
        // Rows that are not mean-referenced cut at a depth below the height at the reference
        // ratio. For example, 2 / 0.1 gives index 20, so the cut is heights[20] - 0.5. A reference
        // of zero or less stays at index 0.
        if (k.reference > 0) i = static_cast<int>(std::round(k.reference / step));
        // Mean-referenced rows add the depth to the sample nearest height 0, so a negative depth
        // lowers the cut.
        const double cut = k.meanReferenced ? k.depth + c.heights[NearestByScan(c.heights, 0.0)] : c.heights[i] - k.depth;
        const double value = MaterialRatioAtDepth(c.heights.data(), n, step, k.reference, k.depth, k.meanReferenced);
        // The expected value is the step times the cut's nearest index; index 137 gives 13.7 %.
        EXPECT_DOUBLE_EQ(value, step * NearestByScan(c.heights, cut));
        // The result is a multiple of the 0.1 % step.
        EXPECT_NEAR(value / 0.1, std::round(value / 0.1), 1e-9);
    }
    EXPECT_EQ(MaterialRatioAtDepth(c.heights.data(), n, step, 100, 0.5, false), 100.0);
    EXPECT_EQ(MaterialRatioAtDepth(c.heights.data(), n, step, 250, 0.5, false), 100.0);
    // A reference whose index reaches n gives 100 %. Here 99.96 / 0.1 = 999.6 rounds to 1000.
    EXPECT_EQ(MaterialRatioAtDepth(c.heights.data(), n, step, 99.96, 0.5, false), 100.0);  // i rounds to n
    // The result is 100 rather than step * (n - 1) = 99.9.
    EXPECT_EQ(MaterialRatioAtDepth(c.heights.data(), n, step, 10, 100.0, false), 100.0);   // below the lowest
    // An empty curve gives 0.
    EXPECT_EQ(MaterialRatioAtDepth(c.heights.data(), 0, step, 10, 1.0, false), 0.0);

    for (auto [p1, p2] : {std::pair{10.0, 50.0}, std::pair{0.0, 99.9}, std::pair{-3.0, 120.0}, std::pair{33.3, 33.3}}) {
        // Ratios map to indices clamped into [0, n-1]. For example, -3 gives 0, and 120 gives
        // 1200, which is clamped to 999.
        const int i1 = std::clamp(static_cast<int>(std::round(p1 / step)), 0, n - 1);
        const int i2 = std::clamp(static_cast<int>(std::round(p2 / step)), 0, n - 1);
        EXPECT_EQ(HeightBetweenMaterialRatios(c.heights.data(), n, step, p1, p2), c.heights[i1] - c.heights[i2]);
    }
    EXPECT_EQ(HeightBetweenMaterialRatios(c.heights.data(), n, step, 40, 40), 0.0);
    // An empty curve gives 0 here too.
    EXPECT_EQ(HeightBetweenMaterialRatios(c.heights.data(), 0, step, 10, 50), 0.0);
}

TEST(BearingCurves, SineClosedForms) {
    const double a = 2.0;
    const auto z = test::Sine(a, 2000, 10, 0.5);
    const int n = static_cast<int>(z.size());
    const Curve c = Build(z);
    const double step = BearingRatioStep(n);
    // Each sampled height occurs 20 times (rising and falling, ten periods) and the nearest index
    // may land anywhere in such a run: up to 20 steps of 0.005 %.
    for (double depth : {0.0, 0.5, -1.0, 1.5}) {
        SCOPED_TRACE(depth);
        // The share of a sine of amplitude a lying above level d is acos(d/a)/pi. For d = 0 this
        // is 50 %, and for d = 1 it is acos(0.5)/pi = 33.3 %.
        EXPECT_NEAR(MaterialRatioAtDepth(c.heights.data(), n, step, 0, depth, true),
                    100.0 * std::acos(depth / a) / test::kPi, 0.15);
    }
    // The height at 10 % is a*cos(0.1*pi), about 1.902, and the height at 50 % is 0, so their
    // difference is that same value.
    EXPECT_NEAR(HeightBetweenMaterialRatios(c.heights.data(), n, step, 10, 50), a * std::cos(0.1 * test::kPi), 5e-3);
}

TEST(BearingCurves, AmplitudeDensity) {
    const auto z = test::Sine(1.0, 1000, 4, 0.5);
    const Curve c = Build(z);
    const int n = static_cast<int>(z.size());
    // Both end entries of the density are exactly 0.01 for this sine.
    EXPECT_EQ(c.density.front(), 0.01);
    EXPECT_EQ(c.density.back(), 0.01);
    for (double d : c.density) {
        EXPECT_TRUE(std::isfinite(d));
        EXPECT_LE(d, 40.0);
        EXPECT_GE(d, 0.0);
    }
    // The arcsine shape: lowest near the mean line, highest towards the extremes.
    EXPECT_LT(c.density[n / 2], c.density[n / 20]);
    EXPECT_LT(c.density[n / 2], c.density[n - n / 20]);

    // Quantised heights with long runs of equal values still give a finite curve.
    std::vector<double> quantised = test::Gaussian(5000, 1.0, 5);
    // Rounding to steps of 0.25 creates long runs of equal heights.
    for (auto& v : quantised) v = std::round(v * 4.0) / 4.0;
    const Curve q = Build(quantised);
    for (double d : q.density) EXPECT_TRUE(std::isfinite(d));

    const std::vector<double> flat(300, 0.5);
    const Curve f = Build(flat);
    // A constant profile gives a density of 1 at every point.
    for (double d : f.density) EXPECT_EQ(d, 1.0);
    const double one = 3.0;
    double density = 0;
    double ratio = 0, sorted = 0;
    // A single height is accepted with a null quantile buffer, and its density is 1.
    ASSERT_TRUE(BuildBearingCurve(&one, 1, &sorted, &ratio, &density, nullptr));
    EXPECT_EQ(density, 1.0);
}

TEST(BearingCurves, RefusesUnusableHeights) {
    const std::vector<double> z = {1.0, std::nan(""), 0.0};
    std::vector<double> out(3);
    // One NaN makes the whole build fail. The three outputs share one buffer because none of them
    // is inspected.
    EXPECT_FALSE(BuildBearingCurve(z.data(), 3, out.data(), out.data(), out.data(), nullptr));
    EXPECT_FALSE(BuildBearingCurve(z.data(), 0, out.data(), out.data(), out.data(), nullptr));
}

TEST(BearingCurves, NearestIndexDescendingClamped) {
    const double a[] = {20.0, 10.0, 0.0};
    struct Case { double x; int index; };
    // 15 is equidistant from 20 and 10 and gives the higher index, 1. 16 is closer to 20 and gives
    // 0. Values outside the range clamp: 25 gives 0 and -3 gives 2.
    for (const Case c : {Case{25, 0}, Case{20, 0}, Case{15, 1}, Case{14, 1}, Case{16, 0}, Case{5, 2}, Case{10, 1},
                         Case{0, 2}, Case{-3, 2}}) {
        SCOPED_TRACE(c.x);
        int index = -1;
        EXPECT_TRUE(FindNearestIndexDescendingClamped(a, 3, c.x, index));
        EXPECT_EQ(index, c.index);
    }
    int index = -1;
    // An empty array returns false but still overwrites index with 0.
    EXPECT_FALSE(FindNearestIndexDescendingClamped(a, 0, 1.0, index));
    EXPECT_EQ(index, 0);
}

} // namespace
} // namespace rg

#include "analysis/params/BearingTables.h"

namespace rg {
namespace {

// Aggregate initialisation follows the declaration order: MeanReferenced, Selected, Computed,
// Value, DepthUM, OffsetPercent.
struct RatioRow {
    bool MeanReferenced = false, Selected = false, Computed = false;
    double Value = -1.0, DepthUM = 0.0, OffsetPercent = 0.0;
};
// The declaration order is Selected, Computed, Value, UpperPercent, LowerPercent.
struct HtpRow {
    bool Selected = false, Computed = false;
    double Value = -1.0, UpperPercent = 0.0, LowerPercent = 0.0;
};

TEST(BearingTables, SelectedRowsOnly) {
    const auto z = test::Gaussian(1000, 1.0, 23);
    const Curve c = Build(z);
    const BearingCurveView curve{c.heights.data(), 1000, true};
    RatioRow ratios[3];
    ratios[0] = {false, true, false, -1.0, 0.5, 2.0};
    ratios[1] = {false, false, true, 42.0, 0.5, 2.0};  // unselected: keeps its old contents
    ratios[2] = {true, true, false, -1.0, 0.0, 0.0};
    // The call returns 2, matching the two selected rows, 0 and 2.
    EXPECT_EQ(EvaluateBearingRatioRows(ratios, 3, curve), 2);
    EXPECT_TRUE(ratios[0].Computed);
    // Row 0 uses OffsetPercent 2 as the reference ratio and DepthUM 0.5 as the depth below it.
    EXPECT_EQ(ratios[0].Value, MaterialRatioAtDepth(c.heights.data(), 1000, 0.1, 2.0, 0.5, false));
    EXPECT_TRUE(ratios[1].Computed);
    EXPECT_EQ(ratios[1].Value, 42.0);
    // Row 2 is mean-referenced with depth 0, so its cut is the sample nearest 0 itself.
    EXPECT_EQ(ratios[2].Value, 0.1 * NearestByScan(c.heights, c.heights[NearestByScan(c.heights, 0.0)]));

    HtpRow htps[2];
    htps[0] = {true, false, -1.0, 10.0, 50.0};
    htps[1] = {true, false, -1.0, 20.0, 20.0};
    EXPECT_EQ(EvaluateHtpRows(htps, 2, curve), 2);
    // The upper ratio of 10 gives index 100, and the lower ratio of 50 gives index 500.
    EXPECT_EQ(htps[0].Value, c.heights[100] - c.heights[500]);
    EXPECT_EQ(htps[1].Value, 0.0);

    // Without a curve the selected rows are not computed.
    const BearingCurveView none{};
    // The count is still 2, but the selected rows lose their Computed flag.
    EXPECT_EQ(EvaluateHtpRows(htps, 2, none), 2);
    EXPECT_FALSE(htps[0].Computed);
    EXPECT_EQ(EvaluateBearingRatioRows(ratios, 3, none), 2);
    EXPECT_FALSE(ratios[0].Computed);
    // A single-point curve has a defined ratio step.
    const double one = 0.3;
    const BearingCurveView single{&one, 1, true};
    EXPECT_EQ(EvaluateBearingRatioRows(ratios, 1, single), 1);
    EXPECT_TRUE(ratios[0].Computed);
    EXPECT_EQ(ratios[0].Value, 100.0);  // the cut 0.5 below the only height bears everything
}

} // namespace
} // namespace rg
