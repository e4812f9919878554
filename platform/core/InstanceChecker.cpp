#include "platform/core/InstanceChecker.h"

#include "platform/core/SocketAddress.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <pwd.h>
#include <poll.h>
#include <random>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace rg {

namespace {

constexpr char kTag[4] = {'R', 'G', 'J', '1'};       // the command line alone
constexpr char kTagWithFolder[4] = {'R', 'G', 'J', '2'};  // working folder and command line
constexpr char kTagWithToken[4] = {'R', 'G', 'J', '3'};   // token, working folder and command line
constexpr char kAccepted = 'A';
constexpr char kRefused = 'R';
constexpr char kAlive = 'K';
constexpr char kSucceeded = 'S';
constexpr char kFailed = 'F';

using Clock = std::chrono::steady_clock;

void SetError(std::string* error, const std::string& what, int err = errno) {
    if (error) *error = what + (err ? std::string(": ") + std::strerror(err) : std::string());
}

// Milliseconds left until the deadline (0 when passed); -1 stands for no limit.
int Remaining(bool limited, Clock::time_point deadline) {
    if (!limited) return -1;
    // Rounded up, so that a wait never ends before its time.
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return left > 0 ? static_cast<int>(left) : 0;
}

bool WaitFor(int fd, short events, int timeoutMs) {
    pollfd p{fd, events, 0};
    for (;;) {
        const int r = ::poll(&p, 1, timeoutMs);
        if (r > 0) return true;
        if (r == 0) return false;
        if (errno != EINTR) return false;
    }
}

std::string SafeFileStem(const std::string& name) {
    std::string out;
    for (const char c : name) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
                        c == '-' || c == '_';
        out.push_back(ok ? c : '_');
    }
    if (out.empty() || out[0] == '.') out.insert(out.begin(), '_');
    return out;
}

void PutLittle32(std::string& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

std::uint32_t GetLittle32(std::string_view bytes) {
    std::uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v |= std::uint32_t(static_cast<unsigned char>(bytes[i])) << (8 * i);
    return v;
}

// A folder of this user that nobody else may write into (so nobody else can have put a folder
// of their own below it).
bool IsPrivateParent(const std::filesystem::path& folder) {
    struct stat st {};
    return folder.is_absolute() && ::stat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode) &&
           st.st_uid == ::getuid() && (st.st_mode & 022) == 0;
}

std::string HostName() {
    char name[256] = {};
    if (::gethostname(name, sizeof name - 1) != 0 || name[0] == 0) return "localhost";
    return name;
}

} // namespace

// ---------------------------------------------------------------- folder and peers

bool PrepareRuntimeFolder(const std::filesystem::path& folder, std::string* error) {
    if (folder.empty()) { SetError(error, "no runtime folder", 0); return false; }
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
        SetError(error, folder.string());
        return false;
    }
    // O_NOFOLLOW refuses a link planted at the name; the checks then run on what was opened.
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) { SetError(error, folder.string()); return false; }
    struct stat st {};
    bool ok = ::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::getuid();
    if (ok && (st.st_mode & 077) != 0) ok = ::fchmod(fd, 0700) == 0;
    ::close(fd);
    if (!ok) SetError(error, folder.string() + " is not a private folder of this user", 0);
    return ok;
}

namespace {

// Why the runtime folder the environment names cannot be used; empty when it can.
std::string XdgRuntimeFolderRefusal(const char* xdg, const std::filesystem::path& candidate) {
    if (xdg[0] != '/') return "is not an absolute path";
    struct stat st {};
    if (::stat(xdg, &st) != 0) return std::strerror(errno);
    if (!S_ISDIR(st.st_mode)) return "is not a folder";
    if (st.st_uid != ::getuid()) return "belongs to another user";
    if ((st.st_mode & 022) != 0) return "may be written by other users";
    std::string why;
    if (!PrepareRuntimeFolder(candidate, &why)) return "cannot hold the program's folder (" + why + ")";
    return {};
}

} // namespace

