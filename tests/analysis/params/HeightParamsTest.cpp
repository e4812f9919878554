/*
 * Checks the height-parameter routines against closed forms and edge cases, calling each directly
 * with a pointer, a count and an output reference and checking the returned success flag. Periodic
 * waves from TestSignals.h are compared with exact formulas, and seeded Gaussian noise with
 * normal-distribution values. Constant, single-point and empty profiles pin down what each routine
 * reports and writes. The local peak-to-valley and the two end-peak routines get their own cases
 * for strict extrema and for spacing and length limits.
 */
#include "analysis/params/HeightParams.h"

#include "TestSignals.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace rg {
namespace {

using test::kPi;

// Expected results of one profile: ra for ParamMeanAbsHeight, rq for ParamRmsHeight, rsk for
// ParamSkewness, rku for ParamKurtosis, and rt, rp, rv for the peak-to-valley, peak and valley
// routines.
struct HeightCase {
    std::string name;
    std::vector<double> z;
    double ra, rq, rsk, rku, rt, rp, rv;
    double tolerance;  // relative to the amplitude
};

// Ten periods of 1000 samples at amplitude 2, all symmetric about zero, so skewness is 0 and Rt =
// 4, Rp = Rv = 2; for the sine Ra = 4/pi ≈ 1.273 and Rq = sqrt(2) ≈ 1.414.
std::vector<HeightCase> HeightCases() {
    const double a = 2.0;
    std::vector<HeightCase> cases;
    // 1000 samples per period: the discrete mean of |sin| is 2/pi to about 1e-6; mean sin^2 and
    // sin^4 over whole periods are exact.
    cases.push_back({"sine", test::Sine(a, 1000, 10), 2 * a / kPi, a / std::sqrt(2.0), 0.0, 1.5, 2 * a, a, a, 1e-5});
    // The triangle starts at -a with an even period, so both tips are samples; Ra = 1 and Rq =
    // 2/sqrt(3) ≈ 1.155.
    cases.push_back({"triangle", test::Triangle(a, 1000, 10), a / 2, a / std::sqrt(3.0), 0.0, 1.8, 2 * a, a, a, 1e-5});
    // Every sample is +a or -a, 500 of each per period, so Ra = Rq = a and kurtosis is 1 up to
    // rounding.
    cases.push_back({"square", test::Square(a, 1000, 10), a, a, 0.0, 1.0, 2 * a, a, a, 1e-12});
    return cases;
}

TEST(HeightParams, ClosedFormsOfPeriodicProfiles) {
    for (const auto& c : HeightCases()) {
        SCOPED_TRACE(c.name);
        const int n = static_cast<int>(c.z.size());
        // Case tolerances are relative to the amplitude 2, so they are doubled into absolute ones.
        const double tol = c.tolerance * 2.0;
        double v;
        ASSERT_TRUE(ParamMeanAbsHeight(c.z.data(), n, v));
        EXPECT_NEAR(v, c.ra, tol);
        ASSERT_TRUE(ParamRmsHeight(c.z.data(), n, v));
        EXPECT_NEAR(v, c.rq, tol);
        ASSERT_TRUE(ParamZerothMoment(c.z.data(), n, v));
        // An error e in Rq moves its square by about 2 Rq e, so the tolerance scales the same way.
        EXPECT_NEAR(v, c.rq * c.rq, 2 * tol * c.rq);
        ASSERT_TRUE(ParamSkewness(c.z.data(), n, v));
        EXPECT_NEAR(v, c.rsk, 1e-9);
        ASSERT_TRUE(ParamKurtosis(c.z.data(), n, v));
        EXPECT_NEAR(v, c.rku, 10 * c.tolerance);
        ASSERT_TRUE(ParamPeakToValley(c.z.data(), n, v));
        EXPECT_NEAR(v, c.rt, 1e-12);
        ASSERT_TRUE(ParamMaxPeakHeight(c.z.data(), n, v));
        EXPECT_NEAR(v, c.rp, 1e-12);
        ASSERT_TRUE(ParamMaxValleyDepth(c.z.data(), n, v));
        EXPECT_NEAR(v, c.rv, 1e-12);
    }
}

// Seeded normal samples: the skewness and kurtosis bounds are about five standard errors,
// sqrt(6/n) ≈ 0.0055 and sqrt(24/n) ≈ 0.011.
TEST(HeightParams, SeededGaussianNoise) {
    const double sigma = 1.5;
    const auto z = test::Gaussian(200000, sigma, 12345);
    const int n = static_cast<int>(z.size());
    double v;
    ASSERT_TRUE(ParamRmsHeight(z.data(), n, v));
    EXPECT_NEAR(v, sigma, 0.01 * sigma);
    ASSERT_TRUE(ParamMeanAbsHeight(z.data(), n, v));
    EXPECT_NEAR(v, sigma * std::sqrt(2.0 / kPi), 0.01 * sigma);
    ASSERT_TRUE(ParamSkewness(z.data(), n, v));
    EXPECT_NEAR(v, 0.0, 0.03);
    ASSERT_TRUE(ParamKurtosis(z.data(), n, v));
    EXPECT_NEAR(v, 3.0, 0.06);
}

TEST(HeightParams, ConstantAndSinglePointProfiles) {
    const std::vector<double> zeros(500, 0.0);
    double v = 99;
    // On zero variance the moment routines must report success and write 0 instead of dividing by
    // zero.
    for (auto routine : {ParamPeakToValley, ParamMaxPeakHeight, ParamMaxValleyDepth, ParamMeanAbsHeight,
                         ParamRmsHeight, ParamSkewness, ParamKurtosis, ParamZerothMoment}) {
        v = 99;
        EXPECT_TRUE(routine(zeros.data(), 500, v));
        EXPECT_EQ(v, 0.0);
    }
    // A flat profile has no strict extrema, so this fails and writes 0.
    EXPECT_FALSE(ParamLocalPeakToValley(zeros.data(), 500, v));
    EXPECT_EQ(v, 0.0);

    const double one = 0.7;
    EXPECT_TRUE(ParamPeakToValley(&one, 1, v));
    EXPECT_EQ(v, 0.0);
    EXPECT_TRUE(ParamMaxPeakHeight(&one, 1, v));
    EXPECT_EQ(v, 0.7);
    EXPECT_TRUE(ParamMaxValleyDepth(&one, 1, v));
    EXPECT_EQ(v, -0.7);
    EXPECT_FALSE(ParamLocalPeakToValley(&one, 1, v));
    // A count of 0 fails and overwrites the earlier 99 with 0.
    for (auto routine : {ParamPeakToValley, ParamMeanAbsHeight, ParamRmsHeight, ParamSkewness}) {
        v = 99;
        EXPECT_FALSE(routine(&one, 0, v));
        EXPECT_EQ(v, 0.0);
    }
}

// Strict interior maxima are 3 and 2 and minima 1, 1 and -2, so the result is 3 - (-2) = 5.
TEST(HeightParams, LocalPeakToValleyUsesStrictInteriorExtrema) {
    // The ends (9 and -9) are no extrema; the flat-topped 5, 5 is no strict maximum.
    const std::vector<double> z = {9, 1, 3, 1, 5, 5, 0, -2, 0, 2, -9};
    double v;
    ASSERT_TRUE(ParamLocalPeakToValley(z.data(), static_cast<int>(z.size()), v));
    EXPECT_EQ(v, 3.0 - -2.0);
    const std::vector<double> rising = {0, 1, 2, 3};
    EXPECT_FALSE(ParamLocalPeakToValley(rising.data(), 4, v));
}

TEST(HeightParams, EndPeaksAreDetrendedByTheMiddleLine) {
    // A tilted line (0.5 um per point) with a bump of 3 um in each end region: the line of the
    // middle part is the tilt itself, so the detrended peaks are the bumps.
    const int n = 100;
    std::vector<double> z(n);
    for (int i = 0; i < n; ++i) z[i] = 0.5 * i;
    z[4] += 3.0;
    z[97] += 2.0;
    double v;
    // 10 points per end region at a spacing of 2 um: 0.02 mm.
    ASSERT_TRUE(ParamLeftEndPeak(z.data(), n, 2.0, 0.02, v));
    EXPECT_NEAR(v, 3.0, 1e-9);
    ASSERT_TRUE(ParamRightEndPeak(z.data(), n, 2.0, 0.02, v));
    EXPECT_NEAR(v, 2.0, 1e-9);

    // An end region holds lengthMM * 1000 / spacingUm points: 0.1 mm gives 50 per end, 0.102 mm
    // gives 51 and the ends overlap, and 0.0019 mm is under one spacing.
    struct Case { double spacingUm, lengthMM; bool ok; };
    for (const Case c : {Case{2.0, 0.1, true}, Case{2.0, 0.102, false}, Case{2.0, 0.0019, false},
                         Case{0.0, 0.02, false}, Case{-1.0, 0.02, false}}) {
        SCOPED_TRACE(c.lengthMM);
        EXPECT_EQ(ParamLeftEndPeak(z.data(), n, c.spacingUm, c.lengthMM, v), c.ok);
        EXPECT_EQ(ParamRightEndPeak(z.data(), n, c.spacingUm, c.lengthMM, v), c.ok);
        if (!c.ok) {
            EXPECT_EQ(v, 0.0);
        }
    }
}

} // namespace
} // namespace rg
