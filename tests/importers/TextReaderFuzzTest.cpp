// The mutation loop over the text readers' fixtures (tests/data/importers), companions mutated
// in turn.
#include "FuzzSupport.h"
#include "TextChainSupport.h"

#include <deque>

namespace rg {
namespace {

using test::FuzzFixture;
using test::FixtureBytes;

// Builds a fixture named by the file name alone. The names go into a static deque because
// FuzzFixture keeps raw c_str pointers, and a deque's push_back never moves the elements already
// stored. A vector could reallocate and leave earlier fixtures pointing at freed text.
FuzzFixture Fixture(const char* relative, const char* companion = nullptr) {
    const std::string name = std::filesystem::path(relative).filename().string();
    static std::deque<std::string> names;  // the fixture keeps a pointer to its name
    names.push_back(name);
    FuzzFixture f{names.back().c_str(), FixtureBytes(relative), nullptr, ""};
    // Without a companion, the fixture keeps the null companion name and empty companion bytes set
    // just above.
    if (companion) {
        names.push_back(std::filesystem::path(companion).filename().string());
        f.companion = names.back().c_str();
        f.companionBytes = FixtureBytes(companion);
    }
    return f;
}

// Single-file fixtures come first, followed by the four header-and-data pairs.
std::vector<FuzzFixture> Fixtures() {
    std::vector<FuzzFixture> fixtures;
    for (const char* file :
         {"txt/header_csv.txt", "txt/header_csv_uin.txt", "txt/cellview.txt", "txt/s1c1.txt", "txt/point_count.txt",
          "txt/mm_semicolon.txt", "txt/mm_semicolon_oem.txt", "txt/fdata_probe.txt", "txt/xyzuvwr.txt",
          "txt/eval_length.txt", "txt/profiles_of_file.txt", "txt/pa.txt", "txt/date_time_mm.txt",
          "txt/date_in_first_line.txt", "txt/profile_plot_data.txt", "txt/lt_scan.txt", "txt/distance_um.txt",
          "txt/comma_pairs.txt", "txt/tab_pairs.txt", "txt/decimal_comma.txt", "txt/xact.txt", "txt/radius.txt",
          "txt/three_column.txt", "txt/generic.txt", "prf/pvsc.prf", "prf/pvsc2.prf", "prf/profileview.prf",
          "zpx/pairs.zpx", "mes/profile.mes", "rst/type11.rst", "rst/unknown_range_arm.rst", "sip/tip.sip",
          "ist/heights.ist", "tx1/length.tx1", "ynz/descending.ynz", "nc/path.nc", "xy/counted.xy",
          "pro/fallback.pro", "asc/file_format.asc", "asc/two_column.asc", "asc/three_column.asc",
          "dat/scbada.dat", "dat/fdata_direct.dat", "dat/comma_pairs_mm.dat", "dat/unit_keyword_three.dat",
          "dat/unit_keyword_um.dat"})
        fixtures.push_back(Fixture(file));
    fixtures.push_back(Fixture("hdr/text.hdr", "hdr/text.dat"));
    fixtures.push_back(Fixture("hdr/binary.hdr", "hdr/binary.dat"));
    fixtures.push_back(Fixture("hdr/decimal.hdr", "hdr/decimal.dat"));
    // In this pair the roles are reversed: the data file is the main fixture and the upper-case
    // header is its companion.
    fixtures.push_back(Fixture("dat/hdr_pair.dat", "dat/HDR_PAIR.HDR"));
    return fixtures;
}

TEST(TextReaderFuzz, MutatedFixturesLoadSafely) {
    // The range-coded reader warns of an unknown range and of the arm in one load.
    constexpr int kRuns = 6000;
    // Each of the kRuns mutations must be counted, and at least one mutated file must still load.
    // Refusing a mutated file is allowed, because only accepted > 0 is checked.
    const test::FuzzRun run = test::RunMutationFuzz(Fixtures(), 20240917, kRuns, 64, 2);
    EXPECT_EQ(run.runs, kRuns);
    EXPECT_GT(run.accepted, 0);
    RecordProperty("runs", run.runs);
}

} // namespace
} // namespace rg
