// Every form type on a full-size profile (750,000 points): tilt, a 200 mm arc and two sines.
#include "analysis/form/ArcForms.h"
#include "analysis/form/FreeFormFit.h"
#include "analysis/form/LineForms.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <numbers>
#include <vector>

namespace {

constexpr int kPoints = 750000;
constexpr double kSpacing = 0.1;  // µm: 75 mm of trace

struct Profile {
    // The coefficient buffer holds 100 entries, which covers the highest polynomial order
    // benchmarked (99); the same capacity is passed to the fit.
    std::vector<double> raw, form, residual, coefficients;
    rg::FormWorkspace ws;
    Profile() : raw(kPoints), form(kPoints), residual(kPoints), coefficients(100) {
        // The arc has a radius of 200,000 µm (200 mm) and is centred at mid-trace, cx = 37,500 µm.
        const double R = 200000.0, cx = kPoints * kSpacing / 2;
        for (int i = 0; i < kPoints; ++i) {
            const double x = i * kSpacing, dx = x - cx;
            // At either end dx is 37,500 µm, so the arc's sag is about dx²/2R ≈ 3516 µm; on top of
            // it sit a tilt of 0.002 per µm (150 µm at the end), a 0.5 µm wave of 800 µm period,
            // and a 0.1 µm wave of 25 µm period.
            raw[i] = R - std::sqrt(R * R - dx * dx) + 0.002 * x + 0.5 * std::sin(2 * std::numbers::pi * x / 800.0) +
                     0.1 * std::sin(2 * std::numbers::pi * x / 25.0);
        }
    }
};

// The profile is built once and shared by every benchmark; each fit overwrites form, residual and
// the workspace but reads only raw.
Profile& Shared() {
    static Profile p;
    return p;
}

void BM_Mean(benchmark::State& state) {
    auto& p = Shared();
    double ws = 0, mean = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(rg::RemoveMeanForm(p.raw.data(), p.form.data(), p.residual.data(), kPoints, 1, kSpacing, ws, mean));
    state.SetLabel("750000 points");
}

void BM_Line(benchmark::State& state) {
    auto& p = Shared();
    double ws = 0, m = 0, b = 0;
    const bool vertical = state.range(0) != 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(rg::RemoveLineForm(p.raw.data(), p.form.data(), p.residual.data(), kPoints, 1, kSpacing, ws, m, b, vertical, {}, &p.ws));
    state.SetLabel(vertical ? "vertical" : "normal");
}

void BM_Arc(benchmark::State& state) {
    auto& p = Shared();
    double ws = 0, r = 0, cx = 0, cz = 0;
    const bool vertical = state.range(0) != 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(rg::RemoveArcForm(p.raw.data(), p.form.data(), p.residual.data(), kPoints, 1, kSpacing, ws, r, cx, cz, vertical, {}, &p.ws));
    state.SetLabel(vertical ? "vertical" : "normal (resampled)");
}

void BM_FixedRadius(benchmark::State& state) {
    auto& p = Shared();
    double ws = 0, cx = 0, cz = 0;
    const bool vertical = state.range(0) != 0;
    // The second argument is the step passed to the fit: 1 or 10.
    const int step = static_cast<int>(state.range(1));
    for (auto _ : state)
        benchmark::DoNotOptimize(rg::RemoveFixedRadiusForm(p.raw.data(), p.form.data(), p.residual.data(), kPoints, step, kSpacing, ws, 200.0, cx, cz, vertical, {}, nullptr, &p.ws));
    state.SetLabel(std::string(vertical ? "vertical" : "normal") + ", step " + std::to_string(step));
}

void BM_Polynomial(benchmark::State& state) {
    auto& p = Shared();
    double ws = 0;
    const int order = static_cast<int>(state.range(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(rg::RemovePolynomialForm(p.raw.data(), p.form.data(), p.residual.data(), kPoints, 1, kSpacing, ws, order, p.coefficients.data(), 100, {}, &p.ws));
    state.SetLabel("order " + std::to_string(order));
}

void BM_LineSpline(benchmark::State& state) {
    auto& p = Shared();
    double ws = 0, m = 0, b = 0, range = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(rg::RemoveLineSplineForm(p.raw.data(), p.form.data(), p.residual.data(), kPoints, 1, kSpacing, ws, 0.8, m, b, range, &p.ws));
    state.SetLabel("cutoff 0.8 mm");
}

void BM_FreeForm(benchmark::State& state) {
    auto& p = Shared();
    // The nominal: the arc without the sines, 5000 points over the trace.
    std::vector<double> nx(5000), nz(5000);
    const double R = 200000.0, cx = kPoints * kSpacing / 2;
    for (int k = 0; k < 5000; ++k) {
        // k·75,000/4999 runs from 0 to exactly 75,000 µm, so the 5000 nominal points span the
        // whole trace about 15 µm apart; nx is converted to mm, while nz stays in µm.
        const double x = k * (kPoints * kSpacing) / 4999.0, dx = x - cx;
        nx[k] = x / 1000.0;
        nz[k] = R - std::sqrt(R * R - dx * dx);
    }
    rg::FreeFormSettings s;
    const bool vertical = state.range(0) != 0;
    const int step = static_cast<int>(state.range(1));
    double ws = 0;
    for (auto _ : state) {
        // A fresh motion is used in each iteration, so no fit starts from the previous one.
        rg::FreeFormMotion m;
        benchmark::DoNotOptimize(rg::RemoveFreeForm(p.raw.data(), p.form.data(), p.residual.data(), kPoints, step, kSpacing, ws, nx.data(), nz.data(), 5000, 5000, s, vertical, m, {}, nullptr, &p.ws));
    }
    state.SetLabel(std::string(vertical ? "vertical" : "normal") + " LS XYT, 5000 nominal points, step " + std::to_string(step));
}

} // namespace

BENCHMARK(BM_Mean)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Line)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Arc)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);
// The fixed-radius and free-form fits are run for a set number of iterations instead of letting
// the library choose how many.
BENCHMARK(BM_FixedRadius)->Args({1, 1})->Args({0, 1})->Args({1, 10})->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_Polynomial)->Arg(1)->Arg(5)->Arg(20)->Arg(99)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LineSpline)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FreeForm)->Args({1, 1})->Args({0, 1})->Args({1, 10})->Unit(benchmark::kMillisecond)->Iterations(1);
