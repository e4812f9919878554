#pragma once
// The job instance's durable list of the jobs it has taken and not finished, so that a job whose
// caller was told "taken" survives the death of the instance: the next job instance runs what is
// left, in the order taken.
//
// One file per job, "<number>.job", in a private folder (mode 0700, ours, no link) beside the
// start-up lock. An entry is written through a temporary file, flushed and renamed (and the
// folder flushed) before the caller is answered, and removed once the job's status is written.
// The one instance that uses the folder holds an advisory lock on it, which the kernel drops
// when that instance dies, so two instances never run the same entries. Each entry counts the
// runs begun on it, so that a job that ends the program every time is given up after
// kMaxJobAttempts runs instead of being run again by every new instance, and records how the job
// ended before its final status is written, so that an instance that dies between that status and
// the entry's removal leaves a job that is never run again, and which status file its caller's
// start left, so that a job run after its caller has gone writes its status only there. Every rewrite of an entry keeps what
// it was recorded with (its caller's token among it). Only a job-mode start
// that becomes the job instance opens the spool: an interactive instance takes no jobs, so what
// is left waits for the next job-mode start.
#include "platform/core/HeldFile.h"
#include "platform/core/InstanceMessages.h"

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rg {

inline constexpr int kMaxJobAttempts = 3;
// The longest header line of an entry, its line end included.
inline constexpr std::size_t kMaxSpoolHeaderBytes = 320;
// The largest entry: a header line, the largest hand-over message and the end of the job.
inline constexpr std::size_t kMaxSpoolEntryBytes =
        kMaxSpoolHeaderBytes + kInstanceMessageHeaderBytes + kMaxInstanceMessageBytes + 2 * kMaxJobStatusBytes;

// How a job ended: what its caller is told (JobVerdict).
struct SpooledJobEnd {
    bool succeeded = false;
    std::string status;     // the final status, at most kMaxJobStatusBytes
    std::string cause = {};  // at most kMaxJobStatusBytes
    // The caller's status file as it stood when the end was recorded: the file the final status
    // replaces (none: there was none). Another start from the same folder gives it a new file, so
    // that an instance which finds the job ended completes the status only where this one stands.
    // statusFileSeen is false in entries that did not look (those of earlier versions).
    bool statusFileSeen = false;
    std::optional<FileIdentity> statusFile = {};
};

// The status file that a job's caller left in its folder, as the instance found it when the job's
// first run began (or, for a job that never began, when a later instance found it left): the file
// (none: none stood there), or taken: a later start from the same folder had begun its own status
// there by then. A job whose caller has gone writes its status only into that file.
struct CallerStatusFile {
    bool taken = false;
    std::optional<FileIdentity> file = {};
    bool operator==(const CallerStatusFile&) const = default;
};

struct SpooledJob {
    std::uint64_t number = 0;  // the order taken, from 1
    int attempts = 0;          // runs begun so far
    JobHandOver job;
    std::optional<SpooledJobEnd> ended = {};  // set once the job has ended: it never runs again
    std::optional<CallerStatusFile> callerStatus = {};  // not looked at yet (or an earlier version's entry)
};

// An entry's bytes: the line
// "RGS1 attempts=<n>[ caller=<taken|none|file>][ ended=<S|F> status=<length>[ replaces=<none|file>]] sum=<8 hex digits>",
// a file given as "<device>:<inode>:<size>:<mtime ns>", then the hand-over message and, for a job
// that ended, its status and cause. The sum (FNV-1a, 32 bits) covers the line before it and
// everything after the line.
std::string EncodeSpoolEntry(const SpooledJob& entry);
std::string EncodeSpoolEntry(const JobHandOver& job, int attempts, const std::optional<SpooledJobEnd>& ended = {});
// False unless the bytes are exactly one whole entry, with a sum that fits, an attempt count
// from 0 to 1000, a working folder that is empty or absolute and no NUL byte in the message.
// The entry's number is left as it was.
bool DecodeSpoolEntry(std::string_view bytes, SpooledJob& entry);
bool DecodeSpoolEntry(std::string_view bytes, JobHandOver& job, int& attempts);
// "<20 digits>.job"; 0 for any other name.
std::string SpoolEntryName(std::uint64_t number);
std::uint64_t SpoolEntryNumber(std::string_view name);

// The spool folder's entry of exactly this job, recorded to run or ended (read only, without
// taking the folder). A caller whose instance ended uses it to learn whether its job was kept or
// how it ended. A job given without a token matches on its folder and command line alone.
std::optional<SpooledJob> FindSpooledJob(const std::filesystem::path& folder, const JobHandOver& job);
// Whether it holds one; attempts gets the runs it has had.
bool SpoolHoldsJob(const std::filesystem::path& folder, const JobHandOver& job, int* attempts = nullptr);

// A job handed over with a token is recorded to run once its claim "<token>.claim" exists in the
// spool holding the entry's number: the instance makes it after writing the entry, before it
// answers "taken". A caller that gave up before "taken" makes the claim itself, empty. Claims are
// made only where no file has the name yet, so whoever makes it first decides, whenever either
// of them stops: a withdrawn job never runs, a recorded one always runs.
enum class HandOverClaim { Recorded, Withdrawn, Unknown };
// The caller's side: Withdrawn when its claim was made (or the spool folder is not there, so that
// nothing can be recorded), Recorded when the instance's claim was there first, Unknown when the
// folder cannot be written (error says why).
HandOverClaim WithdrawHandOver(const std::filesystem::path& folder, std::string_view token, std::string* error = nullptr);
// A claim is kept this long after its job has ended, for a caller that was stopped meanwhile;
// a withdrawn claim as long, for an instance that was.
inline constexpr int kClaimKeepSeconds = 3600;

class JobSpool {
public:
    JobSpool() = default;
    ~JobSpool();  // lets go of the folder
    JobSpool(const JobSpool&) = delete;
    JobSpool& operator=(const JobSpool&) = delete;

    // Creates or checks the folder and takes it for this process, waiting at most timeoutMs for
    // an instance that is ending to let go of it. False: the folder is not a private folder of
    // this user, or another live process holds it.
    bool Open(const std::filesystem::path& folder, int timeoutMs, std::string* error = nullptr);
    bool IsOpen() const { return folderFd_ >= 0; }
    const std::filesystem::path& Folder() const { return folder_; }

    // What earlier instances left, in the order taken (the ended ones among them, which only
    // their removal is left to); new entries are numbered after them.
    // Temporary files of killed writes are removed; an entry that is not a whole, valid entry
    // (a regular file of this user with one link) is never run: it is renamed to
    // "<name>.bad" and reported in problems.
    std::vector<SpooledJob> Recover(std::vector<std::string>* problems = nullptr);
    // Records a job taken; its number, 0 when it could not be recorded. A job with a token is
    // recorded only when its claim is made here (withdrawn set when its caller withdrew it first;
    // the entry then goes again). Any thread may call it.
    std::uint64_t Add(const JobHandOver& job, std::string* error = nullptr, bool* withdrawn = nullptr);
    // Writes the entry as given.
    bool Update(const SpooledJob& entry, std::string* error = nullptr);
    // A run of the job begins: its entry, as recorded, counts one run more (attempts gets the
    // count) and, unless it has one already, takes the caller's status file as given (callerStatus
    // gets the one it holds then).
    bool BeginRun(std::uint64_t number, int* attempts = nullptr, std::string* error = nullptr,
                  const std::optional<CallerStatusFile>& seen = {}, std::optional<CallerStatusFile>* callerStatus = nullptr);
    // The job has ended so (its final status is written next): its entry, as recorded, says so.
    bool RecordEnd(std::uint64_t number, const SpooledJobEnd& end, std::string* error = nullptr);
    // The job is finished: its entry goes.
    bool Remove(std::uint64_t number, std::string* error = nullptr);

private:
    bool Write(const SpooledJob& entry, std::string* error);
    bool Read(std::uint64_t number, SpooledJob& entry, std::string* error);
    HandOverClaim Claim(std::uint64_t number, const std::string& token, std::string* error);
    // Removes the claims of ended jobs and the withdrawn ones once they are older than
    // olderThanSeconds (withdrawn ones at any age when withdrawnAtAnyAge).
    void RemoveOldClaims(int olderThanSeconds, bool withdrawnAtAnyAge);
    void Close();

    std::filesystem::path folder_;
    int folderFd_ = -1;
    std::atomic<std::uint64_t> next_{1};
    std::atomic<long long> lastClaimSweep_{0};
};

} // namespace rg
