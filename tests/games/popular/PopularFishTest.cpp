// The fish catch with its host, headless: the drag and its stop, the catch and what blocks it,
// bombs, the way home, the hand-over to the second diver and missing pieces.
#include <cmath>
#include <string>
#include <vector>

#include "GameFixture.h"
#include "app/games/popular/GamePopularFish.h"
#include "engine/core/Log.h"
#include "engine/resources/Resources.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/skeleton/SkeletonData.h"
#include "engine/tween/TweenManager.h"

namespace lw::app {
namespace {

// Each test loads the game with its host, moves it on through `run` and `pointer`, then reads the
// game's own fields, the object names and the logged events. load() picks the pair, toPlay() runs
// up to the first diver's turn and clears away whatever moves by itself, and the helpers then set
// fish, creatures and bombs at exact points. Those points are in play-field space;
// GameStep::designPoint turns them into pointer positions. The order is load(), toPlay(), then the
// helpers, since they work on `game` and on lists that toPlay() resets.
class PopularFishTest : public lw::testing::GameFixture {
protected:
    void load(bool tarvoPair = true, bool korean = true) {
        // The next play-through flips it.
        GamePopularFish::_isFirst = false;
        // Stored inverted: load(true) writes false here, and the flip at the start of play makes
        // it true, which gives tarvo first. Being static, the flag outlives the game object, so it
        // is set on each load.
        GamePopularFish::_isTarvo = !tarvoPair;
        ASSERT_TRUE(loadGame("PopularFish", korean));
        game = dynamic_cast<GamePopularFish*>(miniGame);
        ASSERT_TRUE(game);
    }
    /// Opens the game and waits until the first diver takes touches.
    void toPlay() {
        toGame();
        run.runSeconds(1.1f);
        ASSERT_TRUE(game->_isTouchEnable);
        // No launches, bombs or creatures of their own while a case sets them by hand.
        TweenManager::current().kill(GamePopularFish::MOVE_FISH);
        TweenManager::current().kill(GamePopularFish::MOVE_BOMB);
        // Objects already launched outlive the killed timers, so they are destroyed here, and the
        // lists are emptied to leave no handles to them.
        for (auto* list : {&game->_interruptObjList, &game->_bombObjList}) {
            for (auto& h : *list)
                GameObject::destroy(h.get());
            list->clear();
        }
        // Fish are parked, not destroyed: tests pick them by index and the launcher reuses them.
        // Their own tweens are killed first, or a fish set by fishAt() would keep swimming away
        // from its point.
        for (auto& h : game->_fishObjList) {
            TweenManager::current().killTarget(h.get());
            h.get()->setActive(false);
        }
    }
    // Follows the current diver, so after the hand-over it returns a different object. A test that
    // needs the first one has to keep the pointer.
    GameObject* diver() { return game->_characterObj.get(); }
    Vec2 at() { return game->fieldPoint(diver()); }
    GameObject* field() { return game->_gameObj.get(); }
    /// Fish `i` of the list, swimming at `p` (play-field space), not moving by itself.
    GameObject* fishAt(size_t i, Vec2 p) {
        // `i` is the place in the launch order, not the fish's number: moveFish() sends the fish
        // it launches to the back of this list.
        GameObject* f = game->_fishObjList[i].get();
        f->transform().setLocalPosition({p.x, p.y, 0});
        f->setActive(true);
        return f;
    }
    /// A sea creature of kind 1 at `p`, blocking like a live one.
    GameObject* creatureAt(Vec2 p) {
        GameObject* o = field()->find("Interrupt_prefab/1")->clone(field()->find("Interrupt"));
        o->transform().setLocalScale({100, 100, 1});
        o->transform().setLocalPosition({p.x, p.y, 0});
        o->setActive(true);
        // Joining the game's own list is what makes the clone count as a live creature; the object
        // in the scene alone is not enough for toPlay() to find it either.
        game->_interruptObjList.push_back(o->handle());
        return o;
    }
    GameObject* bombAt(Vec2 p) {
        GameObject* b = field()->find("Bomb/1")->clone(field());
        b->transform().setLocalScale({100, 100, 1});
        b->transform().setLocalPosition({p.x, p.y, 0});
        b->setActive(true);
        game->_bombObjList.push_back(b->handle());
        return b;
    }
    /// Presses on the diver and keeps the finger there, so it stays put and may catch.
    void holdOnDiver() {
        pointer.press(GameStep::designPoint(game->panel.get(), at()));
        run.step();
    }
    // Length of an animation in seconds, or 0 when the object has no skeleton component or no such
    // animation. A wait built on 0 would be over at once, so a test that depends on the length
    // should assert it first, as the bomb test does.
    float animEnd(GameObject* o, const char* anim) {
        auto* s = o->getComponent<SkeletonAnimation>();
        const Animation* a = s ? s->state().data()->findAnimation(anim) : nullptr;
        return a ? a->duration : 0;
    }
    size_t sounds(const std::string& part) { return countEvents("sound", "clip", part); }
    // Lets one test load the game again for its next case. Host and game are separate objects, so
    // both are destroyed, and a frame runs before the next load().
    void unload() {
        GameObject::destroy(host->gameObject());
        GameObject::destroy(game->gameObject());
        run.step();
    }

