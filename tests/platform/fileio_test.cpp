/*
 * Checks whole-file writes that go through a temporary and never leave one behind, appends that
 * refuse links, other users' files and second names, capped and head reads, prefetch and the
 * program folder. Each fixture test gets its own folder, and teardown gives write permission back
 * before removing it. The later tests fork a writer that exits without cleaning up. They also age
 * lookalike files by an hour, to show that only temporaries of killed writes are removed at the
 * next write or by RemoveAbandonedTemporaries, and that age plays no part.
 */
#include "platform/core/FileIO.h"
#include "platform/core/AtomicFileWriter.h"
#include "tests/support/OtherUser.h"
#include "tests/support/TextFiles.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <random>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace rg {
namespace {

namespace fs = std::filesystem;

// A fresh folder per test, removed afterwards (permissions restored first).
class FileIOTest : public ::testing::Test {
protected:
    // The process id plus a random_device draw keeps the folder apart from parallel test processes
    // and earlier runs.
    void SetUp() override {
        std::random_device rd;
        dir_ = fs::temp_directory_path() / ("rg_fileio_" + std::to_string(::getpid()) + "_" + std::to_string(rd()));
        fs::create_directories(dir_);
    }
    void TearDown() override {
        std::error_code ec;
        // A test leaves dir_ at 0500, and remove_all cannot delete entries from a folder without
        // write permission. The error_code overloads keep teardown from throwing.
        fs::permissions(dir_, fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(dir_, ec);
    }
    // A failed read records a test failure but still returns what ReadFileBytes left, so one bad
    // read does not stop the test.
    std::string Read(const fs::path& p) {
        std::string bytes;
        EXPECT_TRUE(ReadFileBytes(p, bytes)) << p;
        return bytes;
    }
    // Counts every entry, hidden ones included, so a leftover temporary would show up.
    size_t EntriesInFolder() const {
        size_t n = 0;
        for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir_)) ++n;
        return n;
    }
    fs::path dir_;
};

TEST_F(FileIOTest, AtomicWriteCreatesAndReplacesWithoutLeavingTemporaries) {
    const fs::path target = dir_ / "result.csv";
    // The explicit length of 7 keeps the embedded NUL. Together with the control byte, CRLF and a
    // high byte, the text must come back unchanged.
    std::string bytes("a\0b\x1A\r\n\xB5", 7);
    ASSERT_TRUE(WriteFileAtomically(target, bytes));
    EXPECT_EQ(Read(target), bytes);

    // A shorter text after a longer one would keep the old tail if the file were rewritten without
    // truncation.
    ASSERT_TRUE(WriteFileAtomically(target, "short"));
    EXPECT_EQ(Read(target), "short");  // replaced, not overwritten in place
    EXPECT_EQ(EntriesInFolder(), 1u);

    // Three megabytes, with every 997th byte set from its position, so a misplaced or repeated
    // chunk would not compare equal.
    std::string big(3'000'000, 'x');
    for (size_t i = 0; i < big.size(); i += 997) big[i] = static_cast<char>(i & 0xFF);
    ASSERT_TRUE(WriteFileAtomically(target, big));
    EXPECT_EQ(Read(target), big);
}

