// The tracing game on its own: check points counted along strokes, the end once, the brush
// stamped into a private copy of the dark layer, and the paint loop.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "AppFixture.h"
#include "PlayingSounds.h"
#include "PointerDriver.h"
#include "app/core/Util.h"
#include "app/games/reward/SketchGame.h"
#include "engine/render/SpriteRenderer.h"

namespace lw::app {
namespace {

constexpr int kDark = 200;   // the dark layer, centred on the design area's centre
constexpr int kBrush = 20;   // reach (20 + 20) / 4 = 10
constexpr float kCell = 40;  // check cells 40 apart, so one stroke point reaches one at most

std::shared_ptr<Texture> filled(int w, int h, Pixel p) {
    auto t = Texture::blank(w, h, true);
    t->fill(p);
    return t;
}

class SketchGameTest : public lw::testing::AppFixture {
protected:
    // `points` check points in one row from (412, 307) to the right, 40 apart.
    void make(int points, int rest, int brushAlpha = 255, int order = 0) {
        GameObject* space = GameObject::create("step");
        space->transform().setLocalPosition({-512, -307, 0});
        GameObject* colour = GameObject::create("color", space);
        colour->transform().setLocalPosition({512, 307, 0});
        colour->addComponent<SpriteRenderer>()->sortingOrder = 5;
        GameObject* o = GameObject::create("sketch", space);
        o->setActive(false);
        game = o->addComponent<SketchGame>();
        source = filled(kDark, kDark, {10, 20, 30, 255});
        game->sourceDarkTex = source;
        game->maskTex = filled(kBrush, kBrush, {0, 0, 0, static_cast<uint8_t>(brushAlpha)});
        game->debugSpr = Sprite::fromTexture(filled(40, 40, {255, 0, 0, 255}));
        game->colorObj = colour->handle();
        game->darkPosition = {512, 307};
        game->restCnt = rest;
        game->sortingOrder = order;
        game->checkInfo.startPosition = {412, 307};
        for (int i = 0; i < points; ++i)
            game->checkInfo.checkArr.push_back({{true}});
        o->setActive(true);
        game->endSketchEvent.add([this] { ++ends; });
        run.step();
        game->setDrawEnable(true);
    }
    Vec2 point(int i) const { return {412 + kCell * static_cast<float>(i), 307}; }
    // The dark layer's alpha at a design point.
    int alphaAt(Vec2 design) const {
        auto* sr = game->_darkObj.get()->getComponent<SpriteRenderer>();
        const Texture& t = *sr->sprite->texture();
        return t
            .getPixel(static_cast<int>(design.x - 512 + kDark / 2.0f),
                      static_cast<int>(design.y - 307 + kDark / 2.0f))
            .a;
    }

