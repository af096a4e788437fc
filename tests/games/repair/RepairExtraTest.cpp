// The repair workbench's steps played frame by frame with a pointer: the tires (taking the old
// ones off, mounting the new ones, turning them tight), the spanner on Dunmo's nuts and the
// spray on Pipsa's dust; their reaches, the phases' shut gates, the counts, a press that took
// nothing, the grip that follows the spanner, the spray's loop, and steps built without their
// parts.
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "GameFixture.h"
#include "PlayingSounds.h"
#include "app/games/repair/GameRepairExtra.h"
#include "app/games/repair/Repair_Spray.h"
#include "app/games/repair/Repair_Tire.h"
#include "app/games/repair/Repair_Wrench.h"
#include "app/widgets/TouchHint.h"
#include "engine/core/Log.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/tween/TweenManager.h"

namespace lw::app {
namespace {

// Drives the workbench's three steps with a simulated pointer and fixed stretches of game time,
// then reads the step components' own fields. A test calls toStep first: it loads a new game,
// skips to the step asked for and sets `game`, which the helpers below go through. Local points
// pass through design() before they reach the pointer. toMount and toTurn build on toStep, so they
// also start from a new game, and references kept from an earlier load must be fetched again.
class RepairExtraTest : public lw::testing::GameFixture {
protected:
    static constexpr float kTransition = 2.05f;
    static constexpr float kIntro = 1.05f;
    /// From the last old tire off until the new ones take touches (2 s, the rise, a frame).
    static constexpr float kToMount = 2.55f;
    /// From the last tire mounted until the tires can be turned.
    static constexpr float kToTurn = 1.55f;

    // The ASSERTs need a function that returns void, so the loaded game is handed over through the
    // `game` field and not as a result.
    void toStep(int step, bool korean = true) {
        ASSERT_TRUE(loadGame("RepairExtra", korean));
        // The cast gives null if the loaded game is of another type, which the next line turns
        // into a failure before any field is read.
        game = dynamic_cast<GameRepairExtra*>(miniGame);
        ASSERT_TRUE(game);
        toGame();
        run.runSeconds(kIntro);
        skipToStep(step, kTransition);
    }
    template <class T>
    T* step() const {
        // Looks on the object of the step the game is on now, so T must be that step's component;
        // once the game moves on, the same call searches another object.
        return stepComponentOf<T>(game->stepObject(game->_step));
    }
    /// A point of the current step's space in design coordinates.
    Vec2 design(Vec2 local) const {
        return GameStep::designPoint(game->stepObject(game->_step), local);
    }
    static Vec2 at(const Handle<GameObject>& h) { return Repair_Tire::localOf(h); }
    static float alphaOf(const GameObject* o) { return o->getComponent<SpriteRenderer>()->alpha(); }
    /// A fresh, inactive object under the panel for a step built by hand; active wakes it.
    GameObject* bareStep() {
        GameObject* s = GameObject::create("bare", game->panel.get());
        // Inactive before any component is added, so a test can first fill lists such as
        // tireObjList or nutPositionList: the step reads them, and logs its warnings, when
        // setActive(true) wakes it.
        s->setActive(false);
        return s;
    }

    // ---- Tires ----
    Repair_Tire* tire() const { return step<Repair_Tire>(); }
    // A reference into the list of the tire step now loaded: valid until the next toStep or
    // toMount, so loops that reload fetch it again.
    const Tire_Info& wheel(int i) const { return tire()->_tireInfoList[static_cast<size_t>(i)]; }
    void removeAll() {
        for (int i = 0; i < 2; ++i)
            pointer.tap(design(at(wheel(i).dropObj)));
    }
    // The phase and the touch gate are checked apart because _step is already MOUNT right after
    // the last old tire is tapped, while touches stay off until the new tires are up.
    void toMount() {
        toStep(GameRepairExtra::kTireStep);
        removeAll();
        run.runSeconds(kToMount);
        ASSERT_EQ(tire()->_step, Repair_Tire::MOUNT);
        ASSERT_TRUE(tire()->_isTouchEnable);
    }
    void mount(int i) {
        pointer.drag(design(at(wheel(i).startObj)), design(at(wheel(i).endObj)), 10);
    }
    // Mounts both tires, then waits out the pause. As with the mounting, _step says TURN before
    // touches are on, so both are checked.
    void toTurn() {
        toMount();
        mount(0);
        mount(1);
        run.runSeconds(kToTurn);
        ASSERT_EQ(tire()->_step, Repair_Tire::TURN);
        ASSERT_TRUE(tire()->_isTouchEnable);
    }
    /// A point on a circle of 90 about wheel i's tire, `degrees` anticlockwise from its right.
    Vec2 rim(int i, float degrees) const {
        // Degrees to radians, with y pointing up: 0 gives the offset (90, 0), right of the tire,
        // and 90 gives (0, 90), above it, so growing degrees run anticlockwise.
        const float r = degrees * kPi / 180.0f;
        return design(at(wheel(i).moveObj) + Vec2{std::cos(r) * 90, std::sin(r) * 90});
    }
    float zOfTire(int i) const { return wheel(i).moveObj.get()->transform().localEulerAngles().z; }

