#include "engine/physics/Joint2D.h"

#include <cmath>

#include <box2d/box2d.h>

#include "engine/core/GameObject.h"
#include "engine/physics/PhysicsUnits.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"

namespace lw {

using namespace physics;

LW_REGISTER_COMPONENT(HingeJoint2D);
LW_REGISTER_COMPONENT(TargetJoint2D);

namespace {
// Torque is force times lever arm, and both carry a length, so the factor is applied twice: 50000
// becomes 50000 * 0.01 * 0.01 = 5.
constexpr float kTorquePerUnitTorque = kMetersPerUnit * kMetersPerUnit;

float worldAngleOf(const Transform& t) {
    return bodyAngleOf(t);
}
}  // namespace

// ---- Joint2D ----------------------------------------------------------------------------------

void Joint2D::fields(Fields<Joint2D>& f) {
    f("enableCollision", &Joint2D::_enableCollision);
}

Joint2D::~Joint2D() {
    if (_world) _world->removeJoint(this);
}

void Joint2D::onEnable() {
    PhysicsWorld::get().addJoint(this);
}

void Joint2D::onDisable() {
    if (_world) _world->removeJoint(this);
}

void Joint2D::setEnableCollision(bool on) {
    _enableCollision = on;
    markDirty();
}

// ---- HingeJoint2D -----------------------------------------------------------------------------

void HingeJoint2D::fields(Fields<HingeJoint2D>& f) {
    f("anchor", &HingeJoint2D::_anchor)("connectedAnchor", &HingeJoint2D::_connectedAnchor)(
        "connectedBody", &HingeJoint2D::_connectedBody)("autoConfigureConnectedAnchor",
                                                        &HingeJoint2D::_autoConfigure)(
        "useLimits", &HingeJoint2D::_useLimits)("lowerAngle", &HingeJoint2D::_lowerAngle)(
        "upperAngle", &HingeJoint2D::_upperAngle)("useMotor", &HingeJoint2D::_useMotor)(
        "motorSpeed", &HingeJoint2D::_motorSpeed)("maxMotorTorque", &HingeJoint2D::_maxMotorTorque);
}

HingeJoint2D::~HingeJoint2D() {
    // Joint2D's destructor cannot reach this class's extras any more.
    if (PhysicsWorld* w = world()) releaseExtras(*w);
}

void HingeJoint2D::setAnchor(Vec2 a) {
    if (!isFinite(a)) {
        PhysicsWorld::warn(gameObject(), "HingeJoint2D", "ignored a non-finite anchor");
        return;
    }
    _anchor = a;
    markDirty();
}

void HingeJoint2D::setConnectedAnchor(Vec2 a) {
    if (!isFinite(a)) {
        PhysicsWorld::warn(gameObject(), "HingeJoint2D", "ignored a non-finite connected anchor");
        return;
    }
    _connectedAnchor = a;
    // Otherwise the next rebuild would overwrite the given anchor with the position of _anchor.
    _autoConfigure = false;
    // Against the parent only the stand-in body moves; a connected body needs a new joint.
    if (_anchorBody && !_connectedBody.get()) {
        _anchorMoved = true;
    } else {
        markDirty();
    }
}

void HingeJoint2D::setConnectedBody(Rigidbody2D* body) {
    _connectedBody = Handle<Rigidbody2D>(body);
    markDirty();
}

void HingeJoint2D::setAutoConfigureConnectedAnchor(bool on) {
    _autoConfigure = on;
    markDirty();
}

// Written straight into the live joint instead of marking it dirty: a rebuild would make the
// current angle the new zero from which the limits are measured.
void HingeJoint2D::setLimits(bool on, float lower, float upper) {
    _useLimits = on;
    _lowerAngle = lower;
    _upperAngle = upper;
    if (auto* j = static_cast<b2RevoluteJoint*>(b2joint())) {
        j->EnableLimit(on);
        j->SetLimits(lower * kRadiansPerDegree, upper * kRadiansPerDegree);
    }
}

void HingeJoint2D::setMotor(bool on, float speed, float maxTorque) {
    _useMotor = on;
    _motorSpeed = speed;
    _maxMotorTorque = maxTorque;
    if (auto* j = static_cast<b2RevoluteJoint*>(b2joint())) {
        j->EnableMotor(on);
        j->SetMotorSpeed(speed * kRadiansPerDegree);
        j->SetMaxMotorTorque(maxTorque * kTorquePerUnitTorque);
    }
}

float HingeJoint2D::jointAngle() const {
    auto* j = static_cast<b2RevoluteJoint*>(b2joint());
    return j ? j->GetJointAngle() * kDegreesPerRadian : 0.0f;
}

// _connectedAnchor is in the local units of the connected body's object, else of the parent, else
// it is already a world point.
Vec2 HingeJoint2D::connectedAnchorWorld() const {
    if (Rigidbody2D* rb = _connectedBody.get())
        return rb->transform().transformPoint(Vec3(_connectedAnchor)).xy();
    GameObject* parent = gameObject()->parent();
    return parent ? parent->transform().transformPoint(Vec3(_connectedAnchor)).xy()
                  : _connectedAnchor;
}

void HingeJoint2D::placeAnchorBody() {
    // The stand-in sits on the connected anchor itself, turned with the parent, so scale needs no
    // care.
    GameObject* parent = gameObject()->parent();
    b2Vec2 p = toMeters(connectedAnchorWorld());
    float angle = parent ? worldAngleOf(parent->transform()) : 0.0f;
    if (!_anchorBody) {
        b2BodyDef def;
        def.position = p;
        def.angle = angle;
        _anchorBody = world()->b2world().CreateBody(&def);
    } else {
        _anchorBody->SetTransform(p, angle);
    }
    // beforeStep compares this version to see whether the parent has moved since; a root object
    // uses 0 and so never looks moved.
    _anchorVersion = parent ? parent->transform().worldVersion() : 0;
    _anchorMoved = false;
}

b2Joint* HingeJoint2D::createJoint(PhysicsWorld& world, b2Body* own) {
    // An empty handle means the parent or the world was asked for, while a set handle whose body
    // is gone means a lost connection; get() returns null for both, so the handle itself is
    // compared. After a null return updateJoint tries again at each step, and the hinge forms once
    // the body is simulated.
    bool wantsBody = !(_connectedBody == Handle<Rigidbody2D>());
    Rigidbody2D* connected = _connectedBody.get();
    // A connected body that is gone or not simulated leaves the hinge loose.
    if (wantsBody && (!connected || !connected->b2body())) return nullptr;
    Vec2 anchorWorld = transform().transformPoint(Vec3(_anchor)).xy();
    if (_autoConfigure) {
        if (connected) {
            _connectedAnchor = connected->transform().inverseTransformPoint(Vec3(anchorWorld)).xy();
        } else if (GameObject* parent = gameObject()->parent()) {
            _connectedAnchor = parent->transform().inverseTransformPoint(Vec3(anchorWorld)).xy();
        } else {
            _connectedAnchor = anchorWorld;
        }
    }
    b2Body* other = nullptr;
    if (connected) {
        releaseExtras(world);
        other = connected->b2body();
    } else {
        placeAnchorBody();
        other = _anchorBody;
    }
    b2RevoluteJointDef def;
    def.bodyA = other;
    def.bodyB = own;
    def.localAnchorA = other->GetLocalPoint(toMeters(connectedAnchorWorld()));
    def.localAnchorB = own->GetLocalPoint(toMeters(anchorWorld));
    // Makes the pose at build time the zero angle: with own at 0.5 and other at 0.2 radians the
    // reference is 0.3 and jointAngle() starts at 0.
    def.referenceAngle = own->GetAngle() - other->GetAngle();
    def.collideConnected = _enableCollision;
    def.enableLimit = _useLimits;
    def.lowerAngle = _lowerAngle * kRadiansPerDegree;
    def.upperAngle = _upperAngle * kRadiansPerDegree;
    def.enableMotor = _useMotor;
    def.motorSpeed = _motorSpeed * kRadiansPerDegree;
    def.maxMotorTorque = _maxMotorTorque * kTorquePerUnitTorque;
    return world.b2world().CreateJoint(&def);
}

void HingeJoint2D::beforeStep(PhysicsWorld& /*world*/) {
    if (!_anchorBody || _connectedBody.get()) return;
    GameObject* parent = gameObject()->parent();
    uint32_t v = parent ? parent->transform().worldVersion() : 0;
    if (v == _anchorVersion && !_anchorMoved) return;
    placeAnchorBody();
    // Moving a static body wakes nothing, so a sleeping own body (body B) would ignore the new pin
    // position.
    if (b2Joint* j = b2joint()) j->GetBodyB()->SetAwake(true);
}

void HingeJoint2D::releaseExtras(PhysicsWorld& world) {
    if (!_anchorBody) return;
    world.b2world().DestroyBody(_anchorBody);
    _anchorBody = nullptr;
}

// ---- TargetJoint2D ----------------------------------------------------------------------------

void TargetJoint2D::fields(Fields<TargetJoint2D>& f) {
    f("anchor", &TargetJoint2D::_anchor)("target", &TargetJoint2D::_target)(
        "autoConfigureTarget", &TargetJoint2D::_autoConfigureTarget)(
        "maxForce", &TargetJoint2D::_maxForce)("frequency", &TargetJoint2D::_frequency)(
        "dampingRatio", &TargetJoint2D::_dampingRatio);
}

void TargetJoint2D::setAnchor(Vec2 a) {
    if (!isFinite(a)) {
        PhysicsWorld::warn(gameObject(), "TargetJoint2D", "ignored a non-finite anchor");
        return;
    }
    _anchor = a;
    markDirty();
}

void TargetJoint2D::setTarget(Vec2 t) {
    if (!isFinite(t)) {
        PhysicsWorld::warn(gameObject(), "TargetJoint2D", "ignored a non-finite target");
        return;
    }
    _target = t;
    _autoConfigureTarget = false;
    // No rebuild is needed: the mouse joint takes a new target while it lives.
    if (auto* j = static_cast<b2MouseJoint*>(b2joint())) j->SetTarget(toMeters(t));
}

void TargetJoint2D::setMaxForce(float f) {
    if (!(std::isfinite(f) && f >= 0)) {
        PhysicsWorld::warn(gameObject(), "TargetJoint2D",
                           "ignored a max force that is negative or not finite");
        return;
    }
    _maxForce = f;
    if (auto* j = static_cast<b2MouseJoint*>(b2joint())) j->SetMaxForce(f * kMetersPerUnit);
}

void TargetJoint2D::setFrequency(float hz) {
    if (!(std::isfinite(hz) && hz > 0)) {
        PhysicsWorld::warn(gameObject(), "TargetJoint2D",
                           "ignored a frequency that is not positive");
        return;
    }
    _frequency = hz;
    applySpring();
}

void TargetJoint2D::setDampingRatio(float r) {
    if (!(std::isfinite(r) && r >= 0)) {
        PhysicsWorld::warn(gameObject(), "TargetJoint2D",
                           "ignored a damping ratio that is negative or not finite");
        return;
    }
    _dampingRatio = r;
    applySpring();
}

void TargetJoint2D::applySpring() {
    auto* j = static_cast<b2MouseJoint*>(b2joint());
    if (!j) return;
    float stiffness = 0, damping = 0;
    // Stiffness grows with mass for a given frequency, so twice the mass needs twice the
    // stiffness. Body A is the static ground with no mass, which leaves the mass of the own body
    // to count.
    b2LinearStiffness(stiffness, damping, _frequency, _dampingRatio, j->GetBodyA(), j->GetBodyB());
    j->SetStiffness(stiffness);
    j->SetDamping(damping);
}

void TargetJoint2D::beforeStep(PhysicsWorld& /*world*/) {
    // The masses are current here, because syncBeforeStep applies them before it updates the
    // joints.
    applySpring();
}

b2Joint* TargetJoint2D::createJoint(PhysicsWorld& world, b2Body* own) {
    b2Vec2 anchorWorld = toMeters(transform().transformPoint(Vec3(_anchor)).xy());
    if (_autoConfigureTarget) _target = toUnits(anchorWorld);
    b2MouseJointDef def;
    def.bodyA = world._ground;
    def.bodyB = own;
    // Box2D derives the grabbed point on the body from the initial target, so the joint must be
    // created with the anchor as target. The real target is set right after; passing it here would
    // grab the wrong point.
    def.target = anchorWorld;
    def.maxForce = _maxForce * kMetersPerUnit;
    def.collideConnected = _enableCollision;
    b2LinearStiffness(def.stiffness, def.damping, _frequency, _dampingRatio, def.bodyA, def.bodyB);
    auto* j = static_cast<b2MouseJoint*>(world.b2world().CreateJoint(&def));
    j->SetTarget(toMeters(_target));
    return j;
}

}  // namespace lw
