/*
 * Runs the tracing step from the embedded tracing game to the car's drive across the road scene.
 * setKind has to come before startGame, because it finds the picture, the car and the tracing game
 * that the rest works on. The game's end leads to endSketchEvent, which shows the car; the
 * skeleton's loop reports then reach carDone, which counts the jumps, driveOff tweens the car out,
 * and onRoad swaps the scenes and raises endColorEvent_Sketch. Where the game or the car is
 * missing, the chain moves on to a later stage, so the end event still comes.
 */
#include "app/games/colour/Color_Sketch.h"

#include <cmath>
#include <string>

#include "app/audio/SoundManager.h"
#include "app/host/StepBlind.h"
#include "app/widgets/BlingBling.h"
#include "engine/core/Log.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/Tweens.h"

namespace lw::app {

LW_REGISTER_COMPONENT(Color_Sketch);

void Color_Sketch::awake() {
    ColorStep::awake();
    setSound();
}

void Color_Sketch::onDestroy() {
    stopSound(_moveSndId);
}

void Color_Sketch::setSound() {
    ColorStep::setSound("Sketch", {"snd_car_move", "snd_car_move4", "narr_sketch"});
}

void Color_Sketch::setKind(int kind) {
    const std::string k = std::to_string(kind);
    // A single clip serves all kinds. With more clips the kind counts from 1, so kind 2 takes
    // index 1, and a kind outside the list leaves no clip and logs a warning.
    if (excitedAudioArr.size() == 1) {
        _excitedAudio = excitedAudioArr[0];
    } else if (kind >= 1 && static_cast<size_t>(kind) <= excitedAudioArr.size()) {
        _excitedAudio = excitedAudioArr[static_cast<size_t>(kind - 1)];
    } else {
        _excitedAudio.reset();
        Log::warning(gameObject()->name() + ": excitedAudioArr has no clip for kind " + k);
    }
    if (GameObject* scene = child("1")) scene->setActive(true);
    GameObject* c = child("Character/" + k);
    _characterAnimation = c ? c->handle() : Handle<GameObject>();
    GameObject* picture = child("1/Sketch/" + k);
    if (picture) picture->setActive(true);
    GameObject* s = picture ? picture->find("sketch") : nullptr;
    SketchGame* game = s ? s->getComponent<SketchGame>() : nullptr;
    _sketchGame = Handle<SketchGame>(game);
    if (!game) {
        Log::warning(gameObject()->name() + ": 1/Sketch/" + k + " has no tracing game (sketch)");
        return;
    }
    // The listener holds a handle instead of this, so an event that comes after the component is
    // gone finds null and does nothing.
    Handle<Component> me = self();
    game->endSketchEvent.add([me] {
        if (auto* step = static_cast<Color_Sketch*>(me.get())) step->endSketchEvent();
    });
}

void Color_Sketch::startGame() {
    playSound("narr_sketch");
    if (SketchGame* s = _sketchGame.get()) {
        s->setDrawEnable(true);
    } else {
        // Nothing to trace: the car comes out at once.
        endSketchEvent();
    }
}

SkeletonAnimation* Color_Sketch::car() const {
    return componentOf<SkeletonAnimation>(_characterAnimation);
}

void Color_Sketch::setShadow(float x) {
    SkeletonAnimation* s = car();
    if (!s) return;
    // Only the width changes; the height is read back and kept. A width of 0 hides the shadow
    // during the jumps and the drive off, and onRoad brings it back with 1.
    const Vec2 sc = s->boneScale(kShadowBone);
    s->setBoneLocalScale(kShadowBone, {x, sc.y});
}

void Color_Sketch::endSketchEvent() {
    // Both the tracing game's event and startGame without a game lead here; the flag lets the
    // ending run once.
    if (_traced) return;
    _traced = true;
    if (SketchGame* s = _sketchGame.get()) {
        s->setDrawEnable(false);
        s->setClear();
        if (GameObject* parent = s->gameObject()->parent()) {
            if (GameObject* colour = parent->find("color")) colour->setActive(false);
        }
    }
    celebrate();
    playClip(_excitedAudio);
    GameObject* c = _characterAnimation.get();
    SkeletonAnimation* s = car();
    if (!c || !s) {
        Log::warning(gameObject()->name() + ": no car to show; the road scene comes at once");
        onRoad();
        return;
    }
    c->setActive(true);
    setShadow(0);
    Handle<Component> me = self();
    s->addCompleteListener([me](int track, float trackTime, float end) {
        if (auto* step = static_cast<Color_Sketch*>(me.get())) step->carDone(track, trackTime, end);
    });
    // A car without its jump drives off at once.
    if (!s->setAnimation(kJumpTrack, kJump, true)) driveOff();
}

void Color_Sketch::carDone(int track, float trackTime, float end) {
    // The listener stays on the skeleton after the jumps, so loops of the drive track are dropped
    // by the track test and late jump reports by _driving.
    if (track != kJumpTrack || _driving) return;
    // Truncated, but a pass that ends exactly on the loop counts whatever the float rounding.
    const int loops = end > 0 ? static_cast<int>(trackTime / end + 1e-3f) : kJumps;
    // With a jump of 1.2 s the first report gives 1.2 / 1.2 = 1 and plays the sound for the next
    // jump; the second gives 2.4 / 1.2 = 2, which equals kJumps, and the car leaves. An end of 0
    // counts as kJumps, which avoids the division.
    if (loops != kJumps) {
        SoundManager::getInstance()->playEffect(kJumpSound, kJumpSoundDelay);
        return;
    }
    driveOff();
}

void Color_Sketch::driveOff() {
    _driving = true;
    GameObject* c = _characterAnimation.get();
    if (SkeletonAnimation* s = car()) {
        s->setToSetupPose();
        s->clearTracks();
        // Has to follow setToSetupPose, which puts the shadow bone's scale back to its setup
        // value.
        setShadow(0);
        s->setAnimation(kDriveTrack, kDrive, true);
    }
    stopSound(_moveSndId);
    _moveSndId = playSound("snd_car_move");
    if (!c) {
        onRoad();
        return;
    }
    // Speed based, so the third argument is units per second: from x 0, 1300 units at 350 take
    // about 3.7 s.
    tween::moveLocalX(c, kDriveOffX, kDriveOffSpeed)
        ->setSpeedBased()
        ->setId(CAR_MOVE)
        ->onComplete([me = self()] {
            if (auto* step = static_cast<Color_Sketch*>(me.get())) step->onRoad();
        });
}

void Color_Sketch::onRoad() {
    playSound("snd_car_move4");
    Handle<Component> me = self();
    // The drive sound runs on for 0.3 s under the new one, so the change leaves no gap.
    tween::delayedCall(kMoveSoundTail, [me] {
        if (auto* step = static_cast<Color_Sketch*>(me.get())) stopSound(step->_moveSndId);
    })->setTarget(gameObject());
    if (GameObject* scene = gameObject()->find("1")) GameObject::destroy(scene);
    // The blind starts fully opaque with no fade in, so the change of scenes made in this same
    // call stays covered; it then clears over 1.5 s.
    crossFade(gameObject(), {.fromAlpha = 1, .fadeIn = 0, .fadeOut = kBlindSeconds});
    setShadow(1);
    if (GameObject* c = _characterAnimation.get()) {
        c->transform().setLocalScale({kRoadScale, kRoadScale, 1});
        c->transform().setLocalPosition({kRoadStart.x, kRoadStart.y, 0});
        tween::moveLocalX(c, _designSize.x * 0.5f, kRoadDriveSeconds)
            ->setId(CAR_MOVE)
            ->onComplete([me] {
                if (auto* step = static_cast<Color_Sketch*>(me.get()))
                    step->endColorEvent_Sketch.invoke();
            });
    } else {
        // Without a car the same 3.5 s pass before the end event, so the road scene is still seen.
        tween::delayedCall(kRoadDriveSeconds, [me] {
            if (auto* step = static_cast<Color_Sketch*>(me.get()))
                step->endColorEvent_Sketch.invoke();
        })->setTarget(gameObject());
    }
    if (GameObject* road = child("2")) {
        road->setActive(true);
        if (GameObject* bg = road->find("Bg")) {
            // Back to 0 at once after each pass: the strip repeats every 2048 units.
            tween::moveLocalX(bg, kBgTravel, kBgSeconds)->setLoops(-1)->setId(BG_MOVE);
        }
    }
}

}  // namespace lw::app
