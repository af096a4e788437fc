/*
 * Implements the tweens that change an object's transform. setup() binds the object and stores the
 * goal, begin() captures the start values, and apply() blends between the two, so begin() has to
 * come before apply(). distanceToEnd() reads the object's current values and does not depend on
 * begin(), except that all of them need setup() first. Once the object is gone or being destroyed,
 * begin() and apply() return false and the distance is 0.
 */
#include "engine/tween/PropertyTweens.h"

#include <algorithm>
#include <cmath>

namespace lw {

namespace {

constexpr bool has(Axes set, Axes a) {
    return (static_cast<uint8_t>(set) & static_cast<uint8_t>(a)) != 0;
}

// `base` with the axes in `axes` taken from `v`.
Vec3 masked(Vec3 base, Vec3 v, Axes axes) {
    if (has(axes, Axes::X)) base.x = v.x;
    if (has(axes, Axes::Y)) base.y = v.y;
    if (has(axes, Axes::Z)) base.z = v.z;
    return base;
}

float maskedDistance(Vec3 a, Vec3 b, Axes axes) {
    // Axes outside the set are equal on both sides and add nothing: from (0, 0, 0) to (3, 4, 0)
    // the distance is 5 for XY but 3 for X.
    return Vec3::distance(masked(a, b, axes), a);
}

// The signed short way from `from` to `to`, in (-180, 180].
float shortDelta(float from, float to) {
    constexpr float kTurn = 360;
    // fmod keeps the sign of the difference, so one correction by a full turn is enough. From 350
    // to 10 the difference is -340, which becomes 20; from 10 to 350 it becomes -20. A difference
    // of -180 turns into 180.
    float d = std::fmod(to - from, kTurn);
    if (d > kTurn / 2) d -= kTurn;
    if (d <= -kTurn / 2) d += kTurn;
    return d;
}

// The height of a jump arc at progress `t` in [0, 1] of `jumps` equal parabolas of peak 1.
float jumpArc(float t, int jumps) {
    constexpr float kParabolaPeak = 4;  // 4 u (1 - u) peaks at 1 for u = 0.5
    t = std::clamp(t, 0.0f, 1.0f);
    // The whole part of k counts finished hops and u is the progress within the current one. With
    // 2 jumps, t = 0.25 gives u = 0.5 and height 1, and t = 0.5 gives u = 0, back on the line.
    float k = t * static_cast<float>(jumps);
    float u = k - std::floor(k);
    if (t >= 1) u = 0;
    return kParabolaPeak * u * (1 - u);
}

}  // namespace

// Move.

void MoveTween::setup(GameObject* o, Vec3 to, Axes axes, Space space, float duration) {
    bind(o);
    _to = to;
    _axes = axes;
    _space = space;
    _duration = duration;
}

Vec3 MoveTween::read(const GameObject& o) const {
    return _space == Space::World ? o.transform().position() : o.transform().localPosition();
}

bool MoveTween::begin() {
    GameObject* o = subject();
    if (!o) return false;
    _from = read(*o);
    return true;
}

float MoveTween::distanceToEnd() const {
    GameObject* o = subject();
    return o ? maskedDistance(read(*o), _to, _axes) : 0.0f;
}

bool MoveTween::apply(float p, float) {
    GameObject* o = subject();
    if (!o) return false;
    Vec3 v = Vec3::lerp(_from, _to, p);
    Transform& tr = o->transform();
    if (_space == Space::World) {
        // The other axes are read again at each call, so whatever else moves them in the meantime
        // is kept.
        tr.setPosition(_axes == Axes::XYZ ? v : masked(tr.position(), v, _axes));
    } else {
        tr.setLocalPosition(_axes == Axes::XYZ ? v : masked(tr.localPosition(), v, _axes));
    }
    return true;
}

// Jump.

void JumpTween::setup(GameObject* o, Vec3 to, float height, int jumps, Space space,
                      float duration) {
    bind(o);
    _to = to;
    _height = height;
    // Zero jumps would make the arc flat, so at least one hop is made.
    _jumps = std::max(jumps, 1);
    _space = space;
    _duration = duration;
}

bool JumpTween::begin() {
    GameObject* o = subject();
    if (!o) return false;
    _from = _space == Space::World ? o->transform().position() : o->transform().localPosition();
    return true;
}

float JumpTween::distanceToEnd() const {
    GameObject* o = subject();
    if (!o) return 0;
    Vec3 from = _space == Space::World ? o->transform().position() : o->transform().localPosition();
    return Vec3::distance(from, _to);
}

bool JumpTween::apply(float p, float eased) {
    GameObject* o = subject();
    if (!o) return false;
    Vec3 v = Vec3::lerp(_from, _to, p);
    // The path follows p but the arc follows eased, which jumpArc() clamps; an overshooting ease
    // therefore cannot push the arc past its ends. The height is added to y whatever the direction
    // of travel.
    v.y += _height * jumpArc(eased, _jumps);
    if (_space == Space::World) {
        o->transform().setPosition(v);
    } else {
        o->transform().setLocalPosition(v);
    }
    return true;
}

// Scale.

void ScaleTween::setup(GameObject* o, Vec3 to, Axes axes, float duration) {
    bind(o);
    _to = to;
    _axes = axes;
    _duration = duration;
}

bool ScaleTween::begin() {
    GameObject* o = subject();
    if (!o) return false;
    _from = o->transform().localScale();
    return true;
}

float ScaleTween::distanceToEnd() const {
    GameObject* o = subject();
    return o ? maskedDistance(o->transform().localScale(), _to, _axes) : 0.0f;
}

bool ScaleTween::apply(float p, float) {
    GameObject* o = subject();
    if (!o) return false;
    Vec3 v = Vec3::lerp(_from, _to, p);
    Transform& tr = o->transform();
    // A partial set of axes writes back the current scale on the rest.
    tr.setLocalScale(_axes == Axes::XYZ ? v : masked(tr.localScale(), v, _axes));
    return true;
}

// Rotate.

void RotateTween::setup(GameObject* o, Vec3 toDegrees, RotateMode mode, Space space,
                        float duration) {
    bind(o);
    _requested = toDegrees;
    _mode = mode;
    _space = space;
    _duration = duration;
}

Vec3 RotateTween::read(const GameObject& o) const {
    return _space == Space::World ? o.transform().eulerAngles() : o.transform().localEulerAngles();
}

bool RotateTween::begin() {
    GameObject* o = subject();
    if (!o) return false;
    _from = read(*o);
    // The request is kept apart from _to because Fast derives a new end from the start angles each
    // time the tween begins.
    _to = _requested;
    if (_mode == RotateMode::Fast) {
        // The end may lie outside a single turn: from 350 to a requested 10 it becomes 370, so a
        // plain blend goes forward through 360.
        _to = {_from.x + shortDelta(_from.x, _requested.x),
               _from.y + shortDelta(_from.y, _requested.y),
               _from.z + shortDelta(_from.z, _requested.z)};
    }
    return true;
}

float RotateTween::distanceToEnd() const {
    GameObject* o = subject();
    if (!o) return 0;
    Vec3 from = read(*o);
    // Full turns count here: from 0 to 1080 the distance is 1080, while the short way would
    // measure 0.
    if (_mode == RotateMode::Beyond360) return Vec3::distance(from, _requested);
    return Vec3(shortDelta(from.x, _requested.x), shortDelta(from.y, _requested.y),
                shortDelta(from.z, _requested.z))
        .length();
}

bool RotateTween::apply(float p, float) {
    GameObject* o = subject();
    if (!o) return false;
    // The short way may pass 360: at its end it shows the angles asked for, not 370.
    constexpr float kEndSlack = 1e-6f;
    // Beyond360 needs no such swap, since its _to already is the requested value.
    Vec3 v = (_mode == RotateMode::Fast && std::abs(p - 1) < kEndSlack) ? _requested
                                                                        : Vec3::lerp(_from, _to, p);
    if (_space == Space::World) {
        o->transform().setEulerAngles(v);
    } else {
        o->transform().setLocalEulerAngles(v);
    }
    return true;
}

}  // namespace lw
