// The tug of war with its host, headless: the hook, the gauge under pulls and pushes, the
// cheering that leads to the next challenger or stage, late contacts and missing pieces.
#include <cmath>
#include <string>
#include <vector>

#include "GameFixture.h"
#include "app/games/popular/GamePopularTire.h"
#include "app/games/popular/Popular_Tire_Triger.h"
#include "app/widgets/MyProgress.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Joint2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/DesignSize.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/tween/TweenManager.h"

namespace lw::app {
namespace {

// Loads the game with its host and offers the steps the tests share. The usual order is load(),
// toGame(), toHook(), and then taps or winMatch(); the tests read and sometimes set the game's own
// fields to reach a state quickly.
class PopularTireTest : public lw::testing::GameFixture {
protected:
    static constexpr float kHookWait = 4;

    // Leaves game set for the other helpers, which use it without a check. An assertion that fails
    // in here ends only this function, not the test that called it.
    void load(bool korean = true) {
        // The next play-through toggles it: group 1 (Tarvo and Corra) plays first.
        GamePopularTire::_gameIdx = 2;
        ASSERT_TRUE(loadGame("PopularTire", korean));
        game = dynamic_cast<GamePopularTire*>(miniGame);
        ASSERT_TRUE(game);
    }
    /// Runs until the entering challenger has hooked on; false when none did in time.
    bool toHook() {
        // Counts at most 240 frames, four seconds at 60 a second, and stops at the frame that
        // opens the touch. If a challenger is already hooked it returns at once without running a
        // frame.
        for (int i = 0; i < static_cast<int>(kHookWait * 60) && !game->_isTouchEnable; ++i)
            run.step();
        return game->_isTouchEnable;
    }
    // -1 stands for a missing gauge, so that it can't pass for an empty one at 0.
    float gauge() { return game->progress() ? game->progress()->getPercentage() : -1; }
    // Worked out anew for each tap, in the design coordinates the pointer takes, so it follows
    // whichever hero is playing.
    Vec2 heroTap() { return GameStep::designPoint(game->panel.get(), game->heroHitPoint()); }
    void tapHero() { pointer.tap(heroTap()); }
    /// Wins the match being played with one tap from just under 100 %, and waits for the
    /// cheering to end.
    void winMatch() {
        // The count is read before the tap, so the helper works for any match of a stage.
        const int before = game->_successCnt;
        // Half a percent is left so that the tap itself must win. Even the weakest push, 9 % a
        // second for half a second, adds 4.5 %.
        game->progress()->progressTo(99.5f, 0);
        tapHero();
        // Ends at the frame where the count rises, or after 30 frames. The hero is still cheering
        // at that moment, and tests that time the next stage or touch the beaten challenger count
        // from here.
        for (int i = 0; i < 30 && game->_successCnt == before; ++i)
            run.step();
        ASSERT_EQ(game->_successCnt, before + 1);
    }
    SkeletonAnimation* skeleton(GameObject* o) {
        return o ? o->getComponent<SkeletonAnimation>() : nullptr;
    }
    size_t sounds(const std::string& part) { return countEvents("sound", "clip", part); }
    /// Removes the host and the game, for the next case of a table.
    void unload() {
        // The pointers host and game are stale after this, so load() has to come before any other
        // helper is used.
        GameObject::destroy(host->gameObject());
        GameObject::destroy(game->gameObject());
        run.step();
    }

