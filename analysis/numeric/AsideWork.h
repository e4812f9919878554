#pragma once
// Results computed beside the caller's thread. An AsideWork hands its pieces to at most a given
// number of helper threads, in the order they were added (a helper that ends a piece takes the
// next); an AsideResult is one such piece with its result, taken once. A piece that no helper has
// begun when its result is taken is done right there by the caller, so that the caller never
// waits for a helper that is busy with another piece, and with no helper at all nothing is
// started: the caller then computes every result in its turn, as it would without them.
#include <algorithm>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <new>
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
    // Waits for the pieces a helper has begun; those none has begun are not done.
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
    // Returns once piece number id is done: true when a helper did it, false when none had begun
    // it (it is withdrawn, and the caller's to do now). helpMeanwhile: while a helper is at it,
    // the caller does the pieces no helper has begun, rather than wait idle.
    bool Await(int id, bool helpMeanwhile = false);

private:
    enum class State { Waiting, Begun, Done, Withdrawn };
    void Help();
    // Runs the next piece no one has begun, the lock released meanwhile; false when none is left.
    bool RunNextPiece(std::unique_lock<std::mutex>& lock);

    const int helpers_;
    std::mutex mutex_;
    std::condition_variable done_;
    // Deques: a helper runs its piece outside the lock while the caller adds more.
    std::deque<std::function<void()>> pieces_;
    std::deque<State> states_;
    std::size_t next_ = 0;  // the first piece no helper has looked at
    int idle_ = 0;          // helpers waiting for nothing: they end
    std::vector<std::thread> threads_;
};

// One piece of an AsideWork with its result: Start hands compute (returning T) over, Take returns
// what it computed. A computation short of memory gives no result ("not computed"), wherever it
// ran. Not pending (never started, no helper to be had, or taken): the caller computes in turn.
template <class T>
class AsideResult {
public:
    AsideResult() = default;
    AsideResult(const AsideResult&) = delete;
    AsideResult& operator=(const AsideResult&) = delete;
    // The work it belongs to must outlive it, or end first: its destructor waits for the pieces.

    // False when the work takes no piece: nothing pending.
    template <class Compute>
    bool Start(AsideWork& work, Compute compute) {
        if (pending_) return false;  // one result per piece: the first start holds
        slot_ = std::make_shared<Slot>();
        slot_->compute = [slot = slot_.get(), compute = std::move(compute)]() mutable {
            try {
                slot->value.emplace(compute());
            } catch (const std::bad_alloc&) {
                slot->value.reset();
            }
        };
        const int id = work.Add([slot = slot_] { slot->compute(); });
        if (id < 0) {
            slot_.reset();
            return false;
        }
        work_ = &work;
        id_ = id;
        pending_ = true;
        return true;
    }
    bool Pending() const { return pending_; }
    // The result computed aside when one is pending (notComputed when it ran short of memory),
    // else inTurn() computed here.
    template <class InTurn>
    T TakeOr(InTurn inTurn, T notComputed) {
        if (!pending_) return inTurn();
        std::optional<T> value = Take();
        return value ? std::move(*value) : std::move(notComputed);
    }
    // Computes it here when no helper has begun it, or waits for the helper doing it (doing the
    // work's other pieces no helper has begun meanwhile); once.
    std::optional<T> Take() {
        if (!pending_) return std::nullopt;
        pending_ = false;
        if (!work_->Await(id_, true)) slot_->compute();
        std::optional<T> value = std::move(slot_->value);
        slot_.reset();
        return value;
    }

private:
    struct Slot {
        std::function<void()> compute;
        std::optional<T> value;
    };
    std::shared_ptr<Slot> slot_;
    AsideWork* work_ = nullptr;
    int id_ = -1;
    bool pending_ = false;
};

} // namespace rg
