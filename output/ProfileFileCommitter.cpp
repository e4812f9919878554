#include "output/ProfileFileCommitter.h"

#include "platform/core/FileIO.h"
#include "platform/core/Processors.h"

#include <system_error>
#include <utility>

namespace rg {

void ProfileFileCommitter::Commit(AtomicFileWriter writer) {
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        pending_.push_back({std::move(writer), {}, {}, {}, true, false});
    }
    changed_.notify_all();
    // No thread to be had: the caller waits for the disk as it would without a committer.
    if (!StartThreads()) FinishHere();
}

void ProfileFileCommitter::Format(std::filesystem::path target, Formatter format, int folderFd) {
    OwnedDescriptor folder(folderFd == AT_FDCWD ? -1 : ::fcntl(folderFd, F_DUPFD_CLOEXEC, 0));
    if (folderFd != AT_FDCWD && !folder.IsOpen()) {
        // Never by its path instead: that could be another folder by now.
        std::string error;
        SetErrnoError(&error, target.string());
        KeepFailure(std::move(error));
        return;
    }
    const bool threads = StartThreads();
    Pending pending{AtomicFileWriter(), std::move(target), std::move(format), std::move(folder), false, false};
    const bool aside = threads && formatter_.joinable();
    // Without a processor to spare the bytes are made here; the disk is still waited for aside.
    if (!aside) {
        Make(pending);
        pending.ready = true;
    }
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        pending_.push_back(std::move(pending));
        if (aside) ++unformatted_;
    }
    changed_.notify_all();
    if (!threads) FinishHere();
}

bool ProfileFileCommitter::StartThreads() {
    if (committer_.joinable()) return true;
    try {
        // Making a file's bytes is work for a processor, and is done beside the job only where
        // one is free for it; a flush only waits for the disk, and always waits aside.
        if (UsableProcessors() > 1) formatter_ = std::thread(&ProfileFileCommitter::FormatLoop, this);
        committer_ = std::thread(&ProfileFileCommitter::CommitLoop, this);
        return true;
    } catch (const std::system_error&) {
        Finish();  // ends the one that started, and finishes what is queued
        return false;
    }
}

void ProfileFileCommitter::AwaitFormatted() {
    std::unique_lock<std::mutex> lock(mutex_);
    changed_.wait(lock, [this] { return unformatted_ == 0; });
}

void ProfileFileCommitter::Finish() {
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        finishing_ = true;
    }
    changed_.notify_all();
    if (formatter_.joinable()) formatter_.join();
    if (committer_.joinable()) committer_.join();
    finishing_ = false;
    FinishHere();  // only without the threads can files be left
}

void ProfileFileCommitter::FinishHere() {
    // The threads have ended or never ran: nothing else touches the queue meanwhile.
    while (!pending_.empty()) {
        Pending& front = pending_.front();
        if (!front.ready) {
            Make(front);
            --unformatted_;
        }
        CommitOne(front);
        pending_.pop_front();
    }
    changed_.notify_all();
}

std::vector<std::string> ProfileFileCommitter::TakeFailures() {
    const std::lock_guard<std::mutex> lock(mutex_);
    return std::exchange(failures_, {});
}

void ProfileFileCommitter::KeepFailure(std::string error) {
    const std::lock_guard<std::mutex> lock(mutex_);
    failures_.push_back(std::move(error));
}

void ProfileFileCommitter::Make(Pending& pending) {
    std::string error;
    const int folder = pending.folder.IsOpen() ? pending.folder.Get() : AT_FDCWD;
    if (pending.writer.OpenIn(folder, pending.target, &error) && pending.format(pending.writer, &error)) return;
    pending.writer.Abandon();
    pending.failed = true;
    KeepFailure(std::move(error));
}

void ProfileFileCommitter::CommitOne(Pending& pending) {
    if (pending.failed) return;
    std::string error;
    if (!pending.writer.Commit(&error)) KeepFailure(std::move(error));
}

void ProfileFileCommitter::FormatLoop() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        Pending* next = nullptr;
        changed_.wait(lock, [&] {
            for (Pending& p : pending_)
                if (!p.ready) {
                    next = &p;
                    return true;
                }
            return finishing_;
        });
        if (next == nullptr) return;
        // The committer takes only files that are ready: this one stays where it is meanwhile.
        lock.unlock();
        Make(*next);
        lock.lock();
        next->ready = true;
        --unformatted_;
        changed_.notify_all();
    }
}

void ProfileFileCommitter::CommitLoop() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        changed_.wait(lock, [this] { return pending_.empty() ? finishing_ : pending_.front().ready; });
        if (pending_.empty()) return;
        Pending pending = std::move(pending_.front());
        pending_.pop_front();
        lock.unlock();
        CommitOne(pending);
        lock.lock();
    }
}

} // namespace rg
