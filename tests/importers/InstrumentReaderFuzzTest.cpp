// The mutation loop over the directory-set, binary, XML and instrument text fixtures. Files stay
// in one folder between runs, so the three files of a directory set are mutated in turn.
#include "FuzzSupport.h"
#include "InstrumentSeeds.h"

namespace rg {
namespace {

TEST(InstrumentReaderFuzz, MutatedFixturesLoadSafely) {
    const std::vector<test::SeedSet> seeds = test::InstrumentSeeds();
    std::vector<std::string> names;  // the fixtures point into these
    names.reserve(64);
    auto nameOf = [&names](const std::string& seedPath) {
        names.push_back(seedPath.substr(seedPath.find('/') + 1));
        return names.back().c_str();
    };
    std::vector<test::FuzzFixture> fixtures;
    for (const test::SeedSet& set : seeds) {
        const char* main = nameOf(set.files[0].path);
        if (set.files.size() == 1) fixtures.push_back({main, set.files[0].bytes, nullptr, ""});
        for (size_t i = 1; i < set.files.size(); ++i)
            fixtures.push_back({main, set.files[0].bytes, nameOf(set.files[i].path), set.files[i].bytes});
    }
    ASSERT_LE(names.size(), 64u);
    constexpr int kRuns = 7000;
    const test::FuzzRun run = test::RunMutationFuzz(fixtures, 20240518, kRuns);
    EXPECT_EQ(run.runs, kRuns);
    EXPECT_GT(run.accepted, 0);
    RecordProperty("runs", run.runs);
}

} // namespace
} // namespace rg
