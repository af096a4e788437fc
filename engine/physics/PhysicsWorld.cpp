/*
 * Keeps a Box2D world in step with the component tree and reports contacts back to components.
 * fixedStep carries transforms into Box2D, steps, writes the moved bodies back, and then delivers
 * the events gathered on the way. Components register in index-tracked lists, and colliders and
 * joints get their Box2D objects lazily in the next syncBeforeStep, driven by dirty flags and
 * transform versions. Contacts that involve a dynamic body come from Box2D's listener, while
 * trigger overlaps between non-dynamic bodies are found by queries. Events hold handles, so a
 * component destroyed before delivery is skipped.
 */
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>

#include <box2d/box2d.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/ConstantForce2D.h"
#include "engine/physics/Joint2D.h"
#include "engine/physics/PhysicsListener.h"
#include "engine/physics/PhysicsUnits.h"
#include "engine/physics/Rigidbody2D.h"

namespace lw {

using namespace physics;

namespace {

constexpr float kTwoPi = 6.28318530717958647692f;
// Shapes recomputed from a moved transform that differ by less than this (metres) are kept.
constexpr float kShapeTolerance = 1e-5f;
constexpr size_t kEventReserve = 256;
// Passes that put nested bodies back after their parents were written back.
constexpr int kMaxNestedBodies = 4;

Collider2D* colliderOf(b2Fixture* f) {
    return reinterpret_cast<Collider2D*>(f->GetUserData().pointer);
}

b2BodyType toB2(RigidbodyType2D t) {
    switch (t) {
        case RigidbodyType2D::Kinematic:
            return b2_kinematicBody;
        case RigidbodyType2D::Static:
            return b2_staticBody;
        case RigidbodyType2D::Dynamic:
            break;
    }
    // Reached for Dynamic and for a value outside the enum.
    return b2_dynamicBody;
}

// Pieces and points are compared in order, so the same outline cut or started differently counts
// as a change and is written again.
bool nearlySame(const ColliderShape& a, const ColliderShape& b) {
    auto near = [](Vec2 p, Vec2 q) {
        return std::fabs(p.x - q.x) <= kShapeTolerance && std::fabs(p.y - q.y) <= kShapeTolerance;
    };
    if (a.circle != b.circle || a.pieces.size() != b.pieces.size()) return false;
    if (a.circle)
        return near(a.center, b.center) && std::fabs(a.radius - b.radius) <= kShapeTolerance;
    for (size_t k = 0; k < a.pieces.size(); ++k) {
        const ShapePiece& x = a.pieces[k];
        const ShapePiece& y = b.pieces[k];
        if (x.count != y.count) return false;
        for (size_t i = 0; i < static_cast<size_t>(x.count); ++i) {
            if (!near(x.points[i], y.points[i])) return false;
        }
    }
    return true;
}

/// Writes fixture `index` of shape `s` into a Box2D shape of the same kind.
void writeShape(b2Shape* shape, const ColliderShape& s, size_t index) {
    if (s.circle) {
        auto* c = static_cast<b2CircleShape*>(shape);
        c->m_p = {s.center.x, s.center.y};
        c->m_radius = s.radius;
        return;
    }
    const ShapePiece& piece = s.pieces[index];
    b2Vec2 pts[ShapePiece::kMaxPoints];
    for (size_t i = 0; i < static_cast<size_t>(piece.count); ++i)
        pts[i] = {piece.points[i].x, piece.points[i].y};
    static_cast<b2PolygonShape*>(shape)->Set(pts, piece.count);
}

// The images of the origin and the two unit axes fix an affine map completely, so three matching
// points mean that the whole collider kept its place on its body.
bool nearlySame(const std::array<Vec2, 3>& a, const std::array<Vec2, 3>& b) {
    for (size_t i = 0; i < a.size(); ++i) {
        if (std::fabs(a[i].x - b[i].x) > kShapeTolerance ||
            std::fabs(a[i].y - b[i].y) > kShapeTolerance)
            return false;
    }
    return true;
}

/// The angle equal to `target` modulo a turn that is nearest to `current`.
float nearestAngle(float current, float target) {
    // remainder gives the shortest signed turn, within half a turn either way. From 6.2 to 0.1 the
    // difference is -6.1, which becomes 0.183, so the result is 6.383 rather than a jump back to
    // 0.1.
    float d = std::remainder(target - current, kTwoPi);
    return current + d;
}

float worldAngle(const Transform& t) {
    return bodyAngleOf(t);
}

// Pairs sort by object slot, not address, so that events come in the same order every run.
bool sortsBefore(const Collider2D* a, const Collider2D* b) {
    return a->handleIndex() < b->handleIndex();
}

// Orders by the first collider, then by the second. The sort and the merge in
// trackNonDynamicTriggers must share this order, or the merge would report false enters and exits.
bool pairLess(const Collider2D* a1, const Collider2D* b1, const Collider2D* a2,
              const Collider2D* b2) {
    if (a1 != a2) return sortsBefore(a1, a2);
    return sortsBefore(b1, b2);
}

}  // namespace

// Receives Box2D's callbacks. Contacts are only queued, because the world is locked during a step
// and a component's callback could not create or destroy bodies then. The goodbyes arrive when a
// body is destroyed along with its fixtures and joints, and clear the pointers that would
// otherwise dangle.
class PhysicsWorld::Listener final : public b2ContactListener, public b2DestructionListener {
public:
    explicit Listener(PhysicsWorld& w) : _w(w) {}

