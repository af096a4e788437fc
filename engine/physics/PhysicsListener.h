#pragma once
// What a component implements to hear about the contacts and trigger overlaps of its object.
#include "engine/core/Math.h"

namespace lw {

class Collider2D;
class Rigidbody2D;
class GameObject;

/// One side's view of a collision between two solid colliders.
struct Collision2D {
    /// The other object's collider.
    Collider2D* collider = nullptr;
    /// This object's own collider in the contact.
    Collider2D* otherCollider = nullptr;
    /// The body the other collider is attached to, or null for a static collider.
    Rigidbody2D* rigidbody = nullptr;
    /// The other collider's object.
    GameObject* gameObject = nullptr;
    /// A world contact point, in design units.
    Vec2 point;
    /// The contact normal in world space, pointing from this collider towards the other.
    Vec2 normal;
    /// The other body's velocity at the contact point minus this one's, in design units per second.
    Vec2 relativeVelocity;
};

/// Components that inherit this get contact events after each physics step.
class PhysicsListener {
public:
    virtual ~PhysicsListener() = default;
    /// `other` started to overlap a trigger collider of this object (or this trigger overlaps it).
    virtual void onTriggerEnter2D(Collider2D& /*other*/) {}
    /// `other` stopped overlapping.
    virtual void onTriggerExit2D(Collider2D& /*other*/) {}
    /// Two solid colliders started to touch.
    virtual void onCollisionEnter2D(const Collision2D& /*collision*/) {}
    /// Two solid colliders stopped touching.
    virtual void onCollisionExit2D(const Collision2D& /*collision*/) {}
};

}  // namespace lw
