#pragma once
// Finishes the profile files of a job on one helper thread: the flush to the disk, the close and
// the rename of each file wait for the disk, and the job can compute its next pass meanwhile.
// Files are finished in the order they were handed over; a file that cannot be finished is
// reported, so that the job does not end as a success without it.
#include "platform/core/AtomicFileWriter.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace rg {

class ProfileFileCommitter {
public:
    ProfileFileCommitter() = default;
    // Finishes what is still pending: no file appears after the job is over.
    ~ProfileFileCommitter() { Finish(); }
    ProfileFileCommitter(const ProfileFileCommitter&) = delete;
    ProfileFileCommitter& operator=(const ProfileFileCommitter&) = delete;

    // Takes a file whose bytes are all appended. A file that cannot be committed is removed, its
    // target left as it was, and its failure kept for TakeFailures. Committed right here when no
    // helper thread can be started.
    void Commit(AtomicFileWriter writer);
    // Returns when every file handed over is committed (or given up).
    void Finish();
    // "<file>: <reason>" for each file given up since the last call, in the order they failed.
    std::vector<std::string> TakeFailures();

private:
    void CommitPending();
    // Commits one file taken from the queue; call without the lock held.
    void CommitOne(AtomicFileWriter& writer);

    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<AtomicFileWriter> pending_;
    std::vector<std::string> failures_;
    bool finishing_ = false;
    std::thread worker_;
};

} // namespace rg
