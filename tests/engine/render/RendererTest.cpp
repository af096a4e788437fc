#include <gmock/gmock.h>

#include <SDL_image.h>

#include <filesystem>

#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/RenderTestUtil.h"
#include "engine/resources/Template.h"

namespace lw::test {
namespace {

using ::testing::Not;

// red_blue.svg is 100 x 50: left half red, right half blue. At world (100, 50) and scale 100 it
// covers screen x 562..662 and y 232..282 on the 1024 x 614 headless screen.
TEST_F(RenderTest, SpriteAppearsAtItsWorldPositionWithMirrorAndTint) {
    SpriteRenderer* s = spriteAt("red_blue", {100, 50});
    ASSERT_NE(s->sprite, nullptr);
    EXPECT_EQ(s->sprite->size(), Vec2(1.0f, 0.5f));
    grab();
    EXPECT_THAT(at(587, 257), IsRgb(255, 0, 0));
    EXPECT_THAT(at(637, 257), IsRgb(0, 0, 255));
    EXPECT_THAT(at(555, 257), IsRgb(0, 0, 0));
    EXPECT_THAT(at(587, 228), IsRgb(0, 0, 0));

    s->transform().setLocalEulerAngles({0, 180, 0});
    grab();
    EXPECT_THAT(at(587, 257), IsRgb(0, 0, 255));
    EXPECT_THAT(at(637, 257), IsRgb(255, 0, 0));

    // A quarter turn counter-clockwise: the red (left) half ends up below. Centre (612, 257).
    s->transform().setLocalEulerAngles({0, 0, 90});
    grab();
    EXPECT_THAT(at(612, 280), IsRgb(255, 0, 0));
    EXPECT_THAT(at(612, 234), IsRgb(0, 0, 255));
    EXPECT_THAT(at(650, 257), IsRgb(0, 0, 0));

    // A half turn: red on the right, and still the same rectangle.
    s->transform().setLocalEulerAngles({0, 0, 180});
    grab();
    EXPECT_THAT(at(637, 257), IsRgb(255, 0, 0));
    EXPECT_THAT(at(587, 257), IsRgb(0, 0, 255));
    EXPECT_THAT(at(587, 228), IsRgb(0, 0, 0));

    s->transform().setLocalEulerAngles({0, 0, 0});
    s->color = {0.5f, 1, 1, 1};
    grab();
    EXPECT_THAT(at(587, 257), IsRgb(128, 0, 0));
    s->color = {1, 1, 1, 0.5f};
    grab();
    EXPECT_THAT(at(587, 257), IsRgb(128, 0, 0));
}

TEST_F(RenderTest, SortingOrderBeatsHierarchyAndHierarchyBreaksTies) {
    SpriteRenderer* top = spriteAt("white_square", {0, 0}, 5, "top");
    top->color = {0, 1, 0, 1};
    SpriteRenderer* under = spriteAt("white_square", {0, 0}, 1, "under");
    under->color = {1, 0, 0, 1};
    grab();
    EXPECT_THAT(at(512, 307), IsRgb(0, 255, 0));

    under->sortingOrder = 5;  // same order: the later object in the hierarchy draws on top
    grab();
    EXPECT_THAT(at(512, 307), IsRgb(255, 0, 0));
    std::vector<Renderable*> order;
    renderer().drawOrder(order);
    EXPECT_EQ(order, (std::vector<Renderable*>{top, under}));

    // A child draws after its parent when both share the order.
    GameObject* child = GameObject::create("child", top->gameObject());
    child->transform().setLocalScale({1, 1, 1});
    auto* c = child->addComponent<SpriteRenderer>();
    c->sprite = top->sprite;
    c->sortingOrder = 5;
    grab();
    renderer().drawOrder(order);
    EXPECT_EQ(order, (std::vector<Renderable*>{top, c, under}));
}

TEST_F(RenderTest, SpriteRotatedByAnEighthTurnIsADiamond) {
    SpriteRenderer* s = spriteAt("white_square", {0, 0});
    s->transform().setLocalEulerAngles({0, 0, 45});
    grab();
    // The 64-unit square's corners now reach 45 units along each axis.
    EXPECT_THAT(at(512 + 40, 307), IsRgb(255, 255, 255));
    EXPECT_THAT(at(512, 307 - 40), IsRgb(255, 255, 255));
    EXPECT_THAT(at(512 + 28, 307 - 28), IsRgb(0, 0, 0));
    EXPECT_THAT(at(512 + 20, 307 - 20), IsRgb(255, 255, 255));
}

TEST_F(RenderTest, OffscreenSpritesAreCulled) {
    spriteAt("white_square", {0, 0});
    spriteAt("white_square", {2000, 0});
    spriteAt("white_square", {0, -700});
    grab();
    EXPECT_EQ(renderer().stats().renderables, 3);
    EXPECT_EQ(renderer().stats().quads, 1);
    EXPECT_EQ(renderer().stats().culled, 2);
}

TEST_F(RenderTest, CameraPositionAndInactiveObjectsAndDisabledRenderers) {
    SpriteRenderer* s = spriteAt("white_square", {200, 0});
    GameObject* cam = GameObject::create("Main Camera");
    cam->addComponent<Camera>();
    cam->transform().setLocalPosition({200, 0, -10});
    grab();
    EXPECT_THAT(at(512, 307), IsRgb(255, 255, 255));
    s->setEnabled(false);
    grab();
    EXPECT_THAT(at(512, 307), IsRgb(0, 0, 0));
    s->setEnabled(true);
    s->gameObject()->setActive(false);
    grab();
    EXPECT_THAT(at(512, 307), IsRgb(0, 0, 0));
}

// The bar (200 x 40 at the origin) is masked by a mask sprite covering its left half: only that
// half shows, as a progress bar at 50 % would.
TEST_F(RenderTest, MaskedBarShowsOnlyInsideItsMask) {
    SpriteRenderer* bar = spriteAt("bar", {0, 0}, 3, "bar");
    bar->material = Resources::load<Material>("Materials/stencil_draw_in_mask2");
    ASSERT_NE(bar->material, nullptr);
    GameObject* st = GameObject::create("stencil", bar->gameObject());
    st->transform().setLocalPosition({-1, 0, 0});
    auto* mask = st->addComponent<SpriteRenderer>();
    mask->sprite = Sprite::fromTexture(Texture::blank(200, 40), {0.5f, 0.5f});
    mask->material = Resources::load<Material>("Materials/stencil_mask2");
    mask->sortingOrder = 3;
    grab();
    // Bar spans screen x 412..612; the mask 312..512.
    EXPECT_THAT(at(450, 307), IsRgb(0x7c, 0xcf, 0x5a));
    EXPECT_THAT(at(508, 307), IsRgb(0x7c, 0xcf, 0x5a));
    EXPECT_THAT(at(520, 307), IsRgb(0, 0, 0));
    EXPECT_THAT(at(600, 307), IsRgb(0, 0, 0));
    EXPECT_THAT(at(350, 307), IsRgb(0, 0, 0));  // the mask itself draws nothing

    mask->gameObject()->setActive(false);  // no mask: the bar shows nowhere
    grab();
    EXPECT_THAT(at(450, 307), IsRgb(0, 0, 0));
}

TEST_F(RenderTest, ScreenshotWritesThePngOfTheFrame) {
    spriteAt("red_blue", {100, 50});
    std::filesystem::path file =
        std::filesystem::path(LW_BINARY_DIR) / "test-out" / "render" / "shot.png";
    std::filesystem::remove(file);
    ASSERT_TRUE(renderer().screenshot(file.string()));
    SDL_Surface* s = IMG_Load(file.string().c_str());
    ASSERT_NE(s, nullptr);
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(s);
    ASSERT_EQ(rgba->w, 1024);
    ASSERT_EQ(rgba->h, 614);
    auto px = [&](int x, int y) {
        return static_cast<Pixel*>(rgba->pixels)[y * (rgba->pitch / 4) + x];
    };
    EXPECT_THAT(px(587, 257), IsRgb(255, 0, 0));
    EXPECT_THAT(px(637, 257), IsRgb(0, 0, 255));
    SDL_FreeSurface(rgba);
}

TEST_F(RenderTest, RequestedScreenshotIsTakenAtTheRenderStepAfterUpdates) {
    // A component that moves its sprite in lateUpdate: the shot must show the moved sprite.
    struct Mover : Component {
        void lateUpdate() override { transform().setLocalPosition({100, 50, 0}); }
    };
    SpriteRenderer* s = spriteAt("red_blue", {-300, 0});
    s->gameObject()->addComponent<Mover>();
    std::filesystem::path file =
        std::filesystem::path(LW_BINARY_DIR) / "test-out" / "render" / "requested.png";
    std::filesystem::remove(file);
    renderer().requestScreenshot(file.string());
    EXPECT_EQ(renderer().pendingScreenshots(), 1u);
    run.step();
    EXPECT_EQ(renderer().pendingScreenshots(), 0u);
    SDL_Surface* img = IMG_Load(file.string().c_str());
    ASSERT_NE(img, nullptr);
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(img, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(img);
    Pixel p = static_cast<Pixel*>(rgba->pixels)[257 * (rgba->pitch / 4) + 587];
    EXPECT_THAT(p, IsRgb(255, 0, 0));
    SDL_FreeSurface(rgba);
}

TEST_F(RenderTest, MissingPictureLoadsAsNullWithAWarning) {
    LogCapture log;
    EXPECT_EQ(Resources::load<Sprite>("no/such/picture"), nullptr);
    EXPECT_TRUE(log.contains(LogLevel::Warning, "no/such/picture"));
}

}  // namespace
}  // namespace lw::test

namespace lw::test {
namespace {

// A whole picture from a template: background, mirrored and rotated sprite, a masked bar at
// 50 %, and a UI panel with an outlined Korean and English label.
TEST_F(RenderTest, TemplateSceneDrawsEveryKind) {
    auto t = Template::load("demo");
    ASSERT_NE(t, nullptr);
    ASSERT_NE(t->instantiate(), nullptr);
    run.step();
    std::string file = std::string(LW_BINARY_DIR) + "/test-out/render/demo.png";
    ASSERT_TRUE(renderer().screenshot(file));
    grab();
    EXPECT_THAT(at(20, 20), IsRgb(0x8f, 0xd3, 0xff)) << "sky";
    EXPECT_THAT(at(20, 600), IsRgb(0x7c, 0xcf, 0x5a)) << "grass";
    EXPECT_THAT(at(450, 107), IsRgb(0x7c, 0xcf, 0x5a)) << "bar, left half";
    EXPECT_THAT(at(560, 107), IsRgb(0x8f, 0xd3, 0xff)) << "bar hidden on the right";
    EXPECT_THAT(at(320, 500), IsRgb(0xec, 0xf6, 0xe6)) << "panel, 85 % white over grass";
    // The label is centred in the panel (screen 302..722 x 484..594): dark text pixels there only.
    int inside = 0, below = 0;
    for (int y = 440; y < 614; ++y) {
        for (int x = 302; x < 722; ++x) {
            Pixel p = at(x, y);
            if (p.r < 0x50 && p.g < 0x50 && p.b < 0x60) (y >= 494 && y < 584 ? inside : below)++;
        }
    }
    EXPECT_GT(inside, 300);
    EXPECT_EQ(below, 0);
    // Mirrored: the red half is on the right of the car's centre (262, 427).
    EXPECT_THAT(at(300, 427), IsRgb(255, 0, 0));
    EXPECT_THAT(at(225, 427), IsRgb(0, 0, 255));
}

}  // namespace
}  // namespace lw::test
