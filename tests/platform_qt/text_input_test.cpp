/*
 * Drives the text-input dialog through Qt tests. TypeAndPress arms a hook with
 * test::WhenModalOpens before DoModal runs. Once the dialog is open, the hook records its title,
 * prompt and initial edit text into a Seen, replaces the edit text and clicks the chosen button.
 * Child widgets are found by object names that are the decimal text of dialog ids, and a widget
 * that is not found is skipped rather than failing. Each test then checks DoModal's return id and
 * what the dialog wrote back into m_strValue.
 */
#include "platform/qt/TextInputDlg.h"

#include "resources/DialogIds.h"
#include "QtTestSupport.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace rg {
namespace {

// Filled inside the modal hook and read after DoModal returns; the hook holds it by reference, so
// it must outlive the DoModal call.
struct Seen {
    QString title, prompt, value;
};

// Types into the edit of the open prompt and presses the button with the given id.
void TypeAndPress(Seen& seen, const QString& typed, int button) {
    // Must be armed before DoModal, which blocks until the hook presses a button; typed and button
    // are captured by value because this function returns long before the hook runs.
    test::WhenModalOpens([&seen, typed, button](QWidget* dialog) {
        auto* edit = dialog->findChild<QLineEdit*>(QString::number(ids::kTextInputValue));
        auto* prompt = dialog->findChild<QLabel*>(QString::number(ids::kTextInputPrompt));
        auto* press = dialog->findChild<QPushButton*>(QString::number(button));
        seen.title = dialog->windowTitle();
        if (prompt) seen.prompt = prompt->text();
        if (edit) {
            seen.value = edit->text();
            // Clearing first makes the typed text replace the initial value instead of being
            // appended to it.
            edit->clear();
            QTest::keyClicks(edit, typed);
        }
        if (press) QTest::mouseClick(press, Qt::LeftButton);
    });
}

class TextInput : public test::QtTest {
protected:
};

TEST_F(TextInput, OkReturnsTheEditedText) {
    CTextInputDlg dlg;
    dlg.m_strPrompt = "Enter the closing filter ball radius (mm):";
    dlg.m_strValue = "2.5000";
    Seen seen;
    TypeAndPress(seen, "0.8000", ids::kOk);
    EXPECT_EQ(dlg.DoModal(), ids::kOk);
    EXPECT_EQ(dlg.m_strValue, "0.8000");
    EXPECT_EQ(seen.title, "Rugolith");
    EXPECT_EQ(seen.prompt, "Enter the closing filter ball radius (mm):");
    EXPECT_EQ(seen.value, "2.5000");
}

TEST_F(TextInput, CancelLeavesTheValueAndAnEmptyValueShowsAnEmptyEdit) {
    CTextInputDlg dlg;
    dlg.m_strPrompt = "Company name";
    Seen seen;
    // Preset so that the empty result below proves the hook read an empty edit instead of leaving
    // the field untouched.
    seen.value = "not read";
    TypeAndPress(seen, "typed but cancelled", ids::kCancel);
    EXPECT_EQ(dlg.DoModal(), ids::kCancel);
    EXPECT_EQ(seen.value, "");
    EXPECT_EQ(dlg.m_strValue, "");
}

TEST_F(TextInput, TextIsPassedThroughUnchecked) {
    CTextInputDlg dlg;
    dlg.m_strValue = "1.0";
    Seen seen;
    TypeAndPress(seen, "\u00B5m <b>x</b>", ids::kOk);
    EXPECT_EQ(dlg.DoModal(), ids::kOk);
    EXPECT_EQ(dlg.m_strValue, "\u00B5m <b>x</b>");  // the caller converts (and validates)
}

} // namespace
} // namespace rg
