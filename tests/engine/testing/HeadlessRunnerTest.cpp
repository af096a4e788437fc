/*
 * Checks that HeadlessRunner feeds scripted input and frames to the engine: input given between
 * steps takes effect in the next step().
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/testing/HeadlessRunner.h"

namespace lw {
namespace {

TEST(HeadlessRunnerTest, ScriptedPointerAndBackKey) {
    HeadlessRunner run;
    run.press({100, 200}, 3);
    run.step();
    const Pointer* p = Input::get().pointer(3);
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(p->pressed);
    EXPECT_TRUE(p->held);
    run.move({150, 220}, 3);
    run.step();
    p = Input::get().pointer(3);
    EXPECT_FALSE(p->pressed);
    EXPECT_EQ(p->position, Vec2(150, 220));
    // A released pointer stays for one more frame with released set, and is gone in the frame
    // after, so it has to be looked up again after a step.
    run.release({160, 230}, 3);
    run.step();
    p = Input::get().pointer(3);
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(p->released);
    EXPECT_FALSE(p->held);
    run.step();
    EXPECT_EQ(Input::get().pointer(3), nullptr);

    run.back();
    EXPECT_FALSE(Input::get().backReleased());
    run.step();
    EXPECT_TRUE(Input::get().backReleased());
    run.step();
    EXPECT_FALSE(Input::get().backReleased()) << "released this frame only";
}

TEST(HeadlessRunnerTest, RunUntilStopsWhenTheConditionHolds) {
    HeadlessRunner run;
    EXPECT_TRUE(run.runUntil([] { return Time::frameCount() >= 10; }));
    EXPECT_EQ(Time::frameCount(), 10u);
    // A condition that stays false ends the run at the limit of 5 and gives false.
    EXPECT_FALSE(run.runUntil([] { return false; }, 5));
}

}  // namespace
}  // namespace lw
