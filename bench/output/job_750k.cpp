// Whole unattended jobs on a 750,000-point SDF profile at 0.1 µm, each in a fresh process as the
// instrument software starts them: Pa and Pq alone, and every catalogue parameter with forty
// bearing-ratio and Htp rows. The window-less runner ends once the results are written, which is
// also when a job instance's caller finds them (its closing analysis for the views comes after).
// Reported: wall time, its ratios to the two peers measured in the same run (JobCounters.h), CPU
// time, page faults and the peak resident memory. Measured against the module peer alone (load
// about 2, its best 166-197 ms): Pa/Pq 1.2 x, 70 MiB; every parameter 3.0-3.3 x, 139 MiB. Later,
// against both (load 6-10, 7 runs; the peer's median 113 ms, the module peer's 175-195 ms):
// Pa/Pq 1.54 x the peer, 0.98 x the module peer, 72 MiB; every parameter 3.89 x and 2.55 x, 126 MiB.
#include "bench/support/JobInputs.h"
#include "bench/support/JobCounters.h"
#include "output/JobRunner.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

const rg::bench::JobInputs& Inputs() {
    static const rg::bench::JobInputs inputs("rg_bench_job_");
    return inputs;
}

void RunJob(benchmark::State& state, const std::filesystem::path& settings) {
    const rg::bench::JobInputs& in = Inputs();
    rg::bench::MeasureJobRuns(state, in.Peers(), [&] {
        return rg::bench::RunInChildProcess([&] {
            return rg::RunJobArguments({settings.string(), in.data.string(), in.out.string()}, {}) == 0;
        });
    });
}

void BM_JobPaPq750k(benchmark::State& state) { RunJob(state, Inputs().paPq); }
void BM_JobAllParameters750k(benchmark::State& state) { RunJob(state, Inputs().all); }

} // namespace

BENCHMARK(BM_JobPaPq750k)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond)
        ->Iterations(rg::bench::JobRunPairs(5));
BENCHMARK(BM_JobAllParameters750k)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond)
        ->Iterations(rg::bench::JobRunPairs(3));