    // ---- Wrench ----
    Repair_Wrench* wrench() const { return step<Repair_Wrench>(); }
    /// The point `degrees` clockwise of the grip about the spanner's anchor.
    Vec2 clockwiseOfGrip(float degrees) const {
        // Rotates the vector from anchor to grip by a negative angle, which is clockwise with y
        // up: a grip at (10, 0) from the anchor, turned 90, lands at (0, -10). The point is worked
        // out once per call and does not follow later turns.
        const Vec2 o = wrench()->anchorPosition();
        const Vec2 v = wrench()->grabPosition() - o;
        const float r = -degrees * kPi / 180.0f;
        return design(
            o + Vec2{v.x * std::cos(r) - v.y * std::sin(r), v.x * std::sin(r) + v.y * std::cos(r)});
    }
    // Reads the nut the spanner is on at the moment. To look at a nut after it is done, keep its
    // pointer beforehand, as the rust test does with `first`.
    float rustAlpha() const { return alphaOf(wrench()->currentNut()->find("sub")); }

    // ---- Spray ----
    Repair_Spray* spray() const { return step<Repair_Spray>(); }
    GameObject* dust(int i) const { return spray()->dustObjList[static_cast<size_t>(i)].get(); }
    Vec2 dustAt(int i) const {
        // Takes the patch's local position as a point of the step's space, and reads it afresh, so
        // a patch moved by a test is still hit.
        const Vec3 l = dust(i)->transform().localPosition();
        return design({l.x, l.y});
    }

