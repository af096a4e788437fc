#pragma once
// A game line loaded for a benchmark as the menu would: both templates under Util's holder,
// attached by the game scene's camera, the opening tapped and the game started.
#include <filesystem>
#include <string>

#include "app/core/GameSetting.h"
#include "app/core/Util.h"
#include "app/host/GameScene.h"
#include "engine/audio/AudioDevice.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/platform/Prefs.h"
#include "engine/render/Camera.h"
#include "engine/resources/Resources.h"
#include "engine/resources/Template.h"

namespace lw::bench {

inline constexpr float kFrame = 1.0f / 60.0f;

/// Runs `seconds` of frames.
inline void runSeconds(Engine& engine, float seconds) {
    for (int i = 0; i < static_cast<int>(seconds / kFrame); ++i)
        engine.frame(kFrame);
}

/// Loads `gameName` in Korean with its stored settings in a temporary folder `prefsFolder`,
/// taps its opening and returns its game component once it has started.
template <class G>
G* startGame(Engine& engine, const std::string& gameName, const std::string& prefsFolder) {
    using lw::app::Util;
    AudioDevice::setHeadless(true);
    Resources::setRoot(LW_SOURCE_ASSETS);
    Prefs::get().open(std::filesystem::temp_directory_path() / prefsFolder / "prefs.json");
    Random::seed(1);
    Util* u = Util::getInstance();
    u->gameName = gameName;
    u->gameSubject = Util::subjectOf(gameName);
    u->is_korean = 1;
    const std::string base = u->getResourcePath();
    GameObject* host = Template::load(base + "GameScene")->instantiate(u->_gameTempParentObj.get());
    u->gameSceneObj = host->handle();
    GameObject* game =
        Template::load(base + u->getAssetName())->instantiate(u->_gameTempParentObj.get());
    u->inGameObj = game->handle();
    GameObject* cam = GameObject::create("Main Camera");
    cam->addComponent<Camera>();
    cam->addComponent<lw::app::GameSetting>();
    runSeconds(engine, 4.1f);
    host->getComponent<lw::app::GameScene>()->openingBtnClick();
    runSeconds(engine, 3);
    return game->getComponent<G>();
}

}  // namespace lw::bench
