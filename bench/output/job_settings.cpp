// Reading a job file with very many parameter keys (what a generator of job files may write):
// the four passes read it once each. The time should grow with the file, not with its square.
#include "analysis/document/RugolithDoc.h"
#include "output/JobNames.h"
#include "output/JobSettings.h"
#include "output/ini/IniFile.h"
#include "platform/core/FileIO.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

std::filesystem::path WriteJobFile(int keys) {
    const std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("rg_bench_job_" + std::to_string(::getpid()) + ".ini");
    std::string text = "[Parameters]\nRa_Checked=1\nRa_Max=1.0\nRoughCutOffLength=2\n";
    // Names that the catalogue does not know: each is listed once as requested.
    for (int i = 0; i < keys; ++i) text += "R" + std::to_string(i) + "x_Checked=1\n";
    rg::WriteFileAtomically(path, text);
    return path;
}

void BM_ReadJobSettingsManyKeys(benchmark::State& state) {
    const int keys = static_cast<int>(state.range(0));
    const std::filesystem::path path = WriteJobFile(keys);
    rg::CRugolithDoc doc;
    for (auto _ : state) {
        rg::CIniFile file(path);
        for (const int pass : {rg::kJobPassStandard, rg::kJobPassWaviness, rg::kJobPassRk, rg::kJobPassMotif})
            benchmark::DoNotOptimize(rg::ReadJobSettings(doc, file, pass));
    }
    state.counters["keys"] = keys;
    state.counters["names"] = static_cast<double>(doc.JobParameterNames.size());
    std::filesystem::remove(path);
}
BENCHMARK(BM_ReadJobSettingsManyKeys)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
