#pragma once
// Runs work in a child process that may run on one processor only, as under "taskset -c 0" or in
// a one-processor container; without threads, it is killed the moment it starts one: the system
// call that makes one (clone with CLONE_THREAD) ends the process with SIGSYS, so a test sees every
// attempt, also one whose failure the code would have handled quietly.
#include <cerrno>
#include <cstddef>
#include <cstring>
#include <functional>
#include <string>

#include <linux/audit.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sched.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

namespace rg::test {

enum class OneProcessorOutcome {
    Finished,         // work returned true without starting a thread
    StartedAThread,   // killed at its first thread
    WorkFailed,       // work returned false
    EndedOtherwise,   // the child exited with another status, or a signal ended it
    CannotRestrict,   // this system cannot pin or filter the child (the test cannot tell)
};

// How the child ended, in words for a failing test.
struct OneProcessorRun {
    OneProcessorOutcome outcome = OneProcessorOutcome::CannotRestrict;
    int waitStatus = 0;

    std::string Describe() const {
        switch (outcome) {
        case OneProcessorOutcome::Finished: return "the child finished";
        case OneProcessorOutcome::StartedAThread: return "the child started a thread";
        case OneProcessorOutcome::WorkFailed: return "its work failed";
        case OneProcessorOutcome::CannotRestrict: return "the child could not be restricted";
        case OneProcessorOutcome::EndedOtherwise: break;
        }
        if (WIFSIGNALED(waitStatus)) {
            const int signal = WTERMSIG(waitStatus);
            const char* name = ::strsignal(signal);
            return "the child was ended by signal " + std::to_string(signal) + (name ? std::string(" (") + name + ")" : "");
        }
        return "the child exited with status " + std::to_string(WEXITSTATUS(waitStatus));
    }
};

namespace one_processor_detail {

#if defined(__x86_64__)
inline constexpr unsigned kAuditArch = AUDIT_ARCH_X86_64;
#elif defined(__aarch64__)
inline constexpr unsigned kAuditArch = AUDIT_ARCH_AARCH64;
#else
inline constexpr unsigned kAuditArch = 0;
#endif

// clone3 passes its flags in memory the filter cannot read: it is refused as unknown, and the C
// library falls back to clone, whose flags the filter reads.
inline bool ForbidThreads() {
#if !defined(__NR_clone3)
    constexpr long kClone3 = 435;
#else
    constexpr long kClone3 = __NR_clone3;
#endif
    if (kAuditArch == 0) return false;
    // Little-endian: the low word of args[0] (the flags of clone).
    constexpr unsigned kNr = offsetof(seccomp_data, nr);
    constexpr unsigned kArch = offsetof(seccomp_data, arch);
    constexpr unsigned kFlags = offsetof(seccomp_data, args);
    sock_filter program[] = {
            BPF_STMT(BPF_LD | BPF_W | BPF_ABS, kArch),
            BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, kAuditArch, 1, 0),
            BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_KILL_PROCESS),
            BPF_STMT(BPF_LD | BPF_W | BPF_ABS, kNr),
            BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, static_cast<unsigned>(kClone3), 0, 1),
            BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | ENOSYS),
            BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, static_cast<unsigned>(__NR_clone), 1, 0),
            BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
            BPF_STMT(BPF_LD | BPF_W | BPF_ABS, kFlags),
            BPF_JUMP(BPF_JMP | BPF_JSET | BPF_K, CLONE_THREAD, 0, 1),
            BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_KILL_PROCESS),
            BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
    };
    sock_fprog filter{static_cast<unsigned short>(sizeof program / sizeof program[0]), program};
    return ::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 &&
           ::syscall(__NR_seccomp, SECCOMP_SET_MODE_FILTER, 0, &filter) == 0;
}

inline bool PinToOneProcessor() {
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    if (::sched_getaffinity(0, sizeof allowed, &allowed) != 0) return false;
    for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu) {
        if (!CPU_ISSET(cpu, &allowed)) continue;
        cpu_set_t one;
        CPU_ZERO(&one);
        CPU_SET(cpu, &one);
        return ::sched_setaffinity(0, sizeof one, &one) == 0;
    }
    return false;
}

inline constexpr int kCannotRestrictStatus = 77;
inline constexpr int kWorkFailedStatus = 78;

} // namespace one_processor_detail

// forbidThreads false: the child may start threads (they share its one processor).
inline OneProcessorRun RunOnOneProcessor(const std::function<bool()>& work, bool forbidThreads = false) {
    namespace d = one_processor_detail;
    const pid_t pid = ::fork();
    if (pid < 0) return {OneProcessorOutcome::CannotRestrict, 0};
    if (pid == 0) {
        if (!d::PinToOneProcessor() || (forbidThreads && !d::ForbidThreads())) ::_exit(d::kCannotRestrictStatus);
        ::_exit(work() ? 0 : d::kWorkFailedStatus);
    }
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    const auto ended = [status](OneProcessorOutcome outcome) { return OneProcessorRun{outcome, status}; };
    if (forbidThreads && WIFSIGNALED(status) && WTERMSIG(status) == SIGSYS) return ended(OneProcessorOutcome::StartedAThread);
    if (WIFEXITED(status) && WEXITSTATUS(status) == d::kCannotRestrictStatus)
        return ended(OneProcessorOutcome::CannotRestrict);
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return ended(OneProcessorOutcome::Finished);
    if (WIFEXITED(status) && WEXITSTATUS(status) == d::kWorkFailedStatus) return ended(OneProcessorOutcome::WorkFailed);
    return ended(OneProcessorOutcome::EndedOtherwise);
}

inline OneProcessorRun RunOnOneProcessorWithoutThreads(const std::function<bool()>& work) {
    return RunOnOneProcessor(work, true);
}

} // namespace rg::test
