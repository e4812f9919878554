#include "app/InstanceListener.h"

#include <QMetaObject>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <exception>
#include <new>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

namespace rg {

namespace {

// How long a sender has to send its whole message once connected.
constexpr int kMessageWaitMs = 2000;
// New connections taken per look, so that the stop request is seen again soon.
constexpr int kAcceptsPerLook = 64;
// How long the listener waits for the stop request before it looks again after a failure.
constexpr int kRetryAfterFailureMs = 100;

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

bool InstanceListener::Resume() {
    if (listener_.Running()) return true;
    if (checker_.ListeningSocket() < 0 || wakeFd_ < 0) return false;
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = false;
    }
    if (!recorder_.Start([this] { Record(); })) return false;
    if (listener_.Start([this] { Listen(); })) return true;
    EndRecorder();
    return false;
}

void InstanceListener::EndRecorder() {
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    arrived_.notify_all();
    const AsideEnd end = recorder_.Join();
    if (!end.Done()) std::fprintf(stderr, "Rugolith: the job recorder ended: %s\n", end.What().c_str());
}

std::vector<InstanceListener::TakenJob> InstanceListener::Stop() {
    if (listener_.Running()) {
        const std::uint64_t one = 1;
        (void)!::write(wakeFd_, &one, sizeof one);
        const AsideEnd end = listener_.Join();
        if (!end.Done()) std::fprintf(stderr, "Rugolith: the job listener ended: %s\n", end.What().c_str());
        std::uint64_t count = 0;
        (void)!::read(wakeFd_, &count, sizeof count);  // a later Resume listens again
    }
    // Every whole message that came in is recorded or refused before the recorder ends.
    if (recorder_.Running()) EndRecorder();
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
    // What throws here (short of memory) leaves neither queue holding the arrival: its caller
    // refuses the connection.
    const bool answered = !job.token.empty();
    arrivals_.push_back(Arrival{std::move(job), connection, 0});
    if (answered) {
        // The sender learns at once that its message is in: it waits on the signs of life from
        // here, however long recording takes.
        const std::uint64_t ticket = lastTicket_ + 1;
        try {
            waiting_[ticket] = connection;
        } catch (...) {
            arrivals_.pop_back();
            throw;
        }
        lastTicket_ = ticket;
        arrivals_.back().ticket = ticket;
        SendJobAlive(connection);
    }
    arrived_.notify_one();
}

void InstanceListener::Refuse(const Arrival& arrival, const char* why) {
    ++refused_;
    std::fprintf(stderr, "Rugolith: job command line refused: %s\n", why);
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
        try {
            RecordOne(arrival);
        } catch (const std::exception& e) {
            // Nothing of it was taken: its sender is told so, and the next one is recorded.
            Refuse(arrival, dynamic_cast<const std::bad_alloc*>(&e) ? "there is not enough memory to record the job"
                                                                    : e.what());
        }
    }
}

void InstanceListener::RecordOne(Arrival& arrival) {
    // An older sender that gave up has closed its socket: its job is not taken, so that its
    // "not handed over" stays true. A sender with a token withdraws its job in the spool instead.
    if (arrival.job.token.empty() && SenderHungUp(arrival.connection)) {
        Refuse(arrival, "the sender no longer waits");
        return;
    }
    {
        // Room in the inbox first: once the spool holds the job, taking it cannot fail.
        const std::lock_guard<std::mutex> lock(mutex_);
        inbox_.reserve(inbox_.size() + 1);
    }
    std::uint64_t spoolNumber = 0;
    if (spool_) {
        std::string why;
        bool withdrawn = false;
        spoolNumber = spool_->Add(arrival.job, &why, &withdrawn);
        if (spoolNumber == 0) {
            Refuse(arrival, (withdrawn ? why : "the job cannot be recorded: " + why).c_str());
            return;
        }
    }
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        if (arrival.ticket == 0) {
            try {
                waiting_[lastTicket_ + 1] = arrival.connection;
                arrival.ticket = ++lastTicket_;
            } catch (const std::bad_alloc&) {
                // No room to keep its sender waiting: it is told "taken" and no more.
            }
        }
        if (!SendJobTaken(arrival.connection) || arrival.ticket == 0) {
            // The sender is gone (or not kept): the job, recorded, runs all the same.
            if (arrival.ticket != 0) waiting_.erase(arrival.ticket);
            ::close(arrival.connection);
            arrival.ticket = 0;
        }
        inbox_.push_back({std::move(arrival.job), spoolNumber, arrival.ticket});
    }
    try {
        QMetaObject::invokeMethod(this, [this] { DeliverPending(); }, Qt::QueuedConnection);
    } catch (const std::bad_alloc&) {
        // The job waits in the inbox for the next delivery (the next job's, or Stop's).
    }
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
    const auto readOn = [this](Incoming& in, bool timedOut) {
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
    // A message that cannot be read (short of memory) is refused; the others go on.
    const auto readMore = [this, &readOn](Incoming& in, bool timedOut) {
        try {
            return readOn(in, timedOut);
        } catch (const std::exception& e) {
            ++refused_;
            std::fprintf(stderr, "Rugolith: job command line refused: %s\n",
                         dynamic_cast<const std::bad_alloc*>(&e) ? "there is not enough memory to read it" : e.what());
            SendJobRefused(in.fd);
            return false;
        }
    };
    const std::chrono::milliseconds interval(JobAliveIntervalMs());
    Clock::time_point nextSign = Clock::now() + interval;
    for (;;) try {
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
        still.reserve(incoming.size());  // nothing read may be lost to a failed allocation below
        for (std::size_t i = 0; i < incoming.size(); ++i) {
            Incoming& in = incoming[i];
            const bool timedOut = now >= in.deadline;
            if ((fds[2 + i].revents == 0 && !timedOut) || readMore(in, timedOut)) still.push_back(std::move(in));
        }
        incoming.swap(still);
        if ((fds[0].revents & POLLIN) == 0) continue;
        incoming.reserve(incoming.size() + kAcceptsPerLook);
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
    } catch (const std::exception& e) {
        // No room to look at the connections (short of memory): the senders in the middle of
        // their messages are refused, and the listener looks again a little later, or stops.
        std::fprintf(stderr, "Rugolith: the job listener could not go on: %s\n",
                     dynamic_cast<const std::bad_alloc*>(&e) ? "there is not enough memory" : e.what());
        for (const Incoming& in : incoming) SendJobRefused(in.fd);
        incoming.clear();
        pollfd wake{wakeFd_, POLLIN, 0};
        if (::poll(&wake, 1, kRetryAfterFailureMs) != 0) break;
    }
    // Not recorded, not answered: their senders learn that the instance went away.
    for (const Incoming& in : incoming) ::close(in.fd);
}

} // namespace rg
