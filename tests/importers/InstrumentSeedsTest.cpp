// The seed files under tests/data/importers are the fixtures of InstrumentSeeds.h, and each loads.
// With RUGOLITH_UPDATE_SEEDS set in the environment the test writes them instead.
#include "ImportTestSupport.h"
#include "InstrumentSeeds.h"

#include <cstdlib>

namespace rg {
namespace {

const std::filesystem::path kSeedFolder = std::filesystem::path(RUGOLITH_TEST_DATA) / "importers";

TEST(InstrumentSeeds, FilesMatchTheirLayoutsAndLoad) {
    const bool update = std::getenv("RUGOLITH_UPDATE_SEEDS") != nullptr;
    for (const test::SeedSet& set : test::InstrumentSeeds()) {
        for (const test::SeedFile& f : set.files) {
            const auto path = kSeedFolder / f.path;
            if (update) {
                std::filesystem::create_directories(path.parent_path());
                ASSERT_TRUE(WriteFileAtomically(path, f.bytes)) << path;
            }
            std::string bytes;
            ASSERT_TRUE(ReadFileBytes(path, bytes)) << path << " (run with RUGOLITH_UPDATE_SEEDS=1 to write it)";
            EXPECT_EQ(bytes, f.bytes) << path;
        }
        test::LoadTarget t(100);
        t.host.answers = {Answer::No};
        EXPECT_TRUE(t.Load(kSeedFolder / set.files[0].path, set.recordIndex)) << set.files[0].path;
        EXPECT_GE(t.count, 2) << set.files[0].path;
    }
}

} // namespace
} // namespace rg
