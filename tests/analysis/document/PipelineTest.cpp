// The analysis pipeline with no form, filter or spectrum routine wired in: evaluation ranges,
// the mean fallback, the primary/waviness fallback and the range messages.
#include "DocTestSupport.h"
#include "analysis/form/AsphereForm.h"
#include "analysis/form/AsphereSag.h"
#include "analysis/document/PipelineStages.h"
#include "analysis/document/PipelineSteps.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace rg {
namespace {

using testing::DocFixture;

// The three texts that tests compare with the host's messages: the region text when a user region
// is refused, the aperture text when the clear-aperture window is refused, and the waviness text
// when the filter type has no filter and the primary profile stands in as waviness.
constexpr const char* kRegionMessage = "Insufficient data for region calculation.";
constexpr const char* kApertureMessage = "Insufficient data for calculation.";
constexpr const char* kWavinessMessage = "Waviness Not Computed - using Primary as Waviness";

// Plain arithmetic mean; every caller here passes a positive count (1000 or 801).
double Mean(const double* z, int n) {
    double s = 0.0;
    for (int i = 0; i < n; ++i) s += z[i];
    return s / n;
}

// 1000 points of 10 µm on a level line: no arc can be fitted to it.
void MakeStraightProfile(DocFixture& f) {
    f.MakeProfile(1000, 10.0);
    // Every height is the same value, so the profile is a level line.
    for (int i = 0; i < 1000; ++i) f.profile.heights[i] = 5.0;
}

TEST(Pipeline, SyntheticProfileTakesTheMeanAndPrimaryFallbacks) {
    DocFixture f;
    f.MakeProfile(1000, 0.5);
    // The datum form, no short-wave filter and a filter type without a filter: the fallbacks.
    f.doc->FormRemovalType = 0;
    f.doc->LsCutoffMM = 0.0;
    f.doc->FilterType = 99;
    ASSERT_TRUE(f.Load());
    CRugolithDoc& d = *f.doc;
    const std::vector<double>& raw = f.profile.heights;

    // All stage flags are set even though no filter ran: the primary-as-waviness fallback counts
    // as computed waviness.
    EXPECT_TRUE(d.DataLoaded && d.FormRemoved && d.ProfilesFiltered && d.WavinessAvailable && d.WavinessComputed);
    EXPECT_FALSE(d.LsFilterApplied);
    EXPECT_TRUE(d.SpectrumValid);
    // 501 is 1000 / 2 + 1, the line count of a 1000-point transform, as in the wavelength test
    // below.
    EXPECT_EQ(d.SpectrumCount, 501);
    EXPECT_EQ(d.AppliedFormType, 0) << "datum form: mean removed";
    EXPECT_EQ(d.AppliedResidualType, d.ResidualType);

    // With no region, the evaluation, primary and roughness ranges all cover points 0 .. 999, and
    // -1 marks that there is no central discard.
    EXPECT_EQ(d.EvalFirst, 0);
    EXPECT_EQ(d.EvalLast, 999);
    EXPECT_EQ(d.EvalCount, 1000);
    EXPECT_EQ(d.CentralDiscardFirst, -1);
    EXPECT_EQ(d.PrimaryFirst, 0);
    EXPECT_EQ(d.PrimaryLast, 999);
    EXPECT_EQ(d.PrimaryCount, 1000);
    EXPECT_EQ(d.RoughnessFirst, 0);
    EXPECT_EQ(d.RoughnessLast, 999);
    EXPECT_EQ(d.RoughnessCount, 1000);

    // The oracle for the datum form: the form curve is the raw mean everywhere, and both the
    // form-removed and primary profiles are raw minus mean because no λs filter runs. Waviness is
    // a copy of primary and roughness is zero. The stride of 37 samples 28 points.
    const double mean = Mean(raw.data(), 1000);
    EXPECT_NEAR(d.FormMeanUM, mean, 1e-12);
    EXPECT_EQ(d.WorkingSpacingUM, 0.5);
    for (int i = 0; i < 1000; i += 37) {
        EXPECT_NEAR(d.FormCurve[i], mean, 1e-12);
        EXPECT_NEAR(d.FormRemovedProfile[i], raw[i] - mean, 1e-12);
        EXPECT_NEAR(d.PrimaryProfile[i], raw[i] - mean, 1e-12);
        EXPECT_EQ(d.WavinessProfile[i], d.PrimaryProfile[i]);
        EXPECT_EQ(d.RoughnessProfile[i], 0.0);
    }
    // The primary profile, being raw minus its own mean, must itself average to zero.
    EXPECT_NEAR(Mean(d.PrimaryProfile, 1000), 0.0, 1e-12);

    // The extent is count times spacing, not (count - 1) times spacing: 1000 × 0.5 µm = 500 µm =
    // 0.5 mm.
    EXPECT_EQ(d.ProfileXMinMM, 0.0);
    EXPECT_DOUBLE_EQ(d.ProfileXMaxMM, 0.5);
    EXPECT_EQ(d.DisplayXMinMM, 0.0);
    EXPECT_DOUBLE_EQ(d.DisplayXMaxMM, 0.5);
    EXPECT_EQ(d.XOriginMM, 0.0);

    // Peak and valley are measured from the mean: peak = max - mean, valley = mean - min. The
    // primary values get a looser tolerance than the raw ones.
    const auto [lo, hi] = std::minmax_element(raw.begin(), raw.end());
    ASSERT_TRUE(d.RawHighestPeak.Valid && d.RawDeepestValley.Valid);
    EXPECT_NEAR(d.RawHighestPeak.Value, *hi - mean, 1e-12);
    EXPECT_NEAR(d.RawDeepestValley.Value, mean - *lo, 1e-12);
    ASSERT_TRUE(d.PrimaryHighestPeak.Valid && d.PrimaryDeepestValley.Valid);
    EXPECT_NEAR(d.PrimaryHighestPeak.Value, *hi - mean, 1e-9);
    EXPECT_NEAR(d.PrimaryDeepestValley.Value, mean - *lo, 1e-9);

    // Exactly one message, the waviness fallback. A wait-cursor depth of 0 shows that each begin
    // was matched by an end.
    ASSERT_EQ(f.host.messages.size(), 1u);
    EXPECT_EQ(f.host.messages[0].text, kWavinessMessage);
    EXPECT_EQ(f.host.waitCursorDepth, 0);

    d.DescribeFormAndFilter();
    // rfind with position 0 tests for a prefix, because the mean value that follows it varies with
    // the profile.
    EXPECT_EQ(d.FormText.rfind("Form: Datum   (Mean: ", 0), 0u) << d.FormText;
    // This is the expected text for these settings, even though FilterType 99 ran no filter.
    EXPECT_EQ(d.FilterText, "Filter: Gaussian: 0.800 mm");
}

TEST(Pipeline, WavinessFallbackCopiesTheWholeBufferAndSilentModeHidesTheMessage) {
    DocFixture f;
    // 1 mm is 100 points here, as the region comment on the next lines implies: 5 mm less 1 mm
    // puts the end at point 400.
    f.MakeProfile(500);
    f.doc->FilterType = 99;
    f.doc->SilentMode = true;
    f.doc->RegionActive = true;
    f.doc->RegionType = 4;  // 1 mm off each end: 100 .. 400
    ASSERT_TRUE(f.Load());
    EXPECT_TRUE(f.host.messages.empty());
    EXPECT_EQ(f.doc->EvalFirst, 100);
    EXPECT_EQ(f.doc->EvalLast, 400);
    // The whole 500-point buffer is checked, not only 100 .. 400: the fallback copies primary
    // outside the region too.
    for (int i = 0; i < 500; ++i) ASSERT_EQ(f.doc->WavinessProfile[i], f.doc->PrimaryProfile[i]) << i;
    EXPECT_EQ(f.doc->RoughnessFirst, 100);
    // 400 - 100 + 1 = 301 points.
    EXPECT_EQ(f.doc->RoughnessCount, 301);
}

// Without a loaded profile, RunAnalysis removes no form, FilterProfiles reports failure, and no
// message is shown.
TEST(Pipeline, NothingRunsWithoutData) {
    DocFixture f;
    f.doc->RunAnalysis();
    EXPECT_FALSE(f.doc->FormRemoved);
    EXPECT_FALSE(f.doc->FilterProfiles());
    EXPECT_TRUE(f.host.messages.empty());
}

// One region case: a label, the region type, the start, length and end distances in mm, and the
// expected first and last points.
struct RegionCase {
    const char* what;
    int type;
    double startMM, lengthMM, endMM;
    int first, last;  // last < 0: refused
};

// 1000 points at 10 µm: 1 mm is 100 points.
TEST(Pipeline, RegionRules) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Worked rows. Type 3 with length 2 before an end distance of 1 gives 900 - 200 = 700 .. 900.
    // The rounding row: 0.025 mm is 2.5 points, giving 3, and 0.525 mm is 52.5 points, giving 53.
    // The rows with 0.5 and 0.49 mm give 100 .. 150 (51 points, kept) and 100 .. 149 (50 points,
    // refused). A start of 6 with an end distance of 6 gives 600 .. 400, which is inverted. A
    // start of 1e300 clamps both ends to point 999.
    const RegionCase cases[] = {
        {"0: start to end", 0, 1.0, 0.0, 0.0, 100, 999},
        {"1: start and length", 1, 1.0, 2.0, 0.0, 100, 300},
        {"2: begin to end distance", 2, 0.0, 0.0, 1.0, 0, 900},
        {"2: end distance 0 clamps", 2, 0.0, 0.0, 0.0, 0, 999},
        {"3: length before end", 3, 0.0, 2.0, 1.0, 700, 900},
        {"4: start and end", 4, 1.0, 0.0, 1.0, 100, 900},
        {"other types as 4", 17, 2.0, 0.0, 3.0, 200, 700},
        {"negative start clamps", 0, -3.0, 0.0, 0.0, 0, 999},
        {"length past the end clamps", 1, 5.0, 100.0, 0.0, 500, 999},
        {"rounding halves away", 1, 0.025, 0.5, 0.0, 3, 53},
        {"exactly 51 points", 1, 1.0, 0.5, 0.0, 100, 150},
        {"50 points refused", 1, 1.0, 0.49, 0.0, 0, -1},
        {"inverted range refused", 4, 6.0, 0.0, 6.0, 0, -1},
        {"both clamped to the last point", 1, 1e300, 1.0, 0.0, 0, -1},
        {"huge end distance", 2, 0.0, 0.0, 1e300, 0, -1},
        {"NaN start counts as 0", 0, nan, 0.0, 0.0, 0, 999},
    };
    // Each case gets a fresh fixture and loads without a region. The region is applied by a second
    // RunAnalysis, and the messages are cleared in between so only that run's messages are
    // counted.
    for (const RegionCase& c : cases) {
        DocFixture f;
        f.MakeProfile(1000, 10.0);
        ASSERT_TRUE(f.Load()) << c.what;
        f.host.messages.clear();
        f.doc->RegionActive = true;
        f.doc->RegionType = c.type;
        f.doc->RegionStartMM = c.startMM;
        f.doc->RegionLengthMM = c.lengthMM;
        f.doc->RegionEndMM = c.endMM;
        f.doc->RunAnalysis();
        // A refused region shows one message, leaves form removal and filtering undone, and still
        // balances the wait cursor.
        if (c.last < 0) {
            ASSERT_EQ(f.host.messages.size(), 1u) << c.what;
            EXPECT_EQ(f.host.messages[0].text, kRegionMessage) << c.what;
            EXPECT_FALSE(f.doc->FormRemoved) << c.what;
            EXPECT_FALSE(f.doc->ProfilesFiltered) << c.what;
            EXPECT_EQ(f.host.waitCursorDepth, 0) << c.what;
        } else {
            EXPECT_FALSE(f.host.Said(kRegionMessage)) << c.what;
            EXPECT_EQ(f.doc->EvalFirst, c.first) << c.what;
            EXPECT_EQ(f.doc->EvalLast, c.last) << c.what;
            EXPECT_EQ(f.doc->EvalCount, c.last - c.first + 1) << c.what;
            EXPECT_TRUE(f.doc->FormRemoved) << c.what;
            // The primary range starts where the evaluation range starts and has the same count.
            EXPECT_EQ(f.doc->PrimaryFirst, c.first) << c.what;
            EXPECT_EQ(f.doc->PrimaryCount, c.last - c.first + 1) << c.what;
        }
    }
}

