/*
 * Tests how animation tracks advance, report completed passes and pose a skeleton. Each test
 * parses a small one-bone skeleton from JSON, sets animations on numbered tracks, moves time with
 * update, and calls apply to write the pose, which is then compared with the expected offset.
 * Setting an animation with a start time lets many tests read a pose at a chosen moment without
 * any update. Completion listeners are called from within update and may change the tracks
 * themselves.
 */
#include "engine/skeleton/AnimationState.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "SkeletonTestData.h"
#include "engine/core/Log.h"
#include "engine/skeleton/Skeleton.h"

namespace lw {
namespace {

using test::oneBone;
using test::parseSkeleton;

// Keyed rotations are added to this setup value, so it has to be subtracted before a result is
// compared with the numbers in a key.
constexpr float kSetupRotation = 5;  // the rotation of bone "b" in oneBone()
constexpr float kTol = 1e-3f;

// Poses a fresh skeleton with `state` and returns bone "b"'s rotation relative to its setup.
float rotationOffset(const AnimationState& state) {
    // A new skeleton for every reading means that no earlier pose can show through. The state is
    // const here, so reading a pose does not move its time.
    Skeleton sk(state.data());
    state.apply(sk);
    return sk.findBone("b")->rotation - kSetupRotation;
}

// The keys run from 0 to 100 over one second, so each expected value can be read as a percentage
// of the span.
struct CurveCase {
    const char* name;
    const char* curve;  // JSON of the first key's curve
    float time;
    float expected;  // of a 0 → 100 span over one second
};

class AnimationCurves : public ::testing::TestWithParam<CurveCase> {};

TEST_P(AnimationCurves, ValueAtTime) {
    const CurveCase& c = GetParam();
    // The curve text is pasted in as raw JSON, so a name needs its own quotation marks and a
    // bezier is a plain array of four numbers.
    auto data = parseSkeleton(oneBone(std::string(R"({"1": {"bones": {"b": {"rotate": [
        {"time": 0, "value": 0, "curve": )") +
                                      c.curve + R"(}, {"time": 1, "value": 100}]}}}})"));
    AnimationState state(data);
    // The last argument is the start time, which places the entry directly at the moment to be
    // sampled.
    ASSERT_TRUE(state.setAnimation(0, "1", false, c.time));
    EXPECT_NEAR(rotationOffset(state), c.expected, kTol);
}

// Bezier references solved independently to 1e-12.
INSTANTIATE_TEST_SUITE_P(
    Cases, AnimationCurves,
    ::testing::Values(CurveCase{"LinearQuarter", R"("linear")", 0.25f, 25},
                      CurveCase{"LinearEnd", R"("linear")", 1, 100},
                      CurveCase{"SteppedHoldsUntilNextKey", R"("stepped")", 0.99f, 0},
                      CurveCase{"SteppedAtNextKey", R"("stepped")", 1, 100},
                      CurveCase{"EaseInOutMiddle", "[0.42, 0, 0.58, 1]", 0.5f, 50},
                      CurveCase{"EaseInOutQuarter", "[0.42, 0, 0.58, 1]", 0.25f, 12.91619310f},
                      CurveCase{"EaseInOutThreeQuarters", "[0.42, 0, 0.58, 1]", 0.75f,
                                87.08380690f},
                      CurveCase{"EaseOutEarly", "[0.1, 0.8, 0.3, 1]", 0.2f, 70.74808019f}),
    [](const auto& info) { return std::string(info.param.name); });

// The lookup table that makes beziers cheap must agree with the exact solution everywhere,
// steep ends included.
TEST(AnimationCurves, BezierTableMatchesExactSolution) {
    // The four numbers are x1, y1, x2, y2 of the control points. The shapes include ones that are
    // almost vertical somewhere, and the last one has y values outside 0 to 1, so it overshoots.
    const float shapes[][4] = {{0.42f, 0, 0.58f, 1}, {0, 1, 0, 1},     {1, 0, 1, 0},
                               {0.9f, 0, 1, 0.1f},   {0, 0, 0.05f, 1}, {0.3f, -0.5f, 0.7f, 1.5f}};
    constexpr int kSteps = 1000;
    for (const auto& sh : shapes) {
        Curve c;
        c.type = Curve::Type::Bezier;
        c.cx1 = sh[0];
        c.cy1 = sh[1];
        c.cx2 = sh[2];
        c.cy2 = sh[3];
        std::vector<float> tables;
        c.buildTable(tables);
        ASSERT_FALSE(tables.empty());
        float worst = 0;
        // Samples 1001 evenly spaced points, both ends included.
        for (int i = 0; i <= kSteps; ++i) {
            float t = static_cast<float>(i) / kSteps;
            // With a table pointer apply reads the table, and without one it solves the curve; the
            // largest difference over all samples is kept.
            worst = std::max(worst, std::fabs(c.apply(t, tables.data()) - c.apply(t)));
        }
        EXPECT_LT(worst, 1e-5f) << sh[0] << " " << sh[1] << " " << sh[2] << " " << sh[3];
    }
}

// Keys that share an ease share its table, and each still reads its own span through it.
TEST(AnimationCurves, KeysWithOneEaseShareOneTable) {
    // The keys at 0, 1 and 3 have the same ease and the key at 2 has another. The values alternate
    // between 0 and 100, so the shared table must serve both rising and falling spans.
    auto data = parseSkeleton(oneBone(R"({"1": {"bones": {"b": {"rotate": [
        {"time": 0, "value": 0, "curve": [0.42, 0, 0.58, 1]},
        {"time": 1, "value": 100, "curve": [0.42, 0, 0.58, 1]},
        {"time": 2, "value": 0, "curve": [0.1, 0.8, 0.3, 1]},
        {"time": 3, "value": 100, "curve": [0.42, 0, 0.58, 1]},
        {"time": 4, "value": 0}]}}}})"));
    const Animation* anim = data->findAnimation("1");
    ASSERT_NE(anim, nullptr);
    // Builds a single table to learn its length, so the size check does not hard-code it. This
    // relies on the length being the same for every shape.
    std::vector<float> one;
    Curve probe;
    probe.type = Curve::Type::Bezier;
    probe.buildTable(one);
    EXPECT_EQ(anim->curveTables.size(), 2 * one.size()) << "two distinct eases, two tables";
    struct At {
        float time, expected;
    };
    // 1.75 is three quarters through the fall from 100 to 0, so it reads 100 - 87.08 = 12.92. 2.2
    // is a fifth into the rise with the other ease, 70.75. 3.25 is a quarter into the last fall,
    // 100 - 12.92 = 87.08.
    for (At at : {At{0.25f, 12.91619310f}, At{1.75f, 100 - 87.08380690f}, At{2.2f, 70.74808019f},
                  At{3.25f, 100 - 12.91619310f}}) {
        AnimationState state(data);
        ASSERT_TRUE(state.setAnimation(0, "1", false, at.time));
        EXPECT_NEAR(rotationOffset(state), at.expected, kTol) << at.time;
    }
}

