#include "platform/core/AtomicFileWriter.h"
#include "platform/core/FileIO.h"
#include "tests/support/FlockHold.h"
#include "tests/support/OtherUser.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TextFiles.h"
#include "tests/support/WaitUntil.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <memory>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace rg {
namespace {

namespace fs = std::filesystem;

class AtomicFileWriterTest : public ::testing::Test {
protected:
    std::string Read(const fs::path& p) {
        std::string bytes;
        EXPECT_TRUE(ReadFileBytes(p, bytes)) << p;
        return bytes;
    }
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(dir_)) names.push_back(e.path().filename().string());
        return names;
    }
    int Temporaries() const {
        int n = 0;
        for (const std::string& name : Names()) n += IsAtomicWriteTemporaryName(name) ? 1 : 0;
        return n;
    }
    std::vector<fs::path> TemporaryPaths() const {
        std::vector<fs::path> paths;
        for (const std::string& name : Names())
            if (IsAtomicWriteTemporaryName(name)) paths.push_back(dir_ / name);
        return paths;
    }
    // Writes the target on a thread of its own and waits until it is done; false when it did not
    // end (release then lets it go, so that the test can end).
    bool WriteReturns(const fs::path& target, const std::string& bytes, bool& written,
                      const std::function<void()>& release) {
        std::atomic<bool> done{false};
        std::thread writer([&] {
            written = WriteFileAtomically(target, bytes);
            done = true;
        });
        const bool returned = test::WaitUntil([&] { return done.load(); });
        if (!returned) release();
        writer.join();
        return returned;
    }
    test::TempFolder folder_;
    const fs::path dir_ = folder_.path();
};

TEST_F(AtomicFileWriterTest, WritesExactlyTheAppendedChunksAndReplacesTheTargetOnlyOnCommit) {
    const fs::path target = dir_ / "PRIMARY.S7";
    ASSERT_TRUE(WriteFileAtomically(target, "old contents"));
    std::string big(2'500'000, 'x');
    for (size_t i = 0; i < big.size(); i += 101) big[i] = static_cast<char>(i & 0xFF);
    const std::vector<std::string> chunks = {"Ventalon Surface\n", "", std::string("\0\r\n\xB5", 4), big, "end"};

    AtomicFileWriter writer;
    ASSERT_TRUE(writer.Open(target));
    std::string expected;
    for (const std::string& chunk : chunks) {
        ASSERT_TRUE(writer.Append(chunk));
        expected += chunk;
    }
    EXPECT_EQ(Read(target), "old contents");  // nothing visible before the commit
    EXPECT_EQ(Temporaries(), 1);
    ASSERT_TRUE(writer.Commit());
    EXPECT_FALSE(writer.IsOpen());
    EXPECT_EQ(Read(target), expected);
    EXPECT_EQ(Names(), std::vector<std::string>{"PRIMARY.S7"});
}

// Every way of giving up a write leaves the old target and no temporary file.
TEST_F(AtomicFileWriterTest, AWriteThatIsNotCommittedLeavesTheOldTargetAndNoTemporary) {
    const fs::path target = dir_ / "ROUGHNESS.S7";
    using Ending = std::function<void(std::optional<AtomicFileWriter>&)>;
    const std::vector<std::pair<const char*, Ending>> endings = {
        {"destroyed", [](std::optional<AtomicFileWriter>& w) { w.reset(); }},
        {"abandoned", [](std::optional<AtomicFileWriter>& w) { w->Abandon(); }},
        {"moved away and destroyed", [](std::optional<AtomicFileWriter>& w) { AtomicFileWriter taken(std::move(*w)); }},
        {"replaced by another writer", [](std::optional<AtomicFileWriter>& w) { *w = AtomicFileWriter(); }},
    };
    for (const auto& [name, end] : endings) {
        ASSERT_TRUE(WriteFileAtomically(target, "kept"));
        std::optional<AtomicFileWriter> writer(std::in_place);
        ASSERT_TRUE(writer->Open(target)) << name;
        ASSERT_TRUE(writer->Append("half a profile")) << name;
        end(writer);
        if (writer) {
            EXPECT_FALSE(writer->Commit()) << name;  // nothing left to commit
        }
        EXPECT_EQ(Read(target), "kept") << name;
        EXPECT_EQ(Names(), std::vector<std::string>{"ROUGHNESS.S7"}) << name;
    }
}

