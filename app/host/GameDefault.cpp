#include "app/host/GameDefault.h"

#include "app/core/Util.h"
#include "app/host/DefaultStar.h"
#include "app/host/GameScene.h"
#include "engine/input/Input.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Tweens.h"

namespace lw::app {

LW_REGISTER_COMPONENT(GameDefault);

namespace {
constexpr float kIntroSeconds = 1;
constexpr float kFadeSeconds = 1;
constexpr float kEndSeconds = 1;
}  // namespace

void GameDefault::initGame() {
    _step = 0;
    _successCnt = 0;
    _isBeginTouch = false;
    _isTouchEnable = false;
    // Step objects an earlier run left (its first steps when it ended early) would stay on screen.
    destroySteps(_gameObjList);
    for (const auto& t : gameObjTemplateList) {
        GameObject* o = t ? t->instantiate(anchor.get()) : nullptr;
        if (!o) continue;
        o->setActive(false);
        o->transform().setLocalScale({1, 1, 1});
        o->transform().setLocalPosition({kStepOffset, 0, 0});
        _gameObjList.push_back(o->handle());
    }
    if (_gameObjList.empty()) return;
    if (GameObject* first = _gameObjList[0].get()) {
        first->transform().setLocalPosition({0, 0, 0});
        first->setActive(true);
    }
    tween::sequence()
        ->appendInterval(kIntroSeconds)
        ->appendCallback([this] {
            _isTouchEnable = true;
            _isUpdateEnable = true;
        })
        ->setId(NONE)
        ->setTarget(gameObject());
}

void GameDefault::update() {
    if (!_isUpdateEnable || !_isTouchEnable) return;
    routeTouch();
}

void GameDefault::touchBegan() {
    if (!_isTouchEnable) return;
    (void)touchDesignPosition();
}

void GameDefault::touchEnded() {
    if (_isTouchEnable && _isBeginTouch) _isBeginTouch = false;
}

GameObject* GameDefault::currentStepObject() const {
    if (_step < 0 || _step >= static_cast<int>(_gameObjList.size())) return nullptr;
    return _gameObjList[static_cast<size_t>(_step)].get();
}

void GameDefault::callBackWithType(int type) {
    if (type == START_GAME) {
        _isTouchEnable = true;
        _isUpdateEnable = true;
        return;
    }
    if (type != NEXT_STEP) return;
    const int s = _step;
    _isUpdateEnable = false;
    _successCnt = 0;
    _step = s + 1;
    const int last = static_cast<int>(_gameObjList.size()) - 1;
    if (s >= last) {
        tween::delayedCall(kEndSeconds, [this] { endGame(); })->setId(END)->setTarget(gameObject());
        return;
    }
    GameObject* prev = _gameObjList[static_cast<size_t>(s)].get();
    GameObject* next = _gameObjList[static_cast<size_t>(s + 1)].get();
    Util* util = Util::getInstance();
    GameObject* blind =
        util->blindTemplate ? util->blindTemplate->instantiate(anchor.get()) : nullptr;
    auto* sr = blind ? blind->getComponent<SpriteRenderer>() : nullptr;
    auto show = [hp = prev ? prev->handle() : Handle<GameObject>(),
                 hn = next ? next->handle() : Handle<GameObject>()] {
        if (GameObject* p = hp.get()) GameObject::destroy(p);
        if (GameObject* n = hn.get()) {
            n->transform().setLocalPosition({0, 0, 0});
            n->setActive(true);
        }
    };
    if (!sr) {
        show();
        _isTouchEnable = _isUpdateEnable = true;
        return;
    }
    sr->sortingOrder = 0;
    tween::sequence()
        ->append(tween::fade(sr, 0, 0))
        ->appendCallback([sr] { sr->sortingOrder = kBlindOrder; })
        ->append(tween::fade(sr, 1, kFadeSeconds))
        ->appendCallback(show)
        ->append(tween::fade(sr, 0, kFadeSeconds))
        ->appendCallback([this, blind] {
            _isTouchEnable = true;
            _isUpdateEnable = true;
            GameObject::destroy(blind);
        })
        ->setId(BLIND)
        ->setTarget(blind);
}

void GameDefault::endGame() {
    MiniGame::endGame();
    destroyLastStepLater(_gameObjList, kEndSeconds);
}

bool GameDefault::autoplayTouch(Vec2& design) {
    if (!_isTouchEnable || !_isUpdateEnable) return false;
    GameObject* step = currentStepObject();
    if (!step || !step->activeInHierarchy()) return false;
    auto* star = step->getComponentInChildren<DefaultStar>();
    if (!star || star->isWon()) return false;
    design = star->designPosition();
    return true;
}

}  // namespace lw::app
