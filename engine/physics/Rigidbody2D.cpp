/*
 * Keeps a body's settings in the component and mirrors them into a Box2D body while one exists.
 * Enabling and disabling hand the component to PhysicsWorld and take it back; a setting is stored
 * first, then passed on if _body is set. Velocities set earlier wait in the pending fields, while
 * forces without a body are dropped. Mass, inertia and fixed rotation meet in applyMass, because
 * Box2D resets its mass data as a whole. Callers use design units and degrees, Box2D metres and
 * radians.
 */
#include "engine/physics/Rigidbody2D.h"

#include <cmath>
#include <string>

#include <box2d/box2d.h>

#include "engine/core/GameObject.h"
#include "engine/physics/PhysicsUnits.h"
#include "engine/physics/PhysicsWorld.h"

namespace lw {

using namespace physics;

LW_REGISTER_COMPONENT(Rigidbody2D);

namespace {
// Torque holds a length squared, so its factor is squared; a force or a velocity holds one length
// and toMeters is enough.
constexpr float kTorquePerUnitTorque = kMetersPerUnit * kMetersPerUnit;
// Inertia is mass x length^2, so it converts as torque does.
constexpr float kInertiaPerUnitInertia = kTorquePerUnitTorque;
}  // namespace

void Rigidbody2D::fields(Fields<Rigidbody2D>& f) {
    // Member pointers go round the setters, so their checks do not run on a value that arrives
    // this way; applyMass tests mass and inertia again.
    f("bodyType", &Rigidbody2D::_bodyType)("mass", &Rigidbody2D::_mass)(
        "linearDrag", &Rigidbody2D::_linearDrag)("angularDrag", &Rigidbody2D::_angularDrag)(
        "gravityScale", &Rigidbody2D::_gravityScale)("fixedRotation", &Rigidbody2D::_fixedRotation)(
        "inertia", &Rigidbody2D::_inertia);
}

Rigidbody2D::~Rigidbody2D() {
    if (_world) _world->removeBody(this);
}

void Rigidbody2D::onEnable() {
    PhysicsWorld::get().addBody(this);
}

void Rigidbody2D::onDisable() {
    if (_world) _world->removeBody(this);
}

bool Rigidbody2D::rejectNonFinite(bool finite, const char* what) const {
    if (finite) return false;
    PhysicsWorld::warn(gameObject(), "Rigidbody2D", std::string("ignored a non-finite ") + what);
    return true;
}

void Rigidbody2D::setBodyType(RigidbodyType2D t) {
    _bodyType = t;
    if (!_body) return;
    _world->_nonDynamicChanged = true;
    _body->SetType(t == RigidbodyType2D::Dynamic     ? b2_dynamicBody
                   : t == RigidbodyType2D::Kinematic ? b2_kinematicBody
                                                     : b2_staticBody);
    // SetType makes Box2D work the mass out again from the fixtures, which undoes applyMass; the
    // flag marks it as due.
    _massDirty = true;
}

void Rigidbody2D::setMass(float m) {
    if (!(std::isfinite(m) && m > 0)) {
        PhysicsWorld::warn(gameObject(), "Rigidbody2D",
                           "ignored a mass that is not positive: " + std::to_string(m));
        return;
    }
    _mass = m;
    _massDirty = true;
    if (_body) applyMass();
}

void Rigidbody2D::setLinearDrag(float d) {
    if (rejectNonFinite(std::isfinite(d), "linear drag")) return;
    _linearDrag = d;
    if (_body) _body->SetLinearDamping(d);
}

void Rigidbody2D::setAngularDrag(float d) {
    if (rejectNonFinite(std::isfinite(d), "angular drag")) return;
    _angularDrag = d;
    if (_body) _body->SetAngularDamping(d);
}

void Rigidbody2D::setGravityScale(float s) {
    if (rejectNonFinite(std::isfinite(s), "gravity scale")) return;
    _gravityScale = s;
    if (_body) {
        _body->SetGravityScale(s);
        // A sleeping body is not stepped, so the new gravity would have no effect until something
        // else woke it.
        _body->SetAwake(true);
    }
}

void Rigidbody2D::setFixedRotation(bool on) {
    _fixedRotation = on;
    if (_body) {
        _body->SetFixedRotation(on);
        _massDirty = true;
        // SetFixedRotation also resets Box2D's mass data from the fixtures, so the chosen mass has
        // to go in again.
        applyMass();
    }
}

void Rigidbody2D::setInertia(float i) {
    if (!(std::isfinite(i) && i >= 0)) {
        PhysicsWorld::warn(gameObject(), "Rigidbody2D",
                           "ignored an inertia that is negative: " + std::to_string(i));
        return;
    }
    _inertia = i;
    _massDirty = true;
    if (_body) applyMass();
}

Vec2 Rigidbody2D::velocity() const {
    return _body ? toUnits(_body->GetLinearVelocity()) : _pendingVelocity;
}

void Rigidbody2D::setVelocity(Vec2 v) {
    if (rejectNonFinite(isFinite(v), "velocity")) return;
    if (_body) {
        _body->SetLinearVelocity(toMeters(v));
        if (v.x != 0 || v.y != 0) _body->SetAwake(true);
    } else {
        _pendingVelocity = v;
    }
}

float Rigidbody2D::angularVelocity() const {
    return _body ? _body->GetAngularVelocity() * kDegreesPerRadian : _pendingAngularVelocity;
}

void Rigidbody2D::setAngularVelocity(float w) {
    if (rejectNonFinite(std::isfinite(w), "angular velocity")) return;
    if (_body) {
        _body->SetAngularVelocity(w * kRadiansPerDegree);
        if (w != 0) _body->SetAwake(true);
    } else {
        _pendingAngularVelocity = w;
    }
}

void Rigidbody2D::addForce(Vec2 force, ForceMode2D mode) {
    if (rejectNonFinite(isFinite(force), mode == ForceMode2D::Impulse ? "impulse" : "force"))
        return;
    // Without a body the push is lost, not kept as a velocity is. With one, an impulse changes the
    // velocity at once: (10, 0) on a mass of 2 adds (5, 0) units per second. A force acts over the
    // next step.
    if (!_body) return;
    if (mode == ForceMode2D::Impulse) {
        _body->ApplyLinearImpulseToCenter(toMeters(force), true);
    } else {
        _body->ApplyForceToCenter(toMeters(force), true);
    }
}

void Rigidbody2D::addForceAtPosition(Vec2 force, Vec2 worldPoint, ForceMode2D mode) {
    if (rejectNonFinite(isFinite(force) && isFinite(worldPoint),
                        mode == ForceMode2D::Impulse ? "impulse" : "force")) {
        return;
    }
    if (!_body) return;
    if (mode == ForceMode2D::Impulse) {
        _body->ApplyLinearImpulse(toMeters(force), toMeters(worldPoint), true);
    } else {
        _body->ApplyForce(toMeters(force), toMeters(worldPoint), true);
    }
}

void Rigidbody2D::addTorque(float torque, ForceMode2D mode) {
    if (rejectNonFinite(std::isfinite(torque),
                        mode == ForceMode2D::Impulse ? "angular impulse" : "torque"))
        return;
    if (!_body) return;
    if (mode == ForceMode2D::Impulse) {
        _body->ApplyAngularImpulse(torque * kTorquePerUnitTorque, true);
    } else {
        _body->ApplyTorque(torque * kTorquePerUnitTorque, true);
    }
}

Vec2 Rigidbody2D::position() const {
    if (_body) return toUnits(_body->GetPosition());
    return gameObject() ? gameObject()->transform().position().xy() : Vec2{};
}

float Rigidbody2D::rotation() const {
    if (_body) return _body->GetAngle() * kDegreesPerRadian;
    return gameObject() ? bodyAngleOf(gameObject()->transform()) * kDegreesPerRadian : 0.0f;
}

bool Rigidbody2D::isAwake() const {
    return _body && _body->IsAwake();
}

void Rigidbody2D::wakeUp() {
    if (_body) _body->SetAwake(true);
}

void Rigidbody2D::applyMass() {
    // Cleared even when the body is not dynamic and nothing is applied; setBodyType sets it again
    // on a change of type.
    _massDirty = false;
    if (!_body || _body->GetType() != b2_dynamicBody) return;
    float mass = _mass;
    if (!(std::isfinite(mass) && mass > 0)) {
        if (!_warnedMass) {
            PhysicsWorld::warn(gameObject(), "Rigidbody2D",
                               "mass must be positive; using " + std::to_string(kDefaultMass));
            _warnedMass = true;
        }
        mass = kDefaultMass;
    }
    // Starts from the shapes' own figures, so repeated calls do not scale an already scaled
    // result.
    _body->ResetMassData();
    b2MassData md;
    _body->GetMassData(&md);
    if (_body->GetFixtureList() && md.mass > 0) {
        // Keep the shapes' distribution of mass, scaled to the mass asked for.
        md.I *= mass / md.mass;
        // Comes after the inertia, whose ratio needs the old mass. Shapes of mass 4 and inertia 8,
        // with a mass of 2 asked for, end at mass 2 and inertia 4.
        md.mass = mass;
    } else {
        md.mass = mass;
        md.center.SetZero();
        md.I = 0;
    }
    // The setting is about the centre of mass, so mass times squared distance is added to move it
    // to the origin: a mass of 2 centred 3 m away adds 18.
    if (std::isfinite(_inertia) && _inertia > 0) {
        // Box2D takes the inertia about the body's origin.
        md.I = _inertia * kInertiaPerUnitInertia + md.mass * b2Dot(md.center, md.center);
    }
    // Box2D leaves the inertia out while rotation is fixed, so an inertia given here does not let
    // such a body turn.
    _body->SetMassData(&md);
}

}  // namespace lw
