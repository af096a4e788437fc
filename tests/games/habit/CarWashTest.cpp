// The car wash with its host, headless: foaming by dragging, rinsing with the three cannons in
// turn, drying with the blower, the cars of each game and a step that cannot be played.
#include <cmath>
#include <string>

#include "HabitFixture.h"
#include "app/games/habit/GameCarWash.h"
#include "app/widgets/MyProgress.h"
#include "engine/core/Log.h"
#include "engine/render/SpriteRenderer.h"

namespace lw::app {
namespace {

class CarWashTest : public HabitFixture {
protected:
    /// Loads the game so that it washes the pair `kind` (0: cars 1 and 2, 1: cars 3 and 4).
    void load(int kind = 0) {
        game = loadKind<GameCarWash>("HabitCarWash", kind);
        ASSERT_TRUE(game);
    }
    GameObject* car() { return game->carSkeleton(); }
    Vec2 carAt() { return designCentre(car()); }
    float foam() { return game->foamBar()->getPercentage(); }
    static float alpha(GameObject* o) { return o->getComponent<SpriteRenderer>()->color.a; }
    GameObject* machine() { return game->_machineObj.get(); }
    Vec2 machineAt() { return designAt(machine()); }
    size_t sounds(const std::string& clip) { return countEvents("sound", "clip", clip); }
    /// Presses on the car, then drags it side to side for `frames` frames.
    void foamFrames(int frames) {
        const Vec2 at = carAt();
        pointer.press(at);
        for (int k = 1; k <= frames; ++k)
            pointer.moveTo(at + Vec2{k % 2 == 0 ? 0.0f : 20.0f, 0});
    }
    /// The panel points of two live drops of the active cannon.
    bool twoActiveDrops(Vec2& a, Vec2& b) {
        int found = 0;
        for (const auto& h : game->_waterList) {
            GameObject* d = h.get();
            if (!d || d->name() != std::to_string(game->_subStep)) continue;
            const Vec2 p = game->panelPoint(d);
            if (p.y < 50) continue;
            if (found == 0) a = p;
            if (found == 1 && (p - a).length() > 2 * GameCarWash::kWashReach) b = p;
            found += found == 0 || (p - a).length() > 2 * GameCarWash::kWashReach;
            if (found == 2) return true;
        }
        return false;
    }
    /// Puts bubble `i` at a panel point.
    void placeBubble(size_t i, Vec2 p) {
        GameObject* b = game->_bubbleList[i].get();
        const Vec2 l = game->localOf(b->parent(), p);
        b->transform().setLocalPosition({l.x, l.y, 0});
    }
    GameCarWash* game = nullptr;
};

// The bar grows by 0.3 % a moving frame: the first call is the press itself.
TEST_F(CarWashTest, FoamingTakesThreeHundredAndThirtyFourMovingFrames) {
    load();
    toStep(0);
    GameObject* dust = car()->find("dust");
    ASSERT_NE(dust, nullptr);
    const Vec2 at = carAt();
    pointer.press(at);
    run.runSeconds(1);
    EXPECT_NEAR(foam(), GameCarWash::kFoamPerFrame, 0.01f) << "a finger held still adds nothing";
    for (int k = 1; k < 333; ++k)
        pointer.moveTo(at + Vec2{k % 2 == 0 ? 0.0f : 20.0f, 0});
    EXPECT_TRUE(game->_isTouchEnable) << "333 moving frames";
    EXPECT_NEAR(foam(), 99.9f, 0.2f);
    EXPECT_LT(alpha(dust), 0.01f);
    pointer.moveTo(at + Vec2{20, 0});
    EXPECT_FALSE(game->_isTouchEnable) << "the 334th";
    EXPECT_FLOAT_EQ(alpha(dust), 0);
    EXPECT_EQ(playing(car(), 0), "2") << "the clean car is happy";
    pointer.release();
    run.runSeconds(3 + kTransition);
    EXPECT_EQ(game->_step, 1);
}

TEST_F(CarWashTest, TheCarFollowsTheFingerWithinItsReachAndGoesBackWhenLetGo) {
    load();
    toStep(0);
    const Vec3 rest = car()->transform().localPosition();
    pointer.press(carAt());
    pointer.moveTo(pointer.position() + Vec2{-500, 200});
    const Vec3 at = car()->transform().localPosition();
    EXPECT_NEAR(at.x, rest.x - GameCarWash::kDragReach.x, 0.01f);
    EXPECT_NEAR(at.y, rest.y + GameCarWash::kDragReach.y, 0.01f);
    EXPECT_FALSE(game->_leftBubbleList.empty()) << "foam puffs up beside the car";
    pointer.release();
    run.runSeconds(0.35f);
    EXPECT_NEAR(car()->transform().localPosition().x, rest.x, 0.01f);
    EXPECT_EQ(playing(car(), 2), "") << "the working loop is cleared";
    EXPECT_EQ(playing(car(), 0), "1");
}

// The arch's work pass ends on its idle loop with nothing held over it.
TEST_F(CarWashTest, TheFoamArchIdlesAfterEachPassWithNothingAbove) {
    load();
    toStep(0);
    GameObject* arch = child("machine");
    foamFrames(3);
    EXPECT_EQ(playing(arch, 2), "2");
    EXPECT_EQ(sounds("snd_bubble"), 1u);
    run.runSeconds(skeleton(arch)->state().data()->findAnimation("2")->duration + 0.05f);
    EXPECT_EQ(playing(arch, 2), "");
    EXPECT_EQ(playing(arch, 0), "1");
    pointer.moveTo(pointer.position() + Vec2{10, 0});
    EXPECT_EQ(sounds("snd_bubble"), 2u) << "the next pass starts with the next move";
}

TEST_F(CarWashTest, WithNoBubbleInReachNothingIsWashedHoweverLongTheWaterRuns) {
    load();
    toStep(1);
    ASSERT_EQ(game->_bubbleList.size(), static_cast<size_t>(GameCarWash::kBubbles));
    // The car is taken far from the cannons' water.
    game->_carObj.get()->transform().setLocalPosition({3000, 0, 0});
    pointer.press({100, 300});
    run.runSeconds(6);
    EXPECT_GT(game->_waterList.size(), 10u) << "the water runs";
    EXPECT_EQ(game->_bubbleList.size(), static_cast<size_t>(GameCarWash::kBubbles));
    for (const auto& h : game->_bubbleList)
        EXPECT_FLOAT_EQ(alpha(h.get()), 1);
    pointer.release();
    EXPECT_EQ(game->_subStep, 0);
}

// The next cannon takes over when 15 or fewer bubbles are left, then 10 or fewer, even when
// two bubbles go in the same frame and the count jumps past the mark.
TEST_F(CarWashTest, TheNextCannonTakesOverEvenWhenTwoBubblesGoInOneFrame) {
    struct Case {
        size_t before;  // bubbles left before the frame that washes two
        int cannon;     // the cannon then active
        int after;      // the cannon active once two are gone
    } cases[] = {{16, 0, 1}, {11, 1, 2}, {18, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.before);
        load();
        toStep(1);
        game->_subStep = c.cannon;
        // Bubbles beyond `before` are washed off by hand.
        while (game->_bubbleList.size() > c.before) {
            GameObject::destroy(game->_bubbleList.back().get());
            game->_bubbleList.pop_back();
        }
        // Everything else is out of reach, so only the two placed bubbles are washed.
        game->_carObj.get()->transform().setLocalPosition({3000, 0, 0});
        pointer.press({500, 300});
        Vec2 a, b;
        ASSERT_TRUE(run.runUntil([&] { return twoActiveDrops(a, b); }, 60 * 4));
        pointer.release();
        placeBubble(0, a);
        placeBubble(1, b);
        for (size_t i : {size_t{0}, size_t{1}})
            game->_bubbleList[i].get()->getComponent<SpriteRenderer>()->color.a =
                GameCarWash::kWashedAlpha + GameCarWash::kWashPerFrame * 0.5f;
        run.step();
        EXPECT_EQ(game->_bubbleList.size(), c.before - 2);
        EXPECT_EQ(game->_subStep, c.after);
        GameObject::destroy(host->gameObject());
        GameObject::destroy(game->gameObject());
        run.step();
    }
}

TEST_F(CarWashTest, TheBlowerWorksOnlyWhileTheFingerIsBelowIt) {
    load();
    toStep(2);
    pointer.press(machineAt() + Vec2{0, 20});
    EXPECT_FALSE(game->_isBeginTouch) << "above the blower: nothing";
    EXPECT_EQ(sounds("snd_wind"), 0u);
    pointer.release();
    pointer.press(machineAt() + Vec2{-200, -250});
    EXPECT_TRUE(game->_isMachineAnimation);
    EXPECT_EQ(playing(machine(), 2), "2");
    EXPECT_LT(machine()->transform().localEulerAngles().z, -20) << "turned towards the finger";
    pointer.moveTo(machineAt() + Vec2{-200, 30});
    EXPECT_FALSE(game->_isMachineAnimation) << "the finger went above it";
    EXPECT_EQ(playing(machine(), 2), "");
    run.runSeconds(0.3f);
    EXPECT_NEAR(machine()->transform().localEulerAngles().z, 0, 0.01f) << "it turns back";
    pointer.moveTo(machineAt() + Vec2{100, -250});
    EXPECT_TRUE(game->_isMachineAnimation) << "below again";
    EXPECT_EQ(sounds("snd_wind"), 2u) << "and the wind blows again";
    pointer.release();
    EXPECT_FALSE(game->_isMachineAnimation) << "letting go stops it";
}

TEST_F(CarWashTest, TheBlowerDriesThePatchItPointsAtAndTheThirdEarnsTheCard) {
    load(1);
    toStep(5);
    const int card = game->carIndex();
    EXPECT_EQ(card, 3);
    for (int i = 1; i <= 3; ++i) {
        SCOPED_TRACE(i);
        GameObject* spot = game->wetSpot(i);
        pointer.press(designAt(spot));
        run.runSeconds(1);
        for (int j = 1; j <= 3; ++j)
            EXPECT_EQ(alpha(game->wetSpot(j)) < 1, j <= i) << "patch " << j;
        run.runSeconds(1.5f);
        EXPECT_FLOAT_EQ(alpha(spot), 0) << "dry";
        EXPECT_EQ(game->_successCnt, i);
        pointer.release();
    }
    EXPECT_FALSE(game->_isTouchEnable);
    run.runSeconds(1.05f);
    EXPECT_EQ(countEvents("card", "index", std::to_string(card)), 1u);
}

TEST_F(CarWashTest, EachGameWashesTheOtherPairOfCars) {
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
        for (int i = 0; i < 3; ++i) {
            game->callBackWithType(MiniGame::NEXT_STEP);
            run.runSeconds(kTransition);
        }
        EXPECT_EQ(game->_carObj.get()->name(), c.secondCar);
        const int before = GameCarWash::_kindVal;
        game->initGame();
        EXPECT_EQ(GameCarWash::_kindVal, 1 - before);
        GameObject::destroy(host->gameObject());
        GameObject::destroy(game->gameObject());
        run.step();
    }
}

TEST_F(CarWashTest, AStepThatCannotBePlayedIsPassedOverAndThePlayThroughEnds) {
    LogCapture warnings;
    load();
    // The first car's rinse has lost its pieces; the second car's steps did not load.
    game->gameObjTemplateList[1] = emptyTemplate("step_1");
    for (int i = 3; i < 6; ++i)
        game->gameObjTemplateList[static_cast<size_t>(i)] = nullptr;
    toPlay();
    game->callBackWithType(MiniGame::NEXT_STEP);
    ASSERT_TRUE(run.runUntil([&] { return game->_step == 2 && game->_isTouchEnable; }, 60 * 8));
    EXPECT_TRUE(warnings.contains(LogLevel::Warning, "step 1 cannot be played: no step_1/car/1"));
    for (int i = 1; i <= 3; ++i) {
        pointer.press(designAt(game->wetSpot(i)));
        run.runSeconds(2.6f);
        pointer.release();
    }
    ASSERT_TRUE(run.runUntil([&] { return countEvents("ending") > 0; }, 60 * 16));
    EXPECT_EQ(countEvents("card"), 1u) << "only the dried car earns its card";
}

}  // namespace
}  // namespace lw::app
