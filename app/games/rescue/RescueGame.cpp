/*
 * Carries the flow that rescue games share: it loads the sticker and transformation templates,
 * makes and starts steps, and converts points between panel, design and object space. initGame
 * makes step 0 and sends START_GAME after a short intro; callBackWithType then starts the step, or
 * passes over one that is broken, and NEXT_STEP leaves it. While a step is being made, stepMissing
 * sets _stepBroken, so making has to come before START_GAME. A game built on this supplies its
 * cast and registers its own steps.
 */
#include "app/games/rescue/RescueGame.h"

#include <cmath>
#include <string>

#include "app/audio/SoundManager.h"
#include "app/core/Util.h"
#include "app/games/rescue/Rescue_Change.h"
#include "app/games/rescue/Rescue_Sticker.h"
#include "app/host/GameScene.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/tween/Tweens.h"

namespace lw::app {

namespace {
constexpr float kIntroSeconds = 1;
}  // namespace

// The name of the resource folder, which setRescueGame builds its paths from. Any value of
// is_korean other than 1 gives the second folder.
const char* RescueGame::folder() {
    return Util::getInstance()->is_korean == 1 ? "Rescue" : "Rescue_En";
}

// The templates are put in place here because initGame builds the step objects from that list
// later.
void RescueGame::awake() {
    MiniGame::awake();
    _gameObjList.clear();
    setRescueGame();
    steps(kStickerStep).onMake([this] { makeSticker(); }).onStart([this] { startSticker(); });
    // Both transformations share their handlers. The number is captured because makeChange picks
    // the vehicle by it.
    for (int step : {kFirstChangeStep, kSecondChangeStep}) {
        steps(step).onMake([this, step] { makeChange(step); }).onStart([this] { startChange(); });
    }
}

// Fills the slots of the shared steps and leaves the game's own templates in the other slots as
// they are.
void RescueGame::setRescueGame() {
    const std::string base = std::string("Game/") + folder() + "/Common/";
    auto load = [](const std::string& path) {
        auto t = std::const_pointer_cast<Template>(Template::load(path));
        // The null is still stored. The step then has no object, and callBackWithType passes over
        // it.
        if (!t) Log::error("RescueGame: a step template is missing: " + path);
        return t;
    };
    auto sticker = load(base + "Sticker/Prefabs/Sticker");
    auto change = load(base + "Change/Prefabs/Change");
    const size_t need = static_cast<size_t>(kSecondChangeStep) + 1;
    // The list only ever grows, so a longer one set up by the game keeps its later steps.
    if (gameObjTemplateList.size() < need) gameObjTemplateList.resize(need);
    gameObjTemplateList[kStickerStep] = sticker;
    gameObjTemplateList[kFirstChangeStep] = change;
    gameObjTemplateList[kSecondChangeStep] = change;
}

// Looks under the object of the current _step, so the result depends on when it is called; null if
// the step or the child is absent.
GameObject* RescueGame::stepChild(const char* name) const {
    GameObject* s = stepObject(_step);
    return s ? s->find(name) : nullptr;
}

Vec2 RescueGame::panelPosition(GameObject* o) const {
    GameObject* p = panel.get();
    // Zero is also a real point of the panel, so callers that must tell a missing object apart
    // have to test for it themselves.
    if (!o || !p) return {0, 0};
    Vec3 l = p->transform().inverseTransformPoint(o->transform().position());
    return {l.x, l.y};
}

// Like panelPosition, but for a point given in the object's own space instead of its origin.
Vec2 RescueGame::panelPoint(GameObject* o, Vec2 local) const {
    GameObject* p = panel.get();
    if (!o || !p) return {0, 0};
    Vec3 l =
        p->transform().inverseTransformPoint(o->transform().transformPoint({local.x, local.y, 0}));
    return {l.x, l.y};
}

Vec2 RescueGame::designOf(Vec2 panelPoint) const {
    GameObject* p = panel.get();
    if (!p) return panelPoint;
    Vec3 w = p->transform().transformPoint({panelPoint.x, panelPoint.y, 0});
    // World zero is the middle of the design, while design points count from its corner, so half
    // the size is added.
    return Vec2{w.x, w.y} + _designSize * 0.5f;
}

// Goes through world space, so it works for any object, whatever its parent. Without a panel or a
// target the point comes back unchanged.
Vec2 RescueGame::panelToLocal(GameObject* space, Vec2 panelPoint) const {
    GameObject* p = panel.get();
    if (!space || !p) return panelPoint;
    Vec3 w = p->transform().transformPoint({panelPoint.x, panelPoint.y, 0});
    Vec3 l = space->transform().inverseTransformPoint(w);
    return {l.x, l.y};
}

Vec2 RescueGame::touchInPanel() const {
    return Util::getInstance()->getTouchPos(panel.get());
}

// Logs the missing part and marks the step as broken. Nothing stops here: the caller goes on and
// has to cope with the null.
void RescueGame::stepMissing(const std::string& what) {
    Log::warning(gameObject()->name() + ": step " + std::to_string(_step) + " has no " + what);
    _stepBroken = true;
}

Handle<GameObject> RescueGame::need(const char* name) {
    GameObject* o = stepChild(name);
    if (!o) stepMissing(name);
    return o ? o->handle() : Handle<GameObject>();
}

Handle<GameObject> RescueGame::needRig(const char* name) {
    Handle<GameObject> h = need(name);
    GameObject* o = h.get();
    auto* s = o ? o->getComponent<SkeletonAnimation>() : nullptr;
    // Tests o first, so a missing object is reported once, by need, and not a second time for its
    // skeleton.
    if (o && (!s || !s->state().data())) stepMissing(std::string("skeleton on ") + name);
    return h;
}

Rescue_Sticker* RescueGame::sticker() const {
    GameObject* s = stepObject(_step);
    return s ? s->getComponent<Rescue_Sticker>() : nullptr;
}

Rescue_Change* RescueGame::change() const {
    GameObject* s = stepObject(_step);
    return s ? s->getComponent<Rescue_Change>() : nullptr;
}

// Returns the id needed to stop the sound, or -1 if there is no such clip. Note that delay and
// loop stand in the opposite order in playEffect.
int RescueGame::playSound(const char* name, bool loop, float delay, float volume) {
    auto clip = soundObject.getAudioClip(name);
    if (!clip) {
        Log::warning(std::string("RescueGame: no sound ") + name);
        return -1;
    }
    return SoundManager::getInstance()->playEffect(clip, delay, loop, volume);
}

// Puts the game back to its start and can be run again. Touches and updates stay off until
// START_GAME arrives, so nothing reacts during the intro.
void RescueGame::initGame() {
    _step = 0;
    _successCnt = 0;
    _isBeginTouch = false;
    _isTouchEnable = false;
    _isUpdateEnable = false;
    _subStep = 0;
    _isMakeBg = false;
    // Comes before buildSteps, so that the game drops what it kept of the old steps before new
    // ones exist.
    resetGame();
    Log::debug("initGame 111");
    buildSteps(gameObjTemplateList, panel.get());
    Log::debug("initGame 222");
    showStepObject(0);
    makeStep(0);
    Log::debug("initGame 333");
    tween::delayedCall(kIntroSeconds, [this] {
        callBackWithType(START_GAME);
    })->setTarget(gameObject());
}

void RescueGame::makeStep(int step) {
    // Cleared before the base call, because the step's make handlers may set it again during that
    // call.
    _stepBroken = false;
    _isMakeBg = true;
    MiniGame::makeStep(step);
}

void RescueGame::makeSticker() {
    const Cast c = cast();
    GameObject* o = stepObject(kStickerStep);
    if (auto* s = o ? o->getComponent<Rescue_Sticker>() : nullptr) {
        s->setType(c.left, c.right, c.leftPos, c.rightPos);
    } else if (o) {
        stepMissing("Rescue_Sticker");
    }
}

void RescueGame::makeChange(int step) {
    // The vehicles' siren ends as the first transformation comes in.
    if (step == kFirstChangeStep) SoundManager::getInstance()->stopEffect(_sirenId);
    const Cast c = cast();
    GameObject* o = stepObject(step);
    if (auto* ch = o ? o->getComponent<Rescue_Change>() : nullptr) {
        ch->setType(step == kFirstChangeStep ? c.change2 : c.change4);
    } else if (o) {
        stepMissing("Rescue_Change");
    }
}

// The switch point of the flow. NEXT_STEP leaves the current step, START_GAME begins the one just
// made, and any other type goes to gameCallBack.
void RescueGame::callBackWithType(int type) {
    if (type == NEXT_STEP) {
        // Told first, while _step is still the step that is ending.
        stepEnded(_step);
        _isMakeBg = false;
        _subStep = 0;
        if (_step >= lastStep()) SoundManager::getInstance()->reduceBackGround();
        goToNextStep(panel.get(), _designSize * 0.5f);
        return;
    }
    if (type != START_GAME) {
        gameCallBack(type);
        return;
    }
    Log::debug("callBackWithType 111");
    if (!stepObject(_step) || _stepBroken) {
        // A step that cannot be played is passed over, so the play-through still ends.
        Log::warning(gameObject()->name() + ": step " + std::to_string(_step) +
                     " cannot be played; going on");
        tween::delayedCall(kStepGap, [this] {
            callBackWithType(NEXT_STEP);
        })->setTarget(gameObject());
        return;
    }
    // Both flags are set before startStep, so a start handler that turns one off again has the
    // last word.
    _isTouchEnable = true;
    _isUpdateEnable = true;
    startStep();
}

void RescueGame::stepFadeStarted(int next) {
    if (next >= kFadeMusicFirst && next <= kFadeMusicLast)
        SoundManager::getInstance()->reduceBackGround();
}

void RescueGame::startSticker() {
    Rescue_Sticker* s = sticker();
    if (!s) return;
    s->StartGame();
    // The event gets a handle instead of this, so it does nothing if the game is gone when the
    // event fires.
    Handle<Component> self(this);
    _stickerEnd = s->endRescueEvent_Sticker.add([self] {
        if (auto* g = static_cast<RescueGame*>(self.get())) g->endRescueEvent_Sticker();
    });
}

void RescueGame::startChange() {
    Rescue_Change* ch = change();
    if (!ch) return;
    ch->StartGame();
    Handle<Component> self(this);
    _changeEnd = ch->endRescueEvent_Change.add([self] {
        if (auto* g = static_cast<RescueGame*>(self.get())) g->endRescueEvent_Change();
    });
}

// Drives the left vehicle in, plays its message and leaves the step after its closing animation
// has looped twice. The right one only changes to its second animation.
void RescueGame::arrive(const Arrival& a, const Handle<GameObject>& left,
                        const Handle<GameObject>& right) {
    constexpr float kDriveSeconds = 2;
    constexpr float kMessageOdds = 50;
    constexpr int kHandOffPass = 2;
    constexpr int kFirstCard = 0;
    GameObject* l = left.get();
    if (!l) return;
    const int move = playSound(a.move);
    playSound(a.call);
    // The arrival data is captured by value, because this runs two seconds after the caller's
    // temporary has gone.
    tween::moveLocalX(l, a.x, kDriveSeconds)->onComplete([this, a, move, left, right] {
        SoundManager::getInstance()->stopEffect(move);
        const float r = Random::range(0.0f, 100.0f);
        playSound(r <= kMessageOdds ? a.messages[0] : a.messages[1], false, a.messageDelay);
        if (SkeletonAnimation* s = componentOf<SkeletonAnimation>(left)) {
            s->clearTracks();
            s->setAnimation(2, "2", false);
            // Animation 2 plays once on track 2 and its end starts animation 3 as a loop on track
            // 3. The track number tells the listener which of them has completed.
            s->addCompleteListener([this, left](int track, float trackTime, float end) {
                SkeletonAnimation* sk = componentOf<SkeletonAnimation>(left);
                if (!sk) return;
                if (track == 2) {
                    sk->clearTracks();
                    sk->setAnimation(3, "3", true);
                } else if (track == 3 && end > 0 &&
                           static_cast<int>(std::floor(trackTime / end)) == kHandOffPass) {
                    callBackWithType(NEXT_STEP);
                }
            });
        }
        if (SkeletonAnimation* s = componentOf<SkeletonAnimation>(right)) {
            s->clearTracks();
            s->setAnimation(0, "2", true);
        }
        if (GameScene* host = gameScene()) host->showGetItemPopup(kFirstCard, -1);
    });
}

// Shows the card after kCardAfter and moves on nextAfter seconds later, counted from the card and
// not from the call.
void RescueGame::cardThenNextStep(int card, float nextAfter) {
    tween::sequence()
        ->appendInterval(kCardAfter)
        ->appendCallback([this, card] {
            if (GameScene* host = gameScene()) host->showGetItemPopup(card, -1);
        })
        ->appendInterval(nextAfter)
        ->appendCallback([this] { callBackWithType(NEXT_STEP); })
        ->setTarget(gameObject());
}

void RescueGame::endRescueEvent_Sticker() {
    // The id is copied while the sticker step is still current, because sticker() looks there.
    // makeChange stops that siren as the first transformation is made.
    if (Rescue_Sticker* s = sticker()) _sirenId = s->sirenId;
    tween::delayedCall(kStepGap, [this] { callBackWithType(NEXT_STEP); })->setTarget(gameObject());
}

void RescueGame::endRescueEvent_Change() {
    // Card numbers run one behind the steps, so a transformation in step 2 shows card 1.
    if (GameScene* host = gameScene()) host->showGetItemPopup(_step - 1, -1);
    tween::delayedCall(kStepGap, [this] { callBackWithType(NEXT_STEP); })->setTarget(gameObject());
}

void RescueGame::endGame() {
    MiniGame::endGame();
    destroyLastStepLater(kEndSeconds);
}

}  // namespace lw::app
