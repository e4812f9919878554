// The main frame's part of auto-loading: its command, its timer and what a tick borrows from the
// window. The decisions of a tick live in output/AutoLoading.
#include "analysis/document/RugolithDoc.h"
#include "app/MainFrame.h"
#include "interfaces/CommandDialogs.h"
#include "output/ini/EventLog.h"

#include <QApplication>
#include <QTimer>
#include <cstdio>

namespace rg {

void CMainFrame::OnAutoLoading() {
    StopAutoLoadTimer();
    AutoLoadingDialogData dialog = FillAutoLoadingDialog(settings, doc_.OpenFileFilter);
    if (setupDialogs_ && setupDialogs_->AutoLoading(dialog)) {
        ApplyAutoLoadingDialog(dialog, settings, autoLoad,
                               [this] { return doc_.GetHost().AskYesNo(kActivateAutoLoadingQuestion, false); });
    }
    // OK or Cancel: whatever is switched on runs again.
    if (settings.IsAutoLoading) StartAutoLoading();
    UpdateAllViews();
}

bool CMainFrame::StartAutoLoading() { return rg::StartAutoLoading(settings, doc_.GetHost(), AutoLoadHooks()); }

bool CMainFrame::PollAutoLoad() { return rg::PollAutoLoad(doc_, settings, autoLoad, AutoLoadHooks()); }

void CMainFrame::StartAutoLoadTimer() {
    if (m_nAutoLoadTimer != -1) return;
    if (!autoLoadTimer_) {
        // A child of the frame: it stops when the window goes.
        autoLoadTimer_ = new QTimer(this);
        autoLoadTimer_->setObjectName(QStringLiteral("AutoLoadTimer"));
        connect(autoLoadTimer_, &QTimer::timeout, this, [this] { PollAutoLoad(); });
    }
    autoLoadTimer_->start(kAutoLoadPeriodMs);
    m_nAutoLoadTimer = kAutoLoadTimerId;
}

void CMainFrame::StopAutoLoadTimer() {
    if (m_nAutoLoadTimer < 0) return;
    if (autoLoadTimer_) autoLoadTimer_->stop();
    m_nAutoLoadTimer = -1;
}

void CMainFrame::BringToForeground() {
    // Window managers may refuse the focus; the alert then marks the window instead.
    if (isMinimized()) showNormal();
    raise();
    activateWindow();
    QApplication::alert(this);
}

AutoLoadActions CMainFrame::AutoLoadHooks() {
    AutoLoadActions a;
    a.modalDialogOpen = [] { return QApplication::activeModalWidget() != nullptr; };
    a.open = [this](const std::string& path) {
        const bool loaded = autoLoadOpen_ ? autoLoadOpen_(path) : doc_.LoadFile(path, false);
        // The load ran silently: the panes show its result (or the empty document) now.
        UpdateAllViews();
        return loaded;
    };
    a.stopTimer = [this] { StopAutoLoadTimer(); };
    a.startTimer = [this] { StartAutoLoadTimer(); };
    a.bringToForeground = [this] { BringToForeground(); };
    a.notice = [this](const std::string& text) {
        // As the last load's note, the message pane shows it until the next load clears it.
        doc_.LoadNote = text;
        ShowLoadNote();
    };
    a.log = [this](const std::string& text) {
        if (doc_.LogEventsWhenAutoLoading) CEventLog::Log(text);
        else std::fprintf(stderr, "Rugolith: %s\n", text.c_str());
    };
    return a;
}

} // namespace rg
