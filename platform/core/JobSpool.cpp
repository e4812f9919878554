/*
 * Keeps jobs handed to an instance on disk, so that a later instance can find and run them after
 * an unexpected end. Each entry is a file named by a 20-digit number. It holds a header line
 * checksummed over the whole file, then the encoded hand-over and, once the job has ended, its
 * status and cause. JobSpool holds an exclusive flock on the folder from Open to Close, replaces
 * entries through atomic writes and fsyncs the folder after each change. A hand-over with a token
 * is paired with a claim file: the instance records its entry's number there, while the caller
 * withdraws by creating the name empty, and whichever creates the name first wins. Recover, after
 * Open, clears leftovers, sets aside unreadable entries and sets the next number above every one
 * seen.
 */
#include "platform/core/JobSpool.h"

#include "platform/core/AtomicFileWriter.h"
#include "platform/core/FileIO.h"
#include "platform/core/RuntimeFolder.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace rg {

namespace {

// Header fields, in order: "RGS1 attempts=<n>", optional " caller=…", optional " ended=S|F
// status=<bytes>" and " replaces=…", then " sum=<8 hex>" and a line feed.
constexpr std::string_view kHeaderStart = "RGS1 attempts=";
constexpr std::string_view kEndedField = " ended=";
constexpr std::string_view kStatusField = " status=";
constexpr std::string_view kReplacesField = " replaces=";
constexpr std::string_view kReplacesNone = "none";
constexpr std::string_view kCallerField = " caller=";
constexpr std::string_view kCallerTaken = "taken";
constexpr std::string_view kEntrySuffix = ".job";
constexpr std::string_view kSetAsideSuffix = ".bad";
constexpr std::string_view kClaimSuffix = ".claim";
// Attempts are capped here both when counted and when read back.
constexpr int kMaxRecordedAttempts = 1000;

// 32-bit FNV-1a run over both parts in sequence, as if they were one string.
std::uint32_t Fnv1a(std::string_view first, std::string_view second) {
    std::uint32_t h = 2166136261u;
    for (const std::string_view part : {first, second})
        for (const char c : part) h = (h ^ static_cast<unsigned char>(c)) * 16777619u;
    return h;
}

// "none" or "<device>:<inode>:<size>:<mtime ns>".
std::string FileText(const std::optional<FileIdentity>& file) {
    if (!file) return std::string(kReplacesNone);
    // A negative modification time prints as a large unsigned number; ReadFileText casts it back.
    return std::to_string(file->device) + ':' + std::to_string(file->inode) + ':' + std::to_string(file->size) + ':' +
           std::to_string(static_cast<std::uint64_t>(file->modifiedNs));
}

// The header line up to its sum.
std::string HeaderFields(int attempts, const std::optional<CallerStatusFile>& caller,
                         const std::optional<SpooledJobEnd>& ended) {
    // DecodeSpoolEntry reads the fields in this order and rebuilds the line, so this order and
    // spelling must not change.
    std::string fields = std::string(kHeaderStart) + std::to_string(attempts);
    if (caller) {
        fields += kCallerField;
        fields += caller->taken ? std::string(kCallerTaken) : FileText(caller->file);
    }
    if (ended) {
        fields += kEndedField;
        fields += ended->succeeded ? 'S' : 'F';
        fields += kStatusField;
        // Only the status length is written. The cause is whatever follows the status in the body.
        fields += std::to_string(ended->status.size());
        if (ended->statusFileSeen) fields += std::string(kReplacesField) + FileText(ended->statusFile);
    }
    return fields;
}

// The decimal number at `at` in the text, no larger than `largest`; the position after it, or
// npos when there is none.
std::size_t ReadBoundedNumber(std::string_view text, std::size_t at, std::size_t largest, std::size_t& value) {
    const std::size_t start = at;
    value = 0;
    for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at) {
        value = value * 10 + static_cast<std::size_t>(text[at] - '0');
        // Stops as soon as the value passes largest, so it cannot overflow. Leading zeros are read
        // here, but "007" rebuilds as "7" and the header comparison then refuses it.
        if (value > largest) return std::string_view::npos;
    }
    return at == start ? std::string_view::npos : at;
}

