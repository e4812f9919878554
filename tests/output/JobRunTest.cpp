// Whole jobs on a document: the four passes with their profile files, results, status and
// event-log lines, and every way a job can fail.
#include "JobDocumentFixture.h"
#include "tests/importers/InstrumentFixtures.h"

#include "analysis/document/RugolithDoc.h"
#include "output/DocumentWiring.h"
#include "output/JobDriver.h"
#include "output/JobFiles.h"
#include "output/JobRunner.h"
#include "platform/core/ScriptedHost.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cmath>
#include <map>

namespace rg {
namespace {

using namespace rg::test;

// Settings for a full job with three sections, [Parameters], [Hybrid_2] and [Options], matching "3
// sections found in INI." in the log check. Rfoo is a name the job does not know, so it must show
// up as the "Parameter not implemented" warning.
const char* const kJobIni =
    "[Parameters]\n"
    "Ra_Checked=1\nRa_Max=1.0\n"
    "Rq_Checked=1\nRq_Max=0.5\n"
    "Rz_Checked=1\n"
    "Rzi_Checked=1\n"
    "Pt_Checked=1\nPt_Max=30\nPt_Min=5\n"
    "Rfoo_Checked=1\n"
    "Wa_Checked=1\nWa_Max=2.0\n"
    "Wt_Checked=1\n"
    "Rk_Checked=1\nRk_Max=0.1\n"
    "Rpk_Checked=1\n"
    "Mr1_Checked=1\n"
    "CV_Checked=1\n"
    "R_Checked=1\nAR_Checked=1\nW_Checked=1\n"
    "RoughCutOffLength=2\nRoughBandWidthRatio=2\nRoughFilter=0\n"
    "WavCutOffLength=2\nWavFilter=0\n"
    "RKCutOffLength=2\nRKBandWidthRatio=2\n"
    "ABLength=1\n"
    "MaxHybrids=3\n"
    "[Hybrid_2]\n"
    "Hybrid_1_Label=0\nHybrid_1_Type=2\nHybrid_1_Mode=0\nHybrid_1_Val1=-0.5\nHybrid_1_Min=10\nHybrid_1_Max=90\n"
    "Hybrid_2_Label=1\nHybrid_2_Type=1\nHybrid_2_Val1=5\nHybrid_2_Val2=95\nHybrid_2_Min=0\nHybrid_2_Max=10\n"
    "Hybrid_3_Label=0\nHybrid_3_Type=1\nHybrid_3_Mode=2\nHybrid_3_Val1=1.0\nHybrid_3_Val2=2\n"
    "[Options]\n"
    "UseMaxMinLimits=1\nFormOption=1\n";

// Each test gets its own fixture folder named "run", with event logging switched on for auto-loads
// so that the log assertions have lines to find.
struct JobFixture : JobDocumentFixture {
    JobFixture() : JobDocumentFixture("run") { doc.LogEventsWhenAutoLoading = true; }
    // Reads the status file from the shared working folder, not from the output folder; the tests
    // that pass their own caller folder read it there instead.
    std::string Status() const { return ReadText(JobWorkingFolder() / kCommandLineStatusFileName); }
    // True once any file in the output folder starts with "RESULTS."; a missing output folder
    // counts as none, because exists is asked with an error_code.
    bool AnyResultsFile() const {
        std::error_code ec;
        if (!std::filesystem::exists(out, ec)) return false;
        for (const auto& e : std::filesystem::directory_iterator(out))
            if (e.path().filename().string().rfind("RESULTS.", 0) == 0) return true;
        return false;
    }
};

// The entries appear in this order (others may come between them).
void ExpectInOrder(const std::vector<std::string>& entries, const std::vector<std::string>& expected) {
    // at is the index just past the last match, so each expected entry is searched only after the
    // one before it. A repeated entry such as the four "Writing profiles..." lines must therefore
    // match four distinct, increasingly later log entries. ASSERT_NE returns from this function at
    // the first miss, so the entries after it are not checked.
    size_t at = 0;
    for (const std::string& want : expected) {
        auto it = std::find(entries.begin() + static_cast<std::ptrdiff_t>(at), entries.end(), want);
        ASSERT_NE(it, entries.end()) << "missing or out of order: " << want;
        at = static_cast<size_t>(it - entries.begin()) + 1;
    }
}

TEST(JobRun, FourPassesWriteProfilesResultsStatusAndLog) {
    JobFixture f;
    WriteText(f.job, kJobIni);
    WriteTestProfile(f.data);
    WriteCommandLineStatus("stale");
    const size_t logStart = LogSize();

    // Called with the default caller folder and closing step, as the other calls that pass nothing
    // more show.
    EXPECT_TRUE(ProcessCommandLine(f.doc, f.CommandLine()));

    EXPECT_EQ(f.Status(), "File processed.  Results written.");
    EXPECT_TRUE(f.host.messages.empty());
    // The command-line flag must be cleared again once the job ends, whatever the outcome; the
    // failure tests check the same.
    EXPECT_FALSE(f.doc.CommandLineMode);
    EXPECT_EQ(f.doc.JobOutputExtension, "S7");

    // Each profile file has a title line, a "NumPoints=n" line and a units line, followed by one
    // line per point, so it holds n + 3 lines in all.
    for (const char* name : {"PRIMARY.S7", "ROUGHNESS.S7", "WAVINESS.S7", "ROUGHNESS_RK.S7", "PRIMARY_MOTIF.S7"}) {
        const auto lines = SplitLines(ReadText(f.out / name));
        ASSERT_GE(lines.size(), 4u) << name;
        EXPECT_EQ(lines[0], "Ventalon Surface") << name;
        EXPECT_EQ(lines[2], "mm mm") << name;
        int n = 0;
        ASSERT_EQ(std::sscanf(lines[1].c_str(), "NumPoints=%d", &n), 1) << name;
        EXPECT_EQ(static_cast<int>(lines.size()), n + 3) << name;
    }
    // The last pass is the motif pass: its primary file starts at the primary's first point.
    const auto motifPrimary = SplitLines(ReadText(f.out / "PRIMARY_MOTIF.S7"));
    // The x of the first point is the index PrimaryFirst times the spacing in micrometres, divided
    // by 1000 to give millimetres. Only the text before the first space is compared, printed with
    // six decimals as the file has it.
    EXPECT_EQ(motifPrimary[3].substr(0, motifPrimary[3].find(' ')),
              FormatC("%.6lf", f.doc.PrimaryFirst * f.doc.FileSpacingUM / 1000.0));
    // The motif files are written exactly when the matching motif result is valid, so both
    // existing and absent files are accepted here.
    EXPECT_EQ(std::filesystem::exists(f.out / "MOTIF_R.S7"), f.doc.RoughnessMotifValid);
    EXPECT_EQ(std::filesystem::exists(f.out / "MOTIF_W.S7"), f.doc.WavinessMotifValid);

    const auto results = SplitLines(ReadText(f.out / "RESULTS.S7"));
    ASSERT_FALSE(results.empty());
    int d = 0, m = 0, y = 0, hh = 0, mm = 0, ss = 0;
    // The first results line is a day/month/year hour:minute:second stamp, which changes on every
    // run, so only its shape is checked and it is left out of the golden comparison.
    EXPECT_EQ(std::sscanf(results[0].c_str(), "%d/%d/%d %d:%d:%d", &d, &m, &y, &hh, &mm, &ss), 6) << results[0];
    const auto golden = SplitLines(ReadText(std::filesystem::path(RUGOLITH_TEST_DATA) / "output" / "JobResults.golden"));
    const std::vector<std::string> body(results.begin() + 1, results.end());
    EXPECT_EQ(body, golden);
    // On a difference the actual lines are kept in the build folder for review.
    if (body != golden) WriteText(std::filesystem::path(RUGOLITH_BUILD_DIR) / "JobResults.actual", ReadText(f.out / "RESULTS.S7"));
    // These settings must give at least one pass, one fail and one undecided verdict somewhere in
    // the results.
    for (const char* verdict : {"Result = PASS", "Result = FAIL", "Result = ?"})
        EXPECT_NE(std::find(body.begin(), body.end(), verdict), body.end()) << verdict;

    // The logged counts per pass (STD 5, W 2, RK 4, MOTIF 3) come from these settings. Each
    // "Writing profiles..." line must sit after the count line of its own pass.
    ExpectInOrder(LogEntriesAfter(logStart),
                  {"Command line arguments:", "0: " + f.job.string(), "2: " + f.data.string(), "4: " + f.out.string(),
                   "INI detected in command line. Reading settings...", "3 sections found in INI.",
                   "Section 0: Parameters...", "Section 1: Hybrid_2...", "Section 2: Options...",
                   "WARNING:  'Rfoo' - Parameter not implemented.", "STD: 5 parameters detected",
                   "Settings successfully read from command line.", "OutputFolder: " + f.out.string(),
                   "Opening DataFile: " + f.data.string() + "...", "OutputExtension: S7", "Data loaded",
                   "Writing profiles...", "W: 2 parameters detected", "Writing profiles...",
                   "RK: 4 parameters detected", "Writing profiles...", "MOTIF: 3 parameters detected",
                   "Writing profiles...", "Writing results...", "Output written..."});
}

TEST(JobRun, PassWithoutRequestsIsSkippedAndTheNextOneLoads) {
    JobFixture f;
    // Only a waviness parameter is asked for, so the primary pass has nothing to do and writes no
    // PRIMARY file, while the waviness pass still loads and writes its own.
    WriteText(f.job, "[Parameters]\nWa_Checked=1\nWavCutOffLength=2\n");
    WriteTestProfile(f.data, 3000);
    EXPECT_TRUE(ProcessCommandLine(f.doc, f.CommandLine()));
    EXPECT_FALSE(std::filesystem::exists(f.out / "PRIMARY.S7"));
    EXPECT_TRUE(std::filesystem::exists(f.out / "WAVINESS.S7"));
    const auto results = SplitLines(ReadText(f.out / "RESULTS.S7"));
    // Five lines: the stamp, the pass header, the filter line, the verdict and the one Wa value.
    ASSERT_EQ(results.size(), 5u);
    EXPECT_EQ(results[1], "WAVINESS :");
    EXPECT_EQ(results[2], "GAUSSIAN/ 0.8000 -    mm");
    EXPECT_EQ(results[3], "Result = ?");
    EXPECT_EQ(results[4].rfind("Wa = ", 0), 0u) << results[4];
}

// A job whose document goes away with it skips the closing analysis and writes the same files;
// the one that keeps its document refreshes it and its views, bearing curves and spectrum
// included, which the passes themselves leave out.
TEST(JobRun, ClosingAnalysisOnlyForADocumentThatStays) {
    // Index 0 holds the files written when the document stays, and index 1 those written when it
    // goes, keyed by file name.
    std::map<std::string, std::string> filesOf[2];
    for (const AfterJob after : {AfterJob::AnalyseForViews, AfterJob::Nothing}) {
        JobFixture f;
        WriteText(f.job, "[Parameters]\nRa_Checked=1\nRq_Checked=1\nRoughCutOffLength=2\n");
        WriteTestProfile(f.data, 3000);
        ASSERT_TRUE(ProcessCommandLine(f.doc, f.CommandLine(), {}, after));
        const bool stays = after == AfterJob::AnalyseForViews;
        // Views are updated only for a document that stays; a job that discards its document does
        // no closing analysis at all.
        EXPECT_EQ(f.host.viewUpdates > 0, stays);
        EXPECT_EQ(f.doc.RoughnessBearingValid, stays);
        EXPECT_EQ(f.doc.PrimaryBearingValid, stays);
        EXPECT_EQ(f.doc.SpectrumValid, stays);
        if (stays) {
            // Built anew after the passes gave their memory back: the heights sorted descending.
            const double* r = f.doc.RoughnessProfile + f.doc.RoughnessFirst;
            ASSERT_EQ(f.doc.RoughnessBearingCount, f.doc.RoughnessCount);
            EXPECT_EQ(f.doc.RoughnessBearingCurveHeights[0], *std::max_element(r, r + f.doc.RoughnessCount));
            EXPECT_EQ(f.doc.RoughnessBearingCurveHeights[f.doc.RoughnessCount - 1],
                      *std::min_element(r, r + f.doc.RoughnessCount));
        }
        EXPECT_FALSE(f.doc.CommandLineMode);
        for (const auto& e : std::filesystem::directory_iterator(f.out)) {
            std::string text = ReadText(e.path());
            // The text up to the first newline, that is the date stamp, is dropped; the newline
            // itself stays, so both runs compare equal.
            if (e.path().filename().string().rfind("RESULTS.", 0) == 0) text.erase(0, text.find('\n'));  // the date
            filesOf[stays ? 0 : 1][e.path().filename().string()] = text;
        }
    }
    // Exactly three files come out of this job, and the closing analysis must not add, drop or
    // change any of them.
    EXPECT_EQ(filesOf[0].size(), 3u);
    EXPECT_EQ(filesOf[0], filesOf[1]);
}

// The verdict is told once, as soon as the status is final: the closing analysis for the views
// (here its spectrum) and their update come after it.
TEST(JobRun, TheVerdictIsToldOnceBeforeTheClosingAnalysis) {
    JobFixture f;
    WriteText(f.job, "[Parameters]\nRa_Checked=1\nRoughCutOffLength=2\n");
    WriteTestProfile(f.data, 3000);
    std::vector<JobVerdict> told;
    // The verdict callback runs while the job is still going. Inside it, the status file must
    // already be final and the results written, but the spectrum must not yet be valid and no view
    // updated. This proves the verdict comes before the closing analysis.
    EXPECT_TRUE(ProcessCommandLine(f.doc, f.CommandLine(), {}, AfterJob::AnalyseForViews, [&](const JobVerdict& verdict) {
        told.push_back(verdict);
        EXPECT_EQ(f.Status(), verdict.status);
        EXPECT_TRUE(std::filesystem::exists(f.out / "RESULTS.S7"));
        EXPECT_FALSE(f.doc.SpectrumValid);
        EXPECT_EQ(f.host.viewUpdates, 0);
    }));
    // Told once only, even though the closing analysis and the view updates follow it.
    ASSERT_EQ(told.size(), 1u);
    EXPECT_TRUE(told[0].succeeded);
    EXPECT_EQ(told[0].status, kStatusResultsWritten);
    EXPECT_TRUE(f.doc.SpectrumValid);
    EXPECT_GT(f.host.viewUpdates, 0);
}

// A status that cannot be written: the caller, who finds no status file, is told the cause.
TEST(JobRun, AStatusThatCannotBeWrittenIsToldWithItsCause) {
    JobFixture f;
    WriteText(f.job, "[Parameters]\nRa_Checked=1\n");
    WriteTestProfile(f.data, 3000);
    const std::filesystem::path caller = f.folder / "caller";
    // A folder placed at the status file's name inside the caller folder makes writing the status
    // fail, while the job's outputs can still be written.
    std::filesystem::create_directories(caller / kCommandLineStatusFileName);
    std::vector<JobVerdict> told;
    // The call returns false although RESULTS.S7 exists, because a status the caller cannot read
    // counts as a failed job.
    EXPECT_FALSE(ProcessCommandLine(f.doc, f.CommandLine(), caller, AfterJob::Nothing,
                                    [&](const JobVerdict& verdict) { told.push_back(verdict); }));
    EXPECT_TRUE(std::filesystem::exists(f.out / "RESULTS.S7"));
    ASSERT_EQ(told.size(), 1u);
    EXPECT_FALSE(told[0].succeeded);
    // The verdict starts with the path that failed followed by ": ", and the system's reason comes
    // after it; only that prefix is fixed.
    const std::string cause = "ERROR: Could not write " + (caller / kCommandLineStatusFileName).string() + ": ";
    EXPECT_EQ(told[0].status.rfind(cause, 0), 0u) << told[0].status;
}

// A file of several profiles needs the pick nobody can answer in a job: the first one is taken,
// and the log says which.
TEST(JobRun, MultiProfileFileTakesItsFirstProfileAndLogsIt) {
    JobFixture f;
    WriteText(f.job, "[Parameters]\nRa_Checked=1\n");
    f.data = f.folder / "bores.dir";
    // An index file listing two data sets, each with its own folder D001 and D002 holding a header
    // and a .p sample file.
    WriteText(f.data, DirIndex({"Bore 1", "Bore 2"}));
    for (const char* folder : {"D001", "D002"}) {
        std::filesystem::create_directories(f.folder / folder);
        ByteImage samples;
        for (int i = 0; i < 3000; ++i)
            samples.Append(static_cast<int16_t>(1000.0 * std::sin(i * 0.05) + (folder[3] == '2' ? 500 : 0)));
        WriteText(f.folder / folder / "datafpc", DataFpc(1, 0.002f, 1.0f, 0.001f, 3000));
        WriteText(f.folder / folder / "datafpc.p", samples.bytes());
    }
    const size_t logStart = LogSize();
    EXPECT_TRUE(ProcessCommandLine(f.doc, f.CommandLine()));
    EXPECT_EQ(f.Status(), "File processed.  Results written.");
    EXPECT_TRUE(f.host.messages.empty());
    // No choice may be put to the host: in a job the first data set is taken without asking.
    EXPECT_TRUE(f.host.choices.empty());
    EXPECT_EQ(f.doc.Identification, "Bore 1");
    ExpectInOrder(LogEntriesAfter(logStart),
                  {"Opening DataFile: " + f.data.string() + "...",
                   "Unattended load: the first data set of the index was taken (Bore 1).", "Data loaded"});
}

// One way a job can be refused, together with the status and the log lines it must leave.
struct FailureCase {
    const char* name;
    int pieces;            // 5: a full command line; fewer: cut
    // The extension of this name decides whether the file counts as settings; "Job.INI" in the
    // table shows that upper case is also accepted.
    const char* jobName;
    const char* jobText;
    // False writes a file that is not a profile in place of the data.
    bool goodData;
    const char* status;
    // Must appear in the log in this order, with other lines allowed between them.
    std::vector<std::string> logLines;
};

TEST(JobRun, FailuresLeaveNoResultsAndSayWhy) {
    // In the "wrong first section" case there is a [Parameters] section, but it comes second, and
    // that alone makes the settings unreadable.
    const std::vector<FailureCase> cases = {
        {"too few", 3, "Job.ini", "[Parameters]\nRa_Checked=1\n", true, kStatusNotEnoughArguments,
         {"Command line arguments:", "Not enough command line arguements"}},
        {"not an ini", 5, "Job.txt", "[Parameters]\nRa_Checked=1\n", true, kStatusNotAnIni,
         {"First command line argument was not an INI."}},
        {"no sections", 5, "Job.ini", "; nothing here\n", true, kStatusNoSections,
         {"INI detected in command line. Reading settings...", "0 sections found in INI."}},
        {"wrong first section", 5, "Job.INI", "[Options]\nFormOption=0\n[Parameters]\nRa_Checked=1\n", true,
         "ERROR: Could not read INI settings",
         {"2 sections found in INI.", "Section 0: Options...", "Could not read settings from command line."}},
        {"data does not load", 5, "Job.ini", "[Parameters]\nRa_Checked=1\n", false, "ERROR: Could not process data set.",
         {"Settings successfully read from command line.", "Could not load data", "ERROR: Cannot process data file"}},
    };
    for (const FailureCase& c : cases) {
        SCOPED_TRACE(c.name);
        JobFixture f;
        f.job = f.folder / c.jobName;
        WriteText(f.job, c.jobText);
        if (c.goodData) WriteTestProfile(f.data, 2000);
        else WriteText(f.data, "not a profile\n");
        // A results file of an earlier job under this job's name must not pass for this one's.
        std::filesystem::create_directories(f.out);
        // A stale results file and a success status from an earlier job, so that each failure has
        // to replace the status and remove the results itself.
        WriteText(f.out / "RESULTS.S7", "old\n");
        WriteCommandLineStatus(kStatusResultsWritten);
        const size_t logStart = LogSize();

        std::string line = f.CommandLine();
        // A cut line holds only the quoted job and data paths, with no output folder.
        if (c.pieces < 5) line = "\"" + f.job.string() + "\" \"" + f.data.string() + "\"";
        std::vector<JobVerdict> told;
        EXPECT_FALSE(ProcessCommandLine(f.doc, line, {}, AfterJob::AnalyseForViews,
                                        [&](const JobVerdict& verdict) { told.push_back(verdict); }));

        EXPECT_EQ(f.Status(), c.status);
        // Every failure, like every success, tells its verdict exactly once.
        ASSERT_EQ(told.size(), 1u);
        EXPECT_FALSE(told[0].succeeded);
        EXPECT_EQ(told[0].status, c.status);
        EXPECT_TRUE(f.host.messages.empty());
        EXPECT_FALSE(f.doc.CommandLineMode);
        // Only a line without an output folder leaves it; every other job removes it first.
        EXPECT_EQ(std::filesystem::exists(f.out / "RESULTS.S7"), c.pieces < 5);
        ExpectInOrder(LogEntriesAfter(logStart), c.logLines);
    }
}

// No file an earlier job wrote under this job's names stands in its output folder afterwards,
// whatever the job does: a job refused for its settings or data file, and a job that writes fewer
// files than the earlier one. The caller could not tell such a file from its job's own. Other
// files stay, and each failure's cause comes with its verdict.
TEST(JobRun, NoEarlierJobsFileStandsUnderThisJobsNames) {
    // Each case plants an earlier job's outputs and checks that none of them survives unchanged.
    struct Case {
        const char* name;
        const char* jobName;
        // Where jobText is null the settings file is never written, so the job names a file that
        // does not exist.
        const char* jobText;  // nullptr: no file
        bool goodData;
        // The empty cause marks the one case that succeeds; a non-empty cause only has to appear
        // somewhere within the verdict's cause.
        const char* cause;    // "": the job succeeds
    };
    const std::vector<Case> cases = {
        {"wrong first section", "Job.ini", "[Options]\nFormOption=0\n", true,
         ": its first section is [Options], not [Parameters]."},
        {"empty", "Job.ini", "", true, ": the file has no section."},
        {"missing", "Job.ini", nullptr, true, ": there is no such file."},
        {"not an ini", "Job.txt", "[Parameters]\nRa_Checked=1\n", true, ": a job settings file has the extension .ini"},
        {"data does not load", "Job.ini", "[Parameters]\nRa_Checked=1\n", false, "the data file was not read: "},
        {"fewer passes", "Job.ini", "[Parameters]\nRa_Checked=1\n", true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        JobFixture f;
        f.job = f.folder / c.jobName;
        if (c.jobText) WriteText(f.job, c.jobText);
        if (c.goodData) WriteTestProfile(f.data, 2000);
        else WriteText(f.data, "not a profile\n");
        std::filesystem::create_directories(f.out);
        // Plants an "earlier" file under every output prefix with this job's extension, along with
        // a notes file that no job writes.
        for (const char* prefix : kJobOutputFilePrefixes) WriteText(f.out / (std::string(prefix) + "S7"), "earlier\n");
        WriteText(f.out / "notes.txt", "keep\n");
        std::vector<JobVerdict> told;
        const bool succeeded = ProcessCommandLine(f.doc, f.CommandLine(), {}, AfterJob::Nothing,
                                                  [&](const JobVerdict& verdict) { told.push_back(verdict); });
        EXPECT_EQ(succeeded, std::string(c.cause).empty());
        for (const char* prefix : kJobOutputFilePrefixes) {
            const std::filesystem::path path = f.out / (std::string(prefix) + "S7");
            std::error_code ec;
            // A file under one of the job's names may exist afterwards only if this job rewrote
            // it.
            if (std::filesystem::exists(path, ec)) {
                EXPECT_NE(ReadText(path), "earlier\n") << path;
            }
        }
        EXPECT_EQ(ReadText(f.out / "notes.txt"), "keep\n");
        ASSERT_EQ(told.size(), 1u);
        if (succeeded) {
            EXPECT_TRUE(told[0].cause.empty()) << told[0].cause;
            EXPECT_TRUE(std::filesystem::exists(f.out / "PRIMARY.S7"));
            // The earlier WAVINESS file must be gone, because this job requests only Ra and so no
            // waviness pass writes one.
            EXPECT_FALSE(std::filesystem::exists(f.out / "WAVINESS.S7")) << "no pass of this job wrote it";
            continue;
        }
        EXPECT_NE(told[0].cause.find(c.cause), std::string::npos) << told[0].cause;
        // Settings failures name the settings file in the cause, and data failures name the data
        // file.
        const std::string named = c.goodData ? f.job.string() : f.data.string();
        EXPECT_NE(told[0].cause.find(named), std::string::npos) << told[0].cause;
    }
}

// The job tells its end just before it writes its final status, so that a record of that end can
// precede the status: with the verdict its caller is then told, once, while the status file still
// says that the job is being processed.
TEST(JobRun, TheEndIsToldJustBeforeTheFinalStatus) {
    for (const bool goodData : {true, false}) {
        SCOPED_TRACE(goodData ? "succeeds" : "fails");
        JobFixture f;
        WriteText(f.job, "[Parameters]\nPt_Checked=1\n");
        if (goodData) WriteTestProfile(f.data, 2000);
        else WriteText(f.data, "not a profile\n");
        // told collects the verdict callback and ending the end callback; statusThen records the
        // status file as it stood when the end was told.
        std::vector<JobVerdict> told, ending;
        std::vector<std::string> statusThen;
        EXPECT_EQ(ProcessCommandLine(f.doc, f.CommandLine(), {}, AfterJob::Nothing,
                                     [&](const JobVerdict& verdict) { told.push_back(verdict); },
                                     [&](const JobVerdict& verdict) {
                                         ending.push_back(verdict);
                                         statusThen.push_back(f.Status());
                                     }),
                  goodData);
        ASSERT_EQ(ending.size(), 1u);
        ASSERT_EQ(told.size(), 1u);
        // When the end is told, the status file still says the job is being processed; only
        // afterwards is it replaced by the final status.
        EXPECT_EQ(statusThen[0], kStatusProcessingIni);
        EXPECT_EQ(ending[0].succeeded, goodData);
        EXPECT_EQ(ending[0].status, told[0].status);
        EXPECT_EQ(ending[0].cause, told[0].cause);
        // The final status written equals the status in both callbacks, for success and failure
        // alike.
        EXPECT_EQ(f.Status(), told[0].status);
    }
}

// The job's own settings and data files are its inputs even where they bear one of its output
// names: they are not removed as an earlier job's files.
TEST(JobRun, TheJobsOwnFilesAreNeverTakenForEarlierOutputs) {
    JobFixture f;
    std::filesystem::create_directories(f.out);
    // The inputs sit in the output folder under output names: PRIMARY.PY with the outputs' own
    // extension, and RESULTS.ini under the results prefix.
    f.data = f.out / "PRIMARY.PY";  // "PRIMARY": the outputs end in ".PY"
    WriteTestProfile(f.data, 2000);
    f.job = f.out / "RESULTS.ini";
    // The settings file's first section is [Options], so the job is refused for its settings, yet
    // it still clears earlier outputs first.
    WriteText(f.job, "[Options]\nFormOption=0\n");
    WriteText(f.out / "RESULTS.PY", "earlier\n");
    EXPECT_FALSE(ProcessCommandLine(f.doc, f.CommandLine()));
    EXPECT_EQ(f.Status(), kStatusCouldNotReadIni);
    EXPECT_TRUE(std::filesystem::exists(f.data));
    EXPECT_TRUE(std::filesystem::exists(f.job));
    // An earlier output under the same name that is not one of the job's inputs is removed even
    // though the job fails.
    EXPECT_FALSE(std::filesystem::exists(f.out / "RESULTS.PY"));
}

// A data file that does not load is named in the event log with the reason, as far as it can be
// told: the system's reason when the file cannot be read, else what the readers made of it.
TEST(JobRun, ADataFileThatDoesNotLoadIsNamedWithTheReason) {
    struct LoadCase {
        const char* name;
        // A null text means no file; "/" makes a folder and "|" a FIFO. Any other text becomes the
        // file's contents.
        const char* text;  // nullptr: no file; "/": a folder
        const char* reason;
    };
    const std::vector<LoadCase> cases = {
        {"Missing.twk", nullptr, "No such file or directory"},
        {"Folder.twk", "/", "it is a folder, not a file."},
        {"Pipe.twk", "|", "it is a pipe (FIFO), not a file."},
        {"Junk.twk", "not a profile\n", "not recognised as a profile or could not be read"},
        {"Notes.xyz", "1 2\n3 4\n", "no profile format has the extension .xyz"},
        {"Other.ini", "[Parameters]\nRa_Checked=1\n", "a settings file is not a profile"},
    };
    for (const LoadCase& c : cases) {
        SCOPED_TRACE(c.name);
        JobFixture f;
        WriteText(f.job, "[Parameters]\nRa_Checked=1\n");
        f.data = f.folder / c.name;
        // The folder and pipe cases each make a special file in place of the data; the failing
        // mkfifo assertion ends that case only.
        if (c.text && std::string(c.text) == "/") std::filesystem::create_directories(f.data);
        else if (c.text && std::string(c.text) == "|") ASSERT_EQ(::mkfifo(f.data.c_str(), 0644), 0);
        else if (c.text) WriteText(f.data, c.text);
        const size_t logStart = LogSize();
        EXPECT_FALSE(ProcessCommandLine(f.doc, f.CommandLine()));
        EXPECT_EQ(f.Status(), kStatusCouldNotProcess);
        // The reason follows the data path and ": " in the error line, between the generic load
        // failure and the processing error.
        ExpectInOrder(LogEntriesAfter(logStart),
                      {"Could not load data", "ERROR: Could not load data file " + f.data.string() + ": " + c.reason,
                       "ERROR: Cannot process data file"});
    }
}

// A job's settings or data file that is no file at all is named for what it is in the verdict,
// not taken for a file without sections or a profile of no layout.
TEST(JobRun, ASpecialFileInPlaceOfTheJobsFilesIsNamedForWhatItIs) {
    struct Case {
        const char* name;
        // Chooses whether the special file replaces the settings file or the data file.
        bool jobFile;   // in place of the settings file, else of the data file
        // The kind code selects which special object is created in place of the file.
        char kind;      // '/' folder, '|' pipe, 'd' a link to a device, 'h' a huge sparse file
        const char* status;
        // Expected to follow the special file's path directly within the verdict's cause.
        std::string cause;
    };
    const std::vector<Case> cases = {
        {"settings: folder", true, '/', kStatusNoSections, ": it is a folder, not a file."},
        {"settings: pipe", true, '|', kStatusNoSections, ": it is a pipe (FIFO), not a file."},
        {"settings: device", true, 'd', kStatusNoSections, ": it is a device, not a file."},
        {"settings: huge", true, 'h', kStatusNoSections,
         ": it holds 8589934592 bytes, more than a settings file can have (at most 67108864 bytes)."},
        {"data: folder", false, '/', kStatusCouldNotProcess, ": it is a folder, not a file."},
        {"data: pipe", false, '|', kStatusCouldNotProcess, ": it is a pipe (FIFO), not a file."},
        {"data: device", false, 'd', kStatusCouldNotProcess, ": it is a device, not a file."},
        {"data: huge", false, 'h', kStatusCouldNotProcess,
         ": it holds 8589934592 bytes, more than any profile file (at most 536870912 bytes)."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        JobFixture f;
        WriteText(f.job, "[Parameters]\nRa_Checked=1\n");
        WriteTestProfile(f.data, 2000);
        // The ordinary file is written and then removed, so the special object can be created
        // under exactly the same name.
        const std::filesystem::path special = c.jobFile ? f.job : f.data;
        std::filesystem::remove(special);
        switch (c.kind) {
        case '/': std::filesystem::create_directory(special); break;
        case '|': ASSERT_EQ(::mkfifo(special.c_str(), 0644), 0); break;
        // A link to /dev/null, so the file the job opens is a device.
        case 'd': std::filesystem::create_symlink("/dev/null", special); break;
        default: {
            // O_EXCL makes creation fail unless the name is free, which holds after the remove
            // above. ftruncate then extends the file to 8 << 30 bytes without writing any data to
            // it.
            const int fd = ::open(special.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
            ASSERT_GE(fd, 0);
            ASSERT_EQ(::ftruncate(fd, off_t{8} << 30), 0);
            ::close(fd);
        }
        }
        JobVerdict told;
        EXPECT_FALSE(ProcessCommandLine(f.doc, f.CommandLine(), {}, AfterJob::Nothing,
                                        [&](const JobVerdict& verdict) { told = verdict; }));
        EXPECT_EQ(told.status, c.status);
        const std::string named = special.string() + c.cause;
        EXPECT_NE(told.cause.find(named), std::string::npos) << told.cause;
        if (!c.jobFile) {
            // For the data file the cause is exactly the fixed prefix followed by the path and its
            // reason, with nothing added.
            EXPECT_EQ(told.cause, "the data file was not read: " + named);
        }
    }
}

TEST(JobRun, NoLogLinesWhileLoggingIsOff) {
    JobFixture f;
    f.doc.LogEventsWhenAutoLoading = false;
    const size_t logStart = LogSize();
    // Two arguments are too few, so the job is refused. With logging off not even "Command line
    // arguments:" may be logged, yet the status is still written.
    EXPECT_FALSE(ProcessCommandLine(f.doc, "\"only\" \"two\""));
    EXPECT_TRUE(LogEntriesAfter(logStart).empty());
    EXPECT_EQ(f.Status(), kStatusNotEnoughArguments);
}

TEST(JobRun, RunnerQuotesArgumentsAndRefusesQuotesInside) {
    // Each argument is wrapped in double quotes and the arguments are joined with single spaces,
    // so an argument with a space stays one piece.
    EXPECT_EQ(QuoteJobArguments({"a b", "c", "d"}), "\"a b\" \"c\" \"d\"");
    JobWorkingFolder();
    // An argument containing a double quote cannot be quoted, so the runner refuses it with code 2
    // and writes its status.
    EXPECT_EQ(RunJobArguments({"job\".ini", "data.twk", "out"}, {}), 2);
    EXPECT_EQ(ReadText(JobWorkingFolder() / kCommandLineStatusFileName), kStatusQuoteInArgument);

    const auto folder = FreshFolder("runner");
    WriteText(folder / "Job.ini", "[Parameters]\nRa_Checked=1\nRa_Max=1\n");
    WriteTestProfile(folder / "Shaft7.twk", 2000);
    // A settings path that does not exist as the second argument still lets the job run and return
    // 0.
    EXPECT_EQ(RunJobArguments({(folder / "Job.ini").string(), (folder / "Shaft7.twk").string(), (folder / "out").string()},
                              folder / "NoSettings.ini"),
              0);
    EXPECT_TRUE(std::filesystem::exists(folder / "out" / "RESULTS.S7"));
    // The same job with a missing data file returns 1, telling a failed job apart from refused
    // arguments, which return 2.
    EXPECT_EQ(RunJobArguments({(folder / "Job.ini").string(), (folder / "missing.twk").string(), (folder / "out").string()},
                              {}),
              1);
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
}

// A job whose caller has gone writes its status only into the file the caller's start left (or,
// where it left none, only where no file stands), and a file that already says it stays as it is.
TEST(JobRun, AStatusForAGoneCallerGoesOnlyWhereTheCallerLeftIt) {
    const auto folder = FreshFolder("left status");
    const auto status = folder / kCommandLineStatusFileName;
    // Where the status file stands when the job writes: the caller's own file, one written by a
    // later start, or none.
    enum class There { TheLeftOne, ALaterOne, None };
    struct Case {
        const char* name;
        There there;
        bool leftNone;        // the caller's start left no file
        bool leftTaken;       // a later start had begun its own when the job was found
        const char* message;
        bool written;
        const char* after;    // what the status file holds then ("": nothing)
    };
    const char* const later = "a later start's status";
    // The rows cover writing into the caller's own file, meeting a later start's file with and
    // without a caller file, finding nothing, and a start already marked as taken.
    for (const Case& c : {
                 Case{"its own file", There::TheLeftOne, false, false, kStatusResultsWritten, true, kStatusResultsWritten},
                 Case{"its own file, saying it", There::TheLeftOne, false, false, kStatusProcessingIni, true,
                      kStatusProcessingIni},
                 Case{"a later file", There::ALaterOne, false, false, kStatusResultsWritten, false, later},
                 Case{"none left, none there", There::None, true, false, kStatusResultsWritten, true, kStatusResultsWritten},
                 Case{"none left, a later one there", There::ALaterOne, true, false, kStatusResultsWritten, false, later},
                 Case{"taken, none there", There::None, false, true, kStatusResultsWritten, false, ""},
         }) {
        SCOPED_TRACE(c.name);
        std::error_code ec;
        std::filesystem::remove(status, ec);
        // Each case begins from a fresh "processing" file, which plays the one the caller's start
        // left.
        ASSERT_TRUE(WriteCommandLineStatus(folder, kStatusProcessingIni));
        // The identity of that file is kept only when the caller left one and no later start had
        // already taken it; otherwise no file is recorded.
        CallerStatusFile left{c.leftTaken, c.leftNone || c.leftTaken ? std::nullopt : RegularFileIdentity(status)};
        // The later write must yield a file of another identity, since the cases with a later file
        // expect nothing to be written.
        if (c.there == There::ALaterOne) ASSERT_TRUE(WriteCommandLineStatus(folder, later));
        if (c.there == There::None) std::filesystem::remove(status);
        const std::optional<FileIdentity> before = RegularFileIdentity(status);
        // The return value tells whether the status went into the file, and the file's text
        // afterwards must match the case.
        EXPECT_EQ(WriteLeftCommandLineStatus(folder, c.message, left), c.written);
        EXPECT_EQ(std::filesystem::exists(status) ? ReadText(status) : std::string(), c.after);
        if (c.written) {
            EXPECT_FALSE(left.taken);
            // After writing, the identity recorded is that of the file now standing, so a later
            // write can find it again.
            EXPECT_EQ(left.file, RegularFileIdentity(status)) << "the file it may write again";
            if (c.there == There::TheLeftOne && std::string(c.message) == kStatusProcessingIni)
                EXPECT_EQ(RegularFileIdentity(status), before) << "a file that says it already is left as it is";
        } else {
            // After refusing, the caller counts as taken and the file that stands is left exactly
            // as it was.
            EXPECT_TRUE(left.taken);
            EXPECT_EQ(RegularFileIdentity(status), before);
        }
    }
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
}

TEST(JobRun, StatusFileReplacesALinkInsteadOfFollowingIt) {
    JobWorkingFolder();
    const auto elsewhere = FreshFolder("victim");
    WriteText(elsewhere / "precious.txt", "keep me");
    const auto status = JobWorkingFolder() / kCommandLineStatusFileName;
    std::error_code ec;
    std::filesystem::remove(status, ec);
    // A link at the status path pointing at a file elsewhere; writing the status must not reach
    // that file.
    std::filesystem::create_symlink(elsewhere / "precious.txt", status);
    WriteCommandLineStatus("Processing INI file...");
    EXPECT_EQ(ReadText(elsewhere / "precious.txt"), "keep me");
    // The link is replaced by a regular file holding the status, and its target is left untouched.
    EXPECT_FALSE(std::filesystem::is_symlink(status));
    EXPECT_EQ(ReadText(status), "Processing INI file...");
    std::filesystem::remove_all(elsewhere, ec);
}

} // namespace
} // namespace rg

namespace rg {
namespace {

TEST(JobRun, BundledExampleJobPassesAndFails) {
    test::JobWorkingFolder();
    const auto out = test::FreshFolder("example");
    const std::filesystem::path examples(RUGOLITH_EXAMPLES);
    // The bundled example job must run to success, returning 0.
    ASSERT_EQ(RunJobArguments({(examples / "ExampleJob.ini").string(), (examples / "Example.twk").string(), out.string()},
                              {}),
              0);
    // The output extension matches the data file's stem in these tests: Example.twk gives Ee,
    // Shaft7.twk S7, data.twk da, and PRIMARY.PY gives PY.
    const auto lines = test::SplitLines(test::ReadText(out / "RESULTS.Ee"));
    // Setting this environment variable prints the example's results for inspection by hand.
    if (std::getenv("RUGOLITH_SHOW_EXAMPLE")) for (const auto& l : lines) std::printf("%s\n", l.c_str());
    // The example must include both a passing and a failing verdict, and a header for each of the
    // five passes.
    for (const char* verdict : {"Result = PASS", "Result = FAIL"})
        EXPECT_NE(std::find(lines.begin(), lines.end(), verdict), lines.end()) << verdict;
    for (const char* header : {"PRIMARY :", "ROUGHNESS :", "WAVINESS :", "RK :", "MOTIF :"})
        EXPECT_NE(std::find(lines.begin(), lines.end(), header), lines.end()) << header;
    std::error_code ec;
    std::filesystem::remove_all(out, ec);
}

} // namespace
} // namespace rg

namespace rg {
namespace {

// A profile whose spacing is so fine that one cutoff holds more points than the profile: the
// mean-line filters cannot run on it.
void WriteFineProfile(const std::filesystem::path& path, double spacingUM, int count) {
    // A profile in the text format with a header followed by one height per line.
    std::string text = "Tarnwick_Data 1.0\nIDENTIFICATION: fine\nDATE: 14 Dec 2026 - 10:30:00\n";
    // %.17g keeps the very small spacing at full precision in the header.
    text += FormatC("SPACING_UM: %.17g\nNUMBER_OF_POINTS: %d\nPROFILE_UM:\n", spacingUM, count);
    // Every index i with i*37 divisible by 11, that is i = 0, 11, 22 and so on, gets a dip of 3 on
    // top of the sine.
    for (int i = 0; i < count; ++i) text += FormatC("%.6lf\n", std::sin(i * 0.05) + ((i * 37) % 11 == 0 ? -3.0 : 0.0));
    test::WriteText(path, text);
}

TEST(JobRun, AFilterThatCannotRunGivesNoRoughnessValues) {
    test::JobWorkingFolder();
    const auto folder = test::FreshFolder("fine");
    test::WriteText(folder / "Job.ini",
                    "[Parameters]\nRk_Checked=1\nRk_Max=0.1\nRpk_Checked=1\nPt_Checked=1\nRa_Checked=1\n"
                    "RKCutOffLength=2\nRoughFilter=4\nRoughCutOffLength=2\nMaxHybrids=1\n"
                    "[Hybrid_2]\nHybrid_1_Label=0\nHybrid_1_Type=2\nHybrid_1_Mode=0\nHybrid_1_Val1=-0.5\n");
    // 4000 points 5e-7 micrometres apart make a profile 0.002 micrometres long, shorter than one
    // cutoff.
    WriteFineProfile(folder / "Shaft7.twk", 5e-7, 4000);
    ASSERT_EQ(RunJobArguments({(folder / "Job.ini").string(), (folder / "Shaft7.twk").string(), (folder / "out").string()},
                              {}),
              0);
    const auto lines = test::SplitLines(test::ReadText(folder / "out" / "RESULTS.S7"));
    const std::vector<std::string> body(lines.begin() + 1, lines.end());
    const auto rk = std::find(body.begin(), body.end(), "RK :");
    // The RK header must have at least six lines from it onward, so indices up to 5 can be read.
    ASSERT_LE(rk + 6, body.end());
    EXPECT_EQ(rk[2], "Result = ?");
    // A value that could not be computed is printed as asterisks, and its verdict as "?".
    EXPECT_EQ(rk[3], "Rk = ****");
    EXPECT_EQ(rk[5], "Rpk = ****");
    const std::vector<std::string> roughness = {"Result = ?", "Ra = ****", "Result = ?", "Rtp1 (H 0.5 \xB5m) = ****"};
    // std::search requires these four lines to be consecutive: the Ra block followed straight
    // after by the hybrid parameter's block.
    EXPECT_NE(std::search(body.begin(), body.end(), roughness.begin(), roughness.end()), body.end());
    EXPECT_NE(std::find(body.begin(), body.end(), "PRIMARY :"), body.end());
    // The primary pass does not depend on the mean-line filters, so Pt is still given, and only
    // once.
    EXPECT_EQ(std::count_if(body.begin(), body.end(), [](const std::string& l) { return l.rfind("Pt = ", 0) == 0; }), 1);
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
}

} // namespace
} // namespace rg

namespace rg {
namespace {

// Two callers in their own folders with the same relative arguments: each job reads its own
// caller's files and writes its results and status there, whatever the current folder is.
TEST(JobRun, RelativeArgumentsAndTheStatusBelongToTheCallersFolder) {
    test::JobWorkingFolder();
    std::vector<std::filesystem::path> callers = {test::FreshFolder("callerA"), test::FreshFolder("callerB")};
    for (size_t i = 0; i < callers.size(); ++i) {
        test::WriteText(callers[i] / "job.ini", "[Parameters]\nPt_Checked=1\n");
        // The callers' profiles have different lengths, so each job's PRIMARY file shows whose
        // data it read.
        test::WriteTestProfile(callers[i] / "data.twk", i == 0 ? 2000 : 3000);
    }
    // A document set up by hand with a scripted host and its importers, and reused for both jobs.
    CRugolithDoc doc;
    ScriptedHost host;
    doc.SetHost(&host);
    const auto importers = MakeImporterState();
    ConnectDocumentServices(doc, *importers);
    for (const auto& caller : callers)
        EXPECT_TRUE(ProcessCommandLine(doc, "\"job.ini\" \"data.twk\" \"out\"", caller)) << caller;
    for (size_t i = 0; i < callers.size(); ++i) {
        const auto primary = test::SplitLines(test::ReadText(callers[i] / "out" / "PRIMARY.da"));
        ASSERT_GE(primary.size(), 2u);
        int n = 0;
        std::sscanf(primary[1].c_str(), "NumPoints=%d", &n);
        // The point count must fall in (1000, 2000] for the first caller and in (2000, 3000] for
        // the second; these ranges do not overlap, so one caller's profile cannot pass for the
        // other's.
        EXPECT_GT(n, i == 0 ? 1000 : 2000) << "the caller's own data";
        EXPECT_LE(n, i == 0 ? 2000 : 3000);
        EXPECT_TRUE(std::filesystem::exists(callers[i] / "out" / "RESULTS.da"));
        EXPECT_EQ(test::ReadText(callers[i] / kCommandLineStatusFileName), kStatusResultsWritten);
    }
    // Nothing may be written relative to the working folder, even though the arguments are
    // relative.
    EXPECT_FALSE(std::filesystem::exists(test::JobWorkingFolder() / "out"));
    std::error_code ec;
    for (const auto& caller : callers) std::filesystem::remove_all(caller, ec);
}

} // namespace
} // namespace rg
