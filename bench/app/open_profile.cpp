// Opening a full-size own-format profile as File Open does, by stage: the reader, the load path,
// each stage of the analysis, and the redraw of every pane of the main window (offscreen). The
// total is what a user waits for between the file dialog closing and the window showing the
// results.
#include "analysis/document/RugolithDoc.h"
#include "app/MainFrame.h"
#include "app/RugolithView.h"
#include "app/ShellServices.h"
#include "app/views/ResultViews.h"
#include "importers/ReaderCall.h"
#include "output/DocumentWiring.h"
#include "platform/core/FileIO.h"
#include "platform/core/Numbers.h"
#include "platform/qt/QtHost.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <chrono>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <numbers>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

// Every buffer in the loop is sized to kPoints, and the reader must report exactly kPoints
// heights, yet the header written below states its point count as a literal, so the two must
// agree.
constexpr int kPoints = rg::kMaxProfilePoints;

// 75 mm at 0.1 µm: a tilt, waviness, roughness and noise, as a stylus instrument records it.
std::filesystem::path WriteProfile(const std::filesystem::path& dir) {
    std::string s = "Tarnwick_Data 1.0\nIDENTIFICATION: benchmark\nDATE: 1 Jan 2024 - 00:00:00\n"
                    "SPACING_UM: 0.100000\nNUMBER_OF_POINTS: 750000\nPROFILE_UM:\n";
    // Each height is printed to a 12-character field plus a newline, so 13 bytes per point covers
    // the body; the largest height here, about 154 µm near 75 mm, is 10 characters and gets padded
    // to 12.
    s.reserve(s.size() + kPoints * 13);
    // A fixed seed makes the file identical on every run, so the timings compare across runs.
    std::uint64_t state = 7;
    for (int i = 0; i < kPoints; ++i) {
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        // The top 53 bits of the state are scaled to a fraction in [0, 1) and then centred, giving
        // noise in [-0.5, 0.5).
        const double noise = static_cast<double>(state >> 11) / 9007199254740992.0 - 0.5;
        // One step is 1e-4 mm, which is the 0.1 µm spacing in the header; the last point, 749999,
        // lands at 74.9999 mm.
        const double x = i * 1e-4;  // mm
        // The height is a tilt of 2 per mm (150 at 75 mm), a 2.5 mm wave of amplitude 3, a 0.07 mm
        // wave of amplitude 0.8, and noise of ±0.05.
        const double z = 2.0 * x + 3.0 * std::sin(2 * std::numbers::pi * x / 2.5) +
                         0.8 * std::sin(2 * std::numbers::pi * x / 0.07) + 0.1 * noise;
        s += rg::FormatC("%12.6lf\n", z);
    }
    const std::filesystem::path path = dir / "full.twk";
    rg::WriteFileAtomically(path, s);
    return path;
}

