/*
 * Implements the per-user single-instance machinery: an flock start-up lock, a Unix stream socket
 * that one job instance listens on, and the hand-over of one framed job message from a later start
 * to that instance. Paths are worked out lazily by PreparePaths, which each operation calls first,
 * so a runtime folder that was not ready at construction is tried again. A start takes the lock
 * and then either registers, which releases the lock, or sends its job through SendJob and reads
 * single tag bytes back. On the instance side a connection is accepted, read with
 * JobMessageReader, checked for a sender still waiting, and answered with tag bytes and finally an
 * outcome frame. Both ends compare the peer's credentials with getuid.
 */
#include "platform/core/InstanceChecker.h"

#include "platform/core/ErrorText.h"
#include "platform/core/RuntimeFolder.h"
#include "platform/core/SocketAddress.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>

namespace rg {

namespace {

using instance_answer::kAccepted;
using instance_answer::kAlive;
using instance_answer::kFailed;
using instance_answer::kRefused;
using instance_answer::kSucceeded;

using Clock = std::chrono::steady_clock;

// Milliseconds left until the deadline (0 when passed); -1 stands for no limit.
int Remaining(bool limited, Clock::time_point deadline) {
    // -1 is what poll takes as "wait without limit".
    if (!limited) return -1;
    // Rounded up, so that a wait never ends before its time.
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return left > 0 ? static_cast<int>(left) : 0;
}

// Restarts after EINTR with the full timeout again, so a signal can stretch the total wait. True
// when poll reports anything, including a hang-up or error it reports unasked; false on timeout or
// any other poll failure.
bool WaitFor(int fd, short events, int timeoutMs) {
    pollfd p{fd, events, 0};
    for (;;) {
        const int r = ::poll(&p, 1, timeoutMs);
        if (r > 0) return true;
        if (r == 0) return false;
        if (errno != EINTR) return false;
    }
}

} // namespace

CInstanceChecker::CInstanceChecker(std::string instanceName, std::filesystem::path folder)
    : name_(std::move(instanceName)), folder_(std::move(folder)) {
    // The error is dropped here; a failure leaves pathsReady_ false, so the next operation tries
    // again and reports it.
    PreparePaths(nullptr); // tried again by every operation when the folder is not ready yet
}

// The dev/ino check keeps an instance that has since replaced this socket from losing its
// registration when this object goes away.
CInstanceChecker::~CInstanceChecker() {
    ReleaseStartupLock();
    if (listenFd_ >= 0) {
        ::close(listenFd_);
        // Remove the socket only if it is still ours, not a successor's.
        struct stat st {};
        if (::lstat(socketPath_.c_str(), &st) == 0 && st.st_dev == socketDev_ && st.st_ino == socketIno_)
            ::unlink(socketPath_.c_str());
    }
}

// Const but fills the mutable path fields once; on failure nothing is marked ready. With an empty
// folder_, GetUserRuntimeFolder fills folder_ itself, so later calls use that folder.
bool CInstanceChecker::PreparePaths(std::string* error) const {
    if (pathsReady_) return true;
    if (folder_.empty()) {
        if (!GetUserRuntimeFolder(folder_, error)) return false;
    } else if (!PrepareRuntimeFolder(folder_, error)) {
        return false;
    }
    // The lock, the socket and the spool folder share one stem, so two checkers with the same name
    // meet on the same files.
    const std::string stem = SafeFileStem(name_);
    lockPath_ = folder_ / (stem + ".lock");
    // However long the folder's path: the socket's address is made short when it is used.
    socketPath_ = folder_ / (stem + "_CInstanceChecker_MMF.sock");
    pathsReady_ = true;
    return true;
}

// Empty when the runtime folder cannot be prepared.
std::filesystem::path CInstanceChecker::SpoolFolder() const {
    if (!PreparePaths(nullptr)) return {};
    return folder_ / (SafeFileStem(name_) + "_jobs");
}

CInstanceChecker::LockResult CInstanceChecker::TryTakeStartupLock(int timeoutMs, std::string* error) {
    // Already held by this object: nothing to wait for.
    if (lockFd_ >= 0) return LockResult::Taken;
    if (!PreparePaths(error)) return LockResult::Failed;
    // O_NOFOLLOW refuses a symbolic link planted at the lock path; the file is created for the
    // owner only.
    const int fd = ::open(lockPath_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) { SetError(error, lockPath_.string()); return LockResult::Failed; }
    struct stat st {};
    // A directory, device or another user's file at this path is never locked.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::getuid()) {
        ::close(fd);
        SetError(error, lockPath_.string() + " is not a lock file of this user", 0);
        return LockResult::Failed;
    }
    // A negative timeout blocks in flock; otherwise a non-blocking try is repeated until the
    // deadline. With timeoutMs 0 there is one try, then TimedOut.
    const bool limited = timeoutMs >= 0;
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(limited ? timeoutMs : 0);
    for (;;) {
        // The descriptor stays open in lockFd_, since closing it would drop the lock.
        if (::flock(fd, limited ? (LOCK_EX | LOCK_NB) : LOCK_EX) == 0) { lockFd_ = fd; return LockResult::Taken; }
        if (errno == EINTR) continue;
        // EWOULDBLOCK only means another process holds the lock; anything else is a real failure.
        if (errno != EWOULDBLOCK) { SetError(error, lockPath_.string()); ::close(fd); return LockResult::Failed; }
        const int left = Remaining(limited, deadline);
        if (left == 0) {
            ::close(fd);
            SetError(error, "timed out waiting for the start-up lock", 0);
            return LockResult::TimedOut;
        }
        // Sleeps 10 ms, or less when less is left: with 4 ms left it sleeps 4.
        std::this_thread::sleep_for(std::chrono::milliseconds(std::min(left, 10)));
    }
}

