#pragma once
// The progress window of long operations: a caption, one line of text, the bar with its
// percentage and Cancel. No thread: the operation runs on the GUI thread, calls PumpMessages once
// per step and looks at IsOpen to learn that the user pressed Cancel.
//
// The window is application-modal, so that while an operation pumps, no other window takes
// input and no command can run nested. PumpMessages processes only what is already pending,
// without timers and socket notifiers, and returns at once when nothing is pending. An operation
// that never pumps still sees the bar move: SetPos and SetMessage repaint synchronously.
#include "platform/qt/CaptionProgressCtrl.h"

#include <QDialog>
#include <QLabel>
#include <QPointer>
#include <string>

namespace rg {

class CProgressDlg {
public:
    CProgressDlg() = default;
    ~CProgressDlg();
    CProgressDlg(const CProgressDlg&) = delete;
    CProgressDlg& operator=(const CProgressDlg&) = delete;

    // Creates and shows the window; false when already open (nothing changes) or when no window
    // can be made (no application object, not the GUI thread).
    bool Open(std::string caption, std::string message);
    // Handles the events already pending, then returns; nothing once the window is closed.
    void PumpMessages();
    // Position 0..100; the previous position, -1 when there is no window.
    int SetPos(int position);
    // Replaces the message line (shown at once).
    void SetMessage(std::string message);
    // Clears the open flag and closes the window; the Cancel button and the window's close ends
    // here, and operations call it themselves when their work is done. Harmless when closed.
    void OnCancel();

    bool IsOpen() const { return m_bOpen; }
    const std::string& Message() const { return m_strMessage; }
    // The window and its bar while open; nullptr when closed.
    QDialog* Window() const { return window_; }
    CCaptionProgressCtrl* Bar() const { return bar_; }

private:
    std::string m_strMessage;
    bool m_bOpen = false;
    QPointer<QDialog> window_;
    QPointer<QDialog> closing_;  // a window closed but not yet deleted
    QPointer<CCaptionProgressCtrl> bar_;
    QPointer<QLabel> messageLabel_;
};

} // namespace rg