// Times f with the monotonic clock and returns the seconds as a double; whatever f returns is
// discarded.
template <class F>
double Seconds(F&& f) {
    const auto t0 = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

QApplication& App() {
    // The lambda runs once, so the application is built on the first call only and later calls
    // return the same instance.
    static QApplication* app = [] {
        ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
        // Qt keeps references to argc and argv after construction, so they are static and outlive
        // the application.
        static int argc = 1;
        static char name[] = "bench_open_profile";
        static char* argv[] = {name, nullptr};
        auto* created = new QApplication(argc, argv);
        // QApplication sets the process locale from the environment, so the numeric locale is put
        // back to C afterwards to keep '.' as the decimal point when numbers are written and
        // parsed.
        std::setlocale(LC_NUMERIC, "C");
        return created;
    }();
    return *app;
}

void BM_OpenProfileByStage(benchmark::State& state) {
    // The application must exist before any widget below is created.
    App();
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("rg_bench_open_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::filesystem::path path = WriteProfile(dir);

    rg::QtHost host;
    rg::CRugolithDoc doc;
    doc.SetHost(&host);
    rg::ShellServices shell;
    rg::ConnectShellServices(doc, shell, nullptr, {});
    rg::CMainFrame::Options options;
    options.defaultSettingsPath = dir / "Rugolith.ini";
    rg::CMainFrame frame(doc, shell, options);
    host.SetParentWindow(&frame);
    host.SetUpdateAllViews([&frame] { frame.UpdateAllViews(); });
    frame.resize(1280, 860);
    frame.ActivateFrame(rg::CMainFrame::ShowMode::Normal);
    // Events are processed after the frame is shown and again after the splitters are built, so
    // layout and the first paint finish before any timing starts.
    QCoreApplication::processEvents();
    frame.CreateSplitterLayout();
    QCoreApplication::processEvents();

    for (auto _ : state) {
        std::vector<std::pair<double, std::string>> stages;
        // The reader alone, into a buffer of its own.
        std::vector<double> heights(kPoints);
        std::string fileName = "full.twk", identification, date;
        double spacing = 0.0, tip = -1.0;
        int count = 0;
        bool tipApplied = false;
        rg::ProfileLoadRequest request{path.string(), &fileName, heights.data(), &spacing, &count, &identification,
                                       &date, kPoints, &tip, &tipApplied, false, -1};
        stages.push_back({Seconds([&] { rg::LoadProfileThroughDispatcher(request, host, *shell.importerState); }),
                          "read the own-format file (dispatcher)"});
        // A skipped result does not leave the loop, so the remaining stages of this iteration
        // still run.
        if (count != kPoints) state.SkipWithError("the reader did not take the file");

        // The load path as File Open runs it, views and all: a first time into a fresh document
        // (its buffers are mapped but untouched), then again as every later open.
        int updates = 0;
        // This replaces the earlier update hook so the view refreshes can be counted; the printed
        // figure halves the count because the load runs twice.
        host.SetUpdateAllViews([&] {
            ++updates;
            frame.UpdateAllViews();
        });
        const auto openOnce = [&] {
            return Seconds([&] {
                doc.LoadFile(path.string());
                QCoreApplication::processEvents();  // the paint of every pane
            });
        };
        // Only the second open is reported as the File Open time, because the first one also pays
        // for touching fresh buffers.
        const double first = openOnce();
        const double open = openOnce();
        std::printf("\nFile Open: %.3f s the first time, %.3f s later; %d view updates per open\n", first, open,
                    updates / 2);
        // The same again by part: the analysis stages, then the panes.
        const double analysis = Seconds([&] { doc.RunAnalysis(); });
        stages.push_back({Seconds([&] { doc.FilterProfiles(); }), "  filters (λs, mean line)"});
        stages.push_back({Seconds([&] { doc.ComputeSpectrum(); }), "  spectrum"});
        stages.push_back({Seconds([&] { doc.ComputeRxq(); }), "  bearing curves and Rxq"});
        stages.push_back({Seconds([&] { doc.ComputeSelectedParameters(); }), "  selected parameters"});
        stages.push_back({Seconds([&] { doc.ComputeBearingRatioTables(); }), "  bearing-ratio and Htp tables"});
        double parts = 0.0;
        // The loop starts at 1 so the reader stage at index 0 is left out. For example, an
        // analysis of 1.2 s with 0.9 s in named stages leaves 0.3 s for the rest.
        for (std::size_t i = 1; i < stages.size(); ++i) parts += stages[i].first;
        stages.insert(stages.begin() + 1, {analysis - parts, "  form removal and range (the rest of the analysis)"});
        // Both rows are inserted at index 1, and the second insert pushes the first one down, so
        // the table reads: reader, analysis, rest, then the named stages.
        stages.insert(stages.begin() + 1, {analysis, "analysis (RunAnalysis)"});

        doc.ProfileViewReset = doc.SpectrumViewReset = true;
        rg::CRugolithView* profile = frame.ProfileView();
        // The profile pane is rendered to an image at its current widget size, without going
        // through the paint event.
        stages.push_back({Seconds([&] { benchmark::DoNotOptimize(profile->RenderImage(profile->size())); }),
                          "draw the profile pane"});
        for (auto [kind, name] : {std::pair{rg::PaneKind::BearingRatio, "draw the bearing-ratio pane"},
                                  std::pair{rg::PaneKind::ParameterTable, "draw the parameter table"},
                                  std::pair{rg::PaneKind::Spectrum, "draw the spectrum pane"}}) {
            QWidget* pane = frame.Pane(kind);
            stages.push_back({Seconds([&] { rg::UpdateResultView(pane); }), name});
        }
        stages.push_back({Seconds([&] {
                              frame.UpdateAllViews();
                              QCoreApplication::processEvents();
                          }),
                          "update all views (states, status bar, panes, paint)"});

        std::printf("\nOpening %d points (%.1f MB) in the main window:\n", kPoints,
                    static_cast<double>(std::filesystem::file_size(path)) / 1e6);
        for (const auto& [s, name] : stages) std::printf("  %8.3f s  %s\n", s, name.c_str());
        std::printf("  %8.3f s  File Open to results on screen (load path, analysis, panes)\n", open);
        // The counter records the later open, not the first one.
        state.counters["open_s"] = open;
    }
    doc.SetHost(nullptr);
    std::filesystem::remove_all(dir);
}
// A single iteration is enough, because the iteration prints its own stage report.
BENCHMARK(BM_OpenProfileByStage)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
