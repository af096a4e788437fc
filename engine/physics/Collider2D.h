#pragma once
// The shapes of 2D physics: circle, box and polygon colliders, solid or trigger.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/resources/ComponentRegistry.h"

class b2Body;
class b2Fixture;

namespace lw {

class PhysicsWorld;
class Rigidbody2D;

/// A shape in the local frame of the Box2D body it sits on, in metres.
struct ColliderShape {
    static constexpr int kMaxPoints = 8;
    bool circle = false;
    Vec2 center;
    float radius = 0;
    std::array<Vec2, kMaxPoints> points{};
    int count = 0;
    bool operator==(const ColliderShape&) const = default;
};

/// Maps a point of the collider's object (design units) into the body frame (metres).
struct ShapeFrame {
    Mat4 colliderToWorld;
    Vec2 bodyOrigin;  // world, design units
    float cosAngle = 1, sinAngle = 0;
    Vec2 lossyScale{1, 1};
    Vec2 map(Vec2 local) const;
};

/// A collider on the nearest Rigidbody2D of its object or a parent; without one it is static
/// and follows its transform.
class Collider2D : public Component {
    LW_COMPONENT(Collider2D, Component)
public:
    static constexpr float kDefaultFriction = 0.4f;

    ~Collider2D() override;
    static void fields(Fields<Collider2D>& f);

    bool isTrigger() const { return _isTrigger; }
    void setTrigger(bool on);
    Vec2 offset() const { return _offset; }
    void setOffset(Vec2 o);
    float friction() const { return _friction; }
    void setFriction(float f);
    float bounciness() const { return _bounciness; }
    void setBounciness(float b);

    /// The body this collider moves with, or null when it is static.
    Rigidbody2D* attachedRigidbody() const { return _rb; }
    /// True while the collider has a shape in the simulation.
    bool isSimulated() const { return _fixture != nullptr; }

    void onEnable() override;
    void onDisable() override;

    b2Fixture* b2fixture() const { return _fixture; }

protected:
    /// Fills `out` for `frame`; returns false with a reason when the shape is degenerate.
    virtual bool buildShape(const ShapeFrame& frame, ColliderShape& out,
                            std::string& reason) const = 0;
    /// The shape must be rebuilt before the next step.
    void markShapeDirty() { _shapeDirty = true; }
    /// Fills out.points with the convex hull of `pts` (body frame, metres); false when degenerate.
    bool polygonFrom(std::vector<Vec2>& pts, ColliderShape& out, std::string& reason) const;

    // Reused between rebuilds so that moving shapes do not allocate.
    mutable std::vector<Vec2> _scratch;
    mutable std::vector<Vec2> _hull;

private:
    friend class PhysicsWorld;

    bool _isTrigger = false;
    Vec2 _offset;
    float _friction = kDefaultFriction;
    float _bounciness = 0;

    PhysicsWorld* _world = nullptr;
    int32_t _worldIndex = -1;
    Rigidbody2D* _rb = nullptr;
    b2Body* _ownBody = nullptr;  // the static body of a collider without a Rigidbody2D
    b2Fixture* _fixture = nullptr;
    ColliderShape _shape;
    uint32_t _syncedVersion = 0;
    bool _shapeDirty = true;
    bool _recreate = false;
    bool _warnedDegenerate = false;
};

class CircleCollider2D : public Collider2D {
    LW_COMPONENT(CircleCollider2D, Collider2D)
public:
    static constexpr float kDefaultRadius = 0.5f;
    static void fields(Fields<CircleCollider2D>& f);

    float radius() const { return _radius; }
    /// Radius in the object's local units; scaled by the larger of its world scales.
    void setRadius(float r);

protected:
    bool buildShape(const ShapeFrame& frame, ColliderShape& out,
                    std::string& reason) const override;

private:
    float _radius = kDefaultRadius;
};

class BoxCollider2D : public Collider2D {
    LW_COMPONENT(BoxCollider2D, Collider2D)
public:
    static void fields(Fields<BoxCollider2D>& f);

    Vec2 size() const { return _size; }
    /// Width and height in the object's local units.
    void setSize(Vec2 s);

protected:
    bool buildShape(const ShapeFrame& frame, ColliderShape& out,
                    std::string& reason) const override;

private:
    Vec2 _size{1, 1};
};

/// A convex polygon: concave point lists use their convex hull; more than eight hull points are
/// reduced to the eight that keep the most area.
class PolygonCollider2D : public Collider2D {
    LW_COMPONENT(PolygonCollider2D, Collider2D)
public:
    static void fields(Fields<PolygonCollider2D>& f);

    const std::vector<Vec2>& points() const { return _points; }
    /// Points in the object's local units, in either winding.
    void setPoints(std::vector<Vec2> pts);

protected:
    bool buildShape(const ShapeFrame& frame, ColliderShape& out,
                    std::string& reason) const override;

private:
    std::vector<Vec2> _points;
};

}  // namespace lw
