#include "analysis/numeric/AsideWork.h"

#include "platform/core/Processors.h"

#include <algorithm>
#include <system_error>

namespace rg {

int HelpersBesideCaller() { return UsableProcessors() - 1; }

AsideWork::AsideWork(int helpers) : helpers_(std::max(0, helpers)) {}

AsideWork::~AsideWork() {
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        for (Piece& p : pieces_)
            if (p.state == State::Waiting) p.state = State::Withdrawn;
        next_ = pieces_.size();
    }
    for (std::thread& t : threads_) t.join();
}

int AsideWork::Add(std::function<void()> piece) {
    if (helpers_ == 0) return -1;
    std::unique_lock<std::mutex> lock(mutex_);
    const int id = static_cast<int>(pieces_.size());
    try {
        pieces_.push_back(Piece{std::move(piece), State::Waiting, nullptr});
    } catch (const std::bad_alloc&) {
        return -1;  // not even room to queue it: the caller does it in turn
    }
    // A helper that has nothing to do yet ends, so the number started is the number running.
    const std::size_t running = threads_.size() - static_cast<std::size_t>(idle_);
    if (running < static_cast<std::size_t>(helpers_)) {
        try {
            threads_.emplace_back([this] { Help(); });
        } catch (const std::exception&) {
            // No thread to be had (std::system_error, or no memory for its stack or its state):
            // the caller does the piece itself when it takes it.
            if (threads_.size() == static_cast<std::size_t>(idle_)) {
                pieces_.back().state = State::Withdrawn;
                return -1;
            }
        }
    }
    return id;
}

void AsideWork::Help() {
    std::unique_lock<std::mutex> lock(mutex_);
    while (RunNextPiece(lock)) {
    }
    ++idle_;
}

bool AsideWork::RunNextPiece(std::unique_lock<std::mutex>& lock) {
    while (next_ < pieces_.size()) {
        Piece& piece = pieces_[next_++];
        if (piece.state != State::Waiting) continue;
        piece.state = State::Begun;
        lock.unlock();
        AsideEnd end = RunCaught(piece.work);
        piece.work = nullptr;  // what it holds (a lease of scratch memory) goes as it ends
        lock.lock();
        piece.state = end.Done() ? State::Done : end.ShortOfMemory() ? State::ShortOfMemory : State::Failed;
        piece.failure = std::move(end.failure);
        done_.notify_all();
        return true;
    }
    return false;
}

AsideWork::Awaited AsideWork::Await(int id, bool helpMeanwhile) {
    std::unique_lock<std::mutex> lock(mutex_);
    Piece& piece = pieces_.at(static_cast<std::size_t>(id));
    if (piece.state == State::Waiting || piece.state == State::Withdrawn) {
        piece.state = State::Withdrawn;
        piece.work = nullptr;
        return Awaited::Withdrawn;
    }
    // The pieces no helper has begun yet are done here while this one is under way.
    while (piece.state == State::Begun && helpMeanwhile && RunNextPiece(lock)) {
    }
    done_.wait(lock, [&] { return piece.state != State::Begun; });
    if (piece.state == State::Failed) {
        piece.state = State::Withdrawn;  // thrown once
        std::rethrow_exception(std::exchange(piece.failure, nullptr));
    }
    return piece.state == State::Done ? Awaited::Done : Awaited::ShortOfMemory;
}

} // namespace rg