// A write that is to replace one file takes the name only from that very file as it was: not from
// a file put in its place, nor from the file changed, nor where the name has gone.
TEST_F(AtomicFileWriterTest, AWriteThatReplacesOneFileLeavesAnyOtherAtItsName) {
    const fs::path target = dir_ / "RugolithCommandLine-Status.txt";
    struct Case {
        const char* meanwhile;
        std::function<void()> change;  // done while the write is open
        bool replaces;
    };
    const std::vector<Case> cases = {
        {"nothing", [] {}, true},
        {"a new file put in its place", [&] { ASSERT_TRUE(WriteFileAtomically(target, "Processing INI file...")); }, false},
        {"its bytes changed", [&] { ASSERT_TRUE(AppendToFileNoFollow(target, "!")); }, false},
        {"the file removed", [&] { fs::remove(target); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.meanwhile);
        ASSERT_TRUE(WriteFileAtomically(target, "Processing INI file..."));
        const std::optional<FileIdentity> replaced = RegularFileIdentity(target);
        ASSERT_TRUE(replaced.has_value());
        c.change();
        const std::string before = fs::exists(target) ? Read(target) : "";
        AtomicFileWriter writer;
        ASSERT_TRUE(writer.Open(target));
        ASSERT_TRUE(writer.Append("File processed.  Results written."));
        bool declined = true;
        EXPECT_EQ(writer.CommitReplacing(*replaced, declined), c.replaces);
        EXPECT_EQ(declined, !c.replaces);
        if (c.replaces) EXPECT_EQ(Read(target), "File processed.  Results written.");
        else EXPECT_EQ(fs::exists(target) ? Read(target) : "", before);
        EXPECT_EQ(Temporaries(), 0);
    }
}

TEST_F(AtomicFileWriterTest, AMovedWriterCommitsWhatWasAppendedBefore) {
    const fs::path target = dir_ / "WAVINESS.S7";
    AtomicFileWriter first;
    ASSERT_TRUE(first.Open(target));
    ASSERT_TRUE(first.Append("one "));
    AtomicFileWriter second(std::move(first));
    EXPECT_FALSE(first.IsOpen());
    ASSERT_TRUE(second.Append("two"));
    ASSERT_TRUE(second.Commit());
    EXPECT_EQ(Read(target), "one two");
    EXPECT_EQ(Names(), std::vector<std::string>{"WAVINESS.S7"});
}

TEST_F(AtomicFileWriterTest, AFolderThatCannotBeWrittenRefusesTheWriteAndKeepsTheTarget) {
    const fs::path target = dir_ / "MOTIF_R.S7";
    ASSERT_TRUE(WriteFileAtomically(target, "original"));
    ::chmod(dir_.c_str(), 0500);
    if (::access(dir_.c_str(), W_OK) == 0) GTEST_SKIP() << "this user may write into read-only folders (root)";
    AtomicFileWriter writer;
    std::string error;
    EXPECT_FALSE(writer.Open(target, &error));
    EXPECT_NE(error.find("MOTIF_R.S7"), std::string::npos);
    EXPECT_FALSE(writer.Append("replacement"));
    EXPECT_FALSE(writer.Commit());
    EXPECT_EQ(Read(target), "original");
    EXPECT_EQ(Temporaries(), 0);
}

// Folders no user can write into, root included.
TEST_F(AtomicFileWriterTest, AMissingFolderOrAFileInPlaceOfTheFolderRefusesTheWrite) {
    ASSERT_TRUE(WriteFileAtomically(dir_ / "plain", "not a folder"));
    for (const fs::path& target : {dir_ / "missing" / "RESULTS.S7", dir_ / "plain" / "RESULTS.S7"}) {
        AtomicFileWriter writer;
        std::string error;
        EXPECT_FALSE(writer.Open(target, &error)) << target;
        EXPECT_FALSE(error.empty()) << target;
        EXPECT_FALSE(writer.IsOpen());
        EXPECT_FALSE(writer.Append("x"));
        EXPECT_FALSE(writer.Commit());
    }
    EXPECT_EQ(Names(), std::vector<std::string>{"plain"});
    EXPECT_EQ(Read(dir_ / "plain"), "not a folder");
}

TEST_F(AtomicFileWriterTest, AFailedCommitRemovesTheTemporaryFile) {
    // A folder at the target's name cannot be replaced by a file: the rename fails.
    const fs::path target = dir_ / "PRIMARY_MOTIF.S7";
    fs::create_directory(target);
    AtomicFileWriter writer;
    ASSERT_TRUE(writer.Open(target));
    ASSERT_TRUE(writer.Append(std::string(100'000, 'z')));
    std::string error;
    EXPECT_FALSE(writer.Commit(&error));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(writer.IsOpen());
    EXPECT_TRUE(fs::is_directory(target));
    EXPECT_EQ(Names(), std::vector<std::string>{"PRIMARY_MOTIF.S7"});
}

mode_t ModeOf(const fs::path& p) {
    struct stat st {};
    EXPECT_EQ(::lstat(p.c_str(), &st), 0) << p;
    return st.st_mode & 07777;
}

// The written file keeps the permissions of a regular file it replaces, without the set-id and
// sticky bits; a link at the name lends it nothing and is replaced, its target untouched.
TEST_F(AtomicFileWriterTest, TheReplacedFilesPermissionsCarryOverOnlyFromARegularFileAndNeverTheSetIdBits) {
    const mode_t umaskBefore = ::umask(022);
    const fs::path elsewhere = dir_ / "elsewhere";
    fs::create_directory(elsewhere);
    const fs::path suid = elsewhere / "tool";
    ASSERT_TRUE(WriteFileAtomically(suid, "tool"));
    ASSERT_EQ(::chmod(suid.c_str(), 04755), 0);
    struct Case {
        const char* name;
        bool link;          // a link to the set-id file at the name, or a regular file of that mode
        mode_t before;      // the regular file's mode
        mode_t expected;
    };
    const Case cases[] = {
        {"link to a set-user-id file", true, 0, 0644},
        {"set-user-id file", false, 04755, 0755},
        {"set-group-id and sticky file", false, 03660, 0640},  // no group write beyond the umask
        {"private file", false, 0600, 0600},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path target = dir_ / "PRIMARY.S7";
        fs::remove(target);
        if (c.link) {
            fs::create_symlink(suid, target);
        } else {
            ASSERT_TRUE(WriteFileAtomically(target, "old"));
            ASSERT_EQ(::chmod(target.c_str(), c.before), 0);
        }
        ASSERT_TRUE(WriteFileAtomically(target, "new"));
        EXPECT_FALSE(fs::is_symlink(target));
        EXPECT_EQ(Read(target), "new");
        EXPECT_EQ(ModeOf(target), c.expected);
    }
    EXPECT_EQ(Read(suid), "tool");
    EXPECT_EQ(ModeOf(suid), 04755u);
    ::umask(umaskBefore);
}

// A file at an output's name lends its permissions only when the writing user owns it, and
// never write permission for group or others that the umask withholds: a file another user
// planted in a shared output folder cannot open the program's outputs to everybody.
TEST_F(AtomicFileWriterTest, OnlyAReplacedFileOfTheWritingUserLendsItsPermissions) {
    if (!test::CanActAsOtherUser()) GTEST_SKIP() << test::kNeedsOtherUser;
    ASSERT_EQ(::chmod(dir_.c_str(), 01777), 0);
    struct Case {
        const char* name;
        bool planted;  // by another user, else the writing user's own earlier file
        mode_t before;
        mode_t umask;
        mode_t expected;
    };
    const Case cases[] = {
        {"another user's open file, umask 077", true, 0666, 077, 0600},
        {"another user's open file, umask 022", true, 0666, 022, 0644},
        {"another user's private file", true, 0600, 022, 0644},
        {"own open file, umask 077", false, 0666, 077, 0644},
        {"own open file, umask 002", false, 0666, 002, 0664},
        {"own group-readable file, umask 077", false, 0640, 077, 0640},
    };
    const fs::path target = dir_ / "RESULTS.S7";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove(target);
        if (c.planted) {
            ASSERT_TRUE(test::AsOtherUser([&] {
                test::WriteText(target, "File processed.  Results written.");
                return ::chmod(target.c_str(), c.before) == 0;
            }));
        } else {
            test::WriteText(target, "old");
            ASSERT_EQ(::chmod(target.c_str(), c.before), 0);
        }
        const mode_t before = ::umask(c.umask);
        const bool written = WriteFileAtomically(target, "new");
        ::umask(before);
        ASSERT_TRUE(written);
        struct stat st {};
        ASSERT_EQ(::lstat(target.c_str(), &st), 0);
        EXPECT_EQ(st.st_uid, ::geteuid());
        EXPECT_EQ(st.st_mode & 07777, c.expected);
        EXPECT_EQ(Read(target), "new");
    }
    // The other user can change nothing of the output now.
    EXPECT_FALSE(test::AsOtherUser([&] { return ::open(target.c_str(), O_WRONLY) >= 0; }));
}

// A temporary is the writing user's alone until it takes the target's name: no other user can open
// it (and so none can lock it); the permissions it is to keep it gets just before the rename.
TEST_F(AtomicFileWriterTest, NoOtherUserCanOpenATemporaryBeforeItTakesTheTargetsName) {
    if (!test::CanActAsOtherUser()) GTEST_SKIP() << test::kNeedsOtherUser;
    ASSERT_EQ(::chmod(dir_.c_str(), 01777), 0);
    const mode_t umaskBefore = ::umask(022);
    struct Case {
        const char* name;
        mode_t earlier;  // mode of this user's file at the name; 0: none there
        mode_t expected;
    };
    const Case cases[] = {{"new file", 0, 0644}, {"own group-readable file", 0640, 0640}};
    const fs::path target = dir_ / "RESULTS.S7";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove(target);
        if (c.earlier != 0) {
            test::WriteText(target, "old");
            ASSERT_EQ(::chmod(target.c_str(), c.earlier), 0);
        }
        AtomicFileWriter writer;
        ASSERT_TRUE(writer.Open(target));
        ASSERT_TRUE(writer.Append("new"));
        const std::vector<fs::path> temporaries = TemporaryPaths();
        ASSERT_EQ(temporaries.size(), 1u);
        EXPECT_EQ(ModeOf(temporaries[0]) & 077, 0u);
        EXPECT_FALSE(test::AsOtherUser([&] { return ::open(temporaries[0].c_str(), O_RDONLY) >= 0; }));
        ASSERT_TRUE(writer.Commit());
        EXPECT_EQ(ModeOf(target), c.expected);
        EXPECT_EQ(test::AsOtherUser([&] { return ::open(target.c_str(), O_RDONLY) >= 0; }), (c.expected & 004) != 0);
    }
    ::umask(umaskBefore);
}

// Another user who watches a shared folder and reaches a new temporary in the instant between its
// creation and its writer's lock cannot open it to take a lock first: the write is not held.
TEST_F(AtomicFileWriterTest, AnotherUserAtANewTemporaryBeforeItsLockCannotHoldTheWrite) {
    if (!test::CanActAsOtherUser()) GTEST_SKIP() << test::kNeedsOtherUser;
    ASSERT_EQ(::chmod(dir_.c_str(), 01777), 0);
    std::unique_ptr<test::OtherUserLock> racer;
    std::atomic<bool> raced{false};
    test::HoldBeforeFlockIn(dir_, [&](int fd) {
        racer = std::make_unique<test::OtherUserLock>(test::PathOfDescriptor(fd).c_str(), test::kOtherUser,
                                                      LOCK_SH | LOCK_NB, O_RDONLY);
        raced = true;
    });
    bool written = false;
    const bool returned = WriteReturns(dir_ / "RESULTS.S7", "results", written, [&] {
        if (test::WaitUntil([&] { return raced.load(); })) racer.reset();
    });
    ASSERT_TRUE(raced.load());
    EXPECT_TRUE(returned) << "the other user's lock held the write";
    EXPECT_FALSE(racer && racer->Held()) << "the other user opened and locked the temporary";
    EXPECT_TRUE(written);
    EXPECT_EQ(Read(dir_ / "RESULTS.S7"), "results");
    EXPECT_EQ(Temporaries(), 0);
}

// Whoever can open the new temporary all the same (this user's other processes, root) and locks it
// before its writer does is not waited for: the write gives that temporary up for a new one.
TEST_F(AtomicFileWriterTest, ALockTakenOnANewTemporaryBeforeItsWriterIsNeverWaitedFor) {
    std::atomic<int> holder{-1};
    test::HoldBeforeFlockIn(dir_, [&](int fd) {
        const int held = ::open(test::PathOfDescriptor(fd).c_str(), O_RDONLY | O_CLOEXEC);
        if (held >= 0 && ::flock(held, LOCK_SH) == 0) holder = held;
    });
    bool written = false;
    const bool returned = WriteReturns(dir_ / "PRIMARY.S7", "profile", written, [&] {
        if (test::WaitUntil([&] { return holder >= 0; })) ::flock(holder, LOCK_UN);
    });
    ASSERT_GE(holder.load(), 0) << "the temporary was not locked first";
    EXPECT_TRUE(returned) << "the writer waited for a lock on its temporary";
    EXPECT_TRUE(written);
    EXPECT_EQ(Read(dir_ / "PRIMARY.S7"), "profile");
    EXPECT_EQ(Temporaries(), 0) << "the temporary that was given up stays behind";
    ::close(holder);
}

} // namespace
} // namespace rg
