// The mixed-radix FFT at the profile limit and at awkward lengths: powers of two, the 750,000-point
// limit (2^4·3·5^6) and a length with the large prime factor 499 (2^2·3·5^3·499).
//
// Where FFTW is installed (a peer to measure against; the program never uses it), the transform
// runs beside FFTW's estimate plan of the same length, one right after the other in each iteration
// and in turn first: "median_x_fftw" is the median of the pairs' ratios for the complex transform
// of split arrays (FFTW's guru split interface, the layout the program's transform works in),
// "median_x_fftw_interleaved" the same against FFTW's plan on interleaved complex numbers, and
// "median_x_fftw_r2c" the real-input transform (RealFftPlan, which the Gaussian filter uses)
// against FFTW's real-to-complex plan.
#include "analysis/kernels/Fft.h"
#include "analysis/kernels/Spectrum.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <vector>

#if defined(RUGOLITH_FFTW_PEER)
#include <fftw3.h>
#endif

namespace {

std::vector<double> Profile(int n) {
    std::vector<double> v(n);
    for (int i = 0; i < n; ++i) v[i] = std::sin(i * 0.001) + 0.1 * std::sin(i * 0.7 + 0.3);
    return v;
}

// A complex transform's input (the profile as real part), its outputs and its plan.
struct ComplexCase {
    explicit ComplexCase(int length) : n(length), re(Profile(length)), im(length, 0.0), outRe(length), outIm(length) {}
    bool Prepare(benchmark::State& state) {
        if (plan.Prepare(n)) return true;
        state.SkipWithError("length refused");
        return false;
    }
    void Forward() {
        plan.Forward(re.data(), im.data(), outRe.data(), outIm.data());
        benchmark::DoNotOptimize(outRe.data());
    }
    int n;
    std::vector<double> re, im, outRe, outIm;
    rg::FftPlan plan;
};

void BM_FftWithPlan(benchmark::State& state) {
    ComplexCase c(static_cast<int>(state.range(0)));
    if (!c.Prepare(state)) return;
    for (auto _ : state) c.Forward();
    state.counters["points"] = c.n;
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

#if defined(RUGOLITH_FFTW_PEER)

double Seconds(const std::chrono::steady_clock::time_point& t0) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

double Median(std::vector<double> v) {
    if (v.empty()) return 0.0;
    std::sort(v.begin(), v.end());
    const std::size_t m = v.size() / 2;
    return v.size() % 2 ? v[m] : 0.5 * (v[m - 1] + v[m]);
}

// Times of the two runs of each iteration, the program's first, and their ratios.
struct PairTimes {
    std::vector<double> ours, peer, ratios;
    void Add(double o, double p) {
        ours.push_back(o);
        peer.push_back(p);
        ratios.push_back(o / p);
    }
    void Report(benchmark::State& state, const std::string& suffix) const {
        state.counters["median_x_" + suffix] = Median(ratios);
        state.counters["best_x_" + suffix] = *std::min_element(ours.begin(), ours.end()) /
                                            *std::min_element(peer.begin(), peer.end());
        state.counters["ms"] = Median(ours) * 1000.0;
        state.counters[suffix + "_ms"] = Median(peer) * 1000.0;
    }
};

// One iteration's pair: the program's run and the peer's, in turn first.
template <class Ours, class Peer>
void RunPair(PairTimes& times, bool oursFirst, Ours&& ours, Peer&& peer) {
    double o = 0.0, p = 0.0;
    for (int k = 0; k < 2; ++k) {
        const auto t0 = std::chrono::steady_clock::now();
        if ((k == 0) == oursFirst) {
            ours();
            o = Seconds(t0);
        } else {
            peer();
            p = Seconds(t0);
        }
    }
    times.Add(o, p);
}

void BM_FftBesideFftwEstimate(benchmark::State& state) {
    ComplexCase c(static_cast<int>(state.range(0)));
    if (!c.Prepare(state)) return;
    const int n = c.n;
    std::vector<double> pri(c.re), pii(c.im), pro(n), pio(n);
    fftw_iodim dim{n, 1, 1};
    fftw_plan split = fftw_plan_guru_split_dft(1, &dim, 0, nullptr, pri.data(), pii.data(), pro.data(), pio.data(),
                                               FFTW_ESTIMATE);
    fftw_complex* in = fftw_alloc_complex(n);
    fftw_complex* out = fftw_alloc_complex(n);
    fftw_plan interleaved = fftw_plan_dft_1d(n, in, out, FFTW_FORWARD, FFTW_ESTIMATE);
    for (int k = 0; k < n; ++k) {
        in[k][0] = c.re[k];
        in[k][1] = 0.0;
    }
    PairTimes splitTimes, interleavedTimes;
    bool oursFirst = false;
    for (auto _ : state) {
        oursFirst = !oursFirst;
        const auto ours = [&] { c.Forward(); };
        RunPair(splitTimes, oursFirst, ours, [&] {
            fftw_execute(split);
            benchmark::DoNotOptimize(pro.data());
        });
        RunPair(interleavedTimes, oursFirst, ours, [&] {
            fftw_execute(interleaved);
            benchmark::DoNotOptimize(out);
        });
        state.SetIterationTime(splitTimes.ours.back());
    }
    interleavedTimes.Report(state, "fftw_interleaved");
    splitTimes.Report(state, "fftw");
    state.counters["points"] = n;
    fftw_destroy_plan(split);
    fftw_destroy_plan(interleaved);
    fftw_free(in);
    fftw_free(out);
}

void BM_RealFftBesideFftwEstimate(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const auto input = Profile(n);
    rg::RealFftPlan plan;
    if (!plan.Prepare(n)) {
        state.SkipWithError("length refused");
        return;
    }
    std::vector<double> outRe(n / 2 + 1), outIm(n / 2 + 1), work(2 * static_cast<std::size_t>(n));
    double* in = fftw_alloc_real(n);
    fftw_complex* out = fftw_alloc_complex(n / 2 + 1);
    fftw_plan peer = fftw_plan_dft_r2c_1d(n, in, out, FFTW_ESTIMATE);
    std::copy(input.begin(), input.end(), in);
    PairTimes times;
    bool oursFirst = false;
    for (auto _ : state) {
        oursFirst = !oursFirst;
        RunPair(
                times, oursFirst,
                [&] {
                    plan.Forward(input.data(), outRe.data(), outIm.data(), work.data());
                    benchmark::DoNotOptimize(outRe.data());
                },
                [&] {
                    fftw_execute(peer);
                    benchmark::DoNotOptimize(out);
                });
        state.SetIterationTime(times.ours.back());
    }
    times.Report(state, "fftw_r2c");
    state.counters["points"] = n;
    fftw_destroy_plan(peer);
    fftw_free(in);
    fftw_free(out);
}

#endif

} // namespace

BENCHMARK(BM_FftWithPlan)->ArgsProduct({kLengths})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MixedRadixFFTIncludingPlan)->ArgsProduct({kLengths})->Unit(benchmark::kMillisecond);
// 749,999 = 7·107,143 is refused: the spectrum drops points until an accepted length.
BENCHMARK(BM_AmplitudeSpectrum)->Arg(750000)->Arg(749999)->Unit(benchmark::kMillisecond);
#if defined(RUGOLITH_FFTW_PEER)
BENCHMARK(BM_FftBesideFftwEstimate)->Arg(524288)->Arg(750000)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RealFftBesideFftwEstimate)->Arg(524288)->Arg(750000)->UseManualTime()->Unit(benchmark::kMillisecond);
#endif
