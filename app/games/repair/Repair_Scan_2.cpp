/*
 * Runs the last check in stages that hand over by callback. startGame opens the sticker game,
 * whose end event leads to endStickerEvent; that starts the joy animation, and onCar counts its
 * loops before it raises the button and moves the screen to its waiting height. From then on
 * touchBegan and touchEnded move the screen with tweens that share the id DISPLAY_MOVE. When the
 * descent completes, screenDown shows the result and later fires the end event. The callbacks hold
 * a handle to the step and do nothing once it gives null.
 */
#include "app/games/repair/Repair_Scan_2.h"

#include <algorithm>

#include "app/audio/SoundManager.h"
#include "app/games/reward/StickerGame.h"
#include "engine/core/Log.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/Tweens.h"

namespace lw::app {

LW_REGISTER_COMPONENT(Repair_Scan_2);

namespace {
constexpr const char* kJump = "Sound/snd_jump";
// The button starts 100 below the step's origin. onCar raises it to y 0, where the local position
// of its "normal" part can be compared with a touch in the step.
constexpr Vec2 kButtonStart{0, -100};
constexpr float kRiseSeconds = 1;
constexpr float kLiftSeconds = 0.1f;
constexpr int kResultTrack = 1;
// The looping shine has its own track, so its completions fail the kResultTrack test in screenDown
// and do not show the result again.
constexpr int kShineTrack = 2;
constexpr float kEndAfter = 3;

Vec2 local2(const GameObject* o) {
    Vec3 p = o->transform().localPosition();
    return {p.x, p.y};
}
}  // namespace

void Repair_Scan_2::awake() {
    RepairStep::awake();
    _isTouchEnable = false;
    _sndId = -1;
    if (StickerGame* s = stickerGame.get()) {
        Handle<Component> me = self();
        s->endStickerEvent.add([me] {
            if (auto* step = static_cast<Repair_Scan_2*>(me.get())) step->endStickerEvent();
        });
    } else {
        Log::warning(gameObject()->name() + ": Repair_Scan_2 has no sticker game (stickerGame)");
    }
}

void Repair_Scan_2::setRepairGame() {
    loadSounds("Scan_2",
               {"scan2_snd_scanner_down", "scan2_snd_scanner_good", "scan2_snd_scanner_good2",
                "narr_scan_2_1", "narr_1_skeen", "narr_scan_2_2"});
    if (GameObject* b = makeFromTemplate(stepPath("Scan_2") + "Prefabs/scan_2_button", gameObject(),
                                         1, kButtonStart))
        buttonObj = b->handle();
}

void Repair_Scan_2::startGame() {
    playSound(isSkeen ? "narr_1_skeen" : "narr_scan_2_1");
    if (StickerGame* s = stickerGame.get()) {
        s->setPlayEnable(true);
    } else {
        endStickerEvent();
    }
}

GameObject* Repair_Scan_2::screen() const {
    GameObject* d = displayObj.get();
    return d ? d->find("Sprite") : nullptr;
}

GameObject* Repair_Scan_2::buttonPart(const char* name) const {
    GameObject* b = buttonObj.get();
    return b ? b->find(name) : nullptr;
}

void Repair_Scan_2::pressLook(bool pressed) {
    if (GameObject* n = buttonPart("normal")) n->setActive(!pressed);
    if (GameObject* p = buttonPart("press")) p->setActive(pressed);
}

void Repair_Scan_2::endStickerEvent() {
    _isTouchEnable = _isBeginTouch = false;
    if (StickerGame* s = stickerGame.get()) {
        for (auto& e : s->moveInfo.infoList) {
            if (GameObject* o = e.obj.get()) GameObject::destroy(o);
        }
        GameObject::destroy(s);
    }
    SoundManager* sm = SoundManager::getInstance();
    if (GameObject* car = characterSkeleton.get()) car->setActive(true);
    sm->playEffect(kJump, jumpDelay);
    auto* car = componentOf<SkeletonAnimation>(characterSkeleton);
    // The flag keeps a second call from adding another listener, which would run onCar twice for
    // each loop.
    if (car && !_listening) {
        _listening = true;
        Handle<Component> me = self();
        car->addCompleteListener([me](int track, float trackTime, float end) {
            if (auto* step = static_cast<Repair_Scan_2*>(me.get()))
                step->onCar(track, trackTime, end);
        });
    }
    // Without the joy animation the celebration counts as played, so the button still comes.
    if (!car || !car->setAnimation(kJoyTrack, "2", true)) onCar(kJoyTrack, kJoyLoops, 1);
    if (snd_yaho) sm->playEffect(snd_yaho);
    celebrate();
}

// trackTime runs on over the loops while end is the length of one, so the quotient is the number
// of loops done. With a 1.5 s loop, 1.5 / 1.5 gives 1 and plays another jump, and 3.0 / 1.5 gives
// 2 and moves on to the button. An end of 0 is turned away before the division.
void Repair_Scan_2::onCar(int track, float trackTime, float end) {
    if (track != kJoyTrack || end <= 0) return;
    if (static_cast<int>(trackTime / end) != kJoyLoops) {
        SoundManager::getInstance()->playEffect(kJump, jumpDelay);
        return;
    }
    playSound("narr_scan_2_2");
    if (auto* car = componentOf<SkeletonAnimation>(characterSkeleton))
        car->playFromSetupPose(0, "1", true);
    if (GameObject* b = buttonObj.get()) tween::moveLocalY(b, 0, kRiseSeconds);
    Handle<Component> me = self();
    auto ready = [me] {
        auto* step = static_cast<Repair_Scan_2*>(me.get());
        if (!step) return;
        step->_isReady = true;
        step->_isTouchEnable = true;
        if (GameObject* b = step->buttonObj.get()) step->showHint("hint", b);
    };
    if (GameObject* s = screen()) {
        tween::moveLocalY(s, kScreenReady, kRiseSeconds)->onComplete(ready);
    } else {
        ready();
    }
}

void Repair_Scan_2::touchBegan() {
    GameObject* normal = buttonPart("normal");
    if (!normal || (touchPos() - local2(normal)).length() > kButtonReach) return;
    hideHint("hint", buttonObj.get());
    playLoop(_sndId, "scan2_snd_scanner_down");
    pressLook(true);
    _isBeginTouch = true;
    // Stops the lift that a release may have left running, so that two tweens do not pull the
    // screen at once.
    TweenManager::current().kill(DISPLAY_MOVE);
    GameObject* s = screen();
    if (!s) {
        screenDown();
        return;
    }
    const float y = s->transform().localPosition().y;
    // The time comes from the distance left, so the speed stays the same however often the child
    // lets go. With a design height of 768 the stop is at 514, and coming down from 790 takes 276
    // / 100 = 2.76 s. A screen already below the stop gets 0, not a negative time.
    const float seconds = std::max(0.0f, (y - screenDownY()) / kScreenSpeed);
    Handle<Component> me = self();
    tween::moveLocalY(s, screenDownY(), seconds)->setId(DISPLAY_MOVE)->onComplete([me] {
        if (auto* step = static_cast<Repair_Scan_2*>(me.get())) step->screenDown();
    });
}

void Repair_Scan_2::screenDown() {
    stopSound(_sndId);
    playSound("scan2_snd_scanner_good");
    // With _isBeginTouch cleared, the release that follows returns early in touchEnded and does
    // not lift the screen again.
    _isTouchEnable = _isBeginTouch = false;
    pressLook(false);
    GameObject* d = displayObj.get();
    GameObject* result = d ? d->find("spine") : nullptr;
    auto* anim = result ? result->getComponent<SkeletonAnimation>() : nullptr;
    Handle<Component> me = self();
    // May run only after the result animation has finished, so it looks the objects up again
    // through handles instead of keeping pointers to them.
    auto shown = [me] {
        auto* step = static_cast<Repair_Scan_2*>(me.get());
        if (!step) return;
        step->playSound("scan2_snd_scanner_good2");
        GameObject* disp = step->displayObj.get();
        GameObject* r = disp ? disp->find("spine") : nullptr;
        if (auto* a = r ? r->getComponent<SkeletonAnimation>() : nullptr)
            a->setAnimation(kShineTrack, "2", true);
        step->celebrate();
        tween::delayedCall(kEndAfter, [me] {
            if (auto* s = static_cast<Repair_Scan_2*>(me.get())) s->endRepairEvent_Scane_2.invoke();
        })->setTarget(step->gameObject());
    };
    if (result) result->setActive(true);
    if (anim && anim->setAnimation(kResultTrack, "1", false)) {
        anim->addCompleteListener([shown](int track, float, float) {
            if (track == kResultTrack) shown();
        });
    } else {
        shown();
    }
}

void Repair_Scan_2::touchEnded() {
    if (!_isBeginTouch) return;
    _isBeginTouch = false;
    TweenManager::current().kill(DISPLAY_MOVE);
    stopSound(_sndId);
    // A release lifts the screen a little, but never above where it waited.
    if (GameObject* s = screen()) {
        // From 600 the screen goes to 605, but from 788 only to 790. The lift takes the same id as
        // the descent, so the next press can kill it.
        const float y = std::min(s->transform().localPosition().y + kReleaseLift, kScreenReady);
        tween::moveLocalY(s, y, kLiftSeconds)->setId(DISPLAY_MOVE);
    }
    pressLook(false);
}

bool Repair_Scan_2::autoplayPress(Vec2& design) {
    GameObject* normal = buttonPart("normal");
    if (!_isReady || !inputOpen() || _isBeginTouch || !normal) return false;
    design = designPoint(gameObject(), local2(normal));
    return true;
}

bool Repair_Scan_2::autoplayHold(Vec2& design) {
    GameObject* normal = buttonPart("normal");
    if (!normal) return false;
    design = designPoint(gameObject(), local2(normal));
    // Turns false as soon as screenDown clears the flag, which ends the bot's hold.
    return _isBeginTouch;
}

}  // namespace lw::app
