#include "analysis/spatial/WindowedWaviness.h"

#include "analysis/spatial/ReferenceForms.h"

#include "SpatialTestSignals.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace rg {
namespace {

constexpr double kWindowSpacingMM = 0.001;

double Minutes(double slope) { return std::atan(slope) * 180.0 / test::kPi * 60.0; }

TEST(WindowedWaviness, FastWsegAndLocalSlopeMatchThePlainForms) {
    struct Case {
        int n;
        double windowMM;
        std::uint64_t seed;
        double noise;
    };
    for (const Case c : {Case{400, 0.05, 11, 0.3}, Case{1000, 0.013, 12, 2.0}, Case{257, 0.1, 13, 0.0},
                         Case{900, 0.3, 14, 0.5}, Case{64, 1.0, 15, 1.0}, Case{50, 0.003, 16, 1.0}}) {
        SCOPED_TRACE(c.n);
        const auto z = test::RandomProfile(c.n, c.seed, c.noise);
        double fast = 0, fastAt = 0, slow = 0, slowAt = 0;
        ASSERT_TRUE(ParamWseg(z.data(), c.n, kWindowSpacingMM, c.windowMM, nullptr, &fast, &fastAt));
        ASSERT_TRUE(reference::Wseg(z.data(), c.n, kWindowSpacingMM, c.windowMM, &slow, &slowAt));
        EXPECT_NEAR(fast, slow, 1e-12 * slow);
        EXPECT_DOUBLE_EQ(fastAt, slowAt);
        ASSERT_TRUE(ParamLargestLocalSlope(z.data(), c.n, kWindowSpacingMM, c.windowMM, nullptr, &fast, &fastAt));
        ASSERT_TRUE(reference::LargestLocalSlope(z.data(), c.n, kWindowSpacingMM, c.windowMM, &slow, &slowAt));
        EXPECT_NEAR(fast, slow, 1e-10 * slow);
        EXPECT_DOUBLE_EQ(fastAt, slowAt);
    }
}

TEST(WindowedWaviness, FastWsegMatchesOverManyWindowsAndBlockBoundaries) {
    // Windows from 3 points to nearly the whole profile, on profiles whose length is not a
    // multiple of the window, so the last block is partial.
    test::SeededNoise pick(77);
    for (int round = 0; round < 40; ++round) {
        const int n = 30 + static_cast<int>((pick.Next() + 1.0) * 300);
        const int w = 3 + static_cast<int>((pick.Next() + 1.0) * 0.5 * (n - 4));
        const auto z = test::RandomProfile(n, 100 + round, round % 3 == 0 ? 0.0 : 1.0);
        SCOPED_TRACE(testing::Message() << "n " << n << " w " << w);
        double fast = 0, fastAt = 0, slow = 0, slowAt = 0;
        ASSERT_TRUE(ParamWseg(z.data(), n, kWindowSpacingMM, w * kWindowSpacingMM, nullptr, &fast, &fastAt));
        ASSERT_TRUE(reference::Wseg(z.data(), n, kWindowSpacingMM, w * kWindowSpacingMM, &slow, &slowAt));
        EXPECT_NEAR(fast, slow, 1e-12 * slow);
        EXPECT_DOUBLE_EQ(fastAt, slowAt);
    }
}

// Long profiles scan their windows in parts at once: every split gives the bits of one scan,
// ties between parts included (the first widest window wins).
TEST(WindowedWaviness, WsegInPartsGivesTheResultOfOneScan) {
    struct Case {
        int n;
        int w;
        bool twins;
    };
    for (const Case c : {Case{60000, 37, false}, Case{50000, 1000, true}, Case{9001, 8000, false}, Case{4000, 3, true}}) {
        SCOPED_TRACE(testing::Message() << "n " << c.n << " w " << c.w);
        auto z = test::RandomProfile(c.n, 5, c.twins ? 0.0 : 1.0);
        if (c.twins) {
            // The same spike in two far-apart places, in different parts: equal widest windows.
            std::fill(z.begin(), z.end(), 0.0);
            z[c.n / 5] = z[c.n * 4 / 5] = 2.0;
        }
        double one = 0, oneAt = 0;
        ASSERT_TRUE(ParamWsegInParts(z.data(), c.n, kWindowSpacingMM, c.w * kWindowSpacingMM, nullptr, &one, &oneAt, 1));
        for (int parts : {2, 3, 4, 7}) {
            double v = 0, at = 0;
            ASSERT_TRUE(ParamWsegInParts(z.data(), c.n, kWindowSpacingMM, c.w * kWindowSpacingMM, nullptr, &v, &at, parts));
            EXPECT_EQ(v, one) << parts;
            EXPECT_EQ(at, oneAt) << parts;
        }
        double plain = 0, plainAt = 0;
        ASSERT_TRUE(ParamWseg(z.data(), c.n, kWindowSpacingMM, c.w * kWindowSpacingMM, nullptr, &plain, &plainAt));
        EXPECT_EQ(plain, one);
        EXPECT_EQ(plainAt, oneAt);
        if (c.twins) {
            EXPECT_LT(oneAt, c.n / 2 * kWindowSpacingMM) << "the first of equal windows";
        }
    }
}

TEST(WindowedWaviness, WsegOfASineWithAWindowOfManyWavelengthsIsAboutTwiceTheAmplitude) {
    // Window of 20 periods: the detrended window holds crest and trough; the fitted line of a
    // window that does not start on a zero tilts them apart by a few percent at most.
    const auto z = test::Sine(4000, 3.0, 100.0);
    double v = 0, at = 0, ref = 0, refAt = 0;
    ASSERT_TRUE(ParamWseg(z.data(), 4000, kWindowSpacingMM, 2.0, nullptr, &v, &at));
    ASSERT_TRUE(reference::Wseg(z.data(), 4000, kWindowSpacingMM, 2.0, &ref, &refAt));
    EXPECT_NEAR(v, ref, 1e-12 * ref);
    EXPECT_GE(v, 6.0 - 1e-9);
    EXPECT_LT(v, 6.0 * 1.05);
}

TEST(WindowedWaviness, StraightLineSlopes) {
    // z = 0.02 µm per µm: the local slope is atan(0.02); the chord from z[s] to z[s + w] over w
    // spacings gives the same slope.
    std::vector<double> z(500);
    for (int i = 0; i < 500; ++i) z[i] = 0.02 * i;
    double v = 0, at = 0;
    ASSERT_TRUE(ParamLargestLocalSlope(z.data(), 500, kWindowSpacingMM, 0.05, nullptr, &v, &at));
    EXPECT_NEAR(v, Minutes(0.02), 1e-9);
    ASSERT_TRUE(ParamLargestChordSlope(z.data(), 500, kWindowSpacingMM, 0.05, nullptr, &v, &at));
    EXPECT_NEAR(v, Minutes(0.02), 1e-9);
    // Detrending a line leaves nothing.
    ASSERT_TRUE(ParamWseg(z.data(), 500, kWindowSpacingMM, 0.05, nullptr, &v, &at));
    EXPECT_NEAR(v, 0.0, 1e-9);
}

TEST(WindowedWaviness, ChordSlopeFindsTheSteepStep) {
    std::vector<double> z(300, 0.0);
    for (int i = 150; i < 300; ++i) z[i] = 1.0;  // step between 149 and 150
    double v = 0, at = 0;
    ASSERT_TRUE(ParamLargestChordSlope(z.data(), 300, kWindowSpacingMM, 0.01, nullptr, &v, &at));
    EXPECT_NEAR(v, Minutes(1.0 / 10.0), 1e-9);
    EXPECT_DOUBLE_EQ(at, kWindowSpacingMM * (5 + 140));  // first window that spans the step
}

TEST(WindowedWaviness, WindowLimitsAndDegenerateInput) {
    const auto z = test::RandomProfile(40, 21);
    double v = 0, at = 0, ref = 0, refAt = 0;
    // A window longer than the profile becomes n - 1 points: one window.
    ASSERT_TRUE(ParamWseg(z.data(), 40, kWindowSpacingMM, 1.0, nullptr, &v, &at));
    ASSERT_TRUE(reference::Wseg(z.data(), 40, kWindowSpacingMM, 1.0, &ref, &refAt));
    EXPECT_NEAR(v, ref, 1e-12);
    // A window of fewer than two points cannot be detrended.
    EXPECT_FALSE(ParamWseg(z.data(), 40, kWindowSpacingMM, 0.001, nullptr, &v, &at));
    EXPECT_EQ(v, 0.0);
    EXPECT_EQ(at, 0.0);
    EXPECT_FALSE(ParamLargestChordSlope(z.data(), 40, kWindowSpacingMM, 0.0004, nullptr, &v, &at));
    EXPECT_FALSE(ParamWseg(z.data(), 1, kWindowSpacingMM, 0.01, nullptr, &v, &at));
    EXPECT_FALSE(ParamLargestLocalSlope(z.data(), 0, kWindowSpacingMM, 0.01, nullptr, &v, &at));
}

TEST(WindowedWaviness, WsegCountsTheFirstPointOfTheWindowAsAValley) {
    // One window of 10 points whose detrended first point is its lowest: the range runs from
    // there, not from the lowest of the other points.
    std::vector<double> z = {-5.0, 0.0, 0.3, 0.0, 0.1, 0.0, 0.2, 0.0, 0.4, 0.0, 0.0};
    std::vector<double> d(10);
    ASSERT_TRUE(RemoveLinearTrend(z.data(), 10, d.data()));
    ASSERT_EQ(std::min_element(d.begin(), d.end()) - d.begin(), 0);
    double v = 0, at = 0;
    ASSERT_TRUE(ParamWseg(z.data(), 11, kWindowSpacingMM, 0.010, nullptr, &v, &at));
    EXPECT_NEAR(v, *std::max_element(d.begin(), d.end()) - d[0], 1e-12);
    const int peak = static_cast<int>(std::max_element(d.begin(), d.end()) - d.begin());
    EXPECT_DOUBLE_EQ(at, (peak + 0) * 0.5 * kWindowSpacingMM);
}

TEST(WindowedWaviness, RemoveLinearTrendLeavesResidualsOfZeroMeanAndSlope) {
    const auto z = test::RandomProfile(50, 31);
    std::vector<double> out(50, 0.0);
    ASSERT_TRUE(RemoveLinearTrend(z.data(), 50, out.data()));
    double sum = 0, moment = 0;
    for (int i = 0; i < 50; ++i) {
        sum += out[i];
        moment += i * out[i];
    }
    EXPECT_NEAR(sum, 0.0, 1e-9);
    EXPECT_NEAR(moment, 0.0, 1e-7);
    EXPECT_FALSE(RemoveLinearTrend(z.data(), 1, out.data()));
}

} // namespace
} // namespace rg