    void BeginContact(b2Contact* c) override { _w.queueContact(c, true); }
    // Outside a step, contacts end because a shape or body was removed: that ends them silently.
    void EndContact(b2Contact* c) override {
        if (_w._world && _w._world->IsLocked()) _w.queueContact(c, false);
    }
    void SayGoodbye(b2Joint* j) override {
        auto* owner = reinterpret_cast<Joint2D*>(j->GetUserData().pointer);
        if (owner && owner->_joint == j) {
            owner->_joint = nullptr;
            owner->_builtOn = nullptr;
            // Lets updateJoint build the joint again once its bodies exist.
            owner->_dirty = true;
        }
    }
    void SayGoodbye(b2Fixture* f) override {
        // The first goodbye clears the collider's whole list, so those for its other pieces find
        // nothing and are skipped.
        Collider2D* c = colliderOf(f);
        // A body goes with all its fixtures, so the collider's whole set is gone.
        if (c && std::find(c->_fixtures.begin(), c->_fixtures.end(), f) != c->_fixtures.end()) {
            c->_fixtures.clear();
            _w.forgetContacts(c);
            c->_shapeDirty = true;
            // Makes updateCollider look up the body of every collider again, as this one may now
            // belong to a body further up.
            _w._attachDirty = true;
        }
    }

private:
    PhysicsWorld& _w;
};

namespace {

/// Collects the overlaps of one trigger on a non-dynamic body with other non-dynamic shapes.
class OverlapQuery final : public b2QueryCallback {
public:
    Collider2D* self = nullptr;
    b2Fixture* fixture = nullptr;
    std::vector<std::pair<Collider2D*, Collider2D*>>* out = nullptr;

    // Returning true keeps the query going, also for fixtures that are skipped.
    bool ReportFixture(b2Fixture* f) override {
        b2Body* mine = fixture->GetBody();
        b2Body* theirs = f->GetBody();
        // Dynamic bodies are left out because Box2D makes contacts for them, which would report
        // the same overlap twice.
        if (f == fixture || theirs == mine || theirs->GetType() == b2_dynamicBody) return true;
        Collider2D* other = colliderOf(f);
        if (!other || other->gameObject() == self->gameObject()) return true;
        bool otherTrigger = f->IsSensor();
        // Between two triggers, the one that sorts first reports the pair.
        if (otherTrigger && sortsBefore(other, self)) return true;
        // A static trigger does not report static solids.
        if (!otherTrigger && mine->GetType() == b2_staticBody && theirs->GetType() == b2_staticBody)
            return true;
        // The query matches bounding boxes only, so the real shapes are tested here. Child 0 is
        // enough, since circles and polygons have a single child.
        if (!b2TestOverlap(fixture->GetShape(), 0, f->GetShape(), 0, mine->GetTransform(),
                           theirs->GetTransform())) {
            return true;
        }
        // Stored in sorted order, so that a pair has one form whichever side found it and can be
        // matched with the previous step's list.
        if (sortsBefore(self, other)) {
            out->emplace_back(self, other);
        } else {
            out->emplace_back(other, self);
        }
        return true;
    }
};

/// Wakes the dynamic bodies near the shapes of a static body that moved or changed shape.
class WakeQuery final : public b2QueryCallback {
public:
    bool ReportFixture(b2Fixture* f) override {
        if (f->GetBody()->GetType() == b2_dynamicBody) f->GetBody()->SetAwake(true);
        return true;
    }
};

// Works on bounding boxes, so it may wake a body that touches nothing; that body simply falls
// asleep again.
void wakeAround(b2World& world, b2Body* body) {
    WakeQuery q;
    for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext())
        world.QueryAABB(&q, f->GetAABB(0));
}

}  // namespace

PhysicsWorld::PhysicsWorld() : _listener(std::make_unique<Listener>(*this)) {
    _world = std::make_unique<b2World>(toMeters(kDefaultGravity));
    _world->SetContactListener(_listener.get());
    _world->SetDestructionListener(_listener.get());
    b2BodyDef def;
    // A static body without fixtures, used as the fixed side of target joints.
    _ground = _world->CreateBody(&def);
    _events.reserve(kEventReserve);
    // Without an engine the world keeps the default gravity passed to its constructor.
    if (Engine* e = Engine::currentOrNull()) applySceneGravity(e->scenes().activeScene());
}

PhysicsWorld::~PhysicsWorld() {
    // Components that outlive the world forget their Box2D objects, which go with it.
    for (Rigidbody2D* rb : _bodies) {
        // A null _world tells the component's destructor and onDisable that there is nothing left
        // to unregister from.
        rb->_world = nullptr;
        rb->_worldIndex = -1;
        rb->_body = nullptr;
    }
    for (Collider2D* c : _colliders) {
        c->_world = nullptr;
        c->_worldIndex = -1;
        c->_fixtures.clear();
        c->_ownBody = nullptr;
        c->_rb = nullptr;
    }
    for (Joint2D* j : _joints) {
        j->_world = nullptr;
        j->_worldIndex = -1;
        j->_joint = nullptr;
        j->_builtOn = nullptr;
        if (auto* h = dynamic_cast<HingeJoint2D*>(j)) h->_anchorBody = nullptr;
    }
    for (ConstantForce2D* f : _forces) {
        f->_world = nullptr;
        f->_worldIndex = -1;
    }
    // Detached first, so that nothing in the teardown can call back into a half-destroyed
    // PhysicsWorld.
    _world->SetContactListener(nullptr);
    _world->SetDestructionListener(nullptr);
    _world.reset();
}

