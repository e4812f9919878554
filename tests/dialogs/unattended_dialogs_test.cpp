// The auto-loading and batch dialogs driven as a user drives them: what is enabled, what their
// pickers are asked and bring back, what OK returns, and the folder dialog's result codes.
#include "dialogs/AutoLoadingDlg.h"
#include "dialogs/BatchProcessingDlg.h"
#include "dialogs/FolderDialog.h"
#include "dialogs/ParameterExportDlg.h"
#include "dialogs/QtCommandDialogs.h"
#include "output/ParameterCsv.h"
#include "resources/DialogIds.h"
#include "resources/ExportDialogIds.h"
#include "resources/UnattendedDialogIds.h"
#include "tests/dialogs/DialogTestSupport.h"

#include <QCheckBox>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>

#include <filesystem>
#include <fstream>
#include <vector>

namespace rg {
namespace {

// One request made to a fake picker: its caption, its starting path, the filter for file pickers
// and the default suffix for the append picker. Fields that a picker does not use stay empty.
struct PickerCall {
    QString caption;
    std::string initial, filter;
    QString suffix;
};

// Replaces the three FileDialogs callbacks with fakes that log each request in calls and answer
// with folderAnswer or fileAnswer. A test therefore sets the answer before clicking a browse
// button, and an empty answer acts as a cancelled picker.
class UnattendedDialogs : public test::QtTest {
protected:
    UnattendedDialogs() {
        files.chooseFolder = [this](QWidget*, const QString& caption, const std::string& initial) {
            calls.push_back({caption, initial, {}, {}});
            return folderAnswer;
        };
        files.openFile = [this](QWidget*, const QString& caption, const std::string& filter, const std::string& initial) {
            calls.push_back({caption, initial, filter, {}});
            return fileAnswer;
        };
        files.appendFile = [this](QWidget*, const QString& caption, const std::string& filter, const std::string& initial,
                                  const QString& suffix) {
            calls.push_back({caption, initial, filter, suffix});
            return fileAnswer;
        };
    }
    // The temporary folder exists for the whole test, so it passes the dialogs' folder checks.
    std::string Folder() const { return dir.path().toStdString(); }

