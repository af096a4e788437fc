/*
 * Feeds PngDecoder and PngTexture real PNG bytes, altered ones and bytes of other kinds. The good
 * pictures are written by SDL2_image with a colour pattern computed from each pixel's position, so
 * a decoded pixel shows whether rows or channels were swapped. Bad input is made by changing bytes
 * at fixed offsets of a good file. For such input the tests expect an empty result and a warning
 * in the log, which they read through a LogCapture created just before the call.
 */
#include "engine/platform/PngDecoder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <SDL.h>
#include <SDL_image.h>

#include "engine/core/Log.h"
#include "engine/platform/PngTexture.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"

namespace lw {
namespace {

namespace fs = std::filesystem;

// A PNG of w × h whose pixel (x, y) is (x, y, x + y, 255 - x), written by SDL2_image.
std::vector<uint8_t> makePng(int w, int h) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    for (int y = 0; y < h; ++y) {
        // Rows are stepped by pitch, since SDL may pad a row beyond w * 4 bytes.
        auto* row = static_cast<uint8_t*>(s->pixels) + y * s->pitch;
        for (int x = 0; x < w; ++x) {
            uint8_t* p = row + x * 4;
            // The casts keep the low 8 bits, so the pattern wraps in large pictures: x = 300 gives
            // a red of 44.
            p[0] = static_cast<uint8_t>(x);
            p[1] = static_cast<uint8_t>(y);
            p[2] = static_cast<uint8_t>(x + y);
            p[3] = static_cast<uint8_t>(255 - x);
        }
    }
    // The size is part of the name, so pictures of different sizes do not overwrite each other in
    // the build directory.
    fs::path file = fs::path(LW_BINARY_DIR) /
                    ("png-test-" + std::to_string(w) + "x" + std::to_string(h) + ".png");
    // EXPECT is used because the ASSERT macros return without a value and cannot stand in a
    // function that returns one.
    EXPECT_EQ(IMG_SavePNG(s, file.c_str()), 0) << SDL_GetError();
    SDL_FreeSurface(s);
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Writes a big-endian 32-bit value at `at`.
void put32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
    // The highest byte goes first: 60000 is 0x0000EA60 and is stored as 00 00 EA 60. The caller
    // must leave at least four bytes from `at`.
    for (int i = 0; i < 4; ++i)
        b[at + i] = static_cast<uint8_t>(v >> (24 - 8 * i));
}

// Raises the echo level so that the warnings these tests provoke on purpose do not fill the
// output, and sets it to Debug again afterwards.
class PngDecoderTest : public ::testing::Test {
protected:
    void SetUp() override { Log::setEchoLevel(LogLevel::Error); }
    void TearDown() override { Log::setEchoLevel(LogLevel::Debug); }
};

TEST_F(PngDecoderTest, DecodesIntoRgbaRowsFromTheTop) {
    auto png = makePng(5, 3);
    ASSERT_EQ(PngDecoder::readSize(png)->width, 5);
    auto px = PngDecoder::decode(png, "test");
    ASSERT_TRUE(px.has_value());
    ASSERT_EQ(px->width, 5);
    ASSERT_EQ(px->height, 3);
    ASSERT_EQ(px->rgba.size(), 5u * 3u * 4u);
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 5; ++x) {
            // The rows are packed with no padding, so pixel (x, y) starts at (y * 5 + x) * 4; for
            // (4, 2) that is byte 56 of 60.
            const uint8_t* p = &px->rgba[(y * 5 + x) * 4];
            EXPECT_EQ(p[0], x);
            EXPECT_EQ(p[1], y);
            EXPECT_EQ(p[2], x + y);
            EXPECT_EQ(p[3], 255 - x);
        }
    }
}

TEST_F(PngDecoderTest, SidesUpToTheLimitDecodeAndLargerAreRefused) {
    struct Case {
        int w, h;
        bool decodes;
    };
    // Each side is tried alone at the limit and one past it, with the other side at 1. This keeps
    // the pictures small and shows that width and height are both checked.
    for (const Case& c :
         {Case{PngDecoder::kMaxSide, 1, true}, Case{1, PngDecoder::kMaxSide, true},
          Case{PngDecoder::kMaxSide + 1, 1, false}, Case{1, PngDecoder::kMaxSide + 1, false}}) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        LogCapture log;
        EXPECT_EQ(PngDecoder::decode(makePng(c.w, c.h), "test").has_value(), c.decodes);
        // The warning has to appear exactly when the picture is refused, so a needless warning on
        // an accepted size fails as well.
        EXPECT_EQ(log.contains(LogLevel::Warning, "over " + std::to_string(PngDecoder::kMaxSide)),
                  !c.decodes);
    }
}

