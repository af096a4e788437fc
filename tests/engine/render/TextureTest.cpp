/*
 * Checks what a Texture holds and what of it reaches the screen. Pixels come in from arrays,
 * blocks, PNG and SVG files or raw bytes, and are read back with getPixel and readBlock, where y
 * counts up from the bottom row. Writes change the kept pixels at once, but the screen shows them
 * only after apply() and a further drawn frame, which is why several tests count uploads. The
 * drawing tests put the texture in a SpriteRenderer, call grab() and read screen pixels with at().
 * The screen size and the texture limit set on the renderer decide the density at which a picture
 * is rasterised.
 */
#include <gmock/gmock.h>

#include <fstream>
#include <iterator>

#include "TempAssets.h"
#include "engine/core/Log.h"
#include "engine/render/RenderTestUtil.h"
#include "engine/render/Texture.h"

namespace lw::test {
namespace {

constexpr Pixel kRed{255, 0, 0, 255};
constexpr Pixel kGreen{0, 255, 0, 255};
// Transparent black is both what a blank texture starts with and what getPixel gives for a
// position outside the picture.
constexpr Pixel kClear{0, 0, 0, 0};

TEST(TextureTest, FromPixelsTakesRowsTopFirstAndBlocksCountFromTheBottom) {
    // 2 x 2: top row red, bottom row green.
    const Pixel rgba[4] = {kRed, kRed, kGreen, kGreen};
    // The array runs from the top row down while y runs from the bottom up, so elements 2 and 3
    // (green) become y = 0 and elements 0 and 1 (red) become y = 1.
    auto t = Texture::fromPixels(2, 2, rgba, true);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->getPixel(0, 0), kGreen);
    EXPECT_EQ(t->getPixel(1, 1), kRed);
    std::vector<Pixel> block;
    ASSERT_TRUE(t->readBlock(0, 0, 2, 1, block));
    EXPECT_EQ(block, (std::vector<Pixel>{kGreen, kGreen}));
    EXPECT_EQ(t->getPixel(5, 0), kClear) << "outside";
}

TEST(TextureTest, WriteBlockThenApplyUploadsOnce) {
    auto t = Texture::blank(4, 4, true);
    const Pixel block[2] = {kRed, kGreen};
    // A 2 x 1 block at (1, 2) lands on (1, 2) and (2, 2). The pixel just below, (1, 1), has to
    // stay clear, which would fail if rows were counted from the top.
    ASSERT_TRUE(t->writeBlock(1, 2, 2, 1, block));
    EXPECT_EQ(t->getPixel(1, 2), kRed);
    EXPECT_EQ(t->getPixel(2, 2), kGreen);
    EXPECT_EQ(t->getPixel(1, 1), kClear);
    // Writing alone schedules nothing for the GPU. Callers may write many blocks and pay for one
    // upload when they call apply().
    EXPECT_FALSE(t->pendingUpload());
    t->apply();
    EXPECT_TRUE(t->pendingUpload());

    struct Bad {
        int x, y, w, h;
    };
    // A block that is not wholly inside the 4 x 4 picture is refused, not clipped: 3 + 2 passes
    // the right edge, -1 starts left of it, and 0 + 5 passes the top. The last would need five
    // pixels where the array has two, so the bounds must be checked before anything is read.
    for (Bad b : {Bad{3, 3, 2, 1}, Bad{-1, 0, 1, 1}, Bad{0, 0, 1, 5}}) {
        EXPECT_FALSE(t->writeBlock(b.x, b.y, b.w, b.h, block)) << b.x << "," << b.y;
    }
    // The coordinates are in range here, so only the readable flag can be the cause of the
    // refusal.
    auto locked = Texture::blank(2, 2, false);
    EXPECT_FALSE(locked->writeBlock(0, 0, 1, 1, block)) << "not readable";
    std::vector<Pixel> out;
    EXPECT_FALSE(locked->readBlock(0, 0, 1, 1, out));
}

TEST(TextureTest, CopyHasItsOwnPixels) {
    const Pixel rgba[1] = {kRed};
    auto a = Texture::fromPixels(1, 1, rgba, true);
    auto b = a->copy();
    // The write goes to the copy after it was made; if the two shared storage, the original would
    // turn green as well.
    b->setPixel(0, 0, kGreen);
    EXPECT_EQ(a->getPixel(0, 0), kRed);
    EXPECT_EQ(b->getPixel(0, 0), kGreen);
}

TEST(TextureTest, AnSvgIsMeasuredBeforeItIsRasterised) {
    testing::TempDir dir;
    struct Case {
        const char* what;
        const char* svg;
        // Decides what becomes of an oversized picture: one that is only drawn may be rasterised
        // smaller with a warning, while one whose pixels code will read fails to load.
        bool keepPixels;
        bool loads;
        const char* says;  // in the error or the warning
    };
    const Case cases[] = {
        {"20000 x 20000, drawn",
         R"(<svg xmlns="http://www.w3.org/2000/svg" width="20000" height="20000"><rect width="10" height="10"/></svg>)",
         false, true, "rasterised at 4096 x 4096 instead of 20000 x 20000"},
        {"20000 x 20000, read by code",
         R"(<svg xmlns="http://www.w3.org/2000/svg" width="20000" height="20000"/>)", true, false,
         "over 4096 pixels on a side"},
        // The rasteriser leaks what it parsed when it finds no size: never handed one.
        {"no size at all", R"(<svg xmlns="http://www.w3.org/2000/svg"></svg>)", false, false,
         "not an SVG with a width and a height"},
        {"not SVG", "plain text", false, false, "not an SVG with a width and a height"},
        {"a size only in a comment",
         R"(<!-- <svg width="5" height="5"> --><svg xmlns="http://www.w3.org/2000/svg"></svg>)",
         false, false, "not an SVG with a width and a height"},
        {"a size in inches",
         R"(<svg xmlns="http://www.w3.org/2000/svg" width="1in" height="0.5in"/>)", false, true,
         ""},
        {"a viewBox only", R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 30 20"/>)", true,
         true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto file = dir.write("pic.svg", c.svg);
        // A new capture for each case, so that a warning from an earlier picture cannot satisfy a
        // later check.
        LogCapture log;
        std::string error;
        auto t = Texture::load(file, c.keepPixels, 1.0f, error);
        EXPECT_EQ(t != nullptr, c.loads) << error;
        if (*c.says) {
            EXPECT_TRUE(error.find(c.says) != std::string::npos ||
                        log.contains(LogLevel::Warning, c.says))
                << error;
            EXPECT_TRUE(error.find(file.string()) != std::string::npos ||
                        log.contains(LogLevel::Warning, file.string()))
                << "names the file";
        }
    }
    std::string error;
    // These two loads index into the table, so a row inserted above them shifts the numbers. At 96
    // pixels to the inch, 1in x 0.5in comes to 96 x 48.
    auto inches = Texture::load(dir.write("in.svg", cases[5].svg), false, 1.0f, error);
    ASSERT_TRUE(inches);
    EXPECT_EQ(inches->width(), 96);
    EXPECT_EQ(inches->height(), 48);
    // With neither width nor height given, the size is taken from the viewBox: "0 0 30 20" is 30
    // wide.
    auto box = Texture::load(dir.write("box.svg", cases[6].svg), true, 1.0f, error);
    ASSERT_TRUE(box);
    EXPECT_EQ(box->width(), 30);
}

TEST_F(RenderTest, TexturesLoadFromPngAndSvgAndDecodeFromBytes) {
    auto png = Resources::load<Texture>("green_top");
    ASSERT_NE(png, nullptr);
    EXPECT_EQ(png->width(), 4);
    EXPECT_EQ(png->height(), 2);
    // The picture is two rows high, so y = 1 is its top row and y = 0 the transparent one beneath
    // it.
    EXPECT_EQ(png->getPixel(0, 1), kGreen);
    EXPECT_EQ(png->getPixel(0, 0), kClear);

    auto svg = Resources::load<Texture>("red_blue");
    ASSERT_NE(svg, nullptr);
    EXPECT_EQ(svg->width(), 100);
    EXPECT_EQ(svg->getPixel(10, 10), kRed);
    EXPECT_EQ(svg->getPixel(90, 10), (Pixel{0, 0, 255, 255}));
    EXPECT_EQ(Resources::load<Texture>("red_blue"), svg) << "cached";

    std::ifstream in(std::string(LW_TEST_DATA) + "/green_top.png", std::ios::binary);
    // The extra parentheses around the first iterator keep this from being parsed as the
    // declaration of a function.
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string err;
    auto decoded = Texture::decode(bytes.data(), bytes.size(), true, err);
    ASSERT_NE(decoded, nullptr) << err;
    EXPECT_EQ(decoded->getPixel(3, 1), kGreen);
    const char junk[] = "not a picture";
    EXPECT_EQ(Texture::decode(junk, sizeof junk, true, err), nullptr);
    EXPECT_FALSE(err.empty());
}

TEST_F(RenderTest, WrittenPixelsShowInTheNextFrame) {
    auto tex = Texture::blank(64, 64, true);
    tex->fill(kRed);
    tex->apply();
    GameObject* o = GameObject::create("canvas");
    // A sprite has 100 pixels to the unit, so a scale of 100 shows one picture pixel per screen
    // pixel: the 64 x 64 canvas covers x 480 to 544 and y 275 to 339. The rows sampled below, 290
    // and 320, lie in its upper and lower half.
    o->transform().setLocalScale({100, 100, 1});
    auto* r = o->addComponent<SpriteRenderer>();
    r->sprite = Sprite::fromTexture(tex);
    grab();
    EXPECT_THAT(at(512, 307), IsRgb(255, 0, 0));
    std::vector<Pixel> green(64 * 32, kGreen);
    ASSERT_TRUE(tex->writeBlock(0, 0, 64, 32, green.data()));  // the bottom half
    grab();
    EXPECT_THAT(at(512, 320), IsRgb(255, 0, 0)) << "not applied yet";
    // Taken after the frame above, so that only what the two apply() calls cause is counted. Both
    // fall before the same frame and must merge into one upload.
    int before = tex->uploads();
    tex->apply();
    tex->apply();
    grab();
    EXPECT_EQ(tex->uploads(), before + 1);
    EXPECT_THAT(at(512, 320), IsRgb(0, 255, 0));
    EXPECT_THAT(at(512, 290), IsRgb(255, 0, 0));
}

TEST_F(RenderTest, SvgSpritesAreRasterisedAtTheScreenDensity) {
    renderer().setHeadlessSize(2048, 1228);  // two pixels per design unit
    EXPECT_FLOAT_EQ(Renderer::assetDensity(), 2);
    SpriteRenderer* s = spriteAt("red_blue", {0, 0});
    EXPECT_EQ(s->sprite->size(), Vec2(1.0f, 0.5f)) << "the nominal size does not change";
    grab();
    // Read only after a frame has been drawn, since that is when the picture is rasterised for the
    // screen.
    EXPECT_FLOAT_EQ(s->sprite->texture()->gpuDensity(), 2);
    // 100 x 50 units = 200 x 100 pixels around the centre (1024, 614).
    EXPECT_THAT(at(930, 614), IsRgb(255, 0, 0));
    // The picture spans x 924 to 1124, so 1118 is 6 pixels inside its right edge and 1130 is 6
    // pixels beyond it.
    EXPECT_THAT(at(1118, 614), IsRgb(0, 0, 255));
    EXPECT_THAT(at(1130, 614), IsRgb(0, 0, 0));
}

TEST_F(RenderTest, OddSizedSvgIsRasterisedOnceAtAFractionalDensity) {
    renderer().setHeadlessSize(1280, 768);
    // The screen is 1.25 times the design width, yet the density reported is 1.5: it moves in
    // coarser steps than the exact ratio.
    EXPECT_FLOAT_EQ(Renderer::assetDensity(), 1.5f);
    SpriteRenderer* s = spriteAt("odd", {0, 0});
    ASSERT_NE(s->sprite, nullptr);
    // An odd size times 1.5 is not a whole number (33 would give 49.5), so a density worked back
    // from the rounded raster would not equal the one wanted. Comparing the two that way would
    // rasterise again on each frame; three frames must cost one upload.
    grab();
    grab();
    grab();
    EXPECT_EQ(s->sprite->texture()->uploads(), 1);
    renderer().setHeadlessSize(1024, 614);  // back at density 1: rasterised again, once
    grab();
    grab();
    EXPECT_EQ(s->sprite->texture()->uploads(), 2);
}

// A picture larger than the renderer's largest texture is drawn with fewer pixels rather than
// left blank, and says so once, naming its file.
TEST_F(RenderTest, APictureLargerThanTheLargestTextureIsDrawnSmallerWithOneWarning) {
    renderer().setHeadlessSize(2048, 1228);  // density 2: red_blue wants 200 x 100 pixels
    struct Case {
        const char* what;
        int limit;
        float x;         // world x of the picture's centre
        float halfWide;  // screen pixels from the centre to either edge
    } cases[] = {{"svg", 64, -300, 100}, {"raster", 2, 300, 160}};
    // Both rows are red, red, blue, blue, so the picture still has a red and a blue half when it
    // is shrunk to two pixels across.
    const Pixel rgba[8] = {{255, 0, 0, 255}, {255, 0, 0, 255}, {0, 0, 255, 255}, {0, 0, 255, 255},
                           {255, 0, 0, 255}, {255, 0, 0, 255}, {0, 0, 255, 255}, {0, 0, 255, 255}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        renderer().limitTextureSize(c.limit);
        // Counts the warnings of this round alone. The svg sprite is still in the scene during the
        // raster round, so the count there also requires it to stay quiet.
        LogCapture logs;
        SpriteRenderer* s = nullptr;
        if (std::string(c.what) == "svg") {
            s = spriteAt("red_blue", {c.x, 0}, 0, c.what);
        } else {
            GameObject* o = GameObject::create(c.what);
            o->transform().setLocalPosition({c.x, 0, 0});
            // Four pixels are 0.04 units; times 4000 that is 160 units, or 320 screen pixels at
            // density 2, which gives the halfWide of 160.
            o->transform().setLocalScale({4000, 4000, 1});
            s = o->addComponent<SpriteRenderer>();
            s->sprite = Sprite::fromTexture(Texture::fromPixels(4, 2, rgba, false));
        }
        grab();
        grab();
        EXPECT_EQ(logs.count(LogLevel::Warning), 1u) << "one warning, however often drawn";
        if (std::string(c.what) == "svg") {
            EXPECT_TRUE(logs.contains(LogLevel::Warning, "red_blue.svg"));
        }
        // Density times nominal width is the width really uploaded, and that must fit the limit.
        // The 0.01 only absorbs float rounding.
        EXPECT_LE(s->sprite->texture()->gpuDensity() * s->sprite->texture()->width(),
                  static_cast<float>(c.limit) + 0.01f);
        // It still shows both halves where they belong.
        const int centre = 1024 + static_cast<int>(c.x * 2);
        // Samples lie a fifth of the half width in from the outer edges (20 pixels for the svg, 32
        // for the raster), far from the middle, where the two colours of a shrunken picture may
        // run together.
        const int inset = static_cast<int>(c.halfWide / 5);
        EXPECT_THAT(at(centre - static_cast<int>(c.halfWide) + inset, 614), IsRgb(255, 0, 0));
        EXPECT_THAT(at(centre + static_cast<int>(c.halfWide) - inset, 614), IsRgb(0, 0, 255));
    }
    // Zero lifts the limit. The next frame must then bring the svg back to density 2, so a
    // shrunken raster is not kept for good.
    renderer().limitTextureSize(0);
    grab();
    EXPECT_FLOAT_EQ(Resources::load<Sprite>("red_blue")->texture()->gpuDensity(), 2)
        << "without the limit, full density";
}

TEST_F(RenderTest, AReadablePictureLargerThanTheLargestTextureIsNotDrawn) {
    renderer().limitTextureSize(2);
    LogCapture logs;
    GameObject* o = GameObject::create("readable");
    o->transform().setLocalScale({1000, 1000, 1});
    auto* r = o->addComponent<SpriteRenderer>();
    // Keeping the pixels for code is what rules out the shrinking seen in the test above, where
    // the raster picture was made with false.
    r->sprite = Sprite::fromTexture(Texture::blank(4, 4, true));
    r->sprite->texture()->fill({255, 0, 0, 255});
    grab();
    EXPECT_TRUE(logs.contains(LogLevel::Warning, "not drawn"));
    // Four pixels at scale 1000 are 40 units, enough to cover the centre, so black there means the
    // sprite was left out altogether.
    EXPECT_THAT(at(512, 307), IsRgb(0, 0, 0));
    renderer().limitTextureSize(0);
}

}  // namespace
}  // namespace lw::test

