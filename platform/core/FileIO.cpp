#include "platform/core/FileIO.h"

#include "platform/core/AtomicFileWriter.h"
#include "platform/core/LoadSource.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <dirent.h>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace rg {

namespace {

// Marks the temporaries as this program's own: those of other programs are never swept.
constexpr std::string_view kTemporarySuffix = ".rugolith.tmp";

constexpr std::size_t kLargePage = std::size_t{2} << 20;

// The whole large pages inside a buffer are faulted in as such where the system offers them: a
// 300 MB file then costs a fraction of the time that its 4 KB pages take to map one by one. The
// buffer is reserved a large page longer than the file, so that the large page that holds the
// file's end lies inside it: only the bytes before the buffer's first large page take small ones
// (a 7 MB profile costs some 250 faults rather than 1,700).
std::size_t RoomForLargePages(std::size_t size) { return size < kLargePage ? size : size + kLargePage; }

void AskForLargePages(char* data, std::size_t size) {
    if (size < kLargePage) return;
    const auto begin = (reinterpret_cast<std::uintptr_t>(data) + kLargePage - 1) & ~(kLargePage - 1);
    const auto end = (reinterpret_cast<std::uintptr_t>(data) + size) & ~(kLargePage - 1);
    if (end > begin) ::madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);  // advice only
}

// Reads into bytes until the end, or until more than limit bytes would be needed (then false
// with EFBIG when refuseLonger, else the first limit bytes and true).
bool ReadOpenFile(int fd, const std::filesystem::path& path, const struct stat& st, std::string& bytes,
                  std::size_t limit, bool refuseLonger, std::string* error) {
    const auto fail = [&](int err) {
        errno = err;
        SetErrnoError(error, path.string());
        ::close(fd);
        bytes.clear();
        bytes.shrink_to_fit();
        return false;
    };
    const std::size_t size = st.st_size > 0 ? static_cast<std::size_t>(st.st_size) : 0;
    if (refuseLonger && size > limit) return fail(EFBIG);
    // One allocation of the file's size; only a file that grows while it is read costs more.
    const std::size_t wanted = std::min(size, limit);
    bytes.reserve(RoomForLargePages(wanted));
    AskForLargePages(bytes.data(), bytes.capacity());
    bytes.resize(wanted);
    std::size_t have = 0;
    for (;;) {
        if (have < bytes.size()) {
            const ssize_t n = ::read(fd, bytes.data() + have, bytes.size() - have);
            if (n < 0) {
                if (errno == EINTR) continue;
                return fail(errno);
            }
            if (n == 0) break;
            have += static_cast<std::size_t>(n);
            continue;
        }
        // The size the file had is read: look whether it goes on.
        char more[65536];
        const std::size_t want = std::min(sizeof more, limit - have + 1);
        const ssize_t n = ::read(fd, more, want);
        if (n < 0) {
            if (errno == EINTR) continue;
            return fail(errno);
        }
        if (n == 0) break;
        const std::size_t got = static_cast<std::size_t>(n);
        if (have + got > limit) {
            if (refuseLonger) return fail(EFBIG);
            bytes.append(more, limit - have);
            have = limit;
            break;
        }
        bytes.append(more, got);
        have += got;
    }
    bytes.resize(have);
    ::close(fd);
    return true;
}

} // namespace

std::string NotAFileReason(const struct stat& st) {
    if (S_ISREG(st.st_mode)) return {};
    if (S_ISDIR(st.st_mode)) return "it is a folder, not a file.";
    if (S_ISFIFO(st.st_mode)) return "it is a pipe (FIFO), not a file.";
    if (S_ISSOCK(st.st_mode)) return "it is a socket, not a file.";
    if (S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode)) return "it is a device, not a file.";
    return "it is not a regular file.";
}

std::string NotAFileReason(const std::filesystem::path& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? NotAFileReason(st) : std::string();
}

void SetErrnoError(std::string* error, const std::string& what) {
    if (error) *error = what + ": " + std::strerror(errno);
}

bool WriteAllBytes(int fd, std::string_view bytes) {
    const char* p = bytes.data();
    size_t left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        p += n;
        left -= static_cast<size_t>(n);
    }
    return true;
}

bool ReadFileBytes(const std::filesystem::path& path, std::string& bytes, std::string* error) {
    return ReadFileBytesUpTo(path, bytes, bytes.max_size(), error);
}

bool ReadFileBytesUpTo(const std::filesystem::path& path, std::string& bytes, std::size_t maxBytes,
                       std::string* error) {
    bytes.clear();
    struct stat st {};
    const int fd = OpenFileForReading(path, st, error);
    if (fd < 0) return false;
    return ReadOpenFile(fd, path, st, bytes, maxBytes, true, error);
}

bool ReadFileHead(const std::filesystem::path& path, std::string& bytes, std::size_t maxBytes, std::string* error) {
    bytes.clear();
    struct stat st {};
    const int fd = OpenFileForReading(path, st, error);
    if (fd < 0) return false;
    return ReadOpenFile(fd, path, st, bytes, maxBytes, false, error);
}

