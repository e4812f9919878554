/*
 * Checks the profile element search and the mean element width and height parameters built on it,
 * on sines whose elements are known, on troughs cut by small blips and on profiles with no
 * element. The tests also cover how failures are reported and how single element halves are kept.
 * Results come back in millimetres for width, since the spacing is given in millimetres.
 */
#include "analysis/spatial/ProfileElements.h"

#include "SpatialTestSignals.h"

#include <cmath>
#include <gtest/gtest.h>

namespace rg {
namespace {

constexpr double kElementSpacingMM = 0.001;
// Sampling length of 80 points at 1 µm spacing, two whole 40-point periods.
constexpr double kElementSamplingMM = 0.08;

TEST(ProfileElements, SineElementsHaveItsPeriodAndTwiceItsAmplitude) {
    // Period 40 points, crests sampled (phase offset keeps every sample off zero).
    const auto z = test::Sine(800, 1.5, 40.0, test::kPi / 40.0);
    double width = 0, height = 0;
    ASSERT_TRUE(FindProfileElements(z.data(), 800, kElementSpacingMM, 0.0, 0.0, &width, &height));
    EXPECT_NEAR(width, 0.040, 1e-12);
    // The tolerance lets each sampled crest and trough sit π/40 of phase off its true extreme,
    // which lowers the range 2 × 1.5 by 3 (1 − cos(π/40)).
    EXPECT_NEAR(height, 3.0, 3.0 * (1 - std::cos(test::kPi / 40)) + 1e-12);
    double rsm = 0, rc = 0;
    ASSERT_TRUE(ParamMeanElementWidth(z.data(), 800, kElementSpacingMM, kElementSamplingMM, 10.0, 1.0, &rsm));
    ASSERT_TRUE(ParamMeanElementHeight(z.data(), 800, kElementSpacingMM, kElementSamplingMM, 10.0, 1.0, &rc));
    EXPECT_NEAR(rsm, 0.040, 1e-12);
    // With nothing discarded, the parameter's mean height matches the direct search to rounding.
    EXPECT_NEAR(rc, height, 1e-12);
}

TEST(ProfileElements, SmallPeaksBelowTheHeightDiscriminationDoNotSplitAValley) {
    // In every trough a blip of +0.05 µm cuts the valley in two; 10 % of Rz (about 0.2 µm)
    // discards the blip and the two valley halves merge again.
    auto z = test::Sine(800, 1.0, 40.0, test::kPi / 40.0);
    // Twenty troughs, each with one sample lifted above zero.
    for (int trough = 30; trough < 800; trough += 40) z[trough] = 0.05;
    double rsm = 0, rc = 0;
    ASSERT_TRUE(ParamMeanElementWidth(z.data(), 800, kElementSpacingMM, kElementSamplingMM, 10.0, 0.0, &rsm));
    EXPECT_NEAR(rsm, 0.040, 1e-12);
    ASSERT_TRUE(ParamMeanElementHeight(z.data(), 800, kElementSpacingMM, kElementSamplingMM, 10.0, 0.0, &rc));
    // Once the blips merge back, each element again spans the whole sine, 2 × amplitude 1.
    EXPECT_NEAR(rc, 2.0, 0.01);
    // Without discrimination the blips count as elements of their own: more, narrower elements.
    ASSERT_TRUE(ParamMeanElementWidth(z.data(), 800, kElementSpacingMM, kElementSamplingMM, 0.0, 0.0, &rsm));
    EXPECT_LT(rsm, 0.030);
}

TEST(ProfileElements, NoElementGivesInfinityAndFalse) {
    struct Case {
        const char* what;
        std::vector<double> z;
        double heightLimit, widthLimit;
    };
    const auto sine = test::Sine(400, 1.0, 40.0, 0.1);
    // Either limit set too high discards every half, just as a profile that never crosses zero
    // finds none.
    const Case cases[] = {
        {"never crosses zero", std::vector<double>(400, 0.5), 0.0, 0.0},
        {"height limit above every half", sine, 5.0, 0.0},
        {"width limit longer than the profile", sine, 0.0, 401.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        double width = 0, height = 0;
        EXPECT_FALSE(FindProfileElements(c.z.data(), static_cast<int>(c.z.size()), kElementSpacingMM, c.heightLimit,
                                         c.widthLimit, &width, &height));
        EXPECT_TRUE(std::isinf(width) && width > 0);
        EXPECT_TRUE(std::isinf(height) && height > 0);
    }
}

TEST(ProfileElements, ParametersFailWithoutRz) {
    const auto z = test::Sine(400, 1.0, 40.0, 0.1);
    double v = 3;
    EXPECT_FALSE(ParamMeanElementWidth(z.data(), 1, kElementSpacingMM, kElementSamplingMM, 10.0, 1.0, &v));
    EXPECT_EQ(v, 0.0);
    // A sampling length of 1.5 spacings is too short, and the output is reset to zero on failure
    // as for the one-point profile.
    EXPECT_FALSE(ParamMeanElementHeight(z.data(), 400, kElementSpacingMM, 0.0015, 10.0, 1.0, &v));
    EXPECT_EQ(v, 0.0);
}

TEST(ProfileElements, HalvesOfZeroHeightAreNotAdded) {
    const double z[] = {0.0, 0.0, 1.0, -2.0};
    std::vector<ProfileElementHalf> halves;
    // Indices 0 to 1 hold only zeros, so the half has no height.
    AddProfileElementHalf(halves, 0, 1, z);
    EXPECT_TRUE(halves.empty());
    AddProfileElementHalf(halves, 1, 3, z);
    ASSERT_EQ(halves.size(), 1u);
    EXPECT_EQ(halves[0].height, 2.0);
    EXPECT_EQ(halves[0].peak, 0);
    // The width 3.0 counts the three samples 1 to 3. The height 2.0 is the largest magnitude, −2
    // at index 3, not the peak value 1.
    EXPECT_EQ(halves[0].width, 3.0);
}

} // namespace
} // namespace rg
