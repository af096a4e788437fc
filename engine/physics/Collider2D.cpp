/*
 * Turns circle, box and polygon colliders into shapes in metres, relative to the body's origin and
 * angle. Enabling a collider adds it to the PhysicsWorld, and shape setters only mark it dirty.
 * buildShape() maps the local geometry through a ShapeFrame and either fills a ColliderShape or
 * returns false with a reason. Boxes and polygons share convexFrom(), which brings points into the
 * form Box2D expects: a counter-clockwise hull with a limited number of corners.
 */
#include "engine/physics/Collider2D.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <box2d/box2d.h>

#include "engine/core/GameObject.h"
#include "engine/physics/PhysicsUnits.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/PolygonDecomposition.h"
#include "engine/physics/Rigidbody2D.h"

namespace lw {

using namespace physics;

LW_REGISTER_COMPONENT(CircleCollider2D);
LW_REGISTER_COMPONENT(BoxCollider2D);
LW_REGISTER_COMPONENT(PolygonCollider2D);

namespace {

// Points closer than this (metres) count as one; Box2D itself merges at half of it.
constexpr float kWeldDistance = b2_linearSlop;
constexpr float kMinRadius = 0.5f * b2_linearSlop;
// The area of a square one weld distance wide; anything smaller counts as degenerate.
constexpr float kMinArea = b2_linearSlop * b2_linearSlop;

/// Counter-clockwise convex hull without colinear points (Andrew's monotone chain).
void convexHull(std::vector<Vec2>& pts, std::vector<Vec2>& hull) {
    hull.clear();
    // Sorting by x, then y, is what the two chain passes rely on. The caller's points are
    // reordered and thinned in place.
    std::sort(pts.begin(), pts.end(),
              [](Vec2 a, Vec2 b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    size_t kept = 0;
    for (size_t i = 0; i < pts.size(); ++i) {
        if (kept > 0 && Vec2::distance(pts[i], pts[kept - 1]) < kWeldDistance) continue;
        pts[kept++] = pts[i];
    }
    pts.resize(kept);
    if (pts.size() < 3) return;
    hull.resize(2 * pts.size());
    size_t k = 0;
    for (size_t i = 0; i < pts.size(); ++i) {
        // Drops the last corner while it makes a right turn or lies on a straight line, so only
        // left turns remain.
        while (k >= 2 && cross(hull[k - 2], hull[k - 1], pts[i]) <= 0)
            --k;
        hull[k++] = pts[i];
    }
    // The upper chain runs back from the second-last point. The bound `lower` keeps it from
    // popping corners of the finished lower chain.
    for (size_t i = pts.size() - 1, lower = k + 1; i-- > 0;) {
        while (k >= lower && cross(hull[k - 2], hull[k - 1], pts[i]) <= 0)
            --k;
        hull[k++] = pts[i];
    }
    // The upper chain ends on the starting point again, so the last entry goes: a square leaves k
    // at 5 and keeps 4 corners. Colinear input ends with 2, which convexFrom() refuses.
    hull.resize(k > 0 ? k - 1 : 0);
}

/// Drops the hull points whose removal loses the least area until at most `max` remain.
void reduceHull(std::vector<Vec2>& hull, size_t max) {
    while (hull.size() > max) {
        size_t best = 0;
        float bestArea = INFINITY;
        for (size_t i = 0; i < hull.size(); ++i) {
            const Vec2& prev = hull[(i + hull.size() - 1) % hull.size()];
            const Vec2& next = hull[(i + 1) % hull.size()];
            // This is twice the area of the corner's triangle, which is enough for comparing.
            // Neighbours change with each removal, so all corners are measured again every round.
            float a = std::fabs(cross(prev, hull[i], next));
            if (a < bestArea) {
                bestArea = a;
                best = i;
            }
        }
        hull.erase(hull.begin() + static_cast<std::ptrdiff_t>(best));
    }
}

}  // namespace

Vec2 ShapeFrame::map(Vec2 local) const {
    Vec3 w = colliderToWorld.transformPoint(Vec3(local, 0));
    float dx = (w.x - bodyOrigin.x) * kMetersPerUnit;
    float dy = (w.y - bodyOrigin.y) * kMetersPerUnit;
    // Rotates by the negative body angle to undo the body's turn. For a body at 90 degrees (cos 0,
    // sin 1), a point one metre above its origin in the world, (0, 1), becomes (1, 0). Scale is
    // not undone, so it ends up in the shape itself.
    return {cosAngle * dx + sinAngle * dy, -sinAngle * dx + cosAngle * dy};
}

// ---- Collider2D -------------------------------------------------------------------------------

void Collider2D::fields(Fields<Collider2D>& f) {
    f("isTrigger", &Collider2D::_isTrigger)("offset", &Collider2D::_offset)(
        "friction", &Collider2D::_friction)("bounciness", &Collider2D::_bounciness);
}

Collider2D::~Collider2D() {
    // The world holds a plain pointer to this collider, so it must be told before the memory goes.
    if (_world) _world->removeCollider(this);
}

void Collider2D::onEnable() {
    PhysicsWorld::get().addCollider(this);
}

void Collider2D::onDisable() {
    if (_world) _world->removeCollider(this);
}

void Collider2D::setTrigger(bool on) {
    // Setting the same value again must not restart the contacts.
    if (on == _isTrigger) return;
    _isTrigger = on;
    // A new shape starts its contacts afresh, so the switch is reported as an enter.
    if (!_fixtures.empty()) _recreate = true;
    _shapeDirty = true;
}

void Collider2D::setOffset(Vec2 o) {
    // Refused before it is stored, so the previous offset stays in force.
    if (!isFinite(o)) {
        PhysicsWorld::warn(gameObject(), typeName(), "ignored a non-finite offset");
        return;
    }
    _offset = o;
    _shapeDirty = true;
}

void Collider2D::setFriction(float f) {
    _friction = f;
    // Friction does not alter the geometry, so live fixtures are updated directly without marking
    // the shape dirty.
    for (b2Fixture* fx : _fixtures)
        fx->SetFriction(f);
}

void Collider2D::setBounciness(float b) {
    _bounciness = b;
    for (b2Fixture* fx : _fixtures)
        fx->SetRestitution(b);
}

// Adds the hull of `pts` to `out` as one more piece. On failure `out` is left as it was, which
// lets the polygon code skip one piece and go on. `pts` is reordered in either case.
bool Collider2D::convexFrom(std::vector<Vec2>& pts, ColliderShape& out, std::string& reason) const {
    for (const Vec2& p : pts) {
        if (!isFinite(p)) {
            reason = "ignored a shape with non-finite points";
            return false;
        }
    }
    convexHull(pts, _hull);
    if (_hull.size() < 3 || polygonArea(_hull) < kMinArea) {
        reason = "ignored a degenerate shape (colinear or coincident points, or zero size)";
        return false;
    }
    // Must come before the copy below, because a piece has room for kMaxPoints corners only.
    reduceHull(_hull, ShapePiece::kMaxPoints);
    out.circle = false;
    ShapePiece& piece = out.pieces.emplace_back();
    piece.count = static_cast<int>(_hull.size());
    for (size_t i = 0; i < _hull.size(); ++i)
        piece.points[i] = _hull[i];
    return true;
}

// ---- Shapes -----------------------------------------------------------------------------------

void CircleCollider2D::fields(Fields<CircleCollider2D>& f) {
    f("radius", &CircleCollider2D::_radius);
}

void CircleCollider2D::setRadius(float r) {
    _radius = r;
    markShapeDirty();
}

bool CircleCollider2D::buildShape(const ShapeFrame& frame, ColliderShape& out,
                                  std::string& reason) const {
    if (!(std::isfinite(_radius) && _radius > 0)) {
        reason = "ignored a circle of radius " + std::to_string(_radius);
        return false;
    }
    // A circle cannot become an ellipse, so the larger axis wins, with mirroring ignored: radius
    // 0.5 under a scale of (2, -3) becomes 1.5 units before the conversion to metres.
    float scale = std::max(std::fabs(frame.lossyScale.x), std::fabs(frame.lossyScale.y));
    float r = _radius * scale * kMetersPerUnit;
    if (!(std::isfinite(r) && r >= kMinRadius)) {
        reason = "ignored a circle that its scale makes too small";
        return false;
    }
    out.circle = true;
    out.center = frame.map(offset());
    out.radius = r;
    // `out` is already written at this point, so its contents count only when true is returned.
    if (!isFinite(out.center)) {
        reason = "ignored a circle at a non-finite position";
        return false;
    }
    return true;
}

void BoxCollider2D::fields(Fields<BoxCollider2D>& f) {
    f("size", &BoxCollider2D::_size);
}

void BoxCollider2D::setSize(Vec2 s) {
    _size = s;
    markShapeDirty();
}

bool BoxCollider2D::buildShape(const ShapeFrame& frame, ColliderShape& out,
                               std::string& reason) const {
    if (!(isFinite(_size) && _size.x > 0 && _size.y > 0)) {
        reason = "ignored a box of size (" + std::to_string(_size.x) + ", " +
                 std::to_string(_size.y) + ")";
        return false;
    }
    // Each corner is mapped separately, so rotation and uneven scale are carried over. A mirroring
    // scale reverses the corner order, but the hull restores it; a scale of 0 flattens the box and
    // is refused there for its area.
    Vec2 h = _size * 0.5f;
    Vec2 o = offset();
    _scratch.clear();
    _scratch.push_back(frame.map({o.x - h.x, o.y - h.y}));
    _scratch.push_back(frame.map({o.x + h.x, o.y - h.y}));
    _scratch.push_back(frame.map({o.x + h.x, o.y + h.y}));
    _scratch.push_back(frame.map({o.x - h.x, o.y + h.y}));
    return convexFrom(_scratch, out, reason);
}

void PolygonCollider2D::fields(Fields<PolygonCollider2D>& f) {
    f("points", &PolygonCollider2D::_points);
}

void PolygonCollider2D::setPoints(std::vector<Vec2> pts) {
    _points = std::move(pts);
    markShapeDirty();
}

bool PolygonCollider2D::buildShape(const ShapeFrame& frame, ColliderShape& out,
                                   std::string& reason) const {
    if (_points.size() < 3) {
        reason =
            "ignored a polygon of " + std::to_string(_points.size()) + " points (it needs three)";
        return false;
    }
    _scratch.clear();
    for (const Vec2& p : _points) {
        // The offset is in local units, so it is added before mapping and is scaled and rotated
        // with the points.
        Vec2 m = frame.map(p + offset());
        if (!isFinite(m)) {
            reason = "ignored a polygon with non-finite points";
            return false;
        }
        _scratch.push_back(m);
    }
    if (decomposeConvex(_scratch, kWeldDistance, ShapePiece::kMaxPoints, _pieces)) {
        for (auto& piece : _pieces) {
            // The reason for a dropped piece is thrown away; one usable piece is enough for the
            // collider to have a shape.
            std::string sliver;
            convexFrom(piece, out, sliver);  // slivers thinner than Box2D's tolerance are left out
        }
        if (!out.pieces.empty()) return true;
    }
    // Not a simple outline: its convex hull stands in, if it has one.
    if (!convexFrom(_scratch, out, reason)) return false;
    // The shape may be rebuilt often, so each collider warns once; changing the points does not
    // reset this.
    if (!_warnedCrossing) {
        PhysicsWorld::warn(gameObject(), "PolygonCollider2D",
                           "its outline crosses itself; using its convex hull");
        _warnedCrossing = true;
    }
    return true;
}

}  // namespace lw
