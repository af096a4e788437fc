/*
 * Checks when a touch hint is visible and where its pulse or slide leaves the object. A fixture
 * builds one hint on a sprite, and a headless runner supplies frames and presses, so time is
 * counted in simulated seconds. The tests cover hiding on a press, the delay before showing,
 * hiding by call, and sliding, and read the sprite, the scale or the position afterwards.
 */
#include <gtest/gtest.h>

#include "app/widgets/TouchHint.h"
#include "engine/core/GameObject.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/testing/HeadlessRunner.h"

namespace lw::app {
namespace {

struct HintFixture {
    HeadlessRunner run;
    GameObject* o = nullptr;
    SpriteRenderer* sprite = nullptr;
    TouchHint* hint = nullptr;

    explicit HintFixture(void (*configure)(TouchHint&) = nullptr) {
        o = GameObject::create("hint");
        // Kept inactive while it is put together, so that size, position and the options from
        // configure are in place before the hint is first activated.
        o->setActive(false);
        o->transform().setLocalScale({100, 100, 1});
        o->transform().setLocalPosition({50, 60, 0});
        sprite = o->addComponent<SpriteRenderer>();
        hint = o->addComponent<TouchHint>();
        if (configure) configure(*hint);
        o->setActive(true);
    }
    void tap() {
        run.press({10, 10});
        // A frame after each half lets the press and the release be seen in separate frames.
        run.step();
        run.release({10, 10});
        run.step();
    }
};

TEST(TouchHintTest, PulsesUntilTheFirstPressAndShowsAgainWhenEnabled) {
    HintFixture f;
    f.run.runSeconds(0.4f);  // half a pulse
    EXPECT_GT(f.o->transform().localScale().x, 110) << "grown towards 1.15 times its size";

    f.tap();
    EXPECT_FALSE(f.sprite->enabled()) << "hidden at the first press";
    EXPECT_FLOAT_EQ(f.o->transform().localScale().x, 100);
    f.run.runSeconds(1.0f);
    EXPECT_FALSE(f.sprite->enabled()) << "stays hidden";

    f.o->setActive(false);
    f.o->setActive(true);
    EXPECT_TRUE(f.sprite->enabled()) << "a new step shows it again";
}

TEST(TouchHintTest, WaitsForItsDelayAndPressesBeforeThenDoNotCount) {
    HintFixture f([](TouchHint& h) { h.delay = 1; });
    EXPECT_FALSE(f.sprite->enabled()) << "not shown before touches count";
    f.run.runSeconds(0.5f);
    f.tap();
    // 0.5 s, the two frames of the tap and 0.6 s add up to about 1.13 s, just past the delay of 1
    // s.
    f.run.runSeconds(0.6f);
    EXPECT_TRUE(f.sprite->enabled()) << "an early tap did not hide it";
    EXPECT_TRUE(f.hint->showing());
    f.tap();
    EXPECT_FALSE(f.hint->showing());
}

TEST(TouchHintTest, WithoutHideOnPressOnlyTheGameHidesItAndShowBringsItBack) {
    HintFixture f([](TouchHint& h) { h.hideOnPress = false; });
    f.tap();
    f.run.runSeconds(0.3f);
    EXPECT_TRUE(f.hint->showing()) << "a touch elsewhere is not the right one";
    f.hint->hide();
    EXPECT_FALSE(f.sprite->enabled());
    EXPECT_FLOAT_EQ(f.o->transform().localScale().x, 100) << "back at its own size";
    f.hint->show();
    EXPECT_TRUE(f.hint->showing());
}

TEST(TouchHintTest, SlideGlidesTheWayAndBackAndHidingPutsItHome) {
    HintFixture f([](TouchHint& h) {
        h.slide = {200, -100};
        h.pulseSeconds = 2;
    });
    f.run.runSeconds(1.0f);  // the far end of the slide
    Vec3 at = f.o->transform().localPosition();
    // Half of the 2 s pulse gives home plus slide: (50, 60) + (200, -100) = (250, -40).
    EXPECT_NEAR(at.x, 250, 3);
    EXPECT_NEAR(at.y, -40, 3);
    f.run.runSeconds(1.0f);
    EXPECT_NEAR(f.o->transform().localPosition().x, 50, 3) << "and back";
    f.run.runSeconds(0.5f);
    f.tap();
    EXPECT_EQ(f.o->transform().localPosition(), Vec3(50, 60, 0));
    // Moved by the game while hidden, it pulses from its new place when shown again.
    f.o->transform().setLocalPosition({300, 300, 0});
    f.hint->show();
    f.run.runSeconds(0.1f);
    EXPECT_NEAR(f.o->transform().localPosition().x, 300, 20);
}

}  // namespace
}  // namespace lw::app
