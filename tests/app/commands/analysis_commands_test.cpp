// Analysis-input commands: each stores its setting (converted from display units) and re-runs
// the analysis; Cancel changes nothing.
#include "tests/app/commands/CommandsTestSupport.h"

#include "resources/CommandIds.h"

#include <gtest/gtest.h>

namespace rg::test {
namespace {

// Filling only reads the document. 0.79 mm is within 5% of the series entry 4, which the case
// table shows storing 0.8 mm, so entry 4 is chosen.
TEST(FilterDialogCopy, CutoffWithinFivePercentOpensOnTheSeriesElseOnTheUserEntry) {
    CommandFixture f;
    f.doc->LcCutoffMM = 0.79;
    f.doc->UserLcCutoffMM = 0.3;
    FilterCutoffDialogData d = FillFilterCutoffDialog(*f.doc);
    EXPECT_EQ(d.lcChoice, 4);
    EXPECT_DOUBLE_EQ(f.doc->UserLcCutoffMM, 0.3);

    f.doc->LcCutoffMM = 0.7;
    // No filter script, so the dialog answers Cancel.
    f.commands.Execute(ids::kFiltering);  // cancelled: not even the user cutoff changes
    EXPECT_DOUBLE_EQ(f.doc->UserLcCutoffMM, 0.3);
    EXPECT_DOUBLE_EQ(f.doc->LcCutoffMM, 0.7);
    EXPECT_EQ(f.host.viewUpdates, 0);  // and nothing is redrawn
    // 0.7 mm is 12.5% below 0.8 mm, so the dialog opens on the user entry showing 0.7. The stored
    // user cutoff stays 0.3 until OK.
    d = FillFilterCutoffDialog(*f.doc);
    EXPECT_EQ(d.lcChoice, kLcUserIndex);
    EXPECT_DOUBLE_EQ(d.userLc, 0.7);
    EXPECT_DOUBLE_EQ(f.doc->UserLcCutoffMM, 0.3);

    // -99.9 is the value that Ls choice 0 stores, so it opens on choice 0.
    f.doc->LsCutoffMM = -99.9;
    EXPECT_EQ(FillFilterCutoffDialog(*f.doc).lsChoice, 0);
    f.doc->LsCutoffMM = 0.0025;
    d = FillFilterCutoffDialog(*f.doc);
    EXPECT_EQ(d.lsChoice, 3);
    EXPECT_DOUBLE_EQ(d.userLs, f.doc->UserLsCutoffMM * 1000.0);
    // 0.004 mm matches no series entry, so it is shown as 4 µm on the user entry, while
    // UserLsCutoffMM is left as it was.
    f.doc->LsCutoffMM = 0.004;
    const double userLs = f.doc->UserLsCutoffMM;
    d = FillFilterCutoffDialog(*f.doc);
    EXPECT_EQ(d.lsChoice, kLsUserIndex);
    EXPECT_DOUBLE_EQ(d.userLs, 4.0);  // µm
    EXPECT_DOUBLE_EQ(f.doc->UserLsCutoffMM, userLs);

    f.doc->Metric = false;
    f.doc->LcCutoffMM = 0.8;
    f.doc->LsCutoffMM = 0.0025;
    f.doc->UserLcCutoffMM = 25.4;
    f.doc->UserLsCutoffMM = 0.0254;
    // In inches 25.4 mm shows as 1 in, and 0.0254 mm (25.4 µm) shows as 1000 µin.
    d = FillFilterCutoffDialog(*f.doc);
    EXPECT_NEAR(d.userLc, 1.0, 1e-12);    // in
    EXPECT_NEAR(d.userLs, 1000.0, 1e-9);  // µin
    // Choice 1 stores 0.625242, so a tension of 0.005 opens on choice 0.
    f.doc->SplineTension = 0.005;
    EXPECT_EQ(FillFilterCutoffDialog(*f.doc).splineTension, 0);
}

// The dialog is told half the evaluated length of the loaded profile, in the display units, as
// the bound of an other discard length; without a profile there is none.
TEST(FilterDialogCopy, TellsHalfTheEvaluatedLengthAsTheLongestDiscard) {
    CommandFixture f;
    EXPECT_EQ(FillFilterCutoffDialog(*f.doc).halfEvaluatedLength, 0.0);
    ASSERT_TRUE(f.Load());
    // EvalCount points at WorkingSpacingUM µm, halved and turned from µm into mm.
    const double halfMM = f.doc->EvalCount * f.doc->WorkingSpacingUM / 2000.0;
    ASSERT_GT(halfMM, 0.0);
    EXPECT_DOUBLE_EQ(FillFilterCutoffDialog(*f.doc).halfEvaluatedLength, halfMM);
    f.doc->Metric = false;
    EXPECT_NEAR(FillFilterCutoffDialog(*f.doc).halfEvaluatedLength, halfMM / 25.4, 1e-12);
}

// Per the rows: lc choice 8 takes userLc in display units (0.1 in → 2.54 mm). userLs is in µm or
// µin (100 µin → 0.00254 mm). Discard choice 1 stores lc/2, choice 2 stores lc, and choice 3
// stores the typed length for filter types 1 and 3 but 0 for types 0 and 2. A negative typed
// length stores 0. A zero user lc resets to 0.8 mm with a message, while a zero user ls becomes
// -99.9 silently. Tension choice 0 stores 0 and choice 1 stores 0.625242.
TEST(FilterDialogCopy, StoresCutoffsDiscardAndTensionByTheRules) {
    struct Case {
        const char* what;
        bool metric;
        int filterType, lcChoice, lsChoice, discardChoice, tension;
        double userLc, userLs, discard;
        double lc, ls, discardMM, splineTension;
        bool message;
    };
    const Case cases[] = {
        {"series", true, 1, 5, 2, 0, 1, 0, 0, 0, 2.5, 0.0008, 0.0, 0.625242, false},
        {"user lc metric", true, 3, 8, 7, 2, 0, 1.2, 3.0, 0, 1.2, 0.003, 1.2, 0.0, false},
        {"user lc imperial", false, 3, 8, 7, 1, 1, 0.1, 100.0, 0, 2.54, 0.00254, 1.27, 0.625242, false},
        {"user lc zero", true, 1, 8, 0, 0, 1, 0.0, 0, 0, 0.8, -99.9, 0.0, 0.625242, true},
        {"user ls zero", true, 1, 4, 7, 0, 1, 0, 0.0, 0, 0.8, -99.9, 0.0, 0.625242, false},
        {"other discard gaussian", true, 0, 4, 0, 3, 1, 0, 0, 0.5, 0.8, -99.9, 0.0, 0.625242, false},
        {"other discard 13565", true, 2, 4, 0, 3, 1, 0, 0, 0.5, 0.8, -99.9, 0.0, 0.625242, false},
        {"other discard robust", true, 3, 4, 0, 3, 1, 0, 0, 0.5, 0.8, -99.9, 0.5, 0.625242, false},
        {"other discard imperial", false, 1, 4, 0, 3, 1, 0, 0, 0.01, 0.8, -99.9, 0.254, 0.625242, false},
        {"negative other discard", true, 3, 4, 0, 3, 1, 0, 0, -2.0, 0.8, -99.9, 0.0, 0.625242, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CommandFixture f;
        FilterCutoffDialogData d;
        d.metric = c.metric;
        d.filterType = c.filterType;
        d.lcChoice = c.lcChoice;
        d.lsChoice = c.lsChoice;
        d.discardChoice = c.discardChoice;
        d.splineTension = c.tension;
        d.userLc = c.userLc;
        d.userLs = c.userLs;
        d.discardLength = c.discard;
        // Each case gets a fresh fixture, so host messages and stored values from one case cannot
        // leak into the next.
        StoreFilterCutoffDialog(*f.doc, d);
        EXPECT_NEAR(f.doc->LcCutoffMM, c.lc, 1e-12);
        EXPECT_NEAR(f.doc->LsCutoffMM, c.ls, 1e-12);
        EXPECT_NEAR(f.doc->UserDiscardLengthMM, c.discardMM, 1e-12);
        EXPECT_DOUBLE_EQ(f.doc->SplineTension, c.splineTension);
        EXPECT_EQ(f.doc->FilterType, c.filterType);
        EXPECT_EQ(f.doc->UserDiscardType, c.discardChoice);
        EXPECT_EQ(f.host.Said("Invalid user cutoff. Resetting to 0.8 mm."), c.message);
    }
}

TEST(AnalysisCommands, FilteringOkTakesTheShownUserCutoffAndTheDocumentIsBusyMeanwhile) {
    CommandFixture f;
    ASSERT_TRUE(f.Load());
    f.doc->LcCutoffMM = 0.7;
    f.doc->UserLcCutoffMM = 0.3;
    bool busy = false;
    // Reads IsBusy inside the script, proving the document is marked busy while the dialog is
    // open.
    f.dialogs.filter = [&](FilterCutoffDialogData&) {
        busy = f.doc->IsBusy();
        return true;  // OK without a change
    };
    f.commands.Execute(ids::kFiltering);
    EXPECT_TRUE(busy);
    EXPECT_FALSE(f.doc->IsBusy());
    EXPECT_DOUBLE_EQ(f.doc->LcCutoffMM, 0.7);
    // Pressing OK with the dialog on the user entry stores the shown 0.7 as the user cutoff too,
    // and redraws once.
    EXPECT_DOUBLE_EQ(f.doc->UserLcCutoffMM, 0.7);
    EXPECT_EQ(f.host.viewUpdates, 1);

    // Cancel also releases the busy state after the dialog closes.
    f.dialogs.form = [&](FormRemovalDialogData&) {
        busy = f.doc->IsBusy();
        return false;
    };
    busy = false;
    f.commands.Execute(ids::kFormRemoval);
    EXPECT_TRUE(busy);
    EXPECT_FALSE(f.doc->IsBusy());
}

// Values pass through inches and back. The exact equality checks prove that storing unchanged
// fields reproduces the same millimetres bit for bit, including the negative (convex) fixed
// radius.
TEST(AnalysisCommands, InchDisplayLeftAloneStoresTheSameMillimetres) {
    CommandFixture f;
    f.doc->Metric = false;
    f.doc->LcCutoffMM = 0.7;  // shown on the user entry
    f.doc->LsCutoffMM = 0.0031;
    f.doc->UserDiscardType = 3;
    f.doc->FilterType = 3;
    f.doc->UserDiscardLengthMM = 1.1;
    f.doc->FormFilterCutoffMM = 0.7;
    f.doc->FixedRadiusMM = -12.3;
    f.doc->FormRemovalReductionSpacingUM = 0.7;
    f.dialogs.filter = [](FilterCutoffDialogData&) { return true; };
    f.dialogs.form = [](FormRemovalDialogData&) { return true; };
    f.commands.Execute(ids::kFiltering);
    f.commands.Execute(ids::kFormRemoval);
    EXPECT_EQ(f.doc->LcCutoffMM, 0.7);
    EXPECT_EQ(f.doc->UserLcCutoffMM, 0.7);
    EXPECT_EQ(f.doc->LsCutoffMM, 0.0031);
    EXPECT_EQ(f.doc->UserDiscardLengthMM, 1.1);
    EXPECT_EQ(f.doc->FormFilterCutoffMM, 0.7);
    EXPECT_EQ(f.doc->FixedRadiusMM, -12.3);
    EXPECT_EQ(f.doc->FormRemovalReductionSpacingUM, 0.7);
}

TEST(AnalysisCommands, FilteringOkStoresAndReanalysesCancelDoesNot) {
    CommandFixture f;
    ASSERT_TRUE(f.Load());
    f.ArmAnalysisSentinel();
    // No script, so Cancel: the sentinel must stay false and nothing is stored.
    f.commands.Execute(ids::kFiltering);
    EXPECT_FALSE(f.AnalysisRan());
    f.dialogs.filter = [](FilterCutoffDialogData& d) {
        d.lcChoice = 5;  // 2.5 mm
        return true;
    };
    f.commands.Execute(ids::kFiltering);
    EXPECT_TRUE(f.AnalysisRan());
    EXPECT_DOUBLE_EQ(f.doc->LcCutoffMM, 2.5);
    EXPECT_EQ(f.host.viewUpdates, 1);  // after OK only
}

TEST(AnalysisCommands, FormRemovalClampsOrderStoresConvexRadiusNegativeAndReanalyses) {
    CommandFixture f;
    ASSERT_TRUE(f.Load());
    f.doc->FixedRadiusMM = -7.0;
    // The dialog sees the radius as a magnitude plus a convex flag. Oversized order, point count
    // and coefficient count are clamped when stored.
    f.dialogs.form = [](FormRemovalDialogData& d) {
        EXPECT_DOUBLE_EQ(d.fixedRadius, 7.0);
        EXPECT_TRUE(d.convex);
        d.formRemovalType = 4;
        d.polynomialOrder = 100;
        d.fixedRadius = 10.0;
        d.convex = true;
        d.freeFormPoints = 1000000;  // more than the nominal arrays hold
        d.asphere.NumCoefficients = 80;
        return true;
    };
    f.ArmAnalysisSentinel();
    f.commands.Execute(ids::kFormRemoval);
    EXPECT_TRUE(f.AnalysisRan());
    EXPECT_EQ(f.doc->FormRemovalType, 4);
    EXPECT_EQ(f.doc->PolynomialOrder, 99);
    EXPECT_DOUBLE_EQ(f.doc->FixedRadiusMM, -10.0);
    EXPECT_LE(f.doc->FreeFormPoints, kFreeFormNominalCapacity);
    EXPECT_EQ(f.doc->Asphere.NumCoefficients, kAsphereCoefficientCapacity);

    f.doc->Metric = false;
    // Out of range the other way: order -3 clamps to 0. A concave 1 in radius stores +25.4 mm, 100
    // µin spacing stores 2.54 µm, and a 0.5 in cutoff stores 12.7 mm.
    f.dialogs.form = [](FormRemovalDialogData& d) {
        EXPECT_EQ(d.spacingUnit, "µin");
        d.polynomialOrder = -3;
        d.fixedRadius = 1.0;  // in
        d.convex = false;
        d.reductionSpacing = 100.0;  // µin
        d.formFilterCutoff = 0.5;    // in
        return true;
    };
    f.commands.Execute(ids::kFormRemoval);
    EXPECT_EQ(f.doc->PolynomialOrder, 0);
    EXPECT_DOUBLE_EQ(f.doc->FixedRadiusMM, 25.4);
    EXPECT_NEAR(f.doc->FormRemovalReductionSpacingUM, 2.54, 1e-12);
    EXPECT_NEAR(f.doc->FormFilterCutoffMM, 12.7, 1e-12);

    // Clearing the script makes the next run a Cancel, which must keep the last stored radius and
    // skip the analysis.
    f.dialogs.form = nullptr;
    f.ArmAnalysisSentinel();
    f.commands.Execute(ids::kFormRemoval);
    EXPECT_FALSE(f.AnalysisRan());
    EXPECT_DOUBLE_EQ(f.doc->FixedRadiusMM, 25.4);
}

TEST(AnalysisCommands, RegionDialogStoresAbsoluteLengthsAndActivates) {
    CommandFixture f;
    ASSERT_TRUE(f.Load());
    EXPECT_TRUE(f.commands.Update(ids::kComputeOverRegion).enabled);
    f.doc->Metric = false;
    // The left discard is typed negative, yet the start is stored as its magnitude (0.01 in →
    // 0.254 mm). The valid length 0.1 in becomes 2.54 mm.
    f.dialogs.region = [](RegionDialogData& d) {
        d.regionType = 1;
        d.leftDiscard = -0.01;  // in
        d.validLength = 0.1;
        d.rightDiscard = 0.0;
        return true;
    };
    f.doc->ProfileViewReset = f.doc->SpectrumViewReset = false;
    f.ArmAnalysisSentinel();
    f.commands.Execute(ids::kComputeOverRegion);
    EXPECT_TRUE(f.AnalysisRan());
    EXPECT_TRUE(f.doc->RegionActive);
    EXPECT_EQ(f.doc->RegionType, 1);
    EXPECT_NEAR(f.doc->RegionStartMM, 0.254, 1e-12);
    EXPECT_NEAR(f.doc->RegionLengthMM, 2.54, 1e-12);
    EXPECT_TRUE(f.doc->ProfileViewReset && f.doc->SpectrumViewReset);

    // A document without a loaded profile leaves the region command disabled.
    CommandFixture empty;
    EXPECT_FALSE(empty.commands.Update(ids::kComputeOverRegion).enabled);
}

TEST(AnalysisCommands, CursorAndZoomRegionsNeedTheViewItsModeAndAProfile) {
    CommandFixture f;
    EXPECT_FALSE(f.commands.Update(ids::kComputeBetweenCursors).enabled);
    ASSERT_TRUE(f.Load());
    EXPECT_FALSE(f.commands.Update(ids::kComputeBetweenCursors).enabled);  // no view
    f.ArmAnalysisSentinel();
    f.commands.Execute(ids::kComputeBetweenCursors);
    EXPECT_FALSE(f.AnalysisRan());
    EXPECT_FALSE(f.doc->RegionActive);

    // Mode 1 is not the cursor mode, so both cursor commands stay disabled and executing one
    // changes nothing.
    f.ViewWith(1, 1.0, 3.0);
    EXPECT_FALSE(f.commands.Update(ids::kComputeBetweenCursors).enabled);
    EXPECT_FALSE(f.commands.Update(ids::kExcludeBetweenCursors).enabled);
    f.commands.Execute(ids::kComputeBetweenCursors);
    EXPECT_FALSE(f.doc->RegionActive);

    f.ViewWith(0, 1.0, 3.5);
    EXPECT_TRUE(f.commands.Update(ids::kComputeBetweenCursors).enabled);
    f.doc->ProfileType = 1;
    // For profile type 1 the start is x1 minus XOriginMM, and the length is x2 − x1 = 2.5 mm. An
    // active region then enables Compute All.
    f.commands.Execute(ids::kComputeBetweenCursors);
    EXPECT_TRUE(f.AnalysisRan());
    EXPECT_TRUE(f.doc->RegionActive);
    EXPECT_EQ(f.doc->RegionType, 1);
    EXPECT_NEAR(f.doc->RegionStartMM, 1.0 - f.doc->XOriginMM, 1e-12);
    EXPECT_NEAR(f.doc->RegionLengthMM, 2.5, 1e-12);
    EXPECT_TRUE(f.commands.Update(ids::kComputeAll).enabled);

    // Reversed cursors keep their negative length; the analysis refuses the region itself.
    f.ViewWith(0, 3.0, 1.0);
    // Profile type 5 stores x1 without subtracting the origin, and the length 1.0 − 3.0 = -2.0.
    f.doc->ProfileType = 5;
    f.commands.Execute(ids::kComputeBetweenCursors);
    EXPECT_NEAR(f.doc->RegionStartMM, 3.0, 1e-12);
    EXPECT_NEAR(f.doc->RegionLengthMM, -2.0, 1e-12);

    // Zoom needs the zoomed flag. The region is then xMinMM to xMaxMM, start 2 and length 4.
    auto& g = f.ViewWith(0, 0, 0);
    EXPECT_FALSE(f.commands.Update(ids::kComputeOnZoom).enabled);
    g.zoomed = true;
    g.xMinMM = 2.0;
    g.xMaxMM = 6.0;
    EXPECT_TRUE(f.commands.Update(ids::kComputeOnZoom).enabled);
    f.commands.Execute(ids::kComputeOnZoom);
    EXPECT_NEAR(f.doc->RegionStartMM, 2.0, 1e-12);
    EXPECT_NEAR(f.doc->RegionLengthMM, 4.0, 1e-12);
}

TEST(AnalysisCommands, ComputeBetweenCursorsLeavesTheCursorsOnTheEvaluatedRange) {
    CommandFixture f;
    ASSERT_TRUE(f.Load());
    struct Case { int profileType; double x1, x2; };
    // Cursors beyond the data give the range the analysis really took.
    for (const Case c : {Case{1, 1.0, 3.5}, Case{5, 0.5, 2.0}, Case{4, 6.0, 12.0}}) {
        SCOPED_TRACE(c.profileType);
        f.doc->ProfileType = c.profileType;
        f.ViewWith(0, c.x1, c.x2);
        const int sets = f.view.cursorSets;
        f.commands.Execute(ids::kComputeBetweenCursors);
        ASSERT_TRUE(f.doc->RegionActive);
        // One cursor move per accepted region, placed at EvalFirst and EvalLast converted from
        // points to mm.
        ASSERT_EQ(f.view.cursorSets, sets + 1);
        const double spacing = c.profileType == 5 ? f.doc->FileSpacingUM : f.doc->WorkingSpacingUM;
        const double origin = c.profileType == 5 ? 0.0 : f.doc->XOriginMM;
        EXPECT_NEAR(f.view.cursor1, origin + f.doc->EvalFirst * spacing * 0.001, 1e-12);
        EXPECT_NEAR(f.view.cursor2, origin + f.doc->EvalLast * spacing * 0.001, 1e-12);
        EXPECT_NEAR(f.view.cursor1, c.x1, 0.001);
        EXPECT_NEAR(f.view.cursor2, std::min(c.x2, (kPoints - 1) * kSpacingUM * 0.001), 0.001);
    }
    // Refused by the analysis: the cursors stay where they were put.
    f.doc->ProfileType = 1;
    // Reversed cursors give a region the analysis refuses, so SetMeasuringCursors is not called
    // and the fake keeps the positions set by ViewWith.
    f.ViewWith(0, 3.0, 1.0);
    f.commands.Execute(ids::kComputeBetweenCursors);
    EXPECT_DOUBLE_EQ(f.view.cursor1, 3.0);
    EXPECT_DOUBLE_EQ(f.view.cursor2, 1.0);
    // The zoom's region is no cursor range.
    const int sets = f.view.cursorSets;
    auto& g = f.ViewWith(1, 0, 0);
    g.zoomed = true;
    g.xMinMM = 2.0;
    g.xMaxMM = 6.0;
    f.commands.Execute(ids::kComputeOnZoom);
    EXPECT_EQ(f.view.cursorSets, sets);
}

TEST(AnalysisCommands, ExcludeBetweenCursorsConvertsToIndicesAndRefusesShortOrFilterForm) {
    CommandFixture f;
    ASSERT_TRUE(f.Load());
    // Cursors 1.000 and 1.049 mm give points 1000 and 1049, a stretch of 49 points, below the 50
    // needed, so the exclusion is refused with a message.
    f.doc->ProfileType = 5;  // Direct: file spacing 1 µm, so index = x * 1000
    f.ViewWith(0, 1.0, 1.049);  // indices 1000 and 1049: below first + 50
    f.commands.Execute(ids::kExcludeBetweenCursors);
    EXPECT_TRUE(f.host.Said("Insufficent data for calculation."));
    EXPECT_FALSE(f.doc->ExclusionActive);

    f.ViewWith(0, 1.0, 1.0625);  // 1000 and 1063 (1062.5 rounds away from zero)
    f.ArmAnalysisSentinel();
    f.commands.Execute(ids::kExcludeBetweenCursors);
    EXPECT_TRUE(f.AnalysisRan());
    EXPECT_EQ(f.doc->ExclusionFirst, 1000);
    EXPECT_EQ(f.doc->ExclusionLast, 1063);
    EXPECT_TRUE(f.doc->ExclusionActive);

    // -5 mm and 20 mm fall outside the data, so they clamp to point 0 and point 7999.
    f.ViewWith(0, -5.0, 20.0);  // clamped to the data
    f.commands.Execute(ids::kExcludeBetweenCursors);
    EXPECT_EQ(f.doc->ExclusionFirst, 0);
    EXPECT_EQ(f.doc->ExclusionLast, kPoints - 1);

    // Both cursors beyond the end: no stretch is left, so the exclusion is off.
    f.ViewWith(0, 9.0, 10.0);
    f.commands.Execute(ids::kExcludeBetweenCursors);
    EXPECT_FALSE(f.doc->ExclusionActive);

    // Form removal type 5 refuses any exclusion before analysing, whatever the cursors span.
    f.doc->FormRemovalType = 5;
    f.ViewWith(0, 1.0, 3.0);
    f.ArmAnalysisSentinel();
    f.commands.Execute(ids::kExcludeBetweenCursors);
    EXPECT_TRUE(f.host.Said("Cannot exclude with filter-based form removal."));
    EXPECT_FALSE(f.AnalysisRan());
}

TEST(AnalysisCommands, ComputeAllIsDisabledForTheClearApertureAloneButClearsIt) {
    CommandFixture f;
    ASSERT_TRUE(f.Load());
    // Nothing is active, and the clear aperture on its own does not enable the command. Executing
    // it still clears the aperture along with the region and the exclusion.
    EXPECT_FALSE(f.commands.Update(ids::kComputeAll).enabled);
    f.doc->AsphereUseClearAperture = true;
    EXPECT_FALSE(f.commands.Update(ids::kComputeAll).enabled);
    f.doc->ExclusionActive = true;
    f.doc->RegionActive = true;
    EXPECT_TRUE(f.commands.Update(ids::kComputeAll).enabled);
    f.ArmAnalysisSentinel();
    f.commands.Execute(ids::kComputeAll);
    EXPECT_TRUE(f.AnalysisRan());
    EXPECT_FALSE(f.doc->AsphereUseClearAperture || f.doc->ExclusionActive || f.doc->RegionActive);
    f.ArmAnalysisSentinel();
    // With nothing active, executing skips the analysis.
    f.commands.Execute(ids::kComputeAll);  // nothing left to clear
    EXPECT_FALSE(f.AnalysisRan());
}

TEST(AnalysisCommands, InvertFormRangeAndTipCompensation) {
    CommandFixture f;
    EXPECT_FALSE(f.commands.Update(ids::kInvertProfile).enabled);
    ASSERT_TRUE(f.Load());
    EXPECT_TRUE(f.commands.Update(ids::kInvertProfile).enabled);
    // Index 10 and the last point check that the whole raw profile is negated, not only its start.
    const double h0 = f.doc->RawProfile[10], hLast = f.doc->RawProfile[kPoints - 1];
    f.ArmAnalysisSentinel();
    f.commands.Execute(ids::kInvertProfile);
    EXPECT_TRUE(f.AnalysisRan());
    EXPECT_DOUBLE_EQ(f.doc->RawProfile[10], -h0);
    EXPECT_DOUBLE_EQ(f.doc->RawProfile[kPoints - 1], -hLast);

    const bool whole = f.doc->FormOverWholeProfile;
    f.ArmAnalysisSentinel();
    f.commands.Execute(ids::kFormOverWholeProfile);
    EXPECT_TRUE(f.AnalysisRan());
    EXPECT_EQ(f.doc->FormOverWholeProfile, !whole);
    EXPECT_EQ(f.commands.Update(ids::kFormOverWholeProfile).checked, !whole);

    // Unlike the form toggle, tip compensation only flips the setting and asks for a reload; it
    // does not re-analyse.
    const bool tip = f.doc->CompTipRadiusWhenAvailble;
    f.ArmAnalysisSentinel();
    f.commands.Execute(ids::kCompensateTipRadius);
    EXPECT_FALSE(f.AnalysisRan());
    EXPECT_EQ(f.doc->CompTipRadiusWhenAvailble, !tip);
    EXPECT_EQ(f.commands.Update(ids::kCompensateTipRadius).checked, !tip);
    EXPECT_TRUE(f.host.Said("Re-load the profile to apply changes."));
}

TEST(AnalysisCommands, ClearApertureReadsTextsWithDefaultsAndMarksTheDiscard) {
    CommandFixture f;
    // The command needs filtered profiles whose applied form is type 6. A fresh document has
    // neither.
    EXPECT_FALSE(f.commands.Update(ids::kComputeOverClearAperture).enabled);
    f.doc->ProfilesFiltered = true;
    f.doc->AppliedFormType = 6;
    EXPECT_TRUE(f.commands.Update(ids::kComputeOverClearAperture).enabled);
    f.doc->AsphereClearApertureDiameterMM = 5.0;
    f.doc->RegionActive = f.doc->ExclusionActive = true;
    f.ViewWith(1, 0, 0);
    // The diameter is shown as text with three decimals, and an active region or exclusion opens
    // the dialog on choice 1. With choice 1 and OK, the aperture, region and exclusion are all
    // cleared. A diameter of 0 stores the 10 mm default and a negative discard stores 0.
    f.dialogs.aperture = [](ClearApertureDialogData& d) {
        EXPECT_EQ(d.diameter, "5.000");
        EXPECT_EQ(d.regionChoice, 1);
        d.regionChoice = 1;
        d.diameter = "0";
        d.centralDiscard = "-1";
        return true;
    };
    f.commands.Execute(ids::kComputeOverClearAperture);
    EXPECT_FALSE(f.doc->AsphereUseClearAperture || f.doc->RegionActive || f.doc->ExclusionActive);
    EXPECT_DOUBLE_EQ(f.doc->AsphereClearApertureDiameterMM, 10.0);
    EXPECT_DOUBLE_EQ(f.doc->AsphereClearApertureCentralDiscardMM, 0.0);

    // Sets the enabling conditions again before the second run.
    f.doc->ProfilesFiltered = true;
    f.doc->AppliedFormType = 6;
    f.doc->Metric = false;
    // Choice 0 turns the aperture on. In inches 0.2 in → 5.08 mm and 0.05 in → 1.27 mm.
    f.dialogs.aperture = [](ClearApertureDialogData& d) {
        EXPECT_EQ(d.unit, "in");
        d.regionChoice = 0;
        d.diameter = "0.2";
        d.centralDiscard = "0.05";
        return true;
    };
    f.doc->SpectrumViewReset = false;
    f.commands.Execute(ids::kComputeOverClearAperture);
    EXPECT_TRUE(f.doc->AsphereUseClearAperture);
    EXPECT_NEAR(f.doc->AsphereClearApertureDiameterMM, 5.08, 1e-12);
    EXPECT_NEAR(f.doc->AsphereClearApertureCentralDiscardMM, 1.27, 1e-12);
    EXPECT_TRUE(f.doc->SpectrumViewReset);
    // Cursors go to ±0.635 mm, half of the 1.27 mm central discard on each side of 0, and the fake
    // view switches to mode 0.
    EXPECT_NEAR(f.view.cursor1, -0.635, 1e-12);
    EXPECT_NEAR(f.view.cursor2, 0.635, 1e-12);
    EXPECT_EQ(f.view.graph->interactionMode, 0);
}

// The lengths are typed numbers: a decimal comma is the decimal mark; a text that is no number
// leaves its length as it was (the dialog refuses it where it can be edited).
TEST(AnalysisCommands, ClearApertureReadsDecimalCommasAndKeepsALengthThatIsNoNumber) {
    CommandFixture f;
    f.doc->ProfilesFiltered = true;
    f.doc->AppliedFormType = 6;
    f.doc->AsphereClearApertureDiameterMM = 5.0;
    f.doc->AsphereClearApertureCentralDiscardMM = 0.5;
    f.dialogs.aperture = [](ClearApertureDialogData& d) {
        d.regionChoice = 0;
        // Read with a decimal comma, "7,25" gives 7.25 and "1,5" gives 1.5.
        d.diameter = "7,25";
        d.centralDiscard = "1,5";
        return true;
    };
    f.commands.Execute(ids::kComputeOverClearAperture);
    EXPECT_DOUBLE_EQ(f.doc->AsphereClearApertureDiameterMM, 7.25);
    EXPECT_DOUBLE_EQ(f.doc->AsphereClearApertureCentralDiscardMM, 1.5);

    f.doc->ProfilesFiltered = true;
    f.doc->AppliedFormType = 6;
    f.dialogs.aperture = [](ClearApertureDialogData& d) {
        d.regionChoice = 1;
        // "8mm" and "abc" are not whole numbers, so both lengths keep 7.25 and 1.5 mm.
        d.diameter = "8mm";
        d.centralDiscard = "abc";
        return true;
    };
    f.commands.Execute(ids::kComputeOverClearAperture);
    EXPECT_DOUBLE_EQ(f.doc->AsphereClearApertureDiameterMM, 7.25);
    EXPECT_DOUBLE_EQ(f.doc->AsphereClearApertureCentralDiscardMM, 1.5);
}

TEST(DocumentCommandsDispatch, UnknownIdsAreNotOursAndBusyDocumentsDropCommands) {
    CommandFixture f;
    // kFileOpen is not a document command, so Execute reports it as not handled.
    EXPECT_FALSE(f.commands.Execute(ids::kFileOpen));
    // The two-argument Update fills s and returns whether the id is handled here.
    CommandState s{false, true};
    EXPECT_FALSE(f.commands.Update(ids::kFileOpen, s));
    EXPECT_TRUE(f.commands.Update(ids::kDisplayDirect, s));
    ASSERT_TRUE(f.Load());
    {
        // While the scope marks the document busy, the command is claimed (true) but dropped, and
        // it shows disabled.
        const CRugolithDoc::BusyScope busy(*f.doc);
        const int before = f.doc->ProfileType;
        EXPECT_TRUE(f.commands.Execute(ids::kDisplayDirect));
        EXPECT_EQ(f.doc->ProfileType, before);
        EXPECT_FALSE(f.commands.Update(ids::kDisplayDirect).enabled);
    }
    // A doubled & is the menu form of a literal ampersand. Ids that are not document commands get
    // an empty string.
    EXPECT_STREQ(DocumentCommandMenuText(ids::kCurveAdfAndBrc), "A&DF && BRC");
    EXPECT_STREQ(DocumentCommandMenuText(ids::kFileOpen), "");
}

TEST(DocumentCommandsDispatch, AsphereResultRows) {
    CommandFixture f;
    f.doc->FormRemovalType = 6;
    f.doc->Asphere.NumCoefficients = 10;
    // Form type 6 with 10 coefficients gives 15 rows, while form type 1 gives none.
    EXPECT_EQ(GetAsphereResultRowCount(*f.doc), 15);
    f.doc->FormRemovalType = 1;
    EXPECT_EQ(GetAsphereResultRowCount(*f.doc), 0);
}

} // namespace
} // namespace rg::test
