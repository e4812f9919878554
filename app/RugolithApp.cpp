#include "app/RugolithApp.h"

#include "output/ProfileExports.h"

#include "analysis/document/RugolithDoc.h"
#include "app/AboutDlg.h"
#include "app/DialogWiring.h"
#include "app/FrameProfileViewLink.h"
#include "app/commands/DocumentCommands.h"
#include "app/InstanceListener.h"
#include "app/RugolithView.h"
#include "platform/core/InstanceChecker.h"
#include "output/JobDriver.h"
#include "output/JobFiles.h"
#include "resources/CommandIds.h"

#include <QCoreApplication>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace rg {

AppOptions AppOptionsFromEnvironment() {
    AppOptions options;
    if (const char* idle = std::getenv("RUGOLITH_JOB_EXIT_WHEN_IDLE")) options.exitWhenIdle = std::strcmp(idle, "1") == 0;
    if (const char* trace = std::getenv("RUGOLITH_JOB_TRACE")) options.jobTracePath = trace;
    return options;
}

CRugolithApp::CRugolithApp(PreparedStart start, AppOptions options)
    : start_(std::move(start)), options_(std::move(options)), doc_(std::make_unique<CRugolithDoc>()) {
    idleTimer_.setSingleShot(true);
    connect(&idleTimer_, &QTimer::timeout, this, [this] { TryExitWhenIdle(); });
}

CRugolithApp::~CRugolithApp() {
    startUpCommits_.reset();
    listener_.reset();
    CloseJobSpool();
    frame_.reset();
    commands_.reset();
    commandDialogs_.reset();
    viewLink_.reset();
    doc_->SetHost(nullptr);
}

bool CRugolithApp::InitInstance() {
    const bool job = start_.mode == StartMode::Job;
    if (job && options_.withoutDisplay) return InitDisplaylessJobInstance();
    if (job) m_bJobStartUp = true;
    // A start that opens a profile: the file is read from the disk and the first touches of its
    // buffers are paid on other processors while the window is made. The importer state and the
    // raw profile are the helpers' alone until OpenDataFile has awaited them, the other buffers and
    // the work memory until the first reader has returned; nothing writes them before. Jobs touch
    // only what they need.
    if (start_.mode == StartMode::OpenFile)
        startUpCommits_ = std::make_unique<StartUpCommits>(*doc_, shell_.importerState.get(), start_.pieces.front());

    doc_->SetHost(&host_);
    // An analysis step that ends within half a second maps and unmaps no progress window.
    host_.SetProgressShowDelay(kProgressShowDelayMs);
    // A change of settings re-analyses from the first stage whose inputs it changed.
    doc_->ReuseUnchangedStages = true;
    importerDialogs_ = MakeImporterDialogs(host_);
    ConnectShellServices(*doc_, shell_, importerDialogs_.get(), [this](const std::string& path) {
        return frame_ && frame_->LoadSettingsFile(path);
    });
    // The first load's reader needs only its own memory and the raw profile: the rest of what the
    // start commits ahead is waited for once the file is read (at once after that).
    doc_->services.profileRead = [this] {
        if (startUpCommits_) startUpCommits_->Await();
    };
    CMainFrame::Options frameOptions = options_.frame;
    frameOptions.axisDialogs = WithAxisDialogs(std::move(frameOptions.axisDialogs));
    frame_ = std::make_unique<CMainFrame>(*doc_, shell_, std::move(frameOptions));
    host_.SetParentWindow(frame_.get());
    importerDialogs_->SetParent(frame_.get());
    commandDialogs_ = MakeCommandDialogs(*frame_);
    host_.SetUpdateAllViews([this] {
        if (frame_) frame_->UpdateAllViews();
    });
    viewLink_ = std::make_unique<FrameProfileViewLink>(*frame_);
    commands_ = std::make_unique<DocumentCommands>(*doc_, commandDialogs_.get(), viewLink_.get());
    frame_->SetOpenDocumentHandler([this](const std::string& path) {
        doc_->RecordIndex = -1;
        OpenDataFile(path, true);
    });
    frame_->SetSetupDialogs(commandDialogs_.get());
    frame_->SetAutoLoadOpener([this](const std::string& path) { return OpenDataFile(path, true, false) != nullptr; });
    frame_->SetDocumentCommands({[this](int id) { return commands_->Execute(id); },
                                 [this](int id, CommandState& s) { return commands_->Update(id, s); }});
    doc_->services.showCentralDiscard = [this] { commands_->ShowCentralDiscard(); };
    frame_->SetApplicationCommands({[this](int id) { return ExecuteAppCommand(id); },
                                    [this](int id, CommandState& s) { return UpdateAppCommand(id, s); }});
    frame_->Jobs().SetTracePath(options_.jobTracePath);

    // The frame stays hidden through a job-mode start; it shows itself minimised when it
    // takes the job command line.
    using Show = CMainFrame::ShowMode;
    // The window's first picture already says what it loads.
    if (start_.mode == StartMode::OpenFile)
        frame_->ShowLoadingMessage(std::filesystem::path(start_.pieces.front()).filename().string());
    frame_->ActivateFrame(job || !options_.showWindow ? Show::Hidden : Show::Normal);
    m_bJobStartUp = false;

    if (start_.mode == StartMode::OpenFile) {
        // An interactive instance never registers: the lock need not wait for a file's dialogs.
        if (start_.checker) start_.checker->ReleaseStartupLock();
        OpenDataFile(start_.pieces.front(), true);
    } else if (job) {
        StartJobInstance();
    }
    if (start_.checker) start_.checker->ReleaseStartupLock();
    return true;
}

