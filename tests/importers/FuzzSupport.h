#pragma once
// A seeded mutation loop over reader fixtures: whatever the bytes, a load ends (no crash, no
// hang), never writes past the heights buffer (sized exactly, so the sanitizer build catches a
// stray write) and returns a usable profile or nothing. Each reader family runs it over its own
// fixtures.
#include "ImportTestSupport.h"

#include <cmath>
#include <random>

namespace rg::test {

struct FuzzFixture {
    const char* name;       // the file the loader is given
    std::string bytes;
    const char* companion;  // a second file mutated in turn (nullptr: none)
    std::string companionBytes;
};

inline std::string Mutate(std::string s, std::mt19937& rng) {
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

struct FuzzRun {
    int runs = 0;
    int accepted = 0;
};

// Mutates the fixtures in turn, runs loads in all: the seed makes them the same mutations on
// every machine, however fast or busy, so that the loop fails only on what the readers do. The
// checks are gtest assertions, so a failing load stops the loop with the mutated bytes' fixture
// named. A load shows at most maxMessages boxes (formats whose readers warn and read on may show
// more than one).
inline FuzzRun RunMutationFuzz(const std::vector<FuzzFixture>& fixtures, unsigned seed, int runs, int limit = 64,
                               size_t maxMessages = 1) {
    TempFolder dir;
    LoadTarget t(limit);
    std::mt19937 rng(seed);
    FuzzRun result;
    for (int iteration = 0; iteration < runs && !fixtures.empty(); ++iteration) {
        const FuzzFixture& f = fixtures[static_cast<size_t>(iteration) % fixtures.size()];
        const bool mutateCompanion = f.companion && (rng() % 2 == 0);
        const auto path = dir.WriteQuick(f.name, mutateCompanion ? f.bytes : Mutate(f.bytes, rng));
        if (f.companion) dir.WriteQuick(f.companion, mutateCompanion ? Mutate(f.companionBytes, rng) : f.companionBytes);
        t.host.messages.clear();
        t.host.choiceAnswers = {static_cast<int>(rng() % 6) - 1};
        t.host.promptAnswers = {std::to_string(static_cast<int>(rng() % 9) - 2)};
        std::fill(t.heights.begin(), t.heights.end(), -999.0);
        const bool ok = t.Load(path);
        ++result.runs;
        if (ok) {
            ++result.accepted;
            EXPECT_GE(t.count, 2) << f.name;
            EXPECT_LE(t.count, limit) << f.name;
            EXPECT_TRUE(t.spacing > 0.0 && std::isfinite(t.spacing)) << f.name;
            for (int i = 0; i < t.count; ++i)
                if (!std::isfinite(t.heights[static_cast<size_t>(i)])) {
                    ADD_FAILURE() << f.name << ": height " << i << " not finite";
                    break;
                }
        } else {
            EXPECT_EQ(t.count, 0) << f.name;
        }
        EXPECT_LE(t.host.messages.size(), maxMessages) << f.name;
        EXPECT_TRUE(t.state.lastTwkColumn >= 1);
        EXPECT_TRUE(t.state.lastSdfProfileIndex >= 0 && t.state.lastSdfPointIndex >= 0);
        if (::testing::Test::HasFailure()) break;
    }
    return result;
}

} // namespace rg::test
