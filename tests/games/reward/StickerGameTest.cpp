// The sticker game on its own: picking, hovering over the place, snapping in, flying back and
// the timing of its end.
#include <gtest/gtest.h>

#include "AppFixture.h"
#include "PointerDriver.h"
#include "app/games/reward/StickerGame.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/resources/Resources.h"
#include "engine/tween/TweenManager.h"

namespace lw::app {
namespace {

// Drives a two-sticker game through real frames with a simulated pointer and checks the selection,
// positions, scales and events that result. make() builds the game and runs it until it has
// started; place() then carries one sticker from its start to its place. The game's event handlers
// write to endAt and placed, which the tests compare with the expected times and indices. A test
// that builds several games in a row destroys each one and resets those two fields before the
// next.
constexpr const char* kDir = "Game/Rescue/Common/Sticker/Sprites/";

class StickerGameTest : public lw::testing::AppFixture {
protected:
    // Loose stickers at (200, 100) and (420, 100); their places at (300, 400) and (700, 400).
    void make(StickerGame::EndType type = StickerGame::EndType::NORMAL, bool endFade = false) {
        GameObject* o = GameObject::create("sticker");
        // The object stays inactive until its three lists and the panel are filled, so activation
        // finds complete data. Index i means the same sticker in all three lists.
        o->setActive(false);
        // Shifts the origin to the design area's lower left corner, so a child's local position
        // reads as a design point: a sticker at its place has local x 300, not -212.
        o->transform().setLocalPosition({-512, -307, 0});
        game = o->addComponent<StickerGame>();
        const char* keys[] = {"tarvo", "skeen"};
        const Vec2 starts[] = {{200, 100}, {420, 100}};
        const Vec2 ends[] = {{300, 400}, {700, 400}};
        for (int i = 0; i < 2; ++i) {
            std::string k = keys[i];
            game->startInfo.infoList.push_back(
                entry(kDir + ("sticker_" + k + "_small"), starts[i]));
            game->moveInfo.infoList.push_back(entry(kDir + ("sticker_" + k), {0, 0}));
            game->endInfo.infoList.push_back(entry(kDir + ("outline_" + k), ends[i]));
        }
        game->bottomInfo.size = {1024, 120};
        game->bottomInfo.position = {512, 60};
        o->setActive(true);
        game->setEndType(type);
        game->setEndFade(endFade);
        game->endStickerEvent.add([this] { endAt = Time::unscaledTime(); });
        game->successStickerEvent.add([this](int i) { placed.push_back(i); });
        game->setPlayEnable(true);
        // The start must be over within 1.2 seconds. A failed assertion here only returns from
        // make(); the calling test still goes on.
        run.runSeconds(1.2f);
        ASSERT_TRUE(game->_isStart);
    }
    static std::shared_ptr<Sprite> sprite(const std::string& p) {
        return Resources::load<Sprite>(p);
    }
    static StickerInfo::Info entry(const std::string& path, Vec2 position) {
        StickerInfo::Info i;
        i.sprite = sprite(path);
        // ASSERT_TRUE needs a function returning void, so a missing picture is reported with its
        // path and the entry is returned all the same.
        EXPECT_TRUE(i.sprite) << path;
        i.position = position;
        return i;
    }
    void press(Vec2 d) { pointer.press(d); }
    void moveTo(Vec2 d) { pointer.moveTo(d); }
    void release(Vec2 d) { pointer.release(d); }
    // Releases exactly on the target, so the drop is at distance 0 and does not depend on the
    // snapping range.
    void place(int i) {
        press(game->startInfo.infoList[static_cast<size_t>(i)].position);
        moveTo(game->endPosition(i));
        release(game->endPosition(i));
    }
    GameObject* moveObj(int i) { return game->moveInfo.infoList[static_cast<size_t>(i)].obj.get(); }
    GameObject* endObj(int i) { return game->endInfo.infoList[static_cast<size_t>(i)].obj.get(); }
    float bottomAlpha() { return game->_bottomObj.get()->getComponent<SpriteRenderer>()->alpha(); }

