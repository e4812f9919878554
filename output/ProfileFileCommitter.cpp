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
    bool aside = false;
    if (threads) {
        const std::lock_guard<std::mutex> lock(mutex_);
        aside = formatting_;
    }
    // Without a processor to spare the bytes are made here; the disk is still waited for aside.
    if (!aside) {
        Make(pending, false);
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
    if (committer_.Running()) return true;
    // Making a file's bytes is work for a processor, and is done beside the job only where one is
    // free for it; a flush only waits for the disk, and always waits aside. Where the formatting
    // thread cannot be had, or once it has ended, the job's thread makes the bytes.
    if (UsableProcessors() > 1) {
        {
            const std::lock_guard<std::mutex> lock(mutex_);
            formatting_ = true;
        }
        if (!formatter_.Start([this] { FormatLoop(); })) formatting_ = false;
    }
    if (committer_.Start([this] { CommitLoop(); })) return true;
    Finish();  // ends the one that started, and finishes what is queued
    return false;
}

void ProfileFileCommitter::AwaitFormatted() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        // A file the formatting thread left to this one (or any, once that thread has ended).
        Pending* next = nullptr;
        changed_.wait(lock, [&] {
            for (Pending& p : pending_)
                if (!p.ready && (p.inTurn || !formatting_)) {
                    next = &p;
                    return true;
                }
            return unformatted_ == 0;
        });
        if (next == nullptr) return;
        next->inTurn = true;  // this thread's now
        lock.unlock();
        Make(*next, false);
        lock.lock();
        next->ready = true;
        --unformatted_;
        changed_.notify_all();
    }
}

void ProfileFileCommitter::Finish() {
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        finishing_ = true;
    }
    changed_.notify_all();
    formatter_.Join();
    AwaitFormatted();  // what the formatting thread left is made here, before its commit is awaited
    committer_.Join();
    finishing_ = false;
    FinishHere();  // only without the threads can files be left
}

void ProfileFileCommitter::FinishHere() {
    // The threads have ended or never ran: nothing else touches the queue meanwhile.
    while (!pending_.empty()) {
        Pending& front = pending_.front();
        if (!front.ready) {
            Make(front, false);
            --unformatted_;
        }
        CommitOne(front);
        pending_.pop_front();
    }
    changed_.notify_all();
}

std::vector<std::string> ProfileFileCommitter::TakeFailures() {
    const std::lock_guard<std::mutex> lock(mutex_);
    std::vector<std::string> failures = std::exchange(failures_, {});
    // Failures whose words could not be kept are failures all the same.
    for (; lostFailures_ > 0; --lostFailures_) failures.emplace_back("a profile file: there is not enough memory to write it.");
    return failures;
}

bool ProfileFileCommitter::MemoryRanShort() {
    const std::lock_guard<std::mutex> lock(mutex_);
    return memoryRanShort_;
}

void ProfileFileCommitter::KeepFailure(std::string error, bool memory) noexcept {
    const std::lock_guard<std::mutex> lock(mutex_);
    try {
        failures_.push_back(std::move(error));
    } catch (const std::bad_alloc&) {
        ++lostFailures_;
        memory = true;
    }
    memoryRanShort_ = memoryRanShort_ || memory;
}

bool ProfileFileCommitter::Make(Pending& pending, bool aside) {
    std::string error;
    bool made = false;
    const int folder = pending.folder.IsOpen() ? pending.folder.Get() : AT_FDCWD;
    const AsideEnd end = RunCaught([&] {
        made = pending.writer.OpenIn(folder, pending.target, &error) && pending.format(pending.writer, &error);
    });
    if (end.Done() && made) return true;
    pending.writer.Abandon();
    if (end.ShortOfMemory() && aside) return false;  // made again in turn by the job's thread
    pending.failed = true;
    bool memory = end.ShortOfMemory();
    try {
        if (memory) error = pending.target.string() + ": there is not enough memory to write it.";
        else if (!end.Done()) error = pending.target.string() + ": " + end.What();
    } catch (const std::bad_alloc&) {
        error.clear();
        memory = true;
    }
    KeepFailure(std::move(error), memory);
    return true;
}

void ProfileFileCommitter::CommitOne(Pending& pending) {
    if (pending.failed) return;
    std::string error;
    if (!pending.writer.Commit(&error)) KeepFailure(std::move(error));
}

void ProfileFileCommitter::FormatLoop() {
    std::unique_lock<std::mutex> lock(mutex_);
    // However the loop ends, the files left unmade are the job's thread's to make.
    struct Ended {
        ProfileFileCommitter& committer;
        std::unique_lock<std::mutex>& lock;
        ~Ended() {
            if (!lock.owns_lock()) lock.lock();
            committer.formatting_ = false;
            committer.changed_.notify_all();
        }
    } ended{*this, lock};
    for (;;) {
        Pending* next = nullptr;
        changed_.wait(lock, [&] {
            for (Pending& p : pending_)
                if (!p.ready && !p.inTurn) {
                    next = &p;
                    return true;
                }
            return finishing_;
        });
        if (next == nullptr) return;
        // The committer takes only files that are ready: this one stays where it is meanwhile.
        lock.unlock();
        const bool settled = Make(*next, true);
        lock.lock();
        if (settled) {
            next->ready = true;
            --unformatted_;
        } else {
            next->inTurn = true;
        }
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
