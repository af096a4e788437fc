/*
 * Loads two small scenes from temporary asset files and checks when one replaces the other.
 * Outside a frame loadScene() switches before it returns; called from an update it waits for the
 * end of the frame, as do asynchronous loads. Handles show that the old scene's objects are really
 * freed, and failed loads must leave the active scene as it was.
 */
#include <gtest/gtest.h>

#include "TempAssets.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/testing/HeadlessRunner.h"

namespace lw {
namespace {

class SceneTest : public ::testing::Test {
protected:
    // The files must be there before any test loads a scene by name. Title carries settings and a
    // nested object, Game a single object not found in Title.
    void SetUp() override {
        assets.add("Scenes/Title.json", R"({"name": "Title", "settings": {"gravity": [0, -5]},
            "children": [{"name": "Camera"}, {"name": "Canvas", "children": [{"name": "Logo"}]}]})");
        assets.add("Scenes/Game.json", R"({"name": "Game", "children": [{"name": "Board"}]})");
    }
    HeadlessRunner run;
    testing::TempAssets assets;
    SceneManager& scenes() { return run.engine().scenes(); }
};

TEST_F(SceneTest, LoadingASceneReplacesTheOneBefore) {
    ASSERT_TRUE(scenes().loadScene("Title"));
    EXPECT_EQ(scenes().activeScene().name(), "Title");
    EXPECT_NE(run.find("Canvas/Logo"), nullptr);
    EXPECT_EQ(scenes().activeScene().settings()["gravity"][1], -5);
    Handle<GameObject> logo = run.find("Canvas/Logo")->handle();
    // Created after the load and marked to survive, so it must be the very same object once Title
    // is gone.
    GameObject* kept = GameObject::create("Kept");
    scenes().dontDestroyOnLoad(kept);

    ASSERT_TRUE(scenes().loadScene("Game"));
    EXPECT_FALSE(logo) << "the old scene's objects are destroyed";
    EXPECT_NE(run.find("Board"), nullptr);
    EXPECT_EQ(run.find("Kept"), kept) << "objects marked to survive live on";
}

TEST_F(SceneTest, LoadInsideAFrameSwitchesAtItsEnd) {
    scenes().loadScene("Title");
    // Static because a local struct cannot use the test function's ordinary local variables.
    static bool oldSceneStillThere = false;
    struct Switcher : Component {
        void update() override {
            // Asks for the switch only while Title is active, so the load is not requested again
            // from Game.
            if (Engine::current().scenes().activeScene().name() != "Title") return;
            Engine::current().scenes().loadScene("Game");
            oldSceneStillThere = Engine::current().scenes().find("Canvas") != nullptr;
        }
    };
    Handle<Component> hs = run.find("Camera")->addComponent<Switcher>()->handle();
    run.step();
    EXPECT_TRUE(oldSceneStillThere) << "the old scene stays until the end of the frame";
    EXPECT_FALSE(hs) << "destroyed with its scene";
    EXPECT_EQ(scenes().activeScene().name(), "Game");
}

// The direct load reports failure by its return value and an error in the log. The asynchronous
// one returns an operation that ends up both done and failed, so waiting for isDone() cannot hang.
TEST_F(SceneTest, UnknownSceneIsAnErrorAndChangesNothing) {
    scenes().loadScene("Title");
    LogCapture log;
    EXPECT_FALSE(scenes().loadScene("Nope"));
    EXPECT_TRUE(log.contains(LogLevel::Error, "Nope"));
    EXPECT_EQ(scenes().activeScene().name(), "Title");
    auto load = scenes().loadSceneAsync("../Nope");
    run.runFrames(2);
    EXPECT_TRUE(load->isDone());
    EXPECT_TRUE(load->failed());
    EXPECT_EQ(scenes().activeScene().name(), "Title");
}

// With activation held back, progress stops at 0.9 and isDone() stays false for as many frames as
// pass. Setting the flag switches nothing by itself; the next step does.
TEST_F(SceneTest, AsyncLoadWithActivationHeldBack) {
    scenes().loadScene("Title");
    auto load = scenes().loadSceneAsync("Game", false);
    EXPECT_FALSE(load->isDone());
    run.runFrames(5);
    EXPECT_FALSE(load->isDone());
    EXPECT_FLOAT_EQ(load->progress(), 0.9f);
    EXPECT_EQ(scenes().activeScene().name(), "Title") << "held back";
    load->allowSceneActivation = true;
    EXPECT_EQ(scenes().activeScene().name(), "Title") << "the switch waits for the end of a frame";
    run.step();
    EXPECT_TRUE(load->isDone());
    EXPECT_FLOAT_EQ(load->progress(), 1.0f);
    EXPECT_EQ(scenes().activeScene().name(), "Game");
    EXPECT_EQ(run.find("Canvas"), nullptr);
}

// Even with nothing held back, the operation is never done in the call that starts it, so a caller
// has time to look at it first.
TEST_F(SceneTest, AsyncLoadCompletesOnALaterFrame) {
    auto load = scenes().loadSceneAsync("Game");
    EXPECT_FALSE(load->isDone());
    EXPECT_EQ(run.find("Board"), nullptr);
    run.step();
    EXPECT_TRUE(load->isDone());
    EXPECT_NE(run.find("Board"), nullptr);
}

}  // namespace
}  // namespace lw
