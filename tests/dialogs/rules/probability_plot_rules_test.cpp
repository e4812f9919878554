// The probability dialog's plot arithmetic and its recalculation, without a window.
#include "dialogs/rules/ProbabilityPlotRules.h"

#include "analysis/params/NormalDistribution.h"

#include <gtest/gtest.h>

#include <cmath>

namespace rg {
namespace {

// A client rectangle whose plot is 700 pixels wide (left 900 / 6, right 900 - 500 / 10).
FitPlotBox SevenHundredWide() { return ProbabilityFitPlotBox(0, 0, 900, 500); }

TEST(FitPlotGeometry, ASevenHundredPixelPlotHasAHundredPixelsPerSigma) {
    const FitPlotBox box = SevenHundredWide();
    ASSERT_EQ(box.left, 150);
    ASSERT_EQ(box.right, 850);
    EXPECT_EQ(box.top, 50);
    EXPECT_EQ(box.bottom, 450);
    EXPECT_DOUBLE_EQ(PixelsPerSigma(box), 100.0);
    EXPECT_EQ(QuantileColumn(box, InverseNormalCdf(0.5)), box.left + 350);
    EXPECT_EQ(QuantileColumn(box, 1.0), box.left + 450);  // the "+1s" tick
    // UPL 5 %: q = -1.6449, column left + round(185.5) = left + 186.
    EXPECT_EQ(QuantileColumn(box, InverseNormalCdf(0.05)), box.left + 186);
    EXPECT_NEAR(PercentAtColumn(box, box.left + 350), 50.0, 1e-12);
    EXPECT_NEAR(PercentAtColumn(box, box.left + 450), 100.0 * NormalCdf(1.0), 1e-12);
    // Every pixel gives its own percentage, not one of eight.
    EXPECT_LT(PercentAtColumn(box, box.left + 351) - 50.0, 0.5);
    EXPECT_GT(PercentAtColumn(box, box.left + 351), 50.0);
    // Quantiles from limits of 0 % or 100 % lie off the plot but stay finite; cursors go to the edge.
    EXPECT_EQ(ClampCursorColumn(box, QuantileColumn(box, InverseNormalCdf(0.0))), box.left + 1);
    EXPECT_EQ(ClampCursorColumn(box, QuantileColumn(box, InverseNormalCdf(1.5))), box.right - 1);
    EXPECT_EQ(ClampCursorColumn(box, QuantileColumn(box, std::nan(""))), box.left + 350);
}

TEST(FitPlotGeometry, HeightsMapDownwardsAndAFlatRangeIsWidened) {
    const FitPlotBox box = SevenHundredWide();
    EXPECT_EQ(HeightRow(box, 10.0, -10.0, 10.0), box.top);
    EXPECT_EQ(HeightRow(box, 10.0, -10.0, -10.0), box.bottom);
    EXPECT_EQ(HeightRow(box, 10.0, -10.0, 0.0), box.top + 200);
    struct Case {
        double max, min;
        double maxAfter, minAfter;
    } cases[] = {{5, -5, 5, -5}, {2, 2, 3, 1}, {0, 0, 1, -1}, {-5, 5, 5, -5}, {INFINITY, 0, 10, -20}, {NAN, 1, 10, -20}};
    for (const Case& c : cases) {
        double max = c.max, min = c.min;
        UsablePlotRange(max, min);
        EXPECT_DOUBLE_EQ(max, c.maxAfter) << c.max << " " << c.min;
        EXPECT_DOUBLE_EQ(min, c.minAfter) << c.max << " " << c.min;
    }
}

TEST(FitPlotCursors, PlacedOnlyForIncreasingQuantilesInsideFourSigma) {
    EXPECT_TRUE(CursorQuantilesPlaceable({-1.6, -0.5, 0.5, 3.0}));
    EXPECT_FALSE(CursorQuantilesPlaceable({-1.6, -1.6, 0.5, 3.0}));
    EXPECT_FALSE(CursorQuantilesPlaceable({-4.0, -1.0, 0.5, 3.0}));
    EXPECT_FALSE(CursorQuantilesPlaceable({-1.0, 0.0, 0.5, 9.9}));
    EXPECT_FALSE(CursorQuantilesPlaceable({0.5, -1.0, 1.0, 2.0}));
}

TEST(FitPlotCursors, ADragTakesTheStrictlyNearestCursor) {
    const std::array<int, 4> cursors = {110, 120, 130, 140};
    struct Case {
        int column, cursor;
    } cases[] = {{100, 0}, {112, 0}, {118, 1}, {115, -1}, {120, -1}, {200, 3}, {136, 3}, {134, 2}, {135, -1}};
    for (const Case& c : cases) EXPECT_EQ(NearestCursor(c.column, cursors), c.cursor) << c.column;
    // Two cursors on one column: neither is strictly nearest.
    EXPECT_EQ(NearestCursor(100, {110, 110, 130, 140}), -1);
}

TEST(FitPlotTexts, ResultsAndMethods) {
    EXPECT_EQ(FormatRxqHeight(0.5, true), "0.500");
    EXPECT_EQ(FormatRxqHeight(0.0254, false), "1.000");
    EXPECT_EQ(FormatRmq(70.04), "70.0");
    EXPECT_STREQ(ProbabilityMethodText(0), "Automatic");
    EXPECT_STREQ(ProbabilityMethodText(1), "Manual");
    EXPECT_STREQ(ProbabilityMethodText(2), "Valley");
}

// Sorted heights that follow z = -s1 q on the plateau and z = -s2 q + c below the break, the two
// lines meeting at the break quantile.
struct TwoLineCurve {
    std::vector<double> heights, quantiles;
    double s1, s2, breakQ;
    TwoLineCurve(int n, double plateau, double valleys, double breakPercent)
        : s1(plateau), s2(valleys), breakQ(InverseNormalCdf(breakPercent / 100.0)) {
        const double c = (s2 - s1) * breakQ;
        for (int j = 0; j < n; ++j) {
            const double q = InverseNormalCdf((j + 1.0) / (n + 1.0));
            quantiles.push_back(q);
            heights.push_back(q < breakQ ? -s1 * q : -s2 * q + c);
        }
    }
};

TEST(ProbabilityRecalculation, ManualLimitsAreSortedAndGiveTheLinesOfTheCurve) {
    const TwoLineCurve curve(4000, 0.4, 2.5, 70.0);
    ProbabilityFitState s;
    BindProbabilityCurves(s, curve.heights, curve.heights, curve.quantiles);
    ASSERT_EQ(s.Count, 4000);
    // Typed out of order: the fit uses them sorted (plateau 10..20 %, valleys 90..95 %).
    s.UplPercent = 95;
    s.LplPercent = 10;
    s.UvlPercent = 90;
    s.LvlPercent = 20;
    EXPECT_EQ(RecalculateProbability(s, 1), 1);
    EXPECT_DOUBLE_EQ(s.UplPercent, 10);
    EXPECT_DOUBLE_EQ(s.LplPercent, 20);
    EXPECT_DOUBLE_EQ(s.UvlPercent, 90);
    EXPECT_DOUBLE_EQ(s.LvlPercent, 95);
    ASSERT_TRUE(s.FitSucceeded);
    EXPECT_EQ(s.MethodUsed, 1);
    EXPECT_NEAR(s.Rpq, curve.s1, 1e-9);
    EXPECT_NEAR(s.Rvq, curve.s2, 1e-9);
    EXPECT_NEAR(s.Rmq, 70.0, 1e-6);  // the lines cross at the break
    EXPECT_NEAR(s.UplQuantile, InverseNormalCdf(0.10), 1e-12);
}

TEST(ProbabilityRecalculation, AutomaticAndValleyFitsReportTheirMethods) {
    const TwoLineCurve curve(3000, 0.4, 2.5, 70.0);
    ProbabilityFitState s;
    BindProbabilityCurves(s, curve.heights, curve.heights, curve.quantiles);
    s.MethodUsed = 1;
    EXPECT_EQ(RecalculateProbability(s, 0), 0);
    EXPECT_EQ(s.MethodUsed, 0);
    ProbabilityFitState engine;
    BindProbabilityCurves(engine, curve.heights, curve.heights, curve.quantiles);
    FitAutomatic(engine);
    EXPECT_EQ(s.FitSucceeded, engine.FitSucceeded);
    EXPECT_DOUBLE_EQ(s.Rpq, engine.Rpq);
    EXPECT_EQ(RecalculateProbability(s, 2), 0);
    EXPECT_EQ(s.MethodUsed, 2);

    // Fewer curves than one another: the count is what all three hold.
    std::vector<double> shortProfile(curve.heights.begin(), curve.heights.begin() + 10);
    BindProbabilityCurves(s, shortProfile, curve.heights, curve.quantiles);
    EXPECT_EQ(s.Count, 10);
    BindProbabilityCurves(s, {}, curve.heights, curve.quantiles);
    EXPECT_EQ(s.Count, 0);
    EXPECT_EQ(s.SortedHeights, nullptr);
}

} // namespace
} // namespace rg