PhysicsWorld& PhysicsWorld::get() {
    return Engine::current().system<PhysicsWorld>();
}

void PhysicsWorld::warn(const GameObject* o, const char* component, const std::string& what) {
    Log::warning(std::string(component) + " on '" + (o ? o->path() : std::string("?")) +
                 "': " + what);
}

void PhysicsWorld::setGravity(Vec2 g) {
    if (!isFinite(g)) {
        Log::warning("PhysicsWorld: ignored a non-finite gravity");
        return;
    }
    _gravity = g;
    _world->SetGravity(toMeters(g));
    // A sleeping body is not simulated and would hang in place under the new gravity until
    // something else woke it.
    for (Rigidbody2D* rb : _bodies) {
        if (rb->_body) rb->_body->SetAwake(true);
    }
}

void PhysicsWorld::setAllowSleeping(bool on) {
    _world->SetAllowSleeping(on);
}

void PhysicsWorld::sceneActivated(Scene& scene) {
    applySceneGravity(scene);
}

// A missing setting falls back to the default silently, a malformed one with a warning. Gravity is
// set in both cases, so the previous scene's value does not carry over.
void PhysicsWorld::applySceneGravity(const Scene& scene) {
    Vec2 g = kDefaultGravity;
    const auto& settings = scene.settings();
    auto it = settings.find("gravity");
    if (it != settings.end()) {
        const auto& v = *it;
        if (v.is_array() && v.size() == 2 && v[0].is_number() && v[1].is_number()) {
            g = {v[0].get<float>(), v[1].get<float>()};
        } else {
            Log::warning("scene '" + scene.name() +
                         "': settings.gravity must be [x, y]; using the default");
        }
    }
    setGravity(g);
}

// ---- Registration -----------------------------------------------------------------------------

template <class T>
void PhysicsWorld::addTo(std::vector<T*>& list, T* item) {
    item->_worldIndex = static_cast<int32_t>(list.size());
    list.push_back(item);
}
// Removes in constant time by moving the last item into the gap: taking A out of [A, B, C] leaves
// [C, B], with C at index 0. List order therefore changes over time and must not be relied on.
template <class T>
void PhysicsWorld::removeFrom(std::vector<T*>& list, T* item) {
    auto i = static_cast<size_t>(item->_worldIndex);
    // Does nothing for an item that was never added or is already removed.
    if (item->_worldIndex < 0 || i >= list.size() || list[i] != item) return;
    list[i] = list.back();
    list[i]->_worldIndex = static_cast<int32_t>(i);
    list.pop_back();
    // Must come last: when the item is itself the last one, the lines above have just written its
    // old index back.
    item->_worldIndex = -1;
}

void PhysicsWorld::addBody(Rigidbody2D* rb) {
    if (rb->_world) return;
    rb->_world = this;
    addTo(_bodies, rb);
    // The body exists at once, while its colliders and joints attach in the next syncBeforeStep.
    createBody(rb);
}

void PhysicsWorld::removeBody(Rigidbody2D* rb) {
    // Destroying the body first lets the destruction listener clear the fixtures of its colliders.
    // The loop below then only has to drop their pointers to rb; the next update finds them
    // another body or gives them a static one.
    destroyBody(rb);
    removeFrom(_bodies, rb);
    rb->_world = nullptr;
    for (Collider2D* c : _colliders) {
        if (c->_rb == rb) {
            detachCollider(c);
            c->_rb = nullptr;
        }
    }
}

void PhysicsWorld::addCollider(Collider2D* c) {
    if (c->_world) return;
    c->_world = this;
    c->_shapeDirty = true;
    // A collider that is enabled again with a shape still degenerate warns once more.
    c->_warnedDegenerate = false;
    addTo(_colliders, c);
}

void PhysicsWorld::removeCollider(Collider2D* c) {
    // The tracked pairs hold raw pointers that later comparisons dereference, so they must go
    // before the collider does. No exit event is sent for them.
    forgetPairs(c);
    detachCollider(c);
    removeFrom(_colliders, c);
    c->_world = nullptr;
}

void PhysicsWorld::addJoint(Joint2D* j) {
    if (j->_world) return;
    j->_world = this;
    j->_dirty = true;
    addTo(_joints, j);
}

void PhysicsWorld::removeJoint(Joint2D* j) {
    destroyJoint(j);
    removeFrom(_joints, j);
    j->_world = nullptr;
}

void PhysicsWorld::addForce(ConstantForce2D* f) {
    if (f->_world) return;
    f->_world = this;
    addTo(_forces, f);
}

void PhysicsWorld::removeForce(ConstantForce2D* f) {
    removeFrom(_forces, f);
    f->_world = nullptr;
}

// ---- Box2D objects ----------------------------------------------------------------------------

