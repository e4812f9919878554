// The form removal and filter dialogs as the user reaches them: from the Analysis menu, the
// toolbar's Form and Filter buttons and Ctrl+R / Ctrl+F. Cancel changes nothing; a filter chosen
// in the dialog gives the Rq that a job with the same settings gives; a free-form geometry typed
// into its table is the one the form removal fits.
#include "app/RugolithApp.h"
#include "dialogs/QtCommandDialogs.h"
#include "output/DocumentWiring.h"
#include "output/JobDriver.h"
#include "platform/core/ScriptedHost.h"
#include "resources/CommandIds.h"
#include "resources/FormDialogIds.h"
#include "tests/app/AppTestSupport.h"
#include "tests/app/commands/CommandsTestSupport.h"
#include "tests/dialogs/FormDialogsTestSupport.h"
#include "tests/output/JobTestSupport.h"

#include <QMenuBar>
#include <QTableWidget>
#include <QToolBar>
#include <QToolButton>

#include <cmath>
#include <numbers>

namespace rg {
namespace {

using test::Click;

// Each test builds its own application on the example profile, so no test sees the settings or
// document state left by another; folder and dir live as long as the fixture.
class FormFilterDialogsTest : public test::QtTest {
protected:
    // The example path is put in double quotes, so a path with spaces stays one argument. The
    // settings file goes into a private folder under the temporary dir. InitInstance must succeed,
    // or the document has no loaded profile for the tests' ASSERT_TRUE(doc.DataLoaded).
    std::unique_ptr<CRugolithApp> Start() {
        folder = test::MakePrivateDir(dir);
        AppOptions options;
        options.frame.defaultSettingsPath = folder / "Rugolith.ini";
        auto app = std::make_unique<CRugolithApp>(
            PrepareStart("\"" + example + "\"", folder / "run"), options);
        EXPECT_TRUE(app->InitInstance());
        return app;
    }
    // A missing Rq records a failure and returns NaN, so a lookup that failed cannot pass as a
    // real value: NaN formats as "nan" and never matches a results line.
    double Rq(const CRugolithDoc& doc) const {
        int index = -1;
        EXPECT_TRUE(doc.FindWorkingParameter("Rq", index));
        return index >= 0 ? doc.WorkingParameters[index].Value : std::nan("");
    }

    const std::string example = std::string(RUGOLITH_EXAMPLES) + "/Example.twk";
    // QTemporaryDir removes its folder when the fixture is destroyed, taking the private settings
    // folder made inside it along.
    QTemporaryDir dir;
    std::filesystem::path folder;
};

// For each of the two commands, each of the three ways must open that command's dialog while the
// document reports busy. A choice clicked and then cancelled must leave every setting as it was
// and run no analysis.
TEST_F(FormFilterDialogsTest, MenuToolbarAndKeysOpenTheirDialogAndCancelChangesNothing) {
    auto app = Start();
    CMainFrame* frame = app->MainFrame();
    CRugolithDoc& doc = app->Document();
    ASSERT_TRUE(doc.DataLoaded);
    frame->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(frame, test::kWaitDeadlineMs));  // shortcuts belong to the active window
    auto* toolbar = frame->findChild<QToolBar*>(QString::number(ids::kToolBar));
    ASSERT_NE(toolbar, nullptr);

