#pragma once
// Tweens: timed changes of positions, scales, rotations, alphas and any value, and sequences.
//
//   using namespace lw;
//   tween::moveLocal(car, {300, 0, 0}, 0.5f)->setEase(Ease::OutBack)->setId(1001);
//   tween::scale(card, 1.2f, 0.2f)->setLoops(-1, LoopType::Yoyo)->setId("pulse");
//   tween::sequence()
//       ->append(tween::fade(blind, 1, 0.5f))         // SpriteRenderer, Image, Text, CanvasGroup
//       ->appendCallback([this] { nextStep(); })
//       ->appendInterval(1)
//       ->append(tween::jumpLocal(car, {0, 0, 0}, 80, 2, 0.6f))
//       ->join(tween::rotateLocal(car, {0, 0, 720}, 0.6f, RotateMode::Beyond360))
//       ->setId(kStepTween)
//       ->onComplete([this] { endStep(); });
//   TweenManager::current().kill(kStepTween);   // never runs onComplete
//   TweenManager::current().killTarget(car);    // the tweens made with `car` as target
//   tween::delayedCall(1.5f, [this] { showHint(); });
//
// - Durations are in seconds. Every tween plays at once, with the Linear ease, one loop, no
//   delay. Start values are read on its first update after its delay, not when it is made.
// - The target of a move, jump, scale or rotation is its object; of a fade, its component;
//   a getter-and-setter tween has none unless set. Targets match exactly.
// - Options: setEase (overshoot for Back; amplitude and period for Elastic), setLoops (n or -1;
//   Restart, Incremental, Yoyo), setDelay, setSpeedBased (the duration is a speed in units per
//   second), setTimeScale (changeable while running), setId (int, enumeration or string),
//   setTarget (object or component), setAutoKill, onStart, onComplete, onStepComplete, onKill.
// - Sequence: append, join, insert, prepend, appendInterval, prependInterval, appendCallback,
//   insertCallback; sequences nest. Build it in the frame it is made.
// - Control through TweenManager::current(): kill, complete, pause, play, restart, isRunning,
//   tweensWithId, by id, by target (…Target) or for all (…All). Safe inside callbacks.
// - A tween whose object or target is destroyed is dropped without touching it or calling back.
// - The manager runs on the engine's scaled time: time scale 0 freezes every tween. A tween
//   of duration 0 completes on its first update.
// - A tween pointer is valid during the current call; keep `tween->ref()` to reach it later.
#include <functional>
#include <type_traits>

#include "engine/tween/Ease.h"
#include "engine/tween/PropertyTweens.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenManager.h"

namespace lw::tween {

/// Moves `o`'s local position (all three axes) to `to`.
Tween* moveLocal(GameObject* o, Vec3 to, float duration);
/// Moves `o`'s local x only.
Tween* moveLocalX(GameObject* o, float x, float duration);
/// Moves `o`'s local y only.
Tween* moveLocalY(GameObject* o, float y, float duration);
/// Moves `o`'s world position (all three axes) to `to`.
Tween* move(GameObject* o, Vec3 to, float duration);
Tween* moveX(GameObject* o, float x, float duration);
Tween* moveY(GameObject* o, float y, float duration);

/// Moves `o` locally to `to` in `jumps` hops of `height`; a jump to its own position bobs in place.
Tween* jumpLocal(GameObject* o, Vec3 to, float height, int jumps, float duration);
/// The same in world space.
Tween* jump(GameObject* o, Vec3 to, float height, int jumps, float duration);

/// Scales `o` to `s` on all three axes.
Tween* scale(GameObject* o, float s, float duration);
/// Scales `o` to `s` per axis.
Tween* scale(GameObject* o, Vec3 s, float duration);
Tween* scaleX(GameObject* o, float x, float duration);
Tween* scaleY(GameObject* o, float y, float duration);

/// Turns `o`'s local Euler angles to `degrees`, the short way or exactly (Beyond360).
Tween* rotateLocal(GameObject* o, Vec3 degrees, float duration, RotateMode mode = RotateMode::Fast);
/// Turns `o`'s world Euler angles to `degrees`.
Tween* rotate(GameObject* o, Vec3 degrees, float duration, RotateMode mode = RotateMode::Fast);

/// Fades the alpha of `c` (anything with alpha() and setAlpha()); duration 0 fades at once.
template <HasAlpha T>
Tween* fade(T* c, float to, float duration) {
    auto* t = TweenManager::current().create<FadeTween<T>>();
    t->setup(c, to, duration);
    return t;
}

/// Tweens any float, Vec2, Vec3 or Color through a getter and a setter.
template <Tweenable V>
Tween* to(std::type_identity_t<std::function<V()>> get,
          std::type_identity_t<std::function<void(V)>> set, V end, float duration) {
    auto* t = TweenManager::current().create<ValueTween<V>>();
    t->setup(std::move(get), std::move(set), end, duration);
    return t;
}

/// An empty sequence, playing.
Sequence* sequence();
/// Calls `fn` after `seconds` of scaled time (a sequence of an interval and a callback).
Sequence* delayedCall(float seconds, Tween::Callback fn);

}  // namespace lw::tween
