// The readers' profile counters, in a unit of their own: the importers' and the document's
// headers each declare the profile capacity and are not included together.
#include "importers/dirset/DirectorySetReader.h"
#include "importers/headers/UnitKeywordReaders.h"
#include "importers/binary/VentaroReader.h"
#include "output/BatchProcessing.h"

namespace rg {

ProfileCounters ReaderProfileCounters() {
    ProfileCounters counters;
    counters.dir = [](const std::filesystem::path& path) { return CountDirProfiles(path); };
    counters.unitKeyword = [](const std::filesystem::path& path) { return CountUnitKeywordProfiles(path); };
    counters.ten = [](const std::filesystem::path& path) { return CountTenProfiles(path); };
    counters.stp = [](const std::filesystem::path& path) { return CountStpProfiles(path); };
    return counters;
}

} // namespace rg
