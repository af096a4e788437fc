/*
 * Takes a set of wheels through three phases held in _step: REMOVE, MOUNT and TURN. The touch
 * handlers pick a wheel with wheelAt and pass it to the methods of the current phase. _successCnt
 * counts finished wheels; when it reaches the number of wheels, touch closes, and the next phase
 * opens it again after a delay, or the step celebrates. Progress per wheel is kept in the names of
 * its parts: "kill" marks an old tire taken off or a new one mounted, and "rotate" a tight one.
 * Wheels are addressed by their index in _tireInfoList, which awake builds.
 */
#include "app/games/repair/Repair_Tire.h"

#include <array>
#include <cmath>
#include <string>

#include "app/host/GameScene.h"
#include "app/widgets/BlingBling.h"
#include "app/widgets/MyProgress.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/Tweens.h"

namespace lw::app {

LW_REGISTER_COMPONENT(Repair_Tire);

namespace {
constexpr float kScale = 100;
constexpr float kPulseScale = 120;
constexpr float kPulseSeconds = 0.2f;
constexpr Vec2 kSparkSize{100, 100};
constexpr Vec2 kTightSize{200, 200};
constexpr float kShakeStep = 0.03f;
constexpr float kShakeX = 10;
constexpr int kShakeRounds = 3;
constexpr float kFallY = -250;
constexpr float kFallSeconds = 0.7f;
constexpr float kNewTiresAfter = 2;
constexpr float kRiseSeconds = 0.5f;
constexpr float kGhostDelay = 0.1f;
constexpr float kGhostFade = 0.5f;
constexpr float kBarWait = 0.1f;
constexpr float kBarFill = 0.5f;
constexpr float kBarHold = 3;
constexpr float kMountShake = 5;
constexpr int kMountRounds = 2;
constexpr float kBottomFade = 0.5f;
constexpr float kTurnHintAfter = 1.5f;
constexpr float kCelebrateAfter = 1;
constexpr float kEndAfter = 2;
constexpr float kFull = 100;
// The bot's drag, and its finger on a tire's rim as it circles it.
constexpr float kBotDragSpeed = 900;
constexpr float kBotArrived = 4;
constexpr float kBotRim = 90;
constexpr float kBotTurnPerFrame = 12;

constexpr float kRadToDeg = 180.0f / kPi;

void setLocal(GameObject* o, Vec2 p) {
    const Vec3 l = o->transform().localPosition();
    o->transform().setLocalPosition({p.x, p.y, l.z});
}

// fmod keeps the sign of its input, so -10 stays -10 and is shifted to 350; the result always lies
// from 0 up to 360.
float zOf(const GameObject* o) {
    float z = std::fmod(o->transform().localEulerAngles().z, 360.0f);
    return z < 0 ? z + 360 : z;
}

void setZ(GameObject* o, float z) {
    o->transform().setLocalEulerAngles({0, 0, z});
}

SpriteRenderer* rendererOf(GameObject* o) {
    return o ? o->getComponent<SpriteRenderer>() : nullptr;
}

bool named(const Handle<GameObject>& h, const char* name) {
    const GameObject* o = h.get();
    return o && o->name() == name;
}
}  // namespace

void Repair_Tire::setRepairGame() {
    loadSounds("Tire", {"snd_tire1", "snd_tire2", "snd_tire3", "narr_tire_1", "narr_tire_2",
                        "narr_tire_3"});
}

void Repair_Tire::awake() {
    RepairStep::awake();
    _step = REMOVE;
    _successCnt = 0;
    _selectedIdx = -1;
    _isTouchEnable = _isBeginTouch = false;
    _tireInfoList.clear();
    // Wheels with a missing needed part are left out, so an index into _tireInfoList need not
    // match tireObjList. The later methods rely on this check and use the drop, start, end and
    // move objects without testing for null.
    for (const auto& h : tireObjList) {
        GameObject* wheel = h.get();
        if (!wheel) {
            Log::warning(gameObject()->name() + ": a wheel of tireObjList is missing");
            continue;
        }
        Tire_Info info;
        bool whole = true;
        // Looks up one part and logs it when absent. It does not stop at the first gap, so a
        // single run reports all missing parts of a wheel. The arrow parent is optional because
        // hintOf copes without it.
        auto part = [&](const char* name, Handle<GameObject>& out, bool needed) {
            if (GameObject* c = wheel->find(name)) {
                out = c->handle();
                return;
            }
            Log::warning(gameObject()->name() + ": the wheel has no " + wheel->name() + "/" + name +
                         (needed ? "; it is left out" : ""));
            if (needed) whole = false;
        };
        part("drop", info.dropObj, true);
        part("start", info.startObj, true);
        part("end", info.endObj, true);
        part("move", info.moveObj, true);
        part("Arrow", info.arrowParentObj, false);
        if (whole) _tireInfoList.push_back(info);
    }
    if (_tireInfoList.empty()) Log::warning(gameObject()->name() + ": Repair_Tire has no wheels");
}

void Repair_Tire::startGame() {
    _isTouchEnable = true;
    playSound("narr_tire_1");
    // With no wheel to change the step is over before it began.
    if (_tireInfoList.empty()) {
        _isTouchEnable = false;
        endRepairEvent_Tire.invoke();
    }
}

Vec2 Repair_Tire::localOf(const Handle<GameObject>& h) {
    const GameObject* o = h.get();
    if (!o) return {0, 0};
    const Vec3 l = o->transform().localPosition();
    return {l.x, l.y};
}

float Repair_Tire::turnAngle(Vec2 c, Vec2 from, Vec2 to) {
    const Vec2 p = from - c;
    const Vec2 q = to - c;
    // This is the negated cross product over the dot product, so the angle is measured from one
    // stroke point to the next and does not jump when the finger crosses an axis. With c at the
    // origin, from (90, 0) to (0, 90) gives atan2(-8100, 0), which is -90 degrees.
    return std::atan2(p.y * q.x - p.x * q.y, p.x * q.x + p.y * q.y) * kRadToDeg;
}

GameObject* Repair_Tire::hintOf(int i, const char* name) const {
    if (i < 0 || i >= static_cast<int>(_tireInfoList.size())) return nullptr;
    GameObject* arrows = _tireInfoList[static_cast<size_t>(i)].arrowParentObj.get();
    return arrows ? arrows->find(name) : nullptr;
}

// Each phase tests a different part and a different done mark. TURN must look for "rotate" and not
// "kill", because all moveObj parts are already named "kill" once mounted. If two wheels are in
// reach, the lower index wins.
int Repair_Tire::wheelAt(Vec2 p) const {
    for (int i = 0; i < static_cast<int>(_tireInfoList.size()); ++i) {
        const Tire_Info& t = _tireInfoList[static_cast<size_t>(i)];
        switch (_step) {
            case REMOVE:
                if (!named(t.dropObj, "kill") && (localOf(t.dropObj) - p).length() <= kDropReach)
                    return i;
                break;
            case MOUNT:
                if (!named(t.startObj, "kill") && (localOf(t.startObj) - p).length() <= kStartReach)
                    return i;
                break;
            default:
                if (!named(t.moveObj, "rotate") && (localOf(t.moveObj) - p).length() <= kTurnReach)
                    return i;
                break;
        }
    }
    return -1;
}

bool Repair_Tire::allNamed(Handle<GameObject> Tire_Info::*part, const char* name) const {
    for (const Tire_Info& t : _tireInfoList) {
        if (!named(t.*part, name)) return false;
    }
    return true;
}

void Repair_Tire::setScale(GameObject* o, float s) {
    if (o) o->transform().setLocalScale({s, s, 1});
}

void Repair_Tire::touchBegan() {
    const int i = wheelAt(touchPos());
    if (i < 0) return;
    if (_step == REMOVE) {
        removeTire(i);
    } else if (_step == MOUNT) {
        takeTire(i);
    } else {
        // Start the stroke at the press point, so the first touchMoved measures a zero angle and
        // the tire does not jump by a stroke left over from an earlier touch.
        _prevTouchPos = touchPos();
        _isBeginTouch = true;
        _selectedIdx = i;
        touchMoved();
    }
}

void Repair_Tire::touchMoved() {
    if (_step == MOUNT) {
        dragTire();
    } else if (_step == TURN) {
        turnTire();
    }
}

void Repair_Tire::touchEnded() {
    if (_step == MOUNT) {
        dropTire();
        return;
    }
    _isBeginTouch = false;
    _selectedIdx = -1;
}

// ---- Remove ---------------------------------------------------------------------------------

void Repair_Tire::removeTire(int i) {
    GameObject* drop = _tireInfoList[static_cast<size_t>(i)].dropObj.get();
    playSound("snd_tire1");
    hideHint("hint");
    // Renamed before the animation starts, so a second tap on the shaking or falling tire finds no
    // wheel and is not counted twice.
    drop->setName("kill");
    const Vec3 p = drop->transform().localPosition();
    BlingBling::spawn(gameObject(), {p.x, p.y}, kSparkSize, BlingBling::kTypeSpark,
                      BlingBling::kOrder, 1, 0, 1);
    Sequence* shake = tween::sequence();
    // Three rounds of four 0.03 s moves shake the tire for 0.36 s, and the 0.7 s fall follows, so
    // the tire is down after 1.06 s. That is well inside the 2 s wait before the new tires rise.
    for (int r = 0; r < kShakeRounds; ++r) {
        for (float dx : {kShakeX, 0.0f, -kShakeX, 0.0f})
            shake->append(tween::moveLocal(drop, {p.x + dx, p.y, p.z}, kShakeStep));
    }
    shake->append(tween::moveLocalY(drop, kFallY, kFallSeconds))->setTarget(drop);
    ++_successCnt;
    if (_successCnt < static_cast<int>(_tireInfoList.size())) return;
    _isTouchEnable = false;
    // The phase changes at once, while the finger may still be down from this tap. Its release
    // then reaches dropTire, which returns because no tire is selected. Touch stays closed until
    // showGhosts opens it.
    _step = MOUNT;
    _successCnt = 0;
    Handle<Component> me = self();
    tween::delayedCall(kNewTiresAfter, [me] {
        if (auto* step = static_cast<Repair_Tire*>(me.get())) step->bringNewTires();
    })->setTarget(gameObject());
}

void Repair_Tire::bringNewTires() {
    playSound("narr_tire_2");
    for (const Tire_Info& t : _tireInfoList)
        tween::moveLocalY(t.startObj.get(), kRestY, kRiseSeconds);
    if (GameObject* b = bottomObj.get()) tween::moveLocalY(b, kBottomY, kRiseSeconds);
    Handle<Component> me = self();
    // Waits exactly as long as the rise above, so ghosts and touch come once the new tires are at
    // rest.
    tween::delayedCall(kRiseSeconds, [me] {
        if (auto* step = static_cast<Repair_Tire*>(me.get())) step->showGhosts();
    })->setTarget(gameObject());
}

void Repair_Tire::showGhosts() {
    for (int i = 0; i < static_cast<int>(_tireInfoList.size()); ++i) {
        GameObject* ghost = _tireInfoList[static_cast<size_t>(i)].endObj.get();
        if (auto* sr = rendererOf(ghost)) {
            // Alpha goes to 0 before the ghost is activated, otherwise it would show at its old
            // alpha during the delay before the fade.
            sr->setAlpha(0);
            ghost->setActive(true);
            tween::fade(sr, 1, kGhostFade)->setDelay(kGhostDelay);
        } else if (ghost) {
            ghost->setActive(true);
        }
        GameObject* bar = hintOf(i, "1");
        auto* progress = bar ? bar->getComponent<MyProgress>() : nullptr;
        if (!bar) continue;
        bar->setActive(true);
        if (!progress) continue;
        progress->setType(progress->_type, 0);
        Handle<Component> hp(progress);
        auto fill = [hp] {
            if (auto* p = static_cast<MyProgress*>(hp.get())) p->progressTo(kFull, kBarFill);
        };
        auto empty = [hp] {
            if (auto* p = static_cast<MyProgress*>(hp.get())) p->setType(p->_type, 0);
        };
        // One loop waits 0.1 s, fills for 0.5 s, holds for 3 s, empties and waits 0.1 s more, 3.7
        // s in all. It repeats without end, so it has the bar as its target: takeTire uses that to
        // kill it.
        tween::sequence()
            ->appendInterval(kBarWait)
            ->appendCallback(fill)
            ->appendInterval(kBarFill + kBarHold)
            ->appendCallback(empty)
            ->appendInterval(kBarWait)
            ->setLoops(-1)
            ->setTarget(bar);
    }
    _isTouchEnable = true;
}

// ---- Mount ----------------------------------------------------------------------------------

void Repair_Tire::takeTire(int i) {
    const Tire_Info& t = _tireInfoList[static_cast<size_t>(i)];
    playSound("snd_tire2");
    _selectedIdx = i;
    if (GameObject* bar = hintOf(i, "1"); bar && bar->activeSelf()) {
        TweenManager::current().killTarget(bar);
        bar->setActive(false);
    }
    // Pressing the rest place is possible while the tire is still flying back to it, since wheelAt
    // does not check whether startObj is active. The flight must be killed, or it would go on
    // pulling the tire out of the hand and then hide it.
    TweenManager::current().kill(TIRE_MOVE + i);
    GameObject* move = t.moveObj.get();
    setLocal(move, touchPos());
    move->setActive(true);
    // The resting tire and the one in the hand are two objects, and one stands in for the other:
    // startObj hides while moveObj is shown, and flyBack swaps them again.
    t.startObj.get()->setActive(false);
    _isBeginTouch = true;
    touchMoved();
}

void Repair_Tire::dragTire() {
    // A press that took no tire moves nothing.
    if (!_isBeginTouch || _selectedIdx < 0) return;
    const Tire_Info& t = _tireInfoList[static_cast<size_t>(_selectedIdx)];
    GameObject* move = t.moveObj.get();
    const Vec2 p = touchPos();
    setLocal(move, p);
    TweenManager& tm = TweenManager::current();
    if (move->name() != "kill" && (localOf(t.endObj) - p).length() <= kPulseReach) {
        // This runs on every move, so the check keeps a second pulse from being stacked on the
        // first. One shared id is enough because only one tire is held at a time. The pulse starts
        // within 180 of the place, but a release mounts only under 100, so at 150 the tire pulses
        // and would still fly back.
        if (!tm.isRunning(TIRE_SCALE)) {
            tween::sequence()
                ->append(tween::scale(move, kPulseScale, kPulseSeconds))
                ->append(tween::scale(move, kScale, kPulseSeconds))
                ->setLoops(-1)
                ->setId(TIRE_SCALE)
                ->setTarget(move);
        }
    } else if (tm.isRunning(TIRE_SCALE)) {
        tm.kill(TIRE_SCALE);
        // A killed pulse can leave the scale anywhere between 100 and 120, so it is set back by
        // hand.
        setScale(move, kScale);
    }
}

void Repair_Tire::dropTire() {
    // The index is saved before the selection is cleared, so the hand is already empty when
    // mountTire or flyBack runs.
    const int i = _selectedIdx;
    _isBeginTouch = false;
    _selectedIdx = -1;
    // A release after a press that took no tire lets go of nothing.
    if (i < 0) return;
    const Tire_Info& t = _tireInfoList[static_cast<size_t>(i)];
    GameObject* move = t.moveObj.get();
    if (TweenManager::current().isRunning(TIRE_SCALE)) {
        TweenManager::current().kill(TIRE_SCALE);
        setScale(move, kScale);
    }
    if ((localOf(t.moveObj) - localOf(t.endObj)).length() < kMountReach) {
        mountTire(i);
    } else {
        flyBack(i);
    }
}

void Repair_Tire::mountTire(int i) {
    const Tire_Info& t = _tireInfoList[static_cast<size_t>(i)];
    GameObject* move = t.moveObj.get();
    GameObject* ghost = t.endObj.get();
    const Vec2 c = localOf(t.endObj);
    playSound("snd_tire3");
    BlingBling::spawn(gameObject(), c, kSparkSize, BlingBling::kTypeSpark, BlingBling::kOrder, 1, 0,
                      1);
    // The mark on startObj stops wheelAt and the bot from choosing this wheel again in the MOUNT
    // phase.
    t.startObj.get()->setName("kill");
    move->setName("kill");
    if (auto* sr = rendererOf(move)) sr->sortingOrder -= 1;
    setLocal(move, c);
    ghost->setActive(false);
    std::array<Vec2, 8> offsets{};
    size_t n = 0;
    for (float dx : {-kMountShake, 0.0f, kMountShake}) {
        for (float dy : {-kMountShake, 0.0f, kMountShake}) {
            // Takes the 3 by 3 grid of offsets without its centre, which leaves exactly the 8
            // entries the array holds.
            if (dx != 0 || dy != 0) offsets[n++] = {dx, dy};
        }
    }
    GameScene::suffle(offsets.data(), offsets.size());
    const float z = move->transform().localPosition().z;
    Sequence* shake = tween::sequence();
    for (int r = 0; r < kMountRounds; ++r) {
        for (Vec2 o : offsets)
            shake->append(tween::moveLocal(move, {c.x + o.x, c.y + o.y, z}, kShakeStep));
    }
    Handle<GameObject> hm = move->handle();
    // The shuffled shake ends on some offset up to 5 units away on each axis, so a last callback
    // puts the tire back on its exact centre. The turn and the bot both use that position as the
    // pivot.
    shake
        ->appendCallback([hm, c] {
            if (GameObject* m = hm.get()) setLocal(m, c);
        })
        ->setTarget(move);
    ++_successCnt;
    if (_successCnt < static_cast<int>(_tireInfoList.size())) return;
    _isTouchEnable = false;
    _successCnt = 0;
    if (auto* sr = rendererOf(bottomObj.get())) tween::fade(sr, 0, kBottomFade);
    // Touch stays closed for 1.5 s after the phase changes. The shake takes 2 rounds of 8 moves at
    // 0.03 s, 0.48 s in all, so the last tire is still before it can be turned.
    _step = TURN;
    Handle<Component> me = self();
    tween::delayedCall(kTurnHintAfter, [me] {
        auto* step = static_cast<Repair_Tire*>(me.get());
        if (!step) return;
        step->playSound("narr_tire_3");
        for (int k = 0; k < static_cast<int>(step->_tireInfoList.size()); ++k) {
            if (GameObject* h = step->hintOf(k, "2")) h->setActive(true);
        }
        step->_isTouchEnable = true;
    })->setTarget(gameObject());
}

void Repair_Tire::flyBack(int i) {
    const Tire_Info& t = _tireInfoList[static_cast<size_t>(i)];
    GameObject* move = t.moveObj.get();
    Handle<GameObject> hm = move->handle(), hs = t.startObj;
    tween::sequence()
        ->append(
            tween::moveLocal(move, t.startObj.get()->transform().localPosition(), kFlyBackSpeed)
                ->setSpeedBased(true))
        ->appendCallback([hm, hs] {
            if (GameObject* m = hm.get()) m->setActive(false);
            if (GameObject* s = hs.get()) s->setActive(true);
        })
        ->setId(TIRE_MOVE + i)
        ->setTarget(move);
}

// ---- Turn -----------------------------------------------------------------------------------

void Repair_Tire::turnTire() {
    if (!_isBeginTouch || _selectedIdx < 0) return;
    const Tire_Info& t = _tireInfoList[static_cast<size_t>(_selectedIdx)];
    GameObject* move = t.moveObj.get();
    const Vec2 now = touchPos();
    const float a = turnAngle(localOf(t.moveObj), _prevTouchPos, now);
    // Only an anticlockwise stroke turns the tire tighter.
    if (a < 0) {
        // Subtracting the negative angle raises z: at 340 a stroke of -12 gives 352, and the next
        // gives 364, which passes 359 and is tight. Smaller values are stored, so z stays below
        // kTight and never wraps back to 0 mid-turn. A clockwise stroke changes nothing but still
        // moves the previous point on.
        const float z = zOf(move) - a;
        if (z >= kTight) {
            tight(_selectedIdx);
        } else {
            setZ(move, z);
        }
    }
    _prevTouchPos = now;
}

void Repair_Tire::tight(int i) {
    const Tire_Info& t = _tireInfoList[static_cast<size_t>(i)];
    GameObject* move = t.moveObj.get();
    move->setName("rotate");
    ++_successCnt;
    if (GameObject* h = hintOf(i, "2")) h->setActive(false);
    BlingBling::spawn(gameObject(), localOf(t.moveObj), kTightSize, BlingBling::kTypeTwinkle,
                      BlingBling::kOrder, 1, 0, 1);
    // Ends the turn while the finger is still down, so the rest of the stroke is ignored and
    // another tire needs a new press. The bot's hold also returns false from here on.
    _isBeginTouch = false;
    // A full turn looks the same as none, so the angle is settled to exactly 0.
    setZ(move, 0);
    if (_successCnt >= static_cast<int>(_tireInfoList.size())) finish();
}

void Repair_Tire::finish() {
    _isTouchEnable = false;
    celebrateThenEnd(kCelebrateAfter, kEndAfter);
}

// ---- The bot ----------------------------------------------------------------------------------

bool Repair_Tire::autoplayTouch(Vec2& design) {
    if (!inputOpen() || _step != REMOVE) return false;
    for (const Tire_Info& t : _tireInfoList) {
        if (!named(t.dropObj, "kill")) {
            design = designPoint(gameObject(), localOf(t.dropObj));
            return true;
        }
    }
    return false;
}

bool Repair_Tire::autoplayPress(Vec2& design) {
    if (!inputOpen() || _isBeginTouch || _step == REMOVE) return false;
    for (const Tire_Info& t : _tireInfoList) {
        if (_step == MOUNT && !named(t.startObj, "kill")) {
            design = designPoint(gameObject(), localOf(t.startObj));
            return true;
        }
        if (_step == TURN && !named(t.moveObj, "rotate")) {
            // Angle 0 matches the press point 90 units to the right of the centre, which lies
            // within kTurnReach of 150. autoplayHold carries on from there, so the first stroke is
            // a small one.
            _botAngle = 0;
            design = designPoint(gameObject(), localOf(t.moveObj) + Vec2{kBotRim, 0});
            return true;
        }
    }
    return false;
}

bool Repair_Tire::autoplayHold(Vec2& design) {
    if (!_isBeginTouch || !_isTouchEnable || _selectedIdx < 0) return false;
    const Tire_Info& t = _tireInfoList[static_cast<size_t>(_selectedIdx)];
    const Vec2 now = touchPos();
    if (_step == MOUNT) {
        const Vec2 to = localOf(t.endObj);
        const Vec2 d = to - now;
        const float len = d.length();
        // Arrived: the next frame lets go on the ghost.
        if (len <= kBotArrived) return false;
        const float step = kBotDragSpeed * Time::unscaledDeltaTime();
        // The step is cut to the target so the bot cannot overshoot and swing around it. At a
        // frame time of 1/60 s it moves 15 units, so a target 10 units away is reached in one go.
        design = designPoint(gameObject(), len <= step ? to : now + d * (step / len));
        return true;
    }
    // Twelve degrees a frame adds up to 348 after 29 frames and 360 after 30, so a tire that
    // starts at 0 becomes tight on the 30th. The growing angle gives the negative strokes that
    // turnTire accepts.
    _botAngle += kBotTurnPerFrame * kPi / 180.0f;
    const Vec2 c = localOf(t.moveObj);
    design = designPoint(gameObject(),
                         c + Vec2{std::cos(_botAngle) * kBotRim, std::sin(_botAngle) * kBotRim});
    return true;
}

}  // namespace lw::app
