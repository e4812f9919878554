/*
 * Tests how QtHost talks to the user through Qt. The fixture's predicate and log read and fill its
 * own fields, so a test that sets `unattended` sees every call answer without a window and sees
 * the texts it logged. Attended tests arm a `WhenModalOpens` watcher before each call that opens a
 * box, because the call blocks in the box's own event loop and only the watcher's poll can fill
 * the box in and press a button there. Other tests cover the nesting wait cursor and the progress
 * windows handed out by `CreateProgress`.
 */
#include "platform/qt/QtHost.h"

#include "platform/qt/QtProgressWindow.h"
#include "resources/DialogIds.h"
#include "QtTestSupport.h"
#include "tests/support/PumpUntil.h"

#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace rg {
namespace {

class QtHostTest : public test::QtTest {
protected:
    // The lambdas capture `this`, so flipping `unattended` in a test body changes the host's
    // answers from that point on, with no need to install the predicate again.
    void SetUp() override {
        host.SetUnattendedPredicate([this] { return unattended; });
        host.SetUnattendedLog([this](const std::string& t) { log.push_back(t); });
    }
    QtHost host;
    bool unattended = false;
    std::vector<std::string> log;
};

// While unattended, each call answers from its arguments. `AskYesNo` gives back its default,
// `PromptText` gives nullopt, and the `ChooseItem` call with 0 and 1 answers 1. Only the texts of
// `Show` and `AskYesNo` reach the log.
TEST_F(QtHostTest, ShowsNothingWhileUnattended) {
    unattended = true;
    int modalsSeen = 0;
    // Would run inside the event loop of any box that opened; nothing may open.
    QPointer<QTimer> watcher = test::WhenModalOpens([&](QWidget* w) {
        ++modalsSeen;
        if (auto* d = qobject_cast<QDialog*>(w)) d->reject();
    });
    int viewUpdates = 0;
    host.SetUpdateAllViews([&] { ++viewUpdates; });

    host.Show("Insufficent data for the analysis", Icon::Warning);
    EXPECT_FALSE(host.AskYesNo("Overwrite?", false));
    EXPECT_TRUE(host.AskYesNo("Overwrite?", true));
    EXPECT_EQ(host.PromptText("Enter the gain factor:", "1.0000"), std::nullopt);
    EXPECT_EQ(host.ChooseItem("Select", "Profile", {"a", "b"}, 0, 1), 1);
    auto progress = host.CreateProgress();
    EXPECT_FALSE(progress->Open("Optimization", "Working"));
    progress->PumpMessages();
    EXPECT_EQ(progress->SetPos(10), -1);
    host.BeginWaitCursor();
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    host.EndWaitCursor();
    host.UpdateAllViews();

    EXPECT_EQ(viewUpdates, 0);
    EXPECT_EQ(log, (std::vector<std::string>{"Insufficent data for the analysis", "Overwrite?", "Overwrite?"}));
    for (QWidget* w : QApplication::topLevelWidgets()) EXPECT_FALSE(w->isVisible()) << w->metaObject()->className();
    // With the poll's 5 ms interval, 30 ms lets it run several more times after the last call.
    QTest::qWait(30);  // let the watcher look once more
    EXPECT_EQ(modalsSeen, 0);
    // Deleting the watcher marks it as stopped on purpose. Without this, `EndModalWatches` would
    // find it still waiting for "a modal dialog" and fail the test.
    delete watcher.data();
}

TEST_F(QtHostTest, MessageBoxesAnswerWithTheButtonPressed) {
    struct Case { Buttons buttons; QMessageBox::StandardButton press; Answer answer; };
    const Case cases[] = {
        {Buttons::Ok, QMessageBox::Ok, Answer::Ok},
        {Buttons::OkCancel, QMessageBox::Cancel, Answer::Cancel},
        {Buttons::YesNo, QMessageBox::No, Answer::No},
        {Buttons::YesNo, QMessageBox::Yes, Answer::Yes},
        {Buttons::YesNoCancel, QMessageBox::Cancel, Answer::Cancel},
    };
    for (const Case& c : cases) {
        QString title, text;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        QMessageBox::StandardButtons offered;
        // The watcher runs inside the message box's own loop, so it can record what the box shows
        // and click the case's button. That click ends `Message`, which then returns the matching
        // `Answer`.
        test::WhenModalOpens([&](QWidget* w) {
            auto* box = qobject_cast<QMessageBox*>(w);
            if (!box) return;
            title = box->windowTitle();
            text = box->text();
            icon = box->icon();
            offered = box->standardButtons();
            if (QAbstractButton* b = box->button(c.press)) QTest::mouseClick(b, Qt::LeftButton);
        });
        EXPECT_EQ(host.Message("File <b>a.prf</b> exists", c.buttons, Icon::Warning), c.answer);
        EXPECT_EQ(title, "Rugolith");
        EXPECT_EQ(text, "File <b>a.prf</b> exists");
        EXPECT_EQ(icon, QMessageBox::Warning);
        EXPECT_TRUE(offered.testFlag(c.press));
    }
    // Attended calls log nothing; the log holds only what was skipped while unattended.
    EXPECT_TRUE(log.empty());
}

TEST_F(QtHostTest, PromptReturnsTheTextOrNulloptOnCancel) {
    for (int button : {ids::kOk, ids::kCancel}) {
        QString title, shown;
        // The new text is typed in both passes. On Cancel the answer is still nullopt, so the
        // edited text is dropped rather than returned.
        test::WhenModalOpens([&](QWidget* dialog) {
            title = dialog->windowTitle();
            auto* edit = dialog->findChild<QLineEdit*>(QString::number(ids::kTextInputValue));
            if (edit) {
                shown = edit->text();
                edit->setText("0.025");
            }
            if (auto* b = dialog->findChild<QPushButton*>(QString::number(button))) QTest::mouseClick(b, Qt::LeftButton);
        });
        const auto answer = host.PromptText("Enter the stylus tip radius (\u00B5m):", "2.0000", "Stylus");
        EXPECT_EQ(title, "Stylus");
        EXPECT_EQ(shown, "2.0000");
        if (button == ids::kOk)
            EXPECT_EQ(answer, std::optional<std::string>("0.025"));
        else
            EXPECT_EQ(answer, std::nullopt);
    }
}

// A checked prompt stays open over its reason, on the text that was typed, until one is taken.
TEST_F(QtHostTest, ACheckedPromptStaysOpenOverItsReason) {
    QStringList reasons;
    bool stayedOpen = false;
    QString shownAfterRefusal;
    // Clicking OK on a refused text opens a second modal box whose loop blocks `mouseClick`. The
    // zero timer is queued first so that it runs inside that loop, waits for the box, records its
    // reason and accepts it; only then does the first click return.
    test::WhenModalOpens([&](QWidget* dialog) {
        auto* edit = dialog->findChild<QLineEdit*>(QString::number(ids::kTextInputValue));
        auto* ok = dialog->findChild<QPushButton*>(QString::number(ids::kOk));
        ASSERT_TRUE(edit && ok);
        edit->setText("0,6 mm");
        QTimer::singleShot(0, [&] {
            ASSERT_TRUE(test::PumpUntil([] { return qobject_cast<QMessageBox*>(QApplication::activeModalWidget()) != nullptr; }));
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            reasons << box->text();
            box->accept();
        });
        QTest::mouseClick(ok, Qt::LeftButton);
        // Read after the refusal is dismissed: the prompt must still be visible and still hold the
        // typed "0,6 mm".
        stayedOpen = dialog->isVisible();
        shownAfterRefusal = edit->text();
        edit->setText("0,6");
        QTest::mouseClick(ok, Qt::LeftButton);
    });
    // The checker returns an empty string to take a text and a reason to refuse it. Here "0,6 mm"
    // is refused with the reason and "0,6" is taken.
    const auto answer = host.PromptText("Enter the trace length (mm):", "1", "Rugolith", [](const std::string& t) {
        return t == "0,6" ? std::string() : std::string("Please enter a number above 0.");
    });
    EXPECT_EQ(answer, std::optional<std::string>("0,6"));
    EXPECT_TRUE(stayedOpen);
    EXPECT_EQ(shownAfterRefusal, "0,6 mm");
    EXPECT_EQ(reasons, QStringList{"Please enter a number above 0."});
}

// The last argument is the row selected when the list opens (checked as 1). Picking row 2 then OK
// returns 2, and Cancel returns -1.
TEST_F(QtHostTest, ListChoice) {
    int initiallySelected = -2;
    test::WhenModalOpens([&](QWidget* dialog) {
        auto* list = dialog->findChild<QListWidget*>();
        if (!list) return;
        initiallySelected = list->currentRow();
        list->setCurrentRow(2);
        if (auto* b = dialog->findChild<QPushButton*>(QString::number(ids::kOk))) QTest::mouseClick(b, Qt::LeftButton);
    });
    EXPECT_EQ(host.ChooseItem("Select Data Set", "Profiles", {"X", "Y", "Z"}, 1), 2);
    EXPECT_EQ(initiallySelected, 1);

    test::WhenModalOpens([&](QWidget* dialog) {
        if (auto* b = dialog->findChild<QPushButton*>(QString::number(ids::kCancel))) QTest::mouseClick(b, Qt::LeftButton);
    });
    EXPECT_EQ(host.ChooseItem("Select Data Set", "Profiles", {"X", "Y", "Z"}, 0), -1);
}

TEST_F(QtHostTest, WaitCursorNestsAndNeverTakesDownSomeoneElsesCursor) {
    // A cursor pushed before the host's own must still be there after the host's cursors are gone.
    QApplication::setOverrideCursor(Qt::CrossCursor);  // not ours
    host.BeginWaitCursor();
    host.BeginWaitCursor();
    ASSERT_NE(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
    // Two Begins need two Ends: after the first End the wait cursor stays, and after the second
    // the cross is back.
    host.EndWaitCursor();
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
    host.EndWaitCursor();
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::CrossCursor);
    // This End has no matching Begin, so it leaves the foreign cross cursor in place.
    host.EndWaitCursor();
    ASSERT_NE(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::CrossCursor);
    {
        QtHost other;
        other.BeginWaitCursor();
        EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
    }  // a host going away takes its cursor down
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::CrossCursor);
    QApplication::restoreOverrideCursor();
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(QtHostTest, ProgressAndViewUpdates) {
    int viewUpdates = 0;
    host.UpdateAllViews();  // nothing set yet: harmless
    host.SetUpdateAllViews([&] { ++viewUpdates; });
    host.UpdateAllViews();
    EXPECT_EQ(viewUpdates, 1);

    auto progress = host.CreateProgress();
    ASSERT_TRUE(progress->Open("Batch Processing", "a.prf"));
    EXPECT_TRUE(progress->IsOpen());
    auto* qt = dynamic_cast<QtProgressWindow*>(progress.get());
    ASSERT_NE(qt, nullptr);
    EXPECT_EQ(qt->Dialog().Window()->windowTitle(), "Batch Processing");
    // `SetPos` returns the previous position, here 0 for a freshly opened window.
    EXPECT_EQ(progress->SetPos(40), 0);
    progress->PumpMessages();
    progress->OnCancel();
    EXPECT_FALSE(progress->IsOpen());
}

TEST_F(QtHostTest, ProgressWindowsWaitForTheShowDelay) {
    // A show delay of a minute means that no window appears during the test, yet `Open` and
    // `SetPos` still behave as for a shown one.
    host.SetProgressShowDelay(60000);
    auto progress = host.CreateProgress();
    ASSERT_TRUE(progress->Open("Rugolith", "Calculating Wseg..."));
    EXPECT_TRUE(progress->IsOpen());
    EXPECT_EQ(dynamic_cast<QtProgressWindow&>(*progress).Dialog().Window(), nullptr);
    EXPECT_EQ(progress->SetPos(40), 0);
    progress->OnCancel();
    EXPECT_FALSE(progress->IsOpen());
}

} // namespace
} // namespace rg
