#include "platform/core/FileMove.h"

#include "platform/core/AtomicFileWriter.h"
#include "platform/core/FileIO.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace rg {

namespace {

// The rename into the folder lasts a crash only once the folder itself is on the disk.
bool FlushFolder(const std::filesystem::path& folder) {
    const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool flushed = ::fsync(fd) == 0 || errno == EINVAL;
    ::close(fd);
    return flushed;
}

bool CopyWhole(const HeldFile& source, const std::filesystem::path& target, std::string* error) {
    struct stat st {};
    if (::fstat(source.Descriptor(), &st) != 0) {
        SetErrnoError(error, source.Path().string());
        return false;
    }
    AtomicFileWriter out;
    bool copied = out.Open(target, error, static_cast<unsigned>(st.st_mode & 0777));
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
    if (!out.Commit(error)) return false;
    if (!FlushFolder(target.parent_path())) {
        SetErrnoError(error, target.parent_path().string());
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

} // namespace

MoveResult MoveHeldFile(const HeldFile& source, const std::filesystem::path& target, std::string* error) {
    if (!source.Unchanged()) return MoveResult::Changed;
    if (!source.NameStillRefersToIt()) return CopyWhole(source, target, error) ? MoveResult::Stored : MoveResult::NotCopied;
    struct stat to {};
    const FileIdentity& from = source.Identity();
    // A rename between two names of one file would change nothing: only the source name goes.
    if (::lstat(target.c_str(), &to) == 0 && static_cast<std::uint64_t>(to.st_dev) == from.device &&
        static_cast<std::uint64_t>(to.st_ino) == from.inode)
        return RemoveSource(source, error);
    if (::rename(source.Path().c_str(), target.c_str()) == 0) return MoveResult::Moved;
    if (errno != EXDEV) {
        SetErrnoError(error, target.string());
        return MoveResult::NotCopied;
    }
    if (!CopyWhole(source, target, error)) return MoveResult::NotCopied;
    return RemoveSource(source, error);
}

} // namespace rg
