#pragma once
// Finishes the profile files of a job on a helper thread: the flush to the disk, the close and
// the rename of each file wait for the disk, and the job can compute its next pass meanwhile. A
// file can also be handed over before its bytes are made: where a processor is free for it, a
// second helper thread then makes them, from buffers the job leaves unchanged until
// AwaitFormatted, while the job computes its parameters and the first thread finishes the files
// made before (on one processor they are made at the hand-over). Files are finished in the
// order they were handed over; a file that cannot be made or finished is reported, so that the
// job does not end as a success without it. A file whose bytes the second thread could not make
// for want of memory is made again in turn, by the job's thread in AwaitFormatted; one that the
// job's thread cannot make for want of memory either is reported, and MemoryRanShort says so.
#include "analysis/numeric/AsideThread.h"
#include "platform/core/AtomicFileWriter.h"
#include "platform/core/OwnedDescriptor.h"

#include <fcntl.h>

#include <condition_variable>
#include <deque>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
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
    // Takes a file to be made at target: its writer is opened and format run on the formatting
    // thread, and the file committed as above. What format reads must stay as it is until
    // AwaitFormatted returns. Made right here on one processor or when no helper thread can be
    // started. With a folder descriptor the file is made in that folder (which the committer
    // holds until then), target naming it in messages.
    void Format(std::filesystem::path target, Formatter format, int folderFd = AT_FDCWD);
    // Returns when every file handed to Format has its bytes (their commits may be pending).
    void AwaitFormatted();
    // Returns when every file handed over is committed (or given up).
    void Finish();
    // "<file>: <reason>" for each file given up since the last call, in the order they failed.
    std::vector<std::string> TakeFailures();
    // Whether a file was given up because its bytes could not have the memory they need.
    bool MemoryRanShort();

private:
    struct Pending {
        AtomicFileWriter writer;
        std::filesystem::path target;  // with format: the file to be made
        Formatter format;
        OwnedDescriptor folder;        // with format: the folder it is made in (none: by its path)
        bool ready = true;   // its bytes are made (or it is given up)
        bool failed = false; // it could not be made: nothing to commit
        bool inTurn = false; // short of memory on the formatting thread: the job's thread makes it
    };
    // Starts the threads when they do not run (the formatting one only where a processor is free
    // for it); false when they cannot be had.
    bool StartThreads();
    void CommitLoop();
    void FormatLoop();
    // Opens and formats one file; call without the lock held. aside: on the formatting thread,
    // where a shortage of memory leaves the file to the job's thread (false returned).
    bool Make(Pending& pending, bool aside);
    // Commits one file taken from the queue; call without the lock held.
    void CommitOne(Pending& pending);
    void KeepFailure(std::string error, bool memory = false) noexcept;
    // Without helper threads: makes and commits what is queued, in order.
    void FinishHere();

    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<Pending> pending_;  // in the order handed over; only the front is ever removed
    int unformatted_ = 0;          // files handed to Format whose bytes are not made yet
    std::vector<std::string> failures_;
    bool memoryRanShort_ = false;
    int lostFailures_ = 0;         // failures whose words could not be kept
    bool formatting_ = false;      // the formatting thread runs
    bool finishing_ = false;
    AsideThread committer_, formatter_;
};

} // namespace rg
