/*
 * Each test makes tweens on the fixture's object, moves time on by whole frames with step(n), and
 * compares what the tweens wrote with hand-computed values. The numbers rest on a frame of 0.1 s,
 * so step(5) is halfway through a one-second tween and step(10) ends it. A tween does nothing when
 * made: it reads its start value, writes and calls back during the updates that step drives. Order
 * therefore matters, and changing the object between making a tween and stepping is often the
 * point of the test. The tests also pin down when a tween leaves the manager, through
 * runningCount, isRunning and TweenRef.
 */
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "tests/engine/tween/TweenFixture.h"

namespace lw::testing {
namespace {

using TweenTest = TweenFixture;

TEST_F(TweenTest, MovesLinearlyByDefaultAndEndsExactly) {
    tween::moveLocal(obj, {10, 20, 30}, 1);
    step(5);
    expectVec(obj->transform().localPosition(), {5, 10, 15});
    step(5);
    // Compared exactly, not within a tolerance: the last update must land on the target itself,
    // without interpolation error.
    EXPECT_EQ(obj->transform().localPosition(), Vec3(10, 20, 30));
    EXPECT_EQ(tweens.runningCount(), 0u);
}

// All cases share one object, so each tween must run its full ten frames before the next case
// resets position and scale.
TEST_F(TweenTest, SingleAxisTweensLeaveTheOtherAxesToOthers) {
    struct Case {
        const char* name;
        std::function<Tween*()> make;
        std::function<Vec3()> read;
        std::function<void()> disturb;  // another writer of the other axes, mid-run
        Vec3 expected;
    };
    Transform& tr = obj->transform();
    const Case cases[] = {
        {"moveLocalX",
         [&] { return tween::moveLocalX(obj, 11, 1); },
         [&] { return tr.localPosition(); },
         [&] {
             // Writes x back as it stands, so that only y and z change under the running tween.
             tr.setLocalPosition({tr.localPosition().x, 50, 7});
         },
         {11, 50, 7}},
        {"moveLocalY",
         [&] { return tween::moveLocalY(obj, 12, 1); },
         [&] { return tr.localPosition(); },
         [&] {
             tr.setLocalPosition({40, tr.localPosition().y, 7});
         },
         {40, 12, 7}},
        {"scaleX",
         [&] { return tween::scaleX(obj, 3, 1); },
         [&] { return tr.localScale(); },
         [&] {
             tr.setLocalScale({tr.localScale().x, 5, 6});
         },
         {3, 5, 6}},
        {"scaleY",
         [&] { return tween::scaleY(obj, 4, 1); },
         [&] { return tr.localScale(); },
         [&] {
             tr.setLocalScale({5, tr.localScale().y, 6});
         },
         {5, 4, 6}},
        {"scale uniform",
         [&] { return tween::scale(obj, 2, 1); },
         [&] { return tr.localScale(); },
         [] {},
         {2, 2, 2}},
        {"scale per axis",
         [&] {
             return tween::scale(obj, Vec3{2, 3, 1}, 1);
         },
         [&] { return tr.localScale(); },
         [] {},
         {2, 3, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        tr.setLocalPosition({1, 2, 3});
        tr.setLocalScale({1, 1, 1});
        c.make();
        step(5);
        // Halfway through, another writer changes the free axes. A tween that wrote back the whole
        // vector it read at the start would undo this: moveLocalX would end at (11, 2, 3) instead
        // of (11, 50, 7).
        c.disturb();
        step(5);
        expectVec(c.read(), c.expected);
    }
}

TEST_F(TweenTest, WorldMovesReachWorldPositionsUnderAMovedParent) {
    GameObject* parent = GameObject::create("parent");
    parent->transform().setLocalPosition({100, 0, 0});
    parent->transform().setLocalScale({2, 2, 1});
    // With false the object keeps its local values, so it starts at the parent's origin, world
    // (100, 0, 0).
    obj->setParent(parent, false);
    tween::move(obj, {50, 20, 0}, 1);
    step(10);
    expectVec(obj->transform().position(), {50, 20, 0});
    // The world target goes through the parent's offset and scale: (50 - 100) / 2 = -25 and 20 / 2
    // = 10.
    expectVec(obj->transform().localPosition(), {-25, 10, 0});

    // Only world y is driven; world x must stay at the 50 reached by the first move.
    tween::moveY(obj, 40, 1);
    step(10);
    expectVec(obj->transform().position(), {50, 40, 0});
}

TEST_F(TweenTest, StartValuesAreReadWhenTheTweenStartsNotWhenMade) {
    tween::moveLocalX(obj, 10, 1);
    obj->transform().setLocalPosition({6, 0, 0});  // after making, before the first update
    step(5);
    // Halfway from 6 to 10 is 8; a start value read when the tween was made would give 5.
    EXPECT_NEAR(x(), 8, kTol);

    GameObject* other = GameObject::create("other");
    tween::moveLocalX(other, 10, 1)->setDelay(0.5f);
    step(2);
    other->transform().setLocalPosition({-10, 0, 0});  // during the delay
    step(3);
    EXPECT_NEAR(other->transform().localPosition().x, -10, kTol);  // the delay just ended
    step(5);
    EXPECT_NEAR(other->transform().localPosition().x, 0, kTol);  // halfway from -10
}

// The height is added to the straight line between start and end, and is zero at both ends of each
// hop.
TEST_F(TweenTest, JumpsArcOverTheLineAndBobInPlace) {
    tween::jumpLocal(obj, {100, 0, 0}, 50, 1, 1);
    step(5);
    expectVec(obj->transform().localPosition(), {50, 50, 0});
    step(5);
    expectVec(obj->transform().localPosition(), {100, 0, 0});

    obj->transform().setLocalPosition({0, 0, 0});
    tween::jumpLocal(obj, {0, 0, 0}, 10, 2, 1);
    const float expectedY[] = {0, 10, 0, 10, 0};  // at 0, 0.25, ..., 1 s: two hops in place
    // A frame of no length starts the tween without moving it on, so the first reading is at
    // exactly 0 s.
    engine.frame(0);
    // Each turn reads first and then advances, so the loop covers 0 to 0.75 s and its last frame
    // reaches the end, which is checked after it. Each hop lasts 0.5 s, with its peak at 0.25 s
    // and 0.75 s.
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(obj->transform().localPosition().y, expectedY[i], kTol) << "quarter " << i;
        engine.frame(0.25f);
    }
    expectVec(obj->transform().localPosition(), {0, 0, 0});

    GameObject* parent = GameObject::create("parent");
    parent->transform().setLocalPosition({0, 100, 0});
    obj->setParent(parent, false);
    tween::jump(obj, {40, 100, 0}, 30, 1, 1);  // world space: from (0, 100) to (40, 100)
    step(5);
    // Midway along the line is (20, 100), and the peak adds 30 to y.
    expectVec(obj->transform().position(), {20, 130, 0});
    step(5);
    expectVec(obj->transform().localPosition(), {40, 0, 0});
}

// Fast goes by the smaller angle: 350 to 10 is +20, so half is 360, and 0 to 270 is -90, so half
// is -45. The end is still the target as given, 10 and 270, not 370 and -90. From 0 to 360 Fast
// has no way to go and stays at 0 until the end. Beyond360 travels the full difference, so 1080
// means three turns.
TEST_F(TweenTest, RotationsTakeTheShortWayOrTurnBeyond360) {
    struct Case {
        Vec3 from, to;
        RotateMode mode;
        Vec3 half, end;
    };
    const Case cases[] = {
        {{0, 0, 0}, {0, 0, 1080}, RotateMode::Beyond360, {0, 0, 540}, {0, 0, 1080}},
        {{0, 0, 0}, {0, 0, -1440}, RotateMode::Beyond360, {0, 0, -720}, {0, 0, -1440}},
        {{0, 0, 0}, {360, 0, 0}, RotateMode::Beyond360, {180, 0, 0}, {360, 0, 0}},
        {{0, 0, 350}, {0, 0, 10}, RotateMode::Fast, {0, 0, 360}, {0, 0, 10}},
        {{0, 0, 0}, {0, 0, 270}, RotateMode::Fast, {0, 0, -45}, {0, 0, 270}},
        {{0, 0, 0}, {360, 0, 0}, RotateMode::Fast, {0, 0, 0}, {360, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(std::vector<float>{c.to.x, c.to.y, c.to.z}));
        obj->transform().setLocalEulerAngles(c.from);
        tween::rotateLocal(obj, c.to, 1, c.mode);
        step(5);
        expectVec(obj->transform().localEulerAngles(), c.half);
        step(5);
        expectVec(obj->transform().localEulerAngles(), c.end);
    }
}

// Angles alone would not prove a turn, since 0 and 360 give the same pose. Rotating an up vector
// shows the pose itself.
TEST_F(TweenTest, ARotationTo360AboutXTurnsOnce) {
    tween::rotateLocal(obj, {360, 0, 0}, 1, RotateMode::Beyond360);
    step(5);
    // Upside down halfway: the object really turned about x.
    expectVec(obj->transform().localRotation().rotate({0, 1, 0}), {0, -1, 0});
    step(5);
    expectVec(obj->transform().localRotation().rotate({0, 1, 0}), {0, 1, 0});
}

TEST_F(TweenTest, WorldRotationUnderARotatedParent) {
    GameObject* parent = GameObject::create("parent");
    parent->transform().setLocalEulerAngles({0, 0, 90});
    obj->setParent(parent, false);
    tween::rotate(obj, {0, 0, 180}, 1);
    step(10);
    EXPECT_NEAR(obj->transform().eulerAngles().z, 180, 1e-2f);
    // A world angle of 180 under a parent turned by 90 leaves 90 locally; wrapping keeps a whole
    // extra turn from failing the comparison.
    EXPECT_NEAR(wrapDegrees(obj->transform().localEulerAngles().z), 90, 1e-2f);
}

TEST_F(TweenTest, FadesAComponentWithAnAlpha) {
    auto* probe = obj->addComponent<AlphaProbe>();
    tween::fade(probe, 0, 1)->setEase(Ease::InQuad);
    step(5);
    // InQuad squares the progress: 0.5 becomes 0.25, so alpha has fallen from 1 to 0.75.
    EXPECT_NEAR(probe->alpha(), 0.75f, kTol);
    step(5);
    EXPECT_EQ(probe->alpha(), 0);
}

TEST_F(TweenTest, ZeroDurationCompletesOnTheFirstUpdate) {
    auto* probe = obj->addComponent<AlphaProbe>();
    int completed = 0;
    tween::fade(probe, 0, 0)->onComplete([&] { ++completed; });
    EXPECT_EQ(probe->alpha(), 1);  // not before the first update
    step();
    EXPECT_EQ(probe->alpha(), 0);
    EXPECT_EQ(completed, 1);
    step(3);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(tweens.runningCount(), 0u);
}

TEST_F(TweenTest, TweensAnyValueThroughAGetterAndSetter) {
    float f = 2;
    Vec3 v{0, 0, 0};
    Color c = Color::black();
    // The getter supplies the start value and the setter receives each new one; no object is
    // involved. The same call serves float, Vec3 and Color.
    tween::to([&] { return f; }, [&](float n) { f = n; }, 4.0f, 1);
    tween::to([&] { return v; }, [&](Vec3 n) { v = n; }, Vec3{10, 0, -10}, 1);
    tween::to([&] { return c; }, [&](Color n) { c = n; }, Color::white(), 1);
    step(5);
    EXPECT_NEAR(f, 3, kTol);
    expectVec(v, {5, 0, -5});
    EXPECT_NEAR(c.g, 0.5f, kTol);
}

TEST_F(TweenTest, SpeedBasedDurationFollowsTheDistanceAtTheStart) {
    // With setSpeedBased the 5 is units per second, not a duration. The distance is measured once
    // the delay is over, so the move on the next line doubles the 2 s it would have taken.
    Tween* t = tween::moveLocalX(obj, 10, 5)->setSpeedBased()->setDelay(0.5f);
    obj->transform().setLocalPosition({-10, 0, 0});  // 20 units at 5 per second: 4 s
    // Five frames use up the delay and the sixth moves the object by 0.5. The remaining 39 frames
    // complete the 4 s.
    step(6);
    EXPECT_NEAR(t->duration(), 4, kTol);
    EXPECT_NEAR(x(), -10 + 5 * kFrame, kTol);
    step(39);
    EXPECT_NEAR(x(), 10, kTol);
    EXPECT_EQ(tweens.runningCount(), 0u);
}

TEST_F(TweenTest, PerTweenTimeScaleCanChangeWhileRunning) {
    Tween* t = tween::moveLocalX(obj, 10, 1)->setTimeScale(2);
    step(2);  // 0.4 s of the tween
    EXPECT_NEAR(x(), 4, kTol);
    // A new scale applies only to the time that follows. The 0.4 s already played stays, and two
    // frames at half speed add 0.1 s.
    t->setTimeScale(0.5f);
    step(2);  // 0.1 s more
    EXPECT_NEAR(x(), 5, kTol);
    t->setTimeScale(0);
    step(5);
    EXPECT_NEAR(x(), 5, kTol);
    // A scale of zero holds the tween in place but does not end it.
    EXPECT_TRUE(t->isRunning());
}

TEST_F(TweenTest, EngineTimeScaleZeroFreezesEverything) {
    int completed = 0;
    tween::moveLocalX(obj, 10, 1);
    tween::delayedCall(0.3f, [&] { ++completed; });
    step(2);
    Time::setTimeScale(0);
    auto* probe = obj->addComponent<AlphaProbe>();
    tween::fade(probe, 0, 0);  // "at once" waits for time to run again
    step(20);
    EXPECT_NEAR(x(), 2, kTol);
    EXPECT_EQ(completed, 0);
    EXPECT_EQ(probe->alpha(), 1);
    Time::setTimeScale(1);
    // One frame is enough for all three: the move goes from 2 to 3, the delayed call passes from
    // 0.2 to 0.3 s, and the zero-length fade gets its first update with time running.
    step();
    EXPECT_NEAR(x(), 3, kTol);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(probe->alpha(), 0);

    Time::setTimeScale(0.5f);
    step(2);
    EXPECT_NEAR(x(), 4, kTol);
    // The scale is global to the engine, so it goes back to 1 before the test ends.
    Time::setTimeScale(1);
}

TEST_F(TweenTest, OnStartRunsOnceWhenTheDelayEnds) {
    std::vector<float> startX;
    obj->transform().setLocalPosition({3, 0, 0});
    tween::moveLocalX(obj, 10, 1)->setDelay(0.3f)->setLoops(2)->onStart([&] {
        startX.push_back(x());
    });
    step(2);
    EXPECT_TRUE(startX.empty());
    obj->transform().setLocalPosition({4, 0, 0});
    // Long enough for the rest of the delay and both loops, so a second onStart at the loop
    // boundary would be caught.
    step(30);
    ASSERT_EQ(startX.size(), 1u);
    EXPECT_NEAR(startX[0], 4, kTol);  // before the first value is written
}

TEST_F(TweenTest, WithoutAutoKillACompletedTweenWaitsToBeRestarted) {
    int completes = 0;
    Tween* t = tween::moveLocalX(obj, 10, 1)->setAutoKill(false)->onComplete([&] { ++completes; });
    TweenRef ref = t->ref();
    step(12);
    EXPECT_EQ(completes, 1);
    EXPECT_TRUE(ref);
    EXPECT_TRUE(t->isComplete());
    // The completed tween still exists and its ref holds, yet it no longer counts as running on
    // its target.
    EXPECT_FALSE(tweens.isTargetRunning(obj));
    t->restart();
    // restart writes the start value at once, with no update in between.
    EXPECT_NEAR(x(), 0, kTol);
    step(5);
    EXPECT_NEAR(x(), 5, kTol);
    step(5);
    EXPECT_EQ(completes, 2);
    t->kill();
    // kill empties the ref immediately, so t must not be used from here on.
    EXPECT_FALSE(ref);
}

// Restart replays 0 to 10. Incremental begins each pass where the last ended, so the third runs
// from 20 to 30. Yoyo plays the second pass backwards, giving 9 after 0.1 s, and ends at 10
// because the number of passes is odd.
TEST_F(TweenTest, LoopsPlayEachPassByTheirMode) {
    struct Case {
        LoopType type;
        float passStarts[3];  // x 0.1 s into each pass
        float end;
    };
    const Case cases[] = {
        {LoopType::Restart, {1, 1, 1}, 10},
        {LoopType::Incremental, {1, 11, 21}, 30},
        {LoopType::Yoyo, {1, 9, 1}, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        obj->transform().setLocalPosition({0, 0, 0});
        int steps = 0, completes = 0;
        tween::moveLocalX(obj, 10, 1)
            ->setLoops(3, c.type)
            ->onStepComplete([&] { ++steps; })
            ->onComplete([&] { ++completes; });
        for (int pass = 0; pass < 3; ++pass) {
            step();
            EXPECT_NEAR(x(), c.passStarts[pass], kTol) << "pass " << pass;
            // The frame that ends a pass reports it, so one frame into a pass only the earlier
            // passes are counted.
            EXPECT_EQ(steps, pass);
            step(9);
        }
        EXPECT_NEAR(x(), c.end, kTol);
        EXPECT_EQ(steps, 3);
        EXPECT_EQ(completes, 1);
    }
}

TEST_F(TweenTest, EndlessLoopsKeepRunning) {
    int steps = 0;
    Tween* t = tween::moveLocalX(obj, 10, 0.5f)->setLoops(-1, LoopType::Yoyo)->onStepComplete([&] {
        ++steps;
    });
    // 10.1 s hold 20 passes of 0.5 s and 0.1 s of the next. That one runs forwards again, so x is
    // 10 * 0.1 / 0.5 = 2.
    step(101);
    EXPECT_TRUE(t->isRunning());
    EXPECT_EQ(steps, 20);
    EXPECT_NEAR(x(), 2, kTol);
}

TEST_F(TweenTest, ADestroyedTargetDropsItsTweenSilently) {
    auto* probe = obj->addComponent<AlphaProbe>();
    int calls = 0;
    auto count = [&] { ++calls; };
    tween::moveLocalX(obj, 10, 1)->setId(1)->onComplete(count)->onKill(count);
    tween::fade(probe, 0, 1)->setId(2)->onComplete(count)->onKill(count);
    float f = 0;
    // A tween made from a getter and setter knows no object; setTarget ties its life to obj.
    tween::to([&] { return f; }, [&](float v) { f = v; }, 1.0f, 1)
        ->setTarget(obj)
        ->setId(3)
        ->onKill(count);
    // The callback is due at 0.5 s, after the object is destroyed at 0.2 s, so it must not fire.
    tween::sequence()->appendInterval(0.5f)->appendCallback(count)->setTarget(obj)->setId(4);
    step(2);
    // Copied now, because the probe must not be read once its object is destroyed.
    const int writes = probe->writes;
    const float valueWhenDestroyed = f;
    GameObject::destroy(obj);
    for (int id = 1; id <= 4; ++id)
        EXPECT_TRUE(tweens.isRunning(id)) << id;  // until the next update
    step(10);
    // Neither onComplete nor onKill may run for a tween dropped this way.
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(writes, 2);
    EXPECT_EQ(f, valueWhenDestroyed);
    for (int id = 1; id <= 4; ++id)
        EXPECT_FALSE(tweens.isRunning(id)) << id;
    EXPECT_EQ(tweens.runningCount(), 0u);
}

TEST_F(TweenTest, ANullObjectIsReportedAndTheTweenDropsItself) {
    LogCapture log;
    Tween* t = tween::moveLocal(nullptr, {1, 1, 1}, 1);
    // The caller still gets a tween, so chained setters work even without an object; the next
    // update removes it.
    ASSERT_NE(t, nullptr);
    EXPECT_TRUE(log.contains(LogLevel::Error, "moveLocal of no object"));
    step();
    EXPECT_EQ(tweens.runningCount(), 0u);
}

}  // namespace
}  // namespace lw::testing
