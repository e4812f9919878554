/*
 * Tests the robust spline mean line and its parts: RobustScale takes the upper-middle absolute
 * residual of z against a mean line times a coefficient, BiweightWeights turns residuals over that
 * scale into Tukey weights, and RobustSplineFilter repeats these with the spline filter so that
 * outliers lose their pull. The main case compares it with SolveSplineFilter on the same profile
 * with and without a deep scratch. The other tests check a constant profile, data with most
 * residuals zero, a cancel, the refusals and the progress text.
 */
#include "analysis/kernels/RobustFilter.h"

#include "analysis/kernels/SplineFilter.h"
#include "platform/core/ScriptedHost.h"

#include "KernelTestHelpers.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace rg {
namespace {

TEST(RobustScale, UpperMiddleMedianTimesTheCoefficient) {
    // With m all zero the residuals are z itself; the first n entries are used.
    const std::vector<double> z{1.0, -4.0, 2.0, 0.5, 3.0, -1.5}, m(6, 0.0);
    // |residuals| sorted: 0.5 1 1.5 2 3 4 → index 3 → 2
    EXPECT_DOUBLE_EQ(2.0 * kRobustFilterCoefficient, RobustScale(z.data(), m.data(), 6, kRobustFilterCoefficient));
    // With five points the sorted |z| are 0.5 1 2 3 4 and index n/2 = 2 gives 2; with six, index 3
    // also gives 2.
    EXPECT_DOUBLE_EQ(2.0 * 2.0, RobustScale(z.data(), m.data(), 5, 2.0));  // 0.5 1 2 3 4 → 2
}

TEST(BiweightWeights, TukeyWeightsAndTheZeroScale) {
    const std::vector<double> z{0.0, 1.0, -2.0, 4.0, 5.0}, m(5, 0.0);
    std::vector<double> w(5);
    // Weight (1 − (r/c)²)² for |r| below the scale c = 4, else 0: r = 1 gives (15/16)², r = −2
    // gives 0.75², r = 4 and r = 5 give 0.
    BiweightWeights(z.data(), m.data(), w.data(), 5, 4.0);
    EXPECT_DOUBLE_EQ(1.0, w[0]);
    EXPECT_DOUBLE_EQ((1.0 - 1.0 / 16) * (1.0 - 1.0 / 16), w[1]);
    EXPECT_DOUBLE_EQ(0.75 * 0.75, w[2]);
    EXPECT_DOUBLE_EQ(0.0, w[3]);
    EXPECT_DOUBLE_EQ(0.0, w[4]);
    // A near-zero scale gives weight 0 everywhere, even to the zero residual.
    BiweightWeights(z.data(), m.data(), w.data(), 5, 1e-9);
    for (double v : w) EXPECT_EQ(0.0, v);
}

TEST(RobustFilter, ProgressTexts) {
    // The cut-off 0.025 mm is shown in micrometres with the UTF-8 micro sign, the larger ones in
    // millimetres, each with three decimals.
    EXPECT_EQ("25.000 \xC2\xB5m Robust Filter ...", RobustFilterProgressText(0.025));
    EXPECT_EQ("0.800 mm Robust Filter ...", RobustFilterProgressText(0.8));
    EXPECT_EQ("0.080 mm Robust Filter ...", RobustFilterProgressText(0.08));
}

// A waviness with roughness and one deep scratch 21 points wide; unscratched also returned.
std::vector<double> ScratchedProfile(int n, std::vector<double>* unscratched) {
    std::vector<double> z(n);
    const auto roughness = test::RandomVector(n, 77u, 0.5);
    // Mean 5, a waviness of 0.5 with a period of 900 points, and uniform roughness within ±0.5.
    for (int i = 0; i < n; ++i) z[i] = 5.0 + 0.5 * std::sin(2.0 * std::numbers::pi * i / 900.0) + roughness[i];
    if (unscratched) *unscratched = z;
    // The scratch is centred on point 1500 and is 10 deep, far beyond the roughness.
    for (int i = 1490; i <= 1510; ++i) z[i] -= 10.0;
    return z;
}

TEST(RobustFilter, ScratchStaysOutOfTheMeanLine) {
    const int n = 3000;
    // λc is in millimetres, as the progress texts show; against the spacing check in Refusals,
    // 0.25 passes and 0.0025 fails only if the spacing is in micrometres.
    const double spacing = 1.0, lambdaC = 0.25, beta = 0.625242;
    std::vector<double> unscratched;
    const auto z = ScratchedProfile(n, &unscratched);
    const auto copy = z;
    std::vector<double> robust(n), plain(n), reference(n);
    // Outputs: the first and last points of the mean line and their count, expected to span the
    // whole profile.
    int f = -1, l = -1, c = -1;
    ScriptedHost host;
    ASSERT_TRUE(RobustSplineFilter(z.data(), robust.data(), spacing, n, lambdaC, f, l, c, beta, &host));
    EXPECT_EQ(0, f);
    EXPECT_EQ(n - 1, l);
    EXPECT_EQ(n, c);
    EXPECT_EQ(copy, z);  // the caller's profile is left bit-identical
    EXPECT_EQ(1, host.progressWindowsOpened);
    EXPECT_FALSE(host.progressPositions.empty());
    ASSERT_TRUE(SolveSplineFilter(z.data(), plain.data(), spacing, n, lambdaC, f, l, c, beta));
    ASSERT_TRUE(SolveSplineFilter(unscratched.data(), reference.data(), spacing, n, lambdaC, f, l, c, beta));
    // The plain spline dips into the scratch; the robust mean line stays with the mean line of the
    // profile without the scratch.
    EXPECT_LT(plain[1500], reference[1500] - 1.5);
    // The robust line must match the scratch-free reference to 0.05 at every point, the scratch
    // included.
    for (int i = 0; i < n; ++i) ASSERT_NEAR(reference[i], robust[i], 0.05) << i;
    // Weighted by the final scale, the scratch points get weight 0.
    const double scale = RobustScale(z.data(), robust.data(), n, kRobustFilterCoefficient);
    std::vector<double> w(n);
    BiweightWeights(z.data(), robust.data(), w.data(), n, scale);
    for (int i = 1490; i <= 1510; ++i) EXPECT_EQ(0.0, w[i]) << i;
}

// All residuals are zero, so the robust scale is zero, and the result must still be the constant
// itself.
TEST(RobustFilter, ConstantProfileGivesItselfNotNaN) {
    const int n = 500;
    std::vector<double> z(n, 1234.5), out(n, 0.0);
    int f = 0, l = 0, c = 0;
    ASSERT_TRUE(RobustSplineFilter(z.data(), out.data(), 1.0, n, 0.08, f, l, c, 0.625242));
    for (int i = 0; i < n; ++i) ASSERT_NEAR(1234.5, out[i], 1e-9) << i;
}

TEST(RobustFilter, MoreThanHalfOfThePointsOnALineStopsWithoutNaN) {
    // Quantised data: most residuals are exactly zero after the first pass.
    const int n = 400;
    std::vector<double> z(n, 0.0), out(n);
    // Only every seventh point is 1, that is 58 of 400, so the median residual and the scale drop
    // to zero after the first pass.
    for (int i = 0; i < n; i += 7) z[i] = 1.0;
    int f = 0, l = 0, c = 0;
    EXPECT_TRUE(RobustSplineFilter(z.data(), out.data(), 1.0, n, 0.02, f, l, c, 0.625242));
    for (double v : out) ASSERT_TRUE(std::isfinite(v));
}

TEST(RobustFilter, CancelEndsEarlyAndCountsAsDone) {
    const int n = 3000;
    const auto z = ScratchedProfile(n, nullptr);
    std::vector<double> out(n);
    int f = -1, l = -1, c = -1;
    ScriptedHost host;
    // A cancel at the first pump still returns true with a full count and a finite line, but
    // records no progress position.
    host.cancelProgressAfterPumps = 1;
    ASSERT_TRUE(RobustSplineFilter(z.data(), out.data(), 1.0, n, 0.25, f, l, c, 0.625242, &host));
    EXPECT_EQ(n, c);
    EXPECT_EQ(1, host.progressWindowsOpened);
    EXPECT_TRUE(host.progressPositions.empty());  // stopped at the first pump, before any position
    for (double v : out) ASSERT_TRUE(std::isfinite(v));
}

TEST(RobustFilter, Refusals) {
    std::vector<double> z(100, 1.0), out(100, 0.0);
    int f = 0, l = 0, c = 0;
    EXPECT_FALSE(RobustSplineFilter(z.data(), out.data(), 1.0, 100, 0.0025, f, l, c, 0.625242));  // spacing > λc/3
    // A zero λc is refused, and the output is left as a copy of the input.
    EXPECT_FALSE(RobustFilterIterate(z.data(), out.data(), 1.0, 100, 0.0, kRobustFilterCoefficient, 0.625242));
    EXPECT_EQ(z, out);  // λc = 0: the input is copied
}

} // namespace
} // namespace rg
