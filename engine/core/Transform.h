#pragma once
// Position, rotation (Euler degrees, kept as given) and scale of a scene object, local to its
// parent.
#include <cstdint>

#include "engine/core/Math.h"

namespace lw {

class GameObject;

class Transform {
public:
    explicit Transform(GameObject* owner) : _owner(owner) {}

    GameObject* gameObject() const { return _owner; }
    Transform* parent() const;

    Vec3 localPosition() const { return _position; }
    void setLocalPosition(Vec3 p);
    /// Local rotation as Euler degrees, exactly as last set (a z of 720 stays 720).
    Vec3 localEulerAngles() const { return _euler; }
    void setLocalEulerAngles(Vec3 degrees);
    Quat localRotation() const { return _rotation; }
    void setLocalRotation(const Quat& q);
    Vec3 localScale() const { return _scale; }
    void setLocalScale(Vec3 s);

    Vec3 position() const;
    void setPosition(Vec3 world);
    /// World rotation as Euler degrees in [0, 360).
    Vec3 eulerAngles() const;
    void setEulerAngles(Vec3 worldDegrees);
    Quat rotation() const;
    void setRotation(const Quat& world);
    /// The product of the local scales up the chain (rotation is not taken into account).
    Vec3 lossyScale() const;

    const Mat4& localToWorld() const;
    Mat4 worldToLocal() const { return localToWorld().inverse(); }
    Vec3 transformPoint(Vec3 local) const { return localToWorld().transformPoint(local); }
    Vec3 inverseTransformPoint(Vec3 world) const { return worldToLocal().transformPoint(world); }
    Vec3 transformVector(Vec3 local) const { return localToWorld().transformVector(local); }

    /// Changes whenever this transform or one of its parents changes.
    uint32_t worldVersion() const { return _worldVersion; }
    /// Marks the cached world matrix of this transform and its children stale.
    void invalidate();

private:
    GameObject* _owner;
    Vec3 _position{0, 0, 0};
    Vec3 _euler{0, 0, 0};
    Quat _rotation{};
    Vec3 _scale{1, 1, 1};
    mutable Mat4 _world{};
    mutable bool _dirty = true;
    uint32_t _worldVersion = 0;
};

}  // namespace lw
