#pragma once
// A force and torque applied to the Rigidbody2D of its object on every physics step.
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/resources/ComponentRegistry.h"

namespace lw {

class PhysicsWorld;

class ConstantForce2D : public Component {
    LW_COMPONENT(ConstantForce2D, Component)
public:
    ~ConstantForce2D() override;
    static void fields(Fields<ConstantForce2D>& f);

    Vec2 force() const { return _force; }
    /// World-space force (mass times design units per second squared); rejects non-finite values.
    void setForce(Vec2 f);
    Vec2 relativeForce() const { return _relativeForce; }
    /// A force in the body's own rotated frame.
    void setRelativeForce(Vec2 f);
    float torque() const { return _torque; }
    void setTorque(float t);

    void onEnable() override;
    void onDisable() override;

private:
    friend class PhysicsWorld;

    Vec2 _force;
    Vec2 _relativeForce;
    float _torque = 0;

    PhysicsWorld* _world = nullptr;
    int32_t _worldIndex = -1;
};

}  // namespace lw
