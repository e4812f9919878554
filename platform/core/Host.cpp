/*
 * Implements the shared front of Host. Each public call raises saidCount_ for what it tells or
 * asks, then hands the work to a Do* hook. While unattended, it logs the text or returns a default
 * instead. Logged texts pass through LogUnattended, which gives them to the innermost
 * UnattendedTextHold when one lives; nested holds chain through their saved outer pointer. The
 * wait cursor keeps its Begin count apart from the count of cursors actually put up, so that each
 * End takes down only what was shown.
 */
#include "platform/core/Host.h"

namespace rg {

namespace {

// Whether the box's buttons include a.
bool Offers(Buttons buttons, Answer a) {
    switch (buttons) {
    case Buttons::Ok: return a == Answer::Ok;
    case Buttons::OkCancel: return a == Answer::Ok || a == Answer::Cancel;
    case Buttons::YesNo: return a == Answer::Yes || a == Answer::No;
    case Buttons::YesNoCancel: return a == Answer::Yes || a == Answer::No || a == Answer::Cancel;
    }
    return false;
}

} // namespace

Answer Host::Message(const std::string& plainText, Buttons buttons, Icon icon, const std::string& caption,
                     Answer unattendedAnswer) {
    ++saidCount_;
    // Only OK boxes get the subject, and only when it is set and not already in the text: subject
    // "a.csv" and text "bad row" give "a.csv: bad row".
    const bool named = buttons != Buttons::Ok || subject_.empty() || plainText.find(subject_) != std::string::npos;
    const std::string text = named ? plainText : subject_ + ": " + plainText;
    if (Unattended()) {
        LogUnattended(text);
        // An unattended OK box answers Ok whatever unattendedAnswer says.
        if (buttons == Buttons::Ok) return Answer::Ok;
        // A default the box does not offer (Ok on a yes/no question) becomes its negative answer.
        if (!Offers(buttons, unattendedAnswer)) return buttons == Buttons::YesNo ? Answer::No : Answer::Cancel;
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
                                            const std::string& caption, const TextCheck& check) {
    // Unlike Message, an unattended prompt is not counted, since nothing is logged.
    if (Unattended()) return std::nullopt;
    ++saidCount_;
    return check ? DoPromptChecked(prompt, initialValue, caption, check) : DoPromptText(prompt, initialValue, caption);
}

std::optional<std::string> Host::DoPromptChecked(const std::string& prompt, const std::string& initialValue,
                                                 const std::string& caption, const TextCheck& check) {
    std::string text = initialValue;
    for (;;) {
        std::optional<std::string> answer = DoPromptText(prompt, text, caption);
        if (!answer) return std::nullopt;
        const std::string why = check(*answer);
        if (why.empty()) return answer;
        // The reason belongs to the prompt, not to the file a load is about.
        ++saidCount_;
        // Goes straight to DoMessage, so the reason gets no subject prefix and is counted here by
        // hand.
        DoMessage(why, Buttons::Ok, Icon::Warning, caption);
        text = *answer;
    }
}

int Host::ChooseItem(const std::string& caption, const std::string& prompt, const std::vector<std::string>& items,
                     int initialIndex, int unattendedChoice) {
    if (Unattended()) return unattendedChoice;
    ++saidCount_;
    return DoChooseItem(caption, prompt, items, initialIndex);
}

void Host::LogUnattended(const std::string& text) {
    if (heldTexts_) heldTexts_->push_back(text);
    else if (unattendedLog_) unattendedLog_(text);
}

UnattendedTextHold::UnattendedTextHold(Host& host) : host_(host), outer_(host.heldTexts_) {
    host_.heldTexts_ = &texts_;
}

UnattendedTextHold::~UnattendedTextHold() {
    host_.heldTexts_ = outer_;
    for (const std::string& text : texts_) host_.LogUnattended(text);
}

void Host::BeginWaitCursor() {
    ++waitDepth_;
    if (Unattended()) return;
    ++waitShown_;
    DoSetWaitCursor(true);
}

void Host::EndWaitCursor() {
    if (waitDepth_ == 0) return;
    --waitDepth_;
    // Begin attended (depth 1, shown 1), then Begin unattended (depth 2, shown 1): the first End
    // leaves the cursor up, and the second takes it down.
    if (waitShown_ > waitDepth_) {
        --waitShown_;
        DoSetWaitCursor(false);
    }
}

std::unique_ptr<ProgressWindow> Host::CreateProgress() {
    if (Unattended()) return std::make_unique<NullProgressWindow>();
    return DoCreateProgress();
}

} // namespace rg