    QTemporaryDir dir;
    FileDialogs files;
    std::vector<PickerCall> calls;
    std::string folderAnswer, fileAnswer;
};

// An empty answer is a cancel, an existing path that is not a folder gives kFolderDialogNoPath,
// and a real folder gives kFolderDialogOk. PromptForFolder starts the picker at the current text
// and replaces that text only on OK.
TEST_F(UnattendedDialogs, FolderPickerResultsAndPromptLeavesTheTextOnCancel) {
    struct Case { std::string answer; int result; };
    const std::string file = Folder() + "/plain.txt";
    // Writes a real file so that the second case names a path that exists but is not a folder.
    std::ofstream(file) << "x";
    for (const Case& c : {Case{"", kFolderDialogCancelled}, Case{file, kFolderDialogNoPath}, Case{Folder(), kFolderDialogOk}}) {
        folderAnswer = c.answer;
        CFolderDialog dialog(files, QStringLiteral("Pick"), "/start", nullptr);
        EXPECT_EQ(dialog.DoModal(), c.result) << c.answer;
        std::string text = "/before";
        EXPECT_EQ(PromptForFolder(files, nullptr, QStringLiteral("Pick"), text), c.result == kFolderDialogOk);
        EXPECT_EQ(text, c.result == kFolderDialogOk ? Folder() : "/before");
    }
    // The dialog's own starting path reaches the picker; PromptForFolder hands it the text it was
    // given.
    EXPECT_EQ(calls.front().initial, "/start");
    EXPECT_EQ(calls.back().initial, "/before");
    // A FileDialogs with no callbacks set still returns the cancel code.
    EXPECT_EQ(CFolderDialog(FileDialogs{}, "t", "", nullptr).DoModal(), kFolderDialogCancelled);
}

// Mode 0 enables only the specific-file controls. Any other value, here 1 and -1, enables the
// folder group instead. The topmost and activate checkboxes are enabled whatever the mode.
TEST_F(UnattendedDialogs, AutoLoadingEnablesTheControlsOfItsMode) {
    const int groupControls[] = {ids::kAutoLoadFilesGroup, ids::kAutoLoadFolderLabel, ids::kAutoLoadFolder,
                                 ids::kAutoLoadBrowseFolder, ids::kAutoLoadMaskLabel, ids::kAutoLoadMask,
                                 ids::kAutoLoadMove, ids::kAutoLoadDelete, ids::kAutoLoadMoveToLabel,
                                 ids::kAutoLoadBrowseMoveTo, ids::kAutoLoadMoveToFolder};
    const int specificControls[] = {ids::kAutoLoadSpecificGroup, ids::kAutoLoadSpecificFile, ids::kAutoLoadSelectFile};
    for (int mode : {0, 1, -1}) {
        SCOPED_TRACE(mode);
        CAutoLoadingDlg dialog(files);
        dialog.m_nMode = mode;
        test::RunWith<CAutoLoadingDlg>(dialog, [mode, &groupControls, &specificControls](CAutoLoadingDlg& d) {
            for (int id : groupControls) EXPECT_EQ(test::Enabled(&d, id), mode != 0) << id;
            for (int id : specificControls) EXPECT_EQ(test::Enabled(&d, id), mode == 0) << id;
            EXPECT_TRUE(test::Enabled(&d, ids::kAutoLoadTopmost));
            EXPECT_TRUE(test::Enabled(&d, ids::kAutoLoadActivate));
            // Switching the mode switches the controls.
            FindControl<QRadioButton>(&d, mode == 0 ? ids::kAutoLoadModeGroup : ids::kAutoLoadModeSpecific)->click();
            EXPECT_EQ(test::Enabled(&d, ids::kAutoLoadFolder), mode == 0);
            EXPECT_EQ(test::Enabled(&d, ids::kAutoLoadSpecificFile), mode != 0);
            // Rejecting closes the dialog so RunWith can return.
            d.reject();
        });
    }
}

// AutoLoading shows the dialog modally, and the WhenModalOpens callback drives it. Data mode 1
// opens with the folder-group radio checked, and afterLoading 0 opens with Move checked. The
// choices made here come back as mode 0 and afterLoading 1.
TEST_F(UnattendedDialogs, AutoLoadingPickersFillTheirFieldsAndOkBringsEverythingBack) {
    QtCommandDialogs commands(nullptr, files);
    AutoLoadingDialogData d;
    d.folder = "/watched/";
    d.mask = "*.prf";
    d.moveToFolder = "/hold/";
    d.specificFile = "/watched/TEST.prf";
    d.mode = 1;
    d.afterLoading = 0;
    d.topmost = true;
    d.openFilter = "Profile Files (*.prf)|*.prf||";
    QPointer<QTimer> watcher = test::WhenModalOpens([&](QWidget* w) {
        EXPECT_EQ(test::Text(w, ids::kAutoLoadFolder), "/watched/");
        EXPECT_TRUE(FindControl<QRadioButton>(w, ids::kAutoLoadModeGroup)->isChecked());
        EXPECT_TRUE(FindControl<QRadioButton>(w, ids::kAutoLoadMove)->isChecked());
        // Typed text survives a browse that is cancelled.
        test::TypeInto(test::Field(w, ids::kAutoLoadMask), "*.TWK");
        // Clearing the answer makes the next browse a cancel, which must leave both the folder and
        // the typed mask as they were.
        folderAnswer.clear();
        test::Click(w, ids::kAutoLoadBrowseFolder);
        EXPECT_EQ(test::Text(w, ids::kAutoLoadFolder), "/watched/");
        EXPECT_EQ(test::Text(w, ids::kAutoLoadMask), "*.TWK");
        folderAnswer = Folder();
        test::Click(w, ids::kAutoLoadBrowseFolder);
        // The move-to picker also gets Folder(), since folderAnswer is still set.
        test::Click(w, ids::kAutoLoadBrowseMoveTo);
        FindControl<QRadioButton>(w, ids::kAutoLoadModeSpecific)->click();
        fileAnswer = Folder() + "/chosen.prf";
        test::Click(w, ids::kAutoLoadSelectFile);
        FindControl<QRadioButton>(w, ids::kAutoLoadDelete)->setChecked(true);
        FindControl<QCheckBox>(w, ids::kAutoLoadActivate)->setChecked(true);
        FindControl<QCheckBox>(w, ids::kAutoLoadTopmost)->setChecked(false);
        test::Click(w, ids::kOk);
    });
    ASSERT_TRUE(commands.AutoLoading(d));
    delete watcher.data();
    // Four requests: the cancelled folder browse, the accepted folder browse, the move-to browse
    // and the file selection. The move-to picker starts at the stored /hold/, and the file picker
    // starts at the stored specific file with the data's filter.
    ASSERT_EQ(calls.size(), 4u);
    EXPECT_EQ(calls[0].caption, "Select folder to auto load from");
    EXPECT_EQ(calls[0].initial, "/watched/");
    EXPECT_EQ(calls[2].caption, "Select folder to move files to");
    EXPECT_EQ(calls[2].initial, "/hold/");
    EXPECT_EQ(calls[3].filter, d.openFilter);
    EXPECT_EQ(calls[3].initial, "/watched/TEST.prf");
    EXPECT_EQ(d.folder, Folder());
    EXPECT_EQ(d.moveToFolder, Folder());
    EXPECT_EQ(d.mask, "*.TWK");
    EXPECT_EQ(d.specificFile, Folder() + "/chosen.prf");
    EXPECT_EQ(d.mode, 0);
    EXPECT_EQ(d.afterLoading, 1);
    EXPECT_TRUE(d.activate);
    EXPECT_FALSE(d.topmost);
}

// The batch path fields are editable, so typed paths count as well as picked ones. Each OK is
// refused, with the dialog left open, while a named folder is missing. The refusals come in turn
// for the export folder still at /profiles/, then a typed source folder, then the folder of the
// results file. OK succeeds once all three exist.
TEST_F(UnattendedDialogs, BatchPathsAreChosenOrTypedAndOkChecksTheFolders) {
    QtCommandDialogs commands(nullptr, files);
    const std::string out = Folder() + "/out";
    std::filesystem::create_directories(out);
    BatchProcessingDialogData d;
    d.sourceFolder = "/profiles/";
    d.exportFolder = "/profiles/";
    d.resultsFile = "Rugolith.csv";
    d.saveImages = true;
    std::vector<std::string> refusals;
    bool openAfterRefusals = false;
    QPointer<QTimer> watcher = test::WhenModalOpens([&](QWidget* w) {
        for (int id : {ids::kBatchSourceFolder, ids::kBatchResultsFile, ids::kBatchExportFolder})
            EXPECT_FALSE(test::Field(w, id)->isReadOnly()) << id;
        EXPECT_TRUE(FindControl<QCheckBox>(w, ids::kBatchSaveImages)->isChecked());
        EXPECT_TRUE(FindControl<QRadioButton>(w, ids::kBatchAllPoints)->isChecked());
        // All points is selected, so the point limit is disabled.
        EXPECT_FALSE(test::Enabled(w, ids::kBatchMaxPoints));
        EXPECT_EQ(test::Text(w, ids::kBatchMaxPoints), "999999");
        folderAnswer = Folder();
        test::Click(w, ids::kBatchSelectSource);
        folderAnswer.clear();
        test::Click(w, ids::kBatchSelectExportFolder);  // cancelled: unchanged
        fileAnswer = Folder() + "/results.csv";
        test::Click(w, ids::kBatchSelectResults);
        FindControl<QCheckBox>(w, ids::kBatchExportRoughness)->setChecked(true);
        FindControl<QCheckBox>(w, ids::kBatchExportOpening)->setChecked(true);
        // "/profiles/" is not there: OK says so and stays; so does a typed folder that is not.
        refusals.push_back(test::AnswerMessage([w] { test::Click(w, ids::kOk); }));
        test::TypeInto(test::Field(w, ids::kBatchSourceFolder), ToQt(Folder() + "/missing"));
        test::TypeInto(test::Field(w, ids::kBatchExportFolder), ToQt(out));
        refusals.push_back(test::AnswerMessage([w] { test::Click(w, ids::kOk); }));
        test::TypeInto(test::Field(w, ids::kBatchResultsFile), ToQt(Folder() + "/none/r.csv"));
        test::TypeInto(test::Field(w, ids::kBatchSourceFolder), ToQt(Folder()));
        refusals.push_back(test::AnswerMessage([w] { test::Click(w, ids::kOk); }));
        // Read after three refusals: the dialog is still shown.
        openAfterRefusals = w->isVisible();
        test::TypeInto(test::Field(w, ids::kBatchResultsFile), ToQt(out + "/typed.csv"));
        test::Click(w, ids::kOk);
    });
    ASSERT_TRUE(commands.BatchProcessing(d));
    delete watcher.data();
    EXPECT_EQ(refusals, (std::vector<std::string>{"The folder of the profile exports does not exist:\n/profiles/",
                                                  "The folder to process does not exist:\n" + Folder() + "/missing",
                                                  "The folder of the results file does not exist:\n" + Folder() + "/none"}));
    EXPECT_TRUE(openAfterRefusals);
    // Both folder browses use one caption. The results picker is the append picker, and it starts
    // at the stored results file name.
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0].caption, "Select the folder containing the profiles.");
    EXPECT_EQ(calls[0].initial, "/profiles/");
    EXPECT_EQ(calls[1].caption, "Select the folder containing the profiles.");
    EXPECT_EQ(calls[2].filter, kParameterFileFilter);
    EXPECT_EQ(calls[2].suffix, "csv");
    EXPECT_EQ(calls[2].initial, "Rugolith.csv");
    // The typed paths are the ones the run gets.
    EXPECT_EQ(d.sourceFolder, Folder());
    EXPECT_EQ(d.exportFolder, out);
    EXPECT_EQ(d.resultsFile, out + "/typed.csv");
    EXPECT_TRUE(d.exportRoughness && d.exportOpening);
    // Only the two checked export kinds are set; reduce stays 0 because all points was left
    // selected.
    EXPECT_FALSE(d.exportPrimary || d.exportDirect || d.exportClosing || d.exportWaviness || d.exportFormSuppressed);
    EXPECT_EQ(d.reduce, 0);
}

