// The wake-up alarm with its host, headless: the clock, rubbing the cars awake, the two bedrooms
// and a bedroom that cannot be played.
#include <string>

#include "HabitFixture.h"
#include "app/games/habit/GameWakeUp.h"
#include "app/widgets/MyProgress.h"
#include "engine/core/Log.h"

namespace lw::app {
namespace {

// Plays the wake-up game through its host with a pointer, one behaviour to a test. The steps build
// on each other: load() picks the bedroom, toCars() rings the alarm and waits for the second step,
// and only then can rub() drag on a car. The small readers look straight into the game's state, so
// they need a loaded game. Tests that load more than once destroy the host and the game and run a
// frame before the next load.
class WakeUpTest : public HabitFixture {
protected:
    /// Loads the game so that it plays bedroom `kind`.
    void load(int kind = 0) {
        game = loadKind<GameWakeUp>("HabitWakeUp", kind);
        ASSERT_TRUE(game);
    }
    Vec2 clockAt() { return game->designOf(GameWakeUp::kClockAt); }
    /// Rings the alarm and waits until the cars can be rubbed.
    void toCars() {
        toPlay();
        pointer.tap(clockAt());
        ASSERT_TRUE(run.runUntil([&] { return game->_step == 1 && game->_isTouchEnable; }, 60 * 6));
    }
    Vec2 carAt(int i) { return designCentre(game->carSkeleton(i)); }
    float level(int i) { return game->carBar(i)->getPercentage(); }
    bool awake(int i) { return game->_carList[static_cast<size_t>(i)].get()->name() == "end"; }
    // The bar is judged by its scale: a hidden bar has an x scale of zero, so its level can still
    // be read while it is out of sight.
    bool barShown(int i) {
        return game->_carList[static_cast<size_t>(i)]
                   .get()
                   ->find("progress")
                   ->transform()
                   .localScale()
                   .x > 0;
    }
    /// Presses on car `i`, then moves the finger `calls` times by `step` units, side to side.
    void rub(int i, int calls, float step) {
        // The centre is read once, so the strokes stay around one point even if the car's skeleton
        // moves under the finger. With `step` 60 the moves go to +30, -30, +30 and so on: the
        // first covers 30 units and each later one the full 60. The finger stays down, so the
        // caller has to release it.
        const Vec2 at = carAt(i);
        pointer.press(at);
        for (int k = 0; k < calls; ++k)
            pointer.moveTo(at + Vec2{(k % 2 == 0 ? 0.5f : -0.5f) * step, 0});
    }
    GameWakeUp* game = nullptr;
};

TEST_F(WakeUpTest, ThePressedClockRingsWhenLetGoOnItAndTheRoomSlidesIntoView) {
    load();
    toPlay();
    GameObject* room = game->_bgObj.get();
    const float start = room->transform().localPosition().y;
    ASSERT_LT(start, 0);
    pointer.press(clockAt());
    // The finger goes 40 units past the clock's reach before it lets go, which shows that the
    // place of the release counts and not only that of the press.
    pointer.moveTo(clockAt() + Vec2{GameWakeUp::kClockReach + 40, 0});
    pointer.release();
    EXPECT_TRUE(game->_isTouchEnable) << "let go away from the clock: nothing happens";
    EXPECT_EQ(countEvents("sound", "clip", "snd_alarm"), 0u);
    pointer.tap(clockAt());
    EXPECT_FALSE(game->_isTouchEnable);
    EXPECT_EQ(countEvents("sound", "clip", "snd_alarm_1"), 1u);
    EXPECT_EQ(playing(game->_alramObj.get(), 2), "2");
    run.runSeconds(GameWakeUp::kSlideSeconds / 2);
    // The slide is even, so half of its time covers half of the way; the 5 units allow for whole
    // frames.
    EXPECT_NEAR(room->transform().localPosition().y, start / 2, 5);
    run.runSeconds(GameWakeUp::kSlideSeconds / 2 + 0.05f);
    EXPECT_FLOAT_EQ(room->transform().localPosition().y, 0);
}

// Only the end of the ringing starts the cars: the ticking loop after it does not again.
TEST_F(WakeUpTest, TheCarsStartOnceWhenTheRingingEndsNotAtEveryTick) {
    load();
    toCars();
    const float tick =
        skeleton(game->_alramObj.get())->state().data()->findAnimation("1")->duration;
    // Three and a half ticks pass the end of the ticking loop three times, and "narr_2" must still
    // have played once, from the end of the ringing.
    run.runSeconds(tick * 3.5f);
    EXPECT_EQ(countEvents("sound", "clip", "narr_2"), 1u);
    EXPECT_EQ(playing(game->_alramObj.get(), 2), "");
    EXPECT_EQ(playing(game->_alramObj.get(), 0), "1");
}

TEST_F(WakeUpTest, WakingFromTenPercentTakesOneHundredAndEightyCallsOfFiftyUnitsOrMore) {
    struct Case {
        float step;
        // From 10 to 100 percent in 180 calls is 0.5 a call, and in 360 calls 0.25. So 25 units
        // gain half of what 50 do, while 60 gain no more than 50.
        int calls;
    } cases[] = {{60, 180}, {50, 180}, {25, 360}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.step);
        load();
        toCars();
        EXPECT_NEAR(level(0), GameWakeUp::kStartLevel, 0.01f);
        rub(0, c.calls - 2, c.step);
        EXPECT_FALSE(awake(0)) << "two calls short";
        EXPECT_EQ(playing(game->carSkeleton(0), 0), "2") << "stirring";
        // After an even number of calls the finger stands at minus half a step, so these moves go
        // on from plus half. There are three of them, not two, because the first move of rub()
        // covers only half a step and gains less than the others.
        pointer.moveTo(carAt(0) + Vec2{c.step * 0.5f, 0});
        pointer.moveTo(carAt(0) - Vec2{c.step * 0.5f, 0});
        pointer.moveTo(carAt(0) + Vec2{c.step * 0.5f, 0});
        EXPECT_TRUE(awake(0));
        pointer.release();
        GameObject::destroy(host->gameObject());
        GameObject::destroy(game->gameObject());
        run.step();
    }
}

TEST_F(WakeUpTest, AnAwakeCarCannotBeSelectedAgain) {
    load();
    toCars();
    // More than the 180 calls a full bar takes, so the car is surely awake.
    rub(0, 200, 60);
    pointer.release();
    ASSERT_TRUE(awake(0));
    run.runSeconds(1.1f);
    pointer.press(carAt(0));
    // -1 stands for no car selected.
    EXPECT_EQ(game->_selectedIdx, -1);
    EXPECT_FALSE(barShown(0));
    pointer.release();
    pointer.press(carAt(1));
    EXPECT_EQ(game->_selectedIdx, 1);
}

TEST_F(WakeUpTest, SwitchingToAnotherCarSetsTheBarOfTheCarBeforeBackToTenPercent) {
    load();
    toCars();
    rub(0, 60, 60);
    pointer.release();
    // 60 calls at 0.5 percent add 30 to the starting 10. The short first stroke takes a little
    // off, hence the tolerance of 1.
    EXPECT_NEAR(level(0), 40, 1);
    EXPECT_TRUE(barShown(0));
    pointer.press(carAt(0));
    EXPECT_NEAR(level(0), 40, 1) << "the same car goes on from where it was";
    pointer.release();
    pointer.press(carAt(1));
    EXPECT_NEAR(level(0), GameWakeUp::kStartLevel, 0.01f);
    EXPECT_FALSE(barShown(0));
    EXPECT_TRUE(barShown(1));
}

// Bedroom 0's cars wake once and then stay awake with nothing held over their loop.
TEST_F(WakeUpTest, AWokenCarOfBedroomZeroLoopsItsAwakeAnimationWithNothingAbove) {
    load(0);
    toCars();
    rub(0, 200, 60);
    pointer.release();
    GameObject* car = game->carSkeleton(0);
    EXPECT_EQ(playing(car, 3), "3");
    run.runSeconds(skeleton(car)->state().data()->findAnimation("3")->duration + 0.05f);
    EXPECT_EQ(playing(car, 3), "");
    EXPECT_EQ(playing(car, 0), "4");
}

TEST_F(WakeUpTest, EachBedroomAwardsItsOwnCardsAndTheNextGameUsesTheOther) {
    struct Case {
        int kind;
        int firstCard;
        bool wakeLoops;
    } cases[] = {{0, 0, false}, {1, 4, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        load(c.kind);
        toCars();
        // The log keeps the events of the bedroom before, so the ending is awaited as one more
        // than this count.
        const size_t endings = countEvents("ending");
        for (int i = 0; i < GameWakeUp::kCars; ++i) {
            rub(i, 200, 60);
            pointer.release();
            // Read before any more time runs, while the waking animation is still on track 3; a
            // pass that does not loop leaves that track empty afterwards.
            EXPECT_EQ(skeleton(game->carSkeleton(i))->state().current(3)->loop, c.wakeLoops);
            run.runSeconds(1.1f);
            EXPECT_EQ(countEvents("card", "index", std::to_string(c.firstCard + i)), 1u) << i;
        }
        EXPECT_FALSE(game->_isTouchEnable);
        ASSERT_TRUE(run.runUntil([&] { return countEvents("ending") > endings; }, 60 * 5));
        const int before = GameWakeUp::_kindVal;
        game->initGame();
        // The kind is 0 or 1, so 1 - before is the other bedroom.
        EXPECT_EQ(GameWakeUp::_kindVal, 1 - before);
        GameObject::destroy(host->gameObject());
        GameObject::destroy(game->gameObject());
        run.step();
    }
}

TEST_F(WakeUpTest, ABedroomThatCannotBePlayedEndsThePlayThrough) {
    LogCapture warnings;
    load(1);
    // Swapped after loading but before the game begins, at the index of the bedroom that load(1)
    // chose.
    game->gameObjTemplateList[1] = emptyTemplate("bedroom_1");
    toGame();
    ASSERT_TRUE(run.runUntil([&] { return countEvents("ending") > 0; }, 60 * 5));
    EXPECT_TRUE(warnings.contains(LogLevel::Warning, "cannot be played: no bedroom_1/bg"));
    EXPECT_EQ(countEvents("card"), 0u);
}

}  // namespace
}  // namespace lw::app
