// Records ".PRF" files through the dispatcher: the last reader of the chain reads them through
// Quillport and our records library.
#include "FuzzSupport.h"
#include "ImportTestSupport.h"
#include "tests/support/RecordsFixtures.h"

#include "importers/support/DateTexts.h"
#include "importers/records/RecordsReader.h"

#include <cstring>

namespace rg {
namespace {

using test::LoadTarget;
using test::ScanFixture;
using test::TempFolder;

// The default scan gives 850 measured points; each height is the fixture's z in mm times 1000,
// starting at fixture point 100, so the points before it are not returned.
TEST(RecordsReader, LinearScanGivesItsMeasuredPointsEquallySpaced) {
    TempFolder dir;
    LoadTarget t;
    const ScanFixture f;
    // Counting live elements before and after shows that the read releases every records element
    // it created.
    const long elementsBefore = RecordsLiveElementCount();
    ASSERT_TRUE(t.Load(dir.Write("shaft.PRF", test::ScanBytes(f))));
    ASSERT_EQ(t.count, 850);
    EXPECT_NEAR(t.spacing, 0.5, 1e-12);
    for (int k = 0; k < t.count; ++k)
        ASSERT_NEAR(t.heights[static_cast<size_t>(k)], 1000.0 * test::FixtureZmm(f, 100 + k), 1e-9) << k;
    EXPECT_EQ(t.identification, "Shaft 7 (12)");
    EXPECT_EQ(t.date, "2008-05-09 10:12");
    EXPECT_EQ(t.tipRadius, -1.0);
    EXPECT_FALSE(t.tipApplied);
    EXPECT_TRUE(t.host.messages.empty());
    // The records object and its element are let go after the read.
    EXPECT_EQ(RecordsLiveElementCount(), elementsBefore);
}

TEST(RecordsReader, PointLimitTakesTheFirstMeasuredPoints) {
    TempFolder dir;
    // A limit of 500 keeps fixture points 100 to 599, the first measured ones, rather than an even
    // sample.
    LoadTarget t(500);
    const ScanFixture f;
    ASSERT_TRUE(t.Load(dir.Write("shaft.prf", test::ScanBytes(f))));
    ASSERT_EQ(t.count, 500);
    EXPECT_NEAR(t.heights[0], 1000.0 * test::FixtureZmm(f, 100), 1e-9);
    EXPECT_NEAR(t.heights[499], 1000.0 * test::FixtureZmm(f, 599), 1e-9);
}

TEST(RecordsReader, HistoryLinesGiveIdentificationAndDate) {
    struct Case {
        std::vector<std::string> history;
        const char* identification;
        const char* date;  // nullptr: the file's modification time
    };
    // Keys match case-sensitively, the value is the text after the first "=", the last OBJECT and
    // DateTime lines win, and NUMBER is added in parentheses only from its own line.
    const Case cases[] = {
        {{"OBJECT=Shaft 7"}, "Shaft 7", nullptr},
        {{"NUMBER=12", "OBJECT=Shaft 7"}, "Shaft 7 (12)", nullptr},
        {{"OBJECT=Shaft 7 NUMBER=12"}, "Shaft 7 NUMBER=12", nullptr},  // one line counts once, as OBJECT
        {{"Probe=2 OBJECT=Shaft"}, "2 OBJECT=Shaft", nullptr},          // the text after the first "="
        {{"OBJECT=A", "OBJECT=B", "DateTime=x", "DateTime=2008-05-09 10:12"}, "B", "2008-05-09 10:12"},
        {{"Operator Lee", "DateTime=2008-05-09 10:12"}, "previous identification", "2008-05-09 10:12"},
        {{"object=lower case"}, "previous identification", nullptr},
        {{}, "previous identification", nullptr},
    };
    TempFolder dir;
    for (const Case& c : cases) {
        ScanFixture f;
        f.points = 20;
        f.preTravel = 2;
        f.postTravel = 2;
        f.history = c.history;
        LoadTarget t(100);
        // Every case writes the same file name, so the expected fallback date is read from the
        // file just written.
        const auto path = dir.Write("h.prf", test::ScanBytes(f));
        ASSERT_TRUE(t.Load(path)) << c.identification;
        EXPECT_EQ(t.identification, c.identification);
        std::string fileDate;
        FileDateText(path, fileDate);
        EXPECT_EQ(t.date, c.date ? std::string(c.date) : fileDate) << c.identification;
    }
}

// Offset of the point count of a file's first element (layout in recordsif/records/FORMAT.md).
size_t PointCountOffset(const std::string& kind) { return 20 + 4 + kind.size() + 8 + 8 + 4 + 7 * 8 + 4 + 31 * 8; }

TEST(RecordsReader, RefusesWhatItCannotUseAndTheProgramGoesOn) {
    const auto scan = [](auto change) {
        ScanFixture f;
        change(f);
        return test::ScanBytes(f);
    };
    std::string full = test::ScanBytes(ScanFixture{});
    std::string hugeCount = full;
    const int64_t points = int64_t{1} << 40;
    // For "[p3dlin]" the offset is 20+4+8+8+8+4+56+4+248 = 360, where 2^40 replaces the first
    // element's point count.
    std::memcpy(hugeCount.data() + PointCountOffset("[p3dlin]"), &points, sizeof points);
    std::string manyElements = full;
    const int32_t elements = 1000;
    // Writes 1000 at byte 16, so the file claims far more elements than it holds.
    std::memcpy(manyElements.data() + 16, &elements, sizeof elements);
    std::unique_ptr<CMProfile> nan = test::MakeScan(ScanFixture{});
    // Point 500 gets a NaN height and is then encoded as a file of its own.
    nan->SetPointAt(500, CProfilePoint3D(1, 0.25, 0.0, std::nan("")));

    // With the default travel, 151 points leave one measured point and 150 leave none, which shows
    // that 150 of the fixture's points are never measured.
    const std::pair<const char*, std::string> cases[] = {
        {"7-D scan", scan([](ScanFixture& f) { f.kind = "[p7dlin]"; })},
        {"topography", scan([](ScanFixture& f) { f.kind = "[ptplin]"; })},
        {"scan of a kind Quillport does not know", scan([](ScanFixture& f) { f.kind = "prfscan"; })},
        {"plain linear scan", scan([](ScanFixture& f) { f.kind = "scanlin"; })},
        {"plane first", test::LeadingElementBytes("[plane]")},
        {"substitute first", test::LeadingElementBytes("[substi]")},
        {"one measured point", scan([](ScanFixture& f) { f.points = 151; })},
        {"no measured point", scan([](ScanFixture& f) { f.points = 150; })},
        {"truncated", full.substr(0, full.size() / 2)},
        {"point count beyond the file", hugeCount},
        {"element count beyond the file", manyElements},
        {"no elements", EncodeRecordsFile({})},
        {"height not a number", EncodeRecordsFile({nan.get()})},
        {"text of another format", "PROFILE\n0.5\n1.0\n2.0\n3.0\n"},
        {"empty", ""},
    };
    TempFolder dir;
    const long elementsBefore = RecordsLiveElementCount();
    for (const auto& [what, bytes] : cases) {
        // The largest point limit, so each refusal comes from the file and not from the limit.
        LoadTarget t(kMaxProfilePoints);
        EXPECT_FALSE(t.Load(dir.Write("r.prf", bytes))) << what;
        EXPECT_EQ(t.count, 0) << what;
        // An empty .PRF is the PRF reader's to warn about before the chain reaches this reader.
        if (!bytes.empty()) {
            EXPECT_TRUE(t.host.messages.empty()) << what;
        }
        // Even a refused file must release every element the read created.
        EXPECT_EQ(RecordsLiveElementCount(), elementsBefore) << what;
    }
    LoadTarget t;
    // A file that does not exist is refused as well.
    EXPECT_FALSE(t.Load(dir.path() / "missing.prf"));
}

TEST(RecordsReader, MutatedRecordsFilesLoadSafely) {
    std::vector<test::FuzzFixture> fixtures;
    // Each small records file is a fixture without a companion.
    for (const test::FixtureFile& file : test::SmallRecordsFiles()) fixtures.push_back({file.name, file.bytes, nullptr, ""});
    constexpr int kRuns = 5000;
    const test::FuzzRun run = test::RunMutationFuzz(fixtures, 20240611, kRuns);
    EXPECT_EQ(run.runs, kRuns);
    EXPECT_GT(run.accepted, 0);
}

} // namespace
} // namespace rg
