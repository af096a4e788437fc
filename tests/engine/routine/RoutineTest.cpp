/*
 * Checks when coroutine routines resume and when they end. A component on an object starts each
 * routine, a HeadlessRunner steps frames of fixed length, and the routine reports back by writing
 * to variables of the test through references. These variables must therefore outlive the routine.
 * The tests cover timed, per-frame and conditional waits, one routine awaiting another, and
 * stopping by handle or by destroying the object.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/routine/Routine.h"
#include "engine/routine/RoutineScheduler.h"
#include "engine/testing/HeadlessRunner.h"

namespace lw {
namespace {

// Has no behaviour of its own; it is there because routines are started on a component.
struct Host : Component {};

// The coroutine keeps only a reference to the list, so the caller's vector has to exist until the
// routine ends. It stores the frame number, which shows exactly when the wait was over.
Routine waitThenMark(float seconds, std::vector<uint64_t>& marks) {
    co_await waitSeconds(seconds);
    marks.push_back(Time::frameCount());
}

TEST(RoutineTest, WaitSecondsFollowsScaledTime) {
    HeadlessRunner run(0.1f);
    auto* host = GameObject::create("h")->addComponent<Host>();
    std::vector<uint64_t> marks;
    host->startRoutine(waitThenMark(0.5f, marks));
    // 0.5 s at 0.1 s a frame takes five frames, so after four nothing may have happened.
    run.runFrames(4);
    EXPECT_TRUE(marks.empty());
    run.step();
    ASSERT_EQ(marks.size(), 1u);
    EXPECT_EQ(marks[0], 5u) << "0.5 s at 0.1 s a frame";

    Time::setTimeScale(0);
    host->startRoutine(waitThenMark(0.1f, marks));
    run.runFrames(50);
    EXPECT_EQ(marks.size(), 1u) << "time scale 0 freezes timed waits";
    Time::setTimeScale(1);
    // At normal scale one frame adds 0.1 s, all that the second wait needs; the 50 frozen frames
    // added nothing.
    run.step();
    EXPECT_EQ(marks.size(), 2u);
}

Routine realtimeWait(bool& done) {
    co_await waitSecondsRealtime(0.3f);
    done = true;
}

TEST(RoutineTest, RealtimeWaitIgnoresTimeScale) {
    HeadlessRunner run(0.1f);
    auto* host = GameObject::create("h")->addComponent<Host>();
    bool done = false;
    Time::setTimeScale(0);
    host->startRoutine(realtimeWait(done));
    // Three frames of 0.1 s make up the 0.3 s, although scaled time stands still.
    run.runFrames(3);
    EXPECT_TRUE(done);
}

Routine steps(std::vector<std::string>& log) {
    log.push_back("begin");
    co_await waitFrame();
    log.push_back("frame");
    co_await waitEndOfFrame();
    log.push_back("end-of-frame");
    // The log holds three entries at this point, so the condition stays false until the test
    // itself adds a fourth.
    co_await waitUntil([&log] { return log.size() >= 4; });
    log.push_back("until");
}

TEST(RoutineTest, RunsToItsFirstWaitAtOnceThenResumesPerFrame) {
    HeadlessRunner run;
    auto* host = GameObject::create("h")->addComponent<Host>();
    std::vector<std::string> log;
    RoutineHandle h = host->startRoutine(steps(log));
    // No frame has run yet: startRoutine itself runs the body up to its first wait.
    EXPECT_EQ(log, (std::vector<std::string>{"begin"}));
    run.step();
    // Both waits end within one step, because the end of the frame comes after the point where
    // waitFrame resumes.
    EXPECT_EQ(log, (std::vector<std::string>{"begin", "frame", "end-of-frame"}));
    log.push_back("external");
    run.step();
    EXPECT_EQ(log.back(), "until");
    EXPECT_FALSE(run.engine().routines().isRunning(h));
}

// Never returns by itself, so the counter stops growing only if the routine is stopped from
// outside.
Routine forever(int& ticks) {
    for (;;) {
        ++ticks;
        co_await waitFrame();
    }
}

TEST(RoutineTest, StopsWithItsObjectOrByHandle) {
    HeadlessRunner run;
    GameObject* o = GameObject::create("h");
    auto* host = o->addComponent<Host>();
    int a = 0, b = 0;
    host->startRoutine(forever(a));
    RoutineHandle hb = host->startRoutine(forever(b));
    run.runFrames(2);
    host->stopRoutine(hb);
    int bAtStop = b;
    run.runFrames(2);
    EXPECT_EQ(b, bAtStop);
    GameObject::destroy(o);
    // Read right after destroy, before any further frame, so even one more tick would be noticed.
    int aAtDestroy = a;
    run.runFrames(3);
    EXPECT_EQ(a, aAtDestroy) << "a destroyed object's routines stop at once";
    // Neither the routine stopped by handle nor the one that lost its object may stay in the
    // scheduler.
    EXPECT_EQ(run.engine().routines().count(), 0u);
}

Routine child(std::vector<std::string>& log) {
    co_await waitFrame();
    log.push_back("child");
}

Routine parent(std::vector<std::string>& log) {
    // The child's wait suspends the parent as well, which continues only after the child has
    // returned.
    co_await child(log);
    log.push_back("parent");
}

TEST(RoutineTest, AwaitingAnotherRoutineWaitsForItsEnd) {
    HeadlessRunner run;
    auto* host = GameObject::create("h")->addComponent<Host>();
    std::vector<std::string> log;
    host->startRoutine(parent(log));
    run.runFrames(3);
    EXPECT_EQ(log, (std::vector<std::string>{"child", "parent"}));
}

}  // namespace
}  // namespace lw

namespace lw {
namespace {

// Awaiting a shared pointer to it works through isDone(), the only function it offers.
struct Flag {
    bool done = false;
    bool isDone() const { return done; }
};

// The flag is taken by value, so the coroutine holds its own share of it across every wait.
Routine awaitSharedInALoop(std::shared_ptr<Flag> flag, int& rounds) {
    for (int i = 0; i < 3; ++i) {
        // The test sets the flag before each step, and clearing it here makes each round wait
        // anew.
        flag->done = false;
        auto copy = flag;
        co_await copy;
        // Named first: see the note on waitUntil about lambdas inside co_await.
        std::function<bool()> done = [copy] { return copy->done; };
        co_await waitUntil(done);
        ++rounds;
    }
}

TEST(RoutineTest, AwaitingSharedRequestsInALoopKeepsThemAlive) {
    HeadlessRunner run;
    auto* host = GameObject::create("h")->addComponent<Host>();
    auto flag = std::make_shared<Flag>();
    int rounds = 0;
    host->startRoutine(awaitSharedInALoop(flag, rounds));
    // Three rounds with two waits each fit well within twelve steps.
    for (int i = 0; i < 12; ++i) {
        flag->done = true;
        run.step();
    }
    EXPECT_EQ(rounds, 3);
    // Only the test's own pointer is left, so the parameter and all the per-round copies were
    // destroyed with the finished routine.
    EXPECT_EQ(flag.use_count(), 1) << "the routine released its copies";
}

}  // namespace
}  // namespace lw
