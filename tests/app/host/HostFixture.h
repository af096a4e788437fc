#pragma once
// The template game loaded as the menu would and attached by the game scene's camera, ready to
// be played frame by frame.
#include <string>

#include "AppFixture.h"
#include "app/core/GameSetting.h"
#include "app/core/Util.h"
#include "app/host/GameDefault.h"
#include "app/host/GameScene.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/resources/Template.h"

namespace lw::app {

class HostFixture : public lw::testing::AppFixture {
protected:
    static constexpr float kToOpening = 4.05f;  // black 1 s, fade-in 1 s, then 2 s
    static constexpr float kToGame = 1.55f;     // blind in 1 s, out 0.5 s

    /// Loads the host and the game of `folder` ("Default" or "Default_En") and attaches them.
    void load(const std::string& folder = "Default") {
        Util* u = Util::getInstance();
        u->gameName = "Default";
        u->gameSubject = Util::kDefaultSubject;
        const std::string base = "Game/" + folder + "/Default/Prefabs/";
        GameObject* temp = u->_gameTempParentObj.get();
        GameObject* h = Template::load(base + "GameScene")->instantiate(temp);
        GameObject* g = Template::load(base + "GameDefault")->instantiate(temp);
        ASSERT_TRUE(h && g);
        u->gameSceneObj = h->handle();
        u->inGameObj = g->handle();
        GameObject* cam = GameObject::create("Main Camera");
        cam->addComponent<Camera>();
        cam->addComponent<GameSetting>();
        host = h->getComponent<GameScene>();
        game = g->getComponent<GameDefault>();
        run.step();
    }
    void toOpening() { run.runSeconds(kToOpening); }
    void toGame() {
        toOpening();
        host->openingBtnClick();
        run.runSeconds(kToGame);
    }
    /// Design point (bottom-left origin) to screen pixels.
    static Vec2 design(Vec2 d) { return screenOf(d - Vec2{512, 307}); }
    GameObject* panelChild(const char* path) const { return host->panel.get()->find(path); }

    GameScene* host = nullptr;
    GameDefault* game = nullptr;
};

}  // namespace lw::app
