/*
 * Checks control over running tweens through the manager: finding them by id or by target, then
 * killing, pausing, playing, restarting or completing them. The control calls return how many
 * tweens they reached, which the tests compare along with positions and callback counts. The later
 * tests follow what happens to a tween after its end, when refs to it go empty and the object
 * returns to a pool for the next tween. The tests share the engine, object and step() of
 * TweenFixture.
 */
#include <string>
#include <vector>

#include "tests/engine/tween/TweenFixture.h"

namespace lw::testing {
namespace {

using TweenManagerTest = TweenFixture;

// A scoped enum does not convert to an integer by itself, so the tests using it show that ids can
// be given as enum values directly.
enum class StepTween { Slide = 1100, Spin };

TEST_F(TweenManagerTest, KillNeverRunsCompletionAndLeavesOtherIdsAlone) {
    GameObject* other = GameObject::create("other");
    std::string calls;
    tween::moveLocalX(obj, 10, 1)->setId(7)->onComplete([&] { calls += 'c'; })->onKill([&] {
        calls += 'k';
    });
    // The text "7" and the number 7 are different ids, so kill(7) reaches one tween. That one
    // stays at 2, where 0.2 s had brought it, and this one goes on to 10.
    tween::moveLocalX(other, 10, 1)->setId("7");
    step(2);
    EXPECT_EQ(tweens.kill(7), 1);
    step(10);
    EXPECT_EQ(calls, "k");
    EXPECT_NEAR(x(), 2, kTol);
    EXPECT_NEAR(other->transform().localPosition().x, 10, kTol);
}

TEST_F(TweenManagerTest, ControlByIdAndByTargetReachesTheSameTweens) {
    // One way of addressing a tween: tag marks it, and the other functions control or query it by
    // that mark. The target row needs no tag, since the tween already knows the object it moves.
    struct Case {
        const char* name;
        std::function<void(Tween*)> tag;
        std::function<int()> kill, complete, pause, play, restart;
        std::function<bool()> running;
    };
    const Case cases[] = {
        {"int id", [](Tween* t) { t->setId(5); }, [&] { return tweens.kill(5); },
         [&] { return tweens.complete(5); }, [&] { return tweens.pause(5); },
         [&] { return tweens.play(5); }, [&] { return tweens.restart(5); },
         [&] { return tweens.isRunning(5); }},
        {"enum id", [](Tween* t) { t->setId(StepTween::Slide); },
         [&] { return tweens.kill(StepTween::Slide); },
         [&] { return tweens.complete(StepTween::Slide); },
         [&] { return tweens.pause(StepTween::Slide); },
         [&] { return tweens.play(StepTween::Slide); },
         [&] { return tweens.restart(StepTween::Slide); },
         [&] { return tweens.isRunning(StepTween::Slide); }},
        {"string id", [](Tween* t) { t->setId("slide"); }, [&] { return tweens.kill("slide"); },
         [&] { return tweens.complete("slide"); }, [&] { return tweens.pause("slide"); },
         [&] { return tweens.play("slide"); }, [&] { return tweens.restart("slide"); },
         [&] { return tweens.isRunning("slide"); }},
        {"target", [](Tween*) {}, [&] { return tweens.killTarget(obj); },
         [&] { return tweens.completeTarget(obj); }, [&] { return tweens.pauseTarget(obj); },
         [&] { return tweens.playTarget(obj); }, [&] { return tweens.restartTarget(obj); },
         [&] { return tweens.isTargetRunning(obj); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        obj->transform().setLocalPosition({0, 0, 0});
        int completes = 0;
        c.tag(tween::moveLocalX(obj, 10, 1)->onComplete([&completes] { ++completes; }));
        EXPECT_TRUE(c.running());

        step(3);
        EXPECT_EQ(c.pause(), 1);
        step(3);
        EXPECT_NEAR(x(), 3, kTol);
        EXPECT_TRUE(c.running());  // paused tweens still run
        EXPECT_EQ(c.play(), 1);
        step(2);
        EXPECT_NEAR(x(), 5, kTol);

        EXPECT_EQ(c.restart(), 1);
        EXPECT_NEAR(x(), 0, kTol);  // back to the start values read at the start
        obj->transform().setLocalPosition({100, 0, 0});
        step(5);
        EXPECT_NEAR(x(), 5, kTol);  // and they are not read again

        // Completing jumps to the end value and runs onComplete at once, without a frame. The
        // tween then no longer counts as running, so a kill finds nothing.
        EXPECT_EQ(c.complete(), 1);
        EXPECT_NEAR(x(), 10, kTol);
        EXPECT_EQ(completes, 1);
        EXPECT_FALSE(c.running());
        EXPECT_EQ(c.kill(), 0);
        step();
    }
}

TEST_F(TweenManagerTest, IdsOfDifferentKindsAreDifferentAndASecondIdReplacesTheFirst) {
    tween::moveLocalX(obj, 10, 1)->setId(7);
    EXPECT_FALSE(tweens.isRunning("7"));
    EXPECT_FALSE(tweens.isRunning(TweenId()));
    // A tween holds one id, so the second setId() makes it unreachable under 8.
    tween::moveLocalY(obj, 10, 1)->setId(8)->setId("eight");
    EXPECT_FALSE(tweens.isRunning(8));
    EXPECT_TRUE(tweens.isRunning("eight"));
    // Integer types share one kind of id: a tween tagged with an unsigned 9 is found by a 64-bit
    // signed 9.
    tween::moveLocalY(obj, 10, 1)->setId(9u);
    EXPECT_TRUE(tweens.isRunning(int64_t{9}));
}

TEST_F(TweenManagerTest, TargetsMatchExactly) {
    auto* probe = obj->addComponent<AlphaProbe>();
    tween::moveLocalX(obj, 10, 1);
    // The target here is the component and not the object it sits on, so killing by object leaves
    // the fade alone. It goes from 1 to 0 in 1 s and is at 0.5 after five frames.
    tween::fade(probe, 0, 1);
    EXPECT_EQ(tweens.tweensWithTarget(obj).size(), 1u);
    EXPECT_EQ(tweens.killTarget(obj), 1);
    EXPECT_TRUE(tweens.isTargetRunning(probe));
    step(5);
    EXPECT_NEAR(probe->alpha(), 0.5f, kTol);
    EXPECT_NEAR(x(), 0, kTol);
}

TEST_F(TweenManagerTest, CompletingAnEndlessLoopEndsItsCurrentPass) {
    int completes = 0;
    tween::moveLocalX(obj, 10, 1)->setLoops(-1, LoopType::Yoyo)->setId(1)->onComplete([&] {
        ++completes;
    });
    step(13);  // 0.3 s into the second, backward pass
    // An endless loop has no last pass to jump to, so the current one is finished. It runs
    // backwards from 10 to 0, and x ends at 0.
    EXPECT_EQ(tweens.complete(1), 1);
    EXPECT_NEAR(x(), 0, kTol);
    EXPECT_EQ(completes, 1);
    EXPECT_FALSE(tweens.isRunning(1));
}

TEST_F(TweenManagerTest, TweensWithAnIdCanBeChangedWhileRunning) {
    tween::sequence()->append(tween::moveLocalX(obj, 10, 1))->setId("bg");
    step(2);
    std::vector<Tween*> found = tweens.tweensWithId("bg");
    ASSERT_EQ(found.size(), 1u);
    // The first two frames move x to 2. At half speed the next two add 1 and not 2, so x is 3.
    found.front()->setTimeScale(0.5f);
    step(2);
    EXPECT_NEAR(x(), 3, kTol);
}

TEST_F(TweenManagerTest, ARefGoesEmptyWhenItsTweenEnds) {
    TweenRef a = tween::moveLocalX(obj, 10, 1)->setId(1)->ref();
    TweenRef b = tween::moveLocalY(obj, 10, 0.5f)->ref();
    EXPECT_TRUE(a);
    // A kill empties the ref at once, without a frame in between; the other ref empties when its
    // tween reaches its end at 0.5 s.
    tweens.kill(1);
    EXPECT_FALSE(a);
    step(5);
    EXPECT_FALSE(b);
    // The slot of a finished tween is reused; the old ref does not reach the new one.
    TweenRef c = tween::moveLocalY(obj, 0, 1)->ref();
    step();
    EXPECT_TRUE(c);
    EXPECT_FALSE(a);
    EXPECT_FALSE(b);
}

TEST_F(TweenManagerTest, FinishedTweensAreReusedNotRemade) {
    // A batch takes 20 moves, one sequence and the scale nested in it, 22 objects in total. The
    // longest lasts 0.2 s, so three frames are enough to finish them.
    auto makeBatch = [&] {
        for (int i = 0; i < 20; ++i)
            tween::moveLocalX(obj, static_cast<float>(i), 0.2f);
        tween::sequence()->append(tween::scale(obj, 2, 0.1f))->appendCallback([] {});
    };
    makeBatch();
    step(3);
    const size_t pooled = tweens.pooledCount();
    EXPECT_EQ(pooled, 22u) << "20 moves, a sequence and its scale";
    makeBatch();
    // The second batch is the same size, so it uses up the pool exactly, and the pool is back at
    // 22 once the batch ends.
    EXPECT_EQ(tweens.pooledCount(), 0u);
    step(3);
    EXPECT_EQ(tweens.pooledCount(), pooled);
}

TEST_F(TweenManagerTest, KillAllStopsEverythingOnce) {
    std::string calls;
    tween::moveLocalX(obj, 10, 1)->onKill([&] { calls += 'a'; });
    tween::sequence()->appendInterval(1)->onKill([&] { calls += 'b'; })->onComplete([&] {
        calls += '!';
    });
    // Both tweens are killed before a frame has run, and the second call finds nothing left to
    // count. The 20 frames after it show that neither onKill runs twice and that the killed
    // sequence does not complete later.
    EXPECT_EQ(tweens.killAll(), 2);
    EXPECT_EQ(tweens.killAll(), 0);
    step(20);
    EXPECT_EQ(calls, "ab");
    EXPECT_EQ(tweens.runningCount(), 0u);
}

}  // namespace
}  // namespace lw::testing