void CRugolithApp::StartJobInstance() {
    std::string error;
    std::vector<SpooledJob> leftovers;
    std::uint64_t ownSpoolNumber = 0;
    // Its caller reads the status file, which cannot be written: an instance that stayed open
    // would leave it nothing to read. The start runs its own job, takes no other and ends.
    const bool noStatusFile = !start_.statusError.empty();
    if (noStatusFile)
        std::fprintf(stderr, "Rugolith: %s; this start runs its own job only and ends, without staying open as the job "
                             "instance\n",
                     StatusNotWrittenMessage(start_.workingFolder, start_.statusError).c_str());
    if (start_.checker && !start_.checker->IsRegistered() && !noStatusFile) {
        // Only the owner of the job spool may take jobs: a job it takes survives its death.
        // Still under the start-up lock, so no later job is numbered before what is left
        // and before this start's own job.
        if (OpenJobSpool(leftovers)) {
            ownSpoolNumber = spool_->Add({start_.workingFolder.string(), start_.commandLine}, &error);
            if (ownSpoolNumber == 0) std::fprintf(stderr, "Rugolith: job spool: %s\n", error.c_str());
            // Its caller's status file says since the start that the job is being processed
            // (PrepareStart, outside the lock): a folder that hangs holds up no other start.
            if (start_.checker->RegisterJobInstance(&error)) StartListening();
            else std::fprintf(stderr, "Rugolith: cannot register as the job instance: %s\n", error.c_str());
        }
    }
    // An instance that could not register can take no later job: it ends after its own.
    if (options_.exitWhenIdle || !listener_) {
        Queue()->SetIdleHandler([this] {
            exitLockAttempts_ = 0;  // a fresh wait for the lock after every run of jobs
            ScheduleIdleExit();
        });
    }
    Queue()->SetFinishedHandler([this](std::uint64_t id, const JobVerdict& verdict) { JobFinished(id, verdict); });
    Queue()->EnqueueLeftovers(leftovers, start_.workingFolder);
    ownJobId_ = QueueJob(start_.commandLine, start_.workingFolder, ownSpoolNumber);
}

JobQueue* CRugolithApp::Queue() { return frame_ ? &frame_->Jobs() : displaylessJobs_.get(); }

std::uint64_t CRugolithApp::QueueJob(const std::string& commandLine, const std::filesystem::path& workingFolder,
                                     std::uint64_t spoolNumber) {
    if (frame_) return frame_->OnCopyData(commandLine, workingFolder, spoolNumber);
    if (!displaylessJobs_ || commandLine.empty()) return 0;
    return displaylessJobs_->Enqueue(commandLine, workingFolder, spoolNumber);
}

CRugolithDoc* CRugolithApp::OpenDataFile(const std::string& path, bool makeVisible, bool acceptSettingsFile) {
    (void)makeVisible;  // one window, always visible outside a job
    if (startUpCommits_) startUpCommits_->AwaitRead();
    const bool interactive = frame_ && !doc_->SilentMode && !doc_->CommandLineMode;
    bool loaded = false;
    if (interactive) {
        // The window shows what happens before the reader and the analysis take the processor:
        // it paints now (the closed file dialog leaves nothing behind), says what it loads, and
        // the wait cursor stays up for the whole load. No event loop runs meanwhile.
        frame_->ShowLoadingMessage(std::filesystem::path(path).filename().string());
        doc_->GetHost().BeginWaitCursor();
        loaded = doc_->LoadFile(path, acceptSettingsFile);
        doc_->GetHost().EndWaitCursor();
        frame_->ShowLoadingMessage({});
        // The views were updated while the document was busy, which greys the commands until a
        // later refresh; a click or key that came meanwhile waits in the queue and must find them
        // as the loaded document has them.
        frame_->RefreshCommandStates();
    } else {
        loaded = doc_->LoadFile(path, acceptSettingsFile);
    }
    if (loaded) return doc_.get();
    // A refused file leaves an empty document: the panes must not go on showing the last one.
    if (frame_ && !doc_->SilentMode && !doc_->CommandLineMode) frame_->UpdateAllViews();
    return nullptr;
}