bool CInstanceChecker::TakeStartupLock(int timeoutMs, std::string* error) {
    return TryTakeStartupLock(timeoutMs, error) == LockResult::Taken;
}

// Safe to call repeatedly; the destructor and RegisterJobInstance both call it.
void CInstanceChecker::ReleaseStartupLock() {
    if (lockFd_ < 0) return;
    ::flock(lockFd_, LOCK_UN);
    ::close(lockFd_);
    lockFd_ = -1;
}

// Gives the caller a connected, non-blocking descriptor it must close, or -1 with the error set.
int CInstanceChecker::ConnectToInstance(int timeoutMs, std::string* error) const {
    if (!PreparePaths(error)) return -1;
    SocketAddress address;
    if (!address.Set(socketPath_, error)) return -1;
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) { SetError(error, "socket"); return -1; }
    // A negative timeout counts as 0: one connect try, with no retry when the backlog is full.
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(std::max(0, timeoutMs));
    for (;;) {
        if (::connect(fd, address.Get(), address.Size()) == 0) break;
        if (errno == EINTR) continue;
        // A full backlog: the instance is busy; try again until the time is up.
        if ((errno == EAGAIN || errno == EINPROGRESS) && Remaining(true, deadline) > 0) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            continue;
        }
        // Refused connections and a missing socket end here at once: no instance listens.
        SetError(error, "no job instance answers at " + socketPath_.string());
        ::close(fd);
        return -1;
    }
    PeerCredential peer;
    // Only an instance of the same user is talked to.
    if (!GetPeerCredential(fd, peer) || !IsPeerSameUser(peer, ::getuid())) {
        SetError(error, "the job instance runs as another user", 0);
        ::close(fd);
        return -1;
    }
    return fd;
}

bool CInstanceChecker::IsJobInstanceRegistered() const {
    // A probe that sends nothing; the instance's reader sees Closed and treats it as
    // NothingPending.
    const int fd = ConnectToInstance(1000, nullptr);
    if (fd < 0) return false;
    ::close(fd);
    return true;
}

