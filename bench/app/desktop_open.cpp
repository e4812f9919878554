// The desktop program given a 750,000-point SDF profile on its command line, in a fresh program
// image started for each run (the dynamic linking of the program is not counted, see
// bench_job_start for the start itself): from the application's creation to every pane painted
// (offscreen), then a change of the mean-line filter as the filter dialog makes it, up to the
// panes painted again. Each ends with the last paint of a window's content, what the user waits
// for (the events handled after it are not counted). Reported: wall time, the CPU time of the main thread (what a user waits
// for when the other processors are free), the process's CPU time and minor page faults, the wall
// time and the main thread's time also as ratios to a plain parse of the same file ("wall_x_parse",
// what the user waits, and "main_x_parse"). The parse is the best of five in a row before each
// run, and the best over the runs: one parse swings from 14 to 24 ms with the load.
//
// Measured (8 processors, load about 8), best of 3: with the start's page-committing helpers
// joined before the first load, open 0.51-0.56 s (main thread 0.50-0.54 s), re-analysis
// 0.32-0.34 s; with them running beside the load, as before, 0.65-0.73 s and 0.39-0.40 s.
// With the slope angles, the curves' points and the primary bearing curves computed beside the
// main thread (load about 2, best of 3, three runs each, interleaved with the build before; a
// plain parse 13.5-14.4 ms): re-analysis main thread 0.263-0.267 s, 18-20 x the parse (was
// 0.314-0.325 s, 22-24 x); open main thread 0.48-0.55 s, 33-40 x (was 0.49-0.53 s). Main-thread
// instructions under callgrind: re-analysis 2.31 G (was 2.84 G), open 3.28 G (was 3.89 G).
// With the sweeps, the largest slopes, Rk, the probability fit and the rows read from the
// envelopes computed beside the main thread, the file read into memory committed at the start,
// the transform plan's and the λs output's memory committed there too, and the views' long
// arrays and pictures kept out of fresh heap pages (idle machine, interleaved with the build
// before, six runs each; a plain parse 15.4-17.9 ms): open main thread 0.338-0.378 s, 21-23 x the
// parse (was 0.468-0.483 s, 28-30 x), wall 0.445-0.458 s (was 0.495 s); re-analysis main thread
// 0.169-0.202 s, 11-13 x (was 0.266-0.284 s, 16-17 x), wall 0.254-0.268 s (was 0.284-0.290 s).
// The wall times fall less than the main thread's: the helpers then keep all eight processors busy.
// With the helpers sized by the processors the process may run on (seven here), the longest
// computations handed out first and the main thread doing what no helper has begun while it
// waits, Wseg in two parts, the start's commits shared out in slices over the free processors and
// the first load waiting only for the reader's, and each graph keeping its curve pixels
// (interleaved with the build before and with 92db5d2, best of 3, five or six runs each; a plain
// parse 14-16 ms at best): at load 3-4 open 0.375-0.444 s, median 0.417 (build before 0.449-0.47,
// 92db5d2 0.505-0.53), 24-28 x the parse, re-analysis 0.199-0.249 s, median 0.206 (0.233-0.26,
// 0.307-0.319), 13-15 x; at load 6-7 open median 0.52 s (0.53, 0.66), re-analysis 0.26 s (0.35,
// 0.36); at load 10-13 open median 0.66 s (92db5d2 0.73), re-analysis 0.34 s (0.44). The process
// takes about the processor time of 92db5d2's (open 1.1-1.4 s, re-analysis 0.7-0.85 s).
// With the frame painted before the first load and the job levers of the same round (interleaved
// with 92db5d2, best of 3, six runs each; the plain parse 14 ms or 24 ms from run to run): at load
// 2-3 open median 0.54 s (92db5d2 0.73), re-analysis 0.25 s (0.41), each run's open 18-39 x its
// own parse (median 22), re-analysis 8-18 x; at load 4-5 open 0.53 s (0.60), 14-42 x, re-analysis
// 0.20 s (0.35); at load 8-9 open 0.74 s (1.18), re-analysis 0.36 s (0.46). Against a 14 ms
// parse the open is 30-38 x: the main thread alone takes 0.37-0.55 s of it, 26-40 x.
// A forked child shared the benchmark's heap, which its parse and fixture had filled: each first
// write to a page of it was a copied page and a flush of every processor's table, 0.05-0.1 s of
// the main thread's open. In a fresh program image, as the user starts it, and with the spline's
// factoring and forward substitution in one pass (interleaved with this build before, in the fork
// and in a fresh image, and with 92db5d2, best of 3 or 5, eight runs each; the plain parse 13.7-14.5
// ms): at load 1-6 open 0.34-0.39 s, median 0.355 s, 24-28 x the parse, median 25 x (this build
// before in a fork 0.41-0.48 s, 29-35 x; in a fresh image 0.34-0.41 s, 21-28 x; 92db5d2, forked,
// 0.51-0.67 s, 36-45 x), main thread 0.30-0.34 s, 22-24 x; re-analysis 0.16-0.21 s, 12-15 x (92db5d2
// 0.31-0.36 s). A helper's first writes to fresh memory are slow during the open, while the
// start's commits run (36 MB took 0.1 s): the mean line's factors made aside in new bands cost the
// main thread 0.1-0.4 s of waiting, more than the 18 ms of factoring they would take off it.
// With the pass's pieces begun as soon as their profiles are final (the motifs, the primary's
// bearing curves and its own rows beside the mean line's filter; Wseg in three parts, the
// envelopes and the located rows beside the spectrum and the roughness sort), the rows of a
// stretch and the settings alone computed in groups aside, one pool of helpers for the bearing
// curves and the pass, the font configuration read during the window's making, and the motifs'
// extremes found without two index arrays (interleaved with the build before and with 92db5d2,
// best of 5, six runs each, load 4-5; the plain parse 13-15 ms): open 0.279-0.310 s, median
// 0.291 s, 19-21 x its own parse (21-24 x a 13.2 ms parse) (build before 0.327-0.395 s, median
// 0.344 s, 25-30 x; 92db5d2 0.50-0.65 s); re-analysis 0.136-0.152 s, 9-10 x (0.148-0.192 s;
// 0.32-0.39 s). The main thread's share of the analysis fell from some 0.23 s to 0.15 s; what
// binds the open now is the longest pieces aside (the envelopes, Wseg, the motifs), with every
// processor busy through the parameter pass. Under 24 busy loops (load 13-24) open 0.96-1.12 s
// (build before 1.25-1.46 s, 92db5d2 1.40-1.46 s), re-analysis 0.49-0.56 s (0.54-0.68 s,
// 0.74-1.16 s); pinned to one processor 0.63-0.67 s (0.65 s).
#include "app/FontConfigLoad.h"
#include "app/RugolithApp.h"
#include "analysis/document/RugolithDoc.h"
#include "bench/importers/BenchLoad.h"
#include "bench/support/JobFixtures.h"
#include "platform/core/ScriptedHost.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QEvent>
#include <chrono>
#include <clocale>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

