#include "app/StartUp.h"

#include "output/JobDriver.h"
#include "output/JobFiles.h"
#include "platform/core/FileIO.h"
#include "platform/core/JobSpool.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <malloc.h>
#include <unistd.h>

namespace rg {

PreparedStart PrepareStart(std::string commandLine, const std::filesystem::path& runtimeFolder,
                           std::filesystem::path workingFolder) {
    PreparedStart start;
    if (workingFolder.empty()) {
        std::error_code ec;
        workingFolder = std::filesystem::current_path(ec);
    }
    start.workingFolder = std::move(workingFolder);
    start.checker = std::make_unique<CInstanceChecker>(kInstanceCheckerName, runtimeFolder);
    std::string error;
    if (!start.checker->TakeStartupLock(kStartupLockWaitMs, &error))
        std::fprintf(stderr, "Rugolith: no start-up lock (%s); starting without it\n", error.c_str());
    start.commandLine = std::move(commandLine);
    start.pieces = SplitCommandLine(start.commandLine);
    start.mode = ClassifyCommandLine(start.pieces);
    if (start.mode == StartMode::Job && start.checker->IsJobInstanceRegistered()) {
        start.endProcess = true;
        const JobHandOver job{start.workingFolder.string(), start.commandLine};
        const HandOverResult result = start.checker->HandOverJobAndWait(job);
        std::string message;
        start.exitCode = HandOverExitCode(result, job, start.checker->SpoolFolder(), message);
        if (!message.empty()) std::fprintf(stderr, "Rugolith: %s\n", message.c_str());
    }
    return start;
}

int HandOverExitCode(const HandOverResult& result, const JobHandOver& job, const std::filesystem::path& spoolFolder,
                     std::string& message) {
    switch (result.outcome) {
    case JobOutcome::Succeeded: message.clear(); return 0;
    case JobOutcome::Failed:
        message = "the job ended with an error: " + (result.status.empty() ? std::string("no status") : result.status);
        return kJobFailedExitCode;
    case JobOutcome::NotTaken:
        message = "the job could not be handed over: " + result.error;
        return kNotHandedOverExitCode;
    case JobOutcome::Unanswered:
    case JobOutcome::InstanceLost: break;
    }
    // Whether the job is still to run is what the spool holds: an instance that ended before it
    // answered may have recorded the job, and one lost later may have finished it.
    int attempts = 0;
    const bool kept = !spoolFolder.empty() && SpoolHoldsJob(spoolFolder, job, &attempts);
    if (!kept && result.outcome == JobOutcome::Unanswered) {
        message = "the job could not be handed over: " + result.error;
        return kNotHandedOverExitCode;
    }
    message = result.error + "; ";
    if (!kept) message += "the job is no longer recorded: its outcome is in the status file";
    else if (attempts >= kMaxJobAttempts)
        message += "the job is recorded, but the program ended during each of its runs: it is not run again";
    else message += "the job is kept and will run when a job instance starts";
    return kInstanceLostExitCode;
}

int RefuseJobStart(const std::filesystem::path& workingFolder) {
    std::fputs("Rugolith: job arguments must not be empty or contain double quotes\n", stderr);
    WriteCommandLineStatus(workingFolder, kStatusQuoteInArgument);
    return kRefusedStartExitCode;
}

bool UseOffscreenPlatformWithoutDisplay() {
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    if ((x11 && *x11) || (wayland && *wayland)) return false;
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    return true;
}

void KeepFreedWorkMemory() {
    // Blocks up to 256 MiB come from the heap, and the heap keeps up to 1 GiB of free memory.
    ::mallopt(M_MMAP_THRESHOLD, 256 << 20);
    ::mallopt(M_TRIM_THRESHOLD, 1 << 30);
}

std::filesystem::path DesktopProgramPath() { return std::filesystem::path(GetProgramFolder()) / kDesktopProgramName; }

int RunProgramStart(int argc, char** argv) {
    const std::vector<std::string> arguments = ProgramArguments(argc, argv);
    std::error_code ec;
    const std::filesystem::path workingFolder = std::filesystem::current_path(ec);
    // Three arguments that cannot be quoted are no job and no interactive start either.
    if (IsRefusedJobStart(arguments)) return RefuseJobStart(workingFolder);
    const std::string commandLine = StartCommandLine(arguments, workingFolder);
    if (ClassifyCommandLine(SplitCommandLine(commandLine)) == StartMode::Job) {
        const PreparedStart start = PrepareStart(commandLine, {}, workingFolder);
        if (start.endProcess) return start.exitCode;  // handed over to the running job instance
        // No job instance: this start becomes one in the desktop program. The start-up lock
        // ends with this program image; the desktop program takes it again and looks again.
    }
    const std::string program = DesktopProgramPath().string();
    std::vector<char*> desktopArguments(argv, argv + argc);
    desktopArguments.push_back(nullptr);
    desktopArguments[0] = const_cast<char*>(program.c_str());
    ::execv(program.c_str(), desktopArguments.data());
    std::fprintf(stderr, "Rugolith: cannot start %s: %s\n", program.c_str(), std::strerror(errno));
    return 1;
}

} // namespace rg
