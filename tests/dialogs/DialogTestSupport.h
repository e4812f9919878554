#pragma once
// Driving the settings dialogs from inside their own modal loops.
#include "dialogs/DialogKit.h"
#include "tests/platform_qt/QtTestSupport.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QMessageBox>
#include <QTest>

#include <functional>
#include <string>
#include <vector>

namespace rg::test {

// Runs the dialog modally; the action runs once it is open. True for OK.
template <class D>
bool RunWith(D& dialog, const std::function<void(D&)>& action) {
    QPointer<QTimer> watcher = WhenModalOpens([&](QWidget*) { action(dialog); });
    const bool ok = RunModal(dialog);
    delete watcher.data();
    return ok;
}

// Clicks the button with that id under root; false when there is none.
inline bool Click(const QObject* root, int id) {
    auto* button = FindControl<QAbstractButton>(root, id);
    if (!button) return false;
    button->click();
    return true;
}

inline QLineEdit* Field(const QObject* root, int id) { return FindControl<QLineEdit>(root, id); }
inline std::string Text(const QObject* root, int id) {
    const QLineEdit* edit = Field(root, id);
    return edit ? FromQt(edit->text()) : std::string("<no field>");
}
inline bool Enabled(const QObject* root, int id) {
    const QWidget* w = FindControl<QWidget>(root, id);
    return w && w->isEnabled();
}
// Replaces a field's text the way the user types it.
inline void TypeInto(QLineEdit* edit, const QString& text) {
    edit->selectAll();
    edit->del();
    QTest::keyClicks(edit, text);
}

// Runs the action that opens a nested modal dialog, acting on that dialog once it opens.
inline void WithNestedModal(const std::function<void()>& open, const std::function<void(QWidget*)>& act) {
    QPointer<QTimer> watcher = WhenModalOpens(act);
    open();
    delete watcher.data();
}

// Acts on the first modal widget of type T that opens (ignoring the dialogs already open); one
// still waiting when the test ends fails it, unless awaited is empty (a dialog that may open).
template <class T>
QPointer<QTimer> WhenModalOfTypeOpens(std::function<void(T*)> action, std::string awaited = "a modal dialog of its type") {
    auto* poll = new QTimer;
    poll->setInterval(5);
    auto started = std::make_shared<QElapsedTimer>();
    started->start();
    auto state = std::make_shared<WatchState>(WatchState::Waiting);
    QObject::connect(poll, &QTimer::timeout, [poll, action, started, state] {
        T* modal = qobject_cast<T*>(QApplication::activeModalWidget());
        if (!modal) {
            if (started->elapsed() > kWaitDeadlineMs) {
                *state = WatchState::GaveUp;
                poll->deleteLater();
            }
            return;
        }
        poll->stop();
        poll->deleteLater();
        *state = WatchState::Acted;
        action(modal);
    });
    ArmModalWatch(poll, std::move(awaited), state);
    return poll;
}

// Answers the message box that the action opens; returns its text.
inline std::string AnswerMessage(const std::function<void()>& open, QMessageBox::StandardButton answer = QMessageBox::Ok) {
    std::string text;
    WithNestedModal(open, [&](QWidget* modal) {
        if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            text = FromQt(box->text());
            if (QAbstractButton* b = box->button(answer)) b->click();
            else box->reject();
        }
    });
    return text;
}

// Answers every message box that opens while it lives, noting their texts in order.
class BoxAnswerer {
public:
    explicit BoxAnswerer(QMessageBox::StandardButton answer) {
        QObject::connect(&poll_, &QTimer::timeout, [this, answer] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box || box->property("answered").toBool()) return;
            box->setProperty("answered", true);
            texts.push_back(FromQt(box->text()));
            if (QAbstractButton* b = box->button(answer)) b->click();
            else box->accept();
        });
        poll_.start(5);
    }
    std::vector<std::string> texts;

private:
    QTimer poll_;
};

} // namespace rg::test
