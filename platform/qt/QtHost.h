#pragma once
// The host of the GUI: message boxes, the one-value prompt, list choices, the wait cursor, the
// progress window and view updates, in Qt. Silent while the unattended predicate holds (that
// part lives in rg::Host).
#include "platform/core/Host.h"

#include <QPointer>
#include <QWidget>
#include <functional>

namespace rg {

class QtHost final : public Host {
public:
    QtHost() = default;
    ~QtHost() override;  // takes down a wait cursor still up
    QtHost(const QtHost&) = delete;
    QtHost& operator=(const QtHost&) = delete;

    // The window boxes and prompts belong to (the main frame); the active window when unset.
    void SetParentWindow(QWidget* parent) { parent_ = parent; }
    // What UpdateAllViews runs (the application redraws its views from the document).
    void SetUpdateAllViews(std::function<void()> update) { updateAllViews_ = std::move(update); }

    // How long an operation runs before its progress window shows (0, the default: at once). An
    // operation that ends sooner puts up no window.
    void SetProgressShowDelay(int milliseconds) { progressShowDelayMs_ = milliseconds; }

    int WaitCursorDepth() const { return waitCursorDepth_; }

protected:
    Answer DoMessage(const std::string& text, Buttons buttons, Icon icon, const std::string& caption) override;
    std::optional<std::string> DoPromptText(const std::string& prompt, const std::string& initialValue,
                                            const std::string& caption) override;
    // The prompt stays open over the reason it refuses a text for.
    std::optional<std::string> DoPromptChecked(const std::string& prompt, const std::string& initialValue,
                                               const std::string& caption, const TextCheck& check) override;
    int DoChooseItem(const std::string& caption, const std::string& prompt, const std::vector<std::string>& items,
                     int initialIndex) override;
    void DoSetWaitCursor(bool on) override;
    std::unique_ptr<ProgressWindow> DoCreateProgress() override;
    void DoUpdateAllViews() override;

private:
    QWidget* Parent() const;

    QPointer<QWidget> parent_;
    std::function<void()> updateAllViews_;
    int waitCursorDepth_ = 0;
    int progressShowDelayMs_ = 0;
};

} // namespace rg
