// Save and load of a settings file with the full 5,000 free-form points (about 11,300 keys).
#include "analysis/document/RugolithDoc.h"
#include "output/SettingsFile.h"

#include <benchmark/benchmark.h>

#include <filesystem>

namespace {

// Both benchmarks share this one file in the system temporary directory, so each of them replaces
// whatever the other left there.
std::filesystem::path BenchFile() { return std::filesystem::temp_directory_path() / "rg_bench_settings.ini"; }

// X rises 0.002 per point, so point 300 sits at 0.6. Z repeats a cycle of 101 values from 0 to
// 0.1, so points 0, 101 and 202 all get 0.
void PrepareDocument(rg::CRugolithDoc& doc) {
    doc.FreeFormPoints = rg::kFreeFormNominalCapacity;
    for (int i = 0; i < rg::kFreeFormNominalCapacity; ++i) {
        doc.FreeFormNominalXMM[i] = 0.002 * i;
        doc.FreeFormNominalZUM[i] = 0.001 * (i % 101);
    }
}

void BM_SaveSettings5000Points(benchmark::State& state) {
    rg::CRugolithDoc doc;
    rg::FrameSettings frame;
    PrepareDocument(doc);
    for (auto _ : state) {
        // Deleting the file first means each timed save starts with no file present.
        std::filesystem::remove(BenchFile());
        benchmark::DoNotOptimize(rg::SaveSettings(doc, frame, BenchFile()));
    }
    // The size is read once, after the loop, so the stat call stays out of the timing.
    state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(BenchFile()));
}
BENCHMARK(BM_SaveSettings5000Points)->Unit(benchmark::kMillisecond);

void BM_LoadSettings5000Points(benchmark::State& state) {
    rg::CRugolithDoc doc;
    rg::FrameSettings frame;
    PrepareDocument(doc);
    // The file is written once, before the timed loop. Each iteration then reloads it into the
    // same document and frame.
    rg::SaveSettings(doc, frame, BenchFile());
    for (auto _ : state) benchmark::DoNotOptimize(rg::LoadSettings(doc, frame, BenchFile()));
    state.counters["points"] = doc.FreeFormPoints;
}
BENCHMARK(BM_LoadSettings5000Points)->Unit(benchmark::kMillisecond);

} // namespace
