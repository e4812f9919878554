#include "app/RugolithApp.h"
#include "app/RugolithView.h"
#include "platform/core/FileIO.h"
#include "resources/CommandIds.h"
#include "tests/app/AppTestSupport.h"
#include "tests/dialogs/DialogTestSupport.h"

#include <QApplication>
#include <QDir>
#include <QMessageBox>
#include <gtest/gtest.h>

namespace rg {
namespace {

class AppStartTest : public test::QtTest {
protected:
    std::unique_ptr<CRugolithApp> Start(const std::string& commandLine) {
        folder = test::MakePrivateDir(dir);
        return test::StartApp(commandLine, folder);
    }
    QTemporaryDir dir;
    std::filesystem::path folder;
};

TEST_F(AppStartTest, OnePieceOpensTheExampleAndShowsIt) {
    const std::string example = std::string(RUGOLITH_EXAMPLES) + "/Example.twk";
    auto app = Start("\"" + example + "\"");
    CRugolithDoc& doc = app->Document();
    EXPECT_TRUE(std::filesystem::exists(folder / "Rugolith.ini"));  // the first activation wrote it
    ASSERT_TRUE(doc.DataLoaded);
    EXPECT_EQ(doc.FileName, "Example.twk");
    EXPECT_EQ(doc.PointCount, 16000);
    EXPECT_FALSE(app->Checker()->HoldsStartupLock());
    EXPECT_FALSE(app->Checker()->IsRegistered());  // an interactive instance never registers
    CMainFrame* frame = app->MainFrame();
    ASSERT_NE(frame, nullptr);
    EXPECT_TRUE(frame->isVisible());
    EXPECT_EQ(frame->windowTitle(), QStringLiteral("Example.twk - Rugolith"));
    frame->resize(1280, 860);
    QCoreApplication::processEvents();
    frame->CreateSplitterLayout();  // wanted sizes for this window size
    QCoreApplication::processEvents();
    ASSERT_NE(frame->ProfileView(), nullptr);
    EXPECT_DOUBLE_EQ(frame->ProfileView()->Graph().xMaximum, doc.DisplayXMaxMM);
    EXPECT_TRUE(frame->QueryCommand(ids::kFileClose).enabled);

    // The picture a person can look at.
    const QImage shot = frame->grab().toImage();
    const QString screens = QStringLiteral(RUGOLITH_BUILD_DIR "/screens");
    QDir().mkpath(screens);
    ASSERT_TRUE(shot.save(screens + "/main-window.png"));
    int dark = 0;
    for (int y = 0; y < shot.height(); y += 3)
        for (int x = 0; x < shot.width(); x += 3)
            if (qGray(shot.pixel(x, y)) < 100) ++dark;
    EXPECT_GT(dark, 500);  // not blank

    // The same path loads again; Close empties the document and disables itself.
    doc.PointCount = 1;
    ASSERT_NE(app->OpenDataFile(example, true), nullptr);
    EXPECT_EQ(doc.PointCount, 16000);
    frame->ExecuteCommand(ids::kFileClose);
    EXPECT_FALSE(doc.DataLoaded);
    EXPECT_FALSE(frame->QueryCommand(ids::kFileClose).enabled);
    frame->hide();
}

TEST_F(AppStartTest, TwoQuotedArgumentsStartEmptyAndAnUnreadableFileKeepsRunning) {
    auto app = Start("\"a.prf\" \"b.prf\"");
    EXPECT_FALSE(app->Document().DataLoaded);
    app->MainFrame()->hide();
    // A file that cannot be read says so, in a box, and the program goes on.
    std::string said;
    auto box = test::WhenModalOfTypeOpens<QMessageBox>([&said](QMessageBox* m) {
        said = m->text().toStdString();
        m->accept();
    });
    auto second = Start("\"/nonexistent/file.prf\"");
    delete box.data();
    EXPECT_FALSE(second->Document().DataLoaded);
    EXPECT_EQ(said, UnreadFileMessage("/nonexistent/file.prf", kNoSuchFileText));
    second->MainFrame()->hide();
}

TEST_F(AppStartTest, FileOpenUsesTheOpenFilterAndAsksForTheRecord) {
    auto app = Start("");
    std::string filterSeen;
    const std::string example = std::string(RUGOLITH_EXAMPLES) + "/Example.twk";
    app->Document().RecordIndex = 3;
    FileDialogs dialogs = app->MainFrame()->Dialogs();
    dialogs.openFile = [&](QWidget*, const QString&, const std::string& filter, const std::string&) {
        filterSeen = filter;
        return example;
    };
    app->MainFrame()->SetDialogs(dialogs);
    app->MainFrame()->ExecuteCommand(ids::kFileOpen);
    EXPECT_EQ(app->Document().RecordIndex, -1);
    EXPECT_TRUE(app->Document().DataLoaded);
    EXPECT_EQ(filterSeen, app->Document().OpenFileFilter);
    EXPECT_NE(filterSeen.find("*.twk"), std::string::npos);
    app->MainFrame()->hide();
}

// A job instance that finds no usable runtime folder cannot register and cannot take the
// start-up lock: it runs its own job and ends, instead of waiting for a lock it can never have.
TEST_F(AppStartTest, AJobInstanceWithoutARuntimeFolderEndsAfterItsJob) {
    folder = test::MakePrivateDir(dir);
    const std::filesystem::path notAFolder = folder / "run";
    ASSERT_TRUE(WriteFileAtomically(notAFolder, "a file where the runtime folder should be"));
    const std::filesystem::path examples(RUGOLITH_EXAMPLES);
    struct Case {
        std::string data;
        int exitCode;
    };
    for (const Case& c : {Case{(examples / "Example.twk").string(), 0}, Case{(folder / "missing.twk").string(), 1}}) {
        SCOPED_TRACE(c.data);
        const std::string line = "\"" + (examples / "ExampleJob.ini").string() + "\" \"" + c.data + "\" \"" +
                                 (folder / "out").string() + "\"";
        const int ended = test::RunJobOnlyStart(line, notAFolder, folder, folder, [](CRugolithApp& app) {
            EXPECT_FALSE(app.Checker()->IsRegistered());
        });
        EXPECT_EQ(ended, c.exitCode);
    }
}

// A job instance on a machine without any display can never show its window: its job writes the
// same results, but it builds no frame and no widget at all, and no closing analysis computes what
// only the views would show (the spectrum). With a display the frame shows minimised and the
// views are brought up to date.
TEST_F(AppStartTest, AJobWithoutADisplayBuildsNoWidgetAndSkipsTheAnalysisForTheViews) {
    folder = test::MakePrivateDir(dir);
    const std::filesystem::path examples(RUGOLITH_EXAMPLES);
    for (const bool withoutDisplay : {false, true}) {
        SCOPED_TRACE(withoutDisplay ? "without a display" : "with a display");
        const std::filesystem::path out = folder / (withoutDisplay ? "out-hidden" : "out-shown");
        const std::string line = "\"" + (examples / "ExampleJob.ini").string() + "\" \"" +
                                 (examples / "Example.twk").string() + "\" \"" + out.string() + "\"";
        const qsizetype widgetsBefore = QApplication::allWidgets().size();
        qsizetype widgetsMade = 0;
        bool everShown = false;
        const int ended = test::RunJobOnlyStart(
                line, folder / "run", folder, folder, {},
                [&](CRugolithApp& app) {
                    EXPECT_EQ(app.MainFrame() == nullptr, withoutDisplay);
                    everShown = app.MainFrame() && app.MainFrame()->isVisible();
                    widgetsMade = QApplication::allWidgets().size() - widgetsBefore;
                    EXPECT_EQ(app.Document().SpectrumValid, !withoutDisplay);
                    EXPECT_TRUE(app.Document().DataLoaded);
                },
                [&](AppOptions& options) { options.withoutDisplay = withoutDisplay; });
        EXPECT_EQ(ended, 0);
        EXPECT_EQ(everShown, !withoutDisplay);
        EXPECT_EQ(widgetsMade == 0, withoutDisplay);
        EXPECT_TRUE(std::filesystem::exists(out / "RESULTS.Ee"));
        std::string status;
        EXPECT_TRUE(ReadFileBytes(folder / "RugolithCommandLine-Status.txt", status));
        EXPECT_EQ(status, "File processed.  Results written.");
    }
}

} // namespace
} // namespace rg
