#include "analysis/params/CountParams.h"
#include "analysis/params/PlateauBandRatio.h"

#include "TestSignals.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace rg {
namespace {

TEST(CountParams, CrossingsAndPeaksOfASine) {
    // Ten periods of 1000 points at 1 um (1 mm wavelength), a quarter sample after zero so that
    // no height lies exactly on the level.
    const auto rising = test::Sine(2.0, 1000, 10, 0.25);
    const auto fromTrough = test::Sine(2.0, 1000, 10, -250.0);  // starts at the trough
    const int n = static_cast<int>(rising.size());
    struct Case {
        std::string name;
        const std::vector<double>* z;
        double hsc, vc, peaks;
    };
    // Rising from 0 the first crest is reached before the profile rose through -0.5 um, so the
    // first period gives no peak.
    for (const Case& c : {Case{"rising", &rising, 10, 10, 9}, Case{"trough", &fromTrough, 10, 11, 10}}) {
        SCOPED_TRACE(c.name);
        double v;
        ASSERT_TRUE(CountUpCrossings(c.z->data(), n, 0.0, v));
        EXPECT_EQ(v, c.hsc);
        ASSERT_TRUE(CountValleysBelowLevel(c.z->data(), n, 0.0, v));
        EXPECT_EQ(v, c.vc);
        EXPECT_EQ(ValleyCountBelowLevel(c.z->data(), n, 0.0), c.vc);
        ASSERT_TRUE(ParamPeakCount(c.z->data(), n, 0.001, 1.0, v));
        EXPECT_NEAR(v, c.peaks / ((n - 1) * 0.001) * 10.0, 1e-12);
        // Above the crests nothing crosses.
        ASSERT_TRUE(CountUpCrossings(c.z->data(), n, 2.5, v));
        EXPECT_EQ(v, 0.0);
    }
}

TEST(CountParams, CrossingRulesAtTheLevel) {
    const std::vector<double> z = {1, -1, 1, -1, 0, -1};
    double v;
    ASSERT_TRUE(CountUpCrossings(z.data(), 6, 0.0, v));
    EXPECT_EQ(v, 3.0);  // the start, -1 -> 1 and -1 -> 0 (reaching the level counts)
    ASSERT_TRUE(CountUpCrossings(z.data(), 3, 0.0, v));
    EXPECT_EQ(v, 2.0);
    // Starts above, then crosses upward twice: 3 high spots.
    const std::vector<double> hsc = {1, -1, 1, -1, 1};
    ASSERT_TRUE(CountUpCrossings(hsc.data(), 5, 0.0, v));
    EXPECT_EQ(v, 3.0);
    const std::vector<double> valleys = {-1, 1, 0, 1, -1};
    ASSERT_TRUE(CountValleysBelowLevel(valleys.data(), 5, 0.0, v));
    EXPECT_EQ(v, 3.0);  // starts below, 1 -> 0, 1 -> -1
    EXPECT_FALSE(CountUpCrossings(z.data(), 0, 0.0, v));
    EXPECT_FALSE(CountValleysBelowLevel(z.data(), 0, 0.0, v));
    EXPECT_EQ(CountInBand(valleys.data(), 5, 1.0, 0.0), 3);  // both limits included
}

TEST(CountParams, PeakCountEdges) {
    const std::vector<double> one = {5.0};
    double v = 9;
    EXPECT_TRUE(ParamPeakCount(one.data(), 1, 0.001, 1.0, v));
    EXPECT_EQ(v, 0.0);
    EXPECT_FALSE(ParamPeakCount(one.data(), 1, 0.0, 1.0, v));
}

std::vector<double> Quantised(std::vector<double> z, double step) {
    for (auto& v : z) v = std::round(v / step) * step;
    return z;
}

TEST(PlateauBandRatio, FastFormMatchesTheBandWalk) {
    auto twoProcess = test::Gaussian(20000, 0.3, 7);
    const auto valleys = test::Gaussian(5000, 1.5, 8);
    for (size_t i = 0; i < valleys.size(); ++i) twoProcess[i * 4] = valleys[i] - 2.0;
    const std::vector<std::vector<double>> inputs = {
        test::Sine(2.0, 1000, 5), test::Gaussian(30000, 1.0, 3), Quantised(test::Gaussian(30000, 1.0, 4), 0.01),
        Quantised(test::Gaussian(30000, 0.05, 5), 0.001), twoProcess, std::vector<double>(300, 0.0)};
    std::vector<double> work;
    for (size_t k = 0; k < inputs.size(); ++k) {
        SCOPED_TRACE(k);
        const int n = static_cast<int>(inputs[k].size());
        double fast, literal;
        ASSERT_TRUE(ParamTwiByBandWalk(inputs[k].data(), n, literal));
        ASSERT_TRUE(ParamTwi(inputs[k].data(), n, fast, &work));
        EXPECT_EQ(fast, literal);
    }
}

TEST(PlateauBandRatio, HandBuiltPlateau) {
    // 60 plateau heights in 1.012 .. 1.042 (the modal 0.1 um bin), 5 peaks at 1.5 and 35 valleys at
    // -2. The walk starts at the highest height (the start height 3.6 is capped) and the first band
    // holding the whole plateau is [1.01, 1.11]; 65 heights lie at or above 1.01.
    std::vector<double> z;
    for (int i = 0; i < 15; ++i)
        for (double h : {1.012, 1.022, 1.032, 1.042}) z.push_back(h);
    for (int i = 0; i < 5; ++i) z.push_back(1.5);
    for (int i = 0; i < 35; ++i) z.push_back(-2.0);
    double v;
    ASSERT_TRUE(ParamTwi(z.data(), static_cast<int>(z.size()), v));
    EXPECT_DOUBLE_EQ(v, 65.0);
    ASSERT_TRUE(ParamTwiByBandWalk(z.data(), static_cast<int>(z.size()), v));
    EXPECT_DOUBLE_EQ(v, 65.0);
}

TEST(PlateauBandRatio, RefusesUnusableHeights) {
    double v = 5;
    const std::vector<double> wide = {1e12, -1e12, 0.0};
    EXPECT_FALSE(ParamTwi(wide.data(), 3, v));
    EXPECT_EQ(v, 0.0);
    const std::vector<double> nan = {0.0, std::nan(""), 1.0};
    EXPECT_FALSE(ParamTwi(nan.data(), 3, v));
    EXPECT_FALSE(ParamTwiByBandWalk(nan.data(), 3, v));
    const std::vector<double> inf = {0.0, INFINITY, 1.0};
    EXPECT_FALSE(ParamTwi(inf.data(), 3, v));
    EXPECT_FALSE(ParamTwi(nan.data(), 0, v));
    const std::vector<double> flat(40, 0.25);
    ASSERT_TRUE(ParamTwi(flat.data(), 40, v));
    EXPECT_EQ(v, 100.0);
}

} // namespace
} // namespace rg
