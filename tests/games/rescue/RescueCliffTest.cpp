// The cliff rescue with its host, headless: the shared steps as the cliff uses them, the rope
// rescue and the steered helicopter.
#include <cmath>

#include "RescueFixture.h"
#include "app/games/rescue/Rescue_Change.h"
#include "app/games/rescue/Rescue_Sticker.h"
#include "app/games/reward/StickerGame.h"
#include "app/widgets/MyProgress.h"
#include "app/widgets/TouchHint.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/ui/RectTransform.h"
#include "engine/skeleton/SkeletonAnimation.h"

namespace lw::app {
namespace {

// Plays the cliff rescue step by step with simulated touches: the stickers, the fly-in, the held
// charge, the rope and the steered flight. A test loads the game, jumps to its step, presses,
// moves or taps in design coordinates, lets simulated time pass and then reads the game's fields,
// the skeleton tracks and the event log. Several expectations rest on exact timing, so changing a
// wait usually means working out the values after it again. The helpers look the objects up at
// each call, because the game can swap them during a step.
class RescueCliffTest : public RescueFixture {
protected:
    SkeletonAnimation* form(int i) {
        return game->change()->_changeSkeleton[i].get()->getComponent<SkeletonAnimation>();
    }
    // Gives -1 for an empty track, a value no playing animation has, so a missing animation fails
    // the comparison instead of passing as time 0.
    float trackTime(SkeletonAnimation* s, int track) {
        auto e = s->state().current(track);
        return e ? e->animationTime() : -1;
    }
    // Goes through _skeenSkeleton each time, because the pick-up replaces that object with a
    // second helicopter; a stored pointer would go on reading the first.
    Rigidbody2D* heli() { return game->_skeenSkeleton.get()->getComponent<Rigidbody2D>(); }
    Vec2 heliAt() { return game->panelPosition(game->_skeenSkeleton.get()); }
};

TEST_F(RescueCliffTest, StickersInEitherOrderShowTheirOwnVehicle) {
    for (bool tarvoFirst : {true, false}) {
        SCOPED_TRACE(tarvoFirst ? "tarvo first" : "skeen first");
        load();
        toGame();
        run.runSeconds(2);
        Rescue_Sticker* s = game->sticker();
        ASSERT_TRUE(s);
        StickerGame* g = s->stickerGame();
        EXPECT_FALSE(g->startInfo.infoList[2].obj.get()->activeSelf())
            << "Corra is not in this game";
        // Indices into the sticker lists, 0 for Tarvo and 1 for Skeen, in the order they are
        // dragged. With tarvoFirst false this is {1, 0}, so Skeen's sticker is placed first.
        const int order[2] = {tarvoFirst ? 0 : 1, tarvoFirst ? 1 : 0};
        const char* vehicle[2] = {"tarvo_spine", "skeen_spine"};
        for (int k = 0; k < 2; ++k) {
            const int i = order[k];
            press(g->startInfo.infoList[static_cast<size_t>(i)].position);
            moveTo(g->endPosition(i));
            release();
            run.runSeconds(1.05f);
            EXPECT_TRUE(child(vehicle[i])->activeSelf());
            // The vehicle that is second in the order must stay hidden after the first drop (k =
            // 0) and appear after the second (k = 1). This catches a sticker that opens the wrong
            // vehicle.
            EXPECT_EQ(child(vehicle[order[1]])->activeSelf(), k == 1);
        }
        run.runSeconds(1.2f + RescueGame::kStepGap + 1);
        EXPECT_EQ(game->_step, 1);
        // Both the host and the game go, and a frame runs, before the next pass loads a new pair;
        // otherwise two games would be alive together.
        GameObject::destroy(host->gameObject());
        GameObject::destroy(game->gameObject());
        run.step();
    }
}

TEST_F(RescueCliffTest, StickersAreCentredOnTheFingerAndOnTheirVehicle) {
    for (bool korean : {true, false}) {
        SCOPED_TRACE(korean ? "ko" : "en");
        load(korean);
        toGame();
        run.runSeconds(2);
        Rescue_Sticker* s = game->sticker();
        StickerGame* g = s->stickerGame();
        for (int i : {0, 1}) {
            SCOPED_TRACE(i);
            GameObject* vehicle = child(i == 0 ? "tarvo_spine" : "skeen_spine");
            auto* sk = vehicle->getComponent<SkeletonAnimation>();
            const Bounds b = sk->bounds();
            // The bounds are in skeleton units, drawn at 100 design units each. The middle is (min
            // + max) / 2 * 100, hence the 50: a box from -1 to 3 has its middle at 2 * 50 = 100
            // units from the vehicle's position.
            const Vec2 middle = game->panelPosition(vehicle) + (b.min + b.max) * 50.0f;
            EXPECT_LE((g->endPosition(i) - middle).length(), 2)
                << "the place is the middle of the vehicle that comes out of it";
            // The dragged sticker's picture is cut to the vehicle, so its middle is the finger.
            const auto& sticker = g->moveInfo.infoList[static_cast<size_t>(i)].sprite;
            const Vec2 drawn = (b.max - b.min) * 100.0f;
            // The picture may be up to 60 units taller than the drawn vehicle. A larger empty
            // margin would move the picture's middle away from the vehicle's, and the finger would
            // hold it off centre.
            EXPECT_LE(sticker->rect().h, drawn.y + 60) << "no empty half under the wheels";
            press(g->startInfo.infoList[static_cast<size_t>(i)].position);
            moveTo({500, 300});
            // A second, small move shows that the sticker keeps following the finger and is not
            // merely placed by the first one.
            moveTo({520, 310});
            GameObject* moving = g->moveInfo.infoList[static_cast<size_t>(i)].obj.get();
            EXPECT_LE((game->panelPosition(moving) - Vec2{520, 310}).length(), 1);
            moveTo(g->endPosition(i));
            release();
            run.runSeconds(1.05f);
            EXPECT_TRUE(vehicle->activeSelf());
        }
        run.runSeconds(1.5f);
        GameObject* star = child("success_spine");
        // The star is scaled from skeleton units to design units, so a local scale of 100 is its
        // full size.
        EXPECT_NEAR(star->transform().localScale().x, 100, 1) << "the success star shows";
        GameObject::destroy(host->gameObject());
        GameObject::destroy(game->gameObject());
        run.step();
    }
}

TEST_F(RescueCliffTest, LooseStickersAreWholeInTheTray) {
    load();
    toGame();
    run.runSeconds(2);
    StickerGame* g = game->sticker()->stickerGame();
    // The tray's position is its middle, so its top edge lies half its height above that.
    const float trayTop = g->bottomInfo.position.y + g->bottomInfo.size.y * 0.5f;
    for (const auto& e : g->startInfo.infoList) {
        // The list also holds an entry for a character who is not in this game; its position says
        // nothing about the layout.
        if (!e.isEnabled) continue;
        const Vec2 half = Vec2{e.sprite->rect().w, e.sprite->rect().h} * 0.5f;
        EXPECT_GE(e.position.y - half.y, 0) << "not cut by the bottom edge";
        EXPECT_LE(e.position.y + half.y, trayTop);
        EXPECT_GE(e.position.x - half.x, 0);
        EXPECT_LE(e.position.x + half.x, kDesignWidth);
    }
}

// Brackets the hand-off between two moments: 1.9 loops after the cheer the step must still be 1,
// and at 2.1 loops it must be 2. The durations come from the skeleton data, so the test follows a
// retimed animation. The leading 2 s cover the flight before the cheer.
TEST_F(RescueCliffTest, FlyInHandsOffAtTheSecondPassOfTheLoop) {
    load();
    toStep(1);
    auto* left = child("left")->getComponent<SkeletonAnimation>();
    const float cheer = left->state().data()->findAnimation("2")->duration;
    const float loop = left->state().data()->findAnimation("3")->duration;
    run.runSeconds(2 + cheer + loop * 1.9f);
    EXPECT_EQ(game->_step, 1) << "after the first pass";
    EXPECT_EQ(countEvents("card"), 1u);
    run.runSeconds(loop * 0.2f);
    EXPECT_EQ(game->_step, 2) << "at the second pass";
}

// Releasing plays the charge backwards from the mirrored time, and pressing again mirrors it back.
// With a charge of length e held for 1 s, the reverse on track 3 starts at e - 1. After 0.4 s it
// stands at e - 0.6, so the charge on track 2 resumes at e - (e - 0.6) = 0.6.
TEST_F(RescueCliffTest, ChargeReversesAndResumesAtTheMirroredTime) {
    load();
    toStep(2);
    SkeletonAnimation* first = form(0);
    const float e = first->state().data()->findAnimation("2")->duration;
    press({512, 307});
    run.runSeconds(1);
    release();
    EXPECT_EQ(first->gameObject()->name(), "3");
    EXPECT_NEAR(trackTime(first, 3), e - 1, 0.05f);
    run.runSeconds(0.4f);
    press({512, 307});
    EXPECT_NEAR(trackTime(first, 2), 0.6f, 0.05f);
    EXPECT_EQ(countEvents("sound", "clip", "tarvo_1"), 1u) << "the voice is not replayed";
    bool resumed = false;
    // Looks through all sound events, since the charge clip is logged once for the first press and
    // again for the second; the one wanted starts 0.6 s into the clip.
    for (const auto& ev : log.events()) {
        if (ev["kind"] == "sound" &&
            ev["clip"].get<std::string>().find("change_1") != std::string::npos &&
            std::fabs(ev["start"].get<float>() - 0.6f) < 0.05f)
            resumed = true;
    }
    EXPECT_TRUE(resumed) << "the charge sound resumes 0.6 s into its clip";
}

// Held for 1.6 s the bar reaches about 60. Draining must run at the same rate, so it takes 60 % of
// kFullBarSeconds and not a fixed time.
TEST_F(RescueCliffTest, TheBarMovesAtAConstantRateBothWays) {
    load();
    toStep(2);
    MyProgress* bar = game->change()->progress();
    press({512, 307});
    run.runSeconds(1.6f);
    release();
    const float at = bar->getPercentage();
    EXPECT_NEAR(at, 60, 1.5f);
    const float drain = at * 0.01f * Rescue_Change::kFullBarSeconds;
    // Stops 0.1 s before the computed end, where something must be left, and then goes 0.05 s past
    // it, where the bar must be empty. A drain that is too fast fails the first check, one that is
    // too slow the second.
    run.runSeconds(drain - 0.1f);
    EXPECT_GT(bar->getPercentage(), 0.5f);
    run.runSeconds(0.15f);
    EXPECT_NEAR(bar->getPercentage(), 0, 0.01f);
}

TEST_F(RescueCliffTest, TheTwentiethHitNearPipsaRescuesHerAndMissesDoNotCount) {
    load();
    toStep(3);
    auto pipsa = [this] { return game->pipsaHitPoint(); };
    EXPECT_GT(pipsa().y - game->panelPosition(game->_pipsaSkeleton.get()).y, 40)
        << "taps are measured from the middle of the car, not from under its wheels";
    MyProgress* rope = game->_ropeObj.get()->getComponent<MyProgress>();
    for (int i = 0; i < 19; ++i) {
        // Each round makes one hit, 90 above the hit point, and one miss, 130 above it, so the
        // edge of the reach lies between the two. If misses counted, the twentieth hit would come
        // in round ten and touch would already be off.
        tap(pipsa() + Vec2{0, 90});
        tap(pipsa() + Vec2{0, 130});
        run.runSeconds(0.25f);
    }
    EXPECT_EQ(game->_successCnt, 19);
    EXPECT_TRUE(game->_isTouchEnable);
    EXPECT_NEAR(rope->getPercentage(), 24, 0.5f);
    // The offset (30, 40) is 50 units long, well within reach. This is the twentieth hit, and
    // touch must be off at once so that no further tap is counted.
    tap(pipsa() + Vec2{30, 40});
    EXPECT_FALSE(game->_isTouchEnable);
    run.runSeconds(1.05f);
    EXPECT_EQ(countEvents("card", "index", "2"), 1u);
    EXPECT_NEAR(rope->getPercentage(), 24, 0.5f) << "the rope stays at 24 %";
    run.runSeconds(3 + kTransition);
    EXPECT_EQ(game->_step, 4);
}

// The rest position is measured once, before any tap, and serves both sides. She must therefore
// settle within 3 units after the first swing before the second tap comes.
TEST_F(RescueCliffTest, AHitSwingsPipsaAwayFromTheFingerAndSheSettles) {
    load();
    toStep(3);
    const float restX = game->pipsaHitPoint().x;
    for (float side : {-1.0f, 1.0f}) {
        SCOPED_TRACE(side < 0 ? "tapped from the left" : "tapped from the right");
        tap(game->pipsaHitPoint() + Vec2{side * 50, 0});
        run.runSeconds(0.4f);
        // A tap from the left (side -1) must move her to the right, so x - restX is positive, and
        // multiplying by -side makes the expected direction positive in both cases.
        EXPECT_GT(-side * (game->pipsaHitPoint().x - restX), 15) << "swings away, visibly";
        run.runSeconds(4);
        EXPECT_NEAR(game->pipsaHitPoint().x, restX, 3) << "and hangs still again";
    }
}

TEST_F(RescueCliffTest, HelicopterSpeedDeadZoneAndFacing) {
    load();
    toStep(5);
    const Vec2 at = heliAt();
    // The larger component is the full speed; the other follows the finger's slope (which
    // changes a little as the helicopter moves within the frame).
    struct Case {
        Vec2 finger;
        Vec2 velocity;
        float slack;
    } cases[] = {{{-200, 0}, {-300, 0}, 0.01f},
                 {{100, 50}, {300, 150}, 15},
                 {{-40, -80}, {-150, -300}, 15},
                 {{4, -3}, {0, 0}, 0.01f}};
    for (const Case& c : cases) {
        press(at + c.finger);
        run.step();
        Vec2 v = heli()->velocity();
        // A component at full speed must be exact. The other one gets the case's slack, because
        // its ratio shifts as the helicopter moves.
        EXPECT_NEAR(v.x, c.velocity.x, std::fabs(c.velocity.x) == 300 ? 0.01f : c.slack)
            << c.finger.x << "," << c.finger.y;
        EXPECT_NEAR(v.y, c.velocity.y, std::fabs(c.velocity.y) == 300 ? 0.01f : c.slack)
            << c.finger.x << "," << c.finger.y;
        release();
        EXPECT_FLOAT_EQ(heli()->velocity().length(), 0);
    }
    // The rows depend on their order, since each starts from the yaw the previous one left. 2
    // units to the right do not turn the helicopter from 0, but 4 do, to 180. 2 to the left then
    // leave it at 180, and 4 bring it back to 0. This band keeps it from flickering when the
    // finger is almost straight above.
    struct Facing {
        float dx;
        float yaw;
    } facing[] = {{2, 0}, {4, 180}, {-2, 180}, {-4, 0}};
    for (const Facing& f : facing) {
        // 150 units above, so the finger is outside the dead zone and the sideways offset alone
        // decides the facing.
        press(heliAt() + Vec2{f.dx, 150});
        run.step();
        EXPECT_NEAR(game->_skeenSkeleton.get()->transform().localEulerAngles().y, f.yaw, 0.01f)
            << f.dx;
        release();
    }
}

TEST_F(RescueCliffTest, PickUpWithoutLiftingTheFingerThenDropAfterPressingAgain) {
    load();
    toStep(5);
    GameObject* q = child("skeen_spine_2");
    // The child flies Skeen to Pipsa: a finger on her body is where the pick-up counts.
    press(game->pipsaHitPoint());
    run.runSeconds(3);
    EXPECT_EQ(game->_subStep, 1);
    // The steered object is now the second helicopter, which carries on under the finger that
    // never lifted.
    EXPECT_EQ(game->_skeenSkeleton.get(), q);
    EXPECT_TRUE(game->_isMoveEable) << "still steering";
    GameObject* arrow = child("arrow");
    EXPECT_TRUE(arrow->activeSelf());
    EXPECT_LE((game->panelPosition(arrow) - GameRescueCliff::kDropPoint).length(), 15)
        << "the arrow marks the drop point";
    const Vec2 before = heliAt();
    // Moves the finger that is still down, without a new press. At 300 units a second along the
    // larger axis, 0.3 s can cover about 90 units, so more than 50 shows it is really following.
    moveTo(GameRescueCliff::kDropPoint + Vec2{0, 150});
    run.runSeconds(0.3f);
    EXPECT_GT((heliAt() - before).length(), 50) << "the picked-up helicopter follows the finger";
    release();
    // A finger on the arrow brings Pipsa down on the safe spot.
    press(game->panelPosition(arrow));
    run.runSeconds(3);
    EXPECT_FALSE(game->_isTouchEnable);
    run.runSeconds(2);
    EXPECT_EQ(countEvents("card", "index", "4"), 1u);
}

TEST_F(RescueCliffTest, TheHelicopterStaysOnScreenAndClearOfTheCardStrip) {
    load();
    toStep(5);
    // Starts at the top of the screen and is lowered to the lowest edge of any slot; y grows
    // upwards, so the lowest edge is the smallest value. A slot's rect is relative to its own
    // position, and its y is scaled before it is added.
    float stripBottom = kDesignHeight;
    for (const auto& h : host->_openingCardslotList) {
        GameObject* slot = h.get();
        const Rect r = slot->getComponent<RectTransform>()->rect();
        stripBottom = std::min(stripBottom, worldToDesign(slot->transform().position().xy()).y +
                                                r.y * slot->transform().lossyScale().y);
    }
    struct Case {
        const char* what;
        Vec2 finger;
    } cases[] = {{"up into the card strip", {300, 614}},
                 {"off the left edge", {0, 300}},
                 {"off the right edge", {1024, 300}},
                 {"down under the bottom", {300, 0}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        press(c.finger);
        // 4 s at 300 units a second is 1200, more than the 1024 of the screen's width, so the
        // helicopter has time to reach the limit in every direction.
        run.runSeconds(4);
        // The limits are checked on the drawn picture and not on the object's position, which
        // could be on screen while part of the picture is cut off.
        const Rect r = game->drawnRect(game->_skeenSkeleton.get());
        EXPECT_LE(r.yMax(), stripBottom);
        EXPECT_GE(r.x, 0);
        EXPECT_LE(r.xMax(), kDesignWidth);
        EXPECT_GE(r.y, -1);
        release();
        moveTo({300, 300});
        // Brings the helicopter back towards the middle, so that the next case starts away from
        // the edge the last one pushed it against.
        press({300, 300});
        run.runSeconds(3);
        release();
    }
}

TEST_F(RescueCliffTest, EveryStepShowsTheHandUntilTheFirstRightTouch) {
    load();
    // Returns null for a missing parent or a missing hint, so the assertions at the call report it
    // instead of the lookup crashing.
    auto hintIn = [](GameObject* parent) {
        GameObject* h = parent ? parent->find("hint") : nullptr;
        return h ? h->getComponent<TouchHint>() : nullptr;
    };
    TouchHint* opening = hintIn(host->openingBtn.get());
    ASSERT_TRUE(opening) << "the opening shows where to tap";
    run.runSeconds(2.5f);
    EXPECT_FALSE(opening->showing()) << "not before taps count";
    // Together with the wait before it this makes 4.1 s, so the opening's hand has to appear
    // between 2.5 and 4.1 s.
    run.runSeconds(1.6f);
    EXPECT_TRUE(opening->showing());

    toStep(2);
    TouchHint* charge = hintIn(game->change()->gameObject()->find("Tarvo"));
    ASSERT_TRUE(charge);
    EXPECT_TRUE(charge->showing());
    press({512, 307});
    EXPECT_FALSE(charge->showing());
    // Holding half a second past a full bar completes the first form. The second begins after the
    // release, and its hand must show again although the first form's touch had hidden it.
    run.runSeconds(Rescue_Change::kFullBarSeconds + 0.5f);
    release();
    run.runSeconds(0.3f);
    EXPECT_EQ(game->change()->_subStep, 1);
    EXPECT_TRUE(charge->showing()) << "the second form is held the same way";

    toStep(3);
    TouchHint* rope = hintIn(game->stepObject(3));
    ASSERT_TRUE(rope);
    EXPECT_TRUE(rope->showing());
    // Far from Pipsa, so it counts as no hit. The hand may go only for the touch it is asking for,
    // not for just any touch.
    tap({100, 500});
    EXPECT_TRUE(rope->showing()) << "a tap away from Pipsa is not the right touch";
    tap(game->pipsaHitPoint());
    EXPECT_FALSE(rope->showing());

    toStep(5);
    TouchHint* flight = hintIn(game->stepObject(5));
    ASSERT_TRUE(flight);
    EXPECT_TRUE(flight->showing());
    press(game->pipsaHitPoint());
    EXPECT_FALSE(flight->showing());
}

TEST_F(RescueCliffTest, PulledUpPipsaStandsGladOnTheCliffBesideTarvo) {
    load();
    toStep(3);
    auto* pipsa = game->_pipsaSkeleton.get()->getComponent<SkeletonAnimation>();
    EXPECT_FLOAT_EQ(pipsa->slotAlpha("shadow"), 0) << "no shadow under her while she hangs";
    for (int i = 0; i < GameRescueCliff::kHitsToRescue; ++i) {
        // The hit point is read again for every tap, because she swings after each hit and a fixed
        // point could end up out of reach.
        tap(game->pipsaHitPoint());
        run.runSeconds(0.3f);
    }
    run.runSeconds(1.5f);
    const Vec2 at = game->panelPosition(game->_pipsaSkeleton.get());
    EXPECT_NEAR(at.x, GameRescueCliff::kSafeSpot.x, 1);
    EXPECT_NEAR(at.y, GameRescueCliff::kSafeSpot.y, 1) << "her wheels on the grass";
    const Rect her = game->drawnRect(game->_pipsaSkeleton.get());
    const Rect tarvo = game->drawnRect(game->_tarvoSkeleton.get());
    // Compares the drawn pictures, since two positions can differ while the pictures still cover
    // each other.
    EXPECT_FALSE(her.overlaps(tarvo)) << "beside Tarvo, not in him";
    auto track = pipsa->state().current(0);
    ASSERT_TRUE(track);
    EXPECT_EQ(track->animation->name, "2") << "glad";
    // While she hangs the shadow slot is at 0; on the ground it must be visible, and her tears
    // must be gone.
    EXPECT_GT(pipsa->slotAlpha("shadow"), 0);
    EXPECT_FLOAT_EQ(pipsa->slotAlpha("tears"), 0);
}

TEST_F(RescueCliffTest, TarvoSaysHisPullLineOnceAtATime) {
    load();
    toStep(3);
    // 16 taps 0.35 s apart pull for more than 5 s, long enough for the line to be started at least
    // twice.
    for (int i = 0; i < 16; ++i) {
        tap(game->pipsaHitPoint());
        run.runSeconds(0.35f);
    }
    auto clip = game->soundObject.getAudioClip("snd_tarvo_pull");
    ASSERT_TRUE(clip);
    std::vector<double> starts;
    for (const auto& ev : log.events()) {
        if (ev["kind"] == "sound" &&
            ev["clip"].get<std::string>().find("snd_tarvo_pull") != std::string::npos)
            starts.push_back(ev["t"].get<double>());
    }
    ASSERT_GE(starts.size(), 2u) << "the line comes back while the pulls go on";
    // The clip's own length is the smallest distance allowed between two starts, so no copy
    // overlaps the one before. The 0.05 s leaves room for starts that fall on frame boundaries.
    for (size_t i = 1; i < starts.size(); ++i)
        EXPECT_GE(starts[i] - starts[i - 1], clip->length() - 0.05) << "copy " << i;
}

TEST_F(RescueCliffTest, PowerSoundAtMostOncePerTwoSeconds) {
    load();
    toStep(5);
    const Vec2 at = heliAt();
    // The presses come at about 0, 0.9, 1.8 and 2.1 s. The first plays the sound, the next two
    // fall within its two seconds and add nothing, and the fourth is past them, so the count goes
    // 1, 1, 1, 2.
    size_t expected[] = {1, 1, 1, 2};
    float gaps[] = {0, 0.9f, 0.9f, 0.3f};
    for (int i = 0; i < 4; ++i) {
        run.runSeconds(gaps[i]);
        // Pressing on the helicopter's own position keeps the finger in the dead zone, so it stays
        // in place and the same point serves all four presses.
        press(at);
        release();
        EXPECT_EQ(countEvents("sound", "clip", "snd_skeen_power"), expected[i]) << i;
    }
}

}  // namespace
}  // namespace lw::app
