// The command route: every command goes to the profile view, the document, the frame or the
// application, the first that takes it; the same order answers its enabled and checked state.
#include "app/MainFrame.h"

#include "analysis/document/RugolithDoc.h"
#include "app/RugolithView.h"
#include "app/commands/DocumentCommands.h"
#include "resources/CommandIds.h"

#include <QAction>
#include <QKeyEvent>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>

namespace rg {

void CMainFrame::PostCommand(int id) {
    QTimer::singleShot(0, this, [this, id] { ExecuteCommand(id); });
}

void CMainFrame::ExecuteCommand(int id) {
    bool handled = false;
    // Print commands reach the profile view whichever pane is active.
    if (profileView_ && profileView_->OnCommand(id)) handled = true;
    else if (documentCommands_.execute && documentCommands_.execute(id)) handled = true;
    else if (id == ids::kMetric) { doc_.OnMetric(); handled = true; }
    else if (id == ids::kImperial) { doc_.OnImperial(); handled = true; }
    else if (ExecuteFrameCommand(id)) handled = true;
    else if (appCommands_.execute) handled = appCommands_.execute(id);
    (void)handled;
    UpdateAllViews();
}

CommandState CMainFrame::QueryCommand(int id) const {
    CommandState state;
    if (profileView_ && profileView_->OnUpdateCommand(id, state)) return state;
    if (documentCommands_.update && documentCommands_.update(id, state)) return state;
    if (id == ids::kMetric) return doc_.OnUpdateMetric();
    if (id == ids::kImperial) return doc_.OnUpdateImperial();
    if (UpdateFrameCommand(id, state)) return state;
    if (appCommands_.update && appCommands_.update(id, state)) return state;
    // A command nobody handles yet is shown disabled.
    return CommandState{false, false};
}

void CMainFrame::RefreshCommandStates() {
    // While a load or an analysis runs every document command is greyed; whatever started it
    // (a command, the command line, a drop, a job), the states are taken again once it is over.
    if (doc_.IsBusy() && !refreshPending_) {
        refreshPending_ = true;
        QTimer::singleShot(kBusyRefreshDelayMs, this, [this] {
            refreshPending_ = false;
            RefreshCommandStates();
        });
    }
    for (const auto& [id, action] : actions_) {
        const CommandState state = QueryCommand(id);
        action->setEnabled(state.enabled);
        if (state.checked) action->setCheckable(true);
        if (action->isCheckable()) action->setChecked(state.checked);
    }
}

bool CMainFrame::ExecuteFrameCommand(int id) {
    switch (id) {
    case ids::kToggleUpperPane: TogglePane(true); return true;
    case ids::kToggleLowerPane: TogglePane(false); return true;
    case ids::kHideBrcGraph:
        TogglePane(true);
        doc_.GetHost().Show("Use the 'view' menu to restore the BRC/ADF curve display.");
        return true;
    case ids::kHideSpectrumGraph:
        TogglePane(false);
        doc_.GetHost().Show("Use the 'view' menu to restore the wavelength content graph.");
        return true;
    case ids::kLoadSettings: OnLoadSettings(); return true;
    case ids::kAutoLoading: OnAutoLoading(); return true;
    case ids::kSaveSettings: OnSaveSettings(); return true;
    case ids::kShowFullIniPath: OnShowFullIniPath(); return true;
    case ids::kHelp:
    case ids::kHelpTopics: OpenHelpFile(); return true;
    case ids::kCopyDisplay: CopyWindowToClipboard(); return true;
    case ids::kViewToolbar: toolBar_->setVisible(toolBar_->isHidden()); return true;
    case ids::kViewStatusBar: statusBar()->setVisible(statusBar()->isHidden()); return true;
    case ids::kAppExit: close(); return true;
    default: return false;
    }
}

bool CMainFrame::UpdateFrameCommand(int id, CommandState& state) const {
    state = CommandState{};
    switch (id) {
    case ids::kToggleUpperPane: state.checked = settings.UpperIsSplit; return true;
    case ids::kToggleLowerPane: state.checked = settings.LowerIsSplit; return true;
    case ids::kShowFullIniPath: state.checked = settings.ShowINIPathInHeading; return true;
    case ids::kViewToolbar: state.checked = toolBar_ && !toolBar_->isHidden(); return true;
    case ids::kViewStatusBar: state.checked = !statusBar()->isHidden(); return true;
    case ids::kHideBrcGraph:
    case ids::kHideSpectrumGraph:
    case ids::kLoadSettings:
    case ids::kAutoLoading:
    case ids::kSaveSettings:
    case ids::kHelp:
    case ids::kHelpTopics:
    case ids::kCopyDisplay:
    case ids::kAppExit: return true;
    default: return false;
    }
}

void CMainFrame::keyPressEvent(QKeyEvent* event) {
    if (const int id = DisplayCommandForKey(event->text())) PostCommand(id);
    QMainWindow::keyPressEvent(event);
}

} // namespace rg
