/*
 * Checks ScriptedHost, a host whose boxes are recorded in `messages` and answered from queued
 * scripts, in both modes that its predicate selects. While the predicate returns true, nothing is
 * recorded: box texts go to the log sink, questions return their defaults without using the queued
 * answers, prompts and lists return nothing, progress never opens and views are not updated. While
 * it returns false, boxes are recorded and answers come off the queues. The predicate is read anew
 * on every call, so one host can switch modes mid-run. The last tests check SaidCount and
 * UnattendedTextHold.
 */
#include "platform/core/ScriptedHost.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace rg {
namespace {

// The fixture wires the predicate and the log sink to its own members, so a test can flip
// `unattended` at any point and read `log` afterwards.
class UnattendedHost : public ::testing::Test {
protected:
    void SetUp() override {
        // Capturing `this` makes the predicate read the flag at each call rather than a copy made
        // at setup; ThePredicateIsAskedOnEveryCall depends on that.
        host.SetUnattendedPredicate([this] { return unattended; });
        host.SetUnattendedLog([this](const std::string& t) { log.push_back(t); });
    }
    ScriptedHost host;
    bool unattended = true;
    std::vector<std::string> log;
};

TEST_F(UnattendedHost, ShowsNothingAndLogsTheTexts) {
    host.Show("Insufficent data", Icon::Warning);
    EXPECT_EQ(host.Message("Continue?", Buttons::OkCancel, Icon::Question, kProgramTitle, Answer::Cancel),
              Answer::Cancel);
    EXPECT_TRUE(host.messages.empty());
    // Message logs its text just as Show does, and the log keeps call order.
    EXPECT_EQ(log, (std::vector<std::string>{"Insufficent data", "Continue?"}));
}

TEST_F(UnattendedHost, QuestionsTakeTheirDefault) {
    // These answers are queued only to prove they stay unused: if the host took one, AskYesNo with
    // default true would come back false.
    host.answers = {Answer::No, Answer::No};
    EXPECT_TRUE(host.AskYesNo("Overwrite?", true));
    EXPECT_FALSE(host.AskYesNo("Overwrite?", false));
    EXPECT_EQ(host.Message("Save?", Buttons::YesNoCancel, Icon::Question, kProgramTitle, Answer::No), Answer::No);
    // A default the box does not offer becomes its negative answer, never a silent yes.
    EXPECT_EQ(host.Message("Delete?", Buttons::YesNo), Answer::No);
    // YesNoCancel's negative answer is Cancel, not No.
    EXPECT_EQ(host.Message("Delete?", Buttons::YesNoCancel), Answer::Cancel);
    // With no default given, the result is Ok, which OkCancel offers, so it is kept.
    EXPECT_EQ(host.Message("Go on?", Buttons::OkCancel), Answer::Ok);  // the caller's default stands

    host.promptAnswers = {std::string("typed")};
    host.choiceAnswers = {2};
    // The queued "typed" is not used and the shown "1.0000" is not returned either: an unattended
    // prompt yields nullopt.
    EXPECT_EQ(host.PromptText("Enter the gain factor:", "1.0000"), std::nullopt);
    // Given a trailing 1, the unattended choice is 1; without it the result is -1. The queued 2 is
    // never taken.
    EXPECT_EQ(host.ChooseItem("Select", "Profile", {"a", "b", "c"}, 0, 1), 1);
    EXPECT_EQ(host.ChooseItem("Select", "Profile", {"a", "b", "c"}, 0), -1);
    EXPECT_TRUE(host.prompts.empty());
    EXPECT_TRUE(host.choices.empty());
}

TEST_F(UnattendedHost, ProgressNeverOpensAndViewsAreNotUpdated) {
    auto progress = host.CreateProgress();
    // Callers must cope with a progress that never opened; SetPos on it returns -1.
    EXPECT_FALSE(progress->Open("Optimization", "Working"));
    EXPECT_FALSE(progress->IsOpen());
    progress->PumpMessages();
    EXPECT_EQ(progress->SetPos(50), -1);
    EXPECT_EQ(host.progressWindowsOpened, 0);
    host.UpdateAllViews();
    EXPECT_EQ(host.viewUpdates, 0);
    host.BeginWaitCursor();
    host.EndWaitCursor();
    // One Begin and one End leave the depth at zero in unattended mode as well.
    EXPECT_EQ(host.waitCursorDepth, 0);
}

TEST_F(UnattendedHost, WithoutALogSinkMessagesAreDropped) {
    // With the sink cleared, an unattended text is neither recorded nor logged.
    host.SetUnattendedLog(nullptr);
    host.Show("nobody listens");
    EXPECT_TRUE(host.messages.empty());
}

TEST_F(UnattendedHost, LogLinesGoToTheLogAttendedOrNot) {
    // Log writes to the sink in both modes and never records a box.
    host.Log("taken while unattended");
    unattended = false;
    host.Log("taken while attended");
    EXPECT_TRUE(host.messages.empty());
    EXPECT_EQ(log, (std::vector<std::string>{"taken while unattended", "taken while attended"}));
    host.SetUnattendedLog(nullptr);
    // Nothing is expected after this call; the test only needs Log to return when no sink is set.
    host.Log("nobody listens");
}

TEST_F(UnattendedHost, ThePredicateIsAskedOnEveryCall) {
    unattended = false;
    host.Show("seen");
    unattended = true;
    host.Show("logged");
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].text, "seen");
    // A caption that Show leaves out comes out as "Rugolith".
    EXPECT_EQ(host.messages[0].caption, "Rugolith");
    EXPECT_EQ(log, std::vector<std::string>{"logged"});
}

