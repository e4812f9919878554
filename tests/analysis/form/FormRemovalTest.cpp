/*
 * Checks the form-removal routines (mean, line, arc, fixed radius, polynomial, line plus spline)
 * on synthetic profiles built with the shared helpers. Each test runs a routine into fresh form
 * and residual buffers, then checks the fitted parameters, the working spacing the routine reports
 * and the residuals. The fixed-radius tests drive a ScriptedHost, which answers the orientation
 * question, cancels the progress window or runs unattended. The failure tests check that the
 * routine returns false and that the centre outputs keep the values they had before the call.
 */
#include "analysis/form/ArcForms.h"
#include "analysis/form/LineForms.h"
#include "analysis/kernels/SplineFilter.h"
#include "platform/core/ScriptedHost.h"
#include "tests/analysis/form/FormTestHelpers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numeric>
#include <vector>

namespace rg {
namespace {

using formtest::AddLine;
using formtest::AddSine;
using formtest::ArcProfile;
using formtest::MaxAbs;

// File spacing for every test but the spline one: with x = i·Δ, 4001 points span 2000 µm.
constexpr double kSpacing = 0.5;  // µm

struct Buffers {
    // Both buffers start at -7.0 rather than zero, so a point the routine never writes cannot pass
    // the raw − form check by accident.
    explicit Buffers(int n) : form(n, -7.0), residual(n, -7.0) {}
    std::vector<double> form, residual;
};

// Tilt + arc + two sines: the profile every form type sees once.
std::vector<double> MixedProfile(int n) {
    // Concave 20 mm circle centred over the middle of the trace; cz equals r, so its lowest point
    // is at height 0.
    auto z = ArcProfile(n, kSpacing, 20000.0, n * kSpacing / 2, 20000.0, true);
    // Tilt of 0.002 with a 3 µm offset, then a long sine (400 µm) and a short sine (23 µm), so no
    // single form type fits the profile exactly.
    AddLine(z, kSpacing, 0.002, 3.0);
    AddSine(z, kSpacing, 0.5, 400.0);
    AddSine(z, kSpacing, 0.1, 23.0);
    return z;
}

TEST(FormRemoval, EveryFormTypeGivesRawMinusFormAndItsWorkingSpacing) {
    // Vertical residuals are raw − form for every type, and the working spacing is the file
    // spacing; normal residuals of the curved forms come resampled at the arc-length spacing.
    const int n = 4001;
    const auto raw = MixedProfile(n);
    struct Case {
        const char* name;
        std::function<bool(Buffers&, double&)> run;
    };
    // Outputs shared by reference across the lambdas; only the mean is checked after the loop,
    // against the arithmetic mean of raw.
    double slope = 0, intercept = 0, r = 0, cx = 0, cz = 0, mean = 0;
    // Holds 100 coefficients to match the capacity of 100 passed to RemovePolynomialForm.
    std::vector<double> coefficients(100, 0.0);
    // Every case asks for vertical residuals, except the mean, which has no flag. The fixed radius
    // of 20.0 is in mm and matches the 20000 µm arc of MixedProfile.
    const std::vector<Case> cases = {
        {"mean", [&](Buffers& b, double& ws) { return RemoveMeanForm(raw.data(), b.form.data(), b.residual.data(), n, 1, kSpacing, ws, mean); }},
        {"line", [&](Buffers& b, double& ws) { return RemoveLineForm(raw.data(), b.form.data(), b.residual.data(), n, 1, kSpacing, ws, slope, intercept, true, {}); }},
        {"arc", [&](Buffers& b, double& ws) { return RemoveArcForm(raw.data(), b.form.data(), b.residual.data(), n, 1, kSpacing, ws, r, cx, cz, true, {}); }},
        {"fixed", [&](Buffers& b, double& ws) { return RemoveFixedRadiusForm(raw.data(), b.form.data(), b.residual.data(), n, 1, kSpacing, ws, 20.0, cx, cz, true, {}); }},
        {"poly", [&](Buffers& b, double& ws) { return RemovePolynomialForm(raw.data(), b.form.data(), b.residual.data(), n, 1, kSpacing, ws, 4, coefficients.data(), 100, {}); }},
    };
    for (const auto& c : cases) {
        Buffers b(n);
        double ws = 0.0;
        ASSERT_TRUE(c.run(b, ws)) << c.name;
        EXPECT_DOUBLE_EQ(ws, kSpacing) << c.name;
        // Samples every 97th point; the identity must hold whatever the fitted form is.
        for (int i = 0; i < n; i += 97) EXPECT_NEAR(b.residual[i], raw[i] - b.form[i], 1e-9) << c.name << " " << i;
    }
    EXPECT_NEAR(mean, std::accumulate(raw.begin(), raw.end(), 0.0) / n, 1e-12);
}

TEST(FormRemoval, LineRecoversTiltAndNormalResidualsOfALineAreZero) {
    const int n = 2001;
    std::vector<double> raw(n, 0.0);
    AddLine(raw, kSpacing, 0.05, -2.0);
    Buffers b(n);
    double ws = 0, m = 0, c = 0;
    // The false flag asks for normal residuals, so the working spacing becomes the step measured
    // along the line.
    ASSERT_TRUE(RemoveLineForm(raw.data(), b.form.data(), b.residual.data(), n, 1, kSpacing, ws, m, c, false, {}));
    EXPECT_NEAR(m, 0.05, 1e-12);
    EXPECT_NEAR(c, -2.0, 1e-9);
    EXPECT_LT(MaxAbs(b.residual.data(), n), 1e-9);
    // For slope 0.05, cos(atan 0.05) = 1/√1.0025 ≈ 0.99875, so ws ≈ 0.5 × 1.00125 ≈ 0.50062 µm.
    EXPECT_NEAR(ws, kSpacing / std::cos(std::atan(0.05)), 1e-12);
}

TEST(FormRemoval, LineNormalResidualSignAndStepMeanRule) {
    const int n = 1001;
    std::vector<double> raw(n, 0.0);
    AddLine(raw, kSpacing, 1.0, 0.0);  // 45°
    raw[500] += 2.0;                   // one peak
    Buffers b(n);
    double ws = 0, m = 0, c = 0;
    ASSERT_TRUE(RemoveLineForm(raw.data(), b.form.data(), b.residual.data(), n, 1, kSpacing, ws, m, c, false, {}));
    // A point above the line is positive; its normal distance is the vertical one × cos 45°.
    EXPECT_GT(b.residual[500], 0.0);
    // Taking the difference from the neighbouring point cancels the small offset the peak adds to
    // the fitted line. The difference is 2 × cos 45° ≈ 1.414.
    EXPECT_NEAR(b.residual[500] - b.residual[499], 2.0 * std::cos(std::atan(m)), 1e-3);
    // With a step above 1 the normal residuals lose their mean.
    ASSERT_TRUE(RemoveLineForm(raw.data(), b.form.data(), b.residual.data(), n, 3, kSpacing, ws, m, c, false, {}));
    EXPECT_NEAR(std::accumulate(b.residual.begin(), b.residual.end(), 0.0) / n, 0.0, 1e-12);
}

TEST(FormRemoval, ExclusionChangesTheFitButEveryPointGetsAResidual) {
    const int n = 1001;
    std::vector<double> raw(n, 0.0);
    AddLine(raw, kSpacing, 0.01, 1.0);
    for (int i = 600; i <= 650; ++i) raw[i] += 50.0;  // a step the fit must not see
    Buffers b(n);
    double ws = 0, m = 0, c = 0;
    // Excludes indices 600 to 650, the span of the step.
    const FormExclusion exclusion{true, 600, 650};
    ASSERT_TRUE(RemoveLineForm(raw.data(), b.form.data(), b.residual.data(), n, 1, kSpacing, ws, m, c, true, exclusion));
    EXPECT_NEAR(m, 0.01, 1e-12);
    // The excluded point 620 still gets a residual, and the full 50 µm step shows up in it.
    EXPECT_NEAR(b.residual[620], 50.0, 1e-9);
    EXPECT_NEAR(b.residual[100], 0.0, 1e-9);
    // The same profile fitted without the exclusion tilts towards the step.
    ASSERT_TRUE(RemoveLineForm(raw.data(), b.form.data(), b.residual.data(), n, 1, kSpacing, ws, m, c, true, {}));
    // Without the exclusion, the 51 raised points pull the slope more than 1e-4 away from 0.01.
    EXPECT_GT(std::fabs(m - 0.01), 1e-4);
}

TEST(FormRemoval, ArcRecoversTheCircleAndItsNormalResidualsFollowTheArc) {
    // A 1 µm sine of 20 µm wavelength on a 2.5 mm arc: measured along the circle, the residual keeps
    // its wavelength; a path along the rough points would stretch the spacing by ~2.5 %.
    const int n = 8001;
    // With R = 2500 and the centre 2510 µm up, the lowest point of the arc sits 10 µm above zero
    // in the middle of the 4000 µm trace.
    const double R = 2500.0, cx = n * kSpacing / 2, cz = R + 10.0;
    auto raw = ArcProfile(n, kSpacing, R, cx, cz, true);
    Buffers b(n);
    double ws = 0, r = 0, fx = 0, fz = 0;
    ASSERT_TRUE(RemoveArcForm(raw.data(), b.form.data(), b.residual.data(), n, 1, kSpacing, ws, r, fx, fz, true, {}));
    EXPECT_NEAR(r, R, 1e-6);
    EXPECT_NEAR(fx, cx, 1e-6);
    EXPECT_NEAR(fz, cz, 1e-6);
    // A noise-free circle must leave residuals under 1e-6 µm.
    EXPECT_LT(MaxAbs(b.residual.data(), n), 1e-6);

    // Sine laid along the normal of the circle (towards the centre is negative).
    for (int i = 0; i < n; ++i) raw[i] -= std::sin(2.0 * std::numbers::pi * i * kSpacing / 20.0);
    ASSERT_TRUE(RemoveArcForm(raw.data(), b.form.data(), b.residual.data(), n, 1, kSpacing, ws, r, fx, fz, false, {}));
    // Half the angle the trace subtends at the centre: asin(2000/2500) ≈ 0.9273 rad. The arc
    // spacing is then 2·2500·0.9273/8000 ≈ 0.5796 µm.
    const double half = std::asin(cx / R);
    const double arcSpacing = 2.0 * R * half / (n - 1);
    EXPECT_NEAR(ws, arcSpacing, 2e-4 * arcSpacing);
    // Skips 100 points at each end; the 1 µm sine should come back with about its own amplitude.
    EXPECT_NEAR(MaxAbs(b.residual.data(), n, 100, n - 100), 1.0, 0.05);
}

TEST(FormRemoval, APeakIsPositiveOnConcaveAndConvexCirclesForBothFits) {
    const int n = 2001;
    for (const bool concave : {true, false}) {
        const double R = 5000.0, cx = n * kSpacing / 2;
        // Concave uses the lower arc of a circle centred at +R; convex uses the upper arc centred
        // at −R. Either way the vertex lies at height 0 mid-trace.
        auto raw = ArcProfile(n, kSpacing, R, cx, concave ? R : -R, concave);
        raw[1000] += 3.0;
        Buffers b(n);
        double ws = 0, r = 0, x0 = 0, z0 = 0;
        ASSERT_TRUE(RemoveArcForm(raw.data(), b.form.data(), b.residual.data(), n, 1, kSpacing, ws, r, x0, z0, false, {}));
        EXPECT_GT(b.residual[1000], 2.0) << concave;
        ScriptedHost host;
        ASSERT_TRUE(RemoveFixedRadiusForm(raw.data(), b.form.data(), b.residual.data(), n, 1, kSpacing, ws,
                                          concave ? 5.0 : -5.0, x0, z0, false, {}, &host));
        EXPECT_GT(b.residual[1000], 2.0) << concave;
        // The orientation matches, so no question is put to the host.
        EXPECT_TRUE(host.messages.empty());
    }
}

TEST(FormRemoval, FixedRadiusFindsTheCentreAndAsksOnAMismatchedOrientation) {
    const int n = 4001;
    // R is in mm while the centre is in µm; cz = 10025 µm puts the vertex 25 µm above zero.
    const double R = 10.0, cxUM = 1200.0, czUM = R * 1000.0 + 25.0;  // concave circle, vertex 25 µm up
    const auto raw = ArcProfile(n, kSpacing, R * 1000.0, cxUM, czUM, true);
    Buffers b(n);
    double ws = 0, cx = -1, cz = -1;
    ASSERT_TRUE(RemoveFixedRadiusForm(raw.data(), b.form.data(), b.residual.data(), n, 1, kSpacing, ws, R, cx, cz, true, {}));
    // The centre comes back in mm: 1200 µm gives 1.2.
    EXPECT_NEAR(cx, cxUM / 1000.0, 1e-5);
    EXPECT_NEAR(cz, czUM / 1000.0, 1e-5);
    EXPECT_LT(MaxAbs(b.residual.data(), n), 0.01);

    // Convex selected on a concave trace: the question; Yes flips the radius for this call.
    ScriptedHost yes;
    // The queued Yes answers the one question the mismatched sign raises.
    yes.answers.push_back(Answer::Yes);
    ASSERT_TRUE(RemoveFixedRadiusForm(raw.data(), b.form.data(), b.residual.data(), n, 1, kSpacing, ws, -R, cx, cz, true, {}, &yes));
    ASSERT_EQ(yes.messages.size(), 1u);
    EXPECT_EQ(yes.messages[0].text, "Convex geometry selected.  Switch to concave?");
    // After the flip the centre matches the concave circle again.
    EXPECT_NEAR(cz, czUM / 1000.0, 1e-5);

    // No keeps the convex circle; the unattended default is No as well.
    ScriptedHost unattended;
    // The predicate marks the host unattended, so no message is recorded. The return value is not
    // checked.
    unattended.SetUnattendedPredicate([] { return true; });
    double ux = 0, uz = 0;
    RemoveFixedRadiusForm(raw.data(), b.form.data(), b.residual.data(), n, 1, kSpacing, ws, -R, ux, uz, true, {}, &unattended);
    EXPECT_TRUE(unattended.messages.empty());
}

TEST(FormRemoval, FixedRadiusFailuresLeaveTheCentreAlone) {
    const int n = 4001;
    const auto raw = ArcProfile(n, kSpacing, 10000.0, 1000.0, 10010.0, true);
    Buffers b(n);
    double ws = 0;
    double cx = 123.0, cz = 456.0;
    // Cancelled on the first pump of the progress window.
    ScriptedHost cancel;
    // Cancels on the first pump, so the fit stops before it writes any outputs.
    cancel.cancelProgressAfterPumps = 1;
    EXPECT_FALSE(RemoveFixedRadiusForm(raw.data(), b.form.data(), b.residual.data(), n, 1, kSpacing, ws, 10.0, cx, cz, true, {}, &cancel));
    EXPECT_EQ(cx, 123.0);
    EXPECT_EQ(cz, 456.0);
    // A zero radius is refused outright.
    EXPECT_FALSE(RemoveFixedRadiusForm(raw.data(), b.form.data(), b.residual.data(), n, 1, kSpacing, ws, 0.0, cx, cz, true, {}));
    // A 0.5 mm circle cannot carry a 2 mm trace: no heights beyond its width, so no fit.
    EXPECT_FALSE(RemoveFixedRadiusForm(raw.data(), b.form.data(), b.residual.data(), n, 1, kSpacing, ws, 0.5, cx, cz, true, {}));
    EXPECT_EQ(cx, 123.0);
    EXPECT_EQ(cz, 456.0);
}

TEST(FormRemoval, PolynomialOrderOneIsTheVerticalLineAndLimitsAreChecked) {
    const int n = 3001;
    const auto raw = MixedProfile(n);
    Buffers line(n), poly(n);
    double ws = 0, m = 0, c = 0;
    // Step 2 with vertical residuals, the same settings as the polynomial call that follows.
    ASSERT_TRUE(RemoveLineForm(raw.data(), line.form.data(), line.residual.data(), n, 2, kSpacing, ws, m, c, true, {}));
    // The 9.0 fill shows any coefficient the fit leaves unwritten.
    std::vector<double> coef(100, 9.0);
    ASSERT_TRUE(RemovePolynomialForm(raw.data(), poly.form.data(), poly.residual.data(), n, 2, kSpacing, ws, 1, coef.data(), 100, {}));
    // Coefficients come in ascending powers: index 0 is the intercept and index 1 the slope.
    EXPECT_NEAR(coef[0], c, 1e-9);
    EXPECT_NEAR(coef[1], m, 1e-12);
    for (int i = 0; i < n; i += 50) EXPECT_NEAR(poly.residual[i], line.residual[i], 1e-9);
    // Four points cannot carry order 4, which needs five.
    EXPECT_FALSE(RemovePolynomialForm(raw.data(), poly.form.data(), poly.residual.data(), 4, 1, kSpacing, ws, 4, coef.data(), 100, {}));
    // Order 10 needs 11 coefficients, but the capacity is only 5.
    EXPECT_FALSE(RemovePolynomialForm(raw.data(), poly.form.data(), poly.residual.data(), n, 1, kSpacing, ws, 10, coef.data(), 5, {}));
    // Order 150 counts as 99: fitted, finite residuals.
    ASSERT_TRUE(RemovePolynomialForm(raw.data(), poly.form.data(), poly.residual.data(), n, 1, kSpacing, ws, 150, coef.data(), 100, {}));
    for (int i = 0; i < n; ++i) ASSERT_TRUE(std::isfinite(poly.residual[i])) << i;
    EXPECT_LT(MaxAbs(poly.residual.data(), n), 0.2);
}

TEST(FormRemoval, LineAndSplineLeavesTheShortWavelength) {
    const int n = 20001;
    // The cutoff of 0.8 mm enters the transmission below as 800 µm.
    const double spacing = 1.0, cutoff = 0.8;  // mm
    std::vector<double> raw(n, 0.0);
    AddLine(raw, spacing, 0.003, 4.0);
    AddSine(raw, spacing, 2.0, 8000.0);  // long: mostly in the form
    AddSine(raw, spacing, 0.3, 50.0);    // short: stays in the residual
    Buffers b(n);
    double ws = 0, m = 0, c = 0, range = 0;
    // Step 4; the output range is only held between loose bounds.
    ASSERT_TRUE(RemoveLineSplineForm(raw.data(), b.form.data(), b.residual.data(), n, 4, spacing, ws, cutoff, m, c, range));
    EXPECT_DOUBLE_EQ(ws, spacing);
    EXPECT_NEAR(m, 0.003, 2e-5);
    EXPECT_GT(range, 3.0);
    EXPECT_LT(range, 4.5);
    // Each sine should keep its amplitude times the share the spline filter does not pass at that
    // wavelength.
    const double expected = 0.3 * (1.0 - SplineFilterTransmission(50.0, 800.0, spacing, 0.0)) +
                            2.0 * (1.0 - SplineFilterTransmission(8000.0, 800.0, spacing, 0.0));
    // Checks only the middle 10000 points, away from the filter's end effects.
    EXPECT_NEAR(MaxAbs(b.residual.data(), n, 5000, 15000), expected, 0.03);
    // A cutoff below three spacings is refused by the filter.
    EXPECT_FALSE(RemoveLineSplineForm(raw.data(), b.form.data(), b.residual.data(), n, 1, spacing, ws, 0.002, m, c, range));
}

TEST(FormRemoval, FailingFitsReturnFalse) {
    std::vector<double> raw{1.0, 2.0};
    Buffers b(2);
    double ws = 0, m = 0, c = 0, r = 0, x = 0, z = 0;
    // n = 0 leaves nothing to average.
    EXPECT_FALSE(RemoveMeanForm(raw.data(), b.form.data(), b.residual.data(), 0, 1, kSpacing, ws, m));
    EXPECT_FALSE(RemoveLineForm(raw.data(), b.form.data(), b.residual.data(), 1, 1, kSpacing, ws, m, c, true, {}));
    // Two points cannot define a circle; the radius keeps its prior 0.
    EXPECT_FALSE(RemoveArcForm(raw.data(), b.form.data(), b.residual.data(), 2, 1, kSpacing, ws, r, x, z, true, {}));
    EXPECT_EQ(r, 0.0);
    // Every point excluded: nothing to fit.
    std::vector<double> flat(100, 1.0);
    Buffers f(100);
    // The exclusion covers indices 0 to 99, which is every point.
    EXPECT_FALSE(RemoveLineForm(flat.data(), f.form.data(), f.residual.data(), 100, 1, kSpacing, ws, m, c, true, {true, 0, 99}));
}

} // namespace
} // namespace rg
