/*
 * Plays a small controller on a sprite object and checks which sprite the renderer shows after a
 * given time. The fixture attaches the animator to the same object as the renderer, and the
 * animator changes that renderer's sprite as frames run. Sprites are compared by pointer, so the
 * tests count on loading a path again giving the same object.
 */
#include <gmock/gmock.h>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/render/RenderTestUtil.h"
#include "engine/render/SpriteAnimator.h"

namespace lw::test {
namespace {

class SpriteAnimatorTest : public RenderTest {
protected:
    void SetUp() override {
        // Sets the resource root, so it must come before anything is loaded.
        RenderTest::SetUp();
        renderer_ = spriteAt("white_square", {0, 0});
        animator = renderer_->gameObject()->addComponent<SpriteAnimator>();
        controller = Resources::load<SpriteAnimatorController>("Anim/walker");
        ASSERT_NE(controller, nullptr);
        animator->setController(controller);
        redBlue = Resources::load<Sprite>("red_blue");
        white = Resources::load<Sprite>("white_square");
        bar = Resources::load<Sprite>("bar");
    }
    /// Runs frames for `seconds` (at 1/60 s a frame; 6 frames make one animation frame at 10 fps).
    void play(float seconds) { run.runSeconds(seconds); }

    // The underscore keeps this member from hiding the base class's renderer().
    SpriteRenderer* renderer_ = nullptr;
    SpriteAnimator* animator = nullptr;
    std::shared_ptr<SpriteAnimatorController> controller;
    std::shared_ptr<Sprite> redBlue, white, bar;
};

TEST_F(SpriteAnimatorTest, StepsThroughFramesAndLoops) {
    EXPECT_EQ(renderer_->sprite, redBlue);
    // Each picture lasts 0.1 s, so the checks fall mid-picture: 0.05 s is in the first, 0.15 s in
    // the second, 0.25 s in the first again.
    play(0.05f);
    EXPECT_EQ(renderer_->sprite, redBlue);
    play(0.1f);
    EXPECT_EQ(renderer_->sprite, white);
    play(0.1f);
    EXPECT_EQ(renderer_->sprite, redBlue) << "looped";
}

TEST_F(SpriteAnimatorTest, SpeedZeroPausesAndTimeScaleZeroFreezes) {
    animator->speed = 0;
    play(0.5f);
    EXPECT_EQ(renderer_->sprite, redBlue);
    animator->speed = 2;  // 20 frames a second
    // At double speed a picture lasts 0.05 s, so 0.06 s passes exactly one change.
    play(0.06f);
    EXPECT_EQ(renderer_->sprite, white);
    Time::setTimeScale(0);
    play(0.5f);
    EXPECT_EQ(renderer_->sprite, white);
    // The time scale is static, so it is put back for the tests that follow.
    Time::setTimeScale(1);
}

TEST_F(SpriteAnimatorTest, BoolParameterSwitchesClipsAndBack) {
    // Moves on to the second picture, so that finding the first one after switching back shows the
    // clip restarted. Both switches show at once, without a frame being run.
    play(0.12f);
    animator->setBool("catch", true);
    EXPECT_TRUE(animator->getBool("catch"));
    EXPECT_EQ(renderer_->sprite, bar);
    play(1);
    EXPECT_EQ(renderer_->sprite, bar) << "a one-shot clip holds its last frame";
    animator->setBool("other", true);  // unknown names change nothing
    EXPECT_FALSE(animator->getBool("other"));
    animator->setBool("catch", false);
    EXPECT_EQ(renderer_->sprite, redBlue);
    animator->setController(nullptr);
    play(0.5f);
    EXPECT_EQ(renderer_->sprite, redBlue) << "no controller: the sprite stays";
}

TEST(SpriteAnimatorControllerTest, BadControllersNameTheField) {
    struct Case {
        const char* json;
        const char* field;
    };
    const Case cases[] = {
        {R"({})", "clip"},
        {R"({"clip": {"frames": "a"}})", "clip.frames"},
        {R"({"clip": {"frames": [], "frameRate": 0}})", "clip.frameRate"},
        {R"({"clip": {"frames": []}, "parameter": "p"})", "whenTrue"},
    };
    // The texts are all well-formed JSON, so a failure comes from the controller's own checks; the
    // message must name both the field and the file.
    for (const Case& c : cases) {
        std::string err;
        EXPECT_EQ(SpriteAnimatorController::parse(nlohmann::json::parse(c.json), "ctl.json", err),
                  nullptr)
            << c.json;
        EXPECT_THAT(err, ::testing::HasSubstr(c.field)) << c.json;
        EXPECT_THAT(err, ::testing::HasSubstr("ctl.json"));
    }
}

}  // namespace
}  // namespace lw::test
