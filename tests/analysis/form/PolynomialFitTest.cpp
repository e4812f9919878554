// The least-squares polynomial at every order up to 99, held against what any least-squares
// solution must satisfy: interpolation when the points are one more than the order, the closed
// form of the residual with one point more, and a residual orthogonal to every polynomial of the
// order (checked in long double with Chebyshev polynomials, independently of the fit's basis).
#include "analysis/form/LineForms.h"
#include "analysis/form/PolynomialFit.h"
#include "tests/analysis/form/FormTestHelpers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace rg {
namespace {

using formtest::MaxAbs;

constexpr double kTraceSpacingUM = 0.5;  // µm

// A trace that no low order describes: a form, two sines and a deterministic scatter, 20 µm
// above the datum.
std::vector<double> ScatteredTrace(int n) {
    std::vector<double> z(n);
    unsigned state = 12345u;
    for (int i = 0; i < n; ++i) {
        state = state * 1103515245u + 12345u;
        const double x = i * kTraceSpacingUM;
        z[i] = 20.0 + 1e-4 * x + 2.0 * std::sin(x / 700.0) + 0.3 * std::sin(x / 9.0) + ((state >> 8) % 1000) / 2000.0;
    }
    return z;
}

struct PolynomialResiduals {
    std::vector<double> form, residual;
    bool ok = false;
};

PolynomialResiduals RemovePolynomial(const std::vector<double>& raw, int order, int step = 1, FormExclusion exclusion = {}) {
    const int n = static_cast<int>(raw.size());
    PolynomialResiduals r{std::vector<double>(n), std::vector<double>(n)};
    std::vector<double> coefficients(100);
    double working = 0.0;
    r.ok = RemovePolynomialForm(raw.data(), r.form.data(), r.residual.data(), n, step, kTraceSpacingUM, working, order,
                                coefficients.data(), 100, exclusion);
    return r;
}

TEST(PolynomialLeastSquares, InterpolatesWhenThePointsAreOneMoreThanTheOrder) {
    for (int order : {10, 30, 50, 80, 99}) {
        SCOPED_TRACE(order);
        const std::vector<double> raw = ScatteredTrace(order + 1);
        const PolynomialResiduals r = RemovePolynomial(raw, order);
        ASSERT_TRUE(r.ok);
        // Equally spaced interpolation at order 99 is as ill-conditioned as a fit gets: a few
        // millionths of the heights is what double precision leaves there.
        EXPECT_LT(MaxAbs(r.residual.data(), order + 1), 1e-5 * MaxAbs(raw.data(), order + 1));
    }
}

// With n = order + 2 equally spaced points, the residual is the data's part along the vector of
// the (n − 1)-th difference, w_i = (−1)^i · C(n − 1, i): the one direction no polynomial of the
// order reaches.
TEST(PolynomialLeastSquares, TheResidualOfOneMorePointIsAlongTheHighestDifference) {
    for (int order : {12, 40, 70, 99}) {
        SCOPED_TRACE(order);
        const int n = order + 2;
        const std::vector<double> raw = ScatteredTrace(n);
        std::vector<long double> w(n);
        long double binomial = 1.0L;
        for (int i = 0; i < n; ++i) {
            w[i] = (i % 2 ? -1.0L : 1.0L) * binomial;
            binomial = binomial * (n - 1 - i) / (i + 1);
        }
        long double wz = 0.0L, ww = 0.0L;
        for (int i = 0; i < n; ++i) {
            wz += w[i] * raw[i];
            ww += w[i] * w[i];
        }
        const PolynomialResiduals r = RemovePolynomial(raw, order);
        ASSERT_TRUE(r.ok);
        double worst = 0.0;
        for (int i = 0; i < n; ++i) worst = std::fmax(worst, std::fabs(r.residual[i] - double(wz / ww * w[i])));
        EXPECT_LT(worst, 1e-6 * MaxAbs(raw.data(), n));
    }
}

// Least squares means: the residual at the fitted points is orthogonal to every polynomial of
// degree up to the order. Measured against the Chebyshev polynomials of x mapped onto [−1, 1],
// relative to the norms of the data and of the polynomial.
TEST(PolynomialLeastSquares, TheResidualIsOrthogonalToEveryPolynomialOfTheOrder) {
    static_assert(std::numeric_limits<long double>::digits >= std::numeric_limits<double>::digits);
    struct Case {
        int points, order, step;
        bool middleThirdExcluded;
    };
    const Case cases[] = {
        {16000, 99, 1, true},  {16000, 99, 1, false}, {16000, 12, 1, true}, {16000, 5, 1, false},
        {4000, 60, 3, true},   {1000, 99, 1, false},  {400, 99, 1, false},  {200, 99, 1, false},
        {150, 99, 1, false},   {450, 99, 3, false},   {300, 50, 1, true},
    };
    for (const Case c : cases) {
        SCOPED_TRACE(::testing::Message() << c.points << " points, order " << c.order << ", step " << c.step
                                          << (c.middleThirdExcluded ? ", middle third excluded" : ""));
        const std::vector<double> raw = ScatteredTrace(c.points);
        const FormExclusion exclusion{c.middleThirdExcluded, c.points / 3, 2 * c.points / 3};
        const PolynomialResiduals r = RemovePolynomial(raw, c.order, c.step, exclusion);
        ASSERT_TRUE(r.ok);
        std::vector<int> fitted;
        for (int i = 0; i < c.points; i += c.step)
            if (!exclusion.Excludes(i)) fitted.push_back(i);
        const long double lo = fitted.front() * kTraceSpacingUM, hi = fitted.back() * kTraceSpacingUM;
        std::vector<long double> projection(c.order + 1, 0.0L), norm2(c.order + 1, 0.0L), t(c.order + 1);
        long double data2 = 0.0L;
        for (int i : fitted) {
            const long double u = (2.0L * i * kTraceSpacingUM - lo - hi) / (hi - lo);
            t[0] = 1.0L;
            t[1] = u;
            for (int k = 2; k <= c.order; ++k) t[k] = 2.0L * u * t[k - 1] - t[k - 2];
            for (int k = 0; k <= c.order; ++k) {
                projection[k] += r.residual[i] * t[k];
                norm2[k] += t[k] * t[k];
            }
            data2 += (long double)raw[i] * raw[i];
        }
        long double worst = 0.0L;
        for (int k = 0; k <= c.order; ++k) worst = std::fmax(worst, std::fabs(projection[k]) / std::sqrt(norm2[k] * data2));
        EXPECT_LT(double(worst), 1e-11);
        for (int i = 0; i < c.points; ++i) ASSERT_TRUE(std::isfinite(r.residual[i])) << i;
    }
}

} // namespace
} // namespace rg
