#include "app/CommandLine.h"
#include "app/FontConfigLoad.h"
#include "app/GuardedApplication.h"
#include "app/PlatformMessages.h"
#include "app/RugolithApp.h"
#include "output/JobDriver.h"
#include "output/JobFiles.h"

#include <clocale>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <new>
#include <optional>

namespace {

// The program could not have the memory to start (the document's profile buffers, the window
// system): a job's caller finds the memory status in its status file, every start a line on
// standard error, and the process ends with the status of a failed job.
int StartShortOfMemory(rg::StartMode mode, const std::filesystem::path& workingFolder) {
    if (mode == rg::StartMode::Job) rg::WriteCommandLineStatus(workingFolder, rg::kStatusShortOfMemory);
    std::fprintf(stderr, "Rugolith: %s\n",
                 mode == rg::StartMode::Job
                         ? rg::JobFailedMessage(rg::kStatusShortOfMemory, "there is not enough memory to start the program").c_str()
                         : "there is not enough memory to start the program");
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
    bool started = false;  // from here on a job's status is its own
    try {
        rg::AppOptions options = rg::AppOptionsFromEnvironment();
        std::optional<rg::FontConfigLoad> fonts;
        if (start.mode == rg::StartMode::Job) {
            options.withoutDisplay = rg::UseOffscreenPlatformWithoutDisplay();
        } else {
            rg::KeepFreedWorkMemory();  // the window analyses profile after profile
            fonts.emplace();  // read while the application and the window are made
        }

        // A job instance without a display needs the event loop alone: no window system, no fonts.
        std::unique_ptr<QCoreApplication> app;
        if (options.withoutDisplay) {
            app = std::make_unique<rg::GuardedCoreApplication>(argc, argv);
        } else {
            app = std::make_unique<rg::GuardedApplication>(argc, argv);
            rg::InstallPlatformMessageFilter();
        }
        std::setlocale(LC_NUMERIC, "C");  // numbers in files are always C-locale
        QCoreApplication::setApplicationName(QStringLiteral("Rugolith"));

        rg::CRugolithApp theApp(std::move(start), std::move(options));
        if (!theApp.InitInstance()) return 0;
        started = true;
        return app->exec();
    } catch (const std::bad_alloc&) {
        if (!started) return StartShortOfMemory(mode, workingFolder);
        std::fputs("Rugolith: the program ended for want of memory\n", stderr);
        return rg::kJobFailedExitCode;
    }
}
