#include "platform/core/LoadSource.h"

#include "platform/core/FileIO.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace rg {

namespace {

// The loads of a thread run inside one call; the source lives on that call's stack.
thread_local HeldFileSource* t_activeSource = nullptr;

// Only regular files are read; anything else closes the descriptor and fails with errno set.
int KeepRegular(int fd, const std::filesystem::path& path, struct stat& st, std::string* error) {
    if (fd < 0) {
        SetErrnoError(error, path.string());
        return -1;
    }
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        const bool directory = S_ISDIR(st.st_mode);
        ::close(fd);
        errno = directory ? EISDIR : EINVAL;
        SetErrnoError(error, path.string());
        return -1;
    }
    return fd;
}

int OpenByName(const std::filesystem::path& path, struct stat& st, std::string* error) {
    return KeepRegular(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK), path, st, error);
}

} // namespace

HeldFileSource::HeldFileSource(const HeldFile& file) : file_(file), previous_(t_activeSource) {
    t_activeSource = this;
}

HeldFileSource::~HeldFileSource() { t_activeSource = previous_; }

HeldFileSource* ActiveHeldFileSource() { return t_activeSource; }

std::optional<int> HeldFileSource::Open(const std::filesystem::path& path, struct stat& st, std::string* error) {
    if (path == file_.Path()) return OpenHeld(st, error);
    const std::filesystem::path relative =
        path.lexically_normal().lexically_relative(file_.Path().parent_path().lexically_normal());
    if (relative.empty() || *relative.begin() == "..") return std::nullopt;
    return OpenCompanion(path, relative, st, error);
}

int HeldFileSource::OpenHeld(struct stat& st, std::string* error) const {
    // Its own descriptor, read from the start; the held one's offset is used by nobody else.
    const int fd = ::fcntl(file_.Descriptor(), F_DUPFD_CLOEXEC, 0);
    if (fd >= 0 && ::lseek(fd, 0, SEEK_SET) != 0) {
        ::close(fd);
        SetErrnoError(error, file_.Path().string());
        return -1;
    }
    return KeepRegular(fd, file_.Path(), st, error);
}

int HeldFileSource::OpenCompanion(const std::filesystem::path& path, const std::filesystem::path& relative,
                                  struct stat& st, std::string* error) {
    // Folder by folder from the held one, never through a link.
    int folder = ::fcntl(file_.FolderDescriptor(), F_DUPFD_CLOEXEC, 0);
    int fd = -1;
    for (auto part = relative.begin(); folder >= 0 && part != relative.end(); ++part) {
        const bool last = std::next(part) == relative.end();
        const int flags = last ? O_RDONLY | O_NONBLOCK : O_RDONLY | O_DIRECTORY;
        const int next = ::openat(folder, part->c_str(), flags | O_NOFOLLOW | O_CLOEXEC);
        const int saved = errno;
        ::close(folder);
        errno = saved;
        if (last) fd = next;
        else folder = next;
    }
    // ELOOP: a link; ENOTDIR: a link or file where a folder was to be; EINVAL, EISDIR: no
    // regular file. A missing or unreadable companion is the readers' to tell.
    fd = KeepRegular(fd, path, st, error);
    if (fd < 0 && errno != ENOENT && errno != EACCES && refusal_.empty())
        refusal_ = "its companion file \"" + path.string() +
                   "\" is not a regular file of its folder (a link, a pipe or a device), and auto-loading does not "
                   "follow it.";
    return fd;
}

int OpenFileForReading(const std::filesystem::path& path, struct stat& st, std::string* error) {
    if (HeldFileSource* source = t_activeSource)
        if (const std::optional<int> fd = source->Open(path, st, error)) return *fd;
    return OpenByName(path, st, error);
}

std::string PathForLibraryOpen(const std::filesystem::path& path) {
    const HeldFileSource* source = t_activeSource;
    if (!source || path != source->File().Path()) return path.string();
    return "/proc/self/fd/" + std::to_string(source->File().Descriptor());
}

} // namespace rg