TEST(Pipeline, FormOverWholeProfileFitsEverythingAndFiltersTheRegion) {
    DocFixture f;
    f.MakeProfile(1000, 10.0);
    f.doc->RegionActive = true;
    f.doc->RegionType = 4;
    f.doc->FormOverWholeProfile = true;
    f.doc->FormRemovalType = 0;
    ASSERT_TRUE(f.Load());
    // The form mean covers all 1000 points, although evaluation covers only the 801 points from
    // 100 to 900.
    EXPECT_NEAR(f.doc->FormMeanUM, Mean(f.profile.heights.data(), 1000), 1e-12);
    EXPECT_EQ(f.doc->EvalFirst, 100);
    EXPECT_EQ(f.doc->EvalCount, 801);
    EXPECT_EQ(f.doc->PrimaryFirst, 100);
    // Without a short-wave filter the primary profile is the form-removed stretch, its own mean removed.
    const double stretchMean = Mean(f.doc->FormRemovedProfile + 100, 801);
    // The stretch mean must differ clearly from zero, otherwise the loop below could not tell the
    // stretch mean from the whole-profile mean.
    EXPECT_GT(std::fabs(stretchMean), 1e-3);
    for (int i = 100; i <= 900; i += 50)
        EXPECT_NEAR(f.doc->PrimaryProfile[i], f.doc->FormRemovedProfile[i] - stretchMean, 1e-12) << i;
}

