// Auto Loading and Batch Processing as the user reaches them: the frame's command, timer, ticks
// and status pane, and a batch run through the program's own dialogs, readers and bitmaps.
#include "app/MainFrame.h"
#include "app/RugolithApp.h"
#include "app/ShellServices.h"
#include "app/StatusPane.h"
#include "dialogs/BatchProcessingDlg.h"
#include "dialogs/ParameterExportDlg.h"
#include "platform/core/ScriptedHost.h"
#include "resources/CommandIds.h"
#include "resources/DialogIds.h"
#include "resources/ExportDialogIds.h"
#include "resources/UnattendedDialogIds.h"
#include "tests/app/AppTestSupport.h"
#include "tests/app/commands/CommandsTestSupport.h"
#include "tests/dialogs/DialogTestSupport.h"
#include "tests/support/PumpUntil.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QImageReader>
#include <QLabel>
#include <QMessageBox>
#include <QStatusBar>
#include <QTimer>
#include <gtest/gtest.h>

#include <fstream>

namespace rg {
namespace {

namespace fs = std::filesystem;

// Writes the text as given, in binary mode so no line endings are changed. It replaces any file
// already at the path.
void Write(const fs::path& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }
// Returns the whole file as bytes. A missing file gives an empty string.
std::string Read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Fixture for the frame's auto-loading: a synthetic 400-point profile, a frame whose settings file
// lives in a private folder, scripted setup dialogs, and an empty watched folder "in" inside the
// temporary directory.
class AutoLoadingFrameTest : public test::QtTest {
protected:
    void SetUp() override {
        doc.SetHost(&host);
        test::UseSyntheticProfile(doc, 400, 1.0, [](int i) { return test::Sine(i, 1.0, 50.0); });
        CMainFrame::Options options;
        // The settings path lies in a private folder, so saving and loading settings never touch
        // the user's own file.
        options.defaultSettingsPath = test::MakePrivateDir(dir) / "Rugolith.ini";
        frame = std::make_unique<CMainFrame>(doc, shell, options);
        frame->SetSetupDialogs(&dialogs);
        watched = dir.path().toStdString() + "/in";
        fs::create_directories(watched);
    }
    void TearDown() override {
        frame.reset();
        doc.SetHost(nullptr);
        QtTest::TearDown();
    }
    // The timer is found by its object name, so the checks reach the real QTimer the frame owns
    // and not a copy.
    QTimer* Timer() const { return frame->findChild<QTimer*>(QStringLiteral("AutoLoadTimer")); }
    // Running means all three hold: the frame's timer id equals kAutoLoadTimerId, the timer
    // exists, and it is active. The id alone could still be set while the timer is stopped.
    bool TimerRuns() const { return frame->m_nAutoLoadTimer == kAutoLoadTimerId && Timer() && Timer()->isActive(); }
    QString AutoLoadingPane() const { return frame->StatusPane(ids::kPaneAutoLoading)->text(); }
    // The dialog switches group mode on over the watched folder, deleting what it loads.
    void ScriptGroupMode(bool activate) {
        // The lambda captures this, so the folder is read from watched each time the dialog opens.
        dialogs.autoLoading = [this, activate](AutoLoadingDialogData& d) {
            d.activate = activate;
            d.mode = 1;
            d.afterLoading = 1;
            d.folder = watched.string();
            d.mask = "*.prf";
            return true;
        };
    }

