// Every stage of the standard pass of the all-parameter job on the 750,000-point SDF profile, one
// benchmark each, so that a regression shows where it lies: load, form, λs filter, each mean-line
// filter, spectrum, bearing curves, each parameter family, the bearing-ratio and Htp tables, and
// each file written. The document is warm (one full run before), as in the later passes of a job.
// "peak_extra_MiB" is how far the resident memory rose above its level before the stage.
#include "bench/support/JobFixtures.h"
#include "bench/support/ProcessUsage.h"

#include "analysis/document/DocumentWorkspace.h"
#include "analysis/document/PipelineStages.h"
#include "analysis/document/RugolithDoc.h"
#include "output/DocumentWiring.h"
#include "output/JobFiles.h"
#include "output/JobNames.h"
#include "output/JobSettings.h"
#include "output/ini/IniFile.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>
#include <unistd.h>
#include <vector>

namespace {

// Reads the VmRSS line of /proc/self/status, which is given in kB, and returns it in MiB. For
// example, "VmRSS:   102400 kB" becomes 100.0, because atof stops at " kB". If no such line is
// found, it returns 0.
double ResidentMiB() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0) return std::atof(line.c_str() + 6) / 1024.0;
    return 0.0;
}

// Shared setup for every stage benchmark: the profile file, the job settings and a document that
// has loaded the profile.
struct PassZero {
    std::filesystem::path folder;
    // Members are destroyed in reverse order, so the importer state declared here outlives the
    // document that is wired to it.
    std::shared_ptr<rg::ImporterState> importers = rg::MakeImporterState();
    rg::CRugolithDoc doc;

    PassZero() {
        folder = std::filesystem::temp_directory_path() / ("rg_bench_stages_" + std::to_string(::getpid()));
        // The "out" subfolder is where BM_WriteFile writes its files.
        std::filesystem::create_directories(folder / "out");
        rg::fixtures::WriteSdfProfile(folder / "Profile750k.sdf", rg::fixtures::MakeJobProfile(),
                                      rg::fixtures::kJobSpacingUM);
        rg::WriteFileAtomically(folder / "All.ini", rg::fixtures::AllParameterJobSettings());
        rg::ConnectDocumentServices(doc, *importers);
        rg::CIniFile file((folder / "All.ini").string());
        rg::ReadJobSettings(doc, file, rg::kJobPassStandard);
        // The standard pass selects only primary and roughness names; the stage benchmarks select
        // every catalogue row, so that each family can be measured on the profile it belongs to.
        doc.WorkingParameterCount = 0;
        // The working count is reset first, so each catalogue row overwrites what ReadJobSettings
        // stored. The list then holds exactly ParameterCount selected rows.
        for (int i = 0; i < doc.ParameterCount; ++i) {
            doc.StoreWorkingParameter(doc.WorkingParameterCount, doc.Parameters[i]);
            doc.WorkingParameters[doc.WorkingParameterCount++].Selected = true;
        }
        doc.CommandLineMode = true;
        // BM_WriteFile takes its file extension from here.
        doc.JobOutputExtension = "Bh";
        doc.LoadFile((folder / "Profile750k.sdf").string(), false);
    }
    // The error_code overload means that a failed removal at exit reports through ec instead of
    // throwing from the destructor.
    ~PassZero() {
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
    }
};

// A function-local static: it is built when the first stage benchmark calls it and destroyed at
// exit, which removes the folder.
PassZero& Pass() {
    static PassZero pass;
    return pass;
}

// Runs the stage once per iteration and reports the points and the memory it added at its peak.
template <class Stage>
void Measure(benchmark::State& state, Stage&& stage) {
    rg::CRugolithDoc& d = Pass().doc;
    // If the profile did not load, every stage is skipped rather than timed on an empty document.
    if (!d.DataLoaded) {
        state.SkipWithError("profile not loaded");
        return;
    }
    double extra = 0.0;
    for (auto _ : state) {
        // The peak is reset before each iteration. extra keeps the largest rise over any one
        // iteration; for example, a resident size of 300 MiB before and a peak of 345 MiB give 45.
        rg::bench::ResetPeakResident();
        const double before = ResidentMiB();
        stage(d);
        extra = std::max(extra, rg::bench::PeakResidentMiB() - before);
    }
    state.counters["points"] = d.PointCount;
    state.counters["peak_extra_MiB"] = extra;
}

