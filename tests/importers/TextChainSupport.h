#pragma once
// The real reader chains with a trace of the reader that accepted each load, the fixture files
// of tests/data/importers copied into a temporary folder with a fixed modification time.
#include "ImportTestSupport.h"

#include <sys/stat.h>

#include <array>
#include <ctime>
#include <fcntl.h>
#include <string>
#include <utility>

namespace rg::test {

// The name of the chain entry whose reader returned true on the last traced load; empty when
// none did.
inline std::string g_acceptedReader;

struct TracedEntry {
    std::string name;
    ProfileReader read = nullptr;
};

inline constexpr int kTraceSlots = 96;
inline std::array<TracedEntry, kTraceSlots> g_tracedEntries;

template <int N>
bool TracedRead(ProfileReadCall& call) {
    const bool accepted = g_tracedEntries[N].read(call);
    if (accepted) g_acceptedReader = g_tracedEntries[N].name;
    return accepted;
}

template <int... I>
constexpr std::array<ProfileReader, sizeof...(I)> MakeTracedReaders(std::integer_sequence<int, I...>) {
    return {&TracedRead<I>...};
}

// ProfileExtensionTable with every built reader wrapped in its trace.
inline const std::vector<ExtensionRoute>& TracedRoutes() {
    static const std::vector<ExtensionRoute> routes = [] {
        static const auto traced = MakeTracedReaders(std::make_integer_sequence<int, kTraceSlots>{});
        std::vector<ExtensionRoute> table = ProfileExtensionTable();
        int slot = 0;
        for (ExtensionRoute& route : table)
            for (auto* list : {&route.readers, &route.readersForRecord})
                for (ReaderEntry& entry : *list) {
                    if (!entry.read) continue;
                    if (slot >= kTraceSlots) {
                        ADD_FAILURE() << "more built readers than trace slots";
                        continue;
                    }
                    g_tracedEntries[static_cast<size_t>(slot)] = {std::string(entry.name), entry.read};
                    entry.read = traced[static_cast<size_t>(slot++)];
                }
        return table;
    }();
    return routes;
}

// Loads through the traced chains with the target's outputs.
inline bool TracedLoad(LoadTarget& t, const std::filesystem::path& path, bool compensateTip = false,
                       int recordIndex = -1) {
    g_acceptedReader.clear();
    t.lastPath = path;
    return LoadProfileByExtension(TracedRoutes(), path, t.fileName, t.heights.data(), t.spacing, t.count,
                                  t.identification, t.date, t.limit, t.tipRadius, t.tipApplied, compensateTip,
                                  recordIndex, t.context);
}

inline std::filesystem::path FixturePath(const std::string& relative) {
    return std::filesystem::path(RUGOLITH_TEST_DATA) / "importers" / relative;
}

inline std::string FixtureBytes(const std::string& relative) {
    std::string bytes;
    EXPECT_TRUE(ReadFileBytes(FixturePath(relative), bytes)) << relative;
    return bytes;
}

// 15-Mar-2024 10:20:30 UTC.
inline constexpr std::time_t kFixtureTime = 1710498030;
inline constexpr const char* kFixtureTimeText = "15-Mar-2024  10:20:30";

// Copies the fixture (and files beside it) into the folder under its own name, modified at
// kFixtureTime; returns the copy of the first.
inline std::filesystem::path CopyFixture(const TempFolder& dir, const std::string& relative,
                                         const std::vector<std::string>& besides = {}) {
    std::filesystem::path first;
    std::vector<std::string> all{relative};
    all.insert(all.end(), besides.begin(), besides.end());
    for (const std::string& rel : all) {
        const auto copy = dir.WriteQuick(std::filesystem::path(rel).filename().string(), FixtureBytes(rel));
        const struct timespec times[2] = {{kFixtureTime, 0}, {kFixtureTime, 0}};
        EXPECT_EQ(utimensat(AT_FDCWD, copy.c_str(), times, 0), 0) << copy;
        if (first.empty()) first = copy;
    }
    return first;
}

} // namespace rg::test
