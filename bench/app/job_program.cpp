// Whole jobs on the 750,000-point SDF profile as instrument software starts them when no job
// instance runs: the program file with the three job arguments, a fresh process each time, on a
// machine without a display; the job instance ends on its own once it has run dry. Pa and Pq
// alone, and every catalogue parameter with forty bearing-ratio and Htp rows. Reported: the time
// from the start to the results file (when the caller finds its results), its ratios to the two
// peers measured in the same run (bench/peer): "peer", the program the job goals are set against,
// reads the same SDF text with the C library's strtod, then levels the profile and computes Ra and
// Rq with Gwyddion's library; "module_peer" reads the same heights through Gwyddion's file
// module. Both print the same Pa and Pq to six digits. Also reported: the CPU time, page faults
// and peak resident memory of the whole process.
//
// RUGOLITH_BENCH_BASELINE=<build folder> runs that build's program file beside each job too,
// reported as "baseline_..." (an earlier build measured in the same run, on the same load);
// RUGOLITH_BENCH_PAIRS=<count> sets the number of interleaved runs (5 by default).
//
// Measured earlier against a constant peer time of 0.1 s (best of 5; callgrind instruction counts
// of one run beside them):
//   job         peak MiB (was)   to results s best (was)   instructions of the desktop program (was)
//   Pa/Pq       88 (96)          0.32 (0.35)               -
//   all rows    147 (173)        0.93 (0.94)               6.56 G (6.61 G)
// That constant was the strtod peer's time (it reads the job's own file whole, at about 17 MiB).
// Measured later against the module peer alone (best 155-176 ms, 29 MiB, 0.75 G instructions),
// this build against the one before (RUGOLITH_BENCH_BASELINE, load average 1-2, best and median
// of 10-20 runs interleaved):
//   job         peak MiB (was)   to results best / median ms (was)   x module peer best / median (was)
//   Pa/Pq       78 (88)          254 / 308 (251 / 309)                1.6 / 1.9 (1.6 / 1.9)
//   all rows    138-144 (147)    644 / 783 (877 / 981)                4.2 / 4.7 (5.7 / 5.9)
// Instructions of the main thread (of all threads): Pa/Pq 0.67 G (1.01 G), was 1.06 G; all rows
// 3.52 G (6.50 G), was 6.55 G. A job instance without a display builds no widget and loads no
// font (its start 28 M instructions, was 75 M); the envelopes, Wseg (in parts) and the motifs are
// computed on helper threads; the profile files are made on the committer's threads while the
// parameters are computed; slope angles are computed in parts.
//
// Measured against both peers, this build against 92db5d2 (RUGOLITH_BENCH_BASELINE, 11
// interleaved runs, load average 7-11; the peer's median 149-193 ms at 17.8 MiB, the module
// peer's 208-296 ms at 29 MiB):
//   job         peak MiB (92db5d2)   median x peer (92db5d2)   median x module peer   faults (before)
//   Pa/Pq       79 (88)              1.60 (2.60)               1.05                   1.5 k (5.1 k)
//   all rows    134 (147)            3.52 (6.73)               2.27                   2.0 k (16.5 k)
// On this kind of machine a small page's fault costs some 30 µs, as much as clearing 2 MiB: the
// arrays' ends, a file's text and the hulls take huge pages. The standard pass's Gaussian mean
// line serves the Rk and motif passes, a pass hands its curves back before the next, the first
// lags of the correlation length are summed side by side and the Rk secant is found by one walk.
// What is left is mostly the start (two program images and the Qt libraries' relocations, some
// 60 ms and 1,200 faults before the data file is opened), the profile text's numbers and the
// transforms, whose numbers must stay as they are.
// The ratios follow the load more than the job does: on an idle machine (load 0.4-0.7, 8-10
// interleaved pairs) the peer takes 103-112 ms, and the all-parameter job 549-624 ms at the
// median, 4.3-5.1 x; Pa/Pq 1.66-1.75 x. A job's main thread spends some 95 ms of its 0.49 s
// clearing pages: its curve buffers and transform arrays go back to the system after each pass,
// to hold the peak at 134 MiB. Keeping freed heap memory instead (mallopt, as the window does)
// took the peak to 142.6 MiB and gained nothing in interleaved pairs: those arrays are mapped
// memory of their own, not the heap's.
//
// The Pa/Pq job on the "X;Y" .TXT file beside the same job on the SDF file, this build against the
// one before (RUGOLITH_BENCH_BASELINE, 16 interleaved iterations, load average 3-5; both builds
// write the same results and profile files, byte for byte, for both files and both jobs):
//   median of the pairs' ratios 1.17 (1.61), fastest over fastest 1.17 (1.81), CPU 1.26x (1.60x).
// Callgrind: the load 0.44 G instructions (0.99 G), beside the SDF load's 0.29 G; the job's page
// faults 2.0 k (9.0 k), as many as the SDF job's. The readers of the chain before the one that
// takes the file cost some 26 M of that; the time went to the pair reader's words and numbers
// (short decimals are now read as digits over a power of ten, bit for bit from_chars's value) and
// to the point list's growth in small pages.
//
// The same pair with decimal commas and CR LF (argument 1), on two processors, this build against
// the one before (RUGOLITH_BENCH_BASELINE, 12-20 interleaved iterations in three runs, load average
// 1-17; both builds write the SDF job's files, byte for byte): median of the pairs' ratios 1.16-1.23
// (1.65-1.84), CPU 1.13-1.23x (1.66-1.81x). Callgrind: the whole job 0.99 G instructions (2.04 G)
// beside the SDF job's 0.86 G, 1.16x (2.38x); with points and LF 0.94 G (1.00 G). Short decimals
// with a comma are now read in the one walk as digits over a power of ten (before: tokens, a copy
// with a point, from_chars), and text mode moves a CR LF text down a line at a time (50 M
// instructions, was 177 M). What is left beside the SDF job is the pairs' x: the resampling to
// equal spacing (some 110 M) and the longer text.
#include "bench/support/JobCounters.h"
#include "bench/support/JobInputs.h"
#include "bench/support/SpawnedProgram.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

