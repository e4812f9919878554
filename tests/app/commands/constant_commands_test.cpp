// Parameter-constant and selection commands: the constant is stored converted, only the
// parameters that use it are computed again, Cancel and refused values change nothing.
#include "tests/app/commands/CommandsTestSupport.h"

#include "resources/CommandIds.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace rg::test {
namespace {

// Describes one prompt command: its command id, the document field that stores the answer in
// millimetres, the prompt text expected in metric and in inch display, the parameters that depend
// on the constant, and an optional flag that the tests set beforehand.
struct PromptCase {
    int id;
    double CRugolithDoc::*field;
    const char* metricPrompt;
    const char* imperialPrompt;
    std::vector<const char*> names;
    // Member pointer to a flag the tests set to true before running the command, so the refusal
    // test can check that the flag is still set afterwards; nullptr for the commands that have no
    // such flag.
    bool CRugolithDoc::*clearedFlag;  // null: none
};

// Kept in a function-local static so that both prompt tests run over the same five commands, and
// the table is built once on first use rather than at static-initialisation time.
const std::vector<PromptCase>& PromptCases() {
    static const std::vector<PromptCase> cases = {
        {ids::kClosingBallRadius, &CRugolithDoc::ClosingRadiusForWvoid, "Enter the closing filter ball radius (mm):",
         "Enter the closing filter ball radius (in):",
         {"Wvoid", "Wvdd", "Wvddl", "Wvdc", "Wvdas", "Wvdm", "Wvda", "Wvdmp"}, &CRugolithDoc::ClosingEnvelopeValid},
        {ids::kOpeningBallRadius, &CRugolithDoc::OpeningRadiusForWcvx, "Enter the opening filter ball radius (mm):",
         "Enter the opening filter ball radius (in):", {"Wcvx", "Wcvxm", "Wcvxl"}, &CRugolithDoc::OpeningEnvelopeValid},
        {ids::kWsegWindowWidth, &CRugolithDoc::WindowWidthForWseg, "Enter the width for Wseg (mm):",
         "Enter the width for Wseg (in):", {"Wseg", "Wsegl"}, nullptr},
        {ids::kWpxEdgeWidth, &CRugolithDoc::WxpEndRegionsMM, "Enter the edge width for Wpl and Wpr (mm):",
         "Enter the edge width for Wpl and Wpr (in):", {"Wpl", "Wpr"}, nullptr},
        {ids::kAsphereSlopeWindow, &CRugolithDoc::AsphereSlopeWindowMM,
         "Slope calculation window width for optics (mm):", "Slope calculation window width for optics (in):",
         {"Weslp", "Wlslp", "Weslpl", "Wlslpl"}, nullptr},
    };
    return cases;
}

// Puts the named parameters plus the control "Ra" into the working copy, each marked Selected,
// then clears every computed result. A later Evaluated check therefore shows only what the command
// itself recomputed. An ASSERT failure here returns from this helper only, so the calling test
// keeps running and reports its own failures.
void SelectWithControl(CommandFixture& f, const std::vector<const char*>& names) {
    // Reset to zero first, so a parameter that is missing stops the fill without leaving an old
    // count that covers copies written only in part.
    f.doc->WorkingParameterCount = 0;
    int n = 0;
    std::vector<const char*> all = names;
    all.push_back("Ra");  // a parameter that none of the constants touches
    for (const char* name : all) {
        int index = -1;
        ASSERT_TRUE(f.doc->FindParameter(name, index)) << name;
        f.doc->WorkingParameters[n] = f.doc->Parameters[index];
        f.doc->WorkingParameters[n].Selected = true;
        ++n;
    }
    f.doc->WorkingParameterCount = n;
    f.MarkUncomputed();
}

// A host that records the value each prompt shows, and answers Cancel, or OK on the text as shown.
struct PromptRecordingHost final : Host {
    // The text of each prompt in the order the prompts were shown, which is the value the user
    // would see before editing it.
    std::vector<std::string> initial;
    // When true, every prompt is answered OK with the shown text unchanged; when false, every
    // prompt is answered Cancel.
    bool okWithoutEdit = false;
    Answer DoMessage(const std::string&, Buttons, Icon, const std::string&) override { return Answer::Ok; }
    std::optional<std::string> DoPromptText(const std::string&, const std::string& v, const std::string&) override {
        initial.push_back(v);
        return okWithoutEdit ? std::optional<std::string>(v) : std::nullopt;
    }
    // Returns -1 for any list choice, which these tests never expect to be asked.
    int DoChooseItem(const std::string&, const std::string&, const std::vector<std::string>&, int) override { return -1; }
    void DoSetWaitCursor(bool) override {}
    std::unique_ptr<ProgressWindow> DoCreateProgress() override { return std::make_unique<NullProgressWindow>(); }
    void DoUpdateAllViews() override {}
};

// Each case runs on a fresh fixture, so that one command's recomputation cannot make another
// case's Evaluated checks pass.
TEST(PromptCommands, AnswerIsStoredConvertedAndOnlyItsParametersAreComputed) {
    for (const PromptCase& c : PromptCases()) {
        SCOPED_TRACE(c.metricPrompt);
        CommandFixture f;
        ASSERT_TRUE(f.Load());
        SelectWithControl(f, c.names);
        // Sets the flag before the command so the fixture starts with it true.
        if (c.clearedFlag) f.doc.get()->*c.clearedFlag = true;

        // In metric display the answer is taken as millimetres and stored as it is: "2.5" gives a
        // stored 2.5.
        f.host.promptAnswers.push_back(std::string("2.5"));
        f.commands.Execute(c.id);
        EXPECT_DOUBLE_EQ(f.doc.get()->*c.field, 2.5);
        ASSERT_EQ(f.host.prompts.size(), 1u);
        EXPECT_EQ(f.host.prompts[0], c.metricPrompt);
        for (const char* name : c.names) EXPECT_TRUE(f.Evaluated(name)) << name;
        // "Ra" depends on none of these constants, so recomputing it here would mean the command
        // recomputed more than the parameters that use the constant.
        EXPECT_FALSE(f.Evaluated("Ra"));
        EXPECT_EQ(f.host.viewUpdates, 1);

        // With inch display the same command must read the answer in inches: 0.5 in × 25.4 = 12.7
        // mm stored.
        f.doc->Metric = false;
        // Shows that the parser trims surrounding blanks and accepts a single comma as the decimal
        // point, so " 0,5 " is read as 0.5.
        f.host.promptAnswers.push_back(std::string(" 0,5 "));  // a decimal comma, blanks around it
        f.commands.Execute(c.id);
        EXPECT_NEAR(f.doc.get()->*c.field, 12.7, 1e-12);
        // The second prompt uses the inch wording, because the prompt text follows the display
        // unit at the time of the call.
        EXPECT_EQ(f.host.prompts[1], c.imperialPrompt);
    }
}

// The first Execute has no scripted answer, so the host cancels. Each text after it is refused: it
// is not a number, it is zero or negative, it is not finite, it carries a unit, or it has a
// separator it cannot take as one decimal comma.
TEST(PromptCommands, CancelAndRefusedValuesChangeNothing) {
    for (const PromptCase& c : PromptCases()) {
        SCOPED_TRACE(c.metricPrompt);
        CommandFixture f;
        ASSERT_TRUE(f.Load());
        SelectWithControl(f, c.names);
        // Read before the flag is set, so that the value compared at the end is the field's value
        // as loaded.
        const double before = f.doc.get()->*c.field;
        if (c.clearedFlag) f.doc.get()->*c.clearedFlag = true;
        f.commands.Execute(c.id);  // Cancel
        for (const char* text : {"abc", "0", "-3", "nan", "inf", "2mm", "1.234,5", "1,2,3"}) {
            f.host.promptAnswers.push_back(std::string(text));
            f.commands.Execute(c.id);
        }
        EXPECT_DOUBLE_EQ(f.doc.get()->*c.field, before);
        // SelectWithControl cleared every result, so any parameter found evaluated here would mean
        // a cancelled or refused answer still triggered a recomputation.
        for (const char* name : c.names) EXPECT_FALSE(f.Evaluated(name)) << name;
        if (c.clearedFlag) {
            EXPECT_TRUE(f.doc.get()->*c.clearedFlag);
        }
        // Neither Cancel nor any refused answer may redraw the views.
        EXPECT_EQ(f.host.viewUpdates, 0);
    }
}

// Uses a bare document with no profile loaded. Only the text offered to the prompt matters here,
// and every prompt is cancelled, so the stored values stay as set.
TEST(PromptCommands, ShowTheCurrentValueInTheDisplayFormat) {
    // The scripted host gives back what it is told; the prompt text for the value is checked
    // through a host that records the initial value.
    PromptRecordingHost host;
    CRugolithDoc doc;
    doc.SetHost(&host);
    DocumentCommands commands(doc);
    // The number of decimals depends on the command: 5000 shows as "5000.0000", 4.0 as "4.0" and
    // 0.25 as "0.250".
    doc.ClosingRadiusForWvoid = 5000.0;
    doc.WindowWidthForWseg = 4.0;
    doc.AsphereSlopeWindowMM = 0.25;
    commands.Execute(ids::kClosingBallRadius);
    commands.Execute(ids::kWsegWindowWidth);
    commands.Execute(ids::kAsphereSlopeWindow);
    // In inch display the closing radius shows 5000 / 25.4 = 196.850394, with six decimals.
    doc.Metric = false;
    commands.Execute(ids::kClosingBallRadius);
    ASSERT_EQ(host.initial.size(), 4u);
    EXPECT_EQ(host.initial[0], "5000.0000");
    EXPECT_EQ(host.initial[1], "4.0");
    EXPECT_EQ(host.initial[2], "0.250");
    EXPECT_EQ(host.initial[3], "196.850394");
    // Detaches the host before it goes out of scope, because it is declared before the document
    // and is therefore destroyed after it.
    doc.SetHost(nullptr);
}

// In inches a length prompt shows the digits its millimetre text would carry, and an answer the
// user did not edit keeps the stored length as it was (no drift through the rounded text).
TEST(PromptCommands, InchPromptsCarryTheDigitsAndAnUneditedAnswerKeepsTheLength) {
    // Every prompt is answered OK with the shown text, which checks that accepting a rounded inch
    // text does not change the stored millimetres.
    PromptRecordingHost host;
    host.okWithoutEdit = true;
    CRugolithDoc doc;
    doc.SetHost(&host);
    DocumentCommands commands(doc);
    doc.Metric = false;
    doc.WindowWidthForWseg = 4.0;
    doc.WxpEndRegionsMM = 0.5;
    doc.AsphereSlopeWindowMM = 0.25;
    doc.ClosingRadiusForWvoid = 2.5;
    for (int id : {ids::kWsegWindowWidth, ids::kWpxEdgeWidth, ids::kAsphereSlopeWindow, ids::kClosingBallRadius})
        commands.Execute(id);
    ASSERT_EQ(host.initial.size(), 4u);
    // 4.0 / 25.4 = 0.15748 is shown with three decimals as "0.157". One decimal would give "0.2",
    // which would read back as 5.08 mm.
    EXPECT_EQ(host.initial[0], "0.157");    // 4.0 mm, not "0.2"
    EXPECT_EQ(host.initial[1], "0.020");    // 0.5 mm, not "0.0"
    // 0.25 / 25.4 = 0.0098425 shows as "0.00984", so it keeps the significant digits that "0.250"
    // mm carries.
    EXPECT_EQ(host.initial[2], "0.00984");  // 0.250 mm
    EXPECT_EQ(host.initial[3], "0.098425");
    // The stored values come back exactly, so an unedited answer must leave the stored value alone
    // rather than storing the rounded text parsed back, because 0.157 in would give 3.9878 mm.
    EXPECT_DOUBLE_EQ(doc.WindowWidthForWseg, 4.0);
    EXPECT_DOUBLE_EQ(doc.WxpEndRegionsMM, 0.5);
    EXPECT_DOUBLE_EQ(doc.AsphereSlopeWindowMM, 0.25);
    EXPECT_DOUBLE_EQ(doc.ClosingRadiusForWvoid, 2.5);
    doc.SetHost(nullptr);
}

// Stored heights are in micrometres: 0.254 µm is shown as 10 µin in inch display, and the answers
// 100 and -50 µin come back as 2.54 and -1.27 µm. Negative heights are accepted.
TEST(ConstantDialogs, HeightsAreConvertedAndTheirParametersComputed) {
    CommandFixture f;
    ASSERT_TRUE(f.Load());
    SelectWithControl(f, {"Rhsc", "Phsc", "Rvc", "Pvc", "Ppc", "Wpc", "Rpc"});
    f.doc->Metric = false;
    f.doc->PrimaryHSCHeight = 0.254;
    // The dialog callback checks what the command passes in, then edits it and returns true for
    // OK.
    f.dialogs.hsc = [](HeightPairDialogData& d) {
        EXPECT_NEAR(d.primary, 10.0, 1e-9);
        EXPECT_EQ(d.unit, "µin");
        d.primary = 100.0;
        d.roughness = -50.0;
        return true;
    };
    f.commands.Execute(ids::kAdjustHscThresholds);
    EXPECT_NEAR(f.doc->PrimaryHSCHeight, 2.54, 1e-12);
    EXPECT_NEAR(f.doc->RoughnessHSCHeight, -1.27, 1e-12);
    EXPECT_TRUE(f.Evaluated("Rhsc") && f.Evaluated("Phsc"));
    // The HSC dialog recomputes only its own two parameters; the VC, peak-count and control
    // parameters stay unevaluated.
    EXPECT_FALSE(f.Evaluated("Rvc") || f.Evaluated("Ppc") || f.Evaluated("Ra"));

    // In metric display the values pass through unconverted, which is why -0.7 and -0.3 are stored
    // exactly.
    f.doc->Metric = true;
    f.dialogs.vc = [](HeightPairDialogData& d) {
        EXPECT_EQ(d.unit, "µm");
        d.primary = -0.7;
        d.roughness = -0.3;
        return true;
    };
    f.commands.Execute(ids::kAdjustVcThresholds);
    EXPECT_DOUBLE_EQ(f.doc->PrimaryVCHeight, -0.7);
    EXPECT_DOUBLE_EQ(f.doc->RoughnessVCHeight, -0.3);
    EXPECT_TRUE(f.Evaluated("Rvc") && f.Evaluated("Pvc"));

    f.dialogs.peak = [](PeakCountDialogData& d) {
        d.primary = 1.0;
        d.roughness = 2.0;
        d.waviness = 3.0;
        return true;
    };
    f.commands.Execute(ids::kAdjustPeakCountLevels);
    EXPECT_DOUBLE_EQ(f.doc->PrimaryPcLevel, 1.0);
    EXPECT_DOUBLE_EQ(f.doc->RoughnessPcLevel, 2.0);
    EXPECT_DOUBLE_EQ(f.doc->WavinessPcLevel, 3.0);
    EXPECT_TRUE(f.Evaluated("Ppc") && f.Evaluated("Wpc") && f.Evaluated("Rpc"));
    EXPECT_FALSE(f.Evaluated("Ra"));

    const double level = f.doc->PrimaryPcLevel;
    // A cleared callback makes the fixture's dialog report Cancel, which must leave the levels as
    // they were.
    f.dialogs.peak = nullptr;  // Cancel
    f.commands.Execute(ids::kAdjustPeakCountLevels);
    EXPECT_DOUBLE_EQ(f.doc->PrimaryPcLevel, level);
}

// One dialog answer sets all five height percentages to the same value and all five
// sampling-length percentages to the same value, and recomputes each of the five families.
TEST(ConstantDialogs, DiscriminationSetsAllFiveFamilies) {
    CommandFixture f;
    ASSERT_TRUE(f.Load());
    SelectWithControl(f, {"Psm", "Wsm", "Rsm", "Wc", "Rc"});
    f.dialogs.discrimination = [](DiscriminationDialogData& d) {
        d.heightPercent = 5.0;
        d.samplingLengthPercent = 2.0;
        return true;
    };
    f.commands.Execute(ids::kAdjustDiscrimination);
    const CRugolithDoc& d = *f.doc;
    // Exact comparison is used because the percentages are copied from the dialog without any unit
    // conversion.
    for (double v : {d.PsmPzPercent, d.RcRzPercent, d.WcWzPercent, d.RsmRzPercent, d.WsmWzPercent}) EXPECT_EQ(v, 5.0);
    for (double v : {d.PsmSamplingLengthPercent, d.RcSamplingLengthPercent, d.WcSamplingLengthPercent,
                     d.RsmSamplingLengthPercent, d.WsmSamplingLengthPercent})
        EXPECT_EQ(v, 2.0);
    for (const char* n : {"Psm", "Wsm", "Rsm", "Wc", "Rc"}) EXPECT_TRUE(f.Evaluated(n)) << n;
    EXPECT_FALSE(f.Evaluated("Ra"));
}

// The dialog receives the index in a fixed series for each current value, and an index chosen
// there is mapped back to a length. With 0.5 mm and 12.0 mm loaded, the dialog opens on choices 2
// and 3.
TEST(ConstantDialogs, MotifChoicesMapToTheSeriesAndAnUnsetGroupKeepsItsValue) {
    CommandFixture f;
    ASSERT_TRUE(f.Load());
    SelectWithControl(f, {"R", "AW"});
    f.doc->MotifAMM = 0.5;
    f.doc->MotifBMM = 12.0;
    f.dialogs.motif = [](MotifConstantsDialogData& d) {
        EXPECT_EQ(d.aChoice, 2);
        EXPECT_EQ(d.bChoice, 3);
        d.aChoice = 0;
        // -1 means that group was left unset, so MotifBMM keeps 12.0 while A becomes the first
        // series value, 0.02.
        d.bChoice = -1;
        return true;
    };
    f.commands.Execute(ids::kMotifConstants);
    EXPECT_DOUBLE_EQ(f.doc->MotifAMM, 0.02);
    EXPECT_DOUBLE_EQ(f.doc->MotifBMM, 12.0);
    EXPECT_TRUE(f.Evaluated("R") && f.Evaluated("AW"));
    EXPECT_FALSE(f.Evaluated("Ra"));
}

// The callback reads angle and highlight by reference, so changing them between runs changes the
// next answer without replacing the callback.
TEST(ConstantDialogs, ExtremeSlopesAcceptUpTo89Point9AndOnlyRedraw) {
    CommandFixture f;
    ASSERT_TRUE(f.Load());
    double angle = 89.9;
    int highlight = 1;
    f.dialogs.slopes = [&](ExtremeSlopesDialogData& d) {
        d.thresholdDegrees = angle;
        d.highlight = highlight;
        return true;
    };
    // Checks that the command only redraws and never starts an analysis.
    f.ArmAnalysisSentinel();
    f.commands.Execute(ids::kHighlightExtremeSlopes);
    EXPECT_FALSE(f.AnalysisRan());
    EXPECT_DOUBLE_EQ(f.doc->ExtremeSlopePlotDegrees, 89.9);
    EXPECT_TRUE(f.doc->ShowExtremeSlopes);
    EXPECT_EQ(f.host.viewUpdates, 1);
    // 90 degrees is refused, so the whole answer is dropped: the angle stays at 89.9, and the
    // display switch also stays on even though 0 was asked.
    angle = 90.0;
    highlight = 0;
    f.commands.Execute(ids::kHighlightExtremeSlopes);
    EXPECT_DOUBLE_EQ(f.doc->ExtremeSlopePlotDegrees, 89.9);
    EXPECT_TRUE(f.doc->ShowExtremeSlopes);
}

// "Rzi" is never offered in the dialog. So, from the working selection Ra, Rzi and Rq, the dialog
// sees only two selected rows, and the available list has one row fewer than the parameter table.
TEST(ParameterSelection, RziIsLeftOutTheSelectionReplacesTheWorkingCopyAndNewRowsAreComputed) {
    CommandFixture f;
    ASSERT_TRUE(f.Load());
    f.SelectWorking({"Ra", "Rzi", "Rq"});
    int rzi = -1;
    ASSERT_TRUE(f.doc->FindParameter("Rzi", rzi));
    f.dialogs.selection = [&](ParameterSelectionDialogData& d) {
        EXPECT_EQ(static_cast<int>(d.available.size()), f.doc->ParameterCount - 1);
        for (const auto& row : d.available) EXPECT_NE(row.Name, "Rzi");
        EXPECT_EQ(d.selected.size(), 2u);
        // Copies the "Pt" row, falling back to the first row if it is absent, and gives it a
        // tolerance, to show that the returned rows are copied into the working copy with their
        // edited fields.
        ParameterEntry pt = d.available[0];
        for (const auto& row : d.available)
            if (row.Name == "Pt") pt = row;
        pt.Toleranced = true;
        pt.MetricUpperTolLimit = 9.0;
        d.available[0].Selected = true;  // the table's Selected flags are cleared on the way back
        // The new selection replaces the working copy in this order: Rq first, then Pt. Ra is
        // dropped.
        d.selected = {d.selected[1], pt};
        return true;
    };
    f.commands.Execute(ids::kParameterSelection);
    ASSERT_EQ(f.doc->WorkingParameterCount, 2);
    EXPECT_EQ(f.doc->WorkingParameters[0].Name, "Rq");
    EXPECT_EQ(f.doc->WorkingParameters[1].Name, "Pt");
    EXPECT_TRUE(f.doc->WorkingParameters[1].Toleranced);
    EXPECT_TRUE(f.doc->WorkingParameters[0].Selected && f.doc->WorkingParameters[1].Selected);
    EXPECT_TRUE(f.Evaluated("Rq") && f.Evaluated("Pt"));
    // A row that was not in the working copy before is computed when it is added.
    EXPECT_TRUE(f.doc->WorkingParameters[1].Computed);
    // After the command, every table row except Rzi has Selected cleared, even the row the
    // callback flagged. Rzi stays in the table under its own name.
    for (int i = 0; i < f.doc->ParameterCount; ++i) {
        if (i == rzi) continue;
        EXPECT_FALSE(f.doc->Parameters[i].Selected) << i;
    }
    EXPECT_EQ(f.doc->Parameters[rzi].Name, "Rzi");
    EXPECT_EQ(f.host.viewUpdates, 1);
}

// No profile is loaded here: selection works on the parameter table alone.
TEST(ParameterSelection, MoreRowsThanTheWorkingCopyHoldsAreCutAndCancelKeepsEverything) {
    CommandFixture f;
    f.SelectWorking({"Ra"});
    // With no dialog callback set, the dialog reports Cancel and the one-row working copy is kept.
    f.commands.Execute(ids::kParameterSelection);  // Cancel
    EXPECT_EQ(f.doc->WorkingParameterCount, 1);
    f.dialogs.selection = [](ParameterSelectionDialogData& d) {
        // 200 rows are more than the working copy can hold, so the command keeps the first
        // kParameterCapacity rows and drops the rest.
        d.selected.assign(200, d.available[0]);
        return true;
    };
    f.commands.Execute(ids::kParameterSelection);
    EXPECT_EQ(f.doc->WorkingParameterCount, kParameterCapacity);
}

TEST(BearingRatioAndHtp, SheetsRelabelRowsOrderPercentagesAndRecomputeTheTables) {
    CommandFixture f;
    ASSERT_TRUE(f.Load());
    // A display-as choice of 0 or 1 selects the row label for each curve, and it is also stored in
    // the document's Tpa and Tpi switches.
    f.dialogs.bearing = [](BearingRatioDialogData& d) {
        d.primaryDisplayAs = 0;
        d.roughnessDisplayAs = 1;
        d.roughness[0].Selected = true;
        d.roughness[0].MeanReferenced = true;
        d.roughness[0].DepthUM = 0.0;
        // Value is a result rather than a setting, so whatever the sheet returns in it is not
        // stored; after recomputation the row carries a positive value.
        d.roughness[0].Value = -1.0;  // not a field of the sheet
        return true;
    };
    // Cleared first so that the Computed check after the command can only pass if the tables were
    // recomputed.
    f.doc->RoughnessBearingRatios[0].Computed = false;
    f.commands.Execute(ids::kBearingRatioConfiguration);
    EXPECT_TRUE(f.doc->PrimaryAsTpa);
    EXPECT_FALSE(f.doc->RoughnessAsTpi);
    for (const auto& row : f.doc->PrimaryBearingRatios) EXPECT_EQ(row.Label, "Tpa");
    for (const auto& row : f.doc->RoughnessBearingRatios) EXPECT_EQ(row.Label, "Rmr");
    EXPECT_TRUE(f.doc->RoughnessBearingRatios[0].Selected);
    EXPECT_TRUE(f.doc->RoughnessBearingRatios[0].Computed);  // the tables were recomputed
    EXPECT_GT(f.doc->RoughnessBearingRatios[0].Value, 0.0);

    f.dialogs.htp = [](HtpDialogData& d) {
        // Row 0 is reset to its defaults, so its label must come from the document and not from
        // the sheet.
        d.primary[0] = {};
        d.primary[0].Selected = true;
        d.primary[0].UpperPercent = 60.0;
        d.primary[0].LowerPercent = 50.0;
        d.primary[1].Selected = true;
        d.primary[1].UpperPercent = 50.0;
        d.primary[1].LowerPercent = 50.0;
        d.primary[2].UpperPercent = 5.0;
        d.primary[2].LowerPercent = 5.0;
        d.roughness[0].UpperPercent = -20.0;
        d.roughness[0].LowerPercent = 150.0;
        return true;
    };
    f.commands.Execute(ids::kHtpConfiguration);
    // An upper percentage larger than the lower one is swapped: 60/50 is stored as 50/60.
    EXPECT_DOUBLE_EQ(f.doc->PrimaryHtps[0].UpperPercent, 50.0);
    EXPECT_DOUBLE_EQ(f.doc->PrimaryHtps[0].LowerPercent, 60.0);
    // Equal percentages lose 10 % off the lower and are not swapped after it: a negative Htp.
    EXPECT_DOUBLE_EQ(f.doc->PrimaryHtps[1].UpperPercent, 50.0);
    EXPECT_DOUBLE_EQ(f.doc->PrimaryHtps[1].LowerPercent, 40.0);
    EXPECT_TRUE(f.doc->PrimaryHtps[1].Computed);
    EXPECT_LT(f.doc->PrimaryHtps[1].Value, 0.0);
    EXPECT_DOUBLE_EQ(f.doc->PrimaryHtps[2].UpperPercent, 5.0);
    // Row 2 is not selected and still follows the equal-percentage rule: 5/5 becomes 5/-5.
    EXPECT_DOUBLE_EQ(f.doc->PrimaryHtps[2].LowerPercent, -5.0);
    // Percentages outside 0..100 are kept; the tables read the nearest end of the curve.
    EXPECT_DOUBLE_EQ(f.doc->RoughnessHtps[0].UpperPercent, -20.0);
    EXPECT_DOUBLE_EQ(f.doc->RoughnessHtps[0].LowerPercent, 150.0);
    EXPECT_EQ(f.doc->PrimaryHtps[0].Label, "PHtp");  // labels are not the sheet's
    EXPECT_TRUE(f.doc->PrimaryHtps[0].Computed);
}

TEST(AdjustRxq, EnabledWithTheRoughnessCurvesAndAFailedFitClearsTheResults) {
    CommandFixture f;
    // Without a loaded profile there is no roughness bearing curve, and the command is disabled.
    EXPECT_FALSE(f.commands.Update(ids::kAdjustRxqAnalysis).enabled);
    ASSERT_TRUE(f.Load());
    ASSERT_TRUE(f.doc->RoughnessBearingValid);
    EXPECT_TRUE(f.commands.Update(ids::kAdjustRxqAnalysis).enabled);
    SelectWithControl(f, {"Rpq", "Rvq", "Rmq"});
    // Marked computed by hand so that the failed fit below can be seen clearing them.
    for (int i = 0; i < 3; ++i) f.doc->WorkingParameters[i].Computed = true;

    f.dialogs.probability = [&](ProbabilityDialogData& d) {
        // The dialog gets copies of the curves, never the document's buffers.
        EXPECT_EQ(static_cast<int>(d.roughness.size()), f.doc->RoughnessCount);
        EXPECT_TRUE(std::equal(d.roughness.begin(), d.roughness.end(), f.doc->RoughnessProfile + f.doc->RoughnessFirst));
        EXPECT_EQ(static_cast<int>(d.sortedHeights.size()), f.doc->RoughnessBearingCount);
        EXPECT_TRUE(std::equal(d.sortedHeights.begin(), d.sortedHeights.end(), f.doc->RoughnessBearingCurveHeights));
        EXPECT_TRUE(std::equal(d.quantiles.begin(), d.quantiles.end(), f.doc->RoughnessNormalQuantiles));
        EXPECT_EQ(d.fit.SortedHeights, nullptr);
        EXPECT_TRUE(f.doc->IsBusy());  // while the dialog is open
        // With no profile view registered, the plot's upper limit comes from the primary highest
        // peak.
        EXPECT_DOUBLE_EQ(d.yMaxUM, f.doc->PrimaryHighestPeak.Value);  // no profile view
        d.fit.FitSucceeded = false;
        // An upper limit of 120 % is clamped to 100 %. The fitting switch on makes the chosen
        // method the one stored.
        d.fit.UplPercent = 120.0;
        d.fittingSwitch = true;
        d.chosenMethod = 1;
        return true;
    };
    f.commands.Execute(ids::kAdjustRxqAnalysis);
    EXPECT_TRUE(f.commands.RxqRegionsAdjusted());
    EXPECT_EQ(f.doc->RqFittingMethod, 1);
    EXPECT_DOUBLE_EQ(f.doc->UPLPercent, 100.0);
    // A failed fit clears the Rpq, Rvq and Rmq results rather than leaving stale values.
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(f.doc->WorkingParameters[i].Computed) << i;

    // Registers a profile view whose upper limit the dialog must receive in place of the peak
    // value.
    f.ViewWith(1, 0, 0).yMaxUM = 7.0;
    f.dialogs.probability = [](ProbabilityDialogData& d) {
        EXPECT_DOUBLE_EQ(d.yMaxUM, 7.0);
        d.fit.FitSucceeded = true;
        // With the fitting switch off, the stored method is 0 whatever method was chosen. A
        // successful fit recomputes the three parameters and leaves the control alone.
        d.fittingSwitch = false;
        d.chosenMethod = 2;
        return true;
    };
    f.MarkUncomputed();
    f.commands.Execute(ids::kAdjustRxqAnalysis);
    EXPECT_EQ(f.doc->RqFittingMethod, 0);
    EXPECT_TRUE(f.Evaluated("Rpq") && f.Evaluated("Rvq") && f.Evaluated("Rmq"));
    EXPECT_FALSE(f.Evaluated("Ra"));
}

} // namespace
} // namespace rg::test
