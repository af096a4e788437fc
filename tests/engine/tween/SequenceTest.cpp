/*
 * Checks how a sequence lays tweens, intervals and callbacks out on one timeline and plays them
 * back. The tests build a sequence through chained calls, advance the engine in frames of 0.1 s
 * with step(), and compare object positions and recorded callbacks with the values worked out for
 * that time. Building comes first: once a sequence has started, further items are refused. Later
 * tests cover loops, nesting and restarts, and callbacks that kill, complete or restart the
 * sequence they belong to.
 */
#include <string>
#include <vector>

#include "tests/engine/tween/TweenFixture.h"

namespace lw::testing {
namespace {

using SequenceTest = TweenFixture;

TEST_F(SequenceTest, AppendJoinInsertAndIntervalsPlaceItemsInTime) {
    std::vector<double> calls;
    GameObject* other = GameObject::create("other");
    Sequence* s = tween::sequence();
    // insert() places its tween at 0.5 .. 1 whatever was appended before it, and that lies inside
    // the existing length, so the duration is 1 + 0.5 + 1 = 2.5 s.
    s->append(tween::moveLocalX(obj, 10, 1))      // 0 .. 1
        ->join(tween::moveLocalY(obj, 10, 0.5f))  // 0 .. 0.5, with the move
        ->appendInterval(0.5f)                    // 1 .. 1.5
        ->appendCallback([&] { calls.push_back(s->elapsed()); })
        ->append(tween::moveLocalX(other, 10, 1))  // 1.5 .. 2.5
        ->insert(0.5f, tween::moveLocalY(other, 5, 0.5f));
    EXPECT_NEAR(s->duration(), 2.5f, kTol);
    step(5);
    expectVec(obj->transform().localPosition(), {5, 10, 0});
    expectVec(other->transform().localPosition(), {0, 0, 0});
    step(5);
    expectVec(other->transform().localPosition(), {0, 5, 0});
    EXPECT_TRUE(calls.empty());
    step(5);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_NEAR(calls[0], 1.5, kTol);
    step(5);
    EXPECT_NEAR(other->transform().localPosition().x, 5, kTol);
    step(5);
    EXPECT_NEAR(other->transform().localPosition().x, 10, kTol);
    // By now 2.5 s have passed, and a sequence that has ended gives an empty ref.
    EXPECT_FALSE(s->ref());
}

TEST_F(SequenceTest, CallbacksRunInTimeOrderThenInTheOrderAdded) {
    std::string order;
    // E is at 0 and D at 0.5. A, B and C all fall at 1 s, B because appending puts it at the
    // current end, so these three keep the order in which they were added.
    tween::sequence()
        ->insertCallback(1, [&] { order += 'A'; })  // the sequence is now 1 s long
        ->appendCallback([&] { order += 'B'; })
        ->insertCallback(1, [&] { order += 'C'; })
        ->insertCallback(0.5f, [&] { order += 'D'; })
        ->insertCallback(0, [&] { order += 'E'; })
        ->onComplete([&] { order += '!'; });
    tweens.update(5);  // one long update passes every callback
    EXPECT_EQ(order, "EDABC!");
}

TEST_F(SequenceTest, PrependIntervalDelaysEverything) {
    std::vector<double> at;
    Sequence* s = tween::sequence();
    // Prepending shifts what is already there by 1 s: the move runs from 1 to 2 s and the callback
    // lands at 2 s.
    s->append(tween::moveLocalX(obj, 10, 1))
        ->appendCallback([&] { at.push_back(s->elapsed()); })
        ->prependInterval(1);
    step(10);
    EXPECT_NEAR(x(), 0, kTol);
    step(5);
    EXPECT_NEAR(x(), 5, kTol);
    step(5);
    ASSERT_EQ(at.size(), 1u);
    EXPECT_NEAR(at[0], 2, kTol);
}

TEST_F(SequenceTest, NestedTweensReadTheirStartValuesWhenReached) {
    tween::sequence()->appendInterval(1)->append(tween::moveLocalX(obj, 10, 1));
    step(5);
    // The sequence is still in its interval, so the move has not read its start yet. It reads 100
    // at 1 s and is halfway to 10 at 1.5 s, which gives 55.
    obj->transform().setLocalPosition({100, 0, 0});
    step(10);
    EXPECT_NEAR(x(), 55, kTol);
}

TEST_F(SequenceTest, NestedSequencesRunInsideLoopingOnes) {
    int innerCalls = 0, outerSteps = 0;
    Sequence* inner = tween::sequence();
    inner->append(tween::moveLocalX(obj, 10, 1))->appendCallback([&] { ++innerCalls; });
    // One outer pass lasts 0.5 + 1 = 1.5 s. The inner callback sits right at its end, so it must
    // run before the timeline wraps, once in each of the two passes.
    tween::sequence()
        ->appendInterval(0.5f)
        ->append(inner)
        ->setLoops(2, LoopType::Restart)
        ->onStepComplete([&] { ++outerSteps; });
    step(10);  // 1 s: the inner move is halfway
    EXPECT_NEAR(x(), 5, kTol);
    step(4);
    EXPECT_NEAR(x(), 9, kTol);
    EXPECT_EQ(innerCalls, 0);
    step(2);  // into the second pass, which restores the start values
    EXPECT_EQ(innerCalls, 1);
    EXPECT_EQ(outerSteps, 1);
    EXPECT_NEAR(x(), 0, kTol);
    // 2.5 s in total is 1 s into the second pass, so the move is halfway again.
    step(9);
    EXPECT_NEAR(x(), 5, kTol);
    step(5);
    EXPECT_EQ(innerCalls, 2);
    EXPECT_EQ(outerSteps, 2);
    EXPECT_EQ(tweens.runningCount(), 0u);
}

TEST_F(SequenceTest, LoopsReplayFromTheStartValuesReadOnce) {
    struct Case {
        LoopType type;
        float atStartOfPass[3];
        float end;
    };
    // Values are read one frame into each pass, where a pass going forward has moved by 1.
    // Incremental adds 10 per pass, giving 1, 11 and 21; the second Yoyo pass runs back from 10
    // and reads 9.
    const Case cases[] = {
        {LoopType::Restart, {1, 1, 1}, 10},
        {LoopType::Incremental, {1, 11, 21}, 30},
        {LoopType::Yoyo, {1, 9, 1}, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        // The sequence reads its start values when it plays, so the object has to be back at 0
        // before the next case begins.
        obj->transform().setLocalPosition({0, 0, 0});
        tween::sequence()->append(tween::moveLocalX(obj, 10, 1))->setLoops(3, c.type);
        for (int pass = 0; pass < 3; ++pass) {
            step();
            EXPECT_NEAR(x(), c.atStartOfPass[pass], kTol) << "pass " << pass;
            step(9);
        }
        EXPECT_NEAR(x(), c.end, kTol);
        EXPECT_EQ(tweens.runningCount(), 0u);
    }
}

TEST_F(SequenceTest, AYoyoPassGoingBackRunsCallbacksAgain) {
    std::vector<double> at;
    Sequence* s = tween::sequence();
    // On the way back the 0.25 s mark is passed at 2 - 0.25 = 1.75 s. elapsed() goes on counting
    // over both passes, so it reads 1.8 there and not a time within the pass.
    s->append(tween::moveLocalX(obj, 10, 1))
        ->insertCallback(0.25f, [&] { at.push_back(s->elapsed()); })
        ->setLoops(2, LoopType::Yoyo);
    step(20);
    ASSERT_EQ(at.size(), 2u);
    EXPECT_NEAR(at[0], 0.3, kTol);  // the first frame at or past 0.25 s
    EXPECT_NEAR(at[1], 1.8, kTol);  // going back, the first frame at or before 0.25 s
    EXPECT_NEAR(x(), 0, kTol);
}

TEST_F(SequenceTest, RestartingMidwayReplaysFromTheStart) {
    std::string calls;
    tween::sequence()
        ->append(tween::moveLocalX(obj, 10, 1))
        ->appendCallback([&] { calls += 'a'; })
        ->append(tween::moveLocalY(obj, 10, 1))
        ->setId("seq");
    step(15);
    EXPECT_EQ(calls, "a");
    // The restart puts both moves back at once, before another frame runs: x from 10 and y from 5
    // to 0. The callback is armed again, which gives the second 'a'.
    EXPECT_EQ(tweens.restart("seq"), 1);
    expectVec(obj->transform().localPosition(), {0, 0, 0});
    step(5);
    expectVec(obj->transform().localPosition(), {5, 0, 0});
    step(10);
    EXPECT_EQ(calls, "aa");
    expectVec(obj->transform().localPosition(), {10, 5, 0});
}

TEST_F(SequenceTest, IncrementalLoopsCarryNestedSequencesOn) {
    // The inner sequence lasts 3 s: x goes to 10 and back in 2 s, then y moves for 1 s. x ends
    // where it began and so gains nothing from pass to pass, while y gains 5.
    Sequence* inner = tween::sequence();
    inner->append(tween::moveLocalX(obj, 10, 1)->setLoops(2, LoopType::Yoyo))
        ->append(tween::moveLocalY(obj, 5, 1));
    tween::sequence()->append(inner)->setLoops(2, LoopType::Incremental);
    step(35);  // second pass: x bounces again, y holds its first end until its turn
    expectVec(obj->transform().localPosition(), {5, 5, 0});
    // 5.5 s is 2.5 s into the second pass, so y is halfway from 5 to 10.
    step(20);  // and then moves on from 5 towards 10
    expectVec(obj->transform().localPosition(), {0, 7.5f, 0});
    step(15);
    expectVec(obj->transform().localPosition(), {0, 10, 0});
    EXPECT_EQ(tweens.runningCount(), 0u);
}

TEST_F(SequenceTest, EndlessPulseKeepsItsShape) {
    // Wait, grow, shrink, forever: every pass looks the same.
    tween::sequence()
        ->appendInterval(0.5f)
        ->append(tween::scale(obj, 1.2f, 0.5f))
        ->append(tween::scale(obj, 1.0f, 0.5f))
        ->setLoops(-1);
    for (int pass = 0; pass < 3; ++pass) {
        step(5);
        EXPECT_NEAR(obj->transform().localScale().x, 1, kTol) << pass;
        step(5);
        EXPECT_NEAR(obj->transform().localScale().x, 1.2f, kTol) << pass;
        step(5);
        EXPECT_NEAR(obj->transform().localScale().x, 1, kTol) << pass;
    }
}

TEST_F(SequenceTest, AnEasedSequenceEasesItsTimeline) {
    // The ease bends the time of the sequence as a whole: halfway through, InQuad gives 0.5 * 0.5
    // = 0.25, so the move stands where it would be after 0.25 s.
    tween::sequence()->append(tween::moveLocalX(obj, 10, 1))->setEase(Ease::InQuad);
    step(5);
    EXPECT_NEAR(x(), 2.5f, kTol);
}

TEST_F(SequenceTest, ItemsAddedAfterTheStartAreRefused) {
    LogCapture log;
    Sequence* s = tween::sequence();
    s->append(tween::moveLocalX(obj, 10, 1));
    step();
    // The refused interval leaves the length at 1 s and logs an error.
    s->appendInterval(5);
    EXPECT_TRUE(log.contains(LogLevel::Error, "has started"));
    EXPECT_NEAR(s->duration(), 1, kTol);

    // The same rule seen from the other side: a tween that has already started on its own cannot
    // be put into a sequence.
    Tween* started = tween::moveLocalY(obj, 1, 1);
    step();
    tween::sequence()->append(started);
    EXPECT_TRUE(log.contains(LogLevel::Error, "has started is ignored"));
    EXPECT_TRUE(tweens.isTargetRunning(obj));
}

TEST_F(SequenceTest, KillingItselfFromACallbackStopsAtOnce) {
    std::string order;
    // The three callbacks all lie at time 0 and would run in the same frame. The kill in the
    // second one holds back the third, the move and the completion, while onKill still runs.
    tween::sequence()
        ->appendCallback([&] { order += 'a'; })
        ->appendCallback([&] {
            order += 'b';
            tweens.kill("self");
        })
        ->appendCallback([&] { order += 'c'; })
        ->append(tween::moveLocalX(obj, 10, 1))
        ->setId("self")
        ->onComplete([&] { order += '!'; })
        ->onKill([&] { order += 'k'; });
    step(20);
    EXPECT_EQ(order, "abk");
    EXPECT_NEAR(x(), 0, kTol);
    EXPECT_FALSE(tweens.isRunning("self"));
}

TEST_F(SequenceTest, CompletingOrRestartingItselfFromACallbackWaitsForTheCallbackToReturn) {
    std::string order;
    // complete() called from inside a callback takes effect after that callback returns. The rest
    // of the sequence is then played to its end within the same frame, so b, c and the completion
    // follow in order and x jumps to 10.
    tween::sequence()
        ->appendCallback([&] {
            order += 'a';
            tweens.complete("self");
        })
        ->appendCallback([&] { order += 'b'; })
        ->append(tween::moveLocalX(obj, 10, 1))
        ->appendCallback([&] { order += 'c'; })
        ->setId("self")
        ->onComplete([&] { order += '!'; });
    step();
    EXPECT_EQ(order, "abc!");
    EXPECT_NEAR(x(), 10, kTol);

    int restarts = 0;
    GameObject* other = GameObject::create("other");
    // The callback restarts the sequence twice and lets the third pass end, so 3 s are used and 40
    // frames leave room to spare.
    tween::sequence()
        ->append(tween::moveLocalX(other, 10, 1))
        ->appendCallback([&] {
            if (++restarts < 3) tweens.restart("again");
        })
        ->setId("again");
    step(40);
    EXPECT_EQ(restarts, 3);
    EXPECT_FALSE(tweens.isRunning("again"));
    EXPECT_NEAR(other->transform().localPosition().x, 10, kTol);
}

TEST_F(SequenceTest, KillAllFromACallbackStopsEveryTweenAndLetsNewOnesRun) {
    GameObject* other = GameObject::create("other");
    std::string order;
    tween::moveLocalX(other, 10, 1);
    tween::sequence()
        ->appendInterval(0.2f)
        ->appendCallback([&] {
            order += 'a';
            // killAll() also stops the sequence whose callback is running, so 'b' does not follow
            // although it is due at the same time. The tween created after the call is not
            // affected.
            tweens.killAll();
            tween::moveLocalY(obj, 10, 1)->setId("after");
        })
        ->appendCallback([&] { order += 'b'; });
    tween::sequence()->appendInterval(0.5f)->appendCallback([&] { order += 'c'; });
    step(2);
    // Read here and not written as a number, so the check is that this tween stops moving,
    // wherever the kill caught it.
    const float otherX = other->transform().localPosition().x;
    step(5);
    EXPECT_EQ(order, "a");
    EXPECT_EQ(other->transform().localPosition().x, otherX);
    EXPECT_TRUE(tweens.isRunning("after"));
    // Five frames after the kill y is at 5, so the new tween got no time in the frame that created
    // it.
    EXPECT_NEAR(obj->transform().localPosition().y, 5, kTol);
}

TEST_F(SequenceTest, NestedTweenOfADestroyedObjectLeavesTheSequenceRunning) {
    GameObject* doomed = GameObject::create("doomed");
    int calls = 0;
    tween::sequence()
        ->append(tween::moveLocalX(doomed, 10, 1))
        ->join(tween::moveLocalX(obj, 10, 1))
        ->appendCallback([&] { ++calls; });
    // The object goes away at 0.2 s with its move unfinished. The joined move and the callback at
    // 1 s still have to play.
    step(2);
    GameObject::destroy(doomed);
    step(10);
    EXPECT_EQ(calls, 1);
    EXPECT_NEAR(x(), 10, kTol);
}

}  // namespace
}  // namespace lw::testing
