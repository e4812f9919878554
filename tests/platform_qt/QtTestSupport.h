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

// Base of the GUI test fixtures: the application exists before any member widget.
class QtTest : public ::testing::Test {
protected:
    QtTest() { App(); }
    void TearDown() override { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }
};

// Runs the action on the first modal widget that opens. Should the action leave a dialog open
// (a failed expectation), it is rejected after a while so that the test cannot hang. The watcher
// returned may be deleted to stop waiting.
inline QPointer<QTimer> WhenModalOpens(std::function<void(QWidget*)> action) {
    auto* poll = new QTimer;
    poll->setInterval(5);
    auto started = std::make_shared<QElapsedTimer>();
    started->start();
    QObject::connect(poll, &QTimer::timeout, [poll, action, started] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal && started->elapsed() > kWaitDeadlineMs) {  // nothing opened: give up, act on nobody later
            poll->stop();
            poll->deleteLater();
        }
        if (!modal) return;
        poll->stop();
        poll->deleteLater();
        QPointer<QDialog> dialog = qobject_cast<QDialog*>(modal);
        action(modal);
        if (dialog && dialog->isVisible()) {
            QTimer::singleShot(3000, [dialog] {
                if (dialog && dialog->isVisible()) dialog->reject();
            });
        }
    });
    poll->start();
    return poll;
}

} // namespace rg::test