    QTemporaryDir dir;
    ScriptedHost host;
    CRugolithDoc doc;
    ShellServices shell;
    test::ScriptedDialogs dialogs;
    std::unique_ptr<CMainFrame> frame;
    fs::path watched;
};

// The command's label, the settings it writes, the two-second timer and the status pane come
// first. After them come two loads from the folder, one of them put off by a modal dialog, and
// last a settings read that stops everything.
TEST_F(AutoLoadingFrameTest, TheCommandStartsTheTimerAndTicksLoadFromTheFolder) {
    QAction* command = frame->Action(ids::kAutoLoading);
    ASSERT_NE(command, nullptr);
    EXPECT_EQ(command->text(), QStringLiteral("Auto &Loading..."));
    ScriptGroupMode(true);
    command->trigger();
    EXPECT_TRUE(frame->settings.IsAutoLoading);
    // The stored folder ends with a separator that the dialog's folder did not have.
    EXPECT_EQ(frame->settings.AutoLoadFolder, watched.string() + "/");
    ASSERT_TRUE(TimerRuns());
    EXPECT_EQ(Timer()->interval(), 2000);
    EXPECT_EQ(AutoLoadingPane(), QStringLiteral("AUTO LOADING"));

    Write(watched / "p1.prf", "profile");
    // The first poll after a file appears does not take it and the second one does, so every load
    // below needs two polls.
    EXPECT_FALSE(frame->PollAutoLoad());
    EXPECT_TRUE(frame->PollAutoLoad());
    EXPECT_TRUE(doc.DataLoaded);
    EXPECT_EQ(doc.FileName, "p1.prf");
    EXPECT_FALSE(fs::exists(watched / "p1.prf"));
    EXPECT_TRUE(TimerRuns()) << "the timer runs again after the load";

    // A tick inside another command's modal dialog leaves the file for later.
    Write(watched / "p2.prf", "profile");
    EXPECT_FALSE(frame->PollAutoLoad());
    bool tookInside = true;
    QDialog modal(frame.get());
    // The callback runs once the modal dialog is open, so the poll happens while modal.exec() is
    // still running. Rejecting the dialog is what lets exec() return.
    auto watcher = test::WhenModalOpens([&](QWidget*) {
        tookInside = frame->PollAutoLoad();
        modal.reject();
    });
    modal.exec();
    // Deleting the watcher stops it from acting on modal dialogs that open later in the test.
    delete watcher.data();
    EXPECT_FALSE(tookInside);
    EXPECT_TRUE(fs::exists(watched / "p2.prf"));
    // The file that was held back is taken by the next poll outside the dialog, with no new
    // two-poll wait.
    EXPECT_TRUE(frame->PollAutoLoad());
    EXPECT_EQ(doc.FileName, "p2.prf");

    // Reading a settings file switches auto-loading off, and the timer with it.
    ASSERT_TRUE(frame->SaveSettingsFile(dir.path().toStdString() + "/saved.ini"));
    // The file just saved records auto-loading as on, yet loading it switches auto-loading off.
    // The checks below show the flag, the timer id (-1), the timer and the pane all cleared.
    ASSERT_TRUE(frame->LoadSettingsFile(dir.path().toStdString() + "/saved.ini"));
    frame->UpdateAllViews();
    EXPECT_FALSE(frame->settings.IsAutoLoading);
    EXPECT_EQ(frame->m_nAutoLoadTimer, -1);
    EXPECT_FALSE(Timer()->isActive());
    EXPECT_EQ(AutoLoadingPane(), QString());
}

// The opener is replaced: a file whose content is exactly "bad" makes the host show a reader-style
// error and is refused. Any other file goes to the document's normal load.
TEST_F(AutoLoadingFrameTest, ARefusedFileIsNamedInTheMessagePaneUntilTheNextLoad) {
    frame->SetAutoLoadOpener([this](const std::string& path) {
        if (Read(path) != "bad") return doc.LoadFile(path, false);
        doc.GetHost().Show("Unexpected end of file.");
        return false;
    });
    ScriptGroupMode(true);
    frame->ExecuteCommand(ids::kAutoLoading);
    ASSERT_TRUE(TimerRuns());
    Write(watched / "a.prf", "bad");
    // Two polls, as for any file; the second one tries the load and reports false because the
    // opener refused the file.
    EXPECT_FALSE(frame->PollAutoLoad());
    EXPECT_FALSE(frame->PollAutoLoad());
    // The pane names the file, not the watched folder it lies in.
    const QString message = frame->MessagePane()->text();
    EXPECT_TRUE(message.startsWith(QStringLiteral("Auto-loading did not read a.prf: "))) << message.toStdString();
    EXPECT_FALSE(message.contains(QString::fromStdString(watched.string()))) << message.toStdString();
    EXPECT_TRUE(message.contains(QStringLiteral("Unexpected end of file."))) << message.toStdString();
    // The tooltip holds the same full text, so it stays readable if the pane cuts it short.
    EXPECT_EQ(frame->MessagePane()->toolTip(), message);
    EXPECT_TRUE(fs::exists(watched / "a.prf")) << "delete mode keeps a file no reader took";
    EXPECT_TRUE(TimerRuns()) << "nothing waits for the user";

    Write(watched / "b.prf", "profile");
    EXPECT_FALSE(frame->PollAutoLoad());
    EXPECT_TRUE(frame->PollAutoLoad());
    EXPECT_EQ(doc.FileName, "b.prf");
    // A later load that works clears the refusal note from the message pane.
    EXPECT_FALSE(frame->MessagePane()->text().contains(QStringLiteral("a.prf")));
}

// A file the readers refuse, as the window shows it while auto-loading and automatic export run:
// the note names the file once, then the readers' cause and where the file went. On a wide screen
// it shows whole; in a narrow window its start shows with an ellipsis, never a slot too narrow to
// read, and the panes beside it give way.
TEST_F(AutoLoadingFrameTest, ARefusedFilesNoteNamesItOnceAndShowsItsStartInANarrowWindow) {
    // The program's real readers replace the synthetic profile, so the file below is refused for
    // its content, with the reader's own wording.
    ConnectShellServices(doc, shell, nullptr, {});  // the program's own readers
    const fs::path hold = dir.path().toStdString() + "/hold";
    dialogs.autoLoading = [&](AutoLoadingDialogData& d) {
        d.activate = true;
        d.mode = 1;
        d.afterLoading = 0;  // moved to the storage folder
        d.folder = watched.string();
        d.mask = "*.twk";
        // The refused file is moved to this hold folder, not left in place, because afterLoading
        // is 0.
        d.moveToFolder = hold.string();
        return true;
    };
    // Automatic export is switched on as well, so its status pane is lit and takes room from the
    // message pane.
    doc.AutoExport = true;
    frame->ExecuteCommand(ids::kAutoLoading);
    ASSERT_TRUE(TimerRuns());
    // A three-point file whose second point is "nan". The note below counts it as 1 of 3 points
    // that are not valid numbers.
    Write(watched / "z9.twk", "Tarnwick_Data 1.0\nIDENTIFICATION: PART-7\nDATE: 14 Dec 2026 - 10:30:00\n"
                              "SPACING_UM: 0.5\nNUMBER_OF_POINTS: 3\nPROFILE_UM:\n1.0\nnan\n2.0\n");
    EXPECT_FALSE(frame->PollAutoLoad());
    EXPECT_FALSE(frame->PollAutoLoad());
    // Even a refused file is moved to the storage folder in this mode. Compare the delete mode
    // above, which leaves it in place.
    ASSERT_TRUE(fs::exists(hold / "z9.twk"));
    CStatusPane* pane = frame->MessagePane();
    const QString note = pane->text();
    EXPECT_EQ(note.toStdString(), "Auto-loading did not read z9.twk: 1 of its 3 points are not valid numbers (missing "
                                  "points). It was moved to the storage folder.");
    // The file name appears once, even though the reader's text and the move text both concern it.
    EXPECT_EQ(note.count(QStringLiteral("z9.twk")), 1);

    frame->show();
    const QString start = QStringLiteral("Auto-loading did not read z9.twk");
    for (const int width : {1600, 900}) {
        SCOPED_TRACE(width);
        frame->resize(width, 800);
        // Laid out at the new width: the last pane sits at the bar's right end.
        ASSERT_TRUE(test::PumpUntil([&] {
            const int right = frame->StatusPane(ids::kPaneScrollLock)->geometry().right();
            return frame->statusBar()->width() == width && right < width && right > width - 60;
        }));
        const QString shown = pane->ShownText();
        if (width == 1600) {
            EXPECT_EQ(shown.toStdString(), note.toStdString());
        } else {
            EXPECT_TRUE(shown.startsWith(start)) << shown.toStdString();
            EXPECT_TRUE(shown.endsWith(QChar(0x2026))) << shown.toStdString();
        }
        // At either width the message pane is at least as wide as the note's start plus an
        // ellipsis.
        EXPECT_GE(pane->contentsRect().width(), pane->fontMetrics().horizontalAdvance(start + QChar(0x2026)));
        // The panes never draw over each other, and every indicator that is on stays readable.
        int left = pane->geometry().right();
        for (int id : {ids::kPaneForm, ids::kPaneFilter, ids::kPaneParameterFile, ids::kPaneAutoLoading,
                       ids::kPaneAutoExport, ids::kPaneCapsLock, ids::kPaneNumLock, ids::kPaneScrollLock}) {
            QLabel* p = frame->StatusPane(id);
            if (!p->isVisible()) continue;
            EXPECT_GT(p->x(), left) << id;
            left = p->geometry().right();
        }
        // The auto-loading and auto-export indicators are never cut short, even at 900 pixels.
        for (int id : {ids::kPaneAutoLoading, ids::kPaneAutoExport})
            EXPECT_EQ(qobject_cast<CStatusPane*>(frame->StatusPane(id))->ShownText().toStdString(),
                      qobject_cast<CStatusPane*>(frame->StatusPane(id))->text().toStdString())
                << id;
        // Screenshots for each width go to a screens folder in the build directory. They are made
        // for viewing and are not checked.
        const QString screens = QStringLiteral(RUGOLITH_BUILD_DIR "/screens");
        QDir().mkpath(screens);
        frame->grab().save(screens + QStringLiteral("/status-refused-note-%1.png").arg(width));
    }
    frame->hide();
}

// With activate off, the dialog is followed by a yes/no question. No changes nothing, and Yes
// starts auto-loading as if activate had been on.
TEST_F(AutoLoadingFrameTest, LeftOffTheDialogAsksAndCancelKeepsWhatRuns) {
    ScriptGroupMode(false);
    host.answers = {Answer::No};
    frame->ExecuteCommand(ids::kAutoLoading);
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].text, "Do you want to activate auto-loading?");
    EXPECT_EQ(host.messages[0].caption, "Rugolith");
    EXPECT_FALSE(frame->settings.IsAutoLoading);
    EXPECT_EQ(frame->m_nAutoLoadTimer, -1);

