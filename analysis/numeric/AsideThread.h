#pragma once
// A thread beside its owner for work that gives no result of its own: a loop that serves a queue
// until told to end, a reading that only warms a cache. Its body runs under the rule of
// AsideFailure.h: nothing it throws leaves the thread, and its owner learns at Join how it ended.
// Where no thread can be had, Start says so and the owner does the work itself.
#include "analysis/numeric/AsideFailure.h"

#include <functional>
#include <thread>

namespace rg {

class AsideThread {
public:
    AsideThread() = default;
    // Waits for the body (what it threw goes with it).
    ~AsideThread() { Join(); }
    AsideThread(const AsideThread&) = delete;
    AsideThread& operator=(const AsideThread&) = delete;

    // Runs body on a thread of its own; false, and nothing runs, when none can be started (or
    // one runs already).
    bool Start(std::function<void()> body);
    bool Running() const { return thread_.joinable(); }
    // Waits for the body to end, and tells how it ended (Done when nothing ran).
    AsideEnd Join();

private:
    std::thread thread_;
    AsideEnd end_;
};

} // namespace rg
