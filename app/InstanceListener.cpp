#include "app/InstanceListener.h"

#include <QMetaObject>
#include <cerrno>
#include <cstdio>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

namespace rg {

InstanceListener::InstanceListener(CInstanceChecker& checker, Handler handler, JobSpool* spool, QObject* parent)
    : QObject(parent), checker_(checker), handler_(std::move(handler)), spool_(spool) {
    wakeFd_ = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (checker_.ListeningSocket() >= 0 && wakeFd_ >= 0) thread_ = std::thread([this] { Listen(); });
}

InstanceListener::~InstanceListener() {
    Stop();
    if (wakeFd_ >= 0) ::close(wakeFd_);
}

std::vector<InstanceListener::TakenJob> InstanceListener::Stop() {
    if (thread_.joinable()) {
        const std::uint64_t one = 1;
        (void)!::write(wakeFd_, &one, sizeof one);
        thread_.join();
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

void InstanceListener::Listen() {
    for (;;) {
        pollfd fds[2] = {{checker_.ListeningSocket(), POLLIN, 0}, {wakeFd_, POLLIN, 0}};
        const int r = ::poll(fds, 2, -1);
        if (r < 0 && errno == EINTR) continue;
        if (r < 0 || fds[1].revents != 0) return;
        if ((fds[0].revents & (POLLERR | POLLNVAL)) != 0) return;
        // Every connection already waiting; bounded, so that the stop request is seen again soon.
        for (int i = 0; i < 64; ++i) {
            JobHandOver job;
            std::string error;
            // The job is in the spool and in the inbox before its sender is told that it was taken.
            const auto result = checker_.ReceiveJob(job, 2000, &error, [this](const JobHandOver& taken) {
                std::uint64_t number = 0;
                if (spool_) {
                    std::string why;
                    number = spool_->Add(taken, &why);
                    if (number == 0) {
                        std::fprintf(stderr, "Rugolith: the job cannot be recorded: %s\n", why.c_str());
                        return false;
                    }
                }
                const std::lock_guard<std::mutex> lock(mutex_);
                inbox_.push_back({taken, number});
                return true;
            });
            if (result == CInstanceChecker::ReceiveResult::NothingPending) break;
            if (result == CInstanceChecker::ReceiveResult::Refused) {
                ++refused_;
                std::fprintf(stderr, "Rugolith: job command line refused: %s\n", error.c_str());
                continue;
            }
            QMetaObject::invokeMethod(this, [this] { DeliverPending(); }, Qt::QueuedConnection);
        }
    }
}

} // namespace rg
