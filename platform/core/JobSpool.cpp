#include "platform/core/JobSpool.h"

#include "platform/core/FileIO.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace rg {

namespace {

constexpr std::string_view kHeaderStart = "RGS1 attempts=";
constexpr std::string_view kEntrySuffix = ".job";
constexpr std::string_view kSetAsideSuffix = ".bad";
constexpr int kMaxRecordedAttempts = 1000;
constexpr std::size_t kMaxHeaderBytes = 64;

std::uint32_t Fnv1a(std::string_view first, std::string_view second) {
    std::uint32_t h = 2166136261u;
    for (const std::string_view part : {first, second})
        for (const char c : part) h = (h ^ static_cast<unsigned char>(c)) * 16777619u;
    return h;
}

std::string AttemptsText(int attempts) { return std::string(kHeaderStart) + std::to_string(attempts); }

std::string HeaderLine(const std::string& attemptsText, std::string_view message) {
    char sum[16];
    std::snprintf(sum, sizeof sum, "%08x", static_cast<unsigned>(Fnv1a(attemptsText, message)));
    return attemptsText + " sum=" + sum + "\n";
}

void SetError(std::string* error, const std::string& what) {
    if (error) *error = what;
}

// The whole of a file in the folder, if it is a regular file of this user with no other name
// (not a link, not a hard link to a file elsewhere) and no larger than an entry can be.
bool ReadEntryFile(int folderFd, const char* name, std::string& bytes, std::string& why) {
    const int fd = ::openat(folderFd, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) { why = "cannot be opened"; return false; }
    struct stat st {};
    bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::getuid() && st.st_nlink == 1;
    if (!ok) why = "is not a file of this user";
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
            if (n <= 0) { ok = false; why = "cannot be read"; break; }
            have += static_cast<std::size_t>(n);
        }
        char more = 0;
        if (ok && ::read(fd, &more, 1) != 0) { ok = false; why = "changes while it is read"; }
    }
    ::close(fd);
    return ok;
}

} // namespace

std::string EncodeSpoolEntry(const JobHandOver& job, int attempts) {
    const std::string message = EncodeJobHandOver(job);
    return HeaderLine(AttemptsText(attempts), message) + message;
}

bool DecodeSpoolEntry(std::string_view bytes, JobHandOver& job, int& attempts) {
    const std::size_t lineEnd = bytes.find('\n');
    if (lineEnd == std::string_view::npos || lineEnd >= kMaxHeaderBytes) return false;
    const std::string_view header = bytes.substr(0, lineEnd + 1);
    const std::string_view message = bytes.substr(lineEnd + 1);
    if (header.substr(0, kHeaderStart.size()) != kHeaderStart) return false;
    int count = 0;
    std::size_t at = kHeaderStart.size();
    for (; at < header.size() && header[at] >= '0' && header[at] <= '9' && count <= kMaxRecordedAttempts; ++at)
        count = count * 10 + (header[at] - '0');
    if (at == kHeaderStart.size() || count > kMaxRecordedAttempts) return false;
    // The line must be exactly what this count and message give: that checks the sum and
    // refuses every other spelling of the line.
    if (HeaderLine(AttemptsText(count), message) != header) return false;
    JobHandOver decoded;
    std::size_t consumed = 0;
    if (DecodeJobHandOver(message, decoded, consumed) != MessageStatus::Complete || consumed != message.size())
        return false;
    if (!decoded.workingFolder.empty() && decoded.workingFolder.front() != '/') return false;
    job = std::move(decoded);
    attempts = count;
    return true;
}

std::string SpoolEntryName(std::uint64_t number) {
    char name[32];
    std::snprintf(name, sizeof name, "%020llu", static_cast<unsigned long long>(number));
    return name + std::string(kEntrySuffix);
}

