#include "app/RugolithApp.h"

#include "analysis/document/RugolithDoc.h"
#include "app/AboutDlg.h"
#include "app/FrameProfileViewLink.h"
#include "app/commands/DocumentCommands.h"
#include "app/InstanceListener.h"
#include "platform/core/InstanceChecker.h"
#include "resources/CommandIds.h"

#include <QCoreApplication>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace rg {

PreparedStart PrepareStart(std::string commandLine, const std::filesystem::path& runtimeFolder) {
    PreparedStart start;
    start.checker = std::make_unique<CInstanceChecker>(kInstanceCheckerName, runtimeFolder);
    std::string error;
    if (!start.checker->TakeStartupLock(-1, &error))
        std::fprintf(stderr, "Rugolith: no start-up lock (%s); starting without it\n", error.c_str());
    start.commandLine = std::move(commandLine);
    start.pieces = SplitCommandLine(start.commandLine);
    start.mode = ClassifyCommandLine(start.pieces);
    if (start.mode == StartMode::Job && start.checker->IsJobInstanceRegistered()) {
        start.endProcess = true;
        if (start.checker->HandOverCommandLine(start.commandLine, kHandOverTimeoutMs, &error)) {
            start.exitCode = 0;
        } else {
            // The caller learns of a lost job from the exit status.
            std::fprintf(stderr, "Rugolith: the job could not be handed over: %s\n", error.c_str());
            start.exitCode = 1;
        }
    }
    return start;
}

void UseOffscreenPlatformWithoutDisplay() {
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    if ((!x11 || !*x11) && (!wayland || !*wayland)) ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
}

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
    listener_.reset();
    frame_.reset();
    commands_.reset();
    commandDialogs_.reset();
    viewLink_.reset();
    doc_->SetHost(nullptr);
}

bool CRugolithApp::InitInstance() {
    const bool job = start_.mode == StartMode::Job;
    if (job) m_bJobStartUp = true;

    doc_->SetHost(&host_);
    importerDialogs_ = std::make_unique<QtImporterDialogs>(host_, nullptr);
    ConnectShellServices(*doc_, shell_, importerDialogs_.get(), [this](const std::string& path) {
        return frame_ && frame_->LoadSettingsFile(path);
    });
    frame_ = std::make_unique<CMainFrame>(*doc_, shell_, options_.frame);
    host_.SetParentWindow(frame_.get());
    importerDialogs_->SetParent(frame_.get());
    commandDialogs_ = std::make_unique<QtCommandDialogs>(frame_.get(), frame_->Dialogs());
    host_.SetUpdateAllViews([this] {
        if (frame_) frame_->UpdateAllViews();
    });
    viewLink_ = std::make_unique<FrameProfileViewLink>(*frame_);
    commands_ = std::make_unique<DocumentCommands>(*doc_, commandDialogs_.get(), viewLink_.get());
    frame_->SetOpenDocumentHandler([this](const std::string& path) {
        doc_->RecordIndex = -1;
        OpenDataFile(path, true);
    });
    frame_->SetDocumentCommands({[this](int id) { return commands_->Execute(id); },
                                 [this](int id, CommandState& s) { return commands_->Update(id, s); }});
    doc_->services.showCentralDiscard = [this] { commands_->ShowCentralDiscard(); };
    frame_->SetApplicationCommands({[this](int id) { return ExecuteAppCommand(id); },
                                    [this](int id, CommandState& s) { return UpdateAppCommand(id, s); }});
    frame_->Jobs().SetTracePath(options_.jobTracePath);

    // The frame stays hidden through a job-mode start; it shows itself minimised when it
    // takes the job command line.
    using Show = CMainFrame::ShowMode;
    frame_->ActivateFrame(job || !options_.showWindow ? Show::Hidden : Show::Normal);
    m_bJobStartUp = false;

    if (start_.mode == StartMode::OpenFile) {
        // An interactive instance never registers: the lock need not wait for a file's dialogs.
        if (start_.checker) start_.checker->ReleaseStartupLock();
        OpenDataFile(start_.pieces.front(), true);
    } else if (job) {
        std::string error;
        if (start_.checker && !start_.checker->IsRegistered()) {
            if (start_.checker->RegisterJobInstance(&error)) {
                listener_ = std::make_unique<InstanceListener>(*start_.checker, [this](const std::string& line) {
                    if (frame_) frame_->OnCopyData(line);
                });
            } else {
                std::fprintf(stderr, "Rugolith: cannot register as the job instance: %s\n", error.c_str());
            }
        }
        if (options_.exitWhenIdle) frame_->Jobs().SetIdleHandler([this] { ScheduleIdleExit(); });
        frame_->OnCopyData(start_.commandLine);
    }
    if (start_.checker) start_.checker->ReleaseStartupLock();
    return true;
}

CRugolithDoc* CRugolithApp::OpenDataFile(const std::string& path, bool makeVisible) {
    (void)makeVisible;  // one window, always visible outside a job
    const bool interactive = frame_ && !doc_->SilentMode && !doc_->CommandLineMode;
    bool loaded = false;
    if (interactive) {
        // The window shows what happens before the reader and the analysis take the processor:
        // it paints now (the closed file dialog leaves nothing behind), says what it loads, and
        // the wait cursor stays up for the whole load. No event loop runs meanwhile.
        frame_->ShowLoadingMessage(std::filesystem::path(path).filename().string());
        doc_->GetHost().BeginWaitCursor();
        loaded = doc_->LoadFile(path);
        doc_->GetHost().EndWaitCursor();
        frame_->ShowLoadingMessage({});
    } else {
        loaded = doc_->LoadFile(path);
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
    // The heading and the title name no file once it is closed.
    doc_->FileName.clear();
    doc_->FilePath.clear();
    doc_->GetHost().UpdateAllViews();
}

CommandState CRugolithApp::OnUpdateFileClose() const { return {doc_->DataLoaded, false}; }

void CRugolithApp::OnAppAbout() {
    CAboutDlg dialog(frame_.get());
    dialog.exec();
}

bool CRugolithApp::ExecuteAppCommand(int id) {
    switch (id) {
    case ids::kAppAbout: OnAppAbout(); return true;
    case ids::kFileClose: OnFileClose(); return true;
    case ids::kFileOpen: OnFileOpen(); return true;
    default: return false;
    }
}

bool CRugolithApp::UpdateAppCommand(int id, CommandState& state) const {
    switch (id) {
    case ids::kAppAbout:
    case ids::kFileOpen: state = {}; return true;
    case ids::kFileClose: state = OnUpdateFileClose(); return true;
    default: return false;
    }
}

void CRugolithApp::ScheduleIdleExit() { idleTimer_.start(options_.idleExitDelayMs); }

void CRugolithApp::TryExitWhenIdle() {
    if (!frame_ || !frame_->Jobs().IsIdle()) return;  // the queue calls again when it runs dry
    CInstanceChecker* checker = start_.checker.get();
    if (!checker) return;
    // Under the start-up lock no start is between its look for a job instance and its
    // hand-over, so nothing can be lost between the last look here and the end of the registration.
    if (!checker->TakeStartupLock(0)) { ScheduleIdleExit(); return; }
    if ((listener_ && listener_->ReceivePending() > 0) || !frame_->Jobs().IsIdle()) {
        checker->ReleaseStartupLock();
        return;
    }
    listener_.reset();
    start_.checker.reset();  // ends the registration and releases the lock
    QTimer::singleShot(0, qApp, &QCoreApplication::quit);
}

} // namespace rg