    // One row per command: the command id, the objectName its dialog must carry, the key pressed
    // with Ctrl, and the text its toolbar button shows.
    struct Command {
        int id;
        int dialog;
        Qt::Key key;
        const char* button;
    } commands[] = {{ids::kFiltering, ids::kFilterCutoffDialog, Qt::Key_F, "Filter"},
                    {ids::kFormRemoval, ids::kFormRemovalDialog, Qt::Key_R, "Form"}};
    for (const Command& c : commands) {
        // Every menu is searched for an action whose objectName is the command id; if several
        // match, the last one found is used.
        QAction* inMenu = nullptr;
        for (QMenu* menu : frame->menuBar()->findChildren<QMenu*>())
            for (QAction* a : menu->actions())
                if (a->objectName() == QString::number(c.id)) inMenu = a;
        ASSERT_NE(inMenu, nullptr) << c.id;
        // The toolbar button is reached through the frame's own action for the id, so the test
        // clicks the same action that the menu and the key trigger.
        auto* button = qobject_cast<QToolButton*>(toolbar->widgetForAction(frame->Action(c.id)));
        ASSERT_NE(button, nullptr) << c.id;
        EXPECT_EQ(button->text(), QString::fromUtf8(c.button));

        // The three ways run in this order for each command. The key way checks activation again
        // just before the press, because a shortcut only reaches the active window.
        const std::vector<std::pair<const char*, std::function<void()>>> ways = {
            {"menu", [&] { inMenu->trigger(); }},
            {"toolbar", [&] { button->click(); }},
            {"keys",
             [&] {
                 frame->activateWindow();
                 ASSERT_TRUE(QTest::qWaitForWindowActive(frame, test::kWaitDeadlineMs));
                 // The keys go where the user's typing goes: the focus widget of the frame.
                 QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : frame;
                 QTest::keyClick(target, c.key, Qt::ControlModifier);
             }},
        };
        for (const auto& [way, open] : ways) {
            SCOPED_TRACE(testing::Message() << c.id << " by " << way);
            // The settings are taken before each way so that the checks after Cancel compare
            // against the state that way started from.
            const double lc = doc.LcCutoffMM, user = doc.UserLcCutoffMM;
            const int filter = doc.FilterType, form = doc.FormRemovalType;
            doc.FormRemoved = false;  // set again by any analysis
            // Refreshed before triggering, so the action's enablement matches the document; a
            // greyed action does nothing when triggered.
            frame->RefreshCommandStates();
            QString opened;
            bool busy = false;
            // The handler runs while the dialog is modal, so busy is read during the command. It
            // clicks a choice (the first λc button or the fifth geometry button) so that Cancel is
            // tested against a changed control.
            test::WhenModalOpens([&](QWidget* modal) {
                opened = modal->objectName();
                busy = doc.IsBusy();
                if (c.id == ids::kFiltering) Click(modal, ids::filter::kLcButtons[0]);
                else Click(modal, ids::form::kGeometryButtons[4]);
                Click(modal, ids::kCancel);
            });
            open();
            EXPECT_EQ(opened, QString::number(c.dialog));
            EXPECT_TRUE(busy);
            // Once the command returns the busy state must have ended, whichever way opened it.
            EXPECT_FALSE(doc.IsBusy());
            EXPECT_EQ(doc.LcCutoffMM, lc);
            EXPECT_EQ(doc.UserLcCutoffMM, user);
            EXPECT_EQ(doc.FilterType, filter);
            EXPECT_EQ(doc.FormRemovalType, form);
            EXPECT_FALSE(doc.FormRemoved);
        }
    }
    frame->hide();
}

TEST_F(FormFilterDialogsTest, AFilterChosenInTheDialogGivesTheRqOfAJobWithTheSameSettings) {
    auto app = Start();
    CRugolithDoc& doc = app->Document();
    ASSERT_TRUE(doc.DataLoaded);
    // The job's own form: a least-squares line with vertical residuals.
    doc.FormRemovalType = 1;
    doc.ResidualType = 1;
    // This analysis uses the job's form with the filter currently set, giving the Rq that the
    // dialog's choice must then change.
    doc.RunAnalysis();
    const double before = Rq(doc);

    // The handler runs when the Filtering command opens its dialog, before ExecuteCommand returns,
    // so the choices are stored by the time the checks below run.
    test::WhenModalOpens([](QWidget* modal) {
        Click(modal, ids::filter::kLcButtons[5]);       // 2.5 mm
        Click(modal, ids::filter::kLsButtons[4]);       // 8 µm
        Click(modal, ids::filter::kTypeButtons[3]);     // robust
        Click(modal, ids::filter::kTensionButtons[0]);  // form-following
        Click(modal, ids::kOk);
    });
    app->MainFrame()->ExecuteCommand(ids::kFiltering);
    // The dialog's button indices map to stored values: type button 3 gives FilterType 3, λc
    // button 5 gives 2.5 mm, and λs button 4 gives 0.008 mm (8 µm).
    EXPECT_EQ(doc.FilterType, 3);
    EXPECT_EQ(doc.LcCutoffMM, 2.5);
    EXPECT_EQ(doc.LsCutoffMM, 0.008);
    const double after = Rq(doc);

    // The same cutoffs (λc index 3, bandwidth index 2 gives λs 8 µm) and filter (6: robust) in a job.
    const auto run = test::FreshFolder("filterjob");
    test::WriteText(run / "Job.ini", "[Parameters]\nRq_Checked=1\nRoughCutOffLength=3\nRoughBandWidthRatio=2\nRoughFilter=6\n");
    std::filesystem::create_directories(run / "out");
    // A second document with a scripted host and its own importers, unconnected to the app, runs
    // the job. Its Rq therefore comes from a separate analysis of the same example file.
    CRugolithDoc job;
    ScriptedHost host;
    job.SetHost(&host);
    auto importers = MakeImporterState();
    ConnectDocumentServices(job, *importers);
    // The working folder is restored before ASSERT_TRUE. A failed job would otherwise return early
    // and leave later tests in the job's folder.
    const auto cwd = std::filesystem::current_path();
    std::filesystem::current_path(run);  // the job's status file goes into the working folder
    // The three arguments are the job file, the profile and the output folder, in that order, each
    // quoted.
    const bool done = ProcessCommandLine(job, "\"" + (run / "Job.ini").string() + "\" \"" + example + "\" \"" +
                                                  (run / "out").string() + "\"");
    std::filesystem::current_path(cwd);
    ASSERT_TRUE(done);
    std::string rqLine;
    // Every output file whose name begins with "RESULTS." is read, and the last line beginning
    // with "Rq = " is kept. If none is found, rqLine stays empty and the check below fails.
    for (const auto& entry : std::filesystem::directory_iterator(run / "out"))
        if (entry.path().filename().string().rfind("RESULTS.", 0) == 0)
            for (const std::string& line : test::SplitLines(test::ReadText(entry.path())))
                if (line.rfind("Rq = ", 0) == 0) rqLine = line;
    // Both values are compared as the job prints them, in µm to three decimals. The check against
    // before makes sure the dialog's filter really changed Rq, so the match is not one that the
    // old settings would also give.
    EXPECT_EQ(rqLine, FormatC("Rq = %.3lf um", after));
    EXPECT_NE(rqLine, FormatC("Rq = %.3lf um", before));
    std::filesystem::remove_all(run);
    app->MainFrame()->hide();
}

TEST_F(FormFilterDialogsTest, TheFreeFormTypedIntoTheTableIsTheOneTheFormRemovalFits) {
    test::CommandFixture f;
    // With real Qt dialogs and no parent window, the command opens the actual form removal and
    // free-form dialogs that the handlers below fill in.
    QtCommandDialogs dialogs(nullptr, FileDialogs{});
    f.commands.SetDialogs(&dialogs);
    // The profile is the nominal shape: 5 µm sine of 2 mm wavelength over 8 mm.
    const auto shape = [](double xMM) { return 5.0 * std::sin(2.0 * std::numbers::pi * xMM / 2.0); };
    // The lambda samples the shape at i × 0.001 mm, so the 8000 points span 0 to 8 mm.
    test::UseSyntheticProfile(*f.doc, 8000, 1.0, [&](int i) { return shape(i * 0.001); });
    ASSERT_TRUE(f.Load());
    // The RMS is taken over the evaluation range only: EvalCount points from EvalFirst. max(1, …)
    // keeps an empty range from dividing by zero.
    const auto residualRms = [&] {
        double sum = 0.0;
        for (int i = 0; i < f.doc->EvalCount; ++i) sum += std::pow(f.doc->FormRemovedProfile[f.doc->EvalFirst + i], 2);
        return std::sqrt(sum / std::max(1, f.doc->EvalCount));
    };
    f.doc->FormRemovalType = 7;  // with the stored geometry (z = sin x)
    f.doc->RunAnalysis();
    // The stored geometry does not match this shape, so most of the sine remains. A 5 µm sine
    // alone has an RMS of 5/√2 ≈ 3.5 µm, well above 1.
    EXPECT_GT(residualRms(), 1.0);

    constexpr int kPoints = 81;  // x = 0 … 8 mm in 0.1 mm steps
    // The free-form dialog opens modally from inside the form dialog. Its watcher is therefore
    // armed within the outer handler before Configure is clicked, and the form dialog's OK comes
    // only after the table is filled.
    test::WhenModalOpens([&](QWidget* form) {
        Click(form, ids::form::kGeometryButtons[7]);
        test::WhenModalOpens([&](QWidget* freeForm) {
            auto* table = test::Control<QTableWidget>(freeForm, ids::freeform::kGrid);
            for (int k = 0; k < kPoints; ++k) {
                // Row k holds x = 0.1·k mm and z rounded to four decimals. For example, row 5
                // gives x 0.5 and z = 5·sin(π/2) = 5.0000.
                table->item(k, 0)->setText(QString::asprintf("%.1f", 0.1 * k));
                table->item(k, 1)->setText(QString::asprintf("%.4f", shape(0.1 * k)));
            }
            table->item(kPoints, 0)->setText(QString());  // the table ends here
            Click(freeForm, ids::kOk);
        });
        Click(form, ids::form::kConfigureFreeForm);
        Click(form, ids::kOk);
    });
    // Arming the sentinel first means AnalysisRan reports only an analysis started by this
    // command.
    f.ArmAnalysisSentinel();
    f.commands.Execute(ids::kFormRemoval);
    EXPECT_TRUE(f.AnalysisRan());
    ASSERT_EQ(f.doc->FreeFormPoints, kPoints);
    EXPECT_DOUBLE_EQ(f.doc->FreeFormNominalXMM[80], 8.0);
    // The tolerance of 1e-4 covers the four-decimal rounding of the typed heights.
    EXPECT_NEAR(f.doc->FreeFormNominalZUM[5], shape(0.5), 1e-4);
    EXPECT_EQ(f.doc->AppliedFormType, 7);
    EXPECT_LT(residualRms(), 0.1);  // what is left is the polyline's chord error
}

} // namespace
} // namespace rg
