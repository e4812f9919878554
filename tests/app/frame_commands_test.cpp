// The document's commands as the user reaches them: through the main frame's actions and menus.
// Each command changes the setting it names, runs no more than it must (a new analysis, the
// parameters concerned, or a redraw), and the frame shows the check mark and enablement of its
// update handler.
#include "app/MainFrame.h"
#include "app/ShellServices.h"
#include "resources/CommandIds.h"
#include "tests/app/AppTestSupport.h"
#include "tests/app/commands/CommandsTestSupport.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>
#include <vector>

namespace rg {
namespace {

// Every id the document's command table knows, found by its menu text.
std::vector<int> DocumentCommandIds() {
    // Every id from 1 to 65535 is scanned, and the ones with non-empty menu text are kept.
    // DocumentCommandMenuText must return a readable string for every id, since its first
    // character is read unchecked.
    std::vector<int> found;
    for (int id = 1; id < 65536; ++id)
        if (*DocumentCommandMenuText(id) != '\0') found.push_back(id);
    return found;
}

// The frame is built on the CommandFixture's document and forwards document commands and their
// update queries to the fixture's command object. The frame's settings file sits in a private
// temporary folder.
class FrameCommandsTest : public test::QtTest {
protected:
    void SetUp() override {
        CMainFrame::Options options;
        options.defaultSettingsPath = test::MakePrivateDir(dir) / "Rugolith.ini";
        frame = std::make_unique<CMainFrame>(*f.doc, shell, options);
        // Both callbacks capture this, so the frame must not outlive the fixture. TearDown resets
        // it before the base class tears down.
        frame->SetDocumentCommands({[this](int id) { return f.commands.Execute(id); },
                                    [this](int id, CommandState& s) { return f.commands.Update(id, s); }});
        // A refresh right after wiring gives every action the enablement and check state of its
        // update handler before any test looks at it.
        frame->RefreshCommandStates();
    }
    void TearDown() override {
        frame.reset();
        QtTest::TearDown();
    }

    // The view update count is zeroed after the initial redraw, so later checks count only the
    // redraws of the command under test.
    void Load() {
        ASSERT_TRUE(f.Load());
        frame->UpdateAllViews();
        f.host.viewUpdates = 0;
    }
    // Runs the command through the frame, counting the redraws and noting a new analysis.
    void Run(int id) {
        f.ArmAnalysisSentinel();
        f.host.viewUpdates = 0;
        frame->ExecuteCommand(id);
    }
    // A missing action is recorded as a failure and returned as null; Enabled and Checked treat
    // null as false.
    QAction* Item(int id) const {
        QAction* action = frame->Action(id);
        EXPECT_NE(action, nullptr) << id;
        return action;
    }
    // Enabled and Checked refresh command states first, so they reflect the document as the last
    // command left it.
    bool Enabled(int id) {
        frame->RefreshCommandStates();
        QAction* action = Item(id);
        return action && action->isEnabled();
    }
    bool Checked(int id) {
        frame->RefreshCommandStates();
        QAction* action = Item(id);
        return action && action->isChecked();
    }

