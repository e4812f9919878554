#pragma once
// The host of tests: records everything the code shows or asks and answers from a script.
#include "platform/core/Host.h"

#include <deque>

namespace rg {

class ScriptedHost final : public Host {
public:
    struct Shown {
        std::string text;
        std::string caption;
        Buttons buttons;
        Icon icon;
    };

    std::vector<Shown> messages;          // every box shown, in order
    std::vector<std::string> prompts;     // every prompt asked
    std::vector<std::string> choices;     // captions of every list choice asked
    std::deque<Answer> answers;           // answers to questions; empty: Ok / Yes
    std::deque<std::optional<std::string>> promptAnswers;  // empty: Cancel
    std::deque<int> choiceAnswers;        // empty: the initial index
    int waitCursorDepth = 0;
    int viewUpdates = 0;
    int progressWindowsOpened = 0;
    // A progress window is cancelled on the pump with this number (counted per window); -1 never.
    int cancelProgressAfterPumps = -1;
    // Last positions and texts of progress windows, for assertions.
    std::vector<int> progressPositions;

    // The text was shown, on its own or after the name of the file it is about ("<name>: text").
    bool Said(const std::string& text) const {
        for (const auto& m : messages) {
            if (m.text == text) return true;
            if (m.text.size() > text.size() + 2 && m.text.compare(m.text.size() - text.size(), text.size(), text) == 0 &&
                m.text.compare(m.text.size() - text.size() - 2, 2, ": ") == 0)
                return true;
        }
        return false;
    }

protected:
    Answer DoMessage(const std::string& text, Buttons buttons, Icon icon, const std::string& caption) override;
    std::optional<std::string> DoPromptText(const std::string& prompt, const std::string& initialValue,
                                            const std::string& caption) override;
    int DoChooseItem(const std::string& caption, const std::string& prompt, const std::vector<std::string>& items,
                     int initialIndex) override;
    void DoSetWaitCursor(bool on) override { waitCursorDepth += on ? 1 : -1; }
    std::unique_ptr<ProgressWindow> DoCreateProgress() override;
    void DoUpdateAllViews() override { ++viewUpdates; }
};

} // namespace rg
