// Jobs whose output folder another user can reach: a folder that is another user's link is
// refused, and the folder a job entered keeps its outputs when its name is changed meanwhile.
#include "JobDocumentFixture.h"

#include "output/JobDriver.h"
#include "output/JobFiles.h"
#include "tests/support/OtherUser.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <set>
#include <sys/stat.h>
#include <unistd.h>

namespace rg {
namespace {

namespace fs = std::filesystem;
using namespace rg::test;

// A job in a folder that another user owns (as a lab operator's home is), beside a folder only
// the program's user (root) may enter, which holds a results file of its own.
struct SharedJob : JobDocumentFixture {
    SharedJob() : JobDocumentFixture("shared") {
        WriteText(job, "[Parameters]\nRa_Checked=1\nPt_Checked=1\n");
        WriteTestProfile(data, 2000);
        fs::create_directory(theirs);
        EXPECT_EQ(::chown(theirs.c_str(), kOtherUser, kOtherUser), 0);
        fs::create_directory(hidden);
        EXPECT_EQ(::chmod(hidden.c_str(), 0700), 0);
        WriteText(hidden / "RESULTS.S7", "root's\n");
        out = theirs / "out";
    }
    JobVerdict Run() {
        JobVerdict told;
        ProcessCommandLine(doc, CommandLine(), {}, AfterJob::Nothing, [&](const JobVerdict& v) { told = v; });
        return told;
    }
    static std::set<std::string> Names(const fs::path& folder) {
        std::set<std::string> names;
        std::error_code ec;
        for (const auto& e : fs::directory_iterator(folder, ec)) names.insert(e.path().filename().string());
        return names;
    }
    const fs::path theirs = folder / "theirs";
    const fs::path hidden = folder / "private";
};

// Another user's link as the output folder's last component would lead the outputs (and the
// removal of an earlier job's files of the same names) into whatever folder that user chose:
// the job is refused with its cause and touches nothing there. A link of the program's own user
// is followed.
TEST(JobSharedFolders, AnOutputFolderThatIsAnotherUsersLinkIsRefused) {
    if (!CanActAsOtherUser()) GTEST_SKIP() << kNeedsOtherUser;
    struct Case {
        const char* name;
        bool byOtherUser;  // who made the link
        bool toPrivate;    // it leads to the folder only root may enter, else to a folder of its maker
    };
    const Case cases[] = {
        {"another user's link to their own folder", true, false},
        {"another user's link to a folder only root may enter", true, true},
        {"a link of the program's user", false, false},
    };
    // However the folder is spelled, it is the link's target that is opened; "sub" is a folder in it.
    const char* const spellings[] = {"", "/", "/.", "/./", "/sub/..", "/sub/../.", "//."};
    for (const Case& c : cases)
    for (const char* spelling : spellings) {
        SCOPED_TRACE(std::string(c.name) + ", spelled out" + spelling);
        SharedJob j;
        const fs::path link = j.out;
        const fs::path target = c.toPrivate ? j.hidden : j.theirs / "target";
        if (c.toPrivate) fs::create_directory(target / "sub");
        const auto make = [&] {
            return (c.toPrivate || (::mkdir(target.c_str(), 0755) == 0 && ::mkdir((target / "sub").c_str(), 0755) == 0)) &&
                   ::symlink(target.c_str(), link.c_str()) == 0;
        };
        ASSERT_TRUE(c.byOtherUser ? AsOtherUser(make) : make());
        j.out = link.string() + spelling;
        const std::set<std::string> before = SharedJob::Names(target);
        const JobVerdict verdict = j.Run();
        if (!c.byOtherUser) {
            EXPECT_TRUE(verdict.succeeded) << verdict.cause;
            EXPECT_TRUE(fs::exists(target / "RESULTS.S7"));
            continue;
        }
        EXPECT_FALSE(verdict.succeeded);
        EXPECT_EQ(verdict.status, kStatusCouldNotProcess);
        EXPECT_EQ(verdict.cause,
                  j.out.string() + ": the output folder is a link that another user made; it is not followed.");
        EXPECT_EQ(SharedJob::Names(target), before);
        EXPECT_EQ(ReadText(j.hidden / "RESULTS.S7"), "root's\n");
    }
}

// A caller in a shared current folder reads the job's status from the status file there. Another
// user's status file ("File processed.  Results written.") cannot be replaced or removed by a lab's
// account: a job of that account run there would leave its caller reading that status as the
// job's. The job ends before it runs, with no output of an earlier job left under its names, and
// its caller is told why; root can replace the file, and its job runs.
TEST(JobSharedFolders, AStatusFileThatCannotBeReplacedStopsTheJobBeforeItRuns) {
    if (!CanActAsOtherUser()) GTEST_SKIP() << kNeedsOtherUser;
    struct Case {
        const char* name;
        uid_t program;
        bool runs;
    };
    for (const Case& c : {Case{"root", 0, true}, Case{"the lab's account", kLabUser, false}}) {
        SCOPED_TRACE(c.name);
        SharedJob j;
        const fs::path caller = j.folder / "shared", status = caller / kCommandLineStatusFileName;
        fs::create_directory(caller);
        ASSERT_EQ(::chmod(caller.c_str(), 01777), 0);
        ASSERT_TRUE(AsOtherUser([&] {
            const int fd = ::open(status.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
            return fd >= 0 && ::write(fd, kStatusResultsWritten, 33) == 33 && ::close(fd) == 0;
        }));
        j.out = j.folder / "lab";
        fs::create_directory(j.out);
        WriteText(j.out / "RESULTS.S7", "an earlier job's\n");
        ASSERT_EQ(::chown(j.out.c_str(), c.program, c.program), 0);
        ASSERT_EQ(::chown((j.out / "RESULTS.S7").c_str(), c.program, c.program), 0);
        const std::string refusal = status.string() + ": another job's status stands there and cannot be replaced";
        EXPECT_TRUE(AsOtherUser(
            [&] {
                JobVerdict told;
                ProcessCommandLine(j.doc, j.CommandLine(), caller, AfterJob::Nothing,
                                   [&](const JobVerdict& v) { told = v; });
                return told.succeeded == c.runs && (c.runs || told.cause.rfind(refusal, 0) == 0);
            },
            c.program));
        struct stat st {};
        ASSERT_EQ(::stat(status.c_str(), &st), 0);
        EXPECT_EQ(st.st_uid, c.runs ? c.program : kOtherUser);
        // The job's own outputs, or none: never the earlier job's.
        EXPECT_EQ(fs::exists(j.out / "RESULTS.S7"), c.runs);
        EXPECT_EQ(fs::exists(j.out / "PRIMARY.S7"), c.runs);
        if (c.runs) {
            EXPECT_NE(ReadText(j.out / "RESULTS.S7"), "an earlier job's\n");
        }
    }
}

// The output folder is entered once, as the job begins: another user who puts a link of their own
// in place of the name while the job runs (here: between the start and the load) does not lead
// the outputs elsewhere; they go into the folder the job entered.
TEST(JobSharedFolders, AnOutputFolderReplacedByALinkWhileTheJobRunsKeepsItsOutputs) {
    if (!CanActAsOtherUser()) GTEST_SKIP() << kNeedsOtherUser;
    SharedJob j;
    const fs::path results = j.folder / "results";
    fs::create_directory(results);
    ASSERT_EQ(::symlink(results.c_str(), j.out.c_str()), 0);  // the program's user's link: followed
    const auto load = j.doc.services.loadProfileByExtension;
    bool replaced = false;
    j.doc.services.loadProfileByExtension = [&](const ProfileLoadRequest& request) {
        const fs::path made = j.theirs / "made";
        replaced = AsOtherUser([&] {
            return ::symlink(j.hidden.c_str(), made.c_str()) == 0 && ::rename(made.c_str(), j.out.c_str()) == 0;
        });
        return load(request);
    };
    const JobVerdict verdict = j.Run();
    ASSERT_TRUE(replaced);
    EXPECT_TRUE(verdict.succeeded) << verdict.cause;
    EXPECT_EQ(SharedJob::Names(j.hidden), std::set<std::string>{"RESULTS.S7"});
    EXPECT_EQ(ReadText(j.hidden / "RESULTS.S7"), "root's\n");
    EXPECT_EQ(SharedJob::Names(results), (std::set<std::string>{"PRIMARY.S7", "RESULTS.S7", "ROUGHNESS.S7"}));
}

} // namespace
} // namespace rg
