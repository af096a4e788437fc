/*
 * Washes a car in three kinds of job: dragging it through foam, rinsing it with three cannons in
 * turn and drying it with a blower that follows the finger. awake gives each step the handlers of
 * its job; the make methods find the objects, START_GAME opens touch and updates, and a finished
 * job closes touch and sends NEXT_STEP after a delay. _isBeginTouch marks a press the job has
 * accepted, and the two animation flags keep running animations from being restarted on every
 * move. _subStep is the cannon whose turn it is, and lateUpdate keeps the pointer position that
 * the next move is measured against.
 */
#include "app/games/habit/GameCarWash.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "app/audio/SoundManager.h"
#include "app/widgets/BlingBling.h"
#include "app/widgets/GamePause.h"
#include "app/widgets/MyProgress.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/tween/Tweens.h"

namespace lw::app {

LW_REGISTER_COMPONENT(GameCarWash);

int GameCarWash::_kindVal = -1;

namespace {
constexpr const char* kBgm = "Sound/Bgm/bgm_play";
constexpr const char* kWaterSound = "Sound/snd_water";
// Foam machine, dragged car and blower play their work on this track, above the idle on track 0,
// so the work has to be taken off before the idle can show.
constexpr int kWorkTrack = 2;
// Voices of car c: c while it works, c + 4 when foamed or rinsed, c + 8 when dried.
constexpr int kDoneVoice = 4;
constexpr int kDriedVoice = 8;
constexpr float kNextAfterJob = 3;
constexpr float kCardAfterDry = 1;
constexpr float kNextAfterCard = 2;
constexpr float kCarReturnSeconds = 0.3f;
constexpr float kPulseScale = 110;
constexpr float kRestScale = 100;
constexpr float kPulseSeconds = 0.2f;
constexpr float kPulseAgainAfter = 1;
// The raw pointer must move this many screen pixels for a held touch to count as moving.
constexpr float kMoveThreshold = 0.1f;

// Foam puffs: where the arch's pillars stand, how far out they reach, their spacing and rows.
constexpr float kArchLeft = 360;
constexpr float kArchRight = 660;
constexpr float kPuffsFrom = 110;
constexpr float kPuffsTo = 960;
constexpr float kPuffSpacing = 50;
constexpr float kPuffRows[2] = {260, 450};

// Cannon rest positions and the ranges their finger moves them in.
constexpr float kTopRestX = 512;
// The range is 50 units to either side of the rest position, here and for the side cannons;
// moveCannon clamps the finger to it.
constexpr float kTopMinX = 462;
constexpr float kTopMaxX = 562;
constexpr float kSideRestY = 262;
constexpr float kSideMinY = 212;
constexpr float kSideMaxY = 312;
constexpr int kLeft = 0;
constexpr int kRight = 1;
constexpr int kTop = 2;
// Where each cannon's three nozzles are from its position.
constexpr Vec2 kNozzles[3][3] = {{{40, 61}, {40, 0}, {40, -62}},
                                 {{-40.5f, 61}, {-40.5f, 0}, {-40.5f, -62}},
                                 {{-75, -34}, {0, -34}, {77, -34}}};

// The dry job's sparkles and the margin of the outer wet patches, in degrees.
constexpr float kSpotMargin = 10;

SkeletonAnimation* skeletonOf(GameObject* o) {
    return o ? o->getComponent<SkeletonAnimation>() : nullptr;
}

void play(SkeletonAnimation* s, int track, const char* name, bool loop) {
    if (s) s->setAnimation(track, name, loop);
}

float alphaOf(GameObject* o) {
    // A missing object or renderer counts as fully transparent, so a wet patch that is not there
    // is treated as already dry.
    auto* r = o ? o->getComponent<SpriteRenderer>() : nullptr;
    return r ? r->color.a : 0;
}

void setAlpha(GameObject* o, float a) {
    if (auto* r = o ? o->getComponent<SpriteRenderer>() : nullptr) r->color.a = std::max(0.0f, a);
}

// The result is 0 along +x and -90 straight down. The blower code adds 90 to it, so that straight
// down becomes 0, the blower's unturned position.
float degrees(Vec2 d) {
    return std::atan2(d.y, d.x) * 180.0f / kPi;
}

/// An angle in (-180, 180].
float wrapped(float a) {
    // Brings an angle such as 350 to -10, so it can be compared with signed limits; -180 becomes
    // 180.
    while (a > 180)
        a -= 360;
    while (a <= -180)
        a += 360;
    return a;
}

Vec2 rawPointer() {
    // With no finger down the last known position is used, so the distance tests still have a
    // point to measure from.
    const Input& in = Input::get();
    return in.pointers().empty() ? in.lastPosition() : in.pointers().front().position;
}

/// Drops the handles of destroyed objects.
void prune(std::vector<Handle<GameObject>>& list) {
    list.erase(std::remove_if(list.begin(), list.end(),
                              [](const Handle<GameObject>& h) { return h.get() == nullptr; }),
               list.end());
}
}  // namespace

void GameCarWash::awake() {
    HabitGame::awake();
    _isTouchEnable = false;
    _isUpdateEnable = false;
    if (_kindVal == -1) _kindVal = Random::range(0, 2);
    for (int step = 0; step < kSteps; ++step) {
        // Wraps a handler in the movement test. The member pointer is copied into the returned
        // function, because that function outlives this call.
        auto moved = [this](void (GameCarWash::*handler)()) {
            return [this, handler] {
                // A held finger that has not moved does nothing.
                if ((rawPointer() - _prevCheckPos).length() >= kMoveThreshold) (this->*handler)();
            };
        };
        switch (jobOf(step)) {
            case FOAM:
                steps(step)
                    .onMake([this] { makeFoam(); })
                    .onTouchBegan([this] { touchFoam(); })
                    .onTouchMoved(moved(&GameCarWash::moveFoam))
                    .onTouchEnded([this] { endFoam(); })
                    .botPress([this](Vec2& d) { return botPressFoam(d); })
                    .botHold([this](Vec2& d) { return botHoldFoam(d); });
                break;
            case RINSE:
                // wash runs as an update and not from the touch, so drops already in the air go on
                // cleaning after the finger is lifted.
                steps(step)
                    .onMake([this] { makeRinse(); })
                    .onUpdate([this] { wash(); })
                    .onTouchBegan([this] { touchRinse(); })
                    .onTouchMoved([this] {
                        if ((rawPointer() - _prevCheckPos).length() >= kMoveThreshold)
                            moveCannon(touchPos());
                    })
                    .onTouchEnded([this] { endRinse(); })
                    .botPress([this](Vec2& d) { return botPressRinse(d); })
                    .botHold([this](Vec2& d) { return botHoldRinse(d); });
                break;
            case DRY:
                steps(step)
                    .onMake([this] { makeDry(); })
                    .onUpdate([this] { dry(); })
                    .onTouchBegan([this] { touchDry(); })
                    .onTouchMoved(moved(&GameCarWash::moveDry))
                    .onTouchEnded([this] {
                        // The blower works only while the finger is below it: letting go stops it.
                        if (!_isBeginTouch) return;
                        _isBeginTouch = false;
                        stopMachine();
                    })
                    .botPress([this](Vec2& d) { return botPressDry(d); })
                    .botHold([this](Vec2& d) { return botHoldDry(d); });
                break;
        }
    }
}

void GameCarWash::startGame() {
    SoundManager::getInstance()->playBackground(kBgm);
    initGame();
}

void GameCarWash::initGame() {
    _step = 0;
    _successCnt = 0;
    _sndId = -1;
    _characterSndId = -1;
    _isBeginTouch = false;
    _isTouchEnable = false;
    _isUpdateEnable = false;
    _isCarAnimation = false;
    _isMachineAnimation = false;
    _subStep = 0;
    // Drops are separate objects in the panel and have to be destroyed. The other lists hold only
    // handles, so clearing them destroys nothing.
    clearDrops();
    _leftBubbleList.clear();
    _rightBubbleList.clear();
    _bubbleList.clear();
    _cannonList.clear();
    // Any value but 1 becomes 1, so 0 and 1 take turns from one game to the next. This comes
    // before startFirstStep, so the value drawn in awake is flipped before a step is made.
    _kindVal = _kindVal != 1 ? 1 : 0;
    startFirstStep();
}

void GameCarWash::lateUpdate() {
    MiniGame::lateUpdate();
    // Stored late in the frame, so the next frame's test measures one frame of motion. It stays as
    // it was while the game is paused.
    if (!isGamePaused() && _isUpdateEnable) _prevCheckPos = rawPointer();
}

GameObject* GameCarWash::carSkeleton() const {
    GameObject* car = _carObj.get();
    return car ? car->find("spine") : nullptr;
}

MyProgress* GameCarWash::foamBar() const {
    GameObject* s = stepObject(_step);
    GameObject* bar = s ? s->find("progress/progress") : nullptr;
    return bar ? bar->getComponent<MyProgress>() : nullptr;
}

GameObject* GameCarWash::wetSpot(int i) const {
    GameObject* car = _carObj.get();
    // An index outside 1 to 3 gives null. dry() relies on this: it passes 0 when the blower points
    // at no patch.
    return car && i >= 1 && i <= 3 ? car->find("water/" + std::to_string(i)) : nullptr;
}

GameObject* GameCarWash::activeCannon() const {
    // The cannon list is empty outside the rinse job, and a cannon that was not found has an empty
    // handle; both give null, which the callers check.
    if (_subStep < 0 || _subStep >= static_cast<int>(_cannonList.size())) return nullptr;
    return _cannonList[static_cast<size_t>(_subStep)].get();
}

void GameCarWash::findCar() {
    // carIndex counts from 0 and the objects from 1, so index 2 shows car/3.
    GameObject* car = stepChild("car/" + std::to_string(carIndex() + 1));
    _carObj = car ? car->handle() : Handle<GameObject>();
    if (!car) return;
    car->setActive(true);
    if (!skeletonOf(childOf(car, "spine"))) stepMissing("no skeleton on " + car->name() + "/spine");
}

void GameCarWash::callBackWithType(int type) {
    if (type == START_GAME) {
        // A step that is not ready leaves touch and updates off.
        if (!startReadyStep()) return;
        _isUpdateEnable = true;
        _isTouchEnable = true;
        static constexpr const char* kNarration[3] = {"narr_1", "narr_2", "narr_3"};
        if (_step < 3) playSound(kNarration[_step]);
    } else if (type == NEXT_STEP) {
        _isUpdateEnable = false;
        nextStep();
    }
}

// ---- Foam ----------------------------------------------------------------------------------

void GameCarWash::makeFoam() {
    findCar();
    _leftBubbleList.clear();
    _rightBubbleList.clear();
    _isCarAnimation = false;
    _isMachineAnimation = false;
    GameObject* spine = carSkeleton();
    if (!spine) return;
    const Vec3 rest = spine->transform().localPosition();
    // The rest position anchors the whole job: drags are clamped around it, and both letting go
    // and finishing bring the car back to it.
    _carOriginPos = {rest.x, rest.y};
    if (MyProgress* bar = foamBar()) {
        bar->setType(MyProgressType::LEFT, 0);
    } else {
        stepMissing("no bar progress/progress");
    }
    // The drawn bounds, measured in the panel's space.
    if (SkeletonAnimation* s = skeletonOf(spine); s && !s->bounds().empty()) {
        const Bounds b = s->bounds();
        Vec3 a = spine->transform().transformPoint({b.min.x, b.min.y, 0});
        Vec3 c = spine->transform().transformPoint({b.max.x, b.max.y, 0});
        // The absolute values keep the size positive when a negative scale swaps the two corners.
        _carSize = {std::fabs(c.x - a.x), std::fabs(c.y - a.y)};
    }
    GameObject* machine = stepChild("machine");
    if (SkeletonAnimation* m = skeletonOf(machine)) {
        m->addCompleteListener([this](int track, float, float) {
            // Reports from other tracks are ignored, and so is one that arrives after endFoam or
            // foamed has already put the machine back to idle.
            if (track != kWorkTrack || !_isMachineAnimation) return;
            // The finished work would hold its last pose over the idle loop.
            backTo(skeletonOf(stepChild("machine", false)), 0, "1");
            stopSound(_sndId);
            // With the flag cleared, the next move starts the work and its sound again, so the
            // machine keeps going for as long as the car is dragged.
            _isMachineAnimation = false;
        });
    }
}

void GameCarWash::touchFoam() {
    _isBeginTouch = true;
    // The first move is measured from almost the press point, so the car follows the finger from
    // where it was gripped and does not jump to it.
    _prevTouchPos = touchPos() + Vec2{0.01f, 0.01f};
    // A return still running from the last release would pull the car against the finger.
    TweenManager::current().kill(CAR_RETURN);
    moveFoam();
}

void GameCarWash::moveFoam() {
    GameObject* spine = carSkeleton();
    if (!_isBeginTouch || !spine) return;
    const Vec2 p = touchPos();
    if (!_isCarAnimation) {
        stopSound(_characterSndId);
        _characterSndId = playClip(characterSndList, carIndex(), true);
        replay(skeletonOf(spine), kWorkTrack, "2", true);
        _isCarAnimation = true;
    }
    if (!_isMachineAnimation) {
        stopSound(_sndId);
        _sndId = playSound("snd_bubble");
        replay(skeletonOf(stepChild("machine", false)), kWorkTrack, "2", false);
        _isMachineAnimation = true;
    }
    GameObject* parent = spine->parent();
    // Both points are turned into the parent's space before subtracting, because the difference is
    // added to a local position.
    const Vec2 delta = localOf(parent, p) - localOf(parent, _prevTouchPos);
    const Vec3 at = spine->transform().localPosition();
    // The limit is set around the rest position and not the current one, so many small drags
    // cannot add up to more than kDragReach.
    const Vec2 to{
        std::clamp(at.x + delta.x, _carOriginPos.x - kDragReach.x, _carOriginPos.x + kDragReach.x),
        std::clamp(at.y + delta.y, _carOriginPos.y - kDragReach.y, _carOriginPos.y + kDragReach.y)};
    spine->transform().setLocalPosition({to.x, to.y, at.z});
    // Stored even when the car was held at its limit, so the car turns back as soon as the finger
    // does, without first making up the overshoot.
    _prevTouchPos = p;
    makePuffs();
    MyProgress* bar = foamBar();
    if (!bar) return;
    // Progress grows per call and not per distance. Calls come from the press and from frames in
    // which the finger moved, so holding still earns nothing.
    const float level = bar->getPercentage() + kFoamPerFrame;
    if (level < 100) {
        bar->progressTo(level, 0);
        // The dust fades with the bar, one step ahead of it: at level 40 with a step of 0.5 its
        // alpha is 1 - 40.5 / 100 = 0.595.
        setAlpha(spine->find("dust"), 1 - (level + kFoamPerFrame) / 100);
    } else {
        foamed();
    }
}

void GameCarWash::makePuffs() {
    GameObject* spine = carSkeleton();
    if (!spine) return;
    // Finished puffs destroy themselves, so their handles are dropped first and their places
    // become free again.
    prune(_leftBubbleList);
    prune(_rightBubbleList);
    const float x = panelPoint(spine).x;
    const float left = x - _carSize.x / 2;
    if (left < kArchLeft) {
        // Columns cover the part of the car that sticks out past the pillar. A left edge at 200
        // gives (360 - 200) / 50 = 3 after truncation, so f runs from 0 to 3: four columns of two
        // rows. An edge left of 110 counts as 110, which gives six columns.
        const int columns =
            static_cast<int>((kArchLeft - std::max(left, kPuffsFrom)) / kPuffSpacing);
        for (int f = 0; f <= columns; ++f) {
            for (float y : kPuffRows) {
                const float r1 = static_cast<float>(Random::range(0, 10));
                const float r2 = static_cast<float>(Random::range(0, 20));
                puffAt({kArchLeft - (r1 + 20) - kPuffSpacing * static_cast<float>(f), y - 10 + r2},
                       _leftBubbleList);
            }
        }
    }
    const float right = x + _carSize.x / 2;
    if (right > kArchRight) {
        // The same on the right, going outwards from 660: a right edge at 960 or beyond gives 300
        // / 50 = 6, so seven columns.
        const int columns =
            static_cast<int>((std::min(right, kPuffsTo) - kArchRight) / kPuffSpacing);
        for (int f = 0; f <= columns; ++f) {
            for (float y : kPuffRows) {
                const float r1 = static_cast<float>(Random::range(0, 10));
                const float r2 = static_cast<float>(Random::range(0, 20));
                puffAt({kPuffSpacing * static_cast<float>(f) + r1 + 20 + kArchRight, y - 10 + r2},
                       _rightBubbleList);
            }
        }
    }
}

void GameCarWash::puffAt(Vec2 at, std::vector<Handle<GameObject>>& list) {
    for (const auto& h : list) {
        // makePuffs runs on every drag call, so this distance test is what keeps the puffs from
        // piling up: a new one needs 50 units to each living puff on its side.
        if (GameObject* o = h.get(); o && (panelPoint(o) - at).length() < kPuffSpacing) return;
    }
    const int k = Random::range(0, 2);
    const char* anim = k == 1 ? "1" : "animation";
    // The random number picks a size in steps of 10 from 80 upwards; 3 gives 110.
    const float scale = 100 * (0.8f + 0.1f * static_cast<float>(Random::range(0, 5)));
    const float delay = 0.1f * static_cast<float>(Random::range(0, 3));
    const auto& t = static_cast<size_t>(k) < bubbleTemplateList.size()
                        ? bubbleTemplateList[static_cast<size_t>(k)]
                        : nullptr;
    GameObject* puff = t ? t->instantiate(panel.get()) : nullptr;
    if (!puff) return;
    puff->transform().setLocalPosition({at.x, at.y, 0});
    // Invisible until its delay is over, but listed at once, so that its place is already taken
    // while it waits.
    puff->transform().setLocalScale({0, 0, 1});
    list.push_back(puff->handle());
    Handle<GameObject> h = puff->handle();
    tween::delayedCall(delay, [h, scale, anim] {
        GameObject* o = h.get();
        SkeletonAnimation* s = skeletonOf(o);
        if (!s) return;
        o->transform().setLocalScale({scale, scale, 1});
        // The puff removes itself when its animation ends. The handle is looked up again because
        // the object may have gone by another way before then.
        s->addCompleteListener([h](int track, float, float) {
            if (track != 1) return;
            if (GameObject* p = h.get()) GameObject::destroy(p);
        });
        s->setAnimation(1, anim, false);
    })->setTarget(puff);
}

void GameCarWash::foamed() {
    stopSound(_characterSndId);
    stopSound(_sndId);
    _isTouchEnable = false;
    // With the press ended here, lifting the finger later makes endFoam return at once, so it does
    // not put the finished car back to its idle animation.
    _isBeginTouch = false;
    playClip(characterSndList, carIndex() + kDoneVoice);
    GameObject* spine = carSkeleton();
    // The car may be anywhere within its reach when the bar fills, so it is put straight back
    // without a tween.
    spine->transform().setLocalPosition({_carOriginPos.x, _carOriginPos.y, 0});
    replay(skeletonOf(spine), 0, "2", true);
    backTo(skeletonOf(stepChild("machine", false)), 0, "1");
    _isMachineAnimation = false;
    if (GameObject* parent = spine->parent())
        BlingBling::spawn(parent, _carOriginPos, _designSize * BlingBling::kCelebrateArea,
                          BlingBling::kTypeTwinkle, BlingBling::kOrder,
                          BlingBling::kCelebrateScale);
    setAlpha(spine->find("dust"), 0);
    if (MyProgress* bar = foamBar()) bar->progressTo(100, 0);
    tween::delayedCall(kNextAfterJob, [this] {
        callBackWithType(NEXT_STEP);
    })->setTarget(gameObject());
}

void GameCarWash::endFoam() {
    if (!_isBeginTouch) return;
    _isBeginTouch = false;
    stopSound(_sndId);
    if (GameObject* spine = carSkeleton()) {
        // The id lets the next press stop this return halfway.
        tween::moveLocal(spine, {_carOriginPos.x, _carOriginPos.y, 0}, kCarReturnSeconds)
            ->setId(CAR_RETURN);
        if (_isCarAnimation) {
            stopSound(_characterSndId);
            backTo(skeletonOf(spine), 0, "1");
        }
    }
    // Both flags are cleared so that the next drag starts the animations and sounds afresh.
    _isCarAnimation = false;
    if (_isMachineAnimation) backTo(skeletonOf(stepChild("machine", false)), 0, "1");
    _isMachineAnimation = false;
}

// ---- Rinse ---------------------------------------------------------------------------------

void GameCarWash::makeRinse() {
    findCar();
    _subStep = 0;
    clearDrops();
    _bubbleList.clear();
    _cannonList.clear();
    _isCarAnimation = false;
    _isMachineAnimation = false;
    GameObject* car = _carObj.get();
    for (const char* group : {"left", "right", "top"}) {
        for (int i = 1; i <= 6; ++i) {
            GameObject* b =
                car ? childOf(car, std::string("bubble/") + group + "/" + std::to_string(i))
                    : nullptr;
            if (!b) continue;
            const Vec3 at = b->transform().localPosition();
            // A small random shift of at most 5 units each way, so the foam does not lie in the
            // same pattern in each game.
            const float dx = static_cast<float>(Random::range(-5, 5));
            const float dy = static_cast<float>(Random::range(-5, 5));
            b->transform().setLocalPosition({at.x + dx, at.y + dy, at.z});
            _bubbleList.push_back(b->handle());
        }
    }
    for (const char* name : {"left", "right", "top"}) {
        GameObject* c = stepChild(std::string("cannon/") + name);
        // A missing cannon still takes its slot, because the position in the list has to match
        // kLeft, kRight and kTop.
        _cannonList.push_back(c ? c->handle() : Handle<GameObject>());
    }
    if (!waterTemplate) stepMissing("no water drop template");
    // The first cannon pulses to show where to press; touchRinse stops it.
    cannonScale();
}

void GameCarWash::cannonScale() {
    GameObject* c = activeCannon();
    if (!c) return;
    tween::sequence()
        ->append(tween::scale(c, kPulseScale, kPulseSeconds))
        ->append(tween::scale(c, kRestScale, kPulseSeconds))
        ->setLoops(-1)
        ->setId(CANNON_SCALE)
        ->setTarget(c);
}

void GameCarWash::stopCannonScale() {
    auto& tm = TweenManager::current();
    // The waiting restart is cancelled as well, or endRinse's delayed callback would start a pulse
    // during the next press. A stopped pulse leaves the cannon at any size in between, so the rest
    // scale is set again below.
    tm.kill(CANNON_SCALE_PREPARE);
    tm.kill(CANNON_SCALE);
    for (const auto& h : _cannonList) {
        if (GameObject* c = h.get()) c->transform().setLocalScale({kRestScale, kRestScale, 1});
    }
}

void GameCarWash::moveCannon(Vec2 point) {
    GameObject* c = activeCannon();
    if (!c) return;
    const Vec3 at = c->transform().localPosition();
    // Each cannon has its own tween id, so one can finish its move while the next is being
    // steered. The ids after CANNON_MOVE_LEFT have to follow the order of the cannons.
    const int id = CANNON_MOVE_LEFT + _subStep;
    TweenManager::current().kill(id);
    if (_subStep == kTop) {
        const float x = std::clamp(point.x, kTopMinX, kTopMaxX);
        // Distance divided by speed gives the time, so the cannon moves equally fast however far
        // the finger is. Each call starts again from where the cannon is now.
        tween::moveLocalX(c, x, std::fabs(x - at.x) / kCannonSpeed)->setId(id);
    } else {
        const float y = std::clamp(point.y, kSideMinY, kSideMaxY);
        tween::moveLocalY(c, y, std::fabs(y - at.y) / kCannonSpeed)->setId(id);
    }
}

void GameCarWash::stopMoveCannon(bool isBack) {
    GameObject* c = activeCannon();
    if (!c) return;
    const int id = CANNON_MOVE_LEFT + _subStep;
    // With isBack false the cannon just stops where it is. Otherwise it goes to its rest position
    // under the same id, so a new press can stop it.
    TweenManager::current().kill(id);
    if (!isBack) return;
    const Vec3 at = c->transform().localPosition();
    if (_subStep == kTop) {
        tween::moveLocalX(c, kTopRestX, std::fabs(kTopRestX - at.x) / kCannonSpeed)->setId(id);
    } else {
        tween::moveLocalY(c, kSideRestY, std::fabs(kSideRestY - at.y) / kCannonSpeed)->setId(id);
    }
}

void GameCarWash::touchRinse() {
    // Without a cannon the press is not accepted: _isBeginTouch stays as it is and no water
    // starts.
    if (!activeCannon()) return;
    stopSound(_characterSndId);
    _characterSndId = playClip(characterSndList, carIndex(), true);
    stopCannonScale();
    _isBeginTouch = true;
    moveCannon(touchPos());
    // An older routine is stopped first, so that two streams do not run side by side.
    stopRoutine(_waterRoutine);
    _waterRoutine = startRoutine(makeWater());
    play(skeletonOf(carSkeleton()), 0, "2", true);
    stopSound(_sndId);
    _sndId = SoundManager::getInstance()->playEffect(kWaterSound, 0, true);
}

void GameCarWash::endRinse() {
    if (!_isBeginTouch) return;
    _isBeginTouch = false;
    stopMoveCannon(true);
    // Only new drops stop; those already in the air fall on and still wash.
    stopRoutine(_waterRoutine);
    _waterRoutine = {};
    stopSound(_characterSndId);
    stopSound(_sndId);
    play(skeletonOf(carSkeleton()), 0, "1", true);
    // The next pulse waits 1 s under its own id, so a press within that second can cancel it
    // through stopCannonScale.
    tween::sequence()
        ->appendInterval(kPulseAgainAfter)
        ->appendCallback([this] { cannonScale(); })
        ->setId(CANNON_SCALE_PREPARE)
        ->setTarget(gameObject());
}

Routine GameCarWash::makeWater() {
    for (;;) {
        GameObject* c = activeCannon();
        if (!c) co_return;
        // Cannon and position are read once per burst, so all drops of a burst belong to the
        // cannon that began it, even if the turn passes on meanwhile.
        const int cannon = _subStep;
        const Vec2 from = panelPoint(c);
        std::array<float, kBurstDrops> delays{};
        std::array<int, kBurstDrops> order{};
        for (int i = 0; i < kBurstDrops; ++i) {
            // Each drop gets a random moment within the burst. Sorting the indices lets the loop
            // wait only for the differences: delays of 0.3, 0.1 and 0.2 give the order 1, 2, 0 and
            // three waits of 0.1 s.
            delays[static_cast<size_t>(i)] = Random::range(0.0f, kBurstSeconds);
            order[static_cast<size_t>(i)] = i;
        }
        std::stable_sort(order.begin(), order.end(), [&delays](int a, int b) {
            return delays[static_cast<size_t>(a)] < delays[static_cast<size_t>(b)];
        });
        float t = 0;
        for (int shot : order) {
            const float at = delays[static_cast<size_t>(shot)];
            if (at > t) co_await waitSeconds(at - t);
            t = at;
            spray(cannon, from, shot);
        }
        // Waits out the rest, so a burst lasts kBurstSeconds in all, whenever its last drop was
        // shot.
        co_await waitSeconds(kBurstSeconds - t);
    }
}

void GameCarWash::spray(int cannon, Vec2 from, int shot) {
    GameObject* d = waterTemplate ? waterTemplate->instantiate(panel.get()) : nullptr;
    if (!d) return;
    // The shot number spreads the drops evenly over the nozzles: shot 0 takes nozzle 1, shot 1
    // takes nozzle 2, shot 2 takes nozzle 0, and so on.
    const Vec2 at = from + kNozzles[cannon][(shot + 1) % 3];
    float rotation = 0, impulse = 0, torque = 0;
    // The two side cannons mirror each other: the left one shoots towards +x, the right one
    // towards -x, and the turn and spin change sign with them. The top one gets only a slight
    // random push sideways.
    if (cannon == kLeft) {
        rotation = 90 + Random::range(0.0f, 20.0f);
        impulse = 700 + Random::range(0.0f, 50.0f);
        torque = -80 + Random::range(-20.0f, 0.0f);
    } else if (cannon == kRight) {
        rotation = -90 + Random::range(-20.0f, 0.0f);
        impulse = -700 + Random::range(-50.0f, 0.0f);
        torque = 80 + Random::range(0.0f, 20.0f);
    } else {
        rotation = Random::range(-20.0f, 20.0f);
        impulse = Random::range(-50.0f, 50.0f);
        torque = Random::range(-20.0f, 20.0f);
    }
    // The name carries the cannon's number, which wash() reads to tell whose drop it is.
    d->setName(std::to_string(cannon));
    d->transform().setLocalPosition({at.x, at.y, 0});
    d->transform().setLocalScale({100, 100, 1});
    d->transform().setLocalEulerAngles({0, 0, rotation});
    if (auto* rb = d->getComponent<Rigidbody2D>()) {
        // A new body takes its mass in the next physics step, so the impulse and the angular
        // impulse are given as the velocities they start a body of this mass and size with.
        rb->setVelocity({impulse / rb->mass(), 0});
        if (auto* circle = d->getComponent<CircleCollider2D>()) {
            const float r = circle->radius() *
                            std::max(d->transform().lossyScale().x, d->transform().lossyScale().y);
            // Half of mass times radius squared is the inertia of a solid disc. Impulse over
            // inertia gives radians per second, which are turned into degrees. A radius of 0 gives
            // no inertia, and then no spin is set.
            const float inertia = 0.5f * rb->mass() * r * r;
            if (inertia > 0) rb->setAngularVelocity(torque / inertia * 180.0f / kPi);
        }
    }
    _waterList.push_back(d->handle());
}

void GameCarWash::wash() {
    // After the last bubble nothing is done here any more, not even for drops that fall off the
    // screen; rinsed() clears those later.
    if (_bubbleList.empty()) return;
    const int active = _subStep;
    bool removed = false;
    for (auto& h : _waterList) {
        GameObject* d = h.get();
        if (!d) continue;
        const Vec2 at = panelPoint(d);
        // Drops below the screen are gone, whichever cannon shot them.
        if (at.y <= 0) {
            GameObject::destroy(d);
            // The handle is only emptied here and removed by prune after the loop, so the list
            // keeps its length while it is being walked.
            h.reset();
            continue;
        }
        // Drops of an earlier cannon stop washing once the turn has passed on; they just fall.
        if (d->name().size() != 1 || d->name()[0] - '0' != active) continue;
        for (size_t b = 0; b < _bubbleList.size(); ++b) {
            GameObject* bubble = _bubbleList[b].get();
            if (!bubble || (panelPoint(bubble) - at).length() > kWashReach) continue;
            const float a = alphaOf(bubble) - kWashPerFrame;
            setAlpha(bubble, a);
            Vec3 e = bubble->transform().localEulerAngles();
            bubble->transform().setLocalEulerAngles({e.x, e.y, e.z + 0.1f});
            if (a <= kWashedAlpha) {
                GameObject::destroy(bubble);
                // Erasing shifts the later bubbles down, which does no harm because the break
                // below leaves this loop at once. The break also means that a drop washes at most
                // one bubble per frame.
                _bubbleList.erase(_bubbleList.begin() + static_cast<std::ptrdiff_t>(b));
                removed = true;
            }
            break;
        }
    }
    prune(_waterList);
    // The turn and the end depend on the number of bubbles, so they are checked only in a frame
    // that removed one.
    if (!removed) return;
    const int left = static_cast<int>(_bubbleList.size());
    if (left == 0) {
        rinsed();
        return;
    }
    // The next cannon takes over as soon as few enough bubbles are left, even when two went in
    // the same frame.
    if ((_subStep == kLeft && left <= kSecondCannonAt) ||
        (_subStep == kRight && left <= kThirdCannonAt)) {
        // The old cannon is set back to its rest size before the turn passes on, and then the new
        // one pulses. The water routine needs no restart, since it reads _subStep at its next
        // burst.
        stopCannonScale();
        ++_subStep;
        cannonScale();
        // With the finger still down the new cannon follows it at once, without waiting for the
        // next move.
        if (_isBeginTouch) moveCannon(touchPos());
    }
}

void GameCarWash::rinsed() {
    stopSound(_characterSndId);
    stopSound(_sndId);
    // Makes a later release return early from endRinse, which would otherwise start the pulse
    // again after the job is done.
    _isBeginTouch = false;
    stopRoutine(_waterRoutine);
    _waterRoutine = {};
    stopCannonScale();
    playClip(characterSndList, carIndex() + kDoneVoice);
    _isTouchEnable = false;
    stopMoveCannon(true);
    BlingBling::celebrate(panel.get());
    tween::delayedCall(kNextAfterJob, [this] {
        // Drops still fall while the celebration plays; what is left of them is destroyed just
        // before the next step.
        clearDrops();
        callBackWithType(NEXT_STEP);
    })->setTarget(gameObject());
}

void GameCarWash::clearDrops() {
    for (auto& h : _waterList) {
        if (GameObject* d = h.get()) GameObject::destroy(d);
    }
    _waterList.clear();
}

// ---- Dry -----------------------------------------------------------------------------------

void GameCarWash::makeDry() {
    findCar();
    _isMachineAnimation = false;
    GameObject* machine = stepChild("machine");
    _machineObj = machine ? machine->handle() : Handle<GameObject>();
    if (!machine) return;
    const Vec2 m = panelPoint(machine);
    // Index 0 stays unused, so that the indices match the patch numbers 1 to 3.
    Vec2 p[4], s[4];
    for (int i = 1; i <= 3; ++i) {
        GameObject* spot = wetSpot(i);
        auto* r = spot ? spot->getComponent<SpriteRenderer>() : nullptr;
        if (!r) {
            stepMissing("no wet patch water/" + std::to_string(i));
            return;
        }
        p[i] = panelPoint(spot);
        const Rect b = r->worldBounds();
        s[i] = {b.w, b.h};
    }
    // Angles as the blower turns: 0 is straight down, left is negative and right positive. A point
    // 100 to the right and 100 below gives -45 + 90 = 45.
    auto angle = [m](Vec2 q) { return degrees(q - m) + 90; };
    // Four limits, from left to right, split the space below the blower into one zone per patch.
    // The middle patch is bounded by its own lower corners, and the outer ones take what lies
    // beyond them, plus the margin. The patches therefore have to stand in the order 1, 2, 3 from
    // left to right.
    _checkAngle[0] = angle(p[1] - s[1] * 0.5f) - kSpotMargin;
    _checkAngle[1] = angle({p[2].x - s[2].x / 2, p[2].y - s[2].y / 2});
    _checkAngle[2] = angle({p[2].x + s[2].x / 2, p[2].y - s[2].y / 2});
    _checkAngle[3] = angle({p[3].x + s[3].x / 2, p[3].y - s[3].y / 2}) + kSpotMargin;
}

void GameCarWash::touchDry() {
    GameObject* machine = _machineObj.get();
    // A press level with the blower or above it is not accepted, because the blower only turns to
    // points below it.
    if (!machine || touchPos().y >= panelPoint(machine).y) return;
    stopSound(_sndId);
    _sndId = playSound("snd_wind", true);
    _isBeginTouch = true;
    moveDry();
}

void GameCarWash::moveDry() {
    GameObject* machine = _machineObj.get();
    if (!_isBeginTouch || !machine) return;
    const Vec2 p = touchPos();
    const Vec2 m = panelPoint(machine);
    if (p.y >= m.y) {
        // The press itself stays accepted, so the wind can start again when the finger comes back
        // below the blower without being lifted.
        stopMachine();
        return;
    }
    // Turned before the check below, so the blower follows each move, while the animations are
    // started only once.
    machine->transform().setLocalEulerAngles({0, 0, degrees(p - m) + 90});
    if (_isMachineAnimation) return;
    // A return to the middle that is still running would turn the blower away from the finger.
    TweenManager::current().kill(MACHINE_RETURN);
    // Back below the blower after going above it: the wind blows again.
    if (_sndId == -1) _sndId = playSound("snd_wind", true);
    play(skeletonOf(machine), kWorkTrack, "2", true);
    play(skeletonOf(carSkeleton()), 0, "2", true);
    _isMachineAnimation = true;
}

void GameCarWash::dry() {
    GameObject* machine = _machineObj.get();
    // Tied to the animation flag and not to movement, so a finger held still over a patch keeps
    // drying it.
    if (!_isMachineAnimation || !machine) return;
    const float a = wrapped(machine->transform().localEulerAngles().z);
    int spot = 0;
    // The middle zone includes both of its edges, so an angle right on a limit belongs to patch 2.
    // With limits -40, -15, 15 and 40, an angle of 20 picks patch 3.
    if (a > _checkAngle[0] && a < _checkAngle[1]) {
        spot = 1;
    } else if (a >= _checkAngle[1] && a <= _checkAngle[2]) {
        spot = 2;
    } else if (a > _checkAngle[2] && a < _checkAngle[3]) {
        spot = 3;
    }
    GameObject* wet = wetSpot(spot);
    const float alpha = alphaOf(wet);
    // Covers both no patch in this direction and a patch that is already dry, so a dry patch
    // cannot be counted twice.
    if (!wet || alpha <= 0.01f) return;
    // The patch fades a little each frame. When the next step would go below kDryAlpha it drops to
    // 0 at once and counts as dry.
    if (alpha - kDryPerFrame >= kDryAlpha) {
        setAlpha(wet, alpha - kDryPerFrame);
        return;
    }
    setAlpha(wet, 0);
    if (auto* r = wet->getComponent<SpriteRenderer>()) {
        const Rect b = r->worldBounds();
        BlingBling::spawn(panel.get(), panelPoint(wet), {b.w, b.h}, BlingBling::kTypeTwinkle,
                          BlingBling::kOrder, BlingBling::kCelebrateScale);
    }
    if (++_successCnt < 3) return;
    playClip(characterSndList, carIndex() + kDriedVoice);
    _isTouchEnable = false;
    _isBeginTouch = false;
    stopMachine();
    // Copied now, so the card belongs to the car just dried even though it is shown 1 s later. The
    // next step follows 2 s after the card.
    const int card = carIndex();
    tween::sequence()
        ->appendInterval(kCardAfterDry)
        ->appendCallback([this, card] { award(card, -1); })
        ->appendInterval(kNextAfterCard)
        ->appendCallback([this] { callBackWithType(NEXT_STEP); })
        ->setTarget(gameObject());
}

void GameCarWash::stopMachine() {
    // Stopped before the check below, so the wind ends even when the blower's animation is not
    // running.
    stopSound(_sndId);
    GameObject* machine = _machineObj.get();
    if (!_isMachineAnimation || !machine) return;
    _isMachineAnimation = false;
    backTo(skeletonOf(machine), 0, "1");
    backTo(skeletonOf(carSkeleton()), 0, "1");
    // Wrapped, so that 350 counts as 10 degrees to turn back and the return takes a time that fits
    // the short way.
    const float z = wrapped(machine->transform().localEulerAngles().z);
    tween::rotateLocal(machine, {0, 0, 0}, std::fabs(z) / kBlowerReturnSpeed)
        ->setId(MACHINE_RETURN);
}

// ---- The bot: it zigzags the car through the foam, sweeps the active cannon at the bubbles left
// and aims the blower at the wet patches. ----------------------------------------------------

bool GameCarWash::botPressFoam(Vec2& design) {
    GameObject* spine = carSkeleton();
    if (!_isUpdateEnable || !_isTouchEnable || !spine) return false;
    _botFrame = 0;
    // Presses in the middle of the car; the drag is relative, so the car does not move on the
    // press.
    design = designOf(panelCentre(spine));
    return true;
}

bool GameCarWash::botHoldFoam(Vec2& design) {
    GameObject* spine = carSkeleton();
    if (!_isTouchEnable || !_isBeginTouch || !spine) return false;
    ++_botFrame;
    // The distance from the car's origin to its middle is added to the target, so the finger keeps
    // the grip it had on the press.
    const Vec2 centre = panelCentre(spine) - panelPoint(spine);
    // Swings over 80% of the sideways reach, one full swing in about 52 frames (2 pi / 0.12). The
    // steady motion matters, because a finger at rest makes no foam.
    const float swing = 0.8f * kDragReach.x * std::sin(static_cast<float>(_botFrame) * 0.12f);
    design = designOf({_carOriginPos.x + swing + centre.x, _carOriginPos.y + centre.y});
    return true;
}

bool GameCarWash::botAimRinse(Vec2& design) const {
    GameObject* c = activeCannon();
    if (!c) return false;
    const Vec2 from = panelPoint(c);
    GameObject* target = nullptr;
    float best = 0;
    for (const auto& h : _bubbleList) {
        GameObject* b = h.get();
        if (!b) continue;
        const float x = panelPoint(b).x;
        // Side cannons aim at the bubbles nearest them; the top one takes them in order.
        const float score = _subStep == kLeft ? -x : _subStep == kRight ? x : 0;
        if (!target || score > best) {
            target = b;
            best = score;
        }
    }
    if (!target) return false;
    const Vec2 b = panelPoint(target);
    // A side jet falls about this much per unit it flies.
    constexpr float kJetFall = 0.15f;
    // A side cannon aims above the bubble to make up for the fall: 200 units away means 30 units
    // higher. The top one only has to stand over it.
    const Vec2 aim = _subStep == kTop ? Vec2{b.x, from.y}
                                      : Vec2{from.x, b.y + kJetFall * std::fabs(b.x - from.x)};
    design = designOf(aim);
    return true;
}

bool GameCarWash::botPressRinse(Vec2& design) {
    // A press needs the step to be running and open to touch; the hold asks instead whether the
    // press was accepted, so it ends with the job.
    if (!_isUpdateEnable || !_isTouchEnable) return false;
    return botAimRinse(design);
}

bool GameCarWash::botHoldRinse(Vec2& design) {
    if (!_isTouchEnable || !_isBeginTouch) return false;
    return botAimRinse(design);
}

bool GameCarWash::botAimDry(Vec2& design) const {
    for (int i = 1; i <= 3; ++i) {
        GameObject* spot = wetSpot(i);
        // The same limit as in dry(), so the bot turns to the next patch as soon as this one
        // counts as dry.
        if (spot && alphaOf(spot) > 0.01f) {
            design = designOf(panelPoint(spot));
            return true;
        }
    }
    return false;
}

bool GameCarWash::botPressDry(Vec2& design) {
    if (!_isUpdateEnable || !_isTouchEnable) return false;
    return botAimDry(design);
}

bool GameCarWash::botHoldDry(Vec2& design) {
    if (!_isTouchEnable || !_isBeginTouch) return false;
    return botAimDry(design);
}

}  // namespace lw::app