std::uint64_t SpoolEntryNumber(std::string_view name) {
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

bool SpoolHoldsJob(const std::filesystem::path& folder, const JobHandOver& job, int* attempts) {
    const int folderFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (folderFd < 0) return false;
    const int listFd = ::openat(folderFd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    DIR* dir = listFd >= 0 ? ::fdopendir(listFd) : nullptr;
    if (!dir) {
        if (listFd >= 0) ::close(listFd);
        ::close(folderFd);
        return false;
    }
    bool found = false;
    while (const dirent* entry = ::readdir(dir)) {
        if (SpoolEntryNumber(entry->d_name) == 0) continue;
        std::string bytes, why;
        JobHandOver held;
        int runs = 0;
        if (!ReadEntryFile(folderFd, entry->d_name, bytes, why) || !DecodeSpoolEntry(bytes, held, runs)) continue;
        if (held.commandLine == job.commandLine && held.workingFolder == job.workingFolder) {
            found = true;
            if (attempts) *attempts = runs;
            break;
        }
    }
    ::closedir(dir);
    ::close(folderFd);
    return found;
}

JobSpool::~JobSpool() { Close(); }

void JobSpool::Close() {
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
    if (fd < 0 || ::fstat(fd, &st) != 0 || st.st_uid != ::getuid() || (st.st_mode & 077) != 0) {
        if (fd >= 0) ::close(fd);
        SetError(error, folder.string() + " is not a private folder of this user");
        return false;
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(std::max(0, timeoutMs));
    while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if (errno == EINTR) continue;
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
    // A description of its own: the folder's lock is not touched by listing it.
    const int listFd = ::openat(folderFd_, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    DIR* dir = listFd >= 0 ? ::fdopendir(listFd) : nullptr;
    if (!dir) {
        if (listFd >= 0) ::close(listFd);
        if (problems) problems->push_back(folder_.string() + " cannot be read");
        return left;
    }
    std::uint64_t highest = 0;
    std::vector<std::string> names;
    while (const dirent* entry = ::readdir(dir)) names.emplace_back(entry->d_name);
    ::closedir(dir);
    for (const std::string& name : names) {
        // Nobody else writes here: a temporary file is what a killed write left.
        if (IsAtomicWriteTemporaryName(name)) {
            ::unlinkat(folderFd_, name.c_str(), 0);
            continue;
        }
        const bool setAside = name.size() > kSetAsideSuffix.size() &&
                              name.compare(name.size() - kSetAsideSuffix.size(), kSetAsideSuffix.size(),
                                           kSetAsideSuffix) == 0;
        const std::uint64_t number =
            SpoolEntryNumber(setAside ? std::string_view(name).substr(0, name.size() - kSetAsideSuffix.size()) : name);
        if (number == 0) continue;
        highest = std::max(highest, number);
        if (setAside) continue;
        std::string bytes, why = "is not a whole job entry";
        SpooledJob spooled;
        spooled.number = number;
        if (ReadEntryFile(folderFd_, name.c_str(), bytes, why) && DecodeSpoolEntry(bytes, spooled.job, spooled.attempts)) {
            left.push_back(std::move(spooled));
            continue;
        }
        const std::string aside = name + std::string(kSetAsideSuffix);
        ::renameat(folderFd_, name.c_str(), folderFd_, aside.c_str());
        if (problems) problems->push_back((folder_ / name).string() + " " + why + "; set aside as " + aside);
    }
    ::fsync(folderFd_);
    std::sort(left.begin(), left.end(), [](const SpooledJob& a, const SpooledJob& b) { return a.number < b.number; });
    if (highest < UINT64_MAX) next_ = std::max<std::uint64_t>(next_.load(), highest + 1);
    return left;
}

bool JobSpool::Write(std::uint64_t number, const JobHandOver& job, int attempts, std::string* error) {
    if (folderFd_ < 0) { SetError(error, "the job spool is not open"); return false; }
    if (!WriteFileAtomically(folder_ / SpoolEntryName(number), EncodeSpoolEntry(job, attempts), error)) return false;
    // The rename itself must reach the disk before the caller is told.
    if (::fsync(folderFd_) != 0) { SetErrnoError(error, folder_.string()); return false; }
    return true;
}

std::uint64_t JobSpool::Add(const JobHandOver& job, std::string* error) {
    const std::uint64_t number = next_.fetch_add(1);
    if (number == 0 || number == UINT64_MAX) { SetError(error, "the job spool is full"); return 0; }
    return Write(number, job, 0, error) ? number : 0;
}

bool JobSpool::Update(const SpooledJob& entry, std::string* error) {
    return Write(entry.number, entry.job, entry.attempts, error);
}

bool JobSpool::Remove(std::uint64_t number, std::string* error) {
    if (folderFd_ < 0) { SetError(error, "the job spool is not open"); return false; }
    if (::unlinkat(folderFd_, SpoolEntryName(number).c_str(), 0) != 0 && errno != ENOENT) {
        SetErrnoError(error, (folder_ / SpoolEntryName(number)).string());
        return false;
    }
    ::fsync(folderFd_);
    return true;
}

} // namespace rg
