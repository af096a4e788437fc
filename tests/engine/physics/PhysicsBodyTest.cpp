// Bodies, units, transform sync, joints and bad input.
#include <cmath>
#include <limits>
#include <string>

#include <box2d/box2d.h>
#include <nlohmann/json.hpp>

#include "engine/core/Scene.h"
#include "engine/physics/ConstantForce2D.h"
#include "engine/physics/Joint2D.h"
#include "engine/resources/Template.h"
#include "tests/engine/physics/PhysicsFixture.h"

namespace lw::test {
namespace {

// Design units per second squared, the same number as in metres, though the world itself is scaled
// at 100 units to the metre.
constexpr float kGravityUnits = 9.81f;

// Box2D integrates velocity first, then position: after n steps y = -g dt^2 n (n + 1) / 2.
float fallAfter(int steps, float gravityScale) {
    // For 50 steps of 0.02 s at scale 1 this gives 9.81 * 0.0004 * 50 * 51 / 2, about 5.00 units,
    // against 4.905 from the continuous formula. The difference is why the step-by-step sum is
    // used.
    float dt = Time::kFixedDeltaTime;
    return -kGravityUnits * gravityScale * dt * dt * static_cast<float>(steps * (steps + 1)) / 2;
}

struct FallCase {
    float gravityScale;
    int steps;
};

class GravityScaleTest : public PhysicsTest, public ::testing::WithParamInterface<FallCase> {};

// The body has no collider, so it must still have a mass and fall. It starts away from the origin
// to show that the fall is added to its place and that x is left alone.
TEST_P(GravityScaleTest, BodyWithoutColliderFallsByItsGravityScale) {
    auto [scale, steps] = GetParam();
    GameObject* o = make("ball", {10, 20});
    Rigidbody2D* rb = body(o, RigidbodyType2D::Dynamic, scale);
    step(steps);
    EXPECT_FLOAT_EQ(o->transform().position().x, 10);
    EXPECT_NEAR(o->transform().position().y, 20 + fallAfter(steps, scale),
                std::fabs(fallAfter(steps, scale)) * 1e-3f + 1e-3f);
    // The tolerance grows with the scale, so at scale 0 the velocity must be exactly 0.
    EXPECT_NEAR(rb->velocity().y, -kGravityUnits * scale * Time::kFixedDeltaTime * steps,
                kGravityUnits * scale * 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(Scales, GravityScaleTest,
                         ::testing::Values(FallCase{0, 50}, FallCase{1, 50}, FallCase{70, 5}));

// The games' numbers hold in one world: 9.81 design units/s^2, a body's gravity scale saying how
// hard it falls, and impulses that start a body of mass 1 at their own size in units/s.
struct DropCase {
    const char* what;  // the test's name
    float gravityScale;
    float distance;  // design units fallen
    float seconds;   // in about this time
};

// Measures whole falls by counting steps, where the test above compares single positions with a
// formula.
class GameScaleFallTest : public PhysicsTest, public ::testing::WithParamInterface<DropCase> {};

TEST_P(GameScaleFallTest, FallsItsDistanceInTime) {
    const DropCase& c = GetParam();
    GameObject* o = make("body", {0, 0});
    body(o, RigidbodyType2D::Dynamic, c.gravityScale);
    int steps = 0;
    // The step limit ends the loop when a body does not fall, so that a fault shows as a failed
    // time and not as a hang.
    while (o->transform().position().y > -c.distance && steps < 1000) {
        step();
        ++steps;
    }
    // The count is in whole steps of 0.02 s, so the tolerance is one and a half steps.
    EXPECT_NEAR(static_cast<float>(steps) * kStep, c.seconds, 0.03f) << c.what;
}

// The times follow from sqrt(2 d / (g * scale)): for 270 units at scale 70 that is sqrt(540 /
// 686.7), about 0.89 s.
INSTANTIATE_TEST_SUITE_P(Scales, GameScaleFallTest,
                         ::testing::Values(DropCase{"CarJumps270High", 70, 270, 0.89f},
                                           DropCase{"WaterDrop", 25, 270, 1.48f},
                                           DropCase{"UnscaledBodyDrifts", 1, 10, 1.43f}),
                         [](const auto& info) { return std::string(info.param.what); });

struct PushCase {
    const char* what;  // the test's name
    float mass;
    Vec2 boxSize;  // the collider: its size spreads the mass but does not change it
    float impulse;
    float speed;  // design units per second afterwards
};

class GameScalePushTest : public PhysicsTest, public ::testing::WithParamInterface<PushCase> {};

// The speed gained is impulse / mass, so 800 on a mass of 4 gives 200 units/s. The mass set by
// hand must win over the one the box's area would give, and Box2D's own body must agree with it.
TEST_P(GameScalePushTest, ImpulseChangesVelocityByTheBodysMass) {
    const PushCase& c = GetParam();
    GameObject* o = make("body", {0, 0});
    Rigidbody2D* rb = body(o, RigidbodyType2D::Dynamic, 0);
    box(o, c.boxSize);
    rb->setMass(c.mass);
    // Lets the collider join the body first, so the impulse meets the final mass. The new velocity
    // can be read straight after addForce(), without another step.
    step();
    rb->addForce({c.impulse, 0}, ForceMode2D::Impulse);
    EXPECT_NEAR(rb->velocity().x, c.speed, 1e-2f) << c.what;
    EXPECT_NEAR(rb->b2body()->GetMass(), c.mass, 1e-4f) << c.what;
}

INSTANTIATE_TEST_SUITE_P(Impulses, GameScalePushTest,
                         ::testing::Values(PushCase{"WaterDrop", 1, {20, 20}, 800, 800},
                                           PushCase{"HangingCar", 1, {140, 110}, 200, 200},
                                           PushCase{"HeavyTruck", 4, {300, 150}, 800, 200}),
                         [](const auto& info) { return std::string(info.param.what); });

// An angular impulse L changes the angular velocity by L / I: a point body turns only when it is
// given an inertia, and a set inertia replaces the one its colliders would give.
struct SpinCase {
    const char* what;  // the test's name
    float radius;      // a circle collider's, 0 for none
    float inertia;     // set on the body, 0 for none
    float impulse;
    float degreesPerSecond;
};

// Covers a body with no inertia at all, one with only a set inertia, and one where the set inertia
// competes with a collider's.
class AngularImpulseTest : public PhysicsTest, public ::testing::WithParamInterface<SpinCase> {};

TEST_P(AngularImpulseTest, TurnsByTheBodysInertia) {
    const SpinCase& c = GetParam();
    GameObject* o = make("body", {0, 0});
    Rigidbody2D* rb = body(o, RigidbodyType2D::Dynamic, 0);
    // Without drag the spin stays constant, which the rotation check after ten steps needs.
    rb->setAngularDrag(0);
    if (c.radius > 0) circle(o, c.radius, true);
    if (c.inertia > 0) rb->setInertia(c.inertia);
    step();
    rb->addTorque(c.impulse, ForceMode2D::Impulse);
    EXPECT_NEAR(rb->angularVelocity(), c.degreesPerSecond, 1e-2f) << c.what;
    step(10);
    // Ten steps are 0.2 s, so a spin of 28.65 degrees per second has turned the body by about 5.7
    // degrees.
    EXPECT_NEAR(rb->rotation(), c.degreesPerSecond * 10 * kStep, 0.05f) << c.what;
}

// 57.2957795 turns radians into degrees. In the last case 1 / 2 rad/s is 28.65 degrees per second;
// a disc of radius 10 and mass 1 would have an inertia of 50 and give only about 1.15.
INSTANTIATE_TEST_SUITE_P(Spins, AngularImpulseTest,
                         ::testing::Values(SpinCase{"PointBodyDoesNotTurn", 0, 0, -0.4f, 0},
                                           SpinCase{"PointBodyWithInertiaTurns", 0, 1.3f, -0.4f,
                                                    -0.4f / 1.3f * 57.2957795f},
                                           SpinCase{"SetInertiaReplacesTheColliders", 10, 2, 1,
                                                    1 / 2.0f * 57.2957795f}),
                         [](const auto& info) { return std::string(info.param.what); });

// The first value is good and must survive the two bad ones, each of which is worth one warning.
TEST_F(PhysicsTest, InertiaThatIsNegativeOrNotFiniteIsRejected) {
    LogCapture log;
    GameObject* o = make("drop", {0, 0});
    Rigidbody2D* rb = body(o, RigidbodyType2D::Dynamic, 0);
    rb->setInertia(0.5f);
    rb->setInertia(-1);
    rb->setInertia(std::numeric_limits<float>::infinity());
    EXPECT_EQ(log.count(LogLevel::Warning), 2u);
    EXPECT_FLOAT_EQ(rb->inertia(), 0.5f);
}

TEST_F(PhysicsTest, GravityScaleChangedAtRunTimeStopsTheFall) {
    GameObject* o = make("ball", {0, 0});
    Rigidbody2D* rb = body(o, RigidbodyType2D::Dynamic, 70);
    step(3);
    rb->setGravityScale(0);
    // Switching gravity off only stops the speeding up; the speed gained in three steps has to be
    // cleared as well for the ball to stand still.
    rb->setVelocity({0, 0});
    float y = o->transform().position().y;
    step(10);
    EXPECT_FLOAT_EQ(o->transform().position().y, y);
}

// Mass 2 halves everything linear. An impulse changes the velocity at once, so (200, -100) gives
// (100, -50), while a plain force acts over the next step.
TEST_F(PhysicsTest, ImpulsesAndForcesChangeVelocityByMass) {
    GameObject* o = make("ball", {0, 0});
    Rigidbody2D* rb = body(o, RigidbodyType2D::Dynamic, 0);
    circle(o, 10);
    rb->setMass(2);
    step();  // the shape is attached on the first step
    rb->addForce({200, -100}, ForceMode2D::Impulse);
    EXPECT_NEAR(rb->velocity().x, 100, 1e-3);
    EXPECT_NEAR(rb->velocity().y, -50, 1e-3);
    step();
    EXPECT_NEAR(o->transform().position().x, 100 * Time::kFixedDeltaTime, 1e-3);

    rb->setVelocity({0, 0});
    rb->addForce({1000, 0});  // 500 units/s^2 for one step
    // 1000 / 2 = 500 units/s^2 for 0.02 s adds 10 units/s.
    step();
    EXPECT_NEAR(rb->velocity().x, 500 * Time::kFixedDeltaTime, 1e-3);

    // A solid disc of mass m and radius r has inertia m r^2 / 2.
    rb->setVelocity({0, 0});
    rb->setAngularVelocity(0);
    rb->setAngularDrag(0);
    rb->addTorque(100, ForceMode2D::Impulse);
    // 2 * 10 * 10 / 2 = 100, so a torque impulse of 100 gives 1 rad/s, which is 57.3 degrees per
    // second. Velocity, spin and drag were cleared first so that nothing else is in the result.
    float inertia = 2 * 10 * 10 / 2.0f;
    EXPECT_NEAR(rb->angularVelocity(), 100 / inertia * 57.2957795f, 1e-2);
}

// A position written by code must move the body without stopping it: from 500, one step at 100
// units/s leads to 502.
TEST_F(PhysicsTest, BodyMovedByCodeKeepsItsVelocityAndMovedParentsCarryTheirBodies) {
    GameObject* parent = make("parent", {0, 0});
    GameObject* o = make("ball", {0, 0}, parent);
    Rigidbody2D* rb = body(o, RigidbodyType2D::Dynamic, 0);
    rb->setVelocity({100, 0});
    step();
    o->transform().setPosition({500, 0, 0});
    step();
    EXPECT_NEAR(o->transform().position().x, 502, 1e-2);
    EXPECT_NEAR(rb->velocity().x, 100, 1e-3);

    // Only the parent moves here, yet the body's world position has changed with it and the
    // simulation has to take that over.
    parent->transform().setLocalPosition({0, 300, 0});
    step();
    EXPECT_NEAR(o->transform().position().y, 300, 1e-2);
    EXPECT_NEAR(rb->position().y, 300, 1e-2);
}

// Physics sets world positions. As the crane falls, the hook's local position must change by the
// opposite amount, or the hook would be dragged down along with its parent.
TEST_F(PhysicsTest, BodyUnderAFallingBodyIsNotCarriedByIt) {
    GameObject* parent = make("crane", {0, 0});
    GameObject* child = make("hook", {50, 0}, parent);
    body(child, RigidbodyType2D::Dynamic, 0);  // written back before its parent
    body(parent);
    step(20);
    EXPECT_LT(parent->transform().position().y, -50);
    EXPECT_NEAR(child->transform().position().y, 0, 1e-3);
    EXPECT_NEAR(child->transform().position().x, 50, 1e-3);
}

// The parent's scale of 100 makes radius 0.5 into 50 units, which Box2D holds as 0.5 at 100 units
// to the metre. The crate's height of 2 becomes 200 units, or 2 metres.
TEST_F(PhysicsTest, ShapesFollowTheWorldScaleOfTheirObject) {
    GameObject* parent = make("zoom", {0, 0});
    parent->transform().setLocalScale({100, 100, 1});
    GameObject* o = make("ball", {0, 0}, parent);
    CircleCollider2D* c = circle(o, 0.5f);
    BoxCollider2D* b = box(make("crate", {3, 0}, parent), {1, 2});
    step();
    ASSERT_TRUE(c->isSimulated());
    EXPECT_NEAR(c->b2fixture()->GetShape()->m_radius, 0.5f, 1e-5);  // 50 design units
    b2AABB aabb = b->b2fixture()->GetAABB(0);
    // The bounds of a Box2D polygon include a thin skin around it, so the tolerance is wider than
    // for the circle.
    EXPECT_NEAR(aabb.upperBound.y - aabb.lowerBound.y, 2.0f, 0.05f);

    // Changing the radius at run time resizes the same shape.
    c->setRadius(0.25f);
    step();
    EXPECT_NEAR(c->b2fixture()->GetShape()->m_radius, 0.25f, 1e-5);
    // Only the scale changes here: 0.25 * 200 is 50 units, again 0.5 in the world. The fixture is
    // fetched anew for each check and not kept across steps.
    parent->transform().setLocalScale({200, 200, 1});
    step();
    EXPECT_NEAR(c->b2fixture()->GetShape()->m_radius, 0.5f, 1e-5);
}

// Half a turn about x or y shows an object from behind, so its picture is mirrored while the
// physics stays flat. The shape must be mirrored and spun to match, or it would drift away from
// what is drawn.
TEST_F(PhysicsTest, TurnedOverBodyTurnsWithItsPicture) {
    for (Vec3 euler : {Vec3{0, 0, 0}, Vec3{0, 180, 0}, Vec3{180, 0, 30}}) {
        GameObject* o = make("flag", {0, 0});
        o->transform().setLocalEulerAngles(euler);
        Rigidbody2D* rb = body(o, RigidbodyType2D::Dynamic, 0);
        BoxCollider2D* b = box(o, {100, 20});
        // The offset makes the box reach from x = 0 to 100 on one side of the object only, so a
        // missing mirror puts it on the wrong side.
        b->setOffset({50, 0});
        rb->setAngularVelocity(90);
        // 20 steps at 90 degrees per second turn the body by 36 degrees, enough to show a spin in
        // the wrong direction.
        step(20);
        b2Fixture* f = b->b2fixture();
        ASSERT_TRUE(f);
        // Takes a point of the picture through the transform into the world, then from design
        // units to metres for Box2D. Points near both ends of the box must hit, and points behind
        // or above it must miss.
        auto inShape = [&](Vec3 local) {
            Vec2 w = o->transform().transformPoint(local).xy();
            return f->TestPoint({w.x / 100, w.y / 100});
        };
        EXPECT_TRUE(inShape({95, 0, 0})) << euler.x << "," << euler.y;
        EXPECT_TRUE(inShape({5, 0, 0})) << euler.x << "," << euler.y;
        EXPECT_FALSE(inShape({-50, 0, 0})) << euler.x << "," << euler.y;
        EXPECT_FALSE(inShape({50, 30, 0})) << euler.x << "," << euler.y;
        GameObject::destroy(o);
        step();
    }
}

// Without its body the collider stays in the world but belongs to no rigidbody, so nothing moves
// it. Enabling the body again has to take the collider back and go on with the fall.
TEST_F(PhysicsTest, DisablingTheBodyLeavesItsColliderStaticWhereItIs) {
    GameObject* o = make("ball", {0, 0});
    Rigidbody2D* rb = body(o);
    CircleCollider2D* c = circle(o, 10);
    step(5);
    float y = o->transform().position().y;
    // Makes sure the ball was really falling, as standing still afterwards would prove nothing
    // otherwise.
    ASSERT_LT(y, 0);
    rb->setEnabled(false);
    step(5);
    EXPECT_FLOAT_EQ(o->transform().position().y, y);
    EXPECT_TRUE(c->isSimulated());
    EXPECT_EQ(c->attachedRigidbody(), nullptr);
    rb->setEnabled(true);
    step(5);
    EXPECT_LT(o->transform().position().y, y);
    EXPECT_EQ(c->attachedRigidbody(), rb);
}

// No connected body is set, so the pivot hangs in the space of the bob's parent. At first it is
// -100 + 50 = -50 below the frame, and it must follow when the frame moves.
TEST_F(PhysicsTest, HingeConnectedAnchorMovesWithItsParent) {
    GameObject* frame = make("frame", {0, 0});
    GameObject* bob = make("bob", {0, -100}, frame);
    body(bob);
    circle(bob, 10);
    auto* hinge = bob->addComponent<HingeJoint2D>();
    hinge->setAnchor({0, 50});  // the pivot is 50 units above the bob
    step(10);
    ASSERT_TRUE(hinge->isSimulated());
    EXPECT_NEAR(hinge->connectedAnchor().x, 0, 1e-3);
    EXPECT_NEAR(hinge->connectedAnchor().y, -50, 1e-3);
    EXPECT_NEAR(bob->transform().position().y, -100, 1);  // hangs under the pivot

    frame->transform().setLocalPosition({400, 200, 0});
    step(100);
    // The frame's new place (400, 200) plus the connected anchor (0, -50). The bob's centre hangs
    // 50 lower, at y = 100.
    Vec2 pivot{400, 150};
    Vec2 pin = bob->transform().transformPoint({0, 50, 0}).xy();
    EXPECT_LT(Vec2::distance(pin, pivot), 1.0f);
    EXPECT_NEAR(bob->transform().position().y, 100, 2);

    // A new connected anchor moves the pivot (and turns auto-configure off).
    hinge->setConnectedAnchor({100, -50});
    step(150);
    EXPECT_FALSE(hinge->autoConfigureConnectedAnchor());
    // The pivot is now (400, 200) + (100, -50) = (500, 150). Only the pinned point is checked,
    // because the bob may still be swinging after the sideways move.
    pin = bob->transform().transformPoint({0, 50, 0}).xy();
    EXPECT_LT(Vec2::distance(pin, {500, 150}), 1.0f);
}

TEST_F(PhysicsTest, HingeHoldsTwoBodiesTogetherAndLetsGoWhenTheOtherIsDestroyed) {
    GameObject* top = make("top", {0, 0});
    Rigidbody2D* anchor = body(top, RigidbodyType2D::Kinematic);
    circle(top, 10);
    GameObject* bob = make("bob", {0, -100});
    body(bob);
    circle(bob, 10);
    auto* hinge = bob->addComponent<HingeJoint2D>();
    // The anchor lies 100 above the bob, exactly at the centre of `top`, so the joint starts
    // without any pull.
    hinge->setAnchor({0, 100});
    hinge->setConnectedBody(anchor);
    step(20);
    ASSERT_TRUE(hinge->isSimulated());
    EXPECT_NEAR(bob->transform().position().y, -100, 1);
    anchor->setVelocity({50, 0});
    step(50);
    // The kinematic body has moved 50 units in a second; the bob may trail a little but has to
    // come along.
    EXPECT_NEAR(bob->transform().position().x, top->transform().position().x, 5);

    // The joint must go together with the body it is tied to. The bob's own hinge component stays,
    // but it is no longer simulated.
    GameObject::destroy(top);
    step(20);
    EXPECT_FALSE(hinge->isSimulated());
    EXPECT_LT(bob->transform().position().y, -150);  // falls freely
}

// The hinge sits at the wheel's centre and is tied to no other body, so the motor turns the wheel
// without moving it.
TEST_F(PhysicsTest, HingeMotorTurnsTheBodyUpToItsLimit) {
    GameObject* wheel = make("wheel", {0, 0});
    body(wheel, RigidbodyType2D::Dynamic, 0);
    circle(wheel, 20);
    auto* hinge = wheel->addComponent<HingeJoint2D>();
    hinge->setMotor(true, 90, 1e6f);
    step(50);  // one second at 90 degrees per second
    EXPECT_NEAR(hinge->jointAngle(), 90, 3);
    EXPECT_NEAR(wheel->transform().position().x, 0, 1e-2);  // turns in place
    hinge->setLimits(true, -10, 120);
    // Another second at 90 degrees per second would reach 180, so stopping near 120 is the work of
    // the limit.
    step(50);
    EXPECT_NEAR(hinge->jointAngle(), 120, 2);
    hinge->setEnabled(false);
    wheel->getComponent<Rigidbody2D>()->setAngularVelocity(90);
    // 25 steps at 90 degrees per second add 45 to the 120 already turned, about 165, which the
    // limit would have prevented.
    step(25);
    EXPECT_FALSE(hinge->isSimulated());
    EXPECT_GT(wheel->getComponent<Rigidbody2D>()->rotation(), 150);  // past the limit, free
}

// Deactivating the parent must take body and collider out of the world, not just stop them, hence
// the check for zero bodies. The ball keeps its place meanwhile and falls on from there once the
// group is active again.
TEST_F(PhysicsTest, DeactivatedObjectLeavesTheSimulationAndComesBack) {
    GameObject* group = make("group", {0, 0});
    GameObject* ball = make("ball", {0, 0}, group);
    Rigidbody2D* rb = body(ball);
    CircleCollider2D* c = circle(ball, 10);
    step();
    ASSERT_TRUE(rb->isSimulated() && c->isSimulated());
    group->setActive(false);
    step();
    EXPECT_FALSE(rb->isSimulated());
    EXPECT_FALSE(c->isSimulated());
    EXPECT_EQ(world().bodyCount(), 0u);
    float y = ball->transform().position().y;
    step(10);
    EXPECT_FLOAT_EQ(ball->transform().position().y, y);
    group->setActive(true);
    step(10);
    EXPECT_TRUE(c->isSimulated());
    EXPECT_LT(ball->transform().position().y, y);
}

TEST_F(PhysicsTest, TargetJointPullsItsBodyToTheTarget) {
    GameObject* o = make("cart", {0, 0});
    body(o, RigidbodyType2D::Dynamic, 0);
    circle(o, 10);
    auto* target = o->addComponent<TargetJoint2D>();
    // Caps the pull of the joint; with gravity off, this force only has to move the cart itself.
    target->setMaxForce(100000);
    step();
    EXPECT_NEAR(target->target().x, 0, 1e-3);  // auto-configured where the anchor is
    // Setting a target replaces the automatic one. 100 steps give the cart two seconds to arrive
    // and settle.
    target->setTarget({300, -120});
    step(100);
    EXPECT_LT(Vec2::distance(o->transform().position().xy(), {300, -120}), 2.0f);

    target->setEnabled(false);
    step();
    EXPECT_FALSE(target->isSimulated());
}

// Ten steps are 0.2 s, so 100 units/s^2 builds up 20 units/s. With the component gone the speed
// stays at 20, and the opposite force, added as a new component, takes it back to 0 in the same
// time.
TEST_F(PhysicsTest, ConstantForceCanBeRemovedAndAddedBack) {
    GameObject* o = make("sled", {0, 0});
    Rigidbody2D* rb = body(o, RigidbodyType2D::Dynamic, 0);
    auto* f = o->addComponent<ConstantForce2D>();
    f->setForce({100, 0});  // mass 1: 100 units/s^2
    step(10);
    EXPECT_NEAR(rb->velocity().x, 100 * 10 * Time::kFixedDeltaTime, 1e-2);
    GameObject::destroy(f);
    step(10);
    EXPECT_NEAR(rb->velocity().x, 20, 1e-2);
    o->addComponent<ConstantForce2D>()->setForce({-100, 0});
    step(10);
    EXPECT_NEAR(rb->velocity().x, 0, 1e-2);
}

// The settings belong to the scene but the world outlives it, so a scene that names no gravity
// must bring back the default instead of keeping the moon's.
TEST_F(PhysicsTest, SceneSettingsSetGravityAndAScenesWithoutThemResetIt) {
    Scene moon("Moon");
    moon.setSettings({{"gravity", {0, -1.62}}});
    world().sceneActivated(moon);
    EXPECT_NEAR(world().gravity().y, -1.62f, 1e-6);
    // -1.62 units/s^2 at 100 units to the metre is -0.0162 in Box2D's world.
    EXPECT_NEAR(world().b2world().GetGravity().y, -0.0162f, 1e-7) << "design units, not metres";
    Scene plain("Plain");
    world().sceneActivated(plain);
    EXPECT_EQ(world().gravity(), PhysicsWorld::kDefaultGravity);
}

// The hinge names its connected body as "#Anchor", an object elsewhere in the same template, so
// the reference has to be resolved to the new instance's own rigidbody. The mass of 3 must hold in
// Box2D too, whatever the triangle's area.
TEST_F(PhysicsTest, TemplatesAuthorBodiesCollidersAndJoints) {
    nlohmann::json j = {
        {"name", "Rig"},
        {"children",
         {{{"name", "Anchor"},
           {"components",
            {{{"type", "Rigidbody2D"}, {"bodyType", "Kinematic"}},
             {{"type", "CircleCollider2D"}, {"radius", 5}, {"isTrigger", true}}}}},
          {{"name", "Arm"},
           {"transform", {{"position", {0, -50, 0}}}},
           {"components",
            {{{"type", "Rigidbody2D"}, {"mass", 3}, {"gravityScale", 2}},
             {{"type", "PolygonCollider2D"}, {"points", {{0, 0}, {10, 0}, {0, 10}}}},
             {{"type", "HingeJoint2D"}, {"anchor", {0, 50}}, {"connectedBody", "#Anchor"}}}}}}}};
    std::string error;
    auto t = Template::parse(j, "rig.json", error);
    ASSERT_TRUE(t) << error;
    GameObject* rig = t->instantiate();
    ASSERT_TRUE(rig);
    step(2);
    auto* anchor = rig->find("Anchor")->getComponent<Rigidbody2D>();
    auto* arm = rig->find("Arm");
    EXPECT_EQ(anchor->bodyType(), RigidbodyType2D::Kinematic);
    EXPECT_TRUE(rig->find("Anchor")->getComponent<CircleCollider2D>()->isTrigger());
    EXPECT_FLOAT_EQ(arm->getComponent<Rigidbody2D>()->mass(), 3);
    EXPECT_NEAR(arm->getComponent<Rigidbody2D>()->b2body()->GetMass(), 3, 1e-4);
    EXPECT_EQ(arm->getComponent<HingeJoint2D>()->connectedBody(), anchor);
    EXPECT_TRUE(arm->getComponent<HingeJoint2D>()->isSimulated());
    EXPECT_TRUE(arm->getComponent<PolygonCollider2D>()->isSimulated());
}

struct BadShapeCase {
    const char* name;
    // A plain function pointer; the lambdas below convert to it because they capture nothing.
    void (*add)(GameObject*);
};

class DegenerateShapeTest : public PhysicsTest,
                            public ::testing::WithParamInterface<BadShapeCase> {};

// Adds a shape that Box2D cannot use to a falling body. The collider must stay out of the
// simulation, while the body itself goes on with a finite position.
TEST_P(DegenerateShapeTest, IsRejectedWithAWarningNamingTheObject) {
    LogCapture log;
    GameObject* o = make("wonky", {0, 0});
    body(o);
    GetParam().add(o);
    step(3);
    auto* c = o->getComponent<Collider2D>();
    EXPECT_FALSE(c->isSimulated());
    EXPECT_TRUE(log.contains(LogLevel::Warning, "wonky")) << GetParam().name;
    EXPECT_EQ(log.count(LogLevel::Warning), 1u) << "warned once, not every step";
    EXPECT_TRUE(std::isfinite(o->transform().position().y));
}

// Each case has no area: a radius of zero or less, a box of height 0, too few points, four points
// all on the line y = x, or one point three times.
INSTANTIATE_TEST_SUITE_P(
    Shapes, DegenerateShapeTest,
    ::testing::Values(
        BadShapeCase{"zero radius",
                     [](GameObject* o) { o->addComponent<CircleCollider2D>()->setRadius(0); }},
        BadShapeCase{"negative radius",
                     [](GameObject* o) { o->addComponent<CircleCollider2D>()->setRadius(-3); }},
        BadShapeCase{"flat box",
                     [](GameObject* o) {
                         o->addComponent<BoxCollider2D>()->setSize({10, 0});
                     }},
        BadShapeCase{"two points",
                     [](GameObject* o) {
                         o->addComponent<PolygonCollider2D>()->setPoints({{0, 0}, {10, 0}});
                     }},
        BadShapeCase{"colinear points",
                     [](GameObject* o) {
                         o->addComponent<PolygonCollider2D>()->setPoints(
                             {{0, 0}, {10, 10}, {20, 20}, {5, 5}});
                     }},
        BadShapeCase{"coincident points",
                     [](GameObject* o) {
                         o->addComponent<PolygonCollider2D>()->setPoints({{1, 1}, {1, 1}, {1, 1}});
                     }}),
    [](const auto& info) {
        // GoogleTest accepts only letters, digits and underscores in these names, so "zero radius"
        // becomes "zero_radius".
        std::string n = info.param.name;
        for (char& ch : n) {
            if (ch == ' ') ch = '_';
        }
        return n;
    });

// A scale of 0 shrinks the radius to 0, which warns once over three steps. The collider must be
// tried again when the scale changes, not be given up for good.
TEST_F(PhysicsTest, ShapeBecomesValidAgainAfterADegenerateScale) {
    LogCapture log;
    GameObject* o = make("pop", {0, 0});
    CircleCollider2D* c = circle(o, 10);
    o->transform().setLocalScale({0, 0, 1});
    step(3);
    EXPECT_FALSE(c->isSimulated());
    o->transform().setLocalScale({1, 1, 1});
    step();
    EXPECT_TRUE(c->isSimulated());
    EXPECT_EQ(log.count(LogLevel::Warning), 1u);
}

// One good velocity followed by six bad calls, each of which must be dropped whole and warned
// about. A single NaN let into the solver would spread to the position and to whatever the body
// touches.
TEST_F(PhysicsTest, NonFiniteVelocitiesAndImpulsesAreRejected) {
    constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
    constexpr float kInf = std::numeric_limits<float>::infinity();
    LogCapture log;
    GameObject* o = make("rocket", {0, 0});
    Rigidbody2D* rb = body(o, RigidbodyType2D::Dynamic, 0);
    circle(o, 10);
    rb->setVelocity({10, 0});
    rb->setVelocity({kNaN, 0});
    rb->addForce({0, kInf}, ForceMode2D::Impulse);
    rb->addForce({kNaN, kNaN});
    rb->addForceAtPosition({1, 1}, {kInf, 0});
    rb->setAngularVelocity(kInf);
    rb->addTorque(kNaN, ForceMode2D::Impulse);
    step(2);
    EXPECT_EQ(log.count(LogLevel::Warning), 6u);
    EXPECT_TRUE(log.contains(LogLevel::Warning, "rocket"));
    EXPECT_NEAR(rb->velocity().x, 10, 1e-4);
    EXPECT_EQ(rb->velocity().y, 0);
    EXPECT_EQ(rb->angularVelocity(), 0);
    // The good 10 units/s still counts: two steps of 0.02 s move the rocket 0.4 units.
    EXPECT_NEAR(o->transform().position().x, 0.4f, 1e-4);

    // Emptied so that the warning checked next can come only from the bad transform.
    log.clear();
    // A position set by code reaches the body on the next step, so it needs the same check as the
    // setters; the body has to keep a finite position.
    o->transform().setLocalPosition({kNaN, 0, 0});
    step();
    EXPECT_TRUE(log.contains(LogLevel::Warning, "rocket"));
    EXPECT_TRUE(std::isfinite(rb->position().x));
}

}  // namespace
}  // namespace lw::test
