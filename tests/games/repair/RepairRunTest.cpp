// The test drive with its host, headless: taps that wait, the boost's magnet, the star sound's
// limit, the road's stars, the jumps, the zoom and the gauge, and a MAX_CNT the items cannot fill.
#include <gtest/gtest.h>

#include <string>

#include "RepairFixture.h"
#include "app/games/repair/Repair_Run.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/tween/TweenManager.h"

namespace lw::app {
namespace {

class RepairRunTest : public RepairFixture {
protected:
    void toDrive() {
        toStep(GameRepairTarvo::kRunStep);
        run_ = step<Repair_Run>();
        ASSERT_TRUE(run_);
        ASSERT_TRUE(run_->getCarObj());
    }
    GameObject* car() const { return run_->getCarObj(); }
    /// Takes the items off the road, so that a test's boost or jump is its own.
    void clearItems() {
        GameObject* g = run_->ground();
        for (size_t i = 0; i < g->childCount(); ++i) {
            GameObject* seg = g->child(i);
            for (size_t j = 0; j < seg->childCount(); ++j) {
                if (seg->child(j)->name().starts_with("item_")) GameObject::destroy(seg->child(j));
            }
        }
        run_->_itemKindList.clear();
    }
    float carY() const { return car()->transform().localPosition().y; }
    /// A landed star of the drive's first segment at `x` in the car root's space.
    GameObject* starAt(float x, const char* name = "star") {
        GameObject* root = run_->carRoot();
        GameObject* seg = run_->ground()->find("0");
        GameObject* s = GameObject::create(name, seg);
        const Vec3 w = root->transform().transformPoint({x, 200, 0});
        s->transform().setPosition(w);
        run_->starObjList.push_back(s->handle());
        return s;
    }
    size_t sounds(const char* clip) { return countEvents("sound", "clip", clip); }

