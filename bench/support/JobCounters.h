#pragma once
// The counters of a whole-job benchmark. Each iteration runs the two peers (PeerProgram.h), then
// the job, then any runs compared with it (another build of the program, say), one right after
// the other, so that all of them meet the same load of the machine: one interleaved pair of job
// and peer per iteration. Reported against the peer: the median of the pairs' ratios
// ("median_x_peer", the figure the goals are set in, as it holds up best on a shared machine), the
// job's mean over the peer's mean ("x_peer") and its fastest over the peer's fastest
// ("best_x_peer"); the same three against the module peer ("..._x_module_peer"); the peers'
// median times and peaks; the job's mean CPU time and page faults and its highest peak resident
// memory; the same ratios to the peer and the peak for each compared run under its name. Without
// the peers the jobs are measured alone and the label says why.
#include "bench/support/BenchProcessors.h"
#include "bench/support/PeerProgram.h"
#include "bench/support/ProcessUsage.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace rg::bench {

class JobCounters {
public:
    void Add(const ProcessUsage& run) {
        walls_.push_back(run.wallSeconds);
        cpu_ += run.cpuSeconds;
        faults_ += run.minorFaults;
        peak_ = std::max(peak_, run.peakMiB);
    }
    bool Empty() const { return walls_.empty(); }
    double Mean() const {
        double sum = 0.0;
        for (double w : walls_) sum += w;
        return sum / static_cast<double>(walls_.size());
    }
    double Best() const { return *std::min_element(walls_.begin(), walls_.end()); }
    double Median() const { return MedianOf(walls_); }
    double Peak() const { return peak_; }
    double Cpu() const { return cpu_ / static_cast<double>(walls_.size()); }
    double Faults() const { return faults_ / static_cast<double>(walls_.size()); }

    // The median of the ratios of this run's times to the other's, pair by pair (the two were
    // measured in the same iterations).
    double MedianRatioTo(const JobCounters& other) const {
        std::vector<double> ratios;
        for (std::size_t k = 0; k < walls_.size() && k < other.walls_.size(); ++k)
            ratios.push_back(walls_[k] / other.walls_[k]);
        return MedianOf(ratios);
    }

private:
    static double MedianOf(std::vector<double> values) {
        if (values.empty()) return 0.0;
        std::sort(values.begin(), values.end());
        const std::size_t m = values.size() / 2;
        return values.size() % 2 == 1 ? values[m] : (values[m - 1] + values[m]) / 2.0;
    }

    std::vector<double> walls_;
    double cpu_ = 0.0, faults_ = 0.0, peak_ = 0.0;
};

// The iterations of a whole-job benchmark: RUGOLITH_BENCH_PAIRS when it is set to a count (more
// pairs give a steadier median on a busy machine), else the given number.
inline int JobRunPairs(int fallback) {
    const char* given = std::getenv("RUGOLITH_BENCH_PAIRS");
    const int pairs = given ? std::atoi(given) : 0;
    return pairs > 0 ? pairs : fallback;
}

// A run measured beside the job, reported under its name.
struct ComparedRun {
    std::string name;
    std::function<ProcessUsage()> run;
};

// The ratios of a run to a peer: "<prefix>median_x_<peer>", "<prefix>x_<peer>", "<prefix>best_x_<peer>".
inline void ReportRatios(benchmark::State& state, const std::string& prefix, const JobCounters& run,
                         const JobCounters& peer, const std::string& peerName) {
    state.counters[prefix + "median_x_" + peerName] = run.MedianRatioTo(peer);
    state.counters[prefix + "x_" + peerName] = run.Mean() / peer.Mean();
    state.counters[prefix + "best_x_" + peerName] = run.Best() / peer.Best();
}

// run() runs the job once and returns what it used; its wall time is the iteration's.
template <class Run>
void MeasureJobRuns(benchmark::State& state, const PeerFiles& peerFiles, Run&& run,
                    const std::vector<ComparedRun>& compared = {}) {
    JobCounters job, peer, modulePeer;
    std::vector<JobCounters> others(compared.size());
    for (auto _ : state) {
        if (kPeersBuilt) {
            const ProcessUsage p = RunPeerProgram(kPeerProgram, peerFiles.jobData);
            const ProcessUsage m = RunPeerProgram(kModulePeerProgram, peerFiles.moduleGrid);
            if (!p.ok || !m.ok) {
                state.SkipWithError(p.ok ? "the module peer failed to read its file"
                                         : "the peer failed to read its file");
                return;
            }
            peer.Add(p);
            modulePeer.Add(m);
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
    state.counters["processors"] = BenchProcessors();
    state.counters["cpu_s"] = job.Cpu();
    state.counters["page_faults"] = job.Faults();
    state.counters["peak_MiB"] = job.Peak();
    if (peer.Empty()) {
        state.SetLabel(kNoPeerMessage);
        return;
    }
    state.counters["peer_median_ms"] = peer.Median() * 1000.0;
    state.counters["peer_peak_MiB"] = peer.Peak();
    state.counters["module_peer_median_ms"] = modulePeer.Median() * 1000.0;
    state.counters["module_peer_peak_MiB"] = modulePeer.Peak();
    ReportRatios(state, "", job, peer, "peer");
    ReportRatios(state, "", job, modulePeer, "module_peer");
    for (std::size_t k = 0; k < compared.size(); ++k) {
        const std::string& name = compared[k].name;
        ReportRatios(state, name + "_", others[k], peer, "peer");
        state.counters[name + "_median_ms"] = others[k].Median() * 1000.0;
        state.counters[name + "_peak_MiB"] = others[k].Peak();
    }
}

} // namespace rg::bench