// The job files, and a private runtime folder in which no job instance of another program runs.
struct ProgramInputs : rg::bench::JobInputs {
    std::filesystem::path runtime, txtData, commaTxtData;
    ProgramInputs() : JobInputs("rg_bench_program_") {
        runtime = folder / "run";
        std::filesystem::create_directories(runtime);
        ::chmod(runtime.c_str(), 0700);
        txtData = folder / "Profile750k.txt";
        commaTxtData = folder / "ProfileComma750k.txt";  // the same output names (first and last letter)
        const std::vector<double> heights = rg::fixtures::MakeJobProfile();
        rg::fixtures::WriteMmSemicolonProfile(txtData, heights, rg::fixtures::kJobSpacingUM);
        rg::fixtures::WriteMmSemicolonProfile(commaTxtData, heights, rg::fixtures::kJobSpacingUM, true);
    }
};

const ProgramInputs& Inputs() {
    static const ProgramInputs inputs;
    return inputs;
}

// The environment without a display, with a private runtime folder (no job instance of another
// program takes the job) and a job instance that ends once it has run dry.
std::vector<std::string> JobEnvironment(const ProgramInputs& in) {
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        const std::string entry(*e);
        const std::string name = entry.substr(0, entry.find('='));
        if (name == "DISPLAY" || name == "WAYLAND_DISPLAY" || name == "QT_QPA_PLATFORM" ||
            name == "XDG_RUNTIME_DIR" || name == "RUGOLITH_JOB_EXIT_WHEN_IDLE")
            continue;
        env.push_back(entry);
    }
    env.push_back("XDG_RUNTIME_DIR=" + in.runtime.string());
    env.push_back("RUGOLITH_JOB_EXIT_WHEN_IDLE=1");
    return env;
}

// The run of a build's program file; its wall time is the time to its results file.
rg::bench::ProcessUsage RunProgram(const std::string& buildFolder, const std::filesystem::path& settings,
                                   const std::filesystem::path& data = Inputs().data) {
    const ProgramInputs& in = Inputs();
    std::error_code ec;
    std::filesystem::remove_all(in.out, ec);
    const std::string program = buildFolder + "/app/rugolith";
    return rg::bench::RunProgramFile({program, settings.string(), data.string(), in.out.string()},
                                     JobEnvironment(in), in.out / "RESULTS.Pk");
}