TEST_F(FileIOTest, AtomicWriteKeepsThePermissionsOfTheReplacedFile) {
    const fs::path target = dir_ / "settings.ini";
    ASSERT_TRUE(WriteFileAtomically(target, "old"));
    ::chmod(target.c_str(), 0600);
    // The 0600 set just before must survive the replacement, not be swapped for the mode a new
    // file would get.
    ASSERT_TRUE(WriteFileAtomically(target, "new"));
    struct stat st {};
    ASSERT_EQ(::stat(target.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST_F(FileIOTest, AtomicWriteWithAFileNameNearTheLimit) {
    // 254 characters is close to the usual 255-byte name limit, which leaves almost no room for
    // anything a temporary name adds. The write must still succeed and leave a single entry.
    const fs::path target = dir_ / (std::string(250, 'n') + ".txt");
    ASSERT_TRUE(WriteFileAtomically(target, "long name"));
    EXPECT_EQ(Read(target), "long name");
    EXPECT_EQ(EntriesInFolder(), 1u);
}

TEST_F(FileIOTest, FailedWriteOntoADirectoryLeavesItAlone) {
    const fs::path target = dir_ / "folder";
    fs::create_directory(target);
    std::string error;
    // The replacement onto a directory fails. The error text must be filled in, and the directory
    // stays as the only entry.
    EXPECT_FALSE(WriteFileAtomically(target, "data", &error));
    EXPECT_FALSE(error.empty());
    EXPECT_TRUE(fs::is_directory(target));
    EXPECT_EQ(EntriesInFolder(), 1u);  // the temporary file is gone
}

TEST_F(FileIOTest, FailedWriteIntoAMissingFolder) {
    std::string error;
    EXPECT_FALSE(WriteFileAtomically(dir_ / "missing" / "out.txt", "data", &error));
    EXPECT_FALSE(error.empty());
}

TEST_F(FileIOTest, FailedWriteInAReadOnlyFolderLeavesTheTargetUntouched) {
    const fs::path target = dir_ / "profile.prf";
    ASSERT_TRUE(WriteFileAtomically(target, "original"));
    ::chmod(dir_.c_str(), 0500);
    if (::access(dir_.c_str(), W_OK) == 0) GTEST_SKIP() << "this user may write into read-only folders (root)";
    EXPECT_FALSE(WriteFileAtomically(target, "replacement"));
    EXPECT_EQ(Read(target), "original");
}

TEST_F(FileIOTest, AppendCreatesAndAppends) {
    const fs::path log = dir_ / "events.log";
    // The first append creates the file, and the second adds to its end.
    ASSERT_TRUE(AppendToFileNoFollow(log, "one\n"));
    ASSERT_TRUE(AppendToFileNoFollow(log, "two\n"));
    EXPECT_EQ(Read(log), "one\ntwo\n");
}

TEST_F(FileIOTest, AppendRefusesASymbolicLinkPlantedAtTheName) {
    const fs::path victim = dir_ / "victim";
    ASSERT_TRUE(WriteFileAtomically(victim, "precious"));
    const fs::path log = dir_ / "events.log";
    // The log name is a symbolic link to another file. The append must fail rather than write
    // through the link.
    fs::create_symlink(victim, log);
    std::string error;
    EXPECT_FALSE(AppendToFileNoFollow(log, "attack", &error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(Read(victim), "precious");
}

// What is appended to (the job trace) is the program's own file with one name: another user's file
// at the name in a shared folder, or a file of the program's user that was given a second name
// there (a hard link, which any user may make where fs.protected_hardlinks is 0), is left as it is,
// and the error says why.
TEST_F(FileIOTest, AppendRefusesAnotherUsersFileAndAFileWithASecondName) {
    if (!test::CanActAsOtherUser()) GTEST_SKIP() << test::kNeedsOtherUser;
    // Sticky and world-writable, so the other user can create a file here that the program's user
    // cannot delete.
    ASSERT_EQ(::chmod(dir_.c_str(), 01777), 0);
    const fs::path theirs = dir_ / "trace.txt", linked = dir_ / "linked.txt", own = dir_ / "own.txt";
    ASSERT_TRUE(test::AsOtherUser([&] {
        // O_EXCL makes sure the other user creates the file. The fchmod sets 0666 whatever the
        // umask took away from the mode given to open.
        const int fd = ::open(theirs.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0666);
        return fd >= 0 && ::fchmod(fd, 0666) == 0 && ::close(fd) == 0;
    }));
    ASSERT_TRUE(WriteFileAtomically(own, "the lab's own\n"));
    // The second name raises the link count of the program's own file to two.
    ASSERT_EQ(::link(own.c_str(), linked.c_str()), 0);
    struct Case {
        const fs::path& file;
        const char* why;
        const char* kept;
    };
    // The error must be exactly the path followed by the reason. The other user's file was created
    // empty, so "" is what it must still hold.
    for (const Case& c : {Case{theirs, ": the file belongs to another user", ""},
                          Case{linked, ": the file has a second name (a hard link)", "the lab's own\n"}}) {
        SCOPED_TRACE(c.file.filename().string());
        std::string error;
        EXPECT_FALSE(AppendToFileNoFollow(c.file, "traced\n", &error));
        EXPECT_EQ(error, c.file.string() + c.why);
        EXPECT_EQ(Read(c.file), c.kept);
    }
}

// Opening a FIFO to read blocks until a writer appears, so each call must turn it down without
// hanging the test.
TEST_F(FileIOTest, FifoAtTheNameIsRefusedWithoutBlocking) {
    const fs::path fifo = dir_ / "pipe";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    std::string bytes;
    EXPECT_FALSE(ReadFileBytes(fifo, bytes));
    EXPECT_FALSE(AppendToFileNoFollow(fifo, "x"));
    EXPECT_FALSE(PrefetchFile(fifo));
}

TEST_F(FileIOTest, PrefetchAsksForRegularFilesOnlyAndChangesNothing) {
    const fs::path file = dir_ / "profile.sdf";
    ASSERT_TRUE(WriteFileAtomically(file, "aBCR-1.0\n"));
    EXPECT_TRUE(PrefetchFile(file));
    EXPECT_EQ(Read(file), "aBCR-1.0\n");
    EXPECT_FALSE(PrefetchFile(dir_ / "absent"));
    EXPECT_FALSE(PrefetchFile(dir_));
    // /dev/zero is a character device and dir_ is a directory, so both are refused like the
    // missing name.
    EXPECT_FALSE(PrefetchFile("/dev/zero"));
}

TEST_F(FileIOTest, ReadFailures) {
    // The stale content shows that a failed read clears the output. The error must name the file.
    std::string bytes = "stale";
    std::string error;
    EXPECT_FALSE(ReadFileBytes(dir_ / "absent", bytes, &error));
    EXPECT_TRUE(bytes.empty());
    EXPECT_NE(error.find("absent"), std::string::npos);
    EXPECT_FALSE(ReadFileBytes(dir_, bytes));
}

TEST(ProgramFolder, IsTheFolderOfThisExecutableWithATrailingSlash) {
    const std::string folder = GetProgramFolder();
    ASSERT_FALSE(folder.empty());
    EXPECT_EQ(folder.back(), '/');
    EXPECT_EQ(folder.front(), '/');
    EXPECT_TRUE(fs::is_directory(folder));
    // Adding "x" and taking parent_path drops the trailing slash, so the folder can be compared
    // with the canonical folder of /proc/self/exe.
    EXPECT_EQ(fs::path(folder + "x").parent_path(), fs::canonical("/proc/self/exe").parent_path());
}

} // namespace
} // namespace rg

namespace rg {
namespace {

// Sets access and modification times to the given number of seconds ago. AT_SYMLINK_NOFOLLOW ages
// a link itself rather than its target.
void Age(const fs::path& p, int seconds) {
    const timespec when[2] = {{std::time(nullptr) - seconds, 0}, {std::time(nullptr) - seconds, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, p.c_str(), when, AT_SYMLINK_NOFOLLOW), 0) << p;
}

// Counts by name alone, so folders and links that only look like temporaries count too.
int OurTemporaries(const fs::path& folder) {
    int n = 0;
    for (const auto& e : fs::directory_iterator(folder)) n += IsAtomicWriteTemporaryName(e.path().filename().string());
    return n;
}

// A writer in another process that is killed after it wrote part of its temporary file.
void KilledWriter(const fs::path& target) {
    // The parent waits for the child, so the temporary exists and its writer is gone before the
    // test goes on. Exit status 0 means both Open and Append succeeded.
    const pid_t child = ::fork();
    if (child == 0) {
        AtomicFileWriter writer;
        const bool opened = writer.Open(target) && writer.Append("half");
        ::_exit(opened ? 0 : 1);  // ends as a killed writer does: nothing removes its temporary
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

// What a write killed between creating its temporary file and the rename leaves behind goes at
// the next write into that folder, however young; what a running write holds stays, and so does
// every file that is not one of this program's temporaries, however old and however it is named.
TEST_F(FileIOTest, AWriteRemovesOnlyTheTemporariesOfKilledWrites) {
    KilledWriter(dir_ / "RESULTS.S7");
    AtomicFileWriter running;
    ASSERT_TRUE(running.Open(dir_ / "PRIMARY.S7"));
    // Another program's temporaries in the form this program once used, and others.
    const fs::path otherProgram = dir_ / ".notes.txt.123.tmp";
    const fs::path notOurs = dir_ / "notes.123.tmp";
    const fs::path folderLikeOurs = dir_ / AtomicWriteTemporaryName("sub", 7);
    const fs::path linkLikeOurs = dir_ / AtomicWriteTemporaryName("link", 8);
    for (const fs::path& p : {otherProgram, notOurs}) test::WriteText(p, "half");
    fs::create_directory(folderLikeOurs);
    fs::create_symlink(notOurs, linkLikeOurs);
    // An hour of age shows that age alone gets nothing removed.
    for (const fs::path& p : {otherProgram, notOurs, folderLikeOurs, linkLikeOurs}) Age(p, 3600);
    // The four are the killed writer's temporary, the running writer's temporary, the folder and
    // the link.
    ASSERT_EQ(OurTemporaries(dir_), 4) << "the killed and the running writer's, the folder and the link";

    // Writing into the folder removes only the killed writer's temporary, leaving three.
    ASSERT_TRUE(WriteFileAtomically(dir_ / "RESULTS.S7", "new"));
    EXPECT_EQ(OurTemporaries(dir_), 3) << "the killed writer's is gone";
    for (const fs::path& p : {otherProgram, notOurs, folderLikeOurs}) EXPECT_TRUE(fs::exists(p)) << p;
    EXPECT_TRUE(fs::is_symlink(linkLikeOurs));
    EXPECT_EQ(Read(dir_ / "RESULTS.S7"), "new");
    // The running writer's temporary survived the cleanup, so it can still append and commit.
    ASSERT_TRUE(running.Append("whole"));
    EXPECT_TRUE(running.Commit());
    EXPECT_EQ(Read(dir_ / "PRIMARY.S7"), "whole");
}

// What a killed writer left goes at once, however young; the temporary of a live writer stays
// (it holds its lock), and that writer still commits.
TEST_F(FileIOTest, AbandonedTemporariesGoAndThoseOfLiveWritersStay) {
    KilledWriter(dir_ / "PRIMARY.S7");
    // Written by plain text writing with no writer holding it, so it counts as abandoned, just
    // like the killed writer's.
    const fs::path unlocked = dir_ / AtomicWriteTemporaryName("RESULTS.S7", 99);
    test::WriteText(unlocked, "half");
    const fs::path notOurs = dir_ / "notes.123.tmp";
    test::WriteText(notOurs, "keep");
    const fs::path linkLikeOurs = dir_ / AtomicWriteTemporaryName("link", 8);
    fs::create_symlink(notOurs, linkLikeOurs);
    AtomicFileWriter live;
    ASSERT_TRUE(live.Open(dir_ / "ROUGHNESS.S7"));
    ASSERT_TRUE(live.Append("live"));
    // The four are the killed writer's, the unlocked one, the link and the live writer's.
    ASSERT_EQ(OurTemporaries(dir_), 4);

    // Returns how many were removed: the killed writer's and the unlocked one. The link and the
    // live temporary stay.
    EXPECT_EQ(RemoveAbandonedTemporaries(dir_), 2);
    EXPECT_EQ(OurTemporaries(dir_), 2) << "the live writer's and the link";
    EXPECT_TRUE(fs::is_symlink(linkLikeOurs));
    EXPECT_TRUE(fs::exists(notOurs));
    EXPECT_TRUE(live.Commit());
    EXPECT_EQ(Read(dir_ / "ROUGHNESS.S7"), "live");
    // A second pass finds nothing left to remove.
    EXPECT_EQ(RemoveAbandonedTemporaries(dir_), 0);
}

TEST_F(FileIOTest, CappedAndHeadReads) {
    const fs::path file = dir_ / "data.txt";
    ASSERT_TRUE(WriteFileAtomically(file, std::string(1000, 'a')));
    std::string bytes, error;
    // The cap is inclusive: a 1000-byte file fits a cap of 1000, while 999 fails, clears the
    // output and names the file.
    EXPECT_TRUE(ReadFileBytesUpTo(file, bytes, 1000));
    EXPECT_EQ(bytes.size(), 1000u);
    EXPECT_FALSE(ReadFileBytesUpTo(file, bytes, 999, &error));
    EXPECT_TRUE(bytes.empty());
    EXPECT_NE(error.find("data.txt"), std::string::npos);
    EXPECT_TRUE(ReadFileHead(file, bytes, 10));
    EXPECT_EQ(bytes, std::string(10, 'a'));
    // A head longer than the file returns the whole 1000 bytes, and a FIFO is refused.
    EXPECT_TRUE(ReadFileHead(file, bytes, 5000));
    EXPECT_EQ(bytes.size(), 1000u);
    const fs::path fifo = dir_ / "pipe";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    EXPECT_FALSE(ReadFileHead(fifo, bytes, 10));
}

// Every generated name must be recognised, across short, very long and lookalike targets and
// numbers up to 4000000000. The listed names, which are close to the form but differ from it, must
// not be.
TEST(AtomicWriteNames, OurTemporaryNamesAndNoOthers) {
    for (const std::string& target : std::vector<std::string>{"RESULTS.S7", "a", "PRIMARY.12", std::string(250, 'n'), "x.123.tmp"})
        for (const unsigned number : {0u, 7u, 999999u, 4000000000u})
            EXPECT_TRUE(IsAtomicWriteTemporaryName(AtomicWriteTemporaryName(target, number))) << target << number;
    for (const char* other : {"results.csv", ".hidden", ".a.tmp", "a.123.tmp", ".a.12.tmp", ".a.1234567.rugolith.tmp",
                              ".a.12.rugolith.tmpx", ".a.12a.rugolith.tmp", "..1.rugolith.tmp", ".a..rugolith.tmp",
                              ".rugolith.tmp", ".a.12.tmp.rugolith"})
        EXPECT_FALSE(IsAtomicWriteTemporaryName(other)) << other;
}

} // namespace
} // namespace rg
