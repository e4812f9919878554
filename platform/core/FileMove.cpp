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

bool CopyWhole(const std::filesystem::path& source, const std::filesystem::path& target, std::string* error) {
    const int in = ::open(source.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (in < 0) {
        SetErrnoError(error, source.string());
        return false;
    }
    AtomicFileWriter out;
    bool copied = out.Open(target, error);
    char block[65536];
    while (copied) {
        const ssize_t n = ::read(in, block, sizeof block);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            SetErrnoError(error, source.string());
            copied = false;
        } else if (n == 0) {
            break;
        } else {
            copied = out.Append(std::string_view(block, static_cast<size_t>(n)), error);
        }
    }
    ::close(in);
    if (!copied) return false;  // the writer removed its temporary file
    if (!out.Commit(error)) return false;
    if (!FlushFolder(target.parent_path())) {
        SetErrnoError(error, target.parent_path().string());
        return false;
    }
    return true;
}

} // namespace

MoveResult MoveFileReplacing(const std::filesystem::path& source, const std::filesystem::path& target,
                             std::string* error) {
    struct stat from {}, to {};
    const bool symbolicLink = ::lstat(source.c_str(), &from) == 0 && S_ISLNK(from.st_mode);
    const bool sameFile = !symbolicLink && ::lstat(target.c_str(), &to) == 0 && to.st_dev == from.st_dev &&
                          to.st_ino == from.st_ino;
    // A rename between two names of one file would change nothing: only the source name goes.
    if (!symbolicLink && (sameFile || ::rename(source.c_str(), target.c_str()) == 0)) {
        if (sameFile && ::unlink(source.c_str()) != 0) {
            SetErrnoError(error, source.string());
            return MoveResult::SourceKept;
        }
        return MoveResult::Moved;
    }
    if (!symbolicLink && errno != EXDEV) {
        SetErrnoError(error, target.string());
        return MoveResult::NotCopied;
    }
    if (!CopyWhole(source, target, error)) return MoveResult::NotCopied;
    if (::unlink(source.c_str()) != 0) {
        SetErrnoError(error, source.string());
        return MoveResult::SourceKept;
    }
    return MoveResult::Moved;
}

} // namespace rg