void CRugolithApp::OnFileOpen() {
    if (!frame_) return;
    const std::string path = frame_->Dialogs().openFile(frame_.get(), QStringLiteral("Open"), doc_->OpenFileFilter, {});
    if (path.empty()) return;
    doc_->RecordIndex = -1;
    OpenDataFile(path, true);
}

void CRugolithApp::OnFileClose() {
    doc_->ResetResults();
    // The heading and the title name no file once it is closed, and nothing the file gave stays.
    doc_->FileName.clear();
    doc_->FilePath.clear();
    doc_->Identification = doc_->UserIdentification;
    doc_->DateText.clear();
    doc_->LoadNote.clear();
    doc_->GetHost().UpdateAllViews();
}

CommandState CRugolithApp::OnUpdateFileClose() const { return {doc_->DataLoaded, false}; }

void CRugolithApp::OnBatchProcessing() {
    if (!frame_) return;
    BatchEnvironment env;
    env.setup = [this](BatchProcessingDialogData& d) { return commandDialogs_ && commandDialogs_->BatchProcessing(d); };
    env.existingResults = [this](const std::string& path) {
        return commandDialogs_ ? commandDialogs_->ExistingResultsFile(path) : ExistingResults::Cancel;
    };
    env.open = [this](const std::string& path) { return OpenDataFile(path, true) != nullptr; };
    // The layout cannot change while the run holds the modal progress window.
    if (CRugolithView* view = frame_->ProfileView())
        env.renderBitmap = [view](const std::string& image, std::string* error) {
            return view->RenderProfileBitmap(image, error);
        };
    env.exportProfiles = [this](const std::string& nameSuffix, std::string* error) {
        std::string why;
        if (batchProfileExport_) batchProfileExport_(*doc_);
        else ExportBatchProfiles(*doc_, nameSuffix + BatchRecordSuffix(doc_->RecordIndex), &why);
        if (error) *error = why;
        return why.empty();
    };
    RunBatchProcessing(*doc_, env);
}

void CRugolithApp::OnAppAbout() {
    CAboutDlg dialog(frame_.get());
    dialog.exec();
}

bool CRugolithApp::ExecuteAppCommand(int id) {
    switch (id) {
    case ids::kAppAbout: OnAppAbout(); return true;
    case ids::kBatchProcessing: OnBatchProcessing(); return true;
    case ids::kFileClose: OnFileClose(); return true;
    case ids::kFileOpen: OnFileOpen(); return true;
    default: return false;
    }
}

bool CRugolithApp::UpdateAppCommand(int id, CommandState& state) const {
    switch (id) {
    case ids::kAppAbout:
    case ids::kFileOpen: state = {}; return true;
    case ids::kBatchProcessing: state = {!doc_->IsBusy(), false}; return true;
    case ids::kFileClose: state = OnUpdateFileClose(); return true;
    default: return false;
    }
}

bool CRugolithApp::OpenJobSpool(std::vector<SpooledJob>& leftovers) {
    const std::filesystem::path folder = start_.checker ? start_.checker->SpoolFolder() : std::filesystem::path();
    if (folder.empty()) return false;  // no runtime folder: the instance runs its own job only
    auto spool = std::make_unique<JobSpool>();
    std::string error;
    // An ending instance lets go of the spool before it releases the start-up lock; the wait
    // covers one that had to end without the lock.
    if (!spool->Open(folder, kJobSpoolWaitMs, &error)) {
        std::fprintf(stderr, "Rugolith: no job spool (%s); this instance runs its own job only\n", error.c_str());
        return false;
    }
    std::vector<std::string> problems;
    leftovers = spool->Recover(&problems);
    for (const std::string& problem : problems) std::fprintf(stderr, "Rugolith: job spool: %s\n", problem.c_str());
    spool_ = std::move(spool);
    Queue()->SetSpool(spool_.get());
    return true;
}

