// The brake rescue with its host, headless: the wire step's bar and swerves, the shield step's
// pushes and bumps, and what the transitions stop.
#include <string>
#include <vector>

#include "RescueFixture.h"
#include "app/games/rescue/GameRescueBrake.h"
#include "app/widgets/MyProgress.h"
#include "engine/core/Log.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/tween/TweenManager.h"

namespace lw::app {
namespace {

using Brake = GameRescueBrake;

// Drives the brake rescue with simulated touches and simulated time. Each test loads the game into
// `brake`, goes to the wire or shield step, taps at hit points read from the running game and then
// checks the bar, the tweens, the animation tracks and the logged events. The hit points have to
// be read again for each tap, because the characters move between taps. loadBrake() must come
// first, since the other helpers go through the pointer it sets.
class RescueBrakeTest : public RescueFixture {
protected:
    void loadBrake() {
        load(true, "RescueBrake");
        brake = dynamic_cast<Brake*>(miniGame);
        ASSERT_TRUE(brake);
    }
    Vec2 wickit() { return brake->designOf(brake->wickitHitPoint()); }
    Vec2 corra() { return brake->designOf(brake->corraHitPoint()); }
    float percent() { return brake->bar()->getPercentage(); }
    size_t cards(const char* index) { return countEvents("card", "index", index); }
    /// The shield step, once Wickit has arrived and the child may push.
    void toShield() {
        // Being on the step is not enough: touches stay disabled while Wickit arrives. The loop
        // therefore polls frame by frame, for at most 300 frames, so a game that never enables
        // touch fails here instead of hanging.
        toStep(Brake::kShieldStep, true);
        for (int i = 0; i < 300 && !brake->_isTouchEnable; ++i)
            run.step();
        ASSERT_TRUE(brake->_isTouchEnable);
    }

