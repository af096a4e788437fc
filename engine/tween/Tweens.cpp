/*
 * Hands out pooled tweens that already play: a call takes one of the right type from the running
 * engine's TweenManager, gives it object, end value and duration through setup(), and returns it
 * for option calls to be chained on. The helpers in the unnamed namespace do this work, while the
 * public functions choose the axes, the space and the name used in the log. Sequences come from
 * the same manager but start empty and are filled by the caller.
 */
#include "engine/tween/Tweens.h"

#include "engine/core/Log.h"

namespace lw::tween {

namespace {

// A null object is a caller's mistake: said once, and the tween drops itself on its first update.
GameObject* checked(GameObject* o, const char* what) {
    // The null is passed on after the message, so the maker still returns a real tween and a
    // chained setEase() or setId() has something to act on.
    if (!o) Log::error(std::string("tween: ") + what + " of no object");
    return o;
}

Tween* makeMove(GameObject* o, Vec3 to, Axes axes, Space space, float duration, const char* what) {
    auto* t = TweenManager::current().create<MoveTween>();
    t->setup(checked(o, what), to, axes, space, duration);
    return t;
}

Tween* makeScale(GameObject* o, Vec3 to, Axes axes, float duration, const char* what) {
    auto* t = TweenManager::current().create<ScaleTween>();
    t->setup(checked(o, what), to, axes, duration);
    return t;
}

Tween* makeJump(GameObject* o, Vec3 to, float height, int jumps, Space space, float duration,
                const char* what) {
    auto* t = TweenManager::current().create<JumpTween>();
    t->setup(checked(o, what), to, height, jumps, space, duration);
    return t;
}

Tween* makeRotate(GameObject* o, Vec3 degrees, RotateMode mode, Space space, float duration,
                  const char* what) {
    auto* t = TweenManager::current().create<RotateTween>();
    t->setup(checked(o, what), degrees, mode, space, duration);
    return t;
}

}  // namespace

Tween* moveLocal(GameObject* o, Vec3 to, float duration) {
    return makeMove(o, to, Axes::XYZ, Space::Local, duration, "moveLocal");
}
// Axes::X makes the two zeros fillers, not destinations: moveLocalX(o, 300, 1) passes {300, 0, 0},
// and a y of 50 stays 50.
Tween* moveLocalX(GameObject* o, float x, float duration) {
    return makeMove(o, {x, 0, 0}, Axes::X, Space::Local, duration, "moveLocalX");
}
Tween* moveLocalY(GameObject* o, float y, float duration) {
    return makeMove(o, {0, y, 0}, Axes::Y, Space::Local, duration, "moveLocalY");
}
Tween* move(GameObject* o, Vec3 to, float duration) {
    return makeMove(o, to, Axes::XYZ, Space::World, duration, "move");
}
Tween* moveX(GameObject* o, float x, float duration) {
    return makeMove(o, {x, 0, 0}, Axes::X, Space::World, duration, "moveX");
}
Tween* moveY(GameObject* o, float y, float duration) {
    return makeMove(o, {0, y, 0}, Axes::Y, Space::World, duration, "moveY");
}

Tween* jumpLocal(GameObject* o, Vec3 to, float height, int jumps, float duration) {
    return makeJump(o, to, height, jumps, Space::Local, duration, "jumpLocal");
}
Tween* jump(GameObject* o, Vec3 to, float height, int jumps, float duration) {
    return makeJump(o, to, height, jumps, Space::World, duration, "jump");
}

Tween* scale(GameObject* o, float s, float duration) {
    return makeScale(o, {s, s, s}, Axes::XYZ, duration, "scale");
}
Tween* scale(GameObject* o, Vec3 s, float duration) {
    return makeScale(o, s, Axes::XYZ, duration, "scale");
}
// The mask matters even more here: with Axes::XYZ the filler zeros would shrink y and z to
// nothing.
Tween* scaleX(GameObject* o, float x, float duration) {
    return makeScale(o, {x, 0, 0}, Axes::X, duration, "scaleX");
}
Tween* scaleY(GameObject* o, float y, float duration) {
    return makeScale(o, {0, y, 0}, Axes::Y, duration, "scaleY");
}

Tween* rotateLocal(GameObject* o, Vec3 degrees, float duration, RotateMode mode) {
    return makeRotate(o, degrees, mode, Space::Local, duration, "rotateLocal");
}
Tween* rotate(GameObject* o, Vec3 degrees, float duration, RotateMode mode) {
    return makeRotate(o, degrees, mode, Space::World, duration, "rotate");
}

Sequence* sequence() {
    return TweenManager::current().createSequence();
}

// The interval has to go in first, since each append starts where the sequence ends so far: with
// 1.5 seconds the callback lands at 1.5, in the other order it would land at 0. Killing the
// returned sequence before then cancels the call.
Sequence* delayedCall(float seconds, Tween::Callback fn) {
    return sequence()->appendInterval(seconds)->appendCallback(std::move(fn));
}

}  // namespace lw::tween
