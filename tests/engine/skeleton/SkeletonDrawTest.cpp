/*
 * Draws skeletons with the renderer in a headless run and checks the captured pixels by colour.
 * The SkeletonDraw fixture writes a small rig and plain squares as temporary assets, loads the rig
 * into a SkeletonAnimation and poses it; a test then changes the skeleton, calls grab() and reads
 * single pixels with at(). A capture is a snapshot, so a change shows in at() after the next
 * grab(). The TarvoDraw test builds its own scene from the project's character files, saves it as
 * a picture and also counts the pixels of one colour.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/resources/Resources.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/testing/HeadlessRunner.h"
#include "support/TempAssets.h"

namespace lw {
namespace {

// Compares red, green and blue separately, so for a wanted 64 the values 56 to 72 pass and 55 does
// not. Alpha is not looked at.
MATCHER_P3(IsRgb, r, g, b, "") {
    constexpr int kTolerance = 8;
    return std::abs(arg.r - r) <= kTolerance && std::abs(arg.g - g) <= kTolerance &&
           std::abs(arg.b - b) <= kTolerance;
}

std::string square(const char* fill) {
    return std::string(R"(<svg xmlns="http://www.w3.org/2000/svg" width="20" height="20">)") +
           R"(<rect width="20" height="20" fill=")" + fill + R"("/></svg>)";
}

// Bone "arm" 100 pixels right of the origin; slot "back" (red) under slot "front" (green),
// the green one 10 pixels higher, so their overlap is the lower half of the red square.
const char* kRig = R"({
  "bones": [{"name": "root"}, {"name": "arm", "parent": "root", "x": 100}],
  "slots": [{"name": "back", "bone": "arm", "attachment": "red"},
            {"name": "front", "bone": "arm", "attachment": "green"}],
  "attachments": {"back": {"red": {"image": "Pics/red", "width": 20, "height": 20}},
                  "front": {"green": {"image": "Pics/green", "y": 10, "width": 20, "height": 20}}}})";

class SkeletonDraw : public ::testing::Test {
protected:
    // The files must be in place before Resources::load() asks for them, by path without the
    // extension. The scale of 100 puts the arm 100 world units from the origin, which is 100
    // screen pixels here.
    void SetUp() override {
        assets.add("Pics/red.svg", square("#ff0000"));
        assets.add("Pics/green.svg", square("#00ff00"));
        assets.add("Pics/white.svg", square("#ffffff"));
        assets.add("Rigs/Pair.json", kRig);
        GameObject* o = GameObject::create("pair");
        o->transform().setLocalScale({100, 100, 1});
        skel = o->addComponent<SkeletonAnimation>();
        skel->setSkeletonData(Resources::load<SkeletonData>("Rigs/Pair"));
        skel->pose();
    }
    // ASSERT_TRUE compiles only in a function returning void, so the picture goes into members and
    // not into a return value.
    void grab() { ASSERT_TRUE(Renderer::get().capture(pixels, w, h)); }
    // Rows lie one after another from the top, so in a picture 1024 wide (612, 314) is element 314
    // * 1024 + 612. x and y must lie inside the last capture.
    Pixel at(int x, int y) const { return pixels[static_cast<size_t>(y) * w + x]; }

    // Members are built in this order and destroyed in reverse, so the asset files outlast the run
    // that loads from them.
    testing::TempAssets assets;
    HeadlessRunner run;
    SkeletonAnimation* skel = nullptr;
    std::vector<Pixel> pixels;
    int w = 0, h = 0;
};

// The screen is 1024 x 614 with world (0, 0) at its centre (512, 307); y grows downwards.
constexpr int kArmX = 612, kRedOnlyY = 314, kOverlapY = 302, kGreenOnlyY = 292;

// The red square covers rows 297 to 317 and the green one rows 287 to 307, so row 314 is red
// alone, 302 is shared and 292 is green alone. Green in the shared row shows that the later slot
// is drawn on top.
TEST_F(SkeletonDraw, AttachmentsFollowTheirBonesInSlotOrder) {
    grab();
    EXPECT_THAT(at(kArmX, kRedOnlyY), IsRgb(255, 0, 0));
    EXPECT_THAT(at(kArmX, kOverlapY), IsRgb(0, 255, 0));
    EXPECT_THAT(at(kArmX, kGreenOnlyY), IsRgb(0, 255, 0));
    EXPECT_THAT(at(512, 307), IsRgb(0, 0, 0));

    // A quarter turn of the root swings the arm up to (512, 207).
    skel->skeleton().findBone("root")->rotation = 90;
    // Writing rotation changes the root's local value; this call carries it down to the arm, which
    // moves from world (100, 0) to (0, 100).
    skel->skeleton().updateWorldTransform();
    grab();
    EXPECT_THAT(at(kArmX, kRedOnlyY), IsRgb(0, 0, 0));
    // The rig's own up now points left on the screen: red spans columns 502 to 522 and green 492
    // to 512, so column 519 is red alone.
    EXPECT_THAT(at(519, 207), IsRgb(255, 0, 0));
}

TEST_F(SkeletonDraw, AlphaIsSkeletonAlphaTimesSlotAlpha) {
    skel->setAlpha(0.5f);
    skel->setSlotAlpha("back", 0.5f);
    skel->setSlotAlpha("front", 0);
    grab();
    // 0.5 * 0.5 * 255 is 63.75, so red over the black background comes out near 64.
    EXPECT_THAT(at(kArmX, kRedOnlyY), IsRgb(64, 0, 0));
    EXPECT_THAT(at(kArmX, kGreenOnlyY), IsRgb(0, 0, 0));
}

TEST_F(SkeletonDraw, SortingOrderPlacesItAmongSpritesAndDisablingHidesIt) {
    GameObject* o = GameObject::create("cover");
    o->transform().setLocalPosition({100, 0, 0});
    o->transform().setLocalScale({100, 100, 1});
    auto* cover = o->addComponent<SpriteRenderer>();
    cover->sprite = Resources::load<Sprite>("Pics/white");
    // The tint multiplies the white picture, which makes the cover blue. It lies exactly over the
    // red square, so the sorting order decides which one the shared row shows.
    cover->color = {0, 0, 1, 1};
    cover->sortingOrder = 1;
    grab();
    EXPECT_THAT(at(kArmX, kOverlapY), IsRgb(0, 0, 255));
    skel->sortingOrder = 2;
    grab();
    EXPECT_THAT(at(kArmX, kOverlapY), IsRgb(0, 255, 0));
    skel->setEnabled(false);
    cover->setEnabled(false);
    grab();
    EXPECT_THAT(at(kArmX, kOverlapY), IsRgb(0, 0, 0));
}

}  // namespace
}  // namespace lw

namespace lw {
namespace {

// Tarvo idle, cheering and surprised, drawn by the renderer; the picture is kept for people
// to look at (build/<preset>/screenshots/tarvo.png).
TEST(TarvoDraw, ThreePosesOnTheSky) {
    testing::TempAssets assets;
    std::filesystem::copy(std::filesystem::path(LW_SOURCE_ASSETS) / "Characters",
                          assets.path() / "Characters", std::filesystem::copy_options::recursive);
    assets.add("Pics/white.svg", square("#ffffff"));
    HeadlessRunner run;

    GameObject* sky = GameObject::create("sky");
    // The picture is 20 pixels wide, so 1024 / 20 stretches it to the screen's width and 614 / 20
    // to its height; the 100 is the same scale the skeletons get.
    sky->transform().setLocalScale({100 * 1024 / 20.0f, 100 * 614 / 20.0f, 1});
    auto* skyPic = sky->addComponent<SpriteRenderer>();
    skyPic->sprite = Resources::load<Sprite>("Pics/white");
    skyPic->color = {0x8f / 255.0f, 0xd3 / 255.0f, 0xff / 255.0f, 1};
    skyPic->sortingOrder = -1;

    struct Pose {
        const char* animation;
        float time;
        float x;
    };
    const Pose poses[] = {{"1", 0.3f, -340}, {"2", 0.45f, 0}, {"3", 0.5f, 340}};
    for (const Pose& p : poses) {
        GameObject* o = GameObject::create(std::string("tarvo") + p.animation);
        o->transform().setLocalPosition({p.x, -150, 0});
        o->transform().setLocalScale({100, 100, 1});
        auto* s = o->addComponent<SkeletonAnimation>();
        s->setSkeletonData(Resources::load<SkeletonData>("Characters/Tarvo/Tarvo"));
        // The last argument starts the animation at the given time, so pose() shows that moment
        // without any frames being stepped.
        ASSERT_TRUE(s->setAnimation(0, p.animation, false, p.time));
        s->pose();
    }
    const std::string file = std::string(LW_BINARY_DIR) + "/screenshots/tarvo.png";
    ASSERT_TRUE(Renderer::get().screenshot(file));

    std::vector<Pixel> pixels;
    int w = 0, h = 0;
    ASSERT_TRUE(Renderer::get().capture(pixels, w, h));
    // The idle Tarvo's cab side, left of its mouth: skeleton (35, 98) at world (-305, -52).
    const Pixel cab = pixels[static_cast<size_t>(307 + 52) * w + (512 - 305)];
    EXPECT_THAT(cab, IsRgb(0xff, 0xc5, 0x31));
    // Counting over the whole picture does not depend on where a pose puts the truck's parts.
    size_t yellow = 0;
    for (const Pixel& p : pixels)
        yellow += ::testing::Matches(IsRgb(0xff, 0xc5, 0x31))(p) ? 1 : 0;
    EXPECT_GT(yellow, 3u * 6000u);  // three trucks' worth of body and cab
}

}  // namespace
}  // namespace lw
