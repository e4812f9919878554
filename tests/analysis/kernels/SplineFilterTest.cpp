/*
 * Checks the five-band solver and the spline filter built on it. SolvePentadiagonal is compared
 * with a dense Gaussian elimination on random symmetric systems of several sizes.
 * SolveSplineFilter is checked in four ways: it must refuse a coarse spacing, a zero count and
 * all-zero weights; its sine transmission must match SplineFilterTransmission; it must keep its
 * precision for a long cutoff on a large offset; and with unit weights it must agree with
 * WeightedSpline.
 */
#include "analysis/kernels/SplineFilter.h"

#include "KernelTestHelpers.h"

#include <gtest/gtest.h>

namespace rg {
namespace {

// Dense Gaussian elimination with partial pivoting: the outside reference for the band solver.
std::vector<double> DenseSolve(std::vector<std::vector<double>> a, std::vector<double> b) {
    const int n = static_cast<int>(b.size());
    for (int c = 0; c < n; ++c) {
        // Partial pivoting: the row with the largest magnitude in column c becomes the pivot, so a
        // small pivot does not magnify rounding.
        int p = c;
        for (int r = c + 1; r < n; ++r)
            if (std::fabs(a[r][c]) > std::fabs(a[p][c])) p = r;
        // Rows of a and entries of b are swapped together, so the system solved stays the same.
        std::swap(a[c], a[p]);
        std::swap(b[c], b[p]);
        for (int r = c + 1; r < n; ++r) {
            const double m = a[r][c] / a[c][c];
            // k starts at c because the columns left of c are already zero below the diagonal.
            for (int k = c; k < n; ++k) a[r][k] -= m * a[c][k];
            b[r] -= m * b[c];
        }
    }
    std::vector<double> x(n);
    // Back substitution runs from the last row up, since each x[r] needs the x[k] for k > r.
    for (int r = n - 1; r >= 0; --r) {
        double s = b[r];
        for (int k = r + 1; k < n; ++k) s -= a[r][k] * x[k];
        x[r] = s / a[r][r];
    }
    return x;
}

TEST(SolvePentadiagonal, MatchesADenseSolve) {
    // Sizes 1 and 2 leave the second off-diagonal, or both off-diagonals, with no entries inside
    // the matrix.
    for (int n : {1, 2, 3, 4, 5, 12, 40}) {
        const auto o1 = test::RandomVector(n, 1u + n), o2 = test::RandomVector(n, 2u + n),
                   rhs = test::RandomVector(n, 3u + n);
        std::vector<double> diag(n), off1(n), off2(n);
        std::vector<std::vector<double>> dense(n, std::vector<double>(n, 0.0));
        for (int i = 0; i < n; ++i) {
            diag[i] = dense[i][i] = 6.0 + o1[i];  // diagonally dominant: positive definite
            // Each off-diagonal is stored at the row of its upper entry, so the last one or two
            // entries of off1 and off2 stay at their zero start.
            if (i + 1 < n) off1[i] = dense[i][i + 1] = dense[i + 1][i] = o1[(i + 3) % n];
            if (i + 2 < n) off2[i] = dense[i][i + 2] = dense[i + 2][i] = o2[i];
        }
        std::vector<double> x(n);
        ASSERT_TRUE(SolvePentadiagonal(n, diag.data(), off1.data(), off2.data(), x.data(), rhs.data()));
        const auto expected = DenseSolve(dense, rhs);
        // The tolerance is absolute, 1e-12, for each element.
        for (int i = 0; i < n; ++i) EXPECT_NEAR(expected[i], x[i], 1e-12) << n << ' ' << i;
    }
}

TEST(SolveSplineFilter, RefusesCoarseSpacingAndASingularSystem) {
    std::vector<double> z(100, 1.0), w(100, 0.0), out(100);
    int f = 0, l = 0, c = 0;
    // With spacing 1.0 µm and λc 0.0025 mm there are only 2.5 points per cutoff, which must be
    // refused.
    EXPECT_FALSE(SolveSplineFilter(z.data(), out.data(), 1.0, 100, 0.0025, f, l, c, 0.625242));
    // A count of 0 must be refused.
    EXPECT_FALSE(SolveSplineFilter(z.data(), out.data(), 1.0, 0, 0.8, f, l, c, 0.625242));
    // Every weight 0: constants are in the null space, the solve must say so instead of giving NaN.
    EXPECT_FALSE(SolveSplineFilter(z.data(), out.data(), 1.0, 100, 0.08, f, l, c, 0.625242, w.data()));
}

// ISO/TS 16610-22 transmission for sines in the middle of a long profile, for the λs tension,
// the pure smoothing spline (β = 0) and the pure tension filter (β = 1).
TEST(SolveSplineFilter, TransmissionFollowsTheSplineFormula) {
    const double spacing = 0.5, lambdaC = 0.08;  // 160 points per cutoff
    const int n = 8000;
    for (double beta : {0.625242, 0.0, 1.0}) {
        for (double ratio : {0.5, 0.75, 1.0, 1.5, 2.0, 4.0}) {
            // ratio 0.5 gives 0.5 · 0.08 · 1000 / 0.5 = 80 points per wavelength; ratio 4 gives
            // 640.
            const double lambdaPoints = ratio * lambdaC * 1000.0 / spacing;
            std::vector<double> z(n), out(n);
            for (int i = 0; i < n; ++i) z[i] = 2.0 * std::sin(2.0 * std::numbers::pi * i / lambdaPoints);
            int f = -1, l = -1, c = -1;
            ASSERT_TRUE(SolveSplineFilter(z.data(), out.data(), spacing, n, lambdaC, f, l, c, beta));
            EXPECT_EQ(0, f);
            EXPECT_EQ(n - 1, l);
            EXPECT_EQ(n, c);
            // The amplitude is fitted over the middle third, away from the ends; dividing by the
            // input amplitude 2 gives the transmission.
            const double measured = test::FittedAmplitude(out, n / 3, 2 * n / 3, lambdaPoints) / 2.0;
            // spacing / 1000 puts µm into mm, the unit of λc.
            const double expected = SplineFilterTransmission(ratio * lambdaC, lambdaC, spacing / 1000.0, beta);
            EXPECT_NEAR(expected, measured, 2e-4) << "β " << beta << " λ/λc " << ratio;
            if (ratio == 1.0) {
                // At λ = λc every tension is expected to pass half the amplitude.
                EXPECT_NEAR(0.5, measured, 2e-4);
            }
        }
    }
}

TEST(SolveSplineFilter, LongCutoffAtFineSpacingKeepsItsDigits) {
    // The line-and-spline form: 8 mm at 0.25 µm (32,000 points per cutoff) with tension 0.
    const double spacing = 0.25, lambdaC = 8.0;
    const int n = 200000;
    // 8 · 1000 / 0.25 = 32,000 points per cutoff.
    const double lambdaPoints = lambdaC * 1000.0 / spacing;
    std::vector<double> z(n), out(n);
    for (int i = 0; i < n; ++i) z[i] = 100.0 + 2.0 * std::sin(2.0 * std::numbers::pi * i / lambdaPoints);
    int f = 0, l = 0, c = 0;
    ASSERT_TRUE(SolveSplineFilter(z.data(), out.data(), spacing, n, lambdaC, f, l, c, 0.0));
    std::vector<double> centred(n);
    // The offset of 100 is removed again before fitting, so only the sine's amplitude is measured.
    for (int i = 0; i < n; ++i) centred[i] = out[i] - 100.0;
    EXPECT_NEAR(0.5, test::FittedAmplitude(centred, n / 3, 2 * n / 3, lambdaPoints) / 2.0, 1e-3);
}

TEST(SolveSplineFilter, WeightedSplineWithUnitWeightsIsThePlainFilter) {
    const auto z = test::RandomVector(500, 4u);
    std::vector<double> ones(500, 1.0), a(500), b(500);
    int f = 0, l = 0, c = 0;
    ASSERT_TRUE(SolveSplineFilter(z.data(), a.data(), 1.0, 500, 0.08, f, l, c, 0.625242));
    ASSERT_TRUE(WeightedSpline(z.data(), b.data(), ones.data(), 1.0, 500, 0.08, f, l, c, 0.625242));
    // EXPECT_DOUBLE_EQ allows a difference of a few units in the last place.
    for (int i = 0; i < 500; ++i) EXPECT_DOUBLE_EQ(a[i], b[i]);
}

} // namespace
} // namespace rg
