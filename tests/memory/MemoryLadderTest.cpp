// The all-parameter job and the window on a 750,000-point profile under a ladder of address-space
// limits, on one processor and on all the test may use: from where the profile cannot even be read
// up to where everything fits. Each run either does all its work, as the unlimited run does it, or
// says that memory ran short; it never ends by a signal, never reports success for less.
// The rungs are set by the address space the unlimited run on one processor took at its peak, so
// that they fall alike where the program's libraries are larger or smaller.
#include "tests/memory/LimitedProcess.h"

#include "app/FontConfigLoad.h"
#include "app/GuardedApplication.h"
#include "app/RugolithApp.h"
#include "app/StartUp.h"
#include "analysis/document/RugolithDoc.h"
#include "bench/support/JobFixtures.h"
#include "output/JobDriver.h"
#include "output/JobFiles.h"
#include "platform/core/FileIO.h"
#include "platform/core/FixedDecimals.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <cstdlib>
#include <map>
#include <new>

namespace rg {
namespace {

namespace fs = std::filesystem;
using test::kMiB;

const char* const kProgram = RUGOLITH_BUILD_DIR "/app/rugolith";
// The window's run: this test program again, in the child's role below.
const char* const kWindowChildVariable = "RUGOLITH_TEST_WINDOW_CHILD";
const char* const kWindowProfileVariable = "RUGOLITH_TEST_WINDOW_PROFILE";
const char* const kWindowChildTest = "--gtest_filter=MemoryLadder.WindowInThisProcess";
// What each of the program's texts for a shortage says.
const char* const kShortOfMemoryWords = "not enough memory";
// Where everything fits on one processor, all processors fit too within this much more.
constexpr std::size_t kProcessorsAllowance = 100 * kMiB;

// The inputs, written once for the program's tests.
struct Inputs {
    fs::path folder, profile, settings;
    Inputs() {
        folder = fs::temp_directory_path() / ("rg_memory_ladder_" + std::to_string(::getpid()));
        fs::create_directories(folder);
        profile = folder / "Profile750k.sdf";
        settings = folder / "AllParameters.ini";
        ok = fixtures::WriteSdfProfile(profile, fixtures::MakeJobProfile(), fixtures::kJobSpacingUM) &&
             WriteFileAtomically(settings, fixtures::AllParameterJobSettings());
    }
    ~Inputs() {
        std::error_code ec;
        fs::remove_all(folder, ec);
    }
    bool ok = false;
};

const Inputs& TheInputs() {
    static const Inputs inputs;
    return inputs;
}

// A fresh folder for a run, with a private runtime folder, so that no run hands its job to another.
fs::path RunFolder(const std::string& tag) {
    const fs::path folder = TheInputs().folder / tag;
    fs::remove_all(folder);
    fs::create_directories(folder / "run");
    fs::permissions(folder / "run", fs::perms::owner_all, fs::perm_options::replace);
    return folder;
}

std::vector<std::string> RunEnvironment(const fs::path& folder) {
    return {"XDG_RUNTIME_DIR=" + (folder / "run").string(), "QT_QPA_PLATFORM=offscreen", "RUGOLITH_JOB_EXIT_WHEN_IDLE=1"};
}

std::string MiB(std::size_t bytes) { return std::to_string(bytes / kMiB) + " MiB"; }

// The rungs, below and above the one-processor run's peak: where not even the profile can be
// read, where the analysis cannot have all it needs, about where it just fits, and where
// everything fits on one processor and, within the allowance, on all.
struct Rung {
    double ofPeak;
    std::size_t plus;
    bool mustFail, mustSucceed;
};
const Rung kRungs[] = {{0.55, 0, true, false}, {0.92, 0, false, false}, {1.0, 24 * kMiB, false, false},
                       {1.0, kProcessorsAllowance, false, true}};

struct Placement {
    const char* name;
    std::vector<int> cpus;
};
std::vector<Placement> Placements() {
    const std::vector<int> all = test::AllowedProcessors();
    return {{"one processor", {all.front()}}, {"all processors", all}};
}

// ---- The job ------------------------------------------------------------------------------------

struct JobRun {
    test::LimitedRun process;
    std::string status;
    std::map<std::string, std::string> files;  // the results file without its time line
};

// The earlier job's files that stand in the output folder before each run.
void PlaceEarlierFiles(const fs::path& out, const std::map<std::string, std::string>& names) {
    fs::create_directories(out);
    for (const auto& [name, text] : names) WriteFileAtomically(out / name, "an earlier job's " + name + "\n");
}

// The names of the files that differ, or that only one of them holds.
std::string Differences(const std::map<std::string, std::string>& got, const std::map<std::string, std::string>& wanted) {
    std::string names;
    for (const auto& [name, text] : got)
        if (const auto it = wanted.find(name); it == wanted.end() || it->second != text) names += name + " ";
    for (const auto& [name, text] : wanted)
        if (!got.count(name)) names += "(" + name + " missing) ";
    return names;
}

JobRun RunJob(const std::string& tag, std::size_t limit, const std::vector<int>& cpus,
              const std::map<std::string, std::string>& earlier = {}) {
    const Inputs& in = TheInputs();
    const fs::path folder = RunFolder(tag), out = folder / "out";
    PlaceEarlierFiles(out, earlier);
    JobRun run;
    run.process = test::RunLimited({kProgram, in.settings.string(), in.profile.string(), out.string()}, folder,
                                   RunEnvironment(folder), limit, cpus);
    run.status = test::FileText(folder / kCommandLineStatusFileName);
    if (fs::exists(out)) {
        for (const auto& e : fs::directory_iterator(out)) {
            const std::string name = e.path().filename().string();
            std::string text = test::FileText(e.path());
            if (name.rfind("RESULTS.", 0) == 0) text = text.substr(std::min(text.size(), text.find('\n') + 1));
            run.files[name] = text;
        }
    }
    return run;
}

TEST(MemoryLadder, AJobUnderAnAddressSpaceLimitDoesAllItsWorkOrSaysMemoryRanShort) {
    if (!fs::exists(kProgram)) GTEST_SKIP() << "the program is not built: " << kProgram;
    ASSERT_TRUE(TheInputs().ok);
    const std::vector<Placement> placements = Placements();
    const JobRun whole = RunJob("job-unlimited-one", 0, placements.front().cpus);
    ASSERT_TRUE(whole.process.Exited(0)) << whole.process.How() << "\n" << whole.process.err;
    ASSERT_EQ(whole.status, kStatusResultsWritten);
    ASSERT_GT(whole.files.size(), 5u);
    const std::size_t peak = whole.process.peakBytes;
    ASSERT_GT(peak, 0u);
    for (const Placement& placement : placements) {
        if (placement.cpus.size() > 1) {
            const JobRun all = RunJob("job-unlimited-all", 0, placement.cpus);
            EXPECT_TRUE(all.process.Exited(0)) << all.process.How();
            EXPECT_EQ(Differences(all.files, whole.files), "") << "the files of one processor and of all differ";
        }
        for (const Rung& rung : kRungs) {
            const std::size_t limit = static_cast<std::size_t>(rung.ofPeak * static_cast<double>(peak)) + rung.plus;
            SCOPED_TRACE(std::string(placement.name) + ", at most " + MiB(limit) + " (the unlimited run's peak " + MiB(peak) + ")");
            const JobRun run = RunJob("job-" + std::to_string(limit / kMiB), limit, placement.cpus, whole.files);
            std::printf("job, %s, at most %s: %s, \"%s\"\n", placement.name, MiB(limit).c_str(), run.process.How().c_str(),
                        run.status.c_str());
            ASSERT_TRUE(run.process.Exited(0) || run.process.Exited(kJobFailedExitCode))
                    << run.process.How() << "\n" << run.process.err;
            if (run.process.Exited(0)) {
                EXPECT_FALSE(rung.mustFail) << "the profile was read where it cannot be";
                EXPECT_EQ(run.status, kStatusResultsWritten);
                EXPECT_EQ(Differences(run.files, whole.files), "") << "a job that succeeded wrote other files than the unlimited one";
                continue;
            }
            EXPECT_FALSE(rung.mustSucceed) << "everything fits here: " << run.process.err;
            EXPECT_EQ(run.status, kStatusShortOfMemory) << run.process.err;
            EXPECT_NE(run.process.err.find(kStatusShortOfMemory), std::string::npos) << run.process.err;
            // No results file; what stands is this job's own, as the unlimited job wrote it.
            for (const auto& [name, text] : run.files) {
                EXPECT_NE(name.rfind("RESULTS.", 0), 0u) << "a failed job left a results file";
                const auto it = whole.files.find(name);
                EXPECT_TRUE(it != whole.files.end() && it->second == text) << name << " is not what this job writes";
            }
        }
    }
}

// ---- The window ---------------------------------------------------------------------------------

// Every result the window shows, as text.
std::string ResultsText(const CRugolithDoc& d) {
    std::string text = FormatC("loaded %d filtered %d\n", d.DataLoaded, d.ProfilesFiltered);
    for (int i = 0; i < d.WorkingParameterCount; ++i)
        text += FormatC("%s %d %.17g\n", d.WorkingParameters[i].Name.c_str(), d.WorkingParameters[i].Computed,
                        d.WorkingParameters[i].Value);
    for (const auto* table : {&d.PrimaryBearingRatios, &d.RoughnessBearingRatios})
        for (const auto& r : *table) text += FormatC("%d %.17g\n", r.Computed, r.Value);
    for (const auto* table : {&d.PrimaryHtps, &d.RoughnessHtps})
        for (const auto& r : *table) text += FormatC("%d %.17g\n", r.Computed, r.Value);
    return text;
}

void Settle() {
    for (int i = 0; i < 10; ++i) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
}

// The child's role: the window as main() makes it, opening the profile, then a re-analysis with
// another mean-line filter as the filter dialog's OK starts it. It reports each step: the message
// boxes it showed (answered at once), and the results it shows. Exits 1 as main() does where the
// program cannot start for want of memory.
int WindowChild(const fs::path& folder, const fs::path& profile, const fs::path& report) {
    std::string said;
    const auto note = [&](const std::string& step, const std::vector<std::string>& boxes, const CRugolithDoc& d) {
        said += "step " + step + "\n";
        for (const std::string& box : boxes) said += "box " + box + "\n";
        said += ResultsText(d);
    };
    int code = 0;
    bool started = false;
    try {
        KeepAddressSpaceToTheWork();
        KeepFreedWorkMemory();
        const FontConfigLoad fonts;
        static int argc = 1;
        static char name[] = "rugolith-desktop";
        static char* argv[] = {name, nullptr};
        const std::unique_ptr<QCoreApplication> app = MakeProgramApplication(argc, argv, true);
        std::vector<std::string> boxes;
        QTimer answer;
        QObject::connect(&answer, &QTimer::timeout, [&boxes] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                boxes.push_back(box->text().simplified().toStdString());
                box->done(QMessageBox::Ok);
            }
        });
        answer.start(5);
        AppOptions options;
        options.frame.defaultSettingsPath = folder / "Rugolith.ini";
        CRugolithApp theApp(PrepareStart("\"" + profile.string() + "\"", folder / "run"), options);
        if (!theApp.InitInstance()) return 2;
        started = true;
        Settle();
        CRugolithDoc& doc = theApp.Document();
        note("1 open", boxes, doc);
        boxes.clear();
        // From the event loop, as a dialog's OK starts it.
        QTimer::singleShot(0, [&doc] {
            doc.FilterType = doc.FilterType == 0 ? 1 : 0;
            doc.RunAnalysis();
            doc.GetHost().UpdateAllViews();
        });
        Settle();
        note("2 re-analysis", boxes, doc);
    } catch (const std::bad_alloc&) {
        said += started ? "ended for want of memory\n" : "could not start for want of memory\n";
        code = kJobFailedExitCode;
    }
    return WriteFileAtomically(report, said) ? code : 3;
}

