/*
 * Both entry points hand the command line to ProcessCommandLine and differ only in what follows
 * the job: AnalyseForViews for an instance with views, Nothing for one whose views are never seen.
 */
#include "app/JobProcessor.h"

namespace rg {

bool RunJobCommandLine(CRugolithDoc& doc, const std::string& commandLine, const std::filesystem::path& workingFolder,
                       const JobVerdictHandler& verdict, const JobVerdictHandler& ending,
                       const JobStatusFile* statusFile) {
    // The handlers and the status file pass through unchanged, and ProcessCommandLine's result is
    // returned as is.
    return ProcessCommandLine(doc, commandLine, workingFolder, AfterJob::AnalyseForViews, verdict, ending, statusFile);
}

bool RunJobCommandLineWithoutViews(CRugolithDoc& doc, const std::string& commandLine,
                                   const std::filesystem::path& workingFolder, const JobVerdictHandler& verdict,
                                   const JobVerdictHandler& ending, const JobStatusFile* statusFile) {
    return ProcessCommandLine(doc, commandLine, workingFolder, AfterJob::Nothing, verdict, ending, statusFile);
}

} // namespace rg
