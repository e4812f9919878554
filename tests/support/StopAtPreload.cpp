// A process test's stop of the program under test at one moment between two of its steps,
// preloaded (LD_PRELOAD) with the held writes. RUGOLITH_TEST_STOP_AT names the moment by the call
// that follows it: "open <pattern>" an open for writing of a path that matches the shell pattern,
// "unlink <pattern>" the removal of such a path, "send <bytes>" a send of exactly these bytes, or
// of bytes that begin with them when they end with "*" (a message whose length field holds a NUL
// byte, which no environment variable can). Just
// before the first such call the whole process stops itself (SIGSTOP), once; with
// RUGOLITH_TEST_STOP_ARMED set, only a call made while that file exists counts. The test finds the
// process stopped by its state, and lets it go on (SIGCONT) or kills it.
#include "tests/support/PreloadPaths.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <fnmatch.h>
#include <string>
#include <string_view>
#include <sys/socket.h>
#include <sys/types.h>

namespace {

struct StopPoint {
    std::string call;  // "open", "unlink" or "send"; empty: none asked
    std::string what;  // the pattern, or the bytes
};

const StopPoint& Asked() {
    static const StopPoint point = [] {
        StopPoint p;
        const char* text = std::getenv("RUGOLITH_TEST_STOP_AT");
        if (!text) return p;
        const std::string_view all(text);
        const std::size_t blank = all.find(' ');
        if (blank == std::string_view::npos) return p;
        p.call = all.substr(0, blank);
        p.what = all.substr(blank + 1);
        return p;
    }();
    return point;
}

std::atomic<bool> stopped{false};

void StopIf(bool matches) {
    if (!matches || stopped.load()) return;
    if (const char* armed = std::getenv("RUGOLITH_TEST_STOP_ARMED"); armed && ::access(armed, F_OK) != 0) return;
    if (stopped.exchange(true)) return;
    const int saved = errno;
    ::raise(SIGSTOP);
    errno = saved;
}

void StopBeforePathCall(const char* call, int dirfd, const char* path) {
    const StopPoint& point = Asked();
    if (point.call != call || !path) return;
    StopIf(::fnmatch(point.what.c_str(), rg::test::FullPath(dirfd, path).c_str(), 0) == 0);
}

template <typename Function>
Function Next(const char* name) {
    return reinterpret_cast<Function>(::dlsym(RTLD_NEXT, name));
}

} // namespace

namespace rg::test {

void StopBeforeOpenIfAsked(int dirfd, const char* path, int flags) {
    if (IsWriteOpen(flags)) StopBeforePathCall("open", dirfd, path);
}

} // namespace rg::test

extern "C" {

int unlink(const char* path) {
    StopBeforePathCall("unlink", AT_FDCWD, path);
    static const auto next = Next<int (*)(const char*)>("unlink");
    return next(path);
}

int unlinkat(int dirfd, const char* path, int flags) {
    StopBeforePathCall("unlink", dirfd, path);
    static const auto next = Next<int (*)(int, const char*, int)>("unlinkat");
    return next(dirfd, path, flags);
}

ssize_t send(int fd, const void* bytes, size_t size, int flags) {
    const StopPoint& point = Asked();
    if (point.call == "send") {
        const std::string_view what(point.what);
        const bool prefix = !what.empty() && what.back() == '*';
        const std::string_view wanted = prefix ? what.substr(0, what.size() - 1) : what;
        StopIf((prefix ? size >= wanted.size() : size == wanted.size()) &&
               std::memcmp(bytes, wanted.data(), wanted.size()) == 0);
    }
    static const auto next = Next<ssize_t (*)(int, const void*, size_t, int)>("send");
    return next(fd, bytes, size, flags);
}

} // extern "C"
