#pragma once
// The event log of unattended job runs: "RugolithCommandLine-Event.Log" in the folder that was
// current when the log was first used, rotated to a backup above 1,500,000 bytes, with an
// alternative one-entry file when the log itself cannot be written.
//
// One writer at a time: a mutex for the threads of this process and an advisory lock (flock)
// on a lock file beside the log for other processes; the kernel drops the advisory lock when
// its holder dies, so a crashed process never blocks the log. A writer waits at most 1000 ms
// for both; an entry that cannot have them goes to the alternative file. The lock file is made
// so that no other user can open it. Files are opened without following symbolic links and
// without blocking, and only regular files of this program's user with one name are taken as the
// log and its lock file: a log or lock file that another user put in a shared folder, a second
// name (hard link) of some file at the name, or a FIFO there, sends the entry to the alternative
// file. Control characters of an entry (a line feed in a file
// name) are written escaped ("\n"), so that every entry stays one line.
#include <chrono>
#include <ctime>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

namespace rg {

class CEventLog {
public:
    static constexpr const char* kLogFileName = "RugolithCommandLine-Event.Log";
    static constexpr const char* kBackupFileName = "RugolithCommandLine-Event-Previous.Log";
    static constexpr const char* kLockFileName = ".RugolithCommandLine-Event.lock";
    static constexpr const char* kIndent = "    ";
    static constexpr long long kMaxLogBytes = 1500000;
    static constexpr std::chrono::milliseconds kLockWait{1000};

    // How a writer tells the time and pauses between its tries for the lock: the steady clock and
    // a sleep, or a test's own clock, so that the wait's bound holds whatever the machine's speed.
    struct LockClock {
        std::function<std::chrono::steady_clock::time_point()> now;
        std::function<void(std::chrono::milliseconds)> pause;
    };
    static LockClock SteadyLockClock();

    // A log in the given folder; writes nothing until the first entry.
    explicit CEventLog(std::filesystem::path folder, LockClock clock = SteadyLockClock());
    CEventLog(const CEventLog&) = delete;
    CEventLog& operator=(const CEventLog&) = delete;
    virtual ~CEventLog();

    // The process's log, created at the first call in the folder current at the very first call
    // of the process (kept after DestroyInstance); null when that folder cannot be read. A new
    // instance starts with an empty entry and the separator.
    static CEventLog* GetInstance();
    // GetInstance()->AddEntry(text, true) when there is an instance; failures are silent.
    static void Log(std::string_view text);
    static void DestroyInstance();

    // One line: indent (when asked), the local time "%a, %d %b %Y %H:%M:%S: " and the text; to the
    // alternative file when the lock cannot be had within 1000 ms or the log cannot be written.
    // False when the entry could not be written anywhere.
    bool AddEntry(std::string_view text, bool indent = true);
    // The text with its control characters as "\n", "\r", "\t" or "\xHH".
    static std::string EscapeControlCharacters(std::string_view text);
    // Two entries: 65 asterisks, then the local time "%H:%M:%S %d %B %Y".
    void WriteSeparator();
    // Rotates the log when it holds more than 1,500,000 bytes (takes the lock itself).
    void CheckSize();
    // Deletes the backup and renames the log to it; failures are ignored.
    void Rotate();

    std::filesystem::path GetLogPath() const { return folder_ / kLogFileName; }
    std::filesystem::path GetBackupPath() const { return folder_ / kBackupFileName; }
    std::filesystem::path GetAlternativePath() const { return GetLogPath().string() + ".log"; }
    std::filesystem::path GetLockPath() const { return folder_ / kLockFileName; }

    // English names whatever the locale.
    static std::string FormatEntryTime(const std::tm& t);      // "%a, %d %b %Y %H:%M:%S: "
    static std::string FormatSeparatorTime(const std::tm& t);  // "%H:%M:%S %d %B %Y"

private:
    class Lock;
    void CheckSizeLocked();
    bool WriteEntryLocked(const std::string& line);
    bool WriteAlternative(std::string_view entry) const;

    std::filesystem::path folder_;
    LockClock clock_;
    std::mutex threadLock_;
    int lockFd_ = -1;
};

} // namespace rg