bool CInstanceChecker::RegisterJobInstance(std::string* error) {
    // Already listening: registering again changes nothing.
    if (listenFd_ >= 0) return true;
    if (!PreparePaths(error)) return false;
    struct stat st {};
    // The path exists: either a live instance or the leftover of a dead one.
    if (::lstat(socketPath_.c_str(), &st) == 0) {
        if (IsJobInstanceRegistered()) {
            SetError(error, "another job instance is registered", 0);
            return false;
        }
        // Left by an instance that died: nobody answers it.
        if (st.st_uid != ::getuid() || ::unlink(socketPath_.c_str()) != 0) {
            SetError(error, "cannot remove the stale registration " + socketPath_.string());
            return false;
        }
    }
    SocketAddress address;
    if (!address.Set(socketPath_, error)) return false;
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) { SetError(error, "socket"); return false; }
    // chmod after bind limits the socket to its owner; the final lstat records the identity the
    // destructor checks before unlinking.
    if (::bind(fd, address.Get(), address.Size()) != 0 ||
        ::chmod(socketPath_.c_str(), 0600) != 0 || ::listen(fd, 16) != 0 || ::lstat(socketPath_.c_str(), &st) != 0) {
        SetError(error, socketPath_.string());
        ::close(fd);
        return false;
    }
    listenFd_ = fd;
    socketDev_ = st.st_dev;
    socketIno_ = st.st_ino;
    // Released only once listening, so a start that gets the lock next finds an instance
    // answering.
    ReleaseStartupLock();
    return true;
}

// Decodes before each recv, so bytes already buffered can complete the message without waiting.
// Returns Reading when the socket has nothing more for now; bytes_ keeps what came for the next
// call.
JobMessageReader::State JobMessageReader::Read(int connection) {
    char buffer[4096];
    for (;;) {
        std::size_t consumed = 0;
        const MessageStatus status = DecodeJobHandOver(bytes_, job_, consumed);
        if (status == MessageStatus::Complete) return State::Complete;
        if (status == MessageStatus::Malformed) { why_ = "malformed message"; return State::Refused; }
        if (status == MessageStatus::TooLarge) { why_ = "oversized message"; return State::Refused; }
        // Never read past the one message the header announces.
        std::size_t want = kInstanceMessageHeaderBytes - std::min(bytes_.size(), kInstanceMessageHeaderBytes);
        // Past the header, asks for exactly the rest: the header size plus the length field at
        // offset 4, minus what is held. With length 100 and 30 payload bytes held, want is 70.
        if (want == 0) want = kInstanceMessageHeaderBytes + GetLittle32(std::string_view(bytes_).substr(4)) - bytes_.size();
        // At most one buffer of 4096 bytes per recv.
        const ssize_t n = ::recv(connection, buffer, std::min(want, sizeof buffer), 0);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return State::Reading;
        if (n < 0) { why_ = "receive failed"; return State::Refused; }
        // An orderly close: before any byte it is a probe, after some bytes a cut-off message.
        if (n == 0) {
            if (bytes_.empty()) return State::Closed;
            why_ = "truncated message";
            return State::Refused;
        }
        bytes_.append(buffer, static_cast<std::size_t>(n));
    }
}

// refused is set only for a peer of another user; -1 with refused false means nothing is pending,
// and no error is set when accept just has nothing or was interrupted.
int CInstanceChecker::AcceptConnection(bool& refused, std::string* error) {
    refused = false;
    if (listenFd_ < 0) { SetError(error, "not registered", 0); return -1; }
    // Non-blocking, which JobMessageReader relies on to return Reading.
    const int fd = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
    if (fd < 0) {
        if (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR) SetError(error, "accept");
        return -1;
    }
    PeerCredential peer;
    if (!GetPeerCredential(fd, peer) || !IsPeerSameUser(peer, ::getuid())) {
        ::close(fd);
        refused = true;
        SetError(error, "a process of another user tried to hand over a command line", 0);
        return -1;
    }
    return fd;
}

// A zero-timeout poll; readable data alone does not count, only a hang-up or error.
bool SenderHungUp(int connection) {
    pollfd p{connection, POLLIN, 0};
    return ::poll(&p, 1, 0) > 0 && (p.revents & (POLLHUP | POLLERR)) != 0;
}

