#pragma once
// The one road by which the engine, the importers and the output code talk to the user: message
// boxes, questions, the wait cursor, the progress window, the one-line prompt, list choices and
// view updates. The GUI implements it with Qt; tests use ScriptedHost. While the unattended
// predicate holds (job mode, silent mode, batch runs) nothing is shown and nothing blocks:
// messages go to the unattended log and questions take their default answer.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace rg {

inline constexpr const char* kProgramTitle = "Rugolith";

enum class Buttons { Ok, OkCancel, YesNo, YesNoCancel };

// Why a text typed into a prompt cannot be taken; "" when it can.
using TextCheck = std::function<std::string(const std::string& text)>;
enum class Answer { Ok, Cancel, Yes, No };
enum class Icon { None, Information, Warning, Error, Question };

// The progress window protocol of every long operation: Open, then per step PumpMessages and a
// look at IsOpen (false once the user cancelled), SetPos now and then, and OnCancel at the end.
class ProgressWindow {
public:
    virtual ~ProgressWindow() = default;
    // False when already open or when no window can be shown; the operation then runs without
    // progress display and cannot be cancelled.
    virtual bool Open(std::string caption, std::string message) = 0;
    // Handles the events already pending for the window (the user's Cancel click among them);
    // returns at once when none is pending. No other command can run meanwhile.
    virtual void PumpMessages() = 0;
    // Position 0..100; returns the previous one (-1 when there is no window).
    virtual int SetPos(int position) = 0;
    virtual void SetMessage(std::string message) = 0;
    // Closes the window and clears the open flag (the user's Cancel ends here too).
    virtual void OnCancel() = 0;
    virtual bool IsOpen() const = 0;
};

// A progress window that is never shown: Open fails, so nothing can be cancelled.
class NullProgressWindow final : public ProgressWindow {
public:
    bool Open(std::string, std::string) override { return false; }
    void PumpMessages() override {}
    int SetPos(int) override { return -1; }
    void SetMessage(std::string) override {}
    void OnCancel() override {}
    bool IsOpen() const override { return false; }
};

class Host {
public:
    virtual ~Host() = default;

    // Unattended state comes from the owner (the document's run flags).
    void SetUnattendedPredicate(std::function<bool()> predicate) { unattended_ = std::move(predicate); }
    bool Unattended() const { return unattended_ && unattended_(); }
    // Where message texts go while unattended (the event log when logging is on).
    void SetUnattendedLog(std::function<void(const std::string&)> log) { unattendedLog_ = std::move(log); }
    // A line for that log alone, attended or not: what a load took or changed on its own
    // account. Never shown.
    void Log(const std::string& text) {
        if (unattendedLog_) unattendedLog_(text);
    }

    // A modal message box; the caption defaults to the program title. Unattended it answers
    // unattendedAnswer, or No / Cancel when that is not one of the box's buttons.
    Answer Message(const std::string& text, Buttons buttons = Buttons::Ok, Icon icon = Icon::None,
                   const std::string& caption = kProgramTitle, Answer unattendedAnswer = Answer::Ok);
    // Shorthand for an OK box.
    void Show(const std::string& text, Icon icon = Icon::None, const std::string& caption = kProgramTitle) {
        Message(text, Buttons::Ok, icon, caption);
    }
    // A yes/no question; unattended it takes the given default.
    bool AskYesNo(const std::string& text, bool unattendedDefault, const std::string& caption = kProgramTitle);

    // The one-line prompt; nullopt on Cancel (and always when unattended). With a check, a text
    // it refuses is not taken: the user is told why and the prompt stays open on what was typed.
    std::optional<std::string> PromptText(const std::string& prompt, const std::string& initialValue,
                                          const std::string& caption = kProgramTitle, const TextCheck& check = {});
    // A choice from a list (records, columns, profiles); -1 on Cancel, the default unattended.
    int ChooseItem(const std::string& caption, const std::string& prompt,
                   const std::vector<std::string>& items, int initialIndex, int unattendedChoice = -1);

    // Nested pairs; an End without its Begin does nothing, and a cursor shown before the run
    // turned unattended is still taken down by its End.
    void BeginWaitCursor();
    void EndWaitCursor();

    // A fresh progress window; unattended it is one that never opens.
    std::unique_ptr<ProgressWindow> CreateProgress();

    // Asks every view to redraw from the document (skipped while unattended).
    void UpdateAllViews() { if (!Unattended()) DoUpdateAllViews(); }