bool GetUserRuntimeFolder(std::filesystem::path& folder, std::string* error) {
    const char* xdg = std::getenv("XDG_RUNTIME_DIR");
    std::string refused = "XDG_RUNTIME_DIR is not set";
    if (xdg && xdg[0] != 0) {
        const std::filesystem::path candidate = std::filesystem::path(xdg) / "rugolith";
        const std::string why = XdgRuntimeFolderRefusal(xdg, candidate);
        if (why.empty()) { folder = candidate; return true; }
        refused = "XDG_RUNTIME_DIR (" + std::string(xdg) + ") " + why;
    }
    // A name in the shared temporary folder could be taken by another user first: the fallback
    // lives in the user's own home. The host name keeps machines that share a home apart (a
    // socket of another machine cannot be reached and would look stale).
    const std::filesystem::path home = PrivateHomeFolder();
    if (home.empty()) {
        SetError(error, "no private runtime folder: " + refused + " and the home folder is not private", 0);
        return false;
    }
    const std::filesystem::path base = home / ".rugolith";
    const std::filesystem::path fallback = base / ("run-" + SafeFileStem(HostName()));
    if (!PrepareRuntimeFolder(base, error) || !PrepareRuntimeFolder(fallback, error)) return false;
    folder = fallback;
    return true;
}

std::filesystem::path PrivateHomeFolder() {
    if (const char* home = std::getenv("HOME"); home && home[0] == '/') {
        if (IsPrivateParent(home)) return home;
        return {};  // the user chose this home: no other is looked for
    }
    std::vector<char> buffer(16384);
    passwd entry {};
    passwd* found = nullptr;
    if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_dir &&
        IsPrivateParent(found->pw_dir))
        return found->pw_dir;
    return {};
}

bool GetPeerCredential(int socketFd, PeerCredential& peer) {
    ucred cred {};
    socklen_t length = sizeof cred;
    if (::getsockopt(socketFd, SOL_SOCKET, SO_PEERCRED, &cred, &length) != 0 || length != sizeof cred) return false;
    peer.pid = cred.pid;
    peer.uid = cred.uid;
    peer.gid = cred.gid;
    return true;
}

bool IsPeerSameUser(const PeerCredential& peer, uid_t ourUid) {
    return peer.pid > 0 && peer.uid == ourUid;
}

// ---------------------------------------------------------------- messages

std::string EncodeInstanceMessage(std::string_view text) {
    std::string out(kTag, sizeof kTag);
    PutLittle32(out, static_cast<std::uint32_t>(text.size()));
    out.append(text);
    return out;
}

std::string NewHandOverToken() {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::random_device source;
    std::string token;
    while (token.size() < kHandOverTokenChars) {
        const unsigned bits = source();
        for (int i = 0; i < 8 && token.size() < kHandOverTokenChars; ++i) token.push_back(kDigits[(bits >> (4 * i)) & 0xF]);
    }
    return token;
}

bool IsHandOverToken(std::string_view token) {
    if (token.size() != kHandOverTokenChars) return false;
    for (const char c : token)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    return true;
}

std::string EncodeJobHandOver(const JobHandOver& job) {
    const bool withToken = !job.token.empty();
    std::string out(withToken ? kTagWithToken : kTagWithFolder, sizeof kTag);
    PutLittle32(out, static_cast<std::uint32_t>(job.token.size() + 4 + job.workingFolder.size() + job.commandLine.size()));
    out.append(job.token);
    PutLittle32(out, static_cast<std::uint32_t>(job.workingFolder.size()));
    out.append(job.workingFolder);
    out.append(job.commandLine);
    return out;
}

