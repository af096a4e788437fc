// The raster cache: a second load gets the same pixels from disk, and whatever is wrong with an
// entry on disk (short, garbage, another picture's, another density's) only makes it a miss
// that is written anew.
#include <gtest/gtest.h>

#include <SDL.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "TempAssets.h"
#include "engine/render/RasterCache.h"
#include "engine/render/Texture.h"

namespace lw {
namespace {

namespace fs = std::filesystem;

// Binary mode keeps the bytes exact for comparing entries. A file that is empty or cannot be
// opened gives an empty string.
std::string readAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Replaces the whole file. The temporary stream closes at the end of the statement, so the bytes
// are written out before the caller reads the entry again.
void writeAll(const fs::path& p, const std::string& bytes) {
    std::ofstream(p, std::ios::binary | std::ios::trunc) << bytes;
}

std::vector<Pixel> pixelsOf(const std::shared_ptr<Texture>& t) {
    std::vector<Pixel> out;
    EXPECT_TRUE(t->readBlock(0, 0, t->width(), t->height(), out));
    return out;
}

// The cache folder is static state shared by the whole process, so each test points it into its
// own temporary directory and puts the default back afterwards.
class RasterCacheTest : public ::testing::Test {
protected:
    void SetUp() override { RasterCache::setFolder(dir.path() / "cache"); }
    void TearDown() override { RasterCache::setFolder(RasterCache::defaultFolder()); }

