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

}  // namespace
}  // namespace lw