bool PrefetchFile(const std::filesystem::path& path) {
    struct stat st {};
    const int fd = OpenFileForReading(path, st, nullptr);
    if (fd < 0) return false;
    // Starts the read-ahead of the whole file; its pages come in while the caller goes on.
    const bool asked = ::posix_fadvise(fd, 0, 0, POSIX_FADV_WILLNEED) == 0;
    ::close(fd);
    return asked;
}

std::string AtomicWriteTemporaryName(std::string_view targetName, unsigned number) {
    // The name must fit the file-name limit even when the target's name nearly fills it.
    const std::string_view stem = targetName.substr(0, 200);
    std::string name;
    name.reserve(stem.size() + 9 + kTemporarySuffix.size());
    name += '.';
    name += stem;
    name += '.';
    name += std::to_string(number % 1000000);
    name += kTemporarySuffix;
    return name;
}

bool IsAtomicWriteTemporaryName(std::string_view name) {
    if (name.size() < 1 + 1 + 1 + 1 + kTemporarySuffix.size() || name.front() != '.') return false;
    if (name.substr(name.size() - kTemporarySuffix.size()) != kTemporarySuffix) return false;
    std::string_view rest = name.substr(1, name.size() - 1 - kTemporarySuffix.size());  // "<target>.<digits>"
    std::size_t digits = 0;
    while (digits < rest.size() && rest[rest.size() - 1 - digits] >= '0' && rest[rest.size() - 1 - digits] <= '9')
        ++digits;
    if (digits < 1 || digits > 6 || digits + 2 > rest.size()) return false;
    return rest[rest.size() - 1 - digits] == '.';
}

int RemoveAbandonedTemporariesIn(int folderFd) {
    // The listing closes its own descriptor.
    const int listFd = ::openat(folderFd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    DIR* dir = listFd >= 0 ? ::fdopendir(listFd) : nullptr;
    if (!dir) {
        if (listFd >= 0) ::close(listFd);
        return 0;
    }
    int removed = 0;
    while (const dirent* entry = ::readdir(dir)) {
        const char* name = entry->d_name;
        if (!IsAtomicWriteTemporaryName(name)) continue;
        const int fd = ::openat(folderFd, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) continue;
        struct stat st {}, named {};
        // Unlocked: its writer has died. The lock is kept through the unlink, and the name must
        // still be the file looked at (a writer that committed has renamed it, and no new one
        // can take the name while it exists).
        const bool gone =
            ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid() && st.st_nlink == 1 &&
            ::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::fstatat(folderFd, name, &named, AT_SYMLINK_NOFOLLOW) == 0 &&
            named.st_dev == st.st_dev && named.st_ino == st.st_ino && ::unlinkat(folderFd, name, 0) == 0;
        ::close(fd);
        if (gone) ++removed;
    }
    ::closedir(dir);
    return removed;
}

int RemoveAbandonedTemporaries(const std::filesystem::path& folder) {
    const int folderFd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folderFd < 0) return 0;
    const int removed = RemoveAbandonedTemporariesIn(folderFd);
    ::close(folderFd);
    return removed;
}

bool WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes, std::string* error) {
    return WriteFileAtomicallyIn(AT_FDCWD, path, bytes, error);
}

bool WriteFileAtomicallyIn(int folderFd, const std::filesystem::path& path, std::string_view bytes,
                           std::string* error) {
    AtomicFileWriter writer;
    return writer.OpenIn(folderFd, path, error) && writer.Append(bytes, error) && writer.Commit(error);
}

std::string NotOwnSoleFileReason(const struct stat& st) {
    if (st.st_uid != ::geteuid()) return kAnotherUsersFileReason;
    if (st.st_nlink > 1) return kSecondNameReason;
    return {};
}

bool AppendToFileNoFollow(const std::filesystem::path& path, std::string_view bytes, std::string* error) {
    // Non-blocking so that a FIFO planted at the name cannot hang the writer; only regular files
    // are appended to.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0644);
    if (fd < 0) { SetErrnoError(error, path.string()); return false; }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        errno = EINVAL;
        SetErrnoError(error, path.string());
        return false;
    }
    if (const std::string reason = NotOwnSoleFileReason(st); !reason.empty()) {
        ::close(fd);
        if (error) *error = path.string() + ": " + reason;
        return false;
    }
    const int fl = ::fcntl(fd, F_GETFL);
    if (fl >= 0) ::fcntl(fd, F_SETFL, fl & ~O_NONBLOCK);
    const bool ok = WriteAllBytes(fd, bytes);
    if (!ok) SetErrnoError(error, path.string());
    ::close(fd);
    return ok;
}

std::filesystem::path WithoutTrailingSeparators(std::filesystem::path path) {
    while (path.has_parent_path() && !path.has_filename() && path != path.root_path()) path = path.parent_path();
    return path;
}

std::string GetProgramFolder() {
    std::error_code ec;
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) return std::string("./");
    std::string folder = exe.parent_path().string();
    if (folder.empty() || folder.back() != '/') folder.push_back('/');
    return folder;
}

} // namespace rg
