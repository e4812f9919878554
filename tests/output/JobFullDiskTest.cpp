// Jobs whose files cannot all be written: onto a full disk, over a folder at a file's name, with
// a status folder that is full. The job then ends as an error that names the file and the
// system's reason in the event log; no results file claims files that are not there, and no half
// file is left under a final name.
#include "JobDocumentFixture.h"

#include "analysis/document/RugolithDoc.h"
#include "output/JobDriver.h"
#include "output/JobFiles.h"
#include "output/JobRunner.h"
#include "tests/support/SmallFileSystem.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <set>
#include <string>
#include <vector>

namespace rg {
namespace {

using namespace rg::test;
namespace fs = std::filesystem;

// Standard, waviness, Rk and motif passes over a profile of 6,000 points: five or more profile
// files of about 120 KB, more than a 300 KiB disk holds.
const char* const kAllPassesJob = "[Parameters]\nRa_Checked=1\nPt_Checked=1\nWa_Checked=1\nRk_Checked=1\nR_Checked=1\n"
                                  "W_Checked=1\nRoughCutOffLength=2\nWavCutOffLength=2\nRKCutOffLength=2\nABLength=1\n";

struct FullDiskJob : JobDocumentFixture {
    FullDiskJob() : JobDocumentFixture("fulldisk") {
        doc.LogEventsWhenAutoLoading = true;
        WriteText(job, kAllPassesJob);
        WriteTestProfile(data, 6000);
    }
};

std::vector<std::string> FileNames(const fs::path& folder) {
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(folder, ec)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Every file in the folder is whole: a profile file has all the points its header counts.
void ExpectOnlyWholeFiles(const fs::path& folder) {
    for (const std::string& name : FileNames(folder)) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(IsAtomicWriteTemporaryName(name));
        if (name.rfind("RESULTS.", 0) == 0) continue;
        const auto lines = SplitLines(ReadText(folder / name));
        ASSERT_GE(lines.size(), 3u);
        int n = -1;
        ASSERT_EQ(std::sscanf(lines[1].c_str(), "NumPoints=%d", &n), 1);
        EXPECT_EQ(static_cast<int>(lines.size()), n + 3);
    }
}

bool AnyEntryStartsWith(const std::vector<std::string>& entries, const std::string& start) {
    return std::any_of(entries.begin(), entries.end(), [&](const std::string& e) { return e.rfind(start, 0) == 0; });
}

bool AnyEntryEndsWith(const std::vector<std::string>& entries, const std::string& end) {
    return std::any_of(entries.begin(), entries.end(), [&](const std::string& e) {
        return e.size() >= end.size() && e.compare(e.size() - end.size(), end.size(), end) == 0;
    });
}

// The job as the instrument software starts it, in a process's own document with logging on, its
// output folder on a disk that cannot take all its files.
TEST(JobOnAFullDisk, EndsAsAnErrorThatNamesTheFileAndTheReason) {
    SmallFileSystem disk;
    if (!disk.Mounted()) GTEST_SKIP() << disk.Why();
    FullDiskJob f;
    const fs::path out = disk.path() / "out";
    WriteText(f.folder / "Settings.ini", "[RUGOLITH]\nIniVersion=99\n[AUTO_LOADING]\nLogEventsWhenAutoLoading=1\n");
    WriteCommandLineStatus(kStatusResultsWritten);
    const size_t logStart = LogSize();

    EXPECT_EQ(RunJobArguments({f.job.string(), f.data.string(), out.string()}, f.folder / "Settings.ini"), 1);

    EXPECT_EQ(ReadText(JobWorkingFolder() / kCommandLineStatusFileName), kStatusCouldNotProcess);
    const std::vector<std::string> written = FileNames(out);
    EXPECT_FALSE(written.empty()) << "the first file fits";
    EXPECT_TRUE(std::none_of(written.begin(), written.end(), [](const std::string& n) { return n.rfind("RESULTS.", 0) == 0; }));
    ExpectOnlyWholeFiles(out);
    const auto entries = LogEntriesAfter(logStart);
    EXPECT_TRUE(AnyEntryStartsWith(entries, "ERROR: Could not write " + out.string() + "/")) << ::testing::PrintToString(entries);
    EXPECT_TRUE(AnyEntryEndsWith(entries, ": No space left on device")) << ::testing::PrintToString(entries);
    EXPECT_NE(std::find(entries.begin(), entries.end(), "ERROR: Cannot process data file"), entries.end());
    EXPECT_EQ(std::find(entries.begin(), entries.end(), "Output written..."), entries.end());
}

// A results file that does not fit leaves neither a results file nor a part of one behind.
TEST(JobOnAFullDisk, AResultsFileThatDoesNotFitLeavesNothing) {
    SmallFileSystem disk;
    if (!disk.Mounted()) GTEST_SKIP() << disk.Why();
    FullDiskJob f;
    f.doc.JobOutputExtension = "S7";
    f.doc.JobPrimaryResults = {"PRIMARY :", "GAUSSIAN/ none", "Result = ?", "Pt = 12.345 um"};
    disk.Fill();
    std::string error;
    EXPECT_FALSE(WriteResultsFile(f.doc, disk.path(), &error));
    EXPECT_EQ(error, (disk.path() / "RESULTS.S7").string() + ": No space left on device");
    EXPECT_EQ(FileNames(disk.path()), std::vector<std::string>{".filler"});
}

// A status that cannot be written leaves no earlier status standing in its place: a caller must
// not read the last job's success as this one's. The job that cannot report its success fails.
TEST(JobOnAFullDisk, AStatusThatCannotBeWrittenLeavesNoEarlierOne) {
    SmallFileSystem disk;
    if (!disk.Mounted()) GTEST_SKIP() << disk.Why();
    const fs::path status = disk.path() / kCommandLineStatusFileName;
    std::string error;
    ASSERT_TRUE(WriteCommandLineStatus(disk.path(), kStatusResultsWritten, &error)) << error;
    disk.Fill();
    EXPECT_FALSE(WriteCommandLineStatus(disk.path(), kStatusProcessingIni, &error));
    EXPECT_EQ(error, status.string() + ": No space left on device");
    EXPECT_FALSE(fs::exists(status));

    disk.Fill();  // the space of the removed status
    FullDiskJob f;
    WriteText(f.job, "[Parameters]\nPt_Checked=1\n");
    const size_t logStart = LogSize();
    // Its end is told before the status is written, and again as the failure it turned into.
    std::vector<JobVerdict> ending;
    EXPECT_FALSE(ProcessCommandLine(f.doc, f.CommandLine(), disk.path(), AfterJob::Nothing, {},
                                    [&](const JobVerdict& verdict) { ending.push_back(verdict); }));
    ASSERT_EQ(ending.size(), 2u);
    EXPECT_TRUE(ending[0].succeeded);
    EXPECT_EQ(ending[0].status, kStatusResultsWritten);
    EXPECT_FALSE(ending[1].succeeded);
    EXPECT_EQ(ending[1].status, "ERROR: Could not write " + error);
    EXPECT_TRUE(fs::exists(f.out / "RESULTS.S7"));
    EXPECT_FALSE(fs::exists(status));
    const auto entries = LogEntriesAfter(logStart);
    EXPECT_NE(std::find(entries.begin(), entries.end(), "ERROR: Could not write " + error), entries.end())
            << ::testing::PrintToString(entries);
}

// An earlier job's file under one of the job's names that cannot be removed (a read-only disk)
// ends the job before it reads anything: a file the job would not write would otherwise pass for
// its own. The cause names the file and the system's reason.
TEST(JobOnAReadOnlyDisk, AnEarlierFileThatCannotBeRemovedEndsTheJobBeforeItRuns) {
    SmallFileSystem disk;
    if (!disk.Mounted()) GTEST_SKIP() << disk.Why();
    FullDiskJob f;
    f.out = disk.path();
    WriteText(f.out / "MOTIF_W.S7", "earlier\n");  // no pass of the job writes it
    ASSERT_TRUE(disk.MakeReadOnly()) << disk.Why();
    const size_t logStart = LogSize();
    std::vector<JobVerdict> told;
    EXPECT_FALSE(ProcessCommandLine(f.doc, f.CommandLine(), {}, AfterJob::Nothing,
                                    [&](const JobVerdict& verdict) { told.push_back(verdict); }));
    const std::string cause = "Could not remove " + (f.out / "MOTIF_W.S7").string() + ": Read-only file system";
    EXPECT_EQ(ReadText(JobWorkingFolder() / kCommandLineStatusFileName), kStatusCouldNotRemoveEarlier);
    ASSERT_EQ(told.size(), 1u);
    EXPECT_FALSE(told[0].succeeded);
    EXPECT_EQ(told[0].status, kStatusCouldNotRemoveEarlier);
    EXPECT_EQ(told[0].cause, cause);
    EXPECT_FALSE(f.doc.DataLoaded) << "the job read nothing";
    const auto entries = LogEntriesAfter(logStart);
    EXPECT_NE(std::find(entries.begin(), entries.end(), "ERROR: " + cause), entries.end())
            << ::testing::PrintToString(entries);
}

// A folder at the results file's name: the job ends with the results status and the reason.
TEST(JobFiles, AResultsFileThatCannotBePutInPlaceIsAnError) {
    FullDiskJob f;
    WriteText(f.job, "[Parameters]\nPt_Checked=1\n");
    fs::create_directories(f.out / "RESULTS.S7");
    const size_t logStart = LogSize();
    EXPECT_FALSE(ProcessCommandLine(f.doc, f.CommandLine()));
    EXPECT_EQ(ReadText(JobWorkingFolder() / kCommandLineStatusFileName), kStatusCouldNotWriteResults);
    EXPECT_TRUE(fs::is_directory(f.out / "RESULTS.S7"));
    EXPECT_EQ(FileNames(f.out), (std::vector<std::string>{"PRIMARY.S7", "RESULTS.S7", "ROUGHNESS.S7"}));
    const auto entries = LogEntriesAfter(logStart);
    EXPECT_NE(std::find(entries.begin(), entries.end(),
                        "ERROR: Could not write " + (f.out / "RESULTS.S7").string() + ": Is a directory"),
              entries.end())
            << ::testing::PrintToString(entries);
}

} // namespace
} // namespace rg