TEST(Pipeline, ClearApertureRange) {
    // Worked from the centre at point 500 (5000 µm at 10 µm): a 5 mm diameter is ±250 points,
    // giving 250 .. 750, and a 1 mm discard is ±50, giving 450 .. 550. A discard of 0 leaves the
    // single point 500. A 0.4 mm diameter is 480 .. 520, 41 points, and is refused.
    struct Case { double diameterMM, discardMM; int first, last, discardFirst, discardLast; };
    // A level profile has no arc, so the aperture is centred on the middle of the profile
    // (5000 µm); the asphere fit is cancelled, so the range stays where the arc put it.
    const Case cases[] = {
        {5.0, 1.0, 250, 750, 450, 550},
        {1.0, 0.0, 450, 550, 500, 500},
        {30.0, 0.0, 0, 999, 500, 500},  // wider than the profile: clamped
        {30.0, 12.0, 0, 999, 0, 999},   // the central discard too
        {0.4, 0.0, 0, -1, 0, 0},        // 41 points: refused
    };
    for (const Case& c : cases) {
        DocFixture f;
        MakeStraightProfile(f);
        // The host cancels progress at once, which cancels the asphere fit.
        f.host.cancelProgressAfterPumps = 0;
        f.doc->FormRemovalType = 6;
        f.doc->AsphereUseClearAperture = true;
        f.doc->AsphereClearApertureDiameterMM = c.diameterMM;
        f.doc->AsphereClearApertureCentralDiscardMM = c.discardMM;
        // Load's result is not asserted, because the refused case is expected to fail.
        f.Load();
        if (c.last < 0) {
            EXPECT_TRUE(f.host.Said(kApertureMessage)) << c.diameterMM;
            EXPECT_FALSE(f.doc->FormRemoved);
            continue;
        }
        EXPECT_FALSE(f.host.Said(kApertureMessage)) << c.diameterMM;
        EXPECT_EQ(f.doc->EvalFirst, c.first) << c.diameterMM;
        EXPECT_EQ(f.doc->EvalLast, c.last) << c.diameterMM;
        EXPECT_EQ(f.doc->EvalCount, c.last - c.first + 1) << c.diameterMM;
        EXPECT_EQ(f.doc->CentralDiscardFirst, c.discardFirst) << c.diameterMM;
        EXPECT_EQ(f.doc->CentralDiscardLast, c.discardLast) << c.diameterMM;
        // One rule: the form library's window is the one the analysis uses.
        ClearApertureWindow w;
        // The same centre, spacing and count are passed straight to the library routine, whose
        // window must match the document's to the point.
        ASSERT_TRUE(ClearApertureRange(5000.0, 10.0, c.diameterMM, c.discardMM, 1000, w));
        EXPECT_EQ(w.First, f.doc->EvalFirst);
        EXPECT_EQ(w.Last, f.doc->EvalLast);
        EXPECT_EQ(w.CentralDiscardFirst, f.doc->CentralDiscardFirst);
        EXPECT_EQ(w.CentralDiscardLast, f.doc->CentralDiscardLast);
        EXPECT_EQ(f.doc->AppliedFormType, 0) << "cancelled asphere fit: mean removed";
        EXPECT_FALSE(f.doc->RegionActive) << "only a fitted asphere activates the region";
    }
}