TEST_F(PngDecoderTest, HugeHeaderIsRefusedBeforeDecoding) {
    // A header claiming 60000 × 60000 pixels over a body of a 1 × 1 picture: a decoder that
    // trusted it would try to allocate 14 GB.
    auto png = makePng(1, 1);
    // In a PNG the width is at byte 16 and the height at byte 20, after the 8-byte signature and
    // the length and type of the first chunk. The checksum is left as it was, so the test looks
    // for the claimed size in the warning to show that the size was the reason.
    put32(png, 16, 60000);
    put32(png, 20, 60000);
    LogCapture log;
    EXPECT_FALSE(PngDecoder::decode(png, "huge.png").has_value());
    EXPECT_TRUE(log.contains(LogLevel::Warning, "huge.png"));
    EXPECT_TRUE(log.contains(LogLevel::Warning, "60000 x 60000"));
}

TEST_F(PngDecoderTest, HostileBytesAreRefusedWithAWarning) {
    const auto good = makePng(8, 8);
    std::vector<std::pair<std::string, std::vector<uint8_t>>> cases;
    cases.push_back({"empty", {}});
    cases.push_back({"text", {'h', 'e', 'l', 'l', 'o'}});
    cases.push_back({"signature only", {good.begin(), good.begin() + 8}});
    // 33 bytes are the signature (8) and the whole IHDR chunk: length 4, type 4, data 13 and
    // checksum 4. The header is intact but no picture data follows.
    cases.push_back({"header only", {good.begin(), good.begin() + 33}});
    cases.push_back({"truncated", {good.begin(), good.begin() + good.size() / 2}});
    auto zeroWidth = good;
    put32(zeroWidth, 16, 0);
    cases.push_back({"zero width", zeroWidth});
    auto wrongSize = good;
    put32(wrongSize, 16, 4);  // the header's CRC no longer matches
    cases.push_back({"size changed", wrongSize});
    auto garbledData = good;
    // Starts beyond the 33 bytes of signature and header and stops before the last 12, the size of
    // the empty IEND chunk. The file still begins and ends like a PNG, and the damage lies
    // between.
    for (size_t i = 40; i < garbledData.size() - 12; ++i)
        garbledData[i] ^= 0x5a;
    cases.push_back({"garbled data", garbledData});
    auto notIhdr = good;
    // Byte 12 is the first letter of the first chunk's type, which must be IHDR.
    notIhdr[12] = 'X';
    cases.push_back({"first chunk not IHDR", notIhdr});
    std::vector<uint8_t> jpegish = {0xff, 0xd8, 0xff, 0xe0, 0, 0x10, 'J', 'F', 'I', 'F'};
    cases.push_back({"another format", jpegish});

    for (const auto& [name, bytes] : cases) {
        SCOPED_TRACE(name);
        LogCapture log;
        EXPECT_FALSE(PngDecoder::decode(bytes, name).has_value());
        // The name given to decode() must be in the warning, so that a log reader can tell which
        // picture was refused.
        EXPECT_TRUE(log.contains(LogLevel::Warning, name));
    }
}

TEST_F(PngDecoderTest, TextureAndSpriteCoverTheWholePicture) {
    auto png = makePng(5, 3);
    auto texture = PngTexture::decode(png, "test", /*keepCpuPixels=*/true);
    ASSERT_TRUE(texture);
    EXPECT_EQ(texture->width(), 5);
    EXPECT_EQ(texture->height(), 3);
    // Textures count rows from the bottom: (4, 0) is the picture's bottom row, y = 2 from the top.
    EXPECT_EQ(texture->getPixel(4, 0), (Pixel{4, 2, 6, 251}));
    // (0, 2) is the top left corner, the source pixel (0, 0). The one before is source pixel (4,
    // 2): 4, 2, 4 + 2 = 6 and 255 - 4 = 251.
    EXPECT_EQ(texture->getPixel(0, 2), (Pixel{0, 0, 0, 255}));

    auto sprite = PngTexture::decodeSprite(png, "test");
    ASSERT_TRUE(sprite);
    EXPECT_EQ(sprite->rect().w, 5.f);
    EXPECT_EQ(sprite->rect().h, 3.f);
    // The pivot is a fraction of the sprite's size, so 0.5 on both axes is the centre.
    EXPECT_EQ(sprite->normalizedPivot().x, 0.5f);
    EXPECT_EQ(sprite->normalizedPivot().y, 0.5f);
}

TEST_F(PngDecoderTest, RefusedPicturesGiveNoTextureOrSprite) {
    auto oversized = makePng(PngDecoder::kMaxSide + 1, 1);
    std::vector<uint8_t> garbage = {0x89, 'P', 'N', 'G', 1, 2, 3};
    for (const auto& bytes : {oversized, garbage}) {
        LogCapture log;
        EXPECT_FALSE(PngTexture::decode(bytes, "bad"));
        EXPECT_FALSE(PngTexture::decodeSprite(bytes, "bad"));
        // Two calls give two warnings, one each. A refusal logged again by an outer layer would
        // raise the count.
        EXPECT_EQ(log.count(LogLevel::Warning), 2u);
    }
}

}  // namespace
}  // namespace lw
