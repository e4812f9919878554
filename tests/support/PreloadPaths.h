#pragma once
// What the libraries preloaded into the program under test (LD_PRELOAD) need to know of the calls
// they see: whether an open writes, and the path a call names as the kernel will take it.
#include <fcntl.h>
#include <limits.h>
#include <string>
#include <unistd.h>

namespace rg::test {

inline bool IsWriteOpen(int flags) { return (flags & (O_WRONLY | O_RDWR | O_CREAT)) != 0; }

// A name relative to a folder descriptor is placed in that folder.
inline std::string FullPath(int dirfd, const char* path) {
    if (path[0] == '/' || dirfd == AT_FDCWD) return path;
    char folder[PATH_MAX];
    const std::string link = "/proc/self/fd/" + std::to_string(dirfd);
    const ssize_t n = ::readlink(link.c_str(), folder, sizeof folder - 1);
    if (n <= 0) return path;
    return std::string(folder, static_cast<std::size_t>(n)) + "/" + path;
}

// The stop of StopAtPreload.cpp before an open for writing (the open hooks of HoldWritesPreload.cpp
// call it, so that both live in one preloaded library).
void StopBeforeOpenIfAsked(int dirfd, const char* path, int flags);

} // namespace rg::test
