#pragma once
// The event loop's form of WaitUntil: events and timers run while the test waits for the condition.
#include "tests/support/WaitUntil.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTest>

namespace rg::test {

inline bool PumpUntil(const std::function<bool()>& condition, int deadlineMs = kWaitDeadlineMs) {
    QElapsedTimer clock;
    clock.start();
    while (!condition()) {
        if (clock.elapsed() >= deadlineMs) return condition();
        QTest::qWait(5);
    }
    return true;
}

} // namespace rg::test
