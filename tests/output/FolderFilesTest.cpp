// Files picked from a folder by a name pattern, their stamps and the locks of other writers.
#include "output/FolderFiles.h"

#include "tests/support/OtherUser.h"
#include "tests/support/TempFolder.h"
#include "tests/output/SettingsTestSupport.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <functional>
#include <sys/file.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

namespace rg {
namespace {

namespace fs = std::filesystem;

TEST(FolderFiles, PatternsMatchWholeNamesWithoutCase) {
    struct Case { const char* name; const char* pattern; bool matches; };
    const Case cases[] = {
        {"a.prf", "*.prf", true},       {"b.PRF", "*.prf", true},        {"c.Prf", "*.PRF", true},
        {"a.prf.bak", "*.prf", false},  {"a.pr", "*.prf", false},         {"x.prfx", "*.prf", false},
        {"abc", "a?c", true},           {"ac", "a?c", false},             {"anything", "*", true},
        {"", "*", true},                {"", "?", false},                 {"a.b.c", "*.*", true},
        {"ab", "a*b*", true},           {"TEST.prf", "test.prf", true},   {"µ.prf", "*.prf", true},
        // Many stars over a long name that does not match must not take exponential time.
        {"aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaab", "*a*a*a*a*a*a*a*a*a*a*a*c", false},
    };
    for (const Case& c : cases) EXPECT_EQ(MatchesNamePattern(c.name, c.pattern), c.matches) << c.name << " ~ " << c.pattern;
}

TEST(FolderFiles, OnlyBareNamePatternsAreAccepted) {
    for (const char* bare : {"*.prf", "TEST.prf", "*", "a?c.*", "..prf"}) EXPECT_TRUE(IsBareNamePattern(bare)) << bare;
    for (const char* reaching : {"", ".", "..", "../*.prf", "sub/*.prf", "/etc/*", "..\\*.prf", "C:\\data\\*.prf"})
        EXPECT_FALSE(IsBareNamePattern(reaching)) << reaching;
}

TEST(FolderFiles, MatchesAreRegularFilesInNameOrder) {
    test::TempFolder dir;
    for (const char* name : {"b.PRF", "a.prf", "C.prf", "c.txt", "notes"}) test::WriteText(dir / name, "x");
    fs::create_directory(dir / "d.prf");  // a folder that matches is no candidate
    test::TempFolder outside;
    test::WriteText(outside / "linked.txt", "y");
    fs::create_symlink(outside / "linked.txt", dir / "e.prf");  // a link to a file reads as the file
    fs::create_directory_symlink(outside.path(), dir / "f.prf");

    std::vector<std::string> names;
    for (const fs::path& p : FilesMatching(dir.path(), "*.prf")) {
        EXPECT_EQ(p.parent_path(), dir.path());
        names.push_back(p.filename().string());
    }
    EXPECT_EQ(names, (std::vector<std::string>{"a.prf", "b.PRF", "C.prf", "e.prf"}));
    EXPECT_TRUE(FilesMatching(dir.path(), "../*").empty());
    EXPECT_TRUE(FilesMatching(dir / "missing", "*.prf").empty());
}

TEST(FolderFiles, StampsKeepNanosecondsAndSize) {
    test::TempFolder dir;
    const fs::path file = dir / "w.prf";
    test::WriteText(file, "12345");
    const timespec times[2] = {{1700000000, 123456789}, {1700000000, 123456789}};
    ASSERT_EQ(::utimensat(AT_FDCWD, file.c_str(), times, 0), 0);
    const auto stamp = ReadFileStamp(file);
    ASSERT_TRUE(stamp);
    EXPECT_EQ(stamp->size, 5u);
    EXPECT_EQ(stamp->modifiedNs, 1700000000LL * 1000000000 + 123456789);
    // A rewrite within the same second is a different stamp.
    const timespec later[2] = {{1700000000, 123456790}, {1700000000, 123456790}};
    ASSERT_EQ(::utimensat(AT_FDCWD, file.c_str(), later, 0), 0);
    EXPECT_NE(*ReadFileStamp(file), *stamp);
    EXPECT_FALSE(ReadFileStamp(dir.path()));
    EXPECT_FALSE(ReadFileStamp(dir / "missing"));
}

TEST(FolderFiles, WritersThatHoldALockAreSeen) {
    test::TempFolder dir;
    const fs::path file = dir / "busy.prf";
    test::WriteText(file, "data");
    EXPECT_FALSE(IsFileLocked(file));
    EXPECT_FALSE(IsFileLocked(dir / "missing.prf"));
    {
        // Another open file description counts as another writer, in this process too.
        const int fd = ::open(file.c_str(), O_RDWR);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::flock(fd, LOCK_EX), 0);
        EXPECT_TRUE(IsFileLocked(file));
        ::close(fd);
    }
    EXPECT_FALSE(IsFileLocked(file));
    {
        const int fd = ::open(file.c_str(), O_RDWR);
        ASSERT_GE(fd, 0);
        struct flock lock {};
        lock.l_type = F_WRLCK;
        lock.l_whence = SEEK_SET;
        ASSERT_EQ(::fcntl(fd, F_OFD_SETLK, &lock), 0);
        EXPECT_TRUE(IsFileLocked(file));
        ::close(fd);
    }
    EXPECT_FALSE(IsFileLocked(file));
}

// In a watched folder that others share, an exclusive flock counts only when its holder may write
// the file: any user who may read a file can take one (a flock needs no write permission), and
// would otherwise keep auto-loading from every file dropped there for as long as they like.
TEST(FolderFiles, AnExclusiveLockCountsOnlyFromWhoMayWriteTheFile) {
    if (!test::CanActAsOtherUser()) GTEST_SKIP() << test::kNeedsOtherUser;
    test::TempFolder dir;
    ASSERT_EQ(::chmod(dir.path().c_str(), 01777), 0);
    const fs::path ours = dir / "ours.prf", theirs = dir / "theirs.prf";
    test::WriteText(ours, "data");
    ASSERT_EQ(::chmod(ours.c_str(), 0644), 0);
    ASSERT_TRUE(test::AsOtherUser([&] {
        const int fd = ::open(theirs.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
        return fd >= 0 && ::write(fd, "data", 4) == 4 && ::close(fd) == 0;
    }));
    struct Case {
        const char* holder;
        const fs::path& file;
        bool locked;
    };
    for (const Case& c : {Case{"another user reading our file", ours, false},
                          Case{"another user writing their own file", theirs, true}}) {
        SCOPED_TRACE(c.holder);
        const test::OtherUserLock held(c.file.c_str(), test::kOtherUser, LOCK_EX, O_RDONLY);
        ASSERT_TRUE(held.Held());
        EXPECT_EQ(IsFileLocked(c.file), c.locked);
    }
}

// A lock whose taker forked and ended is held by its child, while the kernel's list of locks
// still names the taker, who is gone: the lock counts only where a holder that may write the file
// is known. Root sees the child and who it is; a lab's account cannot see another user's child at
// all, so such a lock never holds its files back, nor another user's lock on their own file (the
// other checks still see a writer that writes).
TEST(FolderFiles, ALockWhoseTakerIsGoneCountsOnlyFromAKnownWriter) {
    if (!test::CanActAsOtherUser()) GTEST_SKIP() << test::kNeedsOtherUser;
    test::TempFolder dir;
    ASSERT_EQ(::chmod(dir.path().c_str(), 01777), 0);
    struct Case {
        const char* name;
        uid_t program;    // who runs the check (0: root)
        uid_t holder;     // who took the lock; the file is the program's, else the holder's
        bool holderFile;
        bool locked;
    };
    const Case cases[] = {
        {"root, another user reading root's file", 0, test::kOtherUser, false, false},
        {"root, another user writing their own file", 0, test::kOtherUser, true, true},
        {"root, root's own writer", 0, 0, false, true},
        {"the lab, another user reading the lab's file", test::kLabUser, test::kOtherUser, false, false},
        {"the lab, another user's lock on their own file", test::kLabUser, test::kOtherUser, true, false},
        {"the lab, the lab's own writer", test::kLabUser, test::kLabUser, false, true},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path file = dir / ("meas" + std::to_string(n++) + ".prf");
        const uid_t owner = c.holderFile ? c.holder : c.program;
        const auto make = [&] {
            const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
            return fd >= 0 && ::write(fd, "data", 4) == 4 && ::close(fd) == 0;
        };
        ASSERT_TRUE(owner == 0 ? make() : test::AsOtherUser(make, owner));
        // Read-only, as a flock needs: whether the holder may write is told by who it is.
        const test::OtherUserLock held(file.c_str(), c.holder, LOCK_EX, O_RDONLY, true);
        ASSERT_TRUE(held.Held());
        const auto locked = [&] { return IsFileLocked(file); };
        if (c.program == 0) {
            EXPECT_EQ(locked(), c.locked);
        } else {
            // The answer as the child's exit status; the other answer must fail too.
            EXPECT_TRUE(test::AsOtherUser([&] { return locked() == c.locked; }, c.program));
        }
    }
}

// Whether the file was opened, by anyone, since the watch began.
class OpenWatch {
public:
    explicit OpenWatch(const fs::path& file) : fd_(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
        watching_ = fd_ >= 0 && ::inotify_add_watch(fd_, file.c_str(), IN_OPEN) >= 0;
    }
    ~OpenWatch() {
        if (fd_ >= 0) ::close(fd_);
    }
    OpenWatch(const OpenWatch&) = delete;
    OpenWatch& operator=(const OpenWatch&) = delete;
    bool Watching() const { return watching_; }
    bool Opened() const {
        alignas(inotify_event) char events[4096];
        return ::read(fd_, events, sizeof events) > 0;
    }

private:
    int fd_;
    bool watching_ = false;
};

// A link swapped in at a candidate's name just before auto-loading's checks is never followed by
// them: the file it leads to is not even opened (opening and closing a device can act on it).
TEST(FolderFiles, TheChecksOfACandidateDoNotFollowALinkAtItsName) {
    test::TempFolder dir, elsewhere;
    const fs::path target = elsewhere / "chosen.prf";
    test::WriteText(target, "data");
    const fs::path name = dir / "meas.prf";
    fs::create_symlink(target, name);
    struct Check {
        const char* name;
        std::function<bool()> check;
        bool answer;
    };
    const Check checks[] = {
        {"FileExists", [&] { return FileExists(name); }, false},
        {"IsFileLocked", [&] { return IsFileLocked(name); }, false},
        {"ReadFileStamp", [&] { return ReadFileStamp(name).has_value(); }, false},
    };
    for (const Check& c : checks) {
        SCOPED_TRACE(c.name);
        const OpenWatch watch(target);
        ASSERT_TRUE(watch.Watching());
        EXPECT_EQ(c.check(), c.answer);
        EXPECT_FALSE(watch.Opened()) << "the link's target was opened";
    }
    EXPECT_TRUE(FileExists(target)) << "a regular file opens for reading";
}

TEST(FolderFiles, FolderPathsAreCreatedWithTheirParents) {
    test::TempFolder dir;
    EXPECT_TRUE(CreateFolderPath((dir / "hold" / "deep").string() + "/", true));
    EXPECT_TRUE(fs::is_directory(dir / "hold" / "deep"));
    EXPECT_TRUE(CreateFolderPath(dir / "made" / "here", false));
    EXPECT_TRUE(fs::is_directory(dir / "made" / "here"));
    EXPECT_TRUE(CreateFolderPath(dir / "only" / "file.txt", true));
    EXPECT_FALSE(fs::exists(dir / "only" / "file.txt"));
    test::WriteText(dir / "plain", "x");
    EXPECT_FALSE(CreateFolderPath(dir / "plain" / "sub", false));  // a file stands in the way
    EXPECT_EQ(FolderOfPath("/d/e/a.prf"), "/d/e/");
    EXPECT_EQ(FolderOfPath("a.prf"), "");
    EXPECT_EQ(WithTrailingSeparator("/d"), "/d/");
    EXPECT_EQ(WithTrailingSeparator("/d/"), "/d/");
    EXPECT_EQ(WithTrailingSeparator(""), "");
}

} // namespace
} // namespace rg
