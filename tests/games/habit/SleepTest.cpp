// Bedtime with its host, headless: the yawn, the light switch, the cards in the shuffled order of
// the scenes and a scene that cannot be played.
#include <string>
#include <vector>

#include "HabitFixture.h"
#include "app/games/habit/GameSleep.h"
#include "engine/core/Log.h"

namespace lw::app {
namespace {

class SleepTest : public HabitFixture {
protected:
    void load() {
        game = HabitFixture::load<GameSleep>("HabitSleep");
        ASSERT_TRUE(game);
    }
    GameObject* character() { return game->_skeletonObj.get(); }
    Vec2 switchAt() { return game->designOf(game->_lightObjPos); }
    Vec2 characterAt() { return designCentre(character()); }
    float seconds(const char* anim) {
        return skeleton(character())->state().data()->findAnimation(anim)->duration;
    }
    bool dark() {
        return !game->_bgObj.get()->find("on")->activeSelf() &&
               game->_bgObj.get()->find("off")->activeSelf();
    }
    size_t yawns() {
        return countEvents("sound", "clip", "yawn_" + std::to_string(game->sceneNumber()));
    }
    /// Switches the light off (tapping again when the first tap only made the character yawn)
    /// and waits for the card and the next scene.
    void sleepThrough() {
        pointer.tap(switchAt());
        if (!dark()) {
            run.runSeconds(0.5f);
            pointer.tap(switchAt());
        }
        run.runSeconds(seconds("3") + GameSleep::kSleepPasses * seconds("4") + 3.1f + kTransition);
    }
    GameSleep* game = nullptr;
};

TEST_F(SleepTest, TheSwitchWorksWithoutAYawnAndTheCardComesAfterTwoBreathsOfSleep) {
    load();
    toPlay();
    const int n = game->sceneNumber();
    ASSERT_GE(n, 1);
    ASSERT_GT((characterAt() - switchAt()).length(), GameSleep::kCharacterReach)
        << "this scene's switch is away from the character";
    pointer.tap(switchAt());
    EXPECT_TRUE(dark());
    EXPECT_FALSE(game->_isTouchEnable);
    EXPECT_EQ(playing(character(), 3), "3");
    EXPECT_EQ(yawns(), 0u);
    run.runSeconds(seconds("3") + seconds("4") * 1.9f);
    EXPECT_EQ(playing(character(), 4), "4");
    EXPECT_EQ(countEvents("card"), 0u) << "after the first breath";
    run.runSeconds(seconds("4") * 0.2f);
    EXPECT_EQ(countEvents("card", "index", std::to_string(n - 1)), 1u) << "after the second";
}

// While the character yawns a tap on it does nothing, and the yawn plays to its end.
TEST_F(SleepTest, ATapOnTheCharacterWhileItYawnsDoesNothing) {
    load();
    toPlay();
    pointer.tap(characterAt());
    EXPECT_TRUE(game->_isSkeletonAnimation);
    EXPECT_EQ(playing(character(), 2), "2");
    run.runSeconds(0.5f);
    const float into = skeleton(character())->state().current(2)->animationTime();
    pointer.tap(characterAt());
    EXPECT_EQ(yawns(), 1u);
    EXPECT_NEAR(skeleton(character())->state().current(2)->animationTime(), into, 0.05f)
        << "the yawn is not started again";
    EXPECT_FALSE(dark());
}

// After the yawn the idle loop plays with nothing held over it, and the character yawns again.
TEST_F(SleepTest, AfterTheYawnTheIdleLoopPlaysAndTheNextTapYawnsAgain) {
    load();
    toPlay();
    pointer.tap(characterAt());
    run.runSeconds(seconds("2") + 0.05f);
    EXPECT_FALSE(game->_isSkeletonAnimation);
    EXPECT_EQ(playing(character(), 2), "");
    EXPECT_EQ(playing(character(), 0), "1");
    pointer.tap(characterAt());
    EXPECT_EQ(yawns(), 2u);
}

// A switch near the character: the first tap there yawns, the next one (while it yawns) switches.
TEST_F(SleepTest, NearTheCharacterTheFirstTapYawnsAndTheNextSwitchesTheLight) {
    load();
    toPlay();
    // Moves the character so that its middle is 120 units right of the switch.
    GameObject* c = character();
    const Vec2 offset = game->panelCentre(c) - game->panelPoint(c);
    const Vec2 origin = game->_lightObjPos + Vec2{120, 0} - offset;
    const Vec2 local = game->localOf(c->parent(), origin);
    c->transform().setLocalPosition({local.x, local.y, 0});
    ASSERT_LE((characterAt() - switchAt()).length(), GameSleep::kCharacterReach);
    pointer.tap(switchAt());
    EXPECT_EQ(yawns(), 1u);
    EXPECT_FALSE(dark());
    run.runSeconds(0.5f);
    pointer.tap(switchAt());
    EXPECT_TRUE(dark());
}

TEST_F(SleepTest, CardsAreTheCharacterNumbersInTheShuffledOrderOfTheScenes) {
    load();
    toPlay();
    std::vector<int> expected;
    for (const auto& h : game->_gameObjList)
        expected.push_back(std::stoi(h.get()->name()) - 1);
    EXPECT_NE(expected, (std::vector<int>{0, 1, 2, 3, 4, 5})) << "shuffled with this seed";
    for (int i = 0; i < GameSleep::kScenes; ++i)
        sleepThrough();
    std::vector<int> cards;
    for (const auto& e : log.events()) {
        if (e["kind"] == "card") cards.push_back(e["index"].get<int>());
    }
    EXPECT_EQ(cards, expected);
    EXPECT_EQ(countEvents("ending"), 1u);
}

TEST_F(SleepTest, ASceneThatCannotBePlayedIsPassedOverAndThePlayThroughEnds) {
    LogCapture warnings;
    load();
    // One scene has lost its pieces, another its number.
    game->gameObjTemplateList[2] = emptyTemplate("3");
    game->gameObjTemplateList[4] = emptyTemplate("bedroom");
    toPlay();
    for (int i = 0; i < 4; ++i) {
        ASSERT_TRUE(run.runUntil([&] { return game->_isTouchEnable; }, 60 * 12));
        sleepThrough();
    }
    ASSERT_TRUE(run.runUntil([&] { return countEvents("ending") > 0; }, 60 * 12));
    EXPECT_EQ(countEvents("card"), 4u);
    EXPECT_TRUE(warnings.contains(LogLevel::Warning, "cannot be played: no 3/bg"));
    EXPECT_TRUE(warnings.contains(LogLevel::Warning, "\"bedroom\" is not a scene number"));
}

}  // namespace
}  // namespace lw::app
