/*
 * Runs an underwater catching game in two steps: one diver chases the finger and catches fish,
 * then a second diver of the same pair takes over. Touch callbacks store the target and switch
 * flags; frame() then reads them to place the grabber, test bombs, move the diver and look for a
 * catch. Catches and bomb hits switch input off, and the complete listeners on the skeletons
 * switch it back on or lead to the next step. Fish, bombs and creatures swim on their own tweens,
 * and the handle lists decide which of them still count.
 */
#include "app/games/popular/GamePopularFish.h"

#include <algorithm>
#include <cmath>

#include "app/audio/SoundManager.h"
#include "app/core/Util.h"
#include "app/games/popular/PopularClip.h"
#include "app/host/GameScene.h"
#include "app/widgets/BlingBling.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/Tweens.h"

namespace lw::app {

LW_REGISTER_COMPONENT(GamePopularFish);

// Static, so the choice of pair outlives one game object: the first awake draws it at random, and
// initGame then flips it at each start, which makes the two pairs alternate from one play to the
// next.
bool GamePopularFish::_isTarvo = false;
bool GamePopularFish::_isFirst = true;

namespace {
constexpr float kIntroSeconds = 1;
constexpr float kFishEvery = 4;
constexpr float kFishStartMin = 1200, kFishStartMax = 1300;
constexpr float kFishMargin = 100;
// A fish covers 1400 to 1500 units, so a crossing takes from 1400 / 250 = 5.6 to 1500 / 150 = 10
// seconds. That is longer than the 4 seconds between launches, so several fish can be in the water
// together.
constexpr float kFishSpeedMin = 150, kFishSpeedMax = 250;
constexpr float kLaunchDelayMax = 2;
constexpr float kSwimOffX = -200;
// In percent: moveFish draws from 0 to 100 and sends a creature along with about half of the fish.
constexpr float kCreatureOdds = 50;
constexpr float kCreatureStartMin = 1150, kCreatureStartMax = 1300;
constexpr float kCreatureSpread = 120;
constexpr float kCreatureSpeedMin = 100, kCreatureSpeedMax = 150;
constexpr int kCreatureKinds = 5;
constexpr float kGoneX = -300;
constexpr float kBombWaitMin = 1, kBombWaitMax = 2;
constexpr float kBombGapMin = 2, kBombGapMax = 3;
constexpr float kBombStartX = 1300;
constexpr float kBombYMin = 100, kBombYMax = 514;
constexpr float kBombSpeedMin = 200, kBombSpeedMax = 300;
constexpr int kBombKinds = 2;
constexpr float kPullInSeconds = 0.2f;
constexpr float kAwaySpeed = 200;
constexpr float kCheerDelay = 1.5f;
constexpr float kRiseY = 800;
constexpr float kRiseSpeed = 300;
constexpr float kNextAfterRise = 0.1f;
constexpr float kFlyInDelay = 1;
constexpr float kFlyInSeconds = 2;
constexpr float kEndMusicDelay = 1;
constexpr float kEndDelay = 1;
constexpr Vec2 kCatchBling{80, 80};
constexpr float kTurned = 180;
constexpr const char* kBgm = "Sound/Bgm/bgm_go";
// Tracks and animations of the divers.
constexpr int kMoveTrack = 0;
// The complete listeners are told only the track that ended, so each stage that must be followed
// by another has a track number of its own. Playing two stages on one track would make them look
// the same to onCharacterComplete.
constexpr int kCatchTrack = 1;
constexpr int kHitTrack = 4;
constexpr int kLeaveTrack = 5;
constexpr int kRiseTrack = 6;
// Tracks of a caught fish.
constexpr int kFishCaughtTrack = 2;
// Ends of this track start the swim away; the looping track after it is ignored by fishComplete.
constexpr int kFishCardTrack = 3;
constexpr int kFishAwayTrack = 4;
// The bot stays this far from a bomb coming its way, and this far from a creature's fish.
constexpr float kBotBombReach = 150;
constexpr float kBotBombAhead = 280;
constexpr float kBotDodge = 200;
constexpr float kBotBlockMargin = 20;
constexpr float kBotLead = 40;
constexpr float kBotEdge = 60;

SkeletonAnimation* skeletonOf(GameObject* o) {
    return o ? o->getComponent<SkeletonAnimation>() : nullptr;
}

// False means that nothing will play: no object, no skeleton, a null name or a refused animation.
// Callers that wait for the end of the animation must then call the completion step themselves, or
// the game would wait for an event that does not come.
bool replay(GameObject* o, int track, const char* name, bool loop) {
    SkeletonAnimation* s = skeletonOf(o);
    return s && name && s->playFromSetupPose(track, name, loop);
}

// Compares live pointers, so a null `o` removes the entries whose object is already gone.
void eraseHandle(std::vector<Handle<GameObject>>& list, const GameObject* o) {
    list.erase(std::remove_if(list.begin(), list.end(),
                              [o](const Handle<GameObject>& h) { return h.get() == o; }),
               list.end());
}
}  // namespace

void GamePopularFish::awake() {
    MiniGame::awake();
    _designSize = Util::getDesignSize();
    _isTouchEnable = _isBeginTouch = _isMoveEnable = _isBombEnable = false;
    _fishObjList.clear();
    _bombObjList.clear();
    _interruptObjList.clear();
    if (_isFirst) {
        _isTarvo = Random::range(0, 2) == 0;
        _isFirst = false;
    }
    // Both steps share the same frame, touch and bot callbacks, which work on whichever diver
    // _characterObj holds. Only the make and start callbacks below differ between the steps.
    for (int step = 0; step < 2; ++step) {
        steps(step)
            .onUpdate([this] { frame(); })
            .onTouchBegan([this] { touchDown(); })
            .onTouchMoved([this] { touchDrag(); })
            .onTouchEnded([this] { touchUp(); })
            .botPress([this](Vec2& d) { return botPress(d); })
            .botHold([this](Vec2& d) { return botHold(d); });
    }
    steps(0).onMake([this] { makeGame(); }).onStart([this] { startFirst(); });
    steps(1).onMake([this] { makeSecond(); }).onStart([this] { startSecond(); });
}

int GamePopularFish::playSound(const std::string& name, bool loop, float volume, float delay) {
    return playPopularClip(soundObject, name, loop, volume, delay);
}

// Resetting the id to -1 keeps a later call from stopping the same id again.
void GamePopularFish::stopMoveSound() {
    SoundManager::getInstance()->stopEffect(_sndId);
    _sndId = -1;
}

void GamePopularFish::startGame() {
    SoundManager::getInstance()->playBackground(kBgm);
    initGame();
}

void GamePopularFish::initGame() {
    _isPowerSndEnabled = true;
    _successCnt = 0;
    _cardCnt = 0;
    _step = 0;
    _isTouchEnable = _isBeginTouch = _isMoveEnable = false;
    // Updates stay off until the diver is known to exist; if the field cannot be made, the early
    // return leaves them off and sets no start timer.
    _isUpdateEnable = false;
    _isBombEnable = true;
    _sndId = -1;
    _isTarvo = !_isTarvo;
    _fishObjList.clear();
    _bombObjList.clear();
    _interruptObjList.clear();
    _characterObj.reset();
    // What an earlier play-through left (it ended early) would swim on under the new one.
    if (GameObject* old = _gameObj.get()) GameObject::destroy(old);
    _gameObj.reset();
    GameObject* p = panel.get();
    GameObject* field = p && gameTemplate ? gameTemplate->instantiate(p) : nullptr;
    if (!field) {
        Log::error("GamePopularFish: no panel or no play field template");
        return;
    }
    // Scale 1 at the panel's origin lets field points be compared directly with touch positions,
    // which are read against the panel.
    field->transform().setLocalScale({1, 1, 1});
    field->transform().setLocalPosition({0, 0, 0});
    field->setActive(true);
    // Must be set before makeStep, because makeGame finds the divers and the fish through this
    // handle.
    _gameObj = field->handle();
    makeStep(_step);
    // The per-frame step reads the diver and the field: it runs only while both exist.
    _isUpdateEnable = _characterObj.get() != nullptr;
    tween::delayedCall(kIntroSeconds, [this] {
        callBackWithType(START_GAME);
    })->setTarget(gameObject());
}

// Gives null both without a field and without the child, but warns only in the second case. Parts
// that may be absent, such as the hint, are looked up with find directly and so stay quiet.
GameObject* GamePopularFish::fieldChild(const char* path) const {
    GameObject* field = _gameObj.get();
    GameObject* o = field ? field->find(path) : nullptr;
    if (!o && field) Log::warning("GamePopularFish: " + field->path() + " has no " + path);
    return o;
}

void GamePopularFish::makeGame() {
    GameObject* pair = fieldChild(_isTarvo ? "Character/1" : "Character/2");
    if (pair) pair->setActive(true);
    GameObject* first =
        fieldChild(_isTarvo ? "Character/1/tarvo_spine" : "Character/2/corra_spine");
    _characterObj = first ? first->handle() : Handle<GameObject>();
    if (first) {
        first->setActive(true);
        // The object's name stores which way the diver faces, "right" or "left". moveCharacter,
        // caught and explode read it back to choose turns and animations, so renaming a diver for
        // another purpose breaks them.
        first->setName("right");
    }
    _fishObjList.clear();
    for (int i = 1; i <= kFishCount; ++i) {
        const std::string path = "Fish/" + std::to_string(i);
        if (GameObject* f = fieldChild(path.c_str())) _fishObjList.push_back(f->handle());
    }
    // The shuffled order is the launch order, as moveFish takes from the front. The list lasts
    // through both steps, so the second diver gets the fish that the first one left.
    GameScene::suffle(_fishObjList);
}

void GamePopularFish::callBackWithType(int type) {
    if (type == START_GAME) {
        startStep();
    } else if (type == NEXT_STEP) {
        _step = 1;
        makeStep(_step);
    }
}

void GamePopularFish::startFirst() {
    playSound("narr");
    _isTouchEnable = true;
    moveFishAnimation();
    moveBombAnimation();
    setDelegate();
    showHint(true);
}

void GamePopularFish::showHint(bool on) {
    GameObject* field = _gameObj.get();
    if (GameObject* hint = field ? field->find("hint") : nullptr) hint->setActive(on);
}

void GamePopularFish::makeSecond() {
    // Bombs and creatures still on screen swim on but can no longer hit or block.
    _bombObjList.clear();
    _interruptObjList.clear();
    GameObject* second =
        fieldChild(_isTarvo ? "Character/1/dunmo_spine" : "Character/2/skeen_spine");
    _characterObj = second ? second->handle() : Handle<GameObject>();
    if (!second) {
        _isUpdateEnable = false;
        return;
    }
    second->setActive(true);
    second->setName("right");
    // The second diver is a different object with its own skeleton, so it needs its own listener.
    // Call this once per diver: a second listener would run each completion twice.
    setDelegate();
    GameScene::suffle(_fishObjList);
    replay(second, kMoveTrack, "2", true);
    stopMoveSound();
    _sndId = playSound("snd_move", true, kMoveVolume);
    // The start signal is sent only on arrival, 1 + 2 = 3 seconds after this step is made. Until
    // then touch and bombs remain off, as the last catch left them.
    tween::sequence()
        ->appendInterval(kFlyInDelay)
        ->append(tween::moveLocalX(second, kHome.x, kFlyInSeconds))
        ->appendCallback([this] { callBackWithType(START_GAME); })
        ->setTarget(second);
}

void GamePopularFish::startSecond() {
    stopMoveSound();
    _isTouchEnable = true;
    _isBombEnable = true;
    // The last catch of the first diver killed both launch loops by id, so they have to be started
    // again here.
    moveFishAnimation();
    moveBombAnimation();
    replay(_characterObj.get(), kMoveTrack, "1", true);
}

void GamePopularFish::setDelegate() {
    GameObject* c = _characterObj.get();
    SkeletonAnimation* s = skeletonOf(c);
    if (!s) {
        Log::warning("GamePopularFish: the diver has no skeleton to listen to");
        return;
    }
    // The listener holds handles instead of `this` and the diver, so an animation that ends after
    // either is gone does nothing. Passing `who` also keeps a leaving diver apart from the one now
    // in _characterObj.
    Handle<Component> self(this);
    Handle<GameObject> who = c->handle();
    s->addCompleteListener([self, who](int track, float, float) {
        if (auto* g = static_cast<GamePopularFish*>(self.get())) g->onCharacterComplete(who, track);
    });
}

std::string GamePopularFish::getCharacterName() const {
    // Follows the catch count and not _step, so the name changes with the first diver's last
    // catch, before the second diver has been made.
    const bool first = _successCnt <= kCatchesPerDiver - 1;
    if (_isTarvo) return first ? "tarvo" : "dunmo";
    return first ? "corra" : "skeen";
}

// This diver turns by a half turn about the y axis instead of by left-facing animations. caught
// and explode therefore use its right-hand animations whichever way it faces.
bool GamePopularFish::isTurningSkeen() const {
    return !_isTarvo && _step == 1;
}

// Diver, fish, bombs and creatures can have different parents; bringing them into the field's
// space makes their distances comparable. A missing object or field gives the origin, so callers
// check for null first where that matters.
Vec2 GamePopularFish::fieldPoint(const GameObject* o) const {
    GameObject* field = _gameObj.get();
    if (!o || !field) return {0, 0};
    Vec3 l = field->transform().inverseTransformPoint(o->transform().position());
    return {l.x, l.y};
}

void GamePopularFish::setPosition(GameObject* o, Vec2 at) {
    GameObject* field = _gameObj.get();
    if (!o || !field) return;
    Vec3 w = field->transform().transformPoint({at.x, at.y, 0});
    GameObject* parent = o->parent();
    // Goes through world space because the object's parent need not be the field; the local z is
    // kept so that the drawing depth does not change.
    Vec3 l = parent ? parent->transform().inverseTransformPoint(w) : w;
    o->transform().setLocalPosition({l.x, l.y, o->transform().localPosition().z});
}

// The grabber's bone child is where the claw is drawn; a diver turned round mirrors it, so the
// point is read through the diver's transform rather than from the bone's numbers alone.
Vec2 GamePopularFish::catchPoint() const {
    GameObject* c = _characterObj.get();
    GameObject* bone = c ? c->find("bone") : nullptr;
    // Without the bone the diver's own position serves as the grabber.
    return bone ? fieldPoint(bone) : fieldPoint(c);
}

void GamePopularFish::face(GameObject* c, bool right, const char* rightAnim, const char* leftAnim) {
    if (!c) return;
    c->setName(right ? "right" : "left");
    if (isTurningSkeen()) {
        c->transform().setLocalEulerAngles({0, right ? 0.0f : kTurned, 0});
        // A null name turns the diver but lets its current swim animation run on without a
        // restart.
        if (rightAnim) replay(c, kMoveTrack, rightAnim, true);
        return;
    }
    replay(c, kMoveTrack, right ? rightAnim : leftAnim, true);
}

void GamePopularFish::frame() {
    GameObject* field = _gameObj.get();
    GameObject* c = _characterObj.get();
    if (!field || !c) return;
    if (SkeletonAnimation* s = skeletonOf(c)) {
        // The hand moves with the animation, so the bone child is moved to it first;
        // checkCharacter below then measures from this frame's hand and not the last one's.
        if (GameObject* bone = c->find("bone")) {
            const Vec2 h = s->bonePosition("hand");
            bone->transform().setLocalPosition({h.x, h.y, 0});
        }
    }
    if (_isBombEnable) {
        const Vec2 at = fieldPoint(c);
        GameObject* hit = nullptr;
        for (const auto& h : _bombObjList) {
            GameObject* b = h.get();
            if (b && (fieldPoint(b) - at).length() <= kBombRadius) {
                hit = b;
                break;
            }
        }
        // Called after the loop because explode erases the bomb from the list being walked. It
        // also clears _isMoveEnable, so a diver hit in this frame neither moves nor catches in it.
        if (hit) explode(hit);
    }
    if (_isMoveEnable) {
        moveCharacter();
        checkCharacter();
    }
}

void GamePopularFish::moveCharacter() {
    GameObject* c = _characterObj.get();
    if (!c) return;
    const Vec2 at = fieldPoint(c);
    const Vec2 d = _touchPos - at;
    const float step = Time::deltaTime() * _moveSpeed;
    const float len = d.length();
    // On the finger within one step: it stops there instead of stepping past and back.
    Vec2 next = len <= step ? _touchPos : at + d * (step / len);
    next.x = std::clamp(next.x, 0.0f, _designSize.x);
    next.y = std::clamp(next.y, 0.0f, _designSize.y);
    // The margin keeps the diver from flipping back and forth when the finger is almost level with
    // it, and the name test starts the turn animation once instead of in every frame.
    if (at.x > _touchPos.x + kTurnMargin && c->name() == "right") {
        face(c, false, nullptr, "6");
    } else if (_touchPos.x > at.x + kTurnMargin && c->name() == "left") {
        face(c, true, isTurningSkeen() ? nullptr : "2", nullptr);
    }
    setPosition(c, next);
}

void GamePopularFish::checkCharacter() {
    const Vec2 cp = catchPoint();
    GameObject* fish = nullptr;
    for (const auto& h : _fishObjList) {
        GameObject* f = h.get();
        // A fish waiting for its launch, or one that swam off, is not in the sea.
        if (f && f->activeInHierarchy() && (fieldPoint(f) - cp).length() <= kCatchRadius) {
            fish = f;
            break;
        }
    }
    if (!fish) return;
    const Vec2 fp = fieldPoint(fish);
    // The distance is taken from creature to fish, not to the diver. A blocked fish ends the check
    // for this frame even if another is in reach; the test is repeated in the next frame and
    // succeeds once the creature is far enough away.
    for (const auto& h : _interruptObjList) {
        GameObject* o = h.get();
        if (o && (fieldPoint(o) - fp).length() <= kBlockRadius) return;
    }
    caught(fish, cp);
}

void GamePopularFish::caught(GameObject* fish, Vec2 at) {
    fish->setName("end");
    playSound("snd_catch");
    // Out of the list, the fish can be neither launched by moveFish nor caught a second time.
    eraseHandle(_fishObjList, fish);
    _isMoveEnable = _isBombEnable = _isTouchEnable = false;
    // The swim tween has to end before the pull-in starts: both would set the fish's x, and the
    // swim's completion would hide the fish.
    TweenManager::current().killTarget(fish);
    GameObject* parent = fish->parent();
    GameObject* field = _gameObj.get();
    Vec3 w = field->transform().transformPoint({at.x, at.y, 0});
    Vec3 l = parent ? parent->transform().inverseTransformPoint(w) : w;
    tween::moveLocal(fish, {l.x, l.y, fish->transform().localPosition().z}, kPullInSeconds);

    Handle<GameObject> f = fish->handle();
    Handle<Component> self(this);
    if (SkeletonAnimation* s = skeletonOf(fish)) {
        s->addCompleteListener([self, f](int track, float, float) {
            if (auto* g = static_cast<GamePopularFish*>(self.get())) g->fishComplete(f, track);
        });
    }
    const bool wriggles = replay(fish, kFishCaughtTrack, "2", false);

    GameObject* c = _characterObj.get();
    const bool right = (c && c->name() == "right") || isTurningSkeen();
    const bool grabs = replay(c, kCatchTrack, right ? "3" : "7", false);
    if (field) BlingBling::spawn(field, at, kCatchBling, BlingBling::kTypeSpark);

    // Counted before the completions below may be called by hand, since onCharacterComplete uses
    // this number to decide whether the diver leaves.
    ++_successCnt;
    if (_successCnt % kCatchesPerDiver == 0) {
        playSound("snd_" + getCharacterName() + "_excited", false, 1, kCheerDelay);
        // Stops new launches only; what is already in the water swims on with its own tween.
        auto& tm = TweenManager::current();
        tm.kill(MOVE_FISH);
        tm.kill(MOVE_BOMB);
        tm.kill(MOVE_INTERRUPT);
    }
    // A missing animation is a wait that is already over.
    if (!wriggles) {
        Log::warning("GamePopularFish: " + fish->path() + " cannot play \"2\"; going on");
        fishComplete(f, kFishCaughtTrack);
    }
    if (!grabs && c) {
        Log::warning("GamePopularFish: " + c->path() + " cannot play its catch; going on");
        onCharacterComplete(c->handle(), kCatchTrack);
    }
}

// A chain of three stages: the end of the wriggle shows the card, the end of the card animation
// starts the swim away, and the end of that tween destroys the fish. A stage that cannot play
// calls the next one directly.
void GamePopularFish::fishComplete(const Handle<GameObject>& fish, int track) {
    GameObject* f = fish.get();
    if (!f) return;
    if (track == kFishCaughtTrack) {
        if (_cardCnt < kFishCount) {
            if (GameScene* host = gameScene()) host->showGetItemPopup(_cardCnt, -1);
            ++_cardCnt;
        }
        if (!replay(f, kFishCardTrack, "3", false)) {
            Log::warning("GamePopularFish: " + f->path() + " cannot play \"3\"; going on");
            fishComplete(fish, kFishCardTrack);
        }
    } else if (track == kFishCardTrack) {
        replay(f, kFishAwayTrack, "4", true);
        const float x = f->transform().localPosition().x;
        // Constant speed from wherever the fish is: at x 600 it has 800 units to go, which takes 4
        // seconds. The max keeps the time from going negative for a fish already past the end
        // point.
        tween::moveLocalX(f, kSwimOffX, std::max(0.0f, x - kSwimOffX) / kAwaySpeed)
            ->onComplete([fish] {
                if (GameObject* o = fish.get()) GameObject::destroy(o);
            });
    }
}

void GamePopularFish::onCharacterComplete(const Handle<GameObject>& who, int track) {
    GameObject* c = who.get();
    if (!c) return;
    if (track == kCatchTrack) {
        // True on the last catch of either diver. Input then stays off and the leaving animation
        // takes the place of the swim home.
        if (_successCnt % kCatchesPerDiver == 0) {
            _isBeginTouch = _isMoveEnable = _isTouchEnable = false;
            if (!replay(c, kLeaveTrack, "5", false)) onCharacterComplete(who, kLeaveTrack);
            return;
        }
        _isBombEnable = _isTouchEnable = true;
        // The press that led to the catch is over even if the finger is still down: touchDrag and
        // touchUp do nothing until a new touchDown.
        _isBeginTouch = false;
        backCharacter();
    } else if (track == kHitTrack) {
        _isBombEnable = _isTouchEnable = true;
        backCharacter();
    } else if (track == kLeaveTrack) {
        replay(c, kRiseTrack, "5", true);
        if (_successCnt == kCatchesPerDiver) {
            playSound("snd_up");
            const float y = c->transform().localPosition().y;
            // From y 200 the rise is 600 units and takes 2 seconds. The callback uses `who`
            // because _characterObj may already hold the second diver by then.
            tween::moveLocalY(c, kRiseY, std::max(0.0f, kRiseY - y) / kRiseSpeed)
                ->onComplete([this, who] {
                    stopMoveSound();
                    if (GameObject* o = who.get()) GameObject::destroy(o);
                });
            // Runs on its own timer and does not wait for the rise, so the second diver can be
            // made while the first is still on its way up.
            tween::delayedCall(kNextAfterRise, [this] {
                callBackWithType(NEXT_STEP);
            })->setTarget(gameObject());
        } else if (_successCnt >= kFishCount) {
            // Two seconds in all before endGame, with the music lowered halfway.
            tween::sequence()
                ->appendInterval(kEndMusicDelay)
                ->appendCallback([] { SoundManager::getInstance()->reduceBackGround(); })
                ->appendInterval(kEndDelay)
                ->appendCallback([this] { endGame(); })
                ->setTarget(gameObject());
        }
    }
}

void GamePopularFish::backCharacter() {
    GameObject* c = _characterObj.get();
    GameObject* field = _gameObj.get();
    if (!c || !field) return;
    const Vec2 at = fieldPoint(c);
    // The name follows the way it swims home, so a bomb on the way stuns it facing that way.
    face(c, at.x <= kHome.x, "2", "6");
    Vec3 w = field->transform().transformPoint({kHome.x, kHome.y, 0});
    GameObject* parent = c->parent();
    Vec3 l = parent ? parent->transform().inverseTransformPoint(w) : w;
    Handle<GameObject> who = c->handle();
    // The time is distance over _moveSpeed, so the way home is as fast as following the finger.
    // The id lets a new press or a bomb stop the diver midway.
    tween::moveLocal(c, {l.x, l.y, c->transform().localPosition().z},
                     (kHome - at).length() / _moveSpeed)
        ->setId(BACK_CHARACTER)
        ->onComplete([this, who] {
            // The power call is allowed again only on arrival, so repeated presses on the way home
            // do not repeat it.
            _isPowerSndEnabled = true;
            stopMoveSound();
            GameObject* o = who.get();
            if (!o) return;
            // Undoes the half turn that face may have given the diver.
            o->transform().setLocalEulerAngles({0, 0, 0});
            o->setName("right");
            replay(o, kMoveTrack, "1", true);
        });
}

void GamePopularFish::touchDown() {
    GameObject* c = _characterObj.get();
    if (!c) return;
    _touchPos = Util::getInstance()->getTouchPos(panel.get());
    face(c, fieldPoint(c).x < _touchPos.x, "2", "6");
    stopMoveSound();
    _sndId = playSound("snd_move", true, kMoveVolume);
    if (_isPowerSndEnabled) {
        playSound("snd_" + getCharacterName() + "_power");
        _isPowerSndEnabled = false;
    }
    _isMoveEnable = true;
    _isBeginTouch = true;
    // Without this the tween home and moveCharacter would both set the diver's position.
    TweenManager::current().kill(BACK_CHARACTER);
    showHint(false);
}

void GamePopularFish::touchDrag() {
    if (!_isBeginTouch) return;
    _touchPos = Util::getInstance()->getTouchPos(panel.get());
    TweenManager::current().kill(BACK_CHARACTER);
}

void GamePopularFish::touchUp() {
    // A catch or a bomb clears _isBeginTouch and sends the diver home by itself; the later release
    // must not start a second way home.
    if (!_isBeginTouch) return;
    _isBeginTouch = false;
    _isMoveEnable = false;
    backCharacter();
}

void GamePopularFish::explode(GameObject* bomb) {
    // Bombs also hit a diver that is swimming home, so that tween is stopped to hold the diver in
    // place for the stun.
    TweenManager::current().kill(BACK_CHARACTER);
    _isMoveEnable = _isBombEnable = _isTouchEnable = _isBeginTouch = false;
    eraseHandle(_bombObjList, bomb);
    playSound("snd_" + getCharacterName() + "_sick");
    playSound("snd_bomb");
    GameObject* field = _gameObj.get();
    if (GameObject* proto = fieldChild("Bomb/effect_spine")) {
        GameObject* e = proto->clone(field);
        e->transform().setLocalScale({100, 100, 1});
        setPosition(e, fieldPoint(bomb));
        e->setActive(true);
        SkeletonAnimation* s = skeletonOf(e);
        if (s && s->playFromSetupPose(0, "1", false)) {
            Handle<GameObject> h = e->handle();
            // The effect removes itself when its single run ends; if it cannot play, it is
            // destroyed at once below.
            s->addCompleteListener([h](int track, float, float) {
                if (GameObject* o = h.get(); o && track == 0) GameObject::destroy(o);
            });
        } else {
            GameObject::destroy(e);
        }
    }
    GameObject* c = _characterObj.get();
    const bool right = (c && c->name() == "right") || isTurningSkeen();
    if (c && !replay(c, kHitTrack, right ? "4" : "8", false)) {
        Log::warning("GamePopularFish: " + c->path() + " cannot play its stun; going on");
        // The end of the stun is what turns touch and bombs back on, so it must be reported even
        // when there is no animation.
        onCharacterComplete(c->handle(), kHitTrack);
    }
    // Destroyed last because the effect above reads its position.
    GameObject::destroy(bomb);
}

void GamePopularFish::moveFishAnimation() {
    // The callback comes before the interval, so the first fish is launched at once and the next
    // after 4 seconds. It repeats until caught kills it by id.
    tween::sequence()
        ->appendCallback([this] { moveFish(); })
        ->appendInterval(kFishEvery)
        ->setLoops(-1)
        ->setId(MOVE_FISH)
        ->setTarget(gameObject());
}

void GamePopularFish::moveFish() {
    if (_fishObjList.empty()) return;
    GameObject* f = _fishObjList.front().get();
    if (!f) {
        _fishObjList.erase(_fishObjList.begin());
        return;
    }
    // Still swimming: no fish this time.
    if (f->activeSelf()) return;
    // Moves the fish to the back, so that (a, b, c) becomes (b, c, a) and the fish take turns.
    std::rotate(_fishObjList.begin(), _fishObjList.begin() + 1, _fishObjList.end());
    f->setName("good");
    const float x = Random::range(kFishStartMin, kFishStartMax);
    const float y = Random::range(kFishMargin, _designSize.y - kFishMargin);
    f->transform().setLocalPosition({x, y, f->transform().localPosition().z});
    f->setActive(true);
    const float speed = Random::range(kFishSpeedMin, kFishSpeedMax);
    Handle<GameObject> h = f->handle();
    tween::moveLocalX(f, kSwimOffX, (x - kSwimOffX) / speed)
        ->setDelay(Random::range(0.0f, kLaunchDelayMax))
        ->onComplete([h] {
            // An uncaught fish is only hidden; being inactive again is what lets moveFish launch
            // it on a later turn.
            if (GameObject* o = h.get()) o->setActive(false);
        });
    if (Random::range(0.0f, 100.0f) <= kCreatureOdds) moveInterrupt(y);
}

void GamePopularFish::moveInterrupt(float posY) {
    const int k = Random::range(1, kCreatureKinds + 1);
    const std::string path = "Interrupt_prefab/" + std::to_string(k);
    GameObject* proto = fieldChild(path.c_str());
    GameObject* box = fieldChild("Interrupt");
    if (!proto || !box) return;
    GameObject* o = proto->clone(box);
    o->transform().setLocalScale({100, 100, 1});
    const float x = Random::range(kCreatureStartMin, kCreatureStartMax);
    o->transform().setLocalPosition(
        {x, posY + Random::range(-kCreatureSpread, kCreatureSpread), 0});
    o->setActive(true);
    _interruptObjList.push_back(o->handle());
    // At 100 to 150 a creature is no faster than any fish, which swims at 150 or more. It starts
    // within 120 units of the fish's height, so it tends to cover the fish for part of the
    // crossing.
    const float speed = Random::range(kCreatureSpeedMin, kCreatureSpeedMax);
    Handle<GameObject> h = o->handle();
    tween::moveLocalX(o, kGoneX, (x - kGoneX) / speed)
        ->setDelay(Random::range(0.0f, kLaunchDelayMax))
        ->onComplete([this, h] {
            // Leaves the list before it is destroyed, so checkCharacter and the bot no longer
            // count it.
            eraseHandle(_interruptObjList, h.get());
            if (GameObject* g = h.get()) GameObject::destroy(g);
        });
}

void GamePopularFish::moveBombAnimation() {
    // The sequence starts a fresh copy of itself at its end instead of looping, so the waits are
    // drawn anew for each bomb. Bombs come 3 to 5 seconds apart: a gap of 2 to 3 plus the next
    // wait of 1 to 2. Each copy has the same id, so one kill ends the chain.
    tween::sequence()
        ->appendInterval(Random::range(kBombWaitMin, kBombWaitMax))
        ->appendCallback([this] { moveBomb(); })
        ->appendInterval(Random::range(kBombGapMin, kBombGapMax))
        ->appendCallback([this] { moveBombAnimation(); })
        ->setId(MOVE_BOMB)
        ->setTarget(gameObject());
}

void GamePopularFish::moveBomb() {
    const int k = Random::range(1, kBombKinds + 1);
    const std::string path = "Bomb/" + std::to_string(k);
    GameObject* proto = fieldChild(path.c_str());
    GameObject* field = _gameObj.get();
    if (!proto || !field) return;
    GameObject* b = proto->clone(field);
    b->transform().setLocalScale({100, 100, 1});
    b->transform().setLocalPosition({kBombStartX, Random::range(kBombYMin, kBombYMax), 0});
    b->setActive(true);
    _bombObjList.push_back(b->handle());
    const float speed = Random::range(kBombSpeedMin, kBombSpeedMax);
    Handle<GameObject> h = b->handle();
    tween::moveLocalX(b, kGoneX, (kBombStartX - kGoneX) / speed)->onComplete([this, h] {
        eraseHandle(_bombObjList, h.get());
        if (GameObject* g = h.get()) GameObject::destroy(g);
    });
}

void GamePopularFish::endGame() {
    stopMoveSound();
    _isUpdateEnable = _isTouchEnable = _isMoveEnable = false;
    MiniGame::endGame();
    // The handle is copied, so the delayed call destroys this play's field even if _gameObj has
    // since been given a new one.
    Handle<GameObject> field = _gameObj;
    tween::delayedCall(kEndSeconds, [field] {
        if (GameObject* o = field.get()) GameObject::destroy(o);
    })->setTarget(gameObject());
}

// The bot: a finger that leads the grabber to the first free fish and out of a bomb's way.
bool GamePopularFish::botFinger(Vec2& target) const {
    GameObject* c = _characterObj.get();
    if (!c) return false;
    const Vec2 at = fieldPoint(c);
    // Bombs come before fish: a finger that avoids a hit is returned even when a fish is within
    // reach.
    for (const auto& h : _bombObjList) {
        GameObject* b = h.get();
        if (!b) continue;
        const Vec2 bp = fieldPoint(b);
        if (bp.x > at.x - kBotBombReach && bp.x - at.x < kBotBombAhead &&
            std::fabs(bp.y - at.y) < kBotBombReach) {
            // With the diver at (400, 300) and a bomb at (600, 350), the bomb is 200 ahead and 50
            // above, so the finger goes to (400, 150). If that side is too near the edge, the
            // other side is taken: for a bomb at height 180, -20 is refused and 380 used.
            float y = bp.y > at.y ? bp.y - kBotDodge : bp.y + kBotDodge;
            if (y < kBotEdge || y > _designSize.y - kBotEdge)
                y = bp.y > at.y ? bp.y + kBotDodge : bp.y - kBotDodge;
            target = {at.x, std::clamp(y, kBotEdge, _designSize.y - kBotEdge)};
            return true;
        }
    }
    GameObject* pick = nullptr;
    for (const auto& h : _fishObjList) {
        GameObject* f = h.get();
        if (!f || !f->activeInHierarchy()) continue;
        const Vec2 fp = fieldPoint(f);
        if (fp.x < kBotEdge || fp.x > _designSize.x - kBotEdge) continue;
        bool free = true;
        for (const auto& o : _interruptObjList) {
            GameObject* g = o.get();
            // The margin beyond the blocking radius avoids picking a fish that checkCharacter is
            // about to refuse.
            free &= !g || (fieldPoint(g) - fp).length() > kBlockRadius + kBotBlockMargin;
        }
        if (!free) continue;
        pick = f;
        break;
    }
    if (!pick) return false;
    const Vec2 fp = fieldPoint(pick);
    const Vec2 reach = catchPoint() - at;
    const float side = fp.x >= at.x ? 1.0f : -1.0f;
    // Aims the diver's body so that its grabber meets the fish, then leads to the left, the way
    // fish swim. For a fish at (500, 300), a diver to its left and a reach of (80, -20), the
    // target is (380, 320). `side` mirrors the reach for a diver that will turn round.
    target = fp - Vec2{side * std::fabs(reach.x), reach.y} - Vec2{kBotLead, 0};
    target.x = std::clamp(target.x, 0.0f, _designSize.x);
    target.y = std::clamp(target.y, 0.0f, _designSize.y);
    return true;
}

bool GamePopularFish::botPress(Vec2& design) {
    Vec2 f;
    // Unlike botHold, this refuses while a press is under way, so the bot does not press twice.
    if (!inputOpen() || _isBeginTouch || !botFinger(f)) return false;
    design = GameStep::designPoint(panel.get(), f);
    return true;
}

bool GamePopularFish::botHold(Vec2& design) {
    Vec2 f;
    if (!inputOpen() || !botFinger(f)) return false;
    design = GameStep::designPoint(panel.get(), f);
    return true;
}

}  // namespace lw::app