// No predicate is set here, so the host acts attended: boxes are recorded and the queued answers
// are used.
TEST(AttendedHost, AsksThroughTheImplementation) {
    ScriptedHost host;
    host.answers = {Answer::No};
    // The queued No beats the default true, and the caption passed in is kept.
    EXPECT_FALSE(host.AskYesNo("Overwrite?", true, "Export"));
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].caption, "Export");
    EXPECT_EQ(host.messages[0].buttons, Buttons::YesNo);
    EXPECT_EQ(host.messages[0].icon, Icon::Question);
    host.promptAnswers = {std::string("0.8")};
    EXPECT_EQ(host.PromptText("Enter the stylus tip radius:", "2"), std::optional<std::string>("0.8"));
    // Once the prompt queue is empty, a prompt yields nullopt.
    EXPECT_EQ(host.PromptText("again", ""), std::nullopt);

    // The progress closes itself on the third pump; the loop's cap of 100 keeps the test from
    // hanging if it never closes.
    host.cancelProgressAfterPumps = 3;
    auto progress = host.CreateProgress();
    ASSERT_TRUE(progress->Open("Optimization", "Working"));
    // A second Open on a progress that is already open is refused.
    EXPECT_FALSE(progress->Open("Second", "refused"));
    int passes = 0;
    while (progress->IsOpen() && passes < 100) {
        progress->PumpMessages();
        ++passes;
    }
    EXPECT_EQ(passes, 3);
    host.UpdateAllViews();
    EXPECT_EQ(host.viewUpdates, 1);
}

TEST(WaitCursor, NestedPairsBalanceAcrossAChangeOfMode) {
    ScriptedHost host;
    bool unattended = false;
    host.SetUnattendedPredicate([&] { return unattended; });
    // An End with no Begin leaves the depth at zero; it does not go negative.
    host.EndWaitCursor();  // without a Begin: nothing
    EXPECT_EQ(host.waitCursorDepth, 0);
    host.BeginWaitCursor();
    host.BeginWaitCursor();
    EXPECT_EQ(host.waitCursorDepth, 2);
    // Whether or not the Begin made while unattended is counted, three Ends after three Begins
    // must bring the depth back to zero.
    unattended = true;  // a job run starts while the cursor is up
    host.BeginWaitCursor();
    host.EndWaitCursor();
    host.EndWaitCursor();
    host.EndWaitCursor();
    EXPECT_EQ(host.waitCursorDepth, 0);
    host.EndWaitCursor();
    EXPECT_EQ(host.waitCursorDepth, 0);
}

} // namespace
} // namespace rg

namespace rg {
namespace {

// The count tells a caller whether an operation said anything: boxes and questions, prompts and
// lists shown, windows of the caller's own, and texts logged instead of shown; a prompt or list
// that unattended work never shows says nothing.
TEST(SaidCount, CountsWhatTheUserIsToldOrAsked) {
    ScriptedHost host;
    bool unattended = false;
    host.SetUnattendedPredicate([&] { return unattended; });
    // Each call to `said` returns how far SaidCount moved while `act` ran, as an unsigned
    // difference.
    const auto said = [&](const std::function<void()>& act) {
        const unsigned long before = host.SaidCount();
        act();
        return host.SaidCount() - before;
    };
    EXPECT_EQ(said([&] { host.Show("x"); }), 1u);
    EXPECT_EQ(said([&] { host.AskYesNo("y?", false); }), 1u);
    EXPECT_EQ(said([&] { host.PromptText("z", ""); }), 1u);
    EXPECT_EQ(said([&] { host.ChooseItem("c", "", {"a"}, 0); }), 1u);
    EXPECT_EQ(said([&] { host.NoteDialogShown(); }), 1u);
    // Updating views and the wait cursor tell the user nothing, so the count stays put.
    EXPECT_EQ(said([&] { host.UpdateAllViews(); host.BeginWaitCursor(); host.EndWaitCursor(); }), 0u);
    unattended = true;
    // An unattended Show still counts once, because its text is logged.
    EXPECT_EQ(said([&] { host.Show("logged"); }), 1u);
    // An unattended prompt or list neither shows nor logs anything, so neither counts.
    EXPECT_EQ(said([&] { host.PromptText("z", ""); host.ChooseItem("c", "", {"a"}, 0); }), 0u);
}

// A hold keeps unattended texts from the log for the caller to log in its own form; what it
// leaves goes to the log at its end, in order, and nested holds keep their own texts.
TEST(UnattendedTextHold, KeepsTextsBackUntilTakenOrReleased) {
    ScriptedHost host;
    host.SetUnattendedPredicate([] { return true; });
    std::vector<std::string> logged;
    host.SetUnattendedLog([&](const std::string& t) { logged.push_back(t); });
    {
        // While the hold lives, unattended texts go to it instead of the sink; Take hands them
        // back and empties it.
        UnattendedTextHold hold(host);
        host.Show("reader said why");
        EXPECT_TRUE(logged.empty());
        EXPECT_EQ(hold.Take(), std::vector<std::string>{"reader said why"});
        host.Show("a note");
        {
            // When the inner hold ends, its remaining text passes to the outer hold, which logs "a
            // note" and then "inner" when it ends.
            UnattendedTextHold inner(host);
            host.Show("inner");
        }
        EXPECT_TRUE(logged.empty()) << "the inner hold's text went to the outer one";
    }
    EXPECT_EQ(logged, (std::vector<std::string>{"a note", "inner"}));
    EXPECT_TRUE(host.messages.empty());
}

} // namespace
} // namespace rg