CInstanceChecker::ReceiveResult CInstanceChecker::ReceiveJob(JobHandOver& job, int timeoutMs, std::string* error,
                                                             const std::function<bool(const JobHandOver&)>& take,
                                                             int* connection) {
    // Reset first, so every result other than Received leaves job empty and *connection at -1.
    job = {};
    if (connection) *connection = -1;
    bool refused = false;
    const int fd = AcceptConnection(refused, error);
    if (fd < 0) return refused ? ReceiveResult::Refused : ReceiveResult::NothingPending;
    // answer true tells the sender "refused" before closing; false just closes. The error is set
    // only when a reason is given.
    auto finish = [&](ReceiveResult result, bool answer, const char* why) {
        if (answer) SendJobRefused(fd);
        else ::close(fd);
        if (why) SetError(error, why, 0);
        return result;
    };
    JobMessageReader reader;
    // One deadline for the whole message, not for each recv.
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(std::max(0, timeoutMs));
    for (;;) {
        const JobMessageReader::State state = reader.Read(fd);
        if (state == JobMessageReader::State::Complete) break;
        if (state == JobMessageReader::State::Closed) return finish(ReceiveResult::NothingPending, false, nullptr);
        if (state == JobMessageReader::State::Refused) return finish(ReceiveResult::Refused, true, reader.Why());
        const int left = Remaining(true, deadline);
        // On timeout a connection that sent nothing counts as a probe, while one that stopped
        // halfway is refused.
        if (left == 0 || !WaitFor(fd, POLLIN, left)) {
            if (!reader.Started()) return finish(ReceiveResult::NothingPending, false, nullptr);
            return finish(ReceiveResult::Refused, true, "incomplete message");
        }
    }
    // A sender that gave up waiting has closed its socket (a hang-up, not just the end of its
    // message): its job is not taken, so that its "not handed over" stays true.
    if (SenderHungUp(fd)) return finish(ReceiveResult::Refused, false, "the sender no longer waits");
    // take runs before "taken" is sent; when it says no, the sender hears "refused".
    if (take && !take(reader.Job())) return finish(ReceiveResult::Refused, true, "the job was not taken");
    job = std::move(reader.Job());
    // Sent even when the connection stays open for signs of life and the outcome.
    SendJobTaken(fd);
    if (connection) *connection = fd;
    else ::close(fd);
    return ReceiveResult::Received;
}

CInstanceChecker::ReceiveResult CInstanceChecker::ReceiveCommandLine(std::string& commandLine, int timeoutMs,
                                                                     std::string* error) {
    JobHandOver job;
    const ReceiveResult result = ReceiveJob(job, timeoutMs, error);
    commandLine = std::move(job.commandLine);
    return result;
}

int CInstanceChecker::SendJob(const JobHandOver& job, int timeoutMs, std::string* error) const {
    // The size is checked before connecting, so an oversized job never occupies the instance.
    if (job.token.size() + 4 + job.workingFolder.size() + job.commandLine.size() > kMaxInstanceMessageBytes) {
        SetError(error, "command line too long to hand over", 0);
        return -1;
    }
    // A NUL byte in the command line or working folder is refused before anything is sent.
    if (job.commandLine.find('\0') != std::string::npos || job.workingFolder.find('\0') != std::string::npos) {
        SetError(error, "command line holds a NUL byte", 0);
        return -1;
    }
    // Taken before connecting, so the connect and the sending share the one limit.
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(std::max(0, timeoutMs));
    const int fd = ConnectToInstance(timeoutMs, error);
    if (fd < 0) return -1;
    const std::string message = EncodeJobHandOver(job);
    std::size_t sent = 0;
    while (sent < message.size()) {
        const int left = Remaining(true, deadline);
        // The socket is non-blocking: each send waits for room, within what is left of the limit.
        if (left == 0 || !WaitFor(fd, POLLOUT, left)) { ::close(fd); SetError(error, "hand-over timed out", 0); return -1; }
        // MSG_NOSIGNAL turns a closed peer into an EPIPE error rather than a SIGPIPE.
        const ssize_t n = ::send(fd, message.data() + sent, message.size() - sent, MSG_NOSIGNAL);
        if (n < 0) {
            if (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK) continue;
            SetError(error, "hand-over failed");
            ::close(fd);
            return -1;
        }
        sent += static_cast<std::size_t>(n);
    }
    // The open connection goes to the caller, which reads the answers and closes it.
    return fd;
}

