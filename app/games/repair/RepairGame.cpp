/*
 * Drives a repair game from step to step. initGame builds the steps, makes step 0 and sends
 * START_GAME a second later, which opens touches and starts the step. A step's end goes through
 * listenToEnd and endOfStep to the game's handler, or straight to NEXT_STEP, which closes touches
 * and moves on. The step number is checked where an event may come late.
 */
#include "app/games/repair/RepairGame.h"

#include <string>

#include "app/audio/SoundManager.h"
#include "app/host/GameScene.h"
#include "engine/tween/Tweens.h"

namespace lw::app {

namespace {
constexpr float kIntroSeconds = 1;
}  // namespace

void RepairGame::awake() {
    MiniGame::awake();
    _gameObjList.clear();
}

void RepairGame::initGame() {
    _step = 0;
    _successCnt = 0;
    _isTouchEnable = _isUpdateEnable = _isBeginTouch = false;
    buildSteps(gameObjTemplateList, panel.get());
    // After the templates' steps and before step 0 is shown, so that a game's extra steps stand
    // last.
    addSteps();
    showStepObject(0);
    makeStep(0);
    after(kIntroSeconds, [this] { callBackWithType(START_GAME); });
}

void RepairGame::callBackWithType(int type) {
    if (type == NEXT_STEP) {
        // Touches wait for the next step's START_GAME: a tap in the fade must reach nothing.
        _isTouchEnable = false;
        _isBeginTouch = false;
        // After the last step there is no next one for fadesMusicInto to decide on, so the music
        // is lowered here.
        if (_step >= lastStep()) SoundManager::getInstance()->reduceBackGround();
        goToNextStep(panel.get(), _designSize * 0.5f);
        return;
    }
    if (type != START_GAME) return;
    _isTouchEnable = true;
    _isUpdateEnable = true;
    startStep();
}

void RepairGame::stepFadeStarted(int next) {
    if (fadesMusicInto(next)) SoundManager::getInstance()->reduceBackGround();
}

void RepairGame::endGame() {
    MiniGame::endGame();
    destroyLastStepLater(kEndSeconds);
}

int RepairGame::playSound(const char* name, float delay) {
    auto clip = soundObject.getAudioClip(name);
    if (!clip) {
        Log::warning(gameObject()->name() + ": no sound " + name);
        return -1;
    }
    return SoundManager::getInstance()->playEffect(clip, delay, false, 1);
}

void RepairGame::award(int n) {
    if (GameScene* host = gameScene()) host->showGetItemPopup(n, 0);
}

void RepairGame::after(float seconds, std::function<void()> fn) {
    tween::delayedCall(seconds, std::move(fn))->setTarget(gameObject());
}

// With 1 second given, the card comes at 1 and the next step at 4. The tweens are bound to the
// game object.
void RepairGame::awardThenNext(int n, float seconds) {
    tween::sequence()
        ->appendInterval(seconds)
        ->appendCallback([this, n] { award(n); })
        ->appendInterval(kAfterCard)
        ->appendCallback([this] { callBackWithType(NEXT_STEP); })
        ->setTarget(gameObject());
}

void RepairGame::endOfStep(int step, const std::function<void()>& onEnd) {
    // A step ends its host's step once; a late or repeated event changes nothing.
    if (_step != step) return;
    if (onEnd) {
        onEnd();
    } else {
        callBackWithType(NEXT_STEP);
    }
}

void RepairGame::listenToEnd(int step, RepairStep& s, std::function<void()> onEnd) {
    Handle<Component> self(this);
    // Shared through a pointer, so all copies of the callback see the same flag and the end counts
    // once.
    auto fired = std::make_shared<bool>(false);
    s.endEvent().add([self, step, onEnd, fired] {
        auto* g = static_cast<RepairGame*>(self.get());
        if (!g || *fired) return;
        *fired = true;
        g->endOfStep(step, onEnd);
    });
}

void RepairGame::skipStep(int step) {
    Log::warning(gameObject()->name() + ": step " + std::to_string(step) +
                 " has no step component; going on");
    after(kIntroSeconds, [this, step] {
        // The game may have moved on during the wait, and a second NEXT_STEP would jump over a
        // step.
        if (_step == step) callBackWithType(NEXT_STEP);
    });
}

}  // namespace lw::app