void PhysicsWorld::createBody(Rigidbody2D* rb) {
    if (rb->_body) return;
    const Transform& t = rb->transform();
    b2BodyDef def;
    def.type = toB2(rb->_bodyType);
    // With a non-finite pose the body starts at the origin with angle 0.
    if (finitePose(*rb->gameObject())) {
        def.position = toMeters(t.position().xy());
        def.angle = worldAngle(t);
    }
    def.linearVelocity = toMeters(rb->_pendingVelocity);
    def.angularVelocity = rb->_pendingAngularVelocity * kRadiansPerDegree;
    def.linearDamping = rb->_linearDrag;
    def.angularDamping = rb->_angularDrag;
    def.gravityScale = rb->_gravityScale;
    def.fixedRotation = rb->_fixedRotation;
    def.userData.pointer = reinterpret_cast<uintptr_t>(rb);
    rb->_body = _world->CreateBody(&def);
    _nonDynamicChanged = true;
    // Marks the pose as already carried over. writeBack later compares the body with the placed
    // values to tell whether the simulation moved it.
    rb->_syncedVersion = t.worldVersion();
    rb->_placedPosition = {def.position.x, def.position.y};
    rb->_placedAngle = def.angle;
    // The mass waits until the colliders are attached in syncBeforeStep.
    rb->_massDirty = true;
    _attachDirty = true;
}

void PhysicsWorld::destroyBody(Rigidbody2D* rb) {
    if (!rb->_body) return;
    // Box2D says goodbye to the body's fixtures and joints, which then rebuild elsewhere.
    _world->DestroyBody(rb->_body);
    _nonDynamicChanged = true;
    rb->_body = nullptr;
    // A body created again later starts at rest unless a velocity is stored in between.
    rb->_pendingVelocity = {};
    rb->_pendingAngularVelocity = 0;
    _attachDirty = true;
}

b2Body* PhysicsWorld::createStaticBody(const GameObject& at) {
    b2BodyDef def;
    if (finitePose(at)) {
        def.position = toMeters(at.transform().position().xy());
        def.angle = worldAngle(at.transform());
    }
    return _world->CreateBody(&def);
}

// Box2D needs finite positions and angles, as a NaN would spread through the solver. On false, new
// bodies keep the default pose and existing ones stay where they are.
bool PhysicsWorld::finitePose(const GameObject& at) {
    Vec2 p = at.transform().position().xy();
    if (isFinite(p) && std::isfinite(worldAngle(at.transform()))) return true;
    warn(&at, "PhysicsWorld", "ignored a non-finite position or rotation");
    return false;
}

void PhysicsWorld::placeBody(b2Body* body, const GameObject& at) {
    if (!finitePose(at)) return;
    if (body->GetType() != b2_dynamicBody) _nonDynamicChanged = true;
    b2Vec2 p = toMeters(at.transform().position().xy());
    // Hinge angles are differences of raw body angles, so a jump by a full turn would read as 360
    // degrees of joint motion and hit the limits.
    float a = nearestAngle(body->GetAngle(), worldAngle(at.transform()));
    // Bodies asleep notice neither a static shape arriving nor one leaving, so both are woken.
    bool isStatic = body->GetType() == b2_staticBody;
    if (isStatic) wakeAround(*_world, body);
    body->SetTransform(p, a);
    if (isStatic) {
        wakeAround(*_world, body);
    } else {
        body->SetAwake(true);
    }
}

void PhysicsWorld::detachCollider(Collider2D* c) {
    // Fixtures go before the body; the other way round the destruction listener would report them
    // and make all colliders search for their body again.
    destroyFixtures(c);
    if (c->_ownBody) {
        _world->DestroyBody(c->_ownBody);
        c->_ownBody = nullptr;
    }
    c->_shapeDirty = true;
}

// Starts at the object itself and walks up. A Rigidbody2D without a Box2D body, or one being
// destroyed, is passed over, so the collider falls through to the next ancestor that has a usable
// one.
Rigidbody2D* PhysicsWorld::findBody(GameObject* go) {
    for (GameObject* o = go; o; o = o->parent()) {
        for (const auto& comp : o->components()) {
            auto* rb = dynamic_cast<Rigidbody2D*>(comp.get());
            if (rb && rb->_body && !rb->isDestroying()) return rb;
        }
    }
    return nullptr;
}

