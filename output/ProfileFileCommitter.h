#pragma once
// Finishes the profile files of a job on one helper thread: the flush to the disk, the close and
// the rename of each file wait for the disk, and the job can compute its next pass meanwhile.
// Files are finished in the order they were handed over.
#include "platform/core/AtomicFileWriter.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

namespace rg {

class ProfileFileCommitter {
public:
    ProfileFileCommitter() = default;
    // Finishes what is still pending: no file appears after the job is over.
    ~ProfileFileCommitter() { Finish(); }
    ProfileFileCommitter(const ProfileFileCommitter&) = delete;
    ProfileFileCommitter& operator=(const ProfileFileCommitter&) = delete;

    // Takes a file whose bytes are all appended. A file that cannot be committed is removed and
    // its target left as it was. Committed right here when no helper thread can be started.
    void Commit(AtomicFileWriter writer);
    // Returns when every file handed over is committed (or given up).
    void Finish();

private:
    void CommitPending();

    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<AtomicFileWriter> pending_;
    bool finishing_ = false;
    std::thread worker_;
};

} // namespace rg
