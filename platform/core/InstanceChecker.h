#pragma once
// Single instance of the program per user: a start-up lock that concurrent starts wait for, and
// the registration of one job instance to which later job starts hand their command lines.
//
// Everything lives in a per-user runtime folder ($XDG_RUNTIME_DIR/rugolith, else
// /tmp/rugolith-<uid>), mode 0700, checked to be ours and no symbolic link. The start-up lock is
// an advisory file lock (flock), which the kernel drops when its holder dies. The registration is
// a Unix local socket that only the job instance listens on; a dead instance leaves a socket
// nobody answers, which counts as unregistered and is replaced. A hand-over is one framed message
// (tag, length, text; at most kMaxInstanceMessageBytes) answered by one byte, and both ends check
// that the peer runs as the same user.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <sys/types.h>

namespace rg {

inline constexpr const char* kInstanceCheckerName = "CInstanceChecker Rugolith";
inline constexpr int kHandOverTimeoutMs = 30000;
inline constexpr std::size_t kMaxInstanceMessageBytes = 64 * 1024;
inline constexpr std::size_t kInstanceMessageHeaderBytes = 8;

// Creates (mode 0700) or checks the folder: a real directory, not a link, owned by this user,
// with no access for group or others (a folder of ours that is wider is narrowed).
bool PrepareRuntimeFolder(const std::filesystem::path& folder, std::string* error = nullptr);
// The per-user runtime folder, prepared as above.
bool GetUserRuntimeFolder(std::filesystem::path& folder, std::string* error = nullptr);

struct PeerCredential {
    pid_t pid = 0;
    uid_t uid = 0;
    gid_t gid = 0;
};
// The credential of the process at the other end of a connected local socket.
bool GetPeerCredential(int socketFd, PeerCredential& peer);
// Only a peer of the same user may hand over or receive job command lines.
bool IsPeerSameUser(const PeerCredential& peer, uid_t ourUid);

// Framing of one command line: "RGJ1", a little-endian 32-bit length, the text.
std::string EncodeInstanceMessage(std::string_view text);
enum class MessageStatus { Complete, Incomplete, Malformed, TooLarge };
// Complete: text holds the message and consumed its size in bytes. Incomplete: more bytes are
// needed. Malformed: wrong tag or a NUL byte in the text. TooLarge: the length exceeds the limit.
MessageStatus DecodeInstanceMessage(std::string_view bytes, std::string& text, std::size_t& consumed);

class CInstanceChecker {
public:
    // An empty folder means the per-user runtime folder.
    explicit CInstanceChecker(std::string instanceName = kInstanceCheckerName, std::filesystem::path folder = {});
    ~CInstanceChecker(); // releases the lock and ends the registration of this process
    CInstanceChecker(const CInstanceChecker&) = delete;
    CInstanceChecker& operator=(const CInstanceChecker&) = delete;

    // Waits for the start-up lock; timeoutMs < 0 waits without limit. False on time-out or error.
    bool TakeStartupLock(int timeoutMs, std::string* error = nullptr);
    void ReleaseStartupLock();
    bool HoldsStartupLock() const { return lockFd_ >= 0; }

    // True when a job instance answers on the registration socket.
    bool IsJobInstanceRegistered() const;
    // Registers this process as the job instance, then releases the start-up lock. False when
    // another instance is registered or the socket cannot be set up.
    bool RegisterJobInstance(std::string* error = nullptr);
    bool IsRegistered() const { return listenFd_ >= 0; }
    // The listening socket to watch for readability (-1 when not registered).
    int ListeningSocket() const { return listenFd_; }

    enum class ReceiveResult { Received, NothingPending, Refused };
    // Accepts one pending connection and reads one command line (waiting at most timeoutMs for
    // its bytes); acknowledges it to the sender. Refused: another user, a malformed, truncated or
    // oversized message. NothingPending: no connection, or a probe that sent nothing.
    ReceiveResult ReceiveCommandLine(std::string& commandLine, int timeoutMs = 2000, std::string* error = nullptr);

    // Hands a command line to the registered job instance; true once it acknowledged receipt.
    bool HandOverCommandLine(std::string_view commandLine, int timeoutMs = kHandOverTimeoutMs,
                             std::string* error = nullptr) const;

    const std::filesystem::path& LockPath() const { return lockPath_; }
    const std::filesystem::path& SocketPath() const { return socketPath_; }

private:
    bool PreparePaths(std::string* error) const;
    int ConnectToInstance(int timeoutMs, std::string* error) const;

    std::string name_;
    mutable std::filesystem::path folder_;
    mutable std::filesystem::path lockPath_;
    mutable std::filesystem::path socketPath_;
    mutable bool pathsReady_ = false;
    int lockFd_ = -1;
    int listenFd_ = -1;
    dev_t socketDev_ = 0;
    ino_t socketIno_ = 0;
};

} // namespace rg
