/*
 * Carries the shared run of a step-based game: startFirstStep builds and makes step 0, then a
 * delayed START_GAME lets play begin. While a step is made, stepChild and childOf record missing
 * pieces in _stepReady; startReadyStep later reads that flag and either lets the step start or
 * raises NEXT_STEP at once. The panel helpers convert through world space, so objects under
 * different parents can be compared.
 */
#include "app/games/habit/HabitGame.h"

#include "app/audio/SoundManager.h"
#include "app/core/Util.h"
#include "app/host/GameScene.h"
#include "engine/core/Log.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/tween/Tweens.h"

namespace lw::app {

Vec2 HabitGame::touchPos() const {
    return Util::getInstance()->getTouchPos(panel.get());
}

Vec2 HabitGame::panelPoint(const GameObject* o) const {
    GameObject* p = panel.get();
    if (!o) return {0, 0};
    Vec3 w = o->transform().position();
    if (!p) return worldToDesign({w.x, w.y});
    Vec3 l = p->transform().inverseTransformPoint(w);
    return {l.x, l.y};
}

// The bounds are in the skeleton object's own space, so their middle goes out to world space and
// then into the panel, keeping the object's scale and turn. Bounds from (-1, 0) to (3, 2) give the
// middle (1, 1).
Vec2 HabitGame::panelCentre(const GameObject* o) const {
    auto* s = o ? o->getComponent<SkeletonAnimation>() : nullptr;
    if (!s || s->bounds().empty()) return panelPoint(o);
    const Bounds b = s->bounds();
    const Vec2 c = (b.min + b.max) * 0.5f;
    Vec3 w = o->transform().transformPoint({c.x, c.y, 0});
    GameObject* p = panel.get();
    if (!p) return worldToDesign({w.x, w.y});
    Vec3 l = p->transform().inverseTransformPoint(w);
    return {l.x, l.y};
}

Vec2 HabitGame::designOf(Vec2 panelPoint) const {
    return designPoint(panel.get(), panelPoint);
}

Vec2 HabitGame::localOf(const GameObject* space, Vec2 panelPoint) const {
    GameObject* p = panel.get();
    // Without a panel the point counts as a design point, measured from a corner while world space
    // is centred: on a 1024x768 design, (512, 384) becomes world (0, 0).
    Vec3 w = p ? p->transform().transformPoint({panelPoint.x, panelPoint.y, 0})
               : Vec3{panelPoint.x - _designSize.x * 0.5f, panelPoint.y - _designSize.y * 0.5f, 0};
    if (!space) return {w.x, w.y};
    Vec3 l = space->transform().inverseTransformPoint(w);
    return {l.x, l.y};
}

void HabitGame::startFirstStep() {
    buildSteps(gameObjTemplateList, panel.get());
    arrangeSteps();
    showStepObject(0);
    makeStep(0);
    // By the time START_GAME is raised, makeStep has run, so a missing piece is already on record
    // when startReadyStep looks.
    tween::delayedCall(kIntroSeconds, [this] {
        callBackWithType(START_GAME);
    })->setTarget(gameObject());
}

// The flag is set before the base makes the step; set afterwards, it would wipe out a piece found
// missing meanwhile.
void HabitGame::makeStep(int step) {
    _stepReady = true;
    MiniGame::makeStep(step);
}

void HabitGame::nextStep() {
    // The test needs the step just played, so it stands before goToNextStep.
    if (_step >= lastStep()) SoundManager::getInstance()->reduceBackGround();
    goToNextStep(panel.get(), _designSize * 0.5f);
}

void HabitGame::stepMissing(const std::string& what) {
    Log::warning(gameObject()->name() + ": step " + std::to_string(_step) +
                 " cannot be played: " + what);
    _stepReady = false;
}

// A caller has to stop on false, because NEXT_STEP has by then already been raised from inside
// this call.
bool HabitGame::startReadyStep() {
    if (!stepObject(_step)) stepMissing("its template did not load");
    if (_stepReady) return true;
    // Passed over: the blind goes on to the next step (or the ending after the last).
    _stepReady = true;
    _isTouchEnable = false;
    _isUpdateEnable = false;
    callBackWithType(NEXT_STEP);
    return false;
}

GameObject* HabitGame::stepChild(const std::string& path, bool needed) {
    GameObject* s = stepObject(_step);
    if (!s) {
        if (needed) stepMissing("its template did not load");
        return nullptr;
    }
    return childOf(s, path, needed);
}

GameObject* HabitGame::childOf(GameObject* parent, const std::string& path, bool needed) {
    GameObject* o = parent ? parent->find(path) : nullptr;
    if (o) return o;
    const std::string where = (parent ? parent->name() + "/" : std::string()) + path;
    if (needed) {
        stepMissing("no " + where);
    } else {
        Log::warning(gameObject()->name() + ": no " + where);
    }
    return nullptr;
}

int HabitGame::playSound(const char* name, bool loop, float volume) {
    auto clip = soundObject.getAudioClip(name);
    if (!clip) {
        Log::warning(gameObject()->name() + ": no sound " + name);
        return -1;
    }
    return SoundManager::getInstance()->playEffect(clip, 0, loop, volume);
}

int HabitGame::playClip(const std::vector<std::shared_ptr<AudioClip>>& list, int index, bool loop,
                        float volume) {
    if (index < 0 || index >= static_cast<int>(list.size()) || !list[static_cast<size_t>(index)]) {
        Log::warning(gameObject()->name() + ": no voice " + std::to_string(index));
        return -1;
    }
    return SoundManager::getInstance()->playEffect(list[static_cast<size_t>(index)], 0, loop,
                                                   volume);
}

void HabitGame::stopSound(int& id) {
    // The caller's own variable is reset, so a second call skips stopEffect.
    if (id != -1) SoundManager::getInstance()->stopEffect(id);
    id = -1;
}

void HabitGame::award(int cardIdx, int sndIdx) {
    if (GameScene* host = gameScene()) host->showGetItemPopup(cardIdx, sndIdx);
}

void HabitGame::replay(SkeletonAnimation* s, int track, const char* name, bool loop) {
    if (!s) return;
    s->playFromSetupPose(track, name, loop);
    // Games switch animations after this frame's animation step: pose now, so the frame is not
    // drawn in the setup pose.
    s->pose();
}

void HabitGame::backTo(SkeletonAnimation* s, int track, const char* name) {
    if (!s) return;
    s->clearTracks();
    s->setAnimation(track, name, true);
    s->pose();
}

void HabitGame::endGame() {
    MiniGame::endGame();
    destroyLastStepLater(kEndSeconds);
}

}  // namespace lw::app
