/*
 * Checks how positions, rotations and scales combine along a chain of parents, and what
 * reparenting keeps. It also covers finding objects by name, path and index, and the ranges and
 * seeds of the random generator. No frame is stepped: transforms and lookups must be right
 * immediately after a change.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/testing/HeadlessRunner.h"

namespace lw {
namespace {

void expectNear(Vec3 a, Vec3 b, float eps = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

// A local point is scaled, then turned, then moved: (10, 0) becomes (20, 0), then (0, 20), then
// (100, 70). Going back, world (0, 0) is (-100, -50) from the parent, (-50, 100) turned back, and
// (-25, 50) after halving.
TEST(TransformTest, WorldFollowsParentChain) {
    HeadlessRunner run;
    GameObject* parent = GameObject::create("p");
    GameObject* child = GameObject::create("c", parent);
    parent->transform().setLocalPosition({100, 50, 0});
    parent->transform().setLocalEulerAngles({0, 0, 90});
    parent->transform().setLocalScale({2, 2, 1});
    child->transform().setLocalPosition({10, 0, 0});
    expectNear(child->transform().position(), {100, 70, 0});
    expectNear(child->transform().lossyScale(), {2, 2, 1});
    expectNear(parent->transform().inverseTransformPoint({100, 70, 0}), {10, 0, 0});
    child->transform().setPosition({0, 0, 0});
    expectNear(child->transform().localPosition(), {-25, 50, 0});
}

// Half a turn about y flips the sign of x, which mirrors a flat picture. Two full turns place
// points as no turn does, but the angle must read back as 720, not 0.
TEST(TransformTest, MirrorAndRotationsBeyond360AreKept) {
    HeadlessRunner run;
    GameObject* o = GameObject::create("o");
    o->transform().setLocalEulerAngles({0, 180, 0});
    expectNear(o->transform().transformPoint({10, 5, 0}), {-10, 5, 0});
    o->transform().setLocalEulerAngles({0, 0, 720});
    EXPECT_FLOAT_EQ(o->transform().localEulerAngles().z, 720);
    expectNear(o->transform().transformPoint({10, 0, 0}), {10, 0, 0});
}

// Keeping the world position changes the local one: (110, 10) less b's (0, 200), halved by its
// scale, is (55, -95). Without keeping it the local value stays and the world position becomes 100
// + 55 = 155.
TEST(TransformTest, ReparentKeepsWorldPositionOrNot) {
    HeadlessRunner run;
    GameObject* a = GameObject::create("a");
    GameObject* b = GameObject::create("b");
    a->transform().setLocalPosition({100, 0, 0});
    b->transform().setLocalPosition({0, 200, 0});
    b->transform().setLocalScale({2, 2, 1});
    GameObject* o = GameObject::create("o", a);
    o->transform().setLocalPosition({10, 10, 0});

    o->setParent(b, true);
    expectNear(o->transform().position(), {110, 10, 0});
    expectNear(o->transform().localPosition(), {55, -95, 0});
    EXPECT_EQ(o->parent(), b);

    o->setParent(a, false);
    expectNear(o->transform().localPosition(), {55, -95, 0});
    expectNear(o->transform().position(), {155, -95, 0});
    EXPECT_EQ(a->find("o"), o);
    EXPECT_EQ(b->childCount(), 0u);
}

// find() follows a path from the object, findDeep() needs just the name at any depth. A rename
// must be seen by the next lookup.
TEST(GameObjectTest, FindByNamePathAndIndex) {
    HeadlessRunner run;
    GameObject* root = GameObject::create("Canvas");
    GameObject* panel = GameObject::create("Panel", root);
    GameObject* btn = GameObject::create("option_btn", panel);
    GameObject::create("second", root);
    EXPECT_EQ(root->find("Panel/option_btn"), btn);
    EXPECT_EQ(root->find("Panel/none"), nullptr);
    EXPECT_EQ(root->child(1)->name(), "second");
    EXPECT_EQ(run.find("Canvas/Panel/option_btn"), btn);
    EXPECT_EQ(root->findDeep("option_btn"), btn);
    EXPECT_EQ(btn->path(), "Canvas/Panel/option_btn");
    btn->setName("renamed");
    EXPECT_EQ(root->find("Panel/renamed"), btn);
}

// The integer range leaves out its upper end while the float check allows it. An empty range such
// as (5, 5) gives its lower end, and the same seed must repeat the same first number.
TEST(RandomTest, RangesAndSeeds) {
    Random::seed(42);
    bool sawLow = false;
    for (int i = 0; i < 20000; ++i) {
        int v = Random::range(0, 3);
        ASSERT_GE(v, 0);
        ASSERT_LT(v, 3) << "the upper end of an integer range is excluded";
        float f = Random::range(1.0f, 2.0f);
        ASSERT_GE(f, 1.0f);
        ASSERT_LE(f, 2.0f);
        sawLow |= v == 0;
    }
    EXPECT_TRUE(sawLow);
    EXPECT_EQ(Random::range(5, 5), 5);
    Random::seed(7);
    uint32_t a = Random::next();
    Random::seed(7);
    EXPECT_EQ(Random::next(), a);
}

}  // namespace
}  // namespace lw
