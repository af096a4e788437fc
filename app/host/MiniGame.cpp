#include "app/host/MiniGame.h"

#include "app/core/Util.h"
#include "app/host/GameScene.h"
#include "app/host/TouchPhase.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/tween/Tweens.h"

namespace lw::app {

void MiniGame::awake() {
    _designSize = Util::getDesignSize();
    _isTouchEnable = false;
    _isUpdateEnable = false;
    Util* util = Util::getInstance();
    GameObject* host = util->gameSceneObj.get();
    GameScene* scene = host ? host->getComponent<GameScene>() : nullptr;
    if (!scene) return;
    _host = host->handle();
    Handle<Component> self(this);
    _startListener = scene->startEvent.add([self] {
        if (auto* g = static_cast<MiniGame*>(self.get())) g->startGame();
    });
}

void MiniGame::onDestroy() {
    if (GameScene* s = gameScene(); s && _startListener) s->startEvent.remove(_startListener);
    _startListener = 0;
}

GameScene* MiniGame::gameScene() const {
    GameObject* h = _host.get();
    return h ? h->getComponent<GameScene>() : nullptr;
}

Vec2 MiniGame::touchDesignPosition() const {
    const Input& in = Input::get();
    Vec2 screen = in.pointers().empty() ? in.lastPosition() : in.pointers().front().position;
    Vec2 world = Camera::currentView().screenToWorld(screen);
    return world + _designSize * 0.5f;
}

void MiniGame::lateUpdate() {
    perFrameStep();
}

void MiniGame::perFrameStep() {
    Util* util = Util::getInstance();
    if (util->isPause) return;
    if (_isUpdateEnable) gameUpdate();
    if (!_isTouchEnable || util->isButtonPressed) return;
    routeTouch();
}

void MiniGame::routeTouch() {
    switch (firstPointerPhase()) {
        case TouchPhase::Began:
            touchBegan();
            break;
        case TouchPhase::Moved:
            touchMoved();
            break;
        case TouchPhase::Ended:
            touchEnded();
            break;
        case TouchPhase::None:
            break;
    }
}

void MiniGame::destroySteps(std::vector<Handle<GameObject>>& steps) {
    for (auto& h : steps) {
        if (GameObject* o = h.get()) GameObject::destroy(o);
    }
    steps.clear();
}

void MiniGame::destroyLastStepLater(const std::vector<Handle<GameObject>>& steps, float seconds) {
    Handle<GameObject> last = steps.empty() ? Handle<GameObject>() : steps.back();
    tween::delayedCall(seconds, [last] {
        if (GameObject* o = last.get()) GameObject::destroy(o);
    })->setTarget(gameObject());
}

void MiniGame::endGame() {
    if (GameScene* s = gameScene()) s->endingPlay();
}

}  // namespace lw::app
