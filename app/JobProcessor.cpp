#include "app/JobProcessor.h"

#include "output/JobDriver.h"

namespace rg {

bool RunJobCommandLine(CRugolithDoc& doc, const std::string& commandLine, const std::filesystem::path& workingFolder) {
    return ProcessCommandLine(doc, commandLine, workingFolder);
}

bool RunJobCommandLineWithoutViews(CRugolithDoc& doc, const std::string& commandLine,
                                   const std::filesystem::path& workingFolder) {
    return ProcessCommandLine(doc, commandLine, workingFolder, AfterJob::Nothing);
}

} // namespace rg
