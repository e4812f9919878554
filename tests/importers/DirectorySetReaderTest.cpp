/*
 * Tests of the directory-set reader, in which an index file lists records that each name a data
 * set kept in a numbered folder holding "datafpc" and "datafpc.p". WriteSet builds such folders
 * with known sample values, so a test can tell which data set was loaded from its first height.
 * The tests cover counting records against the folders present, decoding record text, and choosing
 * a data set by given index, by the pick dialog or unattended. Each test works in its own
 * TempFolder and LoadTarget.
 */
#include "ImportTestSupport.h"
#include "InstrumentFixtures.h"

#include "importers/dirset/DirectorySetReader.h"
#include "importers/support/ImporterDialogs.h"

namespace rg {
namespace {

using test::DataFpc;
using test::DirIndex;
using test::LoadTarget;
using test::TempFolder;

// A set of data sets D001 … Dn, data set i holding the samples i + 1, 2 (i + 1), …
std::filesystem::path WriteSet(const TempFolder& dir, const std::vector<std::string>& records, int samples = 2) {
    // Record i lives in folder DirDataSetFolderName(i), so record 0 goes to D001 and record 2 to
    // D003.
    for (size_t i = 0; i < records.size(); ++i) {
        const std::string folder = DirDataSetFolderName(static_cast<int>(i));
        std::filesystem::create_directories(dir.path() / folder);
        test::ByteImage values;
        // Sample k of data set i is (i + 1) × k; with two samples, record 1 holds 2 and 4.
        for (int k = 1; k <= samples; ++k) values.Append(static_cast<int16_t>((static_cast<int>(i) + 1) * k));
        dir.Write(folder + "/datafpc", DataFpc(1, 1.0f, 1.0f, 1.0f, samples));
        dir.Write(folder + "/datafpc.p", values.bytes());
    }
    // The index is written after the folders and names only the records; the folders are found
    // from each record's position.
    return dir.Write("set.DIR", DirIndex(records));
}

TEST(DirectorySet, RecordCountAndFolderNames) {
    TempFolder dir;
    WriteSet(dir, {"a", "b", "c"});
    EXPECT_EQ(CountDirProfiles(dir.Write("three.dir", DirIndex({"a", "b", "c"}, 5))), 3);  // 14 + 3 × 18 + 5 bytes
    EXPECT_EQ(CountDirProfiles(dir.Write("empty.dir", DirIndex({}))), 0);
    // Ten bytes cannot hold the 14 leading bytes that the three-record count starts from, so no
    // record is counted.
    EXPECT_EQ(CountDirProfiles(dir.Write("short.dir", "0123456789")), 0);
    EXPECT_EQ(CountDirProfiles(dir.path() / "missing.dir"), 0);
    EXPECT_EQ(DirDataSetFolderName(0), "D001");
    EXPECT_EQ(DirDataSetFolderName(9), "D010");
    EXPECT_EQ(DirDataSetFolderName(122), "D123");
}

// An index may list far more data sets than the folder kept: the records end with the last data
// set that is there (its folder, in any case, holding "datafpc").
TEST(DirectorySet, RecordsEndWithTheLastDataSetThatIsThere) {
    TempFolder dir;
    std::vector<std::string> listed;
    for (int i = 0; i < 2000; ++i) listed.push_back("Bore " + std::to_string(i + 1));
    const auto index = dir.Write("many.dir", DirIndex(listed));
    // With no data set folders yet, 2000 listed records still count as none.
    EXPECT_EQ(CountDirProfiles(index), 0);
    WriteSet(dir, {"one", "two"});
    EXPECT_EQ(CountDirProfiles(index), 2);
    std::filesystem::create_directories(dir.path() / "D004");  // no datafpc: not a data set
    // Four digits are not the three-digit name record 4 reads, so this folder leaves the count at
    // 2 even though it holds "datafpc".
    std::filesystem::create_directories(dir.path() / "D0005");  // not a name a record reads
    dir.Write("D0005/datafpc", DataFpc(1, 1.0f, 1.0f, 1.0f, 2));
    EXPECT_EQ(CountDirProfiles(index), 2);
    std::filesystem::create_directories(dir.path() / "d1200");
    dir.Write("d1200/DATAFPC", DataFpc(1, 1.0f, 1.0f, 1.0f, 2));
    // A lower-case folder and an upper-case "DATAFPC" still count, so the names are matched
    // without regard to case, and the count jumps from 2 to 1200.
    EXPECT_EQ(CountDirProfiles(index), 1200);  // records between that are missing say so when read
    std::filesystem::create_directories(dir.path() / "D2001");  // beyond the listed records
    dir.Write("D2001/datafpc", DataFpc(1, 1.0f, 1.0f, 1.0f, 2));
    EXPECT_EQ(CountDirProfiles(index), 1200);

    // The pick lists the records up to there; the batch form reads what the index lists.
    LoadTarget t(10);
    int listedInPick = 0;
    // Stands in for the host's dialogs so the test can see how many records the pick offers; the
    // other overrides only decline.
    struct CountingDialogs final : ImporterDialogs {
        int* count;
        explicit CountingDialogs(int* c) : count(c) {}
        std::optional<std::string> PickProfile(const std::vector<std::string>&, int) override { return std::nullopt; }
        // Returning 1 picks the second record, which is why the identification below is "Bore 2".
        int SelectDataSet(const std::vector<std::string>& items) override {
            *count = static_cast<int>(items.size());
            return 1;
        }
        bool AskProfileLength(ProfileLengthChoice&) override { return false; }
        bool ChooseAreaToProfile(const AreaToProfileRequest&, AreaToProfileChoice&) override { return false; }
    } dialogs(&listedInPick);
    t.context.dialogs = &dialogs;
    ASSERT_TRUE(t.Load(index));
    EXPECT_EQ(listedInPick, 1200);
    EXPECT_EQ(t.identification, "Bore 2");
    // Record 2 points at D003, which was never written, so the batch form fails with an opening
    // error.
    EXPECT_FALSE(t.Load(index, 2));
    EXPECT_EQ(t.LastMessage().rfind("Error opening: ", 0), 0u);
}

TEST(DirectorySet, AnIndexWithoutItsDataSetsSaysWhichIsMissing) {
    TempFolder dir;
    LoadTarget t(10);
    t.host.choiceAnswers = {0};
    EXPECT_FALSE(t.Load(dir.Write("lone.dir", DirIndex({"one", "two"}))));
    // A count of zero means the data set list is never shown, even though an answer is queued.
    EXPECT_TRUE(t.host.choices.empty());
    EXPECT_EQ(t.LastMessage(), "Error opening: " + (dir.path() / "D001" / "datafpc").string());
}

TEST(DirectorySet, RecordTextEndsAtItsFirstZeroOrAfter18Bytes) {
    TempFolder dir;
    std::string index = DirIndex({"Bore 1", "Tip 2 \xB5m"});
    // These 18 bytes fill a whole record with no zero, so the reader must stop at the record size
    // rather than search for a terminator.
    index += std::string(18, 'X');  // no terminator inside the record
    std::vector<std::string> records;
    ASSERT_TRUE(ReadDirIndex(dir.Write("r.dir", index), records));
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[0], "Bore 1");
    EXPECT_EQ(records[1], "Tip 2 \xC2\xB5m");  // Windows-1252 in the file, UTF-8 inside
    EXPECT_EQ(records[2], std::string(18, 'X'));
}

TEST(DirectorySet, GivenIndexReadsWithoutAsking) {
    TempFolder dir;
    const auto path = WriteSet(dir, {"one", "two", "three"});
    for (int index = 0; index < 3; ++index) {
        LoadTarget t(10);
        ASSERT_TRUE(t.Load(path, index)) << index;
        EXPECT_TRUE(t.host.choices.empty());
        // By WriteSet's values the first sample of record index is index + 1.
        EXPECT_EQ(t.heights[0], index + 1.0);
        EXPECT_EQ(t.identification, (std::vector<std::string>{"one", "two", "three"})[static_cast<size_t>(index)]);
        EXPECT_EQ(t.fileName, "file");  // the file name stays as the document had it
    }
}

TEST(DirectorySet, ChoiceInTheDataSetList) {
    TempFolder dir;
    const auto path = WriteSet(dir, {"one", "two"});
    struct Case {
        int answer;
        bool loads;
        double first;
    } cases[] = {{1, true, 2.0}, {0, true, 1.0}, {-1, false, 0.0}, {2, false, 0.0}};
    for (const Case& c : cases) {
        LoadTarget t(10);
        t.host.choiceAnswers = {c.answer};
        EXPECT_EQ(t.Load(path), c.loads) << c.answer;
        // The list is shown exactly once per load under this title, whatever the answer.
        ASSERT_EQ(t.host.choices, std::vector<std::string>{"Vantry Profile Selection"});
        if (c.loads) {
            EXPECT_EQ(t.heights[0], c.first);
        }
    }
}

TEST(DirectorySet, UnattendedPickTakesTheFirstDataSetAndLogsIt) {
    TempFolder dir;
    const auto path = WriteSet(dir, {"one", "two"});
    LoadTarget t(10);
    // Unattended, the reader neither shows the list nor a message; it takes record 0 and writes a
    // line to the log instead.
    t.RunUnattended();
    ASSERT_TRUE(t.Load(path));
    EXPECT_EQ(t.identification, "one");
    EXPECT_EQ(t.heights[0], 1.0);
    EXPECT_TRUE(t.host.choices.empty());
    EXPECT_TRUE(t.host.messages.empty());
    EXPECT_EQ(t.logged, std::vector<std::string>{"Unattended load: the first data set of the index was taken (one)."});
    EXPECT_TRUE(t.Load(path, 1));  // the batch form reads the given one
    EXPECT_EQ(t.identification, "two");
}

TEST(DirectorySet, EmptyIndexNeverIndexesARecord) {
    TempFolder dir;
    const auto path = dir.Write("none.dir", DirIndex({}));
    LoadTarget t(10);
    t.host.choiceAnswers = {0};
    EXPECT_FALSE(t.Load(path));
    EXPECT_FALSE(t.Load(path, 0));
}

TEST(DirectorySet, SamplesBeyondOneBlockAllArrive) {
    TempFolder dir;
    // 2500 samples span more than two 1024-sample blocks; record 0's samples are 1, 2, …, so
    // height i must be i + 1 at each block edge.
    const auto path = WriteSet(dir, {"long"}, 2500);
    LoadTarget t(3000);
    ASSERT_TRUE(t.Load(path, 0));
    ASSERT_EQ(t.count, 2500);
    for (int i : {0, 1023, 1024, 2047, 2048, 2499}) EXPECT_EQ(t.heights[static_cast<size_t>(i)], i + 1.0) << i;
}

} // namespace
} // namespace rg
