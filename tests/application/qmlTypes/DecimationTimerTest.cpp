/*
 * Runs real timers on Qt's event loop and counts their callbacks. A start call returns a handle,
 * which later calls use to restart, stop or destroy that timer. Handles that name no timer must be
 * ignored.
 */
#include <gtest/gtest.h>

#include <QTest>

#include "DecimationTimer.h"

using Kestrix::PDF::DecimationTimer;
using Kestrix::PDF::TimerId;

namespace {

// Keeps the event loop running until the condition holds, for at most five seconds; without it no
// callback would arrive.
bool waitFor(const std::function<bool()>& condition) {
    return QTest::qWaitFor(condition, 5000);
}

TEST(DecimationTimer, SingleTimerFiresOnceAndWaitsForARestart) {
    DecimationTimer timers;
    int fired = 0;
    const TimerId id = timers.startSingleTimer(1, [&] { ++fired; });
    ASSERT_NE(id, nullptr);
    ASSERT_TRUE(waitFor([&] { return fired == 1; }));
    // A timer with interval 1 that wrongly repeated would fire again within these 30 ms.
    QTest::qWait(30);
    EXPECT_EQ(fired, 1) << "stopped after firing";
    timers.restartTimer(id);
    EXPECT_TRUE(waitFor([&] { return fired == 2; }));
}

TEST(DecimationTimer, CycledTimerRunsUntilStoppedOrDestroyed) {
    DecimationTimer timers;
    int fired = 0;
    const TimerId id = timers.startCycledTimer(1, [&] { ++fired; });
    ASSERT_TRUE(waitFor([&] { return fired >= 3; }));
    timers.destroyTimer(id);
    const int atDestroy = fired;
    QTest::qWait(30);
    EXPECT_EQ(fired, atDestroy);
    timers.startTimer(id);  // gone: ignored
    QTest::qWait(30);
    EXPECT_EQ(fired, atDestroy);
}

TEST(DecimationTimer, EmptyCallbacksAndUnknownHandlesDoNothing) {
    DecimationTimer timers;
    EXPECT_EQ(timers.startSingleTimer(1, {}), nullptr);
    EXPECT_EQ(timers.startCycledTimer(1, {}), nullptr);
    timers.stopTimer(nullptr);
    // A made-up number in handle form must be looked up, not followed as a pointer.
    timers.restartTimer(reinterpret_cast<TimerId>(std::uintptr_t(999999)));
    timers.destroyTimer(nullptr);
    const TimerId first = DecimationTimer::createTimerId();
    const TimerId next = DecimationTimer::createTimerId();
    // Handles are consecutive numbers stored as pointers, and the counter is shared because
    // createTimerId is static.
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(next), reinterpret_cast<std::uintptr_t>(first) + 1);
}

}  // namespace
