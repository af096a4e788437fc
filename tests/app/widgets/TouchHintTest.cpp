#include <gtest/gtest.h>

#include "app/widgets/TouchHint.h"
#include "engine/core/GameObject.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/testing/HeadlessRunner.h"

namespace lw::app {
namespace {

TEST(TouchHintTest, PulsesUntilTheFirstPressAndShowsAgainWhenEnabled) {
    HeadlessRunner run;
    GameObject* o = GameObject::create("hint");
    o->transform().setLocalScale({100, 100, 1});
    auto* sprite = o->addComponent<SpriteRenderer>();
    o->addComponent<TouchHint>();
    run.runSeconds(0.4f);  // half a pulse
    EXPECT_GT(o->transform().localScale().x, 110) << "grown towards 1.15 times its size";

    run.press({10, 10});
    run.step();
    EXPECT_FALSE(sprite->enabled()) << "hidden at the first press";
    EXPECT_FLOAT_EQ(o->transform().localScale().x, 100);
    run.release({10, 10});
    run.runSeconds(1.0f);
    EXPECT_FALSE(sprite->enabled()) << "stays hidden";

    o->setActive(false);
    o->setActive(true);
    EXPECT_TRUE(sprite->enabled()) << "a new step shows it again";
}

}  // namespace
}  // namespace lw::app
