#pragma once
// Waiting for a condition rather than for a fixed time: the wait ends as soon as the condition
// holds, and the deadline is generous, so that a test holds on a heavily loaded machine.
#include <chrono>
#include <functional>
#include <thread>

namespace rg::test {

constexpr int kWaitDeadlineMs = 30000;

// Looks at the condition every step until it holds or the deadline passed; whether it holds.
inline bool WaitUntil(const std::function<bool()>& condition, int deadlineMs = kWaitDeadlineMs, int stepMs = 10) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(deadlineMs);
    while (!condition()) {
        if (std::chrono::steady_clock::now() >= end) return condition();
        std::this_thread::sleep_for(std::chrono::milliseconds(stepMs));
    }
    return true;
}

} // namespace rg::test
