#include "app/JobProcessor.h"

namespace rg {

bool RunJobCommandLine(CRugolithDoc& doc, const std::string& commandLine, const std::filesystem::path& workingFolder,
                       const JobVerdictHandler& verdict) {
    return ProcessCommandLine(doc, commandLine, workingFolder, AfterJob::AnalyseForViews, verdict);
}

bool RunJobCommandLineWithoutViews(CRugolithDoc& doc, const std::string& commandLine,
                                   const std::filesystem::path& workingFolder, const JobVerdictHandler& verdict) {
    return ProcessCommandLine(doc, commandLine, workingFolder, AfterJob::Nothing, verdict);
}

} // namespace rg
