/*
 * Carries out the host's requests to the user through Qt: message boxes, text prompts, list
 * choices, the wait cursor, progress windows and view updates. Each request that shows or changes
 * something on screen first checks that a QApplication exists and that the call is on its thread.
 * If not, it shows nothing and returns the answer of a dismissed box, no text, -1, or nothing.
 * Boxes and prompts belong to the window set with SetParentWindow, or to the active window when
 * none is set or the set one is gone.
 */
#include "platform/qt/QtHost.h"

#include "platform/qt/ListChoiceDlg.h"
#include "platform/qt/QtProgressWindow.h"
#include "platform/qt/TextInputDlg.h"
#include "resources/DialogIds.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QThread>

namespace rg {

namespace {

bool CanShowWindows() {
    // The thread test runs only after the first test has found an application object, so
    // instance() is never dereferenced as null here.
    return qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr &&
           QThread::currentThread() == QCoreApplication::instance()->thread();
}

// What a box answers when it cannot be shown or is closed without a button.
Answer NegativeAnswer(Buttons buttons) {
    switch (buttons) {
    case Buttons::Ok: return Answer::Ok;
    case Buttons::YesNo: return Answer::No;
    case Buttons::OkCancel:
    case Buttons::YesNoCancel: return Answer::Cancel;
    }
    // Reached only for a value outside the enumeration.
    return Answer::Cancel;
}

QMessageBox::StandardButtons ToQt(Buttons buttons) {
    switch (buttons) {
    case Buttons::Ok: return QMessageBox::Ok;
    case Buttons::OkCancel: return QMessageBox::Ok | QMessageBox::Cancel;
    case Buttons::YesNo: return QMessageBox::Yes | QMessageBox::No;
    case Buttons::YesNoCancel: return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    }
    return QMessageBox::Ok;
}

QMessageBox::Icon ToQt(Icon icon) {
    switch (icon) {
    case Icon::None: return QMessageBox::NoIcon;
    case Icon::Information: return QMessageBox::Information;
    case Icon::Warning: return QMessageBox::Warning;
    case Icon::Error: return QMessageBox::Critical;
    case Icon::Question: return QMessageBox::Question;
    }
    return QMessageBox::NoIcon;
}

} // namespace

QtHost::~QtHost() {
    if (!CanShowWindows()) return;
    // Restores exactly as many override cursors as DoSetWaitCursor pushed: a depth of 2 restores
    // two. Off the GUI thread, no cursor is touched.
    for (; waitCursorDepth_ > 0; --waitCursorDepth_) QApplication::restoreOverrideCursor();
}

QWidget* QtHost::Parent() const {
    // parent_ is a QPointer, so a destroyed parent reads as null and the active window is used
    // instead.
    if (parent_) return parent_;
    return QApplication::activeWindow();
}

Answer QtHost::DoMessage(const std::string& text, Buttons buttons, Icon icon, const std::string& caption) {
    if (!CanShowWindows()) return NegativeAnswer(buttons);
    QMessageBox box(Parent());
    box.setWindowTitle(QString::fromStdString(caption));
    box.setTextFormat(Qt::PlainText);  // texts may carry file contents: never markup
    box.setText(QString::fromStdString(text));
    box.setIcon(ToQt(icon));
    box.setStandardButtons(ToQt(buttons));
    // The first button is the default, as in the desktop's own message boxes.
    box.setDefaultButton(buttons == Buttons::Ok || buttons == Buttons::OkCancel ? QMessageBox::Ok : QMessageBox::Yes);
    box.exec();
    // When no standard button was clicked, the mapping yields none of the four buttons, and the
    // default branch answers as NegativeAnswer does.
    switch (box.standardButton(box.clickedButton())) {
    case QMessageBox::Ok: return Answer::Ok;
    case QMessageBox::Cancel: return Answer::Cancel;
    case QMessageBox::Yes: return Answer::Yes;
    case QMessageBox::No: return Answer::No;
    default: return NegativeAnswer(buttons);
    }
}

std::optional<std::string> QtHost::DoPromptText(const std::string& prompt, const std::string& initialValue,
                                                const std::string& caption) {
    // An empty check accepts any text.
    return DoPromptChecked(prompt, initialValue, caption, {});
}

std::optional<std::string> QtHost::DoPromptChecked(const std::string& prompt, const std::string& initialValue,
                                                   const std::string& caption, const TextCheck& check) {
    if (!CanShowWindows()) return std::nullopt;
    CTextInputDlg dialog(Parent());
    dialog.setWindowTitle(QString::fromStdString(caption));
    dialog.m_strPrompt = prompt;
    dialog.m_strValue = initialValue;
    dialog.m_check = check;
    // On Cancel no text is returned, even if the user edited the field.
    if (dialog.DoModal() != ids::kOk) return std::nullopt;
    return dialog.m_strValue;
}

int QtHost::DoChooseItem(const std::string& caption, const std::string& prompt, const std::vector<std::string>& items,
                         int initialIndex) {
    if (!CanShowWindows()) return -1;
    ListChoiceDlg dialog(caption, prompt, items, initialIndex, Parent());
    return dialog.Choose();
}

void QtHost::DoSetWaitCursor(bool on) {
    if (!CanShowWindows()) return;
    if (on) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        // Only pushes made here are counted, so later off calls and the destructor undo these and
        // no others.
        ++waitCursorDepth_;
    } else if (waitCursorDepth_ > 0) {
        // Never take down more than was put up: someone else's override cursor stays.
        QApplication::restoreOverrideCursor();
        --waitCursorDepth_;
    }
}

std::unique_ptr<ProgressWindow> QtHost::DoCreateProgress() {
    // Each progress window takes the delay in force when it is created; a later
    // SetProgressShowDelay affects only windows made after it.
    return std::make_unique<QtProgressWindow>(progressShowDelayMs_);
}

void QtHost::DoUpdateAllViews() {
    // With no callback set, updating the views does nothing.
    if (updateAllViews_) updateAllViews_();
}

} // namespace rg
