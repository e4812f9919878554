#pragma once
// The counters of a whole-job benchmark: the runs' mean time over the peer's ("x_peer") and the
// fastest run's ("best_x_peer", as a loaded machine slows some runs), the mean CPU time and page
// faults, and the highest peak resident memory.
#include "bench/support/ProcessUsage.h"

#include <benchmark/benchmark.h>

#include <algorithm>

namespace rg::bench {

class JobCounters {
public:
    void Add(const ProcessUsage& run) {
        wall_ += run.wallSeconds;
        best_ = std::min(best_, run.wallSeconds);
        cpu_ += run.cpuSeconds;
        faults_ += run.minorFaults;
        peak_ = std::max(peak_, run.peakMiB);
        ++runs_;
    }
    void Report(benchmark::State& state, double peerSeconds) const {
        if (runs_ == 0) return;
        state.counters["x_peer"] = wall_ / runs_ / peerSeconds;
        state.counters["best_x_peer"] = best_ / peerSeconds;
        state.counters["cpu_s"] = cpu_ / runs_;
        state.counters["page_faults"] = faults_ / runs_;
        state.counters["peak_MiB"] = peak_;
    }

private:
    double wall_ = 0.0, best_ = 1e300, cpu_ = 0.0, faults_ = 0.0, peak_ = 0.0;
    int runs_ = 0;
};

// Runs the job once per iteration (run() returns what it used; its wall time is the iteration's)
// and reports the counters.
template <class Run>
void MeasureJobRuns(benchmark::State& state, double peerSeconds, Run&& run) {
    JobCounters counters;
    for (auto _ : state) {
        const ProcessUsage usage = run();
        if (!usage.ok) {
            state.SkipWithError("the job failed");
            return;
        }
        state.SetIterationTime(usage.wallSeconds);
        counters.Add(usage);
    }
    counters.Report(state, peerSeconds);
}

} // namespace rg::bench