MessageStatus DecodeJobHandOver(std::string_view bytes, JobHandOver& job, std::size_t& consumed) {
    consumed = 0;
    // "RGJ" and then the version: refused as soon as a byte does not fit.
    const std::size_t tagBytes = std::min(bytes.size(), sizeof kTag);
    if (std::memcmp(bytes.data(), kTag, std::min<std::size_t>(tagBytes, 3)) != 0) return MessageStatus::Malformed;
    if (tagBytes == 4 && bytes[3] != kTag[3] && bytes[3] != kTagWithFolder[3] && bytes[3] != kTagWithToken[3])
        return MessageStatus::Malformed;
    if (bytes.size() < kInstanceMessageHeaderBytes) return MessageStatus::Incomplete;
    const bool withToken = bytes[3] == kTagWithToken[3];
    const bool withFolder = withToken || bytes[3] == kTagWithFolder[3];
    const std::uint32_t length = GetLittle32(bytes.substr(4));
    if (length > kMaxInstanceMessageBytes) return MessageStatus::TooLarge;
    if (bytes.size() < kInstanceMessageHeaderBytes + length) return MessageStatus::Incomplete;
    std::string_view payload = bytes.substr(kInstanceMessageHeaderBytes, length);
    if (payload.find('\0') != std::string_view::npos && !withFolder) return MessageStatus::Malformed;
    std::string_view token, folder;
    if (withToken) {
        if (payload.size() < kHandOverTokenChars || !IsHandOverToken(payload.substr(0, kHandOverTokenChars)))
            return MessageStatus::Malformed;
        token = payload.substr(0, kHandOverTokenChars);
        payload.remove_prefix(kHandOverTokenChars);
    }
    if (withFolder) {
        if (payload.size() < 4) return MessageStatus::Malformed;
        const std::uint32_t folderLength = GetLittle32(payload);
        payload.remove_prefix(4);
        if (folderLength > payload.size()) return MessageStatus::Malformed;
        folder = payload.substr(0, folderLength);
        payload.remove_prefix(folderLength);
        if (folder.find('\0') != std::string_view::npos || payload.find('\0') != std::string_view::npos)
            return MessageStatus::Malformed;
    }
    job.token.assign(token);
    job.workingFolder.assign(folder);
    job.commandLine.assign(payload);
    consumed = kInstanceMessageHeaderBytes + length;
    return MessageStatus::Complete;
}

MessageStatus DecodeInstanceMessage(std::string_view bytes, std::string& text, std::size_t& consumed) {
    JobHandOver job;
    const MessageStatus status = DecodeJobHandOver(bytes, job, consumed);
    if (status == MessageStatus::Complete) text = std::move(job.commandLine);
    return status;
}

// ---------------------------------------------------------------- the checker

CInstanceChecker::CInstanceChecker(std::string instanceName, std::filesystem::path folder)
    : name_(std::move(instanceName)), folder_(std::move(folder)) {
    PreparePaths(nullptr); // tried again by every operation when the folder is not ready yet
}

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

bool CInstanceChecker::PreparePaths(std::string* error) const {
    if (pathsReady_) return true;
    if (folder_.empty()) {
        if (!GetUserRuntimeFolder(folder_, error)) return false;
    } else if (!PrepareRuntimeFolder(folder_, error)) {
        return false;
    }
    const std::string stem = SafeFileStem(name_);
    lockPath_ = folder_ / (stem + ".lock");
    // However long the folder's path: the socket's address is made short when it is used.
    socketPath_ = folder_ / (stem + "_CInstanceChecker_MMF.sock");
    pathsReady_ = true;
    return true;
}

std::filesystem::path CInstanceChecker::SpoolFolder() const {
    if (!PreparePaths(nullptr)) return {};
    return folder_ / (SafeFileStem(name_) + "_jobs");
}

