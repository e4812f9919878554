// What a job start costs its caller while a job instance runs: the program file started with the
// three job arguments, from exec to its exit once the instance reported the job done, in a fresh process
// each time. The program file loads no window system; the desktop program started the same way
// (it hands the job over too, after loading Qt) is measured beside it. The instance here is this
// benchmark, registered in a private runtime folder, which takes every job, runs none and
// reports each one done at once.
// "x_parse" is the ratio to a plain parse of a 750,000-point SDF file in this process.
#include "bench/support/JobFixtures.h"
#include "bench/importers/BenchLoad.h"
#include "platform/core/ScriptedHost.h"
#include "platform/core/InstanceChecker.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <spawn.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

struct Instance {
    std::filesystem::path folder;
    std::unique_ptr<rg::CInstanceChecker> checker;
    std::atomic<bool> stop{false};
    std::atomic<int> taken{0};
    std::thread receiver;

    Instance() {
        folder = std::filesystem::temp_directory_path() / ("rg_bench_start_" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder);
        ::chmod(folder.c_str(), 0700);
        ::setenv("XDG_RUNTIME_DIR", folder.c_str(), 1);
        checker = std::make_unique<rg::CInstanceChecker>(rg::kInstanceCheckerName, folder / "rugolith");
        checker->TakeStartupLock(1000);
        if (!checker->RegisterJobInstance()) checker.reset();
        if (checker) receiver = std::thread([this] {
            while (!stop) {
                rg::JobHandOver job;
                int connection = -1;
                if (checker->ReceiveJob(job, 100, nullptr, {}, &connection) == rg::CInstanceChecker::ReceiveResult::Received) {
                    ++taken;
                    // The start waits for its job's outcome: this instance reports success at once.
                    rg::SendJobOutcome(connection, true, "File processed.  Results written.");
                    ::close(connection);
                } else {
                    std::this_thread::sleep_for(std::chrono::milliseconds(1));
                }
            }
        });
    }
    ~Instance() {
        stop = true;
        if (receiver.joinable()) receiver.join();
        checker.reset();
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
    }
};

Instance& TheInstance() {
    static Instance instance;
    return instance;
}

// Seconds from spawning the program to its exit; negative when it failed.
double RunProgram(const std::string& program) {
    const std::string settings = "/nonexistent/Job.ini", data = "/nonexistent/Profile.sdf", out = "/nonexistent/out";
    std::vector<char*> argv = {const_cast<char*>(program.c_str()), const_cast<char*>(settings.c_str()),
                               const_cast<char*>(data.c_str()), const_cast<char*>(out.c_str()), nullptr};
    const auto t0 = std::chrono::steady_clock::now();
    pid_t pid = 0;
    if (posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ) != 0) return -1.0;
    int status = 0;
    waitpid(pid, &status, 0);
    const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? s : -1.0;
}

double PlainParseSeconds() {
    static const double seconds = [] {
        const std::filesystem::path file =
                std::filesystem::temp_directory_path() / ("rg_bench_start_" + std::to_string(::getpid()) + ".sdf");
        rg::fixtures::WriteSdfProfile(file, rg::fixtures::MakeJobProfile(), rg::fixtures::kJobSpacingUM);
        rg::ScriptedHost host;
        rg::bench::BenchLoad load(host);
        double best = 1e9;
        for (int i = 0; i < 3; ++i) {
            const auto t0 = std::chrono::steady_clock::now();
            benchmark::DoNotOptimize(load.Load(file));
            best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
        }
        std::filesystem::remove(file);
        return best;
    }();
    return seconds;
}

void MeasureStart(benchmark::State& state, const char* name) {
    Instance& instance = TheInstance();
    if (!instance.checker) {
        state.SkipWithError("cannot register the job instance");
        return;
    }
    const std::string program = std::string(RUGOLITH_BUILD_DIR) + "/app/" + name;
    if (!std::filesystem::exists(program)) {
        state.SkipWithError("the program is not built");
        return;
    }
    double total = 0.0;
    for (auto _ : state) {
        const double s = RunProgram(program);
        if (s < 0.0) {
            state.SkipWithError("the start did not hand its job over");
            return;
        }
        state.SetIterationTime(s);
        total += s;
    }
    state.counters["x_parse"] = total / static_cast<double>(state.iterations()) / PlainParseSeconds();
}

void BM_JobStartHandedOver(benchmark::State& state) { MeasureStart(state, "rugolith"); }
void BM_JobStartHandedOverByDesktopProgram(benchmark::State& state) { MeasureStart(state, "rugolith-desktop"); }

} // namespace

BENCHMARK(BM_JobStartHandedOver)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_JobStartHandedOverByDesktopProgram)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
