/*
 * Plays the four-step game through its host and checks when steps are built, shown, swapped and
 * destroyed, and which touches reach them. The tests load the game and pass the opening, then move
 * on either by sending NEXT_STEP directly or by tapping as a player would. Waits are simulated
 * seconds chosen to land just before or just after a timed change.
 */
#include <gtest/gtest.h>

#include "HostFixture.h"
#include "app/host/DefaultStar.h"
#include "app/host/MiniGame.h"
#include "engine/core/GameObject.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/ui/RectTransform.h"

namespace lw::app {
namespace {

using GameDefaultTest = HostFixture;

TEST_F(GameDefaultTest, WaitsForTheStartEventAndBuildsFourStepsOffScreen) {
    load();
    EXPECT_TRUE(game->_gameObjList.empty()) << "nothing before the child taps the opening";
    toGame();
    ASSERT_EQ(game->_gameObjList.size(), 4u);
    EXPECT_TRUE(game->_gameObjList[0].get()->activeSelf());
    EXPECT_EQ(game->_gameObjList[0].get()->transform().localPosition().x, 0);
    // The later steps are built up front too, but inactive and moved aside by kStepOffset.
    for (size_t i = 1; i < 4; ++i) {
        EXPECT_FALSE(game->_gameObjList[i].get()->activeSelf());
        EXPECT_EQ(game->_gameObjList[i].get()->transform().localPosition().x,
                  GameDefault::kStepOffset);
    }
    EXPECT_FALSE(game->_isTouchEnable) << "touches wait 1 s after the start";
    // Part of the 1 s wait has already passed inside toGame, so half a second covers the rest.
    run.runSeconds(0.5f);
    EXPECT_TRUE(game->_isTouchEnable);
    EXPECT_TRUE(game->_isUpdateEnable);
}

TEST_F(GameDefaultTest, ThreeTwoSecondTransitionsThenTheEndingOneSecondLater) {
    load();
    toGame();
    run.runSeconds(0.5f);
    for (int s = 0; s < 3; ++s) {
        // A handle, not a raw pointer: get() turns null once the object is destroyed, so it can
        // still be asked afterwards.
        Handle<GameObject> prev = game->_gameObjList[static_cast<size_t>(s)];
        game->callBackWithType(MiniGame::NEXT_STEP);
        EXPECT_EQ(game->_step, s + 1);
        EXPECT_FALSE(game->_isUpdateEnable);
        // 1.02 s ends just past full black, where the steps are swapped; the next 1.0 s makes 2.02
        // s, just past the end of the transition.
        run.runSeconds(1.02f);
        EXPECT_FALSE(prev.get()) << "the previous step goes under the black blind";
        EXPECT_TRUE(game->_gameObjList[static_cast<size_t>(s + 1)].get()->activeSelf());
        EXPECT_FALSE(game->_isUpdateEnable);
        run.runSeconds(1.0f);
        EXPECT_TRUE(game->_isUpdateEnable) << "step " << s + 1;
    }
    game->callBackWithType(MiniGame::NEXT_STEP);
    // 0.98 s and then 0.04 s more bracket the 1 s mark from both sides.
    run.runSeconds(0.98f);
    EXPECT_EQ(countEvents("ending"), 0u);
    run.runSeconds(0.04f);
    EXPECT_EQ(countEvents("ending"), 1u);
    Handle<GameObject> last = game->_gameObjList[3];
    EXPECT_TRUE(last.get());
    run.runSeconds(1.02f);
    EXPECT_FALSE(last.get()) << "the last step goes 1 s after the ending starts";
}

TEST_F(GameDefaultTest, TappingTheStarWinsTheStepsCard) {
    load();
    toGame();
    run.runSeconds(0.5f);
    auto* star = game->currentStepObject()->getComponentInChildren<DefaultStar>();
    Vec2 d = star->designPosition();
    run.tap(design(d));
    run.runFrames(2);
    EXPECT_TRUE(star->isWon());
    EXPECT_EQ(countEvents("card", "index", "0"), 1u);
    EXPECT_EQ(game->_step, 1);
    EXPECT_EQ(host->_successCnt, 1);
    // The same spot is tapped again while the change to step 1 is still running, so a second card
    // would show up in the count.
    run.tap(design(d));
    run.runFrames(2);
    EXPECT_EQ(countEvents("card"), 1u) << "the next star waits for the cross-fade";
}

TEST_F(GameDefaultTest, ATouchStartingOnThePauseButtonNeverReachesTheStar) {
    load();
    toGame();
    run.runSeconds(0.5f);
    auto* star = game->currentStepObject()->getComponentInChildren<DefaultStar>();
    // The pause button moved over the star: the button takes the touch.
    Vec2 d = star->designPosition();
    if (auto* rt = host->optionBtn.get()->getComponent<RectTransform>()) rt->setAnchoredPosition(d);
    run.press(design(d));
    run.step();
    // Read between press and release, because the flag stands only while the button is held.
    EXPECT_TRUE(Util::getInstance()->isButtonPressed);
    EXPECT_FALSE(star->isWon());
    run.release(design(d));
    run.runFrames(2);
    EXPECT_EQ(countEvents("card"), 0u);
}

TEST_F(GameDefaultTest, TheNextPlayThroughRebuildsTheSteps) {
    load();
    toGame();
    run.runSeconds(0.5f);
    Handle<GameObject> first = game->_gameObjList[0];
    for (int s = 0; s < 4; ++s) {
        game->callBackWithType(MiniGame::NEXT_STEP);
        // 2.05 s outlasts one transition. The fourth pass has no next step to show and leads to
        // the ending.
        run.runSeconds(2.05f);
    }
    run.runSeconds(3);
    ASSERT_TRUE(host->isEndingTappable());
    host->endingBtnClick();  // the pointer last rested above the card row
    run.runSeconds(1.05f + kToOpening);
    host->openingBtnClick();
    run.runSeconds(kToGame);
    EXPECT_FALSE(first.get());
    ASSERT_EQ(game->_gameObjList.size(), 4u);
    EXPECT_EQ(game->_step, 0);
    EXPECT_TRUE(game->_gameObjList[0].get()->activeSelf());
    // The parent may still list children that are marked for destruction, so those are left out of
    // the count.
    int live = 0;
    for (size_t i = 0; i < game->_gameObjList[0].get()->parent()->childCount(); ++i)
        live += game->_gameObjList[0].get()->parent()->child(i)->isDestroying() ? 0 : 1;
    EXPECT_EQ(live, 4) << "no step object of the first run is left";
}

// The pattern's per-frame step: after all updates, not while paused or while a host button is
// held, touches routed by the first pointer's state.
class CountingGame : public MiniGame {
public:
    int began = 0, moved = 0, ended = 0, frames = 0;
    void initGame() override { _isTouchEnable = _isUpdateEnable = true; }
    void callBackWithType(int) override {}
    void touchBegan() override { ++began; }
    void touchMoved() override { ++moved; }
    void touchEnded() override { ++ended; }

protected:
    void gameUpdate() override { ++frames; }
};

TEST_F(GameDefaultTest, PatternRoutesTouchesExceptWhilePausedOrAButtonIsHeld) {
    load();
    // Added before toGame, so that the start of the game finds it in place.
    auto* g = game->gameObject()->addComponent<CountingGame>();
    toGame();
    run.press(design({500, 300}));
    run.step();
    run.move(design({520, 300}));
    run.step();
    run.release(design({520, 300}));
    run.step();
    EXPECT_EQ(g->began, 1);
    // The number of moves is left open; the begin and the end must come exactly once.
    EXPECT_GE(g->moved, 1);
    EXPECT_EQ(g->ended, 1);
    // Compared twice below: unchanged by three paused frames, higher after three frames with a
    // button held.
    int frames = g->frames;
    Util::getInstance()->isPause = true;
    run.tap(design({500, 300}));
    run.runFrames(3);
    EXPECT_EQ(g->frames, frames);
    EXPECT_EQ(g->began, 1);
    Util::getInstance()->isPause = false;
    Util::getInstance()->isButtonPressed = true;
    run.tap(design({500, 300}));
    run.runFrames(3);
    EXPECT_EQ(g->began, 1);
    EXPECT_GT(g->frames, frames) << "per-frame logic runs while a button is held";
    // The flags live in the shared Util instance, so they are put back before the test ends.
    Util::getInstance()->isButtonPressed = false;
}

}  // namespace
}  // namespace lw::app