// The clear-aperture path with an asphere fit that succeeds: the window is centred again on the
// fitted vertex, the x origin put there, the region switched on, and the main pass removes the
// asphere over that window. A sphere whose vertex lies off the profile's middle gives the oracle.
TEST(Pipeline, ClearApertureWindowFollowsTheFittedVertex) {
    // 2001 points at 10 µm span 0 .. 20 mm, so the vertex at 11.3 mm lies off the middle.
    const double vertexMM = 11.3, radiusMM = -47.6, spacingUM = 10.0;
    const int n = 2001;  // 20 mm
    DocFixture f;
    AsphereDesign sphere;
    sphere.CurvatureMM = 1.0 / radiusMM;
    sphere.ConicFactor = 1.0;
    f.profile.heights.resize(n);
    // AsphereSag takes x in mm and returns mm; the factor 1000 turns the heights into µm.
    for (int i = 0; i < n; ++i) f.profile.heights[i] = 1000.0 * AsphereSag(i * spacingUM / 1000.0, {vertexMM, 0.0, 0.0}, sphere);
    f.profile.spacingUM = spacingUM;
    CRugolithDoc& d = *f.doc;
    d.FormRemovalType = 6;
    d.ResidualType = 1;  // vertical residuals keep the working spacing at the file spacing
    d.Asphere.C_CurvatureMM = sphere.CurvatureMM;
    d.Asphere.E_ConicConstant = 1.0;
    d.Asphere.NumCoefficients = 0;
    d.Asphere.RadiusMethod = 1;
    d.AsphereUseClearAperture = true;
    d.AsphereClearApertureDiameterMM = 5.0;
    d.AsphereClearApertureCentralDiscardMM = 1.0;
    ASSERT_TRUE(f.Load());
    EXPECT_FALSE(f.host.Said(kApertureMessage));
    ASSERT_EQ(d.AppliedFormType, 6);
    EXPECT_TRUE(d.RegionActive);
    // The origin is the negated vertex, within 2 µm, so that x plus the origin is 0 at the fitted
    // vertex.
    EXPECT_NEAR(d.XOriginMM, -vertexMM, 2e-3);
    // 11.3 mm -/+ 2.5 mm at 10 µm: points 880 .. 1380; the discard 1080 .. 1180.
    EXPECT_NEAR(d.EvalFirst, 880, 1);
    EXPECT_NEAR(d.EvalLast, 1380, 1);
    EXPECT_EQ(d.EvalCount, d.EvalLast - d.EvalFirst + 1);
    EXPECT_NEAR(d.CentralDiscardFirst, 1080, 1);
    EXPECT_NEAR(d.CentralDiscardLast, 1180, 1);
    double worst = 0.0;
    for (int i = d.EvalFirst; i <= d.EvalLast; ++i) worst = std::max(worst, std::fabs(d.FormRemovedProfile[i]));
    EXPECT_LT(worst, 0.05);  // µm: the sphere is removed over the window
    // The profile view's frame puts the vertex at 0: the window spans -2.5 .. 2.5 mm.
    EXPECT_NEAR(d.XOriginMM + d.EvalFirst * d.WorkingSpacingUM / 1000.0, -2.5, 0.011);
    EXPECT_NEAR(d.XOriginMM + d.EvalLast * d.WorkingSpacingUM / 1000.0, 2.5, 0.011);
}