void BM_Load(benchmark::State& state) {
    Measure(state, [](rg::CRugolithDoc& d) {
        std::string fileName = "Profile750k.sdf", identification, date;
        double spacing = 0.0, tip = -1.0;
        int count = 0;
        bool tipApplied = false;
        // Static, so the full-size buffer is allocated on the first call only.
        static std::vector<double> raw(rg::kMaxProfilePoints);
        const rg::ProfileLoadRequest request{(Pass().folder / "Profile750k.sdf").string(),
                                             &fileName, raw.data(), &spacing, &count, &identification, &date,
                                             rg::kMaxProfilePoints, &tip, &tipApplied, false, -1};
        // The call goes through the loader that ConnectDocumentServices wired into the document,
        // chosen by the file's extension.
        benchmark::DoNotOptimize(d.services.loadProfileByExtension(request));
    });
}

void BM_Form(benchmark::State& state) {
    Measure(state, [](rg::CRugolithDoc& d) { benchmark::DoNotOptimize(rg::pipeline::RemoveSelectedForm(d, 0)); });
}

void BM_LambdaS(benchmark::State& state) {
    Measure(state, [](rg::CRugolithDoc& d) {
        int first = 0, last = 0, count = 0;
        // The filter reads the form-removed profile from EvalFirst and writes the primary profile
        // over the same EvalCount points, so every iteration does identical work.
        benchmark::DoNotOptimize(rg::pipeline::ApplyLsSplineFilter(
                d.FormRemovedProfile + d.EvalFirst, d.PrimaryProfile + d.EvalFirst, d.WorkingSpacingUM, d.EvalCount,
                d.LsCutoffMM, 0.625242, first, last, count, &d.Workspace().kernels));
    });
}

// Gaussian, spline, two-pass and robust mean lines of the primary profile into a scratch array.
void BM_MeanLine(benchmark::State& state) {
    // The mean line goes into this scratch array, so the document's own filtered profiles are not
    // overwritten.
    static std::vector<double> line(rg::kMaxProfilePoints);
    // The type comes from DenseRange(0, 3) at registration.
    const int type = static_cast<int>(state.range(0));
    Measure(state, [type](rg::CRugolithDoc& d) {
        int first = 0, last = 0, count = 0;
        benchmark::DoNotOptimize(rg::pipeline::ApplyMeanLineFilter(
                d.GetHost(), type, d.SplineTension, d.PrimaryProfile + d.PrimaryFirst,
                line.data(), d.WorkingSpacingUM, d.PrimaryCount, d.LcCutoffMM, first, last, count,
                &d.Workspace().kernels));
    });
}

void BM_FilterProfiles(benchmark::State& state) {
    Measure(state, [](rg::CRugolithDoc& d) { benchmark::DoNotOptimize(d.FilterProfiles()); });
}

void BM_Spectrum(benchmark::State& state) {
    Measure(state, [](rg::CRugolithDoc& d) { d.ComputeSpectrum(); });
}

void BM_BearingCurves(benchmark::State& state) {
    Measure(state, [](rg::CRugolithDoc& d) { d.ComputeRxq(); });
}

void BM_BearingRatioAndHtpTables(benchmark::State& state) {
    Measure(state, [](rg::CRugolithDoc& d) { d.ComputeBearingRatioTables(); });
}

// A label together with the catalogue names whose rows are selected while the family is measured.
struct Family {
    const char* name;
    std::vector<std::string_view> parameters;
};

const std::vector<Family>& Families() {
    static const std::vector<Family> families = {
        {"heights", {"Pt", "Pa", "Pq", "Psk", "Pku", "Pp", "Pv", "Wt", "Wa", "Wq", "Wp", "Wv", "Wtc", "Ra", "Rt",
                     "Rp", "Rv", "Rq", "Rsk", "Rku"}},
        {"moments", {"Pm0", "Pm2", "Pm4", "Rm0", "Rm2", "Rm4"}},
        {"counts", {"Phsc", "Pvc", "Rhsc", "Rvc", "Ppc", "Wpc", "Rpc"}},
        {"end_peaks", {"Wpl", "Wpr"}},
        {"twi", {"Rtwi"}},
        {"sampling_lengths", {"RzDIN", "Rzi", "R3z", "RzJIS", "Rpm", "Rpm/3z", "Rvm", "Rmax", "Ry", "Rz1max"}},
        {"elements", {"Psm", "Wsm", "Rsm", "Wc", "Rc"}},
        {"peak_spacing", {"Ps", "Ws", "Rs"}},
        {"slopes", {"Wdq", "Rdq", "Rdmd", "Rdmn", "Rdsk"}},
        {"correlation_length", {"Rcl"}},
        {"dominant_wavelength", {"Pdsm"}},
        {"sweeps", {"Ra1", "Ra1l", "Ra7", "Ra7l", "Rpm7", "Rpm7l"}},
        {"waviness_windows", {"Wseg", "Wsegl", "Wlslp", "Wlslpl", "Weslp", "Weslpl"}},
        {"voids", {"Wvoid", "Wvdd", "Wvddl", "Wvdc", "Wvdas", "Wvdmp", "Wvdm", "Wvda"}},
        {"convexities", {"Wcvx", "Wcvxm", "Wcvxl"}},
        {"rk", {"Rk", "Rpk", "Rpk*", "Rpk+k", "Rpk/k", "Rk+vk", "Rvk/k", "Rvk", "Rvk*", "Rmr1", "Rmr2", "Rvo"}},
        {"probability", {"Rpq", "Rvq", "Rmq"}},
        {"motif", {"R", "Rx", "AR", "Wte", "W", "Wx", "AW"}},
    };
    return families;
}

