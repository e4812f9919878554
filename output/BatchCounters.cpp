// The readers' profile counters, in a unit of their own: the importers' and the document's
// headers each declare the profile capacity and are not included together.
#include "importers/DirectorySetReader.h"
#include "importers/UnitKeywordReaders.h"
#include "output/BatchProcessing.h"

namespace rg {

ProfileCounters ReaderProfileCounters() {
    ProfileCounters counters;
    counters.dir = [](const std::filesystem::path& path) { return CountDirProfiles(path); };
    counters.unitKeyword = [](const std::filesystem::path& path) { return CountUnitKeywordProfiles(path); };
    // The Ventaro counters join here once their readers are built; until then such files load
    // as one profile each.
    return counters;
}

} // namespace rg
