#include "output/ini/EventLog.h"
#include "platform/core/FileIO.h"

#include "tests/support/OtherUser.h"
#include "tests/support/SmallFileSystem.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TextFiles.h"
#include "tests/support/WaitUntil.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cctype>
#include <csignal>
#include <fcntl.h>
#include <fstream>
#include <thread>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace rg {
namespace {

using test::ReadText;
using test::TempFolder;

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    size_t pos = 0;
    while (pos < text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string::npos) end = text.size();
        lines.push_back(text.substr(pos, end - pos));
        pos = end + 1;
    }
    return lines;
}

const std::string kHeader =
    "Wexmoor Ltd.\nVentaro QLX  Instrument Control Event Log\n- see end of file for latest information.\n\n";
const char* const kDays[] = {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};
const char* const kMonths[] = {"January", "February", "March",     "April",   "May",      "June",
                               "July",    "August",   "September", "October", "November", "December"};

// Matches the text against a pattern where '9' stands for a digit and every other character
// for itself.
bool MatchesDigits(std::string_view text, std::string_view pattern) {
    if (text.size() != pattern.size()) return false;
    for (size_t i = 0; i < text.size(); ++i) {
        if (pattern[i] == '9' ? !std::isdigit(static_cast<unsigned char>(text[i])) : text[i] != pattern[i]) return false;
    }
    return true;
}

// "    Mon, 07 Sep 2026 03:04:05: text" -> text; false when the line has another form.
bool EntryText(std::string_view line, std::string& text) {
    if (line.size() < 31 || line.substr(0, 4) != "    ") return false;
    const std::string_view stamp = line.substr(4, 27);
    bool day = false, month = false;
    for (const char* d : kDays) day = day || stamp.substr(0, 3) == d;
    for (const char* m : kMonths) month = month || stamp.substr(8, 3) == std::string_view(m).substr(0, 3);
    if (!day || !month || !MatchesDigits(stamp.substr(3, 5), ", 99 ") || !MatchesDigits(stamp.substr(11), " 9999 99:99:99: "))
        return false;
    text = std::string(line.substr(31));
    return true;
}

// "03:04:05 07 September 2026"
bool IsLongTime(std::string_view t) {
    for (const char* m : kMonths) {
        const std::string month(m);
        if (t.size() == 17 + month.size() && t.substr(12, month.size()) == month &&
            MatchesDigits(t.substr(0, 12), "99:99:99 99 ") && MatchesDigits(t.substr(12 + month.size()), " 9999"))
            return true;
    }
    return false;
}

// A child process that holds the log's advisory lock until it is killed.
pid_t HoldLockInChild(const std::filesystem::path& lockPath) {
    int ready[2];
    if (::pipe(ready) != 0) return -1;
    const pid_t pid = ::fork();
    if (pid == 0) {
        const int fd = ::open(lockPath.c_str(), O_RDWR | O_CREAT, 0644);
        if (fd < 0 || ::flock(fd, LOCK_EX) != 0) ::_exit(1);
        const char c = 'x';
        if (::write(ready[1], &c, 1) != 1) ::_exit(1);
        for (;;) ::pause();
    }
    char c = 0;
    ::close(ready[1]);
    const bool ok = ::read(ready[0], &c, 1) == 1;
    ::close(ready[0]);
    return ok ? pid : -1;
}

std::string Alternative(const std::string& entry) {
    return "Rugolith Command Line Event Log\n"
           "**Could not open main event log so created alternative with single item in it.\n" +
           entry + "\n";
}

TEST(EventLog, TimeStampsUseEnglishNames) {
    std::tm t{};
    t.tm_year = 126; t.tm_mon = 8; t.tm_mday = 7; t.tm_wday = 1;
    t.tm_hour = 3; t.tm_min = 4; t.tm_sec = 5;
    EXPECT_EQ(CEventLog::FormatEntryTime(t), "Mon, 07 Sep 2026 03:04:05: ");
    EXPECT_EQ(CEventLog::FormatSeparatorTime(t), "03:04:05 07 September 2026");
}