void BM_ParameterFamily(benchmark::State& state) {
    const Family& family = Families()[static_cast<std::size_t>(state.range(0))];
    state.SetLabel(family.name);
    rg::CRugolithDoc& d = Pass().doc;
    // Each row's selection is saved, so that after this benchmark the document again has the
    // every-row selection that the other stages rely on.
    std::vector<bool> saved(d.WorkingParameterCount);
    int selected = 0;
    for (int i = 0; i < d.WorkingParameterCount; ++i) {
        saved[i] = d.WorkingParameters[i].Selected;
        bool in = false;
        // A name with no matching row selects nothing. "rows" counts only the names that matched.
        for (std::string_view n : family.parameters) in = in || d.WorkingParameters[i].Name == n;
        d.WorkingParameters[i].Selected = in;
        selected += in ? 1 : 0;
    }
    Measure(state, [](rg::CRugolithDoc& doc) {
        // These flags are cleared on every iteration, so that results from the previous iteration
        // are not taken as still valid.
        doc.RxqValid = false;
        doc.OpeningEnvelopeValid = doc.ClosingEnvelopeValid = false;
        doc.ComputeSelectedParameters();
    });
    // Restores the selection saved above.
    for (int i = 0; i < d.WorkingParameterCount; ++i) d.WorkingParameters[i].Selected = saved[i];
    state.counters["rows"] = selected;
}

void BM_RunAnalysis(benchmark::State& state) {
    Measure(state, [](rg::CRugolithDoc& d) { d.RunAnalysis(); });
}

// Profile files of the standard, waviness and motif passes, and the results file.
void BM_WriteFile(benchmark::State& state) {
    const int which = static_cast<int>(state.range(0));
    // The label is indexed by the DenseRange(0, 4) argument. Index 4 falls to the default case,
    // which writes the results file.
    static const char* const kNames[] = {"PRIMARY.", "ROUGHNESS.", "WAVINESS.", "MOTIF_R.", "RESULTS."};
    state.SetLabel(kNames[which]);
    const std::filesystem::path out = Pass().folder / "out";
    Measure(state, [which, &out](rg::CRugolithDoc& d) {
        const std::string& ext = d.JobOutputExtension;
        switch (which) {
        case 0:
            rg::WriteProfileText(out, "PRIMARY.", ext, d.PrimaryProfile + d.PrimaryFirst, d.PrimaryCount,
                                 d.FileSpacingUM, d.PrimaryFirst);
            break;
        case 1:
            rg::WriteProfileText(out, "ROUGHNESS.", ext, d.RoughnessProfile + d.RoughnessFirst, d.RoughnessCount,
                                 d.FileSpacingUM, d.RoughnessFirst);
            break;
        case 2:
            // The waviness profile is written over the roughness profile's first index and count.
            rg::WriteProfileText(out, "WAVINESS.", ext, d.WavinessProfile + d.RoughnessFirst, d.RoughnessCount,
                                 d.FileSpacingUM, d.RoughnessFirst);
            break;
        case 3:
            rg::WriteProfileTextXY(out, "MOTIF_R.", ext, d.RoughnessMotifX, d.RoughnessMotifZ, d.RoughnessMotifCount);
            break;
        default: rg::WriteResultsFile(d, out); break;
        }
    });
}

// Registers one argument per entry of Families(), so adding a family adds a benchmark.
void FamilyArguments(benchmark::internal::Benchmark* b) {
    for (int i = 0; i < static_cast<int>(Families().size()); ++i) b->Arg(i);
}

} // namespace

BENCHMARK(BM_Load)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Form)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LambdaS)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MeanLine)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FilterProfiles)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Spectrum)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BearingCurves)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ParameterFamily)->Apply(FamilyArguments)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BearingRatioAndHtpTables)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WriteFile)->DenseRange(0, 4)->Unit(benchmark::kMillisecond);
// The full analysis is fixed at three iterations.
BENCHMARK(BM_RunAnalysis)->Unit(benchmark::kMillisecond)->Iterations(3);
