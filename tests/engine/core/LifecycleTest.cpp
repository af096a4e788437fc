/*
 * Runs small probe components through a headless engine frame by frame and checks when their hooks
 * are called, when new and destroyed objects join or leave the frame, and how frame time turns
 * into fixed steps. The probes write to one shared list, so the order of its entries is the order
 * of the calls. Creating or activating an object writes to the list at once, while start and the
 * update hooks need a step. The last tests cover the time cap and changing an event's listeners
 * while it is being invoked.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/testing/HeadlessRunner.h"

namespace lw {
namespace {

// Shared by every Recorder, so calls of different objects land in one sequence. Tests clear it
// midway to look at a single frame alone.
std::vector<std::string> g_calls;

// Appends "tag.hook" for each hook it receives; the tag tells several recorders apart.
class Recorder : public Component {
public:
    explicit Recorder(std::string tag = "r") : tag(std::move(tag)) {}
    std::string tag;
    void awake() override { g_calls.push_back(tag + ".awake"); }
    void onEnable() override { g_calls.push_back(tag + ".onEnable"); }
    void start() override { g_calls.push_back(tag + ".start"); }
    void fixedUpdate() override { g_calls.push_back(tag + ".fixedUpdate"); }
    void update() override { g_calls.push_back(tag + ".update"); }
    void lateUpdate() override { g_calls.push_back(tag + ".lateUpdate"); }
    void onDisable() override { g_calls.push_back(tag + ".onDisable"); }
    void onDestroy() override { g_calls.push_back(tag + ".onDestroy"); }
};

class LifecycleTest : public ::testing::Test {
protected:
    void SetUp() override { g_calls.clear(); }
    // 0.02 s equals the fixed step, so a normal frame holds exactly one fixedUpdate.
    HeadlessRunner run{0.02f};
};

// awake and onEnable run inside addComponent(), before any frame. The first frame brings start but
// no fixed step; from the second on, fixedUpdate comes before update.
TEST_F(LifecycleTest, HooksRunInFrameOrder) {
    GameObject::create("a")->addComponent<Recorder>("a");
    EXPECT_EQ(g_calls, (std::vector<std::string>{"a.awake", "a.onEnable"}));
    g_calls.clear();
    run.step();
    EXPECT_EQ(g_calls, (std::vector<std::string>{"a.start", "a.update", "a.lateUpdate"}))
        << "a component's first fixed step comes after its start";
    g_calls.clear();
    run.step();
    EXPECT_EQ(g_calls, (std::vector<std::string>{"a.fixedUpdate", "a.update", "a.lateUpdate"}));
}

// On an inactive object even awake waits for the first activation. Later activations repeat only
// onEnable, so awake appears once in the list.
TEST_F(LifecycleTest, InactiveObjectWakesOnFirstActivation) {
    GameObject* o = GameObject::create("a");
    o->setActive(false);
    o->addComponent<Recorder>("a");
    run.step();
    EXPECT_TRUE(g_calls.empty());
    o->setActive(true);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"a.awake", "a.onEnable"}));
    o->setActive(false);
    o->setActive(true);
    EXPECT_EQ(g_calls,
              (std::vector<std::string>{"a.awake", "a.onEnable", "a.onDisable", "a.onEnable"}));
}

// Adds its recorder in the first update only, as the pointer stays set afterwards.
class Spawner : public Component {
public:
    Recorder* spawned = nullptr;
    void update() override {
        if (!spawned) spawned = gameObject()->addComponent<Recorder>("child");
    }
};

TEST_F(LifecycleTest, ComponentCreatedDuringUpdateStartsNextFrame) {
    auto* s = GameObject::create("s")->addComponent<Spawner>();
    run.step();
    ASSERT_NE(s->spawned, nullptr);
    EXPECT_FALSE(s->spawned->started());
    EXPECT_EQ(g_calls, (std::vector<std::string>{"child.awake", "child.onEnable"}))
        << "no update or late update in the frame it was made";
    g_calls.clear();
    run.step();
    // Only the first entry matters: start has to come before any other hook of the new component.
    EXPECT_EQ(g_calls.front(), "child.start");
}

class SelfDestroyer : public Component {
public:
    int updates = 0;
    void update() override {
        ++updates;
        GameObject::destroy(gameObject());
    }
};

// Destroying marks the object at once but frees it at the end of the frame. Handles turn empty
// then, whereas plain pointers such as `killer` dangle, so after the step only the handles are
// asked.
TEST_F(LifecycleTest, DestructionIsDeferredAndHandlesGoEmpty) {
    GameObject* victim = GameObject::create("victim");
    auto* killer = GameObject::create("killer")->addComponent<SelfDestroyer>();
    auto* rec = victim->addComponent<Recorder>("v");
    Handle<GameObject> hv = victim->handle();
    Handle<Component> hk = killer->handle();
    run.step();  // killer destroys itself; victim untouched
    EXPECT_FALSE(hk) << "freed at the end of the frame";
    EXPECT_TRUE(hv);

    g_calls.clear();
    GameObject::destroy(victim);
    EXPECT_TRUE(hv) << "still there until the end of the frame";
    EXPECT_TRUE(victim->isDestroying());
    EXPECT_EQ(run.find("victim"), nullptr) << "a destroying object is not found";
    run.step();
    EXPECT_FALSE(hv);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"v.onDisable", "v.onDestroy"}))
        << "a destroyed object stops updating at once";
    (void)rec;
}

// Holds a handle instead of a pointer, so that updates after the other object is freed find
// nothing and do no harm.
class DestroysOther : public Component {
public:
    Handle<GameObject> other;
    void update() override {
        if (auto* o = other.get()) GameObject::destroy(o);
    }
};

// `first` updates ahead of `second` and destroys it in the same frame. The second object is still
// in memory then, but its update must be skipped.
TEST_F(LifecycleTest, ObjectDestroyedEarlierInTheFrameDoesNotUpdate) {
    auto* first = GameObject::create("first")->addComponent<DestroysOther>();
    GameObject* second = GameObject::create("second");
    second->addComponent<Recorder>("second");
    first->other = second->handle();
    g_calls.clear();
    run.step();
    for (const auto& c : g_calls)
        EXPECT_NE(c, "second.update");
}

TEST_F(LifecycleTest, FixedStepsFollowScaledTime) {
    struct Case {
        float frameTime;
        float timeScale;
        int frames;
        int expectedSteps;
    };
    // Expected steps are scaled time divided by 0.02 s: 60 frames of 1/60 s give 50, and half
    // speed gives 25. A one-second frame is cut to 1/3 s, which holds 16 whole steps.
    const Case cases[] = {
        {1.0f / 60, 1, 60, 50},                            // one second
        {0.02f, 1, 10, 10},        {1.0f / 60, 0, 60, 0},  // frozen
        {1.0f / 60, 0.5f, 60, 25}, {1.0f, 1, 1, 16},       // one frame capped at 1/3 s
    };
    for (const Case& c : cases) {
        struct Counter : Component {
            int n = 0;
            void fixedUpdate() override { ++n; }
        };
        GameObject* o = GameObject::create("counter");
        auto* counter = o->addComponent<Counter>();
        run.step();  // start
        // The step above was needed to start the counter; whatever it counted is dropped here.
        counter->n = 0;
        Time::setTimeScale(c.timeScale);
        run.setFrameTime(c.frameTime);
        run.runFrames(c.frames);
        // One step either way is allowed, since time left over from earlier frames can tip a step
        // into or out of the count.
        EXPECT_NEAR(counter->n, c.expectedSteps, 1)
            << "frame " << c.frameTime << " scale " << c.timeScale;
        Time::setTimeScale(1);
        run.setFrameTime(0.02f);
        GameObject::destroy(o);
        run.step();
    }
}

// The cap comes before the scale: 1 s becomes 1/3 s, and half of that is 1/6 s. Scaling first
// would give 0.5 s and then 1/3 s.
TEST(TimeTest, DeltaIsCappedAndScaled) {
    HeadlessRunner run(1.0f);
    run.step();
    EXPECT_FLOAT_EQ(Time::unscaledDeltaTime(), 1.0f / 3.0f);
    Time::setTimeScale(0.5f);
    run.step();
    EXPECT_FLOAT_EQ(Time::deltaTime(), 1.0f / 6.0f);
}

// During invoke(1) the first listener removes itself and adds "late", which must wait for the next
// invoke; "other" must not be skipped by the removal. So invoke(2) reaches "other" and then
// "late".
TEST(EventTest, ListenerThatRemovesItselfOrAddsAnotherIsSafe) {
    Event<int> ev;
    std::vector<std::string> calls;
    Event<int>::Id selfId = 0;
    // `selfId` is captured by reference because add() returns the id only after the lambda has
    // been made.
    selfId = ev.add([&](int v) {
        calls.push_back("self" + std::to_string(v));
        ev.remove(selfId);
        ev.add([&](int w) { calls.push_back("late" + std::to_string(w)); });
    });
    ev.add([&](int v) { calls.push_back("other" + std::to_string(v)); });
    ev.invoke(1);
    ev.invoke(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"self1", "other1", "other2", "late2"}));
}

// The clearing listener runs first, so the second must not be reached even in the invoke already
// under way.
TEST(EventTest, ClearInsideInvokeStopsTheRest) {
    Event<> ev;
    int later = 0;
    ev.add([&] { ev.clear(); });
    ev.add([&] { ++later; });
    ev.invoke();
    ev.invoke();
    EXPECT_EQ(later, 0);
    EXPECT_EQ(ev.count(), 0u);
}

}  // namespace
}  // namespace lw