    test::CommandFixture f;
    QTemporaryDir dir;
    ShellServices shell;
    std::unique_ptr<CMainFrame> frame;
};

// Only leaf items go into the set: separators and submenu entries are skipped. Each command's
// objectName is its id in decimal, which is what toInt reads back.
TEST_F(FrameCommandsTest, EveryDocumentCommandHasAnItemWithItsMenuTextInTheMenus) {
    std::set<int> inMenus;
    for (const QMenu* menu : frame->menuBar()->findChildren<QMenu*>())
        for (const QAction* action : menu->actions())
            if (!action->isSeparator() && !action->menu()) inMenus.insert(action->objectName().toInt());

    const std::vector<int> commands = DocumentCommandIds();
    // The lower bound stops an empty or broken scan from passing the loop below without checking
    // anything.
    ASSERT_GT(commands.size(), 50u);
    for (int id : commands) {
        SCOPED_TRACE(id);
        QAction* action = frame->Action(id);
        ASSERT_NE(action, nullptr);
        const QString text = QString::fromUtf8(DocumentCommandMenuText(id));
        // The menu text's part from a tab onward is the shortcut, so only what comes before it is
        // the action's text. Without a tab, indexOf gives -1 and left returns the whole string.
        EXPECT_EQ(action->text(), text.left(text.indexOf('\t')));
        EXPECT_EQ(action->objectName(), QString::number(id));
        EXPECT_TRUE(inMenus.count(id));
    }
}

TEST_F(FrameCommandsTest, ShortcutsOfTheMenuTextsAreLiveAndUnique) {
    const std::map<int, const char*> expected = {
        {ids::kFiltering, "Ctrl+F"},         {ids::kFormRemoval, "Ctrl+R"},       {ids::kParameterSelection, "Ctrl+M"},
        {ids::kHtpConfiguration, "Ctrl+H"},  {ids::kClosingBallRadius, "Ctrl+B"}, {ids::kOpeningBallRadius, "Ctrl+W"},
        {ids::kCopyDisplay, "Ctrl+D"},       {ids::kFileNew, "Ctrl+N"},           {ids::kFileOpen, "Ctrl+O"},
    };
    for (const auto& [id, keys] : expected)
        EXPECT_EQ(Item(id)->shortcut(), QKeySequence(QString::fromLatin1(keys))) << id;
    // Two actions on one key sequence would make Qt give the key to neither.
    std::map<QString, int> owners;
    // Every action under the frame with a shortcut is checked, not only menu items. emplace fails
    // on a repeated key sequence, and the message names both owners.
    for (QAction* action : frame->findChildren<QAction*>()) {
        if (action->shortcut().isEmpty()) continue;
        const auto [it, inserted] = owners.emplace(action->shortcut().toString(), action->objectName().toInt());
        EXPECT_TRUE(inserted) << action->shortcut().toString().toStdString() << " on " << it->second << " and "
                              << action->objectName().toStdString();
    }
    // Tool tips keep a literal "&" and drop the mnemonic marks.
    EXPECT_EQ(Item(ids::kDisplayPrimaryWaviness)->toolTip(), QStringLiteral("Primary & Waviness"));
    EXPECT_EQ(Item(ids::kMotifConstants)->toolTip(), QStringLiteral("Motif A&B Constants (ISO 12085)"));
}

TEST_F(FrameCommandsTest, TheToolbarKeepsItsButtonsAndLabels) {
    const auto* bar = frame->findChild<QToolBar*>(QString::number(ids::kToolBar));
    ASSERT_NE(bar, nullptr);
    // A 0 in the list stands for a separator; every other entry is the id the button's objectName
    // must carry.
    const int order[] = {
        ids::kFileOpen, ids::kFileSave, ids::kFilePrint, 0, ids::kLoadSettings, ids::kSaveSettings, 0, ids::kEditCopy, 0,
        ids::kMetric, ids::kImperial, 0, ids::kXYCursors, ids::kSelectionBox, ids::kExpandXAxis, ids::kExpandYAxis,
        ids::kZoomBack, ids::kZoomAll, ids::kOneToOneYScaling, 0, ids::kFormRemoval, ids::kFiltering, 0,
        ids::kDisplayDirect, ids::kDisplayPrimary, ids::kDisplayPrimaryWaviness, ids::kDisplayWaviness,
        ids::kDisplayPrimaryRoughness, ids::kDisplayRoughness, ids::kDisplayRoughnessWaviness, 0, ids::kIncreaseColumns,
        ids::kDecreaseColumns, 0, ids::kAppAbout, ids::kContextHelp,
    };
    const QList<QAction*> buttons = bar->actions();
    // The count is asserted first, so the loop's indexing into buttons stays in range.
    ASSERT_EQ(buttons.size(), static_cast<qsizetype>(std::size(order)));
    for (std::size_t i = 0; i < std::size(order); ++i) {
        if (order[i] == 0) EXPECT_TRUE(buttons[i]->isSeparator()) << i;
        else EXPECT_EQ(buttons[i]->objectName(), QString::number(order[i])) << i;
    }
    EXPECT_EQ(Item(ids::kFormRemoval)->iconText(), QStringLiteral("Form"));
    EXPECT_EQ(Item(ids::kDisplayRoughnessWaviness)->iconText(), QStringLiteral("R+W"));
    EXPECT_EQ(Item(ids::kDecreaseColumns)->iconText(), QStringLiteral("Col-"));
}

// Each case is a command id, a pointer to the int member it sets, and the value it must store
// there.
struct ChoiceCase {
    int id;
    int CRugolithDoc::*field;
    int value;
};

TEST_F(FrameCommandsTest, ProfileAndCurveTypesRedrawOnlyAndCheckTheirOneItem) {
    const std::vector<std::vector<ChoiceCase>> groups = {
        {{ids::kDisplayPrimary, &CRugolithDoc::ProfileType, 0},
         {ids::kDisplayPrimaryWaviness, &CRugolithDoc::ProfileType, 1},
         {ids::kDisplayWaviness, &CRugolithDoc::ProfileType, 2},
         {ids::kDisplayPrimaryRoughness, &CRugolithDoc::ProfileType, 3},
         {ids::kDisplayRoughness, &CRugolithDoc::ProfileType, 4},
         {ids::kDisplayDirect, &CRugolithDoc::ProfileType, 5},
         {ids::kDisplayRoughnessWaviness, &CRugolithDoc::ProfileType, 6}},
        {{ids::kCurveBearingRatio, &CRugolithDoc::BrcAdfType, 0},
         {ids::kCurveAmplitudeDistribution, &CRugolithDoc::BrcAdfType, 1},
         {ids::kCurveAdfAndBrc, &CRugolithDoc::BrcAdfType, 2},
         {ids::kCurveProbability, &CRugolithDoc::BrcAdfType, 3}},
    };
    Load();
    for (const auto& group : groups) {
        for (const ChoiceCase& c : group) {
            SCOPED_TRACE(c.id);
            // The field is first set to a value other than the target (1 when the target is 0,
            // else 0), so the command has something to change.
            f.doc.get()->*c.field = c.value == 0 ? 1 : 0;
            Run(c.id);
            EXPECT_EQ(f.doc.get()->*c.field, c.value);
            EXPECT_EQ(f.host.viewUpdates, 1);
            EXPECT_FALSE(f.AnalysisRan());
            Run(c.id);  // the item in force: not even a redraw
            EXPECT_EQ(f.host.viewUpdates, 0);
            // Within a group only the command just run is checked; the others of the same group
            // must be unchecked.
            for (const ChoiceCase& other : group) EXPECT_EQ(Checked(other.id), other.id == c.id) << other.id;
        }
    }
}

TEST_F(FrameCommandsTest, ShowSwitchesFlipRedrawOnlyAndRkLinesWaitForTheRoughnessGraph) {
    CRugolithDoc& d = *f.doc;
    // Each command is paired with a pointer to the bool it toggles. Running it twice must flip the
    // field and its check mark and then restore both.
    const std::pair<int, bool*> switches[] = {
        {ids::kShowFilterTransmission, &d.ShowFilterTrans}, {ids::kShowRkLines, &d.ShowRkLines},
        {ids::kShowClosingProfile, &d.ShowClosingProfile},  {ids::kShowOpeningProfile, &d.ShowOpeningProfile},
        {ids::kShowMotifRProfile, &d.MotifRProfile},        {ids::kShowMotifWProfile, &d.MotifWProfile},
    };
    Load();
    for (const auto& [id, field] : switches) {
        SCOPED_TRACE(id);
        const bool before = *field;
        Run(id);
        EXPECT_EQ(*field, !before);
        EXPECT_EQ(Checked(id), !before);
        EXPECT_EQ(f.host.viewUpdates, 1);
        EXPECT_FALSE(f.AnalysisRan());
        Run(id);
        EXPECT_EQ(*field, before);
        EXPECT_EQ(Checked(id), before);
    }
    // The Rk lines item is enabled with the roughness graph and greyed with primary and roughness,
    // while the closing profile item stays enabled there.
    Run(ids::kDisplayRoughness);
    EXPECT_TRUE(Enabled(ids::kShowRkLines));
    Run(ids::kDisplayPrimaryRoughness);
    EXPECT_FALSE(Enabled(ids::kShowRkLines));
    EXPECT_TRUE(Enabled(ids::kShowClosingProfile));
}

TEST_F(FrameCommandsTest, ColumnsStopAtOneAndTheItemGreysThere) {
    // At one column the decrease item is greyed and increase stays available.
    f.doc->ParameterColumns = 1;
    EXPECT_FALSE(Enabled(ids::kDecreaseColumns));
    EXPECT_TRUE(Enabled(ids::kIncreaseColumns));
    Item(ids::kDecreaseColumns)->trigger();  // a greyed item does nothing
    EXPECT_EQ(f.doc->ParameterColumns, 1);
    // Triggering the enabled item runs the command through the action; the Run below runs it
    // through ExecuteCommand instead.
    Item(ids::kIncreaseColumns)->trigger();
    EXPECT_EQ(f.doc->ParameterColumns, 2);
    EXPECT_TRUE(Enabled(ids::kDecreaseColumns));
    Run(ids::kDecreaseColumns);
    EXPECT_EQ(f.doc->ParameterColumns, 1);
    EXPECT_FALSE(Enabled(ids::kDecreaseColumns));
    EXPECT_FALSE(f.AnalysisRan());
}

// Each case is a name, the command, a setup run after loading, a check run afterwards, and whether
// the command must start a new analysis.
struct InputCase {
    const char* name;
    int id;
    std::function<void(test::CommandFixture&)> arrange;
    std::function<void(test::CommandFixture&)> verify;
    bool reanalyses;
};

TEST_F(FrameCommandsTest, AnalysisInputsChangeTheirSettingAndReanalyseUnlessTheySayOtherwise) {
    // height and residual are captured by reference. The invert case's setup fills them and its
    // check reads them, so they carry values from one lambda to the other.
    double height = 0, residual = 0;
    const std::vector<InputCase> cases = {
        {"invert", ids::kInvertProfile,
         [&](test::CommandFixture& x) {
             height = x.doc->RawProfile[25];
             // As in the window: the inverted heights must not be taken for the ones before.
             x.doc->ReuseUnchangedStages = true;
             x.doc->RunAnalysis();
             residual = x.doc->FormRemovedProfile[25];
         },
         [&](test::CommandFixture& x) {
             // A zero height would make the sign check pass trivially, so it is ruled out first.
             ASSERT_NE(height, 0.0);
             EXPECT_DOUBLE_EQ(x.doc->RawProfile[25], -height);
             // The tolerance scales with the residual: 1e-9 × (1 + |residual|).
             EXPECT_NEAR(x.doc->FormRemovedProfile[25], -residual, 1e-9 * (1.0 + std::fabs(residual)));
         },
         true},
        {"compute between cursors", ids::kComputeBetweenCursors,
         [](test::CommandFixture& x) {
             x.doc->ProfileType = 1;
             // Cursors at 1.0 and 5.0 mm give a region starting at 1.0 minus XOriginMM and 4.0 mm
             // long, as the check below expects.
             x.ViewWith(0, 1.0, 5.0);
         },
         [](test::CommandFixture& x) {
             EXPECT_TRUE(x.doc->RegionActive);
             EXPECT_EQ(x.doc->RegionType, 1);
             EXPECT_NEAR(x.doc->RegionStartMM, 1.0 - x.doc->XOriginMM, 1e-12);
             EXPECT_NEAR(x.doc->RegionLengthMM, 4.0, 1e-12);
         },
         true},
        {"compute on zoom", ids::kComputeOnZoom,
         [](test::CommandFixture& x) {
             x.doc->ProfileType = 5;
             // A zoom from 2.0 to 6.0 mm gives a region starting at 2.0 mm and 4.0 mm long.
             auto& g = x.ViewWith(1, 0, 0);
             g.zoomed = true;
             g.xMinMM = 2.0;
             g.xMaxMM = 6.0;
         },
         [](test::CommandFixture& x) {
             EXPECT_TRUE(x.doc->RegionActive);
             EXPECT_NEAR(x.doc->RegionStartMM, 2.0, 1e-12);
             EXPECT_NEAR(x.doc->RegionLengthMM, 4.0, 1e-12);
         },
         true},
        {"exclude between cursors", ids::kExcludeBetweenCursors,
         [](test::CommandFixture& x) {
             x.doc->ProfileType = 5;  // Direct: index = x * 1000 at 1 µm
             // At 1 µm spacing, the cursors at 1.0 and 2.0 mm select indices 1000 to 2000.
             x.ViewWith(0, 1.0, 2.0);
         },
         [](test::CommandFixture& x) {
             EXPECT_TRUE(x.doc->ExclusionActive);
             EXPECT_EQ(x.doc->ExclusionFirst, 1000);
             EXPECT_EQ(x.doc->ExclusionLast, 2000);
         },
         true},
        {"compute all", ids::kComputeAll,
         [](test::CommandFixture& x) {
             // Both are set, so Compute All must clear a region and an exclusion together.
             x.doc->RegionActive = true;
             x.doc->ExclusionActive = true;
         },
         [](test::CommandFixture& x) { EXPECT_FALSE(x.doc->RegionActive || x.doc->ExclusionActive); }, true},
        {"whole-profile form", ids::kFormOverWholeProfile,
         [](test::CommandFixture& x) { x.doc->FormOverWholeProfile = false; },
         [](test::CommandFixture& x) { EXPECT_TRUE(x.doc->FormOverWholeProfile); }, true},
        {"tip compensation", ids::kCompensateTipRadius,
         [](test::CommandFixture& x) { x.doc->CompTipRadiusWhenAvailble = false; },
         [](test::CommandFixture& x) {
             EXPECT_TRUE(x.doc->CompTipRadiusWhenAvailble);
             EXPECT_TRUE(x.host.Said("Re-load the profile to apply changes."));
         },
         false},
    };
    for (const InputCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case loads the profile again, so it starts from freshly loaded data.
        Load();
        c.arrange(f);
        // Each command must be enabled in the state its setup arranged.
        EXPECT_TRUE(Enabled(c.id));
        Run(c.id);
        c.verify(f);
        EXPECT_EQ(f.AnalysisRan(), c.reanalyses);
        // The region and exclusion set by a case are cleared, so the next case does not start with
        // them.
        f.doc->RegionActive = f.doc->ExclusionActive = false;
    }
    // The two settings turned on by their cases are still in force after the loop, so both items
    // show a check mark until the command turns one off again.
    EXPECT_TRUE(Checked(ids::kFormOverWholeProfile));
    EXPECT_TRUE(Checked(ids::kCompensateTipRadius));
    Run(ids::kFormOverWholeProfile);
    EXPECT_FALSE(Checked(ids::kFormOverWholeProfile));
}

struct StateCase {
    const char* name;
    std::function<void(test::CommandFixture&)> arrange;
    std::vector<int> enabled, disabled;
};

TEST_F(FrameCommandsTest, ItemsAreGreyedWhenTheirUpdateHandlerSaysSo) {
    // These commands must be enabled in every state below; with() adds them to each case's enabled
    // list.
    const std::vector<int> dialogs = {ids::kFiltering,         ids::kFormRemoval,       ids::kParameterSelection,
                                      ids::kClosingBallRadius, ids::kMotifConstants,    ids::kIdentification,
                                      ids::kIncreaseColumns,   ids::kDisplayRoughness,  ids::kAutoExportAfterLoading};
    auto with = [&](std::vector<int> more) {
        more.insert(more.end(), dialogs.begin(), dialogs.end());
        return more;
    };
    const std::vector<StateCase> cases = {
        {"no profile loaded", [](test::CommandFixture& x) { x.ViewWith(0, 1.0, 2.0).zoomed = true; }, with({}),
         {ids::kInvertProfile, ids::kComputeOverRegion, ids::kComputeAll, ids::kComputeBetweenCursors,
          ids::kComputeOnZoom, ids::kExcludeBetweenCursors, ids::kAdjustRxqAnalysis, ids::kComputeOverClearAperture}},
        {"selection box mode",
         [](test::CommandFixture& x) {
             ASSERT_TRUE(x.Load());
             x.ViewWith(1, 1.0, 2.0);
         },
         with({ids::kInvertProfile, ids::kComputeOverRegion, ids::kAdjustRxqAnalysis}),
         {ids::kComputeBetweenCursors, ids::kExcludeBetweenCursors, ids::kComputeOnZoom, ids::kComputeAll,
          ids::kComputeOverClearAperture}},
        {"cursor mode on a zoom",
         [](test::CommandFixture& x) {
             ASSERT_TRUE(x.Load());
             x.ViewWith(0, 1.0, 2.0).zoomed = true;
         },
         with({ids::kComputeBetweenCursors, ids::kExcludeBetweenCursors, ids::kComputeOnZoom}), {ids::kComputeAll}},
        {"no profile view",
         [](test::CommandFixture& x) {
             ASSERT_TRUE(x.Load());
             // The loaded profile stays, but the graph is removed, so the commands that need
             // cursors or a zoom are greyed.
             x.view.graph.reset();
         },
         with({ids::kInvertProfile}),
         {ids::kComputeBetweenCursors, ids::kExcludeBetweenCursors, ids::kComputeOnZoom}},
        {"a region", [](test::CommandFixture& x) {
             ASSERT_TRUE(x.Load());
             x.doc->RegionActive = true;
         },
         with({ids::kComputeAll}), {}},
        {"only the clear aperture", [](test::CommandFixture& x) {
             ASSERT_TRUE(x.Load());
             x.doc->AsphereUseClearAperture = true;
         },
         with({}), {ids::kComputeAll, ids::kComputeOverClearAperture}},
        {"an asphere form", [](test::CommandFixture& x) {
             ASSERT_TRUE(x.Load());
             x.doc->AppliedFormType = 6;
         },
         with({ids::kComputeOverClearAperture}), {}},
    };
    for (const StateCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from an empty document without a view.
        f.doc->ResetResults();
        f.doc->AppliedFormType = 0;
        f.doc->RegionActive = f.doc->ExclusionActive = f.doc->AsphereUseClearAperture = false;
        f.view.graph.reset();
        c.arrange(f);
        // A single refresh is made after the setup; the items are then read directly through Item,
        // without refreshing again.
        frame->RefreshCommandStates();
        for (int id : c.enabled) EXPECT_TRUE(Item(id)->isEnabled()) << id;
        for (int id : c.disabled) EXPECT_FALSE(Item(id)->isEnabled()) << id;
    }
}

TEST_F(FrameCommandsTest, ABusyDocumentGreysEveryDocumentCommandAndDropsItsCommands) {
    Load();
    f.ViewWith(0, 1.0, 2.0);
    const int columns = f.doc->ParameterColumns;
    {
        // The document stays busy while this scope lasts and is no longer busy once it ends.
        const CRugolithDoc::BusyScope busy(*f.doc);
        frame->RefreshCommandStates();
        for (int id : DocumentCommandIds()) EXPECT_FALSE(Item(id)->isEnabled()) << id;
        // Both commands are dropped while busy: the column count is unchanged and no analysis
        // starts.
        Run(ids::kIncreaseColumns);
        Run(ids::kInvertProfile);
        EXPECT_EQ(f.doc->ParameterColumns, columns);
        EXPECT_FALSE(f.AnalysisRan());
        // The frame's own commands stay available.
        EXPECT_TRUE(Item(ids::kToggleUpperPane)->isEnabled());
    }
    // Once the scope ends the same commands are available again.
    EXPECT_TRUE(Enabled(ids::kIncreaseColumns));
    EXPECT_TRUE(Enabled(ids::kInvertProfile));
}

// Each case is a command, the double member it sets, the prompt text it must ask, and the
// parameter names that are recomputed.
struct PromptCase {
    int id;
    double CRugolithDoc::*field;
    const char* prompt;
    std::vector<const char*> names;  // computed again; "Ra" never is
};

TEST_F(FrameCommandsTest, PromptConstantsRecomputeOnlyTheirParameters) {
    const std::vector<PromptCase> cases = {
        {ids::kClosingBallRadius, &CRugolithDoc::ClosingRadiusForWvoid, "Enter the closing filter ball radius (mm):",
         {"Wvoid", "Wvdd", "Wvdc"}},
        {ids::kWsegWindowWidth, &CRugolithDoc::WindowWidthForWseg, "Enter the width for Wseg (mm):", {"Wseg", "Wsegl"}},
    };
    for (const PromptCase& c : cases) {
        SCOPED_TRACE(c.prompt);
        Load();
        // The working list is rebuilt as the case's names plus Ra, each copied from the full table
        // and selected. FindParameter must know every name.
        std::vector<const char*> selection = c.names;
        selection.push_back("Ra");
        f.doc->WorkingParameterCount = 0;
        int n = 0;
        for (const char* name : selection) {
            int index = -1;
            ASSERT_TRUE(f.doc->FindParameter(name, index)) << name;
            f.doc->WorkingParameters[n] = f.doc->Parameters[index];
            f.doc->WorkingParameters[n++].Selected = true;
        }
        f.doc->WorkingParameterCount = n;

        // Marking the parameters uncomputed lets Evaluated show exactly which ones the command
        // recomputed.
        f.MarkUncomputed();
        f.host.prompts.clear();
        const double before = f.doc.get()->*c.field;
        Run(c.id);  // no answer: Cancel
        EXPECT_EQ(f.doc.get()->*c.field, before);
        for (const char* name : c.names) EXPECT_FALSE(f.Evaluated(name)) << name;

        f.host.promptAnswers.push_back(std::string("0.75"));
        Run(c.id);
        EXPECT_DOUBLE_EQ(f.doc.get()->*c.field, 0.75);
        // Two prompts were asked, the cancelled one and this one, and the second must carry the
        // case's text.
        ASSERT_EQ(f.host.prompts.size(), 2u);
        EXPECT_EQ(f.host.prompts[1], c.prompt);
        for (const char* name : c.names) EXPECT_TRUE(f.Evaluated(name)) << name;
        // Ra is selected but depends on neither constant, so it must not be recomputed, and no
        // full analysis runs.
        EXPECT_FALSE(f.Evaluated("Ra"));
        EXPECT_FALSE(f.AnalysisRan());
        EXPECT_EQ(f.host.viewUpdates, 1);
        EXPECT_TRUE(Enabled(c.id));
    }
}

// Each case is a name, the command, the answer scripted into the fake dialog, a check of what was
// stored, and whether the command must start a new analysis.
struct DialogCase {
    const char* name;
    int id;
    std::function<void(test::CommandFixture&)> script;  // fills the fake dialog's answer
    std::function<void(test::CommandFixture&)> verify;
    bool reanalyses;
};

TEST_F(FrameCommandsTest, DialogCommandsStoreTheAnswerOfTheirDialogAndCancelStoresNothing) {
    const std::vector<DialogCase> cases = {
        {"filtering", ids::kFiltering,
         [](test::CommandFixture& x) {
             x.dialogs.filter = [](FilterCutoffDialogData& d) {
                 d.lcChoice = 5;  // 2.5 mm
                 return true;
             };
         },
         [](test::CommandFixture& x) { EXPECT_DOUBLE_EQ(x.doc->LcCutoffMM, 2.5); }, true},
        {"compute over region", ids::kComputeOverRegion,
         [](test::CommandFixture& x) {
             x.dialogs.region = [](RegionDialogData& d) {
                 d.regionType = 1;
                 d.leftDiscard = 1.0;
                 d.validLength = -4.0;  // stored as its length
                 return true;
             };
         },
         [](test::CommandFixture& x) {
             EXPECT_TRUE(x.doc->RegionActive);
             EXPECT_EQ(x.doc->RegionType, 1);
             EXPECT_DOUBLE_EQ(x.doc->RegionLengthMM, 4.0);
         },
         true},
        {"high spot count", ids::kAdjustHscThresholds,
         [](test::CommandFixture& x) {
             x.SelectWorking({"Rhsc", "Phsc", "Ra"});
             x.dialogs.hsc = [](HeightPairDialogData& d) {
                 d.primary = 0.4;
                 d.roughness = 0.2;
                 return true;
             };
         },
         [](test::CommandFixture& x) {
             EXPECT_DOUBLE_EQ(x.doc->PrimaryHSCHeight, 0.4);
             EXPECT_DOUBLE_EQ(x.doc->RoughnessHSCHeight, 0.2);
             EXPECT_TRUE(x.Evaluated("Rhsc") && x.Evaluated("Phsc"));
             EXPECT_FALSE(x.Evaluated("Ra"));
         },
         false},
        {"motif constants", ids::kMotifConstants,
         [](test::CommandFixture& x) {
             x.SelectWorking({"R", "AR", "Ra"});
             x.dialogs.motif = [](MotifConstantsDialogData& d) {
                 d.aChoice = 2;
                 d.bChoice = 3;
                 return true;
             };
         },
         [](test::CommandFixture& x) {
             // Choice 2 gives A = 0.5 mm and choice 3 gives B = 12.5 mm. Only the selected motif
             // parameters are recomputed.
             EXPECT_DOUBLE_EQ(x.doc->MotifAMM, 0.5);
             EXPECT_DOUBLE_EQ(x.doc->MotifBMM, 12.5);
             EXPECT_TRUE(x.Evaluated("R") && x.Evaluated("AR"));
             EXPECT_FALSE(x.Evaluated("Ra"));
         },
         false},
        {"heading", ids::kHeading,
         [](test::CommandFixture& x) {
             x.dialogs.heading = [](HeadingDialogData& d) {
                 d.identification = "Shaft 12";
                 d.companyName = "Works";
                 return true;
             };
         },
         [](test::CommandFixture& x) {
             EXPECT_EQ(x.doc->Identification, "Shaft 12");
             EXPECT_EQ(x.doc->CompanyName, "Works");
         },
         false},
    };
    for (const DialogCase& c : cases) {
        SCOPED_TRACE(c.name);
        test::CommandFixture& x = f;
        // The scripted dialogs are reset for every case, so an answer from the previous case does
        // not carry over; with no answer scripted the dialog is called and stores nothing, as the
        // first Run checks.
        x.dialogs = test::ScriptedDialogs{};
        Load();
        // Cancel first: the dialog runs and nothing is stored or analysed.
        const double lc = x.doc->LcCutoffMM, hsc = x.doc->PrimaryHSCHeight, motif = x.doc->MotifAMM;
        const std::string identification = x.doc->Identification;
        const int calls = x.dialogs.calls;
        Run(c.id);
        EXPECT_EQ(x.dialogs.calls, calls + 1);
        EXPECT_FALSE(f.AnalysisRan());
        EXPECT_EQ(x.doc->LcCutoffMM, lc);
        EXPECT_EQ(x.doc->PrimaryHSCHeight, hsc);
        EXPECT_EQ(x.doc->MotifAMM, motif);
        EXPECT_EQ(x.doc->Identification, identification);
        EXPECT_FALSE(x.doc->RegionActive);

        c.script(x);
        Run(c.id);
        c.verify(x);
        EXPECT_EQ(f.AnalysisRan(), c.reanalyses);
        // At least one redraw is required, since some commands may redraw more than once.
        EXPECT_GE(f.host.viewUpdates, 1);
        // The region from the compute over region case is cleared, so the next case's cancel check
        // can expect none.
        x.doc->RegionActive = false;
    }
}

// The scripted file dialog answers with a CSV path in the temporary folder, and the host answers
// No to the export question that turning auto export on asks.
TEST_F(FrameCommandsTest, AutoExportChecksItsItemAndTheStatusPane) {
    const std::string csv = (std::filesystem::path(dir.path().toStdString()) / "results.csv").string();
    f.dialogs.parameterFile = csv;
    f.host.answers.push_back(Answer::No);  // "Export current results?"
    Load();
    EXPECT_FALSE(Checked(ids::kAutoExportAfterLoading));
    Run(ids::kAutoExportAfterLoading);
    EXPECT_TRUE(f.doc->AutoExport);
    EXPECT_EQ(f.doc->ParameterFile, csv);
    EXPECT_TRUE(Checked(ids::kAutoExportAfterLoading));
    // The status panes show the mode and only the file's name, not its folder.
    EXPECT_EQ(frame->StatusPane(ids::kPaneAutoExport)->text(), QStringLiteral("AUTO EXPORTING"));
    EXPECT_EQ(frame->StatusPane(ids::kPaneParameterFile)->text(), QStringLiteral("results.csv"));
    EXPECT_FALSE(std::filesystem::exists(csv));  // No: nothing appended
    // Running the command again turns auto export off, removes the check mark and empties the
    // status pane.
    Run(ids::kAutoExportAfterLoading);
    EXPECT_FALSE(f.doc->AutoExport);
    EXPECT_FALSE(Checked(ids::kAutoExportAfterLoading));
    EXPECT_EQ(frame->StatusPane(ids::kPaneAutoExport)->text(), QString());
}

} // namespace
} // namespace rg
