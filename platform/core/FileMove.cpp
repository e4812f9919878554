#include "platform/core/FileMove.h"

#include "platform/core/AtomicFileWriter.h"
#include "platform/core/FileIO.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace rg {

namespace {

// The rename into the folder lasts a crash only once the folder itself is on the disk.
bool FlushFolder(int folderFd) { return ::fsync(folderFd) == 0 || errno == EINVAL; }

// A copy of what was read: the held file, which must not change while it is copied.
bool CopyWhole(const HeldFile& source, const StorageFolder& storage, bool& changed, std::string* error) {
    struct stat st {};
    if (::fstat(source.Descriptor(), &st) != 0) {
        SetErrnoError(error, source.Path().string());
        return false;
    }
    AtomicFileWriter out;
    const std::filesystem::path target = storage.Path() / source.Name();
    bool copied = out.OpenIn(storage.Descriptor(), target, error, static_cast<unsigned>(st.st_mode & 0777));
    char block[65536];
    // From the start, whatever the descriptor's offset.
    for (off_t at = 0; copied;) {
        const ssize_t n = ::pread(source.Descriptor(), block, sizeof block, at);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            SetErrnoError(error, source.Path().string());
            copied = false;
        } else if (n == 0) {
            break;
        } else {
            copied = out.Append(std::string_view(block, static_cast<size_t>(n)), error);
            at += n;
        }
    }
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

MoveResult StoreCopy(const HeldFile& source, const StorageFolder& storage, std::string* error) {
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

MoveResult MoveHeldFile(const HeldFile& source, const StorageFolder& storage, std::string* error) {
    if (!source.Unchanged()) return MoveResult::Changed;
    const FileIdentity& from = source.Identity();
    struct stat held {}, to {};
    // Another user's file is stored as a copy of ours; a newer file under the name stays.
    if (::fstat(source.Descriptor(), &held) != 0 || held.st_uid != ::geteuid() || !source.NameStillRefersToIt())
        return StoreCopy(source, storage, error);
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
    return StoreCopy(source, storage, error);
}

} // namespace rg
