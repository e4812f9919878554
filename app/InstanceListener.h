#pragma once
// The job instance's ear: a thread of its own watches the registration socket of the instance
// checker, so that a caller's job is taken and acknowledged at once, also while a long job runs
// on the main thread. Each job taken is kept in an inbox and passed to the handler from the
// main thread's event loop. With a job spool, each job is recorded there before its sender is
// told that it was taken; a job that cannot be recorded is refused. Refused messages (another
// user, malformed, truncated, oversized, a sender that gave up) are reported on stderr and
// dropped.
#include "platform/core/InstanceChecker.h"
#include "platform/core/JobSpool.h"

#include <QObject>
#include <atomic>
#include <cstdint>
#include <functional>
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
    };
    using Handler = std::function<void(const TakenJob&)>;

    // Starts listening at once; the checker (and the spool, when given) must be registered and
    // outlive the listener.
    InstanceListener(CInstanceChecker& checker, Handler handler, JobSpool* spool = nullptr, QObject* parent = nullptr);
    // Stops the thread; jobs taken and not yet passed on stay in the spool only.
    ~InstanceListener() override;

    // Passes every job taken so far to the handler (on the calling, main thread); their number.
    int DeliverPending();
    // Stops listening; the jobs taken and not yet passed on are handed back instead.
    std::vector<TakenJob> Stop();
    int RefusedCount() const { return refused_.load(); }

private:
    void Listen();

    CInstanceChecker& checker_;
    Handler handler_;
    JobSpool* spool_ = nullptr;
    std::mutex mutex_;
    std::vector<TakenJob> inbox_;
    std::atomic<int> refused_{0};
    int wakeFd_ = -1;
    std::thread thread_;
};

} // namespace rg