    testing::TempDir dir;
    const fs::path svgFile = fs::path(LW_TEST_DATA) / "red_blue.svg";
    // Entries are looked up by the picture's content and density, not by its path, so the tests
    // need the text itself. It is read through svgFile and must stay declared after it, since
    // members are initialised in declaration order.
    const std::string svg = readAll(svgFile);
};

TEST_F(RasterCacheTest, ASecondLoadReadsTheSamePixelsFromTheEntry) {
    std::string error;
    auto fresh = Texture::load(svgFile, true, 1, error);
    ASSERT_NE(fresh, nullptr) << error;
    const fs::path entry = RasterCache::entryFile(svg, 1);
    ASSERT_TRUE(fs::exists(entry)) << "the first load writes its raster";
    SDL_Surface* cached = RasterCache::read(svg, 1);
    ASSERT_NE(cached, nullptr);
    EXPECT_EQ(cached->w, 100);
    EXPECT_EQ(cached->h, 50);
    // The surface returned by a hit belongs to the caller.
    SDL_FreeSurface(cached);
    auto again = Texture::load(svgFile, true, 1, error);
    ASSERT_NE(again, nullptr) << error;
    EXPECT_EQ(pixelsOf(again), pixelsOf(fresh));
    EXPECT_EQ(again->getPixel(10, 10), (Pixel{255, 0, 0, 255}));

    // Another density or another content is another entry.
    EXPECT_EQ(RasterCache::read(svg, 2), nullptr);
    // One added space leaves the drawing the same but changes the content, and that is enough for
    // a miss.
    EXPECT_EQ(RasterCache::read(svg + " ", 1), nullptr);
    EXPECT_NE(RasterCache::entryFile(svg, 2), entry);
}

TEST_F(RasterCacheTest, ADamagedOrForeignEntryIsIgnoredAndWrittenAnew) {
    std::string error;
    auto fresh = Texture::load(svgFile, true, 1, error);
    ASSERT_NE(fresh, nullptr) << error;
    const fs::path entry = RasterCache::entryFile(svg, 1);
    const std::string good = readAll(entry);
    // The cases below cut at byte 30 and change byte 40, so the entry has to be longer than that.
    ASSERT_GT(good.size(), 60u);
    // An entry of another picture, renamed to this one's name.
    const std::string otherSvg =
        R"(<svg xmlns="http://www.w3.org/2000/svg" width="100" height="50"></svg>)";
    // Same 100 x 50 size and same density as the real picture, so neither can give the foreign
    // entry away.
    SDL_Surface* blank = SDL_CreateRGBSurfaceWithFormat(0, 100, 50, 32, SDL_PIXELFORMAT_RGBA32);
    ASSERT_TRUE(RasterCache::write(otherSvg, 1, *blank));
    SDL_FreeSurface(blank);
    const std::string foreign = readAll(RasterCache::entryFile(otherSvg, 1));

    struct Case {
        const char* what;
        // Called when its case runs; the lambdas refer to `good` and `foreign`, which outlive the
        // table.
        std::function<std::string()> bytes;
    };
    const Case cases[] = {
        {"empty", [] { return std::string(); }},
        {"cut inside the header", [&] { return good.substr(0, 30); }},
        {"cut inside the pixels", [&] { return good.substr(0, good.size() / 2); }},
        {"garbage of the same length", [&] { return std::string(good.size(), '\x5a'); }},
        {"a flipped pixel byte",
         [&] {
             std::string b = good;
             // Flips a single bit and keeps the length, so comparing sizes would not notice it.
             b[b.size() - 3] = static_cast<char>(b[b.size() - 3] ^ 0x40);
             return b;
         }},
        {"a flipped size byte",
         [&] {
             std::string b = good;
             b[40] = static_cast<char>(b[40] ^ 0x01);
             return b;
         }},
        {"another picture's entry", [&] { return foreign; }},
        {"bytes past the end", [&] { return good + "extra"; }},
    };
    // The order inside the loop matters: read has to see the damage before load, because load
    // repairs the entry. That repair also gives the next case a good file to start from.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        writeAll(entry, c.bytes());
        EXPECT_EQ(RasterCache::read(svg, 1), nullptr);
        auto t = Texture::load(svgFile, true, 1, error);
        ASSERT_NE(t, nullptr) << error;
        EXPECT_EQ(pixelsOf(t), pixelsOf(fresh));
        // Compared byte for byte, so writing the same raster twice must give identical files; a
        // time stamp inside the entry would break this.
        EXPECT_EQ(readAll(entry), good) << "rewritten";
    }
    // A folder where the entry should be: a miss, and the picture still loads.
    fs::remove(entry);
    // The last case left a good file here, which has to go before a directory can take its name.
    fs::create_directory(entry);
    EXPECT_EQ(RasterCache::read(svg, 1), nullptr);
    auto t = Texture::load(svgFile, true, 1, error);
    ASSERT_NE(t, nullptr) << error;
    EXPECT_EQ(pixelsOf(t), pixelsOf(fresh));
}

TEST_F(RasterCacheTest, AnEmptyFolderTurnsItOff) {
    RasterCache::setFolder({});
    std::string error;
    auto t = Texture::load(svgFile, true, 1, error);
    ASSERT_NE(t, nullptr) << error;
    EXPECT_TRUE(RasterCache::entryFile(svg, 1).empty());
    EXPECT_EQ(RasterCache::read(svg, 1), nullptr);
    // The fixture had already chosen this folder, so its absence also shows that setting a folder
    // does not create it.
    EXPECT_FALSE(fs::exists(dir.path() / "cache"));
}

TEST(RasterCacheFolder, FollowsXdgCacheHomeThenHome) {
    const char* xdg = std::getenv("XDG_CACHE_HOME");
    // Copied, because the pointer from getenv may no longer be valid once setenv changes the
    // variable.
    const std::string savedXdg = xdg ? xdg : "";
    setenv("XDG_CACHE_HOME", "/tmp/xdg-here", 1);
    EXPECT_EQ(RasterCache::defaultFolder(), fs::path("/tmp/xdg-here/littlewheels/raster"));
    // A relative path is passed over in favour of .cache under HOME. Without a HOME there is
    // nothing to compare with, so that check is left out.
    setenv("XDG_CACHE_HOME", "relative/not/used", 1);
    const char* home = std::getenv("HOME");
    if (home && *home) {
        EXPECT_EQ(RasterCache::defaultFolder(), fs::path(home) / ".cache/littlewheels/raster");
    }
    if (xdg) {
        setenv("XDG_CACHE_HOME", savedXdg.c_str(), 1);
    } else {
        // A variable that was unset is removed again rather than left as an empty string, so later
        // tests see the environment as it was.
        unsetenv("XDG_CACHE_HOME");
    }
}

}  // namespace
}  // namespace lw