CInstanceChecker::LockResult CInstanceChecker::TryTakeStartupLock(int timeoutMs, std::string* error) {
    if (lockFd_ >= 0) return LockResult::Taken;
    if (!PreparePaths(error)) return LockResult::Failed;
    const int fd = ::open(lockPath_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) { SetError(error, lockPath_.string()); return LockResult::Failed; }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::getuid()) {
        ::close(fd);
        SetError(error, lockPath_.string() + " is not a lock file of this user", 0);
        return LockResult::Failed;
    }
    const bool limited = timeoutMs >= 0;
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(limited ? timeoutMs : 0);
    for (;;) {
        if (::flock(fd, limited ? (LOCK_EX | LOCK_NB) : LOCK_EX) == 0) { lockFd_ = fd; return LockResult::Taken; }
        if (errno == EINTR) continue;
        if (errno != EWOULDBLOCK) { SetError(error, lockPath_.string()); ::close(fd); return LockResult::Failed; }
        const int left = Remaining(limited, deadline);
        if (left == 0) {
            ::close(fd);
            SetError(error, "timed out waiting for the start-up lock", 0);
            return LockResult::TimedOut;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(std::min(left, 10)));
    }
}

bool CInstanceChecker::TakeStartupLock(int timeoutMs, std::string* error) {
    return TryTakeStartupLock(timeoutMs, error) == LockResult::Taken;
}

void CInstanceChecker::ReleaseStartupLock() {
    if (lockFd_ < 0) return;
    ::flock(lockFd_, LOCK_UN);
    ::close(lockFd_);
    lockFd_ = -1;
}

int CInstanceChecker::ConnectToInstance(int timeoutMs, std::string* error) const {
    if (!PreparePaths(error)) return -1;
    SocketAddress address;
    if (!address.Set(socketPath_, error)) return -1;
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) { SetError(error, "socket"); return -1; }
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(std::max(0, timeoutMs));
    for (;;) {
        if (::connect(fd, address.Get(), address.Size()) == 0) break;
        if (errno == EINTR) continue;
        // A full backlog: the instance is busy; try again until the time is up.
        if ((errno == EAGAIN || errno == EINPROGRESS) && Remaining(true, deadline) > 0) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            continue;
        }
        SetError(error, "no job instance answers at " + socketPath_.string());
        ::close(fd);
        return -1;
    }
    PeerCredential peer;
    if (!GetPeerCredential(fd, peer) || !IsPeerSameUser(peer, ::getuid())) {
        SetError(error, "the job instance runs as another user", 0);
        ::close(fd);
        return -1;
    }
    return fd;
}

bool CInstanceChecker::IsJobInstanceRegistered() const {
    const int fd = ConnectToInstance(1000, nullptr);
    if (fd < 0) return false;
    ::close(fd);
    return true;
}

bool CInstanceChecker::RegisterJobInstance(std::string* error) {
    if (listenFd_ >= 0) return true;
    if (!PreparePaths(error)) return false;
    struct stat st {};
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
    if (::bind(fd, address.Get(), address.Size()) != 0 ||
        ::chmod(socketPath_.c_str(), 0600) != 0 || ::listen(fd, 16) != 0 || ::lstat(socketPath_.c_str(), &st) != 0) {
        SetError(error, socketPath_.string());
        ::close(fd);
        return false;
    }
    listenFd_ = fd;
    socketDev_ = st.st_dev;
    socketIno_ = st.st_ino;
    ReleaseStartupLock();
    return true;
}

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
        if (want == 0) want = kInstanceMessageHeaderBytes + GetLittle32(std::string_view(bytes_).substr(4)) - bytes_.size();
        const ssize_t n = ::recv(connection, buffer, std::min(want, sizeof buffer), 0);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return State::Reading;
        if (n < 0) { why_ = "receive failed"; return State::Refused; }
        if (n == 0) {
            if (bytes_.empty()) return State::Closed;
            why_ = "truncated message";
            return State::Refused;
        }
        bytes_.append(buffer, static_cast<std::size_t>(n));
    }
}

