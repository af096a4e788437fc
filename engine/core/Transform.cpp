/*
 * Keeps a local position, rotation and scale, and derives world values through the owner's parent
 * chain. Every local setter ends in invalidate(), which marks the cached matrices of the whole
 * subtree stale; localToWorld() rebuilds them on demand. World setters convert into the parent's
 * space and go through the local ones.
 */
#include "engine/core/Transform.h"

#include "engine/core/GameObject.h"

namespace lw {

Transform* Transform::parent() const {
    GameObject* p = _owner->parent();
    return p ? &p->transform() : nullptr;
}

void Transform::invalidate() {
    // Children are visited even if this matrix is already stale, because their version numbers
    // must change too.
    ++_worldVersion;
    _dirty = true;
    size_t n = _owner->childCount();
    for (size_t i = 0; i < n; ++i)
        _owner->child(i)->transform().invalidate();
}

void Transform::setLocalPosition(Vec3 p) {
    _position = p;
    invalidate();
}

void Transform::setLocalEulerAngles(Vec3 d) {
    _euler = d;
    _rotation = Quat::fromEuler(d);
    invalidate();
}

void Transform::setLocalRotation(const Quat& q) {
    _rotation = q;
    // The angles are derived here, so they may differ from the degrees last given to
    // setLocalEulerAngles().
    _euler = q.toEuler();
    invalidate();
}

void Transform::setLocalScale(Vec3 s) {
    _scale = s;
    invalidate();
}

const Mat4& Transform::localToWorld() const {
    if (_dirty) {
        Mat4 local = Mat4::trs(_position, _rotation, _scale);
        Transform* p = parent();
        // The parent refreshes its own cache first, so one call repairs every stale ancestor.
        _world = p ? p->localToWorld() * local : local;
        _dirty = false;
    }
    return _world;
}

Vec3 Transform::position() const {
    return localToWorld().translation();
}

void Transform::setPosition(Vec3 world) {
    Transform* p = parent();
    setLocalPosition(p ? p->inverseTransformPoint(world) : world);
}

Quat Transform::rotation() const {
    Transform* p = parent();
    return p ? p->rotation() * _rotation : _rotation;
}

Vec3 Transform::eulerAngles() const {
    return rotation().toEuler();
}

void Transform::setRotation(const Quat& world) {
    Transform* p = parent();
    // World rotation is parent times local, so the parent's inverse goes on the left.
    setLocalRotation(p ? p->rotation().inverse() * world : world);
}

void Transform::setEulerAngles(Vec3 d) {
    Transform* p = parent();
    // Without a parent, world and local angles agree and the given degrees survive, such as 720;
    // the path through a quaternion would lose them.
    if (!p) {
        setLocalEulerAngles(d);
        return;
    }
    setRotation(Quat::fromEuler(d));
}

Vec3 Transform::lossyScale() const {
    Transform* p = parent();
    // Multiplied per axis: a parent scale of (2, 2, 1) and a local one of (3, 1, 1) give (6, 2,
    // 1).
    return p ? Vec3::scale(p->lossyScale(), _scale) : _scale;
}

}  // namespace lw