TEST(MemoryLadder, WindowInThisProcess) {
    const char* report = std::getenv(kWindowChildVariable);
    const char* profile = std::getenv(kWindowProfileVariable);
    if (!report || !profile) GTEST_SKIP() << "the window's run in a child of the window test";
    std::_Exit(WindowChild(fs::path(report).parent_path(), profile, report));
}

struct WindowStep {
    std::vector<std::string> boxes;
    std::string results;
    bool SaysMemoryIsShort() const {
        for (const std::string& box : boxes)
            if (box.find(kShortOfMemoryWords) != std::string::npos) return true;
        return false;
    }
};
struct WindowRun {
    test::LimitedRun process;
    bool couldNotStart = false;
    std::map<std::string, WindowStep> steps;
};

WindowRun RunWindow(const std::string& tag, std::size_t limit, const std::vector<int>& cpus) {
    const fs::path folder = RunFolder(tag), report = folder / "report.txt";
    std::vector<std::string> env = RunEnvironment(folder);
    env.push_back(std::string(kWindowChildVariable) + "=" + report.string());
    env.push_back(std::string(kWindowProfileVariable) + "=" + TheInputs().profile.string());
    WindowRun run;
    run.process = test::RunLimited({"/proc/self/exe", kWindowChildTest}, folder, env, limit, cpus);
    const std::string text = test::FileText(report);
    run.couldNotStart = text.find("could not start for want of memory") != std::string::npos;
    std::string step;
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t end = text.find('\n', at);
        const std::string line = text.substr(at, end - at);
        at = end == std::string::npos ? text.size() : end + 1;
        if (line.rfind("step ", 0) == 0) step = line.substr(5);
        else if (line.rfind("box ", 0) == 0) run.steps[step].boxes.push_back(line.substr(4));
        else if (!step.empty()) run.steps[step].results += line + "\n";
    }
    return run;
}

