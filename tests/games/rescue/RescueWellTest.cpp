// The well rescue with its host, headless: the descent through the rocks, Cranby lifted onto
// the pod, the pulley, and a step that cannot be played.
#include <string>

#include "RescueFixture.h"
#include "app/games/rescue/GameRescueWell.h"
#include "app/widgets/MyProgress.h"
#include "engine/core/Log.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/TweenManager.h"

namespace lw::app {
namespace {

using Well = GameRescueWell;

// Plays the well rescue frame by frame with a simulated finger: taps break the rows of rock under
// the falling pod, a drag lifts Cranby onto it, and holding Tarvo winds the pulley. loadWell comes
// first, then toStep, or toBottom for the tests about Cranby, which plays the whole descent to get
// there. The helpers cranby, corra and tarvo read positions anew at each call, because the
// characters can move. The pod falls by physics, so the descent is followed by waiting for the
// game's touch flags and not for fixed times.
class RescueWellTest : public RescueFixture {
protected:
    void loadWell(bool korean = true) {
        load(korean, "RescueWell");
        well = dynamic_cast<Well*>(miniGame);
        ASSERT_TRUE(well);
    }
    /// Runs frames until `done` or `seconds` have passed; the seconds it took.
    template <class F>
    float waitFor(F done, float seconds = 10) {
        // The condition is looked at before the first frame, so 0 comes back when it already
        // holds. Running out of time is no failure here: the result is then about the limit given,
        // and the caller's checks have to notice.
        float t = 0;
        for (; t < seconds && !done(); t += 1.0f / 60)
            run.step();
        return t;
    }
    void tapRocks(int taps) {
        for (int i = 0; i < taps; ++i)
            tap({512, 250});
    }
    /// Breaks every row and waits until the pod is at the bottom.
    void toBottom() {
        toStep(Well::kDescentStep);
        for (int row = 0; row < Well::kRows; ++row) {
            waitFor([this] { return well->tubeTouchEnabled; });
            tapRocks(Well::kTapsPerRow);
        }
        // Touches were on when the descent was shown, so this wait relies on their being off while
        // the pod falls from the last row.
        waitFor([this] { return well->_isTouchEnable; });
        ASSERT_FALSE(well->_isFixedUpdateEnabled) << "the pod reached the bottom";
    }
    Vec2 cranby() { return well->designOf(well->cranbyHitPoint()); }
    Vec2 corra() { return well->designOf(well->panelPosition(well->_corraSkeleton.get())); }
    size_t wanders() { return TweenManager::current().tweensWithId(Well::CRANBY_MOVE).size(); }
    MyProgress* bar() { return child("Progress")->find("progress")->getComponent<MyProgress>(); }
    Vec2 tarvo() { return well->designOf(well->panelPosition(well->_tarvoSkeleton.get())); }

