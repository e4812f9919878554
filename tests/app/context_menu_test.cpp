// The context menus of the four panes: each holds the items its pane offers, every item that is
// also a command of the menu bar is enabled and checked exactly as there, and choosing it runs
// that command.
#include "app/MainFrame.h"
#include "app/RugolithView.h"
#include "app/ShellServices.h"
#include "app/views/ResultViews.h"
#include "resources/CommandIds.h"
#include "resources/ViewIds.h"
#include "tests/app/AppTestSupport.h"
#include "tests/app/commands/CommandsTestSupport.h"

#include <QAction>
#include <QActionGroup>
#include <QMenu>
#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace rg {
namespace {

// Builds a main frame over the fixture's document, with its settings file in a private temporary
// folder and its commands routed through the fixture's DocumentCommands.
class ContextMenuTest : public test::QtTest {
protected:
    void SetUp() override {
        CMainFrame::Options options;
        options.defaultSettingsPath = test::MakePrivateDir(dir) / "Rugolith.ini";
        frame = std::make_unique<CMainFrame>(*f.doc, shell, options);
        // The frame runs and queries commands through the same DocumentCommands the tests use, so
        // menu states and command effects match those of the fixture.
        frame->SetDocumentCommands({[this](int id) { return f.commands.Execute(id); },
                                    [this](int id, CommandState& s) { return f.commands.Update(id, s); }});
        // Loaded after the frame is wired up, then views are refreshed so the panes reflect the
        // data before any menu is filled.
        ASSERT_TRUE(f.Load());
        frame->UpdateAllViews();
    }
    void TearDown() override {
        // The frame and its widgets are destroyed before the base TearDown runs.
        frame.reset();
        QtTest::TearDown();
    }

    // Every command action of the menu and its sub-menus.
    static std::vector<QAction*> Items(const QMenu& menu) {
        std::vector<QAction*> items;
        for (QAction* a : menu.actions()) {
            if (a->isSeparator()) continue;
            if (a->menu()) {
                for (QAction* sub : Items(*a->menu())) items.push_back(sub);
                continue;
            }
            items.push_back(a);
        }
        return items;
    }
    static std::set<int> Ids(const QMenu& menu) {
        std::set<int> ids;
        // Each item carries its command id as decimal text in its object name; a name that is not
        // a number reads as 0.
        for (QAction* a : Items(menu)) ids.insert(a->objectName().toInt());
        return ids;
    }
    // The first matching item in flattened order, or nullptr when the menu has none.
    static QAction* Find(const QMenu& menu, int id) {
        for (QAction* a : Items(menu))
            if (a->objectName().toInt() == id) return a;
        return nullptr;
    }
    // Fills a fresh menu from the pane of the given kind (the profile view for no kind).
    void Fill(QMenu& menu, const PaneKind* kind) {
        if (!kind) {
            frame->ProfileView()->FillContextMenu(menu);
            return;
        }
        QWidget* pane = frame->Pane(*kind);
        // An ASSERT inside this helper leaves only the helper; the test goes on with an empty
        // menu.
        ASSERT_NE(pane, nullptr);
        // A pane that is neither a parameter view nor a graph view leaves the menu empty.
        if (auto* p = qobject_cast<CRugolithParamView*>(pane)) p->FillContextMenu(menu);
        else if (auto* g = qobject_cast<CGraphViewBase*>(pane)) g->FillContextMenu(menu);
    }