struct Moment {
    double wall = 0.0, mainCpu = 0.0, processCpu = 0.0, faults = 0.0;
    static Moment Now() {
        Moment m;
        m.wall = std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
        timespec t{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
        m.mainCpu = t.tv_sec + t.tv_nsec * 1e-9;
        rusage u{};
        getrusage(RUSAGE_SELF, &u);
        m.processCpu = u.ru_utime.tv_sec + u.ru_utime.tv_usec * 1e-6 + u.ru_stime.tv_sec + u.ru_stime.tv_usec * 1e-6;
        m.faults = static_cast<double>(u.ru_minflt);
        return m;
    }
    Moment operator-(const Moment& o) const { return {wall - o.wall, mainCpu - o.mainCpu, processCpu - o.processCpu, faults - o.faults}; }
};

// The application object of main(), noting when the last paint of any widget ended.
class PaintClockApp final : public QApplication {
public:
    using QApplication::QApplication;
    Moment lastPaintEnd;
    bool notify(QObject* receiver, QEvent* event) override {
        const bool paint = event->type() == QEvent::Paint;
        const bool handled = QApplication::notify(receiver, event);
        if (paint) lastPaintEnd = Moment::Now();
        return handled;
    }
};

struct Figures {
    bool ok = false;
    Moment open, refilter;
};

// A plain parse of the file, best of five in a row: its time swings with what the other
// processors and caches do, so each run's figure is taken again beside its open.
double BestPlainParse(const std::filesystem::path& data) {
    static rg::ScriptedHost host;
    static rg::bench::BenchLoad load(host);
    double best = 1e9;
    for (int i = 0; i < 5; ++i) {
        const auto t0 = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(load.Load(data));
        best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
    }
    return best;
}

struct Inputs {
    std::filesystem::path folder, data;
    Inputs() {
        folder = std::filesystem::temp_directory_path() / ("rg_bench_desktop_" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder / "run");
        ::chmod((folder / "run").c_str(), 0700);
        data = folder / "Profile750k.sdf";
        rg::fixtures::WriteSdfProfile(data, rg::fixtures::MakeJobProfile(), rg::fixtures::kJobSpacingUM);
    }
    ~Inputs() {
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
    }
};

const Inputs& TheInputs() {
    static const Inputs inputs;
    return inputs;
}

void Settle() {
    for (int i = 0; i < 5; ++i) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
}

// In the child: the application as main() makes it, opening the file, then a filter change.
Figures OpenAndRefilter(const std::filesystem::path& folder, const std::filesystem::path& data) {
    Figures f;
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    const Moment start = Moment::Now();
    rg::KeepFreedWorkMemory();  // as main() does
    const rg::FontConfigLoad fonts;
    static int argc = 1;
    static char name[] = "bench_desktop_open";
    static char* argv[] = {name, nullptr};
    PaintClockApp app(argc, argv);
    std::setlocale(LC_NUMERIC, "C");
    rg::AppOptions options;
    options.frame.defaultSettingsPath = folder / "Rugolith.ini";
    rg::CRugolithApp theApp(rg::PrepareStart("\"" + data.string() + "\"", folder / "run"), options);
    if (!theApp.InitInstance()) return f;
    Settle();
    f.open = app.lastPaintEnd - start;
    rg::CRugolithDoc& doc = theApp.Document();
    if (!doc.DataLoaded) return f;

    // The filter dialog's OK: the Gaussian mean line instead of the spline Gaussian one.
    const Moment before = Moment::Now();
    doc.FilterType = doc.FilterType == 0 ? 1 : 0;
    doc.RunAnalysis();
    doc.GetHost().UpdateAllViews();
    app.lastPaintEnd = before;
    Settle();
    f.refilter = app.lastPaintEnd - before;
    f.ok = true;
    return f;
}

constexpr char kChildFlag[] = "--open-in-this-process";

// A fresh program image each time, as the user's start gives: a forked child would share the
// benchmark's heap pages and pay a copied page on every first write to them.
Figures InChild(const Inputs& in) {
    int fds[2];
    Figures f;
    if (pipe(fds) != 0) return f;
    const std::string fd = std::to_string(fds[1]);
    std::string self = "/proc/self/exe", flag = kChildFlag, folder = in.folder.string(), data = in.data.string();
    char* argv[] = {self.data(), flag.data(), folder.data(), data.data(), const_cast<char*>(fd.c_str()), nullptr};
    pid_t pid = -1;
    const int spawned = posix_spawn(&pid, "/proc/self/exe", nullptr, nullptr, argv, environ);
    close(fds[1]);
    if (spawned != 0) {
        close(fds[0]);
        return f;
    }
    const ssize_t got = read(fds[0], &f, sizeof f);
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    if (got != static_cast<ssize_t>(sizeof f) || !WIFEXITED(status) || WEXITSTATUS(status) != 0) f.ok = false;
    return f;
}

void Report(benchmark::State& state, const char* prefix, const Moment& m, double parse) {
    const std::string p(prefix);
    state.counters[p + "_wall_s"] = m.wall;
    state.counters[p + "_main_cpu_s"] = m.mainCpu;
    state.counters[p + "_cpu_s"] = m.processCpu;
    state.counters[p + "_faults"] = m.faults;
    state.counters[p + "_wall_x_parse"] = m.wall / parse;
    state.counters[p + "_main_x_parse"] = m.mainCpu / parse;
}

void BM_DesktopOpenAndRefilter750k(benchmark::State& state) {
    const Inputs& in = TheInputs();
    Figures best;
    double parse = 1e9;
    for (auto _ : state) {
        parse = std::min(parse, BestPlainParse(in.data));
        const Figures f = InChild(in);
        if (!f.ok) {
            state.SkipWithError("the desktop program did not open the profile");
            return;
        }
        state.SetIterationTime(f.open.wall);
        if (!best.ok || f.open.wall < best.open.wall) best.open = f.open;
        if (!best.ok || f.refilter.wall < best.refilter.wall) best.refilter = f.refilter;
        best.ok = true;
    }
    Report(state, "open", best.open, parse);
    Report(state, "refilter", best.refilter, parse);
    state.counters["parse_s"] = parse;
}

} // namespace

// Best of five: a fresh program image each time.
BENCHMARK(BM_DesktopOpenAndRefilter750k)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

int main(int argc, char** argv) {
    if (argc == 5 && std::string(argv[1]) == kChildFlag) {
        const Figures mine = OpenAndRefilter(argv[2], argv[3]);
        const ssize_t written = write(std::atoi(argv[4]), &mine, sizeof mine);
        return written == static_cast<ssize_t>(sizeof mine) ? 0 : 1;
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
