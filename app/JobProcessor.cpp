#include "app/JobProcessor.h"

namespace rg {

bool RunJobCommandLine(CRugolithDoc& doc, const std::string& commandLine, const std::filesystem::path& workingFolder,
                       const JobVerdictHandler& verdict, const JobVerdictHandler& ending) {
    return ProcessCommandLine(doc, commandLine, workingFolder, AfterJob::AnalyseForViews, verdict, ending);
}

bool RunJobCommandLineWithoutViews(CRugolithDoc& doc, const std::string& commandLine,
                                   const std::filesystem::path& workingFolder, const JobVerdictHandler& verdict,
                                   const JobVerdictHandler& ending) {
    return ProcessCommandLine(doc, commandLine, workingFolder, AfterJob::Nothing, verdict, ending);
}

} // namespace rg
