#include "platform/core/AtomicFileWriter.h"

#include "platform/core/FileIO.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <random>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace rg {

namespace {

std::filesystem::path FolderOf(const std::filesystem::path& target) {
    std::filesystem::path folder = target.parent_path();
    return folder.empty() ? std::filesystem::path(".") : folder;
}

// The lock tells RemoveAbandonedTemporaries that a live writer owns the temporary; the kernel
// drops it when the writer dies. (Where the file system has no such locks, the cleaner cannot
// take one either and removes nothing.) No other user can open the new temporary; of the
// processes that can, only a cleaner takes a lock on it, and only for the instant it looks. So the
// lock is tried, never waited for: a temporary that someone holds, or that a cleaner removed
// before it was locked, is given up for a new name.
enum class Hold { Held, Gone, Taken };

Hold HoldTemporary(int fd) {
    int locked;
    while ((locked = ::flock(fd, LOCK_EX | LOCK_NB)) != 0 && errno == EINTR) {
    }
    if (locked != 0 && errno == EWOULDBLOCK) return Hold::Taken;
    struct stat st {};
    return ::fstat(fd, &st) == 0 && st.st_nlink > 0 ? Hold::Held : Hold::Gone;
}

// Removes a temporary that was given up, while its name still refers to it.
void RemoveGivenUp(int folderFd, const std::string& name, int fd) {
    struct stat held {}, named {};
    if (::fstat(fd, &held) == 0 && held.st_nlink > 0 &&
        ::fstatat(folderFd, name.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 && named.st_dev == held.st_dev &&
        named.st_ino == held.st_ino)
        ::unlinkat(folderFd, name.c_str(), 0);
}

// The process's umask, read without setting it (umask() would change it for every thread while
// it is read). Where it cannot be read, group and others are taken to get no write permission.
mode_t ProcessUmask() {
    std::string status;
    if (ReadFileHead("/proc/self/status", status, 4096)) {
        const size_t at = status.find("\nUmask:");
        if (at != std::string::npos)
            return static_cast<mode_t>(std::strtoul(status.c_str() + at + 7, nullptr, 8) & 0777);
    }
    return 022;
}

// What a replaced file of this user lends: its permissions, but no set-id or sticky bit, no write
// permission for group or others beyond the umask, nothing beyond widest.
mode_t LentMode(mode_t replaced, mode_t widest) { return replaced & 0777 & widest & ~(ProcessUmask() & 022); }

// What a file that replaces none gets: what a new file would, within widest.
mode_t NewFileMode(mode_t widest) { return 0644 & widest & ~ProcessUmask(); }

} // namespace

AtomicFileWriter& AtomicFileWriter::operator=(AtomicFileWriter&& other) noexcept {
    if (this != &other) {
        Abandon();
        fd_ = std::exchange(other.fd_, -1);
        folderFd_ = std::exchange(other.folderFd_, AT_FDCWD);
        target_ = std::move(other.target_);
        temporary_ = std::move(other.temporary_);
        finalMode_ = other.finalMode_;
    }
    return *this;
}

std::string AtomicFileWriter::TargetName() const {
    return folderFd_ == AT_FDCWD ? target_.string() : target_.filename().string();
}

bool AtomicFileWriter::Open(const std::filesystem::path& target, std::string* error, unsigned widestMode) {
    return OpenIn(AT_FDCWD, target, error, widestMode);
}

bool AtomicFileWriter::OpenIn(int folderFd, const std::filesystem::path& target, std::string* error,
                              unsigned widestMode) {
    const mode_t widest = static_cast<mode_t>(widestMode) & 0777;
    Abandon();
    folderFd_ = folderFd;
    target_ = target;
    const std::filesystem::path folder = folderFd_ == AT_FDCWD ? FolderOf(target) : std::filesystem::path();
    std::random_device rd;
    for (int attempt = 0; attempt < 16 && fd_ < 0; ++attempt) {
        temporary_ = (folder / AtomicWriteTemporaryName(target.filename().string(), rd() % 1000000)).string();
        // Private until it takes the target's name: nobody else can open it and lock it first.
        fd_ = ::openat(folderFd_, temporary_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW,
                       0600 & widest);
        if (fd_ < 0 && errno != EEXIST) break;
        if (fd_ < 0) continue;
        const Hold hold = HoldTemporary(fd_);
        if (hold == Hold::Held) break;
        if (hold == Hold::Taken) RemoveGivenUp(folderFd_, temporary_, fd_);
        ::close(std::exchange(fd_, -1));
        errno = EWOULDBLOCK;
    }
    if (fd_ < 0) {
        // Nothing was created under the name.
        temporary_.clear();
        SetErrnoError(error, target.string());
        return false;
    }
    // Keep the permissions of a file of ours that is being replaced. Another user's file lends
    // none (it may have been planted to open ours to everybody), nor does a link (it is replaced,
    // not followed), and no output ever becomes a set-id program. The file gets them when it
    // takes the target's name.
    struct stat st {};
    const bool lends = ::fstatat(folderFd_, TargetName().c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 &&
                       S_ISREG(st.st_mode) && st.st_uid == ::geteuid();
    finalMode_ = lends ? LentMode(st.st_mode, widest) : NewFileMode(widest);
    return true;
}

bool AtomicFileWriter::Append(std::string_view bytes, std::string* error) {
    if (fd_ < 0) {
        errno = EBADF;
        return Fail(error);
    }
    return WriteAllBytes(fd_, bytes) || Fail(error);
}

bool AtomicFileWriter::ExtendTo(off_t size, std::string* error) {
    if (fd_ < 0) {
        errno = EBADF;
        return Fail(error);
    }
    const off_t written = ::lseek(fd_, 0, SEEK_CUR);
    if (written < 0) return Fail(error);
    if (written > size) {
        errno = EINVAL;
        return Fail(error);
    }
    return (::ftruncate(fd_, size) == 0 && ::lseek(fd_, size, SEEK_SET) == size) || Fail(error);
}

bool AtomicFileWriter::Commit(std::string* error) { return Finish(true, nullptr, error); }

bool AtomicFileWriter::CommitIfAbsent(bool& taken, std::string* error) {
    taken = false;
    return Finish(false, &taken, error);
}

bool AtomicFileWriter::CommitReplacing(const FileIdentity& replaced, bool& declined, std::string* error) {
    declined = false;
    return Finish(true, &declined, error, &replaced);
}

bool AtomicFileWriter::Finish(bool replace, bool* taken, std::string* error, const FileIdentity* replaced) {
    if (fd_ < 0) {
        errno = EBADF;
        return Fail(error);
    }
    // Its permissions before its name (and on the disk with its bytes), so that the target never
    // shows other ones; where the file system keeps no modes it stays the more private.
    ::fchmod(fd_, finalMode_);
    if (::fsync(fd_) != 0) return Fail(error);
    // The last look before the rename, once nothing but the rename is left.
    if (replaced && RegularFileIdentityAt(folderFd_, TargetName().c_str()) != *replaced) {
        Abandon();
        *taken = true;
        return false;
    }
    const int fd = std::exchange(fd_, -1);
    const int lock = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);  // holds the lock past the close, until the file has its name
    const char* const temporary = temporary_.c_str();
    const bool named = ::close(fd) == 0 &&
                       (replace ? ::renameat(folderFd_, temporary, folderFd_, TargetName().c_str())
                                : ::linkat(folderFd_, temporary, folderFd_, TargetName().c_str(), 0)) == 0;
    const int saved = errno;
    // A link leaves the temporary name as well; its lock goes with it.
    if (named && !replace) ::unlinkat(folderFd_, temporary, 0);
    if (lock >= 0) ::close(lock);
    if (!named) {
        ::unlinkat(folderFd_, temporary, 0);
        temporary_.clear();
        if (taken) *taken = saved == EEXIST;
        errno = saved;
        SetErrnoError(error, target_.string());
        return false;
    }
    temporary_.clear();
    if (folderFd_ == AT_FDCWD) RemoveAbandonedTemporaries(FolderOf(target_));
    else RemoveAbandonedTemporariesIn(folderFd_);
    return true;
}

void AtomicFileWriter::Abandon() {
    if (fd_ >= 0) ::close(std::exchange(fd_, -1));
    if (!temporary_.empty()) ::unlinkat(folderFd_, temporary_.c_str(), 0);
    temporary_.clear();
}

bool AtomicFileWriter::Fail(std::string* error) {
    const int saved = errno;
    Abandon();
    errno = saved;
    SetErrnoError(error, target_.string());
    return false;
}

} // namespace rg
