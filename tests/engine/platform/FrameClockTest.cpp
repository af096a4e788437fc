/*
 * Measures FrameClock against the real steady time, in its two modes: real-time ticks that report
 * the time passed, and fixed ticks that report a set frame time and wait only when asked to. Lower
 * bounds sit slightly under the ideal value to allow for rounding, upper ones are loose enough for
 * a busy machine.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "engine/platform/FrameClock.h"

namespace lw {
namespace {

TEST(FrameClock, EachTickIsTheTimeSinceTheLastOne) {
    FrameClock clock;
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    const float first = clock.tick();
    EXPECT_GE(first, 0.029f);
    EXPECT_LT(first, 10.0f);
    const float second = clock.tick();
    EXPECT_GE(second, 0.0f);
    EXPECT_LT(second, first) << "the clock counts from the last tick, not from its start";
}

TEST(FrameClock, ARealTimeTickWaitsOutTheShortestFrame) {
    FrameClock clock;
    clock.setMinFrameTime(0.02f);
    // Ends the frame that began when the clock was made, so the five timed ticks are whole frames:
    // 5 x 20 ms is 100 ms, checked as at least 99.
    clock.tick();
    const auto began = FrameClock::Clock::now();
    for (int i = 0; i < 5; ++i)
        EXPECT_GE(clock.tick(), 0.0199f);
    EXPECT_GE(std::chrono::duration<double>(FrameClock::Clock::now() - began).count(), 0.099);
}

// Seconds of real time that `ticks` fixed ticks take, keeping to real time or not.
double secondsFor(FrameClock& clock, int ticks, bool keep) {
    const auto began = FrameClock::Clock::now();
    for (int i = 0; i < ticks; ++i)
        EXPECT_EQ(clock.tick(keep), clock.frameTime());
    return std::chrono::duration<double>(FrameClock::Clock::now() - began).count();
}

// Bounds leave room for a loaded machine: a racing tick takes microseconds, a kept one 20 ms.
TEST(FrameClock, FixedTicksRaceUnlessTheyKeepToRealTime) {
    FrameClock clock = FrameClock::fixed(0.02f);
    EXPECT_TRUE(clock.isFixed());
    EXPECT_LT(secondsFor(clock, 20, false), 0.3);
    // 20 x 0.02 s is 0.4 s, of which 0.35 is demanded; the racing run above must stay under 0.3,
    // so the two cannot be confused.
    EXPECT_GE(secondsFor(clock, 20, true), 0.35) << "20 frames of 0.02 s of game time";
    clock.setFrameTime(0.01f);
    EXPECT_EQ(clock.tick(), 0.01f);
}

TEST(FrameClock, KeepingToRealTimeCatchesUpAfterASlowFrameButNotAfterALongStall) {
    FrameClock clock = FrameClock::fixed(0.02f);
    clock.tick(true);
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    // Eight frames are 160 ms of game time, less than the 200 ms slept, so all eight are overdue.
    EXPECT_LT(secondsFor(clock, 8, true), 0.08) << "game time is 200 ms behind: no waiting";

    clock.tick(true);
    std::this_thread::sleep_for(FrameClock::kMaxCatchUp + std::chrono::milliseconds(100));
    // This tick meets the stall and starts the count afresh. The next five then take about 100 ms;
    // had the debt been kept, they would return at once.
    clock.tick(true);
    EXPECT_GE(secondsFor(clock, 5, true), 0.08) << "after a long stall the clock starts over";
}

}  // namespace
}  // namespace lw
