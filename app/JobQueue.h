#pragma once
// Job command lines waiting for the document. A job never runs inside the call that brings it
// (a hand-over, the start-up's own command line) nor inside another job that pumps events: it is
// queued and run from the event loop, one at a time, while the document is not busy, in the
// order the lines arrived. The running job holds the document's busy flag.
#include <QObject>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <string>

namespace rg {

class CRugolithDoc;

class JobQueue : public QObject {
    Q_OBJECT
public:
    // Runs one job: the command line and the folder its caller worked in (empty: the current
    // one); true when the job succeeded (its results were written).
    using Processor = std::function<bool(CRugolithDoc&, const std::string&, const std::filesystem::path&)>;
    using LineProcessor = std::function<void(CRugolithDoc&, const std::string&)>;

    JobQueue(CRugolithDoc& doc, Processor processor, QObject* parent = nullptr);
    // A processor that takes the line alone and whose jobs count as succeeded.
    JobQueue(CRugolithDoc& doc, LineProcessor processor, QObject* parent = nullptr);
    static Processor FromLineProcessor(LineProcessor processor);

    // Queues the line and schedules a run from the event loop; the job's number (from 1).
    std::uint64_t Enqueue(std::string commandLine, std::filesystem::path workingFolder = {});
    bool IsRunning() const { return running_; }
    std::size_t Pending() const { return pending_.size(); }
    bool IsIdle() const { return !running_ && pending_.empty(); }

    // Appends "begin <pid> <line>" and "end <pid>" lines per job to this file (diagnostics of
    // unattended installations; empty: none).
    void SetTracePath(std::string path) { tracePath_ = std::move(path); }
    // Called whenever the queue has run dry after a job.
    void SetIdleHandler(std::function<void()> handler) { idleHandler_ = std::move(handler); }
    // Called after each job with its number and whether it succeeded.
    void SetFinishedHandler(std::function<void(std::uint64_t, bool)> handler) { finishedHandler_ = std::move(handler); }

    // How long to wait before looking again while the document is busy with something else.
    static constexpr int kBusyRetryMs = 50;

private:
    struct Job {
        std::uint64_t id = 0;
        std::string commandLine;
        std::filesystem::path workingFolder;
    };
    void ScheduleRun(int delayMs);
    void RunPending();
    void Trace(const std::string& line) const;

    CRugolithDoc& doc_;
    Processor processor_;
    std::deque<Job> pending_;
    std::uint64_t lastId_ = 0;
    bool running_ = false;
    bool scheduled_ = false;
    std::string tracePath_;
    std::function<void()> idleHandler_;
    std::function<void(std::uint64_t, bool)> finishedHandler_;
};

} // namespace rg
