#include "app/JobProcessor.h"

#include "output/JobDriver.h"

namespace rg {

void RunJobCommandLine(CRugolithDoc& doc, const std::string& commandLine) { ProcessCommandLine(doc, commandLine); }

} // namespace rg
