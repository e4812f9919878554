/*
 * Stands in for the user in tests: each Do method first records what was shown or asked, then
 * takes the front of its scripted queue, or a fixed default when that queue is empty. Progress
 * windows are fakes that count their openings and pumps on the host and log each position set
 * while they are open.
 */
#include "platform/core/ScriptedHost.h"

namespace rg {

namespace {

class ScriptedProgress final : public ProgressWindow {
public:
    explicit ScriptedProgress(ScriptedHost& host) : host_(host) {}
    bool Open(std::string, std::string) override {
        // A second Open on a window that is still open fails and is not counted.
        if (open_) return false;
        open_ = true;
        ++host_.progressWindowsOpened;
        return true;
    }
    void PumpMessages() override {
        if (!open_) return;
        ++pumps_;
        // The pump counter is never reset, not even by a later Open; with cancelProgressAfterPumps
        // at 0 or 1, the first pump already closes the window.
        if (host_.cancelProgressAfterPumps >= 0 && pumps_ >= host_.cancelProgressAfterPumps) OnCancel();
    }
    int SetPos(int position) override {
        if (!open_) return -1;
        const int previous = pos_;
        pos_ = position;
        host_.progressPositions.push_back(position);
        return previous;
    }
    void SetMessage(std::string) override {}
    void OnCancel() override { open_ = false; }
    bool IsOpen() const override { return open_; }

private:
    ScriptedHost& host_;
    bool open_ = false;
    int pumps_ = 0;
    int pos_ = 0;
};

} // namespace

Answer ScriptedHost::DoMessage(const std::string& text, Buttons buttons, Icon icon, const std::string& caption) {
    messages.push_back({text, caption, buttons, icon});
    // A box with only Ok asks nothing, so it consumes no scripted answer.
    if (buttons == Buttons::Ok) return Answer::Ok;
    if (answers.empty()) return buttons == Buttons::OkCancel ? Answer::Ok : Answer::Yes;
    const Answer a = answers.front();
    answers.pop_front();
    return a;
}

std::optional<std::string> ScriptedHost::DoPromptText(const std::string& prompt, const std::string&,
                                                      const std::string&) {
    prompts.push_back(prompt);
    if (promptAnswers.empty()) return std::nullopt;
    auto a = promptAnswers.front();
    promptAnswers.pop_front();
    return a;
}

int ScriptedHost::DoChooseItem(const std::string& caption, const std::string&, const std::vector<std::string>&,
                               int initialIndex) {
    choices.push_back(caption);
    if (choiceAnswers.empty()) return initialIndex;
    const int a = choiceAnswers.front();
    choiceAnswers.pop_front();
    return a;
}

std::unique_ptr<ProgressWindow> ScriptedHost::DoCreateProgress() { return std::make_unique<ScriptedProgress>(*this); }

} // namespace rg
