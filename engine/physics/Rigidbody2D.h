#pragma once
// A 2D physics body on its object: colliders on the object and its children move with it.
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/resources/ComponentRegistry.h"

class b2Body;

namespace lw {

class PhysicsWorld;

enum class RigidbodyType2D { Dynamic, Kinematic, Static };
enum class ForceMode2D { Force, Impulse };

/// Velocities are in design units per second and degrees per second; forces in mass times design
/// units per second squared, torques in mass times design units squared per second squared.
/// The mass is `mass` whatever the colliders' size: they only spread it, so a body without a
/// collider is a point that does not turn (on a hinge it cannot swing) unless it is given an
/// `inertia` of its own.
class Rigidbody2D : public Component {
    LW_COMPONENT(Rigidbody2D, Component)
public:
    static constexpr float kDefaultMass = 1.0f;
    static constexpr float kDefaultAngularDrag = 0.05f;

    ~Rigidbody2D() override;
    static void fields(Fields<Rigidbody2D>& f);

    RigidbodyType2D bodyType() const { return _bodyType; }
    void setBodyType(RigidbodyType2D t);
    float mass() const { return _mass; }
    /// Rejects (with a warning) a mass that is not positive and finite.
    void setMass(float m);
    float linearDrag() const { return _linearDrag; }
    void setLinearDrag(float d);
    float angularDrag() const { return _angularDrag; }
    void setAngularDrag(float d);
    float gravityScale() const { return _gravityScale; }
    void setGravityScale(float s);
    bool fixedRotation() const { return _fixedRotation; }
    void setFixedRotation(bool on);
    /// Rotational inertia about the centre of mass in mass x design units^2; 0 (the default)
    /// takes it from the colliders, so a body without one does not turn.
    float inertia() const { return _inertia; }
    /// Rejects (with a warning) an inertia that is negative or not finite.
    void setInertia(float i);

    Vec2 velocity() const;
    /// Rejects (with a warning) a non-finite velocity.
    void setVelocity(Vec2 v);
    float angularVelocity() const;
    void setAngularVelocity(float degreesPerSecond);
    /// Pushes the body at its centre of mass; rejects non-finite values.
    void addForce(Vec2 force, ForceMode2D mode = ForceMode2D::Force);
    /// Pushes the body at a world point (design units); rejects non-finite values.
    void addForceAtPosition(Vec2 force, Vec2 worldPoint, ForceMode2D mode = ForceMode2D::Force);
    /// Turns the body (counter-clockwise positive); an Impulse is an angular impulse.
    void addTorque(float torque, ForceMode2D mode = ForceMode2D::Force);

    /// The body's world position in design units (its object's, until the body exists).
    Vec2 position() const;
    /// The body's world rotation in degrees.
    float rotation() const;
    bool isAwake() const;
    void wakeUp();
    /// True while the body takes part in the simulation.
    bool isSimulated() const { return _body != nullptr; }

    void onEnable() override;
    void onDisable() override;

    /// The Box2D body while simulated (null otherwise); for the physics layer and its tests.
    b2Body* b2body() const { return _body; }

private:
    friend class PhysicsWorld;

    bool rejectNonFinite(bool finite, const char* what) const;
    void applyMass();

    RigidbodyType2D _bodyType = RigidbodyType2D::Dynamic;
    float _mass = kDefaultMass;
    float _linearDrag = 0;
    float _angularDrag = kDefaultAngularDrag;
    float _gravityScale = 1;
    bool _fixedRotation = false;
    float _inertia = 0;

    // Set before the body exists; applied when it is created.
    Vec2 _pendingVelocity;
    float _pendingAngularVelocity = 0;

    PhysicsWorld* _world = nullptr;
    int32_t _worldIndex = -1;
    b2Body* _body = nullptr;
    uint32_t _syncedVersion = 0;
    // The Box2D pose last placed or written back, to skip bodies that did not move.
    Vec2 _placedPosition;
    float _placedAngle = 0;
    bool _massDirty = true;
    bool _warnedMass = false;
    bool _wroteBack = false;
};

}  // namespace lw

LW_ENUM_NAMES(lw::RigidbodyType2D, {"Dynamic", lw::RigidbodyType2D::Dynamic},
              {"Kinematic", lw::RigidbodyType2D::Kinematic},
              {"Static", lw::RigidbodyType2D::Static}, {"dynamic", lw::RigidbodyType2D::Dynamic},
              {"kinematic", lw::RigidbodyType2D::Kinematic},
              {"static", lw::RigidbodyType2D::Static});
