/*
 * Checks the slope parameters, in angles and moments, on straight lines, sines and random
 * profiles. The tests compare the long-profile angle routine bit for bit with the local slopes it
 * derives from. They also pin down how many points each routine needs. Every routine takes the
 * spacing in µm, here 0.5.
 */
#include "analysis/spatial/SlopeParams.h"

#include "SpatialTestSignals.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace rg {
namespace {

constexpr double kSlopeSpacingUM = 0.5;

// Converts a local slope to its angle in degrees by atan.
double Degrees(double slope) { return std::atan(slope) * 180.0 / test::kPi; }

std::vector<double> Line(int n, double slopePerUM) {
    std::vector<double> z(static_cast<size_t>(n));
    // Heights rise by slopePerUM for each µm of x, so the local slope is slopePerUM everywhere.
    for (int i = 0; i < n; ++i) z[i] = slopePerUM * i * kSlopeSpacingUM;
    return z;
}

TEST(SlopeParams, StraightLines) {
    struct Case {
        double slope;
        double skewness;
    };
    // Every angle of a line is the same, so the mean and median keep its sign, and the RMS angle
    // drops it. The skewness expected here is the sign of the slope, or 0 when the line is flat.
    for (const Case c : {Case{0.05, 1.0}, Case{-0.2, -1.0}, Case{0.0, 0.0}}) {
        SCOPED_TRACE(c.slope);
        const auto z = Line(60, c.slope);
        double v = 0;
        ASSERT_TRUE(ParamRmsSlopeAngle(z.data(), 60, kSlopeSpacingUM, &v));
        EXPECT_NEAR(v, std::fabs(Degrees(c.slope)), 1e-9);
        ASSERT_TRUE(ParamMeanSlopeAngle(z.data(), 60, kSlopeSpacingUM, &v));
        EXPECT_NEAR(v, Degrees(c.slope), 1e-9);
        ASSERT_TRUE(ParamMedianSlopeAngle(z.data(), 60, kSlopeSpacingUM, &v));
        EXPECT_NEAR(v, Degrees(c.slope), 1e-9);
        ASSERT_TRUE(ParamSlopeAngleSkewness(z.data(), 60, kSlopeSpacingUM, &v));
        EXPECT_NEAR(v, c.skewness, 1e-9);
        ASSERT_TRUE(ParamSecondMoment(z.data(), 60, kSlopeSpacingUM, &v));
        EXPECT_NEAR(v, c.slope * c.slope, 1e-12);
        ASSERT_TRUE(ParamFourthMoment(z.data(), 60, kSlopeSpacingUM, &v));
        EXPECT_NEAR(v, 0.0, 1e-12);
    }
}

// A long profile's angles are computed in parts at once: every angle is the one of its own local
// slope, bit for bit, at the parts' borders too.
TEST(SlopeParams, AnglesOfALongProfileAreThoseOfTheirLocalSlopes) {
    const int n = 200003;
    std::vector<double> z(static_cast<size_t>(n));
    // The i % 17 term adds a small sawtooth so neighbouring slopes differ irregularly.
    for (int i = 0; i < n; ++i) z[i] = std::sin(i * 0.013) + 0.3 * std::cos(i * 0.37) + 1e-3 * (i % 17);
    // n points give n − 6 slopes, as the 100-point test below counts 94.
    std::vector<double> slopes(static_cast<size_t>(n - 6)), angles(static_cast<size_t>(n - 6));
    ASSERT_TRUE(LocalSlopes(z.data(), n, kSlopeSpacingUM, slopes.data()));
    ASSERT_TRUE(SlopeAngles(z.data(), n, kSlopeSpacingUM, angles.data()));
    int differing = 0;
    // The comparison is exact, not within a tolerance.
    for (int i = 0; i < n - 6; ++i) differing += angles[i] == Degrees(slopes[i]) ? 0 : 1;
    EXPECT_EQ(differing, 0);
}

TEST(SlopeParams, SineMomentsAndRmsAngle) {
    // Period 100 points (50 µm), amplitude 0.08 µm: A k = 0.01. The slope points cover whole periods.
    const double a = 0.08, k = 2.0 * test::kPi / (100 * kSlopeSpacingUM);
    // Six extra points leave 300 slopes, three whole periods, so the mean of cos² is exactly 1/2.
    const auto z2 = test::Sine(6 + 300, a, 100.0);
    double v = 0;
    ASSERT_TRUE(ParamSecondMoment(z2.data(), 306, kSlopeSpacingUM, &v));
    EXPECT_NEAR(v, (a * k) * (a * k) / 2.0, 1e-9 * v);
    ASSERT_TRUE(ParamRmsSlopeAngle(z2.data(), 306, kSlopeSpacingUM, &v));
    // The degree angle is only close to 180/π × slope, because atan bends it slightly even at
    // slopes near 0.014, hence the looser tolerance.
    EXPECT_NEAR(v, 180.0 / test::kPi * a * k / std::sqrt(2.0), 1e-4 * v);
    ASSERT_TRUE(ParamMeanSlopeAngle(z2.data(), 306, kSlopeSpacingUM, &v));
    EXPECT_NEAR(v, 0.0, 1e-12);
    // The fourth moment needs twelve extra points, so 312 points give 300 values, again three
    // periods.
    const auto z4 = test::Sine(12 + 300, a, 100.0);
    ASSERT_TRUE(ParamFourthMoment(z4.data(), 312, kSlopeSpacingUM, &v));
    EXPECT_NEAR(v, (a * k * k) * (a * k * k) / 2.0, 1e-8 * v);
}

TEST(SlopeParams, MedianIsTheUpperMiddleOfTheSortedAngles) {
    // 100 points: 94 angles, the median is element 47 of the ascending order.
    const auto z = test::RandomProfile(100, 41);
    std::vector<double> slopes(94);
    ASSERT_TRUE(LocalSlopes(z.data(), 100, kSlopeSpacingUM, slopes.data()));
    std::vector<double> angles;
    for (double s : slopes) angles.push_back(Degrees(s));
    std::sort(angles.begin(), angles.end());
    double v = 0;
    ASSERT_TRUE(ParamMedianSlopeAngle(z.data(), 100, kSlopeSpacingUM, &v));
    // Exact equality: the median is one of the angles, not an average of the two middle ones, 46
    // and 47.
    EXPECT_EQ(v, angles[47]);
}

TEST(SlopeParams, ShortProfiles) {
    const auto z = test::RandomProfile(13, 42);
    double v = 0;
    // Nine points give three slopes: everything but the fourth moment.
    EXPECT_TRUE(ParamRmsSlopeAngle(z.data(), 9, kSlopeSpacingUM, &v));
    EXPECT_TRUE(ParamSecondMoment(z.data(), 9, kSlopeSpacingUM, &v));
    // A failing routine resets its output to zero.
    EXPECT_FALSE(ParamFourthMoment(z.data(), 9, kSlopeSpacingUM, &v));
    EXPECT_EQ(v, 0.0);
    EXPECT_FALSE(ParamMeanSlopeAngle(z.data(), 8, kSlopeSpacingUM, &v));
    EXPECT_FALSE(ParamFourthMoment(z.data(), 12, kSlopeSpacingUM, &v));
    // Twelve points are one too few for the fourth moment, and thirteen are the fewest that pass.
    EXPECT_TRUE(ParamFourthMoment(z.data(), 13, kSlopeSpacingUM, &v));
}

} // namespace
} // namespace rg
