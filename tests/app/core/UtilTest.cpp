/*
 * Exercises the Util singleton, which holds the chosen subject, game name and language and derives
 * paths, music and positions from them. The static helpers need no engine and are tested with
 * plain tables, the rest within a headless run. The last tests follow makeGameObj, which loads a
 * game's two templates over several frames and then either calls the finish listener or returns to
 * the menu. Subject, name and language must be set before that call, because the template paths
 * are built from them.
 */
#include <gtest/gtest.h>

#include "TempAssets.h"
#include "app/audio/SoundManager.h"
#include "app/core/Util.h"
#include "engine/audio/AudioDevice.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/platform/Prefs.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/testing/HeadlessRunner.h"

namespace lw::app {
namespace {

// The engine, the asset folder and the preferences are new for each test, so Util starts without
// stored settings.
class UtilTest : public ::testing::Test {
protected:
    void SetUp() override {
        AudioDevice::setHeadless(true);
        Prefs::get().open(data.path() / "prefs.json");
    }
    HeadlessRunner run;
    lw::testing::TempAssets assets;
    lw::testing::TempDir data;
};

TEST_F(UtilTest, SingletonSurvivesSceneLoadsAndSoundDefaultsOn) {
    assets.add("Scenes/Next.json", R"({"children": [{"name": "X"}]})");
    Util* u = Util::getInstance();
    EXPECT_TRUE(u->isSoundEnabled) << "no stored sound_enabled: sound is on";
    EXPECT_EQ(u->gameObject()->name(), "Util");
    ASSERT_NE(u->gameObject()->find("Temp"), nullptr);
    // The Temp child is inactive, so game objects parked under it stay inactive in the scene too.
    EXPECT_FALSE(u->gameObject()->find("Temp")->activeSelf());
    run.engine().scenes().loadScene("Next");
    EXPECT_EQ(Util::getInstance(), u);
}

TEST_F(UtilTest, CategoryAndResourcePaths) {
    Util* u = Util::getInstance();
    struct Case {
        int subject;
        int korean;
        const char* category;
    };
    // Only 1 counts as Korean; 0 and 2 both add _En. An unknown subject such as 7 has an empty
    // category but still gets the ending.
    const Case cases[] = {{0, 1, "Rescue"}, {12, 0, "Rescue_En"}, {7, 1, ""},
                          {7, 0, "_En"},    {2, 2, "Repair_En"},  {32, 1, "Habit"}};
    for (const Case& c : cases) {
        u->is_korean = c.korean;
        EXPECT_EQ(u->getCategoryName(c.subject), c.category) << c.subject << "/" << c.korean;
    }
    u->is_korean = 1;
    u->gameSubject = 0;
    u->gameName = "RescueCliff";
    // The path is made of the category with its language ending, then the game name: subject 2 in
    // English gives Repair_En followed by RepairTarvo. The subject and the name are set separately
    // and have to belong together.
    EXPECT_EQ(u->getResourcePath(), "Game/Rescue/RescueCliff/Prefabs/");
    EXPECT_EQ(u->getAssetName(), "GameRescueCliff");
    u->is_korean = 0;
    u->gameSubject = 2;
    u->gameName = "RepairTarvo";
    EXPECT_EQ(u->getResourcePath(), "Game/Repair_En/RepairTarvo/Prefabs/");
}

TEST(UtilStatic, BackgroundMusicByGameName) {
    struct Case {
        const char* name;
        const char* opening;
        const char* ending;
    };
    // The flag picks the opening music when true and the ending music when false. A name without a
    // row, even a bare category such as Rescue, gives an empty string for both.
    const Case cases[] = {
        {"RescueCliff", "Sound/Bgm/bgm_chase", "Sound/Bgm/bgm_intro"},
        {"RepairTarvo", "Sound/Bgm/bgm_idea", "Sound/Bgm/bgm_intro"},
        {"PopularFish", "Sound/Bgm/bgm_sweet", "Sound/Bgm/bgm_end"},
        {"HabitSleep", "Sound/Bgm/bgm_vivid", "Sound/Bgm/bgm_candy"},
        {"ColorRed", "Sound/Bgm/bgm_play", "Sound/Bgm/bgm_intro"},
        {"RescueFire", "Sound/Bgm/bgm_chase", "Sound/Bgm/bgm_intro"},
        {"PopularBoat", "Sound/Bgm/bgm_sweet", "Sound/Bgm/bgm_end"},
        {"Unknown", "", ""},
        {"Rescue", "", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Util::getNameBGM(c.name, true), c.opening) << c.name;
        EXPECT_EQ(Util::getNameBGM(c.name, false), c.ending) << c.name;
    }
}

TEST(UtilStatic, ImageNameOfALink) {
    struct Case {
        const char* url;
        const char* name;
    };
    // The name starts after the slash before the part with .png and runs to the end of the link,
    // so a query or further path stays in it. Without a slash or without .png the result is empty.
    const Case cases[] = {
        {"http://h/folder/a1.png", "a1.png"},
        {"http://h/a/b.png?x=1", "b.png?x=1"},
        {"a1.png", ""},
        {"http://h/a/b.jpg", ""},
        {"", ""},
        {"http://h/a.png/../../x", "a.png/../../x"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Util::get_img_name(c.url), c.name) << c.url;
}

TEST(UtilStatic, ScreenScale) {
    // The width scale is the screen's aspect ratio divided by that of 1024 x 614: 1.3333 / 1.6678
    // is about 0.7995. The height scale stays 1.
    EXPECT_NEAR(Util::getScreenScale(2048, 1536).x, 0.7995f, 1e-4f);
    EXPECT_FLOAT_EQ(Util::getScreenScale(1024, 614).x, 1.0f);
    EXPECT_EQ(Util::getScreenScale(2048, 1536).y, 1.0f);
}

TEST(UtilStatic, ShuffleFollowsTheSwapRule) {
    Random::seed(3);
    std::vector<int> v{0, 1, 2, 3, 4, 5};
    Random::seed(3);
    // The same draws by hand.
    std::vector<int> expect = v;
    // Swaps each position but the last with a random one from itself onwards. The upper bound of 6
    // is excluded, so the index stays within the six elements.
    for (int i = 1; i <= 5; ++i)
        std::swap(expect[i - 1], expect[Random::range(i - 1, 6)]);
    // Seeded again so that Shuffle draws the same numbers as the loop above. One draw more or less
    // in Shuffle would change the result.
    Random::seed(3);
    Util::Shuffle(v);
    EXPECT_EQ(v, expect);
    // With one element or none there is nothing to swap, and the list must come back as it was.
    std::vector<int> one{7}, none;
    Util::Shuffle(one);
    Util::Shuffle(none);
    EXPECT_EQ(one, std::vector<int>{7});
}

TEST_F(UtilTest, TouchPosClampsYAtZero) {
    Util* u = Util::getInstance();
    GameObject* parent = GameObject::create("parent");
    parent->transform().setLocalPosition({100, 0, 0});
    // The result is relative to the parent: 612 - 512 gives world x 100, which is 0 from a parent
    // at 100. In y, 307 - 500 gives -193, which is raised to 0.
    run.press({612, 500});  // world (100, -193): below the parent's origin
    run.step();
    Vec2 p = u->getTouchPos(parent);
    EXPECT_NEAR(p.x, 0, 1e-3);
    EXPECT_EQ(p.y, 0);
}

// Setting a finish listener drops the one before, so a finished game calls just the latest.
// Pausing stops time and sets the flag; resuming always restores time, but clears the flag only
// when its argument is false.
TEST_F(UtilTest, FinishListenerIsReplacedAndPauseResume) {
    Util* u = Util::getInstance();
    int first = 0, second = 0;
    u->setFinishMakeGameEvent([&] { ++first; });
    u->setFinishMakeGameEvent([&] { ++second; });
    u->_finishMakeGame.invoke();
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);

    u->pauseAll();
    EXPECT_EQ(Time::timeScale(), 0);
    EXPECT_TRUE(u->isPause);
    u->resumeAll(true);
    EXPECT_EQ(Time::timeScale(), 1);
    EXPECT_TRUE(u->isPause) << "leaving the game keeps the pause flag";
    u->resumeAll(false);
    EXPECT_FALSE(u->isPause);
}

TEST_F(UtilTest, MakeGameObjLoadsBothTemplatesInactiveAndDecodesTheBlindAhead) {
    // The files lie where getResourcePath points, and the second is named by getAssetName. The
    // root is called Host on purpose, to show that the loaded object is renamed to GameScene.
    assets.add("Game/Rescue/RescueCliff/Prefabs/GameScene.json",
               R"({"name": "Host", "children": [{"name": "Canvas"}]})");
    assets.add("Game/Rescue/RescueCliff/Prefabs/GameRescueCliff.json", R"({"name": "Game"})");
    // Full-screen, so big enough to decode only when wanted.
    assets.add("default/layer.svg",
               R"(<svg xmlns="http://www.w3.org/2000/svg" width="1024" height="614">)"
               R"(<rect width="1024" height="614" fill="#fff"/></svg>)");
    Util* u = Util::getInstance();
    ASSERT_TRUE(u->layerSprite);
    Texture* layer = u->layerSprite->texture().get();
    ASSERT_TRUE(layer->onDemand());
    EXPECT_TRUE(layer->decoding()) << "not wanted before a game is made";
    u->is_korean = 1;
    u->gameSubject = 0;
    u->gameName = "RescueCliff";
    bool finished = false;
    // Set before the loading starts, so that the finish cannot be missed.
    u->setFinishMakeGameEvent([&] { finished = true; });
    u->makeGameObj();
    ASSERT_TRUE(run.runUntil([&] { return finished; }, 120));
    ASSERT_TRUE(u->gameSceneObj);
    EXPECT_EQ(u->gameSceneObj->name(), "GameScene");
    // Both objects wait switched off; GameSetting attaches and starts them later.
    EXPECT_FALSE(u->gameSceneObj->activeSelf());
    EXPECT_FALSE(u->inGameObj->activeSelf());
    EXPECT_EQ(u->inGameObj->parent(), u->gameObject()->find("Temp"));
    EXPECT_FALSE(layer->decoding()) << "the opening's blind has its pixels before it is drawn";
}

TEST_F(UtilTest, MissingGameTemplateReturnsToTheMenu) {
    assets.add("Scenes/MainScene.json", R"({"children": [{"name": "Menu"}]})");
    // Only the host template exists. The missing game template must lead back to the menu, with
    // its path in the error log, and not leave the app waiting for a finish that never comes.
    assets.add("Game/Rescue/RescueCliff/Prefabs/GameScene.json", R"({"name": "Host"})");
    Util* u = Util::getInstance();
    u->is_korean = 1;
    u->gameName = "RescueCliff";
    LogCapture log;
    u->makeGameObj();
    ASSERT_TRUE(run.runUntil(
        [&] { return run.engine().scenes().activeScene().name() == "MainScene"; }, 120));
    EXPECT_TRUE(log.contains(LogLevel::Error, "Game/Rescue/RescueCliff/Prefabs/GameRescueCliff"));
}

}  // namespace
}  // namespace lw::app