    Brake* brake = nullptr;
    LogCapture logs;
};

TEST_F(RescueBrakeTest, TenSeparateTapsOnWickitFillTheBarATenthEach) {
    loadBrake();
    toStep(Brake::kWireStep);
    // 30 units beyond the reach, so this touch must leave the bar at exactly 0.
    press(wickit() + Vec2{Brake::kWickitReach + 30, 0});
    release();
    // The same wait follows each tap below. It lets one tap's filling finish before the next tap,
    // so each tap earns its own tenth.
    run.runSeconds(0.6f);
    EXPECT_FLOAT_EQ(percent(), 0) << "a tap beside her does nothing";
    for (int i = 1; i <= 9; ++i) {
        tap(wickit());
        run.runSeconds(0.6f);
        EXPECT_NEAR(percent(), 10 * i, 0.6f) << i;
    }
    EXPECT_EQ(cards("2"), 0u);
    tap(wickit());
    run.runSeconds(0.6f);
    EXPECT_NEAR(percent(), 100, 0.6f);
    EXPECT_FALSE(brake->_isTouchEnable) << "the tenth tap holds her";
    // The card is logged some time after the bar is full, so the count is 0 after nine taps and is
    // read again one second after the tenth.
    run.runSeconds(1);
    EXPECT_EQ(cards("2"), 1u);
}

// The taps fall at about 0, 0.2 and 0.4 s and the bar is read at about 0.9 s. If a later tap
// restarted or extended the window, the bar would stand above 10.
TEST_F(RescueBrakeTest, TapsWithinOneWindowStillStopWhenTheFirstCloses) {
    loadBrake();
    toStep(Brake::kWireStep);
    tap(wickit());
    run.runSeconds(0.2f);
    tap(wickit());
    run.runSeconds(0.2f);
    tap(wickit());
    run.runSeconds(0.5f);
    EXPECT_NEAR(percent(), 10, 0.6f) << "three taps in one window fill one window's worth";
}

// Two taps in the window that fills the bar each scheduled the win: with the bar nearly full,
// both wins fall due in the same frame, before the window closes.
TEST_F(RescueBrakeTest, TheWireStepIsWonOnce) {
    loadBrake();
    toStep(Brake::kWireStep);
    // From 95 a single tap's tenth is more than enough to fill the bar, so the first tap already
    // wins and the second, 0.05 s later, lands while that win is pending.
    brake->bar()->setType(MyProgressType::LEFT, 95);
    tap(wickit());
    run.runSeconds(0.05f);
    tap(wickit());
    run.runSeconds(1.5f);
    EXPECT_EQ(cards("2"), 1u);
    // Long enough for the move to the next step to finish, and for a second win to show as an
    // extra step.
    run.runSeconds(3 + kTransition);
    EXPECT_EQ(brake->_step, Brake::kWireStep + 1) << "one step on, not two";
}

TEST_F(RescueBrakeTest, WickitSwervesFromOneBandToTheOther) {
    loadBrake();
    toStep(Brake::kWireStep);
    GameObject* w = brake->_wickitSkeleton.get();
    // 437 is the midpoint of the whole range, (50 + 824) / 2, so it tells which band she starts
    // in. Each swerve must then end in the other: 50 to 200 on the left, 674 to 824 on the right.
    bool right = w->transform().localPosition().x >= 437;
    for (int swerve = 0; swerve < 5; ++swerve) {
        SCOPED_TRACE(swerve);
        std::vector<Tween*> t;
        // Exactly one move tween may exist per swerve; a second one would pull her towards two
        // targets at once.
        ASSERT_EQ(TweenManager::current().tweensWithId(Brake::WICKIT_MOVE, t), 1u);
        const float before = w->transform().localPosition().x;
        for (int i = 0; i < 600; ++i) {
            run.step();
            // The bands lie 474 apart (674 - 200), while a band is 150 wide. Having moved more
            // than 300 therefore means she is on her way across; the 1.5 s after the loop let her
            // arrive.
            if (std::abs(w->transform().localPosition().x - before) > 300) break;
        }
        run.runSeconds(1.5f);
        const float x = w->transform().localPosition().x;
        if (right) {
            EXPECT_GE(x, 50 - 1);
            EXPECT_LE(x, 200 + 1);
        } else {
            EXPECT_GE(x, 674 - 1);
            EXPECT_LE(x, 824 + 1);
        }
        const float y = w->transform().localPosition().y;
        EXPECT_GE(y, 50 - 1);
        EXPECT_LE(y, 300 + 1);
        right = !right;
    }
}

// Skeen's loop after his one-shot pull shows; before, the held pull hid it.
TEST_F(RescueBrakeTest, AfterThePullSkeenHoldsOnInHisLoop) {
    loadBrake();
    toStep(Brake::kWireStep);
    tap(wickit());
    auto* skeen = brake->_skeenSkeleton.get()->getComponent<SkeletonAnimation>();
    // The pull plays on track 1, above the loop on track 0. While track 1 holds an entry it covers
    // the loop, so it must be empty once the pull's own duration has passed.
    ASSERT_TRUE(skeen->state().current(1));
    run.runSeconds(skeen->state().data()->findAnimation("1")->duration + 0.1f);
    EXPECT_FALSE(brake->_isAnimation);
    EXPECT_FALSE(skeen->state().current(1)) << "the finished pull is cleared";
    auto loop = skeen->state().current(0);
    ASSERT_TRUE(loop);
    EXPECT_EQ(loop->animation->name, "2");
}

// Wickit's swerving was never stopped and went on into the next step.
TEST_F(RescueBrakeTest, TheSwervingEndsWithTheWireStep) {
    loadBrake();
    toStep(Brake::kWireStep);
    EXPECT_TRUE(TweenManager::current().isRunning(Brake::WICKIT_MOVE));
    // Kept before the step changes, because the change resets the field to -1 and the stop event
    // can then be found only by the old id.
    const int skeenSound = brake->_skeenSndId;
    brake->callBackWithType(Brake::NEXT_STEP);
    EXPECT_FALSE(TweenManager::current().isRunning(Brake::WICKIT_MOVE));
    EXPECT_EQ(brake->_skeenSndId, -1);
    EXPECT_GE(countEvents("sound-stop", "id", std::to_string(skeenSound)), 1u);
    run.runSeconds(kTransition);
    EXPECT_FALSE(brake->_isWireUpdateEnabled);
}

TEST_F(RescueBrakeTest, OnlyAnUnbrokenPushStopsWickitAndABreakKeepsTheBar) {
    loadBrake();
    toShield();
    // Taps about 0.3 s apart, close enough together to count as one unbroken push. The loop counts
    // in nominal 0.3 s slices, so the argument is the approximate length of the push.
    auto push = [this](float seconds) {
        for (float t = 0; t < seconds; t += 0.3f) {
            tap(corra());
            run.runSeconds(0.28f);
        }
    };
    push(3);
    run.runSeconds(0.3f);
    const float after = percent();
    EXPECT_GT(after, 45) << "about half of six seconds";
    EXPECT_LT(after, 70);
    run.runSeconds(2);
    EXPECT_NEAR(percent(), after, 0.6f) << "a break keeps what was filled";
    EXPECT_FLOAT_EQ(brake->_moveSpeed, Brake::kPushedBack) << "and Wickit pushes Corra back";
    // The bar kept roughly half, so 3.6 s more is enough to fill it. Had the break emptied it,
    // this push alone would fall well short of the six seconds needed.
    push(3.6f);
    run.runSeconds(0.6f);
    EXPECT_NEAR(percent(), 100, 0.6f);
    EXPECT_FLOAT_EQ(brake->_moveSpeed, 0) << "Wickit stops";
    run.runSeconds(1);
    EXPECT_EQ(cards("4"), 1u);
}

TEST_F(RescueBrakeTest, WickitsBumpOnTheShieldMakesCorraRecoil) {
    loadBrake();
    toShield();
    auto* corraRig = brake->_corraSkeleton.get()->getComponent<SkeletonAnimation>();
    // Wickit's body is pushed against the shield: it bumps, bounces off and comes back.
    bool recoiled = false;
    for (int i = 0; i < 600 && !recoiled; ++i) {
        run.step();
        auto e = corraRig->state().current(2);
        // The recoil is animation "2" on track 2. It is looked for after every frame, as the track
        // may hold something else by the end of the run.
        recoiled = e && e->animation->name == "2";
    }
    EXPECT_TRUE(recoiled);
    EXPECT_TRUE(logs.contains("corraCollision"));
}

TEST_F(RescueBrakeTest, TheBotTapsCorraQuickerThanHerPushWindow) {
    loadBrake();
    toStep(Brake::kWireStep);
    EXPECT_FLOAT_EQ(brake->autoplayTapGap(), 0) << "the bot's own pace for Wickit";
    // Two steps on, through the second change to the shield, each given its full transition. There
    // the gap must be above 0 but shorter than the push window, or the bot's own taps would break
    // the push.
    brake->callBackWithType(Brake::NEXT_STEP);
    run.runSeconds(kTransition);
    brake->callBackWithType(Brake::NEXT_STEP);
    run.runSeconds(kTransition);
    EXPECT_GT(brake->autoplayTapGap(), 0);
    EXPECT_LT(brake->autoplayTapGap(), Brake::kPushWindow);
}

TEST_F(RescueBrakeTest, AStepWithoutItsShieldIsPassedOver) {
    loadBrake();
    std::string error;
    auto bare = Template::parse(
        nlohmann::json::parse(R"({"name": "step_5", "children": [{"name": "Bg"}]})"), "step_5.json",
        error);
    ASSERT_NE(bare, nullptr) << error;
    // Replaced before the step is reached, so the game builds its shield step from a template
    // holding nothing but a background.
    brake->gameObjTemplateList[Brake::kShieldStep] = std::const_pointer_cast<Template>(bare);
    toStep(Brake::kSecondChangeStep);
    brake->callBackWithType(Brake::NEXT_STEP);
    // Adds up the whole way out: the transition into the bare step, the gap before moving on and
    // the ending itself, with 0.1 s to spare.
    run.runSeconds(kTransition + Brake::kStepGap + Brake::kEndSeconds + 0.1f);
    EXPECT_TRUE(logs.contains(LogLevel::Warning, "step 5 has no corra_spine"));
    EXPECT_EQ(countEvents("ending"), 1u) << "the play-through still ends";
}

}  // namespace
}  // namespace lw::app
