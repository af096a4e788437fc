// The cliff rescue with its host, headless: the shared steps as the cliff uses them, the rope
// rescue and the steered helicopter.
#include <cmath>

#include "RescueFixture.h"
#include "app/games/rescue/Rescue_Change.h"
#include "app/games/rescue/Rescue_Sticker.h"
#include "app/games/reward/StickerGame.h"
#include "app/widgets/MyProgress.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/skeleton/SkeletonAnimation.h"

namespace lw::app {
namespace {

class RescueCliffTest : public RescueFixture {
protected:
    SkeletonAnimation* form(int i) {
        return game->change()->_changeSkeleton[i].get()->getComponent<SkeletonAnimation>();
    }
    float trackTime(SkeletonAnimation* s, int track) {
        auto e = s->state().current(track);
        return e ? e->animationTime() : -1;
    }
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
        const int order[2] = {tarvoFirst ? 0 : 1, tarvoFirst ? 1 : 0};
        const char* vehicle[2] = {"tarvo_spine", "skeen_spine"};
        for (int k = 0; k < 2; ++k) {
            const int i = order[k];
            press(g->startInfo.infoList[static_cast<size_t>(i)].position);
            moveTo(g->endPosition(i));
            release();
            run.runSeconds(1.05f);
            EXPECT_TRUE(child(vehicle[i])->activeSelf());
            EXPECT_EQ(child(vehicle[order[1]])->activeSelf(), k == 1);
        }
        run.runSeconds(1.2f + RescueGame::kStepGap + 1);
        EXPECT_EQ(game->_step, 1);
        GameObject::destroy(host->gameObject());
        GameObject::destroy(game->gameObject());
        run.step();
    }
}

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
    for (const auto& ev : log.events()) {
        if (ev["kind"] == "sound" &&
            ev["clip"].get<std::string>().find("change_1") != std::string::npos &&
            std::fabs(ev["start"].get<float>() - 0.6f) < 0.05f)
            resumed = true;
    }
    EXPECT_TRUE(resumed) << "the charge sound resumes 0.6 s into its clip";
}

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
        tap(pipsa() + Vec2{0, 90});
        tap(pipsa() + Vec2{0, 130});
        run.runSeconds(0.25f);
    }
    EXPECT_EQ(game->_successCnt, 19);
    EXPECT_TRUE(game->_isTouchEnable);
    EXPECT_NEAR(rope->getPercentage(), 24, 0.5f);
    tap(pipsa() + Vec2{30, 40});
    EXPECT_FALSE(game->_isTouchEnable);
    run.runSeconds(1.05f);
    EXPECT_EQ(countEvents("card", "index", "2"), 1u);
    EXPECT_NEAR(rope->getPercentage(), 24, 0.5f) << "the rope stays at 24 %";
    run.runSeconds(3 + kTransition);
    EXPECT_EQ(game->_step, 4);
}

TEST_F(RescueCliffTest, AHitSwingsPipsaAwayFromTheFingerAndSheSettles) {
    load();
    toStep(3);
    const float restX = game->pipsaHitPoint().x;
    for (float side : {-1.0f, 1.0f}) {
        SCOPED_TRACE(side < 0 ? "tapped from the left" : "tapped from the right");
        tap(game->pipsaHitPoint() + Vec2{side * 50, 0});
        run.runSeconds(0.4f);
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
        EXPECT_NEAR(v.x, c.velocity.x, std::fabs(c.velocity.x) == 300 ? 0.01f : c.slack)
            << c.finger.x << "," << c.finger.y;
        EXPECT_NEAR(v.y, c.velocity.y, std::fabs(c.velocity.y) == 300 ? 0.01f : c.slack)
            << c.finger.x << "," << c.finger.y;
        release();
        EXPECT_FLOAT_EQ(heli()->velocity().length(), 0);
    }
    struct Facing {
        float dx;
        float yaw;
    } facing[] = {{2, 0}, {4, 180}, {-2, 180}, {-4, 0}};
    for (const Facing& f : facing) {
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
    press(game->panelPosition(q));
    run.runSeconds(3);
    EXPECT_EQ(game->_subStep, 1);
    EXPECT_EQ(game->_skeenSkeleton.get(), q);
    EXPECT_TRUE(game->_isMoveEable) << "still steering";
    EXPECT_TRUE(child("arrow")->activeSelf());
    const Vec2 before = heliAt();
    moveTo(GameRescueCliff::kDropPoint + Vec2{0, 200});
    run.runSeconds(0.3f);
    EXPECT_GT((heliAt() - before).length(), 50) << "the picked-up helicopter follows the finger";
    release();
    press(GameRescueCliff::kDropPoint);
    run.runSeconds(3);
    EXPECT_FALSE(game->_isTouchEnable);
    run.runSeconds(2);
    EXPECT_EQ(countEvents("card", "index", "4"), 1u);
}

TEST_F(RescueCliffTest, PowerSoundAtMostOncePerTwoSeconds) {
    load();
    toStep(5);
    const Vec2 at = heliAt();
    size_t expected[] = {1, 1, 1, 2};
    float gaps[] = {0, 0.9f, 0.9f, 0.3f};
    for (int i = 0; i < 4; ++i) {
        run.runSeconds(gaps[i]);
        press(at);
        release();
        EXPECT_EQ(countEvents("sound", "clip", "snd_skeen_power"), expected[i]) << i;
    }
}

}  // namespace
}  // namespace lw::app
