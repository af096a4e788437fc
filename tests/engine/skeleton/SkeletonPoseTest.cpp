#include "engine/skeleton/Skeleton.h"

#include <cmath>

#include <gtest/gtest.h>

#include "SkeletonTestData.h"
#include "engine/skeleton/AnimationState.h"

namespace lw {
namespace {

using test::parseSkeleton;

constexpr float kTol = 1e-4f;

// The smallest turn between two angles in degrees.
float angleGap(float a, float b) {
    return std::fabs(std::remainder(a - b, 360.0f));
}

// root at (10, 0) turned 90°; arm 20 along it, stretched 2× along its own x; hand 5 along the
// arm, turned a further 90° so its x axis lies along the arm's unstretched y axis.
const char* kChain = R"({
  "pixelsPerUnit": 1,
  "bones": [{"name": "root", "x": 10, "rotation": 90},
            {"name": "arm", "parent": "root", "x": 20, "scaleX": 2},
            {"name": "hand", "parent": "arm", "x": 5, "rotation": 90}]})";

TEST(SkeletonPose, ThreeBoneChainWorldTransforms) {
    Skeleton sk(parseSkeleton(kChain));
    const Bone* root = sk.findBone("root");
    const Bone* arm = sk.findBone("arm");
    const Bone* hand = sk.findBone("hand");
    ASSERT_TRUE(root && arm && hand);

    EXPECT_NEAR(root->worldPosition().x, 10, kTol);
    EXPECT_NEAR(root->worldPosition().y, 0, kTol);
    EXPECT_NEAR(root->worldRotation(), 90, kTol);

    EXPECT_NEAR(arm->worldPosition().x, 10, kTol);
    EXPECT_NEAR(arm->worldPosition().y, 20, kTol);
    EXPECT_NEAR(arm->worldRotation(), 90, kTol);
    EXPECT_NEAR(arm->worldScale().x, 2, kTol);
    EXPECT_NEAR(arm->worldScale().y, 1, kTol);

    // 5 along the arm's x is 10 in skeleton space because of the stretch.
    EXPECT_NEAR(hand->worldPosition().x, 10, kTol);
    EXPECT_NEAR(hand->worldPosition().y, 30, kTol);
    EXPECT_LT(angleGap(hand->worldRotation(), 180), kTol);
    EXPECT_NEAR(hand->worldScale().x, 1, kTol);
    EXPECT_NEAR(hand->worldScale().y, 2, kTol);
}

TEST(SkeletonPose, WritingALocalScaleMovesChildrenAfterUpdate) {
    Skeleton sk(parseSkeleton(kChain));
    sk.findBone("arm")->setLocalScale({1, 1});
    sk.updateWorldTransform();
    EXPECT_NEAR(sk.findBone("hand")->worldPosition().y, 25, kTol);
    EXPECT_NEAR(sk.findBone("hand")->worldScale().y, 1, kTol);
}

TEST(SkeletonPose, SetupPoseRestoresBonesAndSlots) {
    auto data = parseSkeleton(test::oneBone(R"({"1": {
        "bones": {"b": {"rotate": [{"value": 40}], "translate": [{"value": [5, 6]}], "scale": [{"value": [2, 3]}]}},
        "slots": {"s": {"color": [{"value": "#ff000080"}], "attachment": [{"value": "b"}]}}}})"));
    Skeleton sk(data);
    AnimationState state(data);
    ASSERT_TRUE(state.setAnimation(0, "1", true));
    state.apply(sk);
    sk.updateWorldTransform();
    Bone& b = *sk.findBone("b");
    Slot& s = *sk.findSlot("s");
    ASSERT_FLOAT_EQ(b.rotation, 45);
    ASSERT_FLOAT_EQ(b.x, 15);
    ASSERT_FLOAT_EQ(b.scaleY, 3);
    ASSERT_EQ(s.currentAttachment()->name, "b");
    ASSERT_LT(s.alpha(), 1);

    sk.setToSetupPose();
    EXPECT_FLOAT_EQ(b.rotation, 5);
    EXPECT_FLOAT_EQ(b.x, 10);
    EXPECT_FLOAT_EQ(b.y, 0);
    EXPECT_FLOAT_EQ(b.scaleX, 1);
    EXPECT_FLOAT_EQ(b.scaleY, 1);
    EXPECT_EQ(s.color, Color::white());
    EXPECT_EQ(s.currentAttachment()->name, "a");
    // World transforms follow at once, so bones read right without waiting for a frame.
    EXPECT_NEAR(b.worldPosition().x, 10, kTol);
    EXPECT_NEAR(b.worldRotation(), 5, kTol);
}

TEST(SkeletonPose, BoundsCoverShownAttachmentsOnly) {
    auto data = parseSkeleton(R"({
      "pixelsPerUnit": 1,
      "bones": [{"name": "root"}, {"name": "up", "parent": "root", "y": 100, "rotation": 90}],
      "slots": [{"name": "base", "bone": "root", "attachment": "box"},
                {"name": "top", "bone": "up", "attachment": "bar"},
                {"name": "ghost", "bone": "root", "color": "#ffffff00", "attachment": "big"}],
      "attachments": {"base": {"box": {"image": "p", "width": 40, "height": 20}},
                      "top": {"bar": {"image": "p", "x": 10, "width": 30, "height": 6}},
                      "ghost": {"big": {"image": "p", "width": 1000, "height": 1000}}}})");
    Skeleton sk(data);
    Bounds b = sk.bounds();
    // The bar turned 90° is 6 wide and 30 high, centred 10 above the bone at y 100.
    EXPECT_NEAR(b.min.x, -20, kTol);
    EXPECT_NEAR(b.max.x, 20, kTol);
    EXPECT_NEAR(b.min.y, -10, kTol);
    EXPECT_NEAR(b.max.y, 125, kTol);

    sk.alpha = 0;
    EXPECT_TRUE(sk.bounds().empty());
}

}  // namespace
}  // namespace lw
