#include "analysis/form/AsphereFit.h"
#include "analysis/form/AsphereForm.h"
#include "analysis/form/AsphereSag.h"
#include "platform/core/ScriptedHost.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace rg {
namespace {

AsphereDesign Sphere(double radiusMM) {
    AsphereDesign d;
    d.CurvatureMM = 1.0 / radiusMM;
    d.ConicFactor = 1.0;
    return d;
}

TEST(AsphereSag, ClosedForms) {
    const AspherePosition origin{};
    struct Case { double kappa, E, r, expected; };
    const double R = 25.0;
    const Case cases[] = {
        {1.0 / R, 1.0, 3.0, R - std::sqrt(R * R - 9.0)},   // circle
        {1.0 / R, 0.0, 3.0, 9.0 / (2.0 * R)},              // parabola, no limit
        {-1.0 / R, 1.0, -4.0, -(R - std::sqrt(R * R - 16.0))},  // convex circle
        {0.0, 1.0, 7.0, 0.0},                              // flat
    };
    for (const auto& c : cases) {
        AsphereDesign d;
        d.CurvatureMM = c.kappa;
        d.ConicFactor = c.E;
        EXPECT_NEAR(AsphereSag(c.r, origin, d), c.expected, 1e-12) << c.kappa << " " << c.E << " " << c.r;
    }
    // Coefficient j multiplies r^(j+1); position and tilt add z0 + t·(x − x0).
    AsphereDesign poly;
    poly.CurvatureMM = 0.0;
    poly.NumCoefficients = 4;
    poly.Coefficients[3] = 2e-3;  // r^4
    poly.Coefficients[0] = 0.5;   // r
    EXPECT_NEAR(AsphereSag(12.0, {10.0, 1.0, 0.1}, poly), 1.0 + 0.1 * 2 + 0.5 * 2 + 2e-3 * 16, 1e-12);
}

TEST(AsphereSag, BeyondTheApertureTheCurveGoesOnAsALine) {
    const double R = 10.0;
    const AsphereDesign d = Sphere(R);
    const AspherePosition p{};
    // At the limit itself the square root is of (almost) zero, never of a negative number.
    EXPECT_TRUE(std::isfinite(AsphereSag(R, p, d)));
    EXPECT_TRUE(std::isfinite(AsphereSag(R * (1 + 1e-16), p, d)));
    // 0.99995·R lies inside the limit: still the circle there.
    EXPECT_NEAR(AsphereSag(0.99995 * R, p, d), R - std::sqrt(R * R - std::pow(0.99995 * R, 2)), 1e-9);
    // Beyond it: the line through the curve at 0.9999·R and 0.9999·0.999·R, on either side.
    auto circle = [&](double r) { return R - std::sqrt(R * R - r * r); };
    for (const double side : {1.0, -1.0}) {
        const double r1 = side * 0.9999 * R, r2 = side * 0.9999 * 0.999 * R;
        const double slope = (circle(r1) - circle(r2)) / (r1 - r2);
        for (const double r : {1.5 * R, 3.0 * R})
            EXPECT_NEAR(AsphereSag(side * r, p, d), circle(r1) + slope * (side * r - r1), 1e-9);
    }
    // E·κ² ≤ 2^−52: no limit at all (a hyperbola-like conic).
    AsphereDesign hyper = d;
    hyper.ConicFactor = -2.0;
    EXPECT_NEAR(AsphereSag(30.0, p, hyper), (900.0 / R) / (1.0 + std::sqrt(1.0 + 2.0 * 900.0 / (R * R))), 1e-9);
}

TEST(AsphereSag, CoefficientCountIsClampedToTheArray) {
    AsphereDesign d = Sphere(20.0);
    d.NumCoefficients = 500;  // a hand-edited settings file
    for (auto& c : d.Coefficients) c = 0.0;
    EXPECT_EQ(d.UsedCoefficients(), kAsphereMaxCoefficients);
    EXPECT_NEAR(AsphereSag(1.0, {}, d), 20.0 - std::sqrt(399.0), 1e-12);
    d.NumCoefficients = -3;
    EXPECT_EQ(d.UsedCoefficients(), 0);
}

TEST(AsphereSag, CurvatureFromATinyRadius) {
    EXPECT_EQ(CurvatureFromRadius(0.0), 1e100);
    EXPECT_EQ(CurvatureFromRadius(-1e-201), -1e100);
    EXPECT_DOUBLE_EQ(CurvatureFromRadius(4.0), 0.25);
}

// The design asphere: R = −47.6 mm (convex), conic factor −0.7469, an r⁴ and an r⁶ term.
AsphereDesign DesignAsphere() {
    AsphereDesign d;
    d.CurvatureMM = -1.0 / 47.6;
    d.ConicFactor = -0.746886432;
    d.NumCoefficients = 6;
    d.Coefficients[3] = 2.1e-6;
    d.Coefficients[5] = -3.0e-9;
    return d;
}

// Heights (µm) at x = i·Δ of the design placed at (x0, z0) and tilted: each point solves
// v = sag(u) in the rotated frame, by bisection.
std::vector<double> SyntheticAsphere(int n, double spacingUM, const AsphereDesign& d, const AspherePosition& p) {
    std::vector<double> z(n);
    const double theta = std::atan(-p.Tilt), c = std::cos(theta), s = std::sin(theta);
    for (int i = 0; i < n; ++i) {
        const double x = i * spacingUM / 1000.0;
        auto g = [&](double zz) {
            const double dx = x - p.X0MM, dz = zz - p.Z0MM;
            return (c * dz + s * dx) - AsphereSag(c * dx - s * dz, {}, d);
        };
        double lo = -50.0, hi = 50.0;
        for (int k = 0; k < 200; ++k) {
            const double mid = (lo + hi) / 2;
            ((g(lo) < 0) == (g(mid) < 0) ? lo : hi) = mid;
        }
        z[i] = 1000.0 * (lo + hi) / 2;
    }
    return z;
}

TEST(AsphereFit, RecoversPositionAndTiltAndTheRadiusWhenAsked) {
    const int n = 2001;
    const double spacing = 10.0;  // 20 mm
    const AsphereDesign design = DesignAsphere();
    const AspherePosition truth{10.37, 0.0042, 0.0015};
    const auto raw = SyntheticAsphere(n, spacing, design, truth);
    std::vector<double> form(n), residual(n);
    for (const bool vertical : {true, false}) {
        AsphereDesign d = design;
        AspherePosition p{};
        double ws = 0;
        ScriptedHost host;
        ASSERT_TRUE(RemoveAsphereForm(raw.data(), form.data(), residual.data(), n, 1, spacing, ws, d, {}, p, vertical,
                                      1, 0.8, 0.625242, -1, -1, {}, &host))
            << vertical;
        EXPECT_NEAR(p.X0MM, truth.X0MM, 2e-3);
        EXPECT_NEAR(p.Z0MM, truth.Z0MM, 2e-4);
        EXPECT_NEAR(p.Tilt, truth.Tilt, 2e-5);
        EXPECT_EQ(d.CurvatureMM, design.CurvatureMM);  // not fitted, not touched
        double worst = 0;
        for (int i = 5; i < n - 5; ++i) worst = std::fmax(worst, std::fabs(residual[i]));
        EXPECT_LT(worst, 0.05) << vertical;  // µm
        if (vertical) EXPECT_DOUBLE_EQ(ws, spacing);
        else EXPECT_GT(ws, spacing);  // the path along the curve is longer than along x
        EXPECT_GE(host.progressWindowsOpened, 1);
    }
    // Radius fitted too, from a design whose radius is 5 % off.
    AsphereDesign off = design;
    off.CurvatureMM = design.CurvatureMM / 1.05;
    AspherePosition p{};
    double ws = 0;
    AsphereFitSettings settings;
    settings.RadiusMethod = 2;
    ASSERT_TRUE(RemoveAsphereForm(raw.data(), form.data(), residual.data(), n, 2, spacing, ws, off, settings, p, true, 1,
                                  0.8, 0.625242, -1, -1, {}));
    EXPECT_NEAR(1.0 / off.CurvatureMM, -47.6, 0.05);
    EXPECT_NEAR(p.X0MM, truth.X0MM, 0.02);
}

TEST(AsphereFit, CancelAndFailureLeaveRecordAndPositionUntouched) {
    const int n = 1001;
    const auto raw = SyntheticAsphere(n, 10.0, DesignAsphere(), {5.0, 0.0, 0.0});
    std::vector<double> form(n), residual(n);
    AsphereFitSettings settings;
    settings.RadiusMethod = 2;
    const AspherePosition before{1.25, -2.5, 0.125};
    for (const int pumps : {1, 2, 5}) {
        AsphereDesign d = DesignAsphere();
        AspherePosition p = before;
        double ws = -1;
        ScriptedHost host;
        host.cancelProgressAfterPumps = pumps;
        EXPECT_FALSE(RemoveAsphereForm(raw.data(), form.data(), residual.data(), n, 1, 10.0, ws, d, settings, p, true,
                                       1, 0.8, 0.6, -1, -1, {}, &host));
        EXPECT_EQ(d.CurvatureMM, DesignAsphere().CurvatureMM) << pumps;
        EXPECT_EQ(p.X0MM, before.X0MM);
        EXPECT_EQ(p.Z0MM, before.Z0MM);
        EXPECT_EQ(p.Tilt, before.Tilt);
        EXPECT_EQ(ws, -1);
    }
    // Too few points to fit, and every point excluded.
    AsphereDesign d = DesignAsphere();
    AspherePosition p = before;
    double ws = -1;
    EXPECT_FALSE(RemoveAsphereForm(raw.data(), form.data(), residual.data(), 2, 1, 10.0, ws, d, settings, p, true, 1,
                                   0.8, 0.6, -1, -1, {}));
    EXPECT_FALSE(RemoveAsphereForm(raw.data(), form.data(), residual.data(), n, 1, 10.0, ws, d, settings, p, true, 1,
                                   0.8, 0.6, -1, -1, {true, 0, n}));
    EXPECT_EQ(d.CurvatureMM, DesignAsphere().CurvatureMM);
    EXPECT_EQ(p.X0MM, before.X0MM);
}

TEST(AsphereFit, OffsetFitNamesTheSphereCase) {
    const int n = 501;
    std::vector<double> x(n), z(n);
    for (int i = 0; i < n; ++i) {
        x[i] = i * 0.01;
        z[i] = AsphereSag(x[i], {2.2, 0.3, 0.0}, Sphere(30.0));
    }
    double x0 = 0, z0 = 0;
    ScriptedHost host;
    ASSERT_TRUE(FitAsphereOffset(x.data(), z.data(), n, x0, z0, Sphere(30.0), &host));
    EXPECT_NEAR(x0, 2.2, 1e-3);
    EXPECT_NEAR(z0, 0.3, 1e-5);
}

TEST(AsphereFit, GivenVertexPositionsAndTheOneSpacingMend) {
    const int n = 1001;
    const double spacing = 5.0;
    std::vector<double> raw(n);
    for (int i = 0; i < n; ++i) raw[i] = -std::pow((i - 612) * spacing / 1000.0, 2) * 100.0;  // peak at 612
    FormWorkspace ws;
    AsphereFitSettings s;
    s.AsphereXFixed = true;
    double x0 = 0;
    s.AsphereXPositionMethod = 0;
    s.AsphereXStartMM = -5.0;
    ASSERT_TRUE(AsphereVertexFromReference(raw.data(), n, spacing, s, 1, 0.8, 0.6, x0, nullptr, ws));
    EXPECT_DOUBLE_EQ(x0, 5.0);
    s.AsphereXPositionMethod = 1;
    s.AsphereXStartMM = 1.0;
    ASSERT_TRUE(AsphereVertexFromReference(raw.data(), n, spacing, s, 1, 0.8, 0.6, x0, nullptr, ws));
    EXPECT_DOUBLE_EQ(x0, 4.0);
    s.AsphereXPositionMethod = 2;
    s.AsphereXStartMM = 0.0;
    ASSERT_TRUE(AsphereVertexFromReference(raw.data(), n, spacing, s, 1, 0.8, 0.6, x0, nullptr, ws));
    EXPECT_NEAR(x0, 612 * spacing / 1000.0, 1e-12);  // on the peak, not one spacing before it
    // An unknown filter: the middle, and RemoveAsphereForm says so.
    EXPECT_FALSE(AsphereVertexFromReference(raw.data(), n, spacing, s, 7, 0.8, 0.6, x0, nullptr, ws));
    EXPECT_DOUBLE_EQ(x0, (n - 1) * spacing / 2000.0);
    ScriptedHost host;
    host.cancelProgressAfterPumps = 1;
    AsphereDesign d = Sphere(-20.0);
    AspherePosition p{};
    double w = 0;
    std::vector<double> form(n), residual(n);
    RemoveAsphereForm(raw.data(), form.data(), residual.data(), n, 1, spacing, w, d, s, p, true, 7, 0.8, 0.6, -1, -1, {}, &host);
    EXPECT_TRUE(host.Said("Could not filter to find asphere peak/valley."));
}

TEST(AsphereFit, CentralDiscardOnlyStrictlyInside) {
    // A spike in the middle would pull the fit; discarded, it does not.
    const int n = 1001;
    const AsphereDesign design = Sphere(40.0);
    auto raw = SyntheticAsphere(n, 10.0, design, {5.0, 0.0, 0.0});
    for (int i = 480; i <= 520; ++i) raw[i] += 40.0;
    std::vector<double> form(n), residual(n);
    AsphereDesign d = design;
    AspherePosition p{};
    double ws = 0;
    ASSERT_TRUE(RemoveAsphereForm(raw.data(), form.data(), residual.data(), n, 1, 10.0, ws, d, {}, p, true, 1, 0.8, 0.6,
                                  470, 530, {}));
    EXPECT_NEAR(p.Z0MM, 0.0, 1e-5);
    AspherePosition q{};
    ASSERT_TRUE(RemoveAsphereForm(raw.data(), form.data(), residual.data(), n, 1, 10.0, ws, d, {}, q, true, 1, 0.8, 0.6,
                                  0, 530, {}));  // first at 0: not honoured
    EXPECT_GT(std::fabs(q.Z0MM), 1e-4);
}

// A near-perfect part: the lateral shift and the tilt of an almost symmetric surface change the
// heights almost alike, and the best fit leaves almost nothing. Such a part must be fitted at least
// as well as a poor one: no fallback, no iteration-limit message, the position found and the
// residual at the level of the figure error.
TEST(AsphereFit, NearPerfectOpticsConverge) {
    struct Case {
        double x0, z0, tilt;
        double rippleUM;  // figure error: a sine of 0.5 mm wavelength
        bool vertical;
        int radiusMethod;
    };
    const Case cases[] = {
        {10.0, 0.0, 0.0, 0.0, true, 1},       // centred, untilted, perfect: the start is the answer
        {10.0, 0.0, 0.0, 0.0, false, 1},
        {10.37, 0.0042, 0.0, 0.0, true, 1},
        {10.37, 0.0042, 0.0015, 0.0, true, 1},
        {10.37, 0.0042, 0.0015, 0.0, false, 1},
        {7.5, -0.003, -0.002, 0.0, true, 1},
        {10.0, 0.0, 0.0, 0.005, true, 1},
        {10.37, 0.0042, 0.0, 0.005, true, 1},
        {10.37, 0.0042, 0.0015, 0.005, false, 1},
        {7.5, -0.003, -0.002, 0.005, true, 1},
        {10.37, 0.0042, 0.0, 0.01, true, 1},
        {10.37, 0.0042, 0.0, 0.01, false, 1},
        {12.2, 0.001, 0.0015, 0.01, true, 1},
        {10.37, 0.0042, 0.0015, 0.0, true, 2},
        {10.37, 0.0042, 0.0, 0.01, true, 2},
    };
    const int n = 2001;
    const double spacing = 10.0;  // 20 mm
    const AsphereDesign design = DesignAsphere();
    for (const Case& c : cases) {
        const AspherePosition truth{c.x0, c.z0, c.tilt};
        auto raw = SyntheticAsphere(n, spacing, design, truth);
        for (int i = 0; i < n; ++i) raw[i] += c.rippleUM * std::sin(2.0 * 3.141592653589793 * i * spacing / 500.0);
        std::vector<double> form(n), residual(n);
        AsphereDesign d = design;
        if (c.radiusMethod == 2) d.CurvatureMM = design.CurvatureMM / 1.02;
        AsphereFitSettings settings;
        settings.RadiusMethod = c.radiusMethod;
        AspherePosition p{};
        double ws = 0;
        ScriptedHost host;
        const auto label = ::testing::Message() << "x0 " << c.x0 << " tilt " << c.tilt << " ripple " << c.rippleUM
                                                << (c.vertical ? " vertical" : " normal") << " R" << c.radiusMethod;
        const bool removed = RemoveAsphereForm(raw.data(), form.data(), residual.data(), n, 1, spacing, ws, d,
                                               settings, p, c.vertical, 1, 0.8, 0.625242, -1, -1, {}, &host);
        EXPECT_FALSE(host.Said("Too many interations.")) << label;
        if (!removed) {
            ADD_FAILURE() << "fell back: " << label;
            continue;
        }
        EXPECT_NEAR(p.X0MM, c.x0, 2e-3) << label;
        EXPECT_NEAR(p.Z0MM, c.z0, 2e-5) << label;
        EXPECT_NEAR(p.Tilt, c.tilt, 2e-5) << label;
        if (c.radiusMethod == 2) {
            EXPECT_NEAR(1.0 / d.CurvatureMM, -47.6, 0.01) << label;
        }
        // The residual is the ripple (the normal one a little smaller on the slopes), nothing more.
        double worst = 0, sumSquares = 0;
        for (int i = 5; i < n - 5; ++i) {
            worst = std::fmax(worst, std::fabs(residual[i]));
            sumSquares += residual[i] * residual[i];
        }
        const double rms = std::sqrt(sumSquares / (n - 10));
        EXPECT_LT(worst, 1.1 * c.rippleUM + 5e-4) << label;  // µm
        EXPECT_NEAR(rms, c.rippleUM / std::sqrt(2.0), 0.05 * c.rippleUM + 2e-4) << label;
    }
}

TEST(ClearAperture, WindowAndCentralDiscardAboutTheCentre) {
    ClearApertureWindow w;
    // 5 mm at 1 µm about 6000 µm: 3500 … 8500; discard 1 mm: 5500 … 6500.
    ASSERT_TRUE(ClearApertureRange(6000.0, 1.0, 5.0, 1.0, 20000, w));
    EXPECT_EQ(w.First, 3500);
    EXPECT_EQ(w.Last, 8500);
    EXPECT_EQ(w.Count, 5001);
    EXPECT_EQ(w.CentralDiscardFirst, 5500);
    EXPECT_EQ(w.CentralDiscardLast, 6500);
    // Clamped into the profile.
    ASSERT_TRUE(ClearApertureRange(1000.0, 1.0, 5.0, 0.0, 3000, w));
    EXPECT_EQ(w.First, 0);
    EXPECT_EQ(w.Last, 2999);
    EXPECT_EQ(w.Count, 3000);
    EXPECT_EQ(w.CentralDiscardFirst, 1000);
    // 51 points pass, 50 do not; a window beside the profile leaves nothing to fit.
    EXPECT_TRUE(ClearApertureRange(1000.0, 1.0, 0.050, 0.0, 4000, w));
    EXPECT_FALSE(ClearApertureRange(1000.0, 1.0, 0.049, 0.0, 4000, w));
    EXPECT_FALSE(ClearApertureRange(-9000.0, 1.0, 5.0, 0.0, 4000, w));
    EXPECT_FALSE(ClearApertureRange(1000.0, 0.0, 5.0, 0.0, 4000, w));
    EXPECT_DOUBLE_EQ(AsphereVertexPositionUM(2.0, 0.5, 100, 0.5), (4000.0 + 100.0) * 0.5);
}

} // namespace
} // namespace rg