    Well* well = nullptr;
};

TEST_F(RescueWellTest, EachRowNeedsTenTapsWhileThePodRestsOnIt) {
    loadWell();
    toStep(Well::kDescentStep);
    tapRocks(3);
    EXPECT_EQ(well->_subSuccessCnt, 0) << "taps while the pod falls do not count";
    waitFor([this] { return well->tubeTouchEnabled; });
    tapRocks(Well::kTapsPerCrack);
    GameObject* rock = well->_leftStoneList[0].get();
    EXPECT_FALSE(rock->find("1")->activeSelf());
    EXPECT_TRUE(rock->find("2")->activeSelf()) << "cracked at five";
    // 10 - 5 - 1 is 4 more taps, nine in all, one short of breaking the row.
    tapRocks(Well::kTapsPerRow - Well::kTapsPerCrack - 1);
    EXPECT_EQ(well->_successCnt, 0);
    EXPECT_TRUE(well->tubeTouchEnabled);
    tapRocks(1);
    EXPECT_EQ(well->_successCnt, 1) << "the tenth tap breaks the row";
    EXPECT_TRUE(rock->find("3")->activeSelf());
    EXPECT_FALSE(well->tubeTouchEnabled) << "the pod falls on";
    // The break has put the tap count back to 0, and four taps during the fall must not give the
    // next row a start.
    tapRocks(4);
    EXPECT_EQ(well->_subSuccessCnt, 0) << "not while falling";
}

// Gravity scale 70 under the one physics scale: the pod falls a row in a little over a second.
TEST_F(RescueWellTest, ThePodFallsARowInAboutASecond) {
    loadWell();
    toStep(Well::kDescentStep);
    const float first = waitFor([this] { return well->tubeTouchEnabled; });
    EXPECT_GT(first, 0.7f);
    EXPECT_LT(first, 1.4f) << "385 units to the first row";
    tapRocks(Well::kTapsPerRow);
    // From rest, the time of a fall grows with the square root of its height: 700 against 385
    // units makes it about 1.35 times as long, in line with the middles of the two windows, 1.4
    // and 1.05 seconds.
    const float next = waitFor([this] { return well->tubeTouchEnabled; });
    EXPECT_GT(next, 1.0f);
    EXPECT_LT(next, 1.8f) << "700 units to the next";
    run.runSeconds(0.1f);
    EXPECT_NEAR(well->panelPosition(well->_corraSkeleton.get()).y, Well::kCorraOnScreen, 1)
        << "the shaft scrolls so that Corra stays in view";
}

TEST_F(RescueWellTest, APressBesideCranbyNeitherCarriesHimNorStartsAnotherWander) {
    loadWell();
    toBottom();
    EXPECT_EQ(wanders(), 1u);
    const Vec2 before = cranby();
    press(before + Vec2{Well::kCranbyReach + 40, 0});
    moveTo({500, 420});
    EXPECT_FALSE(well->_isBeginTouch);
    // Had he been grabbed he would be near the finger at (500, 420), so a distance over 100 tells
    // the two apart.
    EXPECT_GT((cranby() - Vec2{500, 420}).length(), 100) << "he was not grabbed";
    release();
    EXPECT_TRUE(well->_isTouchEnable);
    EXPECT_EQ(wanders(), 1u) << "still one wander";
}

TEST_F(RescueWellTest, CranbyIsOverThePodOnlyHighEnoughAndCloseEnough) {
    struct Case {
        Vec2 offset;  // from Corra
        float y;      // the finger's height
        bool over;
    } cases[] = {{{60, 0}, 370, false},
                 {{60, 0}, 390, true},
                 {{200, 0}, 390, false},
                 {{-120, 0}, 420, true}};
    loadWell();
    toBottom();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.offset.x * 1000 + c.y);
        press(cranby());
        moveTo({corra().x + c.offset.x, c.y});
        moveTo({corra().x + c.offset.x, c.y});
        EXPECT_EQ(well->_cranbySkeleton.get()->name(), "2") << "lifted";
        // The scale tween tells whether he counts as over the pod. At 60 beside Corra, 370 is too
        // low and 390 high enough; at 390, 200 to the side is too far.
        EXPECT_EQ(TweenManager::current().isRunning(Well::CRANBY_SCALE), c.over);
        // He is brought down before the release, because let go over the pod he would ride up and
        // the next case would have nobody to lift.
        moveTo({300, 120});
        EXPECT_EQ(well->_cranbySkeleton.get()->name(), "1") << "low again";
        release();
        waitFor([this] { return well->_isTouchEnable; }, 3);
        EXPECT_NEAR(well->_cranbySkeleton.get()->transform().localPosition().y, Well::kCranbyFloor,
                    0.5f)
            << "dropped away from the pod he falls back";
        EXPECT_EQ(wanders(), 1u);
    }
}

