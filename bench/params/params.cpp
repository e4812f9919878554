// Every parameter routine on a 750,000-point profile, against a sort of the same heights.
#include "analysis/params/BearingCurves.h"
#include "analysis/params/CountParams.h"
#include "analysis/params/EnvelopeParams.h"
#include "analysis/params/HeightParams.h"
#include "analysis/params/NormalDistribution.h"
#include "analysis/params/PlateauBandRatio.h"
#include "analysis/params/ProbabilityFit.h"
#include "analysis/params/RkFamily.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <vector>

namespace {

// Every profile in this file has this length, including the smooth profile further down.
constexpr int kPoints = 750000;

struct Profile {
    std::vector<double> z;         // stratified roughness: plateau with deep valleys, 1 nm steps
    std::vector<double> envelope;  // an upper envelope touching the profile at its local maxima
    std::vector<double> sorted, ratios, density, quantiles;
    Profile() {
        // The seed is fixed, so every run of the benchmarks sees the same heights.
        std::uint64_t s = 88172645463325252ull;
        // The xorshift step uses shifts of 13, 7 and 17. The top 53 bits, plus one half, are
        // divided by 2^53, which keeps the result strictly between 0 and 1, so the log in gaussian
        // never sees zero.
        auto uniform = [&s] {
            s ^= s << 13;
            s ^= s >> 7;
            s ^= s << 17;
            return (static_cast<double>(s >> 11) + 0.5) / 9007199254740992.0;
        };
        // Box–Muller: one standard normal value from two uniform draws.
        auto gaussian = [&] { return std::sqrt(-2.0 * std::log(uniform())) * std::cos(6.283185307179586 * uniform()); };
        z.resize(kPoints);
        double smooth = 0.0;
        for (int i = 0; i < kPoints; ++i) {
            // Each step keeps 90% of the previous value, so the noise drifts slowly instead of
            // jumping from point to point.
            smooth = 0.9 * smooth + 0.1 * gaussian();
            // The sine adds a wave with a period of about 628 points (2π / 0.01).
            double h = 0.5 * smooth + 0.2 * std::sin(i * 0.01);
            // About one point in a hundred is pushed down by three times a half-normal draw, which
            // carves the deep valleys below the plateau.
            if (uniform() < 0.01) h -= 3.0 * std::fabs(gaussian());
            // Rounding to thousandths gives many equal heights: 0.12345 and 0.1234 both become
            // 0.123.
            z[i] = std::round(h * 1000.0) / 1000.0;
        }
        envelope = z;
        // The two end points keep their own heights. Every interior point takes the largest of
        // itself and its two neighbours, so the envelope is never below z.
        for (int i = 1; i + 1 < kPoints; ++i) envelope[i] = std::max({z[i - 1], z[i], z[i + 1]});
        sorted.resize(kPoints);
        ratios.resize(kPoints);
        density.resize(kPoints);
        quantiles.resize(kPoints);
        // This fills sorted, which BM_BearingTables and the valley break-point benchmarks read. It
        // is called here without a workspace argument, unlike in BM_BearingCurve.
        rg::BuildBearingCurve(z.data(), kPoints, sorted.data(), ratios.data(), density.data(), quantiles.data());
    }
};

// The profile is built on the first call, inside whichever benchmark runs first, and is shared by
// every benchmark afterwards.
const Profile& P() {
    static const Profile profile;
    return profile;
}

// The heights are copied on every iteration because sorting in place would hand the next iteration
// an already sorted array. The copy is therefore part of the measured time. Sorting is in
// descending order.
void BM_SortBaseline(benchmark::State& state) {
    std::vector<double> copy(kPoints);
    for (auto _ : state) {
        std::copy(P().z.begin(), P().z.end(), copy.begin());
        std::sort(copy.begin(), copy.end(), std::greater<double>());
        benchmark::DoNotOptimize(copy.data());
    }
}
BENCHMARK(BM_SortBaseline)->Unit(benchmark::kMillisecond);

using Simple = bool (*)(const double*, int, double&);
// Each captured routine reports success as its return value and writes the parameter into v. One
// loop serves all six, and the capture name becomes the run's label, such as BM_Height/Rq.
void BM_Height(benchmark::State& state, Simple routine) {
    double v;
    for (auto _ : state) benchmark::DoNotOptimize(routine(P().z.data(), kPoints, v));
}
BENCHMARK_CAPTURE(BM_Height, Rt, rg::ParamPeakToValley)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Height, Ra, rg::ParamMeanAbsHeight)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Height, Rq, rg::ParamRmsHeight)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Height, Rsk, rg::ParamSkewness)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Height, Rku, rg::ParamKurtosis)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Height, Wtc, rg::ParamLocalPeakToValley)->Unit(benchmark::kMillisecond);

