/*
 * Checks free-form removal against a nominal polyline (x in mm, heights in µm). The measured trace
 * is made by rotating and shifting the nominal and sampling it at equal spacing. RemoveFreeForm
 * must recover the motion (x and z shifts, angle), leave small residuals and report its working
 * spacing, in least-squares and minimum-zone modes and with vertical or normal deviations. Other
 * tests cover fixed-start fitting, failure paths that must leave the motion as it was, and the
 * geometry helpers and FreeFormScore, called directly.
 */
#include "analysis/form/FreeFormFit.h"
#include "analysis/form/FreeFormGeometry.h"
#include "platform/core/ScriptedHost.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

namespace rg {
namespace {

// A polyline with x in mm and heights in µm, the units RemoveFreeForm takes for its nominal.
struct Nominal {
    std::vector<double> xMM, zUM;
};

// 401 points from x = −1 to 7 mm in 0.02 mm steps: a 20 µm sine of 3 mm period on a 4x² bowl.
Nominal Wavy() {
    Nominal n;
    for (int k = 0; k <= 400; ++k) {
        const double x = -1.0 + 0.02 * k;
        n.xMM.push_back(x);
        n.zUM.push_back(20.0 * std::sin(2.0 * std::numbers::pi * x / 3.0) + 4.0 * x * x);
    }
    return n;
}

// The moved polyline's height at x (mm), by a plain search: the oracle of the measured profile.
double MovedHeightMM(const Nominal& n, const FreeFormMotion& m, double x) {
    // Converts heights to mm, rotates each point by Angle, then adds the two shifts.
    const double c = std::cos(m.Angle), s = std::sin(m.Angle);
    std::vector<double> px, pz;
    for (std::size_t k = 0; k < n.xMM.size(); ++k) {
        const double z = n.zUM[k] / 1000.0;
        px.push_back(n.xMM[k] * c - z * s + m.ShiftXMM);
        pz.push_back(z * c + n.xMM[k] * s + m.ShiftZMM);
    }
    std::size_t k = 1;
    while (k + 1 < px.size() && px[k] < x) ++k;
    return pz[k - 1] + (pz[k] - pz[k - 1]) * (x - px[k - 1]) / (px[k] - px[k - 1]);
}

std::vector<double> Measured(const Nominal& n, const FreeFormMotion& m, int count, double spacingUM, double xOff = 0.0) {
    std::vector<double> z(count);
    // Sample i lies at x = i·spacing/1000 + xOff mm; the height is converted back to µm.
    for (int i = 0; i < count; ++i) z[i] = 1000.0 * MovedHeightMM(n, m, i * spacingUM / 1000.0 + xOff);
    return z;
}

TEST(FreeForm, MovedNominalIsFittedBackInBothModes) {
    const Nominal nominal = Wavy();
    // Judging by the fixed-start case, this is an x shift of 0.2 mm, a z shift of 3 µm and an
    // angle of 0.002 rad.
    const FreeFormMotion truth{0.2, 0.003, 0.002};
    const int count = 2001;
    // 2001 points at 2.5 µm give a 5 mm trace, which stays inside the nominal's −1 to 7 mm after
    // the shift.
    const double spacing = 2.5;
    const auto raw = Measured(nominal, truth, count, spacing);
    std::vector<double> form(count), residual(count);
    for (const bool leastSquares : {true, false}) {
        for (const bool vertical : {true, false}) {
            FreeFormSettings s;
            s.LeastSquares = leastSquares;
            FreeFormMotion m;
            double ws = 0;
            ScriptedHost host;
            // Passes all 401 nominal points with a capacity of 5000.
            ASSERT_TRUE(RemoveFreeForm(raw.data(), form.data(), residual.data(), count, 1, spacing, ws,
                                       nominal.xMM.data(), nominal.zUM.data(), 401, 5000, s, vertical, m, {}, &host))
                << leastSquares << vertical;
            EXPECT_NEAR(m.ShiftXMM, truth.ShiftXMM, 2e-4) << leastSquares << vertical;
            EXPECT_NEAR(m.ShiftZMM, truth.ShiftZMM, 2e-5) << leastSquares << vertical;
            EXPECT_NEAR(m.Angle, truth.Angle, 2e-5) << leastSquares << vertical;
            EXPECT_EQ(host.progressWindowsOpened, leastSquares ? 1 : 2);  // MZ starts from an LS run
            double worst = 0;
            for (int i = 0; i < count; ++i) worst = std::fmax(worst, std::fabs(residual[i]));
            EXPECT_LT(worst, 0.05) << leastSquares << vertical;
            // Normal deviations run along the curve, so the working spacing grows beyond the file
            // spacing.
            if (vertical) EXPECT_DOUBLE_EQ(ws, spacing);
            else EXPECT_GT(ws, spacing);
            // Mid-trace, the fitted form must follow the measured heights to within 0.05 µm.
            EXPECT_NEAR(form[1000], raw[1000], 0.05);
        }
    }
}

TEST(FreeForm, FixedStartFitsOnlyHeightAndTiltAndReportsNoShift) {
    const Nominal nominal = Wavy();
    const int count = 1001;
    const double spacing = 4.0, xOff = 0.7;
    const FreeFormMotion truth{0.0, -0.002, 0.0};
    // The trace starts 0.7 mm into the nominal and is lowered by 2 µm.
    const auto raw = Measured(nominal, truth, count, spacing, xOff);
    std::vector<double> form(count), residual(count);
    FreeFormSettings s;
    s.FixedStart = true;
    s.FirstDataPointXMM = xOff;
    // A fixed start at FirstDataPointXMM with no tilt leaves only the height to fit.
    s.AllowTilt = false;
    // The 9s show that the unfitted x shift and angle are written back as zero.
    FreeFormMotion m{9, 9, 9};
    double ws = 0;
    ASSERT_TRUE(RemoveFreeForm(raw.data(), form.data(), residual.data(), count, 3, spacing, ws, nominal.xMM.data(),
                               nominal.zUM.data(), 401, 5000, s, true, m, {}));
    EXPECT_EQ(m.ShiftXMM, 0.0);
    EXPECT_EQ(m.Angle, 0.0);
    EXPECT_NEAR(m.ShiftZMM, -0.002, 1e-6);
}

TEST(FreeForm, MinimumZoneSplitsABumpWhereLeastSquaresAveragesIt) {
    // A flat nominal from −1 to 6 mm at height 0, so the fit reduces to a height offset.
    Nominal flat{{-1.0, 6.0}, {0.0, 0.0}};
    const int count = 3000;
    std::vector<double> raw(count, 0.0);
    for (int i = 1000; i < 2000; ++i) raw[i] = 2.0;  // µm, over a third of the trace
    std::vector<double> form(count), residual(count);
    FreeFormSettings s;
    s.FixedStart = true;
    s.AllowTilt = false;
    FreeFormMotion ls, mz;
    double ws = 0;
    ASSERT_TRUE(RemoveFreeForm(raw.data(), form.data(), residual.data(), count, 1, 1.0, ws, flat.xMM.data(),
                               flat.zUM.data(), 2, 2, s, true, ls, {}));
    s.LeastSquares = false;
    ASSERT_TRUE(RemoveFreeForm(raw.data(), form.data(), residual.data(), count, 1, 1.0, ws, flat.xMM.data(),
                               flat.zUM.data(), 2, 2, s, true, mz, {}));
    // The least-squares offset is the mean height: 2 µm on 1000 of 3000 points gives 2/3 µm.
    EXPECT_NEAR(ls.ShiftZMM * 1000.0, 2.0 / 3.0, 1e-4);
    // Minimum zone centres the band between 0 and 2 µm, which gives 1 µm.
    EXPECT_NEAR(mz.ShiftZMM * 1000.0, 1.0, 1e-4);
}

TEST(FreeForm, ShortUnsortedOrCancelledNominalsFailAndLeaveTheMotion) {
    const Nominal nominal = Wavy();
    const int count = 501;
    const auto raw = Measured(nominal, {0.1, 0.0, 0.0}, count, 5.0);
    std::vector<double> form(count), residual(count);
    const FreeFormMotion before{1.5, 2.5, 3.5};
    // On failure, each run also checks that the motion still holds its preset values.
    auto run = [&](const double* nx, const double* nz, int n, int capacity, Host* host = nullptr) {
        FreeFormMotion m = before;
        double ws = 0;
        const bool ok = RemoveFreeForm(raw.data(), form.data(), residual.data(), count, 1, 5.0, ws, nx, nz, n, capacity,
                                       FreeFormSettings{}, false, m, {}, host);
        if (!ok) {
            EXPECT_EQ(m.ShiftXMM, before.ShiftXMM);
            EXPECT_EQ(m.ShiftZMM, before.ShiftZMM);
            EXPECT_EQ(m.Angle, before.Angle);
        }
        return ok;
    };
    EXPECT_FALSE(run(nominal.xMM.data(), nominal.zUM.data(), 1, 5000));
    EXPECT_FALSE(run(nominal.xMM.data(), nominal.zUM.data(), -4, 5000));
    // A count beyond the table is clamped to it, not read past it.
    EXPECT_TRUE(run(nominal.xMM.data(), nominal.zUM.data(), 9999, 401));
    std::vector<double> ux = nominal.xMM;
    // Swapping two x values makes the nominal non-ascending.
    std::swap(ux[10], ux[11]);
    EXPECT_FALSE(run(ux.data(), nominal.zUM.data(), 401, 5000));
    ScriptedHost cancel;
    cancel.cancelProgressAfterPumps = 1;
    EXPECT_FALSE(run(nominal.xMM.data(), nominal.zUM.data(), 401, 5000, &cancel));
    // Polylines of two and three points (a V) fit with normal deviations, within bounds.
    const double vx[3] = {-1.0, 1.25, 4.0}, vz[3] = {10.0, -5.0, 12.0};
    // Capacity 3 with counts of 3 and 2 tests the smallest polylines.
    EXPECT_TRUE(run(vx, vz, 3, 3));
    EXPECT_TRUE(run(vx, vz, 2, 3));
}

TEST(FreeForm, ResidualsComeFromTheRawHeightsNotTheSmoothedOnes) {
    Nominal flat{{-1.0, 6.0}, {0.0, 0.0}};
    const int count = 4001;
    const double spacing = 1.0;
    std::vector<double> raw(count);
    for (int i = 0; i < count; ++i) raw[i] = 0.5 * std::sin(2.0 * std::numbers::pi * i * spacing / 25.0);
    std::vector<double> form(count), residual(count);
    FreeFormSettings s;
    s.FilterType = 1;          // spline smoothing for the fit
    // A 0.25 mm cutoff smooths the 25 µm sine for the fit only.
    s.FilterCutoffMM = 0.25;
    s.FixedStart = true;
    s.AllowTilt = false;
    FreeFormMotion m;
    double ws = 0;
    ASSERT_TRUE(RemoveFreeForm(raw.data(), form.data(), residual.data(), count, 1, spacing, ws, flat.xMM.data(),
                               flat.zUM.data(), 2, 2, s, true, m, {}));
    // Each residual is the raw height minus the fitted offset in µm, so the sine survives
    // unfiltered.
    for (int i = 0; i < count; i += 37) EXPECT_NEAR(residual[i], raw[i] - 1000.0 * m.ShiftZMM, 1e-9);
}

TEST(FreeFormGeometry, VerticalDeviationsFollowADensePolyline) {
    // Ten polyline points between two measured points: the cursor must reach the right segment.
    std::vector<double> px, pz;
    for (int k = 0; k <= 100; ++k) {
        px.push_back(k * 0.1);
        // A zigzag that alternates 0 and 1 every 0.1 mm, so each gap between the measured x values
        // holds many segments.
        pz.push_back(k % 2 ? 1.0 : 0.0);
    }
    // 0.05, 3.05 and 7.15 each fall midway between a 0 and a 1 vertex, so every height is 0.5.
    const double x[3] = {0.05, 3.05, 7.15}, z[3] = {0, 0, 0};
    double ox[3], oz[3], d[3];
    VerticalDeviations(x, z, 3, px.data(), pz.data(), 101, ox, oz, d);
    EXPECT_NEAR(oz[0], 0.5, 1e-12);
    EXPECT_NEAR(oz[1], 0.5, 1e-12);
    EXPECT_NEAR(oz[2], 0.5, 1e-12);
    // Beyond the ends the end segments are extended.
    const double xe[2] = {-1.0, 11.0}, ze[2] = {0, 0};
    VerticalDeviations(xe, ze, 2, px.data(), pz.data(), 101, ox, oz, d);
    // The first segment rises by 10 per mm, so at x = −1 the height is 0 − 10 = −10. The last
    // segment falls at the same rate, giving −10 at x = 11 as well.
    EXPECT_NEAR(oz[0], -10.0, 1e-9);
    EXPECT_NEAR(oz[1], -10.0, 1e-9);
}

TEST(FreeFormGeometry, NormalDeviationsOnAStraightPolylineArePerpendicularDistances) {
    std::vector<double> px, pz;
    for (int k = 0; k <= 20; ++k) {
        px.push_back(k * 0.5);
        pz.push_back(0.5 * k * 0.5 + 1.0);  // z = 0.5·x + 1
    }
    std::vector<double> x, z;
    for (int i = 0; i < 200; ++i) {
        x.push_back(-0.5 + i * 0.06);
        // Offsets of −0.2, 0 and +0.2 cycle above and below the line. The x values run from −0.5
        // to 11.44, beyond both ends of the polyline.
        z.push_back(0.5 * x.back() + 1.0 + (i % 3 - 1) * 0.2);
    }
    std::vector<double> ox(200), oz(200), d(200);
    NormalDeviations(x.data(), z.data(), 200, px.data(), pz.data(), 21, ox.data(), oz.data(), d.data());
    for (int i = 0; i < 200; ++i) {
        // The perpendicular distance to z = 0.5x + 1 is |z − 0.5x − 1| / √(1 + 0.5²).
        const double expected = std::fabs(z[i] - 0.5 * x[i] - 1.0) / std::sqrt(1.25);
        EXPECT_NEAR(d[i], expected, 1e-12) << i;
    }
}

TEST(FreeFormGeometry, ScorePenalisesPointsOverOneEndOnly) {
    const double nx[2] = {0.0, 1.0}, nz[2] = {0.0, 0.0};
    const double x[4] = {0.2, 0.4, 0.6, 1.4}, z[4] = {0.1, 0.1, 0.1, 0.1};
    // Four points at 0.1 above a flat nominal from 0 to 1; only x = 1.4 lies beyond an end.
    FreeFormFitData data{x, z, 4, nx, nz, 2, true, true, nullptr};
    // Each squared deviation is 0.01; the single overhang scales the score by 1.25.
    EXPECT_NEAR(FreeFormScore(data, {}), 0.01 * 1.25, 1e-15);
    const double xb[4] = {-0.2, 0.4, 0.6, 1.4};
    data.x = xb;
    EXPECT_NEAR(FreeFormScore(data, {}), 0.01, 1e-15);  // both ends over: no penalty
    data.leastSquares = false;
    // In minimum-zone mode the score is the largest deviation, 0.1.
    EXPECT_NEAR(FreeFormScore(data, {}), 0.1, 1e-15);
}

} // namespace
} // namespace rg
