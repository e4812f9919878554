#include "platform/qt/ProgressDlg.h"

#include "platform/qt/CaptionProgressCtrl.h"
#include "resources/DialogIds.h"
#include "QtTestSupport.h"

#include <QDialog>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>
#include <QThread>
#include <QWindow>
#include <gtest/gtest.h>

namespace rg {
namespace {

template <class W>
W* Control(QWidget* window, int id) {
    return window ? window->findChild<W*>(QString::number(id)) : nullptr;
}

// A click that waits in the event queue, as the user's click does, until someone pumps.
void QueueClick(QWidget* button) {
    const QPointF local = QRectF(button->rect()).center();
    const QPointF global = button->mapToGlobal(local);
    QCoreApplication::postEvent(button, new QMouseEvent(QEvent::MouseButtonPress, local, global, Qt::LeftButton,
                                                        Qt::LeftButton, Qt::NoModifier));
    QCoreApplication::postEvent(button, new QMouseEvent(QEvent::MouseButtonRelease, local, global, Qt::LeftButton,
                                                        Qt::NoButton, Qt::NoModifier));
}

class ProgressDialog : public test::QtTest {
protected:
};

// A show delay short enough to wait for. On a loaded machine it may pass before the test looks,
// so that the window may be up already: whether it must not be is told by a clock started
// before the dialog's own (the long delay's test shows that it stays down).
constexpr int kShortShowDelayMs = 20;
class ShowDelayClock {
public:
    ShowDelayClock() { started_.start(); }
    bool BeforeTheDelay() const { return started_.elapsed() < kShortShowDelayMs; }
    void WaitForTheDelay() const {
        while (started_.elapsed() <= kShortShowDelayMs) QThread::msleep(1);
    }

private:
    QElapsedTimer started_;
};

TEST_F(ProgressDialog, OpenShowsTheWindowPaintedAtOnce) {
    CProgressDlg dlg;
    EXPECT_FALSE(dlg.IsOpen());
    EXPECT_EQ(dlg.SetPos(10), -1);  // no window yet
    ASSERT_TRUE(dlg.Open("Optimization", "Fitting the asphere..."));
    QDialog* window = dlg.Window();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(dlg.IsOpen());
    EXPECT_EQ(window->objectName(), QString::number(ids::kProgressDialog));
    EXPECT_EQ(window->windowTitle(), "Optimization");
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->windowModality(), Qt::ApplicationModal);
    ASSERT_NE(Control<QLabel>(window, ids::kProgressMessage), nullptr);
    EXPECT_EQ(Control<QLabel>(window, ids::kProgressMessage)->text(), "Fitting the asphere...");
    EXPECT_EQ(dlg.Message(), "Fitting the asphere...");
    ASSERT_NE(Control<QPushButton>(window, ids::kCancel), nullptr);
    EXPECT_EQ(Control<QPushButton>(window, ids::kCancel)->text(), "Cancel");
    CCaptionProgressCtrl* bar = Control<CCaptionProgressCtrl>(window, ids::kProgressBar);
    ASSERT_EQ(bar, dlg.Bar());
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->GetStep(), 1);
    EXPECT_TRUE(bar->Caption().isEmpty());
    EXPECT_EQ(bar->DisplayText(), "0%");

    // Painted without the caller ever running the event loop: on Open and on every whole-pixel move.
    ASSERT_TRUE(window->windowHandle() && window->windowHandle()->isExposed());
    EXPECT_GT(bar->PaintCount(), 0);
    const int paints = bar->PaintCount();
    EXPECT_EQ(dlg.SetPos(50), 0);
    EXPECT_EQ(bar->PaintCount(), paints + 1);
    EXPECT_EQ(dlg.SetPos(60), 50);

    dlg.SetMessage("Pass 2");
    EXPECT_EQ(Control<QLabel>(window, ids::kProgressMessage)->text(), "Pass 2");
    dlg.OnCancel();
    EXPECT_FALSE(dlg.IsOpen());
    EXPECT_EQ(dlg.Window(), nullptr);
}