TEST_F(RescueWellTest, LiftedOntoThePodCranbyRidesUpWithCorra) {
    loadWell();
    toBottom();
    press(cranby());
    moveTo({corra().x + 60, 420});
    moveTo({corra().x + 60, 420});
    release();
    EXPECT_EQ(well->_cranbySkeleton.get()->parent(), well->tube());
    EXPECT_FALSE(well->_isTouchEnable);
    run.runSeconds(0.8f + 1.05f);
    EXPECT_EQ(countEvents("card", "index", "2"), 1u);
    run.runSeconds(3 + kTransition);
    EXPECT_EQ(well->_step, Well::kSecondChangeStep);
}

TEST_F(RescueWellTest, SixSecondsOfHoldingTarvoInAnyNumberOfPressesPullsThemUp) {
    struct Case {
        int presses;
        float each;
    } cases[] = {{1, 6.1f}, {3, 2.05f}, {4, 1.55f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.presses);
        loadWell();
        toStep(Well::kPulleyStep);
        const size_t cards = countEvents("card", "index", "4");
        // The holds add up to just over six seconds: 6.1, 3 x 2.05 = 6.15 and 4 x 1.55 = 6.2.
        // Before the last press the total is still below six, at most 4.65.
        for (int i = 0; i < c.presses; ++i) {
            press(tarvo() + Vec2{0, 80});
            pointer.hold(c.each);
            // The game lets go by itself once the bar is full, so the finger is lifted here only
            // if the hold still counts.
            if (well->_isBeginTouch) release();
            EXPECT_EQ(countEvents("card", "index", "4"), cards) << "not yet";
            run.runSeconds(0.5f);
        }
        EXPECT_NEAR(bar()->getPercentage(), 100, 0.5f);
        EXPECT_FALSE(well->_isTouchEnable) << "pulled up";
        run.runSeconds(1);
        EXPECT_EQ(countEvents("card", "index", "4"), cards + 1);
        GameObject::destroy(host->gameObject());
        GameObject::destroy(well->gameObject());
        run.step();
    }
}

// Holding and letting go only count after a press on Tarvo.
TEST_F(RescueWellTest, APressAwayFromTarvoWindsNothing) {
    loadWell();
    toStep(Well::kPulleyStep);
    GameObject* wire = child("Wire")->find("1");
    auto* first = wire->find("1")->getComponent<SpriteRenderer>();
    const bool shown = first->enabled();
    press(tarvo() + Vec2{Well::kTarvoReach + 60, 0});
    pointer.hold(1);
    EXPECT_FALSE(well->_isBeginTouch);
    EXPECT_EQ(first->enabled(), shown) << "the wire does not run";
    EXPECT_FLOAT_EQ(bar()->getPercentage(), 0);
    release();
    press(tarvo() + Vec2{0, 80});
    // Just past one wire frame, so the first flip is seen; a longer hold could show the sprite
    // flipped back.
    pointer.hold(Well::kWireFrame + 0.02f);
    EXPECT_NE(first->enabled(), shown) << "held on Tarvo the wire runs";
    release();
    const float at = bar()->getPercentage();
    run.runSeconds(1);
    EXPECT_FLOAT_EQ(bar()->getPercentage(), at) << "let go, the bar stays";
}

TEST_F(RescueWellTest, AStepWithoutItsShaftIsPassedOver) {
    LogCapture logs;
    loadWell();
    std::string error;
    // Valid JSON with a name and nothing else, so it parses and the lack of a Bg is met when the
    // step is reached.
    auto bare =
        Template::parse(nlohmann::json::parse(R"({"name": "step_3"})"), "step_3.json", error);
    ASSERT_NE(bare, nullptr) << error;
    well->gameObjTemplateList[Well::kDescentStep] = std::const_pointer_cast<Template>(bare);
    toStep(Well::kFirstChangeStep);
    well->callBackWithType(Well::NEXT_STEP);
    run.runSeconds(kTransition + Well::kStepGap + kTransition);
    EXPECT_TRUE(logs.contains(LogLevel::Warning, "step 3 has no Bg"));
    EXPECT_EQ(well->_step, Well::kDescentStep + 1);
}

}  // namespace
}  // namespace lw::app
