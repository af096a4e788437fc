/*
 * Runs a game as numbered steps, where `_step` selects both the row of callbacks in `_stepTable`
 * and the object in `_gameObjList`. The host's startEvent leads to startGame; from then on the
 * frame logic inherited from GameStep drives the current row's update and touch entries.
 * goToNextStep advances `_step` and either cross-fades to the next object or schedules endGame,
 * which hands control back to the host. buildSteps has to come before it, because the length of
 * the list decides which step is the last.
 */
#include "app/host/MiniGame.h"

#include <vector>

#include "app/core/Util.h"
#include "app/host/GameScene.h"
#include "app/host/StepBlind.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/resources/Template.h"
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
    // The listener keeps a handle instead of `this`, so an event raised after the game is gone
    // finds null and does nothing.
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
    return worldToDesign(Camera::currentView().screenToWorld(screen));
}

GameObject* MiniGame::stepObject(int step) const {
    if (step < 0 || step >= static_cast<int>(_gameObjList.size())) return nullptr;
    return _gameObjList[static_cast<size_t>(step)].get();
}

MiniGame::StepRow MiniGame::steps(int step) {
    if (step < 0) step = 0;
    // Asking an empty table for row 3 makes rows 0 to 3. Growth can move the rows, and a StepRow
    // holds a reference into the vector, so finish one chain before asking for a higher step.
    if (static_cast<size_t>(step) >= _stepTable.size())
        _stepTable.resize(static_cast<size_t>(step) + 1);
    return StepRow(_stepTable[static_cast<size_t>(step)]);
}

const MiniGame::Step* MiniGame::stepRowOf(int step) const {
    if (step < 0 || static_cast<size_t>(step) >= _stepTable.size()) return nullptr;
    return &_stepTable[static_cast<size_t>(step)];
}

namespace {
template <class F>
bool run(const MiniGame::Step* row, F MiniGame::Step::*entry) {
    if (!row || !(row->*entry)) return false;
    (row->*entry)();
    return true;
}
}  // namespace

void MiniGame::makeStep(int step) {
    run(stepRowOf(step), &Step::make);
}

void MiniGame::startStep() {
    run(stepRowOf(_step), &Step::start);
}

void MiniGame::touchBegan() {
    run(stepRowOf(_step), &Step::touchBegan);
}

void MiniGame::touchMoved() {
    run(stepRowOf(_step), &Step::touchMoved);
}

void MiniGame::touchEnded() {
    run(stepRowOf(_step), &Step::touchEnded);
}

void MiniGame::gameUpdate() {
    run(stepRowOf(_step), &Step::update);
}

void MiniGame::stepUpdate() {
    if (_isUpdateEnable) gameUpdate();
}

void MiniGame::fixedUpdate() {
    // Not tied to _isUpdateEnable: during a cross-fade `_step` already names the next step, so its
    // entry here can run before its make entry has.
    run(stepRowOf(_step), &Step::fixedUpdate);
}

GameStep* MiniGame::stepComponentFor(bool (GameStep::*hook)(Vec2&), Vec2& design) {
    GameObject* o = stepObject(_step);
    if (!o || !o->activeInHierarchy()) return nullptr;
    std::vector<GameStep*> found;
    o->getComponentsInChildren<GameStep>(found);
    for (GameStep* s : found) {
        // The game is a GameStep too; were it found under its own step object, asking it again
        // would recurse without end.
        if (s != this && s->isActiveAndEnabled() && (s->*hook)(design)) return s;
    }
    return nullptr;
}

bool MiniGame::autoplayTouch(Vec2& design) {
    if (const Step* row = stepRowOf(_step); row && row->botTouch) return row->botTouch(design);
    return stepComponentFor(&GameStep::autoplayTouch, design) != nullptr;
}

bool MiniGame::autoplayPress(Vec2& design) {
    // autoplayHold asks the holder before the row, so one left from an earlier press would steer a
    // press that the row's botPress began.
    _botHolder.reset();
    if (const Step* row = stepRowOf(_step); row && row->botPress) return row->botPress(design);
    GameStep* s = stepComponentFor(&GameStep::autoplayPress, design);
    if (s) _botHolder = Handle<Component>(s);
    return s != nullptr;
}