TEST(Pipeline, UserRegionDropsTheCentralDiscardOfAnEarlierClearApertureRun) {
    DocFixture f;
    MakeStraightProfile(f);
    // The first pass uses the cancelled-fit clear aperture, which leaves a central discard
    // starting at 450. The second pass uses a plain user region, which must reset both discard
    // bounds to -1.
    f.host.cancelProgressAfterPumps = 0;
    f.doc->FormRemovalType = 6;
    f.doc->AsphereUseClearAperture = true;
    f.doc->AsphereClearApertureCentralDiscardMM = 1.0;
    ASSERT_TRUE(f.Load());
    ASSERT_EQ(f.doc->CentralDiscardFirst, 450);
    f.doc->AsphereUseClearAperture = false;
    f.doc->RegionActive = true;
    f.doc->RunAnalysis();
    EXPECT_EQ(f.doc->EvalFirst, 100);
    EXPECT_EQ(f.doc->CentralDiscardFirst, -1);
    EXPECT_EQ(f.doc->CentralDiscardLast, -1);
}

TEST(Pipeline, JobModeFitsTheRegionToWholeSamplingLengths) {
    // The region length is a multiple of λc, ending at point length / 10 µm: 9.6 mm gives 960, and
    // 10 mm would give 1000, clamped to 999. Type 1 writes a discard of λc / 2, while the robust
    // type 3 writes none. A cutoff of 0 yields a zero-length region, so no form is removed.
    struct Case { int filterType; double lc; int points; int discardType; double discardMM; double regionMM; int last; };
    // 1000 points at 10 µm: L = 10 mm.
    const Case cases[] = {
        {1, 0.8, 1000, 1, 0.4, 9.6, 960},   // (10 - 0.8) / 0.8 = 11.5 -> 11 lengths + 0.8
        {3, 0.8, 1000, 0, 0.0, 9.6, 960},   // robust: no discard, 12 lengths
        {0, 2.5, 1000, 1, 1.25, 10.0, 999}, // 3 lengths + 2.5 = 10 mm: clamped to the last point
        {1, 0.0, 1000, 1, 0.0, 0.0, -1},    // no cutoff: no lengths, no division by zero
    };
    for (const Case& c : cases) {
        DocFixture f;
        f.MakeProfile(c.points, 10.0);
        f.doc->CommandLineMode = true;
        f.doc->RegionActive = true;
        f.doc->FilterType = c.filterType;
        f.doc->LcCutoffMM = c.lc;
        f.doc->RegionStartMM = 3.0;
        f.Load();
        // The job overrides the region: its type becomes 1 and the start of 3 mm set below is
        // reset to 0.
        EXPECT_EQ(f.doc->RegionType, 1);
        EXPECT_EQ(f.doc->RegionStartMM, 0.0);
        EXPECT_EQ(f.doc->UserDiscardType, c.discardType);
        EXPECT_DOUBLE_EQ(f.doc->UserDiscardLengthMM, c.discardMM);
        EXPECT_NEAR(f.doc->RegionLengthMM, c.regionMM, 1e-12);
        if (c.last >= 0) {
            EXPECT_EQ(f.doc->EvalFirst, 0);
            EXPECT_EQ(f.doc->EvalLast, c.last) << c.filterType;
        } else {
            EXPECT_FALSE(f.doc->FormRemoved);
        }
        // In every case, a job shows no message box.
        EXPECT_TRUE(f.host.messages.empty()) << "a job shows no box";
    }
}

