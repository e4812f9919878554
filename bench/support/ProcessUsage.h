#pragma once
// Runs a piece of work in a child process of its own and reports what a fresh job process would
// pay: wall and CPU time, minor page faults and the peak resident memory of the child. The peak is
// the kernel's high-water mark, reset at the child's start, so the parent's history does not count
// (the pages it shares with the child, code and libraries, do).
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace rg::bench {

struct ProcessUsage {
    bool ok = false;
    double wallSeconds = 0.0;
    double cpuSeconds = 0.0;
    double minorFaults = 0.0;
    double peakMiB = 0.0;
};

// VmHWM of this process in MiB (0 when /proc cannot tell).
inline double PeakResidentMiB() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0) return std::atof(line.c_str() + 6) / 1024.0;
    return 0.0;
}

inline void ResetPeakResident() {
    std::ofstream clear("/proc/self/clear_refs");
    clear << "5";
}

// work() returns true on success; it runs in a forked child that exits afterwards.
template <class Work>
ProcessUsage RunInChildProcess(Work&& work) {
    int fds[2];
    ProcessUsage usage;
    if (pipe(fds) != 0) return usage;
    std::fflush(nullptr);
    const pid_t pid = fork();
    if (pid < 0) return usage;
    if (pid == 0) {
        close(fds[0]);
        ResetPeakResident();
        rusage before{};
        getrusage(RUSAGE_SELF, &before);
        const auto t0 = std::chrono::steady_clock::now();
        ProcessUsage u;
        u.ok = work();
        u.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        rusage after{};
        getrusage(RUSAGE_SELF, &after);
        const auto seconds = [](const timeval& t) { return t.tv_sec + t.tv_usec * 1e-6; };
        u.cpuSeconds = seconds(after.ru_utime) + seconds(after.ru_stime) - seconds(before.ru_utime) -
                       seconds(before.ru_stime);
        u.minorFaults = static_cast<double>(after.ru_minflt - before.ru_minflt);
        u.peakMiB = PeakResidentMiB();
        const ssize_t written = write(fds[1], &u, sizeof u);
        _exit(written == static_cast<ssize_t>(sizeof u) ? 0 : 1);
    }
    close(fds[1]);
    ProcessUsage received;
    const ssize_t got = read(fds[0], &received, sizeof received);
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    if (got == static_cast<ssize_t>(sizeof received) && WIFEXITED(status) && WEXITSTATUS(status) == 0) usage = received;
    return usage;
}

} // namespace rg::bench
