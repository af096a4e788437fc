// The fuel station with its host, headless: driving the car in by holding it, filling the tank
// by holding the nozzle, the cars of each game and a step that cannot be played.
#include <cmath>

#include "HabitFixture.h"
#include "app/games/habit/GameFuel.h"
#include "app/widgets/MyProgress.h"
#include "engine/core/Log.h"

namespace lw::app {
namespace {

// Plays the fuel game's two kinds of step, the drive-in and the filling, and compares the game's
// objects and the event log with what each stretch of simulated time should bring. A test calls
// load first, since the helpers go through game, then toStep, then taps or holds with the pointer
// while the run advances. The helpers look their object up at each call, because the car and the
// nozzle change during play. Many waits are worked out from the game's own speeds and animation
// lengths, so they follow when those are retuned.
class FuelTest : public HabitFixture {
protected:
    /// Loads the game so that it plays the pair `kind` (0: cars 1 and 2, 1: cars 3 and 4).
    void load(int kind = 0) {
        game = loadKind<GameFuel>("HabitFuel", kind);
        ASSERT_TRUE(game);
    }
    GameObject* car() { return game->carSkeleton(); }
    float carX() { return car()->transform().localPosition().x; }
    GameObject* endMarker() { return game->_carObj.get()->find("end"); }
    GameObject* nozzle() { return game->_oilObj.get(); }
    float level() { return game->gauge()->getPercentage(); }
    // Pumping begins only after the lifting animation has run out, so waits for the gauge add this
    // time first.
    float liftSeconds() { return skeleton(nozzle())->state().data()->findAnimation("2")->duration; }
    // Counts from the start of the log, so expected values are running totals and not new voices
    // since the last look.
    size_t carVoices() {
        return countEvents("sound", "clip",
                           "HabitFuel/Sound/car_" + std::to_string(game->carIndex()));
    }
    GameFuel* game = nullptr;
};

TEST_F(FuelTest, AFarTapSpeaksAtMostOnceInTwoSecondsAndDoesNotDrive) {
    load();
    toStep(0);
    const float x = carX();
    const Vec2 far = designCentre(car()) + Vec2{GameFuel::kCarReach + 60, 0};
    struct Tap {
        float after;
        // The waits add up to taps at about 0, 0.9, 1.8 and 2.1 s. The first speaks, the next two
        // fall inside its two seconds, and the last is just past them.
        size_t voices;
    } taps[] = {{0, 1}, {0.9f, 1}, {0.9f, 1}, {0.3f, 2}};
    for (const Tap& t : taps) {
        run.runSeconds(t.after);
        pointer.tap(far);
        EXPECT_EQ(carVoices(), t.voices) << "after " << t.after;
    }
    run.runSeconds(1);
    EXPECT_FLOAT_EQ(carX(), x);
    EXPECT_EQ(countEvents("sound", "clip", "snd_in"), 0u);
}

TEST_F(FuelTest, LettingGoStopsTheCarAndHoldingAgainDrivesOnAtTheSameSpeed) {
    load();
    toStep(0);
    const float start = carX();
    const float distance = endMarker()->transform().localPosition().x - start;
    // On a short way the car could arrive within the first second, and letting go would then prove
    // nothing.
    ASSERT_GT(distance, 300);
    pointer.press(designCentre(car()));
    run.runSeconds(1);
    EXPECT_NEAR(carX() - start, GameFuel::kDriveSpeed, 6);
    EXPECT_EQ(playing(car(), 0), "2");
    pointer.release();
    const float stopped = carX();
    run.runSeconds(1);
    EXPECT_FLOAT_EQ(carX(), stopped) << "the car waits where it was let go";
    EXPECT_EQ(playing(car(), 0), "1");
    EXPECT_TRUE(game->_isTouchEnable);
    pointer.press(designCentre(car()));
    // The time left is taken from where the car stands now, so an inexact first drive does not
    // shift the arrival. The two waits below then look 0.1 s before it and 0.05 s after it.
    const float rest = (start + distance - carX()) / GameFuel::kDriveSpeed;
    run.runSeconds(rest - 0.1f);
    EXPECT_TRUE(game->_isTouchEnable) << "still on its way";
    run.runSeconds(0.15f);
    EXPECT_FALSE(game->_isTouchEnable) << "arrived";
    EXPECT_EQ(endMarker(), nullptr) << "the parking mark goes once the car is on it";
    pointer.release();
    run.runSeconds(3 + kTransition);
    EXPECT_EQ(game->_step, 1);
}

TEST_F(FuelTest, TheGaugeStartsAtFifteenPercentAndNeedsFourAndAQuarterSecondsOfPumping) {
    load();
    toStep(1);
    EXPECT_NEAR(level(), GameFuel::kFirstLevel, 0.01f);
    pointer.press(designAt(nozzle()));
    run.runSeconds(liftSeconds() + 2);
    pointer.release();
    EXPECT_EQ(playing(nozzle(), 4), "4") << "the nozzle is hung up";
    const float held = level();
    // Going from 15 to 100 in 4.25 s means 20 percent a second, so two seconds of pumping end near
    // 55. The tolerance of 1.5 is worth less than a tenth of a second.
    EXPECT_NEAR(held, 15 + 2 * GameFuel::kFillRate, 1.5f);
    run.runSeconds(1);
    EXPECT_FLOAT_EQ(level(), held) << "the gauge keeps its level";
    pointer.press(designAt(nozzle()));
    const float rest = (100 - held) / GameFuel::kFillRate;
    // The nozzle was hung up, so it has to be lifted again before the remaining 45 percent or so
    // can flow, which takes about 2.25 s.
    run.runSeconds(liftSeconds() + rest - 0.1f);
    EXPECT_TRUE(game->_isTouchEnable);
    run.runSeconds(0.15f);
    EXPECT_FALSE(game->_isTouchEnable) << "full after 4.25 s of pumping in all";
    EXPECT_NEAR(level(), 100, 0.01f);
    pointer.release();
    run.runSeconds(2.05f);
    EXPECT_EQ(countEvents("card", "index", std::to_string(game->carIndex())), 1u);
}

TEST_F(FuelTest, TheNozzleShowsOneTwoThenThreeDropsAsTheGaugeFills) {
    load();
    toStep(1);
    pointer.press(designAt(nozzle()));
    run.runSeconds(liftSeconds());
    GameObject* drops = nozzle()->find("bone/bone");
    // At 20 percent a second the rows look at about 31, 43 and 73 percent. The last one, at 4.4 s,
    // is past the 4.25 s of a whole filling and so sees the full gauge.
    struct Level {
        float seconds;  // of pumping, from 15 %
        const char* gauge;
        bool one, two, three;
    } levels[] = {{0.8f, "progress", false, false, false},
                  {1.4f, "2", true, false, false},
                  {2.9f, "3", false, true, false},
                  {4.4f, "4", false, false, true}};
    float at = 0;
    for (const Level& l : levels) {
        // The table counts seconds from the start of pumping, so only the difference is waited
        // for: 0.8, 0.6, 1.5 and 1.5 s.
        run.runSeconds(l.seconds - at);
        at = l.seconds;
        SCOPED_TRACE(l.seconds);
        EXPECT_EQ(game->_gageObj.get()->name(), l.gauge);
        EXPECT_EQ(drops->find("1")->activeSelf(), l.one);
        EXPECT_EQ(drops->find("2")->activeSelf(), l.two);
        EXPECT_EQ(drops->find("3")->activeSelf(), l.three);
    }
}

// A hung-up nozzle goes back to its idle loop with nothing left above it.
TEST_F(FuelTest, TheHungUpNozzleIdlesWithoutTheHangUpHoldingItsPose) {
    load();
    toStep(1);
    pointer.press(designAt(nozzle()));
    run.runSeconds(liftSeconds() + 0.5f);
    ASSERT_EQ(nozzle()->name(), "3");
    pointer.release();
    run.runSeconds(skeleton(nozzle())->state().data()->findAnimation("4")->duration + 0.05f);
    EXPECT_EQ(nozzle()->name(), "1");
    // An ended animation left on the higher track would keep its last pose over the idle loop on
    // track 0.
    EXPECT_EQ(playing(nozzle(), 4), "");
    EXPECT_EQ(playing(nozzle(), 0), "1");
}

TEST_F(FuelTest, EachGameDrivesInTheOtherPairOfCars) {
    struct Case {
        int kind;
        const char* firstCar;
        const char* secondCar;
    } cases[] = {{0, "1", "2"}, {1, "3", "4"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        load(c.kind);
        toStep(0);
        EXPECT_EQ(game->_carObj.get()->name(), c.firstCar);
        EXPECT_TRUE(game->_carObj.get()->activeSelf());
        // Two skips lead from step 0 over the filling to step 2, where the pair's second car
        // drives in.
        game->callBackWithType(MiniGame::NEXT_STEP);
        run.runSeconds(kTransition);
        game->callBackWithType(MiniGame::NEXT_STEP);
        run.runSeconds(kTransition);
        EXPECT_EQ(game->_carObj.get()->name(), c.secondCar);
        const int before = GameFuel::_kindVal;
        // Calling initGame again stands in for the next start, which flips the static _kindVal
        // between 0 and 1.
        game->initGame();
        EXPECT_EQ(GameFuel::_kindVal, 1 - before) << "the next game plays the other pair";
        // Host and game of this round go before the next load makes its own, and game is not to be
        // used until then.
        GameObject::destroy(host->gameObject());
        GameObject::destroy(game->gameObject());
        run.step();
    }
}

TEST_F(FuelTest, AStepThatCannotBePlayedIsPassedOverAndThePlayThroughEnds) {
    LogCapture warnings;
    load();
    // Step 1 has lost its pieces, step 3's template did not load.
    game->gameObjTemplateList[1] = emptyTemplate("step_1");
    game->gameObjTemplateList[3] = nullptr;
    // The templates are swapped before this call, while none of the steps has been played. Steps 0
    // and 2 stay whole, so the car is driven in twice and both fillings are passed over.
    toStep(0);
    pointer.press(designCentre(car()));
    ASSERT_TRUE(run.runUntil([&] { return !game->_isTouchEnable; }));
    pointer.release();
    ASSERT_TRUE(run.runUntil([&] { return game->_step == 2 && game->_isTouchEnable; }, 60 * 12));
    EXPECT_TRUE(
        warnings.contains(LogLevel::Warning, "step 1 cannot be played: no step_1/progress"));
    pointer.press(designCentre(car()));
    ASSERT_TRUE(run.runUntil([&] { return !game->_isTouchEnable; }));
    pointer.release();
    ASSERT_TRUE(run.runUntil([&] { return countEvents("ending") > 0; }, 60 * 12));
    EXPECT_TRUE(warnings.contains(LogLevel::Warning, "step 3 cannot be played"));
    EXPECT_EQ(countEvents("card"), 0u) << "only refuelled cars earn a card";
}

}  // namespace
}  // namespace lw::app