// The same for a number of 64 bits; false when there is none or it is larger.
bool ReadNumber64(std::string_view text, std::size_t& at, std::uint64_t& value) {
    const std::size_t start = at;
    value = 0;
    for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at) {
        const std::uint64_t digit = static_cast<std::uint64_t>(text[at] - '0');
        // value * 10 + digit fits in 64 bits only if value ≤ (UINT64_MAX − digit) / 10.
        if (value > (UINT64_MAX - digit) / 10) return false;
        value = value * 10 + digit;
    }
    return at != start;
}

bool Follows(std::string_view text, std::size_t& at, std::string_view expected) {
    if (text.substr(at, expected.size()) != expected) return false;
    at += expected.size();
    return true;
}

// "none" or "<device>:<inode>:<size>:<mtime ns>" at `at`.
bool ReadFileText(std::string_view text, std::size_t& at, std::optional<FileIdentity>& found) {
    // Cleared first, so "none" leaves found empty.
    found.reset();
    if (Follows(text, at, kReplacesNone)) return true;
    FileIdentity file;
    std::uint64_t modified = 0;
    if (!ReadNumber64(text, at, file.device) || !Follows(text, at, ":") || !ReadNumber64(text, at, file.inode) ||
        !Follows(text, at, ":"))
        return false;
    std::uint64_t size = 0;
    if (!ReadNumber64(text, at, size) || !Follows(text, at, ":") || !ReadNumber64(text, at, modified)) return false;
    file.size = static_cast<std::uintmax_t>(size);
    file.modifiedNs = static_cast<std::int64_t>(modified);
    found = file;
    return true;
}

// " replaces=..." at `at`, when it is there.
bool ReadReplacedStatusFile(std::string_view text, std::size_t& at, SpooledJobEnd& end) {
    // statusFileSeen is set only when the field is present, which decides whether HeaderFields
    // writes it back.
    if (!Follows(text, at, kReplacesField)) return true;  // not looked at
    end.statusFileSeen = true;
    return ReadFileText(text, at, end.statusFile);
}

// " caller=..." at `at`, when it is there.
bool ReadCallerStatusFile(std::string_view text, std::size_t& at, std::optional<CallerStatusFile>& caller) {
    if (!Follows(text, at, kCallerField)) return true;  // not looked at
    caller = CallerStatusFile{};
    if (Follows(text, at, kCallerTaken)) {
        caller->taken = true;
        return true;
    }
    return ReadFileText(text, at, caller->file);
}

std::string HeaderLine(const std::string& fields, std::string_view body) {
    char sum[16];
    // The sum covers both the fields and the body, so a change to either fails the header
    // comparison.
    std::snprintf(sum, sizeof sum, "%08x", static_cast<unsigned>(Fnv1a(fields, body)));
    return fields + " sum=" + sum + "\n";
}

void SetError(std::string* error, const std::string& what) {
    if (error) *error = what;
}

// The whole of a file in the folder, if it is a regular file of this user with no other name
// (not a link, not a hard link to a file elsewhere) and no larger than an entry can be.
bool ReadEntryFile(int folderFd, const char* name, std::string& bytes, std::string& why) {
    // O_NOFOLLOW refuses a symlink at the name. O_NONBLOCK keeps a FIFO planted there from
    // blocking the open, and fstat then rejects it as not regular.
    const int fd = ::openat(folderFd, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) { why = "cannot be opened"; return false; }
    struct stat st {};
    bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::getuid() && st.st_nlink == 1;
    if (!ok) why = "is not a file of this user";
    // The size is checked before resize, so the buffer never exceeds kMaxSpoolEntryBytes.
    if (ok && (st.st_size < 0 || static_cast<std::size_t>(st.st_size) > kMaxSpoolEntryBytes)) {
        ok = false;
        why = "is too large";
    }
    if (ok) {
        bytes.resize(static_cast<std::size_t>(st.st_size));
        std::size_t have = 0;
        while (ok && have < bytes.size()) {
            const ssize_t n = ::read(fd, bytes.data() + have, bytes.size() - have);
            if (n < 0 && errno == EINTR) continue;
            // A zero read before the fstat size is reached means the file shrank.
            if (n <= 0) { ok = false; why = "cannot be read"; break; }
            have += static_cast<std::size_t>(n);
        }
        char more = 0;
        // Any byte past the fstat size means the file grew.
        if (ok && ::read(fd, &more, 1) != 0) { ok = false; why = "changes while it is read"; }
    }
    ::close(fd);
    return ok;
}

