// 2D physics: one step of a pile of 200 bodies with sensors, through our layer and bare Box2D.
#include <benchmark/benchmark.h>

#include <string>

#include <box2d/box2d.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsListener.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"

namespace {

constexpr int kColumns = 20;
constexpr float kSpacing = 25;  // design units between bodies
constexpr float kFirstRow = 60;
constexpr float kBodyRadius = 10;
constexpr float kBodySize = 20;
constexpr float kGroundWidth = 1200;
constexpr float kGroundHeight = 20;
constexpr float kWallHeight = 1200;
constexpr int kSensors = 12;
constexpr float kSensorRadius = 30;
constexpr int kWarmupSteps = 120;
constexpr int kSettleSteps = 1500;  // long enough for the pile to fall asleep
// 981 design units/s^2: the pile falls and settles as real bodies do at 100 units per metre.
constexpr float kPileGravityScale = 100;

float columnX(int i) {
    return (static_cast<float>(i % kColumns) - kColumns / 2.0f) * kSpacing;
}
float rowY(int i) {
    return kFirstRow + static_cast<float>(i / kColumns) * kSpacing;
}
float sensorX(int i) {
    return (static_cast<float>(i % 4) - 1.5f) * 150;
}
float sensorY(int i) {
    return 40 + static_cast<float>(i / 4) * 90;
}

class TriggerCounter : public lw::Component, public lw::PhysicsListener {
public:
    int enters = 0;
    int exits = 0;
    void onTriggerEnter2D(lw::Collider2D&) override { ++enters; }
    void onTriggerExit2D(lw::Collider2D&) override { ++exits; }
};

void staticBox(const char* name, lw::Vec2 at, lw::Vec2 size) {
    lw::GameObject* o = lw::GameObject::create(name);
    o->transform().setLocalPosition(lw::Vec3(at));
    o->addComponent<lw::BoxCollider2D>()->setSize(size);
}

double awakeBodies(b2World& w) {
    int n = 0;
    for (b2Body* b = w.GetBodyList(); b; b = b->GetNext())
        n += b->GetType() == b2_dynamicBody && b->IsAwake();
    return n;
}

/// Bodies dropped into a walled pit with sensors among them, settled for a while.
lw::PhysicsWorld& buildPile(int n, bool allowSleeping) {
    lw::PhysicsWorld& world = lw::PhysicsWorld::get();
    // Without sleep the pile never settles and every step does full work.
    world.setAllowSleeping(allowSleeping);
    staticBox("ground", {0, 0}, {kGroundWidth, kGroundHeight});
    staticBox("left", {-kGroundWidth / 2, kWallHeight / 2}, {kGroundHeight, kWallHeight});
    staticBox("right", {kGroundWidth / 2, kWallHeight / 2}, {kGroundHeight, kWallHeight});
    for (int i = 0; i < n; ++i) {
        lw::GameObject* o = lw::GameObject::create("body" + std::to_string(i));
        o->transform().setLocalPosition({columnX(i), rowY(i), 0});
        o->addComponent<lw::Rigidbody2D>()->setGravityScale(kPileGravityScale);
        if (i % 2 == 0) {
            o->addComponent<lw::CircleCollider2D>()->setRadius(kBodyRadius);
        } else {
            o->addComponent<lw::BoxCollider2D>()->setSize({kBodySize, kBodySize});
        }
    }
    for (int i = 0; i < kSensors; ++i) {
        lw::GameObject* o = lw::GameObject::create("sensor" + std::to_string(i));
        o->transform().setLocalPosition({sensorX(i), sensorY(i), 0});
        auto* c = o->addComponent<lw::CircleCollider2D>();
        c->setRadius(kSensorRadius);
        c->setTrigger(true);
        o->addComponent<TriggerCounter>();
    }
    for (int i = 0; i < kWarmupSteps; ++i)
        world.fixedStep(lw::Time::kFixedDeltaTime);
    return world;
}

// One step through our layer: transform sync, Box2D, write-back, trigger tracking, dispatch.
void physicsStep(benchmark::State& state, bool allowSleeping) {
    lw::Log::setEchoLevel(lw::LogLevel::Error);
    lw::Engine engine;
    lw::PhysicsWorld& world = buildPile(static_cast<int>(state.range(0)), allowSleeping);
    for (auto _ : state)
        world.fixedStep(lw::Time::kFixedDeltaTime);
    state.SetItemsProcessed(state.iterations() * state.range(0));
    state.counters["awake"] = awakeBodies(world.b2world());
}

// The same world stepped by Box2D alone, with a contact listener that only counts.
void box2dStep(benchmark::State& state, bool allowSleeping) {
    struct Counter : b2ContactListener {
        int begins = 0, ends = 0;
        void BeginContact(b2Contact*) override { ++begins; }
        void EndContact(b2Contact*) override { ++ends; }
    } counter;
    lw::Log::setEchoLevel(lw::LogLevel::Error);
    lw::Engine engine;
    lw::PhysicsWorld& world = buildPile(static_cast<int>(state.range(0)), allowSleeping);
    b2World& w = world.b2world();
    w.SetContactListener(&counter);
    for (auto _ : state) {
        w.Step(lw::Time::kFixedDeltaTime, lw::PhysicsWorld::kVelocityIterations,
               lw::PhysicsWorld::kPositionIterations);
    }
    benchmark::DoNotOptimize(counter.begins);
    state.counters["awake"] = awakeBodies(w);
    w.SetContactListener(nullptr);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_PhysicsStep(benchmark::State& state) {
    physicsStep(state, false);
}
void BM_Box2dStep(benchmark::State& state) {
    box2dStep(state, false);
}
// A settled pile, asleep: what is left is our per-object bookkeeping.
void BM_PhysicsStepAsleep(benchmark::State& state) {
    physicsStep(state, true);
}
void BM_Box2dStepAsleep(benchmark::State& state) {
    box2dStep(state, true);
}
BENCHMARK(BM_PhysicsStep)->Arg(200)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Box2dStep)->Arg(200)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PhysicsStepAsleep)->Arg(200)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Box2dStepAsleep)->Arg(200)->Unit(benchmark::kMicrosecond);

}  // namespace
