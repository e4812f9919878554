#include "platform/core/JobSpool.h"

#include "platform/core/FileIO.h"
#include "platform/core/RuntimeFolder.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <atomic>
#include <set>
#include <string>
#include <thread>
#include <sys/stat.h>
#include <unistd.h>

namespace rg {
namespace {

namespace fs = std::filesystem;

// A job's final status, as the spool keeps it.
const char* const kStatusText = "File processed.  Results written.";

class JobSpoolTest : public ::testing::Test {
protected:
    void SetUp() override { folder = temp / "spool"; }
    std::set<std::string> Names() const {
        std::set<std::string> names;
        for (const auto& e : fs::directory_iterator(folder)) names.insert(e.path().filename().string());
        return names;
    }
    test::TempFolder temp{"rg_spool_"};
    fs::path folder;
};

TEST_F(JobSpoolTest, JobsSurviveTheSpoolInTheOrderTakenWithTheirAttempts) {
    const std::vector<JobHandOver> jobs = {{"/caller a", "\"a.ini\" \"a.twk\" \"out\""},
                                           {"", "\"b.ini\" \"b.twk\" \"out\""},
                                           {"/caller c", "\"c.ini\" \"c.twk\" \"out\""}};
    {
        JobSpool spool;
        ASSERT_TRUE(spool.Open(folder, 0));
        struct stat st {};
        ASSERT_EQ(::stat(folder.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0700u);
        for (const JobHandOver& job : jobs) EXPECT_NE(spool.Add(job), 0u);
        JobSpool rival;
        std::string error;
        EXPECT_FALSE(rival.Open(folder, 50, &error)) << "one instance owns the spool";
        EXPECT_FALSE(error.empty());
    }  // the owner dies without finishing anything
    std::uint64_t later = 0, lastLeft = 0;
    {
        JobSpool spool;
        ASSERT_TRUE(spool.Open(folder, 0));
        std::vector<SpooledJob> left = spool.Recover();
        ASSERT_EQ(left.size(), 3u);
        for (size_t i = 0; i < left.size(); ++i) {
            EXPECT_EQ(left[i].job.workingFolder, jobs[i].workingFolder);
            EXPECT_EQ(left[i].job.commandLine, jobs[i].commandLine);
            EXPECT_EQ(left[i].attempts, 0);
            if (i > 0) { EXPECT_GT(left[i].number, left[i - 1].number); }
        }
        left[0].attempts = 2;
        ASSERT_TRUE(spool.Update(left[0]));
        ASSERT_TRUE(spool.Remove(left[1].number));
        later = spool.Add({"/caller d", "\"d.ini\" \"d.twk\" \"out\""});
        lastLeft = left[2].number;
    }
    EXPECT_GT(later, lastLeft) << "numbered after what was left";
    JobSpool reopened;
    ASSERT_TRUE(reopened.Open(folder, 0));
    const std::vector<SpooledJob> again = reopened.Recover();
    ASSERT_EQ(again.size(), 3u);
    EXPECT_EQ(again[0].attempts, 2);
    EXPECT_EQ(again[1].job.commandLine, jobs[2].commandLine);
    EXPECT_EQ(again[2].number, later);
}

TEST(JobSpoolEntry, OnlyWholeUnalteredEntriesDecode) {
    const JobHandOver job{"/home/me/run 1", "\"job.ini\" \"data.twk\" \"out\""};
    const std::string good = EncodeSpoolEntry(job, 2);
    JobHandOver back;
    int attempts = -1;
    ASSERT_TRUE(DecodeSpoolEntry(good, back, attempts));
    EXPECT_EQ(back.workingFolder, job.workingFolder);
    EXPECT_EQ(back.commandLine, job.commandLine);
    EXPECT_EQ(attempts, 2);

    std::string flipped = good;
    flipped[flipped.size() - 3] ^= 0x20;
    std::string otherCount = good;
    otherCount[otherCount.find('2')] = '3';
    const std::string header = good.substr(0, good.find('\n') + 1);
    const std::string message = good.substr(header.size());
    const std::vector<std::string> bad = {
        "",
        good.substr(0, good.size() - 1),                                   // cut short
        good + "x",                                                        // more than one entry
        flipped,                                                           // a byte changed
        otherCount,                                                        // the count changed
        "RGS1 attempts=02" + header.substr(header.find(' ', 6)) + message, // another spelling
        EncodeSpoolEntry(job, 1001),                                       // no sane count
        EncodeSpoolEntry({"relative/folder", job.commandLine}, 0),         // a folder that is not absolute
        std::string(100, 'R') + "\n" + message,                            // no header
        EncodeSpoolEntry(job, 0).substr(0, header.size()),                 // header alone
    };
    for (size_t i = 0; i < bad.size(); ++i) EXPECT_FALSE(DecodeSpoolEntry(bad[i], back, attempts)) << "case " << i;
    EXPECT_TRUE(DecodeSpoolEntry(EncodeSpoolEntry({"", job.commandLine}, 0), back, attempts));

    EXPECT_EQ(SpoolEntryName(7), "00000000000000000007.job");
    EXPECT_EQ(SpoolEntryNumber("00000000000000000007.job"), 7u);
    for (const char* name : {"7.job", "0000000000000000000x.job", "00000000000000000007.jo", "99999999999999999999.job"})
        EXPECT_EQ(SpoolEntryNumber(name), 0u) << name;
}

// An entry of a job that ended holds its verdict; only a whole, unaltered one decodes.
TEST(JobSpoolEntry, AnEndedEntryHoldsItsVerdict) {
    const JobHandOver job{"/home/me/run 1", "\"job.ini\" \"data.twk\" \"out\"", NewHandOverToken()};
    const SpooledJobEnd end{false, "ERROR: Could not process data set.", "the data file was not read:\n a line"};
    const std::string good = EncodeSpoolEntry(job, 2, end);
    SpooledJob back;
    ASSERT_TRUE(DecodeSpoolEntry(good, back));
    EXPECT_EQ(back.job.token, job.token);
    EXPECT_EQ(back.attempts, 2);
    ASSERT_TRUE(back.ended.has_value());
    EXPECT_FALSE(back.ended->succeeded);
    EXPECT_EQ(back.ended->status, end.status);
    EXPECT_EQ(back.ended->cause, end.cause);
    ASSERT_TRUE(DecodeSpoolEntry(EncodeSpoolEntry(job, 1, SpooledJobEnd{true, kStatusText, {}}), back));
    EXPECT_TRUE(back.ended->succeeded);
    EXPECT_TRUE(back.ended->cause.empty());
    ASSERT_TRUE(DecodeSpoolEntry(EncodeSpoolEntry(job, 1), back));
    EXPECT_FALSE(back.ended.has_value());
    // The status file that the final status replaces, of the largest numbers or none, or not looked at.
    const FileIdentity largest{UINT64_MAX, UINT64_MAX, UINTMAX_MAX, -1};
    for (const SpooledJobEnd& looked : {SpooledJobEnd{true, kStatusText, {}, true, largest},
                                        SpooledJobEnd{true, kStatusText, {}, true, std::nullopt},
                                        SpooledJobEnd{true, kStatusText, {}, false, std::nullopt}}) {
        ASSERT_TRUE(DecodeSpoolEntry(EncodeSpoolEntry(job, 1, looked), back));
        EXPECT_EQ(back.ended->statusFileSeen, looked.statusFileSeen);
        EXPECT_EQ(back.ended->statusFile, looked.statusFile);
    }

    const std::string header = good.substr(0, good.find('\n') + 1);
    const std::string rest = good.substr(header.size());
    std::string otherVerdict = good;
    otherVerdict[otherVerdict.find("ended=F") + 6] = 'S';
    std::string otherLength = good;
    otherLength.replace(otherLength.find("status=") + 7, 2, "33");
    const std::vector<std::string> bad = {
        good.substr(0, good.size() - 1),                             // cut short
        otherVerdict,                                                // the verdict changed
        otherLength,                                                 // the status's length changed
        "RGS1 attempts=2 ended=X" + header.substr(header.find(" status=")) + rest,  // no verdict
        EncodeSpoolEntry(job, 2, SpooledJobEnd{false, std::string(kMaxJobStatusBytes, 's'), {}}).substr(0, 60),
    };
    for (size_t i = 0; i < bad.size(); ++i) EXPECT_FALSE(DecodeSpoolEntry(bad[i], back)) << "case " << i;
    // What is longer than a status may be is cut to it.
    ASSERT_TRUE(DecodeSpoolEntry(EncodeSpoolEntry(job, 1, SpooledJobEnd{false, std::string(kMaxJobStatusBytes + 9, 's'),
                                                                        std::string(kMaxJobStatusBytes + 9, 'c')}),
                                 back));
    EXPECT_EQ(back.ended->status.size(), kMaxJobStatusBytes);
    EXPECT_EQ(back.ended->cause.size(), kMaxJobStatusBytes);
}

// The status file the caller left, as its first run found it: a file of the largest numbers, none,
// taken by a later start, or not looked at; with an end beside it, and only as written.
TEST(JobSpoolEntry, TheCallersStatusFileIsHeldAsFound) {
    const JobHandOver job{"/home/me/run 1", "\"job.ini\" \"data.twk\" \"out\"", NewHandOverToken()};
    const FileIdentity largest{UINT64_MAX, UINT64_MAX, UINTMAX_MAX, -1};
    const SpooledJobEnd end{true, kStatusText, {}, true, largest};
    for (const std::optional<CallerStatusFile>& caller :
         {std::optional<CallerStatusFile>(CallerStatusFile{false, largest}),
          std::optional<CallerStatusFile>(CallerStatusFile{false, std::nullopt}),
          std::optional<CallerStatusFile>(CallerStatusFile{true, std::nullopt}), std::optional<CallerStatusFile>()}) {
        for (const std::optional<SpooledJobEnd>& ended : {std::optional<SpooledJobEnd>(), std::optional<SpooledJobEnd>(end)}) {
            const std::string bytes = EncodeSpoolEntry(SpooledJob{0, 2, job, ended, caller});
            ASSERT_LT(bytes.find('\n'), kMaxSpoolHeaderBytes);
            SpooledJob back;
            ASSERT_TRUE(DecodeSpoolEntry(bytes, back)) << bytes.substr(0, bytes.find('\n'));
            EXPECT_EQ(back.callerStatus, caller);
            EXPECT_EQ(back.ended.has_value(), ended.has_value());
            if (ended) EXPECT_EQ(back.ended->statusFile, largest);
            std::string altered = bytes;
            if (const std::size_t at = altered.find(" caller="); at != std::string::npos) {
                altered[at + 8] = altered[at + 8] == 'n' ? 't' : 'n';
                EXPECT_FALSE(DecodeSpoolEntry(altered, back)) << "case " << altered.substr(0, altered.find('\n'));
            }
        }
    }
}

// The first run records the caller's status file as given; later runs and the job's end keep it.
TEST_F(JobSpoolTest, TheFirstRunRecordsTheCallersStatusFile) {
    const JobHandOver job{"/caller", "\"job.ini\" \"d.twk\" \"out\"", NewHandOverToken()};
    JobSpool spool;
    ASSERT_TRUE(spool.Open(folder, 0));
    const std::uint64_t number = spool.Add(job);
    ASSERT_NE(number, 0u);
    EXPECT_FALSE(FindSpooledJob(folder, job)->callerStatus.has_value());
    const CallerStatusFile first{false, FileIdentity{1, 2, 3, 4}};
    std::optional<CallerStatusFile> held;
    ASSERT_TRUE(spool.BeginRun(number, nullptr, nullptr, first, &held));
    EXPECT_EQ(held, first);
    ASSERT_TRUE(spool.BeginRun(number, nullptr, nullptr, CallerStatusFile{true, std::nullopt}, &held));
    EXPECT_EQ(held, first) << "the first one stays";
    ASSERT_TRUE(spool.RecordEnd(number, {true, kStatusText, {}}));
    const std::optional<SpooledJob> found = FindSpooledJob(folder, job);
    ASSERT_TRUE(found.has_value());
    EXPECT_EQ(found->attempts, 2);
    EXPECT_EQ(found->callerStatus, first);
}

// Every rewrite of an entry (a run begun, the job's end) keeps what it was recorded with: a caller
// whose instance ended still finds its job by its token, with the runs it had and, once it ended,
// its verdict. The next instance finds an ended job among what was left, to remove, not to run.
TEST_F(JobSpoolTest, RewritesKeepTheRecordedJobAndItsEnd) {
    const JobHandOver job{"/caller", "\"job.ini\" \"d.twk\" \"out\"", NewHandOverToken()};
    {
        JobSpool spool;
        ASSERT_TRUE(spool.Open(folder, 0));
        const std::uint64_t number = spool.Add(job);
        ASSERT_NE(number, 0u);
        int attempts = 0;
        ASSERT_TRUE(spool.BeginRun(number, &attempts));
        EXPECT_EQ(attempts, 1);
        std::optional<SpooledJob> found = FindSpooledJob(folder, job);
        ASSERT_TRUE(found.has_value()) << "found by its token once its run began";
        EXPECT_EQ(found->attempts, 1);
        EXPECT_FALSE(found->ended.has_value());
        ASSERT_TRUE(spool.RecordEnd(number, {true, kStatusText, {}}));
        found = FindSpooledJob(folder, job);
        ASSERT_TRUE(found.has_value());
        EXPECT_EQ(found->attempts, 1);
        ASSERT_TRUE(found->ended.has_value());
        EXPECT_TRUE(found->ended->succeeded);
        EXPECT_EQ(found->ended->status, kStatusText);
        std::string error;
        EXPECT_FALSE(spool.BeginRun(number + 1, nullptr, &error)) << "no such entry";
        EXPECT_FALSE(error.empty());
    }
    JobSpool next;
    ASSERT_TRUE(next.Open(folder, 0));
    const std::vector<SpooledJob> left = next.Recover();
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left[0].job.token, job.token);
    ASSERT_TRUE(left[0].ended.has_value());
    EXPECT_EQ(left[0].ended->status, kStatusText);
}

// What is in the folder that this user's spool did not write whole is never run: it is set aside.
TEST_F(JobSpoolTest, EntriesThatAreNotWholeFilesOfOursAreSetAside) {
    const JobHandOver job{"/caller", "\"job.ini\" \"data.twk\" \"out\""};
    const std::string good = EncodeSpoolEntry(job, 0);
    {
        JobSpool spool;
        ASSERT_TRUE(spool.Open(folder, 0));
        ASSERT_EQ(spool.Add(job), 1u);
    }
    const auto entry = [&](std::uint64_t n) { return folder / SpoolEntryName(n); };
    ASSERT_TRUE(WriteFileAtomically(entry(2), good.substr(0, good.size() / 2)));  // half of one
    ASSERT_TRUE(WriteFileAtomically(entry(3), std::string(kMaxSpoolEntryBytes + 1, 'x')));
    ASSERT_TRUE(WriteFileAtomically(temp / "elsewhere.job", good));
    fs::create_symlink(temp / "elsewhere.job", entry(4));
    fs::create_hard_link(temp / "elsewhere.job", entry(5));
    fs::create_directory(entry(6));
    ASSERT_EQ(::mkfifo(entry(7).c_str(), 0600), 0);
    ASSERT_TRUE(WriteFileAtomically(entry(9), good));
    ASSERT_TRUE(WriteFileAtomically(folder / AtomicWriteTemporaryName(SpoolEntryName(10), 5), good.substr(0, 9)));
    ASSERT_TRUE(WriteFileAtomically(folder / "notes.txt", "left alone"));
    if (::geteuid() == 0) {
        ASSERT_TRUE(WriteFileAtomically(entry(8), good));
        ASSERT_EQ(::chown(entry(8).c_str(), 12345, 12345), 0);
    }

    const int setAside = ::geteuid() == 0 ? 7 : 6;
    {
        JobSpool spool;
        ASSERT_TRUE(spool.Open(folder, 0));
        std::vector<std::string> problems;
        const std::vector<SpooledJob> left = spool.Recover(&problems);
        ASSERT_EQ(left.size(), 2u);
        EXPECT_EQ(left[0].number, 1u);
        EXPECT_EQ(left[1].number, 9u);
        EXPECT_EQ(problems.size(), static_cast<size_t>(setAside));
        std::set<std::string> expected = {SpoolEntryName(1), SpoolEntryName(9), "notes.txt"};
        for (std::uint64_t n = 2; n < static_cast<std::uint64_t>(2 + setAside); ++n)
            expected.insert(SpoolEntryName(n) + ".bad");
        EXPECT_EQ(Names(), expected) << "the temporary file of a killed write is gone";
        EXPECT_EQ(spool.Add(job), 10u);
    }
    // The set-aside entries stay out of later recoveries.
    JobSpool spool;
    ASSERT_TRUE(spool.Open(folder, 0));
    std::vector<std::string> problems;
    EXPECT_EQ(spool.Recover(&problems).size(), 3u);
    EXPECT_TRUE(problems.empty());
}

TEST_F(JobSpoolTest, AFolderThatIsNotOursIsRefused) {
    const fs::path target = temp / "real";
    ASSERT_TRUE(PrepareRuntimeFolder(target));
    fs::create_directory_symlink(target, folder);
    JobSpool spool;
    EXPECT_FALSE(spool.Open(folder, 0)) << "a link planted at the name";
    if (::geteuid() != 0) return;
    const fs::path foreign = temp / "foreign";
    ASSERT_TRUE(PrepareRuntimeFolder(foreign));
    ASSERT_EQ(::chown(foreign.c_str(), 12345, 12345), 0);
    EXPECT_FALSE(spool.Open(foreign, 0)) << "a folder of another user";
}

// A job handed over with a token runs only when the instance's claim on the token came before the
// caller's withdrawal: whoever makes the claim first decides, whenever the other stops, and a
// job whose claim was never made is not run by the next instance either.
TEST_F(JobSpoolTest, TheFirstClaimOnAHandOverDecidesWhetherItRuns) {
    const auto job = [](const std::string& tag) {
        return JobHandOver{"/caller " + tag, "\"" + tag + ".ini\" \"d.twk\" \"out\"", NewHandOverToken()};
    };
    const JobHandOver recorded = job("recorded"), withdrawn = job("withdrawn"), unclaimed = job("unclaimed");
    const JobHandOver old{"/caller old", "\"old.ini\" \"d.twk\" \"out\""};  // an older caller's: no token
    {
        JobSpool spool;
        ASSERT_TRUE(spool.Open(folder, 0));
        EXPECT_NE(spool.Add(recorded), 0u);
        EXPECT_EQ(WithdrawHandOver(folder, recorded.token), HandOverClaim::Recorded) << "too late to withdraw";
        EXPECT_TRUE(SpoolHoldsJob(folder, recorded));

        EXPECT_EQ(WithdrawHandOver(folder, withdrawn.token), HandOverClaim::Withdrawn);
        std::string why;
        bool wasWithdrawn = false;
        EXPECT_EQ(spool.Add(withdrawn, &why, &wasWithdrawn), 0u) << "too late to record";
        EXPECT_TRUE(wasWithdrawn) << why;
        EXPECT_FALSE(SpoolHoldsJob(folder, withdrawn));

        EXPECT_NE(spool.Add(old), 0u);
        EXPECT_TRUE(SpoolHoldsJob(folder, old));
        // An instance that died after writing the entry and before claiming it.
        ASSERT_TRUE(WriteFileAtomically(folder / SpoolEntryName(90), EncodeSpoolEntry(unclaimed, 0)));
        EXPECT_FALSE(SpoolHoldsJob(folder, unclaimed)) << "not recorded to run";
    }
    JobSpool next;
    ASSERT_TRUE(next.Open(folder, 0));
    std::set<std::string> commands;
    for (const SpooledJob& left : next.Recover()) commands.insert(left.job.commandLine);
    EXPECT_EQ(commands, (std::set<std::string>{recorded.commandLine, old.commandLine}));
    EXPECT_EQ(Names().count(SpoolEntryName(90)), 0u) << "the unclaimed entry goes";
    // A caller stopped all this time still learns the truth.
    EXPECT_EQ(WithdrawHandOver(folder, unclaimed.token), HandOverClaim::Withdrawn);
    EXPECT_EQ(WithdrawHandOver(folder, recorded.token), HandOverClaim::Recorded);
    EXPECT_EQ(WithdrawHandOver(temp / "no spool", job("x").token), HandOverClaim::Withdrawn);
    EXPECT_EQ(WithdrawHandOver(folder, "not a token"), HandOverClaim::Unknown);
}

// The record thread claims a job while another thread writes files into the spool (an entry's
// update, which sweeps abandoned temporaries): the claim's temporary is a live write, never taken
// for a killed one, so every job is recorded.
TEST_F(JobSpoolTest, AClaimIsRecordedWhileOtherWritesSweepTheSpool) {
    JobSpool spool;
    ASSERT_TRUE(spool.Open(folder, 0));
    std::atomic<bool> done{false};
    std::thread sweeper([&] {
        while (!done) RemoveAbandonedTemporaries(folder);
    });
    int refused = 0;
    std::string firstWhy;
    for (int i = 0; i < 300; ++i) {
        std::string why;
        const JobHandOver job{"/caller", "\"j" + std::to_string(i) + ".ini\" \"d.twk\" \"out\"", NewHandOverToken()};
        if (spool.Add(job, &why) == 0) {
            if (refused++ == 0) firstWhy = why;
        }
    }
    done = true;
    sweeper.join();
    EXPECT_EQ(refused, 0) << firstWhy;
}

} // namespace
} // namespace rg
