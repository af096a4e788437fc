/*
 * Plays one bedroom per step, where a tap either makes the character yawn or puts out the light,
 * and lets the character's animation listener carry the rest. lightOff starts the dozing
 * animation, its end starts the sleeping loop, and the second finished pass of that loop awards
 * the card and schedules the next step. Because the bedrooms are shuffled, the number in the
 * object's name, not _step, picks the switch position and the card.
 */
#include "app/games/habit/GameSleep.h"

#include <cmath>
#include <string>

#include "app/audio/SoundManager.h"
#include "app/host/GameScene.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/tween/Tweens.h"

namespace lw::app {

LW_REGISTER_COMPONENT(GameSleep);

namespace {
constexpr const char* kBgm = "Sound/Bgm/bgm_sleep";
constexpr const char* kSwitchClick = "Sound/btn_2";
constexpr float kNextAfterCard = 3;
constexpr int kYawnTrack = 2;
constexpr int kDozeTrack = 3;
constexpr int kSleepTrack = 4;

SkeletonAnimation* skeletonOf(const Handle<GameObject>& h) {
    return componentOf<SkeletonAnimation>(h);
}

/// Shows the child "off" of `o` instead of its "on".
void switchOff(GameObject* o) {
    if (!o) return;
    if (GameObject* on = o->find("on")) on->setActive(false);
    if (GameObject* off = o->find("off")) off->setActive(true);
}
}  // namespace

void GameSleep::awake() {
    HabitGame::awake();
    for (int step = 0; step < kScenes; ++step) {
        // Every step gets the same handlers; what differs between bedrooms comes from sceneNumber.
        steps(step)
            .onMake([this] { makeScene(); })
            .onTouchBegan([this] { touchScene(); })
            .botTouch([this](Vec2& d) { return botTap(d); });
    }
}

void GameSleep::startGame() {
    SoundManager::getInstance()->playBackground(kBgm);
    initGame();
}

void GameSleep::initGame() {
    _step = 0;
    // Taps stay off until START_GAME finds the step ready.
    _isTouchEnable = false;
    _isUpdateEnable = false;
    _sleepSndId = -1;
    startFirstStep();
}

void GameSleep::arrangeSteps() {
    GameScene::suffle(_gameObjList);
}

int GameSleep::sceneNumber() const {
    GameObject* s = stepObject(_step);
    if (!s) return 0;
    const std::string& name = s->name();
    // Accepts a single digit from 1 to kScenes, so "7" and "12" both give 0. The character
    // comparison holds only while kScenes is below 10.
    if (name.size() != 1 || name[0] < '1' || name[0] > '0' + kScenes) return 0;
    return name[0] - '0';
}

void GameSleep::makeScene() {
    // The light can go out in the middle of a yawn, which may leave this set, and the next
    // character could then not yawn.
    _isSkeletonAnimation = false;
    const int n = sceneNumber();
    if (stepObject(_step) && n == 0) {
        stepMissing("its name \"" + stepObject(_step)->name() + "\" is not a scene number");
        return;
    }
    auto take = [this](const char* path, bool needed) {
        GameObject* o = stepChild(path, needed);
        return o ? o->handle() : Handle<GameObject>();
    };
    _bgObj = take("bg", true);
    _skeletonObj = take("spine", true);
    _lightObj = take("light", true);
    _soundObj = take("Sound", false);
    _subObj = n == 1 ? Handle<GameObject>() : take("sub", false);
    // Scene 4 reads entry 3, {640, 512}. The check keeps a 0 from indexing before the table.
    if (n > 0) _lightObjPos = kLightSwitch[n - 1];
    if (SkeletonAnimation* s = skeletonOf(_skeletonObj)) {
        s->addCompleteListener([this](int track, float trackTime, float end) {
            characterDone(track, trackTime, end);
        });
    } else if (GameObject* o = _skeletonObj.get()) {
        stepMissing("no skeleton on " + o->name());
    }
}

void GameSleep::characterDone(int track, float trackTime, float end) {
    SkeletonAnimation* s = skeletonOf(_skeletonObj);
    if (!s) return;
    if (track == kYawnTrack) {
        _isSkeletonAnimation = false;
        // The finished yawn would hold its last pose over the idle loop.
        replay(s, 0, "1", true);
    } else if (track == kDozeTrack) {
        // Dozing plays once. The sleeping loop gets its own track, so its passes are counted apart
        // from the doze.
        s->setAnimation(kSleepTrack, "4", true);
    } else if (track == kSleepTrack && end > 0 &&
               static_cast<int>(std::floor(trackTime / end)) == kSleepPasses) {
        // The test for equality lets one pass through although the loop goes on: with a loop of 2
        // seconds, the times 2, 4 and 6 give 1, 2 and 3, and only the middle one gets here. Cards
        // count from 0 and scenes from 1.
        award(sceneNumber() - 1, -1);
        tween::delayedCall(kNextAfterCard, [this] {
            callBackWithType(NEXT_STEP);
        })->setTarget(gameObject());
    }
}

void GameSleep::callBackWithType(int type) {
    if (type == START_GAME) {
        if (!startReadyStep()) return;
        _isTouchEnable = true;
        _isUpdateEnable = true;
        if (_step == 0) playSound("narr");
    } else if (type == NEXT_STEP) {
        stopSound(_sleepSndId);
        nextStep();
    }
}

// The scene's AudioSource serves only as the holder of the clip; SoundManager plays it, and the
// returned id lets stopSound end it.
int GameSleep::playSceneSound(const char* name, float volume) {
    GameObject* sound = _soundObj.get();
    GameObject* o = sound ? sound->find(name) : nullptr;
    auto* source = o ? o->getComponent<AudioSource>() : nullptr;
    if (!source || !source->clip()) {
        Log::warning(gameObject()->name() + ": scene " + std::to_string(sceneNumber()) +
                     " has no sound Sound/" + name);
        return -1;
    }
    return SoundManager::getInstance()->playEffect(source->clip(), 0, false, volume);
}

void GameSleep::touchScene() {
    const Vec2 p = touchPos();
    if (GameScene* host = gameScene()) host->showEffect(p);
    GameObject* character = _skeletonObj.get();
    // The character is tested first, so where the two reaches overlap the first tap makes it yawn.
    if (!_isSkeletonAnimation && character &&
        (panelCentre(character) - p).length() <= kCharacterReach) {
        yawn();
    } else if ((_lightObjPos - p).length() <= kSwitchReach) {
        lightOff();
    }
}

void GameSleep::yawn() {
    replay(skeletonOf(_skeletonObj), kYawnTrack, "2", false);
    // While it yawns the character does not yawn again, so the next tap can reach the switch.
    _isSkeletonAnimation = true;
    stopSound(_sleepSndId);
    // The id is kept so that the switch can cut the yawn's sound short.
    _sleepSndId = playSceneSound("1", kYawnVolume);
}

void GameSleep::lightOff() {
    stopSound(_sleepSndId);
    playSceneSound("2", 1);
    SoundManager::getInstance()->playEffect(kSwitchClick);
    // Shuts taps for the rest of the scene, so the doze cannot be restarted and the card comes
    // once.
    _isTouchEnable = false;
    replay(skeletonOf(_skeletonObj), kDozeTrack, "3", false);
    switchOff(_bgObj.get());
    switchOff(_subObj.get());
    // A lamp with a skeleton goes dark through an animation; one without it swaps its "on" and
    // "off" children like the background.
    if (SkeletonAnimation* lamp = skeletonOf(_lightObj)) {
        lamp->setAnimation(0, "2", true);
    } else {
        switchOff(_lightObj.get());
    }
}

// The bot taps the switch; when that tap made the character yawn, the next one, while it
// yawns, reaches the switch.
bool GameSleep::botTap(Vec2& design) {
    if (!_isTouchEnable || !_lightObj.get()) return false;
    design = designOf(_lightObjPos);
    return true;
}

}  // namespace lw::app
