// The repair steps with their host, headless: the first scan's area, rewind and resume; the
// drill's reach and order; the wash's rub, aim, drops and exact washing; the tracing face; the
// last scan's holds; and loops that end with their touch even when the release was missed.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "RepairFixture.h"
#include "app/games/repair/Repair_Drill.h"
#include "app/games/repair/Repair_Scan_1.h"
#include "app/games/repair/Repair_Scan_2.h"
#include "app/games/repair/Repair_Shower.h"
#include "app/games/repair/Repair_Sketch.h"
#include "app/widgets/TouchHint.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/skeleton/SkeletonAnimation.h"

namespace lw::app {
namespace {

using lw::testing::playingCount;

// Adds two helpers to the fixture: a touch point for the first scan, and the time an animation
// track has reached, which the rewind test compares with the seconds held and rewound.
class RepairStepsTest : public RepairFixture {
protected:
    // The rectangle lies in the step object's space, with x and y at its lowest corner, so half
    // the size is added to each. The sum then goes through design(), because the pointer works in
    // design coordinates.
    Vec2 scanCentre(Repair_Scan_1* s) const {
        return design(
            {s->_scannerRect.x + s->_scannerRect.w / 2, s->_scannerRect.y + s->_scannerRect.h / 2});
    }
    // Gives -1 when the object has no skeleton or nothing plays on the track. A missing animation
    // then fails the comparison with an expected time instead of dereferencing an empty entry.
    static float trackTime(GameObject* o, int track) {
        auto* s = o->getComponent<SkeletonAnimation>();
        auto e = s ? s->state().current(track) : std::nullopt;
        return e ? e->animationTime() : -1;
    }
};

// ---- The hands ----------------------------------------------------------------------------

// Where a wrong touch is possible the hand stays until the touch the step takes: a tap beside
// the scanner, away from the bolts, left of the shower head or beside the button leaves it.
TEST_F(RepairStepsTest, AHandStaysUntilTheTouchItPointsTo) {
    // Each case loads the game anew and jumps to its step. The hint is a path below that step's
    // object, so the last scan's hand is looked up inside its button.
    struct Case {
        int step;
        const char* hint;
    } cases[] = {{GameRepairTarvo::kScan1Step, "hint"},
                 {GameRepairTarvo::kDrillStep, "hint"},
                 {GameRepairTarvo::kShowerStep, "hint_shower"},
                 {GameRepairTarvo::kScan2Step, "scan_2_button/hint"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.step);
        toStep(c.step);
        // The wrong point is already in design coordinates and serves every case but the shower's.
        // The step lookups below give null for a component the current step does not have, so one
        // of the four blocks sets the right point.
        Vec2 wrong{60, 300}, right;
        if (auto* s = step<Repair_Scan_1>()) right = scanCentre(s);
        if (auto* s = step<Repair_Drill>()) right = design(s->hitPoint(0));
        // Setting the sub-step by hand skips the soap, so the hand has to be shown by hand too.
        // The wrong point is 50 right of the head, short of the 100 where aiming begins; the right
        // one, at (300, -150), lies about 27 degrees below the head's level, within its range.
        if (auto* s = step<Repair_Shower>()) {
            s->_subStep = 1;
            s->showHint("hint_shower");
            wrong = design(s->headPosition() + Vec2{50, -200});
            right = design(s->headPosition() + Vec2{300, -150});
        }
        // The button takes no touch until the stickers have ended and the celebration has played,
        // and the six seconds cover that wait.
        if (auto* s = step<Repair_Scan_2>()) {
            s->endStickerEvent();
            run.runSeconds(6);
            const Vec3 n = s->buttonPart("normal")->transform().localPosition();
            right = design({n.x, n.y});
        }
        GameObject* h = child(c.hint);
        auto* hand = h ? stepComponentOf<TouchHint>(h) : nullptr;
        ASSERT_TRUE(hand);
        run.step();
        EXPECT_TRUE(hand->showing());
        tap(wrong);
        run.step();
        EXPECT_TRUE(hand->showing()) << "a touch beside it";
        press(right);
        run.step();
        EXPECT_FALSE(hand->showing()) << "the right touch";
        release();
        // The next case loads its own host and game, so this pair is removed first, with a frame
        // run after it.
        GameObject::destroy(host->gameObject());
        GameObject::destroy(game->gameObject());
        run.step();
    }
}

// ---- The first scan ----------------------------------------------------------------------

TEST_F(RepairStepsTest, OnlyATouchInsideTheScanAreaStartsTheScan) {
    toStep(GameRepairTarvo::kScan1Step);
    auto* s = step<Repair_Scan_1>();
    const Rect r = s->_scannerRect;
    // The area is half open: the edges at x and y belong to it, those at x + w and y + h do not.
    // So (x, y) starts a scan and x + w does not, while one unit inside the far corner does.
    struct Case {
        Vec2 at;
        bool starts;
    } cases[] = {{{r.x - 1, r.y + 10}, false},
                 {{r.x, r.y}, true},
                 {{r.x + r.w, r.y + 10}, false},
                 {{r.x + 10, r.y + r.h}, false},
                 {{r.x + r.w - 1, r.y + r.h - 1}, true}};
    // inScanArea takes points in the step's own space, so these go in unconverted; the taps below
    // need design().
    for (const Case& c : cases) {
        EXPECT_EQ(s->inScanArea(c.at), c.starts) << c.at.x << "," << c.at.y;
    }
    tap(design({r.x - 5, r.y + 50}));
    EXPECT_TRUE(s->arrowObj.get()) << "a touch outside leaves the arrow";
    EXPECT_FALSE(child("bling"));
    press(design({r.x + 50, r.y + 50}));
    EXPECT_TRUE(s->_isBeginTouch);
    // The scanner object's name doubles as its state: "2" while it scans and "10" while it
    // rewinds. It changes within the press itself, before a frame has run.
    EXPECT_EQ(s->scannerSkeleton.get()->name(), "2");
    EXPECT_TRUE(child("bling"));
    run.step();
    EXPECT_FALSE(s->arrowObj.get()) << "the first touch inside takes the arrow away";
}

// A scan resumed from a rewind has already played part of its 1.6 s: the timer waits the rest.
TEST_F(RepairStepsTest, AResumedScanWaitsOnlyForTheRestOfItsTime) {
    // A hold of 1.0 s and a rewind of 0.3 s resume at 0.7 s and leave 0.9 s to wait; 1.5 and 0.1
    // leave 0.2 s; 0.2 and 0.15 leave 1.55 s, close to a whole scan.
    struct Case {
        float hold, rewind;
    } cases[] = {{1.0f, 0.3f}, {1.5f, 0.1f}, {0.2f, 0.15f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "hold " << c.hold << ", rewind " << c.rewind);
        toStep(GameRepairTarvo::kScan1Step);
        auto* s = step<Repair_Scan_1>();
        GameObject* scanner = s->scannerSkeleton.get();
        press(scanCentre(s));
        run.runSeconds(c.hold);
        release();
        EXPECT_EQ(scanner->name(), "10");
        run.runSeconds(c.rewind);
        press(scanCentre(s));
        // Read straight after the press, before a frame moves the track on. That the time equals
        // the hold less the rewind also shows that the rewind runs at the speed of the scan.
        const float resumedAt = trackTime(scanner, Repair_Scan_1::kScanTrack);
        EXPECT_NEAR(resumedAt, c.hold - c.rewind, 0.05f);
        const float wait = std::max(0.0f, 1.6f - resumedAt);
        // Stops 0.05 s short of the expected end, and the next run goes 0.05 s past it. For the
        // first case that is 0.85 s and then 0.1 s, so a timer that started again at 1.6 s would
        // still be running at the second check.
        run.runSeconds(wait - 0.05f);
        EXPECT_TRUE(s->_isTouchEnable) << "still scanning";
        run.runSeconds(0.1f);
        EXPECT_FALSE(s->_isTouchEnable) << "the scan has counted";
        EXPECT_EQ(playingCount("snd_scan1_down"), 0);
        GameObject::destroy(host->gameObject());
        GameObject::destroy(game->gameObject());
        run.step();
    }
}

// The hold of 1.65 s is just past the scan's 1.6 s. From then on the step refuses touches, and the
// release that follows must not start the rewind.
TEST_F(RepairStepsTest, TheScanCountsAfterItsTimeShowsTheResultAndAwardsCardZero) {
    toStep(GameRepairTarvo::kScan1Step);
    auto* s = step<Repair_Scan_1>();
    press(scanCentre(s));
    run.runSeconds(1.65f);
    EXPECT_FALSE(s->_isTouchEnable);
    release();
    EXPECT_NE(s->scannerSkeleton.get()->name(), "10") << "no rewind once it counted";
    run.runSeconds(0.3f);
    // The result plays on track 3 of the same skeleton, apart from the scan's own track.
    EXPECT_TRUE(s->scannerSkeleton.get()->getComponent<SkeletonAnimation>()->state().current(3));
    run.runSeconds(4);
    EXPECT_EQ(countEvents("card", "index", "0"), 1u);
}

// A scanner without its animations still scans: each one missing counts as played at once.
TEST_F(RepairStepsTest, AScannerWithoutAnimationsStillEndsTheStep) {
    toStep(GameRepairTarvo::kScan1Step);
    auto* s = step<Repair_Scan_1>();
    // Taking the data away leaves the component in place but with nothing to play. The scan's
    // timer must still count its 1.6 s, hence the hold of 1.7 s, and the card comes within 1.5 s
    // of the release because no result animation is waited for.
    s->scannerSkeleton.get()->getComponent<SkeletonAnimation>()->setSkeletonData(nullptr);
    press(scanCentre(s));
    run.runSeconds(1.7f);
    release();
    run.runSeconds(1.5f);
    EXPECT_EQ(countEvents("card", "index", "0"), 1u);
}

// A release while paused never reaches the step; the touch ends as the game goes on.
TEST_F(RepairStepsTest, TheScanLoopEndsWhenItsReleaseWasMissed) {
    toStep(GameRepairTarvo::kScan1Step);
    auto* s = step<Repair_Scan_1>();
    press(scanCentre(s));
    run.runSeconds(0.5f);
    EXPECT_EQ(playingCount("snd_scan1_down", true), 1);
    // The order matters: the finger lifts between pausing and resuming, so the step gets no end of
    // touch. The frame after the resume is where it finds the pointer up and ends the touch as a
    // release would, rewind included.
    pause(true);
    release();
    pause(false);
    run.step();
    EXPECT_FALSE(s->_isBeginTouch);
    EXPECT_EQ(playingCount("snd_scan1_down"), 0);
    EXPECT_EQ(s->scannerSkeleton.get()->name(), "10");
}

// ---- The bolts ----------------------------------------------------------------------------

TEST_F(RepairStepsTest, ATapDrillsTheNearestFreeBoltWithinReach) {
    toStep(GameRepairTarvo::kDrillStep);
    auto* d = step<Repair_Drill>();
    const Vec2 a = d->hitPoint(0), b = d->hitPoint(1);
    // A bolt's reach is 100 with the limit included: 101 below bolt 0 finds nothing, while exactly
    // 100 above bolt 1 finds it. The midpoint is equally far from bolts 0 and 1 and goes to the
    // later one.
    struct Case {
        Vec2 at;
        int bolt;
    } cases[] = {
        {a + Vec2{0, -101}, -1}, {a + Vec2{5, 0}, 0}, {(a + b) * 0.5f, 1}, {b + Vec2{0, 100}, 1}};
    for (const Case& c : cases)
        EXPECT_EQ(d->boltAt(c.at), c.bolt) << c.at.x << "," << c.at.y;
}

// A bolt's name tells its state, "drill" while it is worked on and "end" once done. The step
// refuses touches in between, so each further tap has to wait out the 2.1 s that cover one
// drilling.
TEST_F(RepairStepsTest, BoltsAreDrilledOneAtATimeEachDrawnAboveTheLast) {
    toStep(GameRepairTarvo::kDrillStep);
    auto* d = step<Repair_Drill>();
    const int n = static_cast<int>(d->_boltObjList.size());
    ASSERT_GE(n, 2);
    tap(design(d->hitPoint(0)));
    EXPECT_EQ(d->_boltObjList[0].get()->name(), "drill");
    EXPECT_FALSE(d->_isTouchEnable);
    tap(design(d->hitPoint(1)));
    EXPECT_NE(d->_boltObjList[1].get()->name(), "drill") << "touches wait for the drill";
    run.runSeconds(2.1f);
    EXPECT_EQ(d->_boltObjList[0].get()->name(), "end");
    tap(design(d->hitPoint(0)));
    EXPECT_EQ(d->_successCnt, 1) << "a finished bolt is not drilled again";
    for (int i = 1; i < n; ++i) {
        tap(design(d->hitPoint(i)));
        auto* spine = d->_boltObjList[static_cast<size_t>(i)].get()->find("spine");
        // The bolts are drilled in list order here, so bolt 1 is drawn at 5, bolt 2 at 6 and so
        // on, each over the one before.
        EXPECT_EQ(spine->getComponent<SkeletonAnimation>()->sortingOrder, 4 + i);
        run.runSeconds(2.1f);
    }
    EXPECT_EQ(d->_successCnt, n);
    // The last bolt does not change the step at once: the count is full while the game is still on
    // the drill, and the move comes within the next 3.1 s.
    EXPECT_EQ(game->_step, GameRepairTarvo::kDrillStep);
    run.runSeconds(3.1f);
    EXPECT_GT(game->_step, GameRepairTarvo::kDrillStep) << "the host goes on at the end event";
}

// ---- The wash ----------------------------------------------------------------------------

TEST_F(RepairStepsTest, HoldingTheSoapOnABubbleFoamsItInThreeFrames) {
    // A bubble's name counts down from "2" through "1" and "0" to "end". The press makes the first
    // change itself, so two frames are enough for the other two.
    toStep(GameRepairTarvo::kShowerStep);
    auto* s = step<Repair_Shower>();
    Shower_Info& area = s->showerInfoList[0];
    // This bubble only supplies a place to press. Another one earlier in the list may be within
    // reach of the same point, so the bubble that really changed is looked up afterwards by its
    // new name.
    GameObject* first = nullptr;
    for (auto& h : area.bubbleList) {
        if (h.get()->name() == "2") {
            first = h.get();
            break;
        }
    }
    ASSERT_TRUE(first);
    // Only the first bubble in list order within reach changes, one step a frame.
    GameObject* picked = nullptr;
    const Vec3 at = first->transform().position();
    // Bubble positions are read in world space, so they are converted from there and not with
    // design(), which expects the step's own space.
    press(lw::worldToDesign({at.x, at.y}));
    for (auto& h : area.bubbleList) {
        if (h.get()->name() == "1") picked = h.get();
    }
    ASSERT_TRUE(picked);
    run.step();
    EXPECT_EQ(picked->name(), "0");
    run.step();
    EXPECT_EQ(picked->name(), "end");
    EXPECT_TRUE(picked->activeSelf());
    EXPECT_EQ(area.appearCnt, 1);
    auto* dust = area.dustObj.get()->getComponent<SpriteRenderer>();
    // One foamed bubble takes an equal share of the dust's opacity: in a list of 20 the alpha
    // would fall from 1 to 0.95.
    EXPECT_NEAR(dust->alpha(), 1 - 1.0f / static_cast<float>(area.bubbleList.size()), 1e-4f);
    release();
}

TEST_F(RepairStepsTest, TheShowerAimsOnlyRightOfItsHeadAndWithinItsRange) {
    toStep(GameRepairTarvo::kShowerStep);
    auto* s = step<Repair_Shower>();
    s->_subStep = 1;
    const Vec2 head = s->headPosition();
    // Gives the point at an angle and distance from the head, in the step's space, with negative
    // angles below the horizontal.
    auto at = [&](float degrees, float r) {
        const float a = degrees * kPi / 180;
        return head + Vec2{std::cos(a), std::sin(a)} * r;
    };
    // Left of head x + 100: nothing starts and nothing turns.
    tap(design(head + Vec2{90, -50}));
    EXPECT_EQ(playingCount("snd_water"), 0);
    EXPECT_FLOAT_EQ(s->headAngle(), 0);
    // The head turns between -45 and 10 degrees. Presses at -20 and 5 are followed exactly, while
    // 25 is held at 10 and -60 at -45. Even at -60 degrees a distance of 400 lies 200 to the
    // right, so the limit of the angle is tested and not the limit of 100 beside the head.
    struct Case {
        float degrees, head;
        bool aims;
    } cases[] = {{-20, -20, true}, {25, 10, false}, {-60, -45, false}, {5, 5, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.degrees);
        const Vec2 p = at(c.degrees, 400);
        press(design(p));
        EXPECT_NEAR(s->headAngle(), c.head, 0.05f);
        if (c.aims) {
            EXPECT_NEAR((s->_touchPos - p).length(), 0, 0.5f);
        } else {
            // A first press out of range aims along the limit, as far off as the finger.
            EXPECT_NEAR((s->_touchPos - at(c.head, 400)).length(), 0, 0.5f);
        }
        EXPECT_EQ(playingCount("snd_water", true), 1);
        release();
        EXPECT_EQ(playingCount("snd_water"), 0);
        run.runSeconds(0.5f);
    }
}

// A drop aimed at or behind its nozzle would have an infinite or backwards slope.
TEST_F(RepairStepsTest, ADropAimedBehindItsNozzleFliesAlongTheHead) {
    toStep(GameRepairTarvo::kShowerStep);
    auto* s = step<Repair_Shower>();
    s->_subStep = 1;
    GameObject* head = s->_showerHeadObj.get();
    // The head points 30 degrees down while the aim is set by hand 50 to its left, a pair that a
    // press would not give since it has to be right of the head. makeWater is then called
    // directly, without a touch.
    head->transform().setLocalEulerAngles({0, 0, -30});
    s->_touchPos = s->headPosition() + Vec2{-50, -200};
    s->makeWater();
    run.runSeconds(0.25f);
    int seen = 0;
    for (auto& h : s->_waterObjList) {
        auto* rb = h.get() ? h.get()->getComponent<Rigidbody2D>() : nullptr;
        if (!rb) continue;
        ++seen;
        const Vec2 v = rb->velocity();
        EXPECT_GT(v.x, 0) << "forwards, never back";
        EXPECT_TRUE(std::isfinite(v.y));
        EXPECT_LT(rb->angularVelocity(), 0) << "the drop's spin turns it as its arc bends";
    }
    // Without this count the loop above would pass on an empty list; every nozzle must have a
    // living drop with a body.
    EXPECT_EQ(seen, Repair_Shower::kNozzles);
}

// Washing counts hits: the fifth drop on a bubble washes it, never a rounding of its alpha.
TEST_F(RepairStepsTest, TheFifthDropWashesABubble) {
    toStep(GameRepairTarvo::kShowerStep);
    auto* s = step<Repair_Shower>();
    s->_subStep = 1;
    Shower_Info& area = s->showerInfoList[0];
    GameObject* b = area.bubbleList[0].get();
    // A bubble named "end" and active is a foamed one, so this stands in for the soap and makes it
    // washable.
    b->setName("end");
    b->setActive(true);
    const size_t before = area.bubbleList.size();
    // The drops are made as children of the step, so the bubble's world position is brought into
    // that space. Each drop is then placed 20 beside it, which still counts as a hit.
    const Vec3 l = s->transform().inverseTransformPoint(b->transform().position());
    for (int hit = 1; hit <= Repair_Shower::kHitsToWash; ++hit) {
        GameObject* drop = GameObject::create("water", s->gameObject());
        drop->transform().setLocalPosition({l.x + 20, l.y, 0});
        s->_waterObjList.push_back(drop->handle());
        // Called directly so that the new drop meets the bubble now; the frame after it follows
        // before the results are read.
        s->fixedUpdate();
        run.step();
        // Each hit takes 0.1 off the alpha, so four hits leave 0.6. The fifth takes the bubble out
        // of the list, which is why its hits and alpha are read only before that.
        if (hit < Repair_Shower::kHitsToWash) {
            EXPECT_EQ(s->hitsOf(b), hit);
            EXPECT_NEAR(b->getComponent<SpriteRenderer>()->alpha(), 1 - 0.1f * hit, 1e-5f);
            EXPECT_EQ(area.bubbleList.size(), before);
        }
    }
    EXPECT_EQ(area.bubbleList.size(), before - 1);
    EXPECT_TRUE(s->_waterObjList.empty()) << "every drop that hit is gone";
}

TEST_F(RepairStepsTest, TheWaterLoopEndsWhenItsReleaseWasMissed) {
    toStep(GameRepairTarvo::kShowerStep);
    auto* s = step<Repair_Shower>();
    s->_subStep = 1;
    press(design(s->headPosition() + Vec2{300, -150}));
    EXPECT_EQ(playingCount("snd_water", true), 1);
    pause(true);
    release();
    pause(false);
    run.step();
    EXPECT_EQ(playingCount("snd_water"), 0);
    press(design(s->headPosition() + Vec2{300, -150}));
    // Begins the touch again with no end in between, as happens when an end was lost. The loop
    // already playing must be kept or replaced, not joined by another.
    s->touchBegan();
    EXPECT_EQ(playingCount("snd_water", true), 1) << "a new press never adds a second loop";
}

// The soap's and the last scan's loops, as the water's: a release missed while paused ends the
// touch and its loop as play goes on, and the next press starts one loop, never a second.
TEST_F(RepairStepsTest, TheSoapAndScreenLoopsEndWhenTheirReleaseWasMissed) {
    struct Case {
        int step;
        const char* loop;
    } cases[] = {{GameRepairTarvo::kShowerStep, "snd_bubble"},
                 {GameRepairTarvo::kScan2Step, "scan2_snd_scanner_down"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.loop);
        toStep(c.step);
        // Looked up by the base type, so the same checks on the touch state serve both steps.
        auto* s = step<RepairStep>();
        ASSERT_TRUE(s);
        // This point serves the soap; the last scan replaces it with its button, once the stickers
        // and the celebration are over.
        Vec2 at{100, 100};
        if (auto* scan = step<Repair_Scan_2>()) {
            scan->endStickerEvent();
            run.runSeconds(6);
            ASSERT_TRUE(scan->_isTouchEnable);
            const Vec3 n = scan->buttonPart("normal")->transform().localPosition();
            at = design({n.x, n.y});
        }
        press(at);
        EXPECT_EQ(playingCount(c.loop, true), 1);
        pause(true);
        release();
        pause(false);
        run.step();
        EXPECT_FALSE(s->_isBeginTouch);
        EXPECT_EQ(playingCount(c.loop), 0);
        press(at);
        s->touchBegan();
        EXPECT_EQ(playingCount(c.loop, true), 1);
        // A single release has to silence the loop even though the touch was begun twice; a second
        // loop left behind would still be counted here.
        release();
        run.step();
        EXPECT_EQ(playingCount(c.loop), 0);
        GameObject::destroy(host->gameObject());
        GameObject::destroy(game->gameObject());
        run.step();
    }
}

// ---- The tracing and the last scan ------------------------------------------------------

TEST_F(RepairStepsTest, TheFaceGigglesWhileTheFingerIsDownAnywhere) {
    toStep(GameRepairTarvo::kSketchStep);
    auto* s = step<Repair_Sketch>();
    auto* face = s->faceSkeleton.get()->getComponent<SkeletonAnimation>();
    // Gives the name of the animation on track 0, or an empty string when nothing plays there, so
    // a face that stopped fails the comparison instead of crashing the test.
    auto playing = [&] {
        auto e = face->state().current(0);
        return e ? e->animation->name : std::string();
    };
    // A plain design point, not taken from the drawing, since the face answers to the finger and
    // not to the tracing. It plays "2" from the press and is back at "1" with the release, before
    // another frame runs.
    press({60, 60});
    EXPECT_EQ(playing(), "2");
    run.runSeconds(0.5f);
    release();
    EXPECT_EQ(playing(), "1");
}

TEST_F(RepairStepsTest, TheScreenComesDownOnlyWhileHeldAndNeverRisesAboveItsStart) {
    toStep(GameRepairTarvo::kScan2Step);
    auto* s = step<Repair_Scan_2>();
    GameObject* normal = s->buttonPart("normal");
    const Vec2 button =
        design({normal->transform().localPosition().x, normal->transform().localPosition().y});
    tap(button);
    EXPECT_FALSE(s->_isBeginTouch) << "the button waits for the stickers";
    s->endStickerEvent();
    run.runSeconds(1);
    tap(button);
    EXPECT_FALSE(s->_isBeginTouch) << "and for the celebration";
    auto* car = s->characterSkeleton.get()->getComponent<SkeletonAnimation>();
    // The wait is worked out from the animation's own length, so a longer or shorter celebration
    // does not upset the test. With a loop of 2 s the run below lasts 5.1 s, after the 1 s already
    // spent.
    const float loop = car->state().current(Repair_Scan_2::kJoyTrack)->animationEnd();
    run.runSeconds(2 * loop + 1.1f);
    ASSERT_TRUE(s->_isTouchEnable);
    GameObject* screen = s->screen();
    EXPECT_NEAR(screen->transform().localPosition().y, Repair_Scan_2::kScreenReady, 0.01f);
    tap(button);
    run.runSeconds(0.2f);
    // A lower y is further down. The tap lowers the screen by next to nothing, so a lift of 0.2 s
    // without a limit would carry it past its start.
    EXPECT_LE(screen->transform().localPosition().y, Repair_Scan_2::kScreenReady)
        << "a release at the start does not lift it higher";
    // Three holds of 1.5 s: 4.5 s of holding less the lifts reach the bottom.
    float held = 0;
    // The loop ends once the step stops taking touches, which is the sign that the screen has
    // reached the bottom. That happens during a hold, so the finger is then left down; after an
    // unfinished hold it lifts and the screen rises for 0.2 s.
    for (int i = 0; i < 3 && s->_isTouchEnable; ++i) {
        press(button);
        run.runSeconds(1.5f);
        held += 1.5f;
        if (s->_isTouchEnable) release();
        run.runSeconds(0.2f);
    }
    EXPECT_NEAR(screen->transform().localPosition().y, s->screenDownY(), 0.01f);
    EXPECT_FALSE(s->_isTouchEnable);
    // Two holds make only 3.0 s, so this asks for all three: the lifts between them must cost some
    // of the way.
    EXPECT_GE(held, 4.3f);
    run.runSeconds(5);
    EXPECT_EQ(countEvents("card", "index", "4"), 1u);
}

// A car and a result badge without their animations: the celebration and the result count as
// played at once, and the step still ends.
TEST_F(RepairStepsTest, TheLastScanWithoutItsAnimationsStillEnds) {
    toStep(GameRepairTarvo::kScan2Step);
    auto* s = step<Repair_Scan_2>();
    s->characterSkeleton.get()->getComponent<SkeletonAnimation>()->setSkeletonData(nullptr);
    s->displayObj.get()->find("spine")->getComponent<SkeletonAnimation>()->setSkeletonData(nullptr);
    s->endStickerEvent();
    // With no celebration to wait for, the button is ready after about a second instead of after
    // the animation's loops as well.
    run.runSeconds(1.1f);
    ASSERT_TRUE(s->_isTouchEnable) << "the button is ready";
    const Vec3 n = s->buttonPart("normal")->transform().localPosition();
    press(design({n.x, n.y}));
    // One unbroken hold of 4.5 s brings the screen all the way down, as there are no lifts to make
    // up for.
    run.runSeconds(4.5f);
    release();
    run.runSeconds(3.5f);
    EXPECT_EQ(countEvents("card", "index", "4"), 1u);
}

}  // namespace
}  // namespace lw::app