// Brings one collider up to date in stages, each with an early way out: find the body, compare the
// placement on it, build the shape, then replace or edit the fixtures. The bodies must already be
// placed, because the shape is expressed relative to the body's current pose.
void PhysicsWorld::updateCollider(Collider2D* c) {
    if (c->isDestroying()) {
        if (!c->_fixtures.empty() || c->_ownBody) {
            forgetPairs(c);
            detachCollider(c);
            c->_rb = nullptr;
        }
        return;
    }
    const Transform& t = c->transform();
    uint32_t version = t.worldVersion();
    bool moved = version != c->_syncedVersion;
    if (!moved && !c->_shapeDirty && !_attachDirty) return;
    c->_syncedVersion = version;

    GameObject* go = c->gameObject();
    Rigidbody2D* rb = findBody(go);
    b2Body* on = c->_fixtures.empty() ? nullptr : c->_fixtures.front()->GetBody();
    // The second test catches fixtures that sit on a different Box2D body although the Rigidbody2D
    // is unchanged.
    bool rebody = rb != c->_rb || (on && on != (rb ? rb->_body : c->_ownBody));
    if (rebody || c->_recreate) {
        // Also marks the shape dirty, so the fixtures are rebuilt on the new body below.
        detachCollider(c);
        c->_rb = rb;
        c->_recreate = false;
    }
    b2Body* body = nullptr;
    if (rb) {
        body = rb->_body;
    } else {
        if (!c->_ownBody) {
            c->_ownBody = createStaticBody(*go);
        } else if (moved) {
            placeBody(c->_ownBody, *go);
        }
        body = c->_ownBody;
    }

    ShapeFrame frame;
    frame.colliderToWorld = t.localToWorld();
    // For an unturned body at x = 300, a child collider at x = 350 gets its origin at 0.5 metres
    // in the body frame.
    frame.bodyOrigin = toUnits(body->GetPosition());
    frame.cosAngle = std::cos(body->GetAngle());
    frame.sinAngle = std::sin(body->GetAngle());
    frame.lossyScale = t.lossyScale().xy();
    // A collider that kept its place on its body keeps its shape: nothing to rebuild.
    std::array<Vec2, 3> basis{frame.map({0, 0}), frame.map({1, 0}), frame.map({0, 1})};
    // Compared with the placement last built from, not the one last seen, so slow drift adds up
    // until it passes the tolerance and triggers a rebuild.
    bool sameBasis = nearlySame(basis, c->_basis) && frame.lossyScale == c->_builtScale;
    // A degenerate shape that was already reported counts as built; it is tried again only when it
    // or its placement changes.
    bool built = !c->_fixtures.empty() || c->_warnedDegenerate;
    if (!c->_shapeDirty && sameBasis && built) return;
    c->_shapeDirty = false;
    c->_basis = basis;
    c->_builtScale = frame.lossyScale;

    // Reused between colliders, so that clearing the pieces keeps their storage.
    ColliderShape& shape = _shapeScratch;
    shape.circle = false;
    shape.pieces.clear();
    std::string reason;
    if (!c->buildShape(frame, shape, reason)) {
        // A shape that became degenerate leaves the simulation until it can be built again.
        if (!c->_fixtures.empty()) destroyFixtures(c);
        if (!c->_warnedDegenerate) {
            warn(go, c->typeName(), reason);
            c->_warnedDegenerate = true;
        }
        return;
    }
    c->_warnedDegenerate = false;
    _nonDynamicChanged = true;
    bool isStatic = body->GetType() == b2_staticBody;
    if (c->_fixtures.size() != shape.fixtureCount()) {
        destroyFixtures(c);
        b2CircleShape circle;
        b2PolygonShape polygon;
        b2FixtureDef def;
        def.shape = shape.circle ? static_cast<b2Shape*>(&circle) : static_cast<b2Shape*>(&polygon);
        def.density = 1;
        def.friction = c->_friction;
        def.restitution = c->_bounciness;
        def.isSensor = c->_isTrigger;
        def.userData.pointer = reinterpret_cast<uintptr_t>(c);
        for (size_t k = 0; k < shape.fixtureCount(); ++k) {
            // CreateFixture copies the shape, so the same local object serves for all pieces.
            writeShape(const_cast<b2Shape*>(def.shape), shape, k);
            c->_fixtures.push_back(body->CreateFixture(&def));
        }
        if (rb) rb->_massDirty = true;
        if (isStatic) wakeAround(*_world, body);
    } else if (!nearlySame(shape, c->_shape)) {
        // Changed in place, so that contacts (and their enter events) carry on.
        if (isStatic) wakeAround(*_world, body);
        for (size_t k = 0; k < c->_fixtures.size(); ++k)
            writeShape(c->_fixtures[k]->GetShape(), shape, k);
        // Editing a shape directly leaves Box2D's broad phase with the old bounds. Setting the
        // unchanged pose makes it recompute them; without this, contacts around the new outline
        // could be missed.
        body->SetTransform(body->GetPosition(), body->GetAngle());
        if (rb) rb->_massDirty = true;
        if (isStatic) {
            wakeAround(*_world, body);
        } else {
            body->SetAwake(true);
        }
    } else {
        // _shape is left alone, so that it still matches what the fixtures hold and tiny changes
        // add up instead of being lost.
        return;
    }
    c->_shape = shape;
}

void PhysicsWorld::destroyFixtures(Collider2D* c) {
    if (c->_fixtures.empty()) return;
    _nonDynamicChanged = true;
    b2Body* body = c->_fixtures.front()->GetBody();
    for (b2Fixture* f : c->_fixtures)
        body->DestroyFixture(f);
    c->_fixtures.clear();
    // EndContact is ignored outside a step, so the counts must be dropped here. A stale count
    // would swallow the next enter event of the pair.
    forgetContacts(c);
    if (c->_rb) c->_rb->_massDirty = true;
}

void PhysicsWorld::forgetContacts(Collider2D* c) {
    _contactCounts.erase(
        std::remove_if(_contactCounts.begin(), _contactCounts.end(),
                       [c](const ContactCount& k) { return k.a == c || k.b == c; }),
        _contactCounts.end());
}

