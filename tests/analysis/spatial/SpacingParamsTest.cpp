#include "analysis/spatial/SpacingParams.h"

#include "analysis/kernels/KernelWorkspace.h"

#include "analysis/spatial/ReferenceForms.h"

#include "SpatialTestSignals.h"

#include <gtest/gtest.h>

namespace rg {
namespace {

TEST(SpacingParams, MeanPeakSpacingOfASineIsItsWavelength) {
    const auto z = test::Sine(1000, 1.0, 40.0, 0.3);  // no sample exactly at zero
    double v = 0;
    ASSERT_TRUE(ParamMeanPeakSpacing(z.data(), 1000, 0.002, &v));
    EXPECT_NEAR(v, 40 * 0.002, 1e-12);
}

TEST(SpacingParams, MeanPeakSpacingNeedsTwoCompleteRuns) {
    std::vector<double> z = {-1, 1, 2, 1, -1, -2};
    double v = 5;
    EXPECT_FALSE(ParamMeanPeakSpacing(z.data(), 6, 0.001, &v));
    EXPECT_EQ(v, 0.0);
    z.insert(z.end(), {3, -1});
    ASSERT_TRUE(ParamMeanPeakSpacing(z.data(), 8, 0.001, &v));
    EXPECT_NEAR(v, (6 - 2) * 0.001, 1e-15);
    EXPECT_EQ(IndexOfMaximum(z.data(), 0, 7), 6);
}

TEST(SpacingParams, CorrelationLengthOfASine) {
    // acf of a sine is 100 cos(2π L / P): the crossing of 37 % lies at acos(0.37) / 2π periods.
    // P = 200 is found by the direct sums, P = 1000 beyond them by the FFT.
    for (const int period : {200, 1000}) {
        SCOPED_TRACE(period);
        const int n = period * 8;
        const auto z = test::Sine(n, 2.0, period);
        double v = 0, ref = 0;
        ASSERT_TRUE(ParamCorrelationLength(z.data(), n, 0.5, 37.0, &v));
        ASSERT_TRUE(reference::CorrelationLength(z.data(), n, 0.5, 37.0, &ref));
        EXPECT_NEAR(v, ref, 1e-9 * ref);
        // The closed form holds for the infinite sine; the finite sums bend it by a percent or two.
        EXPECT_NEAR(v, 0.5 * std::acos(0.37) / (2 * test::kPi) * period, 0.025 * v);
    }
}

TEST(SpacingParams, CorrelationLengthMatchesThePlainFormOnRandomProfiles) {
    for (const std::uint64_t seed : {51u, 52u, 53u}) {
        const auto z = test::RandomProfile(3000, seed);  // a random walk stays correlated long
        double v = 0, ref = 0;
        const bool fast = ParamCorrelationLength(z.data(), 3000, 1.0, 37.0, &v);
        const bool slow = reference::CorrelationLength(z.data(), 3000, 1.0, 37.0, &ref);
        ASSERT_EQ(fast, slow);
        EXPECT_NEAR(v, ref, 1e-9 * std::fabs(ref));
    }
}

// Crossings among the directly summed lags, at the first lag, inside and at the ends of the runs
// of lags summed side by side, and at the last direct lag: the plain form's value to the last bit.
TEST(SpacingParams, CorrelationLengthWithinTheDirectLagsIsThePlainFormExactly) {
    for (const double period : {4.0, 9.0, 40.0, 80.0, 84.0, 90.0, 170.0, 250.0, 330.0, 337.0}) {
        const int n = 5001;
        auto z = test::Sine(n, 1.0, period, 0.3);
        test::SeededNoise noise(static_cast<std::uint64_t>(period * 10));
        for (double& h : z) h += 0.02 * noise.Next();
        double fast = 0, slow = 0;
        ASSERT_TRUE(ParamCorrelationLength(z.data(), n, 0.5, 37.0, &fast)) << period;
        ASSERT_TRUE(reference::CorrelationLength(z.data(), n, 0.5, 37.0, &slow)) << period;
        EXPECT_EQ(fast, slow) << period;
    }
}

// Crossings beyond the directly summed lags are located on the transform's autocorrelation but
// interpolated between direct sums: the value is the plain form's to the last bit, at lengths the
// transform takes as they are and at lengths with a large prime factor, with one workspace
// serving every length in turn.
TEST(SpacingParams, CorrelationLengthBeyondTheDirectLagsIsThePlainFormExactly) {
    KernelWorkspace ws;
    for (const int n : {20000, 19997, 12345, 20000}) {
        for (const int period : {600, 3000}) {
            auto z = test::Sine(n, 1.0, period, 0.2);
            test::SeededNoise noise(n + period);
            for (double& h : z) h += 0.05 * noise.Next();
            double fast = 0, slow = 0;
            ASSERT_TRUE(ParamCorrelationLength(z.data(), n, 0.25, 37.0, &fast, &ws)) << n << ' ' << period;
            ASSERT_TRUE(reference::CorrelationLength(z.data(), n, 0.25, 37.0, &slow));
            EXPECT_EQ(fast, slow) << n << ' ' << period;
            EXPECT_GT(fast, 64 * 0.25);
        }
    }
    // A sine too long to decorrelate within n/4 lags: no crossing, whatever the transform says.
    const auto slow = test::Sine(8000, 1.0, 40000, 0.5);
    double v = 1;
    EXPECT_FALSE(ParamCorrelationLength(slow.data(), 8000, 1.0, 37.0, &v, &ws));
    EXPECT_EQ(v, 0.0);
}

TEST(SpacingParams, CorrelationLengthEdgeCases) {
    test::SeededNoise noise(61);
    std::vector<double> white(4000);
    for (double& h : white) h = noise.Next();
    double v = 0;
    ASSERT_TRUE(ParamCorrelationLength(white.data(), 4000, 0.7, 37.0, &v));
    EXPECT_GT(v, 0.0);
    EXPECT_LT(v, 0.7);
    EXPECT_FALSE(ParamCorrelationLength(white.data(), 3, 0.7, 37.0, &v));
    std::vector<double> zero(100, 0.0);
    EXPECT_FALSE(ParamCorrelationLength(zero.data(), 100, 0.7, 37.0, &v));
    // A constant profile never decorrelates.
    std::vector<double> flat(100, 1.0);
    EXPECT_FALSE(ParamCorrelationLength(flat.data(), 100, 0.7, 37.0, &v));
}

// The amplitude spectrum by a naive DFT, as the kernels' routine defines it.
bool NaiveSpectrum(const double* z, int n, std::vector<double>& amplitudes, int* transformLength) {
    if (n < 5) return false;
    amplitudes.assign(static_cast<size_t>(n / 2 + 1), 0.0);
    for (int k = 0; k <= n / 2; ++k) {
        double re = 0, im = 0;
        for (int j = 0; j < n; ++j) {
            re += z[j] * std::cos(2 * test::kPi * j * k / n);
            im -= z[j] * std::sin(2 * test::kPi * j * k / n);
        }
        const double mag = std::hypot(re, im);
        amplitudes[k] = k == 0 ? re / n : (k == n / 2 ? (n % 2 ? 2.0 : std::sqrt(2.0)) : 2.0) * mag / n;
    }
    *transformLength = n;
    return true;
}

TEST(SpacingParams, DominantWavelengthTakesTheLargestLine) {
    // 7 periods in 280 points at 0.5 µm: wavelength 280 × 0.5 / 7 µm = 0.02 mm.
    const auto z = test::Sine(280, 1.0, 40.0);
    double v = 0;
    ASSERT_TRUE(ParamDominantWavelength(z.data(), 280, 0.5, NaiveSpectrum, &v));
    EXPECT_NEAR(v, 0.02, 1e-12);
    // A large mean makes line 0 the largest: the whole transform length.
    std::vector<double> lifted(z);
    for (double& h : lifted) h += 5.0;
    ASSERT_TRUE(ParamDominantWavelength(lifted.data(), 280, 0.5, NaiveSpectrum, &v));
    EXPECT_NEAR(v, 0.14, 1e-12);
    // The kernels' spectrum gives the same line.
    ASSERT_TRUE(ParamDominantWavelength(z.data(), 280, 0.5, &v));
    EXPECT_NEAR(v, 0.02, 1e-12);
    // A spectrum that fails, or none at all.
    EXPECT_FALSE(ParamDominantWavelength(z.data(), 4, 0.5, NaiveSpectrum, &v));
    EXPECT_FALSE(ParamDominantWavelength(z.data(), 280, 0.5, AmplitudeSpectrumFunction{}, &v));
    EXPECT_FALSE(ParamDominantWavelength(z.data(), 4, 0.5, &v));
}

} // namespace
} // namespace rg
