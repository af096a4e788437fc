/*
 * Sets two vehicles and their sticker targets in place, then reacts as the child's stickers land
 * in the nested StickerGame. setType must run before StartGame, because it finds that game and
 * picks the two stickers in play. Each success comes back through one listener and is counted: the
 * first earns a cheer, the next closes play and starts a timed ending in which the right vehicle
 * leaves, then the left. endRescueEvent_Sticker fires within that ending, before the left vehicle
 * sets off.
 */
#include "app/games/rescue/Rescue_Sticker.h"

#include <functional>

#include "app/audio/SoundManager.h"
#include "app/core/Util.h"
#include "app/games/reward/StickerGame.h"
#include "app/widgets/BlingBling.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/tween/Tweens.h"

namespace lw::app {

LW_REGISTER_COMPONENT(Rescue_Sticker);

namespace {
constexpr const char* kBgm = "Sound/Bgm/bgm_go";
constexpr const char* kJump = "Sound/snd_jump";
constexpr float kHideAfter = 1;
// Must stay longer than kHideAfter: the vehicle of the last sticker becomes active at 1 s and may
// be the one that leaves at 1.1 s.
constexpr float kRightLeavesAfter = 1.1f;
constexpr float kEndAfter = 1;
// Counted from the right vehicle's departure, so the left one leaves 2.6 s after the last sticker,
// half a second after the end event at 2.1 s.
constexpr float kLeftLeavesAfter = 1.5f;
constexpr int kIdleTrack = 0;
// Cheer and jump both play animation "2"; the separate tracks let the complete listener tell them
// apart.
constexpr int kCheerTrack = 1;
constexpr int kJumpTrack = 2;
constexpr float kSuccessScale = 100;
constexpr float kSuccessPopSeconds = 0.4f;

const char* skeletonName(Rescue_Type t) {
    switch (normalizedRescueType(t)) {
        case Rescue_Type::Tarvo:
            return "tarvo_spine";
        case Rescue_Type::Skeen:
            return "skeen_spine";
        case Rescue_Type::Corra:
            return "corra_spine";
        default:
            return "dunmo_spine";
    }
}

}  // namespace

// Offset from the vehicle's position to the middle of what it draws, in its parent's units. Bounds
// from (-2, 0) to (4, 3) have their centre at (1, 1.5), which a scale of 100 turns into (100,
// 150). Without a skeleton or with empty bounds the offset is zero, so the sticker lands on the
// position itself.
Vec2 Rescue_Sticker::drawnCentre(GameObject* vehicle) {
    auto* sk = vehicle ? vehicle->getComponent<SkeletonAnimation>() : nullptr;
    if (!sk) return {0, 0};
    // The vehicle has not woken yet: skeleton() builds it in its setup pose.
    sk->skeleton().setToSetupPose();
    // The bounds are taken from the posed skeleton, so this has to come before bounds().
    sk->pose();
    const Bounds b = sk->bounds();
    if (b.empty()) return {0, 0};
    const Vec2 c = (b.min + b.max) * 0.5f;
    const Vec3 scale = vehicle->transform().localScale();
    return {c.x * scale.x, c.y * scale.y};
}

void Rescue_Sticker::awake() {
    _successCnt = 0;
    _designSize = Util::getDesignSize();
    _endIdx[0] = _endIdx[1] = 0;
    if (GameObject* s = gameObject()->find("Sound")) _soundObj = s->handle();
}

void Rescue_Sticker::onDestroy() {
    // The sticker game may be gone before this component; then there is nothing to remove. An id
    // of 0 means no listener was added.
    if (StickerGame* g = stickerGame(); g && _successListener)
        g->successStickerEventWithGameObj.remove(_successListener);
    _successListener = 0;
}

StickerGame* Rescue_Sticker::stickerGame() const {
    GameObject* o = _stickerObj.get();
    return o ? o->getComponent<StickerGame>() : nullptr;
}

// Returns the effect's id for a later stopEffect, or -1 with a warning when the child, its source
// or its clip is missing.
int Rescue_Sticker::playSound(const std::string& name, bool loop) {
    GameObject* s = _soundObj.get();
    GameObject* o = s ? s->find(name) : nullptr;
    auto* src = o ? o->getComponent<AudioSource>() : nullptr;
    if (!src || !src->clip()) {
        Log::warning("Rescue_Sticker: no sound " + name);
        return -1;
    }
    return SoundManager::getInstance()->playEffect(src->clip(), 0, loop, 1);
}

void Rescue_Sticker::setType(Rescue_Type left, Rescue_Type right, Vec2 leftPos, Vec2 rightPos) {
    GameObject* self = gameObject();
    // A missing child is logged and becomes an empty handle, which the later steps check before
    // use.
    auto handleOf = [self](const char* name) {
        GameObject* o = self->find(name);
        if (!o) Log::error(std::string("Rescue_Sticker: no child ") + name);
        return o ? o->handle() : Handle<GameObject>();
    };
    _relloSkeleton = handleOf("rello_spine");
    _successSkeleton = handleOf("success_spine");
    _stickerObj = handleOf("sticker");
    StickerGame* game = stickerGame();
    const Rescue_Type types[2] = {left, right};
    const Vec2 positions[2] = {leftPos, rightPos};
    Handle<GameObject> vehicles[2];
    for (int i = 0; i < 2; ++i) {
        _characterNameArr[i] = rescueKey(types[i]);
        // The index of this character in the sticker game's start and end lists;
        // successEventWithGameObj compares it with the index of the sticker that landed.
        _endIdx[i] = rescueStickerIndex(types[i]);
        vehicles[i] = handleOf(skeletonName(types[i]));
        GameObject* v = vehicles[i].get();
        if (v) v->transform().setLocalPosition({positions[i].x, positions[i].y, 0});
        if (game && _endIdx[i] < static_cast<int>(game->endInfo.infoList.size())) {
            // The vehicle stands on its position; its sticker is centred on the vehicle.
            const Vec2 at = positions[i] + drawnCentre(v);
            // The stored position and the object move together, so the target stays where its
            // picture is. A vehicle at (-300, -100) with a drawn centre of (10, 80) puts both at
            // (-290, -20).
            auto& e = game->endInfo.infoList[static_cast<size_t>(_endIdx[i])];
            e.position = at;
            if (GameObject* o = e.obj.get()) o->transform().setLocalPosition({at.x, at.y, 0});
        }
    }
    _leftSkeleton = vehicles[0];
    _rightSkeleton = vehicles[1];
    if (GameObject* s = _stickerObj.get()) s->setActive(true);
    // The template holds every character; stickers of the two not in this game cannot be placed.
    if (!game) return;
    for (int i = 0; i < static_cast<int>(game->startInfo.infoList.size()); ++i) {
        if (i == _endIdx[0] || i == _endIdx[1]) continue;
        auto& e = game->startInfo.infoList[static_cast<size_t>(i)];
        e.isEnabled = false;
        if (GameObject* o = e.obj.get()) o->setActive(false);
        // The end list is checked on its own because it may be shorter than the start list.
        if (i < static_cast<int>(game->endInfo.infoList.size())) {
            if (GameObject* o = game->endInfo.infoList[static_cast<size_t>(i)].obj.get())
                o->setActive(false);
        }
    }
}

void Rescue_Sticker::StartGame() {
    SoundManager::getInstance()->playBackground(kBgm);
    Log::debug("rescue startgame");
    if (StickerGame* g = stickerGame()) {
        g->setPlayEnable(true);
        Handle<Component> self(this);
        // Added once even if StartGame runs again: a second listener would count each sticker
        // twice, and the first one placed would already start the ending.
        if (!_successListener) {
            _successListener = g->successStickerEventWithGameObj.add([self](GameObject* o, int i) {
                if (auto* me = static_cast<Rescue_Sticker*>(self.get()))
                    me->successEventWithGameObj(o, i);
            });
        }
    }
    _narrSndId = playSound("narr");
}

void Rescue_Sticker::successEventWithGameObj(GameObject* obj, int idx) {
    Log::debug("idx === " + std::to_string(idx));
    ++_successCnt;
    SkeletonAnimation* rello = componentOf<SkeletonAnimation>(_relloSkeleton);
    // Clearing the tracks also drops a cheer still running from the first sticker, so its
    // completion cannot put the idle over the jump.
    if (rello) {
        rello->setToSetupPose();
        rello->clearTracks();
    }
    // The sticker stays visible for a second before its vehicle takes its place. It is held by
    // handle because it may be gone by then.
    tween::sequence()
        ->appendInterval(kHideAfter)
        ->appendCallback([this, h = obj ? obj->handle() : Handle<GameObject>(), idx] {
            if (GameObject* o = h.get()) o->setActive(false);
            if (idx == _endIdx[0]) {
                if (GameObject* l = _leftSkeleton.get()) l->setActive(true);
                Log::debug("1111111111");
            } else if (idx == _endIdx[1]) {
                if (GameObject* r = _rightSkeleton.get()) r->setActive(true);
            }
        })
        ->setTarget(gameObject());

    if (_successCnt == 1) {
        playSound("rello_yaho");
        if (rello) {
            rello->setAnimation(kCheerTrack, "2", false);
            // The listener is added at the first success and also serves the second, where each
            // finished pass of the looping jump plays the jump sound.
            if (!_relloListening) {
                _relloListening = true;
                Handle<Component> self(this);
                rello->addCompleteListener([self](int track, float, float) {
                    auto* me = static_cast<Rescue_Sticker*>(self.get());
                    SkeletonAnimation* r =
                        me ? componentOf<SkeletonAnimation>(me->_relloSkeleton) : nullptr;
                    if (!r) return;
                    // The cheer plays once, so it has to be followed by the looping idle here.
                    if (track == kCheerTrack) {
                        r->playFromSetupPose(kIdleTrack, "1", true);
                    } else if (track == kJumpTrack) {
                        SoundManager::getInstance()->playEffect(kJump);
                    }
                });
            }
        }
        return;
    }

    SoundManager::getInstance()->stopEffect(_narrSndId);
    playSound("rello_good");
    // Play closes at once, so no further success can start this ending a second time.
    if (StickerGame* g = stickerGame()) g->setPlayEnable(false);
    if (rello) rello->setAnimation(kJumpTrack, "2", true);
    tween::sequence()
        ->appendInterval(kRightLeavesAfter)
        ->appendCallback([this] {
            // No callback for the right vehicle: its move sound runs on until the left one has
            // arrived, where both are stopped together.
            leave(1, &_moveIds[1], nullptr);
            if (SkeletonAnimation* s = componentOf<SkeletonAnimation>(_successSkeleton)) {
                s->setAnimation(kIdleTrack, "1", true);
                // The star waits at scale 0 in the template, out of the way: it pops up now.
                tween::scale(s->gameObject(), kSuccessScale, kSuccessPopSeconds)
                    ->setEase(Ease::OutBack);
            }
            // The siren loops until it is stopped, so its id is kept.
            sirenId = playSound("snd_siren", true);
            BlingBling::celebrate(gameObject());
            tween::delayedCall(kLeftLeavesAfter, [this] {
                leave(0, &_moveIds[0], [this] {
                    SoundManager* sm = SoundManager::getInstance();
                    sm->stopEffect(_moveIds[1]);
                    sm->stopEffect(_moveIds[0]);
                });
            })->setTarget(gameObject());
        })
        ->appendInterval(kEndAfter)
        ->appendCallback([this] { endRescueEvent_Sticker.invoke(); })
        ->setTarget(gameObject());
}

// Plays one vehicle's departure: its sounds, its looping drive animation and a slide to kLeaveX.
// The move sound's id goes to `moveId` so the caller can stop it. Without the vehicle only the
// sounds play, and `done` is not called.
void Rescue_Sticker::leave(int side, int* moveId, std::function<void()> done) {
    // The key also builds the sound names: "skeen" has a move sound of its own, the others share
    // "car_move", and each start sound is the key plus "_start".
    const std::string& key = _characterNameArr[side];
    *moveId = playSound(key == "skeen" ? "skeen_move" : "car_move");
    playSound(key + "_start");
    GameObject* v = (side == 0 ? _leftSkeleton : _rightSkeleton).get();
    if (!v) return;
    if (auto* sk = v->getComponent<SkeletonAnimation>()) sk->setAnimation(kIdleTrack, "1", true);
    const float x = v->transform().localPosition().x;
    // Distance divided by speed gives the time, so both vehicles drive equally fast wherever they
    // stand; one with twice as far to go takes twice as long.
    auto* t = tween::moveLocalX(v, kLeaveX, (kLeaveX - x) / kLeaveSpeed);
    if (done) t->onComplete(std::move(done));
}

}  // namespace lw::app