TEST_F(ProgressDialog, SecondOpenIsRefusedAndTheFirstCaptionStays) {
    CProgressDlg dlg;
    ASSERT_TRUE(dlg.Open("Loading", "Loading a.prf..."));
    QDialog* window = dlg.Window();
    EXPECT_FALSE(dlg.Open("Other", "other text"));
    EXPECT_EQ(dlg.Window(), window);
    EXPECT_EQ(window->windowTitle(), "Loading");
    EXPECT_EQ(Control<QLabel>(window, ids::kProgressMessage)->text(), "Loading a.prf...");
    EXPECT_EQ(dlg.Message(), "Loading a.prf...");
    EXPECT_TRUE(dlg.IsOpen());
    dlg.OnCancel();
}

TEST_F(ProgressDialog, CancelStopsAPumpedLoopAtItsNextCheck) {
    CProgressDlg dlg;
    ASSERT_TRUE(dlg.Open("Optimization", "Minimising"));
    QPointer<QDialog> window = dlg.Window();
    EXPECT_EQ(QApplication::activeModalWidget(), window.data());
    int stoppedAt = -1;
    for (int pass = 0; pass < 5000; ++pass) {
        dlg.PumpMessages();
        if (!dlg.IsOpen()) { stoppedAt = pass; break; }
        dlg.SetPos(pass % 101);
        if (pass == 20) QueueClick(Control<QPushButton>(window, ids::kCancel));
    }
    EXPECT_EQ(stoppedAt, 21);  // the pump after the click delivered it
    EXPECT_EQ(dlg.Window(), nullptr);
    // Deleted later, outside its own click handler (by the next pass of an event loop).
    EXPECT_TRUE(window.isNull() || !window->isVisible());
    // Calls after the close are harmless no-ops (some callers go on to the end of their work).
    dlg.PumpMessages();
    EXPECT_EQ(dlg.SetPos(80), -1);
    dlg.SetMessage("late");
    dlg.OnCancel();
    EXPECT_FALSE(dlg.IsOpen());
}

TEST_F(ProgressDialog, ClosingTheWindowCancelsToo) {
    CProgressDlg dlg;
    ASSERT_TRUE(dlg.Open("Batch", "file 1 of 3"));
    dlg.Window()->close();
    EXPECT_FALSE(dlg.IsOpen());
    EXPECT_EQ(dlg.Window(), nullptr);
}

TEST_F(ProgressDialog, PumpingRunsNoTimersAndBlocksOtherWindows) {
    int ticks = 0;
    QTimer timer;
    timer.setInterval(1);
    QObject::connect(&timer, &QTimer::timeout, [&] { ++ticks; });
    timer.start();
    QPushButton other("Open...");
    int otherClicks = 0;
    QObject::connect(&other, &QPushButton::clicked, [&] { ++otherClicks; });
    other.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&other, test::kWaitDeadlineMs));
    const QPoint centre = other.rect().center();

    CProgressDlg dlg;
    ASSERT_TRUE(dlg.Open("Optimization", "Minimising"));
    ticks = 0;
    for (int pass = 0; pass < 30; ++pass) {
        dlg.PumpMessages();
        QThread::msleep(2);
    }
    EXPECT_EQ(ticks, 0);  // an auto-load tick cannot run inside the operation
    QTest::mouseClick(other.windowHandle(), Qt::LeftButton, Qt::NoModifier, centre);
    dlg.PumpMessages();
    EXPECT_EQ(otherClicks, 0);  // the other window takes no input while the operation runs
    dlg.OnCancel();

    EXPECT_TRUE(test::PumpUntil([&] { return ticks > 0; }));  // the timer was alive all along
    QTest::mouseClick(other.windowHandle(), Qt::LeftButton, Qt::NoModifier, centre);
    QCoreApplication::processEvents();
    EXPECT_EQ(otherClicks, 1);
}

// Counts the posted events it is sent: whether a pump handled the event queue.
class EventCounter final : public QObject {
public:
    int seen = 0;
    bool event(QEvent* e) override {
        if (e->type() == QEvent::User) {
            ++seen;
            return true;
        }
        return QObject::event(e);
    }
};

bool AnyProgressWindow() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QString::number(ids::kProgressDialog) && w->isVisible()) return true;
    return false;
}