int CInstanceChecker::AcceptConnection(bool& refused, std::string* error) {
    refused = false;
    if (listenFd_ < 0) { SetError(error, "not registered", 0); return -1; }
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

bool SenderHungUp(int connection) {
    pollfd p{connection, POLLIN, 0};
    return ::poll(&p, 1, 0) > 0 && (p.revents & (POLLHUP | POLLERR)) != 0;
}

CInstanceChecker::ReceiveResult CInstanceChecker::ReceiveJob(JobHandOver& job, int timeoutMs, std::string* error,
                                                             const std::function<bool(const JobHandOver&)>& take,
                                                             int* connection) {
    job = {};
    if (connection) *connection = -1;
    bool refused = false;
    const int fd = AcceptConnection(refused, error);
    if (fd < 0) return refused ? ReceiveResult::Refused : ReceiveResult::NothingPending;
    auto finish = [&](ReceiveResult result, bool answer, const char* why) {
        if (answer) SendJobRefused(fd);
        else ::close(fd);
        if (why) SetError(error, why, 0);
        return result;
    };
    JobMessageReader reader;
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(std::max(0, timeoutMs));
    for (;;) {
        const JobMessageReader::State state = reader.Read(fd);
        if (state == JobMessageReader::State::Complete) break;
        if (state == JobMessageReader::State::Closed) return finish(ReceiveResult::NothingPending, false, nullptr);
        if (state == JobMessageReader::State::Refused) return finish(ReceiveResult::Refused, true, reader.Why());
        const int left = Remaining(true, deadline);
        if (left == 0 || !WaitFor(fd, POLLIN, left)) {
            if (!reader.Started()) return finish(ReceiveResult::NothingPending, false, nullptr);
            return finish(ReceiveResult::Refused, true, "incomplete message");
        }
    }
    // A sender that gave up waiting has closed its socket (a hang-up, not just the end of its
    // message): its job is not taken, so that its "not handed over" stays true.
    if (SenderHungUp(fd)) return finish(ReceiveResult::Refused, false, "the sender no longer waits");
    if (take && !take(reader.Job())) return finish(ReceiveResult::Refused, true, "the job was not taken");
    job = std::move(reader.Job());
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
    if (job.token.size() + 4 + job.workingFolder.size() + job.commandLine.size() > kMaxInstanceMessageBytes) {
        SetError(error, "command line too long to hand over", 0);
        return -1;
    }
    if (job.commandLine.find('\0') != std::string::npos || job.workingFolder.find('\0') != std::string::npos) {
        SetError(error, "command line holds a NUL byte", 0);
        return -1;
    }
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(std::max(0, timeoutMs));
    const int fd = ConnectToInstance(timeoutMs, error);
    if (fd < 0) return -1;
    const std::string message = EncodeJobHandOver(job);
    std::size_t sent = 0;
    while (sent < message.size()) {
        const int left = Remaining(true, deadline);
        if (left == 0 || !WaitFor(fd, POLLOUT, left)) { ::close(fd); SetError(error, "hand-over timed out", 0); return -1; }
        const ssize_t n = ::send(fd, message.data() + sent, message.size() - sent, MSG_NOSIGNAL);
        if (n < 0) {
            if (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK) continue;
            SetError(error, "hand-over failed");
            ::close(fd);
            return -1;
        }
        sent += static_cast<std::size_t>(n);
    }
    return fd;
}

namespace {

enum class ReadResult { Byte, Ended, Silent };

// One byte from the connection, waiting at most timeoutMs.
ReadResult ReadByte(int fd, int timeoutMs, char& byte) {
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

bool SendByte(int connection, char byte) {
    return ::send(connection, &byte, 1, MSG_NOSIGNAL | MSG_DONTWAIT) == 1;
}

std::string Seconds(int ms) { return std::to_string((ms + 999) / 1000) + " s"; }

} // namespace

int HandOverLimitFrom(const char* text) {
    if (!text || !*text) return kHandOverTimeoutMs;
    char* end = nullptr;
    errno = 0;
    const long ms = std::strtol(text, &end, 10);
    if (*end != 0 || errno != 0 || ms <= 0 || ms > 24L * 3600 * 1000) return kHandOverTimeoutMs;
    return std::max(static_cast<int>(ms), kMinHandOverLimitMs);
}

int HandOverLimitMs() {
    static const int limit = HandOverLimitFrom(std::getenv("RUGOLITH_HANDOVER_LIMIT_MS"));
    return limit;
}

// Six signs within the shortest limit are still far apart (a sixth of a second).
static_assert(kMinHandOverLimitMs / 6 >= 100);
int JobAliveIntervalFor(int limitMs) { return std::min(std::max(limitMs, kMinHandOverLimitMs) / 6, kJobAliveIntervalMs); }

int JobAliveIntervalMs() { return JobAliveIntervalFor(HandOverLimitMs()); }

bool SendJobAlive(int connection) { return SendByte(connection, kAlive) || errno == EAGAIN || errno == EWOULDBLOCK; }

bool SendJobTaken(int connection) { return SendByte(connection, kAccepted); }

void SendJobRefused(int connection) {
    SendByte(connection, kRefused);
    ::close(connection);
}

bool SendJobOutcome(int connection, bool succeeded, std::string_view status, std::string_view cause) {
    // A status is one line; the cause follows it after a line feed (a caller that reads the
    // status alone shows both).
    std::string text(status.substr(0, kMaxJobStatusBytes));
    if (!cause.empty() && text.size() + 1 < kMaxJobStatusBytes)
        text.append("\n").append(cause.substr(0, kMaxJobStatusBytes - text.size() - 1));
    std::string message(1, succeeded ? kSucceeded : kFailed);
    PutLittle32(message, static_cast<std::uint32_t>(text.size()));
    message.append(text);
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
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(std::max(0, timeoutMs));
    const int fd = SendJob(job, timeoutMs, error);
    if (fd < 0) return false;
    char answer = 0;
    ReadResult read = ReadResult::Silent;
    // Signs of life come before the answer while the instance records the job.
    do {
        read = ReadByte(fd, Remaining(true, deadline), answer);
    } while (read == ReadResult::Byte && answer == kAlive);
    ::close(fd);
    if (read == ReadResult::Silent) { SetError(error, "no answer from the job instance", 0); return false; }
    if (read == ReadResult::Ended) { SetError(error, "the job instance ended before it answered", 0); return false; }
    if (answer != kAccepted) { SetError(error, "the job instance refused the command line", 0); return false; }
    return true;
}

HandOverResult CInstanceChecker::HandOverJobAndWait(const JobHandOver& job, int timeoutMs, int silenceMs) {
    HandOverResult result;
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(std::max(0, timeoutMs));
    const int fd = SendJob(job, timeoutMs, &result.error);
    if (fd < 0) return result;  // the message did not reach an instance whole: it cannot run
    bool taken = false, heard = false;
    const auto lost = [&](std::string why) {
        // Before "taken" the job's fate is the job spool's to tell (the caller's claim).
        result.outcome = taken ? JobOutcome::InstanceLost : JobOutcome::Unanswered;
        result.error = std::move(why);
    };
    for (;;) {
        char byte = 0;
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
        if (byte == kAccepted && !taken) {
            taken = true;
            continue;
        }
        if (byte == kRefused && !taken) {
            result.error = "the job instance refused the command line";
            break;
        }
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
        while (have == sizeof length && size <= kMaxJobStatusBytes && text.size() < size &&
               (read = ReadByte(fd, silenceMs, c)) == ReadResult::Byte)
            text.push_back(c);
        if (have != sizeof length || size > kMaxJobStatusBytes || text.size() != size) {
            lost("the job instance's answer was cut off");
            break;
        }
        result.outcome = byte == kSucceeded ? JobOutcome::Succeeded : JobOutcome::Failed;
        const std::size_t lineEnd = text.find('\n');
        result.status = text.substr(0, lineEnd);
        if (lineEnd != std::string::npos) result.cause = text.substr(lineEnd + 1);
        break;
    }
    ::close(fd);
    return result;
}

bool CInstanceChecker::HandOverCommandLine(std::string_view commandLine, int timeoutMs, std::string* error) const {
    return HandOverJob(JobHandOver{{}, std::string(commandLine), {}}, timeoutMs, error);
}

} // namespace rg