// The duration of 3 reaches past the last key at 2. At 0.5 the value is already 30, with no blend
// from the setup pose, and at 2.5 it is still 60.
TEST(AnimationCurves, FirstKeyHoldsBeforeItAndLastAfterIt) {
    auto data = parseSkeleton(oneBone(R"({"1": {"duration": 3, "bones": {"b": {"rotate": [
        {"time": 1, "value": 30}, {"time": 2, "value": 60}]}}}})"));
    AnimationState state(data);
    state.setAnimation(0, "1", false, 0.5f);
    EXPECT_NEAR(rotationOffset(state), 30, kTol);
    state.setAnimation(0, "1", false, 2.5f);
    EXPECT_NEAR(rotationOffset(state), 60, kTol);
}

// Pairs a frame length with an animation length, both in seconds. Most pairs do not divide evenly
// in binary floating point, which is where a pass count could be off by one.
struct PassCase {
    float frame;
    float end;
};

class AnimationCompletion : public ::testing::TestWithParam<PassCase> {};

// The pass count read from the callback's arguments is exact at every completion.
TEST_P(AnimationCompletion, EveryLoopPassReportsItsCount) {
    // std::to_string writes six decimals, so 1/3 reaches the parser as 0.333333. The test
    // therefore takes the length from the parsed animation and not from the case.
    const PassCase c = GetParam();
    auto data = parseSkeleton(oneBone(R"({"1": {"duration": )" + std::to_string(c.end) +
                                      R"(, "bones": {"b": {"rotate": [{"value": 0}]}}}})"));
    AnimationState state(data);
    const float end = data->findAnimation("1")->duration;
    int calls = 0, otherCalls = 0;
    state.onComplete().add([&](int track, float trackTime, float animationEnd) {
        ++calls;
        EXPECT_EQ(track, 7);
        EXPECT_EQ(animationEnd, end);
        // A listener may divide in float or in double and cut off the fraction. If the reported
        // time fell just short, say 2.9999 passes at the third completion, it would count 2, so
        // both ways are checked.
        EXPECT_EQ(static_cast<int>(std::floor(trackTime / animationEnd)), calls)
            << "float, at " << trackTime;
        EXPECT_EQ(static_cast<int>(static_cast<double>(trackTime) / animationEnd), calls)
            << "double, at " << trackTime;
    });
    // A second listener must be called just as often as the first.
    state.onComplete().add([&](int, float, float) { ++otherCalls; });
    ASSERT_TRUE(state.setAnimation(7, "1", true));

    constexpr float kSeconds = 20;
    // About 1200 frames at 1/60 s, 600 at 1/30 s and 200 at 0.1 s.
    const int frames = static_cast<int>(kSeconds / c.frame);
    for (int i = 0; i < frames; ++i)
        state.update(c.frame);
    double trackTime = state.current(7)->trackTime;
    // The calls must equal the whole passes contained in the track time, so none was skipped or
    // reported twice over the whole run.
    EXPECT_EQ(calls, static_cast<int>(std::floor(static_cast<double>(trackTime) / end)));
    // Guards against a run in which nothing happened; even the longest pass of 0.7 s fits 28 times
    // into 20 s.
    EXPECT_GT(calls, 10);
    EXPECT_EQ(otherCalls, calls);
}

