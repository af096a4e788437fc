// The pieces every game line is built from: the step base's input gate and touch router, the
// mini-game's per-step table and its bot fallback to step components, and the cross-fade.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "AppFixture.h"
#include "PointerDriver.h"
#include "app/core/Util.h"
#include "app/host/GameStep.h"
#include "app/host/MiniGame.h"
#include "app/host/StepBlind.h"
#include "engine/core/GameObject.h"
#include "engine/render/SpriteRenderer.h"

namespace lw::app {
namespace {

// Writes one letter per touch callback, so a single string shows both their order and their
// number. It also keeps _isBeginTouch set from begin to end.
class CountingStep : public GameStep {
public:
    std::string seen;
    bool botAnswers = false;
    void touchBegan() override {
        seen += 'b';
        _isBeginTouch = true;
    }
    void touchMoved() override { seen += 'm'; }
    void touchEnded() override {
        seen += 'e';
        _isBeginTouch = false;
    }
    // The target is written even when the answer is false, so the return value alone tells whether
    // the step answered. Press and hold give different points, which shows which of them was used.
    bool autoplayPress(Vec2& d) override {
        d = {1, 2};
        return botAnswers;
    }
    bool autoplayHold(Vec2& d) override {
        d = {3, 4};
        return botAnswers;
    }
};

class StepFramework : public lw::testing::AppFixture {
protected:
    // Touches are switched on by hand, and one frame is run so that the step is live before any
    // input arrives.
    CountingStep* makeStep() {
        auto* s = GameObject::create("step")->addComponent<CountingStep>();
        s->_isTouchEnable = true;
        run.step();
        return s;
    }
    // Bound to the run of the base fixture, which is constructed before this member.
    lw::testing::PointerDriver pointer{run};
};

TEST_F(StepFramework, TheGateShutsTouchesWhilePausedAButtonIsHeldOrTouchesAreOff) {
    struct Case {
        const char* name;
        bool paused, button, touch;
        const char* seen;
    } cases[] = {
        {"open", false, false, true, "bme"},
        {"paused", true, false, true, ""},
        {"button held", false, true, true, ""},
        {"touch off", false, false, false, ""},
    };
    // Each closed case shuts the gate by one condition alone, so each must be enough by itself.
    // The gesture is the same every time, and an open gate yields "bme".
    for (const Case& c : cases) {
        CountingStep* s = makeStep();
        s->_isTouchEnable = c.touch;
        Util::getInstance()->isPause = c.paused;
        Util::getInstance()->isButtonPressed = c.button;
        pointer.press({100, 100});
        pointer.moveTo({120, 100});
        pointer.release();
        EXPECT_EQ(s->seen, c.seen) << c.name;
        // Both flags are shared by all steps, so they are cleared before the next case begins.
        Util::getInstance()->isPause = false;
        Util::getInstance()->isButtonPressed = false;
        run.step();
        GameObject::destroy(s->gameObject());
    }
}

TEST_F(StepFramework, ATouchReleasedWhileTheGateWasShutEndsWhenItOpens) {
    CountingStep* s = makeStep();
    pointer.press({100, 100});
    Util::getInstance()->isPause = true;  // Back during a hold opens the pause panel
    // The pointer goes up while the gate is shut. That release must not be lost, or the step would
    // stay in a touch that has no finger behind it.
    pointer.release();
    run.runFrames(3);
    EXPECT_EQ(s->seen, "b");
    Util::getInstance()->isPause = false;
    run.step();
    EXPECT_EQ(s->seen, "be") << "ended once, on the first open frame";
    run.runFrames(3);
    EXPECT_EQ(s->seen, "be");
}

TEST_F(StepFramework, APressAndReleaseInOneFrameBeginsThenEnds) {
    CountingStep* s = makeStep();
    // Down and up are queued with no frame between them, so the step never sees a frame with the
    // pointer resting down.
    Input::get().pushPointerDown(0, lw::testing::PointerDriver::screen({50, 50}));
    Input::get().pushPointerUp(0, lw::testing::PointerDriver::screen({50, 50}));
    // Two frames are given: the order of begin and end is fixed, but not the frame in which the
    // end arrives.
    run.step();
    run.step();
    EXPECT_EQ(s->seen, "be");
}

// A game with rows for steps 0 and 2 only; every entry writes its step and kind.
class TableGame : public MiniGame {
public:
    std::vector<std::string> calls;
    void awake() override {
        MiniGame::awake();
        for (int step : {0, 2}) {
            // Captured by copy below, because the entries run long after this loop has ended.
            const std::string k = std::to_string(step);
            steps(step)
                .onMake([this, k] { calls.push_back("make" + k); })
                .onStart([this, k] { calls.push_back("start" + k); })
                .onUpdate([this, k] { calls.push_back("update" + k); })
                .onTouchBegan([this, k] { calls.push_back("began" + k); });
        }
        // Only step 2 can answer a bot tap from its row; step 0 has to rely on its components.
        steps(2).botTouch([](Vec2& d) {
            d = {7, 7};
            return true;
        });
    }
    void initGame() override {}
    void callBackWithType(int type) override {
        if (type == START_GAME) startStep();
    }
    // Makes the step before START_GAME runs startStep, which is why "make" comes before "start" in
    // the recorded calls.
    void goTo(int step) {
        _step = step;
        makeStep(step);
        callBackWithType(START_GAME);
    }
    using MiniGame::stepRowOf;
};

TEST_F(StepFramework, TheStepTableRunsOnlyTheCurrentStepsEntries) {
    auto* g = GameObject::create("game")->addComponent<TableGame>();
    g->_isTouchEnable = true;
    run.step();
    for (int step : {0, 1, 2}) {
        SCOPED_TRACE(step);
        g->calls.clear();
        g->goTo(step);
        // With updates off, the tap may take any number of frames and still leave just make, start
        // and began. The single frame after switching them on then adds exactly one update.
        g->_isUpdateEnable = false;
        run.step();
        pointer.tap({10, 10});
        const size_t withoutUpdate = g->calls.size();
        g->_isUpdateEnable = true;
        run.step();
        const std::string k = std::to_string(step);
        if (step == 1) {
            EXPECT_TRUE(g->calls.empty()) << "step 1 has no row";
            // Step 1 lies below the highest row used, so it has a row with empty entries; step 3
            // lies beyond it and gives null.
            EXPECT_EQ(g->stepRowOf(1)->make, nullptr);
        } else {
            EXPECT_EQ(g->calls, (std::vector<std::string>{"make" + k, "start" + k, "began" + k,
                                                          "update" + k}));
            EXPECT_EQ(withoutUpdate, 3u) << "no update while _isUpdateEnable is off";
        }
    }
    EXPECT_EQ(g->stepRowOf(3), nullptr);
}

TEST_F(StepFramework, TheBotUsesTheRowElseTheStepComponentThatAnswers) {
    auto* g = GameObject::create("game")->addComponent<TableGame>();
    GameObject* step0 = GameObject::create("step0", g->gameObject());
    GameObject* inner = GameObject::create("inner", step0);
    auto* quiet = step0->addComponent<CountingStep>();
    auto* answering = inner->addComponent<CountingStep>();
    answering->botAnswers = true;
    // The index is the step number. Steps 1 and 2 get empty handles, so only their table rows
    // could answer.
    g->_gameObjList = {step0->handle(), Handle<GameObject>(), Handle<GameObject>()};
    run.step();
    Vec2 d;
    g->_step = 0;
    // The component on step0 itself declines, so the answer comes from the one on its child.
    ASSERT_TRUE(g->autoplayPress(d));
    EXPECT_EQ(d, (Vec2{1, 2}));
    ASSERT_TRUE(g->autoplayHold(d));
    EXPECT_EQ(d, (Vec2{3, 4})) << "the hold goes to the component that took the press";
    EXPECT_FALSE(quiet->botAnswers);
    EXPECT_FALSE(g->autoplayTouch(d)) << "no component and no row entry taps";
    // Step 2 has no object, yet its row answers with (7, 7), so the row does not depend on one.
    g->_step = 2;
    ASSERT_TRUE(g->autoplayTouch(d));
    EXPECT_EQ(d, (Vec2{7, 7}));
    g->_step = 1;
    EXPECT_FALSE(g->autoplayPress(d)) << "a step without an object";
}

TEST_F(StepFramework, ACrossFadeCallsAtBlackAtClearAndDoneInTimeThenGoes) {
    GameObject* panel = GameObject::create("panel");
    std::vector<std::pair<std::string, double>> calls;
    // Builds a callback that notes its name and the moment it ran. Unscaled time is used, so the
    // measurement does not depend on the time scale.
    auto at = [&](const char* what) {
        return [&calls, what] { calls.emplace_back(what, Time::unscaledTime()); };
    };
    const double t0 = Time::unscaledTime();
    Handle<GameObject> blind = crossFade(panel, {.fadeIn = 1,
                                                 .atBlack = at("black"),
                                                 .fadeOut = 0.5f,
                                                 .atClear = at("clear"),
                                                 .holdClear = 2,
                                                 .done = at("done")})
                                   ->handle();
    ASSERT_TRUE(blind.get());
    EXPECT_EQ(blind.get()->getComponent<SpriteRenderer>()->alpha(), 0) << "starts clear";
    EXPECT_EQ(blind.get()->getComponent<SpriteRenderer>()->sortingOrder, kBlindOrder);
    run.runSeconds(4);
    ASSERT_EQ(calls.size(), 3u);
    // Black after the 1 s fade-in, clear 0.5 s later at 1.5, done after the 2 s hold at 3.5. The
    // tolerance allows for whole frames.
    const double expected[] = {1, 1.5, 3.5};
    for (size_t i = 0; i < 3; ++i)
        EXPECT_NEAR(calls[i].second - t0, expected[i], 0.05) << calls[i].first;
    EXPECT_FALSE(blind.get()) << "gone with done";

    Handle<GameObject> stays =
        crossFade(panel, {.fadeIn = 0.2f, .fadeOut = CrossFade::kStayBlack})->handle();
    // The fade-in ends at 0.2 s, so at 1 s the blind would have begun to clear or gone if it did
    // not stay black.
    run.runSeconds(1);
    ASSERT_TRUE(stays.get());
    EXPECT_EQ(stays.get()->getComponent<SpriteRenderer>()->alpha(), 1);
}

TEST_F(StepFramework, WithoutTheBlindTemplateACrossFadeCallsBackAtOnceInOrder) {
    Util::getInstance()->blindTemplate.reset();
    std::string order;
    // The callbacks run before crossFade returns, and the result is null, so a caller has to check
    // it before using the blind.
    GameObject* b = crossFade(GameObject::create("panel"), {.atBlack = [&] { order += 'b'; },
                                                            .atClear = [&] { order += 'c'; },
                                                            .done = [&] { order += 'd'; }});
    EXPECT_EQ(b, nullptr);
    EXPECT_EQ(order, "bcd");
}

}  // namespace
}  // namespace lw::app
