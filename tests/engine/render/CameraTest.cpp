/*
 * Checks how a camera maps world points to pixels and which part of the screen the world may
 * cover. The first test uses View alone with worked numbers. The others use the render fixture
 * with a headless screen size, where the main camera, the canvases and the drawn pixels have to
 * agree. World y grows upwards and screen y downwards, which explains the flipped signs and
 * comparisons.
 */
#include <gtest/gtest.h>

#include "engine/render/Camera.h"
#include "engine/render/RenderTestUtil.h"
#include "engine/render/ui/Canvas.h"

namespace lw::test {
namespace {

struct ViewCase {
    Vec2 screen;    // screen size in pixels
    Vec2 camera;    // camera position
    // Half the height of the visible world, so the scale in pixels per unit is screen.y / (2 *
    // half).
    float half;     // orthographic size
    Vec2 world;     // a world point
    Vec2 expected;  // where it shows, in pixels
};

TEST(CameraView, ConvertsBetweenWorldAndScreenAtAnySizeAndAspect) {
    // With a height of 614 and half of 307 the scale is 1, so (100, -50) shows at 512 + 100 = 612
    // and 307 + 50 = 357. At 2048 x 1228 the scale is 2, giving 1024 + 200 = 1224 and 614 + 100 =
    // 714. With half at 614 it is 0.5, and x = 100 shows at 562.
    const ViewCase cases[] = {
        {{1024, 614}, {0, 0}, 307, {0, 0}, {512, 307}},
        {{1024, 614}, {0, 0}, 307, {-512, 307}, {0, 0}},
        {{1024, 614}, {0, 0}, 307, {100, -50}, {612, 357}},
        {{2048, 1228}, {0, 0}, 307, {100, -50}, {1224, 714}},    // twice the pixels
        {{1600, 614}, {0, 0}, 307, {-800, 0}, {0, 307}},         // wider: more world shows
        {{768, 1024}, {0, 0}, 307, {0, 307}, {384, 0}},          // portrait
        {{1024, 614}, {200, 100}, 307, {200, 100}, {512, 307}},  // camera moved
        {{1024, 614}, {0, 0}, 614, {100, 0}, {562, 307}},        // zoomed out
    };
    for (const ViewCase& c : cases) {
        View v{c.camera, c.half, c.screen};
        Vec2 s = v.worldToScreen(c.world);
        EXPECT_NEAR(s.x, c.expected.x, 1e-3f) << c.screen.x << "x" << c.screen.y;
        EXPECT_NEAR(s.y, c.expected.y, 1e-3f) << c.screen.x << "x" << c.screen.y;
        Vec2 back = v.screenToWorld(s);
        EXPECT_NEAR(back.x, c.world.x, 1e-3f);
        EXPECT_NEAR(back.y, c.world.y, 1e-3f);
        // The transform from toScreen() has to agree with worldToScreen(), or things placed by one
        // would not line up with things placed by the other.
        Vec2 a = v.toScreen().apply(c.world);
        EXPECT_NEAR(a.x, s.x, 1e-3f);
        EXPECT_NEAR(a.y, s.y, 1e-3f);
    }
}

TEST_F(RenderTest, MainCameraFollowsItsObjectAndTheHeadlessScreenSize) {
    renderer().setHeadlessSize(1228, 614);
    // No camera exists yet, so this is the default view; at 614 pixels high it shows one world
    // unit per pixel.
    EXPECT_EQ(Camera::currentView().worldSize(), Vec2(1228, 614));
    GameObject* o = GameObject::create("Main Camera");
    auto* cam = o->addComponent<Camera>();
    o->transform().setLocalPosition({10, 20, -10});
    EXPECT_EQ(Camera::main(), cam);
    // (614, 307) is the middle of the screen, so it gives the camera's own position.
    Vec3 w = cam->screenToWorldPoint({614, 307, 0});
    EXPECT_NEAR(w.x, 10, 1e-3f);
    EXPECT_NEAR(w.y, 20, 1e-3f);
    o->setActive(false);
    EXPECT_EQ(Camera::main(), nullptr);
}

TEST_F(RenderTest, TheDesignAreaIsWholeOnScreenAtAnyWindowShapeAndCanvasesCoverIt) {
    const Vec2 screens[] = {{1024, 614}, {1024, 768},  {1280, 800},
                            {1280, 720}, {2560, 1080}, {800, 700}};
    GameObject* o = GameObject::create("Main Camera");
    auto* cam = o->addComponent<Camera>();
    auto* canvas = GameObject::create("Canvas")->addComponent<Canvas>();
    for (Vec2 screen : screens) {
        SCOPED_TRACE(::testing::Message() << screen.x << "x" << screen.y);
        renderer().setHeadlessSize(static_cast<int>(screen.x), static_cast<int>(screen.y));
        const View v = cam->view();
        const Rect d = v.designRect();
        EXPECT_EQ(d.w, kDesignSize.x);
        EXPECT_EQ(d.h, kDesignSize.y);
        // Whole on screen, as large as fits: it touches two opposite edges.
        const Vec2 lo = v.worldToScreen(d.min()), hi = v.worldToScreen(d.max());
        // d.min() is the lower left corner in the world, so on screen it has the larger y. That is
        // why lo.y is held against the bottom edge and hi.y against the top.
        EXPECT_GE(lo.x, -1e-3f);
        EXPECT_LE(hi.x, screen.x + 1e-3f);
        EXPECT_GE(hi.y, -1e-3f);
        EXPECT_LE(lo.y, screen.y + 1e-3f);
        // The smaller ratio is the largest scale at which both sides still fit; the other
        // direction is left with bands.
        const float scale = std::min(screen.x / kDesignSize.x, screen.y / kDesignSize.y);
        EXPECT_NEAR(hi.x - lo.x, kDesignSize.x * scale, 1e-2f);
        // The canvas is fitted again after each change of size and keeps the design size in its
        // own units, whatever the window's shape.
        Canvas::fitAll();
        EXPECT_EQ(canvas->rect().w, kDesignSize.x);
        EXPECT_EQ(canvas->rect().h, kDesignSize.y);
    }
}

TEST_F(RenderTest, TheWorldIsDrawnOnlyInsideTheDesignAreaTheBandsKeepTheBackground) {
    auto* cam = GameObject::create("Main Camera")->addComponent<Camera>();
    cam->backgroundColor = {1, 0, 0, 1};
    // A picture far larger than any screen.
    spriteAt("white_square", {0, 0})->transform().setLocalScale({4000, 4000, 1});
    // The design area is 614 pixels high at this width, and (768 - 614) / 2 = 77. Rows 20 and 748
    // therefore lie in the bands and row 384 inside.
    renderer().setHeadlessSize(1024, 768);  // 4:3: bands of 77 pixels above and below
    grab();
    EXPECT_THAT(at(512, 20), IsRgb(255, 0, 0));
    EXPECT_THAT(at(512, 748), IsRgb(255, 0, 0));
    EXPECT_THAT(at(512, 384), IsRgb(255, 255, 255));
    // Column 5 is close to the left edge but already shows the world, so there are no bands at the
    // sides.
    EXPECT_THAT(at(5, 100), IsRgb(255, 255, 255));
    cam->letterbox = false;
    grab();
    EXPECT_THAT(at(512, 20), IsRgb(255, 255, 255)) << "without letterbox the world extends";
}

}  // namespace
}  // namespace lw::test
