#pragma once
// Job command lines waiting for the document. A job never runs inside the call that brings it
// (a hand-over, the start-up's own command line) nor inside another job that pumps events: it is
// queued and run from the event loop, one at a time, while the document is not busy, in the
// order the lines arrived. The running job holds the document's busy flag.
#include <QObject>
#include <deque>
#include <functional>
#include <string>

namespace rg {

class CRugolithDoc;

class JobQueue : public QObject {
    Q_OBJECT
public:
    using Processor = std::function<void(CRugolithDoc&, const std::string&)>;

    JobQueue(CRugolithDoc& doc, Processor processor, QObject* parent = nullptr);

    // Queues the line and schedules a run from the event loop.
    void Enqueue(std::string commandLine);
    bool IsRunning() const { return running_; }
    std::size_t Pending() const { return pending_.size(); }
    bool IsIdle() const { return !running_ && pending_.empty(); }

    // Appends "begin <pid> <line>" and "end <pid>" lines per job to this file (diagnostics of
    // unattended installations; empty: none).
    void SetTracePath(std::string path) { tracePath_ = std::move(path); }
    // Called whenever the queue has run dry after a job.
    void SetIdleHandler(std::function<void()> handler) { idleHandler_ = std::move(handler); }

    // How long to wait before looking again while the document is busy with something else.
    static constexpr int kBusyRetryMs = 50;

private:
    void ScheduleRun(int delayMs);
    void RunPending();
    void Trace(const std::string& line) const;

    CRugolithDoc& doc_;
    Processor processor_;
    std::deque<std::string> pending_;
    bool running_ = false;
    bool scheduled_ = false;
    std::string tracePath_;
    std::function<void()> idleHandler_;
};

} // namespace rg
