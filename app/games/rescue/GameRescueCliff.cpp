/*
 * Runs the cliff rescue as a chain of steps. awake() hooks make, start, update and touch handlers
 * to the steps; make handlers look up the step's objects and start handlers begin its sounds or
 * its fly-in. In the rope step taps shorten a progress bar, and followRope() turns the bar's
 * percentage into the hinge anchor that Pipsa hangs from. In the flight step the held finger
 * steers a rigidbody, and _subStep switches from seeking Pipsa (0) to seeking the drop point (1).
 * _isMoveEable gates steering, and _skeenSkeleton changes to the carrying helicopter halfway, so
 * later code must read it afresh.
 */
#include "app/games/rescue/GameRescueCliff.h"

#include <cmath>

#include "app/audio/SoundManager.h"
#include "app/core/Util.h"
#include "app/host/GameScene.h"
#include "app/widgets/BlingBling.h"
#include "app/widgets/MyProgress.h"
#include "app/widgets/TouchHint.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Joint2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/Tweens.h"

namespace lw::app {

LW_REGISTER_COMPONENT(GameRescueCliff);

namespace {
constexpr int kFlyInStep = 1;
constexpr int kRopeStep = 3;
constexpr int kFlightStep = 5;
constexpr float kFlyInX = 228;
constexpr float kMessageDelay = 0.5f;
constexpr float kScareAfter = 4;
constexpr float kCryMin = 4;
constexpr float kCryMax = 6;
constexpr float kRopeSoundTail = 1;
// Together with kRopeLast this fixes the finish at 0.2 * 25 = 5 steps left. hitPipsa() counts down
// from kHitsToRescue + 4, so the last tap lands exactly on 5; change one of these numbers and the
// others must follow.
constexpr float kRopeSteps = 25;
constexpr float kRopeLast = 0.2f;
constexpr float kRopeSlide = 0.2f;
constexpr float kPercent = 0.01f;
constexpr float kNextAfterDrop = 3;
constexpr float kDropSeconds = 0.5f;
constexpr float kArrowJump = 10;
constexpr float kArrowJumpSeconds = 0.5f;
// A turn of 180 degrees about the vertical axis mirrors the picture; at 0 the helicopter faces
// left.
constexpr float kFacingRight = 180;
constexpr Vec2 kHitBling{80, 80};
constexpr int kCard2 = 2;
constexpr int kCard4 = 4;
constexpr const char* kBgmSilly = "Sound/Bgm/bgm_silly";
// The bot's finger sits this far from the helicopter so it flies at full speed.
constexpr float kBotLead = 60;
constexpr const char* kShadow = "shadow";
constexpr const char* kHint = "hint";
// Pipsa's hop from the rope onto the cliff top, once she is pulled up.
constexpr float kLandAfter = 0.3f;
constexpr float kLandSeconds = 0.9f;
constexpr float kLandHeight = 120;
// Skeen rises from Pipsa's body to hover over her as the cable hooks her.
constexpr float kHookSeconds = 0.35f;

// Accepts null, so callers can pass the result of a component lookup unchecked.
void replay(SkeletonAnimation* s, int track, const char* name, bool loop) {
    if (s) s->playFromSetupPose(track, name, loop);
}

// Zero counts as positive. That does no harm in moveSkeen(), where the sign of a zero distance is
// multiplied by a zero ratio.
float sign(float v) {
    return v < 0 ? -1.0f : 1.0f;
}
}  // namespace

// Heights are written as distances down from the top edge, because y grows upwards here: h - 284
// is a point 284 units below the top.
RescueGame::Cast GameRescueCliff::cast() const {
    const float h = _designSize.y;
    return {Rescue_Type::Tarvo, Rescue_Type::Skeen, {437, h - 348.5f},
            {771.5f, h - 284},  Rescue_Type::Tarvo, Rescue_Type::Skeen};
}

void GameRescueCliff::startGame() {
    Log::debug("startGame");
    initGame();
}

// An id of -1 means that no sound is held. moveSkeen() and hitPipsa() start their sounds on seeing
// -1, so a stale id would keep them silent.
void GameRescueCliff::resetGame() {
    _isMoveEable = false;
    _sndId = -1;
    _ropeSndId = -1;
    _pipsaSndId = -1;
    _pullSndId = -1;
    _isHooking = false;
}

// Looks a name up among the step's children. A missing object is logged and gives an empty handle,
// so users of the stored handles test get() first.
Handle<GameObject> GameRescueCliff::find(const char* name) const {
    GameObject* o = stepChild(name);
    if (!o)
        Log::error(std::string("GameRescueCliff: step ") + std::to_string(_step) + " has no " +
                   name);
    return o ? o->handle() : Handle<GameObject>();
}

// Her rig's origin is under her wheels; a child aims at the middle of the car.
Vec2 GameRescueCliff::pipsaHitPoint() const {
    // The bounds are in the skeleton's own space, so their centre goes to world space and then
    // into the panel's, where touches are measured. With no skeleton, no panel or empty bounds the
    // object's position serves instead.
    GameObject* pipsa = _pipsaSkeleton.get();
    GameObject* p = panel.get();
    auto* s = pipsa ? pipsa->getComponent<SkeletonAnimation>() : nullptr;
    if (!s || !p || s->bounds().empty()) return panelPosition(pipsa);
    const Bounds b = s->bounds();
    Vec2 c = (b.min + b.max) * 0.5f;
    Vec3 w = pipsa->transform().transformPoint({c.x, c.y, 0});
    Vec3 l = p->transform().inverseTransformPoint(w);
    return {l.x, l.y};
}

// All four corners are converted, not just min and max, because a turned or mirrored object can
// swap which corner is lowest or leftmost. The result is the upright box around them.
Rect GameRescueCliff::drawnRect(GameObject* o) const {
    GameObject* p = panel.get();
    auto* s = o ? o->getComponent<SkeletonAnimation>() : nullptr;
    if (!s || !p || s->bounds().empty()) {
        Vec2 at = panelPosition(o);
        return {at.x, at.y, 0, 0};
    }
    const Bounds b = s->bounds();
    Vec2 lo{0, 0}, hi{0, 0};
    bool first = true;
    for (Vec2 c : {b.min, b.max, Vec2{b.min.x, b.max.y}, Vec2{b.max.x, b.min.y}}) {
        Vec3 l = p->transform().inverseTransformPoint(o->transform().transformPoint({c.x, c.y, 0}));
        // The first corner seeds both limits. Starting from {0, 0} would stretch the box to the
        // panel's origin.
        if (first) {
            lo = hi = {l.x, l.y};
            first = false;
        }
        lo = {std::min(lo.x, l.x), std::min(lo.y, l.y)};
        hi = {std::max(hi.x, l.x), std::max(hi.y, l.y)};
    }
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

void GameRescueCliff::awake() {
    RescueGame::awake();
    // Every step after the stickers shows the touch effect where the child taps.
    for (int step : {kFlyInStep, kFirstChangeStep, kSecondChangeStep})
        steps(step).onTouchBegan([this] { tapEffect(); });
    steps(kFlyInStep).onMake([this] { makeFlyIn(); }).onStart([this] { startFlyIn(); });
    steps(kRopeStep)
        .onMake([this] { makeRope(); })
        .onStart([this] { startRope(); })
        .onUpdate([this] { followRope(); })
        .onTouchBegan([this] { touchRope(); })
        .onTouchEnded([this] { endRopeTouch(); })
        .botTouch([this](Vec2& d) { return botRope(d); });
    // Steering runs in the fixed update because it sets a rigidbody's velocity and keepInSky()
    // looks ahead by one fixed step. The bot's press also waits for _isMakeBg; its hold does not.
    steps(kFlightStep)
        .onMake([this] { makeFlight(); })
        .onStart([this] { startFlight(); })
        .onFixedUpdate([this] {
            if (_isMoveEable) moveSkeen();
        })
        .onTouchBegan([this] { touchFlight(); })
        .onTouchEnded([this] { endFlightTouch(); })
        .botPress([this](Vec2& d) { return _isMakeBg && botFlight(d); })
        .botHold([this](Vec2& d) { return botFlight(d); });
}

void GameRescueCliff::makeFlyIn() {
    _leftSkeleton = find("left");
    _rightSkeleton = find("right");
}

void GameRescueCliff::makeRope() {
    _ropeSndId = -1;
    _pullSndId = -1;
    _backSkeleton = find("back_spine");
    _tarvoSkeleton = find("tarvo_spine");
    _pipsaSkeleton = find("pipsa_spine");
    _ropeObj = find("rope");
    // She hangs in the air: no shadow under her wheels until she stands on the ground.
    if (SkeletonAnimation* p = componentOf<SkeletonAnimation>(_pipsaSkeleton))
        p->setSlotAlpha(kShadow, 0);
    // The bar is also the rope's length: it starts at 100 with no slide, so Pipsa begins on the
    // full rope.
    if (auto* bar =
            _ropeObj.get() ? _ropeObj.get()->getComponentInChildren<MyProgress>() : nullptr) {
        bar->setType(MyProgressType::TOP, 0);
        bar->progressTo(100, 0);
    }
    // Tarvo's object name doubles as his state: "2" while he pulls, "1" once the pull has played
    // through. hitPipsa() starts a new pull when the name is not "2". The rename also means that
    // later code must use the stored handle, not the name "tarvo_spine".
    if (SkeletonAnimation* t = componentOf<SkeletonAnimation>(_tarvoSkeleton)) {
        Handle<GameObject> tarvo = _tarvoSkeleton;
        t->addCompleteListener([tarvo](int track, float, float) {
            // The idle loop started below runs on track 0 and reports its own completions here, so
            // other tracks are ignored.
            if (track != 2) return;
            GameObject* o = tarvo.get();
            if (!o) return;
            o->setName("1");
            replay(o->getComponent<SkeletonAnimation>(), 0, "1", true);
        });
    }
}

void GameRescueCliff::makeFlight() {
    _ropeSndId = -1;
    _isPowerSndEnabled = true;
    _arrowObj = find("arrow");
    _ropeObj = find("rope");
    _tarvoSkeleton = find("tarvo_spine");
    _pipsaSkeleton = find("pipsa_spine");
    _skeenSkeleton = find("skeen_spine");
    if (SkeletonAnimation* p = componentOf<SkeletonAnimation>(_pipsaSkeleton))
        p->setSlotAlpha(kShadow, 0);
}

void GameRescueCliff::startRope() {
    SoundManager::getInstance()->playBackground(kBgmSilly);
    _narrSndId = playSound("narr_3");
    // The scare comes after 4 seconds and the first cry another 4 to 6 seconds later, so 8 to 10
    // seconds into the step. From then on cryPipsa() keeps itself going.
    tween::sequence()
        ->appendInterval(kScareAfter)
        ->appendCallback([this] { _pipsaSndId = playSound("snd_pipsa_scare"); })
        ->appendInterval(Random::range(kCryMin, kCryMax))
        ->appendCallback([this] { cryPipsa(); })
        ->setId(PIPSA_SND)
        ->setTarget(gameObject());
}

void GameRescueCliff::startFlight() {
    SoundManager::getInstance()->playBackground(kBgmSilly);
    _narrSndId = playSound("narr_5");
}

void GameRescueCliff::startFlyIn() {
    arrive({kFlyInX,
            "snd_skeen_move",
            "snd_pipsa_scare",
            {"snd_skeen_msg", "snd_tarvo_msg"},
            kMessageDelay},
           _leftSkeleton, _rightSkeleton);
}

// Each cry schedules the next after a fresh random pause. The chain has its own id, separate from
// PIPSA_SND, so ending it takes a kill of both ids, as rescued() does.
void GameRescueCliff::cryPipsa() {
    playSound("snd_pipsa_cry");
    tween::sequence()
        ->appendInterval(Random::range(kCryMin, kCryMax))
        ->appendCallback([this] { cryPipsa(); })
        ->setId(PIPSA_CRY_LOOP)
        ->setTarget(gameObject());
}

void GameRescueCliff::followRope() {
    GameObject* tarvo = _tarvoSkeleton.get();
    SkeletonAnimation* t = componentOf<SkeletonAnimation>(_tarvoSkeleton);
    if (tarvo && t) {
        // The child object "bone" is moved along with the skeleton's "body" bone. This goes on
        // even while _isUpdateEnable is false; the rope part below waits for it.
        if (GameObject* bone = tarvo->find("bone")) {
            Vec2 b = t->bonePosition("body");
            bone->transform().setLocalPosition({b.x, b.y, 0});
        }
    }
    if (!_isUpdateEnable) return;
    GameObject* pipsa = _pipsaSkeleton.get();
    auto* hinge = pipsa ? pipsa->getComponent<HingeJoint2D>() : nullptr;
    auto* bar = _ropeObj.get() ? _ropeObj.get()->getComponentInChildren<MyProgress>() : nullptr;
    // The anchor hangs below the rope top by the bar's share of kRopeLength: 100 % gives -3.69, 50
    // % gives -1.845. As the bar slides down, the physics draws Pipsa up with it.
    if (hinge && bar)
        hinge->setConnectedAnchor({0, bar->getPercentage() * -kRopeLength * kPercent});
}

Vec2 GameRescueCliff::tapEffect() {
    Vec2 p = Util::getInstance()->getTouchPos(panel.get());
    if (GameScene* host = gameScene()) host->showEffect(p);
    return p;
}

// The tap effect shows for a miss too, but a pull needs a tap within kHitRadius of the middle of
// her picture.
void GameRescueCliff::touchRope() {
    Vec2 p = tapEffect();
    if (_pipsaSkeleton.get() && (pipsaHitPoint() - p).length() <= kHitRadius) hitPipsa(p);
}

void GameRescueCliff::endRopeTouch() {
    _isBeginTouch = false;
}

void GameRescueCliff::touchFlight() {
    tapEffect();
    // Quick repeated presses give the power line at most once every kPowerSoundGap seconds.
    if (_isPowerSndEnabled) {
        playSound("snd_skeen_power");
        _isPowerSndEnabled = false;
        tween::delayedCall(kPowerSoundGap, [this] {
            _isPowerSndEnabled = true;
        })->setTarget(gameObject());
    }
    // A press during the hooking is remembered but does not steer yet; hookPipsa() reads
    // _isBeginTouch when the swap is done.
    _isBeginTouch = true;
    _isMoveEable = !_isHooking;
}

void GameRescueCliff::hideHint() {
    GameObject* h = stepChild(kHint);
    if (auto* hint = h ? h->getComponent<TouchHint>() : nullptr) hint->hide();
}

// Expects Pipsa to exist, which touchRope() has checked. Each call is one pull: it swings her,
// keeps the rope sound alive, shortens the rope and, on the last one, ends the step.
void GameRescueCliff::hitPipsa(Vec2 p) {
    hideHint();
    GameObject* pipsa = _pipsaSkeleton.get();
    if (auto* rb = pipsa->getComponent<Rigidbody2D>()) {
        const float px = pipsaHitPoint().x;
        // The push goes away from the finger: a tap left of her middle sends her to the right.
        rb->addForce({p.x < px ? kHitImpulse : -kHitImpulse, 0}, ForceMode2D::Impulse);
    }
    BlingBling::spark(panel.get(), p, kHitBling);
    if (_ropeSndId == -1) _ropeSndId = playSound("snd_rope_up");
    if (_ropeSndId != -1) {
        // Each tap cancels the pending stop and sets a new one, so the rope sound lasts until one
        // second after the latest tap.
        TweenManager::current().kill(ROPE_SOUND_STOP);
        tween::sequence()
            ->appendInterval(kRopeSoundTail)
            ->appendCallback([this] {
                SoundManager::getInstance()->stopEffect(_ropeSndId);
                _ropeSndId = -1;
            })
            ->setId(ROPE_SOUND_STOP)
            ->setTarget(gameObject());
    }
    GameObject* tarvo = _tarvoSkeleton.get();
    if (tarvo && tarvo->name() != "2") {
        // Pulls come faster than the line lasts: one voice at a time.
        if (!SoundManager::getInstance()->isEffectPlaying(_pullSndId))
            _pullSndId = playSound("snd_tarvo_pull");
        replay(tarvo->getComponent<SkeletonAnimation>(), 2, "2", true);
        tarvo->setName("2");
    }
    // The share of rope left, worked out before the count goes up. With _successCnt at 0 the first
    // tap gives 24 / 25 = 0.96 and the bar slides to 96; the nineteenth gives 6 / 25 = 0.24; the
    // twentieth gives 5 / 25 = 0.2, which is not above kRopeLast, so she is rescued.
    const float r = static_cast<float>(kHitsToRescue + 4 - _successCnt) / kRopeSteps;
    ++_successCnt;
    auto* bar = _ropeObj.get() ? _ropeObj.get()->getComponentInChildren<MyProgress>() : nullptr;
    if (r > kRopeLast) {
        if (bar) {
            // Stops a slide still under way, since taps can come faster than the 0.2 seconds it
            // takes.
            bar->stopProgress();
            bar->progressTo(r * 100, kRopeSlide);
        }
        _isBeginTouch = true;
        return;
    }
    rescued();
}

// Silences the step and closes it to touches first, so no further tap can count as a pull while
// Pipsa hops to the grass and the card is shown.
void GameRescueCliff::rescued() {
    auto& tm = TweenManager::current();
    tm.kill(PIPSA_SND);
    tm.kill(PIPSA_CRY_LOOP);
    SoundManager* sm = SoundManager::getInstance();
    sm->stopEffect(_pipsaSndId);
    _isBeginTouch = false;
    _isTouchEnable = false;
    if (_ropeSndId != -1) sm->stopEffect(_ropeSndId);
    _ropeSndId = -1;
    if (SkeletonAnimation* t = componentOf<SkeletonAnimation>(_tarvoSkeleton))
        replay(t, 10, "1", true);
    BlingBling::celebrate(panel.get());
    sm->stopEffect(_narrSndId);
    // The hop starts after 0.3 seconds and takes 0.9, so she stands on the cliff top about 1.2
    // seconds after the last tap.
    tween::delayedCall(kLandAfter, [this] { landPipsa(); })->setTarget(gameObject());
    cardThenNextStep(kCard2);
}

void GameRescueCliff::landPipsa() {
    GameObject* pipsa = _pipsaSkeleton.get();
    if (!pipsa) return;
    // The hinge and the dynamic body would fight the tweens below, so she is let off the rope and
    // made kinematic, with her swing stopped, before they start.
    if (auto* hinge = pipsa->getComponent<HingeJoint2D>()) hinge->setEnabled(false);
    if (auto* rb = pipsa->getComponent<Rigidbody2D>()) {
        rb->setBodyType(RigidbodyType2D::Kinematic);
        rb->setVelocity({0, 0});
        rb->setAngularVelocity(0);
    }
    // Glad at once; her shadow waits until her wheels are on the grass.
    if (auto* s = pipsa->getComponent<SkeletonAnimation>()) {
        s->clearTracks();
        s->setAnimation(0, "2", true);
    }
    Vec3 target{kSafeSpot.x, kSafeSpot.y, 0};
    // kSafeSpot is in the panel's space while the tween works in the parent's, so the point is
    // converted unless the panel is the parent itself.
    if (GameObject* parent = pipsa->parent(); parent && parent != panel.get()) {
        Vec3 w = panel.get()->transform().transformPoint(target);
        target = parent->transform().inverseTransformPoint(w);
    }
    // She is upright after half the hop, well before her wheels touch down.
    tween::rotateLocal(pipsa, {0, 0, 0}, kLandSeconds * 0.5f);
    tween::jumpLocal(pipsa, target, kLandHeight, 1, kLandSeconds)->onComplete([this] {
        SkeletonAnimation* s = componentOf<SkeletonAnimation>(_pipsaSkeleton);
        // Playing from the setup pose, unlike the plain setAnimation above, also brings back the
        // shadow that makeRope() hid.
        if (s) s->playFromSetupPose(0, "2", true);
        playSound("snd_pipsa_thanks");
    });
}

void GameRescueCliff::endFlightTouch() {
    // Lifting the finger after drop() does nothing, because drop() has already cleared the flag
    // and stopped the sound.
    if (!_isBeginTouch) return;
    _isBeginTouch = false;
    SoundManager::getInstance()->stopEffect(_sndId);
    _sndId = -1;
    _isMoveEable = false;
    GameObject* heli = _skeenSkeleton.get();
    if (!heli) return;
    if (auto* j = heli->getComponent<TargetJoint2D>()) j->setEnabled(false);
    if (auto* rb = heli->getComponent<Rigidbody2D>()) {
        rb->setVelocity({0, 0});
        rb->setAngularVelocity(0);
    }
}

// Runs on each fixed step while steering is on. It aims the velocity at the finger, turns the
// helicopter to face it, then tests for the pick-up or the drop; both of those zero the velocity
// set here, so they must come after it.
void GameRescueCliff::moveSkeen() {
    GameObject* heli = _skeenSkeleton.get();
    auto* rb = heli ? heli->getComponent<Rigidbody2D>() : nullptr;
    if (!rb) return;
    // The looping engine sound starts once and holds its id until the finger lifts or Pipsa is
    // dropped.
    if (_sndId == -1) _sndId = playSound("snd_skeen_move", true);
    _touchPos = Util::getInstance()->getTouchPos(panel.get());
    const Vec2 at = panelPosition(heli);
    const float dx = _touchPos.x - at.x;
    const float dy = _touchPos.y - at.y;
    // Close to the finger the helicopter stops, otherwise it would shoot past and jitter back.
    // This also keeps the divisor below away from zero.
    if (std::fabs(dx) <= kDeadZone && std::fabs(dy) <= kDeadZone) {
        rb->setVelocity({0, 0});
        rb->setAngularVelocity(0);
        return;
    }
    // The longer axis gets full speed and the other its share: dx 200 and dy -50 give {1, -0.25},
    // a velocity of {300, -75}. A diagonal is therefore faster overall than a straight line.
    Vec2 dir = std::fabs(dx) > std::fabs(dy) ? Vec2{sign(dx), std::fabs(dy / dx) * sign(dy)}
                                             : Vec2{std::fabs(dx / dy) * sign(dx), sign(dy)};
    rb->setVelocity(keepInSky(heli, dir * kFlySpeed));
    // Within 3 units either side the old facing stays, so flying straight up or down does not make
    // the picture flip back and forth.
    if (at.x > _touchPos.x + kFacingHysteresis) {
        heli->transform().setLocalEulerAngles({0, 0, 0});
    } else if (_touchPos.x > at.x + kFacingHysteresis) {
        heli->transform().setLocalEulerAngles({0, kFacingRight, 0});
    }
    if (_subStep == 0) {
        // The child flies Skeen to Pipsa herself: the pick-up counts on her body.
        GameObject* q = stepChild("skeen_spine_2");
        const Rect body = drawnRect(_pipsaSkeleton.get());
        // Either being inside her drawn box or within 50 units of its middle counts, which still
        // works when her bounds are empty and the box has no size.
        const bool onHer = body.contains(at) || (pipsaHitPoint() - at).length() <= kPickUpRadius;
        if (q && _pipsaSkeleton.get() && onHer) pickUp(q);
    } else if ((kDropPoint - at).length() <= kDropRadius) {
        drop();
    }
}

Vec2 GameRescueCliff::keepInSky(GameObject* heli, Vec2 v) const {
    const Rect r = drawnRect(heli);
    const float dt = Time::fixedDeltaTime();
    const Vec2 step = v * dt;
    // Turning round mirrors the picture about the helicopter's x: keep room for either side.
    const float x = panelPosition(heli).x;
    // The wider side counts for both directions. If the picture reaches 100 left and 60 right of
    // x, half is 100; at x = 103 a step of 6 to the left would reach -3, so the sideways speed
    // becomes 0.
    const float half = std::max(x - r.x, r.xMax() - x);
    if ((step.x < 0 && x - half + step.x < 0) || (step.x > 0 && x + half + step.x > _designSize.x))
        v.x = 0;
    // Each axis is stopped on its own, so the helicopter can still slide along an edge. Movement
    // back inside is not blocked, even if the picture is already over the edge.
    if ((step.y < 0 && r.y + step.y < 0) || (step.y > 0 && r.yMax() + step.y > kSkyTop)) v.y = 0;
    return v;
}

void GameRescueCliff::pickUp(GameObject* q) {
    // Steering is off until hookPipsa() turns it on again, so moveSkeen() cannot fight the rise or
    // test for the drop too early.
    _isMoveEable = false;
    GameObject* heli = _skeenSkeleton.get();
    if (auto* rb = heli ? heli->getComponent<Rigidbody2D>() : nullptr) {
        rb->setVelocity({0, 0});
        rb->setAngularVelocity(0);
    }
    playSound("snd_tarvo_great");
    if (SkeletonAnimation* t = componentOf<SkeletonAnimation>(_tarvoSkeleton)) {
        replay(t, 2, "2", true);
        t->addCompleteListener([this](int track, float, float) {
            // The handle is read when the animation completes, so after the swap this measures the
            // carrying helicopter. Tarvo changes to "3" once it is left of x = 500.
            GameObject* h = _skeenSkeleton.get();
            if (track != 2 || !h || panelPosition(h).x >= 500) return;
            replay(componentOf<SkeletonAnimation>(_tarvoSkeleton), 0, "3", true);
        });
    }
    _subStep = 1;
    _isHooking = true;
    if (!heli) {
        hookPipsa(q);
        return;
    }
    // Skeen rises over her to where the cable reaches her ring, then carries her.
    q->transform().setLocalEulerAngles(heli->transform().localEulerAngles());
    Vec3 over = q->transform().position();
    if (GameObject* parent = heli->parent()) over = parent->transform().inverseTransformPoint(over);
    tween::moveLocal(heli, over, kHookSeconds)
        ->onComplete([this, hq = q->handle()] {
            if (GameObject* target = hq.get()) hookPipsa(target);
        })
        ->setTarget(heli);
}

// From here the object q is the helicopter: steering, the bot and the drop all reach it through
// _skeenSkeleton.
void GameRescueCliff::hookPipsa(GameObject* q) {
    _isHooking = false;
    if (GameObject* r = _ropeObj.get()) r->setActive(false);
    if (GameObject* p = _pipsaSkeleton.get()) p->setActive(false);
    if (GameObject* h = _skeenSkeleton.get()) h->setActive(false);
    _skeenSkeleton = q->handle();
    if (auto* s = q->getComponent<SkeletonAnimation>()) s->setEnabled(true);
    if (auto* c = q->getComponent<Collider2D>()) c->setTrigger(false);
    // Steering goes on without lifting the finger.
    _isMoveEable = _isBeginTouch;
    if (GameObject* a = _arrowObj.get()) {
        a->setActive(true);
        // A jump to its own position, looped without end, makes the arrow bob in place until
        // drop() destroys it.
        tween::jumpLocal(a, a->transform().localPosition(), kArrowJump, 1, kArrowJumpSeconds)
            ->setLoops(-1);
    }
    BlingBling::spark(panel.get(), panelPosition(q), kHitBling);
}

void GameRescueCliff::drop() {
    if (GameObject* a = _arrowObj.get()) GameObject::destroy(a);
    GameObject* heli = _skeenSkeleton.get();
    if (auto* rb = heli->getComponent<Rigidbody2D>()) {
        rb->setVelocity({0, 0});
        rb->setAngularVelocity(0);
    }
    // Clearing _isMoveEable keeps moveSkeen() from calling drop() again on the next fixed step,
    // and clearing _isTouchEnable refuses new presses.
    _isBeginTouch = _isTouchEnable = _isMoveEable = false;
    SoundManager::getInstance()->stopEffect(_sndId);
    _sndId = -1;
    Vec3 target{kDropPoint.x, kDropPoint.y, 0};
    if (GameObject* parent = heli->parent(); parent && parent != panel.get()) {
        Vec3 w = panel.get()->transform().transformPoint(target);
        target = parent->transform().inverseTransformPoint(w);
    }
    tween::sequence()
        ->append(tween::moveLocal(heli, target, kDropSeconds))
        ->appendCallback([this] {
            playSound("snd_skeen_drop");
            SkeletonAnimation* s = componentOf<SkeletonAnimation>(_skeenSkeleton);
            if (!s) return;
            replay(s, 2, "2", false);
            s->addCompleteListener([this](int track, float, float) {
                // The loop "3" started below completes on track 0 and calls this listener too;
                // without the test each round would show the card and celebrate again.
                if (track != 2) return;
                playSound("snd_pipsa_thanks");
                replay(componentOf<SkeletonAnimation>(_skeenSkeleton), 0, "3", true);
                if (GameScene* host = gameScene()) host->showGetItemPopup(kCard4, -1);
                BlingBling::celebrate(panel.get());
                SoundManager::getInstance()->stopEffect(_narrSndId);
                tween::delayedCall(kNextAfterDrop, [this] {
                    callBackWithType(NEXT_STEP);
                })->setTarget(gameObject());
            });
        })
        ->setTarget(heli);
}

// The bot: taps Pipsa in the rope step and flies Skeen to the pick-up and the drop point.
bool GameRescueCliff::botRope(Vec2& design) {
    if (!_isUpdateEnable || !_isTouchEnable || !_pipsaSkeleton.get()) return false;
    design = designOf(pipsaHitPoint());
    return true;
}

bool GameRescueCliff::botFlight(Vec2& design) {
    GameObject* heli = _skeenSkeleton.get();
    if (!_isUpdateEnable || !_isTouchEnable || !heli) return false;
    Vec2 goal = kDropPoint;
    if (_subStep == 0) {
        // With Pipsa missing or hidden there is nothing to aim at, so the hold goes on and design
        // is left as it was.
        if (!_pipsaSkeleton.get() || !_pipsaSkeleton.get()->activeInHierarchy()) return true;
        goal = pipsaHitPoint();
    }
    const Vec2 at = panelPosition(heli);
    Vec2 d = goal - at;
    const float len = d.length();
    // The finger leads by 60 units towards the goal: a goal {240, 320} away is 400 off, so the
    // finger sits {36, 48} away and moveSkeen() flies at {225, 300}. Nearer than 60 the finger
    // rests on the goal itself.
    Vec2 finger = len > kBotLead ? at + d * (kBotLead / len) : goal;
    design = designOf(finger);
    return true;
}

}  // namespace lw::app