void PhysicsWorld::destroyJoint(Joint2D* j) {
    if (j->_joint) {
        _world->DestroyJoint(j->_joint);
        j->_joint = nullptr;
    }
    j->_builtOn = nullptr;
    j->releaseExtras(*this);
}

void PhysicsWorld::updateJoint(Joint2D* j) {
    if (j->isDestroying()) {
        destroyJoint(j);
        return;
    }
    auto* own = j->getComponent<Rigidbody2D>();
    b2Body* ownBody = own ? own->_body : nullptr;
    // Covers both changed settings and a Rigidbody2D whose Box2D body was replaced.
    if (j->_joint && (j->_dirty || j->_builtOn != ownBody)) destroyJoint(j);
    // Cleared even when no joint results: a null _joint alone makes the next step try again.
    j->_dirty = false;
    if (!j->_joint) {
        if (!ownBody) {
            // Warns only when the component is missing; a Rigidbody2D that merely has no body yet
            // is waited for silently.
            if (!own && !j->_warnedNoBody) {
                warn(j->gameObject(), j->typeName(), "needs a Rigidbody2D on its object");
                j->_warnedNoBody = true;
            }
            return;
        }
        j->_joint = j->createJoint(*this, ownBody);
        if (!j->_joint) return;
        // Lets the destruction listener find the owner when Box2D destroys the joint with one of
        // its bodies.
        j->_joint->GetUserData().pointer = reinterpret_cast<uintptr_t>(j);
        j->_builtOn = ownBody;
    }
    j->beforeStep(*this);
}

// ---- The step ---------------------------------------------------------------------------------

void PhysicsWorld::syncBeforeStep() {
    // The order matters: colliders are measured against placed bodies, masses need the finished
    // fixtures, and joints use both poses and masses. Forces come last, when all the bodies are
    // final.
    for (size_t i = 0; i < _bodies.size(); ++i) {
        Rigidbody2D* rb = _bodies[i];
        if (rb->isDestroying()) {
            destroyBody(rb);
            continue;
        }
        if (!rb->_body) continue;
        const Transform& t = rb->transform();
        // writePose records the version it produces, so a difference here means that something
        // else moved the transform, and the body follows it.
        if (t.worldVersion() != rb->_syncedVersion) {
            placeBody(rb->_body, *rb->gameObject());
            rb->_syncedVersion = t.worldVersion();
            // Read back from the body, because writeBack compares these values exactly and because
            // placeBody may have refused the pose.
            b2Vec2 p = rb->_body->GetPosition();
            rb->_placedPosition = {p.x, p.y};
            rb->_placedAngle = rb->_body->GetAngle();
        }
    }
    for (size_t i = 0; i < _colliders.size(); ++i)
        updateCollider(_colliders[i]);
    // Cleared only after the loop, so that every collider has seen it.
    _attachDirty = false;
    for (Rigidbody2D* rb : _bodies) {
        if (rb->_massDirty && rb->_body) rb->applyMass();
    }
    for (size_t i = 0; i < _joints.size(); ++i)
        updateJoint(_joints[i]);
    for (ConstantForce2D* f : _forces) {
        if (f->isDestroying()) continue;
        auto* rb = f->getComponent<Rigidbody2D>();
        b2Body* b = rb ? rb->_body : nullptr;
        if (!b || b->GetType() != b2_dynamicBody) continue;
        // The relative force turns with the body: at 90 degrees, (10, 0) becomes (0, 0.1) after
        // scaling to metres.
        b2Vec2 force =
            toMeters(f->_force) + b2Mul(b2Rot(b->GetAngle()), toMeters(f->_relativeForce));
        // Applying a force wakes the body, so a zero force is skipped to let it sleep.
        if (force.x != 0 || force.y != 0) b->ApplyForceToCenter(force, true);
        if (f->_torque != 0) b->ApplyTorque(f->_torque * kMetersPerUnit * kMetersPerUnit, true);
    }
}

void PhysicsWorld::writePose(Rigidbody2D* rb) {
    Transform& t = rb->gameObject()->transform();
    Vec2 units = toUnits({rb->_placedPosition.x, rb->_placedPosition.y});
    if (t.parent()) {
        t.setPosition({units.x, units.y, t.position().z});
    } else {
        t.setLocalPosition({units.x, units.y, t.localPosition().z});
    }
    // With fixed rotation the transform keeps its own angles instead of a value converted back
    // from radians.
    if (!rb->_fixedRotation) setBodyAngle(t, rb->_placedAngle);
    // Keeps the next syncBeforeStep from taking this write for a move made by other code.
    rb->_syncedVersion = t.worldVersion();
}

