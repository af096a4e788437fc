#pragma once
// The 2D physics world (Box2D): steps bodies, keeps them in line with their transforms and
// dispatches contact and trigger events after each step.
//
//   class Coin : public lw::Component, public lw::PhysicsListener {
//       void onTriggerEnter2D(lw::Collider2D& other) override {
//           if (other.gameObject()->name() == "Car") lw::GameObject::destroy(gameObject());
//       }
//   };
//   // Template: {"type": "Rigidbody2D", "bodyType": "Kinematic", "gravityScale": 70},
//   //           {"type": "CircleCollider2D", "radius": 0.5, "isTrigger": true}
//
// World units are design units (100 per Box2D metre); shapes follow their object's world scale.
// Gravity is 9.81 design units/s^2 (a body's gravity scale says how hard it falls); a body's mass
// is its Rigidbody2D mass (1 unless set; colliders only spread it), so an impulse of 800 starts a
// body of mass 1 at 800 design units/s.
// Events of a step are queued and dispatched after it, to listeners on the collider's object and
// on its body's object; events of a collider disabled or destroyed meanwhile are dropped.
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/physics/Collider2D.h"

class b2World;
class b2Body;
class b2Fixture;
class b2Contact;
class b2Joint;

namespace lw {

class Collider2D;
class ConstantForce2D;
class GameObject;
class Joint2D;
class Rigidbody2D;
class Scene;

class PhysicsWorld final : public EngineSystem {
public:
    /// Design units per second squared, the same for every game: a body's gravity scale says how
    /// hard it falls (70 a car, 25 a water drop). A scene's settings may set {"gravity": [x, y]}.
    static constexpr Vec2 kDefaultGravity{0.0f, -9.81f};
    static constexpr int kVelocityIterations = 8;
    static constexpr int kPositionIterations = 3;

    PhysicsWorld();
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    /// The world of the running engine, created on first use.
    static PhysicsWorld& get();

    /// Syncs moved transforms into bodies, steps by `dt`, writes bodies back and dispatches events.
    void fixedStep(float dt) override;
    void sceneActivated(Scene& scene) override;

    /// In design units per second squared.
    Vec2 gravity() const { return _gravity; }
    /// In design units per second squared; rejects non-finite values.
    void setGravity(Vec2 unitsPerSecond2);
    void setAllowSleeping(bool on);

    size_t bodyCount() const { return _bodies.size(); }
    size_t colliderCount() const { return _colliders.size(); }
    b2World& b2world() { return *_world; }

    /// "Rigidbody2D on 'Root/Child': <what>" as a warning.
    static void warn(const GameObject* o, const char* component, const std::string& what);

private:
    friend class Rigidbody2D;
    friend class Collider2D;
    friend class Joint2D;
    friend class HingeJoint2D;
    friend class TargetJoint2D;
    friend class ConstantForce2D;
    class Listener;

    enum class EventKind : uint8_t { TriggerEnter, TriggerExit, CollisionEnter, CollisionExit };
    struct PendingEvent {
        Handle<Collider2D> a, b;
        EventKind kind;
        Vec2 point, normal, relativeVelocity;  // collisions only; normal from a to b
    };
    struct ContactCount {
        Collider2D* a;
        Collider2D* b;
        int count;
    };
    struct TrackedPair {
        Collider2D* lo;
        Collider2D* hi;
        Handle<Collider2D> hlo, hhi;
    };

    template <class T>
    static void addTo(std::vector<T*>& list, T* item);
    template <class T>
    static void removeFrom(std::vector<T*>& list, T* item);
    void addBody(Rigidbody2D* rb);
    void removeBody(Rigidbody2D* rb);
    void addCollider(Collider2D* c);
    void removeCollider(Collider2D* c);
    void addJoint(Joint2D* j);
    void removeJoint(Joint2D* j);
    void addForce(ConstantForce2D* f);
    void removeForce(ConstantForce2D* f);

    void createBody(Rigidbody2D* rb);
    void destroyBody(Rigidbody2D* rb);
    void detachCollider(Collider2D* c);
    void destroyFixtures(Collider2D* c);
    void forgetContacts(Collider2D* c);
    void updateCollider(Collider2D* c);
    void destroyJoint(Joint2D* j);
    void updateJoint(Joint2D* j);
    b2Body* createStaticBody(const GameObject& at);
    void placeBody(b2Body* body, const GameObject& at);

    bool finitePose(const GameObject& at);
    void syncBeforeStep();
    void writePose(Rigidbody2D* rb);
    void writeBack();
    void trackNonDynamicTriggers();
    void dispatch();
    void deliver(const PendingEvent& e, bool flip);
    void queueContact(b2Contact* contact, bool begin);
    static Rigidbody2D* findBody(GameObject* go);
    void applySceneGravity(const Scene& scene);
    void forgetPairs(Collider2D* c);

    // The listener outlives the world, which may call it while it is torn down.
    std::unique_ptr<Listener> _listener;
    std::unique_ptr<b2World> _world;
    b2Body* _ground = nullptr;
    Vec2 _gravity = kDefaultGravity;
    std::vector<Rigidbody2D*> _bodies;
    std::vector<Collider2D*> _colliders;
    std::vector<Joint2D*> _joints;
    std::vector<ConstantForce2D*> _forces;
    bool _attachDirty = false;
    bool _nonDynamicChanged = true;
    std::vector<PendingEvent> _events;
    std::vector<TrackedPair> _pairs, _nextPairs;
    std::vector<std::pair<Collider2D*, Collider2D*>> _found;
    std::vector<ContactCount> _contactCounts;
    ColliderShape _shapeScratch;
};

}  // namespace lw