// Both end routines run in each iteration with the same 0.5 and 10.0, so the reported time is
// their sum.
void BM_EndPeaks(benchmark::State& state) {
    double v;
    for (auto _ : state) {
        benchmark::DoNotOptimize(rg::ParamLeftEndPeak(P().z.data(), kPoints, 0.5, 10.0, v));
        benchmark::DoNotOptimize(rg::ParamRightEndPeak(P().z.data(), kPoints, 0.5, 10.0, v));
    }
}
BENCHMARK(BM_EndPeaks)->Unit(benchmark::kMillisecond);

// Three counting passes run per iteration: up-crossings of 0.3, valleys below -0.3, and peaks with
// 0.0005 and 0.2.
void BM_Counts(benchmark::State& state) {
    double v;
    for (auto _ : state) {
        benchmark::DoNotOptimize(rg::CountUpCrossings(P().z.data(), kPoints, 0.3, v));
        benchmark::DoNotOptimize(rg::CountValleysBelowLevel(P().z.data(), kPoints, -0.3, v));
        benchmark::DoNotOptimize(rg::ParamPeakCount(P().z.data(), kPoints, 0.0005, 0.2, v));
    }
}
BENCHMARK(BM_Counts)->Unit(benchmark::kMillisecond);

// work lives outside the loop and goes to every call, so whatever ParamTwi keeps in it carries
// over from one iteration to the next.
void BM_Rtwi(benchmark::State& state) {
    std::vector<double> work;
    double v;
    for (auto _ : state) benchmark::DoNotOptimize(rg::ParamTwi(P().z.data(), kPoints, v, &work));
}
BENCHMARK(BM_Rtwi)->Unit(benchmark::kMillisecond);

void BM_RtwiBandWalk(benchmark::State& state) {
    double v;
    for (auto _ : state) benchmark::DoNotOptimize(rg::ParamTwiByBandWalk(P().z.data(), kPoints, v));
}
// The count is fixed at two iterations, so the library does not choose its own.
BENCHMARK(BM_RtwiBandWalk)->Unit(benchmark::kMillisecond)->Iterations(2);

// The workspace and the result struct are both reused across iterations.
void BM_RkFamily(benchmark::State& state) {
    rg::RkWorkspace work;
    rg::RkValues rk;
    for (auto _ : state) benchmark::DoNotOptimize(rg::ComputeRkFamily(rk, P().z.data(), kPoints, &work));
}
BENCHMARK(BM_RkFamily)->Unit(benchmark::kMillisecond);

// The void routines take the profile first and the envelope second. The convexity routines take
// the envelope first.
void BM_EnvelopeParams(benchmark::State& state) {
    const double* z = P().z.data();
    const double* e = P().envelope.data();
    double v;
    for (auto _ : state) {
        benchmark::DoNotOptimize(rg::ParamMeanVoidDepth(z, e, kPoints, v));
        benchmark::DoNotOptimize(rg::ParamMaxVoidDepth(z, e, kPoints, v));
        benchmark::DoNotOptimize(rg::ParamMaxVoidDepthLocation(z, e, kPoints, 0.5, v));
        benchmark::DoNotOptimize(rg::ParamVoidCount(z, e, kPoints, 0.5, v));
        benchmark::DoNotOptimize(rg::ParamMeanVoidAspect(z, e, kPoints, 0.5, v));
        benchmark::DoNotOptimize(rg::ParamMeanVoidMaxDepth(z, e, kPoints, v));
        benchmark::DoNotOptimize(rg::ParamMeanVoidWidth(z, e, kPoints, 0.5, v));
        benchmark::DoNotOptimize(rg::ParamMeanVoidArea(z, e, kPoints, 0.5, v));
        benchmark::DoNotOptimize(rg::ParamMaxConvexity(e, z, kPoints, v));
        benchmark::DoNotOptimize(rg::ParamMaxConvexityLocation(e, z, kPoints, 0.5, v));
        benchmark::DoNotOptimize(rg::ParamMeanConvexityHeight(e, z, kPoints, v));
    }
}
BENCHMARK(BM_EnvelopeParams)->Unit(benchmark::kMillisecond);

void BM_BearingCurve(benchmark::State& state) {
    // The four output arrays are sized once. work is passed as the seventh argument and persists
    // across iterations.
    std::vector<double> sorted(kPoints), ratios(kPoints), density(kPoints), quantiles(kPoints), work;
    for (auto _ : state)
        benchmark::DoNotOptimize(rg::BuildBearingCurve(P().z.data(), kPoints, sorted.data(), ratios.data(),
                                                       density.data(), quantiles.data(), &work));
}
BENCHMARK(BM_BearingCurve)->Unit(benchmark::kMillisecond);

