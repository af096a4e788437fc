// The colour line's pictures, skeletons, templates and clips: every template of both languages
// is there (each one's binding is checked with every category's); the rigs have what the steps
// play and read, their parts are pictures of their drawn size, switching animations leaves
// nothing behind and loops close; voices exist in both languages and the steps' effects under
// both step folders; pictures live once, in the Korean folder; the tracing layers are readable
// pictures the size of their colour pictures.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "ArtChecks.h"
#include "TemplateFiles.h"
#include "engine/core/Log.h"
#include "engine/render/Texture.h"

namespace lw {
namespace {

namespace fs = std::filesystem;
using testing::Asset;
using testing::Kind;

const testing::Folders kFolders{"Game/Color/", "Game/Color_En/"};
const std::string kHost = "Game/Color/ColorRed/";
const std::string kCommon = "Game/Color/Common/";

const std::vector<Asset>& colourAssets() {
    static const std::vector<Asset> table = [] {
        const std::string skel = kHost + "Skeletons/", spr = kHost + "Sprites/";
        std::vector<Asset> t = {
            {Kind::Skeleton, skel + "car_1", {"1", "2", "bone:shadow"}},
            {Kind::Skeleton, skel + "car_2", {"1", "2", "bone:shadow"}},
            {Kind::Skeleton, skel + "pipsa", {"1", "2", "3"}},
            {Kind::Skeleton, "Characters/Fira/Fira", {"1", "2", "3"}},
            {Kind::Skeleton, "Characters/Tarvo/Tarvo", {"1", "2", "3"}},
            {Kind::Skeleton, "Characters/Skeen/Skeen", {"1", "2", "3"}},
            {Kind::Skeleton, "Characters/Corra/Corra", {"1", "2", "3"}},
            {Kind::Skeleton, kCommon + "Bubble/Skeletons/curtain", {"1"}},
            {Kind::Skeleton, kCommon + "Bubble/Skeletons/flower", {"2"}},
            {Kind::Picture, spr + "opening"},
            {Kind::Picture, spr + "ending"},
            {Kind::Picture, spr + "bg_pick"},
            {Kind::Picture, spr + "bg_sticker"},
            {Kind::Picture, spr + "cart_back"},
            {Kind::Picture, spr + "cart_front"},
            {Kind::Picture, spr + "x"},
            {Kind::Picture, spr + "arrow"},
            {Kind::Picture, spr + "big_car"},
            {Kind::Picture, kCommon + "Sketch/Sprites/bg_room"},
            {Kind::Picture, kCommon + "Sketch/Sprites/road"},
            {Kind::Picture, kCommon + "Sketch/Sprites/road_sky"},
            {Kind::Picture, kCommon + "Sketch/Sprites/brush"},
            {Kind::Picture, kCommon + "Bubble/Sprites/bg_stage"},
            {Kind::Effect, "Sound/Bgm/bgm_school"},
            {Kind::Effect, "Sound/Bgm/bgm_imp"},
        };
        for (const char* s : {"star", "heart", "bolt", "drop"})
            t.push_back({Kind::Skeleton, skel + "sticker_" + s, {"1"}});
        for (int i = 0; i < 4; ++i)
            t.push_back({Kind::Picture, spr + "card_" + std::to_string(i)});
        for (int k = 1; k <= 2; ++k) {
            t.push_back({Kind::Picture, spr + "sketch_" + std::to_string(k) + "_color"});
            t.push_back({Kind::Picture, spr + "sketch_" + std::to_string(k) + "_dark"});
            t.push_back({Kind::Picture, spr + "sticker_" + std::to_string(k) + "_car"});
        }
        for (int i = 1; i <= 3; ++i)
            t.push_back({Kind::Picture, kCommon + "Bubble/Sprites/bubble_" + std::to_string(i)});
        for (int n = 1; n <= 10; ++n)
            t.push_back({Kind::Picture, kCommon + "Bubble/Sprites/number_" + std::to_string(n)});
        for (const char* i : {"apple", "strawberry", "cherry", "tomato", "ladybug", "heart",
                              "balloon", "tulip", "pepper", "banana", "pear", "ball", "grapes"})
            t.push_back({Kind::Picture, spr + "items/" + i});
        for (const std::string& v : testing::clipNames("voices/colour.ko.txt"))
            t.push_back({Kind::Voice, v.substr(kFolders.korean.size())});
        return t;
    }();
    return table;
}

class ColourAssets : public testing::AssetTest {};

TEST_F(ColourAssets, EveryPictureSkeletonAndClipLoadsAndVoicesComeInBothLanguages) {
    ASSERT_GE(testing::ofKind(colourAssets(), Kind::Voice).size(), 20u);
    testing::expectAssetsLoad(colourAssets(), kFolders);
    testing::expectVoicesInBothLanguagesAndPicturesOnce(colourAssets(), kFolders);
}

// Every voice, in both languages, stands out of the line's effects and of the music.
TEST_F(ColourAssets, VoicesStandOutOfTheEffectsAndTheMusic) {
    testing::expectVoicesStandOut(colourAssets(), kFolders);
}

TEST_F(ColourAssets, EveryRigPartIsAPictureOfItsDrawnSizeAndSwitchingLeavesNothing) {
    testing::expectRigPartsSized(colourAssets());
    testing::expectSwitchingLeavesNothingBehind(colourAssets());
}

TEST_F(ColourAssets, LoopsCloseOnThemselves) {
    const std::string skel = kHost + "Skeletons/";
    testing::expectLoopsClose({{skel + "car_1", "2"},
                               {skel + "car_2", "2"},
                               {skel + "car_1", "1"},
                               {skel + "pipsa", "1"},
                               {skel + "sticker_star", "1"},
                               {kCommon + "Bubble/Skeletons/flower", "2"}});
}

// The tracing game stamps into a copy of the dark layer over the colour picture: it must be
// readable and cover the colour picture exactly.
TEST_F(ColourAssets, TheDarkLayersAreReadableAndCoverTheirColourPictures) {
    HeadlessRunner run;
    for (int k = 1; k <= 2; ++k) {
        SCOPED_TRACE(k);
        auto dark =
            Resources::load<Texture>(kHost + "Sprites/sketch_" + std::to_string(k) + "_dark");
        auto colour =
            Resources::load<Sprite>(kHost + "Sprites/sketch_" + std::to_string(k) + "_color");
        ASSERT_TRUE(dark && colour);
        EXPECT_TRUE(dark->readable());
        EXPECT_EQ(static_cast<float>(dark->width()), colour->rect().w);
        EXPECT_EQ(static_cast<float>(dark->height()), colour->rect().h);
    }
}

// Each template's loading and binding is checked with every category's (EveryAssetTest).
TEST_F(ColourAssets, EveryTemplateOfBothLanguagesIsThere) {
    size_t n = 0;
    for (const char* folder : {"Game/Color", "Game/Color_En"})
        n += testing::templatesUnder(folder).size();
    EXPECT_EQ(n, 2u * 8u) << "the host, the game, four steps and the two shared parts";
}

// The steps load their effects from their language's folder: one clip at both paths.
TEST_F(ColourAssets, TheStepsEffectsExistUnderBothStepFolders) {
    HeadlessRunner run;
    EXPECT_EQ(testing::expectStepEffectsUnderBothFolders(kFolders, kCommon), 4u);
}

}  // namespace
}  // namespace lw