INSTANTIATE_TEST_SUITE_P(Frames, AnimationCompletion,
                         ::testing::Values(PassCase{1.0f / 60, 0.5f}, PassCase{1.0f / 60, 1.0f / 3},
                                           PassCase{1.0f / 60, 0.7f}, PassCase{1.0f / 30, 0.5f},
                                           PassCase{1.0f / 30, 1.0f / 3}, PassCase{1.0f / 30, 0.7f},
                                           PassCase{0.1f, 0.5f}, PassCase{0.1f, 0.3f},
                                           PassCase{0.1f, 0.7f},
                                           // two passes in one frame
                                           PassCase{0.1f, 0.05f}));

// Runs for two seconds, four times the length of the animation, so a repeated completion would
// have time to appear.
TEST(AnimationCompletion, NonLoopingEntryCompletesOnceAndHoldsItsLastPose) {
    auto data = parseSkeleton(oneBone(R"({"1": {"bones": {"b": {"rotate": [
        {"time": 0, "value": 0}, {"time": 0.5, "value": 50}]}}}})"));
    AnimationState state(data);
    std::vector<float> times;
    state.onComplete().add([&](int, float t, float) { times.push_back(t); });
    state.setAnimation(0, "1", false);
    for (int i = 0; i < 120; ++i)
        state.update(1.0f / 60);
    ASSERT_EQ(times.size(), 1u);
    // The reported time is that of the frame which reached the end, so it may lie a little beyond
    // 0.5 but not two frames beyond.
    EXPECT_GE(times[0], 0.5f);
    EXPECT_LT(times[0], 0.5f + 1.0f / 30);
    auto entry = state.current(0);
    ASSERT_TRUE(entry);
    EXPECT_TRUE(entry->isComplete());
    // The animation time stops at the end, and this is what holds the last pose.
    EXPECT_FLOAT_EQ(entry->animationTime(), 0.5f);
    EXPECT_NEAR(rotationOffset(state), 50, kTol);
}

TEST(AnimationStartTime, StartsIntoTheAnimationAndCompletesAfterTheRest) {
    auto data = parseSkeleton(oneBone(R"({"1": {"bones": {"b": {"rotate": [
        {"time": 0, "value": 0}, {"time": 1, "value": 100}]}}}})"));
    AnimationState state(data);
    // Starts at -1, so a completion that never comes fails the lower bound below.
    int completedAtFrame = -1;
    int frame = 0;
    // The loop below counts in this same captured variable, so the listener sees the number of the
    // frame being updated.
    state.onComplete().add([&](int, float, float) { completedAtFrame = frame; });
    state.setAnimation(2, "1", false, 0.8f);
    EXPECT_FLOAT_EQ(state.current(2)->trackTime, 0.8f);
    EXPECT_FLOAT_EQ(state.current(2)->animationTime(), 0.8f);
    EXPECT_FLOAT_EQ(state.current(2)->animationEnd(), 1);
    // 0.8 of the way from 0 to 100 is 80, and this holds before any update.
    EXPECT_NEAR(rotationOffset(state), 80, kTol);
    for (frame = 1; frame <= 20; ++frame)
        state.update(1.0f / 60);
    // 0.2 s remain: the 12th frame of 1/60 s reaches the end (float sums may need the 13th).
    EXPECT_GE(completedAtFrame, 12);
    EXPECT_LE(completedAtFrame, 13);
}