void BM_BearingTables(benchmark::State& state) {
    // The step depends only on the point count, so it is computed once outside the timed loop.
    const double step = rg::BearingRatioStep(kPoints);
    for (auto _ : state) {
        // Ten rows: depths 0, 5, …, 45, with the flag true on even rows, and ratio pairs from 0
        // and 100 up to 9 and 91. Row 3, for example, asks for depth 15 with the flag false, then
        // for the height between 3 and 97.
        for (int row = 0; row < 10; ++row) {
            benchmark::DoNotOptimize(rg::MaterialRatioAtDepth(P().sorted.data(), kPoints, step, row * 5.0, 0.5, row % 2 == 0));
            benchmark::DoNotOptimize(rg::HeightBetweenMaterialRatios(P().sorted.data(), kPoints, step, row, 100 - row));
        }
    }
}
BENCHMARK(BM_BearingTables)->Unit(benchmark::kMicrosecond);

void BM_Probability(benchmark::State& state) {
    rg::ProbabilityWorkspace work;
    rg::ProbabilityResults r;
    for (auto _ : state) {
        // The settings are rebuilt in each iteration, so only Method differs from the defaults.
        // Arg 0, 1 and 2 select it.
        rg::ProbabilitySettings s;
        s.Method = static_cast<int>(state.range(0));
        benchmark::DoNotOptimize(rg::ComputeProbabilityParams(r, s, P().z.data(), kPoints, nullptr, &work));
    }
    // The label spells out the method number that Arg passed in.
    state.SetLabel(state.range(0) == 0 ? "automatic" : state.range(0) == 1 ? "manual" : "valley");
}
BENCHMARK(BM_Probability)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

// These are the same level (-1.0) and counts (20, 90, 20) as the by-scan version below, so the two
// times compare identical inputs.
void BM_ValleyBreakPoints(benchmark::State& state) {
    rg::ProbabilityFitWork work;
    double u, l;
    for (auto _ : state)
        benchmark::DoNotOptimize(rg::BreakPointsFromValleyCounts(P().z.data(), P().sorted.data(), kPoints, -1.0, 20,
                                                                 90, 20, u, l, &work));
}
BENCHMARK(BM_ValleyBreakPoints)->Unit(benchmark::kMillisecond);

void BM_ValleyBreakPointsByScan(benchmark::State& state) {
    double u, l;
    for (auto _ : state)
        benchmark::DoNotOptimize(rg::BreakPointsFromValleyCountsByScan(P().z.data(), P().sorted.data(), kPoints, -1.0,
                                                                       20, 90, 20, u, l));
}
// A single iteration is timed.
BENCHMARK(BM_ValleyBreakPointsByScan)->Unit(benchmark::kMillisecond)->Iterations(1);

// q is refilled with all 750,000 quantiles in every iteration.
void BM_InverseNormalQuantiles(benchmark::State& state) {
    std::vector<double> q(kPoints);
    for (auto _ : state) {
        rg::FillNormalQuantiles(kPoints, q.data());
        benchmark::DoNotOptimize(q.data());
    }
}
BENCHMARK(BM_InverseNormalQuantiles)->Unit(benchmark::kMillisecond);

} // namespace

namespace {

// A smooth waviness-like profile (few extrema, troughs of slowly changing depth): the valley
// count stays constant over long stretches of the sorted heights, which makes the literal search
// step through many levels with a full count each.
struct SmoothProfile {
    // sorted is a copy of z in descending order, built in the constructor so that no benchmark
    // times it.
    std::vector<double> z, sorted;
    SmoothProfile() : z(kPoints) {
        for (int i = 0; i < kPoints; ++i) {
            const double x = static_cast<double>(i) / kPoints;
            // There are 60 periods across the profile, each 12,500 points long. The amplitude
            // grows from 1 toward 1.5, so at x = 0.5 the troughs reach -1.25.
            z[i] = std::sin(2 * 3.141592653589793 * 60 * x) * (1.0 + 0.5 * x);
        }
        sorted = z;
        std::sort(sorted.begin(), sorted.end(), std::greater<double>());
    }
};

// This is a static separate from P(), built only when the smooth benchmarks first run.
const SmoothProfile& Smooth() {
    static const SmoothProfile profile;
    return profile;
}

// The level here is -0.5, while the troughs lie between -1 and -1.5. Otherwise the arguments match
// the rough-profile call.
void BM_ValleyBreakPointsSmooth(benchmark::State& state) {
    rg::ProbabilityFitWork work;
    double u, l;
    for (auto _ : state)
        benchmark::DoNotOptimize(rg::BreakPointsFromValleyCounts(Smooth().z.data(), Smooth().sorted.data(), kPoints,
                                                                 -0.5, 20, 90, 20, u, l, &work));
}
BENCHMARK(BM_ValleyBreakPointsSmooth)->Unit(benchmark::kMillisecond);

void BM_ValleyBreakPointsSmoothByScan(benchmark::State& state) {
    double u, l;
    for (auto _ : state)
        benchmark::DoNotOptimize(rg::BreakPointsFromValleyCountsByScan(Smooth().z.data(), Smooth().sorted.data(),
                                                                       kPoints, -0.5, 20, 90, 20, u, l));
}
// A single iteration is timed.
BENCHMARK(BM_ValleyBreakPointsSmoothByScan)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
