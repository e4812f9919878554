#include "app/JobQueue.h"

#include "analysis/document/RugolithDoc.h"
#include "output/JobDriver.h"
#include "output/JobFiles.h"
#include "platform/core/FileIO.h"

#include <QTimer>
#include <cstdio>
#include <unistd.h>

namespace rg {

JobQueue::JobQueue(CRugolithDoc& doc, Processor processor, QObject* parent)
    : QObject(parent), doc_(doc), processor_(std::move(processor)) {}

JobQueue::JobQueue(CRugolithDoc& doc, LineProcessor processor, QObject* parent)
    : JobQueue(doc, FromLineProcessor(std::move(processor)), parent) {}

JobQueue::Processor JobQueue::FromLineProcessor(LineProcessor processor) {
    return [line = std::move(processor)](CRugolithDoc& d, const std::string& text, const std::filesystem::path&,
                                         const JobVerdictHandler&, const JobVerdictHandler&, const JobStatusFile*) {
        if (line) line(d, text);
        return true;
    };
}

std::uint64_t JobQueue::Enqueue(std::string commandLine, std::filesystem::path workingFolder,
                                std::uint64_t spoolNumber) {
    pending_.push_back(Job{++lastId_, std::move(commandLine), std::move(workingFolder), spoolNumber});
    ScheduleRun(0);
    return lastId_;
}

namespace {

bool SameFolder(const std::filesystem::path& a, const std::filesystem::path& b) {
    if (a.empty() || b.empty()) return false;
    std::error_code ec;
    return a == b || std::filesystem::equivalent(a, b, ec);
}

} // namespace

int JobQueue::EnqueueLeftovers(const std::vector<SpooledJob>& left, const std::filesystem::path& ownFolder) {
    int queued = 0;
    const auto remove = [this](const SpooledJob& entry) {
        std::string error;
        if (spool_ && !spool_->Remove(entry.number, &error))
            std::fprintf(stderr, "Rugolith: job spool: %s\n", error.c_str());
    };
    for (const SpooledJob& entry : left) {
        // A run of it began and the program ended: what that run's writes left half-done in the
        // job's folders goes (no live writer holds it).
        if (entry.attempts > 0) {
            const std::filesystem::path output = JobOutputFolder(entry.job.commandLine, entry.job.workingFolder);
            if (!output.empty()) RemoveAbandonedTemporaries(output);
            if (!entry.job.workingFolder.empty()) RemoveAbandonedTemporaries(entry.job.workingFolder);
        }
        if (entry.ended) {
            // Its instance ended between the job's end and the entry's removal: the job is done.
            // Its status goes only into the status file it was to replace (entries that did not
            // look at it: one that still says the job is being processed).
            const std::filesystem::path folder(entry.job.workingFolder);
            const SpooledJobEnd& end = *entry.ended;
            if (!folder.empty() && folder != ownFolder) {
                if (!end.statusFileSeen) CompleteCommandLineStatus(folder, end.status);
                else if (bool declined = false; end.statusFile)
                    ReplaceCommandLineStatus(folder, end.status, end.statusFile, declined);
            }
            remove(entry);
            continue;
        }
        // Its caller has gone: the status file it left is the only one the job may write.
        CallerStatusFile status;
        if (entry.callerStatus) {
            status = *entry.callerStatus;
        } else {
            if (SameFolder(entry.job.workingFolder, ownFolder)) status.taken = true;
            else if (const std::filesystem::path path = CommandLineStatusPath(entry.job.workingFolder); !path.empty())
                status.file = RegularFileIdentity(path);
            SpooledJob recorded = entry;
            recorded.callerStatus = status;
            std::string error;
            if (spool_ && !spool_->Update(recorded, &error)) std::fprintf(stderr, "Rugolith: job spool: %s\n", error.c_str());
        }
        if (entry.attempts < kMaxJobAttempts) {
            pending_.push_back(Job{++lastId_, entry.job.commandLine, entry.job.workingFolder, entry.number, status});
            ScheduleRun(0);
            ++queued;
            continue;
        }
        std::fprintf(stderr, "Rugolith: the program ended during each of %d runs of a job; not run again: %s\n",
                     entry.attempts, entry.job.commandLine.c_str());
        WriteLeftCommandLineStatus(entry.job.workingFolder, kStatusJobGivenUp, status);
        remove(entry);
    }
    return queued;
}

// Counted before the run, so that a run the program does not survive is counted too. The entry
// keeps what it was recorded with: its caller, whose instance ended, finds it by its token. At
// the first run it records the status file that the caller's start left, for a later instance
// that runs the job once the caller has gone.
std::optional<JobStatusFile> JobQueue::RecordRunBegins(const Job& job) const {
    if (!spool_ || job.spoolNumber == 0) return std::nullopt;
    std::optional<CallerStatusFile> seen = job.leftStatus;
    if (!seen) {
        const std::filesystem::path path = CommandLineStatusPath(job.workingFolder);
        seen = CallerStatusFile{false, path.empty() ? std::nullopt : RegularFileIdentity(path)};
    }
    std::optional<CallerStatusFile> recorded;
    std::string error;
    if (!spool_->BeginRun(job.spoolNumber, nullptr, &error, seen, &recorded))
        std::fprintf(stderr, "Rugolith: job spool: %s\n", error.c_str());
    else if (recorded && !job.leftStatus)
        seen = recorded;
    return JobStatusFile{*seen, job.leftStatus.has_value()};
}

// Before the final status: an instance that dies after it, before the entry goes, leaves a job
// that is not run again (its run would remove the results the status calls written).
void JobQueue::RecordRunEnds(const Job& job, const JobVerdict& verdict) const {
    if (!spool_ || job.spoolNumber == 0) return;
    const SpooledJobEnd end{verdict.succeeded, verdict.status, verdict.cause, true, verdict.statusFile};
    std::string error;
    if (!spool_->RecordEnd(job.spoolNumber, end, &error)) std::fprintf(stderr, "Rugolith: job spool: %s\n", error.c_str());
}

// The status file is final: the job is done whatever its outcome.
void JobQueue::RecordRunEnded(const Job& job) const {
    if (!spool_ || job.spoolNumber == 0) return;
    std::string error;
    if (!spool_->Remove(job.spoolNumber, &error)) std::fprintf(stderr, "Rugolith: job spool: %s\n", error.c_str());
}

void JobQueue::ScheduleRun(int delayMs) {
    if (scheduled_) return;
    scheduled_ = true;
    QTimer::singleShot(delayMs, this, [this] {
        scheduled_ = false;
        RunPending();
    });
}

void JobQueue::Trace(const std::string& line) const {
    if (tracePath_.empty()) return;
    std::string error;
    if (AppendToFileNoFollow(tracePath_, line + "\n", &error) || traceFailureTold_) return;
    // Once: another user's file at the name (or a second name of some file) is never appended to.
    traceFailureTold_ = true;
    std::fprintf(stderr, "Rugolith: the job trace is not written: %s\n", error.c_str());
}

void JobQueue::RunPending() {
    // A job that pumps events brings us here from inside itself: the outer loop takes the rest.
    if (running_) return;
    if (doc_.IsBusy()) {
        if (!pending_.empty()) ScheduleRun(kBusyRetryMs);
        return;
    }
    bool ranAny = false;
    while (!pending_.empty()) {
        const Job job = std::move(pending_.front());
        pending_.pop_front();
        running_ = true;
        const std::string pid = std::to_string(static_cast<long long>(::getpid()));
        const std::optional<JobStatusFile> statusFile = RecordRunBegins(job);
        Trace("begin " + pid + " " + job.commandLine);
        bool told = false;
        const auto tell = [&](const JobVerdict& verdict) {
            if (told) return;
            told = true;
            if (verdict.statusLeftToLaterStart)
                std::fprintf(stderr,
                             "Rugolith: a kept job whose caller has ended ended with \"%s\"; its status file %s is a "
                             "later job start's, which keeps it (the event log has the status): %s\n",
                             verdict.status.c_str(), CommandLineStatusPath(job.workingFolder).c_str(),
                             job.commandLine.c_str());
            // Its caller is told before the entry goes: a caller whose instance ends in between
            // still finds its job ended in the spool, and is not left without its outcome.
            if (finishedHandler_) finishedHandler_(job.id, verdict);
            RecordRunEnded(job);
        };
        const auto ending = [&](const JobVerdict& verdict) { RecordRunEnds(job, verdict); };
        bool succeeded = false;
        {
            const CRugolithDoc::BusyScope busy(doc_);
            if (processor_)
                succeeded = processor_(doc_, job.commandLine, job.workingFolder, tell, ending,
                                       statusFile ? &*statusFile : nullptr);
        }
        Trace("end " + pid);
        tell({succeeded, {}});
        running_ = false;
        ranAny = true;
    }
    if (ranAny && idleHandler_) idleHandler_();
}

} // namespace rg
