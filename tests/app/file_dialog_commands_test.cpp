// The file commands with the program's real file dialogs and message boxes: a file no reader
// takes says so, the dialogs start where the last profile was, and Save proposes and asks about
// the file it writes.
#include "app/MainFrame.h"
#include "app/RugolithApp.h"
#include "output/ProfileFileWriters.h"
#include "resources/CommandIds.h"
#include "tests/app/AppTestSupport.h"
#include "tests/dialogs/DialogTestSupport.h"
#include "tests/support/TextFiles.h"

#include <QComboBox>
#include <QFileDialog>
#include <QMessageBox>
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

namespace rg {
namespace {

namespace fs = std::filesystem;

// What the file dialog showed when it opened.
struct Seen {
    std::string folder;  // the folder it lists
    std::string name;    // the name in its file name field
    std::string filter;  // the filter chosen
};

Seen Look(QFileDialog* d) {
    Seen seen{FromQt(d->directory().absolutePath()), {}, FromQt(d->selectedNameFilter())};
    if (auto* edit = d->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))) seen.name = FromQt(edit->text());
    return seen;
}

class FileDialogCommandsTest : public test::StartedAppTest {
protected:
    void SetUp() override {
        StartedAppTest::SetUp();
        profiles = folder / "profiles";
        fs::create_directories(profiles);
    }
    // Runs the command; the file dialog it opens is looked at, then given the path (empty:
    // cancelled) or handled by the action.
    Seen Run(int command, const std::function<void(QFileDialog*)>& act) {
        Seen seen;
        auto watcher = test::WhenModalOfTypeOpens<QFileDialog>([&](QFileDialog* d) {
            seen = Look(d);
            act(d);
        });
        frame->ExecuteCommand(command);
        delete watcher.data();
        return seen;
    }
    static std::function<void(QFileDialog*)> Choose(const fs::path& path) {
        return [path](QFileDialog* d) {
            d->selectFile(QString::fromStdString(path.string()));
            static_cast<QDialog*>(d)->accept();
        };
    }
    static void Cancel(QFileDialog* d) { d->reject(); }

    fs::path profiles;
};

TEST_F(FileDialogCommandsTest, AFileNoReaderTakesIsNamedInAMessageAndTheNextOpenStartsBesideIt) {
    const fs::path csv = profiles / "ground_R.csv";
    test::WriteText(csv, "x_mm,z_um\n0.000,1.5\n0.001,1.7\n0.002,1.4\n0.003,1.6\n");
    test::BoxAnswerer boxes(QMessageBox::Ok);
    Run(ids::kFileOpen, Choose(csv));
    EXPECT_FALSE(app->Document().DataLoaded);
    EXPECT_EQ(boxes.texts, std::vector<std::string>{UnreadFileMessage(csv.string())});

    const Seen next = Run(ids::kFileOpen, Cancel);
    EXPECT_EQ(next.folder, profiles.string());
}

TEST_F(FileDialogCommandsTest, DialogsStartBesideTheLastProfileAlsoAfterClose) {
    const fs::path example = profiles / "Example.twk";
    test::WriteText(example, test::ReadText(std::string(RUGOLITH_EXAMPLES) + "/Example.twk"));
    ASSERT_NE(app->OpenDataFile(example.string(), true), nullptr);
    // A default export name names no folder: the dialog opens beside the profile, with the name.
    const Seen spectrum = Run(ids::kExportSpectrum, Cancel);
    EXPECT_EQ(spectrum.folder, profiles.string());
    EXPECT_EQ(spectrum.name, "Spectrum.csv");
    frame->ExecuteCommand(ids::kFileClose);
    ASSERT_TRUE(app->Document().FilePath.empty());
    EXPECT_EQ(Run(ids::kFileOpen, Cancel).folder, profiles.string());
}

TEST_F(FileDialogCommandsTest, SaveProposesTheFileItWritesAndAsksOnlyAboutThatFile) {
    CRugolithDoc& doc = app->Document();
    test::UseSyntheticProfile(doc, 400, 1.0, [](int i) { return test::Sine(i, 1.0, 50.0); });
    const fs::path loaded = profiles / "ground_R.csv";
    test::WriteText(loaded, "the measurement\n");
    ASSERT_NE(app->OpenDataFile(loaded.string(), true), nullptr);
    const fs::path own = profiles / "ground_R.twk";
    test::WriteText(own, "an older profile\n");

    // Save under the own format: the name shown is the one written, and the one question is
    // about it. No leaves both files alone.
    {
        test::BoxAnswerer boxes(QMessageBox::No);
        const Seen save = Run(ids::kFileSave, [](QFileDialog* d) { static_cast<QDialog*>(d)->accept(); });
        EXPECT_EQ(save.folder, profiles.string());
        EXPECT_EQ(save.name, "ground_R.twk");
        EXPECT_EQ(save.filter, "Tarn Files (*.twk)");
        EXPECT_EQ(boxes.texts, std::vector<std::string>{own.string() + " already exists.\nDo you want to replace it?"});
    }
    EXPECT_EQ(test::ReadText(own), "an older profile\n");
    EXPECT_EQ(test::ReadText(loaded), "the measurement\n");

    // Another format picked in the dialog: the name follows it, and a new file asks nothing.
    {
        test::BoxAnswerer boxes(QMessageBox::No);
        Run(ids::kFileSave, [](QFileDialog* d) {
            auto* types = d->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
            ASSERT_NE(types, nullptr);
            types->setCurrentIndex(1);
            emit types->activated(1);
            EXPECT_EQ(Look(d).name, "ground_R.sdf");
            static_cast<QDialog*>(d)->accept();
        });
        EXPECT_TRUE(boxes.texts.empty());
    }
    EXPECT_EQ(test::ReadText(profiles / "ground_R.sdf").rfind("aNIST-1.0\n", 0), 0u);
    EXPECT_EQ(doc.FilePath, (profiles / "ground_R.sdf").string());

    // Proposed again under its own format (SDF now), and Yes replaces the file named.
    {
        test::BoxAnswerer boxes(QMessageBox::Yes);
        const Seen again = Run(ids::kFileSave, [](QFileDialog* d) { static_cast<QDialog*>(d)->accept(); });
        EXPECT_EQ(again.name, "ground_R.sdf");
        EXPECT_EQ(again.filter, "Standard Data Format Files (*.sdf)");
        EXPECT_EQ(boxes.texts.size(), 1u);
    }
    EXPECT_EQ(test::ReadText(own), "an older profile\n");
}

} // namespace
} // namespace rg