std::string ClaimName(std::string_view token) { return std::string(token) + std::string(kClaimSuffix); }

// The token of a claim's file name; empty for any other name.
std::string_view ClaimToken(std::string_view name) {
    // Exactly a valid token followed by ".claim"; any other length or suffix returns empty.
    if (name.size() != kHandOverTokenChars + kClaimSuffix.size() || name.substr(kHandOverTokenChars) != kClaimSuffix)
        return {};
    const std::string_view token = name.substr(0, kHandOverTokenChars);
    return IsHandOverToken(token) ? token : std::string_view();
}

// A recorded claim holds the entry's number; a withdrawn one is empty. Anything but a regular
// file of this user at the name counts as withdrawn: no job runs on a claim planted there.
enum class ClaimState { None, Recorded, Withdrawn };
ClaimState ClaimAt(int folderFd, std::string_view token, struct stat* found = nullptr) {
    struct stat st {};
    // Only a missing name is None. Any other stat failure counts as Withdrawn, and so does the
    // empty file WithdrawHandOver creates.
    if (::fstatat(folderFd, ClaimName(token).c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0)
        return errno == ENOENT ? ClaimState::None : ClaimState::Withdrawn;
    if (found) *found = st;
    return S_ISREG(st.st_mode) && st.st_uid == ::getuid() && st.st_size > 0 ? ClaimState::Recorded
                                                                            : ClaimState::Withdrawn;
}

// Calls visit(name) for every name in the folder (through a description of its own, so that the
// folder's lock is not touched); false when the folder cannot be read.
template <typename Visit>
bool ForEachName(int folderFd, Visit visit) {
    // Opening "." makes a separate open file description, which fdopendir owns and closedir
    // closes; closing folderFd itself would release its flock.
    const int listFd = ::openat(folderFd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    DIR* dir = listFd >= 0 ? ::fdopendir(listFd) : nullptr;
    if (!dir) {
        if (listFd >= 0) ::close(listFd);
        return false;
    }
    // All names are read and the directory closed before any visit, so visitors may unlink or
    // rename. "." and ".." are included, and visitors reject them by name.
    std::vector<std::string> names;
    while (const dirent* entry = ::readdir(dir)) names.emplace_back(entry->d_name);
    ::closedir(dir);
    for (const std::string& name : names) visit(name);
    return true;
}

} // namespace

std::string EncodeSpoolEntry(const SpooledJob& entry) {
    std::optional<SpooledJobEnd> end = entry.ended;
    if (end) {
        // Cut on a copy, so the header's status length matches the bytes actually written.
        end->status.resize(std::min(end->status.size(), kMaxJobStatusBytes));
        end->cause.resize(std::min(end->cause.size(), kMaxJobStatusBytes));
    }
    std::string body = EncodeJobHandOver(entry.job);
    if (end) body += end->status + end->cause;
    return HeaderLine(HeaderFields(entry.attempts, entry.callerStatus, end), body) + body;
}

std::string EncodeSpoolEntry(const JobHandOver& job, int attempts, const std::optional<SpooledJobEnd>& ended) {
    return EncodeSpoolEntry(SpooledJob{0, attempts, job, ended});
}

bool DecodeSpoolEntry(std::string_view bytes, SpooledJob& entry) {
    const std::size_t lineEnd = bytes.find('\n');
    // The header must end with a line feed within kMaxSpoolHeaderBytes.
    if (lineEnd == std::string_view::npos || lineEnd >= kMaxSpoolHeaderBytes) return false;
    const std::string_view header = bytes.substr(0, lineEnd + 1);
    const std::string_view body = bytes.substr(lineEnd + 1);
    std::size_t at = 0, count = 0, statusSize = 0;
    if (!Follows(header, at, kHeaderStart)) return false;
    at = ReadBoundedNumber(header, at, kMaxRecordedAttempts, count);
    if (at == std::string_view::npos) return false;
    std::optional<CallerStatusFile> caller;
    if (!ReadCallerStatusFile(header, at, caller)) return false;
    std::optional<SpooledJobEnd> ended;
    if (Follows(header, at, kEndedField)) {
        if (at >= header.size() || (header[at] != 'S' && header[at] != 'F')) return false;
        ended = SpooledJobEnd{header[at] == 'S', {}};
        ++at;
        if (!Follows(header, at, kStatusField)) return false;
        at = ReadBoundedNumber(header, at, kMaxJobStatusBytes, statusSize);
        if (at == std::string_view::npos || !ReadReplacedStatusFile(header, at, *ended)) return false;
        // Gives the rebuilt header the same status length; the real text is filled in from the
        // body below.
        ended->status.resize(statusSize);
    }
    // The line must be exactly what these fields and the rest give: that checks the sum and
    // refuses every other spelling of the line.
    if (HeaderLine(HeaderFields(static_cast<int>(count), caller, ended), body) != header) return false;
    JobHandOver decoded;
    std::size_t consumed = 0;
    // The body must start with one complete hand-over frame of any version.
    if (DecodeJobHandOver(body, decoded, consumed) != MessageStatus::Complete) return false;
    const std::string_view rest = body.substr(consumed);
    if (!ended && !rest.empty()) return false;
    if (ended) {
        // The body must hold the whole status, and what follows it, the cause, may be at most
        // kMaxJobStatusBytes.
        if (rest.size() < statusSize || rest.size() - statusSize > kMaxJobStatusBytes) return false;
        ended->status = std::string(rest.substr(0, statusSize));
        ended->cause = std::string(rest.substr(statusSize));
    }
    // A working folder must be absolute or empty.
    if (!decoded.workingFolder.empty() && decoded.workingFolder.front() != '/') return false;
    // entry is changed only on success, and its number is left for the caller to set.
    entry.job = std::move(decoded);
    entry.attempts = static_cast<int>(count);
    entry.ended = std::move(ended);
    entry.callerStatus = caller;
    return true;
}

bool DecodeSpoolEntry(std::string_view bytes, JobHandOver& job, int& attempts) {
    SpooledJob entry;
    if (!DecodeSpoolEntry(bytes, entry)) return false;
    job = std::move(entry.job);
    attempts = entry.attempts;
    return true;
}

std::string SpoolEntryName(std::uint64_t number) {
    char name[32];
    // 20 zero-padded digits fit every 64-bit number and sort in number order; 42 becomes
    // "00000000000000000042.job".
    std::snprintf(name, sizeof name, "%020llu", static_cast<unsigned long long>(number));
    return name + std::string(kEntrySuffix);
}

std::uint64_t SpoolEntryNumber(std::string_view name) {
    // Any other name gives 0, so 0 is never an entry's number. Twenty nines would overflow, so the
    // loop also returns 0 for them.
    if (name.size() != 20 + kEntrySuffix.size() || name.substr(20) != kEntrySuffix) return 0;
    std::uint64_t number = 0;
    for (const char c : name.substr(0, 20)) {
        if (c < '0' || c > '9') return 0;
        const std::uint64_t digit = static_cast<std::uint64_t>(c - '0');
        if (number > (UINT64_MAX - digit) / 10) return 0;
        number = number * 10 + digit;
    }
    return number;
}

std::optional<SpooledJob> FindSpooledJob(const std::filesystem::path& folder, const JobHandOver& job) {
    // Opens the folder without its flock, so this works while an instance holds the spool.
    const int folderFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (folderFd < 0) return std::nullopt;
    std::optional<SpooledJob> found;
    ForEachName(folderFd, [&](const std::string& name) {
        const std::uint64_t number = SpoolEntryNumber(name);
        // The first match in listing order wins, which need not be the lowest number.
        if (found || number == 0) return;
        std::string bytes, why;
        SpooledJob held;
        if (!ReadEntryFile(folderFd, name.c_str(), bytes, why) || !DecodeSpoolEntry(bytes, held)) return;
        if (held.job.commandLine != job.commandLine || held.job.workingFolder != job.workingFolder) return;
        if (!job.token.empty() && held.job.token != job.token) return;
        // An entry with a token counts only while its claim is recorded; a withdrawn or missing
        // claim hides it.
        if (!held.job.token.empty() && ClaimAt(folderFd, held.job.token) != ClaimState::Recorded) return;
        held.number = number;
        found = std::move(held);
    });
    ::close(folderFd);
    return found;
}

bool SpoolHoldsJob(const std::filesystem::path& folder, const JobHandOver& job, int* attempts) {
    const std::optional<SpooledJob> found = FindSpooledJob(folder, job);
    if (found && attempts) *attempts = found->attempts;
    return found.has_value();
}

HandOverClaim WithdrawHandOver(const std::filesystem::path& folder, std::string_view token, std::string* error) {
    if (!IsHandOverToken(token)) {
        SetError(error, "not a hand-over token");
        return HandOverClaim::Unknown;
    }
    const std::filesystem::path claim = folder / ClaimName(token);
    // O_EXCL decides the race with Claim. Creating the empty file first means the caller withdrew
    // before any claim existed.
    const int fd = ::open(claim.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd >= 0) {
        ::close(fd);
        return HandOverClaim::Withdrawn;
    }
    // Whatever file already holds the name is reported as Recorded.
    if (errno == EEXIST) return HandOverClaim::Recorded;
    // No spool folder: no instance can record anything there.
    if (errno == ENOENT) return HandOverClaim::Withdrawn;
    SetErrnoError(error, claim.string());
    return HandOverClaim::Unknown;
}

JobSpool::~JobSpool() { Close(); }

void JobSpool::Close() {
    // Repeated calls are harmless once folderFd_ is -1.
    if (folderFd_ < 0) return;
    ::flock(folderFd_, LOCK_UN);
    ::close(folderFd_);
    folderFd_ = -1;
}

bool JobSpool::Open(const std::filesystem::path& folder, int timeoutMs, std::string* error) {
    Close();
    if (!PrepareRuntimeFolder(folder, error)) return false;
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    struct stat st {};
    // The folder must belong to this user and grant no group or other permission bits.
    if (fd < 0 || ::fstat(fd, &st) != 0 || st.st_uid != ::getuid() || (st.st_mode & 077) != 0) {
        if (fd >= 0) ::close(fd);
        SetError(error, folder.string() + " is not a private folder of this user");
        return false;
    }
    // A negative timeout is treated as zero, which means a single try.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(std::max(0, timeoutMs));
    while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if (errno == EINTR) continue;
        // Errors other than an interrupt or a lock held elsewhere fail at once, without waiting
        // for the deadline.
        if (errno != EWOULDBLOCK || std::chrono::steady_clock::now() >= deadline) {
            ::close(fd);
            SetError(error, folder.string() + " is in use by another instance");
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    folder_ = folder;
    folderFd_ = fd;
    return true;
}

std::vector<SpooledJob> JobSpool::Recover(std::vector<std::string>* problems) {
    std::vector<SpooledJob> left;
    if (folderFd_ < 0) return left;
    std::uint64_t highest = 0;
    const bool listed = ForEachName(folderFd_, [&](const std::string& name) {
        // A temporary file is what a killed write of an instance left.
        if (IsAtomicWriteTemporaryName(name)) {
            ::unlinkat(folderFd_, name.c_str(), 0);
            return;
        }
        // Set-aside names still raise highest, so a new entry never reuses a set-aside number.
        const bool setAside = name.size() > kSetAsideSuffix.size() &&
                              name.compare(name.size() - kSetAsideSuffix.size(), kSetAsideSuffix.size(),
                                           kSetAsideSuffix) == 0;
        const std::uint64_t number =
            SpoolEntryNumber(setAside ? std::string_view(name).substr(0, name.size() - kSetAsideSuffix.size()) : name);
        if (number == 0) return;
        highest = std::max(highest, number);
        if (setAside) return;
        // This default explains a file that could be read but not decoded.
        std::string bytes, why = "is not a whole job entry";
        SpooledJob spooled;
        spooled.number = number;
        if (ReadEntryFile(folderFd_, name.c_str(), bytes, why) && DecodeSpoolEntry(bytes, spooled)) {
            // An instance that ended before it made the claim never told its caller "taken", and
            // that caller may have withdrawn the job: it is not the instance's to run.
            if (!spooled.job.token.empty() && ClaimAt(folderFd_, spooled.job.token) != ClaimState::Recorded)
                ::unlinkat(folderFd_, name.c_str(), 0);
            else
                left.push_back(std::move(spooled));
            return;
        }
        // Kept under a ".bad" name rather than deleted; later listings skip it.
        const std::string aside = name + std::string(kSetAsideSuffix);
        ::renameat(folderFd_, name.c_str(), folderFd_, aside.c_str());
        if (problems) problems->push_back((folder_ / name).string() + " " + why + "; set aside as " + aside);
    });
    // On a failed listing, no claims are swept and next_ is left as it was.
    if (!listed) {
        if (problems) problems->push_back(folder_.string() + " cannot be read");
        return left;
    }
    // No taker of an earlier instance is left to look at a withdrawn claim.
    RemoveOldClaims(kClaimKeepSeconds, true);
    ::fsync(folderFd_);
    // Listing order is arbitrary, so jobs are returned in number order.
    std::sort(left.begin(), left.end(), [](const SpooledJob& a, const SpooledJob& b) { return a.number < b.number; });
    // next_ only ever rises. If UINT64_MAX is already taken, it stays as it is.
    if (highest < UINT64_MAX) next_ = std::max<std::uint64_t>(next_.load(), highest + 1);
    return left;
}

void JobSpool::RemoveOldClaims(int olderThanSeconds, bool withdrawnAtAnyAge) {
    const std::time_t now = std::time(nullptr);
    ForEachName(folderFd_, [&](const std::string& name) {
        const std::string_view token = ClaimToken(name);
        if (token.empty()) return;
        struct stat st {};
        const ClaimState state = ClaimAt(folderFd_, token, &st);
        // A name that is not a regular file counts as Withdrawn in ClaimAt, but it is left alone
        // here.
        if (state == ClaimState::None || !S_ISREG(st.st_mode)) return;
        const bool old = now - st.st_mtime > olderThanSeconds;
        if (state == ClaimState::Withdrawn) {
            if (old || withdrawnAtAnyAge) ::unlinkat(folderFd_, name.c_str(), 0);
            return;
        }
        // A recorded claim holds its entry's number: it goes once the entry has gone long enough.
        if (!old) return;
        std::string bytes, why;
        std::uint64_t number = 0;
        // The entry's number is the claim's leading digits; an unreadable claim gives 0.
        if (ReadEntryFile(folderFd_, name.c_str(), bytes, why)) {
            for (const char c : bytes) {
                if (c < '0' || c > '9') break;
                number = number * 10 + static_cast<std::uint64_t>(c - '0');
            }
        }
        struct stat entry {};
        // A recorded claim goes when its number is unreadable or its entry file is gone.
        if (number == 0 || ::fstatat(folderFd_, SpoolEntryName(number).c_str(), &entry, AT_SYMLINK_NOFOLLOW) != 0)
            ::unlinkat(folderFd_, name.c_str(), 0);
    });
}

HandOverClaim JobSpool::Claim(std::uint64_t number, const std::string& token, std::string* error) {
    // Written as every file of the spool is, through a temporary that is held while it is written
    // (another write's sweep of abandoned temporaries leaves it alone), but never over a name that
    // is there already: the caller's withdrawal wins over it.
    AtomicFileWriter claim;
    bool withdrawnFirst = false;
    if (claim.OpenIn(folderFd_, folder_ / ClaimName(token), error, 0600) &&
        claim.Append(std::to_string(number) + "\n", error) && claim.CommitIfAbsent(withdrawnFirst, error)) {
        ::fsync(folderFd_);
        return HandOverClaim::Recorded;
    }
    // Withdrawn only when the name was already there; every other failure is Unknown, with error
    // set by the writer.
    return withdrawnFirst ? HandOverClaim::Withdrawn : HandOverClaim::Unknown;
}

bool JobSpool::Write(const SpooledJob& entry, std::string* error) {
    if (folderFd_ < 0) { SetError(error, "the job spool is not open"); return false; }
    if (!WriteFileAtomically(folder_ / SpoolEntryName(entry.number), EncodeSpoolEntry(entry), error))
        return false;
    // The rename itself must reach the disk before the caller is told.
    if (::fsync(folderFd_) != 0) { SetErrnoError(error, folder_.string()); return false; }
    return true;
}

std::uint64_t JobSpool::Add(const JobHandOver& job, std::string* error, bool* withdrawn) {
    if (withdrawn) *withdrawn = false;
    // fetch_add gives each concurrent caller its own number.
    const std::uint64_t number = next_.fetch_add(1);
    // 0 is the "no entry" value returned by SpoolEntryNumber and by this method; UINT64_MAX is
    // refused too, so Recover's highest + 1 cannot wrap.
    if (number == 0 || number == UINT64_MAX) { SetError(error, "the job spool is full"); return 0; }
    // The entry is on disk before the claim names its number.
    if (!Write({number, 0, job}, error)) return 0;
    if (job.token.empty()) return number;
    const HandOverClaim claim = Claim(number, job.token, error);
    if (claim == HandOverClaim::Recorded) return number;
    ::unlinkat(folderFd_, SpoolEntryName(number).c_str(), 0);
    if (claim == HandOverClaim::Withdrawn) {
        // Its caller has decided already; nobody looks at the withdrawal again.
        ::unlinkat(folderFd_, ClaimName(job.token).c_str(), 0);
        if (withdrawn) *withdrawn = true;
        SetError(error, "its caller gave up before it was recorded");
    }
    ::fsync(folderFd_);
    return 0;
}

// The whole entry is rewritten, just as on a first write.
bool JobSpool::Update(const SpooledJob& entry, std::string* error) { return Write(entry, error); }

bool JobSpool::Read(std::uint64_t number, SpooledJob& entry, std::string* error) {
    if (folderFd_ < 0) { SetError(error, "the job spool is not open"); return false; }
    const std::string name = SpoolEntryName(number);
    std::string bytes, why = "is not a whole job entry";
    if (!ReadEntryFile(folderFd_, name.c_str(), bytes, why) || !DecodeSpoolEntry(bytes, entry)) {
        SetError(error, (folder_ / name).string() + " " + why);
        return false;
    }
    // Decoding does not carry the number, so it is taken from the argument.
    entry.number = number;
    return true;
}

bool JobSpool::BeginRun(std::uint64_t number, int* attempts, std::string* error,
                        const std::optional<CallerStatusFile>& seen, std::optional<CallerStatusFile>* callerStatus) {
    SpooledJob entry;
    if (!Read(number, entry, error)) return false;
    // Capped so the rewritten header still decodes; ReadBoundedNumber refuses more than
    // kMaxRecordedAttempts.
    entry.attempts = std::min(entry.attempts + 1, kMaxRecordedAttempts);
    // Only the first run's view of the caller's status file is kept; later runs reuse it.
    if (!entry.callerStatus) entry.callerStatus = seen;
    if (attempts) *attempts = entry.attempts;
    if (callerStatus) *callerStatus = entry.callerStatus;
    // Written before the run, so an attempt counts even if the instance dies during it.
    return Write(entry, error);
}

bool JobSpool::RecordEnd(std::uint64_t number, const SpooledJobEnd& end, std::string* error) {
    SpooledJob entry;
    if (!Read(number, entry, error)) return false;
    // Read, change, rewrite: every other field keeps its stored value.
    entry.ended = end;
    return Write(entry, error);
}

bool JobSpool::Remove(std::uint64_t number, std::string* error) {
    if (folderFd_ < 0) { SetError(error, "the job spool is not open"); return false; }
    // An entry that is already gone counts as removed, so repeating Remove is harmless.
    if (::unlinkat(folderFd_, SpoolEntryName(number).c_str(), 0) != 0 && errno != ENOENT) {
        SetErrnoError(error, (folder_ / SpoolEntryName(number)).string());
        return false;
    }
    ::fsync(folderFd_);
    // The claim of an ended job stays a while; the old ones go, once a minute at most.
    const long long now = static_cast<long long>(std::time(nullptr));
    long long last = lastClaimSweep_.load();
    // compare_exchange lets one thread sweep per minute; recorded and withdrawn claims go only
    // once they are older than kClaimKeepSeconds.
    if (now - last >= 60 && lastClaimSweep_.compare_exchange_strong(last, now)) RemoveOldClaims(kClaimKeepSeconds, false);
    return true;
}

} // namespace rg