    lw::testing::PointerDriver pointer{run};
    SketchGame* game = nullptr;
    std::shared_ptr<Texture> source;
    int ends = 0;
};

// Point by point: the end comes with the point that leaves `rest` unreached, never before.
TEST_F(SketchGameTest, TheEndComesWithThePointThatLeavesTheRest) {
    struct Case {
        int points, rest, endsAt;
    } cases[] = {{20, 2, 18}, {5, 0, 5}, {3, 5, 1}, {1, 1, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.points << " points, rest " << c.rest);
        ends = 0;
        make(c.points, c.rest);
        pointer.press(point(0) - Vec2{0, 30});
        for (int i = 0; i < c.points; ++i) {
            pointer.moveTo(point(i));
            EXPECT_EQ(ends, i + 1 >= c.endsAt ? 1 : 0) << "after point " << i + 1;
        }
        pointer.release();
        EXPECT_EQ(game->_curSuccessCnt, c.endsAt) << "counting stops at the end";
        EXPECT_FALSE(game->_isPlayEnable);
        GameObject::destroy(game->gameObject()->parent());
        run.step();
    }
}

TEST_F(SketchGameTest, OneFastStrokeCountsEachPointItPassesUntilTheEnd) {
    make(5, 2);
    pointer.press(point(0) - Vec2{60, 0});
    pointer.moveTo(point(4) + Vec2{60, 0});
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(game->_curSuccessCnt, 3);
    EXPECT_EQ(game->_checkPointList.size(), 2u) << "the last two were never counted";
    EXPECT_EQ(lw::testing::playingCount("snd_paint"), 0) << "the goal stops the paint loop";
}

TEST_F(SketchGameTest, WithoutClearTheGoalIsRaisedOnceAndDrawingGoesOn) {
    make(4, 2);
    game->setIsClear(false);
    pointer.press(point(0));
    for (int i = 1; i < 4; ++i)
        pointer.moveTo(point(i));
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(game->_curSuccessCnt, 4) << "points still count";
    EXPECT_TRUE(game->_isPlayEnable);
    EXPECT_EQ(lw::testing::playingCount("snd_paint", true), 1);
    pointer.release();
    EXPECT_EQ(lw::testing::playingCount("snd_paint"), 0);
}

// A tap is one tiny stroke: one stamp there, in the game's own copy of the dark picture.
TEST_F(SketchGameTest, ATapStampsOneBrushIntoAPrivateCopy) {
    make(2, 0);
    const Vec2 at{480, 280};
    pointer.press(at);
    ASSERT_EQ(game->_drawPositionList.size(), 1u) << "recorded now, stamped next frame";
    EXPECT_NEAR((game->_drawPositionList[0][1] - game->_drawPositionList[0][0]).length(), 0.014f,
                0.001f);
    pointer.release();
    EXPECT_TRUE(game->_drawPositionList.empty());
    EXPECT_EQ(alphaAt(at), 0);
    EXPECT_EQ(alphaAt(at + Vec2{kBrush / 2.0f - 1, kBrush / 2.0f - 1}), 0);
    EXPECT_EQ(alphaAt(at + Vec2{kBrush, 0}), 255) << "only under the brush";
    EXPECT_EQ(source->getPixel(static_cast<int>(at.x - 412), static_cast<int>(at.y - 207)).a, 255)
        << "the template's picture is untouched";
}

TEST_F(SketchGameTest, APixelOnlyGetsLighterAndAStrokeOffTheLayerStampsNothing) {
    make(2, 0, 128);
    const Vec2 at{480, 280};
    pointer.tap(at);
    run.step();
    EXPECT_EQ(alphaAt(at), 127);
    pointer.tap(at);
    run.step();
    EXPECT_EQ(alphaAt(at), 127) << "a second pass of the same brush does not clear it further";
    pointer.drag({20, 20}, {200, 40});
    run.step();
    EXPECT_EQ(alphaAt({415, 210}), 255);
}

TEST_F(SketchGameTest, TheDarkLayerLiesAboveThePictureUnlessGivenAnOrder) {
    struct Case {
        int order, expected;
    } cases[] = {{0, 6}, {9, 9}};
    for (const Case& c : cases) {
        make(1, 0, 255, c.order);
        GameObject* dark = game->_darkObj.get();
        ASSERT_TRUE(dark);
        EXPECT_EQ(dark->name(), "mask");
        EXPECT_EQ(dark->getComponent<SpriteRenderer>()->sortingOrder, c.expected);
        game->setClear();
        run.step();
        EXPECT_FALSE(game->_darkObj.get());
        GameObject::destroy(game->gameObject()->parent());
        run.step();
    }
}

// A release the game never saw (the game was paused) still ends the stroke and its loop, and a
// disabled game stops the loop at once.
TEST_F(SketchGameTest, ThePaintLoopEndsWithTheStrokeEvenIfTheReleaseWasMissed) {
    make(3, 0);
    pointer.press({300, 100});
    EXPECT_EQ(lw::testing::playingCount("snd_paint", true), 1);
    Util::getInstance()->isPause = true;
    pointer.release();
    pointer.press({320, 100});
    Util::getInstance()->isPause = false;
    run.step();
    EXPECT_EQ(lw::testing::playingCount("snd_paint", true), 1);
    pointer.release();
    EXPECT_EQ(lw::testing::playingCount("snd_paint", true), 0);
    pointer.press({300, 100});
    game->touchBegan();  // a press seen before the release of the last one
    EXPECT_EQ(lw::testing::playingCount("snd_paint", true), 1) << "never two loops";
    game->setDrawEnable(false);
    EXPECT_EQ(lw::testing::playingCount("snd_paint", true), 0);
    EXPECT_EQ(game->_sndId, -1);
}

TEST_F(SketchGameTest, TheBotTracesEveryPointToTheEnd) {
    make(6, 1);
    Vec2 d;
    ASSERT_TRUE(game->autoplayPress(d));
    pointer.press(d);
    for (int frame = 0; frame < 600 && game->autoplayHold(d); ++frame)
        pointer.moveTo(d);
    pointer.release();
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(game->_curSuccessCnt, 5);
}

}  // namespace
}  // namespace lw::app
