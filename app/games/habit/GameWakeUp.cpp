/*
 * Plays one bedroom in two phases, first an alarm clock to press and then cars to rub awake, both
 * inside a single instantiated room. makeRoom collects the handles for both, and the end of the
 * ringing animation moves _step to the car phase without making a new step. Rubbing adds finger
 * travel to the chosen car's gauge until wake renames the car, and that name is what the touch,
 * hint and bot code test. _kindVal alternates between games and selects the room, its voices,
 * delays and cards.
 */
#include "app/games/habit/GameWakeUp.h"

#include <algorithm>
#include <string>

#include "app/audio/SoundManager.h"
#include "app/widgets/BlingBling.h"
#include "app/widgets/MyProgress.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/tween/Tweens.h"

namespace lw::app {

LW_REGISTER_COMPONENT(GameWakeUp);

int GameWakeUp::_kindVal = -1;

namespace {
constexpr int kAlarmStep = 0;
constexpr int kCarStep = 1;
constexpr const char* kBgm = "Sound/Bgm/bgm_play";
constexpr const char* kAwake = "end";
constexpr float kArrowJump = 10;
constexpr float kArrowSeconds = 0.5f;
// The clock rests at a scale of 100, so the pulse enlarges it by 3 percent.
constexpr float kPulseScale = 103;
constexpr float kRestScale = 100;
constexpr float kPulseSeconds = 0.2f;
constexpr Vec2 kTapSpark{80, 80};
constexpr int kRingTrack = 2;
constexpr int kWakeTrack = 3;
// The awake sparkle over a car.
constexpr Vec2 kWakeSpark{250, 250};
constexpr float kWakeSparkScale = 1.2f;
constexpr float kWakeSparkCount = 1.5f;
// Bedroom 0's cars finish waking before the sparkle; bedroom 1's keep their waking loop.
constexpr float kSparkDelay[2] = {0.5f, 0};
constexpr float kCardAfterSpark = 0.5f;
constexpr float kMusicAfterLastCard = 2.5f;
constexpr float kEndAfterMusic = 1;
// The bot's finger swings this far either side of the car each frame.
constexpr float kBotRub = 30;

SkeletonAnimation* skeletonOf(GameObject* o) {
    return o ? o->getComponent<SkeletonAnimation>() : nullptr;
}

/// Keeps `name` looping on track 0 without restarting it every frame.
void keepLooping(SkeletonAnimation* s, const char* name) {
    if (!s) return;
    // rubCar may ask for the same animation on many moves in a row; restarting it each time would
    // hold it near its first frame.
    auto e = s->state().current(0);
    if (e && e->animation && e->animation->name == name && e->loop) return;
    s->setAnimation(0, name, true);
}
}  // namespace

void GameWakeUp::awake() {
    HabitGame::awake();
    _isTouchEnable = false;
    _isUpdateEnable = false;
    _sndId = -1;
    // Drawn once per process. initGame flips it before play, so a drawn 0 opens with bedroom 1.
    if (_kindVal == -1) _kindVal = Random::range(0, 2);
    _carList.clear();
    steps(kAlarmStep)
        .onMake([this] { makeRoom(); })
        .onTouchBegan([this] { touchClock(); })
        .onTouchMoved([this] { moveClock(); })
        .onTouchEnded([this] { endClock(); })
        .botTouch([this](Vec2& d) { return botTapClock(d); });
    // This step has no onMake, because makeRoom already prepares the cars along with the clock.
    steps(kCarStep)
        .onTouchBegan([this] { touchCar(); })
        .onTouchMoved([this] { rubCar(); })
        .onTouchEnded([this] { endCar(); })
        .botPress([this](Vec2& d) { return botPressCar(d); })
        .botHold([this](Vec2& d) { return botRub(d); });
}

void GameWakeUp::startGame() {
    SoundManager::getInstance()->playBackground(kBgm);
    initGame();
}

void GameWakeUp::initGame() {
    // Any value but 0 becomes 0, so the value is always 0 or 1 from here on and stays in range for
    // kSparkDelay.
    _kindVal = _kindVal == 0 ? 1 : 0;
    _step = kAlarmStep;
    _successCnt = 0;
    _isTouchEnable = false;
    _isUpdateEnable = false;
    _isBeginTouch = false;
    _isTouchIn = false;
    _isCarAnimation = false;
    _selectedIdx = -1;
    _prevSelectedIdx = -1;
    // makeRoom appends to this list, so leftovers would shift the index that ties a car to its
    // voice and its card.
    _carList.clear();
    stopSound(_sndId);
    // A bedroom an earlier run left behind (it ended early) would stay under the new one.
    destroySteps(_gameObjList);
    const auto& t = _kindVal < static_cast<int>(gameObjTemplateList.size())
                        ? gameObjTemplateList[static_cast<size_t>(_kindVal)]
                        : nullptr;
    GameObject* room = t ? t->instantiate(panel.get()) : nullptr;
    if (room) {
        room->transform().setLocalScale({1, 1, 1});
        room->transform().setLocalPosition({0, 0, 0});
        _gameObj = room->handle();
    } else {
        _gameObj.reset();
    }
    // Pushed even when empty, so the alarm step has an entry. callBackWithType asks stepReady
    // later and ends the game if the room cannot be played.
    _gameObjList.push_back(_gameObj);
    makeStep(kAlarmStep);
    tween::delayedCall(kIntroSeconds, [this] {
        callBackWithType(START_GAME);
    })->setTarget(gameObject());
}

// An index of -1, meaning no car is chosen, gives null, so _selectedIdx can be passed without a
// check.
GameObject* GameWakeUp::carSkeleton(int i) const {
    if (i < 0 || i >= static_cast<int>(_carList.size())) return nullptr;
    GameObject* car = _carList[static_cast<size_t>(i)].get();
    return car ? car->find("spine") : nullptr;
}

MyProgress* GameWakeUp::carBar(int i) const {
    if (i < 0 || i >= static_cast<int>(_carList.size())) return nullptr;
    GameObject* car = _carList[static_cast<size_t>(i)].get();
    GameObject* bar = car ? car->find("progress/progress") : nullptr;
    return bar ? bar->getComponent<MyProgress>() : nullptr;
}

// The first kCars clips are the voices during rubbing and the next kCars those on waking, so car 0
// wakes with clip kCars.
const std::vector<std::shared_ptr<AudioClip>>& GameWakeUp::voices() const {
    return _kindVal == 0 ? characterSndList1 : characterSndList2;
}

void GameWakeUp::makeRoom() {
    GameObject* arrow = stepChild("bg/arrow_parent/arrow", false);
    _arrowObj = arrow ? arrow->handle() : Handle<GameObject>();
    GameObject* clock = stepChild("bg/alram/spine");
    _alramObj = clock ? clock->handle() : Handle<GameObject>();
    GameObject* bg = stepChild("bg");
    _bgObj = bg ? bg->handle() : Handle<GameObject>();
    if (SkeletonAnimation* s = skeletonOf(clock)) {
        s->addCompleteListener([this](int track, float, float) { clockDone(track); });
    } else if (clock) {
        stepMissing("no skeleton on bg/alram/spine");
    }
    for (int i = 0; i < kCars; ++i) {
        const std::string name = std::to_string(i + 1);
        GameObject* car = stepChild("bg/" + name);
        // A missing car still takes its place as an empty handle, so entry i stands for child i +
        // 1 throughout.
        _carList.push_back(car ? car->handle() : Handle<GameObject>());
        if (!car) continue;
        SkeletonAnimation* s = skeletonOf(childOf(car, "spine"));
        MyProgress* bar = carBar(i);
        if (!s || !bar) {
            stepMissing("car " + name + " has no skeleton or no bar");
            continue;
        }
        bar->setType(MyProgressType::LEFT, 0);
        bar->progressTo(kStartLevel, 0);
        showBar(i, false);
        if (GameObject* h = car->find("hint")) h->setActive(false);
        if (_kindVal == 0) {
            // Bedroom 0's cars wake once, then stay awake with nothing held over the loop.
            Handle<Component> spine(s);
            s->addCompleteListener([spine](int track, float, float) {
                if (track == kWakeTrack)
                    backTo(static_cast<SkeletonAnimation*>(spine.get()), 0, "4");
            });
        }
    }
}

void GameWakeUp::callBackWithType(int type) {
    if (type != START_GAME) return;
    // clockDone enters the car step without a check of its own, so this one covers both phases.
    if (!stepReady()) {
        Log::warning(gameObject()->name() + ": the bedroom cannot be played; the game ends");
        tween::delayedCall(kEndSeconds, [this] { endGame(); })->setTarget(gameObject());
        return;
    }
    playSound("narr_1");
    _successCnt = 0;
    _isTouchEnable = true;
    _isUpdateEnable = true;
    if (GameObject* a = _arrowObj.get()) {
        a->setActive(true);
        tween::jumpLocal(a, a->transform().localPosition(), kArrowJump, 1, kArrowSeconds)
            ->setLoops(-1)
            ->setId(ARROW_JUMP);
    }
}

// ---- The alarm -----------------------------------------------------------------------------

void GameWakeUp::touchClock() {
    const Vec2 p = touchPos();
    // Measured from the fixed point kClockAt and not from the clock object, so a clock moved in
    // the template needs that point changed too.
    if ((p - kClockAt).length() > kClockReach) return;
    if (GameObject* a = _arrowObj.get()) GameObject::destroy(a);
    _arrowObj.reset();
    _isBeginTouch = true;
    // Starts the pulse at once. endClock takes a running pulse as the sign that the finger is on
    // the clock, so a tap without any movement would otherwise be ignored.
    moveClock();
}

void GameWakeUp::moveClock() {
    GameObject* clock = _alramObj.get();
    if (!_isBeginTouch || !clock) return;
    auto& tm = TweenManager::current();
    if ((touchPos() - kClockAt).length() <= kClockReach) {
        // The pulse is already running; a second sequence would compete with it for the same
        // scale.
        if (tm.isRunning(ALRAM_SCALE)) return;
        tween::sequence()
            ->append(tween::scale(clock, kPulseScale, kPulseSeconds))
            ->append(tween::scale(clock, kRestScale, kPulseSeconds))
            ->setLoops(-1)
            ->setId(ALRAM_SCALE)
            ->setTarget(clock);
    } else if (tm.isRunning(ALRAM_SCALE)) {
        tm.kill(ALRAM_SCALE);
        // The killed pulse can stop at a size between 100 and 103, so the resting scale is put
        // back by hand.
        clock->transform().setLocalScale({kRestScale, kRestScale, 1});
    }
}

void GameWakeUp::endClock() {
    if (!_isBeginTouch) return;
    _isBeginTouch = false;
    auto& tm = TweenManager::current();
    GameObject* clock = _alramObj.get();
    // Letting go away from the clock does nothing.
    if (!clock || !tm.isRunning(ALRAM_SCALE)) return;
    playSound(_kindVal == 0 ? "snd_alarm_1" : "snd_alarm_2");
    tm.kill(ALRAM_SCALE);
    clock->transform().setLocalScale({kRestScale, kRestScale, 1});
    // Stays off until clockDone, so the ringing cannot be started twice.
    _isTouchEnable = false;
    replay(skeletonOf(clock), kRingTrack, "2", false);
    BlingBling::spark(panel.get(), touchPos(), kTapSpark);
    // The slide runs beside the ringing, but it is the end of the ringing that opens the car step.
    if (GameObject* room = _bgObj.get()) tween::moveLocalY(room, 0, kSlideSeconds);
}

void GameWakeUp::clockDone(int track) {
    // Only the end of the ringing counts, not every pass of the ticking that follows.
    if (track != kRingTrack) return;
    backTo(skeletonOf(_alramObj.get()), 0, "1");
    // Hands the touches over to the car handlers while the same room stays in place.
    _step = kCarStep;
    _isTouchEnable = true;
    playSound("narr_2");
    showHint();
}

// ---- Waking the cars -----------------------------------------------------------------------

void GameWakeUp::showBar(int i, bool shown) {
    GameObject* car = i >= 0 && i < static_cast<int>(_carList.size())
                          ? _carList[static_cast<size_t>(i)].get()
                          : nullptr;
    GameObject* bar = car ? car->find("progress") : nullptr;
    // The bar is hidden by scaling it to zero, so its object stays active and its level is
    // untouched.
    const float s = shown ? 1.0f : 0.0f;
    if (bar) bar->transform().setLocalScale({s, s, 1});
}

// Shows one hint at most, on the first car in list order that has a hint and is not awake: once
// car 1 is awake, the hint moves to car 2 and is off on the others.
void GameWakeUp::showHint() {
    bool shown = false;
    for (const auto& h : _carList) {
        GameObject* car = h.get();
        GameObject* hint = car ? car->find("hint") : nullptr;
        if (!hint) continue;
        const bool next = !shown && car->name() != kAwake;
        hint->setActive(next);
        shown |= next;
    }
}

void GameWakeUp::touchCar() {
    const Vec2 p = touchPos();
    int found = -1;
    // The search stops at the first match, so where two cars are within reach the earlier one in
    // the list wins.
    for (int i = 0; i < static_cast<int>(_carList.size()) && found < 0; ++i) {
        GameObject* car = _carList[static_cast<size_t>(i)].get();
        GameObject* spine = carSkeleton(i);
        if (car && spine && car->name() != kAwake && (panelCentre(spine) - p).length() <= kCarReach)
            found = i;
    }
    if (found < 0) return;
    _selectedIdx = found;
    stopSound(_sndId);
    _sndId = playClip(voices(), found, true);
    GameObject* prev =
        _prevSelectedIdx >= 0 ? _carList[static_cast<size_t>(_prevSelectedIdx)].get() : nullptr;
    // Switching cars starts the one rubbed before from the beginning again.
    if (prev && _prevSelectedIdx != found && prev->name() != kAwake) {
        showBar(_prevSelectedIdx, false);
        if (MyProgress* bar = carBar(_prevSelectedIdx)) bar->progressTo(kStartLevel, 0);
    }
    // Unlike _selectedIdx this survives lifting the finger, so pressing the same car again goes on
    // from its level.
    _prevSelectedIdx = found;
    showBar(found, true);
    _isBeginTouch = true;
    _isTouchIn = true;
    _isCarAnimation = false;
    // The offset makes the first move about 0.014 units long, so the press itself counts as almost
    // no travel.
    _prevTouchPos = p + Vec2{0.01f, 0.01f};
    rubCar();
}

// Follows whether the finger is on the car through _isTouchIn. Leaving silences the car and
// returns it to "1", coming back restarts the voice, and only a move that starts and ends on the
// car adds to the gauge.
void GameWakeUp::rubCar() {
    GameObject* spine = carSkeleton(_selectedIdx);
    if (!_isBeginTouch || !spine) return;
    const Vec2 p = touchPos();
    const float d = (panelCentre(spine) - p).length();
    SkeletonAnimation* s = skeletonOf(spine);
    if (!_isTouchIn) {
        if (d > kRubReach) {
            keepLooping(s, "1");
        } else {
            stopSound(_sndId);
            _sndId = playClip(voices(), _selectedIdx, true);
            _isTouchIn = true;
            keepLooping(s, "2");
        }
    } else if (d > kRubReach) {
        stopSound(_sndId);
        _isTouchIn = false;
        _isCarAnimation = false;
        keepLooping(s, "1");
    } else if (MyProgress* bar = carBar(_selectedIdx)) {
        // The cap limits what one long jump of the finger can add to kMaxRub * kRubRate percent.
        const float moved = std::min((p - _prevTouchPos).length(), kMaxRub);
        const float level = bar->getPercentage() + moved * kRubRate;
        if (level < 100) {
            bar->progressTo(level, 0);
            if (!_isCarAnimation) keepLooping(s, "2");
            _isCarAnimation = true;
        } else {
            wake(_selectedIdx);
        }
    }
    // Updated off the car as well, so travel outside it is not credited when the finger comes
    // back.
    _prevTouchPos = p;
}

// Needs an index whose car and skeleton exist, which rubCar has checked. The index is a copy, so
// clearing _selectedIdx below does not change it.
void GameWakeUp::wake(int i) {
    GameObject* car = _carList[static_cast<size_t>(i)].get();
    stopSound(_sndId);
    // This clip's id is not stored in _sndId, so touching the next car does not cut it off.
    playClip(voices(), i + kCars);
    // From here on touchCar, showHint and botPressCar pass over this car.
    car->setName(kAwake);
    if (MyProgress* bar = carBar(i)) bar->progressTo(100, 0);
    replay(skeletonOf(carSkeleton(i)), kWakeTrack, "3", _kindVal == 1);
    showBar(i, false);
    // The drag ends here: no car is being rubbed until the next press.
    _isBeginTouch = false;
    _selectedIdx = -1;
    // Bedroom 1's cards follow those of bedroom 0, so its first car earns card kCars.
    const int card = i + kCars * _kindVal;
    // A handle and not a pointer, because the skeleton may be gone when the delayed callback tests
    // it.
    Handle<GameObject> spine = carSkeleton(i)->handle();
    // Touches stay on during these delays, so the sequences of two cars can overlap. The card
    // comes 0.5 + 0.5 = 1 second after waking in bedroom 0 and 0.5 seconds after it in bedroom 1.
    tween::sequence()
        ->appendInterval(kSparkDelay[_kindVal])
        ->appendCallback([this, spine] {
            GameObject* s = spine.get();
            if (!s || !s->parent()) return;
            BlingBling::spawn(s->parent(), localOf(s->parent(), panelCentre(s)), kWakeSpark,
                              BlingBling::kTypeTwinkle, BlingBling::kOrder, kWakeSparkScale, 0,
                              kWakeSparkCount);
        })
        ->appendInterval(kCardAfterSpark)
        ->appendCallback([this, card] {
            // Counted with the award and not at waking, so the game cannot close before the last
            // card is out.
            ++_successCnt;
            award(card, -1);
            if (_successCnt < kCars) {
                showHint();
                return;
            }
            _isTouchEnable = false;
            // The game ends 2.5 + 1 = 3.5 seconds after the last award, with the music lowered for
            // the final second.
            tween::sequence()
                ->appendInterval(kMusicAfterLastCard)
                ->appendCallback([] { SoundManager::getInstance()->reduceBackGround(); })
                ->appendInterval(kEndAfterMusic)
                ->appendCallback([this] { endGame(); })
                ->setTarget(gameObject());
        })
        ->setTarget(gameObject());
}

void GameWakeUp::endCar() {
    // wake has already cleared the flag, so lifting the finger afterwards does not put "1" over
    // the waking animation.
    if (!_isBeginTouch) return;
    _isBeginTouch = false;
    _isTouchIn = false;
    _isCarAnimation = false;
    stopSound(_sndId);
    replay(skeletonOf(carSkeleton(_selectedIdx)), 0, "1", true);
    _selectedIdx = -1;
}

// ---- The bot: it taps the clock, then rubs the cars in list order. ---------------------------

bool GameWakeUp::botTapClock(Vec2& design) {
    // Touches are off while the clock rings, so the bot waits through it without tapping again.
    if (_step != kAlarmStep || !_isTouchEnable) return false;
    design = designOf(kClockAt);
    return true;
}

bool GameWakeUp::botPressCar(Vec2& design) {
    if (_step != kCarStep || !_isTouchEnable) return false;
    for (int i = 0; i < static_cast<int>(_carList.size()); ++i) {
        GameObject* car = _carList[static_cast<size_t>(i)].get();
        GameObject* spine = carSkeleton(i);
        if (!car || !spine || car->name() == kAwake) continue;
        // Kept as the centre of the swings that botRub makes.
        _botAt = designOf(panelCentre(spine));
        design = _botAt;
        return true;
    }
    return false;
}

bool GameWakeUp::botRub(Vec2& design) {
    if (!_isBeginTouch) return false;
    // Changing sides on each call moves the finger between -30 and +30, which is 60 units of
    // travel after a first move of 30. It ends when wake clears _isBeginTouch.
    _botSide = -_botSide;
    design = _botAt + Vec2{kBotRub * static_cast<float>(_botSide), 0};
    return true;
}

}  // namespace lw::app
