/*
 * Runs the template game: initGame() builds the steps, shows the first and opens input after a one
 * second introduction, and a star's NEXT_STEP moves on to the following one. Touches and the bot
 * need both input flags.
 */
#include "app/host/GameDefault.h"

#include "app/host/DefaultStar.h"
#include "app/host/GameScene.h"
#include "engine/tween/Tweens.h"

namespace lw::app {

LW_REGISTER_COMPONENT(GameDefault);

namespace {
constexpr float kIntroSeconds = 1;
}  // namespace

void GameDefault::initGame() {
    _step = 0;
    _successCnt = 0;
    _isBeginTouch = false;
    _isTouchEnable = false;
    buildSteps(gameObjTemplateList, anchor.get());
    // With no steps _isTouchEnable stays false, so no touch is accepted.
    if (_gameObjList.empty()) return;
    showStepObject(0);
    tween::sequence()
        ->appendInterval(kIntroSeconds)
        ->appendCallback([this] {
            _isTouchEnable = true;
            _isUpdateEnable = true;
        })
        ->setId(NONE)
        ->setTarget(gameObject());
}

void GameDefault::touchBegan() {
    if (!_isTouchEnable) return;
    (void)touchDesignPosition();
}

void GameDefault::touchEnded() {
    if (_isTouchEnable && _isBeginTouch) _isBeginTouch = false;
}

void GameDefault::callBackWithType(int type) {
    if (type == START_GAME) {
        _isTouchEnable = true;
        _isUpdateEnable = true;
        return;
    }
    if (type == NEXT_STEP) goToNextStep(anchor.get(), {0, 0}, BLIND, END);
}

void GameDefault::endGame() {
    MiniGame::endGame();
    destroyLastStepLater(kEndSeconds);
}

bool GameDefault::autoplayTouch(Vec2& design) {
    if (!_isTouchEnable || !_isUpdateEnable) return false;
    GameObject* step = currentStepObject();
    if (!step || !step->activeInHierarchy()) return false;
    auto* star = step->getComponentInChildren<DefaultStar>();
    // A won star is no target, so the bot waits for the next step instead of tapping the same star
    // again.
    if (!star || star->isWon()) return false;
    design = star->designPosition();
    return true;
}

}  // namespace lw::app
