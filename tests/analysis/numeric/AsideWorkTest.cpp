#include "analysis/numeric/AsideWork.h"

#include "tests/support/WaitUntil.h"

#include <gtest/gtest.h>

#include <atomic>
#include <new>
#include <thread>
#include <vector>

namespace rg {
namespace {

// A gate the pieces wait at until the test opens it.
struct Gate {
    std::atomic<bool> open{false};
    void Pass() const {
        while (!open.load()) std::this_thread::yield();
    }
};

// No more helpers run at once than allowed; a piece no helper has begun is the caller's, and the
// pieces that were begun are waited for.
TEST(AsideWork, RunsAtMostItsHelpersAtOnceAndLeavesUnbegunPiecesToTheCaller) {
    Gate gate;
    std::atomic<int> running{0}, most{0}, done{0};
    std::vector<int> ids;
    {
        AsideWork work(2);
        ASSERT_TRUE(work.TakesPieces());
        for (int i = 0; i < 5; ++i) {
            ids.push_back(work.Add([&] {
                const int now = ++running;
                for (int m = most.load(); now > m && !most.compare_exchange_weak(m, now);) {
                }
                gate.Pass();
                --running;
                ++done;
            }));
            ASSERT_EQ(ids.back(), i);
        }
        ASSERT_TRUE(test::WaitUntil([&] { return running.load() == 2; }));
        // Two helpers hold the first two pieces: the last is withdrawn, not done.
        EXPECT_FALSE(work.Await(ids[4]));
        gate.open = true;
        EXPECT_TRUE(work.Await(ids[0]));
        EXPECT_TRUE(work.Await(ids[1]));
        ASSERT_TRUE(test::WaitUntil([&] { return done.load() == 4; }));
        EXPECT_TRUE(work.Await(ids[2]));
        EXPECT_TRUE(work.Await(ids[3]));
    }
    EXPECT_EQ(most.load(), 2);
    EXPECT_EQ(done.load(), 4) << "the withdrawn piece never ran";
}

TEST(AsideWork, WithoutHelpersNothingIsQueued) {
    AsideWork none(0);
    EXPECT_FALSE(none.TakesPieces());
    bool ran = false;
    EXPECT_EQ(none.Add([&] { ran = true; }), -1);
    AsideResult<int> result;
    EXPECT_FALSE(result.Start(none, [] { return 1; }));
    EXPECT_FALSE(result.Pending());
    EXPECT_EQ(result.TakeOr([] { return 7; }, -1), 7) << "computed in turn";
    EXPECT_FALSE(ran);
}

// A result computed aside is taken once; a computation short of memory gives none, wherever it
// ran; one whose piece no helper had begun is computed by the taker.
TEST(AsideWork, ResultIsTakenOnceAndOutOfMemoryGivesNotComputed) {
    AsideWork work(1);
    Gate gate;
    AsideResult<int> held, shortOfMemory, unbegun;
    std::thread::id unbegunRanOn;
    ASSERT_TRUE(held.Start(work, [&] {
        gate.Pass();
        return 42;
    }));
    ASSERT_TRUE(shortOfMemory.Start(work, []() -> int { throw std::bad_alloc(); }));
    ASSERT_TRUE(unbegun.Start(work, [&] {
        unbegunRanOn = std::this_thread::get_id();
        return 5;
    }));
    EXPECT_TRUE(held.Pending() && shortOfMemory.Pending() && unbegun.Pending());
    // The one helper waits at the gate with the first piece: the other two are the taker's.
    EXPECT_EQ(unbegun.Take(), 5);
    EXPECT_EQ(unbegunRanOn, std::this_thread::get_id());
    EXPECT_EQ(shortOfMemory.TakeOr([] { return 1; }, -1), -1);
    gate.open = true;
    EXPECT_EQ(held.Take(), 42);
    EXPECT_FALSE(held.Pending());
    EXPECT_EQ(held.Take(), std::nullopt) << "taken once";
    EXPECT_EQ(held.TakeOr([] { return 3; }, -1), 3) << "once taken, a row computes in turn";
}

// While the piece it takes is under way, the taker does the pieces no helper has begun rather
// than wait idle: here the piece under way can only end once the taker has done the other one.
TEST(AsideWork, TheTakerDoesTheUnbegunPiecesWhileItsPieceIsUnderWay) {
    AsideWork work(1);
    std::atomic<bool> begun{false}, gateOpen{false};
    std::thread::id openedOn;
    AsideResult<bool> underWay, unbegun;
    ASSERT_TRUE(underWay.Start(work, [&] {
        begun = true;
        return test::WaitUntil([&] { return gateOpen.load(); });
    }));
    ASSERT_TRUE(unbegun.Start(work, [&] {
        openedOn = std::this_thread::get_id();
        gateOpen = true;
        return true;
    }));
    ASSERT_TRUE(test::WaitUntil([&] { return begun.load(); }));
    EXPECT_EQ(underWay.Take(), true) << "its piece saw the gate opened";
    EXPECT_EQ(openedOn, std::this_thread::get_id());
    EXPECT_EQ(unbegun.Take(), true) << "done by the taker, still taken once";
}

// The work waits for the piece a helper has begun before it ends: what the piece uses may go then.
TEST(AsideWork, EndingWaitsForTheBegunPieces) {
    Gate gate;
    std::atomic<bool> begun{false}, finished{false};
    std::thread opener;
    {
        AsideWork work(1);
        work.Add([&] {
            begun = true;
            gate.Pass();
            finished = true;
        });
        ASSERT_TRUE(test::WaitUntil([&] { return begun.load(); }));
        opener = std::thread([&] { gate.open = true; });
    }
    EXPECT_TRUE(finished.load());
    opener.join();
}

} // namespace
} // namespace rg
