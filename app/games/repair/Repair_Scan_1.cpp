/*
 * Runs a hold-to-scan step: pressing in the scan area plays the scanner's scan clip, and letting
 * go too early plays a rewind clip from the mirrored moment, so a new press can pick up where the
 * rewind had got to. Once enough of the scan has played, input closes and the clip runs on by
 * itself. From there the scanner's completion callbacks drive the step, from scan to good to
 * result and then to the end event. The scanner object's name doubles as state: it tells a new
 * press whether a rewind is under way.
 */
#include "app/games/repair/Repair_Scan_1.h"

#include <algorithm>

#include "app/audio/SoundManager.h"
#include "app/widgets/BlingBling.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/resources/Resources.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/Tweens.h"

namespace lw::app {

LW_REGISTER_COMPONENT(Repair_Scan_1);

namespace {
constexpr const char* kArrowSprite = "Game/Repair/Common/Scan_1/scan_arrow";
constexpr const char* kJump = "Sound/snd_jump";
constexpr const char* kIdle = "1";
constexpr const char* kScan = "2";
constexpr const char* kRewind = "2-2";
constexpr const char* kGood = "3";
constexpr const char* kResult = "4";
constexpr const char* kRewinding = "10";
constexpr float kScale = 100;
constexpr float kArrowJump = 10;
constexpr float kArrowJumpSeconds = 0.5f;
constexpr float kComplainAfter = 3;
constexpr Vec2 kTouchBling{80, 80};
constexpr float kEndAfter = 1;
constexpr int kRelloHappyJumps = 1;

// With no skeleton or an empty track both values are 0, so a caller that takes end minus time
// starts its clip from the beginning.
float animationTime(SkeletonAnimation* s, int track, float& end) {
    auto cur = s ? s->state().current(track) : std::nullopt;
    end = cur ? cur->animationEnd() : 0;
    return cur ? cur->animationTime() : 0;
}
}  // namespace

// If the clip can't be set, a zero-delay call reports the track as complete with time 1 and end 1.
// That ratio of 1 also meets the first-pass test of the result stage, so the chain still reaches
// the end event.
void Repair_Scan_1::play(int track, const char* name, bool loop, float startTime) {
    auto* s = componentOf<SkeletonAnimation>(scannerSkeleton);
    if (s && s->setAnimation(track, name, loop, startTime)) return;
    // Without the animation the scan goes on as if it had played (one pass of a loop).
    Handle<Component> me = self();
    tween::delayedCall(0, [me, track] {
        if (auto* step = static_cast<Repair_Scan_1*>(me.get())) step->onScanner(track, 1, 1);
    })->setTarget(gameObject());
}

void Repair_Scan_1::awake() {
    _stopDuration = 1.6f;
    GameObject* arrow = GameObject::create("arrow", gameObject());
    arrow->transform().setLocalScale({kScale, kScale, 1});
    arrow->transform().setLocalPosition({kArrowAt.x, kArrowAt.y, 0});
    auto* sr = arrow->addComponent<SpriteRenderer>();
    sr->sprite = Resources::load<Sprite>(kArrowSprite);
    sr->sortingOrder = 1;
    arrow->setActive(false);
    arrowObj = arrow->handle();
    RepairStep::awake();
    // The arrow's point is the middle of the edge with the higher y: the area reaches half its
    // width to either side and its full height towards lower y.
    _scannerRect = {kArrowAt.x - kScanArea.x / 2, kArrowAt.y - kScanArea.y, kScanArea.x,
                    kScanArea.y};
    _sndId = -1;
    _isTouchEnable = false;
}

void Repair_Scan_1::setRepairGame() {
    const std::string base = stepPath("Scan_1");
    if (GameObject* r =
            makeFromTemplate(base + "Prefabs/rello_spine", gameObject(), kScale, kRelloAt))
        relloSkeleton = r->handle();
    loadSounds("Scan_1", {"snd_scan1_good", "snd_scan1_good2", "snd_scan1_down", "narr_scan_1"});
}

void Repair_Scan_1::startGame() {
    playSound("narr_scan_1");
    if (characterAudio) SoundManager::getInstance()->playEffect(characterAudio, kComplainAfter);
    _isTouchEnable = true;
    if (GameObject* a = arrowObj.get()) {
        a->setActive(true);
        tween::jumpLocal(a, a->transform().localPosition(), kArrowJump, 1, kArrowJumpSeconds)
            ->setLoops(-1)
            ->setTarget(a);
    }
    // A second listener would run each stage twice. The flag is set only once a skeleton is found,
    // so a later call can still attach one.
    if (_listening) return;
    if (auto* s = componentOf<SkeletonAnimation>(scannerSkeleton)) {
        _listening = true;
        Handle<Component> me = self();
        s->addCompleteListener([me](int track, float trackTime, float end) {
            if (auto* step = static_cast<Repair_Scan_1*>(me.get()))
                step->onScanner(track, trackTime, end);
        });
    }
}

bool Repair_Scan_1::inScanArea(Vec2 p) const {
    const Rect& r = _scannerRect;
    return p.x >= r.x && p.x < r.x + r.w && p.y >= r.y && p.y < r.y + r.h;
}

void Repair_Scan_1::resetCar() {
    if (auto* car = componentOf<SkeletonAnimation>(characterSkeleton)) {
        car->setToSetupPose();
        car->clearTracks();
    }
}

void Repair_Scan_1::touchBegan() {
    const Vec2 p = touchPos();
    if (!inScanArea(p)) return;
    hideHint("hint");
    BlingBling::spark(gameObject(), p, kTouchBling);
    if (GameObject* a = arrowObj.get()) GameObject::destroy(a);
    arrowObj.reset();
    playLoop(_sndId, "snd_scan1_down");
    GameObject* scanner = scannerSkeleton.get();
    auto* s = componentOf<SkeletonAnimation>(scannerSkeleton);
    float resumedAt = 0;
    if (scanner && scanner->name() == kRewinding) {
        float e = 0;
        const float t = animationTime(s, kRewindTrack, e);
        // Treats the two clips as mirror images: what is left of the rewind is what remains
        // scanned. With an end of 2 s and the rewind at 1.5 s, the scan resumes at 0.5 s. The time
        // has to be read before clearTracks empties the track.
        resumedAt = e - t;
        s->setToSetupPose();
        s->clearTracks();
        play(kScanTrack, kScan, false, resumedAt);
    } else {
        if (s) {
            s->setToSetupPose();
            s->clearTracks();
        }
        play(kScanTrack, kScan, false);
        // Only a fresh scan starts this loop. On a resumed one it is still running, because idle
        // comes back only when the rewind completes.
        if (auto* r = componentOf<SkeletonAnimation>(relloSkeleton))
            r->playFromSetupPose(kIdleTrack, "2", true);
    }
    // The scan counts once 1.6 s of it have played: a resumed scan has already played some.
    const float wait = std::max(0.0f, _stopDuration - resumedAt);
    if (GameObject* car = characterSkeleton.get()) {
        TweenManager::current().killTarget(car);
        Handle<Component> me = self();
        // Targeted at the car so that touchEnded can cancel it through killTarget. Once it fires,
        // the cleared _isBeginTouch makes the later release do nothing, and the scan clip plays on
        // to its completion. A scan resumed at 0.5 s waits 1.1 s.
        tween::delayedCall(wait, [me] {
            auto* step = static_cast<Repair_Scan_1*>(me.get());
            if (!step) return;
            step->resetCar();
            step->_isTouchEnable = false;
            step->_isBeginTouch = false;
            stopSound(step->_sndId);
        })->setTarget(car);
    }
    if (scanner) scanner->setName(kScan);
    _isBeginTouch = true;
}

void Repair_Scan_1::touchEnded() {
    if (!_isBeginTouch) return;
    _isBeginTouch = false;
    auto* s = componentOf<SkeletonAnimation>(scannerSkeleton);
    float e = 0;
    const float t = animationTime(s, kScanTrack, e);
    stopSound(_sndId);
    // The other branch takes a release at 1.6 s or later that comes before the delayed call, or
    // when there is no car to carry that call.
    if (t < _stopDuration) {
        if (GameObject* car = characterSkeleton.get()) TweenManager::current().killTarget(car);
        if (s) {
            s->setToSetupPose();
            s->clearTracks();
        }
        // Letting go at 0.5 s of a 2 s scan starts the rewind at 1.5 s.
        play(kRewindTrack, kRewind, false, e - t);
        if (GameObject* scanner = scannerSkeleton.get()) scanner->setName(kRewinding);
    } else {
        resetCar();
        _isTouchEnable = false;
    }
}

void Repair_Scan_1::onScanner(int track, float trackTime, float end) {
    auto* s = componentOf<SkeletonAnimation>(scannerSkeleton);
    auto* rello = componentOf<SkeletonAnimation>(relloSkeleton);
    SoundManager* sm = SoundManager::getInstance();
    if (track == kScanTrack) {
        _isTouchEnable = _isBeginTouch = false;
        if (s) s->clearTracks();
        play(kGoodTrack, kGood, false);
        sm->playEffect(kJump);
        if (rello) {
            rello->playFromSetupPose(kGoodTrack, "3", true);
            rello->addCompleteListener([](int t, float time, float e) {
                // The loop completes again and again, and the quotient counts its passes: for a 2
                // s clip, 2 / 2 = 1 plays the sound and 4 / 2 = 2 stays silent.
                if (t == kGoodTrack && e > 0 && static_cast<int>(time / e) <= kRelloHappyJumps)
                    SoundManager::getInstance()->playEffect(kJump);
            });
        }
        playSound("snd_scan1_good");
    } else if (track == kGoodTrack) {
        if (s) s->clearTracks();
        play(kResultTrack, kResult, true);
        playSound("snd_scan1_good2");
    } else if (track == kResultTrack) {
        // The result clip loops too, so only its first completed pass may celebrate and schedule
        // the end event; later passes give 2 or more. The end check also keeps the division from a
        // zero length.
        if (end <= 0 || static_cast<int>(trackTime / end) != 1) return;
        stopSound(_sndId);
        celebrate();
        Handle<Component> me = self();
        tween::delayedCall(kEndAfter, [me] {
            if (auto* step = static_cast<Repair_Scan_1*>(me.get()))
                step->endRepairEvent_Scane_1.invoke();
        })->setTarget(gameObject());
    } else if (track == kRewindTrack) {
        if (s) {
            s->setToSetupPose();
            s->clearTracks();
        }
        play(kIdleTrack, kIdle, true);
        if (GameObject* scanner = scannerSkeleton.get()) scanner->setName(kIdle);
        if (rello) rello->playFromSetupPose(kIdleTrack, kIdle, true);
    }
}

bool Repair_Scan_1::autoplayPress(Vec2& design) {
    if (!inputOpen() || _isBeginTouch) return false;
    design = designPoint(
        gameObject(), {_scannerRect.x + _scannerRect.w / 2, _scannerRect.y + _scannerRect.h / 2});
    return true;
}

// Holds the middle of the area until _isBeginTouch drops, which happens when the delayed call of
// touchBegan fires.
bool Repair_Scan_1::autoplayHold(Vec2& design) {
    design = designPoint(
        gameObject(), {_scannerRect.x + _scannerRect.w / 2, _scannerRect.y + _scannerRect.h / 2});
    return _isBeginTouch;
}

}  // namespace lw::app
