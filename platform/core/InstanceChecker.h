#pragma once
// Single instance of the program per user: a start-up lock that concurrent starts wait for, and
// the registration of one job instance to which later job starts hand their command lines.
//
// Both live in the per-user runtime folder (RuntimeFolder.h). The start-up lock is an advisory
// file lock (flock), which the kernel drops when its holder dies. The registration is a Unix
// local socket that only the job instance listens on; a dead instance leaves a socket nobody
// answers, which counts as unregistered and is replaced. A folder path too long for a socket
// address changes nothing: the socket is reached through the folder's descriptor. A hand-over is
// one framed message (InstanceMessages.h), and both ends check that the peer runs as the same user.
//
// The instance keeps the connection until the job has ended. It sends a sign of life as soon as
// it has the whole message and then about every kJobAliveIntervalMs, "taken" once the job is
// recorded in its job spool (or "refused"), and at the end the job's outcome with its status.
// A caller gives up only after a whole limit without any byte. Whether a job whose caller gave up
// before "taken" runs is settled by the token in the job spool (JobSpool.h): the caller and the
// instance each try to create the token's one claim there, and the first to do so decides.
#include "platform/core/InstanceMessages.h"

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <sys/types.h>

namespace rg {

inline constexpr const char* kInstanceCheckerName = "CInstanceChecker Rugolith";
inline constexpr int kHandOverTimeoutMs = 30000;
// The shortest limit: the signs of life come six times within it without coming so often that
// they cost the instance or its callers anything, and a busy machine still gets them out in time.
inline constexpr int kMinHandOverLimitMs = 1000;
// The limit a caller waits for any byte from the job instance, and within which the instance
// gives its callers signs of life: kHandOverTimeoutMs, or the milliseconds in
// RUGOLITH_HANDOVER_LIMIT_MS (a whole number up to a day; a shorter one than kMinHandOverLimitMs
// counts as kMinHandOverLimitMs, anything else as unset).
int HandOverLimitMs();
// The limit the text of RUGOLITH_HANDOVER_LIMIT_MS gives (null: unset).
int HandOverLimitFrom(const char* text);
inline constexpr int kJobAliveIntervalMs = 1000;
// How often the job instance gives its waiting callers a sign of life: every kJobAliveIntervalMs,
// and at least six times within any limit (from kMinHandOverLimitMs on) shorter than six of them.
int JobAliveIntervalMs();
int JobAliveIntervalFor(int limitMs);

// What a start that handed its job over learns while it waits for the job.
enum class JobOutcome {
    NotTaken,      // refused, or the message never reached an instance whole: the job does not run
    Succeeded,     // the job ended with its success status
    Failed,        // the job ended with an error status
    InstanceLost,  // taken, then the instance ended or gave no sign of life for the limit
    Unanswered,    // the whole message was sent; the instance ended or went silent before "taken"
};
struct HandOverResult {
    JobOutcome outcome = JobOutcome::NotTaken;
    std::string status;  // the job's last status (Succeeded, Failed)
    std::string cause;   // what made the job fail, when the job could tell (Failed)
    std::string error;   // why it was not taken, or how the instance was lost
};

// Reads one job message from a connection the instance accepted, as its bytes arrive, never past
// the one message its header announces.
class JobMessageReader {
public:
    enum class State { Reading, Complete, Refused, Closed };
    // Takes what the (non-blocking) connection holds now. Complete: Job() holds the message.
    // Refused: malformed, oversized or cut off (Why() says which). Closed: the sender went away
    // without sending anything (a probe).
    State Read(int connection);
    JobHandOver& Job() { return job_; }
    const char* Why() const { return why_; }
    bool Started() const { return !bytes_.empty(); }

private:
    std::string bytes_;
    JobHandOver job_;
    const char* why_ = "";
};

// The instance's messages on a connection it keeps: a sign of life, the job was taken (recorded)
// or refused, and the outcome of the job (a tag, a little-endian 32-bit length, the status text
// and, after a line feed, the cause when there is one). Sending never blocks; false when the
// caller no longer listens.
bool SendJobAlive(int connection);
// True when the sender has closed its end: it gave up waiting.
bool SenderHungUp(int connection);
bool SendJobTaken(int connection);
void SendJobRefused(int connection);
bool SendJobOutcome(int connection, bool succeeded, std::string_view status, std::string_view cause = {});

class CInstanceChecker {
public:
    // An empty folder means the per-user runtime folder.
    explicit CInstanceChecker(std::string instanceName = kInstanceCheckerName, std::filesystem::path folder = {});
    ~CInstanceChecker(); // releases the lock and ends the registration of this process
    CInstanceChecker(const CInstanceChecker&) = delete;
    CInstanceChecker& operator=(const CInstanceChecker&) = delete;

    // Waits for the start-up lock; timeoutMs < 0 waits without limit. Failed: the lock cannot be
    // had at all (no usable runtime folder or lock file), so waiting longer is of no use.
    enum class LockResult { Taken, TimedOut, Failed };
    LockResult TryTakeStartupLock(int timeoutMs, std::string* error = nullptr);
    // True when taken.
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
    // Accepts one pending connection (non-blocking): its descriptor, or -1 when none is pending or
    // its peer is another user (refused is then set).
    int AcceptConnection(bool& refused, std::string* error = nullptr);
    // Accepts one pending connection and reads one job (waiting at most timeoutMs for its bytes).
    // A sender still waiting for its answer is offered to `take` (none: taken); the sender is
    // told "taken" only after `take` returned true, so that its exit status can say whether the
    // job will run. Refused: another user, a malformed, truncated or oversized message, a sender
    // that gave up, or `take` said no. NothingPending: no connection, or a probe that sent nothing.
    // connection given: a job received leaves its connection open there (the caller closes it),
    // for the signs of life and the outcome; otherwise it is closed once answered.
    ReceiveResult ReceiveJob(JobHandOver& job, int timeoutMs = 2000, std::string* error = nullptr,
                             const std::function<bool(const JobHandOver&)>& take = {}, int* connection = nullptr);
    // The same, keeping the command line only.
    ReceiveResult ReceiveCommandLine(std::string& commandLine, int timeoutMs = 2000, std::string* error = nullptr);

    // Hands a job to the registered job instance; true once it answered that it took the job.
    bool HandOverJob(const JobHandOver& job, int timeoutMs = kHandOverTimeoutMs, std::string* error = nullptr) const;
    // Hands a job over and waits until it has ended. The message must be sent and the first byte
    // of the instance come within timeoutMs; afterwards the wait lasts while the instance gives
    // signs of life, and ends when none came for silenceMs. The start-up lock is released at the
    // instance's first byte (it has the whole message then), so that later starts hand theirs
    // over while this one waits.
    HandOverResult HandOverJobAndWait(const JobHandOver& job, int timeoutMs = kHandOverTimeoutMs,
                                      int silenceMs = kHandOverTimeoutMs);
    // A command line without a working folder.
    bool HandOverCommandLine(std::string_view commandLine, int timeoutMs = kHandOverTimeoutMs,
                             std::string* error = nullptr) const;

    const std::filesystem::path& LockPath() const { return lockPath_; }
    const std::filesystem::path& SocketPath() const { return socketPath_; }
    // Where the job instance records the jobs it has taken (JobSpool); empty without a runtime folder.
    std::filesystem::path SpoolFolder() const;

private:
    bool PreparePaths(std::string* error) const;
    int ConnectToInstance(int timeoutMs, std::string* error) const;
    // Connects and sends the job; the connection, or -1 (error set).
    int SendJob(const JobHandOver& job, int timeoutMs, std::string* error) const;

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
