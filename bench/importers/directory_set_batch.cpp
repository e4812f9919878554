// A batch over a directory set whose 1.8 MB index lists 100,000 data sets while its folder holds
// three: how many records the batch visits, what counting them costs, and what loading them one
// by one (as batch processing does, unattended) costs per record and for the whole run.
#include "importers/dirset/DirectorySetReader.h"
#include "importers/ProfileDispatcher.h"
#include "platform/core/FileIO.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The index lists 100,000 records, but only three data-set folders (D001 to D003) are created, so
// nearly every listed record points at nothing on disk.
constexpr int kListed = 100000;
constexpr int kPresent = 3;
constexpr int kSamples = 2000;
constexpr int kTimedRecords = 200;  // loads timed per run; the whole run is estimated from them

// Grows the string with zero bytes when needed, so a write at or past the end still lands inside
// it, then copies the value's raw bytes in host order; Put<int16_t>(s, s.size(), v) appends two
// bytes.
template <class T>
void Put(std::string& bytes, size_t offset, T value) {
    if (bytes.size() < offset + sizeof(T)) bytes.resize(offset + sizeof(T), '\0');
    std::memcpy(bytes.data() + offset, &value, sizeof(T));
}

// Builds the index and the three present data sets in a fresh temporary folder.
struct DirectorySet {
    fs::path folder = fs::temp_directory_path() / "rg_bench_directory_set";
    fs::path index = folder / "bores.dir";

    DirectorySet() {
        // Removes any earlier copy first, so leftovers cannot change what is counted or loaded.
        fs::remove_all(folder);
        fs::create_directories(folder);
        // 14 leading zero bytes plus 100,000 records of 18 bytes each gives 1,800,014 bytes; "Bore
        // 100000" is 11 characters and is zero-padded to 18.
        std::string bytes(14, '\0');
        for (int i = 0; i < kListed; ++i) {
            std::string record = "Bore " + std::to_string(i + 1);
            record.resize(18, '\0');
            bytes += record;
        }
        rg::WriteFileAtomically(index, bytes);
        for (int k = 1; k <= kPresent; ++k) {
            const fs::path set = folder / ("D00" + std::to_string(k));
            fs::create_directories(set);
            // A fixed-size zero header with a few fields set at fixed offsets.
            std::string header(6154, '\0');
            Put<int16_t>(header, 0, 1);
            Put<float>(header, 2, 0.001f);
            Put<float>(header, 100, 0.001f);
            Put<int32_t>(header, 2712, kSamples);
            Put<float>(header, 2728, 1.0f);
            rg::WriteFileAtomically(set / "datafpc", header);
            std::string samples;
            // 2,000 sine samples scaled to ±1000 as int16, which is 4,000 bytes.
            for (int i = 0; i < kSamples; ++i)
                Put<int16_t>(samples, samples.size(), static_cast<int16_t>(1000.0 * std::sin(0.01 * i)));
            rg::WriteFileAtomically(set / "datafpc.p", samples);
        }
    }
    // The error_code overload keeps a failed removal at exit from throwing.
    ~DirectorySet() {
        std::error_code ec;
        fs::remove_all(folder, ec);
    }
};

// A function-local static, so the files are written once, on the first benchmark that asks, and
// removed at program exit.
const DirectorySet& Set() {
    static const DirectorySet set;
    return set;
}

void BM_CountDirectorySetRecords(benchmark::State& state) {
    const fs::path index = Set().index;
    int records = 0;
    for (auto _ : state) benchmark::DoNotOptimize(records = rg::CountDirProfiles(index));
    state.counters["index_bytes"] = static_cast<double>(fs::file_size(index));
    state.counters["records"] = records;
}
BENCHMARK(BM_CountDirectorySetRecords)->Unit(benchmark::kMillisecond);

void BM_BatchOfADirectorySet(benchmark::State& state) {
    const fs::path index = Set().index;
    rg::SilentHost host;
    host.SetUnattendedPredicate([] { return true; });
    rg::ImporterState importerState;
    rg::ImportContext context{host, importerState, {}};
    std::vector<double> heights(rg::kMaxProfilePoints);
    std::string fileName, identification, date;
    double spacing = 0.0, tipRadius = -1.0;
    bool tipApplied = false;
    int records = 0, timed = 0, loaded = 0;
    double seconds = 0.0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        // The count is inside the timed span, because a batch counts before it loads.
        records = rg::CountDirProfiles(index);
        // With 100,000 records this is 200 loads; the guard caps it when the count is smaller.
        timed = std::min(records, kTimedRecords);
        loaded = 0;
        for (int i = 0; i < timed; ++i) {
            int count = 0;
            fileName = index.filename().string();
            // Each load asks for record i of the same index file.
            if (rg::LoadProfileByExtension(index, fileName, heights.data(), spacing, count, identification, date,
                                           rg::kMaxProfilePoints, tipRadius, tipApplied, false, i, context))
                ++loaded;
        }
        seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    state.counters["records"] = records;
    state.counters["loaded"] = loaded;
    // Dividing by timed spreads the count's cost over the loads; 2 s over 200 gives 10 ms per
    // record and a 1,000 s whole run; the guard avoids dividing by zero when no record is counted.
    const double perRecord = timed > 0 ? seconds / timed : 0.0;
    state.counters["ms_per_record"] = perRecord * 1000.0;
    // Reading only: a batch also writes a parameter row, and maybe an image, for every record.
    state.counters["whole_run_s"] = perRecord * records;
}
// One iteration only, because the span is timed by hand and the run would otherwise repeat 200
// loads.
BENCHMARK(BM_BatchOfADirectorySet)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
