/*
 * Checks the form-geometry helpers and the polynomial fits against closed forms or naive reference
 * sums. Each test builds exact or lightly perturbed data, calls one routine and compares its
 * outputs, and several also check the failure return and what is left in the outputs afterwards.
 * Every test owns its data and any FormWorkspace, so the tests share no state and can run in any
 * order.
 */
#include "analysis/form/AsphereSag.h"
#include "analysis/form/FormGeometry.h"
#include "analysis/form/PolynomialFit.h"
#include "tests/analysis/form/FormTestHelpers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace rg {
namespace {

TEST(FormGeometry, FitLineMatchesTheTextbookSumsAndFailsBelowTwoPoints) {
    std::vector<double> x, z;
    for (int i = 0; i < 1000; ++i) {
        x.push_back(i * 0.5);
        // A line of slope 0.01 and intercept −3 with a sine added, so the fit is compared with
        // formtest::NaiveLine rather than with the line's own values.
        z.push_back(0.01 * i * 0.5 - 3.0 + std::sin(i * 0.37));
    }
    double m = 0, b = 0, m0 = 0, b0 = 0;
    ASSERT_TRUE(FitLine(x.data(), z.data(), 1000, m, b));
    formtest::NaiveLine(x, z, m0, b0);
    EXPECT_NEAR(m, m0, 1e-12);
    EXPECT_NEAR(b, b0, 1e-9);
    // One point cannot fix a line; as asserted next, m and b come back as zero.
    EXPECT_FALSE(FitLine(x.data(), z.data(), 1, m, b));
    EXPECT_EQ(m, 0.0);
    EXPECT_EQ(b, 0.0);
}

TEST(FormGeometry, SubtractMeanRefusesAnEmptyArray) {
    std::vector<double> v{1.0, 2.0, 6.0};
    EXPECT_TRUE(SubtractMean(v.data(), 3));
    // The mean of {1, 2, 6} is 3, so the entries become −2, −1 and 3.
    EXPECT_DOUBLE_EQ(v[0], -2.0);
    EXPECT_DOUBLE_EQ(v[2], 3.0);
    EXPECT_FALSE(SubtractMean(v.data(), 0));
}

TEST(FormGeometry, FitCircleRecoversAnExactShallowArcFarFromTheOrigin) {
    // A 20 mm radius over 8 mm of trace, heights 30 mm up: the case that loses digits unless the
    // data are taken about their means.
    const double r = 20000.0, cx = 3700.0, cz = 30000.0 + r;
    const auto z = formtest::ArcProfile(4001, 2.0, r, cx, cz, true);
    std::vector<double> x(4001);
    for (int i = 0; i < 4001; ++i) x[i] = i * 2.0;
    double fx = 0, fz = 0, fr = 0;
    ASSERT_TRUE(FitCircle(x.data(), z.data(), 4001, fx, fz, fr));
    EXPECT_NEAR(fx, cx, 1e-4);
    EXPECT_NEAR(fz, cz, 1e-4);
    EXPECT_NEAR(fr, r, 1e-4);
    EXPECT_FALSE(FitCircle(x.data(), z.data(), 2, fx, fz, fr));
}

TEST(FormGeometry, SolveLinearSystemPivotsAndRefusesAZeroRow) {
    // Row-major; with 0 at a[0] the elimination must swap rows before dividing.
    double a[9] = {0, 2, 1, 1, 1, 1, 2, 1, 3};  // a zero in the first pivot place
    double b[3] = {5, 5, 12};                    // solution (1, 1, 3)
    ASSERT_TRUE(SolveLinearSystem(a, 3, b));
    EXPECT_NEAR(b[0], 1.0, 1e-12);
    EXPECT_NEAR(b[1], 1.0, 1e-12);
    EXPECT_NEAR(b[2], 3.0, 1e-12);
    // The second row is all zero, so the system is singular.
    double z[4] = {1, 2, 0, 0};
    double r[2] = {1, 1};
    EXPECT_FALSE(SolveLinearSystem(z, 2, r));
}

TEST(FormGeometry, ArcHeightTakesTheNearerHeightAndFailsBeyondTheCircle) {
    double x = 0, z = 0;
    // A radius-5 circle about the origin meets x = 3 at z = ±4; the hint −10 lies nearer −4, and
    // the hint 1 below picks +4.
    EXPECT_TRUE(ArcHeightAt(3.0, -10.0, 5.0, 0.0, 0.0, x, z));
    EXPECT_DOUBLE_EQ(z, -4.0);
    EXPECT_TRUE(ArcHeightAt(3.0, 1.0, 5.0, 0.0, 0.0, x, z));
    EXPECT_DOUBLE_EQ(z, 4.0);
    // x = 6.5 lies 5.5 from the centre x of 1, beyond the radius 5, and z is left at the centre
    // height 2.
    EXPECT_FALSE(ArcHeightAt(6.5, 1.0, 5.0, 1.0, 2.0, x, z));
    EXPECT_DOUBLE_EQ(z, 2.0);
}

TEST(FormGeometry, FootOfPerpendicular) {
    double x = 0, z = 0;
    // From the point (0, 2) onto z = x the foot is (1, 1); from (4, 2) onto the level line z = 7
    // it is (4, 7).
    FootOfPerpendicular(0.0, 2.0, x, z, 1.0, 0.0);
    EXPECT_DOUBLE_EQ(x, 1.0);
    EXPECT_DOUBLE_EQ(z, 1.0);
    FootOfPerpendicular(4.0, 2.0, x, z, 0.0, 7.0);
    EXPECT_DOUBLE_EQ(x, 4.0);
    EXPECT_DOUBLE_EQ(z, 7.0);
}

TEST(FormGeometry, CircumRadiusFromClosedFormsAndAShallowTrace) {
    EXPECT_NEAR(CircumRadius(0, 0, 3, 0, 0, 4), 2.5, 1e-12);  // 3-4-5: half the hypotenuse
    EXPECT_NEAR(CircumRadius(0, 0, 1, 0, 0.5, std::sqrt(0.75)), 1.0 / std::sqrt(3.0), 1e-12);
    // 20 mm of a 1 m sphere: Heron's product is lost to rounding here; the cross product is not.
    const double R = 1000.0;
    auto sag = [&](double x) { return R - std::sqrt(R * R - x * x); };
    EXPECT_NEAR(CircumRadius(-10, sag(-10), 0.001, sag(0.001), 10, sag(10)), R, 1e-3 * R);
    // Collinear points have no finite circle through them.
    EXPECT_TRUE(std::isinf(CircumRadius(0, 0, 1, 1, 2, 2)));
}

TEST(PolynomialFit, HighOrderOnALongTraceKeepsItsDigits) {
    // Order 12 on 10 mm in µm: normal equations in powers of x have no digits left here.
    const int n = 5001;
    std::vector<double> x(n), z(n);
    for (int i = 0; i < n; ++i) {
        x[i] = i * 2.0;
        const double t = (x[i] - 5000.0) / 5000.0;
        double p = 0.0;
        // Horner's rule in t ∈ [−1, 1], so the data are an exact order-12 polynomial and any error
        // is the fit's own.
        for (int k = 12; k >= 0; --k) p = p * t + (k % 2 ? 0.3 : -0.7) / (k + 1);
        z[i] = 10.0 * p;
    }
    FormWorkspace ws;
    OrthogonalPolynomial fit;
    ASSERT_TRUE(FitOrthogonalPolynomial(x.data(), z.data(), n, 12, fit, ws));
    double worst = 0.0;
    for (int i = 0; i < n; ++i) worst = std::fmax(worst, std::fabs(fit.Evaluate(x[i]) - z[i]));
    EXPECT_LT(worst, 1e-9);
    EXPECT_FALSE(FitOrthogonalPolynomial(x.data(), z.data(), 5, 5, fit, ws));  // order ≥ points
}

TEST(PolynomialFit, PowerCoefficientsOfALowOrderFitAreExact) {
    std::vector<double> x, z;
    for (int i = 0; i < 50; ++i) {
        x.push_back(i * 3.0);
        z.push_back(2.0 - 0.5 * x.back() + 0.01 * x.back() * x.back());
    }
    double c[3] = {};
    // The data are exactly 2 − 0.5x + 0.01x², so the coefficients come back constant first.
    ASSERT_TRUE(FitPolynomial(x.data(), z.data(), 50, c, 2));
    EXPECT_NEAR(c[0], 2.0, 1e-9);
    EXPECT_NEAR(c[1], -0.5, 1e-11);
    EXPECT_NEAR(c[2], 0.01, 1e-13);
}

} // namespace
} // namespace rg
