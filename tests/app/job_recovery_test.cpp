// What a job instance finds in the job spool when it starts, and what it records there.
#include "app/JobQueue.h"
#include "app/RugolithApp.h"
#include "output/JobDriver.h"
#include "output/JobFiles.h"
#include "platform/core/FileIO.h"
#include "platform/core/JobSpool.h"
#include "tests/app/AppTestSupport.h"

#include <gtest/gtest.h>
#include <set>

namespace rg {
namespace {

namespace fs = std::filesystem;

class JobRecoveryTest : public test::QtTest {
protected:
    void SetUp() override {
        folder = test::MakePrivateDir(dir);
        runtime = folder / "run";
        spoolFolder = CInstanceChecker(kInstanceCheckerName, runtime).SpoolFolder();
        ASSERT_FALSE(spoolFolder.empty());
    }
    // A caller's folder and the example job's command line that leaves its results there.
    JobHandOver Caller(const std::string& name) const {
        const fs::path caller = folder / name;
        fs::create_directories(caller);
        const fs::path examples(RUGOLITH_EXAMPLES);
        return {caller.string(), "\"" + (examples / "ExampleJob.ini").string() + "\" \"" +
                                     (examples / "Example.twk").string() + "\" \"" + (caller / "out").string() + "\""};
    }
    static std::string Read(const fs::path& path) {
        std::string bytes;
        ReadFileBytes(path, bytes);
        return bytes;
    }
    std::set<std::string> SpoolNames() const {
        std::set<std::string> names;
        for (const auto& e : fs::directory_iterator(spoolFolder)) names.insert(e.path().filename().string());
        return names;
    }
    int RunJobStart(const JobHandOver& own, const std::function<void(CRugolithApp&)>& whileRunning = {}) {
        return test::RunJobOnlyStart(own.commandLine, runtime, own.workingFolder, folder, whileRunning);
    }

