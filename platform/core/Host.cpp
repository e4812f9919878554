#include "platform/core/Host.h"

namespace rg {

Answer Host::Message(const std::string& text, Buttons buttons, Icon icon, const std::string& caption,
                     Answer unattendedAnswer) {
    if (Unattended()) {
        if (unattendedLog_) unattendedLog_(text);
        if (buttons == Buttons::Ok) return Answer::Ok;
        return unattendedAnswer;
    }
    return DoMessage(text, buttons, icon, caption);
}

bool Host::AskYesNo(const std::string& text, bool unattendedDefault, const std::string& caption) {
    const Answer a = Message(text, Buttons::YesNo, Icon::Question, caption,
                             unattendedDefault ? Answer::Yes : Answer::No);
    return a == Answer::Yes;
}

std::optional<std::string> Host::PromptText(const std::string& prompt, const std::string& initialValue,
                                            const std::string& caption) {
    if (Unattended()) return std::nullopt;
    return DoPromptText(prompt, initialValue, caption);
}

int Host::ChooseItem(const std::string& caption, const std::string& prompt, const std::vector<std::string>& items,
                     int initialIndex, int unattendedChoice) {
    if (Unattended()) return unattendedChoice;
    return DoChooseItem(caption, prompt, items, initialIndex);
}

std::unique_ptr<ProgressWindow> Host::CreateProgress() {
    if (Unattended()) return std::make_unique<NullProgressWindow>();
    return DoCreateProgress();
}

} // namespace rg