TEST_F(ProgressDialog, AnOperationShorterThanTheShowDelayPutsUpNoWindowAndHandlesNoEvents) {
    EventCounter counter;
    CProgressDlg dlg(60000);
    ASSERT_TRUE(dlg.Open("Rugolith", "Calculating Wseg..."));
    EXPECT_TRUE(dlg.IsOpen());
    EXPECT_FALSE(dlg.Open("Other", "other"));  // open, though not shown
    EXPECT_EQ(dlg.Window(), nullptr);
    EXPECT_EQ(dlg.SetPos(40), 0);
    EXPECT_EQ(dlg.SetPos(55), 40);
    dlg.SetMessage("Pass 2");
    EXPECT_EQ(dlg.Message(), "Pass 2");
    QCoreApplication::postEvent(&counter, new QEvent(QEvent::User));
    for (int i = 0; i < 3; ++i) dlg.PumpMessages();
    EXPECT_EQ(counter.seen, 0);  // nothing runs inside the operation before the window is up
    EXPECT_FALSE(AnyProgressWindow());
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    dlg.OnCancel();
    EXPECT_FALSE(dlg.IsOpen());
    EXPECT_EQ(dlg.SetPos(60), -1);
    EXPECT_FALSE(AnyProgressWindow());
    QCoreApplication::sendPostedEvents(&counter);
    EXPECT_EQ(counter.seen, 1);
}

TEST_F(ProgressDialog, AfterTheShowDelayTheWindowShowsWhatTheOperationGaveAndCancels) {
    const ShowDelayClock clock;
    CProgressDlg dlg(kShortShowDelayMs);
    ASSERT_TRUE(dlg.Open("Rugolith", "Calculating sweeping Ra..."));
    EXPECT_EQ(dlg.SetPos(30), 0);
    if (clock.BeforeTheDelay()) {
        EXPECT_EQ(dlg.Window(), nullptr);
    }
    clock.WaitForTheDelay();
    // A sweep never pumps: its next whole percent puts the window up.
    EXPECT_EQ(dlg.SetPos(35), 30);
    QPointer<QDialog> window = dlg.Window();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->windowTitle(), "Rugolith");
    EXPECT_EQ(window->windowModality(), Qt::ApplicationModal);
    EXPECT_EQ(Control<QLabel>(window, ids::kProgressMessage)->text(), "Calculating sweeping Ra...");
    ASSERT_NE(dlg.Bar(), nullptr);
    EXPECT_EQ(dlg.Bar()->GetPos(), 35);
    EXPECT_EQ(dlg.Bar()->DisplayText(), "35%");
    ASSERT_TRUE(window->windowHandle() && window->windowHandle()->isExposed());
    EXPECT_GT(dlg.Bar()->PaintCount(), 0);

    QueueClick(Control<QPushButton>(window, ids::kCancel));
    dlg.PumpMessages();
    EXPECT_FALSE(dlg.IsOpen());
    EXPECT_EQ(dlg.Window(), nullptr);
}

TEST_F(ProgressDialog, APumpAfterTheShowDelayPutsTheWindowUp) {
    const ShowDelayClock clock;
    CProgressDlg dlg(kShortShowDelayMs);
    ASSERT_TRUE(dlg.Open("Optimization", "Minimising"));
    dlg.PumpMessages();
    if (clock.BeforeTheDelay()) {
        EXPECT_EQ(dlg.Window(), nullptr);
    }
    clock.WaitForTheDelay();
    dlg.PumpMessages();
    ASSERT_NE(dlg.Window(), nullptr);
    EXPECT_EQ(QApplication::activeModalWidget(), dlg.Window());
    EXPECT_EQ(Control<QLabel>(dlg.Window(), ids::kProgressMessage)->text(), "Minimising");
    dlg.OnCancel();
}

TEST_F(ProgressDialog, DestroyedWhileOpen) {
    QPointer<QDialog> window;
    {
        CProgressDlg dlg;
        ASSERT_TRUE(dlg.Open("Loading", "x"));
        window = dlg.Window();
    }
    EXPECT_TRUE(window.isNull());
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

} // namespace
} // namespace rg
