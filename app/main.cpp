#include "app/CommandLine.h"
#include "app/FontConfigLoad.h"
#include "app/GuardedApplication.h"
#include "app/RugolithApp.h"
#include "output/JobDriver.h"
#include "output/JobFiles.h"

#include <cstdio>
#include <filesystem>
#include <memory>
#include <new>
#include <optional>

namespace {

// The program could not have the memory to start (the document's profile buffers, the window
// system): a job's caller finds the memory status in its status file and no earlier job's files
// under its names, every start a line on standard error, and the process ends with the status of
// a failed job.
int StartShortOfMemory(rg::StartMode mode, const std::string& commandLine, const std::filesystem::path& workingFolder) {
    const char* const cause = "there is not enough memory to start the program";
    if (mode != rg::StartMode::Job) {
        std::fprintf(stderr, "Rugolith: %s\n", cause);
        return rg::kJobFailedExitCode;
    }
    try {
        const std::string unremoved = rg::RemoveEarlierJobOutputs(commandLine, workingFolder);
        if (!unremoved.empty()) std::fprintf(stderr, "Rugolith: %s\n", unremoved.c_str());
    } catch (const std::bad_alloc&) {
        std::fputs("Rugolith: the output files of an earlier job could not be looked for\n", stderr);
    }
    rg::WriteCommandLineStatus(workingFolder, rg::kStatusShortOfMemory);
    std::fprintf(stderr, "Rugolith: %s\n", rg::JobFailedMessage(rg::kStatusShortOfMemory, cause).c_str());
    return rg::kJobFailedExitCode;
}

} // namespace

int main(int argc, char** argv) {
    rg::KeepAddressSpaceToTheWork();
    const std::vector<std::string> arguments = rg::ProgramArguments(argc, argv);
    std::error_code ec;
    const std::filesystem::path workingFolder = std::filesystem::current_path(ec);
    // Three arguments that cannot be quoted, or that have no folder to be read in, are no job
    // and no interactive start either.
    if (const std::optional<int> refused = rg::RefuseJobStart(arguments, workingFolder)) return *refused;
    // Linux splits the arguments; the start-up rules count quoted pieces of one text. A job's
    // arguments are made absolute here, so that the job instance uses this caller's files.
    rg::PreparedStart start = rg::PrepareStart(rg::StartCommandLine(arguments, workingFolder), {}, workingFolder);
    if (start.endProcess) return start.exitCode;  // handed over to the running job instance
    const rg::StartMode mode = start.mode;
    std::string commandLine;  // the job's, for a start short of memory
    bool started = false;  // from here on a job's status is its own
    try {
        commandLine = start.commandLine;
        rg::AppOptions options = rg::AppOptionsFromEnvironment();
        std::optional<rg::FontConfigLoad> fonts;
        if (start.mode == rg::StartMode::Job) {
            options.withoutDisplay = rg::UseOffscreenPlatformWithoutDisplay();
        } else {
            rg::KeepFreedWorkMemory();  // the window analyses profile after profile
            fonts.emplace();  // read while the application and the window are made
        }

        const std::unique_ptr<QCoreApplication> app = rg::MakeProgramApplication(argc, argv, !options.withoutDisplay);

        rg::CRugolithApp theApp(std::move(start), std::move(options));
        if (!theApp.InitInstance()) return 0;
        started = true;
        return app->exec();
    } catch (const std::bad_alloc&) {
        if (!started) return StartShortOfMemory(mode, commandLine, workingFolder);
        std::fputs("Rugolith: the program ended for want of memory\n", stderr);
        return rg::kJobFailedExitCode;
    }
}