TEST(MemoryLadder, AWindowUnderAnAddressSpaceLimitShowsTheProfileOrSaysMemoryIsShort) {
    ASSERT_TRUE(TheInputs().ok);
    const std::vector<Placement> placements = Placements();
    const WindowRun whole = RunWindow("window-unlimited-one", 0, placements.front().cpus);
    ASSERT_TRUE(whole.process.Exited(0)) << whole.process.How() << "\n" << whole.process.err;
    ASSERT_EQ(whole.steps.size(), 2u) << whole.process.out;
    for (const auto& [name, step] : whole.steps) {
        EXPECT_TRUE(step.boxes.empty()) << name << ": " << step.boxes.front();
        EXPECT_NE(step.results.find("loaded 1 filtered 1"), std::string::npos) << name;
    }
    const std::size_t peak = whole.process.peakBytes;
    ASSERT_GT(peak, 0u);
    for (const Placement& placement : placements) {
        bool startedBelow = false;
        for (const Rung& rung : kRungs) {
            const std::size_t limit = static_cast<std::size_t>(rung.ofPeak * static_cast<double>(peak)) + rung.plus;
            SCOPED_TRACE(std::string(placement.name) + ", at most " + MiB(limit) + " (the unlimited run's peak " + MiB(peak) + ")");
            const WindowRun run = RunWindow("window-" + std::to_string(limit / kMiB), limit, placement.cpus);
            std::printf("window, %s, at most %s: %s%s\n", placement.name, MiB(limit).c_str(), run.process.How().c_str(),
                        run.couldNotStart ? ", could not start" : "");
            for (const auto& [name, step] : run.steps)
                for (const std::string& box : step.boxes) std::printf("  %s: \"%s\"\n", name.c_str(), box.c_str());
            ASSERT_TRUE(run.process.Exited(0) || (run.process.Exited(kJobFailedExitCode) && run.couldNotStart))
                    << run.process.How() << "\n" << run.process.err;
            // Memory that suffices to start suffices under every higher limit: what a start does
            // past the window's making (a load, a drawing) says its shortage in the window.
            EXPECT_FALSE(run.couldNotStart && startedBelow) << "the window started under a lower limit";
            startedBelow = startedBelow || !run.couldNotStart;
            bool saidShort = run.couldNotStart;
            for (const auto& [name, expected] : whole.steps) {
                if (saidShort) break;
                const auto it = run.steps.find(name);
                ASSERT_NE(it, run.steps.end()) << name << " was not reached";
                const WindowStep& step = it->second;
                // Once memory ran short, what the window shows is no longer the unlimited run's.
                saidShort = step.SaysMemoryIsShort();
                if (saidShort) break;
                EXPECT_TRUE(step.boxes.empty()) << name << ": " << step.boxes.front();
                EXPECT_EQ(step.results, expected.results) << name << ": the window shows other results and does not say why";
            }
            if (rung.mustFail) {
                EXPECT_TRUE(saidShort) << "the profile was read where it cannot be";
            }
            if (rung.mustSucceed) {
                EXPECT_FALSE(saidShort) << "everything fits here";
            }
        }
    }
}

} // namespace
} // namespace rg
