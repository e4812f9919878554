// Sorting 750,000 profile heights descending: std::sort against the radix sort that the bearing
// curves use (the same array to the last bit).
#include "analysis/numeric/RadixSort.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <random>
#include <vector>

namespace {

std::vector<double> Heights() {
    // A fixed seed and a normal spread of 0.6 give both sorts identical input.
    std::mt19937_64 rng(3);
    std::normal_distribution<double> normal(0.0, 0.6);
    std::vector<double> z(750000);
    for (double& h : z) h = normal(rng);
    return z;
}

void BM_StdSortDescending750k(benchmark::State& state) {
    const auto z = Heights();
    std::vector<double> copy(z.size());
    for (auto _ : state) {
        // The unsorted heights are copied back in each iteration. Both benchmarks pay for this
        // same copy, so their times stay comparable.
        copy = z;
        std::sort(copy.begin(), copy.end(), std::greater<double>());
        benchmark::DoNotOptimize(copy.data());
    }
}

void BM_RadixSortDescending750k(benchmark::State& state) {
    const auto z = Heights();
    std::vector<double> copy(z.size());
    // The scratch array lives outside the loop, so the same scratch is passed to every sort.
    rg::LargeArray<std::uint64_t> scratch;
    for (auto _ : state) {
        copy = z;
        rg::SortDescending(copy.data(), static_cast<int>(copy.size()), scratch);
        benchmark::DoNotOptimize(copy.data());
    }
}

} // namespace

BENCHMARK(BM_StdSortDescending750k)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RadixSortDescending750k)->Unit(benchmark::kMillisecond);