// With the stored limit at 999999 and neither radio checked, the limit field starts disabled.
// Choosing the reduced radio enables it, gives it the keyboard and selects its text so that typing
// replaces it. 0 is refused with a range message, and 2500 is accepted, setting m_nReduce to 1.
TEST_F(UnattendedDialogs, BatchPointLimitIsEnabledFocusedAndCheckedOnlyWhenReduced) {
    CBatchProcessingDlg dialog(files);
    dialog.m_nMaxPoints = 999999;
    dialog.m_strSourceFolder = Folder();
    dialog.m_strResultsFile = "results.csv";
    std::string refused;
    const bool ok = test::RunWith<CBatchProcessingDlg>(dialog, [&refused](CBatchProcessingDlg& d) {
        EXPECT_FALSE(FindControl<QRadioButton>(&d, ids::kBatchAllPoints)->isChecked());
        EXPECT_FALSE(FindControl<QRadioButton>(&d, ids::kBatchReducedPoints)->isChecked());
        EXPECT_FALSE(test::Enabled(&d, ids::kBatchMaxPoints));
        FindControl<QRadioButton>(&d, ids::kBatchReducedPoints)->click();
        QLineEdit* limit = test::Field(&d, ids::kBatchMaxPoints);
        EXPECT_TRUE(limit->isEnabled());
        EXPECT_EQ(d.focusWidget(), limit) << "the limit takes the keyboard once the dialog is active";
        EXPECT_EQ(limit->selectedText(), "999999");
        test::TypeInto(limit, "0");
        refused = test::AnswerMessage([&d] { test::Click(&d, ids::kOk); });
        EXPECT_TRUE(d.isVisible()) << "a limit that divides nothing keeps the dialog open";
        test::TypeInto(limit, "2500");
        test::Click(&d, ids::kOk);
    });
    ASSERT_TRUE(ok);
    EXPECT_EQ(refused, "Please enter an integer between 1 and 999999.");
    EXPECT_EQ(dialog.m_nReduce, 1);
    EXPECT_EQ(dialog.m_nMaxPoints, 2500);
}

