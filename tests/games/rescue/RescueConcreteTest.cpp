// The concrete rescue with its host, headless: the drilling, the sticker box, the spray, the
// bandages, the pause and a step that cannot be played.
#include <string>

#include "RescueFixture.h"
#include "TempAssets.h"
#include "app/games/rescue/GameRescueConcrete.h"
#include "app/games/reward/StickerGame.h"
#include "engine/core/Log.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/resources/Template.h"
#include "engine/tween/TweenManager.h"

namespace lw::app {
namespace {

using Concrete = GameRescueConcrete;

// Plays the concrete rescue frame by frame with a simulated finger, then checks the game's own
// counters, lists and objects. A test calls loadConcrete first, since it sets the pointer the
// other helpers use, then toStep or toCare to reach a step through the game's transitions. From
// there drill, sprayAll or plain pointer calls play it in design coordinates. The steps share
// _successCnt: it counts drilled pieces, placed stickers, cleared spots and healed hurts in turn.
// Tests that play several rounds destroy the host and the game before they load again.
class RescueConcreteTest : public RescueFixture {
protected:
    void loadConcrete(bool korean = true) {
        load(korean, "RescueConcrete");
        concrete = dynamic_cast<Concrete*>(miniGame);
        ASSERT_TRUE(concrete);
    }
    /// A design point on a side's concrete, low enough to drill.
    Vec2 sidePoint(int side) const { return {side == 0 ? 380.0f : 650.0f, 120}; }
    /// Holds a finger on a side until `pieces` more pieces there are gone (or `limit` seconds).
    void drill(int side, int pieces, float limit = 10) {
        // The count goes on from the side's present value, which starts at 1 with nothing broken:
        // drill(0, 1) stops at 2, and drill(0, 3) after it at 5.
        const int goal = concrete->_concreteVal[side] + pieces;
        press(sidePoint(side));
        // The time limit ends the loop when a side stops counting, so a failure shows up in the
        // caller's checks and not as a hang.
        for (float t = 0; t < limit && concrete->_concreteVal[side] < goal; t += 1.0f / 60)
            run.step();
        release();
    }
    SpriteRenderer* spriteOf(const Handle<GameObject>& h) {
        GameObject* o = h.get();
        return o ? o->getComponent<SpriteRenderer>() : nullptr;
    }
    /// Steps into the care step and waits for spraying (1), or sprays every spot and waits for
    /// the bandages (3).
    void toCare(int subStep) {
        // The care step opens with touches off, so toStep is told not to assert them.
        toStep(Concrete::kCareStep, true);
        auto waitFor = [this](int s) {
            for (int i = 0; i < 600 && concrete->_subStep < s; ++i)
                run.step();
        };
        waitFor(1);
        if (subStep == 3) {
            sprayAll();
            release();
            waitFor(3);
        }
        ASSERT_EQ(concrete->_subStep, subStep);
        ASSERT_TRUE(concrete->_isTouchEnable);
    }
    /// Holds the spray on each spot in turn until none is left.
    void sprayAll() {
        // The spray acts at an offset of kSprayMouth from the finger, so the finger is put back by
        // that much: finger plus kSprayMouth is the spot.
        press(design(concrete->_dustObjList[0]) - Concrete::kSprayMouth);
        // A cleared spot leaves the list, so the front is then the next one to spray. At 0.01
        // alpha a frame, from 1 down to 0.2, a spot takes about 80 frames, and four take some 320
        // of the 600.
        for (int i = 0; i < 600 && !concrete->_dustObjList.empty(); ++i) {
            if (GameObject* spot = concrete->_dustObjList.front().get())
                moveTo(design(spot->handle()) - Concrete::kSprayMouth);
        }
    }
    /// The design point of a loose sticker or of its place.
    Vec2 designOfSticker(StickerGame* g, int i, bool loose) {
        const Vec2 local =
            loose ? g->startInfo.infoList[static_cast<size_t>(i)].position : g->endPosition(i);
        return GameStep::designPoint(g->gameObject(), local);
    }
    Vec2 design(const Handle<GameObject>& h) {
        return concrete->designOf(concrete->panelPosition(h.get()));
    }