    GamePopularTire* game = nullptr;
};

// The hook is a joint between two bodies, so the first half checks how it was made and the second
// that it holds still. The three seconds are longer than the gauge needs to empty, so the
// standstill is checked both during the pull and after it.
TEST_F(PopularTireTest, TheChallengerHooksAtTheHeroAndNothingDriftsWhileHooked) {
    load();
    toGame();
    ASSERT_TRUE(toHook());
    GameObject* enemy = game->currentEnemy();
    GameObject* hero = game->currentHero();
    ASSERT_TRUE(enemy && hero);
    auto* joint = enemy->getComponent<HingeJoint2D>();
    ASSERT_TRUE(joint);
    EXPECT_TRUE(joint->enabled());
    EXPECT_EQ(joint->connectedBody(), hero->getComponent<Rigidbody2D>());
    EXPECT_FALSE(joint->autoConfigureConnectedAnchor()) << "pinned where the bars met";
    EXPECT_LT(enemy->transform().localPosition().x, GamePopularTire::kEnterX - 300)
        << "it drove in";
    EXPECT_GT(enemy->transform().localPosition().x, hero->transform().localPosition().x + 200)
        << "and stopped at the hero's nose, not at the end of its move";
    // A move still running would go on dragging the challenger against the joint.
    EXPECT_FALSE(TweenManager::current().isTargetRunning(enemy)) << "its drive-in was stopped";
    EXPECT_EQ(skeleton(enemy)->state().current(0)->animation->name, "2");
    EXPECT_EQ(skeleton(hero)->state().current(0)->animation->name, "2");
    EXPECT_TRUE(game->touchHint.get()->activeSelf()) << "the hand shows on the hero";

    const Vec3 e0 = enemy->transform().position(), h0 = hero->transform().position();
    run.runSeconds(3);
    const Vec3 e1 = enemy->transform().position(), h1 = hero->transform().position();
    EXPECT_NEAR(e1.x, e0.x, 0.5f);
    EXPECT_NEAR(e1.y, e0.y, 0.5f);
    EXPECT_NEAR(h1.x, h0.x, 0.5f);
    EXPECT_NEAR(h1.y, h0.y, 0.5f);
    EXPECT_NEAR(enemy->transform().localPosition().y, GamePopularTire::kGroundY, 0.5f);
}

// The pull takes 20 % a second: 50 - 2.4 x 20 leaves 2, and at 2.55 s the sum would be -1, which
// is held at 0. Staying at zero neither ends the match nor counts as a win.
TEST_F(PopularTireTest, WithoutTapsTheGaugeFallsFromHalfToZeroInTwoAndAHalfSecondsAndStays) {
    load();
    toGame();
    ASSERT_TRUE(toHook());
    EXPECT_NEAR(gauge(), 50, 0.5f);
    run.runSeconds(2.4f);
    EXPECT_NEAR(gauge(), 2, 0.5f);
    run.runSeconds(0.15f);
    EXPECT_FLOAT_EQ(gauge(), 0);
    EXPECT_FLOAT_EQ(game->_moveSpeed, 0) << "the pull stops at the bottom";
    run.runSeconds(2);
    EXPECT_FLOAT_EQ(gauge(), 0);
    EXPECT_EQ(game->_successCnt, 0);
}

// The ground is two tiles side by side; it moves with the pull and jumps back by one tile at
// either end, so the stage never runs out of ground.
TEST_F(PopularTireTest, TheGroundScrollsWithThePullAndWrapsByOneTileAtEitherEnd) {
    load();
    toGame();
    ASSERT_TRUE(toHook());
    GameObject* holder = game->stepObject(0)->find("Bg");
    ASSERT_TRUE(holder && holder->childCount() > 0);
    GameObject* ground = holder->child(0);
    auto* tile = ground->find("1")->getComponent<SpriteRenderer>();
    ASSERT_TRUE(tile && tile->sprite);
    const float w = tile->sprite->rect().w;
    // Two tiles must together be wider than the screen, or the jump by one tile would uncover an
    // edge.
    ASSERT_GT(w, kDesignSize.x / 2);
    const float dt = run.frameTime();
    struct Case {
        float startX, speed, endX;
    };
    // With frames of 1/60 s, the first case just moves by 1.67. The second goes from w - 1 to w +
    // 0.67, past one tile, and comes back to 0.67. The third moves by -2.5 to 1.5 below the left
    // limit, kDesignSize.x - w, and jumps up by w.
    for (Case c : {Case{0, 100, 100 * dt}, Case{w - 1, 100, w - 1 + 100 * dt - w},
                   Case{kDesignSize.x - w + 1, -150, kDesignSize.x + 1 - 150 * dt}}) {
        SCOPED_TRACE(c.startX);
        Vec3 at = ground->transform().localPosition();
        at.x = c.startX;
        ground->transform().setLocalPosition(at);
        // The gauge is put back to the middle for each case, because at the bottom the pull stops
        // and the ground would not move.
        game->progress()->progressTo(50, 0);
        game->_moveSpeed = c.speed;
        run.step();
        EXPECT_NEAR(ground->transform().localPosition().x, c.endX, 0.01f);
    }
}

// A tap's push lasts 0.5 s at 30 % a second against the first challenger of a stage and
// 9 % against the fourth.
TEST_F(PopularTireTest, OneTapRaisesTheGaugeByLessAgainstEachNextChallenger) {
    struct Case {
        int beaten;
        float rise;
    };
    // The rise is speed times the half second: 30 x 0.5 = 15 with none beaten, and 9 x 0.5 = 4.5
    // with three beaten.
    for (Case c : {Case{0, 15}, Case{3, 4.5f}}) {
        SCOPED_TRACE(c.beaten);
        load();
        toGame();
        ASSERT_TRUE(toHook());
        for (int i = 0; i < c.beaten; ++i) {
            winMatch();
            ASSERT_TRUE(toHook());
        }
        // Slightly longer than the 2.5 s the gauge takes to empty, so the rise is measured from
        // exactly 0.
        run.runSeconds(2.6f);
        ASSERT_FLOAT_EQ(gauge(), 0);
        tapHero();
        float top = 0;
        // 45 frames cover the half second of the push and a quarter second of sinking. The highest
        // value is kept, since the gauge is already lower when the loop ends.
        for (int i = 0; i < 45; ++i) {
            run.step();
            top = std::max(top, gauge());
        }
        // One frame of the strongest push is worth 0.5 %, so this leaves room for a push that is a
        // frame longer or shorter.
        EXPECT_NEAR(top, c.rise, 0.6f);
        EXPECT_LT(gauge(), top) << "it sinks again after the push";
        unload();
    }
}

TEST_F(PopularTireTest, ATapDuringAPushRestartsItsHalfSecondWithoutReplayingThePush) {
    load();
    toGame();
    ASSERT_TRUE(toHook());
    tapHero();
    SkeletonAnimation* hero = skeleton(game->currentHero());
    EXPECT_EQ(hero->state().current(0)->animation->name, "3");
    run.runSeconds(0.3f);
    tapHero();
    EXPECT_GT(hero->state().current(0)->trackTime, 0.3f) << "the push goes on, not from its start";
    run.runSeconds(0.35f);
    // Had the second tap not restarted the time, the push would have ended at 0.5 s and the speed
    // would be positive again. A negative speed is the hero pushing, a positive one the challenger
    // pulling.
    EXPECT_LT(game->_moveSpeed, 0) << "0.65 s after the first tap, 0.35 s after the second";
    run.runSeconds(0.2f);
    // Now 0.55 s have passed since the second tap, so the push is over and the hero is back in the
    // hooked pose.
    EXPECT_FLOAT_EQ(game->_moveSpeed, GamePopularTire::kPullSpeed);
    EXPECT_EQ(hero->state().current(0)->animation->name, "2");
}

TEST_F(PopularTireTest, OnlyTapsNearTheHeroPush) {
    struct Case {
        float dx;
        bool pushes;
    };
    // The reach to the right ends somewhere between 140 and 160 units. The game is loaded afresh
    // for each case, because a tap that hits also hides the hand.
    for (Case c : {Case{0, true}, Case{140, true}, Case{160, false}, Case{-300, false}}) {
        SCOPED_TRACE(c.dx);
        load();
        toGame();
        ASSERT_TRUE(toHook());
        pointer.tap(heroTap() + Vec2{c.dx, 0});
        EXPECT_EQ(game->_moveSpeed < 0, c.pushes);
        EXPECT_EQ(game->touchHint.get()->activeSelf(), !c.pushes)
            << "the hand stays until the hero is found";
        unload();
    }
}

TEST_F(PopularTireTest, ThePowerCallPlaysAtMostOnceEveryThreeSeconds) {
    load();
    toGame();
    ASSERT_TRUE(toHook());
    // The name is asked of the game, as either hero of the group may come first.
    const std::string power = "snd_" + game->getCharacterName() + "_power";
    tapHero();
    run.runSeconds(1);
    tapHero();
    EXPECT_EQ(sounds(power), 1u);
    // This tap comes 3.05 s after the first but only 2.05 s after the second. That the call plays
    // shows the wait runs from the last call, not from the last tap.
    run.runSeconds(2.05f);
    tapHero();
    EXPECT_EQ(sounds(power), 2u);
}

TEST_F(PopularTireTest, WinsCheerExcitedAndYahoInTurnAndAwardTheChallengersCards) {
    load();
    toGame();
    std::vector<int> expected;
    for (int i = 0; i < 4; ++i) {
        ASSERT_TRUE(toHook()) << "challenger " << i + 1 << " comes";
        // An enemy's object is named by its number, so "7" gives card 6. It is read before the
        // win, while this challenger is still the current one.
        expected.push_back(std::stoi(game->currentEnemy()->name()) - 1);
        winMatch();
        const std::string key = "snd_" + game->getCharacterName();
        // Whole-number division gives the turns: over the four wins "excited" has played 1, 1, 2,
        // 2 times and "yaho" 0, 1, 1, 2 times.
        EXPECT_EQ(sounds(key + "_excited"), static_cast<size_t>(i / 2 + 1));
        EXPECT_EQ(sounds(key + "_yaho"), static_cast<size_t>((i + 1) / 2));
    }
    std::vector<int> cards;
    for (const auto& e : log.events()) {
        if (e["kind"] == "card") cards.push_back(e["index"].get<int>());
    }
    EXPECT_EQ(cards, expected) << "challenger n gives card n - 1";
}

TEST_F(PopularTireTest, TheFourthWinCrossFadesToTheSecondStageAndItsOtherHero) {
    load();
    toGame();
    const std::string first = game->getCharacterName();
    for (int i = 0; i < 4; ++i) {
        ASSERT_TRUE(toHook());
        winMatch();
    }
    GameObject* stage1 = game->stepObject(0);
    ASSERT_TRUE(stage1);
    // The cheering (1 s), a second, then the blind's second to black.
    run.runSeconds(2.9f);
    EXPECT_TRUE(game->stepObject(0)) << "not yet black";
    run.runSeconds(0.25f);
    EXPECT_FALSE(game->stepObject(0)) << "the first stage goes at black";
    EXPECT_EQ(game->_step, 1);
    EXPECT_EQ(game->_successCnt, 0);
    EXPECT_TRUE(game->stepObject(1)->activeSelf());
    // The closing quote ends the clip's name, so "narr_op" and other longer names are not counted.
    EXPECT_EQ(countEvents("sound", "clip", "PopularTire/Sound/narr\""), 1u);
    run.runSeconds(1);
    EXPECT_EQ(countEvents("sound", "clip", "PopularTire/Sound/narr\""), 2u) << "when clear";
    ASSERT_TRUE(toHook());
    const std::string second = game->getCharacterName();
    EXPECT_NE(second, first);
    EXPECT_TRUE((first == "tarvo" && second == "corra") || (first == "corra" && second == "tarvo"));
}

// The index is static and outlives a game object, which is why load() sets it first. Calling
// startGame() again on the same game stands for a second play-through and moves the index from 1
// to 2.
TEST_F(PopularTireTest, PlayThroughsTakeTheHeroGroupsInTurn) {
    load();
    toGame();
    EXPECT_EQ(GamePopularTire::_gameIdx, 1);
    game->startGame();
    EXPECT_EQ(GamePopularTire::_gameIdx, 2);
    run.runSeconds(1.1f);
    ASSERT_TRUE(toHook());
    const std::string key = game->getCharacterName();
    EXPECT_TRUE(key == "dunmo" || key == "skeen") << key;
}

// A contact after the drive-in (here while the beaten challenger spins away past the hero)
// must neither stop the kick nor take the hero's cheering, which brings the next challenger.
TEST_F(PopularTireTest, AContactAfterTheDriveInDoesNothing) {
    load();
    toGame();
    ASSERT_TRUE(toHook());
    GameObject* enemy = game->currentEnemy();
    auto* trigger = enemy->getComponent<Popular_Tire_Triger>();
    auto* heroBox = game->currentHero()->getComponent<BoxCollider2D>();
    ASSERT_TRUE(trigger && heroBox);
    winMatch();
    run.runSeconds(0.2f);
    // The contact is handed to the trigger directly, so the test does not depend on the spinning
    // challenger really crossing the hero's box.
    trigger->onTriggerEnter2D(*heroBox);
    EXPECT_TRUE(TweenManager::current().isTargetRunning(enemy)) << "the kick goes on";
    EXPECT_FALSE(enemy->getComponent<HingeJoint2D>()->enabled());
    EXPECT_FALSE(game->_isTouchEnable);
    // The cheering runs on track 4, apart from the poses on track 0, so it must still be there
    // after the contact.
    ASSERT_TRUE(skeleton(game->currentHero())->state().current(4)) << "still cheering";
    ASSERT_TRUE(toHook()) << "the next challenger comes";
    EXPECT_NE(game->currentEnemy(), enemy);
}

TEST_F(PopularTireTest, AChallengerWithoutItsJointIsAWarningAndStillPlays) {
    load();
    toGame();
    // The joints are taken from the whole list, not only from the first challenger, so the match
    // after the win runs without one too.
    for (auto& h : game->_enemyObjList) {
        if (auto* j = h.get()->getComponent<HingeJoint2D>()) GameObject::destroy(j);
    }
    // Starts capturing before the hook, which is when the missing joint is noticed.
    LogCapture captured;
    ASSERT_TRUE(toHook());
    // The warning has to name the object as well as the component, so that the faulty challenger
    // can be found from the log.
    EXPECT_TRUE(captured.contains(LogLevel::Warning, game->currentEnemy()->path()));
    EXPECT_TRUE(captured.contains(LogLevel::Warning, "HingeJoint2D"));
    tapHero();
    EXPECT_LT(game->_moveSpeed, 0);
    winMatch();
    EXPECT_TRUE(toHook());
}

}  // namespace
}  // namespace lw::app