bool MiniGame::autoplayHold(Vec2& design) {
    if (auto* s = static_cast<GameStep*>(_botHolder.get())) return s->autoplayHold(design);
    if (const Step* row = stepRowOf(_step); row && row->botHold) return row->botHold(design);
    return false;
}

void MiniGame::buildSteps(const std::vector<std::shared_ptr<Template>>& templates,
                          GameObject* parent) {
    // Steps an earlier run left behind (it ended early) would stay on screen under the new ones.
    destroySteps(_gameObjList);
    for (size_t i = 0; i < templates.size(); ++i) {
        const auto& t = templates[i];
        GameObject* o = t ? t->instantiate(parent) : nullptr;
        if (!o) {
            Log::error(gameObject()->name() + ": the template of step " + std::to_string(i) +
                       (t ? " (" + t->file() + ")" : std::string()) + " is missing");
            // The empty handle keeps index equal to step: if template 1 of 3 fails, step 2 is
            // still at index 2 and lastStep stays 2.
            _gameObjList.emplace_back();
            continue;
        }
        o->setActive(false);
        o->transform().setLocalScale({1, 1, 1});
        o->transform().setLocalPosition({_designSize.x, 0, 0});
        _gameObjList.push_back(o->handle());
    }
}

void MiniGame::showStepObject(int step) {
    if (GameObject* o = stepObject(step)) {
        o->transform().setLocalPosition({0, 0, 0});
        o->setActive(true);
    }
}

void MiniGame::goToNextStep(GameObject* parent, Vec2 blindAt, int blindId, int endId) {
    const int ended = _step;
    _isUpdateEnable = false;
    _successCnt = 0;
    _step = ended + 1;
    // With three step objects lastStep is 2: ending step 1 fades to step 2, while ending step 2
    // leaves `_step` at 3 and schedules endGame. An empty list gives -1 and ends here as well, so
    // the index into `_gameObjList` below stays within the list.
    if (ended >= lastStep()) {
        // The ending's pictures decode meanwhile.
        if (GameScene* s = gameScene()) Util::preparePicturesAhead(*s->gameObject());
        Tween* end = tween::delayedCall(kEndSeconds, [this] { endGame(); });
        if (endId != 0) end->setId(endId);
        end->setTarget(gameObject());
        return;
    }
    const int next = _step;
    // The next step's pictures decode while the blind closes.
    if (GameObject* o = stepObject(next)) Util::preparePicturesAhead(*o);
    stepFadeStarted(next);
    CrossFade fade;
    // The old object's handle is taken now, so the callback doesn't depend on the list later. The
    // make entry runs last, when the new object is already active and at the origin.
    fade.atBlack = [this, next, prev = _gameObjList[static_cast<size_t>(ended)]] {
        if (GameObject* p = prev.get()) GameObject::destroy(p);
        showStepObject(next);
        makeStep(next);
    };
    fade.done = [this] { callBackWithType(START_GAME); };
    fade.position = blindAt;
    fade.id = blindId;
    crossFade(parent, std::move(fade));
}

void MiniGame::destroySteps(std::vector<Handle<GameObject>>& steps) {
    for (auto& h : steps) {
        if (GameObject* o = h.get()) GameObject::destroy(o);
    }
    steps.clear();
}

void MiniGame::destroyLastStepLater(float seconds) {
    // The handle is taken now, not when the delay ends, so a list rebuilt in between doesn't lose
    // its new last step. An empty list gives an empty handle and the call does nothing.
    Handle<GameObject> last = _gameObjList.empty() ? Handle<GameObject>() : _gameObjList.back();
    tween::delayedCall(seconds, [last] {
        if (GameObject* o = last.get()) GameObject::destroy(o);
    })->setTarget(gameObject());
}

void MiniGame::endGame() {
    if (GameScene* s = gameScene()) s->endingPlay();
}

}  // namespace lw::app
