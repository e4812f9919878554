#pragma once
// The job instance's ear: a thread of its own watches the registration socket of the instance
// checker, so that a caller's job is taken and acknowledged at once, also while a long job runs
// on the main thread. Each job taken is kept in an inbox and passed to the handler from the
// main thread's event loop. Refused messages (another user, malformed, truncated, oversized, a
// sender that gave up) are reported on stderr and dropped.
#include "platform/core/InstanceChecker.h"

#include <QObject>
#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace rg {

class InstanceListener : public QObject {
    Q_OBJECT
public:
    using Handler = std::function<void(const JobHandOver&)>;

    // Starts listening at once; the checker must be registered and outlive the listener.
    InstanceListener(CInstanceChecker& checker, Handler handler, QObject* parent = nullptr);
    ~InstanceListener() override;  // stops the thread; jobs taken and not yet passed on are lost

    // Passes every job taken so far to the handler (on the calling, main thread); their number.
    int DeliverPending();
    // Stops listening; the jobs taken and not yet passed on are handed back instead.
    std::vector<JobHandOver> Stop();
    int RefusedCount() const { return refused_.load(); }

private:
    void Listen();

    CInstanceChecker& checker_;
    Handler handler_;
    std::mutex mutex_;
    std::vector<JobHandOver> inbox_;
    std::atomic<int> refused_{0};
    int wakeFd_ = -1;
    std::thread thread_;
};

} // namespace rg