void RunJob(benchmark::State& state, const std::filesystem::path& settings) {
    if (!std::filesystem::exists(std::string(RUGOLITH_BUILD_DIR) + "/app/rugolith")) {
        state.SkipWithError("the program is not built");
        return;
    }
    std::vector<rg::bench::ComparedRun> compared;
    if (const char* baseline = std::getenv("RUGOLITH_BENCH_BASELINE"); baseline && *baseline)
        compared.push_back({"baseline", [build = std::string(baseline), settings] { return RunProgram(build, settings); }});
    rg::bench::MeasureJobRuns(
            state, Inputs().Peers(), [&] { return RunProgram(RUGOLITH_BUILD_DIR, settings); }, compared);
}

// The Pa/Pq job on the profile as an "X;Y" .TXT file (its reader is the fifth of the chain) beside
// the same job on the SDF file, one right after the other in each iteration: "txt_median_x_sdf" is
// the median of the pairs' ratios, "txt_best_x_sdf" the fastest over the fastest. Argument 0:
// decimal points and LF line ends; 1: decimal commas and CR LF. With RUGOLITH_BENCH_BASELINE, that
// build's pair runs in the same iterations ("baseline_...").
void BM_ProgramJobPaPqTxtBesideSdf750k(benchmark::State& state) {
    if (!std::filesystem::exists(std::string(RUGOLITH_BUILD_DIR) + "/app/rugolith")) {
        state.SkipWithError("the program is not built");
        return;
    }
    const ProgramInputs& in = Inputs();
    const std::filesystem::path& txtData = state.range(0) == 1 ? in.commaTxtData : in.txtData;
    std::vector<std::string> builds{RUGOLITH_BUILD_DIR};
    if (const char* baseline = std::getenv("RUGOLITH_BENCH_BASELINE"); baseline && *baseline) builds.push_back(baseline);
    std::vector<rg::bench::JobCounters> sdf(builds.size()), txt(builds.size());
    bool turn = false;  // every other iteration the runs go in the reverse order: none is always first
    for (auto _ : state) {
        turn = !turn;
        for (std::size_t k = 0; k < builds.size(); ++k) {
            const std::size_t b = turn ? k : builds.size() - 1 - k;
            rg::bench::ProcessUsage s, t;
            if (turn) {
                s = RunProgram(builds[b], in.paPq, in.data);
                t = RunProgram(builds[b], in.paPq, txtData);
            } else {
                t = RunProgram(builds[b], in.paPq, txtData);
                s = RunProgram(builds[b], in.paPq, in.data);
            }
            if (!s.ok || !t.ok) {
                state.SkipWithError(s.ok ? "the .TXT job failed" : "the SDF job failed");
                return;
            }
            if (b == 0) state.SetIterationTime(t.wallSeconds);
            sdf[b].Add(s);
            txt[b].Add(t);
        }
    }
    for (std::size_t b = 0; b < builds.size(); ++b) {
        const std::string prefix = b == 0 ? "" : "baseline_";
        state.counters[prefix + "txt_median_x_sdf"] = txt[b].MedianRatioTo(sdf[b]);
        state.counters[prefix + "txt_best_x_sdf"] = txt[b].Best() / sdf[b].Best();
        state.counters[prefix + "sdf_median_ms"] = sdf[b].Median() * 1000.0;
        state.counters[prefix + "txt_median_ms"] = txt[b].Median() * 1000.0;
        state.counters[prefix + "txt_cpu_x_sdf"] = txt[b].Cpu() / sdf[b].Cpu();
    }
    state.counters["processors"] = rg::bench::BenchProcessors();
}

void BM_ProgramJobPaPq750k(benchmark::State& state) { RunJob(state, Inputs().paPq); }
void BM_ProgramJobAllParameters750k(benchmark::State& state) { RunJob(state, Inputs().all); }

} // namespace

BENCHMARK(BM_ProgramJobPaPq750k)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond)
        ->Iterations(rg::bench::JobRunPairs(5));
BENCHMARK(BM_ProgramJobPaPqTxtBesideSdf750k)
        ->Arg(0)
        ->Arg(1)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond)
        ->Iterations(rg::bench::JobRunPairs(5));
BENCHMARK(BM_ProgramJobAllParameters750k)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond)
        ->Iterations(rg::bench::JobRunPairs(5));
