/*
 * Holds a world force, a body-frame force and a torque, registered with the PhysicsWorld while the
 * component is enabled. The setters only store values; PhysicsWorld::syncBeforeStep reads them
 * before each step, so a change acts from the next step on.
 */
#include "engine/physics/ConstantForce2D.h"

#include <cmath>

#include "engine/physics/PhysicsUnits.h"
#include "engine/physics/PhysicsWorld.h"

namespace lw {

LW_REGISTER_COMPONENT(ConstantForce2D);

void ConstantForce2D::fields(Fields<ConstantForce2D>& f) {
    f("force", &ConstantForce2D::_force)("relativeForce", &ConstantForce2D::_relativeForce)(
        "torque", &ConstantForce2D::_torque);
}

ConstantForce2D::~ConstantForce2D() {
    // _world is null once onDisable has unregistered this or the world was destroyed first, so
    // either order of teardown works.
    if (_world) _world->removeForce(this);
}

void ConstantForce2D::onEnable() {
    PhysicsWorld::get().addForce(this);
}

void ConstantForce2D::onDisable() {
    if (_world) _world->removeForce(this);
}

void ConstantForce2D::setForce(Vec2 f) {
    if (!physics::isFinite(f)) {
        PhysicsWorld::warn(gameObject(), "ConstantForce2D", "ignored a non-finite force");
        return;
    }
    _force = f;
}

void ConstantForce2D::setRelativeForce(Vec2 f) {
    if (!physics::isFinite(f)) {
        PhysicsWorld::warn(gameObject(), "ConstantForce2D", "ignored a non-finite relative force");
        return;
    }
    _relativeForce = f;
}

void ConstantForce2D::setTorque(float t) {
    if (!std::isfinite(t)) {
        PhysicsWorld::warn(gameObject(), "ConstantForce2D", "ignored a non-finite torque");
        return;
    }
    _torque = t;
}

}  // namespace lw
