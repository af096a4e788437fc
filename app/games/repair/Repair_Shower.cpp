/*
 * Runs the wash in two phases chosen by _subStep: 0 for the soap, 1 for the shower. In the first,
 * touches go through touchMoved to rub, which turns bubbles into foam until every area is foamed
 * and the phase changes. In the second, aimAt turns the head and stores the target in _touchPos, a
 * repeating sequence calls makeWater, and fixedUpdate passes the flying drops to wash, which
 * removes the foam. A bubble's object name carries its state through both phases: a number is the
 * rubs still needed, "end" means foamed. Distances are compared in the step's own space.
 */
#include "app/games/repair/Repair_Shower.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "app/audio/SoundManager.h"
#include "app/host/GameScene.h"
#include "app/widgets/BlingBling.h"
#include "app/widgets/GamePause.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/physics/Joint2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/resources/Resources.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/Tweens.h"

namespace lw::app {

LW_REGISTER_COMPONENT(Repair_Shower);

namespace {
constexpr float kScale = 100;
constexpr Vec2 kBgAt{512, 307};
constexpr const char* kFoam = "Game/Repair/Common/Shower/tarvo_3_c_";
constexpr const char* kWater = "Game/Repair/Common/Shower/water";
constexpr const char* kWaterLoop = "Sound/snd_water";
constexpr float kJitter = 10;
constexpr int kBubbleOrder = 3;
constexpr int kDropOrder = 4;
constexpr int kFirstRubs = 2;
constexpr float kSoapSpeed = 5000;
constexpr float kShowerNarrAfter = 1;
constexpr float kSprayEvery = 0.1f;
constexpr float kTargetSpread = 50;
constexpr float kDropTurn = 10;
constexpr float kDropAlong = 90;
constexpr float kDropDelayMax = 0.2f;
constexpr float kDropScale = 70;
constexpr float kBubbleTurn = 10;
constexpr float kAlphaPerHit = 0.1f;
constexpr float kHeadTurnSpeed = 1000;
constexpr Vec2 kAreaBling{100, 100};
constexpr float kCelebrateAfter = 1;
constexpr float kEndAfter = 2;
// A drop aimed at or behind its nozzle flies along the head instead of an infinite slope.
constexpr float kMinAimDx = 1;
constexpr float kBotRubSpeed = 500;

Vec2 local2(const GameObject* o) {
    Vec3 p = o->transform().localPosition();
    return {p.x, p.y};
}

float degrees(Vec2 d) {
    return std::atan2(d.y, d.x) * 180.0f / kPi;
}

// Brings an angle into -180 to 180, so that 315 becomes -45 and can be used like the limits in
// aimAt.
float wrap180(float a) {
    a = std::fmod(a, 360.0f);
    if (a > 180) a -= 360;
    if (a < -180) a += 360;
    return a;
}
}  // namespace

void Repair_Shower::awake() {
    RepairStep::awake();
    _subStep = 0;
    _successCnt = 0;
    _isTouchEnable = _isBeginTouch = false;
    _sndId = -1;
    _hits.clear();
    _washed.assign(showerInfoList.size(), false);
    _foamed.assign(showerInfoList.size(), false);
    for (auto& area : showerInfoList) {
        std::vector<GameObject*> bubbles;
        for (auto& h : area.bubbleList) {
            GameObject* b = h.get();
            if (!b) continue;
            Vec3 p = b->transform().localPosition();
            b->transform().setLocalPosition({p.x + Random::range(-kJitter, kJitter),
                                             p.y + Random::range(-kJitter, kJitter), p.z});
            b->transform().setLocalEulerAngles({0, 0, Random::range(0.0f, 360.0f)});
            auto* sr = b->getComponent<SpriteRenderer>();
            if (!sr) sr = b->addComponent<SpriteRenderer>();
            // setRepairGame fills this list; while it is empty the bubbles keep the sprite they
            // have.
            if (!bubbleSpriteList.empty())
                sr->sprite = bubbleSpriteList[static_cast<size_t>(
                    Random::range(0, static_cast<int>(bubbleSpriteList.size())))];
            sr->sortingOrder = kBubbleOrder;
        }
        GameScene::suffle(area.bubbleList);
        // After the shuffle the first bubbles of the list get the rub counter as their name. With
        // 10 bubbles and a remainCnt of 3, a random 7 are named "2".
        const int foaming = static_cast<int>(area.bubbleList.size()) - area.remainCnt;
        for (int i = 0; i < foaming; ++i) {
            if (GameObject* b = area.bubbleList[static_cast<size_t>(i)].get())
                b->setName(std::to_string(kFirstRubs));
        }
    }
    _isUpdateEnable = true;
}

void Repair_Shower::setRepairGame() {
    const std::string base = stepPath("Shower") + "Prefabs/";
    makeFromTemplate(base + "shower_bg", gameObject(), kScale, kBgAt);
    if (GameObject* s = makeFromTemplate(base + "shower_soaf", gameObject(), 1, {0, 0}))
        soafObj = s->handle();
    if (GameObject* s = makeFromTemplate(base + "shower_Shower", gameObject(), 1, {0, 0})) {
        showerObj = s->handle();
        if (GameObject* head = s->find("Head")) _showerHeadObj = head->handle();
    }
    GameObject* head = _showerHeadObj.get();
    GameObject* headSprite = head ? head->find("sprite") : nullptr;
    auto* headBody = headSprite ? headSprite->getComponent<Rigidbody2D>() : nullptr;
    if (!headBody) Log::warning(gameObject()->name() + ": the shower head has no body to hang on");
    // Hangs the nozzles on the head's body, so they follow it when it turns. This needs the head
    // made above; without its body the hinges are left as they are.
    for (auto& h : bodyList) {
        GameObject* n = h.get();
        auto* hinge = n ? n->getComponent<HingeJoint2D>() : nullptr;
        if (hinge && headBody) hinge->setConnectedBody(headBody);
    }
    bubbleSpriteList.clear();
    for (int i = 1; i <= 3; ++i)
        bubbleSpriteList.push_back(Resources::load<Sprite>(kFoam + std::to_string(i)));
    waterSprite = Resources::load<Sprite>(kWater);
    loadSounds("Shower", {"snd_bubble", "narr_shower_1", "narr_shower_2"});
}

void Repair_Shower::startGame() {
    _isTouchEnable = true;
    playSound("narr_shower_1");
}

Vec2 Repair_Shower::headPosition() const {
    GameObject* head = _showerHeadObj.get();
    if (!head) return {0, 0};
    Vec3 l = transform().inverseTransformPoint(head->transform().position());
    return {l.x, l.y};
}

float Repair_Shower::headAngle() const {
    GameObject* head = _showerHeadObj.get();
    return head ? wrap180(head->transform().localEulerAngles().z) : 0;
}

// An area is full once all but remainCnt of its bubbles have foamed: 10 bubbles with a remainCnt
// of 3 take foam until appearCnt is 7. An area that takes none from the start is never marked in
// _foamed, so each area needs more bubbles than its remainCnt.
bool Repair_Shower::areaTakesFoam(const Shower_Info& a) const {
    return !a.bubbleList.empty() &&
           a.appearCnt < static_cast<int>(a.bubbleList.size()) - a.remainCnt;
}

bool Repair_Shower::allFoamed() const {
    return std::all_of(_foamed.begin(), _foamed.end(), [](bool b) { return b; });
}

bool Repair_Shower::allWashed() const {
    return std::all_of(_washed.begin(), _washed.end(), [](bool b) { return b; });
}

int Repair_Shower::hitsOf(const GameObject* bubble) const {
    auto it = _hits.find(bubble);
    return it == _hits.end() ? 0 : it->second;
}

void Repair_Shower::touchBegan() {
    const Vec2 p = touchPos();
    if (_subStep == 0) {
        TweenManager::current().kill(SOAF_BACK);
        GameObject* soap = soafObj.get();
        if (GameObject* start = soap ? soap->find("start") : nullptr) start->setActive(false);
        if (GameObject* move = soap ? soap->find("move") : nullptr) move->setActive(true);
        // Must be set before touchMoved, which returns at once without it; that call puts the soap
        // under the finger and rubs there.
        _isBeginTouch = true;
        touchMoved();
        playLoop(_sndId, "snd_bubble");
        return;
    }
    if (p.x < headPosition().x + kAimRight) return;
    hideHint("hint_shower");
    TweenManager::current().kill(HEAD_ROTATE);
    stopSound(_sndId);
    _sndId = SoundManager::getInstance()->playEffect(kWaterLoop, 0, true, 1);
    TweenManager::current().kill(MAKE_WATER);
    // The callback comes before the interval, so the first spray does not wait the 0.1 s. The kill
    // above keeps a repeated press from running two sprays side by side.
    tween::sequence()
        ->appendCallback([this] { makeWater(); })
        ->appendInterval(kSprayEvery)
        ->setLoops(-1)
        ->setId(MAKE_WATER)
        ->setTarget(gameObject());
    _isBeginTouch = true;
    aimAt(p, true);
}

void Repair_Shower::touchMoved() {
    if (!_isBeginTouch) return;
    const Vec2 p = touchPos();
    if (_subStep == 0) {
        if (GameObject* move = soafObj.get() ? soafObj.get()->find("move") : nullptr)
            move->transform().setLocalPosition({p.x, p.y, 0});
        rub(p);
        return;
    }
    if (p.x < headPosition().x + kAimRight) return;
    aimAt(p, false);
}

// Turns the head towards p within kAimDown to kAimUp. When a drag leaves that range, the head
// stops at the limit but _touchPos keeps the last point inside it, so the drops still fly there.
// Callers let through only points to the right of the head, so the angle cannot jump between 180
// and -180.
void Repair_Shower::aimAt(Vec2 p, bool first) {
    const Vec2 head = headPosition();
    float a = degrees(p - head);
    if (a > kAimUp) {
        a = kAimUp;
    } else if (a < kAimDown) {
        a = kAimDown;
    } else {
        _touchPos = p;
        first = false;
    }
    // A first press out of range still aims inside it: along the limit, as far as the finger.
    if (first) {
        // A finger 200 right and 200 above the head is at 45 degrees and about 283 away. The angle
        // is held to 10, and the target becomes about 279 right and 49 above.
        const float r = (p - head).length();
        const float rad = a * kPi / 180.0f;
        _touchPos = head + Vec2{std::cos(rad), std::sin(rad)} * r;
    }
    if (GameObject* h = _showerHeadObj.get()) h->transform().setLocalEulerAngles({0, 0, a});
}

void Repair_Shower::touchEnded() {
    const bool began = _isBeginTouch;
    _isBeginTouch = false;
    if (_subStep == 0) {
        if (!began) return;
        soafBack();
        stopSound(_sndId);
        return;
    }
    // Runs without looking at began, so a release in the shower phase stops the water and turns
    // the head back even when the press itself was not accepted.
    TweenManager::current().kill(MAKE_WATER);
    stopSound(_sndId);
    headBack();
}

// Handles at most one bubble a call: the first in list order that is near enough and not yet
// foamed. The number in its name counts down, so a bubble named "2" goes to "1", then "0", and
// foams on the third rub. A name that does not start with a number reads as 0 and foams on the
// first.
void Repair_Shower::rub(Vec2 p) {
    for (size_t k = 0; k < showerInfoList.size(); ++k) {
        Shower_Info& area = showerInfoList[k];
        if (!areaTakesFoam(area)) continue;
        for (auto& h : area.bubbleList) {
            GameObject* b = h.get();
            if (!b || b->name() == "end") continue;
            const Vec3 w = b->transform().position();
            const Vec3 l = transform().inverseTransformPoint(w);
            if ((Vec2{l.x, l.y} - p).length() > kRubReach) continue;
            const int rubs = std::atoi(b->name().c_str());
            if (rubs > 0) {
                b->setName(std::to_string(rubs - 1));
                return;
            }
            b->setActive(true);
            b->setName("end");
            ++area.appearCnt;
            auto* dust =
                area.dustObj.get() ? area.dustObj.get()->getComponent<SpriteRenderer>() : nullptr;
            const float count = static_cast<float>(area.bubbleList.size());
            if (areaTakesFoam(area)) {
                // The mud fades with the share of bubbles foamed: 3 of 10 leave an alpha of 0.7.
                // The last one needed sets it to 0 below, since the remainCnt bubbles would
                // otherwise keep some mud visible.
                if (dust) dust->setAlpha(1 - static_cast<float>(area.appearCnt) / count);
                return;
            }
            if (dust) dust->setAlpha(0);
            if (GameObject* d = area.dustObj.get())
                BlingBling::spark(gameObject(), local2(d), kAreaBling);
            _foamed[k] = true;
            ++_successCnt;
            if (allFoamed()) {
                stopSound(_sndId);
                _isTouchEnable = false;
                // Ends the stroke in progress, so a finger still down neither rubs on nor aims the
                // head; the shower needs a new press once the delayed call has opened touches
                // again.
                _isBeginTouch = false;
                soafBack();
                _subStep = 1;
                _successCnt = 0;
                Handle<Component> me = self();
                tween::delayedCall(kShowerNarrAfter, [me] {
                    auto* step = static_cast<Repair_Shower*>(me.get());
                    if (!step) return;
                    step->playSound("narr_shower_2");
                    step->_isTouchEnable = true;
                    step->showHint("hint_shower");
                })->setTarget(gameObject());
            }
            return;
        }
    }
}

void Repair_Shower::soafBack() {
    GameObject* soap = soafObj.get();
    GameObject* start = soap ? soap->find("start") : nullptr;
    GameObject* move = soap ? soap->find("move") : nullptr;
    if (!start || !move) return;
    TweenManager::current().kill(SOAF_BACK);
    Handle<GameObject> hs = start->handle(), hm = move->handle();
    // The tween is speed based, so kSoapSpeed is units a second: 1000 units take 0.2 s. The
    // resting picture comes back only after the flight, so the two are not seen together.
    tween::sequence()
        ->append(tween::moveLocal(move, start->transform().localPosition(), kSoapSpeed)
                     ->setSpeedBased(true))
        ->appendCallback([hs, hm] {
            if (GameObject* m = hm.get()) m->setActive(false);
            if (GameObject* s = hs.get()) s->setActive(true);
        })
        ->setId(SOAF_BACK)
        ->setTarget(move);
}

void Repair_Shower::headBack() {
    GameObject* head = _showerHeadObj.get();
    if (!head) return;
    float z = std::fmod(head->transform().localEulerAngles().z, 360.0f);
    // The time is taken from the angle counted 0 to 360: a head at 10 degrees gets 0.01 s, one at
    // -45 counts as 315 and gets 0.315 s.
    if (z < 0) z += 360;
    TweenManager::current().kill(HEAD_ROTATE);
    tween::rotateLocal(head, {0, 0, 0}, std::fabs(z) / kHeadTurnSpeed)->setId(HEAD_ROTATE);
}

// Makes one drop at each nozzle, in random order. A drop starts at scale 0, so it stays unseen
// until its own delay of up to 0.2 s has passed and it gets its size, body and push. Its start and
// slope are fixed here, so turning the head meanwhile does not change them.
void Repair_Shower::makeWater() {
    std::vector<int> order;
    for (int k = 0; k < static_cast<int>(bodyList.size()); ++k)
        order.push_back(k);
    GameScene::suffle(order);
    const float head = headAngle();
    for (int k : order) {
        GameObject* nozzle = bodyList[static_cast<size_t>(k)].get();
        if (!nozzle) continue;
        const Vec3 wn = nozzle->transform().position();
        const Vec3 ln = transform().inverseTransformPoint(wn);
        GameObject* drop = GameObject::create("water", gameObject());
        drop->transform().setLocalScale({0, 0, 1});
        drop->transform().setLocalPosition({ln.x, ln.y, 0});
        drop->transform().setLocalEulerAngles(
            {0, 0, head + Random::range(-kDropTurn, kDropTurn) + kDropAlong});
        const Vec2 target = _touchPos + Vec2{Random::range(-kTargetSpread, kTargetSpread),
                                             Random::range(-kTargetSpread, kTargetSpread)};
        const float dx = target.x - ln.x;
        // The push is (1, slope) times kDropSpeed, so the sideways part is the same for all drops.
        // From a nozzle at (300, 400) to a target at (500, 300) the slope is -0.5 and the push
        // (800, -400); gravity then bends the path below that line.
        const float slope =
            dx >= kMinAimDx ? (target.y - ln.y) / dx : std::tan(head * kPi / 180.0f);
        auto* sr = drop->addComponent<SpriteRenderer>();
        sr->sprite = waterSprite;
        sr->sortingOrder = kDropOrder;
        _waterObjList.push_back(drop->handle());
        Handle<GameObject> h = drop->handle();
        tween::delayedCall(Random::range(0.0f, kDropDelayMax), [h, slope] {
            GameObject* d = h.get();
            if (!d) return;
            d->transform().setLocalScale({kDropScale, kDropScale, 1});
            auto* rb = d->addComponent<Rigidbody2D>();
            rb->setGravityScale(kDropGravity);
            rb->setAngularDrag(0);
            rb->setInertia(kDropInertia);
            rb->addForce(Vec2{1, slope} * kDropSpeed, ForceMode2D::Impulse);
            rb->addTorque(kDropSpin, ForceMode2D::Impulse);
        })->setTarget(drop);
    }
}

// Clears drops that are gone or have reached y 0 and tests the others against the foam. The index
// moves on only when the entry stays, because erasing slides the next drop into its place.
void Repair_Shower::fixedUpdate() {
    if (_subStep != 1 || isGamePaused()) return;
    for (size_t i = 0; i < _waterObjList.size();) {
        GameObject* d = _waterObjList[i].get();
        if (!d) {
            _waterObjList.erase(_waterObjList.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        if (d->transform().localPosition().y <= 0) {
            GameObject::destroy(d);
            _waterObjList.erase(_waterObjList.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        // Once all is washed the remaining drops just fall. Calling wash no more also keeps the
        // celebration from starting twice.
        if (allWashed()) {
            ++i;
            continue;
        }
        const size_t before = _waterObjList.size();
        wash(d);
        // wash takes a drop that hit something out of the list itself, so an unchanged size means
        // it missed.
        if (_waterObjList.size() == before) ++i;
    }
}

// A drop spends itself on the first foamed bubble within reach. It is a child of the step, so its
// local position is already in step space, while a bubble's has to be converted.
void Repair_Shower::wash(GameObject* drop) {
    const Vec2 at = local2(drop);
    for (size_t k = 0; k < showerInfoList.size(); ++k) {
        Shower_Info& area = showerInfoList[k];
        for (size_t j = 0; j < area.bubbleList.size(); ++j) {
            GameObject* b = area.bubbleList[j].get();
            if (!b || b->name() != "end") continue;
            const Vec3 l = transform().inverseTransformPoint(b->transform().position());
            if ((Vec2{l.x, l.y} - at).length() > kWashReach) continue;
            Vec3 e = b->transform().localEulerAngles();
            b->transform().setLocalEulerAngles({e.x, e.y, e.z + kBubbleTurn});
            const int hits = ++_hits[b];
            if (auto* sr = b->getComponent<SpriteRenderer>())
                sr->setAlpha(1 - kAlphaPerHit * static_cast<float>(hits));
            if (hits >= kHitsToWash) {
                // The count is keyed by address, so it must go before the bubble does; a later
                // object at the same address would otherwise inherit it.
                _hits.erase(b);
                area.bubbleList.erase(area.bubbleList.begin() + static_cast<std::ptrdiff_t>(j));
                GameObject::destroy(b);
                // Foaming stopped at all but remainCnt bubbles, so a list down to that size has
                // lost its foam: 10 with a remainCnt of 3 is washed after 7. The flag keeps an
                // area from being counted twice.
                if (!_washed[k] && static_cast<int>(area.bubbleList.size()) <= area.remainCnt) {
                    _washed[k] = true;
                    ++_successCnt;
                }
                if (allWashed()) {
                    stopSound(_sndId);
                    headBack();
                    _isTouchEnable = _isBeginTouch = false;
                    TweenManager::current().kill(MAKE_WATER);
                    celebrateThenEnd(kCelebrateAfter, kEndAfter);
                }
            }
            GameObject::destroy(drop);
            for (size_t i = 0; i < _waterObjList.size(); ++i) {
                if (_waterObjList[i].get() == drop) {
                    _waterObjList.erase(_waterObjList.begin() + static_cast<std::ptrdiff_t>(i));
                    break;
                }
            }
            return;
        }
    }
}

void Repair_Shower::stepUpdate() {
    if (_subStep == 0) removeFallenDrops();
}

void Repair_Shower::removeFallenDrops() {
    for (size_t i = 0; i < _waterObjList.size();) {
        GameObject* d = _waterObjList[i].get();
        if (!d || d->transform().localPosition().y <= 0) {
            if (d) GameObject::destroy(d);
            _waterObjList.erase(_waterObjList.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        ++i;
    }
}

// The bot: in the soap phase the first bubble still to foam; in the shower phase the first
// bubble still on the car.
bool Repair_Shower::botTarget(Vec2& at) const {
    for (const auto& area : showerInfoList) {
        if (_subStep == 0 && !areaTakesFoam(area)) continue;
        for (const auto& h : area.bubbleList) {
            const GameObject* b = h.get();
            // The comparison skips the foamed bubbles in the soap phase and the ones not foamed in
            // the shower phase.
            if (!b || (_subStep == 0) == (b->name() == "end")) continue;
            const Vec3 l = transform().inverseTransformPoint(b->transform().position());
            at = {l.x, l.y};
            return true;
        }
    }
    return false;
}

bool Repair_Shower::autoplayPress(Vec2& design) {
    Vec2 at;
    if (!inputOpen() || _isBeginTouch || !botTarget(at)) return false;
    // Moves the press right to where touchBegan accepts it, even if the bubble lies under or
    // behind the head.
    if (_subStep == 1) at.x = std::max(at.x, headPosition().x + kAimRight);
    design = designPoint(gameObject(), at);
    return true;
}

bool Repair_Shower::autoplayHold(Vec2& design) {
    Vec2 at;
    if (!_isBeginTouch || !_isTouchEnable || !botTarget(at)) return false;
    const Vec2 now = touchPos();
    if (_subStep == 0) {
        const Vec2 d = at - now;
        const float len = d.length();
        const float step = kBotRubSpeed * Time::unscaledDeltaTime();
        // At 60 frames a second a step is about 8.3 units. Within one step the bot lands on the
        // bubble exactly, which also avoids dividing by a length of 0.
        design = designPoint(gameObject(), len <= step ? at : now + d * (step / len));
        return true;
    }
    at.x = std::max(at.x, headPosition().x + kAimRight);
    design = designPoint(gameObject(), at);
    return true;
}

}  // namespace lw::app
