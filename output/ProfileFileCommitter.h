#pragma once
// Finishes the profile files of a job on one helper thread: the flush to the disk, the close and
// the rename of each file wait for the disk, and the job can compute its next pass meanwhile. A
// file can also be handed over before its bytes are made: the thread then formats it first, from
// buffers the job leaves unchanged until AwaitFormatted, while the job computes its parameters.
// Files are finished in the order they were handed over; a file that cannot be made or finished
// is reported, so that the job does not end as a success without it.
#include "platform/core/AtomicFileWriter.h"

#include <condition_variable>
#include <deque>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace rg {

class ProfileFileCommitter {
public:
    // Appends the bytes of a file to its open writer; false (and error) when it cannot.
    using Formatter = std::function<bool(AtomicFileWriter& writer, std::string* error)>;

    ProfileFileCommitter() = default;
    // Finishes what is still pending: no file appears after the job is over.
    ~ProfileFileCommitter() { Finish(); }
    ProfileFileCommitter(const ProfileFileCommitter&) = delete;
    ProfileFileCommitter& operator=(const ProfileFileCommitter&) = delete;

    // Takes a file whose bytes are all appended. A file that cannot be committed is removed, its
    // target left as it was, and its failure kept for TakeFailures. Committed right here when no
    // helper thread can be started.
    void Commit(AtomicFileWriter writer);
    // Takes a file to be made at target: the helper thread opens its writer, runs format and
    // commits it as above. What format reads must stay as it is until AwaitFormatted returns.
    void Format(std::filesystem::path target, Formatter format);
    // Returns when every file handed to Format has its bytes (their commits may be pending).
    void AwaitFormatted();
    // Returns when every file handed over is committed (or given up).
    void Finish();
    // "<file>: <reason>" for each file given up since the last call, in the order they failed.
    std::vector<std::string> TakeFailures();

private:
    struct Pending {
        AtomicFileWriter writer;
        std::filesystem::path target;  // with format: the file still to be made
        Formatter format;
    };
    void Hand(Pending pending);
    void CommitPending();
    // Makes (when asked) and commits one file taken from the queue; call without the lock held.
    void Finish(Pending& pending);
    void KeepFailure(std::string error);

    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable formatted_;
    std::deque<Pending> pending_;
    int unformatted_ = 0;  // files handed to Format whose bytes are not made yet
    std::vector<std::string> failures_;
    bool finishing_ = false;
    std::thread worker_;
};

} // namespace rg
