#include "app/JobQueue.h"

#include "analysis/document/RugolithDoc.h"
#include "platform/core/FileIO.h"

#include <QTimer>
#include <unistd.h>

namespace rg {

JobQueue::JobQueue(CRugolithDoc& doc, Processor processor, QObject* parent)
    : QObject(parent), doc_(doc), processor_(std::move(processor)) {}

void JobQueue::Enqueue(std::string commandLine) {
    pending_.push_back(std::move(commandLine));
    ScheduleRun(0);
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
        const std::string line = std::move(pending_.front());
        pending_.pop_front();
        running_ = true;
        const std::string pid = std::to_string(static_cast<long long>(::getpid()));
        Trace("begin " + pid + " " + line);
        {
            const CRugolithDoc::BusyScope busy(doc_);
            if (processor_) processor_(doc_, line);
        }
        Trace("end " + pid);
        running_ = false;
        ranAny = true;
    }
    if (ranAny && idleHandler_) idleHandler_();
}

} // namespace rg
