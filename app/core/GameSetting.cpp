/*
 * Hands this object's camera to Util, then hangs the prepared host and game objects under it.
 */
#include "app/core/GameSetting.h"

#include "app/core/Util.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/ui/Canvas.h"

namespace lw::app {

LW_REGISTER_COMPONENT(GameSetting);

namespace {
// A null object is skipped. Activation comes last, so components that wake with the object already
// find its parent, placement and canvas camera set.
void attach(GameObject* o, GameObject* cameraObj, Camera* cam) {
    if (!o) return;
    o->setParent(cameraObj, true);
    // Scale and position are local, so they are set after the new parent.
    o->transform().setLocalScale({1, 1, 1});
    o->transform().setLocalPosition({0, 0, GameSetting::kAttachZ});
    if (GameObject* c = o->find("Canvas")) {
        if (auto* canvas = c->getComponent<Canvas>()) canvas->worldCamera = Handle<Camera>(cam);
    }
    o->setActive(true);
}
}  // namespace

void GameSetting::setGame() {
    Util* util = Util::getInstance();
    util->sendAnalytics("Game", util->gameName, "start");
    Camera* cam = getComponent<Camera>();
    util->camera = Handle<Camera>(cam);
    attach(util->gameSceneObj.get(), gameObject(), cam);
    attach(util->inGameObj.get(), gameObject(), cam);
    Log::debug("setGame()");
}

}  // namespace lw::app
