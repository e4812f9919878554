// Loading a full-size own-format profile: 750,000 heights written into a temporary folder, then
// read through the dispatcher as File Open does. The time should be that of parsing the numbers.
#include "BenchLoad.h"

#include "importers/ProfileDispatcher.h"
#include "platform/core/FileIO.h"
#include "platform/core/Numbers.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// Writes the profile into a folder named after the process id, so two benchmark processes running
// at once do not share a file, and returns the path of the written file.
std::filesystem::path WriteFullSizeFile() {
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("rg_bench_twk_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    std::string s = "Tarnwick_Data 1.0\nIDENTIFICATION: benchmark\nDATE: 1 Jan 2024 - 00:00:00\n"
                    "SPACING_UM: 0.100000\nNUMBER_OF_POINTS: 750000\nPROFILE_UM:\n";
    // Each height is formatted as at least 12 characters plus a newline, so 13 bytes per point
    // reserves the whole body at once. The values stay within about ±3.2, so no line grows wider.
    s.reserve(s.size() + 750000 * 13);
    // A slow sine of amplitude 3 plus a step that repeats every 17 points. For example, i = 1000
    // gives 3·sin(1) ≈ 2.524 plus 0.01·14 = 0.14, about 2.664.
    for (int i = 0; i < 750000; ++i) s += rg::FormatC("%12.6lf\n", 3.0 * std::sin(i * 0.001) + 0.01 * (i % 17));
    const std::filesystem::path path = dir / "full.twk";
    rg::WriteFileAtomically(path, s);
    return path;
}

void BM_LoadTwk750k(benchmark::State& state) {
    // The file is written before the timed loop, so only loading is measured.
    const std::filesystem::path path = WriteFullSizeFile();
    rg::SilentHost host;
    rg::bench::BenchLoad load(host);
    for (auto _ : state) {
        // A load that fails or returns fewer than 750,000 points marks the run as an error rather
        // than reporting a short time.
        if (!load.Load(path) || load.count != 750000) state.SkipWithError("load failed");
        benchmark::DoNotOptimize(load.heights.data());
    }
    state.counters["points"] = load.count;
    state.counters["MB"] = static_cast<double>(std::filesystem::file_size(path)) / 1e6;
    // Removes the whole per-process folder, not just the file.
    std::filesystem::remove_all(path.parent_path());
}
BENCHMARK(BM_LoadTwk750k)->Unit(benchmark::kMillisecond);

} // namespace
