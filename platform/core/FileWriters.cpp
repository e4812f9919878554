#include "platform/core/FileWriters.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

namespace rg {

namespace {

bool AllDigits(const char* text) {
    if (*text == '\0') return false;
    for (; *text != '\0'; ++text)
        if (*text < '0' || *text > '9') return false;
    return true;
}

// The kernel names an open file by its path as it is now (renames included); only descriptors
// whose last component is the file's name are looked at more closely, so that no other file of
// any process has to be stat'ed (one on a network share that no longer answers could hang).
bool EndsWithName(std::string_view link, std::string_view name) {
    return link.size() > name.size() && link.substr(link.size() - name.size()) == name &&
           link[link.size() - name.size() - 1] == '/';
}

// The "flags:" line of /proc/<pid>/fdinfo/<fd> holds the open flags in octal. A descriptor whose
// mode cannot be read counts as a writer: it is known to be open on the file.
bool OpenedForWriting(const std::string& process, const char* fdName) {
    const int fd = ::open((process + "/fdinfo/" + fdName).c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return errno != ENOENT;  // ENOENT: closed meanwhile
    char text[512];
    const ssize_t n = ::read(fd, text, sizeof text - 1);
    ::close(fd);
    if (n <= 0) return true;
    text[n] = '\0';
    const char* flags = std::strstr(text, "flags:");
    if (!flags) return true;
    const long mode = std::strtol(flags + 6, nullptr, 8) & O_ACCMODE;
    return mode == O_WRONLY || mode == O_RDWR;
}

// Whether one process has the file (device, inode) open for writing.
bool ProcessWrites(const std::string& process, const struct stat& target, std::string_view name, bool& seen) {
    DIR* fds = ::opendir((process + "/fd").c_str());
    seen = fds != nullptr || errno == ENOENT;  // ENOENT: the process ended meanwhile
    if (!fds) return false;
    const int fdFolder = ::dirfd(fds);
    bool writes = false;
    while (!writes) {
        const dirent* entry = ::readdir(fds);
        if (!entry) break;
        if (!AllDigits(entry->d_name)) continue;
        char link[PATH_MAX];
        const ssize_t length = ::readlinkat(fdFolder, entry->d_name, link, sizeof link);
        if (length <= 0 || length >= static_cast<ssize_t>(sizeof link) || link[0] != '/') continue;
        if (!EndsWithName(std::string_view(link, static_cast<size_t>(length)), name)) continue;
        struct stat open {};
        if (::fstatat(fdFolder, entry->d_name, &open, 0) != 0) continue;
        if (open.st_dev != target.st_dev || open.st_ino != target.st_ino) continue;
        writes = OpenedForWriting(process, entry->d_name);
    }
    ::closedir(fds);
    return writes;
}

} // namespace

bool IsOpenForWriting(const std::filesystem::path& file, int* processesNotSeen) {
    if (processesNotSeen) *processesNotSeen = 0;
    struct stat target {};
    if (::stat(file.c_str(), &target) != 0) return false;
    const std::string name = file.filename().string();
    DIR* proc = ::opendir("/proc");
    if (!proc) return false;
    bool writes = false;
    while (!writes) {
        const dirent* entry = ::readdir(proc);
        if (!entry) break;
        if (!AllDigits(entry->d_name)) continue;
        bool seen = true;
        writes = ProcessWrites(std::string("/proc/") + entry->d_name, target, name, seen);
        if (!seen && processesNotSeen) ++*processesNotSeen;
    }
    ::closedir(proc);
    return writes;
}

bool FolderWriteWatch::Follow(const std::filesystem::path& folder) {
    if (fd_ >= 0 && folder == folder_) return true;
    Stop();
    fd_ = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (fd_ < 0) return false;
    watch_ = ::inotify_add_watch(fd_, folder.c_str(),
                                 IN_MODIFY | IN_CLOSE_WRITE | IN_MOVED_FROM | IN_MOVED_TO | IN_DELETE | IN_ONLYDIR);
    if (watch_ < 0) {
        Stop();
        return false;
    }
    folder_ = folder;
    return true;
}

void FolderWriteWatch::Stop() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    watch_ = -1;
    folder_.clear();
    written_.clear();
}

void FolderWriteWatch::Update() {
    alignas(inotify_event) char events[16384];
    while (fd_ >= 0) {
        const ssize_t n = ::read(fd_, events, sizeof events);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;  // nothing more (EAGAIN), or the watch broke
        for (ssize_t at = 0; at + static_cast<ssize_t>(sizeof(inotify_event)) <= n;) {
            inotify_event event;
            std::memcpy(&event, events + at, sizeof event);
            const char* name = events + at + sizeof event;
            at += static_cast<ssize_t>(sizeof event + event.len);
            if (event.mask & IN_Q_OVERFLOW) {
                // Events were lost, closes among them: what was noted can no longer be trusted.
                written_.clear();
                continue;
            }
            if (event.mask & IN_IGNORED) {
                // The folder is gone; Follow starts again once it is back.
                Stop();
                return;
            }
            if (event.len == 0 || (event.mask & IN_ISDIR)) continue;
            const std::string file(name, ::strnlen(name, event.len));
            if (event.mask & IN_MODIFY) written_.insert(file);
            if (event.mask & (IN_CLOSE_WRITE | IN_MOVED_FROM | IN_MOVED_TO | IN_DELETE)) written_.erase(file);
        }
    }
}

} // namespace rg
