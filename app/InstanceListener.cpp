#include "app/InstanceListener.h"

#include "output/JobDriver.h"
#include "output/JobFiles.h"

#include <QMetaObject>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

namespace rg {

InstanceListener::InstanceListener(CInstanceChecker& checker, Handler handler, JobSpool* spool, QObject* parent)
    : QObject(parent), checker_(checker), handler_(std::move(handler)), spool_(spool) {
    wakeFd_ = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    Resume();
}

InstanceListener::~InstanceListener() {
    Stop();
    // A sender still waiting learns that this instance ended; its job stays in the spool.
    for (const auto& [ticket, fd] : waiting_) ::close(fd);
    waiting_.clear();
    if (wakeFd_ >= 0) ::close(wakeFd_);
}

void InstanceListener::Resume() {
    if (thread_.joinable() || checker_.ListeningSocket() < 0 || wakeFd_ < 0) return;
    thread_ = std::thread([this] { Listen(); });
}

std::vector<InstanceListener::TakenJob> InstanceListener::Stop() {
    if (thread_.joinable()) {
        const std::uint64_t one = 1;
        (void)!::write(wakeFd_, &one, sizeof one);
        thread_.join();
        std::uint64_t count = 0;
        (void)!::read(wakeFd_, &count, sizeof count);  // a later Resume listens again
    }
    const std::lock_guard<std::mutex> lock(mutex_);
    std::vector<TakenJob> left;
    left.swap(inbox_);
    return left;
}

int InstanceListener::DeliverPending() {
    std::vector<TakenJob> jobs;
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        jobs.swap(inbox_);
    }
    for (const TakenJob& job : jobs)
        if (handler_) handler_(job);
    return static_cast<int>(jobs.size());
}

void InstanceListener::JobEnded(std::uint64_t ticket, bool succeeded, const std::string& status) {
    const std::lock_guard<std::mutex> lock(mutex_);
    const auto it = waiting_.find(ticket);
    if (it == waiting_.end()) return;  // the sender went away; the job ran all the same
    SendJobOutcome(it->second, succeeded, status);
    ::close(it->second);
    waiting_.erase(it);
}

std::size_t InstanceListener::WaitingCount() {
    const std::lock_guard<std::mutex> lock(mutex_);
    return waiting_.size();
}

void InstanceListener::SendSignsOfLife() {
    const std::lock_guard<std::mutex> lock(mutex_);
    for (auto it = waiting_.begin(); it != waiting_.end();) {
        if (SendJobAlive(it->second)) {
            ++it;
            continue;
        }
        // The sender stopped waiting: its job runs all the same.
        ::close(it->second);
        it = waiting_.erase(it);
    }
}

void InstanceListener::Listen() {
    using Clock = std::chrono::steady_clock;
    Clock::time_point lastSign = Clock::now();
    for (;;) {
        bool anyWaiting = false;
        {
            const std::lock_guard<std::mutex> lock(mutex_);
            anyWaiting = !waiting_.empty();
        }
        int timeoutMs = -1;
        if (anyWaiting) {
            const auto since = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - lastSign).count();
            timeoutMs = static_cast<int>(std::max<long long>(0, kJobAliveIntervalMs - since));
        }
        pollfd fds[2] = {{checker_.ListeningSocket(), POLLIN, 0}, {wakeFd_, POLLIN, 0}};
        const int r = ::poll(fds, 2, timeoutMs);
        if (r < 0 && errno == EINTR) continue;
        if (r < 0 || fds[1].revents != 0) return;
        if ((fds[0].revents & (POLLERR | POLLNVAL)) != 0) return;
        if (Clock::now() - lastSign >= std::chrono::milliseconds(kJobAliveIntervalMs)) {
            SendSignsOfLife();
            lastSign = Clock::now();
        }
        if (r == 0) continue;
        // Every connection already waiting; bounded, so that the stop request is seen again soon.
        for (int i = 0; i < 64; ++i) {
            JobHandOver job;
            std::string error;
            int connection = -1;
            std::uint64_t spoolNumber = 0;
            // The job is in the spool, and its caller's status file says it is being processed,
            // before its sender is told that it was taken.
            const auto result = checker_.ReceiveJob(
                job, 2000, &error,
                [this, &spoolNumber](const JobHandOver& taken) {
                    if (spool_) {
                        std::string why;
                        spoolNumber = spool_->Add(taken, &why);
                        if (spoolNumber == 0) {
                            std::fprintf(stderr, "Rugolith: the job cannot be recorded: %s\n", why.c_str());
                            return false;
                        }
                    }
                    WriteCommandLineStatus(taken.workingFolder, kStatusProcessingIni);
                    return true;
                },
                &connection);
            if (result == CInstanceChecker::ReceiveResult::NothingPending) break;
            if (result == CInstanceChecker::ReceiveResult::Refused) {
                ++refused_;
                std::fprintf(stderr, "Rugolith: job command line refused: %s\n", error.c_str());
                continue;
            }
            {
                // The connection is known before the job can run and end.
                const std::lock_guard<std::mutex> lock(mutex_);
                const std::uint64_t ticket = connection >= 0 ? ++lastTicket_ : 0;
                if (ticket != 0) waiting_[ticket] = connection;
                inbox_.push_back({std::move(job), spoolNumber, ticket});
            }
            QMetaObject::invokeMethod(this, [this] { DeliverPending(); }, Qt::QueuedConnection);
        }
    }
}

} // namespace rg
