#pragma once
// The application: decides from the command line whether this start is interactive, opens one
// profile file or is an unattended job; makes sure job command lines reach the one running job
// instance; creates the document, the main frame and its views; owns File Open, Close and the
// About box.
#include "app/CommandLine.h"
#include "app/MainFrame.h"
#include "app/ShellServices.h"
#include "app/InstanceListener.h"
#include "app/StartUp.h"
#include "app/StartUpCommits.h"
#include "dialogs/QtCommandDialogs.h"
#include "dialogs/QtImporterDialogs.h"
#include "platform/core/InstanceChecker.h"
#include "platform/core/JobSpool.h"
#include "platform/qt/QtHost.h"

#include <QObject>
#include <QTimer>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace rg {

class DocumentCommands;
class FrameProfileViewLink;

class CInstanceChecker;
class CRugolithDoc;
struct CommandState;

// How long a new job instance waits for an ending one to let go of the job spool.
inline constexpr int kJobSpoolWaitMs = 2000;
// How long an operation of the window runs before its progress window shows.
inline constexpr int kProgressShowDelayMs = 500;

struct AppOptions {
    CMainFrame::Options frame;
    // The program runs without any display: a job instance then builds no window and no widget
    // and loads no font (its views could never be seen); its jobs write the same files.
    bool withoutDisplay = false;
    // A job instance that has run dry ends after this quiet time (RUGOLITH_JOB_EXIT_WHEN_IDLE=1).
    bool exitWhenIdle = false;
    int idleExitDelayMs = 1500;
    std::string jobTracePath;  // RUGOLITH_JOB_TRACE
    bool showWindow = true;    // interactive starts show the frame
    // Ends the event loop with the exit code of a job-only run (empty: QCoreApplication::exit).
    std::function<void(int)> endEventLoop;
};
AppOptions AppOptionsFromEnvironment();

class CRugolithApp : public QObject {
    Q_OBJECT
public:
    CRugolithApp(PreparedStart start, AppOptions options);
    ~CRugolithApp() override;

    // The start after the hand-over decision: document, frame, first activation, the one file
    // or the job instance's registration and its own job. True: enter the event loop.
    bool InitInstance();

    // Loads the path into the document (the same path always loads again); null when no reader
    // took it. Roads that take files from elsewhere refuse settings files.
    CRugolithDoc* OpenDataFile(const std::string& path, bool makeVisible, bool acceptSettingsFile = true);
    // File > Batch Processing over a folder of profile files.
    void OnBatchProcessing();
    // The profile exports of each batch profile (the document's RecordIndex names the record of
    // a multi-profile file); empty: none.
    // Replaces the batch run's profile exports (tests); unset, each profile's kinds are exported.
    void SetBatchProfileExport(std::function<void(CRugolithDoc&)> exportProfiles) {
        batchProfileExport_ = std::move(exportProfiles);
    }
    void OnFileOpen();
    void OnFileClose();
    CommandState OnUpdateFileClose() const;
    void OnAppAbout();

    // True while InitInstance performs a job-mode start: the frame is not shown meanwhile.
    bool m_bJobStartUp = false;

    // A job-only run that has ended (exit when idle): the exit code it ended with, 1 when its
    // own job failed; -1 while it runs.
    int ExitCode() const { return exitCode_; }

    CRugolithDoc& Document() { return *doc_; }
    CMainFrame* MainFrame() const { return frame_.get(); }
    CInstanceChecker* Checker() const { return start_.checker.get(); }
    InstanceListener* Listener() const { return listener_.get(); }
    QtHost& GuiHost() { return host_; }
    const PreparedStart& Start() const { return start_; }
    DocumentCommands* Commands() const { return commands_.get(); }
    QtCommandDialogs* CommandDialogWindows() const { return commandDialogs_.get(); }

private:
    bool ExecuteAppCommand(int id);
    bool UpdateAppCommand(int id, CommandState& state) const;
    void ScheduleIdleExit();
    void TryExitWhenIdle();
    // Takes the job spool and reads what an earlier instance left in it; false: no spool.
    bool OpenJobSpool(std::vector<SpooledJob>& leftovers);
    void CloseJobSpool();
    void StartListening();
    // The start of a job instance on a machine without a display (DisplaylessJobStart.cpp):
    // the document, its settings and a job queue of its own, and no frame.
    bool InitDisplaylessJobInstance();
    // Takes the spool, registers, and queues what the spool held and this start's own job.
    void StartJobInstance();
    // The queue the jobs run in: the frame's, or the one of an instance without a frame.
    JobQueue* Queue();
    // Queues a job command line (the frame shows itself minimised); its number, 0 for none.
    std::uint64_t QueueJob(const std::string& commandLine, const std::filesystem::path& workingFolder,
                           std::uint64_t spoolNumber);
    // A job the listener took joins the queue; a sender waiting for it is told its outcome.
    void TakeJob(const InstanceListener::TakenJob& taken);
    void JobFinished(std::uint64_t id, const JobVerdict& verdict);
    void EndProcess(int code);

    PreparedStart start_;
    AppOptions options_;
    QtHost host_;
    ShellServices shell_;
    std::unique_ptr<CRugolithDoc> doc_;
    std::unique_ptr<CMainFrame> frame_;
    std::unique_ptr<QtImporterDialogs> importerDialogs_;
    std::unique_ptr<QtCommandDialogs> commandDialogs_;
    std::unique_ptr<DocumentCommands> commands_;
    std::unique_ptr<FrameProfileViewLink> viewLink_;
    std::unique_ptr<JobQueue> displaylessJobs_;  // the queue of an instance without a frame
    std::unique_ptr<JobSpool> spool_;
    std::unique_ptr<InstanceListener> listener_;
    QTimer idleTimer_;
    int exitLockAttempts_ = 0;
    std::uint64_t ownJobId_ = 0;
    std::map<std::uint64_t, std::uint64_t> waitingSenders_;  // their tickets by the job's number in the queue
    bool ownJobFailed_ = false;
    int exitCode_ = -1;
    std::function<void(CRugolithDoc&)> batchProfileExport_;
    // The pages committed beside the start that opens a file; awaited by the first load.
    std::unique_ptr<StartUpCommits> startUpCommits_;
};

} // namespace rg
