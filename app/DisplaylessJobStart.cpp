// The start of a job instance on a machine without any display. Nothing it does can ever be seen,
// so it makes no frame, no view and no widget, and loads no font: the document with its services
// and settings, and a queue that runs each job without the closing analysis for the views. The
// jobs, the spool, the registration and the hand-overs are those of every job instance.
#include "analysis/document/RugolithDoc.h"
#include "app/JobProcessor.h"
#include "app/RugolithApp.h"
#include "output/DocumentWiring.h"

namespace rg {

bool CRugolithApp::InitDisplaylessJobInstance() {
    // The document's own host shows nothing and asks nothing: there is no one to see it.
    ConnectDocumentServices(*doc_, *shell_.importerState);
    FrameSettings settings;
    const std::filesystem::path settingsPath = options_.frame.defaultSettingsPath.empty()
                                                       ? CMainFrame::DefaultSettingsFilePath()
                                                       : options_.frame.defaultSettingsPath;
    CMainFrame::ReadStartupSettings(*doc_, settings, settingsPath.string());
    displaylessJobs_ = std::make_unique<JobQueue>(*doc_, JobQueue::Processor(&RunJobCommandLineWithoutViews));
    displaylessJobs_->SetTracePath(options_.jobTracePath);
    StartJobInstance();
    if (start_.checker) start_.checker->ReleaseStartupLock();
    return true;
}

} // namespace rg
