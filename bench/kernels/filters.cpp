// The mean-line filters and the envelope on a 750,000-point profile (0.5 µm spacing, λc = 0.8 mm),
// with a workspace kept across calls as the document keeps one.
#include "analysis/kernels/Fft.h"
#include "analysis/kernels/GaussianFilter.h"
#include "analysis/kernels/RobustFilter.h"
#include "analysis/kernels/RollingCircle.h"
#include "analysis/kernels/SplineFilter.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <vector>

namespace {

// The spacing is in micrometres. The cutoff and the tension are passed unchanged to every filter
// below.
constexpr double kSpacing = 0.5;
constexpr double kCutoff = 0.8;
constexpr double kTension = 0.625242;

std::vector<double> Profile(int n) {
    // The fixed seed gives every run and every filter the same profile.
    std::mt19937 gen(42);
    std::normal_distribution<double> noise(0.0, 0.3);
    std::vector<double> v(n);
    for (int i = 0; i < n; ++i) v[i] = 2.0 * std::sin(i * 1e-4) + 0.5 * std::sin(i * 0.01) + noise(gen);
    // From index 1000 every 25,000 points. At n = 750,000 that makes 30 dips, the last at 726,000.
    for (int i = 1000; i < n; i += 25000) v[i] -= 15.0;  // scratches for the robust filter
    return v;
}

// Every filter is wrapped in one signature. f, l and c are outputs the filter sets, and the same
// workspace is handed to each iteration so that it is kept across calls.
template <class Filter>
void RunFilter(benchmark::State& state, Filter filter) {
    const int n = static_cast<int>(state.range(0));
    const auto in = Profile(n);
    std::vector<double> out(n);
    rg::KernelWorkspace ws;
    // All three start at zero, so a filter that never sets c reports zero valid points.
    int f = 0, l = 0, c = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(filter(in.data(), out.data(), n, f, l, c, ws));
    }
    state.counters["points"] = n;
    // This is the count left by the last iteration.
    state.counters["valid"] = c;
}

// One forward transform of the same length, the yardstick of the filters.
void BM_OneFftReference(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const auto in = Profile(n);
    const std::vector<double> zero(n, 0.0);
    std::vector<double> re(n), im(n);
    rg::FftPlan plan;
    // The plan is prepared once, outside the loop, so the loop times only the transform.
    plan.Prepare(n);
    for (auto _ : state) {
        plan.Forward(in.data(), zero.data(), re.data(), im.data());
        benchmark::DoNotOptimize(re.data());
    }
    state.counters["points"] = n;
}

void BM_GaussianFilterFFT(benchmark::State& state) {
    RunFilter(state, [](const double* in, double* out, int n, int& f, int& l, int& c, rg::KernelWorkspace& ws) {
        return rg::GaussianFilterFFT(in, out, kSpacing, n, kCutoff, f, l, c, &ws);
    });
}

void BM_ValleySuppressedFilter(benchmark::State& state) {
    RunFilter(state, [](const double* in, double* out, int n, int& f, int& l, int& c, rg::KernelWorkspace& ws) {
        return rg::ValleySuppressedFilter(in, out, kSpacing, n, kCutoff, f, l, c, &ws);
    });
}

void BM_SplineFilter(benchmark::State& state) {
    RunFilter(state, [](const double* in, double* out, int n, int& f, int& l, int& c, rg::KernelWorkspace& ws) {
        return rg::SolveSplineFilter(in, out, kSpacing, n, kCutoff, f, l, c, kTension, nullptr, &ws);
    });
}

void BM_RobustSplineFilter(benchmark::State& state) {
    RunFilter(state, [](const double* in, double* out, int n, int& f, int& l, int& c, rg::KernelWorkspace& ws) {
        return rg::RobustSplineFilter(in, out, kSpacing, n, kCutoff, f, l, c, kTension, nullptr, &ws);
    });
}

void BM_RollingCircleEnvelope(benchmark::State& state) {
    // The envelope has no first or last outputs. c is set to n so that "valid" reports the whole
    // profile.
    RunFilter(state, [](const double* in, double* out, int n, int&, int&, int& c, rg::KernelWorkspace& ws) {
        c = n;
        return rg::RollingCircleEnvelope(in, out, kSpacing, n, 250.0, &ws);
    });
}

} // namespace

// 524,288 is 2^19, which puts the power-of-two case beside the two other lengths.
BENCHMARK(BM_OneFftReference)->Arg(750000)->Arg(748500)->Arg(524288)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GaussianFilterFFT)->Arg(750000)->Arg(748500)->Arg(524288)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ValleySuppressedFilter)->Arg(750000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SplineFilter)->Arg(750000)->Arg(524288)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RobustSplineFilter)->Arg(750000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RollingCircleEnvelope)->Arg(750000)->Unit(benchmark::kMillisecond);