    QTemporaryDir dir;
    fs::path folder, runtime, spoolFolder;
};

// An earlier instance left a job that ended the program on each of its runs, an entry that is
// not whole, and a job it was running once: the first is given up with a status that says so,
// the second is set aside, the third runs, and then this start's own job.
TEST_F(JobRecoveryTest, LeftoversRunGivenUpJobsAndBrokenEntriesDoNot) {
    const JobHandOver crashing = Caller("crashing"), interrupted = Caller("interrupted"), own = Caller("own");
    {
        JobSpool spool;
        ASSERT_TRUE(spool.Open(spoolFolder, 0));
        ASSERT_TRUE(spool.Update({1, kMaxJobAttempts, crashing}));
        ASSERT_TRUE(WriteFileAtomically(spoolFolder / SpoolEntryName(2), EncodeSpoolEntry(interrupted, 0).substr(0, 40)));
        ASSERT_TRUE(spool.Update({3, kMaxJobAttempts - 1, interrupted}));
    }
    EXPECT_EQ(RunJobStart(own), 0);
    EXPECT_EQ(Read(fs::path(crashing.workingFolder) / kCommandLineStatusFileName), kStatusJobGivenUp);
    EXPECT_FALSE(fs::exists(fs::path(crashing.workingFolder) / "out")) << "a given-up job is not run";
    EXPECT_EQ(Read(fs::path(interrupted.workingFolder) / kCommandLineStatusFileName), kStatusResultsWritten);
    EXPECT_EQ(Read(fs::path(own.workingFolder) / kCommandLineStatusFileName), kStatusResultsWritten);
    EXPECT_EQ(SpoolNames(), (std::set<std::string>{SpoolEntryName(2) + ".bad"})) << "every job done is gone";
}

// An earlier instance ended after jobs had ended and before their entries went: none is run again.
// A caller's status that still says its job is being processed is given the job's final status;
// one that another start has given the folder meanwhile stays, and so does that of this start's
// own folder, whose own job has marked it. An entry that holds the status file its final status
// was to replace completes only that very file: where the folder's next job was started meanwhile,
// which says that it is being processed too, its new file stays.
TEST_F(JobRecoveryTest, JobsThatEndedAreNotRunAgain) {
    const JobHandOver unwritten = Caller("unwritten"), overwritten = Caller("overwritten"), own = Caller("own");
    const JobHandOver recorded = Caller("recorded"), restarted = Caller("restarted");
    const JobHandOver ownEarlier{own.workingFolder, overwritten.commandLine};
    ASSERT_TRUE(WriteFileAtomically(fs::path(unwritten.workingFolder) / kCommandLineStatusFileName, kStatusProcessingIni));
    ASSERT_TRUE(WriteFileAtomically(fs::path(overwritten.workingFolder) / kCommandLineStatusFileName, kStatusNoSections));
    const auto statusFile = [](const JobHandOver& job) {
        const fs::path path = fs::path(job.workingFolder) / kCommandLineStatusFileName;
        EXPECT_TRUE(WriteFileAtomically(path, kStatusProcessingIni));
        return RegularFileIdentity(path);
    };
    const SpooledJobEnd recordedEnd{true, kStatusResultsWritten, {}, true, statusFile(recorded)};
    const SpooledJobEnd restartedEnd{true, kStatusResultsWritten, {}, true, statusFile(restarted)};
    ASSERT_TRUE(restartedEnd.statusFile.has_value());
    ASSERT_TRUE(WriteFileAtomically(fs::path(restarted.workingFolder) / kCommandLineStatusFileName, kStatusProcessingIni));
    {
        JobSpool spool;
        ASSERT_TRUE(spool.Open(spoolFolder, 0));
        ASSERT_TRUE(spool.Update({1, 1, unwritten, SpooledJobEnd{true, kStatusResultsWritten}}));
        ASSERT_TRUE(spool.Update({2, 1, overwritten, SpooledJobEnd{false, kStatusCouldNotProcess, "its cause"}}));
        ASSERT_TRUE(spool.Update({3, 2, ownEarlier, SpooledJobEnd{false, kStatusCouldNotProcess}}));
        ASSERT_TRUE(spool.Update({4, 1, recorded, recordedEnd}));
        ASSERT_TRUE(spool.Update({5, 1, restarted, restartedEnd}));
    }
    std::string ownStatusBeforeItsJob;
    EXPECT_EQ(RunJobStart(own, [&](CRugolithApp&) {
                  ownStatusBeforeItsJob = Read(fs::path(own.workingFolder) / kCommandLineStatusFileName);
              }),
              0);
    EXPECT_EQ(ownStatusBeforeItsJob, kStatusProcessingIni);
    EXPECT_EQ(Read(fs::path(unwritten.workingFolder) / kCommandLineStatusFileName), kStatusResultsWritten);
    EXPECT_EQ(Read(fs::path(overwritten.workingFolder) / kCommandLineStatusFileName), kStatusNoSections);
    EXPECT_EQ(Read(fs::path(own.workingFolder) / kCommandLineStatusFileName), kStatusResultsWritten);
    EXPECT_EQ(Read(fs::path(recorded.workingFolder) / kCommandLineStatusFileName), kStatusResultsWritten);
    EXPECT_EQ(Read(fs::path(restarted.workingFolder) / kCommandLineStatusFileName), kStatusProcessingIni);
    for (const JobHandOver* job : {&unwritten, &overwritten, &recorded, &restarted})
        EXPECT_FALSE(fs::exists(fs::path(job->workingFolder) / "out")) << job->workingFolder << " ran again";
    EXPECT_TRUE(SpoolNames().empty()) << "every job done is gone";
}

// A job whose run the program did not survive left half-written temporaries in its output
// folder and beside its status file: the next instance removes them before it runs the job
// again, and leaves every other file.
TEST_F(JobRecoveryTest, ARecoveredJobsKilledRunLeavesNoTemporaries) {
    const JobHandOver interrupted = Caller("interrupted"), own = Caller("own");
    const fs::path caller(interrupted.workingFolder), out = caller / "out";
    fs::create_directories(out);
    // A killed writer's temporary is one that no live writer holds.
    const std::vector<fs::path> left = {out / AtomicWriteTemporaryName("PRIMARY.Ek", 4711),
                                        out / AtomicWriteTemporaryName("RESULTS.Ek", 815),
                                        caller / AtomicWriteTemporaryName(kCommandLineStatusFileName, 12)};
    for (const fs::path& p : left) ASSERT_TRUE(WriteFileAtomically(p, "half"));
    ASSERT_TRUE(WriteFileAtomically(out / "notes.txt", "keep"));
    {
        JobSpool spool;
        ASSERT_TRUE(spool.Open(spoolFolder, 0));
        ASSERT_TRUE(spool.Update({1, 1, interrupted}));
    }
    EXPECT_EQ(RunJobStart(own), 0);
    for (const fs::path& p : left) EXPECT_FALSE(fs::exists(p)) << p;
    EXPECT_EQ(Read(out / "notes.txt"), "keep");
    EXPECT_EQ(Read(caller / kCommandLineStatusFileName), kStatusResultsWritten);
}

// The instance records each job before it answers; one it cannot record is refused, so its
// caller does not end with "taken".
TEST_F(JobRecoveryTest, AJobThatCannotBeRecordedIsRefused) {
    const JobHandOver own = Caller("own"), first = Caller("first"), second = Caller("second");
    bool recorded = false, refused = false;
    EXPECT_EQ(RunJobStart(own,
                          [&](CRugolithApp& app) {
                              ASSERT_NE(app.Listener(), nullptr);
                              EXPECT_EQ(SpoolNames().size(), 1u) << "the start's own job is recorded";
                              CInstanceChecker caller(kInstanceCheckerName, runtime);
                              std::string error;
                              recorded = caller.HandOverJob(first, 5000, &error);
                              EXPECT_EQ(SpoolNames().size(), 2u) << error;
                              // Nowhere to record another entry.
                              fs::remove_all(spoolFolder);
                              refused = !caller.HandOverJob(second, 5000, &error);
                          }),
              0);
    EXPECT_TRUE(recorded);
    EXPECT_TRUE(refused);
    EXPECT_EQ(Read(fs::path(first.workingFolder) / kCommandLineStatusFileName), kStatusResultsWritten);
    EXPECT_FALSE(fs::exists(fs::path(second.workingFolder) / kCommandLineStatusFileName));
}

} // namespace
} // namespace rg
