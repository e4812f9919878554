#pragma once
// Another local user, played without an account: a child process that takes an unused user and
// group id (setresgid/setresuid) and does what the test asks in its name. Only root can change
// its ids, so a test that needs a second user skips itself elsewhere:
//     if (!test::CanActAsOtherUser()) GTEST_SKIP() << test::kNeedsOtherUser;
//     EXPECT_TRUE(test::AsOtherUser([&] { return ::symlink(...) == 0; }));
#include <cerrno>
#include <fcntl.h>
#include <functional>
#include <grp.h>
#include <sys/prctl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

namespace rg::test {

inline constexpr uid_t kOtherUser = 65534;  // "nobody": owns no file of the tests
// A lab's account that runs the program without root's rights, beside the other user.
inline constexpr uid_t kLabUser = 65533;
inline constexpr const char* kNeedsOtherUser = "needs root to act as a second user";

inline bool CanActAsOtherUser() { return ::geteuid() == 0; }

// Takes the other user's ids for good; false when the system refuses.
inline bool BecomeOtherUser(uid_t uid = kOtherUser) {
    return ::setgroups(0, nullptr) == 0 && ::setresgid(uid, uid, uid) == 0 && ::setresuid(uid, uid, uid) == 0;
}

// Runs what as the other user in a child process; true when it could and what returned true.
inline bool AsOtherUser(const std::function<bool()>& what, uid_t uid = kOtherUser) {
    const pid_t child = ::fork();
    if (child == 0) ::_exit(BecomeOtherUser(uid) && what() ? 0 : 1);
    int status = 0;
    while (child > 0 && ::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    return child > 0 && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// A process of the other user that holds a flock on a file until the object ends: by default an
// exclusive one, on a file it creates if need be (mode 0644). Held() is false when it could not
// open the file or take the lock. With takerExits the process that took the lock forks and ends:
// its child keeps the descriptor, and the kernel's list of locks names a process that is gone.
class OtherUserLock {
public:
    explicit OtherUserLock(const char* path, uid_t uid = kOtherUser, int operation = LOCK_EX,
                           int openFlags = O_RDWR | O_CREAT, bool takerExits = false) {
        int ready[2];
        // The holder left by an ending taker becomes this process's child, so that it can be reaped.
        if (takerExits && ::prctl(PR_SET_CHILD_SUBREAPER, 1) != 0) return;
        if (::pipe(ready) != 0) return;
        pid_ = ::fork();
        if (pid_ == 0) {
            ::close(ready[0]);
            const int fd = BecomeOtherUser(uid) ? ::open(path, openFlags | O_CLOEXEC, 0644) : -1;
            if (fd < 0 || ::flock(fd, operation) != 0) ::_exit(1);
            const pid_t holder = takerExits ? ::fork() : ::getpid();
            if (holder < 0) ::_exit(1);
            if (holder > 0 && takerExits) ::_exit(0);  // the taker: its child holds the lock
            // As a process that its user started: its own user may look at its descriptors.
            if (takerExits) ::prctl(PR_SET_DUMPABLE, 1);
            const pid_t self = ::getpid();
            if (::write(ready[1], &self, sizeof self) != sizeof self) ::_exit(1);
            for (;;) ::pause();
        }
        ::close(ready[1]);
        pid_t holder = -1;
        held_ = pid_ > 0 && ::read(ready[0], &holder, sizeof holder) == sizeof holder;
        ::close(ready[0]);
        if (takerExits && pid_ > 0) {
            int status = 0;
            ::waitpid(pid_, &status, 0);  // the taker ended once its child held the lock
            pid_ = held_ ? holder : -1;
        }
    }
    ~OtherUserLock() {
        if (pid_ <= 0) return;
        ::kill(pid_, SIGKILL);
        int status = 0;
        ::waitpid(pid_, &status, 0);
    }
    OtherUserLock(const OtherUserLock&) = delete;
    OtherUserLock& operator=(const OtherUserLock&) = delete;

    bool Held() const { return held_; }

private:
    pid_t pid_ = -1;
    bool held_ = false;
};

} // namespace rg::test