// The pass that lies before the start time is not reported. From 1.25 to 3.25 the track crosses 2
// and 3, so the first count reported is 2 and not 1.
TEST(AnimationStartTime, LoopingStartBeyondOnePassCountsPassesFromTrackTime) {
    auto data = parseSkeleton(
        oneBone(R"({"1": {"duration": 1, "bones": {"b": {"rotate": [{"value": 0}]}}}})"));
    AnimationState state(data);
    std::vector<int> passes;
    state.onComplete().add(
        [&](int, float t, float e) { passes.push_back(static_cast<int>(t / e)); });
    state.setAnimation(0, "1", true, 1.25f);
    EXPECT_FLOAT_EQ(state.current(0)->animationTime(), 0.25f);
    for (int i = 0; i < 10; ++i)
        state.update(0.2f);  // to 3.25
    EXPECT_EQ(passes, (std::vector<int>{2, 3}));
}

// Near 36000 neighbouring floats are 1/256 s apart, so adding 1/60 s in float would round each
// step to 4/256. Thirty steps would then give about 0.47 s instead of 0.5 s, far outside the
// tolerance, so the time has to be summed more precisely.
TEST(AnimationStartTime, LoopRunningForHoursKeepsItsPace) {
    auto data = parseSkeleton(
        oneBone(R"({"1": {"duration": 1, "bones": {"b": {"rotate": [{"value": 0}]}}}})"));
    AnimationState state(data);
    constexpr float kTenHours = 36000;
    state.setAnimation(0, "1", true, kTenHours + 0.25f);
    int completions = 0;
    state.onComplete().add([&](int, float, float) { ++completions; });
    for (int i = 0; i < 30; ++i)
        state.update(1.0f / 60);
    EXPECT_NEAR(state.current(0)->animationTime(), 0.75f, 1e-4f);
    // Half a second from 0.25 ends at 0.75 and crosses no pass; the next half second crosses
    // exactly one.
    EXPECT_EQ(completions, 0);
    for (int i = 0; i < 30; ++i)
        state.update(1.0f / 60);
    EXPECT_NEAR(state.current(0)->animationTime(), 0.25f, 1e-4f);
    EXPECT_EQ(completions, 1);
}

// Both layers key the rotation, but only "low" keys the translation, so a test can tell an
// override from a channel that passes through.
const char* kLayers = R"({
  "low": {"bones": {"b": {"rotate": [{"value": 10}], "translate": [{"value": [1, 0]}]}}},
  "high": {"bones": {"b": {"rotate": [{"time": 0, "value": 0}, {"time": 0.5, "value": 50}]}}}})";

TEST(AnimationTracks, HigherTrackOverridesWhatItKeysAndHoldsWhenFinished) {
    auto data = parseSkeleton(oneBone(kLayers));
    Skeleton sk(data);
    AnimationState state(data);
    // Set out of order: tracks still apply in ascending index.
    state.setAnimation(31, "high", false);
    state.setAnimation(0, "low", true);
    for (int i = 0; i < 60; ++i)
        state.update(1.0f / 60);
    state.apply(sk);
    const Bone& b = *sk.findBone("b");
    EXPECT_NEAR(b.rotation - kSetupRotation, 50, kTol);  // held end of "high"
    EXPECT_NEAR(b.x, 11, kTol);                          // "low" keys what "high" does not

    // Finishing does not free a track, so the held pose stays until the track is cleared; then the
    // rotation keyed by "low" is visible again.
    state.clearTrack(31);
    EXPECT_FALSE(state.current(31));
    state.update(1.0f / 60);
    state.apply(sk);
    EXPECT_NEAR(b.rotation - kSetupRotation, 10, kTol);
    EXPECT_EQ(state.trackCount(), 1u);

    state.clearTracks();
    EXPECT_EQ(state.trackCount(), 0u);
}

