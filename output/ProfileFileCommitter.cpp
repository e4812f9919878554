#include "output/ProfileFileCommitter.h"

#include <system_error>
#include <utility>

namespace rg {

void ProfileFileCommitter::Commit(AtomicFileWriter writer) { Hand({std::move(writer), {}, {}}); }

void ProfileFileCommitter::Format(std::filesystem::path target, Formatter format) {
    Hand({AtomicFileWriter(), std::move(target), std::move(format)});
}

void ProfileFileCommitter::Hand(Pending pending) {
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        if (pending.format) ++unformatted_;
        pending_.push_back(std::move(pending));
    }
    if (worker_.joinable()) {
        wake_.notify_one();
        return;
    }
    try {
        worker_ = std::thread([this] { CommitPending(); });
    } catch (const std::system_error&) {
        // No thread to be had: the caller waits for the disk as it would without a committer.
        Finish();
    }
}

void ProfileFileCommitter::AwaitFormatted() {
    std::unique_lock<std::mutex> lock(mutex_);
    formatted_.wait(lock, [this] { return unformatted_ == 0; });
}

void ProfileFileCommitter::Finish() {
    if (worker_.joinable()) {
        {
            const std::lock_guard<std::mutex> lock(mutex_);
            finishing_ = true;
        }
        wake_.notify_one();
        worker_.join();
        finishing_ = false;
    }
    // Only without a worker can files be left; finish them here.
    while (!pending_.empty()) {
        Pending pending = std::move(pending_.front());
        pending_.pop_front();
        Finish(pending);
    }
}

std::vector<std::string> ProfileFileCommitter::TakeFailures() {
    const std::lock_guard<std::mutex> lock(mutex_);
    return std::exchange(failures_, {});
}

void ProfileFileCommitter::KeepFailure(std::string error) {
    const std::lock_guard<std::mutex> lock(mutex_);
    failures_.push_back(std::move(error));
}

void ProfileFileCommitter::Finish(Pending& pending) {
    std::string error;
    bool made = true;
    if (pending.format) {
        made = pending.writer.Open(pending.target, &error) && pending.format(pending.writer, &error);
        if (!made) pending.writer.Abandon();
        {
            const std::lock_guard<std::mutex> lock(mutex_);
            --unformatted_;
        }
        formatted_.notify_all();
    }
    if (made && pending.writer.Commit(&error)) return;
    KeepFailure(std::move(error));
}

void ProfileFileCommitter::CommitPending() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return finishing_ || !pending_.empty(); });
        if (pending_.empty()) return;
        Pending pending = std::move(pending_.front());
        pending_.pop_front();
        lock.unlock();
        Finish(pending);
        lock.lock();
    }
}

} // namespace rg
