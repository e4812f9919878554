/*
 * Tests the profile pick dialog in two parts: the helper that turns dialog units into pixels for
 * the list's tab stops, and the list dialog driven through QtImporterDialogs::PickProfile. The
 * entries are shown sorted by their text, while the preselected index and the returned entry refer
 * to the caller's unsorted vector. OK and a double click give back the chosen entry's text. Cancel
 * or reject gives nothing, and the raw CProfilePickDlg then returns ids::kCancel with an empty
 * m_strSelection.
 */
#include "dialogs/ProfilePickDlg.h"

#include "dialogs/DialogKit.h"
#include "dialogs/QtImporterDialogs.h"
#include "platform/core/ScriptedHost.h"
#include "resources/DialogIds.h"
#include "resources/ProfilePickIds.h"
#include "tests/platform_qt/QtTestSupport.h"

#include <QListWidget>
#include <QPushButton>
#include <QTest>

namespace rg {
namespace {

class ProfilePickDialog : public test::QtTest {
protected:
    // Deliberately unsorted. Sorted by text, " 1:" and " 2:" come before "10:" because a space
    // sorts before "1".
    const std::vector<std::string> entries = {" 2: \tsecond \tB ", " 1: \tfirst \tA ", "10: \ttenth \tJ "};
    ScriptedHost host;
    QtImporterDialogs dialogs{host, nullptr};
};

TEST(ProfilePickLayout, TabStopsInDialogUnits) {
    EXPECT_EQ(DialogUnitsToPixels(20, 8.0), 40);
    EXPECT_EQ(DialogUnitsToPixels(250, 6.5), 406);
    // Zero dialog units give zero pixels; fractional products come back as whole pixels.
    EXPECT_EQ(DialogUnitsToPixels(0, 7.0), 0);
}

TEST_F(ProfilePickDialog, ListsEntriesSortedAndOkReturnsTheSelectedText) {
    QStringList shown;
    QString caption;
    int selectedRow = -1;
    test::WhenModalOpens([&](QWidget* modal) {
        caption = modal->windowTitle();
        EXPECT_EQ(modal->objectName(), QString::number(ids::kProfilePickDialog));
        auto* list = FindControl<QListWidget>(modal, ids::kProfilePickList);
        ASSERT_NE(list, nullptr);
        for (int i = 0; i < list->count(); ++i) shown << list->item(i)->text();
        selectedRow = list->currentRow();
        EXPECT_FALSE(list->grab().isNull());  // the entries draw at their tab stops
        FindControl<QPushButton>(modal, ids::kOk)->click();
    });
    // Preselects entries[2], "10:", which sorting places in the last row.
    const auto chosen = dialogs.PickProfile(entries, 2);
    EXPECT_EQ(caption, "Ventaro 6/10 Profile Selection");
    EXPECT_EQ(shown, (QStringList{" 1: \tfirst \tA ", " 2: \tsecond \tB ", "10: \ttenth \tJ "}));
    EXPECT_EQ(selectedRow, 2);  // the preselected entry, wherever sorting put it
    ASSERT_TRUE(chosen);
    EXPECT_EQ(*chosen, entries[2]);
    EXPECT_TRUE(host.choices.empty());  // asked by the dialog, not through the host
}

TEST_F(ProfilePickDialog, DoubleClickActsAsOk) {
    test::WhenModalOpens([&](QWidget* modal) {
        auto* list = FindControl<QListWidget>(modal, ids::kProfilePickList);
        ASSERT_NE(list, nullptr);
        QListWidgetItem* item = list->item(1);
        const QPoint at = list->visualItemRect(item).center();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
    });
    // Row 1 after sorting holds " 2:", which is entries[0].
    const auto chosen = dialogs.PickProfile(entries, 0);
    ASSERT_TRUE(chosen);
    EXPECT_EQ(*chosen, entries[0]);  // " 2: …" sorts second
}

TEST_F(ProfilePickDialog, CancelChoosesNothing) {
    test::WhenModalOpens([&](QWidget* modal) { FindControl<QPushButton>(modal, ids::kCancel)->click(); });
    EXPECT_FALSE(dialogs.PickProfile(entries, 1));

    CProfilePickDlg dialog;
    // Rejecting the dialog directly has the same effect as pressing Cancel.
    test::WhenModalOpens([&](QWidget* modal) { static_cast<QDialog*>(modal)->reject(); });
    EXPECT_EQ(dialog.PickProfile(entries, 0), ids::kCancel);
    EXPECT_TRUE(dialog.m_strSelection.empty());
}

} // namespace
} // namespace rg
