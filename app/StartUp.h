#pragma once
// The part of the start that runs before the application object exists, and needs none of the
// window system: take the start-up lock, read the command line, and hand a job over to a running
// job instance. The program file "rugolith" does only this; a start that needs the window goes
// on in the desktop program beside it, so that a job handed over never pays for loading the
// window system's libraries.
#include "app/CommandLine.h"
#include "platform/core/InstanceChecker.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace rg {

struct PreparedStart {
    std::string commandLine;
    std::vector<std::string> pieces;
    StartMode mode = StartMode::Interactive;
    std::filesystem::path workingFolder;  // the caller's: a job's relative paths and status file
    std::unique_ptr<CInstanceChecker> checker;
    bool endProcess = false;  // the job was handed over (or could not be): end now
    int exitCode = 0;         // the job's outcome (HandOverExitCode)
    // Why the job's status file could not be given its first status (empty: it could): a start
    // that runs the job itself then does not stay open for further jobs, as its caller, who would
    // read that file, has nothing to read.
    std::string statusError;
};
// The exit status of a start that handed its job over, once the job has ended or the instance
// was lost: 0 the job's success status, kJobFailedExitCode an error status, kNotHandedOverExitCode
// the job was not taken and never runs, kInstanceLostExitCode the instance ended or gave no sign
// of life while the job waited or ran (the job is kept and runs when that instance goes on or
// the next one starts, or it was given up there, or it has ended, as the message says). A job
// whose end the spool records when the instance is lost gives 0 or kJobFailedExitCode, as the
// instance would have told it.
inline constexpr int kJobFailedExitCode = 1;
inline constexpr int kNotHandedOverExitCode = 3;
inline constexpr int kInstanceLostExitCode = 4;
// The exit status of the hand-over's result, with the message for standard error ("" on success).
// spoolFolder: where the instance records its jobs (empty: unknown). A job the instance did not
// answer "taken" for is withdrawn there unless the instance recorded it first.
int HandOverExitCode(const HandOverResult& result, const JobHandOver& job, const std::filesystem::path& spoolFolder,
                     std::string& message);
// What a job's caller is told of a job that ended with an error status.
std::string JobFailedMessage(const std::string& status, const std::string& cause);
// What a caller adds when its status file could not be written (error: "<path>: <reason>"), so
// that whatever stands there is not taken for its job's status.
std::string StatusNotWrittenMessage(const std::filesystem::path& workingFolder, const std::string& error);
// The status a caller's folder holds when its job could not be handed over and does not run.
inline constexpr const char* kStatusNotHandedOver = "ERROR: The job could not be handed over to the job instance.";
// runtimeFolder empty: the per-user runtime folder; workingFolder empty: the current folder.
// A job start marks its status file as being processed before it waits for the start-up lock,
// and writes it again only after it let go of the lock.
PreparedStart PrepareStart(std::string commandLine, const std::filesystem::path& runtimeFolder = {},
                           std::filesystem::path workingFolder = {});
// How long a start waits for the start-up lock before it goes on without it: far longer than
// any start-up or hand-over holds it, so only a holder that hangs is passed by.
inline constexpr int kStartupLockWaitMs = 2 * kHandOverTimeoutMs;

// A job start that cannot be made: arguments that cannot form a job command line
// (JobArgumentsRefusal), or a current folder that cannot be named (deleted), against which its
// relative paths and its status file would be placed. Says why on standard error and, where
// there is a folder, in its status file; the exit code of the refused start. Nothing otherwise.
std::optional<int> RefuseJobStart(const std::vector<std::string>& arguments, const std::filesystem::path& workingFolder);
inline constexpr int kRefusedStartExitCode = 2;

// A job start on a machine without a display runs on the offscreen platform (unless the
// environment already chose one). Call before the application object is created. True when there
// is no display.
bool UseOffscreenPlatformWithoutDisplay();

// An interactive desktop program analyses profile after profile in one process: the heap keeps
// the large work arrays a stage frees for the next stage and the next analysis, rather than
// handing them back to the system and having every analysis commit (and the system zero) them
// again. Call before the application object is created.
void KeepFreedWorkMemory();

// One heap for every thread, and helper threads with the stack they need rather than the
// system's 8 MiB: the C library gives each thread that allocates beside another a heap of its
// own, which takes 64 MiB of address space, so that the program's address space would grow with
// the processors (its helpers are sized by them) and a memory limit would be met sooner on more
// processors. The large arrays do not come from the heap. Call first thing, before any thread.
void KeepAddressSpaceToTheWork();

// The desktop program: "rugolith-desktop" in the folder of this program file.
inline constexpr const char* kDesktopProgramName = "rugolith-desktop";
std::filesystem::path DesktopProgramPath();

// The start of the program file: a refused job start ends with its status; a job that a running
// job instance takes ends once the job has ended, with its outcome as the exit status;
// every other start replaces this process with the desktop program given the same arguments,
// which decides again under the start-up lock. Returns only when that program cannot be run (1).
int RunProgramStart(int argc, char** argv);

} // namespace rg
