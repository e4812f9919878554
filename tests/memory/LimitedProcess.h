#pragma once
// A program run in a child process under an address-space limit (RLIMIT_AS, set before the
// program image is loaded) and on the given processors, as a small computer or a container with a
// memory limit runs it; the peak of its address space (VmPeak) is followed while it runs.
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sched.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace rg::test {

inline constexpr std::size_t kMiB = std::size_t{1} << 20;

struct LimitedRun {
    bool started = false;
    bool timedOut = false;
    int waitStatus = 0;
    std::size_t peakBytes = 0;  // the highest VmPeak seen while it ran
    std::string out, err;

    bool Exited(int code) const { return started && !timedOut && WIFEXITED(waitStatus) && WEXITSTATUS(waitStatus) == code; }
    std::string How() const {
        if (!started) return "the program could not be started";
        if (timedOut) return "the program did not end in time";
        if (WIFSIGNALED(waitStatus)) return "the program was ended by signal " + std::to_string(WTERMSIG(waitStatus));
        return "the program exited with " + std::to_string(WEXITSTATUS(waitStatus));
    }
};

// The processors this process may run on.
inline std::vector<int> AllowedProcessors() {
    std::vector<int> cpus;
    cpu_set_t set;
    CPU_ZERO(&set);
    if (::sched_getaffinity(0, sizeof set, &set) != 0) return cpus;
    for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu)
        if (CPU_ISSET(cpu, &set)) cpus.push_back(cpu);
    return cpus;
}

inline std::size_t VmPeakOf(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmPeak:", 0) == 0) return static_cast<std::size_t>(std::strtoull(line.c_str() + 7, nullptr, 10)) * 1024;
    return 0;
}

inline std::string FileText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Runs argv[0] with the arguments in folder, its environment the test's with `environment` added,
// under an address-space limit of `limitBytes` (0: none) and on `cpus`; waits at most
// `deadlineSeconds` for it, and kills it after that.
inline LimitedRun RunLimited(const std::vector<std::string>& argv, const std::filesystem::path& folder,
                             const std::vector<std::string>& environment, std::size_t limitBytes,
                             const std::vector<int>& cpus, int deadlineSeconds = 300) {
    LimitedRun run;
    const std::filesystem::path outPath = folder / "stdout.txt", errPath = folder / "stderr.txt";
    std::vector<std::string> args = argv, env;
    for (char** e = environ; *e; ++e) env.emplace_back(*e);
    env.insert(env.end(), environment.begin(), environment.end());
    std::vector<char*> argp, envp;
    for (std::string& a : args) argp.push_back(a.data());
    argp.push_back(nullptr);
    for (std::string& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    // Closed at the exec: only the program's own address space is followed (a forked child starts
    // with its parent's peak).
    int execed[2];
    if (::pipe2(execed, O_CLOEXEC) != 0) return run;
    const pid_t pid = ::fork();
    if (pid < 0) {
        ::close(execed[0]);
        ::close(execed[1]);
        return run;
    }
    if (pid == 0) {
        ::close(execed[0]);
        const int out = ::open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int err = ::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (out < 0 || err < 0 || ::dup2(out, 1) < 0 || ::dup2(err, 2) < 0 || ::chdir(folder.c_str()) != 0) ::_exit(120);
        cpu_set_t set;
        CPU_ZERO(&set);
        for (int cpu : cpus) CPU_SET(cpu, &set);
        if (::sched_setaffinity(0, sizeof set, &set) != 0) ::_exit(121);
        if (limitBytes > 0) {
            const rlimit limit{limitBytes, limitBytes};
            if (::setrlimit(RLIMIT_AS, &limit) != 0) ::_exit(122);
        }
        ::execve(argp[0], argp.data(), envp.data());
        ::_exit(123);
    }
    ::close(execed[1]);
    char failed = 0;
    while (::read(execed[0], &failed, 1) < 0 && errno == EINTR) {
    }
    ::close(execed[0]);
    run.started = true;
    timespec start{};
    ::clock_gettime(CLOCK_MONOTONIC, &start);
    for (;;) {
        run.peakBytes = std::max(run.peakBytes, VmPeakOf(pid));
        const pid_t ended = ::waitpid(pid, &run.waitStatus, WNOHANG);
        if (ended == pid) break;
        timespec now{};
        ::clock_gettime(CLOCK_MONOTONIC, &now);
        if (ended < 0 || now.tv_sec - start.tv_sec > deadlineSeconds) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &run.waitStatus, 0);
            run.timedOut = true;
            break;
        }
        const timespec look{0, 5'000'000};  // the peak is looked at every 5 ms until the end
        ::nanosleep(&look, nullptr);
    }
    run.out = FileText(outPath);
    run.err = FileText(errPath);
    return run;
}

} // namespace rg::test
