// Whole jobs on the 750,000-point SDF profile as instrument software starts them when no job
// instance runs: the program file with the three job arguments, a fresh process each time, on a
// machine without a display; the job instance ends on its own once it has run dry. Pa and Pq
// alone, and every catalogue parameter with forty bearing-ratio and Htp rows. Reported: the time
// from the start to the results file (when the caller finds its results), "x_peer", its ratio to
// the 0.1 s a reader-plus-level-plus-Ra/Rq program on Gwyddion's library takes on the same file,
// and the CPU time, page faults and peak resident memory of the whole process.
//
// Measured on a shared, heavily loaded 8-core machine (best of 5; wall times there vary by 2-3x,
// so the instruction counts of one run under callgrind are given beside them):
//   job         peak MiB (was)   CPU s best (was)   instructions of the process (was)
//   the peer    16.5             0.16               0.70 G
//   Pa/Pq       96 (194)         0.42 (0.70)        1.11 G (4.59 G)
//   all rows    172 (223)        1.12 (1.63)        13.1 G (15.6 G)
// Since each pass of a job hands its work arrays back to the system when it ends (and the mean
// line its transform arrays once it is computed), and a job instance without a display draws no
// views, measured the same way (best of 5, old and new runs interleaved; the peer's best 0.11 s):
//   job         peak MiB (was)   to results s best (was)   instructions of the desktop program (was)
//   Pa/Pq       88 (96)          0.32 (0.35)               -
//   all rows    147 (173)        0.93 (0.94)               6.56 G (6.61 G)
// The all-row job's remaining peak is the 14 profile buffers it computes (80 MiB), the pages of
// the libraries (27 MiB), the heap (7 MiB), the transform plan and the λs output kept for the next
// pass (13 MiB) and the work arrays of the pass that runs.
#include "bench/support/JobCounters.h"
#include "bench/support/JobInputs.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

constexpr double kPeerSeconds = 0.1;

// The job files, and a private runtime folder in which no job instance of another program runs.
struct ProgramInputs : rg::bench::JobInputs {
    std::filesystem::path runtime;
    ProgramInputs() : JobInputs("rg_bench_program_") {
        runtime = folder / "run";
        std::filesystem::create_directories(runtime);
        ::chmod(runtime.c_str(), 0700);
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

// The run's wall time is the time to its results file.
rg::bench::ProcessUsage RunProgram(const std::filesystem::path& settings) {
    const ProgramInputs& in = Inputs();
    rg::bench::ProcessUsage run;
    std::error_code ec;
    std::filesystem::remove_all(in.out, ec);
    const std::filesystem::path results = in.out / "RESULTS.Pk";
    const std::string program = std::string(RUGOLITH_BUILD_DIR) + "/app/rugolith";
    std::vector<std::string> args = {program, settings.string(), in.data.string(), in.out.string()};
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<std::string> env = JobEnvironment(in);
    std::vector<char*> envp;
    for (std::string& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);

    const auto t0 = std::chrono::steady_clock::now();
    pid_t pid = 0;
    if (posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv.data(), envp.data()) != 0) return run;
    int status = 0;
    rusage usage{};
    bool found = false;
    for (;;) {
        struct stat st {};
        if (!found && ::stat(results.c_str(), &st) == 0) {
            found = true;
            run.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        }
        if (::wait4(pid, &status, found ? 0 : WNOHANG, &usage) == pid) break;
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    run.ok = found && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    run.cpuSeconds = usage.ru_utime.tv_sec + usage.ru_stime.tv_sec +
                     (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) * 1e-6;
    run.peakMiB = usage.ru_maxrss / 1024.0;
    run.minorFaults = static_cast<double>(usage.ru_minflt);
    return run;
}

void RunJob(benchmark::State& state, const std::filesystem::path& settings) {
    if (!std::filesystem::exists(std::string(RUGOLITH_BUILD_DIR) + "/app/rugolith")) {
        state.SkipWithError("the program is not built");
        return;
    }
    rg::bench::MeasureJobRuns(state, kPeerSeconds, [&] { return RunProgram(settings); });
}

void BM_ProgramJobPaPq750k(benchmark::State& state) { RunJob(state, Inputs().paPq); }
void BM_ProgramJobAllParameters750k(benchmark::State& state) { RunJob(state, Inputs().all); }

} // namespace

BENCHMARK(BM_ProgramJobPaPq750k)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_ProgramJobAllParameters750k)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
