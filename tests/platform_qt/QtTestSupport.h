#pragma once
// The application object of the GUI tests (offscreen unless the environment says otherwise) and
// a way to act on a modal dialog from inside its own event loop.
#include "tests/support/PumpUntil.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QPointer>
#include <QTimer>
#include <clocale>
#include <cstdlib>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace rg::test {

inline QApplication& App() {
    static QApplication* app = [] {
        ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
        static int argc = 1;
        static char name[] = "test_platform_qt";
        static char* argv[] = {name, nullptr};
        auto* created = new QApplication(argc, argv);  // lives until the process ends
        std::setlocale(LC_NUMERIC, "C");
        return created;
    }();
    return *app;
}

// What became of a watcher of a modal dialog.
enum class WatchState { Waiting, Acted, GaveUp };

// The watchers armed during the running test, with what each waits for.
struct ModalWatch {
    QPointer<QTimer> poll;
    std::string awaited;  // empty: the dialog may never open
    std::shared_ptr<WatchState> state;
};
inline std::vector<ModalWatch>& ModalWatches() {
    static std::vector<ModalWatch> watches;
    return watches;
}

// Starts the poll for a dialog that the test awaits (or, with awaited empty, one that may open);
// the poll keeps state up to date.
inline void ArmModalWatch(QTimer* poll, std::string awaited, std::shared_ptr<WatchState> state) {
    ModalWatches().push_back({poll, std::move(awaited), std::move(state)});
    poll->start();
}

// What every test does as it ends: a watcher still waiting is disarmed, so that it cannot act on
// a dialog of a later test (its action refers to the locals of this one, gone by then), and a
// dialog it awaited that never opened fails this test. A watcher the test deleted itself was
// stopped on purpose.
inline void EndModalWatches() {
    for (ModalWatch& watch : ModalWatches()) {
        const bool stoppedByTheTest = !watch.poll && *watch.state == WatchState::Waiting;
        if (*watch.state == WatchState::Acted || stoppedByTheTest) continue;
        if (!watch.awaited.empty()) ADD_FAILURE() << "the test waited for " << watch.awaited << " that never opened";
        delete watch.poll.data();
    }
    ModalWatches().clear();
}

// Base of the GUI test fixtures: the application exists before any member widget.
class QtTest : public ::testing::Test {
protected:
    QtTest() { App(); }
    void TearDown() override {
        EndModalWatches();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
};

// Runs the action on the first modal widget that opens. Should the action leave a dialog open
// (a failed expectation), it is rejected after a while so that the test cannot hang. The watcher
// returned may be deleted to stop waiting; one still waiting when the test ends fails it, unless
// awaited is empty (a dialog that may open).
inline QPointer<QTimer> WhenModalOpens(std::function<void(QWidget*)> action, std::string awaited = "a modal dialog") {
    auto* poll = new QTimer;
    poll->setInterval(5);
    auto started = std::make_shared<QElapsedTimer>();
    started->start();
    auto state = std::make_shared<WatchState>(WatchState::Waiting);
    QObject::connect(poll, &QTimer::timeout, [poll, action, started, state] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal && started->elapsed() > kWaitDeadlineMs) {  // nothing opened: give up, act on nobody later
            *state = WatchState::GaveUp;
            poll->stop();
            poll->deleteLater();
        }
        if (!modal) return;
        poll->stop();
        poll->deleteLater();
        *state = WatchState::Acted;
        QPointer<QDialog> dialog = qobject_cast<QDialog*>(modal);
        action(modal);
        if (dialog && dialog->isVisible()) {
            QTimer::singleShot(3000, [dialog] {
                if (dialog && dialog->isVisible()) dialog->reject();
            });
        }
    });
    ArmModalWatch(poll, std::move(awaited), state);
    return poll;
}

} // namespace rg::test