    host.answers = {Answer::Yes};
    frame->ExecuteCommand(ids::kAutoLoading);
    EXPECT_TRUE(frame->settings.IsAutoLoading);
    EXPECT_TRUE(TimerRuns());

    // Cancel: the timer stopped for the dialog starts again, nothing else changes.
    dialogs.autoLoading = [](AutoLoadingDialogData& d) {
        d.folder = "/elsewhere";
        return false;
    };
    frame->ExecuteCommand(ids::kAutoLoading);
    EXPECT_TRUE(TimerRuns());
    EXPECT_EQ(frame->settings.AutoLoadFolder, watched.string() + "/");

    // A watched folder from a Windows settings file: a clear message, no timer.
    host.messages.clear();
    // A drive-letter folder with backslashes cannot be watched here. The command reports the path
    // in a message and starts no timer, but auto-loading itself stays on.
    frame->settings.AutoLoadFolder = "C:\\Program Files\\Brevanta\\Rugolith\\";
    frame->ExecuteCommand(ids::kAutoLoading);
    EXPECT_EQ(frame->m_nAutoLoadTimer, -1);
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_NE(host.messages[0].text.find("C:\\Program Files\\Brevanta\\Rugolith\\"), std::string::npos);
    EXPECT_EQ(AutoLoadingPane(), QStringLiteral("AUTO LOADING")) << "switched on, but waiting for a usable folder";
}

