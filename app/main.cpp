#include "app/CommandLine.h"
#include "app/FontConfigLoad.h"
#include "app/PlatformMessages.h"
#include "app/RugolithApp.h"

#include <QApplication>
#include <clocale>
#include <filesystem>
#include <memory>
#include <optional>

int main(int argc, char** argv) {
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
        app = std::make_unique<QCoreApplication>(argc, argv);
    } else {
        app = std::make_unique<QApplication>(argc, argv);
        rg::InstallPlatformMessageFilter();
    }
    std::setlocale(LC_NUMERIC, "C");  // numbers in files are always C-locale
    QCoreApplication::setApplicationName(QStringLiteral("Rugolith"));

    rg::CRugolithApp theApp(std::move(start), std::move(options));
    if (!theApp.InitInstance()) return 0;
    return app->exec();
}
