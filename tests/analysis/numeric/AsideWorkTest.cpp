#include "analysis/numeric/AsideThread.h"
#include "analysis/numeric/AsideWork.h"
#include "analysis/numeric/ParallelParts.h"

#include "tests/support/WaitUntil.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <new>
#include <stdexcept>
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
        EXPECT_EQ(work.Await(ids[4]), AsideWork::Awaited::Withdrawn);
        gate.open = true;
        EXPECT_EQ(work.Await(ids[0]), AsideWork::Awaited::Done);
        EXPECT_EQ(work.Await(ids[1]), AsideWork::Awaited::Done);
        ASSERT_TRUE(test::WaitUntil([&] { return done.load() == 4; }));
        EXPECT_EQ(work.Await(ids[2]), AsideWork::Awaited::Done);
        EXPECT_EQ(work.Await(ids[3]), AsideWork::Awaited::Done);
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
    EXPECT_EQ(result.Take([] { return 7; }), 7) << "computed in turn";
    EXPECT_FALSE(ran);
}

// A result is computed once and held; one whose piece no helper had begun is computed by the
// taker, as is one whose piece ran short of memory aside (thrown, or noted by a routine that gave
// up quietly); what else a piece threw is thrown where its result is taken.
TEST(AsideWork, WhatAFailureAsideBecomesWhereTheResultIsTaken) {
    enum class Aside { Computes, ThrowsBadAlloc, NotesShortage, ThrowsOther };
    struct Case {
        const char* what;
        Aside aside;
        bool inTurn;   // the taker computes it
        bool throws;   // the take throws what the piece threw
    };
    const Case cases[] = {
        {"computed aside", Aside::Computes, false, false},
        {"std::bad_alloc aside", Aside::ThrowsBadAlloc, true, false},
        {"a shortage noted aside", Aside::NotesShortage, true, false},
        {"another exception aside", Aside::ThrowsOther, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        AsideWork work(1);
        std::atomic<bool> ran{false};
        AsideResult<int> result;
        ASSERT_TRUE(result.Start(work, [&]() -> int {
            ran = true;
            switch (c.aside) {
            case Aside::ThrowsBadAlloc: throw std::bad_alloc();
            case Aside::NotesShortage: NoteShortOfMemory(); return -1;  // a routine's quiet false
            case Aside::ThrowsOther: throw std::runtime_error("aside");
            case Aside::Computes: break;
            }
            return 42;
        }));
        ASSERT_TRUE(test::WaitUntil([&] { return ran.load(); })) << "a helper began it";
        std::thread::id inTurnOn;
        const auto inTurn = [&] {
            inTurnOn = std::this_thread::get_id();
            return 7;
        };
        MemoryShortageScope takerScope;
        if (c.throws) {
            EXPECT_THROW(result.Take(inTurn), std::runtime_error);
        } else {
            EXPECT_EQ(result.Take(inTurn), c.inTurn ? 7 : 42);
            EXPECT_EQ(inTurnOn == std::this_thread::get_id(), c.inTurn);
            EXPECT_TRUE(result.Held());
            EXPECT_EQ(result.Take([] { return 3; }), c.inTurn ? 7 : 42) << "held once taken";
        }
        EXPECT_FALSE(result.Pending());
        EXPECT_FALSE(takerScope.Noted()) << "the helper's shortage is not the taker's";
    }
}

// A piece that failed is never left half-begun: its waiter, the work's end and the pieces after it
// go on. The taker computes in turn a result whose piece it did itself and that ran short there.
TEST(AsideWork, AFailedPieceLeavesNoWaiterBlocked) {
    AsideWork work(1);
    Gate gate;
    AsideResult<int> failing, after, unbegun;
    ASSERT_TRUE(failing.Start(work, [&]() -> int {
        gate.Pass();
        throw std::logic_error("aside");
    }));
    ASSERT_TRUE(after.Start(work, [] { return 5; }));
    ASSERT_TRUE(unbegun.Start(work, []() -> int { throw std::bad_alloc(); }));
    std::future<int> taken = std::async(std::launch::async, [&] { return failing.Take([] { return 0; }); });
    gate.open = true;
    ASSERT_EQ(taken.wait_for(std::chrono::seconds(test::kWaitDeadlineMs / 1000)), std::future_status::ready);
    EXPECT_THROW(taken.get(), std::logic_error);
    EXPECT_EQ(after.Take([] { return 0; }), 5);
    EXPECT_EQ(unbegun.Take([] { return 9; }), 9);
}

TEST(AsideWork, ShortageNotesBelongToTheirThreadAndScope) {
    MemoryShortageScope outer;
    {
        MemoryShortageScope inner;
        NoteShortOfMemory();
        EXPECT_TRUE(inner.Noted());
        EXPECT_TRUE(inner.Take());
        EXPECT_FALSE(inner.Noted());
    }
    EXPECT_FALSE(outer.Noted()) << "taken by the inner scope";
    std::thread([] { NoteShortOfMemory(); }).join();
    EXPECT_FALSE(outer.Noted()) << "another thread's";
    NoteShortOfMemory();
    EXPECT_TRUE(outer.Noted());
    const AsideEnd noted = RunCaught([] { NoteShortOfMemory(); });
    EXPECT_TRUE(noted.ShortOfMemory());
    EXPECT_TRUE(outer.Take()) << "RunCaught took only its own note";
}

// Parts that ran at once: one short of memory is done again in turn, after the others, and the
// whole comes out as one pass would give it; what else a part threw is thrown, the first in part
// order, once every part has ended.
TEST(AsideWork, PartsShortOfMemoryAreDoneAgainInTurnAndOtherFailuresAreThrown) {
    constexpr int kCount = 4000;
    for (const int shortPart : {0, 2}) {
        SCOPED_TRACE(shortPart);
        std::vector<int> out(kCount, -1);
        std::atomic<int> failures{1};
        std::thread::id redoneOn;
        RunInParallelParts(kCount, 4, [&](int k, int from, int to) {
            for (int i = from; i < to; ++i) out[static_cast<std::size_t>(i)] = 2 * i;
            if (k == shortPart && failures.fetch_sub(1) > 0) {
                out[static_cast<std::size_t>(from)] = -7;  // half written when it gave up
                throw std::bad_alloc();
            }
            if (k == shortPart) redoneOn = std::this_thread::get_id();
        });
        EXPECT_EQ(redoneOn, std::this_thread::get_id());
        for (int i = 0; i < kCount; ++i) ASSERT_EQ(out[static_cast<std::size_t>(i)], 2 * i) << i;
    }
    std::atomic<int> ended{0};
    try {
        RunInParallelParts(4000, 4, [&](int k, int, int) {
            ++ended;
            if (k == 3) throw std::out_of_range("third");
            if (k >= 1) throw std::invalid_argument("first");
        });
        ADD_FAILURE() << "nothing thrown";
    } catch (const std::invalid_argument&) {
    }
    EXPECT_EQ(ended.load(), 4) << "every part ended first";
}

// A thread's body ends how it ends: nothing it throws ends the program, and its owner learns it.
TEST(AsideWork, AnAsideThreadTellsItsOwnerHowItEnded) {
    AsideThread fine, shortOfMemory, failing;
    ASSERT_TRUE(fine.Start([] {}));
    ASSERT_TRUE(shortOfMemory.Start([] { throw std::bad_alloc(); }));
    ASSERT_TRUE(failing.Start([] { throw std::runtime_error("loop"); }));
    EXPECT_TRUE(fine.Join().Done());
    EXPECT_TRUE(shortOfMemory.Join().ShortOfMemory());
    const AsideEnd end = failing.Join();
    ASSERT_EQ(end.kind, AsideEnd::Kind::Failed);
    EXPECT_THROW(end.Rethrow(), std::runtime_error);
    EXPECT_TRUE(failing.Join().Done()) << "nothing runs any more";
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
    EXPECT_EQ(underWay.Take([] { return false; }), true) << "its piece saw the gate opened";
    EXPECT_EQ(openedOn, std::this_thread::get_id());
    EXPECT_EQ(unbegun.Take([] { return false; }), true) << "done by the taker, still taken once";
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