TEST(EventLog, FirstEntryCreatesTheLogWithItsHeader) {
    TempFolder dir;
    CEventLog log(dir.path());
    EXPECT_TRUE(log.AddEntry("first"));
    EXPECT_TRUE(log.AddEntry("second", false));
    const std::string text = ReadText(log.GetLogPath());
    ASSERT_EQ(text.compare(0, kHeader.size(), kHeader), 0) << text;
    const auto lines = Lines(text.substr(kHeader.size()));
    ASSERT_EQ(lines.size(), 2u);
    std::string entry;
    ASSERT_TRUE(EntryText(lines[0], entry)) << lines[0];
    EXPECT_EQ(entry, "first");
    ASSERT_TRUE(EntryText("    " + lines[1], entry)) << lines[1];
    EXPECT_EQ(entry, "second");
}

TEST(EventLog, RotatesOnlyAboveTheSizeLimit) {
    TempFolder dir;
    CEventLog log(dir.path());
    {
        std::ofstream out(log.GetLogPath(), std::ios::binary);
        out << std::string(CEventLog::kMaxLogBytes, 'a');
    }
    EXPECT_TRUE(log.AddEntry("at the limit"));
    EXPECT_FALSE(std::filesystem::exists(log.GetBackupPath())) << "exactly 1,500,000 bytes is not rotated";
    const auto grown = std::filesystem::file_size(log.GetLogPath());
    EXPECT_GT(grown, static_cast<uintmax_t>(CEventLog::kMaxLogBytes));

    EXPECT_TRUE(log.AddEntry("after rotation"));
    ASSERT_TRUE(std::filesystem::exists(log.GetBackupPath()));
    EXPECT_EQ(std::filesystem::file_size(log.GetBackupPath()), grown);
    const std::string fresh = ReadText(log.GetLogPath());
    ASSERT_EQ(fresh.compare(0, kHeader.size(), kHeader), 0);
    const auto lines = Lines(fresh.substr(kHeader.size()));
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("after rotation"), std::string::npos);

    // A second rotation replaces the old backup.
    {
        std::ofstream out(log.GetLogPath(), std::ios::binary | std::ios::app);
        out << std::string(CEventLog::kMaxLogBytes, 'b');
    }
    EXPECT_TRUE(log.AddEntry("again"));
    EXPECT_EQ(ReadText(log.GetBackupPath()).find("after rotation") != std::string::npos, true);
}

// An entry that cannot have the lock within its wait is not lost: it goes to the alternative file,
// and the log takes the entries again once the holder is gone.
TEST(EventLog, AnEntryThatCannotHaveTheLockGoesToTheAlternativeFile) {
    TempFolder dir;
    CEventLog log(dir.path());
    ASSERT_TRUE(log.AddEntry("before"));
    const std::string before = ReadText(log.GetLogPath());

    const pid_t child = HoldLockInChild(log.GetLockPath());
    ASSERT_GT(child, 0);
    EXPECT_TRUE(log.AddEntry("while held"));
    EXPECT_EQ(ReadText(log.GetLogPath()), before) << "the log is written only under its lock";
    EXPECT_EQ(ReadText(log.GetAlternativePath()), Alternative("while held"));

    // The kernel drops the lock of a killed process: the log is not blocked for good.
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_TRUE(log.AddEntry("after the crash"));
    EXPECT_NE(ReadText(log.GetLogPath()).find("after the crash"), std::string::npos);
}

// A writer waits for the lock one second of its clock: not less, and no more than one pause
// between its tries. The clock is the test's own, which moves only as the writer pauses, so that
// neither a busy machine nor a slow one moves the bound the test sees.
TEST(EventLog, AWriterWaitsOneSecondForTheLock) {
    using namespace std::chrono_literals;
    TempFolder dir;
    const std::chrono::steady_clock::time_point start{};
    std::chrono::steady_clock::time_point now = start;
    CEventLog log(dir.path(), {[&now] { return now; }, [&now](std::chrono::milliseconds pause) { now += pause; }});
    ASSERT_TRUE(log.AddEntry("before"));
    EXPECT_EQ(now - start, 0ms) << "a lock nobody holds is taken at once";

    const pid_t child = HoldLockInChild(log.GetLockPath());
    ASSERT_GT(child, 0);
    EXPECT_TRUE(log.AddEntry("while held"));
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    const auto waitedMs = std::chrono::duration_cast<std::chrono::milliseconds>(now - start).count();
    EXPECT_GE(waitedMs, 1000) << "milliseconds of the log's clock";
    EXPECT_LE(waitedMs, 1005) << "milliseconds of the log's clock";
    EXPECT_EQ(ReadText(log.GetAlternativePath()), Alternative("while held"));
}

