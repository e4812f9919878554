#include "app/InstanceListener.h"

#include <QMetaObject>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

namespace rg {

namespace {

// How long a sender has to send its whole message once connected.
constexpr int kMessageWaitMs = 2000;
// New connections taken per look, so that the stop request is seen again soon.
constexpr int kAcceptsPerLook = 64;

} // namespace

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
    if (listener_.joinable() || checker_.ListeningSocket() < 0 || wakeFd_ < 0) return;
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = false;
    }
    recorder_ = std::thread([this] { Record(); });
    listener_ = std::thread([this] { Listen(); });
}

std::vector<InstanceListener::TakenJob> InstanceListener::Stop() {
    if (listener_.joinable()) {
        const std::uint64_t one = 1;
        (void)!::write(wakeFd_, &one, sizeof one);
        listener_.join();
        std::uint64_t count = 0;
        (void)!::read(wakeFd_, &count, sizeof count);  // a later Resume listens again
    }
    if (recorder_.joinable()) {
        // Every whole message that came in is recorded or refused before the recorder ends.
        {
            const std::lock_guard<std::mutex> lock(mutex_);
            stopping_ = true;
        }
        arrived_.notify_all();
        recorder_.join();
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

void InstanceListener::JobEnded(std::uint64_t ticket, bool succeeded, const std::string& status,
                                const std::string& cause) {
    const std::lock_guard<std::mutex> lock(mutex_);
    const auto it = waiting_.find(ticket);
    if (it == waiting_.end()) return;  // the sender went away; the job ran all the same
    SendJobOutcome(it->second, succeeded, status, cause);
    ::close(it->second);
    waiting_.erase(it);
}

std::size_t InstanceListener::WaitingCount() {
    const std::lock_guard<std::mutex> lock(mutex_);
    return waiting_.size();
}

void InstanceListener::SendSignsOfLife() {
    const std::lock_guard<std::mutex> lock(mutex_);
    for (const auto& [ticket, fd] : waiting_) SendJobAlive(fd);
    // A sender that stopped waiting is found out by the recorder or JobEnded; its connection
    // stays open until then, so that its descriptor is never another's.
}

void InstanceListener::Arrived(JobHandOver job, int connection) {
    const std::lock_guard<std::mutex> lock(mutex_);
    Arrival arrival{std::move(job), connection, 0};
    if (!arrival.job.token.empty()) {
        // The sender learns at once that its message is in: it waits on the signs of life from
        // here, however long recording takes.
        arrival.ticket = ++lastTicket_;
        waiting_[arrival.ticket] = connection;
        SendJobAlive(connection);
    }
    arrivals_.push_back(std::move(arrival));
    arrived_.notify_one();
}

void InstanceListener::Refuse(const Arrival& arrival, const std::string& why) {
    ++refused_;
    std::fprintf(stderr, "Rugolith: job command line refused: %s\n", why.c_str());
    const std::lock_guard<std::mutex> lock(mutex_);
    if (arrival.ticket != 0) waiting_.erase(arrival.ticket);
    SendJobRefused(arrival.connection);
}

void InstanceListener::Record() {
    for (;;) {
        Arrival arrival;
        {
            std::unique_lock<std::mutex> lock(mutex_);
            arrived_.wait(lock, [this] { return stopping_ || !arrivals_.empty(); });
            if (arrivals_.empty()) return;
            arrival = std::move(arrivals_.front());
            arrivals_.pop_front();
        }
        RecordOne(std::move(arrival));
    }
}

void InstanceListener::RecordOne(Arrival arrival) {
    // An older sender that gave up has closed its socket: its job is not taken, so that its
    // "not handed over" stays true. A sender with a token withdraws its job in the spool instead.
    if (arrival.job.token.empty() && SenderHungUp(arrival.connection)) {
        Refuse(arrival, "the sender no longer waits");
        return;
    }
    std::uint64_t spoolNumber = 0;
    if (spool_) {
        std::string why;
        bool withdrawn = false;
        spoolNumber = spool_->Add(arrival.job, &why, &withdrawn);
        if (spoolNumber == 0) {
            Refuse(arrival, withdrawn ? why : "the job cannot be recorded: " + why);
            return;
        }
    }
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        if (arrival.ticket == 0) {
            arrival.ticket = ++lastTicket_;
            waiting_[arrival.ticket] = arrival.connection;
        }
        if (!SendJobTaken(arrival.connection)) {
            // The sender is gone: the job, recorded, runs all the same.
            waiting_.erase(arrival.ticket);
            ::close(arrival.connection);
            arrival.ticket = 0;
        }
        inbox_.push_back({std::move(arrival.job), spoolNumber, arrival.ticket});
    }
    QMetaObject::invokeMethod(this, [this] { DeliverPending(); }, Qt::QueuedConnection);
}

void InstanceListener::Listen() {
    using Clock = std::chrono::steady_clock;
    struct Incoming {
        int fd = -1;
        JobMessageReader reader;
        Clock::time_point deadline;
    };
    std::vector<Incoming> incoming;
    const auto msUntil = [](Clock::time_point when) {
        return std::max<long long>(0, std::chrono::ceil<std::chrono::milliseconds>(when - Clock::now()).count());
    };
    // Reads what a sender has sent; false once the connection is dealt with.
    const auto readMore = [this](Incoming& in, bool timedOut) {
        const JobMessageReader::State state = in.reader.Read(in.fd);
        if (state == JobMessageReader::State::Complete) {
            Arrived(std::move(in.reader.Job()), in.fd);
            return false;
        }
        if (state == JobMessageReader::State::Reading && !timedOut) return true;
        if (state == JobMessageReader::State::Closed || (state == JobMessageReader::State::Reading && !in.reader.Started())) {
            ::close(in.fd);  // a probe, or a connection that never said anything
            return false;
        }
        ++refused_;
        const char* why = state == JobMessageReader::State::Refused ? in.reader.Why() : "incomplete message";
        std::fprintf(stderr, "Rugolith: job command line refused: %s\n", why);
        SendJobRefused(in.fd);
        return false;
    };
    const std::chrono::milliseconds interval(JobAliveIntervalMs());
    Clock::time_point nextSign = Clock::now() + interval;
    for (;;) {
        bool anyWaiting = false;
        {
            const std::lock_guard<std::mutex> lock(mutex_);
            anyWaiting = !waiting_.empty();
        }
        long long timeoutMs = anyWaiting ? msUntil(nextSign) : -1;
        for (const Incoming& in : incoming) {
            const long long left = msUntil(in.deadline);
            timeoutMs = timeoutMs < 0 ? left : std::min(timeoutMs, left);
        }
        std::vector<pollfd> fds = {{checker_.ListeningSocket(), POLLIN, 0}, {wakeFd_, POLLIN, 0}};
        for (const Incoming& in : incoming) fds.push_back({in.fd, POLLIN, 0});
        const int r = ::poll(fds.data(), fds.size(), static_cast<int>(timeoutMs));
        if (r < 0 && errno == EINTR) continue;
        if (r < 0 || fds[1].revents != 0 || (fds[0].revents & (POLLERR | POLLNVAL)) != 0) break;
        const Clock::time_point now = Clock::now();
        if (now >= nextSign) {
            SendSignsOfLife();
            nextSign = now + interval;
        }
        std::vector<Incoming> still;
        for (std::size_t i = 0; i < incoming.size(); ++i) {
            Incoming& in = incoming[i];
            const bool timedOut = now >= in.deadline;
            if ((fds[2 + i].revents == 0 && !timedOut) || readMore(in, timedOut)) still.push_back(std::move(in));
        }
        incoming.swap(still);
        if ((fds[0].revents & POLLIN) == 0) continue;
        for (int i = 0; i < kAcceptsPerLook; ++i) {
            bool refused = false;
            std::string error;
            const int fd = checker_.AcceptConnection(refused, &error);
            if (fd < 0 && !refused) break;
            if (fd < 0) {
                ++refused_;
                std::fprintf(stderr, "Rugolith: job command line refused: %s\n", error.c_str());
                continue;
            }
            Incoming in{fd, {}, Clock::now() + std::chrono::milliseconds(kMessageWaitMs)};
            if (readMore(in, false)) incoming.push_back(std::move(in));
        }
    }
    // Not recorded, not answered: their senders learn that the instance went away.
    for (const Incoming& in : incoming) ::close(in.fd);
}

} // namespace rg
