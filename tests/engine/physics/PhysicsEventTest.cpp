// Contact and trigger events: who hears them, when, and what callbacks may do to them.
#include <string>
#include <vector>

#include "engine/physics/Joint2D.h"
#include "tests/engine/physics/PhysicsFixture.h"

namespace lw::test {
namespace {

using Events = std::vector<std::string>;

/// Moves its object along x by a fixed amount every frame, as a tween would.
class Slider : public Component {
public:
    // World units added per frame, not per second: at 10, a start of -300 needs 30 frames to reach
    // 0.
    float perFrame = 10;
    // Adds to the position found this frame instead of one kept from the start, so y, z and
    // whatever else moved the object are preserved.
    void update() override {
        Vec3 p = transform().localPosition();
        transform().setLocalPosition({p.x + perFrame, p.y, p.z});
    }
};

/// Disables the other collider on its first trigger or collision.
class DisableOther : public Component, public PhysicsListener {
public:
    // The collider is switched off while its overlap is still being reported, so listeners that
    // come later in the same round must be skipped.
    void onTriggerEnter2D(Collider2D& o) override { o.setEnabled(false); }
    void onCollisionEnter2D(const Collision2D& c) override { c.collider->setEnabled(false); }
};

// Who gets destroyed from inside the callback, and whether through destroy() or
// destroyImmediate().
enum class Kill { OtherDeferred, OtherImmediately, SelfDeferred };

/// Destroys an object when "ball" hits it (or it hits "ball").
class DestroyOnHit : public Component, public PhysicsListener {
public:
    Kill how = Kill::OtherDeferred;
    void onCollisionEnter2D(const Collision2D& c) override {
        // Lets the ground meet the tail without destroying it. With the component on the ball, the
        // second test is false, so whatever the ball hits first triggers the kill.
        if (c.gameObject->name() != "ball" && gameObject()->name() != "ball") return;
        switch (how) {
            case Kill::OtherDeferred:
                GameObject::destroy(c.gameObject);
                break;
            case Kill::OtherImmediately:
                // Runs with the collision callback still on the stack; nothing may read c after
                // this call.
                Engine::current().destroyImmediate(c.gameObject);
                break;
            case Kill::SelfDeferred:
                GameObject::destroy(gameObject());
                break;
        }
    }
};

enum class Body { None, Dynamic, Kinematic, Static };

// One pairing of a moving circle and a resting box. Body::None means a collider with no
// Rigidbody2D on its object.
struct OverlapCase {
    const char* name;
    Body moverBody;
    bool moverTrigger;
    Body fixedBody;
    bool fixedTrigger;
    // True expects one enter and one exit on both objects; false expects no event on either.
    bool reported;
};

class TriggerOverlapTest : public PhysicsTest, public ::testing::WithParamInterface<OverlapCase> {
protected:
    // Body::None must return before body() is called, otherwise the pairs without a rigid body
    // would be tested with one.
    static void addBody(GameObject* o, Body b) {
        if (b == Body::None) return;
        body(o,
             b == Body::Dynamic     ? RigidbodyType2D::Dynamic
             : b == Body::Kinematic ? RigidbodyType2D::Kinematic
                                    : RigidbodyType2D::Static,
             0);
    }
};

// The mover is driven by writing its transform, even when it has a dynamic body. With radius 20
// against a half width of 20, the shapes overlap while x lies between -40 and 40, so frame 30 (x =
// 0) is inside and frame 60 (x = 300) is well clear.
TEST_P(TriggerOverlapTest, ReportsEnterAndExitToBothObjects) {
    const OverlapCase& c = GetParam();
    GameObject* mover = make("mover", {-300, 0});
    addBody(mover, c.moverBody);
    circle(mover, 20, c.moverTrigger);
    mover->addComponent<Slider>();
    auto* moverLog = mover->addComponent<ContactRecorder>();
    GameObject* fixed = make("fixed", {0, 0});
    addBody(fixed, c.fixedBody);
    box(fixed, {40, 40}, c.fixedTrigger);
    auto* fixedLog = fixed->addComponent<ContactRecorder>();

    step(30);  // the mover reaches x = 0, well inside
    if (c.reported) {
        EXPECT_EQ(moverLog->events, Events{"enter:fixed"});
        EXPECT_EQ(fixedLog->events, Events{"enter:mover"});
    }
    step(30);  // and leaves on the other side
    if (c.reported) {
        // The extra parentheses are needed because the preprocessor would split the braced list at
        // its comma and pass the macro too many arguments.
        EXPECT_EQ(moverLog->events, (Events{"enter:fixed", "exit:fixed"}));
        EXPECT_EQ(fixedLog->events, (Events{"enter:mover", "exit:mover"}));
    } else {
        // Checked only after the full crossing, so a stray enter or exit at any point fails here.
        EXPECT_TRUE(moverLog->events.empty());
        EXPECT_TRUE(fixedLog->events.empty());
    }
}

// Box2D creates contacts only where at least one body is dynamic, so the kinematic and bodiless
// pairs cannot rest on its contacts alone. Two bodiless triggers are reported, while a bodiless
// trigger against a bodiless solid is not. The name becomes part of the test name, so it must be
// unique and hold only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Pairs, TriggerOverlapTest,
    ::testing::Values(
        OverlapCase{"StaticSensorDynamicSolid", Body::Dynamic, false, Body::None, true, true},
        OverlapCase{"KinematicSensorStaticSolid", Body::Kinematic, true, Body::None, false, true},
        OverlapCase{"KinematicSensorStaticBodySolid", Body::Kinematic, true, Body::Static, false,
                    true},
        OverlapCase{"TwoSensorsWithoutBodies", Body::None, true, Body::None, true, true},
        OverlapCase{"TwoKinematicSensors", Body::Kinematic, true, Body::Kinematic, true, true},
        OverlapCase{"StaticSensorKinematicSolid", Body::Kinematic, false, Body::None, true, true},
        OverlapCase{"DynamicSensorStaticSolid", Body::Dynamic, true, Body::None, false, true},
        OverlapCase{"StaticSensorStaticSolidStayQuiet", Body::None, true, Body::None, false,
                    false}),
    [](const auto& info) { return std::string(info.param.name); });

// Here the physics step moves the sensor, with no transform writes. Covering 300 units in 25 steps
// at 600 per second means 12 units a step.
TEST_F(PhysicsTest, KinematicSensorDrivenByVelocityCrossesAStaticSolid) {
    GameObject* probe = make("probe", {-300, 0});
    body(probe, RigidbodyType2D::Kinematic)->setVelocity({600, 0});
    circle(probe, 20, true);
    auto* probeLog = probe->addComponent<ContactRecorder>();
    GameObject* wall = make("wall", {0, 0});
    box(wall, {40, 40});
    step(25);  // x = 0
    EXPECT_EQ(probeLog->events, Events{"enter:wall"});
    step(25);
    EXPECT_EQ(probeLog->events, (Events{"enter:wall", "exit:wall"}));
}

// The box has a half height of 10 and the sensor a radius of 50, so the rock enters near y = 60
// and has left below y = -60. The 100 steps must cover that fall of 260.
TEST_F(PhysicsTest, FallingBodyThroughAStaticSensorEntersAndExits) {
    GameObject* sensor = make("sensor", {0, 0});
    circle(sensor, 50, true);
    auto* sensorLog = sensor->addComponent<ContactRecorder>();
    GameObject* rock = make("rock", {0, 200});
    body(rock);
    box(rock, {20, 20});
    auto* rockLog = rock->addComponent<ContactRecorder>();
    step(100);
    EXPECT_EQ(sensorLog->events, (Events{"enter:rock", "exit:rock"}));
    EXPECT_EQ(rockLog->events, (Events{"enter:sensor", "exit:sensor"}));
}

// The car has the body but no collider, and the wheel has the collider but no body. Both hear the
// hit, while the ground is told the name of the wheel, the object that owns the collider.
TEST_F(PhysicsTest, CollisionReachesBothObjectsAndTheBodyOfAChildCollider) {
    GameObject* ground = make("ground", {0, 0});
    box(ground, {1000, 20});
    auto* groundLog = ground->addComponent<ContactRecorder>();
    GameObject* car = make("car", {0, 100});
    body(car);
    auto* carLog = car->addComponent<ContactRecorder>();
    GameObject* wheel = make("wheel", {0, -20}, car);
    circle(wheel, 10);
    auto* wheelLog = wheel->addComponent<ContactRecorder>();

    struct Probe : Component, PhysicsListener {
        // A copy, because the test reads it after the callback has returned.
        Collision2D seen;
        void onCollisionEnter2D(const Collision2D& c) override { seen = c; }
    };
    auto* probe = wheel->addComponent<Probe>();
    step(50);
    EXPECT_EQ(groundLog->events, Events{"hit:wheel"});
    EXPECT_EQ(wheelLog->events, Events{"hit:ground"});
    EXPECT_EQ(carLog->events, Events{"hit:ground"});
    const Collision2D& c = probe->seen;
    EXPECT_EQ(c.gameObject, ground);
    // From the listener's side, otherCollider is its own collider, while gameObject is the object
    // it ran into.
    EXPECT_EQ(c.otherCollider, wheel->getComponent<Collider2D>());
    EXPECT_EQ(c.rigidbody, nullptr);
    EXPECT_NEAR(c.normal.y, -1, 1e-3);     // from the wheel towards the ground
    EXPECT_GT(c.relativeVelocity.y, 100);  // the ground comes up at the falling wheel
    EXPECT_NEAR(c.point.y, 10, 2);
}

// The notch is 40 wide and the ball 50 across, so it cannot drop in. It rests on the corners at x
// = -20 and x = 20, its centre sqrt(25 * 25 - 20 * 20) = 15 above the rims at y = 60, hence 75.
TEST_F(PhysicsTest, ConcavePolygonHoldsABallInItsNotchAndReportsOneContact) {
    GameObject* cup = make("cup", {0, 0});
    auto* poly = cup->addComponent<PolygonCollider2D>();
    poly->setPoints(
        {{-60, 0}, {60, 0}, {60, 60}, {20, 60}, {20, 20}, {-20, 20}, {-20, 60}, {-60, 60}});
    auto* cupLog = cup->addComponent<ContactRecorder>();
    GameObject* ball = make("ball", {0, 150});
    body(ball);
    circle(ball, 25);
    auto* ballLog = ball->addComponent<ContactRecorder>();
    step(150);
    // Box2D polygons are convex, so a concave outline has to be split over several fixtures.
    EXPECT_GT(poly->b2fixtures().size(), 1u);
    // Resting on both rims of the notch: 15 above them, where a convex hull would give 25.
    EXPECT_NEAR(ball->transform().position().y, 75, 2);
    EXPECT_NEAR(ball->transform().position().x, 0, 1);
    // The ball touches two corners of an outline made of several fixtures, yet the pair must count
    // as one collision with one hit.
    EXPECT_EQ(cupLog->events, Events{"hit:ball"});
    EXPECT_EQ(ballLog->events, Events{"hit:cup"});
    // Lifting the ball away through its transform must end the contact just as a physical
    // separation would.
    ball->transform().setLocalPosition({0, 400, 0});
    step(2);
    EXPECT_EQ(ballLog->events, (Events{"hit:cup", "unhit:cup"}));
}

TEST_F(PhysicsTest, SelfCrossingPolygonFallsBackToItsHullWithAWarning) {
    LogCapture log;
    GameObject* bow = make("bowtie", {0, 0});
    auto* poly = bow->addComponent<PolygonCollider2D>();
    // The edge from (0, 0) to (40, 40) crosses the one from (40, 0) to (0, 40) at (20, 20). The
    // hull is the 40 by 40 square, which fits in one fixture.
    poly->setPoints({{0, 0}, {40, 40}, {40, 0}, {0, 40}});
    step(2);
    EXPECT_TRUE(poly->isSimulated());
    EXPECT_EQ(poly->b2fixtures().size(), 1u);
    EXPECT_TRUE(log.contains(LogLevel::Warning, "bowtie"));
}

TEST_F(PhysicsTest, ColliderDisabledByAnEarlierCallbackGetsNoFurtherEvents) {
    // Each side disables the other: whichever hears first silences the other side.
    GameObject* sensor = make("sensor", {0, 0});
    circle(sensor, 50, true);
    auto* sensorLog = sensor->addComponent<ContactRecorder>();
    sensor->addComponent<DisableOther>();
    // Must stay the last component added to the sensor: the test fetches it with
    // components().back() and casts it without a check.
    sensor->addComponent<ContactRecorder>();
    GameObject* rock = make("rock", {0, 200});
    body(rock);
    box(rock, {20, 20});
    auto* rockLog = rock->addComponent<ContactRecorder>();
    rock->addComponent<DisableOther>();
    step(100);
    // The total is 1 whichever side is told first, since that order is not fixed here. It also
    // shows that disabling the collider sends no exit to these recorders.
    EXPECT_EQ(sensorLog->events.size() + rockLog->events.size(), 1u);
    bool sensorHeard = sensorLog->events.size() == 1;
    Collider2D* silenced = (sensorHeard ? rock : sensor)->getComponent<Collider2D>();
    EXPECT_FALSE(silenced->enabled());
    EXPECT_FALSE(silenced->isSimulated());
    // The recorder after DisableOther on the side that heard first gets nothing either.
    auto* second = static_cast<ContactRecorder*>(sensor->components().back().get());
    EXPECT_TRUE(second->events.empty());
}

class DestroyInCallbackTest : public PhysicsTest, public ::testing::WithParamInterface<Kill> {};

// The ball falls about 80 before it touches the ground, so the hinge is already simulated when the
// callback destroys one of its two bodies.
TEST_P(DestroyInCallbackTest, IsSafeWithBodiesAndJoints) {
    GameObject* ground = make("ground", {0, 0});
    box(ground, {1000, 20});
    GameObject* ball = make("ball", {0, 100});
    body(ball);
    circle(ball, 10);
    GameObject* tail = make("tail", {0, 130});
    body(tail);
    circle(tail, 5);
    auto* hinge = tail->addComponent<HingeJoint2D>();
    hinge->setConnectedBody(ball->getComponent<Rigidbody2D>());
    if (GetParam() == Kill::SelfDeferred) {
        ball->addComponent<DestroyOnHit>()->how = Kill::SelfDeferred;
    } else {
        ground->addComponent<DestroyOnHit>()->how = GetParam();
    }
    // The raw ball pointer must not be used once the ball is destroyed, so the loop and the check
    // below go through this handle.
    Handle<GameObject> ballHandle(ball);
    step(2);
    ASSERT_TRUE(hinge->isSimulated());
    // Stops at the first step after which the ball is gone; the limit of 100 turns a missing kill
    // into a failure instead of an endless loop.
    for (int i = 0; i < 100 && ballHandle.get(); ++i)
        step();
    EXPECT_FALSE(ballHandle.get());
    EXPECT_FALSE(hinge->isSimulated());  // the connected body went with the ball
    EXPECT_EQ(world().bodyCount(), 1u);  // the tail's
    // Keeps the world running after the removal, so anything left over from the ball or the hinge
    // would be stepped too.
    step(50);
    EXPECT_LT(tail->transform().position().y, 100);
}

INSTANTIATE_TEST_SUITE_P(Ways, DestroyInCallbackTest,
                         ::testing::Values(Kill::OtherDeferred, Kill::OtherImmediately,
                                           Kill::SelfDeferred));

TEST_F(PhysicsTest, SwitchingToTriggerStartsATriggerOverlap) {
    GameObject* ground = make("ground", {0, 0});
    box(ground, {1000, 20});
    GameObject* rock = make("rock", {0, 30});
    body(rock);
    BoxCollider2D* c = box(rock, {20, 20});
    auto* log = rock->addComponent<ContactRecorder>();
    step(50);
    ASSERT_EQ(log->events, Events{"hit:ground"});
    EXPECT_NEAR(rock->transform().position().y, 20, 3);  // Box2D keeps a thin skin around polygons
    // The rock is resting on the ground at this point, so the change happens in the middle of a
    // live contact.
    c->setTrigger(true);
    step(30);
    // The collision ends without an "unhit:ground"; the same pair goes on as a trigger overlap,
    // which ends once the rock has dropped through.
    EXPECT_EQ(log->events, (Events{"hit:ground", "enter:ground", "exit:ground"}));
    EXPECT_LT(rock->transform().position().y, -50);  // fell through
}

TEST_F(PhysicsTest, ResizingATriggerDoesNotReportItAgainAndReachesSleepingBodies) {
    GameObject* sensor = make("sensor", {0, 0});
    CircleCollider2D* c = circle(sensor, 50, true);
    GameObject* rock = make("rock", {30, 0});
    // Nothing solid lies under the rock, so it can fall asleep below only if it is not falling.
    Rigidbody2D* rb = body(rock, RigidbodyType2D::Dynamic, 0);
    box(rock, {20, 20});
    auto* log = rock->addComponent<ContactRecorder>();
    step(3);
    // The rock spans x = 20 to 40, so radius 40 still overlaps it and no second enter or exit may
    // appear.
    c->setRadius(40);
    step(3);
    EXPECT_EQ(log->events, Events{"enter:sensor"});
    step(60);
    ASSERT_FALSE(rb->isAwake());
    // Radius 1 ends well short of the rock's edge at x = 20. Box2D does not update contacts
    // between a sleeping and a static body, so the exit has to arrive although the rock was at
    // rest.
    c->setRadius(1);
    step(3);
    EXPECT_EQ(log->events, (Events{"enter:sensor", "exit:sensor"}));
    step(60);
    ASSERT_FALSE(rb->isAwake());
    sensor->transform().setLocalPosition({30, 0, 0});  // moved onto the sleeping rock
    step(3);
    EXPECT_EQ(log->events, (Events{"enter:sensor", "exit:sensor", "enter:sensor"}));
}

}  // namespace
}  // namespace lw::test