// ExistingResultsFile asks about a file that is already there through the parameter export dialog,
// found by its numeric object name. It shows the path, makes Append the default button, and
// returns the answer matching the button clicked.
TEST_F(UnattendedDialogs, AnExistingResultsFileIsAppendedDeletedOrLeft) {
    QtCommandDialogs commands(nullptr, files);
    struct Case { int button; ExistingResults answer; };
    for (const Case& c : {Case{ids::kAppend, ExistingResults::Append}, Case{ids::kDelete, ExistingResults::Delete},
                          Case{ids::kCancel, ExistingResults::Cancel}}) {
        std::string shownFile;
        QPointer<QTimer> watcher = test::WhenModalOpens([&](QWidget* w) {
            EXPECT_EQ(w->objectName().toInt(), ids::kParameterExportDialog);
            // The check guards against a missing field: shownFile then stays empty and fails the
            // comparison after the dialog instead of crashing here.
            if (auto* file = FindControl<QLineEdit>(w, ids::kParameterExportFile)) shownFile = FromQt(file->text());
            auto* append = FindControl<QPushButton>(w, ids::kAppend);
            EXPECT_TRUE(append && append->isDefault());
            test::Click(w, c.button);
        });
        EXPECT_EQ(commands.ExistingResultsFile("/r/results.csv"), c.answer);
        // The watcher is deleted before the next case installs its own.
        delete watcher.data();
        EXPECT_EQ(shownFile, "/r/results.csv");
    }
}

} // namespace
} // namespace rg
