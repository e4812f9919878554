#pragma once
// The host's progress window in the GUI: the protocol of rg::ProgressWindow over CProgressDlg.
#include "platform/core/Host.h"
#include "platform/qt/ProgressDlg.h"

namespace rg {

class QtProgressWindow final : public ProgressWindow {
public:
    // The window shows once the operation has lasted showDelayMs (0: at Open).
    explicit QtProgressWindow(int showDelayMs = 0) : dialog_(showDelayMs) {}
    bool Open(std::string caption, std::string message) override {
        return dialog_.Open(std::move(caption), std::move(message));
    }
    void PumpMessages() override { dialog_.PumpMessages(); }
    int SetPos(int position) override { return dialog_.SetPos(position); }
    void SetMessage(std::string message) override { dialog_.SetMessage(std::move(message)); }
    void OnCancel() override { dialog_.OnCancel(); }
    bool IsOpen() const override { return dialog_.IsOpen(); }

    CProgressDlg& Dialog() { return dialog_; }

private:
    CProgressDlg dialog_;
};

} // namespace rg
