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
        for (State& s : states_)
            if (s == State::Waiting) s = State::Withdrawn;
        next_ = states_.size();
    }
    for (std::thread& t : threads_) t.join();
}

int AsideWork::Add(std::function<void()> piece) {
    if (helpers_ == 0) return -1;
    std::unique_lock<std::mutex> lock(mutex_);
    const int id = static_cast<int>(pieces_.size());
    pieces_.push_back(std::move(piece));
    states_.push_back(State::Waiting);
    // A helper that has nothing to do yet ends, so the number started is the number running.
    const std::size_t running = threads_.size() - static_cast<std::size_t>(idle_);
    if (running < static_cast<std::size_t>(helpers_)) {
        try {
            threads_.emplace_back([this] { Help(); });
        } catch (const std::system_error&) {
            // No thread to be had: the caller does the piece itself when it takes it.
            if (threads_.size() == static_cast<std::size_t>(idle_)) {
                states_.back() = State::Withdrawn;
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
        const std::size_t id = next_++;
        if (states_[id] != State::Waiting) continue;
        states_[id] = State::Begun;
        std::function<void()>& piece = pieces_[id];
        lock.unlock();
        piece();
        lock.lock();
        states_[id] = State::Done;
        done_.notify_all();
        return true;
    }
    return false;
}

bool AsideWork::Await(int id, bool helpMeanwhile) {
    std::unique_lock<std::mutex> lock(mutex_);
    State& state = states_.at(static_cast<std::size_t>(id));
    if (state == State::Waiting || state == State::Withdrawn) {
        state = State::Withdrawn;
        return false;
    }
    // The pieces no helper has begun yet are done here while this one is under way.
    while (state != State::Done && helpMeanwhile && RunNextPiece(lock)) {
    }
    done_.wait(lock, [&] { return state == State::Done; });
    return true;
}

} // namespace rg