TEST(Pipeline, RangeStopWithdrawsThePreviousResults) {
    DocFixture f;
    f.MakeProfile(1000, 10.0);
    ASSERT_TRUE(f.Load());
    ASSERT_TRUE(f.doc->ProfilesFiltered);
    // This row's flag is set by hand to show that a refused range clears results left from the
    // earlier analysis.
    f.doc->WorkingParameters[0].Computed = true;
    f.doc->RegionActive = true;
    f.doc->RegionType = 1;
    // 0.1 mm at 10 µm is about 11 points, below the 51 the region needs.
    f.doc->RegionLengthMM = 0.1;
    f.doc->RunAnalysis();
    EXPECT_TRUE(f.host.Said(kRegionMessage));
    EXPECT_TRUE(f.doc->DataLoaded);
    EXPECT_FALSE(f.doc->FormRemoved);
    EXPECT_FALSE(f.doc->ProfilesFiltered);
    EXPECT_FALSE(f.doc->WavinessAvailable);
    EXPECT_FALSE(f.doc->WorkingParameters[0].Computed);
}

TEST(Pipeline, DataReductionByPointsWithoutACountDoesNotDivide) {
    DocFixture f;
    f.MakeProfile(300);
    // A point count of 0 for method 1 and an infinite spacing for method 2 must both still let
    // form removal complete.
    f.doc->FormRemovalDataReductionMethod = 1;
    f.doc->FormRemovalNumberOfPoints = 0;
    EXPECT_TRUE(f.Load());
    EXPECT_TRUE(f.doc->FormRemoved);
    f.doc->FormRemovalDataReductionMethod = 2;
    f.doc->FormRemovalReductionSpacingUM = std::numeric_limits<double>::infinity();
    f.doc->RunAnalysis();
    EXPECT_TRUE(f.doc->FormRemoved);
}

