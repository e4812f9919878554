#pragma once
// Reaching the controls of the form, filter, asphere and free-form dialogs by id, typing into
// them as a user does, and answering the message boxes they raise.
#include "dialogs/DialogKit.h"
#include "resources/DialogIds.h"
#include "tests/dialogs/DialogTestSupport.h"
#include "tests/platform_qt/QtTestSupport.h"

#include <QAbstractButton>
#include <QLabel>
#include <QMessageBox>
#include <QTest>

namespace rg::test {

template <class T = QWidget>
T* Control(const QObject* root, int id) {
    T* control = FindControl<T>(root, id);
    EXPECT_NE(control, nullptr) << "control " << id;
    return control;
}

// Clicks the button with that id under root; a missing button fails the test.
inline void ClickButton(const QObject* root, int id) { EXPECT_TRUE(Click(root, id)) << "control " << id; }

inline bool IsChecked(const QObject* root, int id) {
    auto* button = Control<QAbstractButton>(root, id);
    return button && button->isChecked();
}

inline bool IsEnabled(const QObject* root, int id) {
    auto* widget = Control<QWidget>(root, id);
    return widget && widget->isEnabled();
}

inline QString TextOf(const QObject* root, int id) {
    if (auto* edit = FindControl<QLineEdit>(root, id)) return edit->text();
    if (auto* label = FindControl<QLabel>(root, id)) return label->text();
    if (auto* button = FindControl<QAbstractButton>(root, id)) return button->text();
    ADD_FAILURE() << "no text control " << id;
    return {};
}

// Replaces the field's text keystroke by keystroke, as typing does (textEdited fires).
inline void Type(const QObject* root, int id, const QString& text) {
    auto* edit = Control<QLineEdit>(root, id);
    if (!edit) return;
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    QTest::keyClicks(edit, text);
}

// Answers the next modal message box with the button and notes its text. The test fails, and the
// answer is taken back, when no box opened before the test ended.
inline void AnswerNextBox(QString* text, QMessageBox::StandardButton answer = QMessageBox::Ok) {
    WhenModalOpens(
            [text, answer](QWidget* modal) {
                auto* box = qobject_cast<QMessageBox*>(modal);
                ASSERT_NE(box, nullptr) << modal->objectName().toStdString();
                if (text) *text = box->text();
                if (QAbstractButton* b = box->button(answer)) b->click();
                else box->reject();
            },
            "a message box");
}

} // namespace rg::test
