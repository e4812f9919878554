// Times of the routines along the profile on the largest profile the program holds: 750,000
// points at 0.1 µm, λc 0.8 mm, the default windows (Wseg 4 mm, slopes 0.25 mm, motifs A 0.1 mm,
// B 0.5 mm). The plain O(n·w) forms run on shorter profiles for comparison.
#include "analysis/spatial/MotifAnalysis.h"
#include "analysis/spatial/ProfileElements.h"
#include "analysis/spatial/ReferenceForms.h"
#include "analysis/spatial/SamplingLengthParams.h"
#include "analysis/spatial/SlopeParams.h"
#include "analysis/spatial/SpacingParams.h"
#include "analysis/spatial/SweepingParams.h"
#include "analysis/spatial/WindowedWaviness.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <vector>

namespace {

// At 0.1 µm spacing, 750,000 points make a profile 75 mm long.
constexpr int kPoints = 750000;
constexpr double kSpacingUM = 0.1;
// Most routines take the spacing in millimetres (0.0001 mm). The correlation, slope and motif
// calls take it in micrometres.
constexpr double kSpacingMM = kSpacingUM * 0.001;
constexpr double kLcMM = 0.8;

// Roughness-like heights: a few wavelengths below λc plus seeded noise.
const std::vector<double>& Profile(int n = kPoints) {
    // There is one vector for every length. It is rebuilt only when a different length is
    // requested, so a reference taken earlier sees the new heights after such a call.
    static std::vector<double> z;
    if (static_cast<int>(z.size()) != n) {
        z.assign(static_cast<size_t>(n), 0.0);
        // The seed is fixed, so equal lengths always give equal heights.
        std::uint64_t s = 12345;
        const double pi = 4.0 * std::atan(1.0);
        for (int i = 0; i < n; ++i) {
            // A 64-bit linear congruential step, relying on unsigned wraparound.
            s = s * 6364136223846793005ull + 1442695040888963407ull;
            // The top 53 bits, scaled to [0, 1) and shifted, give noise in [-0.5, 0.5).
            const double noise = static_cast<double>(s >> 11) / 9007199254740992.0 - 0.5;
            // x is in micrometres, so the 25, 7.3 and 180 µm wavelengths span 250, 73 and 1,800
            // points.
            const double x = i * kSpacingUM;
            z[i] = 0.8 * std::sin(2 * pi * x / 25.0) + 0.3 * std::sin(2 * pi * x / 7.3) +
                   0.5 * std::sin(2 * pi * x / 180.0) + 0.2 * noise;
        }
    }
    return z;
}

void BM_SweepingRa1(benchmark::State& st) {
    const auto& z = Profile();
    double v, at;
    // The window is λc, 0.8 mm or 8,000 points. The nullptr goes to the optional argument, and v
    // and at receive the result.
    for (auto _ : st) rg::ParamSweepingRa(z.data(), kPoints, kLcMM, kSpacingMM, nullptr, &v, &at);
}
void BM_SweepingRa7(benchmark::State& st) {
    const auto& z = Profile();
    double v, at;
    // Here the window is 7 × λc = 5.6 mm, or 56,000 points.
    for (auto _ : st) rg::ParamSweepingRa(z.data(), kPoints, 7 * kLcMM, kSpacingMM, nullptr, &v, &at);
}
void BM_SweepingRpm7(benchmark::State& st) {
    const auto& z = Profile();
    double v, at;
    for (auto _ : st) rg::ParamSweepingRpm(z.data(), kPoints, 7, kLcMM, kSpacingMM, nullptr, &v, &at);
}
void BM_Wseg(benchmark::State& st) {
    const auto& z = Profile();
    double v, at;
    // The Wseg window of 4.0 mm spans 40,000 points.
    for (auto _ : st) rg::ParamWseg(z.data(), kPoints, kSpacingMM, 4.0, nullptr, &v, &at);
}
void BM_LargestLocalSlope(benchmark::State& st) {
    const auto& z = Profile();
    double v, at;
    // The 0.25 mm slope window spans 2,500 points. The chord benchmark below uses the same width.
    for (auto _ : st) rg::ParamLargestLocalSlope(z.data(), kPoints, kSpacingMM, 0.25, nullptr, &v, &at);
}
void BM_LargestChordSlope(benchmark::State& st) {
    const auto& z = Profile();
    double v, at;
    for (auto _ : st) rg::ParamLargestChordSlope(z.data(), kPoints, kSpacingMM, 0.25, nullptr, &v, &at);
}
void BM_CorrelationLength(benchmark::State& st) {
    const auto& z = Profile();
    double v;
    // This takes the spacing in micrometres and passes 37.0 unchanged.
    for (auto _ : st) rg::ParamCorrelationLength(z.data(), kPoints, kSpacingUM, 37.0, &v);
}
// A profile that stays correlated past the direct lags: the FFT path.
void BM_CorrelationLengthLongWave(benchmark::State& st) {
    // The period is 2π / 1e-4, about 62,800 points, so the profile holds just under twelve of
    // them. It is built before the timed loop.
    std::vector<double> z(kPoints);
    for (int i = 0; i < kPoints; ++i) z[i] = std::sin(i * 1e-4);
    double v;
    for (auto _ : st) rg::ParamCorrelationLength(z.data(), kPoints, kSpacingUM, 37.0, &v);
}
void BM_SamplingLengthFamily(benchmark::State& st) {
    const auto& z = Profile();
    // values can hold 102 per-sampling-length results, and stored receives how many were written.
    // The profile holds 93.75 lengths of 0.8 mm.
    double v, values[102];
    int c, stored;
    for (auto _ : st) {
        rg::ParamMeanRz(z.data(), kPoints, kLcMM, kSpacingMM, &v, &c);
        rg::ParamRzPerSamplingLength(z.data(), kPoints, kLcMM, kSpacingMM, &v, &c, values, 102, &stored);
        rg::ParamMaxRz(z.data(), kPoints, kLcMM, kSpacingMM, &v);
        rg::ParamMeanPeakHeight(z.data(), kPoints, kLcMM, kSpacingMM, &v, &c);
        rg::ParamMeanValleyDepth(z.data(), kPoints, kLcMM, kSpacingMM, &v, &c);
        rg::ParamRzJis(z.data(), kPoints, kLcMM, kSpacingMM, &v, &c);
        rg::ParamR3z(z.data(), kPoints, kLcMM, kSpacingMM, &v, &c);
    }
}
void BM_Elements(benchmark::State& st) {
    const auto& z = Profile();
    double v;
    for (auto _ : st) {
        // Both element routines get the same 10.0 and 1.0, in millimetre spacing.
        rg::ParamMeanElementHeight(z.data(), kPoints, kSpacingMM, kLcMM, 10.0, 1.0, &v);
        rg::ParamMeanElementWidth(z.data(), kPoints, kSpacingMM, kLcMM, 10.0, 1.0, &v);
    }
}
void BM_SlopesAndSpacing(benchmark::State& st) {
    const auto& z = Profile();
    double v;
    for (auto _ : st) {
        // The slope routines take the spacing in micrometres, and ParamMeanPeakSpacing takes it in
        // millimetres.
        rg::ParamRmsSlopeAngle(z.data(), kPoints, kSpacingUM, &v);
        rg::ParamMeanSlopeAngle(z.data(), kPoints, kSpacingUM, &v);
        rg::ParamMedianSlopeAngle(z.data(), kPoints, kSpacingUM, &v);
        rg::ParamSlopeAngleSkewness(z.data(), kPoints, kSpacingUM, &v);
        rg::ParamSecondMoment(z.data(), kPoints, kSpacingUM, &v);
        rg::ParamFourthMoment(z.data(), kPoints, kSpacingUM, &v);
        rg::ParamMeanPeakSpacing(z.data(), kPoints, kSpacingMM, &v);
    }
}
// The two motif benchmarks differ only in useAnalyzerObject. Each draw list gets buffers of
// kPoints x and z values, a starting count of 0, and false.
void Motifs(benchmark::State& st, bool object) {
    const auto& z = Profile();
    std::vector<double> rx(kPoints), rz(kPoints), wx(kPoints), wz(kPoints);
    rg::MotifDrawList r{rx.data(), rz.data(), kPoints, 0, false}, w{wx.data(), wz.data(), kPoints, 0, false};
    rg::MotifConstants constants;
    constants.useAnalyzerObject = object;
    rg::MotifResults results;
    // The results and the draw lists are reused across iterations.
    for (auto _ : st) rg::ComputeMotifParameters(z.data(), kPoints, kSpacingUM, 0.0, constants, results, r, w);
}
void BM_MotifsProcedural(benchmark::State& st) { Motifs(st, false); }
void BM_MotifsAnalyzerObject(benchmark::State& st) { Motifs(st, true); }

// The plain forms, on a profile of st.range(0) points with the same windows.
void BM_PlainWseg(benchmark::State& st) {
    const int n = static_cast<int>(st.range(0));
    const auto& z = Profile(n);
    double v, at;
    // The window is scaled by n / kPoints: 4.0 × 75,000 / 750,000 = 0.4 mm, or 4,000 points.
    for (auto _ : st) rg::reference::Wseg(z.data(), n, kSpacingMM, 4.0 * n / kPoints, &v, &at);
}
void BM_FastWsegSameSize(benchmark::State& st) {
    const int n = static_cast<int>(st.range(0));
    const auto& z = Profile(n);
    double v, at;
    // Same length and scaled window as BM_PlainWseg, so the fast and plain routines see equal
    // inputs.
    for (auto _ : st) rg::ParamWseg(z.data(), n, kSpacingMM, 4.0 * n / kPoints, nullptr, &v, &at);
}
void BM_PlainSweepingRa7(benchmark::State& st) {
    const int n = static_cast<int>(st.range(0));
    const auto& z = Profile(n);
    double v, at;
    // 7 × 0.8 × 0.1 = 0.56 mm, or 5,600 points at 75,000 points.
    for (auto _ : st) rg::reference::SweepingRa(z.data(), n, 7 * kLcMM * n / kPoints, kSpacingMM, &v, &at);
}

} // namespace

// Registration order: the three plain-form runs come last and shrink the shared profile to 75,000
// points.
BENCHMARK(BM_SweepingRa1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SweepingRa7)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SweepingRpm7)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Wseg)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LargestLocalSlope)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LargestChordSlope)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CorrelationLength)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CorrelationLengthLongWave)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SamplingLengthFamily)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Elements)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SlopesAndSpacing)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MotifsProcedural)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MotifsAnalyzerObject)->Unit(benchmark::kMillisecond);
// Arg(75000) is what st.range(0) returns inside the benchmark.
BENCHMARK(BM_PlainWseg)->Arg(75000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FastWsegSameSize)->Arg(75000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainSweepingRa7)->Arg(75000)->Unit(benchmark::kMillisecond);
