// A seeded mutation loop over the fixtures of the own-format and SDF readers: whatever the bytes,
// a load ends (no crash, no hang), never writes past the heights buffer (the buffer is sized
// exactly, so the sanitizer build catches a stray write) and returns a usable profile or nothing.
#include "ImportTestSupport.h"

#include <chrono>
#include <cmath>

namespace rg {
namespace {

using test::LoadTarget;
using test::TempFolder;

struct Fixture {
    const char* name;       // the file the loader is given
    std::string bytes;
    const char* companion;  // a second file mutated in turn (nullptr: none)
    std::string companionBytes;
};

std::vector<Fixture> Fixtures() {
    std::string columns;
    for (int i = 0; i < 14; ++i) columns += std::to_string(i) + "\t" + std::to_string(2 * i) + ".5\t-" + std::to_string(i) + "\n";
    const std::string sdfHeader =
        "aNIST-1.0\nManufacID   = fuzz\nCreateDate  = 010120240000\nModDate     = 010120240000\n";
    return {
        {"f.twk",
         "Tarnwick_Data 1.0\nIDENTIFICATION: fuzz, one\nDATE: 1 Jan 2024 - 00:00:00\nSPACING_UM: 0.500000\n"
         "NUMBER_OF_POINTS: 6\nPROFILE_UM:\n    1.000000\n   -2.500000\n    3.250000\n    0.000000\n"
         "   12.000000\n   -0.125000\n",
         nullptr, ""},
        {"f.TWKH",
         "Tarnwick_Data 1.0\nIDENTIFICATION: fuzz\nDATE: d\nSPACING_UM: 1.0\nNUMBER_OF_POINTS: 12\n",
         "f.TWKd", columns},
        {"f.sdf",
         sdfHeader + "NumPoints   = 5\nNumProfiles = 1\nXscale      = 1.000000e-06\nYscale      = 1.000000\n"
                     "Zscale      = 1.000000e-06\nZresolution = -1\nCompression = 0\nDataType    = 7\n"
                     "CheckType   = 0\n*\n1.0\n2.0\n-3.0\n4.5\n5\n",
         nullptr, ""},
        {"i.sdf",
         sdfHeader + "NumPoints   = 5\nNumProfiles = 1\nXscale      = 1.000000e-06\nYscale      = 1.000000\n"
                     "Zscale      = 1.000000e-06\nZresolution = -1\nCompression = 0\nDataType    = 5\n"
                     "CheckType   = 0\n*\n10 -20 30 40 50\n",
         nullptr, ""},
        {"m.sdf",
         sdfHeader + "NumPoints   = 4\nNumProfiles = 3\nXscale      = 2e-6\nYscale      = 3e-6\n"
                     "Zscale      = 1e-6\nZresolution = 1e-9\nCompression = 0\nDataType    = 7\n"
                     "CheckType   = 0\n*\n1 2 3 4\n5 6 7 8\n9 10 11 12\n",
         nullptr, ""},
    };
}

std::string Mutate(std::string s, std::mt19937& rng) {
    auto pick = [&](size_t n) { return n == 0 ? size_t{0} : static_cast<size_t>(rng() % n); };
    const int edits = 1 + static_cast<int>(rng() % 4);
    for (int e = 0; e < edits; ++e) {
        switch (rng() % 6) {
        case 0:  // byte flip
            if (!s.empty()) s[pick(s.size())] = static_cast<char>(rng() & 0xFF);
            break;
        case 1:  // truncation
            s.resize(pick(s.size() + 1));
            break;
        case 2: {  // inserted digits, often turning a count or value into a huge one
            std::string digits;
            const int n = 1 + static_cast<int>(rng() % 12);
            for (int i = 0; i < n; ++i) digits.push_back(static_cast<char>('0' + rng() % 10));
            s.insert(pick(s.size() + 1), digits);
            break;
        }
        case 3: {  // inserted sign or number words
            static const char* const words[] = {"-", "+", "nan", "inf", "1e999", "-2147483648", "=", " ", "\n", "\t", "*"};
            s.insert(pick(s.size() + 1), words[rng() % 11]);
            break;
        }
        case 4: {  // deleted range
            if (s.empty()) break;
            const size_t at = pick(s.size());
            s.erase(at, 1 + pick(16));
            break;
        }
        default: {  // duplicated range
            if (s.empty()) break;
            const size_t at = pick(s.size());
            s.insert(pick(s.size() + 1), s.substr(at, 1 + pick(64)));
            break;
        }
        }
    }
    return s;
}

TEST(ReaderFuzz, MutatedFixturesLoadSafely) {
    TempFolder dir;
    const std::vector<Fixture> fixtures = Fixtures();
    constexpr int kLimit = 64;
    LoadTarget t(kLimit);
    std::mt19937 rng(20240315);
    const auto start = std::chrono::steady_clock::now();
    int runs = 0, accepted = 0;
    for (int iteration = 0; iteration < 5000; ++iteration) {
        if (std::chrono::steady_clock::now() - start > std::chrono::seconds(3)) break;
        const Fixture& f = fixtures[static_cast<size_t>(iteration) % fixtures.size()];
        const bool mutateCompanion = f.companion && (rng() % 2 == 0);
        const auto path = dir.WriteQuick(f.name, mutateCompanion ? f.bytes : Mutate(f.bytes, rng));
        if (f.companion) dir.WriteQuick(f.companion, mutateCompanion ? Mutate(f.companionBytes, rng) : f.companionBytes);
        t.host.messages.clear();
        t.host.choiceAnswers = {static_cast<int>(rng() % 6) - 1};
        t.host.promptAnswers = {std::to_string(static_cast<int>(rng() % 9) - 2)};
        std::fill(t.heights.begin(), t.heights.end(), -999.0);
        const bool ok = t.Load(path);
        ++runs;
        if (ok) {
            ++accepted;
            ASSERT_GE(t.count, 2);
            ASSERT_LE(t.count, kLimit);
            ASSERT_TRUE(t.spacing > 0.0 && std::isfinite(t.spacing));
            for (int i = 0; i < t.count; ++i) ASSERT_TRUE(std::isfinite(t.heights[static_cast<size_t>(i)]));
        } else {
            ASSERT_EQ(t.count, 0);
        }
        ASSERT_LE(t.host.messages.size(), 1u);
        ASSERT_TRUE(t.state.lastTwkColumn >= 1);
        ASSERT_TRUE(t.state.lastSdfProfileIndex >= 0 && t.state.lastSdfPointIndex >= 0);
    }
    EXPECT_GT(runs, 100);
    EXPECT_GT(accepted, 0);  // the mutations leave many files readable: the loop reaches the data
    RecordProperty("runs", runs);
}

} // namespace
} // namespace rg
