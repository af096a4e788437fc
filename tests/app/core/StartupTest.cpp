/*
 * Checks what the app settles while starting: the subject chosen by the package, the language, and
 * the attaching of a prepared game to the camera. The results land in the Util singleton, in the
 * preferences and in the object tree, where the tests read them. Much of this runs as soon as a
 * component is added, so whatever it reads has to be set up before.
 */
#include <gtest/gtest.h>

#include "TempAssets.h"
#include "app/core/GameSetting.h"
#include "app/core/SplashScene.h"
#include "app/core/Util.h"
#include "engine/audio/AudioDevice.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/Prefs.h"
#include "engine/platform/SystemInfo.h"
#include "engine/render/Camera.h"
#include "engine/testing/HeadlessRunner.h"

namespace lw::app {
namespace {

// Package and language overrides in SystemInfo outlive a test, so they are reset both before and
// after each one. The preferences go to a temporary folder.
class StartupTest : public ::testing::Test {
protected:
    void SetUp() override {
        AudioDevice::setHeadless(true);
        SystemInfo::reset();
        Prefs::get().open(data.path() / "prefs.json");
    }
    void TearDown() override { SystemInfo::reset(); }
    HeadlessRunner run;
    lw::testing::TempAssets assets;
    lw::testing::TempDir data;
};

TEST_F(StartupTest, EditionTableChoosesTheSubject) {
    struct Case {
        const char* package;
        int subject;
    };
    const Case cases[] = {
        {LW_TEST_EDITION_20, 20}, {LW_TEST_EDITION_2, 2}, {LW_TEST_EDITION_10, 10},
        {LW_TEST_EDITION_3, 3},   {LW_TEST_EDITION_1, 1}, {LW_TEST_EDITION_21, 21},
        {"com.example.other", 0},
    };
    for (const Case& c : cases) {
        // Cleared for every case, so the subject of the case before cannot pass for a result. A
        // package without an edition ends with 0.
        Util::getInstance()->gameSubject = 0;
        ASSERT_TRUE(SystemInfo::setPackageId(c.package)) << c.package;
        SplashScene::AppSetting();
        EXPECT_EQ(Util::getInstance()->gameSubject, c.subject) << c.package;
    }
}

TEST_F(StartupTest, StoredLanguageOtherThanKoreanCountsAsEnglish) {
    struct Case {
        int stored;  // -1: none stored
        const char* system;
        int expect;
    };
    // The stored number wins over the system language and is kept as it is: 5 stays 5 and is not
    // turned into 0.
    const Case cases[] = {{-1, "ko", 1}, {-1, "en", 0}, {0, "ko", 0}, {1, "en", 1}, {5, "ko", 5}};
    for (const Case& c : cases) {
        Prefs::get().clear();
        if (c.stored != -1) Prefs::get().setInt("is_korean", c.stored);
        SystemInfo::setLanguage(c.system);
        GameObject* panel = GameObject::create("Panel");
        GameObject* splash = GameObject::create("Splash");
        auto* s =
            splash->addComponent<SplashScene>();  // starts up at once, as when the scene opens
        (void)s;
        EXPECT_EQ(Util::getInstance()->is_korean, c.expect) << c.stored << " " << c.system;
        // Unlike resolveLanguage alone, start-up also stores the result. The fallback of -9
        // matches no case, so a missing entry fails the check.
        EXPECT_EQ(Prefs::get().getInt("is_korean", -9), c.expect);
        GameObject::destroy(panel);
        GameObject::destroy(splash);
        run.step();
    }
}

TEST_F(StartupTest, GameSettingAttachesTheHostBeforeTheGame) {
    // Static because a member function of a local class cannot use the ordinary local variables
    // around it. It keeps its contents if the test is repeated in one run, hence the clear.
    static std::vector<std::string> order;
    order.clear();
    struct Marker : Component {
        void awake() override { order.push_back(gameObject()->name()); }
    };
    Util* util = Util::getInstance();
    GameObject* temp = util->_gameTempParentObj.get();
    GameObject* host = GameObject::create("GameScene", temp);
    GameObject::create("Canvas", host);
    host->addComponent<Marker>();
    GameObject* game = GameObject::create("Game", temp);
    game->addComponent<Marker>();
    // Both objects now hang inactive under the temporary parent, which is how makeGameObj leaves
    // them.
    host->setActive(false);
    game->setActive(false);
    util->gameSceneObj = host->handle();
    util->inGameObj = game->handle();

    LogCapture log;
    GameObject* cam = GameObject::create("Main Camera");
    cam->addComponent<Camera>();
    // Has to come last: it does its work while being added, as no frame is run before the checks,
    // and needs the camera and both handles in place.
    cam->addComponent<GameSetting>();
    EXPECT_EQ(order, (std::vector<std::string>{"GameScene", "Game"}));
    // The host has moved from the temporary parent to the camera, 10 units along its z axis.
    EXPECT_EQ(host->parent(), cam);
    EXPECT_EQ(host->transform().localPosition(), Vec3(0, 0, 10));
    EXPECT_TRUE(host->activeInHierarchy());
    EXPECT_EQ(util->camera.get(), cam->getComponent<Camera>());
    EXPECT_TRUE(log.contains(LogLevel::Debug, "setGame()"));
}

}  // namespace
}  // namespace lw::app
