#pragma once
// The job instance's ear: a thread of its own watches the registration socket of the instance
// checker, so that a caller's job is taken and acknowledged at once, also while a long job runs
// on the main thread. Each job taken is kept in an inbox and passed to the handler from the
// main thread's event loop. With a job spool, each job is recorded there before its sender is
// told that it was taken; a job that cannot be recorded is refused. Before the answer, the
// caller's status file says that the job is being processed, so that no earlier job's status
// stands there as this one's outcome. Refused messages (another user, malformed, truncated,
// oversized, a sender that gave up) are reported on stderr and dropped.
//
// The sender of a job taken keeps its connection: while the job waits or runs the thread sends
// it a sign of life every kJobAliveIntervalMs, and JobEnded sends the outcome and closes it.
#include "platform/core/InstanceChecker.h"
#include "platform/core/JobSpool.h"

#include <QObject>
#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace rg {

class InstanceListener : public QObject {
    Q_OBJECT
public:
    // A job taken and the number of its spool entry (0: not recorded).
    struct TakenJob {
        JobHandOver job;
        std::uint64_t spoolNumber = 0;
        std::uint64_t ticket = 0;  // names the waiting sender for JobEnded (0: none waits)
    };
    using Handler = std::function<void(const TakenJob&)>;

    // Starts listening at once; the checker (and the spool, when given) must be registered and
    // outlive the listener.
    InstanceListener(CInstanceChecker& checker, Handler handler, JobSpool* spool = nullptr, QObject* parent = nullptr);
    // Stops the thread; jobs taken and not yet passed on stay in the spool only.
    ~InstanceListener() override;

    // Passes every job taken so far to the handler (on the calling, main thread); their number.
    int DeliverPending();
    // Stops listening; the jobs taken and not yet passed on are handed back instead. Their
    // senders go on waiting: their connections stay until JobEnded or the listener's end.
    std::vector<TakenJob> Stop();
    // Listens again after Stop.
    void Resume();
    // The job of the ticket has ended: its sender learns the outcome and the status text.
    void JobEnded(std::uint64_t ticket, bool succeeded, const std::string& status);
    // Senders still waiting for their jobs.
    std::size_t WaitingCount();
    int RefusedCount() const { return refused_.load(); }

private:
    void Listen();
    void SendSignsOfLife();

    CInstanceChecker& checker_;
    Handler handler_;
    JobSpool* spool_ = nullptr;
    std::mutex mutex_;
    std::vector<TakenJob> inbox_;
    std::map<std::uint64_t, int> waiting_;  // ticket -> the sender's connection
    std::uint64_t lastTicket_ = 0;
    std::atomic<int> refused_{0};
    int wakeFd_ = -1;
    std::thread thread_;
};

} // namespace rg
