#pragma once
// What the job queue runs for one job command line: the document's job processor of the
// unattended-run library.
#include <string>

namespace rg {

class CRugolithDoc;

// Runs the whole job described by the command line on the document.
void RunJobCommandLine(CRugolithDoc& doc, const std::string& commandLine);

} // namespace rg
