// Profile files finished on the committer's helper thread, and jobs that use it: every file in
// place and no temporary file left when the job returns, whatever failed on the way.
#include "JobDocumentFixture.h"

#include "analysis/document/RugolithDoc.h"
#include "output/DocumentWiring.h"
#include "output/JobDriver.h"
#include "output/JobFiles.h"
#include "output/JobNames.h"
#include "output/ProfileFileCommitter.h"
#include "analysis/numeric/AsideWork.h"
#include "platform/core/AtomicFileWriter.h"
#include "platform/core/ScriptedHost.h"
#include "tests/support/OneProcessorChild.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <new>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace rg {
namespace {

using namespace rg::test;
namespace fs = std::filesystem;

std::set<std::string> Names(const fs::path& folder) {
    std::set<std::string> names;
    for (const auto& e : fs::directory_iterator(folder)) names.insert(e.path().filename().string());
    return names;
}

int Temporaries(const fs::path& folder) {
    int n = 0;
    for (const std::string& name : Names(folder)) n += IsAtomicWriteTemporaryName(name) ? 1 : 0;
    return n;
}

AtomicFileWriter Written(const fs::path& target, const std::string& bytes) {
    AtomicFileWriter writer;
    EXPECT_TRUE(writer.Open(target)) << target;
    EXPECT_TRUE(writer.Append(bytes)) << target;
    return writer;
}

struct Folder {
    fs::path path = FreshFolder("commit");
    ~Folder() {
        std::error_code ec;
        fs::remove_all(path, ec);
    }
};

TEST(ProfileFileCommitter, FinishesEveryFileInOrderAndGivesUpAFailedOneCleanly) {
    Folder f;
    fs::create_directory(f.path / "BLOCKED.S7");  // a folder at the name: its rename fails
    std::string large(3'000'000, 'p');
    large[12345] = '\n';
    {
        ProfileFileCommitter committer;
        committer.Commit(Written(f.path / "PRIMARY.S7", large));
        committer.Commit(Written(f.path / "BLOCKED.S7", "never seen"));
        committer.Commit(Written(f.path / "TWICE.S7", "first"));
        committer.Commit(Written(f.path / "TWICE.S7", "second"));
        committer.Finish();
        EXPECT_EQ(committer.TakeFailures(),
                  std::vector<std::string>{(f.path / "BLOCKED.S7").string() + ": Is a directory"});
        EXPECT_TRUE(committer.TakeFailures().empty()) << "each failure is told once";
        EXPECT_EQ(ReadText(f.path / "PRIMARY.S7"), large);
        EXPECT_EQ(ReadText(f.path / "TWICE.S7"), "second");  // handed over last, renamed last
        EXPECT_TRUE(fs::is_directory(f.path / "BLOCKED.S7"));
        EXPECT_EQ(Temporaries(f.path), 0);
        // A committer goes on working after Finish; its destructor finishes the rest.
        committer.Commit(Written(f.path / "MOTIF_R.S7", "after"));
    }
    EXPECT_EQ(ReadText(f.path / "MOTIF_R.S7"), "after");
    EXPECT_EQ(Names(f.path), (std::set<std::string>{"BLOCKED.S7", "MOTIF_R.S7", "PRIMARY.S7", "TWICE.S7"}));
}

// Files handed over before their bytes are made: the helper thread makes them from what the
// caller holds until AwaitFormatted, in the order handed over among the others; one that cannot be
// made is reported like one that cannot be renamed, and leaves nothing behind.
TEST(ProfileFileCommitter, MakesHandedOverFilesFromWhatTheCallerHoldsUntilAwaitFormatted) {
    Folder f;
    std::string held = "held until formatted";
    const auto copyOf = [](const std::string* text) {
        return [text](AtomicFileWriter& writer, std::string* error) { return writer.Append(*text, error); };
    };
    {
        ProfileFileCommitter committer;
        committer.Format(f.path / "ORDER.S7", copyOf(&held));
        committer.Commit(Written(f.path / "ORDER.S7", "committed after"));
        committer.Format(f.path / "missing" / "NOFOLDER.S7", copyOf(&held));
        committer.Format(f.path / "REFUSED.S7", [](AtomicFileWriter&, std::string* error) {
            *error = "refused";
            return false;
        });
        bool lastMade = false;
        committer.Format(f.path / "HELD.S7", [&held, &lastMade](AtomicFileWriter& writer, std::string* error) {
            lastMade = true;
            return writer.Append(held, error);
        });
        committer.AwaitFormatted();
        EXPECT_TRUE(lastMade);
        held = "changed after";  // the files are made: the caller may write its buffers again
        committer.Finish();
        const std::vector<std::string> failures = committer.TakeFailures();
        ASSERT_EQ(failures.size(), 2u);
        EXPECT_EQ(failures[0].rfind((f.path / "missing" / "NOFOLDER.S7").string() + ": ", 0), 0u) << failures[0];
        EXPECT_EQ(failures[1], "refused");
    }
    EXPECT_EQ(ReadText(f.path / "ORDER.S7"), "committed after");
    EXPECT_EQ(ReadText(f.path / "HELD.S7"), "held until formatted");
    EXPECT_EQ(Names(f.path), (std::set<std::string>{"HELD.S7", "ORDER.S7"}));
}

// A file whose bytes could not have their memory on the formatting thread is made again in turn
// by the job's thread when it awaits them; one that the job's thread cannot make either is given
// up for want of memory, and another exception gives up its file with its words: no thread ends
// the program, and the files after it are made as before.
TEST(ProfileFileCommitter, AFileThatFailsToBeMadeFollowsTheRuleOfWorkAside) {
    if (HelpersBesideCaller() < 1) GTEST_SKIP() << "one processor: every file is made at its hand-over";
    Folder f;
    std::thread::id awaiting = std::this_thread::get_id();
    std::thread::id retriedOn;
    int tries = 0;
    std::string made;
    ProfileFileCommitter committer;
    committer.Format(f.path / "RETRIED.S7", [&](AtomicFileWriter& writer, std::string* error) {
        if (++tries == 1 && std::this_thread::get_id() != awaiting) throw std::bad_alloc();
        retriedOn = std::this_thread::get_id();
        return writer.Append("made in turn", error);
    });
    committer.Format(f.path / "NOMEMORY.S7", [](AtomicFileWriter& writer, std::string*) -> bool {
        writer.Append("half");
        throw std::bad_alloc();
    });
    committer.Format(f.path / "THROWS.S7", [](AtomicFileWriter&, std::string*) -> bool {
        throw std::runtime_error("formatter out of order");
    });
    committer.Format(f.path / "AFTER.S7", [](AtomicFileWriter& writer, std::string* error) {
        return writer.Append("after", error);
    });
    committer.AwaitFormatted();
    committer.Finish();
    EXPECT_EQ(retriedOn, awaiting);
    EXPECT_EQ(ReadText(f.path / "RETRIED.S7"), "made in turn");
    EXPECT_EQ(ReadText(f.path / "AFTER.S7"), "after");
    const std::vector<std::string> failures = committer.TakeFailures();  // in the order they failed
    EXPECT_EQ(std::set<std::string>(failures.begin(), failures.end()),
              (std::set<std::string>{(f.path / "NOMEMORY.S7").string() + ": there is not enough memory to write it.",
                                     (f.path / "THROWS.S7").string() + ": formatter out of order"}));
    EXPECT_TRUE(committer.MemoryRanShort());
    EXPECT_EQ(Names(f.path), (std::set<std::string>{"AFTER.S7", "RETRIED.S7"}));
}

// On one processor a file handed over before its bytes are made is made there and then, from
// what the caller holds at the hand-over: no thread makes bytes beside the job.
TEST(ProfileFileCommitter, OnOneProcessorMakesAFileAtItsHandOver) {
    Folder f;
    const fs::path target = f.path / "MADE.S7";
    const test::OneProcessorRun run = test::RunOnOneProcessor([&] {
        ProfileFileCommitter committer;
        std::string held = "made at the hand-over";
        std::thread::id madeOn;
        committer.Format(target, [&](AtomicFileWriter& writer, std::string* error) {
            madeOn = std::this_thread::get_id();
            return writer.Append(held, error);
        });
        const bool madeHere = madeOn == std::this_thread::get_id();
        held = "changed after the hand-over";
        committer.Finish();
        std::ifstream in(target, std::ios::binary);
        const std::string written((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        const bool right = madeHere && committer.TakeFailures().empty() && written == "made at the hand-over";
        if (!right) std::fprintf(stderr, "made here %d, file \"%s\"\n", madeHere, written.c_str());
        return right;
    });
    if (run.outcome == test::OneProcessorOutcome::CannotRestrict) GTEST_SKIP() << "no affinity here";
    EXPECT_EQ(run.outcome, test::OneProcessorOutcome::Finished) << run.Describe();
}

struct Job : JobDocumentFixture {
    Job() : JobDocumentFixture("commitjob") {
        WriteText(job, "[Parameters]\nRa_Checked=1\nPt_Checked=1\nWa_Checked=1\nRk_Checked=1\nR_Checked=1\n"
                       "RoughCutOffLength=2\nWavCutOffLength=2\nRKCutOffLength=2\n");
        WriteTestProfile(data, 6000);
    }
};

const std::set<std::string> kFourPassFiles = {"PRIMARY.S7", "ROUGHNESS.S7", "WAVINESS.S7", "ROUGHNESS_RK.S7",
                                              "PRIMARY_MOTIF.S7"};

TEST(JobWithCommitter, EveryProfileFileIsInPlaceWhenTheJobReturns) {
    Job j;
    ASSERT_TRUE(ProcessCommandLine(j.doc, j.CommandLine()));
    const std::set<std::string> names = Names(j.out);
    for (const std::string& name : kFourPassFiles) EXPECT_EQ(names.count(name), 1u) << name;
    EXPECT_EQ(names.count("RESULTS.S7"), 1u);
    EXPECT_EQ(Temporaries(j.out), 0);
    EXPECT_EQ(ReadText(JobWorkingFolder() / kCommandLineStatusFileName), kStatusResultsWritten);
    EXPECT_FALSE(j.doc.services.primaryFiltered) << "no pass's call is left with the document";
    EXPECT_FALSE(j.doc.services.profilesFiltered) << "no pass's call is left with the document";
}

// A profile file that cannot be put in place (here a folder at its name) fails the job, also
// when the helper thread finds it only while a later pass runs: no results file, the status of
// a failed pass, the file and the reason in the event log, and nothing half-done left behind.
TEST(JobWithCommitter, AProfileFileThatCannotBeRenamedIntoPlaceFailsTheJob) {
    Job j;
    j.doc.LogEventsWhenAutoLoading = true;
    fs::create_directories(j.out / "ROUGHNESS.S7");
    const size_t logStart = LogSize();
    EXPECT_FALSE(ProcessCommandLine(j.doc, j.CommandLine()));
    EXPECT_TRUE(fs::is_directory(j.out / "ROUGHNESS.S7"));
    EXPECT_TRUE(fs::is_regular_file(j.out / "PRIMARY.S7"));
    EXPECT_FALSE(fs::exists(j.out / "RESULTS.S7"));
    EXPECT_EQ(Temporaries(j.out), 0);
    EXPECT_EQ(ReadText(JobWorkingFolder() / kCommandLineStatusFileName), kStatusCouldNotProcess);
    const auto entries = LogEntriesAfter(logStart);
    const std::string cause = "ERROR: Could not write " + (j.out / "ROUGHNESS.S7").string() + ": Is a directory";
    EXPECT_EQ(std::count(entries.begin(), entries.end(), cause), 1) << ::testing::PrintToString(entries);
    EXPECT_EQ(std::count(entries.begin(), entries.end(), "ERROR: Cannot process data file"), 1);
    EXPECT_EQ(std::count(entries.begin(), entries.end(), "Output written..."), 0);
}

// A pass that fails after earlier passes handed their files over: they are all in place, as
// after a job without a committer, before the failure is reported.
TEST(JobWithCommitter, AFailingLaterPassFindsTheEarlierFilesFinished) {
    Job j;
    j.doc.JobOutputExtension = JobOutputExtensionFor(j.data.string());
    std::vector<std::set<std::string>> written;
    for (const bool withCommitter : {false, true}) {
        SCOPED_TRACE(withCommitter ? "with committer" : "without");
        std::error_code ec;
        fs::remove_all(j.out, ec);
        ProfileFileCommitter committer;
        ProfileFileCommitter* given = withCommitter ? &committer : nullptr;
        ASSERT_TRUE(ProcessDataSet(j.doc, j.data.string(), j.out.string(), kJobPassStandard, true, {}, given));
        j.doc.DataLoaded = false;  // the next pass finds no profile
        EXPECT_FALSE(ProcessDataSet(j.doc, j.data.string(), j.out.string(), kJobPassWaviness, false, {}, given));
        // No Finish here: the failing pass must have finished the files already.
        written.push_back(Names(j.out));
        EXPECT_EQ(written.back(), (std::set<std::string>{"PRIMARY.S7", "ROUGHNESS.S7"}));
        EXPECT_EQ(ReadText(JobWorkingFolder() / kCommandLineStatusFileName), kStatusCouldNotProcess);
    }
    EXPECT_EQ(written[0], written[1]);
}

} // namespace
} // namespace rg
