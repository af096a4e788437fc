/*
 * Plays a rescue in three steps, each with a make method that finds its objects and a start method
 * that sets it going. The fly-in runs by itself on tweens. In the wire step taps on Wickit fill a
 * bar until pulled(), and in the shield step quick taps on Corra keep a push alive until
 * pushEnded() sees the win. stepUpdate() keeps the wire and the shield on their bones. The last
 * two steps share _isWon, the bar and Wickit's handle, so makeStep() and stepEnded() clear state
 * between them.
 */
#include "app/games/rescue/GameRescueBrake.h"

#include <algorithm>
#include <cmath>

#include "app/audio/SoundManager.h"
#include "app/games/rescue/Brake_Shield_Collider.h"
#include "app/host/GameScene.h"
#include "app/widgets/BlingBling.h"
#include "app/widgets/MyProgress.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/ConstantForce2D.h"
#include "engine/physics/Joint2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/Tweens.h"

namespace lw::app {

LW_REGISTER_COMPONENT(GameRescueBrake);

namespace {
// Step 1: the road scrolls by this much (then back, out of sight) every few seconds.
constexpr float kRoadTravel = 2048;
constexpr float kFlyInRoadSeconds = 4;
constexpr float kWireRoadSeconds = 3;
constexpr float kFlyInX = 723;
constexpr float kFlyInSeconds = 2;
constexpr float kMessageDelay = 2;
constexpr float kMessageOdds = 50;
constexpr int kCardPass = 3;
constexpr int kHandOffPass = 5;
constexpr float kSkeenMoveVolume = 0.5f;
constexpr float kCryAfter = 4;
constexpr float kBrakeVolume = 0.6f;
constexpr float kSwerveBand = 150;
constexpr float kSwerveMargin = 50;
constexpr float kSwerveSpare = 200;
constexpr float kSwerveYMin = 50;
constexpr float kSwerveYMax = 300;
constexpr float kSwerveSpeedMin = 200;
constexpr float kSwerveSpeedMax = 400;
constexpr float kSwerveRound = 2.6f;
constexpr float kOutsideX = 620;
constexpr float kOutsideSeconds = 0.5f;
constexpr float kWonRoad = 0.3f;
constexpr float kMsg2Delay = 1;
constexpr float kArriveX = 580;
constexpr float kArriveSeconds = 2;
constexpr float kCorraFront = 550;
constexpr float kCorraBack = 250;
constexpr float kCorraSpeed = 100;
constexpr float kRoadLeft = -800;
constexpr float kRoadLeftTo = 1220;
constexpr float kRoadRight = 1500;
constexpr float kRoadRightTo = -520;
constexpr float kCallDelay = 0.5f;
constexpr float kBounceAfter = 0.3f;
constexpr float kBounceFor = 0.5f;
constexpr Vec2 kBounceOut{1500, 0};
constexpr Vec2 kComeBackForce{-1000, 0};
constexpr Vec2 kComeBack{-300, 0};
constexpr float kWireLength = 312;
// In scale units, not length: 5 on a scale of 100 makes the wire about 16 longer than the gap it
// spans.
constexpr float kWireOverlap = 5;
constexpr float kNextAfterWin = 3;
constexpr int kCard0 = 0;
constexpr int kCard2 = 2;
constexpr int kCard4 = 4;
constexpr Vec2 kTapBling{80, 80};
constexpr Vec2 kPushBling{100, 100};
constexpr const char* kBgmSilly = "Sound/Bgm/bgm_silly";
constexpr const char* kJump = "Sound/snd_jump";
constexpr const char* kSurprised = "snd_wickit_surprised";
constexpr const char* kSick = "snd_wickit_sick";
// Tracks: Corra pushing (0), recoiling (2), pushed back (3), done (30); Skeen's pull is on 1.
constexpr int kLoopTrack = 0;
constexpr int kPullTrack = 1;
// Also carries the left rig's loop in the fly-in and Wickit's loop after the shield is won.
constexpr int kRecoilTrack = 2;
constexpr int kBackTrack = 3;
constexpr int kDoneTrack = 30;
// The bot taps Corra a little quicker than her push window closes.
constexpr float kBotPushGap = 0.3f;

void replay(SkeletonAnimation* s, int track, const char* name, bool loop) {
    if (s) s->playFromSetupPose(track, name, loop);
}

// Whole passes of a loop so far: trackTime 4.5 with end 1.5 gives 3. An end of 0 gives 0 instead
// of a division by zero.
int passOf(float trackTime, float end) {
    return end > 0 ? static_cast<int>(std::floor(trackTime / end)) : 0;
}

}  // namespace

RescueGame::Cast GameRescueBrake::cast() const {
    const float h = _designSize.y;
    return {Rescue_Type::Corra, Rescue_Type::Skeen, {430.5f, h - 348},
            {771.5f, h - 284},  Rescue_Type::Skeen, Rescue_Type::Corra};
}

void GameRescueBrake::awake() {
    _temp_path = folder();
    RescueGame::awake();
    _isWireUpdateEnabled = false;
    steps(kFlyInStep).onMake([this] { makeFlyIn(); }).onStart([this] { startFlyIn(); });
    steps(kWireStep)
        .onMake([this] { makeWire(); })
        .onStart([this] { startWire(); })
        .onTouchBegan([this] { tapWickit(); })
        .onTouchEnded([this] { _isBeginTouch = false; })
        .botTouch([this](Vec2& d) { return botWickit(d); });
    steps(kShieldStep)
        .onMake([this] { makeShield(); })
        .onStart([this] { startShield(); })
        .onTouchBegan([this] { tapCorra(); })
        .onTouchEnded([this] { _isBeginTouch = false; })
        .botTouch([this](Vec2& d) { return botCorra(d); });
}

void GameRescueBrake::startGame() {
    Log::debug("start game");
    initGame();
}

void GameRescueBrake::resetGame() {
    Log::debug("init game");
    _moveSpeed = 0;
    _isWireUpdateEnabled = false;
    _isAnimation = false;
    _bgTimeScale = 1;
    _sndId = -1;
    _skeenSndId = -1;
    _isWon = false;
}

void GameRescueBrake::makeStep(int step) {
    // The wire stops following at black, before the next step is made.
    _isWireUpdateEnabled = false;
    // The wire and shield steps both test this flag, so a win in one must not carry over into the
    // other.
    _isWon = false;
    RescueGame::makeStep(step);
}

void GameRescueBrake::stepEnded(int ended) {
    if (ended != kWireStep) return;
    SoundManager::getInstance()->stopEffect(_skeenSndId);
    _skeenSndId = -1;
    // Wickit's swerving would go on into the next step, on objects that are gone.
    TweenManager::current().kill(WICKIT_MOVE);
}

void GameRescueBrake::stepUpdate() {
    if (_isWireUpdateEnabled) settingWire();
    if (_isMakeBg && _step == kShieldStep) followShield();
    RescueGame::stepUpdate();
}

SkeletonAnimation* GameRescueBrake::rig(const Handle<GameObject>& h) const {
    return componentOf<SkeletonAnimation>(h);
}

// The panel and its child "progress" are looked up on each call, so delayed callbacks get null,
// not a stale pointer, once the bar is gone.
MyProgress* GameRescueBrake::bar() const {
    GameObject* p = _progressObj.get();
    GameObject* b = p ? p->find("progress") : nullptr;
    return b ? b->getComponent<MyProgress>() : nullptr;
}

// In the shield step the bot's next tap has to come while the BEGIN_TOUCH call is still pending,
// or pushEnded() stops the bar and Corra slides back.
float GameRescueBrake::autoplayTapGap() const {
    return _step == kShieldStep ? kBotPushGap : 0;
}

void GameRescueBrake::shieldCall() {
    playSound("snd_shiled");
    // Alternates the two lines: after the surprised one comes the sick one, and after anything
    // else the surprised one.
    _wickitSndPath = _wickitSndPath == kSurprised ? kSick : kSurprised;
    playSound(_wickitSndPath.c_str(), false, kCallDelay);
}

// ---- Step 1: Skeen flies in over the road -------------------------------------------------

void GameRescueBrake::makeFlyIn() {
    GameObject* bg = need("Bg").get();
    if (bg) {
        // The second move takes 0 seconds, so the road jumps back to 0 and the endless loop starts
        // over from there.
        tween::sequence()
            ->append(tween::moveLocalX(bg, kRoadTravel, kFlyInRoadSeconds))
            ->append(tween::moveLocalX(bg, 0, 0))
            ->setLoops(-1)
            ->setTarget(bg);
    }
    _leftSkeleton = needRig("left_spine");
    _rightSkeleton = needRig("right_spine");
}

void GameRescueBrake::startFlyIn() {
    GameObject* right = _rightSkeleton.get();
    if (!right) return;
    const int move = playSound("snd_skeen_move");
    playSound("snd_wickit_accident");
    tween::moveLocalX(right, kFlyInX, kFlyInSeconds)->onComplete([this, move] {
        const float r = Random::range(0.0f, 100.0f);
        playSound(r <= kMessageOdds ? "snd_corra_msg" : "snd_skeen_msg", false, kMessageDelay);
        SoundManager::getInstance()->stopEffect(move);
        if (SkeletonAnimation* s = rig(_rightSkeleton)) {
            s->clearTracks();
            s->setAnimation(kLoopTrack, "2", true);
        }
        SkeletonAnimation* l = rig(_leftSkeleton);
        if (!l) return;
        l->clearTracks();
        l->setAnimation(kRecoilTrack, "2", true);
        // The track loops, and the pass number tells its completions apart: at pass 3 the card
        // shows, at pass 5 the step hands on, and other passes do nothing.
        l->addCompleteListener([this](int track, float trackTime, float end) {
            if (track != kRecoilTrack) return;
            const int pass = passOf(trackTime, end);
            if (pass == kCardPass) {
                if (GameScene* host = gameScene()) host->showGetItemPopup(kCard0, -1);
            } else if (pass == kHandOffPass) {
                callBackWithType(NEXT_STEP);
            }
        });
    });
}

// ---- Step 3: the wire ---------------------------------------------------------------------

void GameRescueBrake::makeWire() {
    _bgTimeScale = 1;
    _bgObj = need("Bg");
    if (GameObject* bg = _bgObj.get()) {
        // BG_MOVE is how tapWickit() and pulled() find this tween again to slow the road.
        tween::sequence()
            ->append(tween::moveLocalX(bg, kRoadTravel, kWireRoadSeconds))
            ->append(tween::moveLocalX(bg, 0, 0))
            ->setLoops(-1)
            ->setId(BG_MOVE)
            ->setTimeScale(_bgTimeScale)
            ->setTarget(bg);
    }
    _wickitSkeleton = needRig("wickit_spine");
    _skeenSkeleton = needRig("skeen_spine");
    _wireObj = need("wire");
    // Places the wire once now, because stepUpdate() leaves it alone until startWire() sets the
    // flag.
    settingWire();
    _progressObj = need("Progress");
    if (MyProgress* b = bar()) {
        b->setType(MyProgressType::LEFT, 0);
    } else if (_progressObj.get()) {
        stepMissing("Progress/progress");
    }
    if (SkeletonAnimation* s = rig(_skeenSkeleton)) {
        // Ends a pull begun in tapWickit(): clearing _isAnimation lets the next tap play one, and
        // both rigs go back to their loop "2".
        s->addCompleteListener([this](int track, float, float) {
            if (track != kPullTrack || _step != kWireStep) return;
            _isAnimation = false;
            // The finished pull holds its last pose on its own track: clear it, or the loop
            // underneath never shows.
            if (SkeletonAnimation* sk = rig(_skeenSkeleton)) {
                sk->clearTrack(kPullTrack);
                sk->setAnimation(kLoopTrack, "2", true);
            }
            if (SkeletonAnimation* w = rig(_wickitSkeleton)) w->setAnimation(kLoopTrack, "2", true);
        });
    }
}

void GameRescueBrake::startWire() {
    // The id is kept so that stepEnded() can stop the sound when the step is over.
    _skeenSndId = playSound("snd_skeen_move", true, 0, kSkeenMoveVolume);
    SoundManager::getInstance()->playBackground(kBgmSilly);
    playSound("narr_3");
    _isWireUpdateEnabled = true;
    moveWickit();
    tween::delayedCall(kCryAfter, [this] { playSound("snd_wickit_cry"); })->setTarget(gameObject());
}

void GameRescueBrake::moveWickit() {
    GameObject* w = _wickitSkeleton.get();
    if (!w) return;
    if (_step != kWireStep) {
        tween::sequence()
            ->append(tween::moveLocalX(w, kOutsideX, kOutsideSeconds))
            ->appendCallback([this] {
                if (SkeletonAnimation* c = rig(_corraSkeleton)) c->setAnimation(2, "2", false);
            })
            ->setTarget(w);
        return;
    }
    if (_isTouchEnable) playSound("snd_wickit_brake", false, 0, kBrakeVolume);
    const float span = _designSize.x - kSwerveSpare;
    const Vec3 at = w->transform().localPosition();
    // Wickit crosses to the other side: the test compares her x with the middle between
    // kSwerveMargin and span. For a design width of 1200 the span is 1000 and the middle 525, so
    // from x 300 she goes to 850 to 1000, and from x 900 to 50 to 200.
    const float x = at.x < (span - kSwerveMargin) * 0.5f + kSwerveMargin
                        ? Random::range(span - kSwerveBand, span)
                        : Random::range(kSwerveMargin, kSwerveMargin + kSwerveBand);
    const float y = Random::range(kSwerveYMin, kSwerveYMax);
    const float v = Random::range(kSwerveSpeedMin, kSwerveSpeedMax);
    const float t = std::hypot(x - at.x, y - at.y) / v;
    // The pause fills the flight up to a round of 3.1 to 3.6 seconds. A distance of 600 at speed
    // 300 takes 2 seconds, which leaves a pause of 1.1 to 1.6; a flight longer than the round gets
    // no pause. The callback then calls moveWickit() again, so the swerving goes on until
    // WICKIT_MOVE is killed.
    tween::sequence()
        ->append(tween::moveLocal(w, {x, y, at.z}, t))
        ->appendInterval(std::max(0.0f, kSwerveRound - t + Random::range(0.5f, 1.0f)))
        ->appendCallback([this] { moveWickit(); })
        ->setId(WICKIT_MOVE)
        ->setTarget(w);
}

void GameRescueBrake::settingWire() {
    GameObject* wire = _wireObj.get();
    if (!wire || !_wickitSkeleton.get() || !_skeenSkeleton.get()) return;
    SkeletonAnimation* wr = rig(_wickitSkeleton);
    SkeletonAnimation* sr = rig(_skeenSkeleton);
    if (!wr || !sr) return;
    // The two bones belong to different rigs, so both points are brought into panel space before
    // they are compared.
    const Vec2 p = panelPoint(_wickitSkeleton.get(), wr->bonePosition("bone14"));
    const Vec2 s = panelPoint(_skeenSkeleton.get(), sr->bonePosition("bone17"));
    const Vec2 pp = panelToLocal(wire->parent(), p);
    wire->transform().setLocalPosition({pp.x, pp.y, wire->transform().localPosition().z});
    const float d = (s - p).length();
    // A gap of 312 is a scale of 100, so 624 gives 200, plus 5 for the overlap. Only x stretches;
    // the thickness stays at 100.
    wire->transform().setLocalScale({d / kWireLength * 100 + kWireOverlap, 100, 1});
    // atan2 with x first measures from the y axis, and 90 minus that is the usual angle from the x
    // axis. Skeen straight to the right gives 0, straight above gives 90.
    wire->transform().setLocalEulerAngles(
        {0, 0, -(std::atan2(s.x - p.x, s.y - p.y) * kRad2Deg - 90)});
}

Vec2 GameRescueBrake::wickitHitPoint() const {
    GameObject* w = _wickitSkeleton.get();
    auto* s = w ? w->getComponent<SkeletonAnimation>() : nullptr;
    // Without bounds to take the middle of, the object's own position has to do. The tap test and
    // the bot both aim at this point.
    if (!s || s->bounds().empty()) return panelPosition(w);
    const Bounds b = s->bounds();
    const Vec2 mid = (b.min + b.max) * 0.5f;
    return panelPoint(w, mid);
}

void GameRescueBrake::tapWickit() {
    const Vec2 p = touchInPanel();
    if (!_wickitSkeleton.get() || (wickitHitPoint() - p).length() > kWickitReach) return;
    _isBeginTouch = true;
    MyProgress* b = bar();
    GameObject* barObj = b ? b->gameObject() : nullptr;
    if (b && !_isWon) {
        // Fill time is in proportion to what is left, so the bar runs at one speed: from 40
        // percent it takes 0.6 of kWireFill.
        const float d = (100 - b->getPercentage()) * 0.01f * kWireFill;
        Log::debug("duration === " + std::to_string(d));
        b->progressTo(100, d);
        tween::delayedCall(d, [this] { pulled(); })->setTarget(barObj);
        // The end of the window kills whatever is targeted at the bar, the pending pulled()
        // included. So the step is won only if the bar fills before a window closes; otherwise it
        // stops where it is and the next tap goes on from there.
        tween::delayedCall(kPullWindow, [this] {
            MyProgress* bb = bar();
            if (!bb) return;
            TweenManager::current().killTarget(bb->gameObject());
            bb->stopProgress();
        })->setTarget(barObj);
    }
    _bgTimeScale -= kRoadSlowing;
    std::vector<Tween*> road;
    // The count is checked because front() on an empty list is undefined, and there is no such
    // tween when Bg is missing.
    if (TweenManager::current().tweensWithId(BG_MOVE, road) > 0)
        road.front()->setTimeScale(_bgTimeScale);
    GameObject* step = stepObject(_step);
    BlingBling::spark(step, panelToLocal(step, p), kTapBling);
    // A tap during a running pull still counts for the bar and the road, but does not restart the
    // sound or the poses.
    if (_isAnimation) return;
    playSound("snd_skeen_power");
    _isAnimation = true;
    replay(rig(_wickitSkeleton), kLoopTrack, "1", false);
    replay(rig(_skeenSkeleton), kPullTrack, "1", false);
}

void GameRescueBrake::pulled() {
    // Two taps in the last window each lead here: the step is won once.
    if (_isWon) return;
    _isWon = true;
    playSound("snd_skeen_msg2", false, kMsg2Delay);
    playSound("snd_wickit_cry");
    std::vector<Tween*> road;
    if (TweenManager::current().tweensWithId(BG_MOVE, road) > 0)
        road.front()->setTimeScale(kWonRoad);
    // With touches closed neither the player nor the bot can tap on while the card and the next
    // step are pending.
    _isTouchEnable = false;
    BlingBling::celebrate(stepObject(_step));
    cardThenNextStep(kCard2, kNextAfterWin);
}

// ---- Step 5: the shield -------------------------------------------------------------------

GameObject* GameRescueBrake::shield() const {
    GameObject* c = _corraSkeleton.get();
    GameObject* bone = c ? c->find("bone") : nullptr;
    return bone ? bone->find("shiled") : nullptr;
}

void GameRescueBrake::makeShield() {
    _wickitSndPath = "";
    _bgObj = need("Bg");
    _corraSkeleton = needRig("corra_spine");
    _wickitSkeleton = needRig("wickit_spine");
    _progressObj = need("Progress");
    if (MyProgress* b = bar()) {
        b->setType(MyProgressType::LEFT, 0);
    } else if (_progressObj.get()) {
        stepMissing("Progress/progress");
    }
    GameObject* w = _wickitSkeleton.get();
    GameObject* body = w ? w->find("body") : nullptr;
    // The shield gets its two handles here, before any bump can count. With no body found the
    // handle stays empty and collisions are ignored.
    if (auto* listener = shield() ? shield()->getComponent<Brake_Shield_Collider>() : nullptr) {
        listener->gameBrake = Handle<Component>(this);
        listener->wickitBody = body ? body->handle() : Handle<GameObject>();
    } else if (_corraSkeleton.get()) {
        stepMissing("the shield under corra_spine/bone");
    }
    if (SkeletonAnimation* s = rig(_corraSkeleton)) {
        // The track says what has finished. A recoil leads back to the push loop, while the
        // pushed-back and done loops repeat their sound on completion. The step check keeps the
        // listener quiet once the game has moved on.
        s->addCompleteListener([this](int track, float, float) {
            if (_step != kShieldStep) return;
            if (track == kRecoilTrack) {
                replay(rig(_corraSkeleton), kLoopTrack, "1", true);
            } else if (track == kBackTrack) {
                shieldCall();
            } else if (track == kDoneTrack) {
                SoundManager::getInstance()->playEffect(kJump);
            }
        });
    }
}

void GameRescueBrake::startShield() {
    SoundManager::getInstance()->playBackground(kBgmSilly);
    playSound("narr_5");
    // Closed while Wickit is still on her way; the callback below opens it when she arrives, and
    // Corra starts out being pushed back.
    _isTouchEnable = false;
    _moveSpeed = kPushedBack;
    GameObject* w = _wickitSkeleton.get();
    if (!w) return;
    tween::sequence()
        ->append(tween::moveLocalX(w, kArriveX, kArriveSeconds))
        ->appendCallback([this] {
            _isTouchEnable = true;
            if (GameObject* s = shield()) {
                if (auto* hinge = s->getComponent<HingeJoint2D>()) hinge->setEnabled(true);
            }
            shieldCall();
            replay(rig(_corraSkeleton), kBackTrack, "2", true);
        })
        ->setTarget(gameObject());
}

void GameRescueBrake::followShield() {
    // Comes before the Bg check, so the shield follows its bone even without a road.
    settingShiled();
    GameObject* bg = _bgObj.get();
    if (!bg) return;
    Vec3 at = bg->transform().localPosition();
    // _moveSpeed is a distance per update, not per second; its sign sets the road's direction and
    // 0 halts it.
    at.x += _moveSpeed;
    // Both wraps shift the road by 2020, from -800 to 1220 or from 1500 to -520. Each lands well
    // inside the other limit, so one wrap cannot set off the second.
    if (at.x <= kRoadLeft) at.x = kRoadLeftTo;
    if (at.x >= kRoadRight) at.x = kRoadRightTo;
    bg->transform().setLocalPosition(at);
}

void GameRescueBrake::settingShiled() {
    GameObject* c = _corraSkeleton.get();
    SkeletonAnimation* s = rig(_corraSkeleton);
    GameObject* bone = c ? c->find("bone") : nullptr;
    if (!bone || !s) return;
    // The object "bone" copies the skeleton's bone21 in place, scale and rotation, and the shield
    // below it is carried along.
    const Vec2 at = s->bonePosition("bone21");
    const Vec2 scale = s->boneScale("bone21");
    bone->transform().setLocalPosition({at.x, at.y, 0});
    bone->transform().setLocalScale({scale.x, scale.y, 1});
    bone->transform().setLocalEulerAngles({0, 0, s->boneRotation("bone21")});
}

Vec2 GameRescueBrake::corraHitPoint() const {
    GameObject* c = _corraSkeleton.get();
    auto* s = c ? c->getComponent<SkeletonAnimation>() : nullptr;
    if (!s || s->bounds().empty()) return panelPosition(c);
    const Bounds b = s->bounds();
    const Vec2 mid = (b.min + b.max) * 0.5f;
    return panelPoint(c, mid);
}

void GameRescueBrake::tapCorra() {
    const Vec2 p = touchInPanel();
    GameObject* c = _corraSkeleton.get();
    if (!c || (corraHitPoint() - p).length() > kCorraReach) return;
    _isBeginTouch = true;
    GameObject* step = stepObject(_step);
    BlingBling::spark(step, panelToLocal(step, p), kPushBling);
    auto& tm = TweenManager::current();
    // Nothing killed means no push window was open, so this tap begins a push: sound, pose, road
    // and walk start once. While a window is open, further taps only renew it and leave those
    // running.
    if (tm.kill(BEGIN_TOUCH) == 0) {
        playSound("snd_corra_push");
        replay(rig(_corraSkeleton), kLoopTrack, "1", true);
        _moveSpeed = kPushing;
        tm.kill(CORRA_MOVE_LEFT);
        const float x = c->transform().localPosition().x;
        // Time is distance over speed, so Corra walks at 100 per second: from 250 to 550 takes 3
        // seconds. The max keeps it from going negative if she is already past the front.
        tween::moveLocalX(c, kCorraFront, std::max(0.0f, (kCorraFront - x) / kCorraSpeed))
            ->setId(CORRA_MOVE_RIGHT);
    }
    MyProgress* b = bar();
    GameObject* barObj = b ? b->gameObject() : nullptr;
    if (b && !_isWon) {
        // Drops the win call of the previous tap, which was timed for an older percentage; a new
        // one is timed from where the bar stands now.
        tm.killTarget(barObj);
        const float d = (100 - b->getPercentage()) * 0.01f * kPushFill;
        b->progressTo(100, d);
        // Only marks the win. Touches are closed with it, so no tap can renew the window, and
        // pushEnded() finds the flag when the window runs out.
        tween::delayedCall(d, [this] {
            _isWon = true;
            _isTouchEnable = false;
        })->setTarget(barObj);
    }
    tween::delayedCall(kPushWindow, [this] { pushEnded(); })
        ->setId(BEGIN_TOUCH)
        ->setTarget(gameObject());
}

void GameRescueBrake::pushEnded() {
    if (MyProgress* b = bar()) {
        // Stopping the bar alone is not enough: the pending win call has to go too, or it would
        // still set _isWon after the push had failed.
        b->stopProgress();
        TweenManager::current().killTarget(b->gameObject());
    }
    if (SkeletonAnimation* s = rig(_corraSkeleton)) {
        s->setToSetupPose();
        s->clearTracks();
    }
    if (_isWon) {
        pushWon();
        return;
    }
    _moveSpeed = kPushedBack;
    Log::debug("bbbbbbbb");
    shieldCall();
    if (SkeletonAnimation* s = rig(_corraSkeleton)) s->setAnimation(kBackTrack, "2", true);
    auto& tm = TweenManager::current();
    // The walk forward must end first, or two tweens would pull at Corra's x. The way back runs at
    // the same speed: from 400 to 250 takes 1.5 seconds.
    tm.kill(CORRA_MOVE_RIGHT);
    if (GameObject* c = _corraSkeleton.get()) {
        const float x = c->transform().localPosition().x;
        tween::moveLocalX(c, kCorraBack, std::max(0.0f, (x - kCorraBack) / kCorraSpeed))
            ->setId(CORRA_MOVE_LEFT);
    }
}

void GameRescueBrake::pushWon() {
    _moveSpeed = 0;
    // The loop's listener plays the jump sound at the end of a pass, so the first one is played by
    // hand below.
    if (SkeletonAnimation* s = rig(_corraSkeleton)) s->setAnimation(kDoneTrack, "3", true);
    if (GameObject* s = shield()) s->setActive(false);
    playSound("snd_wickit_yaho");
    SoundManager::getInstance()->playEffect(kJump);
    replay(rig(_wickitSkeleton), kRecoilTrack, "2", true);
    BlingBling::celebrate(panel.get());
    cardThenNextStep(kCard4);
}

void GameRescueBrake::corraCollision() {
    Log::debug("corraCollision");
    Log::debug("2222222");
    GameObject* w = _wickitSkeleton.get();
    GameObject* body = w ? w->find("body") : nullptr;
    if (body) {
        Handle<GameObject> h = body->handle();
        // Wickit's body is thrown off in two stages. After 0.3 seconds its steady force is
        // switched off, its collider becomes a trigger and it gets an impulse to the right.
        // Another 0.5 seconds later the collider is solid again, and the force and a smaller
        // impulse send it back to the left, towards the shield.
        tween::sequence()
            ->appendInterval(kBounceAfter)
            ->appendCallback([h] {
                // The body can be gone by the time a stage runs, so both look it up again through
                // the handle.
                GameObject* o = h.get();
                if (!o) return;
                if (auto* f = o->getComponent<ConstantForce2D>()) f->setForce({0, 0});
                if (auto* c = o->getComponent<Collider2D>()) c->setTrigger(true);
                if (auto* rb = o->getComponent<Rigidbody2D>())
                    rb->addForce(kBounceOut, ForceMode2D::Impulse);
            })
            ->appendInterval(kBounceFor)
            ->appendCallback([h] {
                GameObject* o = h.get();
                if (!o) return;
                if (auto* f = o->getComponent<ConstantForce2D>()) f->setForce(kComeBackForce);
                if (auto* c = o->getComponent<Collider2D>()) c->setTrigger(false);
                if (auto* rb = o->getComponent<Rigidbody2D>())
                    rb->addForce(kComeBack, ForceMode2D::Impulse);
            })
            ->setTarget(body);
    }
    // Starts at once, ahead of the throw. When it completes, the listener from makeShield() puts
    // Corra back into her push loop.
    replay(rig(_corraSkeleton), kRecoilTrack, "2", false);
}

// ---- The bot ----------------------------------------------------------------------------------

// Taps Wickit wherever she swerves, then taps Corra quickly until Wickit stops.
bool GameRescueBrake::botWickit(Vec2& design) {
    // Held back by the same touch flag as the player, and aimed at the point tapWickit() measures
    // from, so the tap lands within reach.
    if (!_isUpdateEnable || !_isTouchEnable || !_wickitSkeleton.get()) return false;
    design = designOf(wickitHitPoint());
    return true;
}

bool GameRescueBrake::botCorra(Vec2& design) {
    if (!_isUpdateEnable || !_isTouchEnable || !_corraSkeleton.get()) return false;
    design = designOf(corraHitPoint());
    return true;
}

}  // namespace lw::app
