#include "output/ProfileFileCommitter.h"

#include <system_error>
#include <utility>

namespace rg {

void ProfileFileCommitter::Commit(AtomicFileWriter writer) {
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        pending_.push_back(std::move(writer));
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
    // Only without a worker can files be left; commit them here.
    while (!pending_.empty()) {
        AtomicFileWriter writer = std::move(pending_.front());
        pending_.pop_front();
        CommitOne(writer);
    }
}

std::vector<std::string> ProfileFileCommitter::TakeFailures() {
    const std::lock_guard<std::mutex> lock(mutex_);
    return std::exchange(failures_, {});
}

void ProfileFileCommitter::CommitOne(AtomicFileWriter& writer) {
    std::string error;
    if (writer.Commit(&error)) return;
    const std::lock_guard<std::mutex> lock(mutex_);
    failures_.push_back(std::move(error));
}

void ProfileFileCommitter::CommitPending() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return finishing_ || !pending_.empty(); });
        if (pending_.empty()) return;
        AtomicFileWriter writer = std::move(pending_.front());
        pending_.pop_front();
        lock.unlock();
        CommitOne(writer);
        lock.lock();
    }
}

} // namespace rg