    // Null until toStep has run, then the game of the latest load; a second toStep in the same
    // test replaces it.
    GameRepairExtra* game = nullptr;
};

// ---- Tires: removing -------------------------------------------------------------------------

TEST_F(RepairExtraTest, AnOldTireIsTakenOffByATapWithinAHundredOfIt) {
    struct Case {
        float off;
        bool removed;
    };
    // One unit on either side of the reach of 100, each from a new game, so that the miss is not
    // tried on a tire already taken off.
    for (Case c : {Case{99, true}, Case{101, false}}) {
        SCOPED_TRACE(c.off);
        toStep(GameRepairExtra::kTireStep);
        GameObject* drop = wheel(0).dropObj.get();
        pointer.tap(design(at(wheel(0).dropObj) + Vec2{0, c.off}));
        // The name turns to "kill" with the tap itself, while the position and the count are read
        // after 1.1 s, when the fall is over. Comparing with c.removed checks the hit and the miss
        // in one line.
        EXPECT_EQ(drop->name() == "kill", c.removed);
        run.runSeconds(1.1f);
        EXPECT_EQ(drop->transform().localPosition().y == -250, c.removed) << "fallen below";
        EXPECT_EQ(tire()->_successCnt, c.removed ? 1 : 0);
    }
}

// Tries a touch in each of the two waits, before the mounting and before the turning. In both,
// _step already names the next phase, so it is _isTouchEnable that must hold the touch back.
TEST_F(RepairExtraTest, TouchesBetweenThePhasesAreIgnored) {
    toStep(GameRepairExtra::kTireStep);
    removeAll();
    EXPECT_EQ(tire()->_step, Repair_Tire::MOUNT);
    EXPECT_FALSE(tire()->_isTouchEnable);
    // The new tires have nearly risen: a press on one takes nothing until they are up.
    run.runSeconds(2.45f);
    const Vec2 rising = at(wheel(0).startObj);
    // Makes sure the tire is already within reach of its resting height. Were it still far below,
    // the press could fail for distance and the test would say nothing about the gate.
    ASSERT_GT(rising.y, Repair_Tire::kRestY - Repair_Tire::kStartReach);
    pointer.press(design(rising));
    EXPECT_EQ(tire()->_selectedIdx, -1);
    EXPECT_FALSE(wheel(0).moveObj.get()->activeSelf());
    pointer.release();
    run.runSeconds(kToMount - 2.45f);
    mount(0);
    mount(1);
    ASSERT_EQ(tire()->_step, Repair_Tire::TURN);
    pointer.press(rim(0, 0));
    // A full turn in strokes of 45, enough to make the tire tight if touches were on.
    for (float d = 45; d <= 360; d += 45)
        pointer.moveTo(rim(0, d));
    pointer.release();
    EXPECT_EQ(zOfTire(0), 0) << "turned in the wait before the turning";
    // The angle alone would not prove it: a tire turned tight also goes back to 0, but it is then
    // named "rotate".
    EXPECT_NE(wheel(0).moveObj.get()->name(), "rotate");
}

// ---- Tires: mounting ---------------------------------------------------------------------------

TEST_F(RepairExtraTest, ATireLetGoAHundredOrMoreFromItsGhostFliesBackAndCanBeTakenAgain) {
    struct Case {
        float off;
        bool mounted;
    };
    // 99 and 100 pin the limit as a strict one: at exactly 100 the tire is not mounted.
    for (Case c : {Case{99, true}, Case{100, false}, Case{160, false}}) {
        SCOPED_TRACE(c.off);
        toMount();
        const Tire_Info& w = wheel(0);
        pointer.drag(design(at(w.startObj)), design(at(w.endObj) - Vec2{0, c.off}), 10);
        EXPECT_EQ(w.startObj.get()->name() == "kill", c.mounted);
        run.runSeconds(0.6f);
        if (c.mounted) {
            EXPECT_EQ(at(w.moveObj), at(w.endObj));
            EXPECT_FALSE(w.endObj.get()->activeSelf()) << "the ghost goes";
            // The rest is about a tire that was let go too far away; a mounted one has nothing to
            // fly back from.
            continue;
        }
        EXPECT_FALSE(w.moveObj.get()->activeSelf()) << "back at rest";
        EXPECT_TRUE(w.startObj.get()->activeSelf());
        mount(0);
        EXPECT_EQ(w.moveObj.get()->name(), "kill") << "taken again and mounted";
    }
}

TEST_F(RepairExtraTest, APressThatTakesNoTireMovesNothingAndItsReleaseEndsIt) {
    toMount();
    // A point out of reach of both new tires, so the press selects none and the index stays -1.
    pointer.press(design({512, 450}));
    EXPECT_EQ(tire()->_selectedIdx, -1);
    // Drags over a ghost and lets go there: if the press had wrongly kept a tire, this is where it
    // would be mounted.
    pointer.moveTo(design(at(wheel(0).endObj)));
    pointer.release();
    EXPECT_FALSE(tire()->_isBeginTouch);
    for (int i = 0; i < 2; ++i) {
        EXPECT_FALSE(wheel(i).moveObj.get()->activeSelf());
        EXPECT_NE(wheel(i).startObj.get()->name(), "kill");
    }
    // A normal mount afterwards shows that the empty press left no state behind that blocks the
    // next touch.
    mount(1);
    EXPECT_EQ(wheel(1).moveObj.get()->name(), "kill");
    EXPECT_EQ(tire()->_successCnt, 1);
}

TEST_F(RepairExtraTest, TheTireInTheHandPulsesNearItsGhostAndTheDragHintHides) {
    toMount();
    const Tire_Info& w = wheel(0);
    GameObject* bar = tire()->hintOf(0, "1");
    ASSERT_TRUE(bar && bar->activeSelf());
    pointer.press(design(at(w.startObj)));
    EXPECT_FALSE(bar->activeSelf());
    EXPECT_FALSE(TweenManager::current().isRunning(Repair_Tire::TIRE_SCALE)) << "far off";
    // 170 and 190 lie on either side of the distance at which the pulse starts. It is wider than
    // the mounting reach of 100, so the pulse shows before a release would mount.
    pointer.moveTo(design(at(w.endObj) - Vec2{0, 170}));
    EXPECT_TRUE(TweenManager::current().isRunning(Repair_Tire::TIRE_SCALE));
    pointer.moveTo(design(at(w.endObj) - Vec2{0, 190}));
    EXPECT_FALSE(TweenManager::current().isRunning(Repair_Tire::TIRE_SCALE));
    // Leaving the ghost must stop the pulse and also restore the scale, or the tire would keep
    // whatever size the pulse had reached.
    EXPECT_EQ(w.moveObj.get()->transform().localScale().x, 100);
    pointer.release();
    EXPECT_TRUE(tire()->hintOf(1, "1")->activeSelf()) << "the other tire's hint stays";
}

// ---- Tires: turning
// ------------------------------------------------------------------------------

TEST_F(RepairExtraTest, ClockwiseStrokesDoNothingAndAnticlockwiseOnesAddUpTo359) {
    toTurn();
    pointer.press(rim(0, 0));
    for (float d = -45; d >= -180; d -= 45)
        pointer.moveTo(rim(0, d));
    EXPECT_EQ(zOfTire(0), 0) << "clockwise";
    pointer.release();
    // A new press at 0 degrees gives the next stroke its starting point; otherwise it would be
    // measured from where the clockwise strokes ended.
    pointer.press(rim(0, 0));
    // Seven strokes of 45 make 315, still short of 359, so the tire follows the finger without
    // becoming tight.
    for (int k = 1; k <= 7; ++k) {
        pointer.moveTo(rim(0, 45.0f * static_cast<float>(k)));
        EXPECT_NEAR(zOfTire(0), 45.0f * static_cast<float>(k), 0.01f);
    }
    EXPECT_NE(wheel(0).moveObj.get()->name(), "rotate");
    // The last stroke is 44.5 and brings the sum from 315 to 359.5, past the 359 that makes the
    // tire tight.
    pointer.moveTo(rim(0, 359.5f));
    EXPECT_EQ(wheel(0).moveObj.get()->name(), "rotate");
    EXPECT_EQ(zOfTire(0), 0) << "back to 0 when tight";
    EXPECT_FALSE(tire()->hintOf(0, "2")->activeSelf());
    // The touch ends by itself while the pointer is still down, so the next move must not be taken
    // as a stroke.
    EXPECT_FALSE(tire()->_isBeginTouch);
    pointer.moveTo(rim(0, 45));
    EXPECT_EQ(zOfTire(0), 0) << "a tight tire turns no more";
    pointer.release();
}

// The arguments are centre, from and to: going from (10, 0) to (0, 10) is a quarter anticlockwise
// and gives -90. The spanner's function takes the two vectors from the centre instead and has the
// same sign.
TEST_F(RepairExtraTest, TheTurnAngleIsNegativeAnticlockwise) {
    EXPECT_NEAR(Repair_Tire::turnAngle({0, 0}, {10, 0}, {0, 10}), -90, 1e-3);
    EXPECT_NEAR(Repair_Tire::turnAngle({0, 0}, {10, 0}, {0, -10}), 90, 1e-3);
    EXPECT_NEAR(Repair_Wrench::clockwiseAngle({10, 0}, {0, -10}), 90, 1e-3);
}

TEST_F(RepairExtraTest, AllTiresTightEndTheStepOnceAndAwardCardZero) {
    toTurn();
    int ends = 0;
    tire()->endRepairEvent_Tire.add([&ends] { ++ends; });
    for (int i = 0; i < 2; ++i) {
        pointer.press(rim(i, 0));
        for (float d = 45; d <= 360; d += 45)
            pointer.moveTo(rim(i, d));
        pointer.release();
    }
    EXPECT_FALSE(tire()->_isTouchEnable);
    // The end comes about 3 s after the last tire is tight: none at 2.9 s, one at 3.1 s.
    run.runSeconds(2.9f);
    EXPECT_EQ(ends, 0);
    run.runSeconds(0.2f);
    EXPECT_EQ(ends, 1);
    run.runSeconds(0.1f);
    EXPECT_EQ(host->_successCnt, 1) << "card 0";
    run.runSeconds(kTransition + 3);
    EXPECT_EQ(game->_step, GameRepairExtra::kWrenchStep);
}

// ---- Wrench ------------------------------------------------------------------------------------

TEST_F(RepairExtraTest, TheSpannerIsTakenWithinSeventyOfItsGripAndTheArrowGoes) {
    struct Case {
        float off;
        bool taken;
    };
    for (Case c : {Case{69, true}, Case{71, false}}) {
        SCOPED_TRACE(c.off);
        toStep(GameRepairExtra::kWrenchStep);
        // Gives the arrow time to become opaque, so that the drop to 0 on a taken press can be
        // told from an arrow not yet shown.
        run.runSeconds(0.6f);
        GameObject* arrow = wrench()->arrowObj.get();
        EXPECT_FLOAT_EQ(alphaOf(arrow), 1);
        pointer.press(design(wrench()->grabPosition() + Vec2{0, c.off}));
        EXPECT_EQ(wrench()->_isBeginTouch, c.taken);
        EXPECT_EQ(alphaOf(arrow), c.taken ? 0.0f : 1.0f);
        pointer.release();
    }
}

TEST_F(RepairExtraTest, TheRustFadesFromAHundredTo0AsTheNutGoesRound) {
    toStep(GameRepairExtra::kWrenchStep);
    // Kept because the checks after the last frame are about this nut, whatever currentNut() then
    // returns.
    GameObject* first = wrench()->currentNut();
    EXPECT_FLOAT_EQ(rustAlpha(), 100.0f / 255.0f);
    pointer.press(design(wrench()->grabPosition()));
    EXPECT_NEAR(wrench()->rotateSum, 0, 1e-3) << "on the grip itself nothing turns";
    // A finger held 46 degrees clockwise of the grip turns the spanner 46 a frame.
    pointer.moveTo(clockwiseOfGrip(46));
    // moveTo itself plays the first frame, so k = 1 already reads 46. Seven frames make 322; the
    // step at the end of the last round is the eighth and brings 368, past the full turn of 360.
    for (int k = 1; k < 8; ++k) {
        SCOPED_TRACE(k);
        const float sum = 46.0f * static_cast<float>(k);
        EXPECT_NEAR(wrench()->rotateSum, sum, 0.01f);
        // The rust's alpha falls in proportion to the turn left, from 100/255: at 46 degrees it is
        // 314 * 100 / 360 / 255, about 0.342, and at 322 about 0.041.
        EXPECT_NEAR(rustAlpha(), (360 - sum) * 100 / 360 / 255, 1e-4);
        EXPECT_NEAR(first->transform().localEulerAngles().z, -sum, 0.01f);
        run.step();
    }
    EXPECT_EQ(wrench()->_successCnt, 1);
    EXPECT_EQ(wrench()->rotateSum, 0);
    EXPECT_FLOAT_EQ(alphaOf(first->find("sub")), 0);
    EXPECT_EQ(first->transform().localEulerAngles().z, 0);
    EXPECT_FALSE(wrench()->_isTouchEnable);
    pointer.release();
}

TEST_F(RepairExtraTest, OnlyAStrokeOfLessThanAQuarterClockwiseTurnsTheSpanner) {
    struct Case {
        float degrees;
        float turned;
    };
    // The limit of a stroke is tried from both sides, with 89 counted in full and 91 not at all. A
    // stroke too long is dropped and not cut down to 90.
    for (Case c : {Case{30, 30}, Case{89, 89}, Case{-30, 0}, Case{91, 0}, Case{135, 0}}) {
        SCOPED_TRACE(c.degrees);
        toStep(GameRepairExtra::kWrenchStep);
        pointer.press(design(wrench()->grabPosition()));
        pointer.moveTo(clockwiseOfGrip(c.degrees));
        EXPECT_NEAR(wrench()->rotateSum, c.turned, 0.01f);
        pointer.release();
        EXPECT_FALSE(wrench()->_isBeginTouch) << "a release ends the touch";
        EXPECT_NEAR(wrench()->rotateSum, c.turned, 0.01f) << "and keeps the turn";
    }
}

TEST_F(RepairExtraTest, TheGripGoesWithTheSpannerToTheNextNut) {
    toStep(GameRepairExtra::kWrenchStep);
    const Vec2 oldGrip = wrench()->grabPosition();
    const Vec2 offset = oldGrip - wrench()->anchorPosition();
    pointer.press(design(oldGrip));
    pointer.moveTo(clockwiseOfGrip(60));
    // 60 degrees a frame needs six frames for 360. With the one moveTo plays there are seven, and
    // the spare one adds nothing because touches go off when the nut is done.
    run.runFrames(6);
    pointer.release();
    ASSERT_EQ(wrench()->_successCnt, 1);
    run.runSeconds(0.55f);
    ASSERT_TRUE(wrench()->_isTouchEnable);
    const Vec3 nut = wrench()->currentNut()->transform().localPosition();
    EXPECT_EQ(wrench()->anchorPosition(), (Vec2{nut.x, nut.y}));
    const Vec2 grip = wrench()->grabPosition();
    EXPECT_NEAR((grip - wrench()->anchorPosition() - offset).length(), 0, 1e-3);
    const Vec3 point = wrench()->wrenchPointObj.get()->transform().localPosition();
    EXPECT_NEAR((Vec2{point.x, point.y} - grip).length(), 0, 1e-3);
    // The two grips must be further apart than the reach, or a press at the old place would
    // rightly take the spanner and the next check would mean nothing.
    ASSERT_GT((grip - oldGrip).length(), Repair_Wrench::kGrabReach);
    pointer.press(design(oldGrip));
    EXPECT_FALSE(wrench()->_isBeginTouch) << "the first nut's grip";
    pointer.release();
    pointer.press(design(grip));
    EXPECT_TRUE(wrench()->_isBeginTouch);
    pointer.release();
}

TEST_F(RepairExtraTest, EveryNutDoneEndsTheStepOnceAndAwardsCardOne) {
    toStep(GameRepairExtra::kWrenchStep);
    int ends = 0;
    wrench()->endRepairEvent_Rench.add([&ends] { ++ends; });
    const int nuts = static_cast<int>(wrench()->_nutObjList.size());
    ASSERT_EQ(nuts, 3);
    for (int n = 0; n < nuts; ++n) {
        pointer.press(design(wrench()->grabPosition()));
        pointer.moveTo(clockwiseOfGrip(60));
        run.runFrames(6);
        pointer.release();
        run.runSeconds(0.55f);
    }
    EXPECT_EQ(wrench()->_successCnt, 3);
    // With the 0.55 s of the last round this makes about 2 s since the last nut was done, after
    // which the end has been sent.
    run.runSeconds(1.5f);
    EXPECT_EQ(ends, 1);
    run.runSeconds(0.1f);
    EXPECT_EQ(host->_successCnt, 1) << "card 1 (the jump here skipped card 0)";
}

// ---- Spray
// ---------------------------------------------------------------------------------------

TEST_F(RepairExtraTest, APatchTakesEightyFramesOfSprayAndThenVanishes) {
    toStep(GameRepairExtra::kSprayStep);
    GameObject* d = dust(0);
    pointer.press(dustAt(0));
    // The press plays one frame with the spray on, so 78 more make 79. A frame takes 0.01 off the
    // alpha, which leaves 0.21; the eightieth drops it straight to 0 instead of 0.20.
    run.runFrames(78);
    EXPECT_EQ(spray()->framesOn(0), 79);
    EXPECT_NE(d->name(), "end");
    EXPECT_NEAR(alphaOf(d), 0.21f, 1e-4);
    run.step();
    EXPECT_EQ(d->name(), "end");
    EXPECT_EQ(alphaOf(d), 0);
    EXPECT_EQ(spray()->_successCnt, 1);
    pointer.release();
}

TEST_F(RepairExtraTest, ALetGoKeepsThePatchsProgressAndStopsTheSpray) {
    toStep(GameRepairExtra::kSprayStep);
    GameObject* can = spray()->sprayAnchorObj.get();
    GameObject* mist = can->find("spine");
    pointer.press(dustAt(0));
    EXPECT_TRUE(mist->activeSelf());
    EXPECT_EQ(lw::testing::playingCount("snd_spray", true), 1);
    const Vec3 c = can->transform().localPosition();
    EXPECT_NEAR((design({c.x, c.y}) - dustAt(0)).length(), 0, 0.01f)
        << "the can follows the finger";
    // With the frame of the press this is 40 frames, hence alpha 0.6. The second press adds
    // another 40 and reaches 80 only if the release kept the count.
    run.runFrames(39);
    pointer.release();
    EXPECT_FALSE(mist->activeSelf());
    EXPECT_EQ(lw::testing::playingCount("snd_spray"), 0);
    EXPECT_NEAR(alphaOf(dust(0)), 0.6f, 1e-4);
    pointer.press(dustAt(0));
    run.runFrames(39);
    EXPECT_EQ(dust(0)->name(), "end");
    pointer.release();
}

TEST_F(RepairExtraTest, OnlyTheFirstPatchInReachFadesInAFrame) {
    toStep(GameRepairExtra::kSprayStep);
    // Lays patch 1 exactly on patch 0, so both are in reach and the order of the list decides
    // which one fades.
    dust(1)->transform().setLocalPosition(dust(0)->transform().localPosition());
    pointer.press(dustAt(0));
    run.runFrames(9);
    EXPECT_NEAR(alphaOf(dust(0)), 0.9f, 1e-4);
    EXPECT_FLOAT_EQ(alphaOf(dust(1)), 1);
    pointer.release();
}

TEST_F(RepairExtraTest, TheSprayLoopStopsOnAReleaseMissedInThePauseAndWithTheStep) {
    toStep(GameRepairExtra::kSprayStep);
    pointer.press(dustAt(0));
    host->optionBtnClick();
    run.step();
    // This release does not reach the step, so it still believes the finger is down. It has to
    // notice on the first frame after the pause, or the loop would go on with no finger on the
    // screen.
    pointer.release();
    EXPECT_TRUE(spray()->_isBeginTouch) << "the gate is shut while paused";
    host->cancelBtnClick();
    run.step();
    EXPECT_FALSE(spray()->_isBeginTouch);
    EXPECT_EQ(lw::testing::playingCount("snd_spray"), 0);
    pointer.press(dustAt(1));
    EXPECT_EQ(lw::testing::playingCount("snd_spray", true), 1);
    // Destroyed with the pointer still down, so no release comes to stop the loop and the step's
    // own going has to do it.
    GameObject::destroy(game->stepObject(game->_step));
    run.step();
    EXPECT_EQ(lw::testing::playingCount("snd_spray"), 0) << "no loop outlives the step";
}

TEST_F(RepairExtraTest, EveryPatchCleanEndsTheStepAndTheWorkbenchEndsAfterCardTwo) {
    toStep(GameRepairExtra::kSprayStep);
    int ends = 0;
    spray()->endRepairEvent_Spray.add([&ends] { ++ends; });
    pointer.press(dustAt(0));
    // One long press carried from patch to patch. Each move plays a frame and 80 follow, so a
    // patch gets at least the 80 it needs.
    for (int i = 0; i < static_cast<int>(spray()->dustObjList.size()); ++i) {
        pointer.moveTo(dustAt(i));
        run.runFrames(80);
    }
    // The last patch shuts the gate and silences the spray while the finger is still down; neither
    // waits for the release.
    EXPECT_FALSE(spray()->_isTouchEnable);
    EXPECT_EQ(lw::testing::playingCount("snd_spray"), 0);
    pointer.release();
    run.runSeconds(1.05f);
    EXPECT_EQ(ends, 1);
    run.runSeconds(0.1f);
    EXPECT_EQ(host->_successCnt, 1) << "card 2 (the jump here skipped cards 0 and 1)";
    EXPECT_EQ(host->_backKeyType, GameScene::BackKeyType::GAME);
    run.runSeconds(3 + 1.1f);
    EXPECT_EQ(host->_backKeyType, GameScene::BackKeyType::NONE) << "the ending";
}

// ---- Hands -------------------------------------------------------------------------------------

TEST_F(RepairExtraTest, EachHandStaysUntilTheTouchItPointsTo) {
    struct Case {
        int step;
        const char* hand;
    };
    for (Case c : {Case{GameRepairExtra::kTireStep, "hint"},
                   Case{GameRepairExtra::kWrenchStep, "point/hint"},
                   Case{GameRepairExtra::kSprayStep, "hint"}}) {
        SCOPED_TRACE(c.step);
        toStep(c.step);
        run.runSeconds(0.6f);
        GameObject* hand = game->stepObject(c.step)->find(c.hand);
        ASSERT_TRUE(hand);
        auto* hint = hand->getComponent<TouchHint>();
        ASSERT_TRUE(hint && hint->showing());
        pointer.tap(design({60, 300}));
        EXPECT_TRUE(hint->showing()) << "a press elsewhere";
        // Chosen after toStep, because the point depends on objects of the step just loaded.
        Vec2 right;
        if (c.step == GameRepairExtra::kTireStep) right = design(at(wheel(0).dropObj));
        if (c.step == GameRepairExtra::kWrenchStep) right = design(wrench()->grabPosition());
        if (c.step == GameRepairExtra::kSprayStep) right = dustAt(0);
        pointer.tap(right);
        EXPECT_FALSE(hint->showing());
    }
}

// ---- Steps built without their parts ----------------------------------------------------------

TEST_F(RepairExtraTest, AStepWithNothingToDoWarnsAndEndsAtOnce) {
    // Only needed for its panel, under which the hand-built steps are put; the game's own tire
    // step is not what is tested.
    toStep(GameRepairExtra::kTireStep);
    struct Case {
        const char* what;
        const char* warning;
    };
    for (Case c :
         {Case{"tire", "Repair_Tire has no wheels"}, Case{"wrench", "Repair_Wrench has no nuts"},
          Case{"spray", "Repair_Spray has no dust"}}) {
        SCOPED_TRACE(c.what);
        LogCapture log;
        GameObject* s = bareStep();
        // The three types are driven through their common base, whose endEvent() stands for the
        // separately named event of each step.
        RepairStep* st = nullptr;
        if (std::string(c.what) == "tire") st = s->addComponent<Repair_Tire>();
        if (std::string(c.what) == "wrench") st = s->addComponent<Repair_Wrench>();
        if (std::string(c.what) == "spray") st = s->addComponent<Repair_Spray>();
        s->setActive(true);
        EXPECT_TRUE(log.contains(LogLevel::Warning, c.warning));
        int ends = 0;
        // Added before startGame because a step with nothing to do ends inside that call; no frame
        // is run before the count is checked.
        st->endEvent().add([&ends] { ++ends; });
        st->startGame();
        EXPECT_EQ(ends, 1);
        GameObject::destroy(s);
        run.step();
    }
}

TEST_F(RepairExtraTest, AWheelMissingAPartIsLeftOutWithAWarningNamingIt) {
    toStep(GameRepairExtra::kTireStep);
    for (const char* missing : {"drop", "start", "end", "move"}) {
        SCOPED_TRACE(missing);
        LogCapture log;
        GameObject* s = bareStep();
        auto* t = s->addComponent<Repair_Tire>();
        // One complete wheel stands beside the broken one, so the test shows that only the faulty
        // wheel is dropped and the step keeps the other.
        for (const char* name : {"whole", "broken"}) {
            GameObject* w = GameObject::create(name, s);
            for (const char* part : {"drop", "start", "end", "move", "Arrow"}) {
                if (std::string(name) == "broken" && std::string(part) == missing) continue;
                GameObject::create(part, w);
            }
            t->tireObjList.push_back(w->handle());
        }
        s->setActive(true);
        EXPECT_TRUE(log.contains(LogLevel::Warning, std::string("broken/") + missing));
        ASSERT_EQ(t->_tireInfoList.size(), 1u);
        EXPECT_EQ(t->_tireInfoList[0].dropObj.get()->parent()->name(), "whole");
        GameObject::destroy(s);
        run.step();
    }
}

TEST_F(RepairExtraTest, ASpannerWithoutAnchorArrowOrGripStillTurnsItsNut) {
    toStep(GameRepairExtra::kTireStep);
    LogCapture log;
    GameObject* s = bareStep();
    s->transform().setLocalPosition({0, 0, 0});
    auto* w = s->addComponent<Repair_Wrench>();
    // A single nut, so that one full turn ends the whole step.
    w->nutPositionList = {{300, 300}};
    s->setActive(true);
    for (const char* what : {"no arrow", "no Anchor/wrench", "no Anchor", "no grab point"})
        EXPECT_TRUE(log.contains(LogLevel::Warning, what)) << what;
    int ends = 0;
    w->endRepairEvent_Rench.add([&ends] { ++ends; });
    w->startGame();
    const Vec2 grip = w->grabPosition();
    const Vec2 o = w->anchorPosition();
    EXPECT_EQ(o, (Vec2{300, 300}));
    // The same 60 degree clockwise turn as in clockwiseOfGrip, written out because that helper
    // asks the game's current step for its spanner, and that step is the tires here.
    const float r = -60 * kPi / 180.0f;
    const Vec2 v = grip - o;
    const Vec2 t =
        o + Vec2{v.x * std::cos(r) - v.y * std::sin(r), v.x * std::sin(r) + v.y * std::cos(r)};
    pointer.press(GameStep::designPoint(s, grip));
    pointer.moveTo(GameStep::designPoint(s, t));
    run.runFrames(6);
    pointer.release();
    EXPECT_EQ(w->_successCnt, 1);
    run.runSeconds(2.1f);
    EXPECT_EQ(ends, 1);
    GameObject::destroy(s);
    run.step();
}

}  // namespace
}  // namespace lw::app
