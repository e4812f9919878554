// The least-squares circle against a geometric fit computed here on its own: Gauss–Newton on
// centre and radius in long double, started from the circle the trace was drawn on.
#include "analysis/form/ArcForms.h"
#include "analysis/form/CircleFit.h"
#include "tests/analysis/form/FormTestHelpers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

namespace rg {
namespace {

struct OracleCircle {
    long double cx, cz, r;
};

long double SumOfSquaredDistances(const std::vector<double>& x, const std::vector<double>& z, const OracleCircle& c) {
    long double sum = 0;
    for (std::size_t i = 0; i < x.size(); ++i) {
        const long double d = std::hypot((long double)x[i] - c.cx, (long double)z[i] - c.cz) - c.r;
        sum += d * d;
    }
    return sum;
}

long double Determinant(const long double m[3][3]) {
    return m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1]) - m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0]) +
           m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]);
}

// The 3 × 3 system a·s = g by Cramer's rule.
void Cramer(const long double a[3][3], const long double g[3], long double s[3]) {
    const long double d = Determinant(a);
    for (int c = 0; c < 3; ++c) {
        long double m[3][3];
        for (int r = 0; r < 3; ++r)
            for (int q = 0; q < 3; ++q) m[r][q] = q == c ? g[r] : a[r][q];
        s[c] = Determinant(m) / d;
    }
}

// Minimises Σ(|p − c| − r)² over (cx, cz, r), or over (cx, cz) with r held, by damped
// Gauss–Newton on the textbook Jacobian (−(p − c)/|p − c|, −1).
OracleCircle GeometricOracle(const std::vector<double>& x, const std::vector<double>& z, OracleCircle c,
                             bool holdRadius = false) {
    const int k = holdRadius ? 2 : 3;
    for (int iteration = 0; iteration < 500; ++iteration) {
        long double a[3][3] = {}, g[3] = {};
        for (std::size_t i = 0; i < x.size(); ++i) {
            const long double dx = x[i] - c.cx, dz = z[i] - c.cz, rho = std::hypot(dx, dz);
            const long double d = rho - c.r;
            const long double j[3] = {-dx / rho, -dz / rho, -1};
            for (int p = 0; p < k; ++p) {
                for (int q = 0; q < k; ++q) a[p][q] += j[p] * j[q];
                g[p] -= j[p] * d;
            }
        }
        if (holdRadius) a[2][2] = 1;  // the radius does not move
        long double step[3];
        Cramer(a, g, step);
        const long double before = SumOfSquaredDistances(x, z, c);
        long double t = 1;
        OracleCircle next;
        do {
            next = {c.cx + t * step[0], c.cz + t * step[1], holdRadius ? c.r : c.r + t * step[2]};
            t /= 2;
        } while (SumOfSquaredDistances(x, z, next) > before && t > 1e-12L);
        if (SumOfSquaredDistances(x, z, next) > before) break;
        c = next;
        if (std::fabs(step[0]) + std::fabs(step[1]) + (holdRadius ? 0 : std::fabs(step[2])) < 1e-13L * c.r) break;
    }
    return c;
}

// The sum of squared distances from the best straight line (the smallest principal moment).
long double BestLineSumOfSquares(const std::vector<double>& x, const std::vector<double>& z) {
    long double mx = 0, mz = 0;
    for (std::size_t i = 0; i < x.size(); ++i) {
        mx += x[i];
        mz += z[i];
    }
    mx /= x.size();
    mz /= x.size();
    long double sxx = 0, szz = 0, sxz = 0;
    for (std::size_t i = 0; i < x.size(); ++i) {
        sxx += (x[i] - mx) * (x[i] - mx);
        szz += (z[i] - mz) * (z[i] - mz);
        sxz += (x[i] - mx) * (z[i] - mz);
    }
    return (sxx + szz) / 2 - std::sqrt((sxx - szz) * (sxx - szz) / 4 + sxz * sxz);
}

struct Trace {
    std::vector<double> x, z;
};

constexpr double kTraceSpacing = 2.0;

std::vector<double> Positions(double lengthUM) {
    std::vector<double> x;
    for (int i = 0; i * kTraceSpacing <= lengthUM; ++i) x.push_back(i * kTraceSpacing);
    return x;
}

// A concave arc (centre above) of radius r (µm) over length µm at 2 µm spacing, its centre
// `offset` µm right of the trace's middle, with a sine of the given amplitude and wavelength (µm)
// laid on it vertically.
Trace ArcWithSine(double r, double lengthUM, double amplitude, double wavelength, double phase, double offset = 0.0) {
    Trace t;
    t.x = Positions(lengthUM);
    t.z = formtest::ArcProfile(static_cast<int>(t.x.size()), kTraceSpacing, r, lengthUM / 2.0 + offset, r, true);
    formtest::AddSine(t.z, kTraceSpacing, amplitude, wavelength, phase);
    return t;
}