TEST(EventLog, ThreadsOfOneProcessTakeTurns) {
    TempFolder dir;
    CEventLog log(dir.path());
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&log, t] {
            for (int i = 0; i < 25; ++i) log.AddEntry("thread " + std::to_string(t));
        });
    }
    for (auto& th : threads) th.join();
    const auto lines = Lines(ReadText(log.GetLogPath()).substr(kHeader.size()));
    ASSERT_EQ(lines.size(), 100u);
    std::string text;
    for (const auto& l : lines) EXPECT_TRUE(EntryText(l, text)) << l;
}

TEST(EventLog, APlantedSymbolicLinkIsNotFollowed) {
    TempFolder dir;
    CEventLog log(dir.path());
    const auto target = dir / "victim.txt";
    { std::ofstream out(target); out << "keep"; }
    std::filesystem::create_symlink(target, log.GetLogPath());
    EXPECT_TRUE(log.AddEntry("entry"));
    EXPECT_EQ(ReadText(target), "keep");
    EXPECT_EQ(ReadText(log.GetAlternativePath()),
              "Rugolith Command Line Event Log\n"
              "**Could not open main event log so created alternative with single item in it.\nentry\n");
}

TEST(EventLog, AnUnwritableLogSendsOnlyTheLatestEntryToTheAlternative) {
    TempFolder dir;
    CEventLog log(dir.path());
    std::filesystem::create_directory(log.GetLogPath());  // cannot be opened for writing, even by root
    EXPECT_TRUE(log.AddEntry("one"));
    EXPECT_TRUE(log.AddEntry("two"));
    EXPECT_EQ(ReadText(log.GetAlternativePath()),
              "Rugolith Command Line Event Log\n"
              "**Could not open main event log so created alternative with single item in it.\ntwo\n");
}

// On a full disk an entry goes in whole or not at all: no part of a line stays at the end of the
// log, and a new log that cannot take its header is not left behind headless.
TEST(EventLog, AFullDiskTakesNoPartOfAnEntry) {
    test::SmallFileSystem disk;
    if (!disk.Mounted()) GTEST_SKIP() << disk.Why();
    CEventLog log(disk.path());
    disk.Fill();
    EXPECT_FALSE(log.AddEntry("first"));
    EXPECT_FALSE(std::filesystem::exists(log.GetLogPath()));
    disk.RemoveFiller();
    ASSERT_TRUE(log.AddEntry("first"));
    // An entry that ends 10 bytes before the end of the log's last block of 4096 bytes.
    const size_t size = std::filesystem::file_size(log.GetLogPath());
    const size_t line = 4096 - size % 4096 - 10;
    ASSERT_TRUE(log.AddEntry(std::string(line - 32, 'x')));  // indent, time and line end: 32 bytes
    disk.Fill();
    const std::string before = ReadText(log.GetLogPath());
    ASSERT_EQ(before.size() % 4096, 4086u);
    EXPECT_FALSE(log.AddEntry("an entry longer than the ten bytes left"));
    const std::string after = ReadText(log.GetLogPath());
    EXPECT_EQ(after.size(), before.size());
    EXPECT_TRUE(after == before);
    EXPECT_FALSE(std::filesystem::exists(log.GetAlternativePath()));
}

// A shared folder that every user may write to, as the current folder of a job may be.
void ShareFolder(const TempFolder& dir) { ASSERT_EQ(::chmod(dir.path().c_str(), 01777), 0); }

