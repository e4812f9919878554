#pragma once
// What the job queue runs for one job command line: the document's job processor of the
// unattended-run library.
#include "output/JobDriver.h"

#include <filesystem>
#include <string>

namespace rg {

class CRugolithDoc;

// Runs the whole job described by the command line on the document, as its caller in the
// working folder would (empty: the current folder); true when its results were written. The
// verdict is told as soon as the job's status is final, before the closing analysis, and to
// ending just before the final status is written; the status goes to the caller's status file as
// statusFile (null: any) allows.
bool RunJobCommandLine(CRugolithDoc& doc, const std::string& commandLine, const std::filesystem::path& workingFolder,
                       const JobVerdictHandler& verdict, const JobVerdictHandler& ending,
                       const JobStatusFile* statusFile);
// The same job for an instance whose views can never be seen: it ends once its results and status
// are written, without the closing analysis for the views.
bool RunJobCommandLineWithoutViews(CRugolithDoc& doc, const std::string& commandLine,
                                   const std::filesystem::path& workingFolder, const JobVerdictHandler& verdict,
                                   const JobVerdictHandler& ending, const JobStatusFile* statusFile);

} // namespace rg
