#include "platform/core/FileWriters.h"

#include "platform/core/FileIO.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <cstdio>
#include <sys/file.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>
#include <vector>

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

// Calls visit (process folder, descriptor name) for each descriptor of one process that is open on
// the file (device, inode), until it returns true; whether one did. seen: the process's descriptors
// could be read.
template <typename Visit>
bool VisitOpenDescriptors(const std::string& process, const struct stat& target, std::string_view name, bool& seen,
                          Visit visit) {
    DIR* fds = ::opendir((process + "/fd").c_str());
    seen = fds != nullptr || errno == ENOENT;  // ENOENT: the process ended meanwhile
    if (!fds) return false;
    const int fdFolder = ::dirfd(fds);
    bool done = false;
    while (!done) {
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
        done = visit(process, entry->d_name);
    }
    ::closedir(fds);
    return done;
}

// The same over every process under /proc; notSeen (when given) counts those whose descriptors
// could not be read.
template <typename Visit>
bool VisitOpenDescriptorsOfAll(const struct stat& target, std::string_view name, int* notSeen, Visit visit) {
    DIR* proc = ::opendir("/proc");
    if (!proc) return false;
    bool done = false;
    while (!done) {
        const dirent* entry = ::readdir(proc);
        if (!entry) break;
        if (!AllDigits(entry->d_name)) continue;
        bool seen = true;
        done = VisitOpenDescriptors(std::string("/proc/") + entry->d_name, target, name, seen, visit);
        if (!seen && notSeen) ++*notSeen;
    }
    ::closedir(proc);
    return done;
}

// Whether the descriptor's file description holds an exclusive flock on the file: its fdinfo lists
// the locks it owns ("lock:\t1: FLOCK  ADVISORY  WRITE <pid> <device>:<inode> 0 EOF").
bool HoldsExclusiveFlock(const std::string& process, const char* fdName, const std::string& device) {
    std::string text;
    if (!ReadFileHead(process + "/fdinfo/" + fdName, text, 65536)) return false;
    for (std::size_t at = text.find("\nlock:"); at != std::string::npos; at = text.find("\nlock:", at + 1)) {
        const std::size_t end = text.find('\n', at + 1);
        const std::string line = text.substr(at, end == std::string::npos ? std::string::npos : end - at);
        if (line.find(" FLOCK ") != std::string::npos && line.find(" WRITE ") != std::string::npos &&
            line.find(device) != std::string::npos)
            return true;
    }
    return false;
}

// The effective user and the groups of a process, from /proc/<pid>/status.
struct Credentials {
    uid_t uid = 0;
    gid_t gid = 0;
    std::vector<gid_t> groups;
};

bool ReadCredentials(long pid, Credentials& who) {
    std::string text;
    if (!ReadFileHead("/proc/" + std::to_string(pid) + "/status", text, 8192)) return false;
    const auto field = [&](const char* name) -> const char* {
        const std::size_t at = text.find(std::string("\n") + name);
        return at == std::string::npos ? nullptr : text.c_str() + at + 1 + std::strlen(name);
    };
    const char* uid = field("Uid:");
    const char* gid = field("Gid:");
    if (!uid || !gid) return false;
    char* end = nullptr;
    std::strtoul(uid, &end, 10);  // the real one; the effective one follows
    who.uid = static_cast<uid_t>(std::strtoul(end, nullptr, 10));
    std::strtoul(gid, &end, 10);
    who.gid = static_cast<gid_t>(std::strtoul(end, nullptr, 10));
    if (const char* groups = field("Groups:")) {
        for (const char* at = groups; *at != '\0' && *at != '\n';) {
            char* next = nullptr;
            const unsigned long group = std::strtoul(at, &next, 10);
            if (next == at) break;
            who.groups.push_back(static_cast<gid_t>(group));
            at = next;
        }
    }
    return true;
}

// The last component of the path the kernel gives an open file now; empty when it gives none.
std::string OpenFileName(int fd) {
    char link[PATH_MAX];
    const ssize_t length = ::readlink(("/proc/self/fd/" + std::to_string(fd)).c_str(), link, sizeof link);
    if (length <= 0 || length >= static_cast<ssize_t>(sizeof link) || link[0] != '/') return {};
    return std::filesystem::path(std::string(link, static_cast<size_t>(length))).filename().string();
}

bool MayWrite(const Credentials& who, const struct stat& file) {
    if (who.uid == 0) return true;
    if (who.uid == file.st_uid) return (file.st_mode & S_IWUSR) != 0;
    const bool member = who.gid == file.st_gid ||
                        std::find(who.groups.begin(), who.groups.end(), file.st_gid) != who.groups.end();
    return (file.st_mode & (member ? S_IWGRP : S_IWOTH)) != 0;
}

} // namespace

bool IsFlockedByWriter(int fd) {
    // A shared flock is refused only while someone else holds an exclusive one.
    if (::flock(fd, LOCK_SH | LOCK_NB) == 0) {
        ::flock(fd, LOCK_UN);
        return false;
    }
    if (errno != EWOULDBLOCK) return false;
    struct stat file {};
    std::string locks;
    if (::fstat(fd, &file) != 0 || !ReadFileBytesUpTo("/proc/locks", locks, 16 << 20)) return false;
    // "<n>: FLOCK  ADVISORY  WRITE <pid> <major>:<minor>:<inode> <start> <end>", the major and
    // minor numbers in hexadecimal; a waiter's line begins "<n>: -> ".
    char device[64];
    std::snprintf(device, sizeof device, " %02x:%02x:%llu ", major(file.st_dev), minor(file.st_dev),
                  static_cast<unsigned long long>(file.st_ino));
    bool takerGone = false;
    for (std::size_t at = 0; at < locks.size();) {
        std::size_t end = locks.find('\n', at);
        if (end == std::string::npos) end = locks.size();
        const std::string line = locks.substr(at, end - at);
        at = end + 1;
        const std::size_t kind = line.find(": FLOCK ");
        const std::size_t exclusive = line.find(" WRITE ");
        if (kind == std::string::npos || exclusive == std::string::npos || line.find(device) == std::string::npos) continue;
        const long pid = std::strtol(line.c_str() + exclusive + 7, nullptr, 10);
        Credentials who;
        if (pid > 0 && ReadCredentials(pid, who)) {
            if (MayWrite(who, file)) return true;
        } else {
            takerGone = true;
        }
    }
    if (!takerGone) return false;
    // The process that took the lock is gone (or out of sight) and a child of it holds the lock:
    // the holders are the processes whose descriptors own it, as far as this process may look at
    // them. One that cannot be seen is no known writer.
    const std::string name = OpenFileName(fd);
    if (name.empty()) return false;
    return VisitOpenDescriptorsOfAll(file, name, nullptr, [&](const std::string& process, const char* fdName) {
        if (!HoldsExclusiveFlock(process, fdName, device)) return false;
        Credentials who;
        const long pid = std::strtol(process.c_str() + 6, nullptr, 10);  // "/proc/<pid>"
        return ReadCredentials(pid, who) && MayWrite(who, file);
    });
}

bool IsOpenForWriting(const std::filesystem::path& file, int* processesNotSeen) {
    if (processesNotSeen) *processesNotSeen = 0;
    struct stat target {};
    if (::stat(file.c_str(), &target) != 0) return false;
    return VisitOpenDescriptorsOfAll(target, file.filename().string(), processesNotSeen,
                                     [](const std::string& process, const char* fdName) {
                                         return OpenedForWriting(process, fdName);
                                     });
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
