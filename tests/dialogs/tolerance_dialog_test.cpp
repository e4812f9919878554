/*
 * Drives the tolerance dialog through test::RunWith: the caller fills the dialog's public members,
 * the callback inspects and clicks its controls while the dialog is shown, and the result is read
 * back from m_edit once it closes. The radio buttons enable only the limits their type uses. A
 * limit that is not a number keeps the dialog open with a message. Cancel, whether clicked
 * directly or reached through EditTolerance, leaves the edit as it was.
 */
#include "dialogs/ToleranceDlg.h"

#include "tests/dialogs/DialogTestSupport.h"

#include <QCheckBox>
#include <QLabel>

namespace rg {
namespace {

using namespace tolerance_ids;

class ToleranceDialogTest : public test::QtTest {};

TEST_F(ToleranceDialogTest, TheTypeEnablesItsLimitsAndKeepsTheirValues) {
    CToleranceDlg dialog;
    dialog.m_strName = "Ra";
    dialog.m_edit = {kUpperAndLower, 0.1, 0.8, true};
    dialog.m_strUpperUnit = dialog.m_strLowerUnit = "µm";
    const bool ok = test::RunWith<CToleranceDlg>(dialog, [](CToleranceDlg& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Parameter Tolerance"));
        EXPECT_EQ(test::Text(&d, kName), "Ra");
        EXPECT_EQ(test::Text(&d, kUpper), "0.8");
        EXPECT_EQ(test::Text(&d, kLower), "0.1");
        EXPECT_EQ(FindControl<QLabel>(&d, kUpperUnit)->text(), QStringLiteral("µm"));
        EXPECT_TRUE(FindControl<QCheckBox>(&d, kHighlight)->isChecked());
        EXPECT_TRUE(test::Enabled(&d, kUpper) && test::Enabled(&d, kLower));
        test::Click(&d, kNoToleranceRadio);
        EXPECT_FALSE(test::Enabled(&d, kUpper) || test::Enabled(&d, kLower));
        test::Click(&d, kUpperOnlyRadio);
        EXPECT_TRUE(test::Enabled(&d, kUpper));
        EXPECT_FALSE(test::Enabled(&d, kLower));
        // A disabled limit keeps its text, so it is still returned as 0.1 after OK.
        EXPECT_EQ(test::Text(&d, kLower), "0.1");
        FindControl<QCheckBox>(&d, kHighlight)->setChecked(false);
        // Control id 1 is OK; id 2, used below, is Cancel.
        test::Click(&d, 1);
    });
    ASSERT_TRUE(ok);
    EXPECT_EQ(dialog.m_edit.type, kUpperLimitOnly);
    EXPECT_DOUBLE_EQ(dialog.m_edit.lower, 0.1);
    EXPECT_DOUBLE_EQ(dialog.m_edit.upper, 0.8);
    EXPECT_FALSE(dialog.m_edit.highlight);
}

TEST_F(ToleranceDialogTest, ALimitThatIsNoNumberKeepsTheDialogOpenAndCancelKeepsTheEdit) {
    ToleranceEdit edit{kUpperLimitOnly, 0.0, 3.0, false};
    CToleranceDlg dialog;
    dialog.m_edit = edit;
    bool stayedOpen = false;
    std::string message;
    test::RunWith<CToleranceDlg>(dialog, [&](CToleranceDlg& d) {
        // The comma means the text is not a number, so OK shows kEnterNumberText instead of
        // closing the dialog.
        test::TypeInto(test::Field(&d, kUpper), QStringLiteral("3,5.0"));
        message = test::AnswerMessage([&] { test::Click(&d, 1); });
        stayedOpen = d.isVisible();
        test::Click(&d, 2);
    });
    EXPECT_EQ(message, kEnterNumberText);
    EXPECT_TRUE(stayedOpen);
    EXPECT_EQ(dialog.m_edit.upper, 3.0);

    // The opener's form: false on Cancel, the edit untouched.
    QPointer<QTimer> watcher = test::WhenModalOpens([](QWidget* modal) { test::Click(modal, 2); });
    EXPECT_FALSE(EditTolerance(nullptr, "Rz", "µm", edit));
    // Deleting through the QPointer does nothing if the timer is already gone, since data() is
    // then null.
    delete watcher.data();
    EXPECT_EQ(edit.upper, 3.0);
}

} // namespace
} // namespace rg
