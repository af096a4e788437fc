#pragma once
// The cliff rescue loaded with its host as the menu would, in either language, ready to be
// played frame by frame with a pointer in design coordinates.
#include <string>

#include "AppFixture.h"
#include "app/core/GameSetting.h"
#include "app/core/Util.h"
#include "app/games/rescue/GameRescueCliff.h"
#include "app/host/GameScene.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/resources/Template.h"

namespace lw::app {

class RescueFixture : public lw::testing::AppFixture {
protected:
    static constexpr float kToOpening = 4.05f;
    static constexpr float kToGame = 1.55f;
    static constexpr float kTransition = 2.05f;

    void load(bool korean = true) {
        Util* u = Util::getInstance();
        u->gameName = "RescueCliff";
        u->gameSubject = 0;
        u->is_korean = korean ? 1 : 0;
        const std::string base =
            std::string("Game/") + (korean ? "Rescue" : "Rescue_En") + "/RescueCliff/Prefabs/";
        GameObject* temp = u->_gameTempParentObj.get();
        GameObject* h = Template::load(base + "GameScene")->instantiate(temp);
        u->gameSceneObj = h->handle();
        GameObject* g = Template::load(base + "GameRescueCliff")->instantiate(temp);
        ASSERT_TRUE(h && g);
        u->inGameObj = g->handle();
        GameObject* cam = GameObject::create("Main Camera");
        cam->addComponent<Camera>();
        cam->addComponent<GameSetting>();
        host = h->getComponent<GameScene>();
        game = g->getComponent<GameRescueCliff>();
        run.step();
    }
    /// Opens the game and starts the play-through; step 0 is playable afterwards.
    void toGame() {
        run.runSeconds(kToOpening);
        host->openingBtnClick();
        run.runSeconds(kToGame);
    }
    /// Jumps from step 0 to `step` through the game's own transitions.
    void toStep(int step) {
        toGame();
        while (game->_step < step) {
            game->callBackWithType(MiniGame::NEXT_STEP);
            run.runSeconds(kTransition);
        }
        ASSERT_EQ(game->_step, step);
        ASSERT_TRUE(game->_isTouchEnable);
    }
    static Vec2 screen(Vec2 d) { return {d.x, 614 - d.y}; }
    void press(Vec2 d) {
        Input::get().pushPointerDown(0, screen(d));
        run.step();
    }
    void moveTo(Vec2 d) {
        Input::get().pushPointerMove(0, screen(d));
        run.step();
    }
    void release() {
        Input::get().pushPointerUp(0, Input::get().lastPosition());
        run.step();
    }
    void tap(Vec2 d) {
        press(d);
        release();
    }
    GameObject* child(const char* name) const { return game->stepObject(game->_step)->find(name); }

    GameScene* host = nullptr;
    GameRescueCliff* game = nullptr;
};

}  // namespace lw::app
