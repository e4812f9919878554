// Saving and exporting as a user does it: the items of the File menu's submenus, their dialogs
// answered on screen, and the files that result.
#include "app/MainFrame.h"
#include "app/RugolithApp.h"
#include "dialogs/DialogKit.h"
#include "resources/CommandIds.h"
#include "resources/DialogIds.h"
#include "resources/ExportDialogIds.h"
#include "tests/app/AppTestSupport.h"

#include <QAbstractButton>
#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <gtest/gtest.h>

#include <filesystem>

namespace rg {
namespace {

// Each test starts the program with Example.twk and a settings file in a private folder. The save
// dialog is replaced: it records the filter it was given and answers with the file named by answer
// in that folder, or with an empty string when answer is empty.
class ExportMenuTest : public test::QtTest {
protected:
    void SetUp() override {
        folder = test::MakePrivateDir(dir);
        AppOptions options;
        options.frame.defaultSettingsPath = folder / "Rugolith.ini";
        options.frame.dialogs.saveFile = [this](QWidget*, const QString&, const std::string& filter,
                                                const std::string&, const QString&) {
            filters.push_back(filter);
            return answer.empty() ? std::string() : (folder / answer).string();
        };
        app = std::make_unique<CRugolithApp>(
            PrepareStart("\"" + std::string(RUGOLITH_EXAMPLES) + "/Example.twk\"", folder / "run"), options);
        // RefreshCommandStates runs after the load so that the menu items' enabled states match
        // the loaded document before any test checks isEnabled.
        ASSERT_TRUE(app->InitInstance());
        ASSERT_TRUE(app->Document().DataLoaded);
        app->MainFrame()->RefreshCommandStates();
    }
    void TearDown() override {
        app->MainFrame()->hide();
        app.reset();
        QtTest::TearDown();
    }
    // The item of the menu bar's File menu, in the submenu of that title ("" for the menu itself).
    QAction* FileItem(const QString& submenu, int id) const {
        // The top-level title must be exactly "&File", with its mnemonic. A submenu title must
        // match its text exactly, and when several match, the last one wins. Items are found by an
        // objectName that holds the decimal command id, and the search gives null when nothing
        // matches.
        for (QAction* top : app->MainFrame()->menuBar()->actions()) {
            if (top->text() != QStringLiteral("&File")) continue;
            QMenu* menu = top->menu();
            if (!submenu.isEmpty()) {
                menu = nullptr;
                for (QAction* a : top->menu()->actions())
                    if (a->menu() && a->text() == submenu) menu = a->menu();
            }
            // A File menu without the named submenu returns null at once; no later "&File" entry
            // is searched.
            if (!menu) return nullptr;
            for (QAction* a : menu->actions())
                if (a->objectName() == QString::number(id)) return a;
        }
        return nullptr;
    }
    // Triggers the item; the first modal dialog that opens gets the button with that id clicked.
    void Trigger(QAction* item, int button) {
        ASSERT_NE(item, nullptr);
        ASSERT_TRUE(item->isEnabled());
        // The watcher clicks the button with that id in a modal dialog that opens while the item
        // runs; with no such button, the dialog is left open.
        QPointer<QTimer> watcher = test::WhenModalOpens([button](QWidget* dialog) {
            if (auto* b = FindControl<QAbstractButton>(dialog, button)) b->click();
        });
        item->trigger();
        // If the watcher has already gone, QPointer yields null, and deleting null does nothing.
        delete watcher.data();
    }
    bool Exists(const std::string& name) const { return std::filesystem::exists(folder / name); }

    QTemporaryDir dir;
    std::filesystem::path folder;
    std::unique_ptr<CRugolithApp> app;
    std::string answer;
    std::vector<std::string> filters;
};

TEST_F(ExportMenuTest, SaveFromTheFileMenuWritesTheChosenFormat) {
    answer = "copy.sdf";
    QAction* save = FileItem(QString(), ids::kFileSave);
    ASSERT_NE(save, nullptr);
    EXPECT_EQ(save->shortcut(), QKeySequence(QStringLiteral("Ctrl+S")));
    // Saving to an .sdf name is triggered without a watcher, so no modal dialog is expected on
    // this path.
    save->trigger();
    EXPECT_TRUE(Exists("copy.sdf"));
    EXPECT_EQ(app->Document().FilePath, (folder / "copy.sdf").string());
}

TEST_F(ExportMenuTest, ProfileExportsAskForThePointLimitOnScreen) {
    answer = "rough.csv";
    Trigger(FileItem(QStringLiteral("Export Pro&files"), ids::kExportRoughnessProfile), ids::kOk);
    EXPECT_TRUE(Exists("rough.csv"));
    answer = "wave.csv";
    // The save dialog still answers wave.csv, but Cancel in the point-limit dialog must leave no
    // file behind.
    Trigger(FileItem(QStringLiteral("Export Pro&files"), ids::kExportWavinessProfile), ids::kCancel);
    EXPECT_FALSE(Exists("wave.csv"));
    // Both exports reached the save dialog, one filter each, and the second's filter must offer
    // the MOD format.
    ASSERT_EQ(filters.size(), 2u);
    EXPECT_NE(filters[1].find("VXF MOD File (*.mod)"), std::string::npos);
}

TEST_F(ExportMenuTest, CurveExportsAndTheParameterRowsComeFromTheirSubmenus) {
    const int curves[] = {ids::kExportPrimaryAdf, ids::kExportPrimaryBrc, ids::kExportRoughnessAdf,
                          ids::kExportRoughnessBrc, ids::kExportRoughnessProbability, ids::kExportSpectrum};
    for (int id : curves) {
        SCOPED_TRACE(id);
        // Each curve is written to a file named after its command id, for example an id of 42
        // gives "42.csv".
        answer = std::to_string(id) + ".csv";
        QAction* item = FileItem(QStringLiteral("Export C&urves"), id);
        ASSERT_NE(item, nullptr);
        item->trigger();
        EXPECT_TRUE(Exists(answer));
    }
    QAction* rows = FileItem(QStringLiteral("Export &Parameters"), ids::kExportParameters);
    ASSERT_NE(rows, nullptr);
    EXPECT_EQ(rows->shortcut(), QKeySequence(QStringLiteral("Ctrl+E")));
    // Export Parameters writes to the document's ParameterFile, not to the dialog's answer, which
    // still names the last curve file.
    app->Document().ParameterFile = (folder / "rows.csv").string();
    rows->trigger();
    EXPECT_TRUE(Exists("rows.csv"));
    EXPECT_NE(FileItem(QStringLiteral("Export &Parameters"), ids::kExportParametersAs), nullptr);
    // Without an asphere removal the residual export stays grey.
    QAction* residuals = FileItem(QStringLiteral("Export Pro&files"), ids::kExportAsphereResiduals);
    ASSERT_NE(residuals, nullptr);
    // States are refreshed again so that the residual item's grey reflects the document as it is
    // now.
    app->MainFrame()->RefreshCommandStates();
    EXPECT_FALSE(residuals->isEnabled());
}

} // namespace
} // namespace rg