    Concrete* concrete = nullptr;
};

// Each side's value goes from 1 to 5 in four passes, and the two sides add up to the eight of
// _successCnt.
TEST_F(RescueConcreteTest, FourPassesASideAndTheEighthPieceEndsItWhicheverSideIsLast) {
    for (int first : {0, 1}) {
        SCOPED_TRACE(first == 0 ? "left first" : "right first");
        loadConcrete();
        toStep(Concrete::kDrillStep);
        const int second = 1 - first;
        const size_t cards = countEvents("card", "index", "2");
        drill(first, 1);
        EXPECT_EQ(concrete->_concreteVal[first], 2) << "one pass, one piece";
        EXPECT_TRUE(concrete->piece(first, 2)->activeSelf()) << "the next piece shows";
        drill(first, 3);
        EXPECT_EQ(concrete->_concreteVal[first], 5);
        EXPECT_FALSE(concrete->_isBeginTouch) << "a finished side lets go by itself";
        EXPECT_FLOAT_EQ(concrete->dunmoSide(second)->transform().localScale().y, 100)
            << "Dunmo moves over";
        press(sidePoint(first));
        EXPECT_FALSE(concrete->_isBeginTouch) << "a finished side ignores presses";
        release();
        // The x is one that drills, so the height alone can be what turns this press away.
        press({sidePoint(second).x, Concrete::kDrillTop + 20});
        EXPECT_FALSE(concrete->_isBeginTouch) << "too high to drill";
        release();
        drill(second, 3);
        EXPECT_EQ(concrete->_successCnt, 7);
        EXPECT_TRUE(concrete->_isTouchEnable);
        drill(second, 1);
        EXPECT_EQ(concrete->_successCnt, 8);
        EXPECT_FALSE(concrete->_isTouchEnable) << "both sides clear";
        run.runSeconds(1.05f);
        EXPECT_EQ(countEvents("card", "index", "2"), cards + 1);
        run.runSeconds(3 + kTransition);
        // The warnings expected further down put the drilling at step 3 and the care step at 6, so
        // kCareStep - 2 is 4, the step straight after the drilling.
        EXPECT_EQ(concrete->_step, Concrete::kCareStep - 2);
        GameObject::destroy(host->gameObject());
        GameObject::destroy(concrete->gameObject());
        run.step();
    }
}

TEST_F(RescueConcreteTest, ReleasingStopsTheDrillAndAPassCountsOnlyWhenItEnds) {
    loadConcrete();
    toStep(Concrete::kDrillStep);
    press(sidePoint(0));
    run.runSeconds(0.5f);
    release();
    EXPECT_EQ(concrete->_concreteVal[0], 1) << "half a pass breaks nothing";
    EXPECT_EQ(concrete->_sndId, -1) << "the drill sound stops";
    // If the release had not stopped the drill, two seconds would be enough to end the pass begun
    // above.
    run.runSeconds(2);
    EXPECT_EQ(concrete->_concreteVal[0], 1) << "no drilling without a finger";
}

TEST_F(RescueConcreteTest, TheFifthStickerFillsTheBoxAndPlacementsElsewhereAreIgnored) {
    loadConcrete();
    toStep(Concrete::kDrillStep);
    // Called directly while the drilling is on. Both steps count in _successCnt, so a placement
    // let through here would pass for a drilled piece.
    concrete->successStickerEventWithGameObj(nullptr, 0);
    EXPECT_EQ(concrete->_successCnt, 0) << "not the sticker box's step";
    run.runSeconds(0.1f);
    toStep(Concrete::kBoxStep);
    run.runSeconds(1.5f);
    StickerGame* g = child("sticker")->getComponent<StickerGame>();
    for (int i = 0; i < Concrete::kStickersInBox; ++i) {
        // Looked at before each drop, after 0 to 4 placed stickers, so the box is known to stay at
        // scale 0 until the fifth.
        EXPECT_FLOAT_EQ(child("box")->transform().localScale().x, 0) << i;
        pointer.drag(designOfSticker(g, i, true), designOfSticker(g, i, false), 10);
        run.runSeconds(0.2f);
    }
    EXPECT_EQ(concrete->_successCnt, Concrete::kStickersInBox);
    EXPECT_FLOAT_EQ(child("box")->transform().localScale().x, 100) << "the box shuts";
    EXPECT_TRUE(concrete->_moveStickerList.empty());
    run.runSeconds(2 + kTransition);
    EXPECT_EQ(concrete->_step, Concrete::kCareStep);
}

TEST_F(RescueConcreteTest, ADustSpotGoesTheFrameAfterItsAlphaReachesTheLimit) {
    loadConcrete();
    toCare(1);
    // The renderers are fetched before the press because the list shrinks during the test: once
    // the second spot is gone, index 1 is the third.
    SpriteRenderer* near = spriteOf(concrete->_dustObjList[0]);
    SpriteRenderer* far = spriteOf(concrete->_dustObjList[1]);
    SpriteRenderer* other = spriteOf(concrete->_dustObjList[2]);
    const Vec2 aim = design(concrete->_dustObjList[0]) - Concrete::kSprayMouth;
    // Alphas before the press: the spot under the spray, one out of reach at the limit, one
    // out of reach above it.
    near->setAlpha(0.215f);
    far->setAlpha(0.2f);
    other->setAlpha(0.5f);
    // The press runs a frame of its own: 0.215 loses 0.01 and becomes 0.205.
    press(aim);
    EXPECT_NEAR(near->alpha(), 0.205f, 1e-4f) << "under the spray it fades";
    // Four spots less the far one. Removal looks at the alpha alone, so a spot at 0.2 goes even
    // though the spray does not reach it.
    EXPECT_EQ(concrete->_dustObjList.size(), 3u) << "the spot at the limit went at once";
    EXPECT_EQ(concrete->_successCnt, 1);
    EXPECT_FLOAT_EQ(other->alpha(), 0.5f) << "out of reach nothing changes";
    // The alpha is compared with the limit before it is faded. This frame finds 0.205, still above
    // 0.2, and leaves 0.195; the next frame finds that and removes the spot.
    run.step();
    EXPECT_NEAR(near->alpha(), 0.195f, 1e-4f);
    EXPECT_EQ(concrete->_dustObjList.size(), 3u) << "it reached the limit this frame";
    run.step();
    EXPECT_EQ(concrete->_dustObjList.size(), 2u) << "and goes on the next";
    EXPECT_EQ(concrete->_successCnt, 2);
    release();
}

TEST_F(RescueConcreteTest, SprayingAllFourSpotsTurnsTheBoxToBandages) {
    loadConcrete();
    toCare(1);
    GameObject* spray = concrete->_boxObj.get()->find("spray_sprite");
    press(design(concrete->_dustObjList[0]) - Concrete::kSprayMouth);
    EXPECT_FALSE(spray->activeSelf()) << "the nozzle is in the finger";
    EXPECT_TRUE(concrete->_ploomyObj.get()->find("sick")->activeSelf());
    release();
    run.runSeconds(0.2f);
    EXPECT_TRUE(spray->activeSelf()) << "let go, it goes back in the box";
    sprayAll();
    EXPECT_EQ(concrete->_successCnt, Concrete::kDustSpots);
    EXPECT_FALSE(concrete->_isTouchEnable);
    release();
    run.runSeconds(0.2f);
    EXPECT_TRUE(concrete->_ploomyObj.get()->find("normal")->activeSelf());
    run.runSeconds(4.1f);
    EXPECT_EQ(concrete->_subStep, 3);
    EXPECT_TRUE(concrete->_isTouchEnable);
    EXPECT_TRUE(concrete->_boxObj.get()->find("band")->activeSelf());
    EXPECT_EQ(concrete->_boxObj.get()->find("sub"), nullptr);
}

TEST_F(RescueConcreteTest, AnyBandageHealsAnyHurtOnceAndAMissFliesBack) {
    loadConcrete();
    toCare(3);
    // Used bandages and healed hurts stay in their lists and are marked by the name kill, so the
    // indices below keep their meaning through the test.
    auto& bands = concrete->_startBandList;
    auto& hurts = concrete->_hurtList;
    // Bandage 4 on hurt 1: any bandage fits any hurt.
    pointer.drag(design(bands[3]), design(hurts[0]), 10);
    EXPECT_EQ(bands[3].get()->name(), "kill");
    EXPECT_EQ(hurts[0].get()->name(), "kill");
    // The bandage shown in place goes by the hurt and not by the one dragged: bandage index 3 on
    // hurt index 0 shows entry 0.
    EXPECT_TRUE(concrete->_endBandList[0].get()->activeSelf());
    EXPECT_EQ(concrete->_successCnt, 1);
    // A healed hurt takes no second bandage: bandage 1 dropped there flies back.
    const Vec2 rest = design(bands[0]);
    pointer.drag(rest, design(hurts[0]), 10);
    EXPECT_EQ(bands[0].get()->name(), "1");
    EXPECT_EQ(concrete->_successCnt, 1);
    // Pressing another while it flies back puts it in its place at once.
    pointer.press(design(bands[1]));
    EXPECT_NEAR((design(bands[0]) - rest).length(), 0, 0.5f);
    pointer.moveTo(design(hurts[1]));
    pointer.release();
    EXPECT_EQ(concrete->_successCnt, 2);
    pointer.drag(design(bands[0]), design(hurts[2]), 10);
    run.runSeconds(0.3f);
    pointer.drag(design(bands[2]), design(hurts[3]), 10);
    EXPECT_EQ(concrete->_successCnt, Concrete::kHurts);
    EXPECT_FALSE(concrete->_isTouchEnable);
    run.runSeconds(2.05f);
    EXPECT_EQ(countEvents("card", "index", "4"), 1u);
    EXPECT_TRUE(concrete->_ploomyObj.get()->find("smile")->activeSelf());
    run.runSeconds(3 + Concrete::kEndSeconds + 0.1f);
    EXPECT_EQ(countEvents("ending"), 1u) << "the care step is the last";
}

// The care step keeps the music of the sticker box; the drilling starts its own.
TEST_F(RescueConcreteTest, TheMusicFadesOnlyIntoStepsThreeToFive) {
    struct Case {
        int from;
        size_t fades;
    } cases[] = {{Concrete::kFirstChangeStep, 1}, {Concrete::kBoxStep, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.from);
        loadConcrete();
        toStep(c.from);
        // toStep goes through the game's own transitions, which can stop music too, so the count
        // starts just before the one under test.
        const size_t before = countEvents("music-stop");
        concrete->callBackWithType(Concrete::NEXT_STEP);
        run.runSeconds(kTransition);
        EXPECT_EQ(countEvents("music-stop") - before, c.fades);
        GameObject::destroy(host->gameObject());
        GameObject::destroy(concrete->gameObject());
        run.step();
    }
}

// Under the pause panel the child's presses and drags do nothing.
TEST_F(RescueConcreteTest, NothingHappensWhilePaused) {
    struct Case {
        int step;
        int subStep;
    } cases[] = {{Concrete::kDrillStep, 0}, {Concrete::kCareStep, 1}, {Concrete::kCareStep, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.step * 10 + c.subStep);
        loadConcrete();
        if (c.step == Concrete::kCareStep) {
            toCare(c.subStep);
        } else {
            toStep(c.step);
        }
        host->optionBtnClick();
        const Vec2 at = c.step == Concrete::kDrillStep ? sidePoint(0)
                        : c.subStep == 1 ? design(concrete->_dustObjList[0]) - Concrete::kSprayMouth
                                         : design(concrete->_startBandList[0]);
        press(at);
        run.runSeconds(2);
        EXPECT_FALSE(concrete->_isBeginTouch);
        EXPECT_EQ(concrete->_selectedIdx, -1);
        EXPECT_EQ(concrete->_concreteVal[0], 1);
        // The count starts afresh for the bandages, so 0 is right there too, after four cleared
        // spots.
        EXPECT_EQ(concrete->_successCnt, 0);
        // Checked for spraying alone: by sub step 3 the list is empty and has no first entry.
        if (c.subStep == 1) {
            EXPECT_FLOAT_EQ(spriteOf(concrete->_dustObjList[0])->alpha(), 1);
        }
        release();
        host->cancelBtnClick();
        GameObject::destroy(host->gameObject());
        GameObject::destroy(concrete->gameObject());
        run.step();
    }
}

// A step template that is damaged, or lacks what the step needs, is passed over with a warning
// naming it, and the play-through still reaches the ending.
TEST_F(RescueConcreteTest, AStepThatCannotBePlayedIsPassedOver) {
    lw::testing::TempDir dir;
    // The JSON breaks off inside the children array, so parsing fails and the error has to name
    // the file.
    const auto damaged = dir.write("step.json", "{\"name\": \"step_3\", \"children\": [");
    std::string error;
    EXPECT_EQ(Template::parseFile(damaged.string(), error), nullptr);
    EXPECT_NE(error.find("step.json"), std::string::npos) << error;
    auto noConcrete = Template::parse(
        nlohmann::json::parse(R"({"name": "step_6", "children": [{"name": "Ploomy"}]})"),
        "step_6.json", error);
    ASSERT_NE(noConcrete, nullptr) << error;
    struct Case {
        int step;
        std::shared_ptr<const Template> with;
        const char* warning;
    } cases[] = {{Concrete::kDrillStep, nullptr, "step 3 cannot be played"},
                 {Concrete::kCareStep, noConcrete, "step 6 has no box"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.step);
        LogCapture logs;
        loadConcrete();
        // Put in after loading has filled the list and before the step is reached, or the step
        // would be made from its own template.
        concrete->gameObjTemplateList[static_cast<size_t>(c.step)] =
            std::const_pointer_cast<Template>(c.with);
        toStep(c.step - 1);
        concrete->callBackWithType(Concrete::NEXT_STEP);
        run.runSeconds(kTransition + Concrete::kStepGap + kTransition);
        EXPECT_TRUE(logs.contains(LogLevel::Warning, c.warning));
        // Nothing follows the care step, so passing over it leads to the ending; passing over step
        // 3 leads to step 4.
        if (c.step == Concrete::kCareStep) {
            run.runSeconds(Concrete::kEndSeconds + 0.1f);
            EXPECT_EQ(countEvents("ending"), 1u);
        } else {
            EXPECT_EQ(concrete->_step, c.step + 1);
        }
        GameObject::destroy(host->gameObject());
        GameObject::destroy(concrete->gameObject());
        run.step();
    }
}

}  // namespace
}  // namespace lw::app