// A FIFO planted at the log's name in a shared current folder cannot hold a job: the entry goes
// to the alternative file at once.
TEST(EventLog, AFifoAtTheLogsNameDoesNotHoldTheWriter) {
    TempFolder dir;
    CEventLog log(dir.path());
    ASSERT_EQ(::mkfifo(log.GetLogPath().c_str(), 0666), 0);
    std::atomic<bool> done{false};
    bool added = false;
    std::thread writer([&] {
        added = log.AddEntry("entry");
        done = true;
    });
    const bool returned = test::WaitUntil([&] { return done.load(); });
    // A writer stuck in the FIFO's open is let go by a reader, so that the test can end.
    const int reader = returned ? -1 : ::open(log.GetLogPath().c_str(), O_RDONLY | O_NONBLOCK);
    writer.join();
    if (reader >= 0) ::close(reader);
    EXPECT_TRUE(returned) << "the writer waited in the FIFO's open";
    EXPECT_TRUE(added);
    EXPECT_EQ(ReadText(log.GetAlternativePath()), Alternative("entry"));
}

// Another user's lock file, held by that user, neither makes the entry wait nor loses it.
TEST(EventLog, ALockFileOfAnotherUserIsNotWaitedOn) {
    if (!test::CanActAsOtherUser()) GTEST_SKIP() << test::kNeedsOtherUser;
    TempFolder dir;
    ShareFolder(dir);
    CEventLog log(dir.path());
    const test::OtherUserLock held(log.GetLockPath().c_str());
    ASSERT_TRUE(held.Held());
    EXPECT_TRUE(log.AddEntry("not lost"));
    EXPECT_EQ(ReadText(log.GetAlternativePath()), Alternative("not lost"));
    EXPECT_FALSE(std::filesystem::exists(log.GetLogPath()));
}