namespace {

// Byte: one byte read. Ended: the peer closed or recv failed. Silent: nothing within the time.
enum class ReadResult { Byte, Ended, Silent };

// One byte from the connection, waiting at most timeoutMs.
ReadResult ReadByte(int fd, int timeoutMs, char& byte) {
    // The timeout covers this one byte, however many interrupted reads it takes.
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(std::max(0, timeoutMs));
    for (;;) {
        const int left = Remaining(true, deadline);
        if (left == 0 || !WaitFor(fd, POLLIN, left)) return ReadResult::Silent;
        const ssize_t n = ::recv(fd, &byte, 1, 0);
        if (n == 1) return ReadResult::Byte;
        if (n < 0 && (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK)) continue;
        return ReadResult::Ended;
    }
}

// Never blocks: false when the buffer is full or the peer is gone, with errno set by send.
bool SendByte(int connection, char byte) {
    return ::send(connection, &byte, 1, MSG_NOSIGNAL | MSG_DONTWAIT) == 1;
}

// Rounds up to whole seconds: 1500 gives "2 s", 1000 gives "1 s".
std::string Seconds(int ms) { return std::to_string((ms + 999) / 1000) + " s"; }

} // namespace

// Examples: "500" gives 1000 (raised to the minimum); "45000" gives 45000; "12x", "0", "-5" or
// more than a day give kHandOverTimeoutMs.
int HandOverLimitFrom(const char* text) {
    if (!text || !*text) return kHandOverTimeoutMs;
    char* end = nullptr;
    errno = 0;
    const long ms = std::strtol(text, &end, 10);
    // A non-null end pointer past all digits is required, so trailing text makes the value count
    // as unset.
    if (*end != 0 || errno != 0 || ms <= 0 || ms > 24L * 3600 * 1000) return kHandOverTimeoutMs;
    return std::max(static_cast<int>(ms), kMinHandOverLimitMs);
}

int HandOverLimitMs() {
    // Read once on first use; later changes to the environment are not seen.
    static const int limit = HandOverLimitFrom(std::getenv("RUGOLITH_HANDOVER_LIMIT_MS"));
    return limit;
}

// Six signs within the shortest limit are still far apart (a sixth of a second).
static_assert(kMinHandOverLimitMs / 6 >= 100);
// Examples: limit 30000 gives 5000, capped to 1000; 3000 gives 500; 1000 gives 166; a limit under
// the minimum is raised to it first.
int JobAliveIntervalFor(int limitMs) { return std::min(std::max(limitMs, kMinHandOverLimitMs) / 6, kJobAliveIntervalMs); }

int JobAliveIntervalMs() { return JobAliveIntervalFor(HandOverLimitMs()); }

// A full send buffer still counts as listening: the caller is waiting but has not read yet.
bool SendJobAlive(int connection) { return SendByte(connection, kAlive) || errno == EAGAIN || errno == EWOULDBLOCK; }

bool SendJobTaken(int connection) { return SendByte(connection, kAccepted); }

// Closes the connection whether or not the byte went out.
void SendJobRefused(int connection) {
    SendByte(connection, kRefused);
    ::close(connection);
}

// Each full buffer waits up to 1000 ms for room; a zero or failed send gives false.
bool SendJobOutcome(int connection, bool succeeded, std::string_view status, std::string_view cause) {
    const std::string message = EncodeJobOutcome(succeeded, status, cause);
    // Far smaller than the socket's buffer, which holds at most a few signs of life besides.
    std::size_t sent = 0;
    while (sent < message.size()) {
        const ssize_t n = ::send(connection, message.data() + sent, message.size() - sent, MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK) && WaitFor(connection, POLLOUT, 1000)) continue;
        if (n <= 0) return false;
        sent += static_cast<std::size_t>(n);
    }
    return true;
}