TEST(Pipeline, EndDiscardSettingIsWrittenEvenWhenTheFilterFails) {
    DocFixture f;
    f.MakeProfile(2000, 0.5);
    f.doc->UserDiscardType = 2;
    f.doc->LcCutoffMM = 0.25;
    f.doc->FilterType = 99;  // no filter of that type
    ASSERT_TRUE(f.Load());
    // Discard type 2 writes the full λc (0.25 mm) as the discard length, unlike type 1's λc / 2 in
    // the job test. The roughness range still covers all 2000 points because the filter failed.
    EXPECT_EQ(f.doc->UserDiscardLengthMM, 0.25);
    EXPECT_EQ(f.doc->RoughnessFirst, 0);
    EXPECT_EQ(f.doc->RoughnessCount, 2000);
}

TEST(PipelineSteps, EndDiscard) {
    using pipeline::PointRange;
    struct Case { const char* what; PointRange filtered; int primaryCount; double u; PointRange kept; };
    const Case cases[] = {
        // lc/2 = 0.4 mm at 0.5 µm: 800 points off each end
        {"taken", {0, 9999, 10000}, 10000, 800, {800, 9199, 8400}},
        {"not above the filter's own trim", {900, 9099, 8200}, 10000, 800, {900, 9099, 8200}},
        {"equal to the filter's trim", {800, 9199, 8400}, 10000, 800, {800, 9199, 8400}},
        {"half the count or more", {0, 999, 1000}, 1000, 500, {0, 999, 1000}},
        {"just below half", {0, 999, 1000}, 1000, 499, {499, 500, 2}},
        // the filter dropped 100 tail points: the range stays inside what it wrote
        {"tail-trimmed filter", {0, 9899, 9900}, 10000, 50, {50, 9899, 9850}},
        {"no discard", {0, 99, 100}, 100, 0, {0, 99, 100}},
    };
    for (const Case& c : cases) {
        const PointRange s = pipeline::DiscardEnds(c.filtered, c.primaryCount, c.u);
        EXPECT_EQ(s.first, c.kept.first) << c.what;
        EXPECT_EQ(s.last, c.kept.last) << c.what;
        EXPECT_EQ(s.count, c.kept.count) << c.what;
    }
}

TEST(PipelineSteps, SpectrumWavelengthIsTheTransformLengthOverTheLineNumber) {
    // A sine of k periods over a transform of n points at spacing d has wavelength n * d / k.
    const int n = 1000;
    const double spacingUM = 0.5;
    std::vector<double> wl(n / 2 + 1, -1.0);
    pipeline::FillSpectrumWavelengths(wl.data(), n / 2 + 1, n, spacingUM);
    EXPECT_DOUBLE_EQ(wl[0], 0.5);
    // Wavelengths are in mm; for example k = 500 gives 0.5 / 500 = 0.001 mm.
    for (const int k : {1, 4, 25, 500}) EXPECT_DOUBLE_EQ(wl[k], n * spacingUM / 1000.0 / k) << k;
    std::vector<double> untouched(3, -1.0);
    // A count of 0 writes nothing into the buffer.
    pipeline::FillSpectrumWavelengths(untouched.data(), 0, n, spacingUM);
    EXPECT_EQ(untouched[0], -1.0);
}

TEST(StretchPeakAndValley, RelativeToTheMean) {
    // The mean is 1, so the peak is 4 - 1 = 3 and the valley is 1 - (-2) = 3.
    const double z[] = {1.0, 4.0, -2.0, 1.0};
    double peak = 0, valley = 0;
    ASSERT_TRUE(pipeline::StretchPeakAndValley(z, 4, peak, valley));
    EXPECT_DOUBLE_EQ(peak, 3.0);
    EXPECT_DOUBLE_EQ(valley, 3.0);
    // An empty stretch and a stretch containing NaN both report failure.
    EXPECT_FALSE(pipeline::StretchPeakAndValley(z, 0, peak, valley));
    const double bad[] = {1.0, std::numeric_limits<double>::quiet_NaN()};
    EXPECT_FALSE(pipeline::StretchPeakAndValley(bad, 2, peak, valley));
}

} // namespace
} // namespace rg
