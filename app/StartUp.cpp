#include "app/StartUp.h"

#include "output/JobDriver.h"
#include "output/JobFiles.h"
#include "platform/core/FileIO.h"
#include "platform/core/JobSpool.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <malloc.h>
#include <pthread.h>
#include <unistd.h>

namespace rg {

namespace {

// The stack of every thread the program starts after KeepAddressSpaceToTheWork (Qt's own too):
// the deepest any of them took, in an all-parameter job and a window's open of the largest
// profile on fifteen processors, was 24 KiB. The C library keeps up to 40 MiB of the stacks of
// ended threads for the next ones, so that their size is what many processors multiply.
constexpr std::size_t kThreadStackBytes = std::size_t{512} << 10;

} // namespace

PreparedStart PrepareStart(std::string commandLine, const std::filesystem::path& runtimeFolder,
                           std::filesystem::path workingFolder) {
    PreparedStart start;
    if (workingFolder.empty()) {
        std::error_code ec;
        workingFolder = std::filesystem::current_path(ec);
    }
    start.workingFolder = std::move(workingFolder);
    start.commandLine = std::move(commandLine);
    start.pieces = SplitCommandLine(start.commandLine);
    start.mode = ClassifyCommandLine(start.pieces);
    // From here on, whether the job is handed over or run here, the status file shows no earlier
    // job's outcome as this job's. Written before the start-up lock is taken: a caller whose
    // folder hangs (a stalled network share) holds up no other start.
    std::string& statusError = start.statusError;
    if (start.mode == StartMode::Job && !WriteCommandLineStatus(start.workingFolder, kStatusProcessingIni, &statusError) &&
        statusError.empty())
        statusError = std::string(kCommandLineStatusFileName) + ": the current folder cannot be read";
    start.checker = std::make_unique<CInstanceChecker>(kInstanceCheckerName, runtimeFolder);
    std::string error;
    if (!start.checker->TakeStartupLock(kStartupLockWaitMs, &error))
        std::fprintf(stderr, "Rugolith: no start-up lock (%s); starting without it\n", error.c_str());
    if (start.mode == StartMode::Job && start.checker->IsJobInstanceRegistered()) {
        start.endProcess = true;
        const JobHandOver job{start.workingFolder.string(), start.commandLine, NewHandOverToken()};
        const int limit = HandOverLimitMs();
        const HandOverResult result = start.checker->HandOverJobAndWait(job, limit, limit);
        // The hand-over is over: what is left is this caller's own (its status file among it).
        start.checker->ReleaseStartupLock();
        std::string message;
        start.exitCode = HandOverExitCode(result, job, start.checker->SpoolFolder(), message);
        if (start.exitCode == kNotHandedOverExitCode) {
            statusError.clear();
            WriteCommandLineStatus(start.workingFolder, kStatusNotHandedOver, &statusError);
        }
        // What the status file holds then is not this job's: an earlier job's outcome may stand there.
        if ((start.exitCode == kNotHandedOverExitCode || start.exitCode == kInstanceLostExitCode) && !statusError.empty())
            message += "; " + StatusNotWrittenMessage(start.workingFolder, statusError);
        if (!message.empty()) std::fprintf(stderr, "Rugolith: %s\n", message.c_str());
    }
    return start;
}

std::string StatusNotWrittenMessage(const std::filesystem::path& workingFolder, const std::string& error) {
    const std::string path = CommandLineStatusPath(workingFolder).string();
    // The error names the file first: "<path>: <reason>".
    const std::string reason = error.rfind(path + ": ", 0) == 0 ? error.substr(path.size() + 2) : error;
    return "the status file " + path + " could not be written (" + reason + ") and does not tell this job's outcome";
}

std::string JobFailedMessage(const std::string& status, const std::string& cause) {
    std::string message = "the job ended with an error: " + (status.empty() ? std::string("no status") : status);
    if (!cause.empty()) message += " (" + cause + ")";
    return message;
}

int HandOverExitCode(const HandOverResult& result, const JobHandOver& job, const std::filesystem::path& spoolFolder,
                     std::string& message) {
    const std::string notRun = "the job could not be handed over: " + result.error + "; it does not run";
    switch (result.outcome) {
    case JobOutcome::Succeeded: message.clear(); return 0;
    case JobOutcome::Failed: message = JobFailedMessage(result.status, result.cause); return kJobFailedExitCode;
    case JobOutcome::NotTaken: message = notRun; return kNotHandedOverExitCode;
    case JobOutcome::Unanswered:
    case JobOutcome::InstanceLost: break;
    }
    if (result.outcome == JobOutcome::Unanswered && !job.token.empty()) {
        // Not told "taken": the claim made first in the spool, the instance's or this one,
        // decides whether the job runs.
        std::string why;
        const HandOverClaim claim = WithdrawHandOver(spoolFolder, job.token, &why);
        if (claim == HandOverClaim::Withdrawn) {
            message = notRun;
            return kNotHandedOverExitCode;
        }
        if (claim == HandOverClaim::Unknown) {
            message = result.error + "; whether the job runs is not known: " + why;
            return kInstanceLostExitCode;
        }
    }
    // Recorded: what the spool holds now tells whether it still waits (it may have ended meanwhile).
    const std::optional<SpooledJob> held = spoolFolder.empty() ? std::nullopt : FindSpooledJob(spoolFolder, job);
    if (held && held->ended) {
        // The job ran to its end, and the instance ended before it could say so (or before it
        // wrote the final status, which this caller then writes, as it was to read it).
        const SpooledJobEnd& end = *held->ended;
        const std::filesystem::path folder(job.workingFolder), statusFile = folder / kCommandLineStatusFileName;
        // A status file that is not there at all is one the instance could not write (it removes
        // the earlier one then).
        std::error_code ec;
        const bool statusThere = CompleteCommandLineStatus(folder, end.status) || std::filesystem::exists(statusFile, ec);
        if (end.succeeded && statusThere) {
            message.clear();
            return 0;
        }
        message = end.succeeded ? JobFailedMessage("ERROR: Could not write " + statusFile.string(), {})
                                : JobFailedMessage(end.status, end.cause);
        return kJobFailedExitCode;
    }
    const bool kept = held.has_value();
    const int attempts = held ? held->attempts : 0;
    // A job without a token was taken only if the spool holds it.
    if (!kept && result.outcome == JobOutcome::Unanswered && job.token.empty()) {
        message = notRun;
        return kNotHandedOverExitCode;
    }
    message = result.error + "; ";
    if (!kept) message += "the job is no longer recorded: it has ended, and its outcome is in the status file";
    else if (attempts >= kMaxJobAttempts)
        message += "the job is recorded, but the program ended during each of its runs: it is not run again";
    else
        message += "the job is kept and runs when this job instance goes on or the next one starts: do not start it "
                   "again; its outcome goes to this folder's status file unless a later job start from this folder "
                   "has begun its own status there by then, and to the event log";
    return kInstanceLostExitCode;
}

std::optional<int> RefuseJobStart(const std::vector<std::string>& arguments, const std::filesystem::path& workingFolder) {
    if (arguments.size() != 3) return std::nullopt;
    std::string cause = JobArgumentsRefusal(arguments);
    if (cause.empty() && !workingFolder.empty()) return std::nullopt;
    if (cause.empty()) {
        cause = "the current folder cannot be named (it may have been deleted): the job's relative paths and its "
                "status file would have no place; start the job from an existing folder";
    } else {
        const bool empty = std::any_of(arguments.begin(), arguments.end(), [](const std::string& a) { return a.empty(); });
        WriteCommandLineStatus(workingFolder, empty ? kStatusEmptyArgument : kStatusQuoteInArgument);
    }
    std::fprintf(stderr, "Rugolith: job not started: %s\n", cause.c_str());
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

void KeepAddressSpaceToTheWork() {
    ::mallopt(M_ARENA_MAX, 1);
    pthread_attr_t attributes;
    if (::pthread_attr_init(&attributes) != 0) return;
    if (::pthread_attr_setstacksize(&attributes, kThreadStackBytes) == 0) ::pthread_setattr_default_np(&attributes);
    ::pthread_attr_destroy(&attributes);
}

std::filesystem::path DesktopProgramPath() { return std::filesystem::path(GetProgramFolder()) / kDesktopProgramName; }

int RunProgramStart(int argc, char** argv) {
    const std::vector<std::string> arguments = ProgramArguments(argc, argv);
    std::error_code ec;
    const std::filesystem::path workingFolder = std::filesystem::current_path(ec);
    // Three arguments that cannot be quoted, or that have no folder to be read in, are no job
    // and no interactive start either.
    if (const std::optional<int> refused = RefuseJobStart(arguments, workingFolder)) return *refused;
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
