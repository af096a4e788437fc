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

/// One convex polygon of a shape, in the local frame of its Box2D body (metres).
struct ShapePiece {
    static constexpr int kMaxPoints = 8;
    std::array<Vec2, kMaxPoints> points{};
    int count = 0;
};

/// A shape in the local frame of the Box2D body it sits on, in metres: a circle, or convex pieces.
struct ColliderShape {
    bool circle = false;
    Vec2 center;
    float radius = 0;
    std::vector<ShapePiece> pieces;
    /// Number of Box2D fixtures the shape needs.
    size_t fixtureCount() const { return circle ? 1 : pieces.size(); }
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
    bool isSimulated() const { return !_fixtures.empty(); }

    void onEnable() override;
    void onDisable() override;

    /// The first Box2D fixture (a concave polygon has one per convex piece), or null.
    b2Fixture* b2fixture() const { return _fixtures.empty() ? nullptr : _fixtures.front(); }
    const std::vector<b2Fixture*>& b2fixtures() const { return _fixtures; }

protected:
    /// Fills `out` for `frame`; returns false with a reason when the shape is degenerate.
    virtual bool buildShape(const ShapeFrame& frame, ColliderShape& out,
                            std::string& reason) const = 0;
    /// The shape must be rebuilt before the next step.
    void markShapeDirty() { _shapeDirty = true; }
    /// Adds `pts` (body frame, metres) to out.pieces as their convex hull; false when degenerate.
    bool convexFrom(std::vector<Vec2>& pts, ColliderShape& out, std::string& reason) const;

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
    std::vector<b2Fixture*> _fixtures;
    ColliderShape _shape;
    // Where the shape was last built from: the body-frame images of the local origin and axes.
    std::array<Vec2, 3> _basis{};
    Vec2 _builtScale;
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

/// A polygon, convex or not: concave outlines are cut into convex pieces. An outline that
/// crosses itself uses its convex hull.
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
    mutable std::vector<std::vector<Vec2>> _pieces;
    mutable bool _warnedCrossing = false;
};

}  // namespace lw
