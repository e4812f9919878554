// The asphere fit on 100,000 points (20 mm at 0.2 µm) of a design asphere, placed off-centre.
#include "analysis/form/AsphereForm.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

namespace {

// 100,000 points at 0.2 µm make a 20 mm trace.
constexpr int kPoints = 100000;
constexpr double kSpacing = 0.2;  // µm

rg::AsphereDesign Design() {
    rg::AsphereDesign d;
    d.CurvatureMM = -1.0 / 47.6;
    d.ConicFactor = -0.746886432;
    d.NumCoefficients = 10;
    d.Coefficients[3] = 2.1e-6;
    d.Coefficients[5] = -3.0e-9;
    return d;
}

void BM_AsphereFit(benchmark::State& state) {
    const rg::AsphereDesign design = Design();
    std::vector<double> raw(kPoints), form(kPoints), residual(kPoints);
    // The profile is generated at this position, and each fit starts from a zeroed position that
    // it must bring back to this one.
    const rg::AspherePosition truth{10.37, 0.0042, 0.0};
    // A figure error of 0.5 mm wavelength; a very small one leaves the x0–tilt valley nearly flat,
    // the hard case for the minimiser.
    const double figureErrorUM = state.range(2) / 100.0;
    for (int i = 0; i < kPoints; ++i)
        raw[i] = 1000.0 * rg::AsphereSag(i * kSpacing / 1000.0, truth, design) +
                 figureErrorUM * std::sin(2.0 * 3.141592653589793 * i * kSpacing / 500.0);
    rg::AsphereFitSettings settings;
    settings.RadiusMethod = static_cast<int>(state.range(1));
    const bool vertical = state.range(0) != 0;
    rg::FormWorkspace ws;
    bool converged = false;
    for (auto _ : state) {
        // A fresh design copy and a zeroed position are used in each iteration, so no fit starts
        // from the previous result.
        rg::AsphereDesign d = design;
        rg::AspherePosition p{};
        double spacing = 0;
        converged = rg::RemoveAsphereForm(raw.data(), form.data(), residual.data(), kPoints, 1, kSpacing,
                                                       spacing, d, settings, p, vertical, 1, 0.8, 0.625242, -1, -1, {},
                                                       nullptr, &ws);
        benchmark::DoNotOptimize(converged);
    }
    state.SetLabel(std::string(vertical ? "vertical" : "normal") + (settings.RadiusMethod == 2 ? ", radius fitted" : ", tilt") +
                   ", figure error " + std::to_string(figureErrorUM) + " um" + (converged ? "" : ", NOT converged"));
}

} // namespace

// The arguments are {vertical, RadiusMethod, figure error in hundredths of a µm}; the last case is
// the nearly flat valley.
BENCHMARK(BM_AsphereFit)->Args({1, 1, 50})->Args({0, 1, 50})->Args({1, 2, 50})->Args({1, 1, 1})->Unit(benchmark::kMillisecond)->Iterations(1);
