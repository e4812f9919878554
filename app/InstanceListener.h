#pragma once
// The job instance's ear: a thread of its own watches the registration socket of the instance
// checker and its callers' connections, so that a caller's job is taken and acknowledged at once,
// also while a long job runs on the main thread. It does no file work, so that nothing a disk
// does can hold up a caller's answer or the signs of life: a second thread records each job in
// the job spool and only then tells its sender "taken" (a job that cannot be recorded, or whose
// caller withdrew it first, is refused). Each job taken is kept in an inbox and passed to the
// handler from the main thread's event loop. Refused messages (another user, malformed,
// truncated, oversized, a sender that gave up) are reported on stderr and dropped.
//
// A sender keeps its connection: from the moment its whole message is in, until its job ends,
// the listening thread sends it a sign of life every JobAliveIntervalMs (older senders, which
// take any first byte for the answer, only once their job is taken), and JobEnded sends the
// outcome and closes it.
#include "analysis/numeric/AsideThread.h"
#include "platform/core/InstanceChecker.h"
#include "platform/core/JobSpool.h"

#include <QObject>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <string>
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

    // Starts listening at once (see Listening); the checker (and the spool, when given) must be
    // registered and outlive the listener.
    InstanceListener(CInstanceChecker& checker, Handler handler, JobSpool* spool = nullptr, QObject* parent = nullptr);
    // Stops the threads; jobs taken and not yet passed on stay in the spool only.
    ~InstanceListener() override;

    // Passes every job taken so far to the handler (on the calling, main thread); their number.
    int DeliverPending();
    // Stops listening, once every job whose message came in has been recorded or refused; the
    // jobs taken and not yet passed on are handed back instead. Their senders go on waiting:
    // their connections stay until JobEnded or the listener's end.
    std::vector<TakenJob> Stop();
    // Listens again after Stop; false when it cannot (no thread to be had).
    bool Resume();
    bool Listening() const { return listener_.Running(); }
    // The job of the ticket has ended: its sender learns the outcome, the status text and, when
    // the job could tell, its cause.
    void JobEnded(std::uint64_t ticket, bool succeeded, const std::string& status, const std::string& cause = {});
    // Senders still waiting for their jobs (being recorded, queued or running).
    std::size_t WaitingCount();
    int RefusedCount() const { return refused_.load(); }

private:
    struct Arrival {
        JobHandOver job;
        int connection = -1;
        std::uint64_t ticket = 0;  // 0 for an older sender, which is not told anything before "taken"
    };
    void Listen();
    void Record();
    void RecordOne(Arrival& arrival);
    void Arrived(JobHandOver job, int connection);
    void Refuse(const Arrival& arrival, const char* why);
    // Ends the recorder once every arrival is recorded or refused.
    void EndRecorder();
    void SendSignsOfLife();

    CInstanceChecker& checker_;
    Handler handler_;
    JobSpool* spool_ = nullptr;
    std::mutex mutex_;  // guards everything below and every byte sent to a waiting sender
    std::condition_variable arrived_;
    std::deque<Arrival> arrivals_;  // whole messages not yet recorded
    bool stopping_ = false;
    std::vector<TakenJob> inbox_;
    std::map<std::uint64_t, int> waiting_;  // ticket -> the sender's connection
    std::uint64_t lastTicket_ = 0;
    std::atomic<int> refused_{0};
    int wakeFd_ = -1;
    // Neither lets a failure end the process: what fails with one message or connection refuses
    // that one (short of memory, say), and the thread goes on with the next.
    AsideThread listener_;
    AsideThread recorder_;
};

} // namespace rg
