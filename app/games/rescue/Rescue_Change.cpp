/*
 * Turns a held or lifted finger into a charge that runs forwards or backwards on a skeleton, and
 * counts three forms in _subStep: 0 and 1 are charged, 2 is the finished one. setType wires one
 * character's forms and must run before StartGame, which starts the music and opens touch. The
 * touch handlers never change _subStep; the skeletons' complete listeners do, so the animation
 * decides when a charge is full, not the bar. When the final form's first animation completes,
 * endRescueEvent_Change fires.
 */
#include "app/games/rescue/Rescue_Change.h"

#include <string>

#include "app/audio/SoundManager.h"
#include "app/host/StepBlind.h"
#include "app/widgets/MyProgress.h"
#include "app/widgets/TouchHint.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/Tweens.h"

namespace lw::app {

LW_REGISTER_COMPONENT(Rescue_Change);

namespace {
constexpr const char* kBgm = "Sound/Bgm/bgm_go";
constexpr const char* kTwinkle = "Sound/twinkle_1";
constexpr float kTwinkleVolume = 0.6f;
constexpr float kFlashSeconds = 0.1f;
constexpr float kSecondFormScale = 80;
constexpr float kFinalFormScale = 100;
constexpr float kHalfSpeed = 0.5f;
constexpr float kFull = 100;
constexpr float kPercent = 0.01f;
// Each kind of animation has its own track because the complete handlers go by the track number
// alone: 2 is a full charge, 3 a finished reverse, and the looping idle on 0 is ignored.
constexpr int kIdleTrack = 0;
constexpr int kFinalTrack = 1;
constexpr int kChargeTrack = 2;
constexpr int kReverseTrack = 3;
constexpr const char* kIdle = "1";
constexpr const char* kCharge = "2";
// Doubles as the name of the form's object from a release until backToIdle; touchBegan reads that
// name to tell a charge to resume from a new one.
constexpr const char* kReverse = "3";

std::shared_ptr<AudioClip> clipOf(GameObject* parent, const char* name) {
    GameObject* o = parent ? parent->find(name) : nullptr;
    auto* src = o ? o->getComponent<AudioSource>() : nullptr;
    return src ? src->clip() : nullptr;
}

}  // namespace

void Rescue_Change::awake() {
    _subStep = 0;
    _isBeginTouch = _isTouchEnable = false;
    _sndId = -1;
    _changeEffectId = -1;
    _soundList.clear();
    _changeEffectClipList.clear();
}

MyProgress* Rescue_Change::progress() const {
    GameObject* p = _progressObj.get();
    GameObject* bar = p ? p->find("progress") : nullptr;
    return bar ? bar->getComponent<MyProgress>() : nullptr;
}

SkeletonAnimation* Rescue_Change::currentForm() const {
    return _subStep >= 0 && _subStep < 2 ? componentOf<SkeletonAnimation>(_changeSkeleton[_subStep])
                                         : nullptr;
}

// Must come after awake, which empties the clip lists, and is meant for a single call: another
// would append to the lists and add more listeners. Without the character's child nothing is wired
// and currentForm() stays null.
void Rescue_Change::setType(Rescue_Type type) {
    GameObject* c = gameObject()->find(rescueChildName(type));
    if (!c) {
        Log::error("Rescue_Change: no child " + rescueChildName(type));
        return;
    }
    c->setActive(true);
    _bgObj = c->find("bg") ? c->find("bg")->handle() : Handle<GameObject>();
    for (int i = 0; i < 3; ++i) {
        GameObject* s = c->find("spine_" + std::to_string(i + 1));
        _changeSkeleton[i] = s ? s->handle() : Handle<GameObject>();
    }
    GameObject* sound = c->find("Sound");
    GameObject* own = gameObject()->find("Sound");
    // A clip that is not found is pushed as null, so index i still means clip i + 1. Indexes 0 and
    // 1 go with the two charges, 2 with the final change.
    for (const char* n : {"1", "2", "3"}) {
        _soundList.push_back(clipOf(sound, n));
        _changeEffectClipList.push_back(clipOf(own, n));
    }
    _narrClip = clipOf(sound, "narr");
    _progressObj = c->find("progress") ? c->find("progress")->handle() : Handle<GameObject>();
    _hintObj = c->find("hint") ? c->find("hint")->handle() : Handle<GameObject>();
    if (MyProgress* bar = progress()) bar->setType(MyProgressType::LEFT, 0);

    // The listeners sit on the skeletons, so they hold a handle and do nothing once this component
    // is gone.
    Handle<Component> self(this);
    auto listen = [self](const Handle<GameObject>& form, void (Rescue_Change::*fn)(int)) {
        if (SkeletonAnimation* sk = componentOf<SkeletonAnimation>(form)) {
            sk->addCompleteListener([self, fn](int track, float, float) {
                if (auto* me = static_cast<Rescue_Change*>(self.get())) (me->*fn)(track);
            });
        }
    };
    listen(_changeSkeleton[0], &Rescue_Change::onFirstForm);
    listen(_changeSkeleton[1], &Rescue_Change::onSecondForm);
    listen(_changeSkeleton[2], &Rescue_Change::onFinalForm);
}

void Rescue_Change::StartGame() {
    SoundManager* sm = SoundManager::getInstance();
    sm->playBackground(kBgm);
    if (_narrClip) sm->playEffect(_narrClip, 0, false, 1);
    _isTouchEnable = true;
    // One pass slides to -1971 in 2 s, jumps back to 0 and repeats without end. It is built once
    // and paused, so presses and releases need only its id.
    if (GameObject* bg = _bgObj.get()) {
        tween::sequence()
            ->append(tween::moveLocalX(bg, kBgTravel, kBgSeconds))
            ->append(tween::moveLocalX(bg, 0, 0))
            ->setLoops(-1)
            ->setId(BG_MOVE)
            ->setTarget(gameObject());
        TweenManager::current().pause(BG_MOVE);
    }
}

void Rescue_Change::touchBegan() {
    auto& tm = TweenManager::current();
    tm.restart(BG_MOVE);
    tm.play(BG_MOVE);
    _isBeginTouch = true;
    SkeletonAnimation* s = currentForm();
    if (!s) return;
    SoundManager* sm = SoundManager::getInstance();
    float p = 0;
    // The form is still winding back. At time t of a reverse of length e the charge stands at e -
    // t: a press 0.5 s into a 2 s reverse resumes the charge at 1.5 s, and p hands the same 1.5 to
    // the charge effect. The voice is not started again here.
    if (s->gameObject()->name() == kReverse) {
        auto cur = s->state().current(kReverseTrack);
        const float t = cur ? cur->animationTime() : 0;
        const float e = cur ? cur->animationEnd() : 0;
        s->clearTracks();
        s->setAnimation(kChargeTrack, kCharge, false, e - t);
        p = e - t;
        Log::debug("time === " + std::to_string(t));
        Log::debug("endTime === " + std::to_string(e));
    } else {
        // currentForm() was not null, so _subStep is 0 or 1 and indexes the clip lists within
        // their three entries.
        sm->stopEffect(_sndId);
        _sndId = sm->playEffect(_soundList[static_cast<size_t>(_subStep)], 0, false, 1);
        s->playFromSetupPose(kChargeTrack, kCharge, false);
    }
    _changeEffectId =
        sm->playEffect(_changeEffectClipList[static_cast<size_t>(_subStep)], 0, false, 1, p);
    // The time follows the part still to fill, so the bar moves at one speed from any level: from
    // 25 it takes (100 - 25) * 0.01 * 2.667, about 2 s.
    if (MyProgress* bar = progress())
        bar->progressTo(kFull, (kFull - bar->getPercentage()) * kPercent * kFullBarSeconds);
}

void Rescue_Change::touchEnded() {
    // A full charge clears _isBeginTouch while the finger may still be down. The later lift must
    // then do nothing, or it would start a reverse nobody charged for.
    if (!_isBeginTouch) return;
    _isBeginTouch = false;
    TweenManager::current().pause(BG_MOVE);
    if (SkeletonAnimation* s = currentForm()) {
        // Read before clearTracks() drops the entry. A charge let go at 0.5 s of 2 s starts its
        // reverse at 1.5 s, which leaves 0.5 s to undo; this relies on both animations having the
        // same length.
        auto cur = s->state().current(kChargeTrack);
        const float t = cur ? cur->animationTime() : 0;
        const float e = cur ? cur->animationEnd() : 0;
        Log::debug("111 === " + std::to_string(t));
        Log::debug("222 === " + std::to_string(e));
        s->clearTracks();
        s->setAnimation(kReverseTrack, kReverse, false, e - t);
        s->gameObject()->setName(kReverse);
    }
    if (MyProgress* bar = progress()) {
        bar->stopProgress();
        bar->progressTo(0, bar->getPercentage() * kPercent * kFullBarSeconds);
    }
    stopSounds();
}

void Rescue_Change::stopSounds() {
    SoundManager* sm = SoundManager::getInstance();
    if (_sndId != -1) sm->stopEffect(_sndId);
    _sndId = -1;
    sm->stopEffect(_changeEffectId);
    _changeEffectId = -1;
}

void Rescue_Change::backToIdle(GameObject* form) {
    form->setName(kIdle);
    if (auto* sk = form->getComponent<SkeletonAnimation>())
        sk->playFromSetupPose(kIdleTrack, kIdle, true);
}

void Rescue_Change::onFirstForm(int track) {
    GameObject* first = _changeSkeleton[0].get();
    if (!first) return;
    if (track == kReverseTrack) {
        backToIdle(first);
        return;
    }
    if (track != kChargeTrack) return;
    stopSounds();
    TweenManager::current().pause(BG_MOVE);
    _isBeginTouch = false;
    _isTouchEnable = false;
    Log::debug("transform === " + gameObject()->name());
    SoundManager::getInstance()->playEffect(kTwinkle, 0, false, kTwinkleVolume);
    // Runs while the screen is black, so the change of forms is not seen. _subStep moves on
    // together with the skeletons and the emptied bar.
    auto swap = [this] {
        if (GameObject* f = _changeSkeleton[0].get()) f->setActive(false);
        if (GameObject* second = _changeSkeleton[1].get()) {
            second->transform().setLocalScale({kSecondFormScale, kSecondFormScale, 1});
            backToIdle(second);
        }
        if (MyProgress* bar = progress()) bar->progressTo(0, 0);
        _subStep = 1;
    };
    crossFade(gameObject(),
              {.fadeIn = kFlashSeconds, .atBlack = swap, .fadeOut = kFlashSeconds, .done = [this] {
                   // Touch returns only after both 0.1 s fades, when _subStep is already 1 and a
                   // press reaches the second form.
                   _isTouchEnable = true;
                   // The second form is held the same way: show the hand again.
                   if (TouchHint* h = componentOf<TouchHint>(_hintObj)) h->show();
               }});
}

void Rescue_Change::onSecondForm(int track) {
    GameObject* second = _changeSkeleton[1].get();
    if (!second) return;
    if (track == kReverseTrack) {
        backToIdle(second);
        return;
    }
    if (track != kChargeTrack) return;
    stopSounds();
    SoundManager* sm = SoundManager::getInstance();
    // The ids of this voice and of the effect below are not kept, so stopSounds() cannot cut them
    // short.
    sm->playEffect(_soundList[2], 0, false, 1);
    if (GameObject* p = _progressObj.get()) p->setActive(false);
    _isBeginTouch = false;
    _isTouchEnable = false;
    // From here currentForm() is null: there is nothing left to charge.
    _subStep = 2;
    if (GameObject* final = _changeSkeleton[2].get()) {
        final->setActive(true);
        final->transform().setLocalScale({kFinalFormScale, kFinalFormScale, 1});
        if (auto* sk = final->getComponent<SkeletonAnimation>())
            sk->playFromSetupPose(kFinalTrack, kIdle, false);
    }
    second->setActive(false);
    auto bg = TweenManager::current().tweensWithId(BG_MOVE);
    // At half speed a pass lasts 4 s instead of 2. The finger's lift no longer pauses the scroll,
    // since _isBeginTouch is already false.
    if (!bg.empty()) {
        bg.front()->setTimeScale(kHalfSpeed);
        bg.front()->play();
    }
    sm->playEffect(_changeEffectClipList[2], 0, false, 1);
}

void Rescue_Change::onFinalForm(int track) {
    // The "2" started below loops on the charge track, so its completions end here and do not fire
    // the event again.
    if (track != kFinalTrack) return;
    GameObject* final = _changeSkeleton[2].get();
    if (!final) return;
    if (auto* sk = final->getComponent<SkeletonAnimation>())
        sk->playFromSetupPose(kChargeTrack, kCharge, true);
    endRescueEvent_Change.invoke();
}

bool Rescue_Change::autoplayPress(Vec2& design) {
    if (!inputOpen() || _isBeginTouch) return false;
    design = kDesignCentre;
    return true;
}

// The hold lasts until a full charge clears _isBeginTouch; autoplayPress can then start the next
// one once input is open.
bool Rescue_Change::autoplayHold(Vec2& design) {
    design = kDesignCentre;
    return _isBeginTouch;
}

}  // namespace lw::app
