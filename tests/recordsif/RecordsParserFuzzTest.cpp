// The records file reader under mutated files: whatever the bytes, opening ends with the
// elements or a thrown text, never a crash or another exception, and nothing is allocated
// beyond what the file's own bytes can back (allocations are counted during the read).
#include "AllocationCounter.h"
#include "RecordsTestSupport.h"

#include "quillport/Quillport.h"

#include <cstring>
#include <random>

namespace rg {
namespace {

// Mutations aimed at a binary layout: fields overwritten with extreme counts, flipped bytes,
// cuts, and moved ranges.
std::string MutateBinary(std::string s, std::mt19937& rng) {
    auto pick = [&](size_t n) { return n == 0 ? size_t{0} : static_cast<size_t>(rng() % n); };
    static const int64_t extremes[] = {0, 1, -1, 2, 7, 31, 64, 255, 65535, 65536, INT32_MAX, INT32_MIN,
                                       int64_t{1} << 31, int64_t{1} << 40, INT64_MAX, INT64_MIN, 100'000'000};
    const int edits = 1 + static_cast<int>(rng() % 3);
    for (int e = 0; e < edits; ++e) {
        switch (rng() % 5) {
        case 0: {  // a 4- or 8-byte field at an aligned offset
            const size_t width = rng() % 2 ? 4 : 8;
            if (s.size() < width) break;
            const size_t at = pick((s.size() - width) / 4 + 1) * 4;
            const int64_t v = extremes[rng() % (sizeof extremes / sizeof extremes[0])];
            std::memcpy(s.data() + at, &v, width);
            break;
        }
        case 1:
            if (!s.empty()) s[pick(s.size())] = static_cast<char>(rng() & 0xFF);
            break;
        case 2:
            s.resize(pick(s.size() + 1));
            break;
        case 3:
            if (!s.empty()) s.erase(pick(s.size()), 1 + pick(24));
            break;
        default:
            if (!s.empty()) s.insert(pick(s.size() + 1), s.substr(pick(s.size()), 1 + pick(48)));
            break;
        }
    }
    return s;
}

// Reads everything the records object offers, as a careful caller would.
void Walk(const CRecords& records) {
    for (long e = 0; e < records.GetNumber(); ++e) {
        const CMDatabaseElement* element = records.GetProfile(static_cast<int>(e));
        ASSERT_NE(element, nullptr);
        EXPECT_NE(element->GetKindOf(), nullptr);
        const auto* profile = dynamic_cast<const CMProfile*>(element);
        if (!profile) continue;
        CProfilePoint7D point;
        for (long i = 0; i < profile->Number(); ++i) profile->GetPointAt(i, point, false);
        EXPECT_LE(profile->GetPreTravelCount() + profile->GetPostTravelCount(), profile->Number());
        for (unsigned h = 0; h < profile->HistoryGetNumber(); ++h) EXPECT_NE(profile->HistoryGetItem(h), nullptr);
        if (const auto* topo = dynamic_cast<const CMProfileScanLinearTopo*>(profile)) {
            EXPECT_EQ(topo->Number_i() * topo->Number_j(), topo->Number());
            if (topo->Number_j() > 0) delete topo->GetSingleProfile(0);
        }
    }
}

// Reads it through Quillport too: the wrappers, points and texts the program would use.
void WalkThroughQuillport(const std::string& path) {
    CIFRecords* records = CIFRecords::Create(path.c_str(), RECORDS_READ_DEFAULT, nullptr);
    ASSERT_NE(records, nullptr);
    try {
        for (int e = 0; e < records->GetNumber(); ++e) {
            CIFProfile* profile = records->GetProfile(e);
            if (!profile) continue;
            CIFProfilePoint3D point;
            for (long i = 0; i < profile->Number(); ++i) {
                profile->GetPointAt(i, point, false);
                point.GetMask();
            }
            profile->GetPointsLock();
        }
    } catch (const char*) {
        // a kind Quillport does not know, a mask or profile type outside its sets
    }
    CIFRecords::Destroy(&records);
    EXPECT_TRUE(CIFRecords::ClearCache());
}

TEST(RecordsParserFuzz, MutatedFilesAreReadOrRefusedWithAText) {
    std::vector<std::string> seeds;
    for (const test::FixtureFile& file : test::SmallRecordsFiles()) seeds.push_back(file.bytes);
    test::ScanFixture held;
    held.points = 16;
    held.preTravel = 1;
    held.postTravel = 1;
    held.lock = 2;
    seeds.push_back(test::ScanBytes(held));

    test::RecordsFolder dir;
    std::mt19937 rng(7250331);
    // A fixed number of seeded mutations: the same on every machine, however fast or busy.
    constexpr int kRuns = 20000;
    int runs = 0, read = 0;
    for (int iteration = 0; iteration < kRuns; ++iteration) {
        const std::string bytes = MutateBinary(seeds[static_cast<size_t>(iteration) % seeds.size()], rng);
        const std::string path = dir.Write("m.prf", bytes);
        ++runs;
        bool opened = false;
        test::AllocationCount count;
        try {
            test::StartCountingAllocations();
            const CRecords records(path.c_str(), nullptr, 0, 4);
            count = test::StopCountingAllocations();
            ++read;
            opened = true;
            Walk(records);
        } catch (const char*) {
            count = test::StopCountingAllocations();
        } catch (...) {
            count = test::StopCountingAllocations();
            ADD_FAILURE() << "not a text, iteration " << iteration;
        }
        // The file is read whole once; what is made from it is at most a small multiple of it.
        EXPECT_LE(count.largest, 8 * bytes.size() + 4096) << "iteration " << iteration;
        EXPECT_LE(count.total, 64 * bytes.size() + 65536) << "iteration " << iteration;
        if (opened && iteration % 4 == 0) WalkThroughQuillport(path);
        EXPECT_EQ(RecordsLiveElementCount(), 0);
        if (::testing::Test::HasFailure()) break;
    }
    EXPECT_EQ(runs, kRuns);
    EXPECT_GT(read, 0);
    RecordProperty("runs", runs);
    RecordProperty("read", read);
}

} // namespace
} // namespace rg
