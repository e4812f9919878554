#include "app/CommandLine.h"
#include "app/RugolithApp.h"

#include <QApplication>
#include <clocale>

int main(int argc, char** argv) {
    // Linux splits the arguments; the start-up rules count quoted pieces of one text.
    rg::PreparedStart start = rg::PrepareStart(rg::RebuildCommandLine(argc, argv));
    if (start.endProcess) return start.exitCode;  // handed over to the running job instance
    if (start.mode == rg::StartMode::Job) rg::UseOffscreenPlatformWithoutDisplay();

    QApplication app(argc, argv);
    std::setlocale(LC_NUMERIC, "C");  // numbers in files are always C-locale
    QApplication::setApplicationName(QStringLiteral("Rugolith"));

    rg::CRugolithApp theApp(std::move(start), rg::AppOptionsFromEnvironment());
    if (!theApp.InitInstance()) return 0;
    return app.exec();
}
