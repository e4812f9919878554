#include "analysis/spatial/SweepingParams.h"

#include "analysis/spatial/ReferenceForms.h"
#include "platform/core/ScriptedHost.h"

#include "SpatialTestSignals.h"

#include <gtest/gtest.h>

namespace rg {
namespace {

constexpr double kSweepSpacingMM = 0.001;

TEST(SweepingParams, FastFormsMatchThePlainFormsOnRandomProfiles) {
    struct Case {
        int n;
        double windowMM;
        std::uint64_t seed;
    };
    for (const Case c : {Case{500, 0.037, 1}, Case{1200, 0.2, 2}, Case{777, 0.0105, 3}, Case{300, 0.5, 4}}) {
        SCOPED_TRACE(c.n);
        const auto z = test::RandomProfile(c.n, c.seed);
        double fast = 0, fastAt = 0, slow = 0, slowAt = 0;
        ASSERT_TRUE(ParamSweepingRa(z.data(), c.n, c.windowMM, kSweepSpacingMM, nullptr, &fast, &fastAt));
        ASSERT_TRUE(reference::SweepingRa(z.data(), c.n, c.windowMM, kSweepSpacingMM, &slow, &slowAt));
        EXPECT_NEAR(fast, slow, 1e-12 * slow);
        EXPECT_DOUBLE_EQ(fastAt, slowAt);
        // Rpm7 over seven sampling lengths of a seventh of the window.
        ASSERT_TRUE(ParamSweepingRpm(z.data(), c.n, 7, c.windowMM / 7, kSweepSpacingMM, nullptr, &fast, &fastAt));
        ASSERT_TRUE(reference::SweepingRpm(z.data(), c.n, 7, c.windowMM / 7, kSweepSpacingMM, &slow, &slowAt));
        EXPECT_EQ(fast, slow);  // the sliding maximum is exact
        EXPECT_EQ(fastAt, slowAt);
    }
}

TEST(SweepingParams, RaFindsTheBurstCentre) {
    // Zero profile with a burst of 10 periods (200 points) centred at point 1100; window 0.2 mm.
    std::vector<double> z(3000, 0.0);
    const auto burst = test::Sine(200, 2.0, 20.0);
    std::copy(burst.begin(), burst.end(), z.begin() + 1000);
    double ra = 0, at = 0;
    ASSERT_TRUE(ParamSweepingRa(z.data(), 3000, 0.2, kSweepSpacingMM, nullptr, &ra, &at));
    // Mean |sin| of 20 samples per period: cot(π / 20) / 10.
    EXPECT_NEAR(ra, 2.0 / std::tan(test::kPi / 20.0) / 10.0, 1e-12);
    EXPECT_NEAR(at, 1.1, 0.011);  // within the burst's own periodicity
}

TEST(SweepingParams, EdgeCases) {
    std::vector<double> zero(100, 0.0);
    double v = -1, at = -1;
    // Zero everywhere: 0 at half a window, true.
    ASSERT_TRUE(ParamSweepingRa(zero.data(), 100, 0.02, kSweepSpacingMM, nullptr, &v, &at));
    EXPECT_EQ(v, 0.0);
    EXPECT_DOUBLE_EQ(at, 0.01);
    // A window longer than the profile evaluates the whole profile once.
    const auto z = test::RandomProfile(100, 9);
    double whole = 0, wholeAt = 0;
    ASSERT_TRUE(ParamSweepingRa(z.data(), 100, 1.0, kSweepSpacingMM, nullptr, &whole, &wholeAt));
    double sum = 0;
    for (double h : z) sum += std::fabs(h);
    EXPECT_NEAR(whole, sum / 100, 1e-12);
    EXPECT_DOUBLE_EQ(wholeAt, 0.05);
    // No window: false, outputs untouched.
    v = 7.0;
    at = 8.0;
    EXPECT_FALSE(ParamSweepingRa(z.data(), 100, 0.0004, kSweepSpacingMM, nullptr, &v, &at));
    EXPECT_FALSE(ParamSweepingRpm(z.data(), 0, 7, 0.01, kSweepSpacingMM, nullptr, &v, &at));
    EXPECT_EQ(v, 7.0);
    EXPECT_EQ(at, 8.0);
}

TEST(SweepingParams, ProgressMovesInGrowingWholePercentWithoutBeingCancellable) {
    ScriptedHost host;
    host.cancelProgressAfterPumps = 0;  // would cancel at once if the sweep pumped
    const auto z = test::RandomProfile(5000, 5);
    double v = 0, at = 0;
    ASSERT_TRUE(ParamSweepingRpm(z.data(), 5000, 7, 0.01, kSweepSpacingMM, &host, &v, &at));
    EXPECT_EQ(host.progressWindowsOpened, 1);
    ASSERT_FALSE(host.progressPositions.empty());
    EXPECT_EQ(host.progressPositions.back(), 100);
    for (size_t i = 1; i < host.progressPositions.size(); ++i)
        EXPECT_GT(host.progressPositions[i], host.progressPositions[i - 1]);
}

} // namespace
} // namespace rg