    // Declared before the frame, so destroyed after it; the frame holds a reference to this
    // fixture's document.
    test::CommandFixture f;
    QTemporaryDir dir;
    ShellServices shell;
    std::unique_ptr<CMainFrame> frame;
};

// Only presence is checked, so a pane may offer further items.
TEST_F(ContextMenuTest, EachPaneHoldsItsItems) {
    struct Case {
        const PaneKind* kind;
        std::vector<int> ids;
    };
    // Named locals, because each case holds a pointer to its kind.
    const PaneKind brc = PaneKind::BearingRatio, table = PaneKind::ParameterTable, spectrum = PaneKind::Spectrum;
    const Case cases[] = {
        {nullptr,
         {ids::kFileOpen, ids::kEditCopy, ids::kDisplayDirect, ids::kDisplayPrimary, ids::kDisplayPrimaryWaviness,
          ids::kDisplayWaviness, ids::kDisplayPrimaryRoughness, ids::kDisplayRoughness, ids::kDisplayRoughnessWaviness,
          ids::kComputeAll, ids::kComputeBetweenCursors, ids::kComputeOnZoom, ids::kExcludeBetweenCursors,
          ids::kComputeOverRegion, ids::kComputeOverClearAperture, ids::kXYCursors, ids::kSelectionBox,
          ids::kZoomBack, ids::kZoomAll, ids::kProfileYScaling, ids::kProfileXScaling}},
        {&brc,
         {view_ids::kEditCopy, view_ids::kHideThisGraph, view_ids::kAmplitudeDistribution, view_ids::kBearingRatio,
          view_ids::kAdfAndBrc, view_ids::kProbabilityGraph, view_ids::kShowRkLines, view_ids::kMetric,
          view_ids::kImperial, view_ids::kProperties}},
        {&table,
         {view_ids::kEditCopy, view_ids::kParameterSelection, view_ids::kBearingRatioConfiguration,
          view_ids::kHtpConfiguration, view_ids::kMetric, view_ids::kImperial}},
        {&spectrum,
         {view_ids::kEditCopy, view_ids::kExpandSpectrumX, view_ids::kContractSpectrumX, view_ids::kSpectrumScaling,
          view_ids::kShowFilterTransmission, view_ids::kHideSpectrumGraph}},
    };
    for (const Case& c : cases) {
        QMenu menu;
        Fill(menu, c.kind);
        const std::set<int> found = Ids(menu);
        // count is 1 when the id was found and 0 otherwise.
        for (int id : c.ids) EXPECT_TRUE(found.count(id)) << id;
    }
}

TEST_F(ContextMenuTest, ItemsAreEnabledAndCheckedAsInTheMenuBar) {
    const PaneKind brc = PaneKind::BearingRatio, table = PaneKind::ParameterTable, spectrum = PaneKind::Spectrum;
    const PaneKind* panes[] = {nullptr, &brc, &table, &spectrum};
    // The primary display greys Show Rk / Rq Lines; the roughness display enables it.
    for (int profileType : {0, 4}) {
        f.doc->ProfileType = profileType;
        f.doc->ShowRkLines = true;
        // Brings the menu bar's actions up to date after the document fields changed.
        frame->RefreshCommandStates();
        int compared = 0;
        for (const PaneKind* kind : panes) {
            QMenu menu;
            Fill(menu, kind);
            for (QAction* item : Items(menu)) {
                const int id = item->objectName().toInt();
                // nullptr for an id that the menu bar does not have.
                const QAction* bar = frame->Action(id);
                if (!bar) continue;  // the pane's own command
                SCOPED_TRACE(testing::Message() << "type " << profileType << " id " << id);
                EXPECT_EQ(item->isEnabled(), bar->isEnabled());
                EXPECT_EQ(item->isChecked(), bar->isChecked());
                ++compared;
            }
        }
        // More than 30 comparisons per type, so the loop cannot pass without comparing anything.
        EXPECT_GT(compared, 30);
        QMenu curves;
        Fill(curves, &brc);
        ASSERT_NE(Find(curves, ids::kShowRkLines), nullptr);
        // Enabled only for profile type 4.
        EXPECT_EQ(Find(curves, ids::kShowRkLines)->isEnabled(), profileType == 4);
    }
}

// Metric and Imperial are one exclusive choice wherever a pane offers them: radio items, as in
// the menu bar, with the unit in use checked.
TEST_F(ContextMenuTest, UnitsAreOneExclusiveChoiceAsInTheMenuBar) {
    const PaneKind brc = PaneKind::BearingRatio, table = PaneKind::ParameterTable;
    for (bool metric : {true, false}) {
        f.doc->Metric = metric;
        frame->RefreshCommandStates();
        for (const PaneKind* kind : {&brc, &table}) {
            // Names the pane and the unit in the failure output.
            SCOPED_TRACE(testing::Message() << (kind == &brc ? "curves" : "table") << (metric ? ", metric" : ", imperial"));
            QMenu menu;
            Fill(menu, kind);
            QAction* metricItem = Find(menu, view_ids::kMetric);
            QAction* imperialItem = Find(menu, view_ids::kImperial);
            ASSERT_NE(metricItem, nullptr);
            ASSERT_NE(imperialItem, nullptr);
            for (QAction* item : {metricItem, imperialItem}) {
                EXPECT_TRUE(item->isCheckable());
                ASSERT_NE(item->actionGroup(), nullptr);
                EXPECT_TRUE(item->actionGroup()->isExclusive());
            }
            // One shared group, so checking one item unchecks the other.
            EXPECT_EQ(metricItem->actionGroup(), imperialItem->actionGroup());
            EXPECT_EQ(metricItem->isChecked(), metric);
            EXPECT_EQ(imperialItem->isChecked(), !metric);
            // The same look as the Display menu's pair.
            ASSERT_NE(frame->Action(ids::kMetric)->actionGroup(), nullptr);
            EXPECT_TRUE(frame->Action(ids::kMetric)->actionGroup()->isExclusive());
        }
    }
}

TEST_F(ContextMenuTest, ChoosingAnItemRunsItsCommand) {
    // Properties of the bearing-ratio pane shows the loaded file's facts.
    std::string shownPath;
    // Records the file name the Properties dialog was given.
    f.dialogs.properties = [&](const PropertiesDialogData& d) { shownPath = d.fileName; };
    const PaneKind brc = PaneKind::BearingRatio;
    {
        QMenu menu;
        Fill(menu, &brc);
        QAction* properties = Find(menu, view_ids::kProperties);
        ASSERT_NE(properties, nullptr);
        EXPECT_TRUE(properties->isEnabled());
        properties->trigger();
        // Runs any events the trigger posted before the result is checked.
        QCoreApplication::processEvents();
        // The path of the fixture's loaded profile.
        EXPECT_EQ(shownPath, "/data/synthetic.prf");
    }
    // The profile pane's Compute over Region opens the region dialog.
    int regionAsked = 0;
    // The comma expression counts the call and then answers Cancel.
    f.dialogs.region = [&](RegionDialogData&) { return ++regionAsked, false; };
    {
        QMenu menu;
        Fill(menu, nullptr);
        QAction* region = Find(menu, ids::kComputeOverRegion);
        ASSERT_NE(region, nullptr);
        region->trigger();
        QCoreApplication::processEvents();
        EXPECT_EQ(regionAsked, 1);
    }
    // Hide this graph of the spectrum hides the spectrum, not the bearing-ratio curves.
    const PaneKind spectrum = PaneKind::Spectrum;
    {
        QMenu menu;
        Fill(menu, &spectrum);
        QAction* hide = Find(menu, view_ids::kHideSpectrumGraph);
        ASSERT_NE(hide, nullptr);
        // The spectrum pane offers its own hide item instead of the generic one.
        EXPECT_EQ(Find(menu, view_ids::kHideThisGraph), nullptr);
        hide->trigger();
        QCoreApplication::processEvents();
    }
    // Hiding the spectrum removes the lower splitter, while the upper split and the bearing-ratio
    // pane stay; the settings record only the lower split as gone.
    EXPECT_EQ(frame->LowerSplitter(), nullptr);
    EXPECT_NE(frame->UpperSplitter(), nullptr);
    EXPECT_NE(frame->Pane(PaneKind::BearingRatio), nullptr);
    EXPECT_FALSE(frame->settings.LowerIsSplit);
    EXPECT_TRUE(frame->settings.UpperIsSplit);
}

TEST_F(ContextMenuTest, PropertiesShowTheDataSetAndWaitForOne) {
    f.doc->TipRadiusMM = 0.002;
    f.doc->TipApplied = true;
    // Builds the dialog's strings directly, without showing any dialog.
    const PropertiesDialogData d = FillPropertiesDialog(*f.doc);
    EXPECT_EQ(d.heading, "synthetic.prf");
    EXPECT_EQ(d.identification, "Synthetic");
    EXPECT_EQ(d.fileName, "/data/synthetic.prf");
    EXPECT_EQ(d.length, "8.000 ");  // 8000 points at 1 µm
    EXPECT_EQ(d.points, "8000 ");
    EXPECT_EQ(d.spacing, "1.000 ");
    // 0.002 mm is shown as 2.0 µm, followed by the compensation state that TipApplied selects.
    EXPECT_EQ(d.tipRadius, "2.0 \u00B5m   (COMPENSATED)");
    f.doc->TipApplied = false;
    EXPECT_EQ(FillPropertiesDialog(*f.doc).tipRadius, "2.0 \u00B5m   (NOT COMPENSATED)");
    f.doc->TipRadiusMM = -1.0;
    // A negative radius is shown as "N/A".
    EXPECT_EQ(FillPropertiesDialog(*f.doc).tipRadius, "N/A");

    // After File New there is no data: Properties is greyed, and running it opens no dialog, so
    // the call count stays the same.
    frame->ExecuteCommand(ids::kFileNew);
    EXPECT_FALSE(frame->QueryCommand(ids::kProperties).enabled);
    const int before = f.dialogs.calls;
    frame->ExecuteCommand(ids::kProperties);
    EXPECT_EQ(f.dialogs.calls, before);
}

} // namespace
} // namespace rg
