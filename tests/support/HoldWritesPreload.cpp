// A slow or hung file system for process tests, preloaded into the program under test
// (LD_PRELOAD): every open for writing of a path inside a folder of RUGOLITH_TEST_HOLD_IN (one or
// more, separated by ':') waits while the file RUGOLITH_TEST_HOLD_WHILE exists, as a write to a
// stalled network share would. With RUGOLITH_TEST_HOLDING set, a folder of that name is made
// when the first write is held, so that the test can wait for the hold.
// The test removes that file to let the writes go on. Other opens are passed straight through.
#include "tests/support/PreloadPaths.h"

#include <cerrno>
#include <cstdarg>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

namespace {

using rg::test::FullPath;

void HoldIfAsked(int dirfd, const char* path, int flags) {
    rg::test::StopBeforeOpenIfAsked(dirfd, path, flags);
    static const char* const held = std::getenv("RUGOLITH_TEST_HOLD_IN");
    static const char* const whileFile = std::getenv("RUGOLITH_TEST_HOLD_WHILE");
    if (!held || !whileFile || !path || !rg::test::IsWriteOpen(flags)) return;
    const std::string full = FullPath(dirfd, path);
    bool inside = false;
    for (const char* folder = held; *folder && !inside;) {
        const char* end = std::strchr(folder, ':');
        const std::size_t length = end ? static_cast<std::size_t>(end - folder) : std::strlen(folder);
        inside = full.compare(0, length, folder, length) == 0 && (full.size() == length || full[length] == '/');
        folder += end ? length + 1 : length;
    }
    if (!inside) return;
    const int saved = errno;
    if (const char* holding = std::getenv("RUGOLITH_TEST_HOLDING")) ::mkdir(holding, 0700);
    const timespec step{0, 10 * 1000 * 1000};
    while (::access(whileFile, F_OK) == 0) ::nanosleep(&step, nullptr);
    errno = saved;
}

mode_t ModeOf(int flags, va_list args) { return (flags & (O_CREAT | O_TMPFILE)) != 0 ? va_arg(args, mode_t) : 0; }

template <typename Function>
Function Next(const char* name) {
    return reinterpret_cast<Function>(::dlsym(RTLD_NEXT, name));
}

} // namespace

extern "C" {

int open(const char* path, int flags, ...) {
    va_list args;
    va_start(args, flags);
    const mode_t mode = ModeOf(flags, args);
    va_end(args);
    HoldIfAsked(AT_FDCWD, path, flags);
    static const auto next = Next<int (*)(const char*, int, ...)>("open");
    return next(path, flags, mode);
}

int open64(const char* path, int flags, ...) {
    va_list args;
    va_start(args, flags);
    const mode_t mode = ModeOf(flags, args);
    va_end(args);
    HoldIfAsked(AT_FDCWD, path, flags);
    static const auto next = Next<int (*)(const char*, int, ...)>("open64");
    return next(path, flags, mode);
}

int openat(int dirfd, const char* path, int flags, ...) {
    va_list args;
    va_start(args, flags);
    const mode_t mode = ModeOf(flags, args);
    va_end(args);
    HoldIfAsked(dirfd, path, flags);
    static const auto next = Next<int (*)(int, const char*, int, ...)>("openat");
    return next(dirfd, path, flags, mode);
}

int openat64(int dirfd, const char* path, int flags, ...) {
    va_list args;
    va_start(args, flags);
    const mode_t mode = ModeOf(flags, args);
    va_end(args);
    HoldIfAsked(dirfd, path, flags);
    static const auto next = Next<int (*)(int, const char*, int, ...)>("openat64");
    return next(dirfd, path, flags, mode);
}

} // extern "C"
