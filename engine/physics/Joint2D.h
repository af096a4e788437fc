#pragma once
// Joints between a Rigidbody2D on this object and another body or the world.
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/resources/ComponentRegistry.h"

class b2Body;
class b2Joint;

namespace lw {

class PhysicsWorld;
class Rigidbody2D;

/// The common part of joints: the body on this object, the Box2D joint and its rebuilds.
class Joint2D : public Component {
    LW_COMPONENT(Joint2D, Component)
public:
    ~Joint2D() override;
    static void fields(Fields<Joint2D>& f);

    bool enableCollision() const { return _enableCollision; }
    void setEnableCollision(bool on);
    /// True while the joint acts in the simulation.
    bool isSimulated() const { return _joint != nullptr; }

    void onEnable() override;
    void onDisable() override;

    b2Joint* b2joint() const { return _joint; }

protected:
    /// Creates the Box2D joint on `own` (already placed at this object's pose), or returns null.
    virtual b2Joint* createJoint(PhysicsWorld& world, b2Body* own) = 0;
    /// Runs before each step while the joint exists.
    virtual void beforeStep(PhysicsWorld& /*world*/) {}
    /// Frees what createJoint made besides the joint.
    virtual void releaseExtras(PhysicsWorld& /*world*/) {}
    /// The joint must be rebuilt before the next step.
    void markDirty() { _dirty = true; }
    /// The world this joint is registered with, or null.
    PhysicsWorld* world() const { return _world; }

    bool _enableCollision = false;

private:
    friend class PhysicsWorld;

    PhysicsWorld* _world = nullptr;
    int32_t _worldIndex = -1;
    b2Joint* _joint = nullptr;
    b2Body* _builtOn = nullptr;
    bool _dirty = true;
    bool _warnedNoBody = false;
};

/// Pins a point of this body to a point of another body, or of this object's parent when there
/// is no connected body (the world, for a root object).
class HingeJoint2D : public Joint2D {
    LW_COMPONENT(HingeJoint2D, Joint2D)
public:
    ~HingeJoint2D() override;
    static void fields(Fields<HingeJoint2D>& f);

    Vec2 anchor() const { return _anchor; }
    /// The pin on this object, in its local units.
    void setAnchor(Vec2 a);
    Vec2 connectedAnchor() const { return _connectedAnchor; }
    /// The pin on the connected body's object (or this object's parent); turns auto-configure off.
    void setConnectedAnchor(Vec2 a);
    Rigidbody2D* connectedBody() const { return _connectedBody.get(); }
    /// Null connects to the parent (or the world).
    void setConnectedBody(Rigidbody2D* body);
    bool autoConfigureConnectedAnchor() const { return _autoConfigure; }
    /// When on, the connected anchor is placed where the anchor is each time the joint is built.
    void setAutoConfigureConnectedAnchor(bool on);
    void setLimits(bool on, float lowerDegrees, float upperDegrees);
    void setMotor(bool on, float speedDegreesPerSecond, float maxTorque);
    /// The current angle between the bodies in degrees (0 while not simulated).
    float jointAngle() const;

protected:
    b2Joint* createJoint(PhysicsWorld& world, b2Body* own) override;
    void beforeStep(PhysicsWorld& world) override;
    void releaseExtras(PhysicsWorld& world) override;

private:
    friend class PhysicsWorld;
    void placeAnchorBody();
    Vec2 connectedAnchorWorld() const;

    Vec2 _anchor;
    Vec2 _connectedAnchor;
    Handle<Rigidbody2D> _connectedBody;
    bool _autoConfigure = true;
    bool _useLimits = false;
    float _lowerAngle = 0;
    float _upperAngle = 0;
    bool _useMotor = false;
    float _motorSpeed = 0;
    float _maxMotorTorque = 0;

    b2Body* _anchorBody = nullptr;  // stands for the parent when no body is connected
    uint32_t _anchorVersion = 0;
    bool _anchorMoved = false;
};

/// Pulls a point of this body towards a world target with a spring of limited force.
class TargetJoint2D : public Joint2D {
    LW_COMPONENT(TargetJoint2D, Joint2D)
public:
    static constexpr float kDefaultMaxForce = 1000.0f;
    static constexpr float kDefaultFrequency = 5.0f;
    static constexpr float kDefaultDampingRatio = 1.0f;
    static void fields(Fields<TargetJoint2D>& f);

    Vec2 anchor() const { return _anchor; }
    /// The point pulled, in this object's local units.
    void setAnchor(Vec2 a);
    Vec2 target() const { return _target; }
    /// The world point (design units) to pull to; rejects non-finite values.
    void setTarget(Vec2 t);
    float maxForce() const { return _maxForce; }
    void setMaxForce(float f);
    float frequency() const { return _frequency; }
    void setFrequency(float hz);
    float dampingRatio() const { return _dampingRatio; }
    void setDampingRatio(float r);
    bool autoConfigureTarget() const { return _autoConfigureTarget; }
    /// When on, the target starts where the anchor is each time the joint is built.
    void setAutoConfigureTarget(bool on) { _autoConfigureTarget = on; }

protected:
    b2Joint* createJoint(PhysicsWorld& world, b2Body* own) override;
    /// Keeps the spring's frequency when the body's mass changes.
    void beforeStep(PhysicsWorld& world) override;

private:
    void applySpring();

    Vec2 _anchor;
    Vec2 _target;
    bool _autoConfigureTarget = true;
    float _maxForce = kDefaultMaxForce;
    float _frequency = kDefaultFrequency;
    float _dampingRatio = kDefaultDampingRatio;
};

}  // namespace lw