void PhysicsWorld::writeBack() {
    bool anyWritten = false;
    for (Rigidbody2D* rb : _bodies) {
        rb->_wroteBack = false;
        b2Body* b = rb->_body;
        if (!b || b->GetType() == b2_staticBody || !b->IsAwake()) continue;
        b2Vec2 p = b->GetPosition();
        float a = b->GetAngle();
        // The exact comparison is intended: a body the solver left untouched must not change its
        // transform's version.
        if (p.x == rb->_placedPosition.x && p.y == rb->_placedPosition.y && a == rb->_placedAngle)
            continue;
        rb->_placedPosition = {p.x, p.y};
        rb->_placedAngle = a;
        writePose(rb);
        rb->_wroteBack = true;
        anyWritten = true;
        // Box2D makes no contacts between non-dynamic bodies, so a moving kinematic body requires
        // a new overlap query.
        if (b->GetType() == b2_kinematicBody) _nonDynamicChanged = true;
    }
    // Nothing moved: no transform changed either.
    if (!anyWritten) return;
    // A moving body under another one that was written back was carried along: it goes back where
    // it is.
    for (int pass = 0; pass < kMaxNestedBodies; ++pass) {
        // Writing a parent moves its children again, and the list has no parent-first order. With
        // C under B under A and the list [C, B, A], the first pass restores C and B, the second C
        // again, and the third finds nothing to do.
        bool moved = false;
        for (Rigidbody2D* rb : _bodies) {
            if (!rb->_body || rb->_body->GetType() == b2_staticBody) continue;
            if (rb->transform().worldVersion() == rb->_syncedVersion) continue;
            writePose(rb);
            rb->_wroteBack = true;
            moved = true;
        }
        if (!moved) break;
    }
    // Colliders that only moved with their body keep their shapes.
    for (Collider2D* c : _colliders) {
        if (c->_rb && c->_rb->_wroteBack) c->_syncedVersion = c->transform().worldVersion();
    }
}

void PhysicsWorld::trackNonDynamicTriggers() {
    // Overlaps between non-dynamic shapes change only when one of them moves or changes.
    if (!_nonDynamicChanged) return;
    _nonDynamicChanged = false;
    // Box2D reports no contacts between two non-dynamic bodies, so the overlaps are queried afresh
    // and compared with the previous list to find what began and what ended.
    _nextPairs.clear();
    auto& found = _found;
    found.clear();
    OverlapQuery query;
    query.out = &found;
    for (Collider2D* c : _colliders) {
        if (c->_fixtures.empty() || !c->_isTrigger || !c->isActiveAndEnabled()) continue;
        if (c->_fixtures.front()->GetBody()->GetType() == b2_dynamicBody) continue;
        query.self = c;
        for (b2Fixture* f : c->_fixtures) {
            query.fixture = f;
            _world->QueryAABB(&query, f->GetAABB(0));
        }
    }
    std::sort(found.begin(), found.end(), [](const auto& x, const auto& y) {
        return pairLess(x.first, x.second, y.first, y.second);
    });
    // A collider with several pieces can find the same partner more than once; sorting has put the
    // duplicates side by side.
    found.erase(std::unique(found.begin(), found.end()), found.end());
    for (auto& [lo, hi] : found)
        _nextPairs.push_back({lo, hi, Handle<Collider2D>(lo), Handle<Collider2D>(hi)});

    size_t i = 0, k = 0;
    // Walks both sorted lists at once. With old [(1,2), (3,4)] and new [(1,2), (2,5)], the shared
    // pair advances both sides silently, (2,5) is smaller and becomes an enter, and (3,4) is left
    // over and becomes an exit.
    while (i < _pairs.size() || k < _nextPairs.size()) {
        bool takeOld = k >= _nextPairs.size() ||
                       (i < _pairs.size() &&
                        pairLess(_pairs[i].lo, _pairs[i].hi, _nextPairs[k].lo, _nextPairs[k].hi));
        bool takeNew = i >= _pairs.size() ||
                       (k < _nextPairs.size() &&
                        pairLess(_nextPairs[k].lo, _nextPairs[k].hi, _pairs[i].lo, _pairs[i].hi));
        if (takeOld) {
            _events.push_back({_pairs[i].hlo, _pairs[i].hhi, EventKind::TriggerExit, {}, {}, {}});
            ++i;
        } else if (takeNew) {
            _events.push_back(
                {_nextPairs[k].hlo, _nextPairs[k].hhi, EventKind::TriggerEnter, {}, {}, {}});
            ++k;
        } else {
            ++i;
            ++k;
        }
    }
    // The new list becomes the reference for the next comparison, and the old one's storage is
    // reused.
    std::swap(_pairs, _nextPairs);
}

void PhysicsWorld::forgetPairs(Collider2D* c) {
    _pairs.erase(std::remove_if(_pairs.begin(), _pairs.end(),
                                [c](const TrackedPair& p) { return p.lo == c || p.hi == c; }),
                 _pairs.end());
}

