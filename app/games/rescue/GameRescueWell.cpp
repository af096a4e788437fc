/*
 * Plays the well rescue as a chain of steps: awake registers make, start, touch and bot handlers
 * for three of them, and RescueGame runs these and moves on at NEXT_STEP. In the descent, physics
 * drops the tube, descent scrolls the background so that Corra keeps her height on screen, and
 * taps clear the rows of rocks; at the bottom the same touches drag Cranby instead. In the pulley
 * step, holding Tarvo runs a progress bar and a lift tween side by side until pulled ends the
 * step. _isBeginTouch marks an accepted press in both, and _corraSkeleton points to a different
 * object in each.
 */
#include "app/games/rescue/GameRescueWell.h"

#include <algorithm>
#include <cmath>

#include "app/audio/SoundManager.h"
#include "app/games/rescue/Well_Tube_Collider.h"
#include "app/widgets/BlingBling.h"
#include "app/widgets/GamePause.h"
#include "app/widgets/MyProgress.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/Tweens.h"

namespace lw::app {

LW_REGISTER_COMPONENT(GameRescueWell);

namespace {
constexpr float kDriveInX = 230;
constexpr float kMessageDelay = 1.5f;
constexpr float kKillSoundGap = 0.1f;
constexpr float kEndStoneDelay = 0.6f;
constexpr float kCranbyCallGap = 3;
constexpr float kTarvoCallGap = 1;
constexpr float kCrumbleJitter = 30;
constexpr float kTurnBack = 0.3f;
constexpr float kArrowJump = 10;
constexpr float kArrowJumpSeconds = 0.5f;
// A wander ends this far from the middle of the design, so its two turning points differ from leg
// to leg.
constexpr float kWanderMin = 300;
constexpr float kWanderMax = 450;
constexpr float kSpeedMin = 100;
constexpr float kSpeedMax = 200;
constexpr float kFallSpeed = 400;
constexpr float kPulse = 120;
constexpr float kPulseHalf = 0.2f;
// Cranby's normal scale while he is on the cave floor or being dragged. The pulse swings between
// this and kPulse, and hookCranby sets 1 once he is under the tube.
constexpr float kShown = 100;
constexpr float kHookFrom = 3;
constexpr float kHookAt = 1;
// Where Cranby rides on the pod's deck, beside the rope, in the tube's units.
constexpr float kHookX = 0.6f;
constexpr float kHookSeconds = 0.8f;
constexpr float kPulleyTurn = 3;
constexpr float kPulledNext = 2;
constexpr float kFacingLeft = 0;
constexpr float kFacingRight = 180;
constexpr int kCard2 = 2;
constexpr int kCard4 = 4;
constexpr Vec2 kTapBling{80, 80};
constexpr const char* kBgmSilly = "Sound/Bgm/bgm_silly";
constexpr const char* kJump = "Sound/snd_jump";
constexpr const char* kClick = "Sound/snd_click";
// Tracks of Corra in the pod and of Tarvo at the winch.
constexpr int kIdleTrack = 0;
// The jump has a track of its own, so the complete listener can tell its end from a pass of the
// idle loop.
constexpr int kJumpTrack = 2;
constexpr int kHappyTrack = 3;
// The bot drags Cranby at a child's pace and lets go over the pod, a little above and beside it.
constexpr float kBotDragSpeed = 500;
// About 81 units from the pod's centre, well inside kOverPodReach (180), so letting go here counts
// as over the pod.
constexpr Vec2 kBotOverPod{70, 40};
// The ring on the pod's roof where the pulley's wire holds it, from the pod's centre.
constexpr Vec2 kPodRing{-50, 132};

void replay(SkeletonAnimation* s, int track, const char* name, bool loop) {
    if (s) s->playFromSetupPose(track, name, loop);
}

Rigidbody2D* bodyOf(GameObject* o) {
    return o ? o->getComponent<Rigidbody2D>() : nullptr;
}

void stop(Rigidbody2D* rb) {
    if (!rb) return;
    rb->setVelocity({0, 0});
    rb->setAngularVelocity(0);
}

void setLocalY(GameObject* o, float y) {
    Vec3 p = o->transform().localPosition();
    o->transform().setLocalPosition({p.x, y, p.z});
}

// Flips both pictures of both wires. They alternate only if each pair starts with one picture
// shown and the other hidden; missing objects are skipped.
void toggleRenderers(GameObject* wire) {
    for (const char* n : {"1", "2"}) {
        GameObject* c = wire ? wire->find(n) : nullptr;
        if (!c) continue;
        for (const char* k : {"1", "2"}) {
            GameObject* pic = c->find(k);
            auto* r = pic ? pic->getComponent<SpriteRenderer>() : nullptr;
            if (r) r->setEnabled(!r->enabled());
        }
    }
}
}  // namespace

// Both places are given from the top of the design, hence h minus the offset. The last two types
// are those of the first and the second transformation.
RescueGame::Cast GameRescueWell::cast() const {
    const float h = _designSize.y;
    return {Rescue_Type::Tarvo, Rescue_Type::Corra, {437, h - 348.5f},
            {818, h - 348},     Rescue_Type::Corra, Rescue_Type::Tarvo};
}

// The base awake registers the sticker and transformation steps, and this adds the three that
// belong to the well.
void GameRescueWell::awake() {
    _temp_path = folder();
    RescueGame::awake();
    steps(kDriveInStep)
        .onMake([this] {
            _leftSkeleton = needRig("left_spine");
            _rightSkeleton = need("right_spine");
        })
        .onStart([this] {
            arrive({kDriveInX,
                    "snd_car_move2",
                    "snd_cranby_msg",
                    {"snd_corra_msg", "snd_tarvo_msg"},
                    kMessageDelay},
                   _leftSkeleton, _rightSkeleton);
        });
    steps(kDescentStep)
        .onMake([this] { makeDescent(); })
        .onStart([this] { startDescent(); })
        .onFixedUpdate([this] {
            // _isFixedUpdateEnabled opens in startDescent and closes in bottomReached, so the
            // background scrolls only between these two.
            if (!isGamePaused() && _isFixedUpdateEnabled) descent();
        })
        .onTouchBegan([this] { touchDescent(); })
        .onTouchMoved([this] { moveCranbyTouch(); })
        .onTouchEnded([this] { releaseCranby(); })
        .botTouch([this](Vec2& d) { return botDescentTouch(d); })
        .botPress([this](Vec2& d) { return botCranbyPress(d); })
        .botHold([this](Vec2& d) { return botCranbyHold(d); });
    // The bot's hold reports _isBeginTouch and leaves the point unchanged, so it keeps pressing
    // the same spot until pulled clears the flag.
    steps(kPulleyStep)
        .onMake([this] { makePulley(); })
        .onStart([this] { startPulley(); })
        .onTouchBegan([this] { pressTarvo(); })
        .onTouchMoved([this] { holdTarvo(); })
        .onTouchEnded([this] { releaseTarvo(); })
        .botPress([this](Vec2& d) { return botPulleyPress(d); })
        .botHold([this](Vec2&) { return _isBeginTouch; });
}

// Called from initGame before the steps are built. The rock handles belong to the old step
// objects, so they are dropped here; -1 stands for no running rope sound.
void GameRescueWell::resetGame() {
    _pressTime = 0;
    _isCorraAnimation = false;
    _isFixedUpdateEnabled = false;
    tubeTouchEnabled = false;
    _leftStoneList.clear();
    _rightStoneList.clear();
    _upSndId = -1;
}

SkeletonAnimation* GameRescueWell::rig(const Handle<GameObject>& h) const {
    return componentOf<SkeletonAnimation>(h);
}

void GameRescueWell::stepUpdate() {
    // The wire follows Tarvo from the moment the step is made, the fade-in too.
    if (_isMakeBg && _step == kPulleyStep) followRope();
    RescueGame::stepUpdate();
}

// ---- Step 3: the descent --------------------------------------------------------------------

GameObject* GameRescueWell::tube() const {
    // Walks corra_spine/bone/tube from the current Corra, so it gives the tube only while
    // _corraSkeleton holds the descent's Corra. makePulley points that handle elsewhere.
    GameObject* c = _corraSkeleton.get();
    GameObject* b = c ? c->find("bone") : nullptr;
    return b ? b->find("tube") : nullptr;
}

// Finds the parts of the shaft, picks the rocks and hooks up the listeners. Whatever is absent
// goes to stepMissing, so the step is passed over rather than started half built.
void GameRescueWell::makeDescent() {
    _cranbySndEnabled = _isStoneKillSndEnabled = true;
    _bgObj = need("Bg");
    GameObject* bg = _bgObj.get();
    GameObject* corra = bg ? bg->find("corra_spine") : nullptr;
    _corraSkeleton = corra ? corra->handle() : Handle<GameObject>();
    // A rig without loaded skeleton data counts as missing too, because descent reads bone
    // positions from it every physics step.
    if (!corra || !rig(_corraSkeleton) || !rig(_corraSkeleton)->state().data())
        stepMissing("Bg/corra_spine");
    GameObject* t = tube();
    auto* collider = t ? t->getComponent<Well_Tube_Collider>() : nullptr;
    if (collider) {
        // The collider gets a handle to this game rather than a raw pointer.
        collider->gameWell = Handle<Component>(this);
    } else {
        stepMissing("the tube under corra_spine/bone");
    }
    _subSuccessCnt = 0;
    _leftStoneList.clear();
    _rightStoneList.clear();
    GameObject* stone = bg ? bg->find("Stone") : nullptr;
    for (int row = 1; row <= kRows; ++row) {
        GameObject* r = stone ? stone->find(std::to_string(row)) : nullptr;
        for (auto [wall, list] :
             {std::pair{"Left", &_leftStoneList}, {"Right", &_rightStoneList}}) {
            GameObject* side = r ? r->find(wall) : nullptr;
            // The upper bound is left out, as the index in crumble also relies on, so each wall of
            // each row shows one of the rocks 1 to 3.
            GameObject* rock = side ? side->find(std::to_string(Random::range(1, 4))) : nullptr;
            // Skipping a rock shifts the later rows of that list, so the index would no longer
            // match _successCnt. stepMissing has marked the step broken by then, and it is not
            // played.
            if (!rock) {
                stepMissing("Stone/" + std::to_string(row) + "/" + wall);
                continue;
            }
            rock->setActive(true);
            list->push_back(rock->handle());
        }
    }
    GameObject* bottom = bg ? bg->find("Bottom") : nullptr;
    GameObject* cranby = bottom ? bottom->find("cranby_spine") : nullptr;
    _cranbySkeleton = cranby ? cranby->handle() : Handle<GameObject>();
    if (!cranby) stepMissing("Bg/Bottom/cranby_spine");
    // Taps on the rocks count only while this is true, so none count before the pod has come to
    // rest on a row.
    tubeTouchEnabled = false;
    if (SkeletonAnimation* s = rig(_corraSkeleton)) {
        s->addCompleteListener([this](int track, float, float) {
            // The listener hears every track. Without this test the idle loop's own completions
            // would restart the idle and clear the jump flag in the middle of a jump.
            if (track != kJumpTrack) return;
            _isCorraAnimation = false;
            replay(rig(_corraSkeleton), kIdleTrack, "1", true);
        });
    }
}

void GameRescueWell::startDescent() {
    SoundManager::getInstance()->playBackground(kBgmSilly);
    playSound("narr_3_1");
    // The tube gets its gravity only now, so it does not fall while the step is being made or
    // faded in.
    if (Rigidbody2D* rb = bodyOf(tube())) rb->setGravityScale(kTubeGravity);
    _isFixedUpdateEnabled = true;
}

// Runs once per physics step. It copies the skeleton's bone onto the object that carries the tube,
// then moves the background up by as much as Corra has dropped.
void GameRescueWell::descent() {
    GameObject* corra = _corraSkeleton.get();
    GameObject* bg = _bgObj.get();
    SkeletonAnimation* s = rig(_corraSkeleton);
    if (!corra || !bg || !s) return;
    // The tube hangs under this object, so it follows the animated bone only because position,
    // scale and rotation are copied here each time.
    if (GameObject* bone = corra->find("bone")) {
        const Vec2 at = s->bonePosition("bone");
        const Vec2 scale = s->boneScale("bone");
        bone->transform().setLocalPosition({at.x, at.y, 0});
        bone->transform().setLocalScale({scale.x, scale.y, 1});
        bone->transform().setLocalEulerAngles({0, 0, s->boneRotation("bone")});
    }
    // Corra is a child of Bg, so her height on screen is the sum of both. At a local y of -624
    // this gives 376 + 624 = 1000, and 1000 - 624 is 376 again.
    float v = kCorraOnScreen - corra->transform().localPosition().y;
    // A fast fall can overshoot: at y = -3310 the value is 3686. It is cut to 3684 so that the
    // background stops at the same place every time.
    if (v >= kShaftDepth) {
        bottomReached();
        v = kShaftDepth;
    }
    setLocalY(bg, v);
}

// Ends the physics part and hands the step over to Cranby. descent has checked Bg and Corra before
// calling, so both are used here without a test.
void GameRescueWell::bottomReached() {
    _narrSndId = playSound("narr_3_2");
    if (Rigidbody2D* rb = bodyOf(tube())) {
        // Gravity goes first; with the velocity alone cleared, the tube would start to fall again.
        rb->setGravityScale(0);
        stop(rb);
    }
    // Must be off before Corra changes parent: her local y is then measured from Bottom, and
    // descent would compute a wrong scroll from it.
    _isFixedUpdateEnabled = false;
    GameObject* bg = _bgObj.get();
    stop(bodyOf(bg->find("rope")));
    GameObject* corra = _corraSkeleton.get();
    stop(bodyOf(corra));
    tween::rotateLocal(corra, {0, 0, 0}, kTurnBack);
    if (GameObject* bottom = bg->find("Bottom")) {
        corra->setParent(bottom, true);
        if (GameObject* arrow = bottom->find("arrow")) {
            arrow->setActive(true);
            // The jump ends where it starts, so the arrow hops on the spot, without end, until
            // pressCranby hides it.
            tween::jumpLocal(arrow, arrow->transform().localPosition(), kArrowJump, 1,
                             kArrowJumpSeconds)
                ->setLoops(-1)
                ->setTarget(arrow);
        }
    }
    moveCranby();
    // tapRock switched touches off at the last row; from here on they go to Cranby.
    _isTouchEnable = true;
}

// _successCnt stays at kRows once the rocks are gone, which turns every later touch in this step
// into a try for Cranby.
void GameRescueWell::touchDescent() {
    if (_successCnt < kRows) {
        tapRock();
    } else {
        pressCranby();
    }
}

// One tap works on both rocks of the current row, wherever the finger lands. Ten taps clear a row
// and four rows clear the shaft.
void GameRescueWell::tapRock() {
    if (!tubeTouchEnabled) return;
    // Taps during a jump still count; only the animation and its sounds are not started again
    // until the listener clears the flag.
    if (!_isCorraAnimation) {
        _isCorraAnimation = true;
        playSound("snd_corra_jump");
        SoundManager::getInstance()->playEffect(kJump);
        replay(rig(_corraSkeleton), kJumpTrack, "2", false);
    }
    // Quick tapping would pile up copies of this sound, so it is held back for kKillSoundGap after
    // each play.
    if (_isStoneKillSndEnabled) {
        playSound("snd_kill_stone");
        _isStoneKillSndEnabled = false;
        tween::delayedCall(kKillSoundGap, [this] {
            _isStoneKillSndEnabled = true;
        })->setTarget(gameObject());
    }
    GameObject* step = stepObject(_step);
    BlingBling::spark(step, panelToLocal(step, touchInPanel()), kTapBling);
    ++_subSuccessCnt;
    const size_t row = static_cast<size_t>(_successCnt);
    // _successCnt is the number of rows already cleared and so also the index of the current one.
    // A short list or a destroyed rock gives null, which the loop below accepts.
    GameObject* rocks[2] = {row < _leftStoneList.size() ? _leftStoneList[row].get() : nullptr,
                            row < _rightStoneList.size() ? _rightStoneList[row].get() : nullptr};
    for (GameObject* rock : rocks) {
        crumble(rock);
        // The children 1, 2, 3 are stages of damage. The fifth tap gives stage 1, hiding 1 and
        // showing 2; the tenth gives stage 2, hiding 2 and showing 3.
        if (rock && _subSuccessCnt % kTapsPerCrack == 0) {
            const int stage = _subSuccessCnt / kTapsPerCrack;
            if (GameObject* o = rock->find(std::to_string(stage))) o->setActive(false);
            if (GameObject* o = rock->find(std::to_string(stage + 1))) o->setActive(true);
        }
    }
    if (_subSuccessCnt < kTapsPerRow) return;
    _subSuccessCnt = 0;
    // Closes the rocks to taps while the pod drops, so that extra taps do not wear down the next
    // row early.
    tubeTouchEnabled = false;
    if (++_successCnt == kRows) {
        playSound("snd_end_stone", false, kEndStoneDelay);
        // Nothing can be touched during the last stretch of the fall; bottomReached allows touches
        // again.
        _isTouchEnable = false;
    }
}

// Drops one random burst of debris beside the rock, as its sibling, so it stays visible when the
// rock's stages are switched. It removes itself when its animation ends.
void GameRescueWell::crumble(GameObject* rock) {
    if (!rock || stoneSkeletonTemplateList.empty()) return;
    const auto& t = stoneSkeletonTemplateList[static_cast<size_t>(
        Random::range(0, static_cast<int>(stoneSkeletonTemplateList.size())))];
    GameObject* bit = t ? t->instantiate(rock->parent()) : nullptr;
    if (!bit) return;
    const Vec3 at = rock->transform().localPosition();
    bit->transform().setLocalPosition({at.x + Random::range(-kCrumbleJitter, kCrumbleJitter),
                                       at.y + Random::range(-kCrumbleJitter, kCrumbleJitter),
                                       at.z});
    auto* s = bit->getComponent<SkeletonAnimation>();
    // Without a running animation the complete listener would never fire and the piece would stay
    // in the scene, so it is destroyed at once.
    if (!s || !s->setAnimation(0, "animation", false)) {
        GameObject::destroy(bit);
        return;
    }
    // The listener keeps a handle, which yields null if the piece has already gone together with
    // its step.
    Handle<GameObject> h = bit->handle();
    s->addCompleteListener([h](int, float, float) {
        if (GameObject* o = h.get()) GameObject::destroy(o);
    });
}

// ---- Step 3: Cranby ---------------------------------------------------------------------------

// His rig's origin is under his wheels; a child aims at the middle of the forklift.
Vec2 GameRescueWell::cranbyHitPoint() const {
    GameObject* c = _cranbySkeleton.get();
    auto* s = c ? c->getComponent<SkeletonAnimation>() : nullptr;
    GameObject* p = panel.get();
    // Without a picture to measure, the rig's origin has to do. This also covers a null Cranby,
    // for which panelPosition returns zero.
    if (!s || !p || s->bounds().empty()) return panelPosition(c);
    const Bounds b = s->bounds();
    const Vec2 mid = (b.min + b.max) * 0.5f;
    const Vec3 w = c->transform().transformPoint({mid.x, mid.y, 0});
    const Vec3 l = p->transform().inverseTransformPoint(w);
    return {l.x, l.y};
}

// Sends Cranby to the far side of the middle and calls itself again on arrival, so his direction
// alternates until a press kills the sequence.
void GameRescueWell::moveCranby() {
    GameObject* c = _cranbySkeleton.get();
    if (!c) return;
    // A second wander would fight the first.
    TweenManager::current().kill(CRANBY_MOVE);
    const float x = c->transform().localPosition().x;
    const float r = Random::range(kWanderMin, kWanderMax);
    const float mid = _designSize.x * 0.5f;
    float target = 0;
    // Starting 400 right of the middle with r = 350, he ends 350 left of it, a way of 750; at a
    // speed of 150 that takes 5 seconds.
    if (x >= mid) {
        c->transform().setLocalEulerAngles({0, kFacingLeft, 0});
        target = mid - r;
    } else {
        c->transform().setLocalEulerAngles({0, kFacingRight, 0});
        target = mid + r;
    }
    const float speed = Random::range(kSpeedMin, kSpeedMax);
    tween::sequence()
        ->appendInterval(Random::range(0.0f, 1.0f))
        ->append(tween::moveLocalX(c, target, std::fabs(x - target) / speed))
        ->appendCallback([this] { moveCranby(); })
        ->setId(CRANBY_MOVE)
        ->setTarget(c);
}

// Starts a drag if the finger is within kCranbyReach of the middle of his picture; any other press
// is ignored and leaves _isBeginTouch false.
void GameRescueWell::pressCranby() {
    GameObject* c = _cranbySkeleton.get();
    const Vec2 p = touchInPanel();
    if (!c || (cranbyHitPoint() - p).length() > kCranbyReach) return;
    if (_cranbySndEnabled) {
        playSound("snd_cranby_surprised");
        _cranbySndEnabled = false;
        tween::delayedCall(kCranbyCallGap, [this] {
            _cranbySndEnabled = true;
        })->setTarget(gameObject());
    }
    if (GameObject* bottom = c->parent()) {
        if (GameObject* arrow = bottom->find("arrow")) arrow->setActive(false);
    }
    SoundManager::getInstance()->playEffect(kClick);
    // The wander also sets his x, so it has to end before the finger takes over.
    TweenManager::current().kill(CRANBY_MOVE);
    // Has to be set before the call below, which does nothing without it. That call brings Cranby
    // to the finger at once, even if it never moves.
    _isBeginTouch = true;
    moveCranbyTouch();
}

void GameRescueWell::moveCranbyTouch() {
    // Only a press on Cranby carries him.
    GameObject* c = _cranbySkeleton.get();
    if (!_isBeginTouch || !c) return;
    // The position is applied before the pod test below, which measures from where Cranby is now.
    // His z is kept so that his drawing depth does not change.
    const Vec2 p = touchInPanel();
    const Vec2 local = panelToLocal(c->parent(), p);
    c->transform().setLocalPosition({local.x, local.y, c->transform().localPosition().z});
    auto& tm = TweenManager::current();
    SkeletonAnimation* s = rig(_cranbySkeleton);
    if (p.y >= kLiftFrom) {
        // The object's name doubles as the lifted flag: 2 in the air, 1 near the floor. Testing it
        // keeps the animation from restarting on every move, and releaseCranby reads it.
        if (c->name() != "2") {
            c->setName("2");
            replay(s, kIdleTrack, "2", true);
        }
        // The finger must be high enough and Cranby close enough to the pod; height alone would
        // also accept a spot far off to the side.
        const bool overPod =
            p.y >= kOverPodFrom &&
            (panelPosition(c) - panelPosition(_corraSkeleton.get())).length() <= kOverPodReach;
        if (overPod) {
            // The running pulse is the mark of being over the pod, which releaseCranby and the bot
            // look up by its id. Starting it again on each move would freeze it at its first
            // frame.
            if (!tm.isRunning(CRANBY_SCALE)) {
                tween::sequence()
                    ->append(tween::scale(c, kPulse, kPulseHalf))
                    ->append(tween::scale(c, kShown, kPulseHalf))
                    ->setLoops(-1)
                    ->setId(CRANBY_SCALE)
                    ->setTarget(c);
            }
        } else if (tm.kill(CRANBY_SCALE) > 0) {
            c->transform().setLocalScale({kShown, kShown, 1});
        }
    } else if (c->name() == "2") {
        c->setName("1");
        replay(s, kIdleTrack, "1", true);
    }
}

// Decides where a drag ends: on the pod, or back on the floor. Touches stay off meanwhile, so he
// cannot be grabbed while he falls or settles.
void GameRescueWell::releaseCranby() {
    GameObject* c = _cranbySkeleton.get();
    if (!_isBeginTouch || !c) return;
    _isBeginTouch = false;
    _isTouchEnable = false;
    const bool lifted = c->name() == "2";
    // Read before the pulse is killed, since its being alive is the answer.
    const bool overPod = TweenManager::current().isRunning(CRANBY_SCALE);
    if (lifted) {
        c->setName("1");
        replay(rig(_cranbySkeleton), kIdleTrack, "1", true);
    }
    // Both are needed. A finger that jumps below kLiftFrom in one move leaves the pulse running
    // but clears the lifted name, and that counts as a miss.
    if (lifted && overPod) {
        hookCranby();
        return;
    }
    TweenManager::current().kill(CRANBY_SCALE);
    c->transform().setLocalScale({kShown, kShown, 1});
    const float y = c->transform().localPosition().y;
    // The time follows the height: from y = 499 he has 400 to fall to the floor at 99, which takes
    // 1 second. Wandering and touches resume only after he lands.
    tween::moveLocalY(c, kCranbyFloor, std::fabs(y - kCranbyFloor) / kFallSpeed)
        ->setEase(Ease::OutBounce)
        ->onComplete([this] {
            moveCranby();
            _isTouchEnable = true;
        });
}

// Ends the descent step: Cranby becomes a child of the tube, drops onto the deck, and the card and
// the next step follow. Touches remain off from releaseCranby.
void GameRescueWell::hookCranby() {
    GameObject* c = _cranbySkeleton.get();
    GameObject* t = tube();
    c->transform().setLocalScale({kShown, kShown, 1});
    TweenManager::current().kill(CRANBY_SCALE);
    SoundManager::getInstance()->stopEffect(_narrSndId);
    // The spark uses his place in the panel, so it comes before he is moved under the tube.
    BlingBling::spark(panel.get(), panelPosition(c), kTapBling);
    if (!t) return;
    c->setParent(t, true);
    // Scale and position are now in the tube's units, so the cave's scale of 100 no longer
    // applies. He starts at height 3 and bounces down to 1.
    c->transform().setLocalScale({1, 1, 1});
    c->transform().setLocalPosition({kHookX, kHookFrom, 0});
    tween::sequence()
        ->append(tween::moveLocalY(c, kHookAt, kHookSeconds)->setEase(Ease::OutBounce))
        ->appendCallback([this] {
            playSound("snd_corra_excited");
            replay(rig(_corraSkeleton), kIdleTrack, "3", true);
            replay(rig(_cranbySkeleton), kIdleTrack, "3", true);
            BlingBling::celebrate(panel.get());
            cardThenNextStep(kCard2);
        })
        ->setTarget(gameObject());
}

// ---- Step 5: the pulley -----------------------------------------------------------------------

void GameRescueWell::makePulley() {
    _upSndId = -1;
    _isTarvoSndEnabled = true;
    _corraSkeleton = needRig("corra_spine");
    _tarvoSkeleton = needRig("tarvo_spine");
    _progressObj = need("Progress");
    GameObject* progress = _progressObj.get();
    GameObject* bar = progress ? progress->find("progress") : nullptr;
    if (auto* p = bar ? bar->getComponent<MyProgress>() : nullptr) {
        p->setType(MyProgressType::BOTTOM, 0);
    } else {
        stepMissing("Progress/progress");
    }
    GameObject* pulley = stepChild("Pulley");
    GameObject* wheel = pulley ? pulley->find("pulley") : nullptr;
    _pulleyObj = wheel ? wheel->handle() : Handle<GameObject>();
    _upTime = kUpTime;
    if (SkeletonAnimation* s = rig(_tarvoSkeleton)) {
        // The happy animation loops, so this plays a jump sound at the end of each pass. Other
        // tracks are ignored.
        s->addCompleteListener([](int track, float, float) {
            if (track == kHappyTrack) SoundManager::getInstance()->playEffect(kJump);
        });
    }
}

void GameRescueWell::startPulley() {
    SoundManager::getInstance()->playBackground(kBgmSilly);
    playSound("narr_5");
}

// Starts or resumes the pull. The rope sound, the wheel, the bar and Corra's lift all start here,
// and releaseTarvo has to stop each of them.
void GameRescueWell::pressTarvo() {
    GameObject* tarvo = _tarvoSkeleton.get();
    const Vec2 p = touchInPanel();
    if (!tarvo || (panelPosition(tarvo) - p).length() > kTarvoReach) return;
    // The sound loops, so the id is kept; without it neither releaseTarvo nor pulled could stop
    // it.
    _upSndId = playSound("snd_rope_up", true);
    if (_isTarvoSndEnabled) {
        _isTarvoSndEnabled = false;
        playSound("snd_tarvo_power");
        tween::delayedCall(kTarvoCallGap, [this] {
            _isTarvoSndEnabled = true;
        })->setTarget(gameObject());
    }
    GameObject* step = stepObject(_step);
    BlingBling::spark(step, panelToLocal(step, p), kTapBling);
    if (GameObject* wheel = _pulleyObj.get()) {
        const Vec3 r = wheel->transform().localEulerAngles();
        // A full turn ends at the angle it began with, so it needs Beyond360 to turn at all.
        // Incremental loops go on from the last angle instead of jumping back.
        tween::rotateLocal(wheel, {r.x, r.y, r.z - 360}, kPulleyTurn, RotateMode::Beyond360)
            ->setLoops(-1, LoopType::Incremental)
            ->setId(PULLEY_ROTATE)
            ->setTarget(wheel);
    }
    replay(rig(_tarvoSkeleton), kIdleTrack, "2", true);
    _pressTime = 0;
    _isBeginTouch = true;
    GameObject* progress = _progressObj.get();
    GameObject* barObj = progress ? progress->find("progress") : nullptr;
    auto* bar = barObj ? barObj->getComponent<MyProgress>() : nullptr;
    // Only the rest of the time is left after a pause: with the bar at 40 percent this is 6 * 60 /
    // 100 = 3.6 seconds. Bar and lift share it, so they finish together.
    const float d = _upTime * (100 - (bar ? bar->getPercentage() : 0)) / 100;
    if (bar) bar->progressTo(100, d);
    if (GameObject* corra = _corraSkeleton.get()) {
        // The step is won when the lift arrives, not when the bar is full, so pulled depends on
        // this tween running to its end.
        tween::moveLocalY(corra, kCorraTop, d)->setId(CORRA_UP)->onComplete([this] { pulled(); });
    }
}

void GameRescueWell::holdTarvo() {
    // Only a press on Tarvo winds the wire.
    if (!_isBeginTouch) return;
    _pressTime += Time::deltaTime();
    // The remainder is carried over, so the rhythm does not depend on the frame rate. A frame of
    // 0.5 seconds from zero flips the wires twice and leaves 0.1.
    while (_pressTime >= kWireFrame) {
        _pressTime -= kWireFrame;
        wireChange();
    }
}

void GameRescueWell::wireChange() {
    toggleRenderers(stepChild("Wire"));
}

// Pauses the pull and leaves bar and Corra where they are, for the next press to go on from. After
// pulled the flag is already false, so lifting the finger does not disturb the happy animation.
void GameRescueWell::releaseTarvo() {
    if (!_isBeginTouch) return;
    _isBeginTouch = false;
    SoundManager::getInstance()->stopEffect(_upSndId);
    _upSndId = -1;
    if (SkeletonAnimation* s = rig(_tarvoSkeleton)) s->setAnimation(kIdleTrack, "1", true);
    GameObject* progress = _progressObj.get();
    GameObject* barObj = progress ? progress->find("progress") : nullptr;
    if (auto* bar = barObj ? barObj->getComponent<MyProgress>() : nullptr) bar->stopProgress();
    auto& tm = TweenManager::current();
    // Killing the lift before its end keeps pulled from being called.
    tm.kill(CORRA_UP);
    tm.kill(PULLEY_ROTATE);
}

// Runs when Corra reaches kCorraTop, normally with the finger still down. It therefore does the
// stopping itself and clears _isBeginTouch, which also makes the bot let go.
void GameRescueWell::pulled() {
    SoundManager::getInstance()->stopEffect(_upSndId);
    _upSndId = -1;
    playSound("snd_cranby_thanks");
    _isBeginTouch = false;
    _isTouchEnable = false;
    TweenManager::current().kill(PULLEY_ROTATE);
    replay(rig(_tarvoSkeleton), kHappyTrack, "3", true);
    replay(rig(_corraSkeleton), kIdleTrack, "2", true);
    BlingBling::celebrate(panel.get());
    cardThenNextStep(kCard4, kPulledNext);
}

// Stretches both wires between their ends as Tarvo's skeleton moves. It is called from every
// stepUpdate of this step, so the wires also follow Corra's lift.
void GameRescueWell::followRope() {
    GameObject* tarvo = _tarvoSkeleton.get();
    SkeletonAnimation* s = rig(_tarvoSkeleton);
    if (!tarvo || !s) return;
    GameObject* body = tarvo->find("body");
    if (body) {
        // The body object has to be placed first, because the first wire is measured to it below.
        const Vec2 at = s->bonePosition("bone23");
        body->transform().setLocalPosition({at.x, at.y, 0});
    }
    GameObject* wire = stepChild("Wire");
    GameObject* w = wire ? wire->find("1") : nullptr;
    if (w && body) {
        const Vec2 from = panelPosition(w);
        const Vec2 to = panelPosition(body);
        const Vec3 sc = w->transform().localScale();
        // The wire is kWireLength long at scale 1, so a distance of 170 gives a scale of 0.5.
        w->transform().setLocalScale({sc.x, (to - from).length() / kWireLength, sc.z});
        // The picture hangs downwards at zero rotation: a target straight below gives -90 + 90 =
        // 0, and one to the right gives 0 + 90 = 90.
        const float degrees = std::atan2(to.y - from.y, to.x - from.x) * kRad2Deg + 90;
        w->transform().setLocalEulerAngles({0, 0, degrees});
    }
    // The other end of the wire hangs down to the pod's ring.
    GameObject* down = wire ? wire->find("2") : nullptr;
    if (GameObject* corra = _corraSkeleton.get(); down && corra) {
        const float length = panelPosition(down).y - (panelPosition(corra) + kPodRing).y;
        const Vec3 sc = down->transform().localScale();
        // This wire hangs straight, so only the heights count. If the ring rises above its upper
        // end the length would be negative and flip the picture, so it stops at zero.
        down->transform().setLocalScale({sc.x, std::max(0.0f, length) / kWireLength, sc.z});
    }
    if (GameObject* bone = tarvo->find("bone")) {
        const Vec2 at = s->bonePosition("bone21");
        const Vec2 scale = s->boneScale("bone21");
        bone->transform().setLocalPosition({at.x, at.y, 0});
        bone->transform().setLocalScale({scale.x, scale.y, 1});
        bone->transform().setLocalEulerAngles({0, 0, s->boneRotation("bone21")});
    }
}

// ---- The bot ----------------------------------------------------------------------------------

// Taps the rocks the pod rests on, then lifts Cranby onto the pod, then holds Tarvo.
bool GameRescueWell::botDescentTouch(Vec2& design) {
    // The same conditions that tapRock and acceptsTouches check, so the bot does not spend taps
    // that would be ignored.
    if (!_isUpdateEnable || !_isTouchEnable || !tubeTouchEnabled || _successCnt >= kRows)
        return false;
    const size_t row = static_cast<size_t>(_successCnt);
    GameObject* rock = row < _leftStoneList.size() ? _leftStoneList[row].get() : nullptr;
    // Where the tap lands does not matter to tapRock, so the middle of the design serves when the
    // rock is gone.
    design = designOf(rock ? panelPosition(rock) : _designSize * 0.5f);
    return true;
}

bool GameRescueWell::botCranbyPress(Vec2& design) {
    // Waits until every row is cleared and the fall is over; before that Cranby cannot be pressed.
    if (!_isUpdateEnable || !_isTouchEnable || _successCnt < kRows || !_cranbySkeleton.get() ||
        _isFixedUpdateEnabled)
        return false;
    design = designOf(cranbyHitPoint());
    return true;
}

// Moves the finger towards the goal by at most one step per call. Returning false lets go.
bool GameRescueWell::botCranbyHold(Vec2& design) {
    if (!_isBeginTouch) return false;
    const Vec2 goal = panelPosition(_corraSkeleton.get()) + kBotOverPod;
    const Vec2 at = touchInPanel();
    const Vec2 d = goal - at;
    const float len = d.length();
    const float step = kBotDragSpeed * Time::unscaledDeltaTime();
    // Being at the goal is not enough: the pulse must have started, or releaseCranby would drop
    // him back to the floor.
    if (len <= step && TweenManager::current().isRunning(CRANBY_SCALE)) return false;
    // The division is reached only when len is greater than step, so len is not zero there. At
    // 0.02 seconds per frame a step is 10 units.
    design = designOf(len <= step ? goal : at + d * (step / len));
    return true;
}

bool GameRescueWell::botPulleyPress(Vec2& design) {
    GameObject* tarvo = _tarvoSkeleton.get();
    if (!_isUpdateEnable || !_isTouchEnable || !tarvo) return false;
    // The point lies 80 above Tarvo's origin, within the kTarvoReach of 200 that pressTarvo
    // allows.
    design = designOf(panelPosition(tarvo) + Vec2{0, 80});
    return true;
}

}  // namespace lw::app
