#include "output/ini/EventLog.h"

#include "platform/core/FileIO.h"
#include "platform/core/Numbers.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace rg {

namespace {

constexpr const char* kDays[7] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
constexpr const char* kMonths[12] = {"January", "February", "March",     "April",   "May",      "June",
                                     "July",    "August",   "September", "October", "November", "December"};

const char* Day(const std::tm& t) { return kDays[(t.tm_wday % 7 + 7) % 7]; }
std::string_view Month(const std::tm& t) { return kMonths[(t.tm_mon % 12 + 12) % 12]; }

std::tm LocalNow() {
    const std::time_t now = std::time(nullptr);
    std::tm t{};
    localtime_r(&now, &t);
    return t;
}

constexpr std::string_view kHeader =
    "Wexmoor Ltd.\n"
    "Ventaro QLX  Instrument Control Event Log\n"
    "- see end of file for latest information.\n"
    "\n";

struct ProcessLog {
    std::mutex guard;
    std::unique_ptr<CEventLog> instance;
    std::filesystem::path folder;
    bool folderFixed = false;
};

ProcessLog& TheProcessLog() {
    static ProcessLog log;
    return log;
}

// The open file is a regular file of this program's user with one name; st is its status. A second
// name could have been given to it by another user (where the system lets anybody link any file),
// to lead the log's writes, or its chmod, into a file of this user elsewhere.
bool OwnRegularFile(int fd, struct stat& st) {
    return ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && NotOwnSoleFileReason(st).empty();
}

// Tries until it succeeds or the clock has passed the deadline, a few milliseconds apart; whether
// it did.
template <typename Attempt>
bool TryUntil(const CEventLog::LockClock& clock, std::chrono::steady_clock::time_point deadline, Attempt attempt) {
    for (;;) {
        if (attempt()) return true;
        if (clock.now() >= deadline) return false;
        clock.pause(std::chrono::milliseconds(5));
    }
}

} // namespace

// Both locks for one writer: the mutex of this process, then the advisory lock of the file,
// together within the 1000 ms wait. A lock file of another user (or no regular file) is never
// waited on: whoever holds it could keep every entry waiting; the entry goes to the alternative
// file instead. The lock file is this user's alone, so that no other user can open it to hold it.
class CEventLog::Lock {
public:
    explicit Lock(CEventLog& log) : log_(log) {
        const auto deadline = log_.clock_.now() + kLockWait;
        if (!TryUntil(log_.clock_, deadline, [this] { return log_.threadLock_.try_lock(); })) return;
        threadHeld_ = true;
        if (log_.lockFd_ < 0) {
            const int fd =
                ::open(log_.GetLockPath().c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600);
            // Something at the name that cannot be opened as a lock file (a link, a folder, another
            // user's file that this user, or a shared folder's rules, keep it from opening) is
            // another user's as much as a lock file of theirs that it can open.
            struct stat st {};
            if (fd >= 0 ? !OwnRegularFile(fd, st) : ::lstat(log_.GetLockPath().c_str(), &st) == 0) {
                if (fd >= 0) ::close(fd);
                state_ = State::Foreign;
                return;
            }
            // One that an earlier version left open to others is closed to them from now on.
            if (fd >= 0 && (st.st_mode & 077) != 0) ::fchmod(fd, 0600);
            log_.lockFd_ = fd;
        }
        if (log_.lockFd_ < 0) {
            // No lock file (folder not writable): the log cannot be written either, and the
            // alternative file goes through its own atomic replace.
            state_ = State::Held;
            return;
        }
        bool unsupported = false;
        const bool held = TryUntil(log_.clock_, deadline, [&] {
            if (::flock(log_.lockFd_, LOCK_EX | LOCK_NB) == 0) return true;
            // Locking not supported here: the mutex alone serialises.
            unsupported = errno != EWOULDBLOCK && errno != EINTR;
            return unsupported;
        });
        fileHeld_ = held && !unsupported;
        if (held) state_ = State::Held;
    }
    ~Lock() {
        if (fileHeld_) ::flock(log_.lockFd_, LOCK_UN);
        if (threadHeld_) log_.threadLock_.unlock();
    }
    Lock(const Lock&) = delete;
    Lock& operator=(const Lock&) = delete;

    enum class State { TimedOut, Held, Foreign };
    State Get() const { return state_; }

private:
    CEventLog& log_;
    bool threadHeld_ = false;
    bool fileHeld_ = false;
    State state_ = State::TimedOut;
};

CEventLog::LockClock CEventLog::SteadyLockClock() {
    return {[] { return std::chrono::steady_clock::now(); },
            [](std::chrono::milliseconds pause) { std::this_thread::sleep_for(pause); }};
}

CEventLog::CEventLog(std::filesystem::path folder, LockClock clock) : folder_(std::move(folder)), clock_(std::move(clock)) {}

CEventLog::~CEventLog() {
    if (lockFd_ >= 0) ::close(lockFd_);
}

