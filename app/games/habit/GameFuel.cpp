/*
 * Runs a four-step game in which holding a finger down keeps things going: even steps move a car
 * with a tween, odd steps fill a gauge against a timer, and letting go stops either one so that
 * the next press carries on from there. The handlers set in awake share _isBeginTouch, which tells
 * a press that landed from a miss, and _isTouchEnable, which shuts input once a step is won. In
 * the odd steps the nozzle's animation listener, not the touch itself, starts the pumping. Each
 * won step ends in a delayed NEXT_STEP.
 */
#include "app/games/habit/GameFuel.h"

#include <cmath>
#include <string>

#include "app/audio/SoundManager.h"
#include "app/widgets/BlingBling.h"
#include "app/widgets/MyProgress.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/tween/Tweens.h"

namespace lw::app {

LW_REGISTER_COMPONENT(GameFuel);

int GameFuel::_kindVal = -1;

namespace {
constexpr int kSteps = 4;
constexpr const char* kBgm = "Sound/Bgm/bgm_play";
constexpr float kArrowJump = 10;
constexpr float kArrowSeconds = 0.5f;
constexpr Vec2 kTapSpark{80, 80};
constexpr Vec2 kCarSpark{100, 100};
constexpr float kNextAfterArrival = 3;
constexpr float kCardAfterFill = 2;
constexpr float kNextAfterCard = 2;
// The card's sound index the fuel station passes to the host.
constexpr int kCardSound = 0;
// Rello's jump sound plays on the first passes of his excited loop only.
constexpr int kJumpPasses = 2;
// Where the gauge shows one, two and three drops on the nozzle.
constexpr float kLevel1 = 33.3f;
constexpr float kLevel2 = 66.6f;
constexpr float kFull = 100;

// The nozzle's state is its name.
constexpr const char* kIdle = "1";
constexpr const char* kPickedUp = "2";
constexpr const char* kPumping = "3";
constexpr const char* kHungUp = "4";

SkeletonAnimation* skeletonOf(const Handle<GameObject>& h) {
    return componentOf<SkeletonAnimation>(h);
}

SkeletonAnimation* skeletonOf(GameObject* o) {
    return o ? o->getComponent<SkeletonAnimation>() : nullptr;
}

void play(SkeletonAnimation* s, int track, const char* name, bool loop) {
    if (s) s->setAnimation(track, name, loop);
}

// Steps 0 and 2 drive, 1 and 3 fill. carIndex halves the step, so a drive and the fill after it
// share one car.
bool isDriveStep(int step) {
    return step % 2 == 0;
}
}  // namespace

void GameFuel::awake() {
    HabitGame::awake();
    // Car voices stay off until initGame turns them on.
    _isCharacterSndEnabled = false;
    _isUpdateEnable2 = false;
    // Drawn once per process. initGame flips the value before play, so a drawn 0 opens with pair 1
    // and the game after that uses pair 0.
    if (_kindVal == -1) _kindVal = Random::range(0, 2);
    for (int step = 0; step < kSteps; ++step) {
        if (isDriveStep(step)) {
            steps(step)
                .onMake([this] { makeDrive(); })
                .onTouchBegan([this] { touchDrive(); })
                .onTouchEnded([this] { endDrive(); })
                .botPress([this](Vec2& d) { return botPressDrive(d); })
                .botHold([this](Vec2& d) { return botHold(d); });
        } else {
            steps(step)
                .onMake([this] { makeFill(); })
                .onTouchBegan([this] { touchNozzle(); })
                .onTouchEnded([this] { endNozzle(); })
                .botPress([this](Vec2& d) { return botPressNozzle(d); })
                .botHold([this](Vec2& d) { return botHold(d); });
        }
    }
}

void GameFuel::startGame() {
    SoundManager::getInstance()->playBackground(kBgm);
    initGame();
}

void GameFuel::initGame() {
    _isUpdateEnable2 = false;
    _isCharacterSndEnabled = true;
    _sndId = -1;
    // Any value but 1 becomes 1, so from here on the pair is 0 or 1. With pair 1, step 3 gives the
    // car index 2 * 1 + 3 / 2 = 3, which is the child "car/4".
    _kindVal = _kindVal != 1 ? 1 : 0;
    _step = 0;
    _successCnt = 0;
    _isBeginTouch = false;
    _isTouchEnable = false;
    _isUpdateEnable = false;
    startFirstStep();
}

GameObject* GameFuel::carSkeleton() const {
    GameObject* car = _carObj.get();
    return car ? car->find("spine") : nullptr;
}

MyProgress* GameFuel::gauge() const {
    GameObject* g = _gageObj.get();
    GameObject* bar = g ? g->find("progress") : nullptr;
    return bar ? bar->getComponent<MyProgress>() : nullptr;
}

// Both makers call this, so the handles point into the step being made. A child that was not found
// leaves an empty handle, which later code tests through get().
void GameFuel::findShared() {
    _sndId = -1;
    GameObject* character = stepChild("character");
    _characterObj = character ? character->handle() : Handle<GameObject>();
    GameObject* car = stepChild("car/" + std::to_string(carIndex() + 1));
    _carObj = car ? car->handle() : Handle<GameObject>();
    if (car) {
        car->setActive(true);
        childOf(car, "spine");
    }
    GameObject* arrow = stepChild("arrow", false);
    _arrowObj = arrow ? arrow->handle() : Handle<GameObject>();
}

void GameFuel::makeDrive() {
    _isUpdateEnable2 = false;
    findShared();
    if (GameObject* car = _carObj.get()) childOf(car, "end");
}

void GameFuel::makeFill() {
    // Lets stepUpdate call showLevel. makeDrive turns it off again, since a drive step sets up no
    // gauge.
    _isUpdateEnable2 = true;
    GameObject* g = stepChild("progress");
    _gageObj = g ? g->handle() : Handle<GameObject>();
    if (g && !gauge()) stepMissing("no bar in " + g->name() + "/progress");
    if (MyProgress* bar = gauge()) {
        bar->setType(MyProgressType::LEFT, 0);
        bar->progressTo(kFirstLevel, 0);
    }
    findShared();
    GameObject* oil = stepChild("oil");
    _oilObj = oil ? oil->handle() : Handle<GameObject>();
    if (SkeletonAnimation* rello = skeletonOf(_characterObj)) {
        rello->addCompleteListener([this](int track, float trackTime, float end) {
            // Only the cheering loop on track 3 counts, and a zero length would divide by zero
            // below. With a loop of 1.5 seconds, a pass ending at 3.0 gives 2 and still plays the
            // jump, while 4.5 gives 3 and stays silent.
            if (track != 3 || end <= 0) return;
            if (static_cast<int>(std::floor(trackTime / end)) <= kJumpPasses)
                SoundManager::getInstance()->playEffect("Sound/snd_jump");
        });
    }
    if (SkeletonAnimation* nozzle = skeletonOf(_oilObj)) {
        nozzle->addCompleteListener([this](int track, float, float) { nozzleDone(track); });
    } else if (oil) {
        stepMissing("no skeleton on " + oil->name());
    }
}

void GameFuel::callBackWithType(int type) {
    switch (type) {
        case START_GAME:
            // When the step is not ready, touches stay off and no narration plays.
            if (!startReadyStep()) return;
            _isTouchEnable = true;
            _isUpdateEnable = true;
            // Only the first car is introduced; steps 2 and 3 repeat the same two actions without
            // narration.
            if (_step == 0) playSound("narr_1");
            if (_step == 1) playSound("narr_2");
            callBackWithType(ARROW_ANIMATION);
            return;
        case NEXT_STEP:
            nextStep();
            return;
        case ARROW_ANIMATION:
            if (GameObject* a = _arrowObj.get()) {
                a->setActive(true);
                // Jumps without end. touchDrive and touchNozzle destroy the arrow on the first
                // press that lands within reach.
                tween::jumpLocal(a, a->transform().localPosition(), kArrowJump, 1, kArrowSeconds)
                    ->setLoops(-1)
                    ->setId(ARROW_JUMP);
            }
            return;
        default:
            return;
    }
}

// A request within kVoiceGap of the last voice is dropped, not queued, so quick taps do not pile
// up the clip.
void GameFuel::sayCarVoice() {
    if (!_isCharacterSndEnabled) return;
    playClip(characterSndList, carIndex());
    _isCharacterSndEnabled = false;
    tween::delayedCall(kVoiceGap, [this] {
        _isCharacterSndEnabled = true;
    })->setTarget(gameObject());
}

// ---- Driving in ----------------------------------------------------------------------------

void GameFuel::touchDrive() {
    // Comes before the reach test, so a press that misses the car can still make it speak.
    sayCarVoice();
    GameObject* spine = carSkeleton();
    GameObject* end = _carObj.get() ? _carObj.get()->find("end") : nullptr;
    const Vec2 p = touchPos();
    // A miss returns before _isBeginTouch is set, so endDrive ignores its release.
    if (!spine || !end || (panelCentre(spine) - p).length() > kCarReach) return;
    stopSound(_sndId);
    _sndId = playSound("snd_in", true);
    if (GameObject* a = _arrowObj.get()) GameObject::destroy(a);
    _arrowObj.reset();
    if (GameObject* parent = spine->parent())
        BlingBling::spark(parent, {localOf(parent, p).x, spine->transform().localPosition().y},
                          kCarSpark);
    _isBeginTouch = true;
    replay(skeletonOf(spine), 0, "2", true);
    const float to = end->transform().localPosition().x;
    // The duration comes from the distance still to go, which keeps the speed the same after a
    // pause: 600 units take 3 seconds, and a car let go with 200 left needs 1 more.
    const float distance = std::fabs(to - spine->transform().localPosition().x);
    tween::moveLocalX(spine, to, distance / kDriveSpeed)->setId(CAR_MOVE)->onComplete([this] {
        arrived();
    });
}

void GameFuel::endDrive() {
    if (!_isBeginTouch) return;
    _isBeginTouch = false;
    stopSound(_sndId);
    // Stops the car where it stands. The "end" marker is still there, so the next touchDrive
    // measures from the new position.
    if (TweenManager::current().isRunning(CAR_MOVE)) {
        TweenManager::current().kill(CAR_MOVE);
        replay(skeletonOf(carSkeleton()), 0, "1", true);
    }
}

void GameFuel::arrived() {
    stopSound(_sndId);
    _isTouchEnable = false;
    // The finger is usually still down here. Clearing this makes its release do nothing in
    // endDrive and ends the bot's hold.
    _isBeginTouch = false;
    BlingBling::celebrate(panel.get());
    replay(skeletonOf(carSkeleton()), 0, "1", true);
    playSound("snd_rello_smile");
    replay(skeletonOf(_characterObj), 0, "2", true);
    if (GameObject* end = _carObj.get() ? _carObj.get()->find("end") : nullptr)
        GameObject::destroy(end);
    tween::delayedCall(kNextAfterArrival, [this] {
        callBackWithType(NEXT_STEP);
    })->setTarget(gameObject());
}

// ---- Refuelling ----------------------------------------------------------------------------

void GameFuel::touchNozzle() {
    GameObject* oil = _oilObj.get();
    const Vec2 p = touchPos();
    if (!oil || (panelPoint(oil) - p).length() > kNozzleReach) return;
    BlingBling::spark(panel.get(), p, kTapSpark);
    if (GameObject* a = _arrowObj.get()) GameObject::destroy(a);
    _arrowObj.reset();
    _isBeginTouch = true;
    oil->setName(kPickedUp);
    // Pumping does not begin here: nozzleDone starts it when this single pick-up animation on
    // track 2 completes.
    replay(skeletonOf(oil), 2, "2", false);
}

// The track number tells which nozzle animation ended. Track 2 leads to pumping and track 4 back
// to idle; the pumping loop on track 3 also reports here on each pass and is ignored.
void GameFuel::nozzleDone(int track) {
    GameObject* oil = _oilObj.get();
    if (!oil) return;
    if (track == 2) {
        startPumping();
    } else if (track == 4) {
        oil->setName(kIdle);
        backTo(skeletonOf(oil), 0, "1");
    }
}

void GameFuel::startPumping() {
    GameObject* oil = _oilObj.get();
    sayCarVoice();
    stopSound(_sndId);
    _sndId = playSound("snd_oil", true);
    oil->setName(kPumping);
    play(skeletonOf(oil), 3, "3", true);
    replay(skeletonOf(carSkeleton()), 0, "2", true);
    replay(skeletonOf(_characterObj), 0, "2", true);
    MyProgress* bar = gauge();
    // Without a bar the gauge counts as full, so the wait is 0 seconds and the step can still be
    // finished. With one, a start at 15 needs (100 - 15) / 20 = 4.25 seconds; let go at 55, and
    // the next press needs 2.25.
    const float p = bar ? bar->getPercentage() : kFull;
    const float seconds = (kFull - p) / kFillRate;
    if (bar) bar->progressTo(kFull, seconds);
    // This timer, not the bar, decides when the tank is full, so endNozzle must stop both together
    // or they would drift apart.
    tween::delayedCall(seconds, [this] { filled(); })->setId(OIL_FILL)->setTarget(gameObject());
}

void GameFuel::filled() {
    stopSound(_sndId);
    _isTouchEnable = false;
    _isBeginTouch = false;
    if (GameObject* oil = _oilObj.get()) {
        oil->setName(kHungUp);
        play(skeletonOf(oil), 4, "4", false);
    }
    play(skeletonOf(carSkeleton()), 0, "3", true);
    playSound("snd_rello_excited");
    // The passes of this loop feed the jump sound listener set in makeFill.
    play(skeletonOf(_characterObj), 3, "3", true);
    BlingBling::celebrate(panel.get());
    // Taken now and captured by value, so the award does not depend on _step when the callback
    // runs.
    const int card = carIndex();
    // The card comes 2 seconds after filling and the next step 2 seconds after the card. Touches
    // are off throughout.
    tween::sequence()
        ->appendInterval(kCardAfterFill)
        ->appendCallback([this, card] { award(card, kCardSound); })
        ->appendInterval(kNextAfterCard)
        ->appendCallback([this] { callBackWithType(NEXT_STEP); })
        ->setTarget(gameObject());
}

void GameFuel::endNozzle() {
    if (!_isBeginTouch) return;
    _isBeginTouch = false;
    GameObject* oil = _oilObj.get();
    if (MyProgress* bar = gauge()) bar->stopProgress();
    TweenManager::current().kill(OIL_FILL);
    stopSound(_sndId);
    auto* nozzle = skeletonOf(oil);
    if (!nozzle) return;
    nozzle->setToSetupPose();
    // Drops an unfinished pick-up, so its completion cannot start the pumping after the finger has
    // left.
    nozzle->clearTracks();
    // Let go before pumping began: the car and the character were not set moving yet, so only the
    // nozzle goes back, without the hang-up animation.
    if (oil->name() == kPickedUp) {
        nozzle->setAnimation(0, "1", true);
        nozzle->pose();
        return;
    }
    nozzle->setAnimation(4, "4", false);
    nozzle->pose();
    backTo(skeletonOf(carSkeleton()), 0, "1");
    backTo(skeletonOf(_characterObj), 0, "1");
}

void GameFuel::stepUpdate() {
    HabitGame::stepUpdate();
    if (_isUpdateEnable2) showLevel();
}

// The gauge object's name remembers the last band shown, so each switch runs once and not every
// frame. Renaming it is harmless to the lookup because _gageObj is a handle, not a path.
void GameFuel::showLevel() {
    GameObject* oil = _oilObj.get();
    GameObject* g = _gageObj.get();
    if (!oil || !g) return;
    auto* nozzle = skeletonOf(oil);
    GameObject* display = oil->find("bone");
    if (!nozzle || !display) return;
    // The drops hang under a separate child, so bone9's scale is copied to it every frame to keep
    // them in time with the nozzle's animation.
    const Vec2 s = nozzle->boneScale("bone9");
    display->transform().setLocalScale({s.x, s.y, 1});
    MyProgress* bar = gauge();
    const float p = bar ? bar->getPercentage() : 0;
    auto show = [display](const char* level, bool on) {
        if (GameObject* o = display->find(std::string("bone/") + level)) o->setActive(on);
    };
    // At 15 percent no band matches and nothing is switched; 40 turns on "1", 70 swaps it for "2",
    // and 100 swaps that for "3".
    if (p >= kLevel1 && p < kLevel2 && g->name() != "2") {
        g->setName("2");
        show("1", true);
    } else if (p >= kLevel2 && p < kFull && g->name() != "3") {
        g->setName("3");
        show("2", true);
        show("1", false);
    } else if (p >= kFull && g->name() != "4") {
        g->setName("4");
        show("3", true);
        show("2", false);
    }
}

// ---- The bot: it holds the car until it has arrived, then the nozzle until the tank is full. --

bool GameFuel::botPressDrive(Vec2& design) {
    GameObject* spine = carSkeleton();
    if (!_isUpdateEnable || !_isTouchEnable || !spine) return false;
    // Only the press is tested for reach, so the bot can keep holding this first spot while the
    // car drives away from it.
    _botAt = designOf(panelCentre(spine));
    design = _botAt;
    return true;
}

bool GameFuel::botPressNozzle(Vec2& design) {
    GameObject* oil = _oilObj.get();
    if (!_isUpdateEnable || !_isTouchEnable || !oil) return false;
    _botAt = designOf(panelPoint(oil));
    design = _botAt;
    return true;
}

// Holds until arrived or filled clears the flags. A press out of reach leaves _isBeginTouch unset,
// so its hold ends at once.
bool GameFuel::botHold(Vec2& design) {
    design = _botAt;
    return _isTouchEnable && _isBeginTouch;
}

}  // namespace lw::app
