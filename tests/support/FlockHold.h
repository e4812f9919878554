#pragma once
// Holds the program at the moment just before it takes a flock on a file of a given folder, so
// that a test can act there (another user opening the file, a lock taken first) as a racer would
// in that instant, without relying on timing. The test executable's own flock stands in for the
// system's, which it calls once the test's step is done; unarmed, it passes every call straight
// through. Include this header in exactly one source file of a test executable:
//     test::HoldBeforeFlockIn(folder, [&](int fd) { ...the racer's step... });
#include <dlfcn.h>
#include <filesystem>
#include <functional>
#include <limits.h>
#include <mutex>
#include <sys/file.h>
#include <string>
#include <unistd.h>
#include <utility>

namespace rg::test {

struct FlockHoldState {
    std::mutex mutex;
    std::filesystem::path folder;
    std::function<void(int fd)> step;
};

inline FlockHoldState& TheFlockHold() {
    static FlockHoldState state;
    return state;
}

// The next flock on a file directly in the folder first runs step (with the file's descriptor)
// in the calling thread; later calls go straight through.
inline void HoldBeforeFlockIn(const std::filesystem::path& folder, std::function<void(int fd)> step) {
    FlockHoldState& hold = TheFlockHold();
    const std::lock_guard<std::mutex> lock(hold.mutex);
    hold.folder = std::filesystem::canonical(folder);
    hold.step = std::move(step);
}

// The file an open descriptor refers to, as the kernel names it.
inline std::filesystem::path PathOfDescriptor(int fd) {
    char path[PATH_MAX];
    const std::string link = "/proc/self/fd/" + std::to_string(fd);
    const ssize_t n = ::readlink(link.c_str(), path, sizeof path - 1);
    if (n <= 0) return {};
    return std::string(path, static_cast<std::size_t>(n));
}

} // namespace rg::test

extern "C" int flock(int fd, int operation) noexcept {
    using namespace rg::test;
    std::function<void(int)> step;
    {
        FlockHoldState& hold = TheFlockHold();
        const std::lock_guard<std::mutex> lock(hold.mutex);
        if (hold.step && PathOfDescriptor(fd).parent_path() == hold.folder) step = std::exchange(hold.step, {});
    }
    if (step) step(fd);
    static const auto next = reinterpret_cast<int (*)(int, int)>(::dlsym(RTLD_NEXT, "flock"));
    return next(fd, operation);
}