// The program with its own dialogs; the folder and file pickers answer from the test.
class BatchCommandTest : public test::QtTest {
protected:
    // A source folder holds two identical readable text profiles, one with an upper-case
    // extension, and an .xls file no reader takes. A results folder gets the parameter file and
    // bitmaps. The app runs unshown, with the folder and file pickers answering from the test.
    void SetUp() override {
        folder = test::MakePrivateDir(dir);
        source = folder / "profiles";
        results = folder / "results";
        fs::create_directories(source);
        fs::create_directories(results);
        std::string generic;
        // Sixty lines of "p1 x z a b c": x goes from 0 in steps of 0.01, and z repeats nine values
        // from -0.004 to 0.004 (i % 9 of 0 gives -0.004, 8 gives 0.004).
        for (int i = 0; i < 60; ++i)
            generic += "p1 " + std::to_string(i * 0.01) + " " + std::to_string((i % 9) * 0.001 - 0.004) + " a b c\n";
        Write(source / "a.txt", generic);
        Write(source / "b.TXT", generic);
        Write(source / "c.xls", "refused by every reader");

        AppOptions options;
        options.frame.defaultSettingsPath = folder / "Rugolith.ini";
        options.frame.dialogs.chooseFolder = [this](QWidget*, const QString&, const std::string&) { return source.string(); };
        options.frame.dialogs.appendFile = [this](QWidget*, const QString&, const std::string&, const std::string&,
                                                   const QString&) { return (results / "params.csv").string(); };
        options.showWindow = false;
        app = std::make_unique<CRugolithApp>(PrepareStart("", folder / "run"), options);
        ASSERT_TRUE(app->InitInstance());
        // The export hook stands in for the batch's profile export and only records the document's
        // RecordIndex at each call.
        app->SetBatchProfileExport([this](CRugolithDoc& doc) { exportRecords.push_back(doc.RecordIndex); });
    }
    void TearDown() override {
        app.reset();
        QtTest::TearDown();
    }
    // Takes the first three lines as not being rows. A file with five newlines counts as two rows.
    int Rows() const {
        const std::string text = Read(results / "params.csv");
        return static_cast<int>(std::count(text.begin(), text.end(), '\n')) - 3;
    }