std::string CEventLog::EscapeControlCharacters(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        const unsigned char b = static_cast<unsigned char>(c);
        if (b >= 0x20 && b != 0x7F) out += c;
        else if (c == '\n') out += "\\n";
        else if (c == '\r') out += "\\r";
        else if (c == '\t') out += "\\t";
        else out += FormatC("\\x%02X", b);
    }
    return out;
}

std::string CEventLog::FormatEntryTime(const std::tm& t) {
    return FormatC("%s, %02d %s %d %02d:%02d:%02d: ", Day(t), t.tm_mday, Month(t).substr(0, 3), t.tm_year + 1900,
                   t.tm_hour, t.tm_min, t.tm_sec);
}

std::string CEventLog::FormatSeparatorTime(const std::tm& t) {
    return FormatC("%02d:%02d:%02d %02d %s %d", t.tm_hour, t.tm_min, t.tm_sec, t.tm_mday, Month(t), t.tm_year + 1900);
}

CEventLog* CEventLog::GetInstance() {
    ProcessLog& p = TheProcessLog();
    std::lock_guard<std::mutex> guard(p.guard);
    if (p.instance) return p.instance.get();
    if (!p.folderFixed) {
        std::error_code ec;
        const auto current = std::filesystem::current_path(ec);
        p.folder = ec ? std::filesystem::path() : current;
        p.folderFixed = true;
    }
    // Without a folder the log would land in the root: no log at all then.
    if (p.folder.empty()) return nullptr;
    p.instance = std::make_unique<CEventLog>(p.folder);
    p.instance->AddEntry("", true);
    p.instance->WriteSeparator();
    return p.instance.get();
}

void CEventLog::Log(std::string_view text) {
    if (CEventLog* log = GetInstance()) log->AddEntry(text, true);
}

void CEventLog::DestroyInstance() {
    ProcessLog& p = TheProcessLog();
    std::lock_guard<std::mutex> guard(p.guard);
    p.instance.reset();
}

bool CEventLog::AddEntry(std::string_view text, bool indent) {
    Lock lock(*this);
    // A name with a line end in it must not make a line of its own.
    const std::string entry = EscapeControlCharacters(text);
    // Without the lock the log is not written, but the entry is not lost either.
    if (lock.Get() != Lock::State::Held) return WriteAlternative(entry);
    CheckSizeLocked();
    std::string line = indent ? std::string(kIndent) : std::string();
    line += FormatEntryTime(LocalNow());
    line += entry;
    line += '\n';
    return WriteEntryLocked(line) || WriteAlternative(entry);
}

bool CEventLog::WriteEntryLocked(const std::string& line) {
    const std::string path = GetLogPath().string();
    // Non-blocking, so that a FIFO planted at the name cannot hang the writer.
    int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    bool fresh = false;
    if (fd < 0 && errno == ENOENT) {
        // Only a missing log is created; O_EXCL never truncates one that exists.
        fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_EXCL | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0644);
        fresh = fd >= 0;
    }
    if (fd < 0) return false;
    struct stat st {};
    // Only a plain file of this user is written: a FIFO, or a file another user planted for the
    // program to append to, sends the entry to the alternative file.
    if (!OwnRegularFile(fd, st)) {
        ::close(fd);
        return false;
    }
    const bool ok = (!fresh || WriteAllBytes(fd, kHeader)) && WriteAllBytes(fd, line);
    if (!ok) {
        // An entry the disk did not take in whole leaves nothing of itself: the log is cut back
        // to where it ended, and a new log that did not get its header goes again.
        const bool undone = fresh ? ::unlink(path.c_str()) == 0 : ::ftruncate(fd, st.st_size) == 0;
        (void)undone;
    }
    ::close(fd);
    return ok;
}

bool CEventLog::WriteAlternative(std::string_view entry) const {
    std::string alternative =
        "Rugolith Command Line Event Log\n"
        "**Could not open main event log so created alternative with single item in it.\n";
    alternative += entry;
    alternative += '\n';
    return WriteFileAtomically(GetAlternativePath(), alternative);
}

void CEventLog::WriteSeparator() {
    AddEntry(std::string(65, '*'), true);
    AddEntry(FormatSeparatorTime(LocalNow()), true);
}

void CEventLog::CheckSize() {
    Lock lock(*this);
    if (lock.Get() == Lock::State::Held) CheckSizeLocked();
}

void CEventLog::CheckSizeLocked() {
    const int fd = ::open(GetLogPath().c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return;
    struct stat st {};
    // Another user's file is not the program's log: it is neither written nor moved.
    const bool tooLarge = OwnRegularFile(fd, st) && st.st_size > kMaxLogBytes;
    ::close(fd);
    if (tooLarge) Rotate();
}

void CEventLog::Rotate() {
    const std::string backup = GetBackupPath().string();
    struct stat st {};
    if (::lstat(backup.c_str(), &st) == 0) ::unlink(backup.c_str());
    ::rename(GetLogPath().c_str(), backup.c_str());
}

} // namespace rg
