// The mixed-radix FFT at the profile limit and at awkward lengths: powers of two, the 750,000-point
// limit (2^4·3·5^6) and a length with the large prime factor 499 (2^2·3·5^3·499).
#include "analysis/kernels/Fft.h"
#include "analysis/kernels/Spectrum.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

namespace {

std::vector<double> Profile(int n) {
    std::vector<double> v(n);
    for (int i = 0; i < n; ++i) v[i] = std::sin(i * 0.001) + 0.1 * std::sin(i * 0.7 + 0.3);
    return v;
}

void BM_FftWithPlan(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const auto re = Profile(n);
    const std::vector<double> im(n, 0.0);
    std::vector<double> outRe(n), outIm(n);
    rg::FftPlan plan;
    if (!plan.Prepare(n)) {
        state.SkipWithError("length refused");
        return;
    }
    for (auto _ : state) {
        plan.Forward(re.data(), im.data(), outRe.data(), outIm.data());
        benchmark::DoNotOptimize(outRe.data());
    }
    state.counters["points"] = n;
}

void BM_MixedRadixFFTIncludingPlan(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const auto re = Profile(n);
    const std::vector<double> im(n, 0.0);
    std::vector<double> outRe(n), outIm(n);
    for (auto _ : state) {
        benchmark::DoNotOptimize(rg::MixedRadixFFT(n, re.data(), im.data(), outRe.data(), outIm.data()));
    }
    state.counters["points"] = n;
}

void BM_AmplitudeSpectrum(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const auto h = Profile(n);
    std::vector<double> a(n), p(n);
    rg::KernelWorkspace ws;
    int count = 0, length = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(rg::ComputeAmplitudeSpectrum(h.data(), a.data(), p.data(), n, count, length, &ws));
    }
    state.counters["points"] = n;
    state.counters["transform"] = length;
}

const std::vector<long> kLengths{65536, 100000, 524288, 750000, 748500};

} // namespace

BENCHMARK(BM_FftWithPlan)->ArgsProduct({kLengths})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MixedRadixFFTIncludingPlan)->ArgsProduct({kLengths})->Unit(benchmark::kMillisecond);
// 749,999 = 7·107,143 is refused: the spectrum drops points until an accepted length.
BENCHMARK(BM_AmplitudeSpectrum)->Arg(750000)->Arg(749999)->Unit(benchmark::kMillisecond);
