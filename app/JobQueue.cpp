#include "app/JobQueue.h"

#include "analysis/document/RugolithDoc.h"
#include "platform/core/FileIO.h"

#include <QTimer>
#include <unistd.h>

namespace rg {

JobQueue::JobQueue(CRugolithDoc& doc, Processor processor, QObject* parent)
    : QObject(parent), doc_(doc), processor_(std::move(processor)) {}

JobQueue::JobQueue(CRugolithDoc& doc, LineProcessor processor, QObject* parent)
    : JobQueue(doc, FromLineProcessor(std::move(processor)), parent) {}

JobQueue::Processor JobQueue::FromLineProcessor(LineProcessor processor) {
    return [line = std::move(processor)](CRugolithDoc& d, const std::string& text, const std::filesystem::path&) {
        if (line) line(d, text);
        return true;
    };
}

std::uint64_t JobQueue::Enqueue(std::string commandLine, std::filesystem::path workingFolder) {
    pending_.push_back(Job{++lastId_, std::move(commandLine), std::move(workingFolder)});
    ScheduleRun(0);
    return lastId_;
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
    AppendToFileNoFollow(tracePath_, line + "\n");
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
        Trace("begin " + pid + " " + job.commandLine);
        bool succeeded = false;
        {
            const CRugolithDoc::BusyScope busy(doc_);
            if (processor_) succeeded = processor_(doc_, job.commandLine, job.workingFolder);
        }
        Trace("end " + pid);
        running_ = false;
        ranAny = true;
        if (finishedHandler_) finishedHandler_(job.id, succeeded);
    }
    if (ranAny && idleHandler_) idleHandler_();
}

} // namespace rg