    lw::testing::PointerDriver pointer{run};
    StickerGame* game = nullptr;
    // -1 means that the end has not been raised; subtracting a drop time from it gives a negative
    // number, which fails the timing check.
    double endAt = -1;
    std::vector<int> placed;
};

TEST_F(StickerGameTest, APressOffEveryStickerPicksTheNearerWithin150) {
    make();
    // Distances to the two starts: (300, 200) is 141 from the first and 156 from the second, (320,
    // 200) the reverse, and (310, 330) is 255 from both, so nothing is picked.
    struct Case {
        Vec2 at;
        int picked;
    } cases[] = {{{300, 200}, 0}, {{320, 200}, 1}, {{310, 330}, -1}, {{205, 105}, 0}};
    for (const Case& c : cases) {
        press(c.at);
        EXPECT_EQ(game->_selectedIdx, c.picked) << c.at.x << "," << c.at.y;
        release(c.at);
        // Gives the released sticker time to fly back, so the next press finds both at their
        // starts.
        run.runSeconds(0.3f);
    }
}

TEST_F(StickerGameTest, HoveringPulsesLeavingStopsAndDroppingSnapsInFrom90) {
    make();
    press({200, 100});
    // 10 below the place at (300, 400), which counts as over it; (300, 250) further down is 150
    // away and counts as outside.
    moveTo({300, 390});
    EXPECT_EQ(moveObj(0)->name(), "in");
    EXPECT_TRUE(TweenManager::current().isRunning(StickerGame::MOVE_SCALE_ANIMATION));
    run.runSeconds(0.1f);
    EXPECT_GT(moveObj(0)->transform().localScale().x, 100.5f) << "pulsing towards 110";
    moveTo({300, 250});
    EXPECT_EQ(moveObj(0)->name(), "out");
    EXPECT_FLOAT_EQ(moveObj(0)->transform().localScale().x, 100);
    // Some 14 units off the place, so the later check of x against 300 shows that the drop snapped
    // in rather than stayed at 310.
    moveTo({310, 410});
    release({310, 410});
    EXPECT_EQ(placed, std::vector<int>{0});
    EXPECT_FALSE(game->startInfo.infoList[0].isEnabled);
    EXPECT_NEAR(moveObj(0)->transform().localPosition().x, 300, 0.01f) << "at its place";
    EXPECT_LT(moveObj(0)->transform().localScale().x, 100) << "the bounce starts from 90";
    EXPECT_FALSE(endObj(0)->activeSelf()) << "without the end fade the outline goes at once";
    run.runSeconds(0.55f);
    EXPECT_NEAR(moveObj(0)->transform().localScale().x, 100, 0.01f);
}

TEST_F(StickerGameTest, ADropAwayFliesBackAndCountsNothing) {
    make();
    press({420, 100});
    // (600, 250) is about 180 from the second sticker's place at (700, 400), too far to snap in.
    moveTo({600, 250});
    release({600, 250});
    run.runSeconds(0.2f);
    EXPECT_TRUE(placed.empty());
    EXPECT_EQ(game->_successCnt, 0);
    EXPECT_TRUE(game->startInfo.infoList[1].obj.get()->activeSelf());
    EXPECT_FALSE(moveObj(1)->activeSelf());
    EXPECT_EQ(game->_selectedIdx, -1);
}

TEST_F(StickerGameTest, EndTimingNormalFadesThePanelFastKeepsIt) {
    struct Case {
        StickerGame::EndType type;
        double after;
        float panelAlpha;
    } cases[] = {{StickerGame::EndType::NORMAL, 2, 0}, {StickerGame::EndType::FAST, 1, 1}};
    for (const Case& c : cases) {
        make(c.type, true);
        place(1);
        run.runSeconds(0.3f);
        EXPECT_TRUE(endObj(1)->activeSelf()) << "with the end fade the outline fades first";
        run.runSeconds(0.3f);
        EXPECT_FALSE(endObj(1)->activeSelf());
        place(0);
        // The end is timed from the last drop, so the clock is read right after it; the 2.5
        // seconds that follow cover the longer delay of 2.
        const double dropAt = Time::unscaledTime();
        run.runSeconds(2.5f);
        EXPECT_NEAR(endAt - dropAt, c.after, 0.05) << static_cast<int>(c.type);
        EXPECT_NEAR(bottomAlpha(), c.panelAlpha, 0.01f);
        EXPECT_FALSE(TweenManager::current().isRunning(StickerGame::START_SCALE_SEQUENCE));
        // The step lets the destruction finish before make() builds the next game, so the two
        // never share a frame.
        GameObject::destroy(game->gameObject());
        run.step();
        endAt = -1;
        placed.clear();
    }
}

TEST_F(StickerGameTest, RemainingStickersPulseAgainFiveSecondsAfterADrop) {
    make();
    place(0);
    auto* rest = game->startInfo.infoList[1].obj.get();
    // The two checks bracket the delay: at 4.95 seconds the scale is still exactly 100, and at
    // 5.15 the pulse has passed 101.
    run.runSeconds(4.95f);
    EXPECT_FLOAT_EQ(rest->transform().localScale().x, 100);
    run.runSeconds(0.2f);
    EXPECT_GT(rest->transform().localScale().x, 101);
}

}  // namespace
}  // namespace lw::app
