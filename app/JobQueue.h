#pragma once
// Job command lines waiting for the document. A job never runs inside the call that brings it
// (a hand-over, the start-up's own command line) nor inside another job that pumps events: it is
// queued and run from the event loop, one at a time, while the document is not busy, in the
// order the lines arrived. The running job holds the document's busy flag.
//
// A job recorded in the job spool carries its entry's number: the entry counts the run before
// the job begins, records how the job ended before its final status is written, and goes once
// that status is written, so that the jobs of an instance that dies are run by the next one, and
// none that ended is run again. The entry records, too, which status file the job's caller left:
// a job kept for a caller that has gone writes its status only there (JobStatusFile).
#include "output/JobDriver.h"
#include "platform/core/JobSpool.h"

#include <QObject>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace rg {

class CRugolithDoc;

// The status a job's caller finds when the job was given up after kMaxJobAttempts runs.
inline constexpr const char* kStatusJobGivenUp = "ERROR: Job not run again: the program ended during each of its runs";

class JobQueue : public QObject {
    Q_OBJECT
public:
    // Runs one job: the command line and the folder its caller worked in (empty: the current
    // one); true when the job succeeded (its results were written). It may tell the verdict as
    // soon as the job's status is final, before it returns; a job that does not is judged by
    // what it returns. It may tell it, too, just before it writes its final status (ending). The
    // status goes to the caller's status file as statusFile allows (null: a job not in the spool).
    using Processor = std::function<bool(CRugolithDoc&, const std::string&, const std::filesystem::path&,
                                         const JobVerdictHandler& verdict, const JobVerdictHandler& ending,
                                         const JobStatusFile* statusFile)>;
    using LineProcessor = std::function<void(CRugolithDoc&, const std::string&)>;

    JobQueue(CRugolithDoc& doc, Processor processor, QObject* parent = nullptr);
    // A processor that takes the line alone and whose jobs count as succeeded.
    JobQueue(CRugolithDoc& doc, LineProcessor processor, QObject* parent = nullptr);
    static Processor FromLineProcessor(LineProcessor processor);

    // Queues the line and schedules a run from the event loop; the job's number (from 1).
    // spoolNumber: the job's entry in the spool (0: none).
    std::uint64_t Enqueue(std::string commandLine, std::filesystem::path workingFolder = {},
                          std::uint64_t spoolNumber = 0);
    // Queues, in the order taken, what an earlier instance left in the spool. Their callers have
    // gone: each writes its status only into the status file its caller left, as its entry
    // records it (one that never began: as found now, or, in ownFolder, where the starting
    // instance's own job has begun its status, none). A job whose runs
    // ended the program kMaxJobAttempts times is not run again: its entry goes and its caller's
    // status file says why. A job that had ended is not run again either: its entry goes, and its
    // caller's status file is given its final status where it still says the job is being
    // processed, unless that folder is ownFolder (the starting instance's own job has marked it).
    // The number queued.
    int EnqueueLeftovers(const std::vector<SpooledJob>& left, const std::filesystem::path& ownFolder = {});
    // The spool of the queued jobs' entries (null: none); it must outlive the queue's use of it.
    void SetSpool(JobSpool* spool) { spool_ = spool; }
    bool IsRunning() const { return running_; }
    std::size_t Pending() const { return pending_.size(); }
    bool IsIdle() const { return !running_ && pending_.empty(); }

    // Appends "begin <pid> <line>" and "end <pid>" lines per job to this file (diagnostics of
    // unattended installations; empty: none). Only a file of this program's user with one name is
    // appended to; the standard error says once why the trace is not written.
    void SetTracePath(std::string path) { tracePath_ = std::move(path); }
    // Called whenever the queue has run dry after a job.
    void SetIdleHandler(std::function<void()> handler) { idleHandler_ = std::move(handler); }
    // Called once for each job with its number and verdict, as soon as the verdict is known (its
    // spool entry goes right after): its caller need not wait for what the job does for the views.
    using FinishedHandler = std::function<void(std::uint64_t, const JobVerdict&)>;
    void SetFinishedHandler(FinishedHandler handler) { finishedHandler_ = std::move(handler); }

    // How long to wait before looking again while the document is busy with something else.
    static constexpr int kBusyRetryMs = 50;

private:
    struct Job {
        std::uint64_t id = 0;
        std::string commandLine;
        std::filesystem::path workingFolder;
        std::uint64_t spoolNumber = 0;
        std::optional<CallerStatusFile> leftStatus = {};  // for a kept job, as recorded
    };
    void ScheduleRun(int delayMs);
    void RunPending();
    void Trace(const std::string& line) const;
    // The status file the job may write (nullopt: a job not in the spool, any).
    std::optional<JobStatusFile> RecordRunBegins(const Job& job) const;
    void RecordRunEnds(const Job& job, const JobVerdict& verdict) const;
    void RecordRunEnded(const Job& job) const;

    CRugolithDoc& doc_;
    Processor processor_;
    JobSpool* spool_ = nullptr;
    std::deque<Job> pending_;
    std::uint64_t lastId_ = 0;
    bool running_ = false;
    bool scheduled_ = false;
    std::string tracePath_;
    mutable bool traceFailureTold_ = false;
    std::function<void()> idleHandler_;
    FinishedHandler finishedHandler_;
};

} // namespace rg
