#pragma once
// Results computed beside the caller's thread. An AsideWork hands its pieces to at most a given
// number of helper threads, in the order they were added (a helper that ends a piece takes the
// next); an AsideResult is one such piece with its result, computed once and held from then on.
// A piece that no helper has begun when its result is taken is done right there by the caller,
// so that the caller never waits for a helper that is busy with another piece, and with no helper
// at all nothing is started: the caller then computes every result in its turn, as it would
// without them. A piece that fails follows the rule of AsideFailure.h: short of memory it is the
// caller's to do again in turn; any other exception is thrown where its result is awaited.
#include "analysis/numeric/AsideFailure.h"

#include <algorithm>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

namespace rg {

// Helper threads worth starting beside the calling thread: one for each other processor the
// process may run on (none where there is one).
int HelpersBesideCaller();

class AsideWork {
public:
    // At most helpers threads (none for 0 or less).
    explicit AsideWork(int helpers);
    // Waits for the pieces a helper has begun (what they threw goes with them); those none has
    // begun are not done.
    ~AsideWork();
    AsideWork(const AsideWork&) = delete;
    AsideWork& operator=(const AsideWork&) = delete;

    // Whether a piece added now would be done beside the caller (a helper is allowed).
    bool TakesPieces() const { return helpers_ > 0; }
    // The helpers the pieces added so far leave without a piece: the processors that a piece added
    // now could use beyond its own (it is the first of them).
    int IdleHelpers() const { return std::max(0, helpers_ - static_cast<int>(pieces_.size())); }
    // Queues the piece and starts a helper for it while fewer than the allowed number run;
    // its number, or -1 when no helper can be had (nothing queued: the caller does it in turn).
    int Add(std::function<void()> piece);
    // How a piece ended for the one who awaits it.
    enum class Awaited {
        Done,           // done aside
        Withdrawn,      // no helper had begun it: the caller's to do now
        ShortOfMemory,  // it ran short of memory aside: the caller's to do again, in turn
    };
    // Returns once piece number id has ended, or is withdrawn; what else it threw is thrown here.
    // helpMeanwhile: while a helper is at it, the caller does the pieces no helper has begun,
    // rather than wait idle.
    Awaited Await(int id, bool helpMeanwhile = false);

private:
    enum class State { Waiting, Begun, Done, ShortOfMemory, Failed, Withdrawn };
    struct Piece {
        std::function<void()> work;
        State state = State::Waiting;
        std::exception_ptr failure;
    };
    void Help();
    // Runs the next piece no one has begun, the lock released meanwhile; false when none is left.
    bool RunNextPiece(std::unique_lock<std::mutex>& lock);

    const int helpers_;
    std::mutex mutex_;
    std::condition_variable done_;
    // A deque: a helper runs its piece outside the lock while the caller adds more.
    std::deque<Piece> pieces_;
    std::size_t next_ = 0;  // the first piece no helper has looked at
    int idle_ = 0;          // helpers waiting for nothing: they end
    std::vector<std::thread> threads_;
};

// One piece of an AsideWork with its result: Start hands compute (returning T) over, Take gives
// what it computed, and holds it for the later takes. A piece no helper has begun is computed by
// the taker, as it would have been aside; where no result can come from aside (never started, no
// helper to be had, or short of memory there), Take computes it in turn by the taker's own means.
template <class T>
class AsideResult {
public:
    AsideResult() = default;
    AsideResult(const AsideResult&) = delete;
    AsideResult& operator=(const AsideResult&) = delete;
    // The work it belongs to must outlive it, or end first: its destructor waits for the pieces.

    // False when nothing was handed over: the work takes no piece, or the result is pending or
    // held already (one result per piece: the first start holds).
    template <class Compute>
    bool Start(AsideWork& work, Compute compute) {
        if (pending_ || value_) return false;
        auto slot = std::make_shared<Slot>();
        slot->compute = [slot = slot.get(), compute = std::move(compute)]() mutable { slot->value.emplace(compute()); };
        const int id = work.Add([slot] { slot->compute(); });
        if (id < 0) return false;
        slot_ = std::move(slot);
        work_ = &work;
        id_ = id;
        pending_ = true;
        return true;
    }
    // Handed over and not taken yet.
    bool Pending() const { return pending_; }
    // Taken: later takes give the same result.
    bool Held() const { return value_.has_value(); }
    // The result: the one held, else the one computed aside (waiting for the helper at it, and
    // doing the work's other pieces no helper has begun meanwhile), else inTurn() computed here.
    template <class InTurn>
    T& Take(InTurn inTurn) {
        if (pending_) {
            pending_ = false;
            const std::shared_ptr<Slot> slot = std::move(slot_);
            const AsideWork::Awaited awaited = work_->Await(id_, true);
            if (awaited == AsideWork::Awaited::Withdrawn) slot->compute();
            if (awaited != AsideWork::Awaited::ShortOfMemory) value_ = std::move(slot->value);
        }
        if (!value_) value_.emplace(inTurn());
        return *value_;
    }

private:
    struct Slot {
        std::function<void()> compute;
        std::optional<T> value;
    };
    std::shared_ptr<Slot> slot_;
    std::optional<T> value_;
    AsideWork* work_ = nullptr;
    int id_ = -1;
    bool pending_ = false;
};

} // namespace rg