void PhysicsWorld::queueContact(b2Contact* contact, bool begin) {
    b2Fixture* fa = contact->GetFixtureA();
    b2Fixture* fb = contact->GetFixtureB();
    Collider2D* a = colliderOf(fa);
    Collider2D* b = colliderOf(fb);
    if (!a || !b) return;
    // Colliders cut into pieces touch through several fixture pairs: the first begins, the last
    // ends.
    if (a->_fixtures.size() > 1 || b->_fixtures.size() > 1) {
        // Box2D may hand over the two fixtures in either order, so both orders are matched.
        auto it = std::find_if(_contactCounts.begin(), _contactCounts.end(),
                               [a, b](const ContactCount& k) {
                                   return (k.a == a && k.b == b) || (k.a == b && k.b == a);
                               });
        // For a polygon of two pieces on a box, the first begin stores 1 and is reported, and the
        // second makes it 2 silently. Ending goes 2 to 1 silently, then 1 to 0 with the exit
        // event.
        if (begin) {
            if (it != _contactCounts.end()) {
                ++it->count;
                return;
            }
            _contactCounts.push_back({a, b, 1});
        } else {
            // An end without a count belongs to a contact that was already forgotten, so no exit
            // is sent.
            if (it == _contactCounts.end()) return;
            if (--it->count > 0) return;
            _contactCounts.erase(it);
        }
    }
    bool trigger = fa->IsSensor() || fb->IsSensor();
    PendingEvent e{
        Handle<Collider2D>(a), Handle<Collider2D>(b), EventKind::TriggerEnter, {}, {}, {}};
    if (trigger) {
        e.kind = begin ? EventKind::TriggerEnter : EventKind::TriggerExit;
    } else if (!begin) {
        e.kind = EventKind::CollisionExit;
    } else {
        e.kind = EventKind::CollisionEnter;
        b2WorldManifold wm;
        contact->GetWorldManifold(&wm);
        int n = contact->GetManifold()->pointCount;
        b2Vec2 p(0, 0);
        for (int i = 0; i < n; ++i)
            p += wm.points[i];
        // Averages the contact points, so that two points at x = 0.1 and 0.3 report 0.2; the test
        // avoids a division by zero.
        if (n > 0) p *= 1.0f / static_cast<float>(n);
        // Taken as the contact begins, before the solver reacts to it, so it is the speed of
        // approach.
        b2Vec2 rel = fb->GetBody()->GetLinearVelocityFromWorldPoint(p) -
                     fa->GetBody()->GetLinearVelocityFromWorldPoint(p);
        e.point = toUnits(p);
        // Box2D's normal points from A to B, which suits the view of collider a; deliver negates
        // it for b.
        e.normal = {wm.normal.x, wm.normal.y};
        e.relativeVelocity = toUnits(rel);
    }
    _events.push_back(e);
}

void PhysicsWorld::dispatch() {
    for (size_t i = 0; i < _events.size(); ++i) {
        // Copied and reached by index, so the event stays valid even if a callback makes the queue
        // grow.
        PendingEvent e = _events[i];
        deliver(e, false);
        deliver(e, true);
    }
    _events.clear();
}

void PhysicsWorld::deliver(const PendingEvent& e, bool flip) {
    // Each event is delivered once per side, and flip swaps who counts as self.
    const Handle<Collider2D>& selfH = flip ? e.b : e.a;
    const Handle<Collider2D>& otherH = flip ? e.a : e.b;
    auto live = [&]() {
        Collider2D* s = selfH.get();
        Collider2D* o = otherH.get();
        return s && o && s->isActiveAndEnabled() && o->isActiveAndEnabled();
    };
    if (!live()) return;
    Collider2D* self = selfH.get();
    // Listeners on the collider's own object hear first, then those on its body's object if that
    // is another one: a wheel's collider also reports to the car that carries the Rigidbody2D.
    Handle<GameObject> targets[2] = {Handle<GameObject>(self->gameObject()), Handle<GameObject>()};
    if (Rigidbody2D* rb = self->attachedRigidbody(); rb && rb->gameObject() != self->gameObject()) {
        targets[1] = Handle<GameObject>(rb->gameObject());
    }
    for (const Handle<GameObject>& target : targets) {
        for (size_t k = 0;; ++k) {
            // Looked up again on each round, because a callback may add or remove components or
            // destroy the object.
            GameObject* go = target.get();
            if (!go || k >= go->components().size()) break;
            Component* comp = go->components()[k].get();
            auto* listener = dynamic_cast<PhysicsListener*>(comp);
            if (!listener || !comp->isActiveAndEnabled()) continue;
            // An earlier callback may have disabled or destroyed either collider.
            if (!live()) return;
            Collider2D* me = selfH.get();
            Collider2D* other = otherH.get();
            switch (e.kind) {
                case EventKind::TriggerEnter:
                    listener->onTriggerEnter2D(*other);
                    break;
                case EventKind::TriggerExit:
                    listener->onTriggerExit2D(*other);
                    break;
                case EventKind::CollisionEnter:
                case EventKind::CollisionExit: {
                    Collision2D col;
                    col.collider = other;
                    col.otherCollider = me;
                    col.rigidbody = other->attachedRigidbody();
                    col.gameObject = other->gameObject();
                    // queueContact fills the point, normal and velocity for an enter only, so an
                    // exit carries zeros.
                    col.point = e.point;
                    col.normal = flip ? -e.normal : e.normal;
                    col.relativeVelocity = flip ? -e.relativeVelocity : e.relativeVelocity;
                    if (e.kind == EventKind::CollisionEnter) {
                        listener->onCollisionEnter2D(col);
                    } else {
                        listener->onCollisionExit2D(col);
                    }
                    break;
                }
            }
        }
    }
}

void PhysicsWorld::fixedStep(float dt) {
    // Callbacks run last, when the Box2D world is unlocked and the transforms show the finished
    // step, so a listener may move, add or destroy objects; the next step picks the changes up.
    syncBeforeStep();
    _world->Step(dt, kVelocityIterations, kPositionIterations);
    writeBack();
    trackNonDynamicTriggers();
    dispatch();
}

}  // namespace lw