// Colour and alpha are keyed separately, so one track can fade a slot while a lower one tints it.
TEST(AnimationTracks, AlphaAndColourLayerAsSeparateChannels) {
    auto data = parseSkeleton(oneBone(R"({
      "red": {"slots": {"s": {"color": [{"value": "#ff0000ff"}]}}},
      "fade": {"slots": {"s": {"alpha": [{"value": 0.5}]}}},
      "both": {"slots": {"s": {"alpha": [{"value": 0.25}], "color": [{"value": "#00ff00ff"}]}}}})"));
    Skeleton sk(data);
    AnimationState state(data);
    state.setAnimation(0, "red", true);
    state.setAnimation(1, "fade", true);
    state.apply(sk);
    // Red comes from track 0 and 0.5 from track 1, which keys alpha only and leaves the colour
    // alone.
    EXPECT_EQ(sk.findSlot("s")->color, (Color{1, 0, 0, 0.5f}));
    // A higher colour key replaces alpha too; within one animation its alpha keys win.
    state.setAnimation(2, "both", true);
    state.apply(sk);
    EXPECT_EQ(sk.findSlot("s")->color, (Color{0, 1, 0, 0.25f}));
}

// A failed call must neither disturb the entry already playing nor create one on an empty track.
// The warning names both the skeleton and the animation, as either name could be the mistake.
TEST(AnimationTracks, UnknownAnimationWarnsAndChangesNothing) {
    auto data = parseSkeleton(oneBone(kLayers), "Characters/Test/Rig");
    AnimationState state(data);
    state.setAnimation(0, "low", true, 0.25f);
    LogCapture log;
    EXPECT_FALSE(state.setAnimation(0, "jump", false));
    EXPECT_FALSE(state.setAnimation(4, "jump", false));
    EXPECT_TRUE(log.contains(LogLevel::Warning, "Characters/Test/Rig"));
    EXPECT_TRUE(log.contains(LogLevel::Warning, "\"jump\""));
    ASSERT_TRUE(state.current(0));
    EXPECT_EQ(state.current(0)->animation->name, "low");
    EXPECT_FLOAT_EQ(state.current(0)->trackTime, 0.25f);
    EXPECT_FALSE(state.current(4));
}

// The listener clears the tracks that update is working through, so update has to cope with its
// entries disappearing during the call.
TEST(AnimationTracks, ListenerMayReplaceTracksAndStaleCompletionsAreDropped) {
    auto data = parseSkeleton(oneBone(R"({
      "short": {"duration": 0.05, "bones": {"b": {"rotate": [{"value": 10}]}}},
      "next": {"bones": {"b": {"rotate": [{"value": 70}]}}}})"));
    Skeleton sk(data);
    AnimationState state(data);
    int calls = 0;
    state.onComplete().add([&](int track, float, float) {
        ++calls;
        // Only completions of track 0 swap the animation, so the replacement on track 1 cannot
        // restart itself through this listener.
        if (track != 0) return;
        sk.setToSetupPose();
        state.clearTracks();
        state.setAnimation(1, "next", true);
    });
    state.setAnimation(0, "short", true);
    state.update(0.1f);  // two passes of "short" in one frame; the first replaces it
    // 0.1 s covers two passes of 0.05 s, but the entry is gone after the first, so its second
    // completion must not be delivered.
    EXPECT_EQ(calls, 1);
    ASSERT_TRUE(state.current(1));
    EXPECT_FALSE(state.current(0));
    state.apply(sk);
    EXPECT_NEAR(sk.findBone("b")->rotation - kSetupRotation, 70, kTol);
}

// A frame of 0.2 s at scale 0.5 adds 0.1 s to the track, and at scale 0 the track keeps its time.
TEST(AnimationTracks, TimeScaleMultipliesTime) {
    auto data = parseSkeleton(oneBone(kLayers));
    AnimationState state(data);
    state.setAnimation(0, "high", false);
    state.timeScale = 0.5f;
    state.update(0.2f);
    EXPECT_FLOAT_EQ(state.current(0)->trackTime, 0.1f);
    state.timeScale = 0;
    state.update(0.2f);
    EXPECT_FLOAT_EQ(state.current(0)->trackTime, 0.1f);
}

}  // namespace
}  // namespace lw