    GamePopularFish* game = nullptr;
};

TEST_F(PopularFishTest, TheDiverFollowsTheFingerAndStopsOnItWithoutShaking) {
    load();
    toPlay();
    GameObject* hint = field()->find("hint");
    ASSERT_TRUE(hint);
    EXPECT_TRUE(hint->activeSelf()) << "the hand shows where to touch";
    const Vec2 start = at();
    const Vec2 target = start + Vec2{200, -100};
    pointer.press(GameStep::designPoint(game->panel.get(), target));
    EXPECT_EQ(diver()->name(), "right");
    EXPECT_FALSE(hint->activeSelf()) << "gone with the first touch";
    // 270 units a second: 224 units take about 0.83 s.
    run.runSeconds(0.5f);
    // Half a second at 270 units a second is 135 units. The margin of 10 is about two frames of
    // travel, 4.5 units each at 60 frames a second.
    EXPECT_NEAR((at() - start).length(), 270 * 0.5f, 10);
    run.runSeconds(0.5f);
    EXPECT_NEAR(at().x, target.x, 0.01f);
    EXPECT_NEAR(at().y, target.y, 0.01f);
    // A diver that overshoots and turns back would be off the target in some frames, so ten in a
    // row are checked, not just the last.
    for (int i = 0; i < 10; ++i) {
        run.step();
        EXPECT_NEAR(at().x, target.x, 0.01f) << "frame " << i;
        EXPECT_NEAR(at().y, target.y, 0.01f) << "frame " << i;
    }
    // The finger is still down and only slides: the target is now 100 units to the left of the
    // diver, whose object name carries the side it faces.
    pointer.moveTo(GameStep::designPoint(game->panel.get(), target - Vec2{100, 0}));
    run.runSeconds(0.1f);
    EXPECT_EQ(diver()->name(), "left") << "it turns when the finger passes it";
}

TEST_F(PopularFishTest, AFishInReachIsCaughtUnlessACreatureSwimsBesideIt) {
    struct Case {
        float creatureDx;
        bool caught;
    };
    // The fish sits exactly on the catch point in both cases, so only the creature's distance
    // decides. At 140 units it blocks the catch and at 165 it does not; the limit lies between
    // them.
    for (Case c : {Case{140, false}, Case{165, true}}) {
        SCOPED_TRACE(c.creatureDx);
        load();
        toPlay();
        holdOnDiver();
        GameObject* f = fishAt(0, game->catchPoint());
        creatureAt(game->catchPoint() + Vec2{c.creatureDx, 0});
        run.step();
        EXPECT_EQ(f->name() == "end", c.caught);
        EXPECT_EQ(game->_successCnt, c.caught ? 1 : 0);
        pointer.release();
        unload();
    }
}

TEST_F(PopularFishTest, OnlyTheFirstFishInReachInListOrderIsCaughtAndNeverOneNotSwimming) {
    load();
    toPlay();
    holdOnDiver();
    const Vec2 cp = game->catchPoint();
    GameObject* waiting = game->_fishObjList[0].get();
    // The best placed fish of the three, right on the catch point and first in the list, so only
    // its being inactive can keep it from being caught.
    waiting->transform().setLocalPosition({cp.x, cp.y, 0});
    ASSERT_FALSE(waiting->activeSelf()) << "not launched";
    // Both live fish are 20 units from the catch point, one on each side, so distance cannot
    // choose between them and the list order must.
    GameObject* second = fishAt(1, cp + Vec2{20, 0});
    GameObject* third = fishAt(2, cp - Vec2{20, 0});
    run.step();
    EXPECT_NE(waiting->name(), "end");
    EXPECT_EQ(second->name(), "end");
    EXPECT_NE(third->name(), "end") << "one catch per frame";
    EXPECT_EQ(game->_successCnt, 1);
    // The catch brings the card once the fish's "2" is over.
    run.runSeconds(animEnd(second, "2") + 0.05f);
    EXPECT_EQ(countEvents("card"), 1u);
}

TEST_F(PopularFishTest, ACatchGivesTheNextCardAndTheDiverSwimsHomeReadyForMore) {
    load();
    toPlay();
    const Vec2 away = at() + Vec2{150, -60};
    pointer.press(GameStep::designPoint(game->panel.get(), away));
    run.runSeconds(1);
    // The way is about 162 units, roughly 0.6 s at 270 a second, so after one second the diver has
    // arrived. The fish is placed only now because the catch point moves with the diver.
    GameObject* f = fishAt(0, game->catchPoint());
    run.step();
    ASSERT_EQ(f->name(), "end");
    EXPECT_FALSE(game->_isTouchEnable);
    EXPECT_EQ(sounds("snd_catch"), 1u);
    run.runSeconds(animEnd(diver(), "3") + 0.05f);
    EXPECT_TRUE(game->_isTouchEnable) << "touch returns when the catch is over";
    EXPECT_TRUE(TweenManager::current().isRunning(GamePopularFish::BACK_CHARACTER));
    // The pointer was never released, yet the diver must go home: the catch has ended the drag.
    run.runSeconds(3);
    EXPECT_NEAR(at().x, GamePopularFish::kHome.x, 0.5f);
    EXPECT_NEAR(at().y, GamePopularFish::kHome.y, 0.5f);
    std::vector<int> cards;
    for (const auto& e : log.events()) {
        if (e["kind"] == "card") cards.push_back(e["index"].get<int>());
    }
    EXPECT_EQ(cards, (std::vector<int>{0}));
}

TEST_F(PopularFishTest, ABombStopsTheDragAndTouchReturnsWhenTheStunEnds) {
    load();
    toPlay();
    holdOnDiver();
    bombAt(at() + Vec2{60, 40});
    run.step();
    EXPECT_FALSE(game->_isTouchEnable);
    EXPECT_FALSE(game->_isBeginTouch);
    EXPECT_FALSE(game->_isMoveEnable);
    EXPECT_TRUE(game->_bombObjList.empty());
    EXPECT_EQ(sounds("snd_bomb"), 1u);
    EXPECT_EQ(sounds("snd_" + game->getCharacterName() + "_sick"), 1u);
    const float stun = animEnd(diver(), "4");
    ASSERT_GT(stun, 0);
    // Touch is checked on both sides of the stun's end: 0.1 s before it and, after 0.15 s more,
    // about 0.05 s past it. Waiting only for the later moment would not notice a stun cut short.
    run.runSeconds(stun - 0.1f);
    EXPECT_FALSE(game->_isTouchEnable);
    run.runSeconds(0.15f);
    EXPECT_TRUE(game->_isTouchEnable);
    EXPECT_TRUE(game->_isBombEnable);
}

TEST_F(PopularFishTest, ThePowerCallPlaysOncePerTripFromHome) {
    load();
    toPlay();
    const std::string power = "snd_" + game->getCharacterName() + "_power";
    const Vec2 away = at() + Vec2{150, 0};
    pointer.press(GameStep::designPoint(game->panel.get(), away));
    // 150 units need about 0.56 s, so the diver is at the far point. The 0.2 s after the release
    // leave it on the way back, which makes the second press part of the same trip.
    run.runSeconds(0.7f);
    pointer.release();
    run.runSeconds(0.2f);
    pointer.press(GameStep::designPoint(game->panel.get(), away));
    EXPECT_EQ(sounds(power), 1u) << "not home yet";
    pointer.release();
    run.runSeconds(2);
    pointer.press(GameStep::designPoint(game->panel.get(), away));
    EXPECT_EQ(sounds(power), 2u) << "home again";
}

TEST_F(PopularFishTest, TheLauncherSkipsATurnWhileTheNextFishStillSwims) {
    load();
    toPlay();
    GameObject* first = fishAt(0, {800, 300});
    const auto before = game->_fishObjList;
    // toPlay() killed the launch timer, so each turn is called by hand. The first call finds the
    // front fish still active and leaves the line as it is; the second finds it inactive and
    // launches it from x 1200 or beyond.
    game->moveFish();
    EXPECT_EQ(game->_fishObjList.front().get(), first);
    EXPECT_EQ(game->_fishObjList.size(), before.size());
    first->setActive(false);
    game->moveFish();
    EXPECT_EQ(game->_fishObjList.back().get(), first) << "launched, to the back of the line";
    EXPECT_TRUE(first->activeSelf());
    EXPECT_GE(first->transform().localPosition().x, 1200);
}

TEST_F(PopularFishTest, AFishIsNamedBadWhileACreatureTouchesItAndACaughtOneStaysCaught) {
    load();
    toPlay();
    GameObject* f = fishAt(0, {600, 300});
    // fishAt() sets no name, so the launched state is written by hand; the test needs "good" to
    // see it change to "bad" and back.
    f->setName("good");
    GameObject* creature = creatureAt({600, 300});
    run.step();
    run.step();
    EXPECT_EQ(f->name(), "bad");
    creature->transform().setLocalPosition({900, 300, 0});
    run.step();
    run.step();
    EXPECT_EQ(f->name(), "good");
    // "end" marks a caught fish. If contact with a creature wrote "bad" over it, that mark would
    // be lost.
    f->setName("end");
    creature->transform().setLocalPosition({600, 300, 0});
    run.step();
    run.step();
    EXPECT_EQ(f->name(), "end");
}

// The second Skeen turns round to face left; her grabber's point must follow the drawn claw.
TEST_F(PopularFishTest, TheTurnedSkeensCatchPointIsAtHerDrawnClaw) {
    load(false);
    toPlay();
    // Goes straight to the second diver without the five catches; the 3.2 s that follow are her
    // swim in. load(false) gives corra's pair, whose second diver is skeen.
    game->callBackWithType(MiniGame::NEXT_STEP);
    run.runSeconds(3.2f);
    ASSERT_TRUE(game->isTurningSkeen());
    ASSERT_TRUE(game->_isTouchEnable);
    pointer.press(GameStep::designPoint(game->panel.get(), at() - Vec2{200, 0}));
    run.runSeconds(0.2f);
    ASSERT_EQ(diver()->name(), "left");
    EXPECT_NEAR(diver()->transform().localEulerAngles().y, 180, 0.01f);
    auto* s = diver()->getComponent<SkeletonAnimation>();
    const Vec2 claw = game->fieldPoint(diver()->find("bone"));
    // The claw is located in two independent ways: by the "bone" child that the game's catch point
    // should match, and by the skeleton's drawn hand. The hand's offset from the diver in world
    // space is added to her field position, so the two can be compared.
    const Vec3 drawn = s->boneWorldPosition("hand");
    const Vec2 drawnInField =
        game->fieldPoint(diver()) + Vec2{drawn.x - diver()->transform().position().x,
                                         drawn.y - diver()->transform().position().y};
    EXPECT_LT(game->catchPoint().x, at().x - 50) << "the claw is on her left";
    EXPECT_NEAR(game->catchPoint().x, claw.x, 0.01f);
    EXPECT_NEAR(game->catchPoint().x, drawnInField.x, 1);
    EXPECT_NEAR(game->catchPoint().y, drawnInField.y, 1) << "not mirrored up or down";
}

TEST_F(PopularFishTest, FiveCatchesHandOverToTheSecondDiver) {
    load();
    toPlay();
    for (int i = 0; i < 5; ++i) {
        holdOnDiver();
        fishAt(0, game->catchPoint());
        run.step();
        ASSERT_EQ(game->_successCnt, i + 1);
        pointer.release();
        // After the first four catches, 3.5 s cover the card and the swim home. After the fifth
        // only 0.5 s pass, so that the stopped launcher is seen while the first diver is still on
        // the field.
        run.runSeconds(i < 4 ? 3.5f : 0.5f);
    }
    EXPECT_FALSE(TweenManager::current().isRunning(GamePopularFish::MOVE_FISH));
    GameObject* first = diver();
    // The hand-over plays "3" and then "5" to the end before the next diver comes, so both lengths
    // are waited for.
    run.runSeconds(animEnd(first, "3") + animEnd(first, "5"));
    EXPECT_EQ(sounds("snd_up"), 1u);
    run.runSeconds(0.2f);
    EXPECT_EQ(game->_step, 1);
    EXPECT_NE(diver(), first);
    EXPECT_EQ(game->getCharacterName(), "dunmo");
    run.runSeconds(3.2f);
    EXPECT_TRUE(game->_isTouchEnable) << "the second diver has come in";
    EXPECT_NEAR(at().x, GamePopularFish::kHome.x, 1);
    EXPECT_TRUE(TweenManager::current().isRunning(GamePopularFish::MOVE_FISH));
}

TEST_F(PopularFishTest, AFishWithoutItsCaughtAnimationIsAWarningAndStillBringsItsCard) {
    load();
    toPlay();
    GameObject* f = game->_fishObjList[0].get();
    auto* s = f->getComponent<SkeletonAnimation>();
    // The puff's skeleton has a "1" but no "2".
    s->setSkeletonData(Resources::load<SkeletonData>("Game/Popular/PopularFish/Skeletons/effect"));
    // Capturing starts after loading, so the warning found below comes from the catch and not from
    // setting up the game.
    LogCapture captured;
    holdOnDiver();
    fishAt(0, game->catchPoint());
    run.step();
    EXPECT_TRUE(captured.contains(LogLevel::Warning, f->path()));
    EXPECT_EQ(countEvents("card"), 1u) << "the wait for \"2\" counts as done";
}

TEST_F(PopularFishTest, NothingRunsBeforeThePlayFieldOrAfterTheEndingRemovedIt) {
    load();
    run.runSeconds(0.5f);
    EXPECT_FALSE(game->_isUpdateEnable) << "no play field yet";
    toPlay();
    EXPECT_TRUE(game->_isUpdateEnable);
    game->endGame();
    run.runSeconds(1.5f);
    EXPECT_FALSE(game->_gameObj.get());
    EXPECT_FALSE(game->_isUpdateEnable);
    // Nothing is expected afterwards: the frames only have to run through without the play field.
    run.runSeconds(1);
}

TEST_F(PopularFishTest, PlayThroughsTakeThePairsInTurn) {
    load(true);
    toPlay();
    EXPECT_TRUE(GamePopularFish::_isTarvo);
    EXPECT_EQ(game->getCharacterName(), "tarvo");
    // Starts a second play-through on the same game object, which flips the static flag from true
    // to false and brings corra.
    game->startGame();
    run.runSeconds(1.1f);
    EXPECT_FALSE(GamePopularFish::_isTarvo);
    EXPECT_EQ(game->getCharacterName(), "corra");
}

}  // namespace
}  // namespace lw::app
