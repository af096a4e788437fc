// The repair host, headless: the cross-fade with touches off, the window hammer step (reach,
// order, states, the tenth hit, the friends' pool), the sticker step's end, the music of each
// step, the drive's end without a cross-fade and a step whose component is missing.
#include <gtest/gtest.h>

#include "RepairFixture.h"
#include "app/games/repair/Repair_Drill.h"
#include "app/games/repair/Repair_Run.h"
#include "app/games/reward/StickerGame.h"
#include "engine/core/Log.h"
#include "engine/render/SpriteAnimator.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/tween/TweenManager.h"

namespace lw::app {
namespace {

class GameRepairTarvoTest : public RepairFixture {
protected:
    /// The hammer step with the spawner stopped, so that the windows are the test's.
    void toHammer() {
        toStep(GameRepairTarvo::kHammerStep);
        TweenManager::current().kill(GameRepairTarvo::MAKE_CHARACTER);
        for (int i = 0; i < GameRepairTarvo::kWindowCnt; ++i)
            TweenManager::current().kill(GameRepairTarvo::WINDOW_ANIMATION + i);
        for (auto& w : game->_windowObjList)
            w.get()->setName("empty");
    }
    GameObject* window(int i) const { return game->_windowObjList[static_cast<size_t>(i)].get(); }
    Vec2 windowDesign(int i) const {
        return GameStep::designPoint(game->panel.get(), game->windowPosition(i));
    }
    size_t cards() { return countEvents("card"); }
};

// The cross-fade starts with touches off: a tap before the hammer step is made swings nothing.
TEST_F(GameRepairTarvoTest, ATapDuringTheFadeIntoTheHammerStepDoesNothing) {
    toStep(GameRepairTarvo::kStickerStep);
    game->callBackWithType(MiniGame::NEXT_STEP);
    EXPECT_FALSE(game->_isTouchEnable);
    run.runSeconds(0.3f);
    tap({704, 329});
    EXPECT_FALSE(game->_hammerObj.get());
    EXPECT_EQ(countEvents("sound", "clip", "snd_hammer"), 0u);
    run.runSeconds(kTransition);
    ASSERT_EQ(game->_step, GameRepairTarvo::kHammerStep);
    tap({704, 329});
    EXPECT_TRUE(game->_hammerObj.get()->activeSelf()) << "the swing once the step is on";
    EXPECT_EQ(countEvents("sound", "clip", "snd_hammer"), 1u);
}

TEST_F(GameRepairTarvoTest, OnlyAFriendUpScoresAndADecoyShowsTheMiss) {
    toHammer();
    struct Case {
        const char* state;
        int hits;
        const char* after;
    } cases[] = {{"up", 1, "kill"},
                 {"move", 0, "move"},
                 {"empty", 0, "empty"},
                 {"kill", 0, "kill"},
                 {"fake", 0, "move"}};
    int expected = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        window(4)->setName(c.state);
        const size_t fails = countEvents("sound", "clip", "snd_fail");
        tap(windowDesign(4) + Vec2{30, -40});
        expected += c.hits;
        EXPECT_EQ(game->_successCnt, expected);
        EXPECT_EQ(window(4)->name(), c.after);
        EXPECT_EQ(countEvents("sound", "clip", "snd_fail"),
                  fails + (std::string(c.state) == "fake"));
        EXPECT_EQ(child("x") != nullptr, std::string(c.state) == "fake");
        run.runSeconds(2);
        window(4)->setName("empty");
    }
}

TEST_F(GameRepairTarvoTest, ATouchFarFromEveryWindowOnlySwingsAndTheFirstWindowInReachWins) {
    toHammer();
    for (int i = 0; i < GameRepairTarvo::kWindowCnt; ++i)
        window(i)->setName("up");
    tap({200, 300});
    EXPECT_EQ(game->_successCnt, 0);
    EXPECT_TRUE(game->_hammerObj.get()->activeSelf());
    // Window 2 moved next to window 1: a touch within 70 of both takes window 1.
    GameObject* w2 = window(1)->parent();
    const Vec3 w1 = window(0)->parent()->transform().localPosition();
    w2->transform().setLocalPosition({w1.x + 60, w1.y, 0});
    EXPECT_EQ(game->windowAt(game->windowPosition(0) + Vec2{30, 0}), 0);
    EXPECT_EQ(game->windowAt(game->windowPosition(0) + Vec2{0, 70}), 0) << "70 is in reach";
    EXPECT_EQ(game->windowAt(game->windowPosition(0) + Vec2{-70.5f, 0}), -1);
}

TEST_F(GameRepairTarvoTest, TheTenthHitWinsStopsTheSpawnerAndAwardsCardThree) {
    toHammer();
    game->_successCnt = GameRepairTarvo::kHitsToWin - 1;
    window(0)->setName("up");
    window(2)->setName("fake");
    tap(windowDesign(0));
    EXPECT_EQ(game->_successCnt, GameRepairTarvo::kHitsToWin);
    EXPECT_FALSE(game->_isTouchEnable);
    EXPECT_FALSE(TweenManager::current().isRunning(GameRepairTarvo::MAKE_CHARACTER));
    EXPECT_EQ(countEvents("sound", "clip", "snd_rello_excited"), 1u);
    run.runSeconds(0.6f);
    EXPECT_NEAR(window(2)->transform().localPosition().y, -270, 0.5f) << "decoys go away";
    tap(windowDesign(1));
    EXPECT_EQ(game->_successCnt, GameRepairTarvo::kHitsToWin) << "touches are off after the win";
    run.runSeconds(1.5f);
    EXPECT_EQ(countEvents("card", "index", "3"), 1u);
    run.runSeconds(3 + kTransition);
    EXPECT_EQ(game->_step, GameRepairTarvo::kScan2Step);
}

// A caught friend's copy stays caught with ten or more; with fewer it comes back, or the tenth
// hit could never come.
TEST_F(GameRepairTarvoTest, CaughtFriendsComeBackOnlyWhenFewerThanTenWereGiven) {
    for (size_t friends : {size_t{10}, size_t{3}}) {
        SCOPED_TRACE(friends);
        load();
        game->characterAnimatorList.resize(friends);
        toGame();
        run.runSeconds(kIntro);
        while (game->_step < GameRepairTarvo::kHammerStep) {
            game->callBackWithType(MiniGame::NEXT_STEP);
            run.runSeconds(kTransition);
        }
        TweenManager::current().kill(GameRepairTarvo::MAKE_CHARACTER);
        auto shown = [&] {
            size_t n = 0;
            for (auto& c : game->_windowController)
                n += c ? 1 : 0;
            return n;
        };
        const size_t pool = game->_controllerList.size() + shown();
        ASSERT_EQ(pool, friends);
        // Put friends up until one pops, then hit it.
        bool hit = false;
        for (int tries = 0; tries < 200 && !hit; ++tries) {
            if (window(0)->name() == "empty") game->makeCharacter();
            run.step();
            for (int i = 0; i < GameRepairTarvo::kWindowCnt && !hit; ++i) {
                if (window(i)->name() != "up" || !game->_windowController[static_cast<size_t>(i)])
                    continue;
                tap(windowDesign(i));
                hit = true;
            }
        }
        ASSERT_TRUE(hit);
        run.runSeconds(3);
        EXPECT_EQ(game->_controllerList.size() + shown(), friends < 10 ? pool : pool - 1);
        GameObject::destroy(host->gameObject());
        GameObject::destroy(game->gameObject());
        run.step();
    }
}

TEST_F(GameRepairTarvoTest, TheStickerStepEndsWithItsSpineCheersAndCardTwo) {
    toStep(GameRepairTarvo::kStickerStep);
    StickerGame* sticker = game->stickerGame();
    ASSERT_TRUE(sticker);
    EXPECT_EQ(sticker->_endType, StickerGame::EndType::FAST);
    run.runSeconds(1.5f);
    for (int i = 0; i < static_cast<int>(sticker->startInfo.infoList.size()); ++i) {
        press(design(sticker->startInfo.infoList[static_cast<size_t>(i)].position));
        moveTo(design(sticker->endPosition(i)));
        release();
    }
    run.runSeconds(1.05f);
    auto* spine = child("spine")->getComponent<SkeletonAnimation>();
    EXPECT_TRUE(spine->enabled());
    EXPECT_TRUE(spine->state().current(1).has_value());
    for (const auto& e : sticker->moveInfo.infoList)
        EXPECT_FALSE(e.obj.get()) << "the placed stickers make way for the spine";
    run.runSeconds(1);
    EXPECT_EQ(countEvents("card", "index", "2"), 1u);
    run.runSeconds(5);
    // One cheer at the end, and one at each of the first two passes of the loop.
    EXPECT_EQ(countEvents("sound", "clip", "snd_success_4"), 3u);
}

// Each step that has music starts it with its START_GAME; the music fades out as the cross-fade
// into the hammer step, the last scan and the drive begins, and nowhere else.
TEST_F(GameRepairTarvoTest, EachStepStartsItsMusicAndItFadesOnlyIntoTheLastThree) {
    const char* music[] = {"bgm_vivid", nullptr,   nullptr,      nullptr,
                           nullptr,     "bgm_imp", "bgm_finish", "bgm_cute"};
    load();
    toGame();
    const size_t before = countEvents("music");
    run.runSeconds(kIntro);
    for (int s = 0; s <= GameRepairTarvo::kRunStep; ++s) {
        SCOPED_TRACE(s);
        if (s > 0) {
            const size_t stops = countEvents("music-stop");
            const size_t started = countEvents("music");
            game->callBackWithType(MiniGame::NEXT_STEP);
            run.runSeconds(kTransition);
            ASSERT_EQ(game->_step, s);
            EXPECT_EQ(countEvents("music-stop") - stops,
                      s >= GameRepairTarvo::kHammerStep ? 1u : 0u);
            EXPECT_EQ(countEvents("music") - started, music[s] ? 1u : 0u);
        }
        if (music[s]) {
            EXPECT_EQ(countEvents("music", "clip", music[s]), 1u);
        }
    }
    EXPECT_EQ(countEvents("music") - before, 4u);
}

// The drive's end: the cheer and card 5 at once, then no cross-fade: the ending a second after
// the last NEXT_STEP, and the drive holder gone a second after that.
TEST_F(GameRepairTarvoTest, TheDrivesEndGoesToTheEndingWithoutACrossFade) {
    toStep(GameRepairTarvo::kRunStep);
    GameObject* panel = game->panel.get();
    const size_t children = panel->childCount();
    step<Repair_Run>()->endRepairEvent_Run.invoke();
    run.step();
    EXPECT_EQ(countEvents("sound", "clip", "snd_tarvo_excited"), 1u);
    EXPECT_EQ(countEvents("card", "index", "5"), 1u);
    run.runSeconds(RepairGame::kAfterCard + 0.1f);
    EXPECT_EQ(game->_step, GameRepairTarvo::kRunStep + 1);
    EXPECT_EQ(panel->childCount(), children) << "no blind";
    EXPECT_EQ(countEvents("ending"), 0u);
    run.runSeconds(MiniGame::kEndSeconds);
    EXPECT_EQ(countEvents("ending"), 1u);
    EXPECT_TRUE(game->stepObject(GameRepairTarvo::kRunStep)) << "the drive stays under the ending";
    run.runSeconds(MiniGame::kEndSeconds + 0.1f);
    EXPECT_FALSE(game->stepObject(GameRepairTarvo::kRunStep));
}

TEST_F(GameRepairTarvoTest, AStepWithoutItsComponentIsSkippedWithAWarning) {
    load();
    toGame();
    run.runSeconds(kIntro);
    GameObject* drill = game->stepObject(GameRepairTarvo::kDrillStep);
    GameObject::destroy(drill->getComponent<Repair_Drill>());
    LogCapture log;
    game->callBackWithType(MiniGame::NEXT_STEP);
    run.runSeconds(kTransition);
    EXPECT_TRUE(log.contains(LogLevel::Warning, "step 1 has no step component"));
    run.runSeconds(1 + kTransition);
    EXPECT_EQ(game->_step, GameRepairTarvo::kShowerStep);
}

}  // namespace
}  // namespace lw::app
