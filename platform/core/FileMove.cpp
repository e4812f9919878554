#include "platform/core/FileMove.h"

#include "platform/core/AtomicFileWriter.h"
#include "platform/core/FileIO.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace rg {

namespace {

// The rename into the folder lasts a crash only once the folder itself is on the disk.
bool FlushFolder(int folderFd) { return ::fsync(folderFd) == 0 || errno == EINVAL; }

// Copies the bytes from..to of the held file into the writer.
bool CopyRange(const HeldFile& source, AtomicFileWriter& out, off_t from, off_t to, std::string* error) {
    char block[65536];
    for (off_t at = from; at < to;) {
        const size_t want = static_cast<size_t>(std::min<off_t>(to - at, static_cast<off_t>(sizeof block)));
        const ssize_t n = ::pread(source.Descriptor(), block, want, at);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            if (n == 0) errno = EIO;  // shorter than it was: Unchanged tells it afterwards
            SetErrnoError(error, source.Path().string());
            out.Abandon();
            return false;
        }
        if (!out.Append(std::string_view(block, static_cast<size_t>(n)), error)) return false;
        at += n;
    }
    return true;
}

// Where the next data of the held file begins at or after `at` (its size when only a hole is
// left), and where that data ends; a file system that keeps no holes has data throughout.
void NextData(int fd, off_t at, off_t size, off_t& data, off_t& end) {
    data = ::lseek(fd, at, SEEK_DATA);
    if (data < 0) data = errno == ENXIO ? size : at;
    end = data < size ? ::lseek(fd, data, SEEK_HOLE) : size;
    if (end <= data || end > size) end = size;
}

// A copy of what was read: the held file, which must not change while it is copied. Its holes
// stay holes, so that the copy takes no more of the disk than the file does.
bool CopyWhole(const HeldFile& source, const StorageFolder& storage, bool& changed, std::string* error) {
    struct stat st {};
    if (::fstat(source.Descriptor(), &st) != 0) {
        SetErrnoError(error, source.Path().string());
        return false;
    }
    AtomicFileWriter out;
    const std::filesystem::path target = storage.Path() / source.Name();
    if (!out.OpenIn(storage.Descriptor(), target, error, static_cast<unsigned>(st.st_mode & 0777))) return false;
    // The search for holes moves the descriptor's offset, which the reads do not use.
    const off_t offset = ::lseek(source.Descriptor(), 0, SEEK_CUR);
    bool copied = true;
    for (off_t at = 0; copied && at < st.st_size;) {
        off_t data = 0, end = 0;
        NextData(source.Descriptor(), at, st.st_size, data, end);
        copied = (data == at || out.ExtendTo(data, error)) && CopyRange(source, out, data, end, error);
        at = std::max(end, data);
    }
    if (offset >= 0) ::lseek(source.Descriptor(), offset, SEEK_SET);
    if (!copied) return false;  // the writer removed its temporary file
    changed = !source.Unchanged();
    if (changed) return false;  // the writer removes its temporary file
    if (!out.Commit(error)) return false;
    if (!FlushFolder(storage.Descriptor())) {
        SetErrnoError(error, storage.Path().string());
        return false;
    }
    return true;
}

MoveResult RemoveSource(const HeldFile& source, std::string* error) {
    switch (DeleteHeldFile(source, error)) {
    case DeleteResult::Deleted: return MoveResult::Moved;
    case DeleteResult::Replaced: return MoveResult::Stored;
    case DeleteResult::Failed: return MoveResult::SourceKept;
    }
    return MoveResult::SourceKept;
}

MoveResult StoreCopy(const HeldFile& source, const StorageFolder& storage, std::uintmax_t largestCopy,
                     std::string* error) {
    if (source.Identity().size > largestCopy) {
        if (error)
            *error = source.Path().string() + ": it holds " + std::to_string(source.Identity().size) +
                     " bytes, more than a copy is made of (at most " + std::to_string(largestCopy) + " bytes)";
        return MoveResult::TooLarge;
    }
    bool changed = false;
    if (CopyWhole(source, storage, changed, error)) return RemoveSource(source, error);
    return changed ? MoveResult::Changed : MoveResult::NotCopied;
}

} // namespace

StorageFolder::~StorageFolder() {
    if (fd_ >= 0) ::close(fd_);
}

bool StorageFolder::Open(const std::filesystem::path& folder, std::string* why) {
    if (fd_ >= 0) ::close(fd_);
    path_ = folder;
    refused_ = false;
    // A trailing separator would make the last component the empty name after it.
    const std::filesystem::path named = WithoutTrailingSeparators(folder);
    fd_ = ::open(named.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    const int cause = errno;
    const auto fail = [&](bool refused, const std::string& reason) {
        refused_ = refused;
        if (why) *why = named.string() + " " + reason;
        if (fd_ >= 0) ::close(fd_);
        fd_ = -1;
        return false;
    };
    struct stat st {};
    if (fd_ < 0) {
        if (::lstat(named.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) return fail(true, "is a link.");
        return fail(false, std::string("cannot be entered: ") + std::strerror(cause) + ".");
    }
    if (::fstat(fd_, &st) != 0) return fail(false, std::string("cannot be entered: ") + std::strerror(errno) + ".");
    if (st.st_uid != ::geteuid() && st.st_uid != 0) return fail(true, "belongs to another user.");
    if ((st.st_mode & (S_IWGRP | S_IWOTH)) != 0 && (st.st_mode & S_ISVTX) == 0)
        return fail(true, "can be written by other users and is not sticky.");
    return true;
}

MoveResult MoveHeldFile(const HeldFile& source, const StorageFolder& storage, std::string* error,
                        std::uintmax_t largestCopy) {
    if (!source.Unchanged()) return MoveResult::Changed;
    const FileIdentity& from = source.Identity();
    struct stat held {}, to {};
    // Another user's file is stored as a copy of ours; a newer file under the name stays.
    if (::fstat(source.Descriptor(), &held) != 0 || held.st_uid != ::geteuid() || !source.NameStillRefersToIt())
        return StoreCopy(source, storage, largestCopy, error);
    const std::string name = source.Name();
    // A rename between two names of one file would change nothing: only the source name goes.
    if (::fstatat(storage.Descriptor(), name.c_str(), &to, AT_SYMLINK_NOFOLLOW) == 0 &&
        static_cast<std::uint64_t>(to.st_dev) == from.device && static_cast<std::uint64_t>(to.st_ino) == from.inode)
        return RemoveSource(source, error);
    if (::renameat(source.FolderDescriptor(), name.c_str(), storage.Descriptor(), name.c_str()) == 0)
        return MoveResult::Moved;
    if (errno != EXDEV) {
        SetErrnoError(error, (storage.Path() / name).string());
        return MoveResult::NotCopied;
    }
    return StoreCopy(source, storage, largestCopy, error);
}

} // namespace rg