    QTemporaryDir dir;
    fs::path folder, source, results;
    std::unique_ptr<CRugolithApp> app;
    std::vector<int> exportRecords;
};

TEST_F(BatchCommandTest, AFolderRunsThroughTheDialogsIntoRowsBitmapsAndExports) {
    CMainFrame* frame = app->MainFrame();
    ASSERT_TRUE(frame->QueryCommand(ids::kBatchProcessing).enabled);
    app->Document().AutoExport = true;
    // Each select button takes its folder or file from the pickers set up in SetUp. Without the
    // export folder the exports would have nowhere to go.
    auto watcher = test::WhenModalOpens([](QWidget* w) {
        EXPECT_EQ(w->objectName(), QString::number(ids::kBatchProcessingDialog));
        test::Click(w, ids::kBatchSelectSource);
        test::Click(w, ids::kBatchSelectResults);
        test::Click(w, ids::kBatchSelectExportFolder);  // the exports need a folder that is there
        FindControl<QCheckBox>(w, ids::kBatchSaveImages)->setChecked(true);
        FindControl<QCheckBox>(w, ids::kBatchExportPrimary)->setChecked(true);
        test::Click(w, ids::kOk);
    });
    // The end of the run says what was refused, in a box of its own.
    std::string summary;
    // The run's end box is read and accepted, so the batch command can return.
    auto end = test::WhenModalOfTypeOpens<QMessageBox>([&summary](QMessageBox* box) {
        summary = FromQt(box->text());
        box->accept();
    });
    frame->ExecuteCommand(ids::kBatchProcessing);
    delete watcher.data();
    delete end.data();

    // Two rows for a.txt and b.TXT: the upper-case extension is still read, and the refused .xls
    // adds none.
    EXPECT_EQ(Rows(), 2) << Read(results / "params.csv");
    for (const char* image : {"a.bmp", "b.bmp"}) {
        QImageReader reader(QString::fromStdString((results / image).string()));
        EXPECT_EQ(reader.format(), "bmp") << image;
    }
    EXPECT_FALSE(fs::exists(results / "c.bmp")) << "no picture of the empty view for the refused file";
    // The hook ran once for each readable file, both times with RecordIndex -1.
    EXPECT_EQ(exportRecords, (std::vector<int>{-1, -1})) << "nothing to export of the refused file";
    // rfind with a start of 0 only matches at the start, so this is a prefix test. After the
    // prefix comes the reader's cause for c.xls.
    EXPECT_EQ(summary.rfind("Batch processing: 1 of 3 files could not be read.\n\nc.xls: ", 0), 0u) << summary;
    CRugolithDoc& doc = app->Document();
    EXPECT_FALSE(doc.AutoExport) << "a batch ends with automatic export off";
    EXPECT_FALSE(doc.SilentMode);
    // The batch's results file becomes the document's parameter file, which is also why the second
    // run below finds it already there.
    EXPECT_EQ(doc.ParameterFile, (results / "params.csv").string());
    EXPECT_EQ(frame->StatusPane(ids::kPaneAutoExport)->text(), QString());

    // Again, into the results file that now exists: Delete starts it afresh.
    Write(results / "params.csv", Read(results / "params.csv") + "an old row\n");
    // The results file now exists, so the parameter export dialog asks what to do with it; Delete
    // is clicked.
    auto questions = test::WhenModalOfTypeOpens<CParameterExportDlg>([](CParameterExportDlg* dialog) {
        test::Click(dialog, ids::kDelete);
    });
    auto endAgain = test::WhenModalOfTypeOpens<QMessageBox>([](QMessageBox* box) { box->accept(); });
    // The dialog opens with the folder and results file of the last run already filled in, so OK
    // is clicked with no picking.
    auto again = test::WhenModalOpens([this](QWidget* w) {
        // The folder of the last profile loaded, and the results file of the last run.
        EXPECT_EQ(test::Text(w, ids::kBatchSourceFolder), source.string() + "/");
        EXPECT_EQ(test::Text(w, ids::kBatchResultsFile), (results / "params.csv").string());
        test::Click(w, ids::kOk);
    });
    frame->ExecuteCommand(ids::kBatchProcessing);
    delete again.data();
    delete questions.data();
    delete endAgain.data();
    // Still two rows and no old row: Delete emptied the file before the run rather than adding to
    // it.
    EXPECT_EQ(Rows(), 2);
    EXPECT_EQ(Read(results / "params.csv").find("an old row"), std::string::npos);
}

} // namespace
} // namespace rg
