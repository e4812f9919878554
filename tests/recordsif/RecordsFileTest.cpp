// Our records file format: what the writer writes the reader reads back, and whatever is wrong
// with a file is thrown as a text before anything is allocated for it.
#include "RecordsTestSupport.h"

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

namespace rg {
namespace {

using test::ThrownText;

// Writes the bytes to a file, opens it with interface version 4 (the one every call here uses),
// and encodes again whatever elements were read, so equal output means the reader kept every byte
// the writer wrote.
std::string ReadBack(const test::RecordsFolder& dir, const std::string& bytes) {
    const std::string path = dir.Write("r.prf", bytes);
    CRecords records(path.c_str(), nullptr, 0, 4);
    std::vector<const CMDatabaseElement*> elements;
    for (long i = 0; i < records.GetNumber(); ++i) elements.push_back(records.GetProfile(static_cast<int>(i)));
    return EncodeRecordsFile(elements);
}

// Makes six scan kinds plus a plane and a "[substi]" element, eight in all. The doubles 23.5,
// -4.25 and 0.125 are exact in binary, so EXPECT_EQ can compare them exactly, and accID needs more
// than 32 bits to hold.
TEST(RecordsFile, EveryKindReadsBackAsWritten) {
    test::RecordsFolder dir;
    std::vector<std::unique_ptr<CMDatabaseElement>> owned;
    for (const char* kind : {"[p3dlin]", "[p7dlin]", "[ptplin]", "scanlin", "prfscan", "[profil]"}) {
        test::ScanFixture f;
        f.kind = kind;
        f.points = 12;
        f.preTravel = 3;
        f.postTravel = 1;
        f.topographyRows = 3;
        f.lock = 1;
        std::unique_ptr<CMProfile> profile = test::MakeScan(f);
        RecordsProfileData& d = profile->Data();
        d.temperature = 23.5;
        d.probeDirecInside = true;
        d.probeForceValid = true;
        d.axesEnd[6] = -4.25;
        d.stepJ = 0.125;
        d.accID = 1234567890123;
        owned.push_back(std::move(profile));
    }
    // The raw pointer goes into owned before Init, so an early ASSERT return still frees the
    // plane.
    auto* plane = static_cast<CElementPlane*>(CreateDatabaseElement("[plane]", 77));
    owned.emplace_back(plane);
    plane->Init(1, 2, 3, 0, 1, 0);
    plane->SetSigma(0.5, false);
    plane->SetNumberPoints(99);
    owned.emplace_back(CreateDatabaseElement("[substi]", 78));

    std::vector<const CMDatabaseElement*> elements;
    for (const auto& e : owned) elements.push_back(e.get());
    const std::string bytes = EncodeRecordsFile(elements);
    EXPECT_EQ(ReadBack(dir, bytes), bytes);

    const std::string path = dir.Write("all.prf", bytes);
    CRecords records(path.c_str(), nullptr, 0, 4);
    // Eight is the six scans, the plane and the substitute. Indexes 1, 2 and 6 are "[p7dlin]",
    // "[ptplin]" and the plane, because the reader keeps the written order.
    ASSERT_EQ(records.GetNumber(), 8);
    auto* seven = dynamic_cast<CMProfileScanLinear7D*>(records.GetProfile(1));
    ASSERT_NE(seven, nullptr);
    EXPECT_EQ(seven->Data().temperature, 23.5);
    EXPECT_TRUE(seven->Data().probeDirecInside);
    EXPECT_EQ(seven->Data().axesEnd[6], -4.25);
    EXPECT_EQ(seven->Data().accID, 1234567890123);
    EXPECT_EQ(seven->GetPointsLock(), 1);
    EXPECT_EQ(seven->GetCAxisPosition(4), 2.0);
    auto* topo = dynamic_cast<CMProfileScanLinearTopo*>(records.GetProfile(2));
    ASSERT_NE(topo, nullptr);
    // The 12 points in 3 topography rows give Number_i 4 × Number_j 3 = 12.
    EXPECT_EQ(topo->Number_i(), 4);
    EXPECT_EQ(topo->Number_j(), 3);
    auto* readPlane = dynamic_cast<CElementPlane*>(records.GetProfile(6));
    ASSERT_NE(readPlane, nullptr);
    EXPECT_EQ(readPlane->GetElementNumber(), 77u);
    EXPECT_EQ(readPlane->GetDirecVector().y, 1);
    EXPECT_EQ(readPlane->GetNumberPoints(), 99);
}

// Overwrites bytes in place in host byte order; at plus the value's size must lie inside s, since
// memcpy never grows the string.
void Put32(std::string& s, size_t at, int32_t v) { std::memcpy(s.data() + at, &v, sizeof v); }
void Put64(std::string& s, size_t at, int64_t v) { std::memcpy(s.data() + at, &v, sizeof v); }

TEST(RecordsFile, MalformedFilesAreThrownAsTexts) {
    test::ScanFixture f;
    f.points = 10;
    f.preTravel = 2;
    f.postTravel = 1;
    f.history = {"OBJECT=Pin"};
    // A valid file with one "[p3dlin]" element of 10 points (2 pre-travel, 1 post-travel) and one
    // history line; each case below changes one field of it.
    const std::string good = test::ScanBytes(f);
    test::ScanFixture t = f;
    t.kind = "[ptplin]";
    const std::string topography = test::ScanBytes(t);
    // Offsets of the layout in FORMAT.md for a first element of kind "[p3dlin]".
    constexpr size_t kCount = 16, kKindLength = 20, kKind = 24, kBodyLength = 40, kPre = 52, kLock = 68,
                     kPoints = 360, kGridI = 368, kHistoryLength = 384 + 10 * 24 + 10 + 4;
    // The lambdas capture nothing, so they convert to the function pointer. They can name the
    // constexpr offsets without a capture.
    struct Case {
        const char* what;
        void (*change)(std::string&);
        const char* text;
    };
    // Worked cases: a pre-travel of 10 plus a post-travel of 1 makes 11, more than the 10 points.
    // A body length of 2^50 must be refused as truncated, not allocated. A kind length of 33 is
    // refused as malformed.
    const Case cases[] = {
        {"magic", [](std::string& s) { s[1] = 'r'; }, "records: not a records file"},
        {"version", [](std::string& s) { Put32(s, 8, 2); }, "records: unsupported records file version"},
        {"element count beyond the file", [](std::string& s) { Put32(s, kCount, 1000); }, "records: truncated records file"},
        {"negative element count", [](std::string& s) { Put32(s, kCount, -1); }, "records: malformed records file"},
        {"empty kind", [](std::string& s) { Put32(s, kKindLength, 0); }, "records: malformed records file"},
        {"long kind", [](std::string& s) { Put32(s, kKindLength, 33); }, "records: malformed records file"},
        {"unknown kind", [](std::string& s) { s[kKind + 6] = 'x'; }, "records: unknown element kind"},
        {"body beyond the file", [](std::string& s) { Put64(s, kBodyLength, int64_t{1} << 50); }, "records: truncated records file"},
        {"body too short", [](std::string& s) { Put64(s, kBodyLength, 200); }, "records: truncated records file"},
        {"point count beyond the body", [](std::string& s) { Put64(s, kPoints, 1'000'000); }, "records: truncated records file"},
        {"negative point count", [](std::string& s) { Put64(s, kPoints, -5); }, "records: malformed records file"},
        {"travel beyond the points", [](std::string& s) { Put64(s, kPre, 10); }, "records: malformed records file"},
        {"negative travel", [](std::string& s) { Put64(s, kPre, -1); }, "records: malformed records file"},
        {"unknown lock", [](std::string& s) { Put64(s, kLock, 3); }, "records: malformed records file"},
        {"grid on a scan", [](std::string& s) { Put64(s, kGridI, 10); }, "records: malformed records file"},
        {"history line beyond the body", [](std::string& s) { Put32(s, kHistoryLength, 100000); }, "records: malformed records file"},
        {"trailing byte", [](std::string& s) { s.push_back('\0'); }, "records: malformed records file"},
    };
    // Every case reuses "bad.prf". Write removes the old file first, so no earlier case's bytes
    // remain.
    test::RecordsFolder dir;
    for (const Case& c : cases) {
        std::string bytes = good;
        c.change(bytes);
        const std::string path = dir.Write("bad.prf", bytes);
        // The CRecords is a temporary built only for its throw. ThrownText gives "" when nothing
        // is thrown, so a case the reader accepts shows up as a mismatch.
        EXPECT_EQ(ThrownText([&] { CRecords(path.c_str(), nullptr, 0, 4); }), c.text) << c.what;
    }
    // kGridI was worked out for a "[p3dlin]" file, but "[ptplin]" is also 8 characters long, so
    // the offsets line up in this file too.
    std::string grid = topography;
    Put64(grid, kGridI, 3);  // 3 × 2 is not the 10 points
    const std::string path = dir.Write("grid.prf", grid);
    EXPECT_EQ(ThrownText([&] { CRecords(path.c_str(), nullptr, 0, 4); }), "records: malformed records file");
    // Zero means every element built part way through a refused read was freed.
    EXPECT_EQ(RecordsLiveElementCount(), 0);
}

// Cuts the two-element file at every length from 0 up to one byte short. rfind(prefix, 0) == 0
// checks that the text starts with "records: ", and the ASSERT stops at the first length that
// fails.
TEST(RecordsFile, EveryTruncationIsThrownAsAText) {
    test::ScanFixture f;
    f.kind = "[p7dlin]";
    f.points = 6;
    f.preTravel = 1;
    f.postTravel = 1;
    std::unique_ptr<CMProfile> scan = test::MakeScan(f);
    std::unique_ptr<CMDatabaseElement> plane(CreateDatabaseElement("[plane]", 1));
    const std::string bytes = EncodeRecordsFile({plane.get(), scan.get()});
    test::RecordsFolder dir;
    for (size_t length = 0; length < bytes.size(); ++length) {
        const std::string path = dir.Write("cut.prf", bytes.substr(0, length));
        const std::string text = ThrownText([&] { CRecords(path.c_str(), nullptr, 0, 4); });
        ASSERT_EQ(text.rfind("records: ", 0), 0u) << length << ": " << text;
    }
    // Only the plane and scan made above are alive, so no cut read left an element behind.
    EXPECT_EQ(RecordsLiveElementCount(), 2);  // the two made here
}

TEST(RecordsFile, InterfaceVersionAndWriterFailures) {
    test::RecordsFolder dir;
    // An empty element list still encodes a complete, valid file.
    const std::string path = dir.Write("ok.prf", EncodeRecordsFile({}));
    // Interface version 3 is refused, while 4 opens the same file without a throw.
    EXPECT_EQ(ThrownText([&] { CRecords(path.c_str(), nullptr, 0, 3); }), "records: unsupported interface version");
    EXPECT_EQ(ThrownText([&] { CRecords(path.c_str(), nullptr, 0, 4); }), "");
    const std::string inMissingFolder = (dir.path() / "no" / "such.prf").string();
    // The write fails because the folder "no" does not exist.
    EXPECT_EQ(ThrownText([&] { WriteRecordsFile(inMissingFolder.c_str(), {}); }), "records: cannot write file");
    EXPECT_EQ(ThrownText([&] { EncodeRecordsFile({nullptr}); }), "records: element cannot be written");
    WriteRecordsFile(path.c_str(), {});
    // The single entry is ok.prf itself, so neither the failed write nor this one left another
    // file behind.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);  // no temporary left
}

// The small records files kept for the fuzz targets are what the writer writes today; with
// RUGOLITH_WRITE_FIXTURES set they are written anew.
TEST(RecordsFile, KeptFixturesAreTheWritersOutput) {
    const std::filesystem::path folder = std::filesystem::path(RUGOLITH_TEST_DATA) / "importers" / "prf";
    const bool write = std::getenv("RUGOLITH_WRITE_FIXTURES") != nullptr;
    for (const test::FixtureFile& file : test::SmallRecordsFiles()) {
        const std::filesystem::path path = folder / file.name;
        // When writing, each file is written from the writer's output just before it is compared,
        // so the check then only confirms the write.
        if (write) {
            std::filesystem::create_directories(folder);
            // The temporary ofstream closes at the end of this statement, which flushes the bytes
            // before the read below opens the file.
            std::ofstream(path, std::ios::binary) << file.bytes;
        }
        std::ifstream in(path, std::ios::binary);
        std::stringstream kept;
        kept << in.rdbuf();
        EXPECT_TRUE(kept.str() == file.bytes) << path << " differs from the writer's output";
    }
}

} // namespace
} // namespace rg