void CRugolithApp::CloseJobSpool() {
    if (JobQueue* queue = Queue()) queue->SetSpool(nullptr);
    spool_.reset();
}

void CRugolithApp::StartListening() {
    listener_ = std::make_unique<InstanceListener>(
        *start_.checker, [this](const InstanceListener::TakenJob& taken) { TakeJob(taken); }, spool_.get());
    if (listener_->Listening()) return;
    // No thread to listen on: the registration ends, so that later starts run their jobs
    // themselves rather than hand them to an instance that cannot take them.
    std::fprintf(stderr, "Rugolith: cannot listen for later jobs: they run in processes of their own\n");
    listener_.reset();
    start_.checker.reset();
}

void CRugolithApp::TakeJob(const InstanceListener::TakenJob& taken) {
    if (!Queue()) return;
    const std::uint64_t id = QueueJob(taken.job.commandLine, taken.job.workingFolder, taken.spoolNumber);
    if (taken.ticket == 0) return;
    if (id == 0) {
        if (listener_) listener_->JobEnded(taken.ticket, false, {});
        return;
    }
    waitingSenders_[id] = taken.ticket;
}

void CRugolithApp::JobFinished(std::uint64_t id, const JobVerdict& verdict) {
    if (id == ownJobId_ && !verdict.succeeded) {
        ownJobFailed_ = true;
        // This process is its own job's caller: it says what a caller it handed over to would.
        std::fprintf(stderr, "Rugolith: %s\n", JobFailedMessage(verdict.status, verdict.cause).c_str());
    }
    if (id == ownJobId_ && verdict.statusNotWritten && listener_ && Queue()) {
        // Its caller, who reads the status file, has nothing to read while the instance stays
        // open: it ends instead, with its own job's exit status, once the jobs taken have run.
        std::fprintf(stderr, "Rugolith: the status file %s does not tell this job's outcome; this start ends once the "
                             "jobs it has taken have run, without staying open as the job instance\n",
                     CommandLineStatusPath(start_.workingFolder).c_str());
        Queue()->SetIdleHandler([this] {
            exitLockAttempts_ = 0;
            ScheduleIdleExit();
        });
    }
    const auto it = waitingSenders_.find(id);
    if (it == waitingSenders_.end()) return;
    // The caller names the job's own status and cause when it is not success.
    if (listener_) listener_->JobEnded(it->second, verdict.succeeded, verdict.status, verdict.cause);
    waitingSenders_.erase(it);
}

void CRugolithApp::ScheduleIdleExit() { idleTimer_.start(options_.idleExitDelayMs); }

void CRugolithApp::EndProcess(int code) {
    exitCode_ = code;
    QTimer::singleShot(0, this, [this, code] {
        if (options_.endEventLoop) options_.endEventLoop(code);
        else QCoreApplication::exit(code);
    });
}

void CRugolithApp::TryExitWhenIdle() {
    if (!Queue() || !Queue()->IsIdle()) return;  // the queue calls again when it runs dry
    // Jobs taken meanwhile run first (the queue calls again when they are done).
    if (listener_ && listener_->DeliverPending() > 0) return;
    CInstanceChecker* checker = start_.checker.get();
    if (listener_ && checker) {
        // Under the start-up lock no start is between its look for a job instance and its
        // hand-over, so nothing can be lost between the last look here and the end of the
        // registration. A lock that cannot be had at all is not waited for, and one held for
        // longer than any hand-over takes is passed by: a start handing over then is told that
        // its job was not taken.
        const CInstanceChecker::LockResult lock = checker->TryTakeStartupLock(0);
        const int maxAttempts = std::max(1, kHandOverTimeoutMs / std::max(1, options_.idleExitDelayMs));
        if (lock == CInstanceChecker::LockResult::TimedOut && ++exitLockAttempts_ < maxAttempts) {
            ScheduleIdleExit();
            return;
        }
        std::vector<InstanceListener::TakenJob> late = listener_->Stop();
        if (!late.empty()) {
            const bool listening = listener_->Resume();
            for (const InstanceListener::TakenJob& taken : late) TakeJob(taken);
            checker->ReleaseStartupLock();
            // As at the start: an instance that cannot listen takes no later job.
            if (!listening) start_.checker.reset();
            return;
        }
    }
    listener_.reset();
    CloseJobSpool();         // before the lock goes: the next job instance finds it free
    start_.checker.reset();  // ends the registration and releases the lock
    EndProcess(ownJobFailed_ ? 1 : 0);
}

} // namespace rg