    Repair_Run* run_ = nullptr;
};

TEST_F(RepairRunTest, TapsWaitInAJumpASpinAndAfterTheFinish) {
    toDrive();
    run.runSeconds(1.5f);
    struct Case {
        const char* what;
        bool Repair_Run::*flag;
    } cases[] = {{"jump", &Repair_Run::_isJump},
                 {"spin", &Repair_Run::_isBomb},
                 {"finish", &Repair_Run::_isFinish}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        run_->*c.flag = true;
        const size_t jumps = sounds("Sound/snd_jump");
        tap(kDesignCentre);
        EXPECT_EQ(sounds("Sound/snd_jump"), jumps);
        EXPECT_EQ(run_->carRoot()->name(), "Car");
        run_->*c.flag = false;
    }
    tap(kDesignCentre);
    EXPECT_TRUE(run_->_isJump);
    EXPECT_EQ(run_->carRoot()->name(), "Car_jump");
    const float y = carY();
    run.runSeconds(0.3f);
    EXPECT_GT(carY(), y + 100) << "the jump rises";
    tap(kDesignCentre);
    EXPECT_EQ(sounds("Sound/snd_jump"), 1u) << "no second jump in the air";
    run.runSeconds(2);
    EXPECT_FALSE(run_->_isJump) << "landing on the road ends the jump";
}

// The sky jump's sequence shares its target with the ordinary rise; only its own id stops it.
TEST_F(RepairRunTest, EndingAJumpStopsTheSkyJumpButNotTheRise) {
    toDrive();
    run.runSeconds(1.5f);
    tap(kDesignCentre);
    run.runSeconds(0.1f);
    run_->endJump();
    const float y = carY();
    run.runSeconds(0.2f);
    EXPECT_GT(carY(), y + 50) << "the rise goes on";
    run.runSeconds(2);
    run_->setSkyJump();
    EXPECT_TRUE(TweenManager::current().isRunning(Repair_Run::SKY_JUMP));
    run.runSeconds(0.3f);
    run_->endJump();
    EXPECT_FALSE(TweenManager::current().isRunning(Repair_Run::SKY_JUMP));
}

TEST_F(RepairRunTest, TheSkyJumpsBigStarAddsTwenty) {
    toDrive();
    run.runSeconds(1.5f);
    const int before = run_->_successCnt;
    run_->setSkyJump();
    run.runSeconds(1.35f);
    EXPECT_EQ(run_->_successCnt, before + 20);
    EXPECT_EQ(sounds("snd_run_star_big"), 1u);
}

TEST_F(RepairRunTest, ABoostInTheAirEndsTheJumpAtOnce) {
    toDrive();
    clearItems();
    run.runSeconds(1.5f);
    tap(kDesignCentre);
    ASSERT_TRUE(run_->_isJump);
    run_->setBoost();
    EXPECT_FALSE(run_->_isJump);
    EXPECT_EQ(run_->carRoot()->name(), "Car");
    EXPECT_EQ(run_->_carIdx, 1);
    EXPECT_FLOAT_EQ(car()->getComponent<Rigidbody2D>()->gravityScale(), Repair_Run::_gravityScale);
    run.runSeconds(6.2f);
    EXPECT_EQ(run_->_carIdx, 0) << "six seconds of boost";
    EXPECT_NEAR(run_->_boostTime, -1, 1e-6f);
}

// The magnet takes the stars up to 500 to the right of the car root's origin, each once.
TEST_F(RepairRunTest, TheMagnetTakesEachStarInReachOnce) {
    toDrive();
    run.runSeconds(1.5f);
    GameObject* in = starAt(499);
    GameObject* out = starAt(501);
    run_->_boostTime = 3;
    run.step();
    EXPECT_EQ(in->parent(), run_->carRoot());
    EXPECT_NE(out->parent(), run_->carRoot());
    run.runSeconds(0.1f);
    EXPECT_EQ(TweenManager::current().tweensWithTarget(in).size(), 1u)
        << "one move, not one a frame";
}

TEST_F(RepairRunTest, StarsWithin50msPlayTheSmallStarSoundOnce) {
    toDrive();
    run.runSeconds(1.5f);
    for (auto& h : run_->starObjList) {
        if (GameObject* s = h.get()) GameObject::destroy(s);
    }
    run.runSeconds(0.1f);
    const int before = run_->_successCnt;
    const size_t played = sounds("snd_run_star_small");
    run_->setRecord(false);
    run_->setRecord(false);
    run_->setRecord(false);
    EXPECT_EQ(run_->_successCnt, before + 3) << "every star counts";
    EXPECT_EQ(sounds("snd_run_star_small"), played + 1);
    // The limiter counts physics steps of 0.02 s: it opens on the step past 0.05 s.
    run.runSeconds(0.03f);
    run_->setRecord(false);
    EXPECT_EQ(sounds("snd_run_star_small"), played + 1);
    run.runSeconds(0.05f);
    run_->setRecord(false);
    EXPECT_EQ(sounds("snd_run_star_small"), played + 2);
}

// A star stops where it meets the road and rises 30 (the raised one 230) from there.
TEST_F(RepairRunTest, TheFirstSegmentsStarsLandAboveTheRoad) {
    toDrive();
    run.runSeconds(2);
    GameObject* seg = run_->ground()->find("0");
    ASSERT_TRUE(seg);
    const auto& road = seg->find("physics")->getComponent<PolygonCollider2D>()->points();
    auto roadAt = [&](float x) {
        for (size_t i = 1; i + 1 < road.size(); ++i) {
            if (road[i].x <= x && x <= road[i + 1].x)
                return road[i].y +
                       (road[i + 1].y - road[i].y) * (x - road[i].x) / (road[i + 1].x - road[i].x);
        }
        return 0.0f;
    };
    // Within a fixed step's fall (under 20) and the star's reach (20) of its lift.
    constexpr float kSlack = 40;
    // On a slope the star meets the road a little before its centre is over the contact.
    constexpr float kSlope = 10;
    int up = 0, low = 0;
    for (size_t i = 0; i < seg->childCount(); ++i) {
        GameObject* s = seg->child(i);
        if (s->name().find("star") == std::string::npos) continue;
        const Vec3 p = s->transform().localPosition();
        EXPECT_GE(p.x, 1024) << "no stars in the first block";
        const float above = p.y - roadAt(p.x);
        if (s->name() == "star_up") {
            ++up;
            EXPECT_GE(above, 230 - kSlope);
            EXPECT_LE(above, 230 + kSlack);
        } else {
            ++low;
            EXPECT_GE(above, 30 - kSlope);
            EXPECT_LE(above, 30 + kSlack);
        }
    }
    EXPECT_EQ(up, 1);
    EXPECT_EQ(low, 11) << "seven in the last block, four round the raised star";
}

TEST_F(RepairRunTest, TheZoomFollowsTheCarsHeightAndTheGaugeStartsAtItsStart) {
    toDrive();
    GameObject* gage = run_->_gageObj.get();
    ASSERT_TRUE(gage);
    EXPECT_NEAR(gage->find("circle")->transform().localPosition().x, 319.5f, 1);
    struct Case {
        float y, scale;
    } cases[] = {{300, 1}, {675, 0.75f}, {1000, 0.75f}, {200, 1}};
    for (const Case& c : cases) {
        Vec3 p = car()->transform().localPosition();
        car()->getComponent<Rigidbody2D>()->setGravityScale(0);
        car()->getComponent<Rigidbody2D>()->setVelocity({0, 0});
        car()->transform().setLocalPosition({p.x, c.y, p.z});
        run.step();
        EXPECT_NEAR(run_->transform().localScale().x, c.scale, 0.01f) << c.y;
    }
}

TEST_F(RepairRunTest, AMaxCntTheItemsCannotFillUsesSeven) {
    load();
    toGame();
    game->stepObject(GameRepairTarvo::kRunStep)->find("Run")->getComponent<Repair_Run>()->MAX_CNT =
        9;
    LogCapture log;
    run.runSeconds(kIntro);
    while (game->_step < GameRepairTarvo::kRunStep) {
        game->callBackWithType(MiniGame::NEXT_STEP);
        run.runSeconds(kTransition);
    }
    EXPECT_TRUE(log.contains(LogLevel::Warning, "using 7"));
    auto* drive = step<Repair_Run>();
    // Segments 0 to 7, the last one the finish (with its arch), and never an eighth.
    ASSERT_TRUE(run.runUntil([&] { return drive->ground()->find("7") != nullptr; }, 70 * 60));
    EXPECT_TRUE(drive->ground()->find("7")->find("arch"));
    ASSERT_TRUE(run.runUntil([&] { return drive->_isFinish; }, 15 * 60));
    EXPECT_FALSE(drive->ground()->find("8"));
    EXPECT_EQ(drive->_groundCnt, 8);
}

}  // namespace
}  // namespace lw::app
