#pragma once
// The progress window of long operations: a caption, one line of text, the bar with its
// percentage and Cancel. No thread: the operation runs on the GUI thread, calls PumpMessages once
// per step and looks at IsOpen to learn that the user pressed Cancel.
//
// The window is application-modal, so that while an operation pumps, no other window takes
// input and no command can run nested. PumpMessages processes only what is already pending,
// without timers and socket notifiers, and returns at once when nothing is pending. An operation
// that never pumps still sees the bar move: SetPos and SetMessage repaint synchronously.
//
// A dialog made with a show delay is open from Open on but puts its window up only once the
// operation has lasted that long, at the first call after the delay (PumpMessages, SetPos or
// SetMessage), with the message and position given so far: an operation that ends sooner maps
// and unmaps no window. Until then pumping handles no events at all, so that nothing else can
// take input or run in the meantime, as while the window is up.
#include "platform/qt/CaptionProgressCtrl.h"

#include <QDialog>
#include <QElapsedTimer>
#include <QLabel>
#include <QPointer>
#include <string>

namespace rg {

class CProgressDlg {
public:
    CProgressDlg() = default;
    // The window shows once the operation has lasted showDelayMs (0: at Open).
    explicit CProgressDlg(int showDelayMs) : showDelayMs_(showDelayMs) {}
    ~CProgressDlg();
    CProgressDlg(const CProgressDlg&) = delete;
    CProgressDlg& operator=(const CProgressDlg&) = delete;

    // Creates and shows the window (after the show delay); false when already open (nothing
    // changes) or when no window can be made (no application object, not the GUI thread).
    bool Open(std::string caption, std::string message);
    // Handles the events already pending, then returns; nothing once the window is closed, nor
    // while it waits for its show delay.
    void PumpMessages();
    // Position 0..100; the previous position, -1 when the dialog is not open.
    int SetPos(int position);
    // Replaces the message line (shown at once).
    void SetMessage(std::string message);
    // Clears the open flag and closes the window; the Cancel button and the window's close ends
    // here, and operations call it themselves when their work is done. Harmless when closed.
    void OnCancel();

    bool IsOpen() const { return m_bOpen; }
    const std::string& Message() const { return m_strMessage; }
    // The window and its bar while shown; nullptr when closed or not shown yet.
    QDialog* Window() const { return window_; }
    CCaptionProgressCtrl* Bar() const { return bar_; }

private:
    // Puts the window up once the show delay has passed; whether it is up.
    bool ShowWhenDue();
    void ShowWindow();

    std::string m_strMessage;
    std::string caption_;
    bool m_bOpen = false;
    int showDelayMs_ = 0;
    int position_ = 0;  // where the bar stands, shown or not
    QElapsedTimer opened_;
    QPointer<QDialog> window_;
    QPointer<QDialog> closing_;  // a window closed but not yet deleted
    QPointer<CCaptionProgressCtrl> bar_;
    QPointer<QLabel> messageLabel_;
};

} // namespace rg