bool CInstanceChecker::HandOverJob(const JobHandOver& job, int timeoutMs, std::string* error) const {
    // Shared by the sending and the wait for the answer.
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(std::max(0, timeoutMs));
    const int fd = SendJob(job, timeoutMs, error);
    if (fd < 0) return false;
    char answer = 0;
    ReadResult read = ReadResult::Silent;
    // Signs of life come before the answer while the instance records the job.
    do {
        // Once the limit is spent, Remaining gives 0 and the read returns Silent at once.
        read = ReadByte(fd, Remaining(true, deadline), answer);
    } while (read == ReadResult::Byte && answer == kAlive);
    ::close(fd);
    if (read == ReadResult::Silent) { SetError(error, "no answer from the job instance", 0); return false; }
    if (read == ReadResult::Ended) { SetError(error, "the job instance ended before it answered", 0); return false; }
    // "refused" and any unknown byte both end here.
    if (answer != kAccepted) { SetError(error, "the job instance refused the command line", 0); return false; }
    return true;
}

HandOverResult CInstanceChecker::HandOverJobAndWait(const JobHandOver& job, int timeoutMs, int silenceMs) {
    HandOverResult result;
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(std::max(0, timeoutMs));
    // Send failures leave the outcome NotTaken, with SendJob's error in result.error.
    const int fd = SendJob(job, timeoutMs, &result.error);
    if (fd < 0) return result;  // the message did not reach an instance whole: it cannot run
    // taken: "accepted" has come. heard: any byte has come.
    bool taken = false, heard = false;
    const auto lost = [&](std::string why) {
        // Before "taken" the job's fate is the job spool's to tell (the caller's claim).
        result.outcome = taken ? JobOutcome::InstanceLost : JobOutcome::Unanswered;
        result.error = std::move(why);
    };
    for (;;) {
        char byte = 0;
        // Before the first byte the rest of the overall limit applies; after it, each byte may
        // take up to silenceMs.
        ReadResult read = ReadByte(fd, heard ? silenceMs : Remaining(true, deadline), byte);
        if (read != ReadResult::Byte) {
            if (read == ReadResult::Ended)
                lost(taken ? "the job instance ended before the job did" : "the job instance ended before it answered");
            else
                lost("no sign of life from the job instance for " + Seconds(heard ? silenceMs : timeoutMs));
            break;
        }
        if (!heard) {
            // The instance has the whole message: later starts may hand theirs over now.
            heard = true;
            ReleaseStartupLock();
        }
        if (byte == kAlive) continue;
        // A second "accepted" after taken falls through to the unknown answer below.
        if (byte == kAccepted && !taken) {
            taken = true;
            continue;
        }
        if (byte == kRefused && !taken) {
            result.error = "the job instance refused the command line";
            break;
        }
        // An outcome before "taken", or any other tag, counts as losing the instance, which gives
        // Unanswered before taken.
        if ((byte != kSucceeded && byte != kFailed) || !taken) {
            lost("the job instance sent an unknown answer");
            break;
        }
        char length[4] = {};
        std::size_t have = 0;
        while (have < sizeof length && (read = ReadByte(fd, silenceMs, length[have])) == ReadResult::Byte) ++have;
        const std::uint32_t size = have == sizeof length ? GetLittle32(std::string_view(length, sizeof length)) : 0;
        std::string text;
        char c = 0;
        // A length above kMaxJobStatusBytes reads no text, so it is reported as cut off.
        while (have == sizeof length && size <= kMaxJobStatusBytes && text.size() < size &&
               (read = ReadByte(fd, silenceMs, c)) == ReadResult::Byte)
            text.push_back(c);
        if (have != sizeof length || size > kMaxJobStatusBytes || text.size() != size) {
            lost("the job instance's answer was cut off");
            break;
        }
        result.outcome = byte == kSucceeded ? JobOutcome::Succeeded : JobOutcome::Failed;
        // The status is the first line; without a line feed the cause stays empty.
        const std::size_t lineEnd = text.find('\n');
        result.status = text.substr(0, lineEnd);
        if (lineEnd != std::string::npos) result.cause = text.substr(lineEnd + 1);
        break;
    }
    ::close(fd);
    return result;
}

bool CInstanceChecker::HandOverCommandLine(std::string_view commandLine, int timeoutMs, std::string* error) const {
    // An empty token and working folder.
    return HandOverJob(JobHandOver{{}, std::string(commandLine), {}}, timeoutMs, error);
}

} // namespace rg