namespace lw::test {
namespace {

// A cached sprite outlives the engine (and renderer) that first drew it; the next renderer
// uploads it again from its file, and a run-time texture from its kept pixels.
TEST(TextureLifetime, PicturesDrawAgainUnderANewRenderer) {
    Resources::setRoot(LW_TEST_DATA);
    // Both sprites are made before any Engine exists, and both outlive the two engines created in
    // the loop.
    auto fromFile = Resources::load<Sprite>("red_blue");
    const Pixel green[1] = {{0, 255, 0, 255}};
    auto fromPixels = Sprite::fromTexture(Texture::fromPixels(1, 1, green, false));
    for (int round = 0; round < 2; ++round) {
        // Destroyed at the end of each round, so the second round draws the same sprites with a
        // renderer that has never uploaded them.
        Engine engine;
        GameObject* a = GameObject::create("a");
        a->transform().setLocalScale({100, 100, 1});
        a->addComponent<SpriteRenderer>()->sprite = fromFile;
        GameObject* b = GameObject::create("b");
        b->transform().setLocalPosition({0, 200, 0});
        b->transform().setLocalScale({1000, 1000, 1});  // 1 pixel -> 10 units
        b->addComponent<SpriteRenderer>()->sprite = fromPixels;
        std::vector<Pixel> px;
        int w = 0, h = 0;
        ASSERT_TRUE(Renderer::get().capture(px, w, h));
        // Captured rows run from the top, so a pixel is at row * w + column. Column 487 is 25 left
        // of the centre, in the red half; the green square stands 200 units up, at row 307 - 200 =
        // 107.
        EXPECT_THAT(px[307 * w + 487], IsRgb(255, 0, 0)) << "round " << round;
        EXPECT_THAT(px[107 * w + 512], IsRgb(0, 255, 0)) << "round " << round;
    }
    // The root is shared by everything that loads through Resources, so it must not stay on the
    // test data.
    Resources::setRoot("assets");
}

}  // namespace
}  // namespace lw::test
