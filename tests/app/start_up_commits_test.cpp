// The pages a start that opens a file commits ahead: on the free processors, all of them; with one
// processor, none, and no thread.
#include "app/StartUpCommits.h"

#include "analysis/document/RugolithDoc.h"
#include "platform/core/Processors.h"
#include "tests/support/OneProcessorChild.h"
#include "tests/support/WaitUntil.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <vector>

#include <sys/mman.h>
#include <unistd.h>

namespace rg {
namespace {

// The share of the pages of [first, first + bytes) the system holds in memory.
double ResidentShare(const void* first, std::size_t bytes) {
    const std::size_t page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
    const auto start = reinterpret_cast<std::uintptr_t>(first) / page * page;
    const std::size_t length = reinterpret_cast<std::uintptr_t>(first) + bytes - start;
    std::vector<unsigned char> flags((length + page - 1) / page);
    if (::mincore(reinterpret_cast<void*>(start), length, flags.data()) != 0) return -1.0;
    std::size_t resident = 0;
    for (unsigned char f : flags) resident += f & 1u;
    return static_cast<double>(resident) / static_cast<double>(flags.size());
}

// The profile buffers and the work arrays a full-size analysis writes, each with the share of it resident.
std::vector<double> ResidentShares(CRugolithDoc& doc) {
    std::vector<double> shares;
    for (const MemorySpan& span : doc.ProfileBufferSpans()) shares.push_back(ResidentShare(span.first, span.bytes));
    for (const MemorySpan& span : doc.MapWorkMemory()) shares.push_back(ResidentShare(span.first, span.bytes));
    return shares;
}

// Given the time (a window being made), the helpers commit every page; a commit none has begun
// when the load comes is left to the load.
TEST(StartUpCommits, EveryPageIsCommittedOnTheFreeProcessorsWhileTheWindowIsMade) {
    if (UsableProcessors() < 2) GTEST_SKIP() << "one processor: nothing is committed ahead";
    CRugolithDoc doc;
    StartUpCommits commits(doc, nullptr, "/nonexistent/profile.sdf");
    ASSERT_GT(ResidentShares(doc).size(), 20u);
    EXPECT_TRUE(test::WaitUntil([&] {
        for (const double share : ResidentShares(doc))
            if (share != 1.0) return false;
        return true;
    }));
    commits.Await();
}

TEST(StartUpCommits, OnOneProcessorNothingIsStartedAndTheFirstWritesPayForTheirPages) {
    const test::OneProcessorRun run = test::RunOnOneProcessorWithoutThreads([] {
        CRugolithDoc doc;
        StartUpCommits commits(doc, nullptr, "/nonexistent/profile.sdf");
        commits.Await();
        for (const double share : ResidentShares(doc))
            if (share != 0.0) return false;
        return true;
    });
    if (run.outcome == test::OneProcessorOutcome::CannotRestrict) GTEST_SKIP() << "no affinity or system-call filter here";
    EXPECT_EQ(run.outcome, test::OneProcessorOutcome::Finished) << run.Describe();
}

} // namespace
} // namespace rg
