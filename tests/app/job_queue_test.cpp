/*
 * Checks that JobQueue runs enqueued lines later from the event loop, never inside Enqueue, one at
 * a time and in order, with the document marked busy while each runs. A document already busy
 * holds jobs pending until it is freed. A verdict a job tells through its handler reaches the
 * finished handler at once and only the first time, keyed by the id Enqueue returned.
 */
#include "app/JobQueue.h"
#include "tests/app/AppTestSupport.h"

#include <gtest/gtest.h>

namespace rg {
namespace {

class JobQueueTest : public test::QtTest {};

TEST_F(JobQueueTest, JobsRunInOrderFromTheEventLoopAndNeverNest) {
    CRugolithDoc doc;
    std::vector<std::string> ran;
    int depth = 0, maxDepth = 0;
    // The processor lambda is built before the queue exists, so it reaches the queue through this
    // pointer, which is set right after construction and before anything is enqueued.
    JobQueue* queueRef = nullptr;
    JobQueue queue(doc, [&](CRugolithDoc& d, const std::string& line) {
        ++depth;
        maxDepth = std::max(maxDepth, depth);
        EXPECT_TRUE(d.IsBusy());
        ran.push_back(line);
        if (line == "first") {
            // A hand-over arriving while this job pumps events: queued, not run inside.
            queueRef->Enqueue("second");
            // Pumping events inside a job must not start the queued one; if it did, depth would
            // reach 2 and ran would already hold two lines here.
            for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
            EXPECT_EQ(ran.size(), 1u);
        }
        --depth;
    });
    queueRef = &queue;
    int idle = 0;
    queue.SetIdleHandler([&] { ++idle; });
    queue.Enqueue("first");
    EXPECT_TRUE(ran.empty());  // never inside the call that brings the line
    test::PumpUntil([&] { return ran.size() >= 2; });
    EXPECT_EQ(ran, (std::vector<std::string>{"first", "second"}));
    EXPECT_EQ(maxDepth, 1);
    EXPECT_GE(idle, 1);
    EXPECT_TRUE(queue.IsIdle());
    EXPECT_FALSE(doc.IsBusy());
}

TEST_F(JobQueueTest, WaitsWhileTheDocumentIsBusy) {
    CRugolithDoc doc;
    int runs = 0;
    JobQueue queue(doc, [&](CRugolithDoc&, const std::string&) { ++runs; });
    // Held through a unique_ptr so the busy mark can be dropped midway with reset.
    auto busy = std::make_unique<CRugolithDoc::BusyScope>(doc);
    queue.Enqueue("job");
    for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
    EXPECT_EQ(runs, 0);
    // While the document is busy, the job stays pending rather than being dropped.
    EXPECT_EQ(queue.Pending(), 1u);
    busy.reset();
    EXPECT_TRUE(test::PumpUntil([&] { return runs > 0; }));
    EXPECT_EQ(runs, 1);
}

// A job that tells its verdict before it returns has it passed on at once, once; one that does
// not is judged by what it returns.
TEST_F(JobQueueTest, AVerdictIsPassedOnOnceAsSoonAsTheJobTellsIt) {
    CRugolithDoc doc;
    std::vector<std::pair<std::uint64_t, JobVerdict>> finished;
    bool passedOnBeforeTheJobReturned = false;
    JobQueue queue(doc, JobQueue::Processor([&](CRugolithDoc&, const std::string& line, const std::filesystem::path&,
                                                const JobVerdictHandler& tell, const JobVerdictHandler&,
                                                const JobStatusFile*) {
        // Only the "tells" job reports a verdict; the other just returns true and so is expected
        // to finish as succeeded.
        if (line != "tells") return true;
        tell({false, "ERROR: the job's own status"});
        // Exactly one finished entry right after the first tell shows the verdict is passed on
        // synchronously, before the job returns.
        passedOnBeforeTheJobReturned = finished.size() == 1;
        // This second verdict must not be passed on: finished ends with two entries, and the first
        // keeps the error status.
        tell({true, "told again"});
        return true;
    }));
    queue.SetFinishedHandler([&](std::uint64_t id, const JobVerdict& verdict) { finished.emplace_back(id, verdict); });
    // Enqueue returns the id the finished handler later receives, which ties each verdict to its
    // job.
    const std::uint64_t tells = queue.Enqueue("tells"), returns = queue.Enqueue("returns");
    EXPECT_TRUE(test::PumpUntil([&] { return finished.size() >= 2; }));
    EXPECT_TRUE(passedOnBeforeTheJobReturned);
    ASSERT_EQ(finished.size(), 2u);
    EXPECT_EQ(finished[0].first, tells);
    EXPECT_FALSE(finished[0].second.succeeded);
    EXPECT_EQ(finished[0].second.status, "ERROR: the job's own status");
    EXPECT_EQ(finished[1].first, returns);
    EXPECT_TRUE(finished[1].second.succeeded);
}

} // namespace
} // namespace rg
