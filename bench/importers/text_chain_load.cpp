// Loading full-size text profiles through the .TXT chain: a six-column file that only the last
// reader takes (every reader before it looks at the text first) and a comma-pair file taken
// two thirds of the way down. The readers of the chain share one read of the file.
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

std::filesystem::path WriteFullSizeFile(const char* name, const char* format) {
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("rg_bench_txt_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    std::string s;
    s.reserve(750000 * 28);
    for (int i = 0; i < 750000; ++i) s += rg::FormatC(format, i * 0.0001, 0.003 * std::sin(i * 0.001));
    const std::filesystem::path path = dir / name;
    rg::WriteFileAtomically(path, s);
    return path;
}

void LoadRepeatedly(benchmark::State& state, const std::filesystem::path& path) {
    rg::SilentHost host;
    rg::bench::BenchLoad load(host);
    for (auto _ : state) {
        if (!load.Load(path) || load.count != 750000) state.SkipWithError("load failed");
        benchmark::DoNotOptimize(load.heights.data());
    }
    state.counters["points"] = load.count;
    state.counters["MB"] = static_cast<double>(std::filesystem::file_size(path)) / 1e6;
    std::filesystem::remove_all(path.parent_path());
}

void BM_LoadSixColumnTxt750k(benchmark::State& state) {
    LoadRepeatedly(state, WriteFullSizeFile("six.txt", "p %.4f %.6f a b c\n"));
}
BENCHMARK(BM_LoadSixColumnTxt750k)->Unit(benchmark::kMillisecond);

void BM_LoadCommaPairTxt750k(benchmark::State& state) {
    LoadRepeatedly(state, WriteFullSizeFile("pairs.txt", "%.4f,%.6f\n"));
}
BENCHMARK(BM_LoadCommaPairTxt750k)->Unit(benchmark::kMillisecond);

} // namespace
