/*
 * Runs the app's small visual widgets frame by frame and checks their counts, timing and clean-up:
 * sparkles, effects, a stretched panel, a masked progress bar, a fading skeleton and a button.
 * Tests build their objects by hand or from a template, advance time through `run`, and read the
 * result back from components and transforms. Several widgets destroy their own object, so those
 * tests watch it through a Handle, which turns empty, rather than through the raw pointer. Pause
 * and the pressed-button flag live in the Util instance shared with the widgets, so a test that
 * pauses also unpauses.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "AppFixture.h"
#include "app/widgets/BlingBling.h"
#include "app/widgets/CarEffect.h"
#include "app/widgets/Effect.h"
#include "app/widgets/MyButton.h"
#include "app/widgets/MyPanel.h"
#include "app/widgets/MyProgress.h"
#include "app/widgets/MySkeleton.h"
#include "engine/core/GameObject.h"
#include "engine/platform/SystemInfo.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/ui/Canvas.h"
#include "engine/render/ui/Image.h"
#include "engine/render/ui/RectTransform.h"
#include "engine/resources/Resources.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/tween/TweenManager.h"

namespace lw::app {
namespace {

using Widgets = lw::testing::AppFixture;

TEST_F(Widgets, BlingBlingMakesThePartCountsAndRemovesItselfWhenDone) {
    struct Case {
        int type;
        Vec2 size;
        float cnt;
        int expect;
    };
    const Case cases[] = {
        {BlingBling::kTypeSpark, {100, 100}, 1, 9},
        {BlingBling::kTypeTwinkle, {921.6f, 552.6f}, 1.3f, 297},
        {BlingBling::kTypeTwinkle, {100, 100}, 1, 9},
        {BlingBling::kTypeSpark, {0, 0}, 1, 4},
    };
    for (const Case& c : cases) {
        GameObject* o = GameObject::create("bling");
        auto* b = o->addComponent<BlingBling>();
        b->playBlingBling({10, 20}, c.size, c.type, 1000, 1, 0, c.cnt);
        EXPECT_EQ(b->particleCount(), c.expect) << c.type;
        EXPECT_EQ(static_cast<int>(o->childCount()), c.expect);
        EXPECT_EQ(o->transform().localPosition().x, 10);
        Handle<GameObject> h = o->handle();
        ASSERT_TRUE(run.runUntil([&] { return !h.get(); }, 60 * 20)) << c.type;
    }
}

TEST_F(Widgets, TheSparkleFactoriesPlaceTheirEffectUnderTheParent) {
    GameObject* panel = GameObject::create("panel");
    BlingBling* spark = BlingBling::spark(panel, {30, 40}, {100, 100});
    BlingBling* party = BlingBling::celebrate(panel);
    ASSERT_EQ(panel->childCount(), 2u);
    EXPECT_EQ(spark->gameObject()->parent(), panel);
    EXPECT_EQ(spark->gameObject()->name(), "bling");
    EXPECT_EQ(spark->particleCount(), BlingBling::sparkCount({100, 100}, 1));
    EXPECT_EQ(spark->gameObject()->transform().localPosition().x, 30);
    EXPECT_EQ(party->gameObject()->transform().localPosition().x, kDesignCentre.x);
    EXPECT_EQ(party->particleCount(),
              BlingBling::twinkleCount(kDesignSize * BlingBling::kCelebrateArea, 1));
}

TEST_F(Widgets, BlingBlingWithNoParticlesOrAnUnknownTypeStaysWithoutChildren) {
    // Two ways to get no particles: a count factor of 0, and type 3, which makes none. The object
    // is then placed but does not remove itself, which is why the loop destroys it.
    const std::pair<int, float> cases[] = {{BlingBling::kTypeTwinkle, 0}, {3, 1}};
    for (auto [type, cnt] : cases) {
        GameObject* o = GameObject::create("bling");
        o->addComponent<BlingBling>()->playBlingBling({5, 6}, {100, 100}, type, 0, 1, 0, cnt);
        run.runSeconds(2);
        EXPECT_FALSE(o->isDestroying()) << type;
        EXPECT_EQ(o->childCount(), 0u);
        EXPECT_EQ(o->transform().localPosition().y, 6);
        GameObject::destroy(o);
    }
}

TEST_F(Widgets, TwinklesGoOutOneAfterAnother) {
    GameObject* o = GameObject::create("bling");
    auto* b = o->addComponent<BlingBling>();
    b->playBlingBling({0, 0}, {400, 100}, BlingBling::kTypeTwinkle, 5, 1, 0, 1);
    const int n = b->particleCount();  // 3 x 9 = 27, 0.01 s apart
    ASSERT_EQ(n, 27);
    // At 0.01 s apart about 13 of the 27 have had their turn. The bounds 5 and 27 are loose but
    // rule out all of them ending together.
    run.runSeconds(0.13f);
    EXPECT_GT(b->finishedCount(), 5);
    EXPECT_LT(b->finishedCount(), n);
    // The last child is caught in the middle of its fade, with an alpha strictly between 0 and 1.
    auto* sr = o->child(o->childCount() - 1)->getComponent<SpriteRenderer>();
    EXPECT_EQ(sr->sortingOrder, 5);
    EXPECT_GT(sr->alpha(), 0);
    EXPECT_LT(sr->alpha(), 1);
}

TEST_F(Widgets, EffectShowsTenFramesAndHoldsItsFrameWhilePaused) {
    GameObject* o = Template::load("default/Prefabs/effect")->instantiate();
    auto* e = o->getComponent<Effect>();
    auto* sr = o->getComponent<SpriteRenderer>();
    ASSERT_TRUE(e && sr);
    EXPECT_EQ(sr->sprite, e->sprite[0]);
    EXPECT_EQ(o->transform().localScale().x, Effect::kScale);
    e->playEffect();
    run.runFrames(7);  // a frame change every third frame at 1/60 s
    EXPECT_EQ(e->_idx, 2);
    Util::getInstance()->isPause = true;
    run.runSeconds(1);
    EXPECT_EQ(e->_idx, 2);
    EXPECT_EQ(sr->sprite, e->sprite[2]);
    Util::getInstance()->isPause = false;
    Handle<GameObject> h = o->handle();
    // With that spare frame, 1 + 21 = 22 frames hold seven changes, so the index goes from 2 to 9.
    // Three frames more bring the next change, and with ten pictures that ends the effect.
    run.runFrames(21);  // one frame of the interval had passed before the pause
    ASSERT_TRUE(h.get());
    EXPECT_EQ(e->_idx, 9);
    run.runFrames(3);
    EXPECT_FALSE(h.get()) << "gone after its tenth frame";
}

TEST_F(Widgets, EffectWithFewerPicturesEndsAfterTheLast) {
    GameObject* o = GameObject::create("effect");
    auto* e = o->addComponent<Effect>();
    // With one picture the first change already runs past the list. It is due after three frames,
    // 0.05 s, so 0.1 s is enough.
    e->sprite = {Resources::load<Sprite>("default/star")};
    e->playEffect();
    Handle<GameObject> h = o->handle();
    run.runSeconds(0.1f);
    EXPECT_FALSE(h.get());
}

TEST_F(Widgets, CarEffectStarsFlyOutAndTheObjectGoes) {
    GameObject* o = GameObject::create("car_effect");
    auto* c = o->addComponent<CarEffect>();
    c->starSprite = Resources::load<Sprite>("default/star");
    c->_maxCnt = 50;
    run.step();
    ASSERT_EQ(o->childCount(), 50u);
    run.runSeconds(1.0f);
    // The first star has flown out to the unit circle and is on its way back.
    Vec3 p = o->child(0)->transform().localPosition();
    EXPECT_NEAR(std::sqrt(p.x * p.x + p.y * p.y), 1, 0.05f);
    Handle<GameObject> h = o->handle();
    run.runSeconds(0.5f);
    // About 1.5 s have passed, and the last star can be gone no sooner than 0.49 + 1.3 = 1.79 s.
    // At 2.0 s even the latest end, 0.49 + 1.4 = 1.89 s, is over.
    EXPECT_TRUE(h.get())
        << "the last star leaves at 0.49 s and vanishes 1.3 s later at the soonest";
    run.runSeconds(0.5f);
    EXPECT_FALSE(h.get()) << "and 1.4 s later at the latest";
}

TEST_F(Widgets, MyPanelStretchesToTheScreenAspect) {
    const std::pair<int, int> screens[] = {{1024, 614}, {2048, 1228}, {1280, 614}, {800, 600}};
    for (auto [w, h] : screens) {
        SystemInfo::setScreenSize(w, h);
        GameObject* o = GameObject::create("Panel");
        o->addComponent<MyPanel>();
        // The width follows the screen's aspect at a fixed height of 614: a 1280 x 614 screen
        // gives 1280 / 1024 = 1.25, while 2048 x 1228 has the same proportions as 1024 x 614 and
        // gives 1.
        EXPECT_NEAR(o->transform().localScale().x, (614.0f * w / h) / 1024.0f, 1e-5f) << w;
        EXPECT_EQ(o->transform().localScale().y, 1);
        GameObject::destroy(o);
    }
    SystemInfo::setScreenSize(1024, 614);
}

class ProgressTest : public Widgets {
protected:
    MyProgress* makeBar() {
        GameObject* o = GameObject::create("bar");
        auto* sr = o->addComponent<SpriteRenderer>();
        // The sprite has to be set before MyProgress is added: without one the component destroys
        // its object at once.
        sr->sprite = Resources::load<Sprite>("default/star");  // 40 x 40, centred pivot
        sr->sortingOrder = 3;
        return o->addComponent<MyProgress>();
    }
    static Vec2 stencilPos(MyProgress* p) {
        Vec3 s = p->gameObject()->find("stencil")->transform().localPosition();
        return {s.x, s.y};
    }
};

TEST_F(ProgressTest, StencilCoversTheRightShareOnEachSide) {
    struct Case {
        MyProgressType type;
        float percent;
        Vec2 stencil;  // local units; the bar spans -0.2 .. 0.2
    };
    // The stencil starts a full bar length, 0.4, off to the named side and lies centred on the bar
    // at 100 percent. For LEFT at 50 percent: -0.4 x (1 - 0.5) = -0.2.
    const Case cases[] = {
        {MyProgressType::LEFT, 0, {-0.4f, 0}},    {MyProgressType::LEFT, 50, {-0.2f, 0}},
        {MyProgressType::LEFT, 100, {0, 0}},      {MyProgressType::RIGHT, 0, {0.4f, 0}},
        {MyProgressType::RIGHT, 50, {0.2f, 0}},   {MyProgressType::RIGHT, 100, {0, 0}},
        {MyProgressType::TOP, 0, {0, 0.4f}},      {MyProgressType::TOP, 50, {0, 0.2f}},
        {MyProgressType::TOP, 100, {0, 0}},       {MyProgressType::BOTTOM, 0, {0, -0.4f}},
        {MyProgressType::BOTTOM, 50, {0, -0.2f}}, {MyProgressType::BOTTOM, 100, {0, 0}},
    };
    MyProgress* bar = makeBar();
    for (const Case& c : cases) {
        bar->setType(c.type, 0);
        bar->progressTo(c.percent, 0);
        run.step();
        Vec2 s = stencilPos(bar);
        EXPECT_NEAR(s.x, c.stencil.x, 1e-4f) << int(c.type) << " " << c.percent;
        EXPECT_NEAR(s.y, c.stencil.y, 1e-4f) << int(c.type) << " " << c.percent;
        EXPECT_NEAR(bar->getPercentage(), c.percent, 1e-3f);
    }
}

TEST_F(ProgressTest, TakesTheStencilMaterialsAndSlidesOverTime) {
    MyProgress* bar = makeBar();
    auto* stencil = bar->gameObject()->find("stencil")->getComponent<SpriteRenderer>();
    EXPECT_EQ(bar->getComponent<SpriteRenderer>()->material->mode(),
              Material::Mode::DrawInsideMask);
    EXPECT_EQ(stencil->material->mode(), Material::Mode::StencilMask);
    // Mask and bar must use the same stencil value, or the bar would not be cut by its own mask.
    // Alpha 0 keeps the mask itself from being seen.
    EXPECT_EQ(stencil->material->stencil(),
              bar->getComponent<SpriteRenderer>()->material->stencil());
    EXPECT_EQ(stencil->sortingOrder, 3);
    EXPECT_EQ(stencil->alpha(), 0);
    EXPECT_EQ(bar->getPercentage(), 0) << "NONE by default";
    bar->setType(MyProgressType::LEFT, 0);
    bar->progressTo(100, 1);
    // Half of a one-second run. A frame moves the bar by 100 / 60, about 1.7 percent, so the
    // tolerance of 2 allows one frame either way.
    run.runSeconds(0.5f);
    EXPECT_NEAR(bar->getPercentage(), 50, 2);
    bar->stopProgress();
    float held = bar->getPercentage();
    run.runSeconds(0.5f);
    EXPECT_EQ(bar->getPercentage(), held);
}

TEST_F(ProgressTest, ProgressIdsCountDownAndABarWithoutASpriteRemovesItself) {
    int first = makeBar()->_tweenId;
    EXPECT_LT(first, 0);
    EXPECT_EQ(makeBar()->_tweenId, first - 1);
    GameObject* o = GameObject::create("no_bar");
    o->addComponent<MyProgress>();
    // No frame has run since creation, so the object is only marked for destruction and can still
    // be read.
    EXPECT_TRUE(o->isDestroying());
}

class SkeletonFade : public Widgets {
protected:
    void SetUp() override {
        GameObject* o = GameObject::create("tarvo");
        anim = o->addComponent<SkeletonAnimation>();
        anim->setSkeletonData(Resources::load<SkeletonData>("Characters/Tarvo/Tarvo"));
        fade = o->addComponent<MySkeleton>();
    }
    SkeletonAnimation* anim = nullptr;
    MySkeleton* fade = nullptr;
};

TEST_F(SkeletonFade, FadeIsClampedAndLinearPerFrame) {
    run.step();
    fade->fadeTo(0.5f, 1);
    run.step();
    run.step();
    float a1 = anim->alpha();
    run.step();
    float a2 = anim->alpha();
    // From 1 to 0.5 in one second at 60 frames a second is 0.5 / 60, about 0.0083 per frame,
    // whichever two neighbouring frames of the fade are compared.
    EXPECT_NEAR(a1 - a2, 0.5f / 60, 1e-5f);
    fade->fadeTo(2, 1);  // clamped to 1, from the start alpha of 1
    float before = anim->alpha();
    run.step();
    EXPECT_FLOAT_EQ(anim->alpha(), before) << "start and end alpha are both 1: no change";
    // A fade begins at the stored first alpha, not at the alpha the last fade reached, so it is
    // set to 0 here to get a real fade from 0 up to the clamped 1.
    fade->setFirstAlpha(0);
    fade->fadeTo(2, 1);
    run.runSeconds(1.2f);
    EXPECT_FLOAT_EQ(anim->alpha(), 1);
    EXPECT_FLOAT_EQ(fade->getAlpha(), 1);
}

TEST_F(SkeletonFade, ZeroDurationSetsTheAlphaOnTheNextFrameAndPauseFreezes) {
    run.step();
    fade->fadeTo(0, 0);
    EXPECT_FLOAT_EQ(anim->alpha(), 1);
    run.step();
    EXPECT_FLOAT_EQ(anim->alpha(), 0);
    fade->fadeTo(1, 1);
    run.runSeconds(0.25f);
    float a = anim->alpha();
    EXPECT_GT(a, 0.2f);
    Util::getInstance()->isPause = true;
    run.runSeconds(0.5f);
    EXPECT_FLOAT_EQ(anim->alpha(), a);
    Util::getInstance()->isPause = false;
}

class ButtonTest : public Widgets {
protected:
    void SetUp() override {
        GameObject* canvas = GameObject::create("Canvas");
        canvas->addComponent<Canvas>();
        GameObject* o = GameObject::create("btn", canvas);
        o->addComponent<RectTransform>()->setSize({200, 100});
        o->addComponent<Image>();
        button = o->addComponent<MyButton>();
        button->onClick.add([this] { ++clicks; });
        run.step();
    }
    float scale() const { return button->transform().localScale().x; }
    MyButton* button = nullptr;
    int clicks = 0;
    // The button measures 200 x 100 around the centre, so it reaches 100 and 50 units out; (300,
    // 200) is clear of it on both axes.
    const Vec2 on = screenOf({0, 0});
    const Vec2 off = screenOf({300, 200});
};

TEST_F(ButtonTest, PressGrowsReleaseClicksWithSound) {
    run.press(on);
    run.step();
    EXPECT_FLOAT_EQ(scale(), MyButton::kDefaultPressedScale);
    EXPECT_TRUE(Util::getInstance()->isButtonPressed);
    run.release(on);
    run.step();
    EXPECT_FLOAT_EQ(scale(), 1);
    EXPECT_FALSE(Util::getInstance()->isButtonPressed);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(countEvents("sound", "clip", "\"Sound/btn_1\""), 1u);
}

TEST_F(ButtonTest, ReleasedAfterLeavingPlaysNoSoundAndSilentButtonsStaySilent) {
    run.press(on);
    run.step();
    run.move(off);
    run.step();
    EXPECT_FLOAT_EQ(scale(), 1) << "back to its size once the pointer left";
    run.release(off);
    run.step();
    EXPECT_EQ(clicks, 0);
    EXPECT_FALSE(Util::getInstance()->isButtonPressed);
    // NONE mutes the sound but the click still arrives. The count of 0 at the end covers both
    // halves of the test.
    button->clickSound = ClickSound::NONE;
    run.tap(on);
    run.runFrames(2);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(countEvents("sound", "clip", "\"Sound/btn_1\""), 0u);
}

TEST_F(ButtonTest, SecondFingerLocksUntilAFirstTouch) {
    // Pointer 1 switches the button off instead of pressing it, and letting go does not switch it
    // on again. The next press of pointer 0 does that and is itself the start of a full click.
    run.press(on, 1);
    run.step();
    EXPECT_FALSE(button->interactable);
    EXPECT_FALSE(Util::getInstance()->isButtonPressed);
    run.release(on, 1);
    run.step();
    EXPECT_EQ(clicks, 0);
    run.press(on, 0);
    run.step();
    EXPECT_TRUE(button->interactable);
    EXPECT_TRUE(Util::getInstance()->isButtonPressed);
    run.release(on, 0);
    run.step();
    EXPECT_EQ(clicks, 1);
}

TEST_F(ButtonTest, DisablingAHeldButtonReleasesTheGamesTouches) {
    run.press(on);
    run.step();
    button->setEnabled(false);
    // No release is sent and no frame runs, so setEnabled(false) itself has to clear the shared
    // flag and the scale; otherwise the flag would stay set after the button stopped working.
    EXPECT_FALSE(Util::getInstance()->isButtonPressed);
    EXPECT_FLOAT_EQ(scale(), 1);
}

}  // namespace
}  // namespace lw::app
