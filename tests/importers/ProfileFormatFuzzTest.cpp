// The mutation loop over the PRF, MOD, PR, Ventaro and CSV-family fixtures.
#include "FormatBuilders.h"
#include "FuzzSupport.h"

#include "platform/core/FileIO.h"

#include <algorithm>

namespace rg {
namespace {

using test::FuzzFixture;

TEST(ProfileFormatFuzz, MutatedFixturesLoadSafely) {
    std::vector<FuzzFixture> fixtures;
    static const char* const kNames[] = {"f.prf", "f.mod", "f.pr", "f.stp", "f.ten", "f.six", "f.csv", "f.ruf", "f.txt"};
    const std::filesystem::path root = std::filesystem::path(RUGOLITH_TEST_DATA) / "importers";
    for (const char* name : kNames) {
        const std::string ext = std::filesystem::path(name).extension().string().substr(1);
        std::vector<std::filesystem::path> files;
        for (const auto& entry : std::filesystem::directory_iterator(root / ext)) files.push_back(entry.path());
        std::sort(files.begin(), files.end());  // a fixed order, so that the seed repeats its run
        for (const auto& file : files) {
            std::string bytes;
            EXPECT_TRUE(ReadFileBytes(file, bytes)) << file;
            fixtures.push_back({name, bytes, nullptr, ""});
        }
    }
    // Calibrated binary PRF with each record-2 ending.
    for (auto ending : {test::BinaryPrf::Ending::EndOfRecord, test::BinaryPrf::Ending::EarlyEnd,
                        test::BinaryPrf::Ending::Comment, test::BinaryPrf::Ending::XMap}) {
        test::BinaryPrf f;
        f.ending = ending;
        f.heightMap = {1.0, 0.25};
        f.xMap = {0.0, 0.0};
        f.samples = {1000, 2000, -3000, 4000, 0};
        fixtures.push_back({"f.prf", f.Bytes(), nullptr, ""});
    }
    ASSERT_GT(fixtures.size(), 30u);
    // At most a PRF record's message, the cause that names its field and the record's summary.
    constexpr int kRuns = 7000;
    const test::FuzzRun run = test::RunMutationFuzz(fixtures, 20240611, kRuns, 64, 3);
    EXPECT_EQ(run.runs, kRuns);
    EXPECT_GT(run.accepted, 0);
    RecordProperty("runs", run.runs);
}

} // namespace
} // namespace rg
