// Whether a file is still being written, asked of the kernel: writers in other processes that keep
// the file open, seen through /proc and through the folder's inotify events.
#include "platform/core/FileWriters.h"

#include "tests/support/TempFolder.h"
#include "tests/support/TextFiles.h"
#include "tests/support/WriterProcess.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace rg {
namespace {

namespace fs = std::filesystem;

TEST(OpenForWriting, OnlyDescriptorsOpenForWritingCount) {
    test::TempFolder dir;
    const fs::path file = dir / "trace.prf";
    test::WriteText(file, "begun");
    struct Case {
        const char* what;
        int flags;
        bool writing;
    };
    const Case cases[] = {
        {"write only", O_WRONLY | O_APPEND, true},
        {"read and write", O_RDWR, true},
        {"read only", O_RDONLY, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::WriterProcess other(file, "", c.flags);
        ASSERT_TRUE(other.Started());
        EXPECT_EQ(IsOpenForWriting(file), c.writing);
        other.Close();
        EXPECT_FALSE(IsOpenForWriting(file));
    }
    EXPECT_FALSE(IsOpenForWriting(dir / "missing.prf"));
}

TEST(OpenForWriting, TheOpenFileIsKnownByItselfNotByItsName) {
    test::TempFolder dir, elsewhere;
    const fs::path written = dir / "trace.tmp";
    test::WriterProcess writer(written, "part one", O_WRONLY | O_CREAT | O_TRUNC);
    ASSERT_TRUE(writer.Started());
    // Renamed into place while still open: the kernel follows the file.
    const fs::path placed = dir / "trace.prf";
    fs::rename(written, placed);
    EXPECT_TRUE(IsOpenForWriting(placed));
    // Another file of the same name is not the one being written.
    test::WriteText(elsewhere / "trace.prf", "finished");
    EXPECT_FALSE(IsOpenForWriting(elsewhere / "trace.prf"));
    EXPECT_TRUE(writer.Write(", part two"));
    writer.Close();
    EXPECT_FALSE(IsOpenForWriting(placed));
    EXPECT_EQ(test::ReadText(placed), "part one, part two");
}

TEST(FolderWriteWatch, AWriteCountsUntilItsWriterCloses) {
    test::TempFolder dir;
    FolderWriteWatch watch;
    EXPECT_FALSE(watch.Follow(dir / "missing"));
    EXPECT_FALSE(watch.IsWatching());
    ASSERT_TRUE(watch.Follow(dir.path()));
    test::WriteText(dir / "done.prf", "written and closed");
    {
        test::WriterProcess writer(dir / "slow.prf", "part one");
        ASSERT_TRUE(writer.Started());
        watch.Update();
        EXPECT_TRUE(watch.IsBeingWritten("slow.prf"));
        EXPECT_FALSE(watch.IsBeingWritten("done.prf"));
        watch.Update();
        EXPECT_TRUE(watch.IsBeingWritten("slow.prf")) << "nothing new: still open";
        writer.Close();
    }
    watch.Update();
    EXPECT_FALSE(watch.IsBeingWritten("slow.prf"));

    // Files that leave the folder, or come into it by a rename, start from nothing.
    test::TempFolder other;
    test::WriterProcess gone(dir / "gone.prf", "x");
    test::WriterProcess moved(other / "moved.prf", "x");
    ASSERT_TRUE(gone.Started());
    ASSERT_TRUE(moved.Started());
    watch.Update();
    EXPECT_TRUE(watch.IsBeingWritten("gone.prf"));
    fs::remove(dir / "gone.prf");
    fs::rename(other / "moved.prf", dir / "moved.prf");
    watch.Update();
    EXPECT_FALSE(watch.IsBeingWritten("gone.prf"));
    EXPECT_FALSE(watch.IsBeingWritten("moved.prf")) << "the descriptors tell about this one";

    // The watched folder goes away: the watch ends and can follow it again once it is back.
    const fs::path sub = dir / "sub";
    fs::create_directory(sub);
    ASSERT_TRUE(watch.Follow(sub));
    fs::remove(sub);
    watch.Update();
    EXPECT_FALSE(watch.IsWatching());
    fs::create_directory(sub);
    EXPECT_TRUE(watch.Follow(sub));
}

// A writer of another user, seen by a process of a third user: its descriptors cannot be read,
// but its writes can. Needs root to take the two users on.
TEST(OpenForWriting, AnotherUsersWriterIsSeenByItsWrites) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to act as other users";
    test::TempFolder dir;
    ::chmod(dir.path().c_str(), 0777);
    const fs::path file = dir / "other.prf";
    test::WriteText(file, "");
    ::chmod(file.c_str(), 0666);
    constexpr uid_t kWriterUser = 65534, kWatcherUser = 65533;

    // The watcher comes first, so that it holds no end of the writer's pipes.
    int steps[2], ready[2];
    ASSERT_EQ(::pipe(steps), 0);
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t watcher = ::fork();
    if (watcher == 0) {
        ::close(steps[1]);
        ::close(ready[0]);
        if (::setgid(kWatcherUser) != 0 || ::setuid(kWatcherUser) != 0) ::_exit(100);
        FolderWriteWatch watch;
        if (!watch.Follow(dir.path())) ::_exit(101);
        char step = 0;
        if (::write(ready[1], "r", 1) != 1 || ::read(steps[0], &step, 1) != 1) ::_exit(102);
        // The writer has written.
        watch.Update();
        int notSeen = 0;
        int answer = 0;
        if (watch.IsBeingWritten("other.prf")) answer |= 1;
        if (IsOpenForWriting(file, &notSeen)) answer |= 2;
        if (notSeen > 0) answer |= 4;
        if (::write(ready[1], "d", 1) != 1 || ::read(steps[0], &step, 1) != 1) ::_exit(103);
        // The writer has closed the file.
        watch.Update();
        if (watch.IsBeingWritten("other.prf")) answer |= 8;
        ::_exit(answer);
    }
    ::close(steps[0]);
    ::close(ready[1]);
    char step = 0;
    if (::read(ready[0], &step, 1) == 1) {
        test::WriterProcess writer(file, "", O_WRONLY | O_APPEND, kWriterUser);
        EXPECT_TRUE(writer.Started());
        EXPECT_TRUE(writer.Write("measured"));
        EXPECT_EQ(::write(steps[1], "w", 1), 1);
        // The file is closed only once the watcher has looked.
        if (::read(ready[0], &step, 1) == 1) {
            writer.Close();
            EXPECT_EQ(::write(steps[1], "c", 1), 1);
        }
    }
    ::close(ready[0]);
    ::close(steps[1]);
    int status = 0;
    ASSERT_EQ(::waitpid(watcher, &status, 0), watcher);
    ASSERT_TRUE(WIFEXITED(status));
    const int answer = WEXITSTATUS(status);
    ASSERT_LT(answer, 100) << "the watcher could not start: " << answer;
    EXPECT_TRUE(answer & 1) << "the write is seen";
    EXPECT_FALSE(answer & 2) << "the descriptors of another user cannot be read";
    EXPECT_TRUE(answer & 4) << "and the processes passed over are counted";
    EXPECT_FALSE(answer & 8) << "the close is seen too";
}

} // namespace
} // namespace rg
