#pragma once
// A game line loaded with its host as the menu would (both templates under Util's holder, then
// attached by the game scene's camera), in either language, ready to be played frame by frame
// with a pointer in design coordinates.
#include <string>

#include "AppFixture.h"
#include "PointerDriver.h"
#include "app/core/GameSetting.h"
#include "app/core/Util.h"
#include "app/host/GameScene.h"
#include "app/host/MiniGame.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/resources/Template.h"

namespace lw::testing {

class GameFixture : public AppFixture {
protected:
    static constexpr float kToOpening = 4.05f;  // black 1 s, fade-in 1 s, then 2 s
    static constexpr float kToGame = 1.55f;     // blind in 1 s, out 0.5 s

    /// Loads the game line `gameName` (its row in the game-line table) in the given language;
    /// false, with a test failure, when a template is missing.
    bool loadGame(const std::string& gameName, bool korean = true) {
        app::Util* u = app::Util::getInstance();
        u->gameName = gameName;
        u->gameSubject = app::Util::subjectOf(gameName);
        u->is_korean = korean ? 1 : 0;
        const std::string base = u->getResourcePath();
        auto hostTemplate = Template::load(base + "GameScene");
        auto gameTemplate = Template::load(base + u->getAssetName());
        EXPECT_TRUE(hostTemplate && gameTemplate) << base;
        if (!hostTemplate || !gameTemplate) return false;
        GameObject* temp = u->_gameTempParentObj.get();
        GameObject* h = hostTemplate->instantiate(temp);
        u->gameSceneObj = h->handle();
        GameObject* g = gameTemplate->instantiate(temp);
        u->inGameObj = g->handle();
        GameObject* cam = GameObject::create("Main Camera");
        cam->addComponent<Camera>();
        cam->addComponent<app::GameSetting>();
        host = h->getComponent<app::GameScene>();
        miniGame = g->getComponent<app::MiniGame>();
        run.step();
        return host && miniGame;
    }
    void toOpening() { run.runSeconds(kToOpening); }
    /// Opens the game and starts the play-through.
    void toGame() {
        toOpening();
        host->openingBtnClick();
        run.runSeconds(kToGame);
    }

    /// Moves the loaded game on from its step to `step` through its own step changes, waiting
    /// `transition` seconds (its cross-fade) after each.
    void skipToStep(int step, float transition) {
        while (miniGame->_step < step) {
            miniGame->callBackWithType(app::MiniGame::NEXT_STEP);
            run.runSeconds(transition);
        }
        ASSERT_EQ(miniGame->_step, step);
    }

    PointerDriver pointer{run};
    app::GameScene* host = nullptr;
    app::MiniGame* miniGame = nullptr;
};

}  // namespace lw::testing
