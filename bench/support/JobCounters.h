#pragma once
// The counters of a whole-job benchmark. Each iteration runs the peer (PeerProgram.h), then the
// job, then any runs compared with it (another build of the program, say), one right after the
// other, so that all of them meet the same load of the machine. Reported: the job's mean time
// over the peer's mean ("x_peer") and its fastest over the peer's fastest ("best_x_peer", as a
// loaded machine slows some runs), the peer's fastest time and peak, the job's mean CPU time and
// page faults and its highest peak resident memory; the same ratios and peak for each compared
// run under its name. Without a peer the jobs are measured alone and the label says why.
#include "bench/support/PeerProgram.h"
#include "bench/support/ProcessUsage.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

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
    bool Empty() const { return runs_ == 0; }
    double Mean() const { return wall_ / runs_; }
    double Best() const { return best_; }
    double Peak() const { return peak_; }
    double Cpu() const { return cpu_ / runs_; }
    double Faults() const { return faults_ / runs_; }

private:
    double wall_ = 0.0, best_ = 1e300, cpu_ = 0.0, faults_ = 0.0, peak_ = 0.0;
    int runs_ = 0;
};

// A run measured beside the job, reported under its name.
struct ComparedRun {
    std::string name;
    std::function<ProcessUsage()> run;
};

// run() runs the job once and returns what it used; its wall time is the iteration's.
template <class Run>
void MeasureJobRuns(benchmark::State& state, const std::filesystem::path& peerData, Run&& run,
                    const std::vector<ComparedRun>& compared = {}) {
    JobCounters job, peer;
    std::vector<JobCounters> others(compared.size());
    for (auto _ : state) {
        if (kPeerProgram != nullptr) {
            const ProcessUsage p = RunPeer(peerData);
            if (!p.ok) {
                state.SkipWithError("the peer failed to read its file");
                return;
            }
            peer.Add(p);
        }
        const ProcessUsage usage = run();
        if (!usage.ok) {
            state.SkipWithError("the job failed");
            return;
        }
        state.SetIterationTime(usage.wallSeconds);
        job.Add(usage);
        for (std::size_t k = 0; k < compared.size(); ++k) {
            const ProcessUsage other = compared[k].run();
            if (!other.ok) {
                state.SkipWithError(("the compared run " + compared[k].name + " failed").c_str());
                return;
            }
            others[k].Add(other);
        }
    }
    if (job.Empty()) return;
    state.counters["cpu_s"] = job.Cpu();
    state.counters["page_faults"] = job.Faults();
    state.counters["peak_MiB"] = job.Peak();
    if (peer.Empty()) {
        state.SetLabel(kNoPeerMessage);
        return;
    }
    state.counters["peer_best_ms"] = peer.Best() * 1000.0;
    state.counters["peer_peak_MiB"] = peer.Peak();
    state.counters["x_peer"] = job.Mean() / peer.Mean();
    state.counters["best_x_peer"] = job.Best() / peer.Best();
    for (std::size_t k = 0; k < compared.size(); ++k) {
        const std::string& name = compared[k].name;
        state.counters[name + "_x_peer"] = others[k].Mean() / peer.Mean();
        state.counters[name + "_best_x_peer"] = others[k].Best() / peer.Best();
        state.counters[name + "_best_ms"] = others[k].Best() * 1000.0;
        state.counters[name + "_peak_MiB"] = others[k].Peak();
    }
}

} // namespace rg::bench
