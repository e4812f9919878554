/*
 * Tests the main window in layers: first the pure pane-size planner and status-text functions,
 * then a CMainFrame built over a document and a scripted host, with its settings file in a private
 * temporary folder. The frame tests drive the window only through ActivateFrame, ExecuteCommand,
 * QueryCommand and direct calls. They then read back the settings, splitters, panes, actions and
 * the messages the host recorded. Each frame test relies on SetUp attaching the host before the
 * frame is built, and on TearDown destroying the frame before the host is detached.
 */
#include "app/MainFrame.h"
#include "app/PaneLayout.h"
#include "app/RugolithView.h"
#include "app/ShellServices.h"
#include "app/StatusTexts.h"
#include "platform/core/FileIO.h"
#include "platform/core/ScriptedHost.h"
#include "resources/CommandIds.h"
#include "tests/app/AppTestSupport.h"

#include <QAction>
#include <QLabel>
#include <gtest/gtest.h>

namespace rg {
namespace {

TEST(PaneLayoutPlanTest, WantedSizesAndRestorePercents) {
    // With a 1000 by 800 client and both splits at 50 %, the upper row is 800 * 50 / 100 = 400
    // high. The profile pane takes 1000 - 400 = 600, which is 60 % of the width, and the parameter
    // pane takes half of the 1000.
    const PaneLayoutPlan both = PlanPaneLayout(1000, 800, 50, 50, true, true);
    EXPECT_EQ(both.upperRowHeight, 400);
    EXPECT_EQ(both.profileWidth, 600);
    EXPECT_EQ(both.upperRestorePercent, 60);
    EXPECT_EQ(both.mainRestorePercent, 50);
    EXPECT_EQ(both.parameterWidth, 500);
    // Without the splits, each remaining pane spans the full 1000 width.
    const PaneLayoutPlan single = PlanPaneLayout(1000, 800, 50, 50, false, false);
    EXPECT_EQ(single.profileWidth, 1000);
    EXPECT_EQ(single.parameterWidth, 1000);
    EXPECT_EQ(single.lowerRowHeight, 400);
    // Odd sizes check integer rounding: 101 * 50 / 100 gives 50, and the restore percent is (333 -
    // 50) * 100 / 333 = 84. A zero-sized client must still plan without a fatal failure.
    const PaneLayoutPlan odd = PlanPaneLayout(333, 101, 50, 50, true, true);
    EXPECT_EQ(odd.upperRowHeight, 50);
    EXPECT_EQ(odd.upperRestorePercent, (333 - 50) * 100 / 333);
    EXPECT_NO_FATAL_FAILURE(PlanPaneLayout(0, 0, 50, 50, true, true));
}

TEST(StatusTextsTest, FormPaneByType) {
    CRugolithDoc doc;
    struct Case { int type; bool metric; const char* text; };
    doc.FixedRadiusMM = 12.5;
    doc.PolynomialOrder = 3;
    doc.FormFilterCutoffMM = 2.5;
    // Lengths are shown in mm when metric and converted to inches otherwise, e.g. 12.5 / 25.4 =
    // 0.49213 and 2.5 / 25.4 = 0.09843. An unknown type such as 8 gives an empty text.
    const Case cases[] = {
        {0, true, "Form: Datum"}, {1, true, "Form: Least Squares Line"}, {2, true, "Form: Least Squares Arc"},
        {3, true, "Form: Fixed Radius (12.500 mm)"}, {3, false, "Form: Fixed Radius (0.49213 in)"},
        {4, true, "Form: Polynomial (Order: 3)"}, {5, true, "Form: Filter (2.500 mm)"},
        {5, false, "Form: Filter (0.09843 in)"}, {8, true, ""},
    };
    for (const Case& c : cases) {
        doc.FormRemovalType = c.type;
        doc.Metric = c.metric;
        EXPECT_EQ(FormPaneText(doc), c.text);
    }
    // Type 6 is tested apart because its text depends on the asphere's radius method rather than
    // on the units. With a fixed radius, the radius is the reciprocal of the curvature, 1 / 0.05 =
    // 20 mm, and a zero curvature prints a bare 0.0.
    doc.FormRemovalType = 6;
    doc.Metric = true;
    doc.Asphere.RadiusMethod = 2;
    EXPECT_EQ(FormPaneText(doc), "Form: Asphere (optimize)");
    doc.Asphere.RadiusMethod = 1;
    doc.Asphere.C_CurvatureMM = 0.0;
    EXPECT_EQ(FormPaneText(doc), "Form: Asphere (R: 0.0)");
    doc.Asphere.C_CurvatureMM = 0.05;
    EXPECT_EQ(FormPaneText(doc), "Form: Asphere (R: 20.000 mm)");
}

TEST(StatusTextsTest, FilterPaneLeavesTheDocumentsTextAlone) {
    CRugolithDoc doc;
    doc.LsFilterApplied = false;
    // The document's own text is built first, so the checks below prove that FilterPaneText
    // neither rewrites it nor sets the applied flag.
    doc.DescribeFormAndFilter();
    const std::string before = doc.FilterText;
    const std::string pane = FilterPaneText(doc);
    EXPECT_FALSE(doc.LsFilterApplied);
    EXPECT_EQ(doc.FilterText, before);
    EXPECT_NE(pane.find(":1)"), std::string::npos) << pane;
}

class MainFrameTest : public test::QtTest {
protected:
    // The host is attached before the frame is constructed. The window gets a fixed 1000 by 800
    // size so the layout tests have known numbers.
    void SetUp() override {
        folder = test::MakePrivateDir(dir);
        settingsPath = folder / "Rugolith.ini";
        doc.SetHost(&host);
        CMainFrame::Options options;
        options.defaultSettingsPath = settingsPath;
        frame = std::make_unique<CMainFrame>(doc, shell, options);
        frame->resize(1000, 800);
    }
    void TearDown() override {
        // The frame goes first because it was built over the document and shell; only then is the
        // host detached.
        frame.reset();
        doc.SetHost(nullptr);
        QtTest::TearDown();
    }
    QTemporaryDir dir;
    std::filesystem::path folder, settingsPath;
    ScriptedHost host;
    CRugolithDoc doc;
    ShellServices shell;
    std::unique_ptr<CMainFrame> frame;
};

TEST_F(MainFrameTest, FirstActivationWritesAMissingDefaultFileBeforeShowing) {
    ASSERT_FALSE(std::filesystem::exists(settingsPath));
    // Hidden mode runs the whole first activation without putting the window on screen.
    frame->ActivateFrame(CMainFrame::ShowMode::Hidden);
    EXPECT_TRUE(std::filesystem::exists(settingsPath));
    EXPECT_FALSE(frame->isVisible());
    EXPECT_FALSE(frame->m_bFirstActivation);
}

TEST_F(MainFrameTest, FirstActivationReadsTheLayoutFromTheDefaultFile) {
    FrameSettings stored;
    stored.UpperIsSplit = false;
    // A stored file with the upper split off must give a layout with no upper splitter and no
    // bearing-ratio pane, while the lower splitter is still built.
    ASSERT_TRUE(SaveSettings(doc, stored, settingsPath));
    frame->ActivateFrame(CMainFrame::ShowMode::Hidden);
    EXPECT_FALSE(frame->settings.UpperIsSplit);
    EXPECT_EQ(frame->UpperSplitter(), nullptr);
    EXPECT_EQ(frame->Pane(PaneKind::BearingRatio), nullptr);
    EXPECT_NE(frame->LowerSplitter(), nullptr);
}

TEST_F(MainFrameTest, LayoutGivesTheProfilePaneItsShare) {
    frame->ActivateFrame(CMainFrame::ShowMode::Normal);
    // Events are pumped after showing so the client size is final before the layout is rebuilt and
    // measured.
    QCoreApplication::processEvents();
    frame->CreateSplitterLayout();
    QCoreApplication::processEvents();
    const QSize client = frame->ClientSize();
    CRugolithView* view = frame->ProfileView();
    ASSERT_NE(view, nullptr);
    // The upper row takes half the client height, a. The profile pane is expected to be a tall and
    // to get the client width less a.
    const int a = client.height() / 2;
    EXPECT_NEAR(view->height(), a, 8);
    EXPECT_NEAR(view->width(), client.width() - a, 8);
    // Drag the bar elsewhere, then the double click puts it back.
    CLockableSplitterWnd* upper = frame->UpperSplitter();
    ASSERT_NE(upper, nullptr);
    // After the bar is moved to 100 pixels, RestoreSplit must put the profile width back at the
    // splitter's restore percent of the client width.
    upper->setSizes({100, client.width() - 100});
    upper->RestoreSplit();
    EXPECT_NEAR(view->width(), client.width() * upper->m_nRestorePercent / 100, 8);
    frame->hide();
}

TEST_F(MainFrameTest, TogglingRebuildsTheViewsAndKeepsTheDocument) {
    test::UseSyntheticProfile(doc, 2000, 1.0, [](int i) { return test::Sine(i, 1.0, 100.0); });
    ASSERT_TRUE(doc.LoadFile("/x/a.prf"));
    // The QPointer turns null once the old view is deleted. Deferred deletes are delivered
    // explicitly because the toggle only schedules them.
    QPointer<CRugolithView> before = frame->ProfileView();
    frame->ExecuteCommand(ids::kToggleUpperPane);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(before.isNull());
    EXPECT_FALSE(frame->settings.UpperIsSplit);
    EXPECT_FALSE(frame->QueryCommand(ids::kToggleUpperPane).checked);
    frame->ExecuteCommand(ids::kToggleUpperPane);
    EXPECT_TRUE(frame->settings.UpperIsSplit);
    ASSERT_NE(frame->Pane(PaneKind::BearingRatio), nullptr);
    // Rebuilding the views must neither reload nor clear the document: the 2000 loaded points
    // stay.
    EXPECT_TRUE(doc.DataLoaded);
    EXPECT_EQ(doc.PointCount, 2000);
    // Hiding the spectrum graph tells the user how to get it back and removes the lower splitter
    // altogether.
    frame->ExecuteCommand(ids::kHideSpectrumGraph);
    EXPECT_TRUE(host.Said("Use the 'view' menu to restore the wavelength content graph."));
    EXPECT_EQ(frame->LowerSplitter(), nullptr);
}

TEST_F(MainFrameTest, LoadAndSaveSettingsCommands) {
    const std::filesystem::path other = folder / "other.ini";
    FrameSettings stored;
    stored.UpperIsSplit = false;
    stored.ShowINIPathInHeading = true;
    ASSERT_TRUE(SaveSettings(doc, stored, other));
    FileDialogs dialogs;
    std::string chosen = other.string();
    // The dialog stubs check what the frame passes: the open filter in its pipe-separated form,
    // and the current settings path as the save dialog's initial name.
    dialogs.openFile = [&](QWidget*, const QString&, const std::string& filter, const std::string&) {
        EXPECT_EQ(filter, "Initialization Files (*.ini)|*.ini|All Files (*.*)|*.*||");
        return chosen;
    };
    dialogs.saveFile = [&](QWidget*, const QString&, const std::string&, const std::string& initial, const QString&) {
        EXPECT_EQ(initial, frame->settings.SettingsPath);
        return (folder / "saved.ini").string();
    };
    CMainFrame::Options options;
    options.defaultSettingsPath = settingsPath;
    options.dialogs = dialogs;
    // The fixture's frame is replaced by one that carries these stubs; the assignment destroys the
    // old one.
    frame = std::make_unique<CMainFrame>(doc, shell, options);
    frame->ExecuteCommand(ids::kLoadSettings);
    EXPECT_EQ(frame->settings.SettingsPath, other.string());
    EXPECT_EQ(frame->UpperSplitter(), nullptr);  // the file removes the bearing-ratio pane
    EXPECT_TRUE(frame->settings.ShowINIPathInHeading);
    // A file that cannot be read leaves the current settings file named.
    chosen = (folder / "missing.ini").string();
    frame->ExecuteCommand(ids::kLoadSettings);
    EXPECT_EQ(frame->settings.SettingsPath, other.string());
    // The failed read is reported to the user through the host.
    EXPECT_FALSE(host.messages.empty());
    // Saving writes the file the stub chose and makes it the named settings file.
    frame->ExecuteCommand(ids::kSaveSettings);
    EXPECT_TRUE(std::filesystem::exists(folder / "saved.ini"));
    EXPECT_EQ(frame->settings.SettingsPath, (folder / "saved.ini").string());
}

TEST_F(MainFrameTest, ActionsCarryTheirIdsAndStatusPanesTheirTexts) {
    for (int id : {ids::kFileOpen, ids::kZoomAll, ids::kSelectionBox, ids::kLoadSettings, ids::kAppAbout}) {
        // Each command's action is found by an object name equal to its id written in decimal.
        QAction* action = frame->findChild<QAction*>(QString::number(id));
        ASSERT_NE(action, nullptr) << id;
    }
    doc.AutoExport = true;
    // UpdateAllViews refreshes the status panes and the title from the document. A default
    // document gives line form removal, the default parameter file name and an untitled title.
    frame->UpdateAllViews();
    EXPECT_EQ(frame->StatusPane(ids::kPaneAutoExport)->text(), QStringLiteral("AUTO EXPORTING"));
    EXPECT_EQ(frame->StatusPane(ids::kPaneAutoLoading)->text(), QString());
    EXPECT_EQ(frame->StatusPane(ids::kPaneForm)->text(), QStringLiteral("Form: Least Squares Line"));
    EXPECT_EQ(frame->StatusPane(ids::kPaneParameterFile)->text(), QStringLiteral("Rugolith.csv"));
    EXPECT_EQ(frame->windowTitle(), QStringLiteral("Untitled - Rugolith"));
    // Zoom Back has nothing to go back to yet; commands nobody handles are disabled.
    EXPECT_FALSE(frame->QueryCommand(ids::kZoomBack).enabled);
    EXPECT_FALSE(frame->QueryCommand(ids::kBatchProcessing).enabled);
}

} // namespace
} // namespace rg