    // How often the user has been told or asked something: every message box and question,
    // every prompt and list shown, the readers' own dialogs (NoteDialogShown), and every text
    // that went to the unattended log instead of a box. A caller compares the count before and
    // after an operation to learn whether the operation said anything.
    unsigned long SaidCount() const { return saidCount_; }
    // A window of its own that asked the user (a reader's record pick, say).
    void NoteDialogShown() { ++saidCount_; }

    // The file that the messages of a load are about: while set, every OK box (and its line in the
    // unattended log) begins with "<subject>: ", unless its text names it already. MessageSubject
    // sets it for a scope.
    void SetMessageSubject(std::string subject) { subject_ = std::move(subject); }
    const std::string& MessageSubjectText() const { return subject_; }

protected:
    virtual Answer DoMessage(const std::string& text, Buttons buttons, Icon icon, const std::string& caption) = 0;
    virtual std::optional<std::string> DoPromptText(const std::string& prompt, const std::string& initialValue,
                                                    const std::string& caption) = 0;
    // A prompt with a check. This one asks again after each refusal, with the reason in a box of
    // its own; a host whose prompt can stay open over the reason does that instead.
    virtual std::optional<std::string> DoPromptChecked(const std::string& prompt, const std::string& initialValue,
                                                       const std::string& caption, const TextCheck& check);
    virtual int DoChooseItem(const std::string& caption, const std::string& prompt,
                             const std::vector<std::string>& items, int initialIndex) = 0;
    virtual void DoSetWaitCursor(bool on) = 0;
    virtual std::unique_ptr<ProgressWindow> DoCreateProgress() = 0;
    virtual void DoUpdateAllViews() = 0;

private:
    friend class UnattendedTextHold;
    void LogUnattended(const std::string& text);

    std::function<bool()> unattended_;
    std::function<void(const std::string&)> unattendedLog_;
    std::vector<std::string>* heldTexts_ = nullptr;  // an UnattendedTextHold's, while one lives
    std::string subject_;
    unsigned long saidCount_ = 0;
    int waitDepth_ = 0;  // open Begin calls
    int waitShown_ = 0;  // of those, the ones that put the cursor up
};

// Keeps the texts said unattended from the log while it lives, so that the caller can log them
// in a form of its own (the batch run names the file a refusal is about). Whatever it has not
// taken goes to the log when it ends.
class UnattendedTextHold {
public:
    explicit UnattendedTextHold(Host& host);
    ~UnattendedTextHold();
    UnattendedTextHold(const UnattendedTextHold&) = delete;
    UnattendedTextHold& operator=(const UnattendedTextHold&) = delete;

    // The texts held so far, in order; they are not logged.
    std::vector<std::string> Take() { return std::exchange(texts_, {}); }

private:
    Host& host_;
    std::vector<std::string> texts_;
    std::vector<std::string>* outer_;
};

// The message subject for the life of the scope; the one before it comes back at its end.
class MessageSubject {
public:
    MessageSubject(Host& host, std::string subject) : host_(host), outer_(host.MessageSubjectText()) {
        host_.SetMessageSubject(std::move(subject));
    }
    ~MessageSubject() { host_.SetMessageSubject(std::move(outer_)); }
    MessageSubject(const MessageSubject&) = delete;
    MessageSubject& operator=(const MessageSubject&) = delete;

private:
    Host& host_;
    std::string outer_;
};

// The wait cursor for the life of the scope, when shown is true.
class WaitCursorScope {
public:
    WaitCursorScope(Host& host, bool shown) : host_(host), shown_(shown) { if (shown_) host_.BeginWaitCursor(); }
    ~WaitCursorScope() { if (shown_) host_.EndWaitCursor(); }
    WaitCursorScope(const WaitCursorScope&) = delete;
    WaitCursorScope& operator=(const WaitCursorScope&) = delete;

private:
    Host& host_;
    bool shown_;
};

// A host that shows nothing and answers every question with its default: the host of a process
// without a window and the default of a document nobody has given a host.
class SilentHost final : public Host {
protected:
    Answer DoMessage(const std::string&, Buttons b, Icon, const std::string&) override {
        return b == Buttons::Ok ? Answer::Ok : Answer::Cancel;
    }
    std::optional<std::string> DoPromptText(const std::string&, const std::string&, const std::string&) override {
        return std::nullopt;
    }
    int DoChooseItem(const std::string&, const std::string&, const std::vector<std::string>&, int) override { return -1; }
    void DoSetWaitCursor(bool) override {}
    std::unique_ptr<ProgressWindow> DoCreateProgress() override { return std::make_unique<NullProgressWindow>(); }
    void DoUpdateAllViews() override {}
};

} // namespace rg
