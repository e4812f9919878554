#include "analysis/spatial/SamplingLengthParams.h"

#include "SpatialTestSignals.h"

#include <gtest/gtest.h>

namespace rg {
namespace {

using test::Sine;

// Spacing 1 µm, sampling length 0.08 mm = 80 points holding four whole periods of 20 points,
// sampled on the crests (phase π/2 puts a crest at point 0 and every 20 points).
constexpr double kPerLengthSpacingMM = 0.001;
constexpr double kPerLengthSamplingMM = 0.08;

TEST(SamplingLengthParams, SineWithWholePeriodsGivesClosedForms) {
    const double a = 1.5;
    const auto z = Sine(80 * 5, a, 20.0, test::kPi / 2.0);
    double v = 0.0;
    int count = 0;
    ASSERT_TRUE(ParamMeanRz(z.data(), 400, kPerLengthSamplingMM, kPerLengthSpacingMM, &v, &count));
    EXPECT_NEAR(v, 2 * a, 1e-12);
    EXPECT_EQ(count, 5);
    ASSERT_TRUE(ParamMaxRz(z.data(), 400, kPerLengthSamplingMM, kPerLengthSpacingMM, &v));
    EXPECT_NEAR(v, 2 * a, 1e-12);
    ASSERT_TRUE(ParamMeanPeakHeight(z.data(), 400, kPerLengthSamplingMM, kPerLengthSpacingMM, &v, &count));
    EXPECT_NEAR(v, a, 1e-12);
    ASSERT_TRUE(ParamMeanValleyDepth(z.data(), 400, kPerLengthSamplingMM, kPerLengthSpacingMM, &v, &count));
    EXPECT_NEAR(v, a, 1e-12);
    ASSERT_TRUE(ParamRzJis(z.data(), 400, kPerLengthSamplingMM, kPerLengthSpacingMM, &v, &count));
    EXPECT_NEAR(v, 2 * a, 1e-12);
    EXPECT_EQ(count, 5);
    ASSERT_TRUE(ParamR3z(z.data(), 400, kPerLengthSamplingMM, kPerLengthSpacingMM, &v, &count));
    EXPECT_NEAR(v, 2 * a, 1e-12);
}

TEST(SamplingLengthParams, ExactMultipleOfTheSpacingIsNotLostToRounding) {
    // 0.08 / 0.00001 is 7999.999... in binary; the sampling length still holds 8000 points, so
    // a profile of exactly 8000 points is one whole sampling length.
    std::vector<double> z(8000, 0.0);
    z[7999] = 1.0;
    double v = 0.0;
    int count = 0;
    ASSERT_TRUE(ParamMeanRz(z.data(), 8000, 0.08, 0.00001, &v, &count));
    EXPECT_EQ(count, 1);
    EXPECT_DOUBLE_EQ(v, 1.0);  // the last point belongs to the sampling length
}

TEST(SamplingLengthParams, PointsAfterTheLastWholeSamplingLengthAreIgnored) {
    // 2.5 sampling lengths: the last half holds a spike that must not count.
    auto z = Sine(200, 1.0, 20.0, test::kPi / 2.0);
    z[190] = 50.0;
    double v = 0.0;
    int count = 0;
    ASSERT_TRUE(ParamMaxRz(z.data(), 200, kPerLengthSamplingMM, kPerLengthSpacingMM, &v));
    EXPECT_NEAR(v, 2.0, 1e-12);
    ASSERT_TRUE(ParamMeanRz(z.data(), 200, kPerLengthSamplingMM, kPerLengthSpacingMM, &v, &count));
    EXPECT_EQ(count, 2);
}

TEST(SamplingLengthParams, TooShortSamplingLengthFailsEveryRoutine) {
    const auto z = Sine(100, 1.0, 20.0);
    double v = 1.0;
    int count = 7;
    const double tiny = 0.0015;  // 1.5 spacings
    EXPECT_FALSE(ParamMeanRz(z.data(), 100, tiny, kPerLengthSpacingMM, &v, &count));
    EXPECT_EQ(v, 0.0);
    EXPECT_EQ(count, 0);
    EXPECT_FALSE(ParamMaxRz(z.data(), 100, tiny, kPerLengthSpacingMM, &v));
    EXPECT_FALSE(ParamMeanPeakHeight(z.data(), 100, tiny, kPerLengthSpacingMM, &v, &count));
    EXPECT_FALSE(ParamMeanValleyDepth(z.data(), 100, tiny, kPerLengthSpacingMM, &v, &count));
    EXPECT_FALSE(ParamRzJis(z.data(), 100, tiny, kPerLengthSpacingMM, &v, &count));
    EXPECT_FALSE(ParamR3z(z.data(), 100, tiny, kPerLengthSpacingMM, &v, &count));
}

TEST(SamplingLengthParams, RzJisAveragesTheSmallerNumberOfPeaksAndValleys) {
    // One sampling length of 40 points: three runs above zero (2, 4, 6) and seven below
    // (-1 .. -7). f = 3: (2 + 4 + 6 + 7 + 6 + 5) / 3.
    std::vector<double> z = {-1.0, 0.0, -2.0, 0.0, -3.0, 0.0, -4.0, 0.0, 2.0, -5.0, 4.0, -6.0, 6.0, -7.0};
    z.resize(40, -0.1);  // the seventh valley run lasts to the end
    double v = 0.0;
    int count = 0;
    ASSERT_TRUE(ParamRzJis(z.data(), 40, 0.04, kPerLengthSpacingMM, &v, &count));
    EXPECT_EQ(count, 1);
    EXPECT_NEAR(v, (2.0 + 4.0 + 6.0 + 7.0 + 6.0 + 5.0) / 3.0, 1e-12);
}

TEST(SamplingLengthParams, RzJisWithoutBothRunsIsZeroAndValid) {
    std::vector<double> z(100, 1.0);
    double v = 5.0;
    int count = 5;
    EXPECT_TRUE(ParamRzJis(z.data(), 100, kPerLengthSamplingMM, kPerLengthSpacingMM, &v, &count));
    EXPECT_EQ(v, 0.0);
    EXPECT_EQ(count, 0);
}

TEST(SamplingLengthParams, R3zFailsWithTwoValleysPerSamplingLength) {
    // Two periods per sampling length: two local valleys each.
    const auto z = Sine(160, 1.0, 40.0, test::kPi / 2.0);
    double v = 0.0;
    int count = 0;
    EXPECT_FALSE(ParamR3z(z.data(), 160, kPerLengthSamplingMM, kPerLengthSpacingMM, &v, &count));
    EXPECT_EQ(count, 0);
}

TEST(SamplingLengthParams, RziStoresAtMostTheCapacityButAveragesAll) {
    // 150 sampling lengths of 10 points, the k-th with range k + 1; room for 102 values.
    std::vector<double> z(1500, 0.0);
    for (int k = 0; k < 150; ++k) z[k * 10 + 3] = k + 1.0;
    std::vector<double> values(103, -1.0);
    double v = 0.0;
    int count = 0, stored = 0;
    ASSERT_TRUE(ParamRzPerSamplingLength(z.data(), 1500, 0.01, kPerLengthSpacingMM, &v, &count, values.data(), 102, &stored));
    EXPECT_EQ(count, 150);
    EXPECT_EQ(stored, 102);
    EXPECT_NEAR(v, 75.5, 1e-12);
    EXPECT_EQ(values[0], 1.0);
    EXPECT_EQ(values[101], 102.0);
    EXPECT_EQ(values[102], -1.0);  // nothing written past the room
}

TEST(SamplingLengthParams, RunCollectorsSplitAtZeroAndAtTheEnd) {
    const double z[] = {1.0, 3.0, 0.0, -2.0, -1.0, 2.0, -4.0, 5.0};
    std::vector<double> peaks, depths;
    ASSERT_EQ(CollectRunPeakHeights(z, 8, peaks), 3);
    EXPECT_EQ(peaks, (std::vector<double>{3.0, 2.0, 5.0}));
    ASSERT_EQ(CollectRunValleyDepths(z, 8, depths), 2);
    EXPECT_EQ(depths, (std::vector<double>{2.0, 4.0}));
    SortDescending(peaks.data(), 3);
    EXPECT_EQ(peaks, (std::vector<double>{5.0, 3.0, 2.0}));
}

} // namespace
} // namespace rg
