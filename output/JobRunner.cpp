#include "output/JobRunner.h"

#include "analysis/document/RugolithDoc.h"
#include "output/DocumentWiring.h"
#include "output/JobDriver.h"
#include "output/JobFiles.h"
#include "output/SettingsFile.h"

#include <cstdio>

namespace rg {

std::string QuoteJobArguments(const std::vector<std::string>& arguments) {
    std::string line;
    for (const std::string& a : arguments) {
        if (!line.empty()) line += ' ';
        line += '"';
        line += a;
        line += '"';
    }
    return line;
}

int RunJobArguments(const std::vector<std::string>& arguments, const std::filesystem::path& settingsFile) {
    // A double quote inside an argument would shift the pieces of the quoted command line and so
    // choose another data file or output folder: such a job is refused.
    for (const std::string& a : arguments) {
        if (a.find('"') != std::string::npos) {
            std::fputs("rugolith: job arguments must not contain double quotes\n", stderr);
            WriteCommandLineStatus(kStatusQuoteInArgument);
            return 2;
        }
    }
    CRugolithDoc doc;
    const std::shared_ptr<ImporterState> importerState = MakeImporterState();
    ConnectDocumentServices(doc, *importerState);
    std::error_code ec;
    if (!settingsFile.empty() && std::filesystem::exists(settingsFile, ec)) {
        FrameSettings frame;
        LoadSettings(doc, frame, settingsFile);
    }
    // The document ends with the process: no closing analysis for views that are not there.
    return ProcessCommandLine(doc, QuoteJobArguments(arguments), {}, AfterJob::Nothing) ? 0 : 1;
}

int RunStandaloneJob(int argc, const char* const* argv) {
    if (argc != 4 || argv == nullptr) return 2;
    std::vector<std::string> arguments;
    for (int i = 1; i < argc; ++i) arguments.emplace_back(argv[i] ? argv[i] : "");
    return RunJobArguments(arguments, GetSettingsFilePath());
}

} // namespace rg