TEST(CircleFit, CurvedAndShallowArcsGiveTheGeometricLeastSquaresCircle) {
    struct Case {
        const char* what;
        double radius, length, amplitude, wavelength, phase;
    };
    const Case cases[] = {
        {"5 mm arc with roughness", 5000.0, 4000.0, 1.0, 100.0, 0.3},
        {"5 mm arc, a wave longer than the roughness", 5000.0, 4000.0, 2.0, 1300.0, 0.0},
        {"500 mm arc, 4 um sagitta", 500000.0, 4000.0, 1.0, 100.0, 0.0},
        {"500 mm arc, a quarter-phase sine", 500000.0, 4000.0, 1.0, 100.0, 1.5707963267948966},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Trace t = ArcWithSine(c.radius, c.length, c.amplitude, c.wavelength, c.phase);
        const OracleCircle o = GeometricOracle(t.x, t.z, {c.length / 2.0, c.radius, c.radius});
        double cx = 0, cz = 0, r = 0;
        ASSERT_TRUE(FitCircle(t.x.data(), t.z.data(), static_cast<int>(t.x.size()), cx, cz, r));
        EXPECT_NEAR(r, (double)o.r, 1e-7 * c.radius);
        EXPECT_NEAR(cx, (double)o.cx, 1e-7 * c.radius);
        EXPECT_NEAR(cz, (double)o.cz, 1e-7 * c.radius);
        // No circle nearby lies nearer the points.
        const long double best = SumOfSquaredDistances(t.x, t.z, {cx, cz, r});
        EXPECT_LE(best, SumOfSquaredDistances(t.x, t.z, o) * (1 + 1e-9L));
    }
}

TEST(CircleFit, AFlatTraceGivesAHugeRadiusNotTheLengthOverRootTwelve) {
    // 1 µm, 0.1 mm over 4 mm, no curvature: an algebraic fit gives about 4 mm / √12 = 1.15 mm.
    const std::vector<double> x = Positions(4000.0);
    const int n = static_cast<int>(x.size());
    std::vector<double> z(x.size());
    formtest::AddSine(z, kTraceSpacing, 1.0, 100.0, 0.3);
    double cx = 0, cz = 0, r = 0;
    ASSERT_TRUE(FitCircle(x.data(), z.data(), n, cx, cz, r));
    EXPECT_GT(r, 1e7);  // 10 m and more
    // The straight lines are the limit of all circles: the best circle lies no farther from the
    // points than the best line.
    if (std::isfinite(r)) {
        EXPECT_LE(SumOfSquaredDistances(x, z, {cx, cz, r}), BestLineSumOfSquares(x, z) * (1 + 1e-9L));
    }

    // A tilted straight line and a sine odd about the middle: the best fit is the line itself.
    std::vector<double> line(x.size()), odd(x.size());
    formtest::AddLine(line, kTraceSpacing, 0.01, -7.0);
    formtest::AddSine(odd, kTraceSpacing, 1.0, 100.0, -2.0 * std::numbers::pi * 2000.0 / 100.0);
    for (const std::vector<double>* trace : {&line, &odd}) {
        ASSERT_TRUE(FitCircle(x.data(), trace->data(), n, cx, cz, r));
        EXPECT_GE(r, kStraightArcRadiusUM);
    }
}

TEST(CircleFit, TheCentreOfAGivenRadiusIsTheGeometricOne) {
    // A 5 mm radius on a steep stretch of its circle (slopes up to about 0.7), where heights and
    // distances differ most, and a 500 mm radius on a flat trace.
    struct Case {
        const char* what;
        double radius, offset, length;
    };
    const Case cases[] = {{"steep 5 mm", 5000.0, 2500.0, 3000.0}, {"flat 500 mm", 500000.0, 0.0, 4000.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Trace t = ArcWithSine(c.radius, c.length, 1.0, 100.0, 0.3, c.offset);
        const int n = static_cast<int>(t.x.size());
        const OracleCircle o = GeometricOracle(t.x, t.z, {c.length / 2.0 + c.offset, c.radius, c.radius}, true);
        double cx = c.length / 2.0 + c.offset + 30.0, cz = c.radius - 20.0;  // a start off the best centre
        ASSERT_TRUE(FitCircleCentre(t.x.data(), t.z.data(), n, c.radius, cx, cz));
        EXPECT_NEAR(cx, (double)o.cx, 1e-6 * c.radius);
        EXPECT_NEAR(cz, (double)o.cz, 1e-6 * c.radius);
    }
    // The fixed-radius form places its circle so, too: its position fit, which measures heights,
    // only starts it (on the steep trace it left the centre 5 nm away).
    const Trace steep = ArcWithSine(5000.0, 3000.0, 1.0, 100.0, 0.3, 2500.0);
    const int n = static_cast<int>(steep.x.size());
    const OracleCircle o = GeometricOracle(steep.x, steep.z, {4000.0, 5000.0, 5000.0}, true);
    std::vector<double> form(n), residual(n);
    double workingSpacing = 0, centreXMM = 0, centreZMM = 0;
    ASSERT_TRUE(RemoveFixedRadiusForm(steep.z.data(), form.data(), residual.data(), n, 1, kTraceSpacing, workingSpacing,
                                      5.0, centreXMM, centreZMM, true, {}));
    EXPECT_NEAR(centreXMM * 1000.0, (double)o.cx, 1e-4);
    EXPECT_NEAR(centreZMM * 1000.0, (double)o.cz, 1e-4);

    double cx = 1.0, cz = 2.0;
    const double x[2] = {0.0, 1.0}, z[2] = {0.0, 0.0};
    EXPECT_FALSE(FitCircleCentre(x, z, 1, 5.0, cx, cz));
    EXPECT_FALSE(FitCircleCentre(x, z, 2, 0.0, cx, cz));
    EXPECT_EQ(cx, 1.0);
}

} // namespace
} // namespace rg
