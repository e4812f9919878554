#include "platform/core/HeldFile.h"

#include "platform/core/FileIO.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace rg {

namespace {

FileIdentity IdentityOf(const struct stat& st) {
    FileIdentity id;
    id.device = static_cast<std::uint64_t>(st.st_dev);
    id.inode = static_cast<std::uint64_t>(st.st_ino);
    id.size = static_cast<std::uintmax_t>(st.st_size);
    id.modifiedNs = static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    return id;
}

std::optional<FileIdentity> DescriptorIdentity(int fd) {
    struct stat st {};
    if (fd < 0 || ::fstat(fd, &st) != 0) return std::nullopt;
    return IdentityOf(st);
}

} // namespace

std::optional<FileIdentity> RegularFileIdentity(const std::filesystem::path& path) {
    return RegularFileIdentityAt(AT_FDCWD, path.c_str());
}

std::optional<FileIdentity> RegularFileIdentityAt(int folderFd, const char* name) {
    struct stat st {};
    if (::fstatat(folderFd, name, &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
    return IdentityOf(st);
}

bool IsSpecialFile(const std::filesystem::path& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode);
}

bool HeldFile::Open(const std::filesystem::path& path, std::string* error) {
    Close();
    path_ = path;
    const std::filesystem::path folder = path.parent_path();
    // Only a handle on the folder (no read permission needed): names are looked up in it.
    folderFd_ = ::open(folder.empty() ? "." : folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    // Non-blocking, so that a pipe put in the file's place cannot hang the open.
    if (folderFd_ >= 0) fd_ = ::openat(folderFd_, Name().c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    struct stat st {};
    // O_NOFOLLOW refuses a link with ELOOP.
    const bool other = fd_ < 0 ? errno == ELOOP : ::fstat(fd_, &st) != 0 || !S_ISREG(st.st_mode);
    if (fd_ < 0 || other) {
        if (!other) SetErrnoError(error, path.string());
        else if (error) *error = path.string() + ": not a regular file";
        Close();
        return false;
    }
    identity_ = IdentityOf(st);
    return true;
}

void HeldFile::Close() {
    if (fd_ >= 0) ::close(fd_);
    if (folderFd_ >= 0) ::close(folderFd_);
    fd_ = folderFd_ = -1;
}

bool HeldFile::Unchanged() const {
    const std::optional<FileIdentity> now = DescriptorIdentity(fd_);
    return now && *now == identity_;
}

bool HeldFile::NameStillRefersToIt() const {
    struct stat st {};
    return fd_ >= 0 && ::fstatat(folderFd_, Name().c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode) &&
           IdentityOf(st) == identity_;
}

DeleteResult DeleteHeldFile(const HeldFile& file, std::string* error) {
    // The held descriptor keeps the inode from being reused, so a name that refers to it now
    // refers to the file that was read.
    if (!file.NameStillRefersToIt()) return DeleteResult::Replaced;
    if (::unlinkat(file.FolderDescriptor(), file.Name().c_str(), 0) == 0) return DeleteResult::Deleted;
    SetErrnoError(error, file.Path().string());
    return DeleteResult::Failed;
}

} // namespace rg