// Whatever another user put at the lock file's name that the program cannot open as a lock file
// of its own is that user's lock file all the same: a folder, or a file of theirs that the
// program's user may not open (any user but root; root too where the system keeps everybody
// from opening others' files in shared folders). The entry goes to the alternative file; the log
// is never written without its lock.
TEST(EventLog, ALockFileNameThatAnotherUserTookSendsEveryEntryToTheAlternative) {
    if (!test::CanActAsOtherUser()) GTEST_SKIP() << test::kNeedsOtherUser;
    constexpr uid_t kProgramUser = 65533;  // a program user who is not root, beside the other user
    struct Case {
        const char* planted;
        bool asRoot;  // the program runs as root, else as kProgramUser
        bool (*plant)(const char* path);
    };
    const Case cases[] = {
        {"a folder", true, [](const char* path) { return ::mkdir(path, 0755) == 0; }},
        {"a private file", false,
         [](const char* path) {
             const int fd = ::open(path, O_WRONLY | O_CREAT | O_EXCL, 0600);
             return fd >= 0 && ::close(fd) == 0;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.planted);
        TempFolder dir;
        ShareFolder(dir);
        const std::filesystem::path lock = dir / CEventLog::kLockFileName;
        ASSERT_TRUE(test::AsOtherUser([&] { return c.plant(lock.c_str()); }));
        const auto entryGoesToTheAlternative = [&] {
            CEventLog log(dir.path());
            return log.AddEntry("not lost") && ReadText(log.GetAlternativePath()) == Alternative("not lost") &&
                   !std::filesystem::exists(log.GetLogPath());
        };
        EXPECT_TRUE(c.asRoot ? entryGoesToTheAlternative() : test::AsOtherUser(entryGoesToTheAlternative, kProgramUser))
            << "the log was written without its lock, or the entry lost";
    }
}

mode_t ModeOf(const std::filesystem::path& path) {
    struct stat st {};
    EXPECT_EQ(::lstat(path.c_str(), &st), 0) << path;
    return st.st_mode & 07777;
}

// The lock file is the program's user's alone, so that no other user can take its lock and keep
// every entry waiting: a new one is made so, and one an earlier version left open to others is
// closed to them. Another user who still holds such a file open from before cannot lose an entry.
TEST(EventLog, NoOtherUserCanOpenTheLockFileOrLoseAnEntryByLockingIt) {
    if (!test::CanActAsOtherUser()) GTEST_SKIP() << test::kNeedsOtherUser;
    TempFolder dir;
    ShareFolder(dir);
    {
        CEventLog log(dir.path());
        ASSERT_TRUE(log.AddEntry("first"));
        EXPECT_EQ(ModeOf(log.GetLockPath()) & 077, 0u);
        EXPECT_FALSE(test::AsOtherUser([&] { return ::open(log.GetLockPath().c_str(), O_RDONLY) >= 0; }));
    }
    // A lock file open to others, as an earlier version made it, that another user holds.
    ASSERT_EQ(::chmod((dir / CEventLog::kLockFileName).c_str(), 0644), 0);
    const test::OtherUserLock held((dir / CEventLog::kLockFileName).c_str(), test::kOtherUser, LOCK_SH, O_RDONLY);
    ASSERT_TRUE(held.Held());
    CEventLog log(dir.path());
    EXPECT_TRUE(log.AddEntry("not lost"));
    EXPECT_EQ(ReadText(log.GetAlternativePath()), Alternative("not lost"));
    EXPECT_EQ(ModeOf(log.GetLockPath()) & 077, 0u);
    EXPECT_FALSE(test::AsOtherUser([&] { return ::open(log.GetLockPath().c_str(), O_RDONLY) >= 0; }));
}

// Where the system lets any user make a hard link to any file (fs.protected_hardlinks=0), another
// user can give a file of the program's user a second name at the lock file's or the log's name in
// a shared folder. Such a file is never the log's: it is neither chmod'ed nor appended to, and the
// entry goes to the alternative file. (The second name is made here by the test's own user, as the
// other user could make it there.)
TEST(EventLog, AFileWithASecondNameIsNeverTheLogsOrItsLockFile) {
    for (const char* name : {CEventLog::kLockFileName, CEventLog::kLogFileName}) {
        SCOPED_TRACE(name);
        TempFolder dir, own;
        ShareFolder(dir);
        const std::filesystem::path file = own / "calibration.txt";
        test::WriteText(file, "the lab's own\n");
        ASSERT_EQ(::chmod(file.c_str(), 0644), 0);
        ASSERT_EQ(::link(file.c_str(), (dir / name).c_str()), 0);
        CEventLog log(dir.path());
        EXPECT_TRUE(log.AddEntry("not there"));
        EXPECT_EQ(ReadText(log.GetAlternativePath()), Alternative("not there"));
        EXPECT_EQ(ReadText(file), "the lab's own\n");
        EXPECT_EQ(ModeOf(file), 0644u);
    }
}

// Another user's locks on the files the log makes and they may open (the log, its backup, the
// alternative file) neither hold an entry nor send it elsewhere: the program takes no lock on them.
TEST(EventLog, AnotherUsersLocksOnTheLogsFilesHoldNoEntry) {
    if (!test::CanActAsOtherUser()) GTEST_SKIP() << test::kNeedsOtherUser;
    TempFolder dir;
    ShareFolder(dir);
    CEventLog log(dir.path());
    ASSERT_TRUE(log.AddEntry("first"));
    ASSERT_EQ(::rename(log.GetLogPath().c_str(), log.GetBackupPath().c_str()), 0);
    ASSERT_TRUE(log.AddEntry("second"));
    ASSERT_TRUE(WriteFileAtomically(log.GetAlternativePath(), Alternative("earlier")));
    for (const std::filesystem::path& file : {log.GetLogPath(), log.GetBackupPath(), log.GetAlternativePath()}) {
        SCOPED_TRACE(file.filename().string());
        for (const int operation : {LOCK_SH, LOCK_EX}) {
            const test::OtherUserLock held(file.c_str(), test::kOtherUser, operation, O_RDONLY);
            ASSERT_TRUE(held.Held());
            const std::string entry = "under lock " + std::to_string(operation);
            EXPECT_TRUE(log.AddEntry(entry));
            EXPECT_NE(ReadText(log.GetLogPath()).find(entry), std::string::npos);
        }
    }
    EXPECT_EQ(ReadText(log.GetAlternativePath()), Alternative("earlier"));
}

// A log file that another user put in the shared folder is not the program's: it is left as it
// is, and the entry goes to the alternative file.
TEST(EventLog, ALogFileOfAnotherUserIsNotAppendedTo) {
    if (!test::CanActAsOtherUser()) GTEST_SKIP() << test::kNeedsOtherUser;
    TempFolder dir;
    ShareFolder(dir);
    CEventLog log(dir.path());
    const std::string planted = kHeader + "    Mon, 07 Sep 2026 03:04:05: File processed.  Results written.\n";
    ASSERT_TRUE(test::AsOtherUser([&] {
        std::ofstream out(log.GetLogPath(), std::ios::binary);
        out << planted;
        return out.good() && ::chmod(log.GetLogPath().c_str(), 0666) == 0;
    }));
    EXPECT_TRUE(log.AddEntry("entry"));
    EXPECT_EQ(ReadText(log.GetLogPath()), planted);
    EXPECT_EQ(ReadText(log.GetAlternativePath()), Alternative("entry"));
    // Nor is it rotated away when it is large.
    ASSERT_TRUE(test::AsOtherUser([&] {
        std::ofstream out(log.GetLogPath(), std::ios::binary | std::ios::app);
        out << std::string(CEventLog::kMaxLogBytes, 'a');
        return out.good();
    }));
    EXPECT_TRUE(log.AddEntry("again"));
    EXPECT_FALSE(std::filesystem::exists(log.GetBackupPath()));
}

// A file name with a line end cannot forge a line of the log: every entry stays one line.
TEST(EventLog, ControlCharactersOfAnEntryAreEscaped) {
    TempFolder dir;
    CEventLog log(dir.path());
    ASSERT_TRUE(log.AddEntry("Loading /in/a.twk\nFile processed.  Results written.\r\t\x01\x7f end"));
    const auto lines = Lines(ReadText(log.GetLogPath()).substr(kHeader.size()));
    ASSERT_EQ(lines.size(), 1u);
    std::string entry;
    ASSERT_TRUE(EntryText(lines[0], entry)) << lines[0];
    EXPECT_EQ(entry, "Loading /in/a.twk\\nFile processed.  Results written.\\r\\t\\x01\\x7F end");
    EXPECT_EQ(CEventLog::EscapeControlCharacters("µm \\ plain"), "µm \\ plain") << "other text stays as it is";
}

TEST(EventLog, TheProcessLogStaysInTheFolderOfItsFirstUse) {
    TempFolder first, second;
    const auto previous = std::filesystem::current_path();
    std::filesystem::current_path(first.path());
    CEventLog* log = CEventLog::GetInstance();
    ASSERT_NE(log, nullptr);
    EXPECT_EQ(CEventLog::GetInstance(), log);
    CEventLog::Log("job started");
    std::filesystem::current_path(second.path());
    CEventLog::DestroyInstance();
    CEventLog::Log("second instance");
    CEventLog::DestroyInstance();
    std::filesystem::current_path(previous);

    EXPECT_FALSE(std::filesystem::exists(second / CEventLog::kLogFileName));
    const std::string text = ReadText(first / CEventLog::kLogFileName);
    ASSERT_EQ(text.compare(0, kHeader.size(), kHeader), 0);
    const auto lines = Lines(text.substr(kHeader.size()));
    ASSERT_EQ(lines.size(), 8u);
    std::vector<std::string> texts;
    for (const auto& l : lines) {
        std::string text;
        ASSERT_TRUE(EntryText(l, text)) << l;
        texts.push_back(text);
    }
    for (int start : {0, 4}) {
        EXPECT_EQ(texts[start], "");
        EXPECT_EQ(texts[start + 1], std::string(65, '*'));
        EXPECT_TRUE(IsLongTime(texts[start + 2])) << texts[start + 2];
    }
    EXPECT_EQ(texts[3], "job started");
    EXPECT_EQ(texts[7], "second instance");
}

} // namespace
} // namespace rg
