/*
 * Gives physics tests a ready scene: make places an object, body, circle and box attach parts to
 * it, and step moves the simulation on. The builders are static because they go through
 * GameObject, while step drives the engine the fixture owns. A ContactRecorder added to an object
 * turns its callbacks into strings, which a test compares with the lines it expects after
 * stepping.
 */
#pragma once
// A headless engine stepped one physics step per frame, and a listener that records events.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsListener.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"

namespace lw::test {

/// Records "enter:Other", "exit:Other", "hit:Other" and "unhit:Other" lines.
class ContactRecorder : public Component, public PhysicsListener {
public:
    // Lines stand in the order the callbacks arrived. Nothing here empties the list, so a test
    // that checks a second phase sees the first one's lines too unless it clears them.
    std::vector<std::string> events;
    void onTriggerEnter2D(Collider2D& o) override {
        events.push_back("enter:" + o.gameObject()->name());
    }
    void onTriggerExit2D(Collider2D& o) override {
        events.push_back("exit:" + o.gameObject()->name());
    }
    void onCollisionEnter2D(const Collision2D& c) override {
        events.push_back("hit:" + c.gameObject->name());
    }
    void onCollisionExit2D(const Collision2D& c) override {
        events.push_back("unhit:" + c.gameObject->name());
    }
};

class PhysicsTest : public ::testing::Test {
protected:
    static constexpr float kStep = Time::kFixedDeltaTime;
    /// 981 design units/s^2: a body falls as a real one does at 100 design units per metre.
    static constexpr float kEarthGravityScale = 100;

    // The engine member is built before this body runs and destroyed after the destructor's body,
    // so the quieter echo level covers the test itself but not the engine's own start and end.
    PhysicsTest() { Log::setEchoLevel(LogLevel::Error); }
    ~PhysicsTest() override { Log::setEchoLevel(LogLevel::Debug); }

    /// Runs `n` frames of one fixed step each.
    void step(int n = 1) {
        // A count of zero or less runs no frame.
        for (int i = 0; i < n; ++i)
            engine.frame(kStep);
    }
    PhysicsWorld& world() { return PhysicsWorld::get(); }

    // The position is local: with a parent, `at` is an offset from that parent, not a place in the
    // world.
    static GameObject* make(const char* name, Vec2 at, GameObject* parent = nullptr) {
        GameObject* o = GameObject::create(name, parent);
        o->transform().setLocalPosition(Vec3(at));
        return o;
    }
    static Rigidbody2D* body(GameObject* o, RigidbodyType2D type = RigidbodyType2D::Dynamic,
                             float gravityScale = kEarthGravityScale) {
        auto* rb = o->addComponent<Rigidbody2D>();
        rb->setBodyType(type);
        rb->setGravityScale(gravityScale);
        return rb;
    }
    static CircleCollider2D* circle(GameObject* o, float radius, bool trigger = false) {
        auto* c = o->addComponent<CircleCollider2D>();
        c->setRadius(radius);
        c->setTrigger(trigger);
        return c;
    }
    static BoxCollider2D* box(GameObject* o, Vec2 size, bool trigger = false) {
        auto* c = o->addComponent<BoxCollider2D>();
        c->setSize(size);
        c->setTrigger(trigger);
        return c;
    }

    Engine engine;
};

}  // namespace lw::test
