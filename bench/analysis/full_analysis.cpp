// The whole analysis of a 750,000-point profile at 0.1 µm with λc 0.8 mm and every parameter
// selected (the default), and a breakdown by stage and by parameter.
#include "analysis/document/RugolithDoc.h"
#include "bench/support/JobFixtures.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <numbers>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr int kPoints = rg::kMaxProfilePoints;
constexpr double kSpacingUM = 0.1;

std::vector<double> MakeProfile() { return rg::fixtures::MakeJobProfile(kPoints, kSpacingUM); }

std::unique_ptr<rg::CRugolithDoc> LoadedDocument(const std::vector<double>& heights) {
    auto doc = std::make_unique<rg::CRugolithDoc>();
    doc->SilentMode = true;
    doc->LcCutoffMM = 0.8;
    doc->services.loadProfileByExtension = [&heights](const rg::ProfileLoadRequest& r) {
        std::copy(heights.begin(), heights.end(), r.heights);
        *r.count = static_cast<int>(heights.size());
        *r.spacingUM = kSpacingUM;
        return true;
    };
    doc->LoadFile("/bench/profile.prf");  // runs the analysis once: the workspace has grown
    return doc;
}

void BM_RunAnalysis(benchmark::State& state) {
    const std::vector<double> heights = MakeProfile();
    auto doc = LoadedDocument(heights);
    for (auto _ : state) {
        doc->RunAnalysis();
        benchmark::DoNotOptimize(doc->WorkingParameters[0].Value);
    }
    int computed = 0;
    for (int i = 0; i < doc->WorkingParameterCount; ++i) computed += doc->WorkingParameters[i].Computed ? 1 : 0;
    state.counters["points"] = kPoints;
    state.counters["computed"] = computed;
}
BENCHMARK(BM_RunAnalysis)->Unit(benchmark::kMillisecond)->Iterations(3);

template <class F>
double Seconds(F&& f) {
    const auto t0 = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

// One pass of each stage and of each parameter alone, printed slowest first.
void BM_StageBreakdown(benchmark::State& state) {
    const std::vector<double> heights = MakeProfile();
    auto doc = LoadedDocument(heights);
    rg::CRugolithDoc& d = *doc;
    for (auto _ : state) {
        std::vector<std::pair<double, std::string>> stages;
        d.RunAnalysis();  // form removal and the rest, so the stages below start from a full run
        stages.push_back({Seconds([&] { d.FilterProfiles(); }), "FilterProfiles (λs + spline mean line)"});
        stages.push_back({Seconds([&] { d.ComputeSpectrum(); }), "ComputeSpectrum"});
        stages.push_back({Seconds([&] { d.ComputeRxq(); }), "ComputeRxq (bearing curves)"});
        stages.push_back({Seconds([&] { d.ComputeSelectedParameters(); }), "ComputeSelectedParameters (107)"});
        stages.push_back({Seconds([&] { d.ComputeBearingRatioTables(); }), "ComputeBearingRatioTables"});
        std::printf("\nStages on %d points at %.1f um:\n", kPoints, kSpacingUM);
        for (const auto& [s, name] : stages) std::printf("  %8.3f s  %s\n", s, name.c_str());

        std::vector<std::pair<double, std::string>> rows;
        for (int i = 0; i < d.WorkingParameterCount; ++i) {
            const std::string name = d.WorkingParameters[i].Name;
            d.RxqValid = false;  // each row pays for its own fit
            d.OpeningEnvelopeValid = d.ClosingEnvelopeValid = false;
            rows.push_back({Seconds([&] { d.ComputeNamedParameter(name); }), name});
        }
        std::sort(rows.begin(), rows.end(), std::greater<>());
        std::printf("Slowest parameters, each computed alone:\n");
        for (int i = 0; i < 12 && i < static_cast<int>(rows.size()); ++i)
            std::printf("  %8.3f s  %s\n", rows[i].first, rows[i].second.c_str());
    }
}
BENCHMARK(BM_StageBreakdown)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
