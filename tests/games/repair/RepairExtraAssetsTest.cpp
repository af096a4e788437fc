// The repair workbench's pictures, skeletons and clips: everything its templates and steps load
// is there; the spray and dusty Pipsa draw their parts at their pictures' size, switch cleanly
// and loop closed; the voices come in both languages and the spanner's pictures in both
// language folders, the same.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "ArtChecks.h"

namespace lw {
namespace {

namespace fs = std::filesystem;
using testing::Asset;
using testing::Kind;

const testing::Folders kFolders{"Game/Repair/", "Game/Repair_En/"};
const std::string kHost = "Game/Repair/RepairExtra/";
const std::string kTire = "Game/Repair/Common/Tire/";
const std::string kSpray = "Game/Repair/Common/Spray/";
const std::vector<std::string> kWrenchPictures = {
    "Common/Wrench/dunmo_4_a_1", "Common/Wrench/dunmo_4_a_2", "Common/Wrench/dunmo_4_a_3"};

const std::vector<Asset>& extraAssets() {
    static const std::vector<Asset> table = [] {
        std::vector<Asset> t = {
            {Kind::Skeleton, kSpray + "Skeletons/spray", {"1"}},
            {Kind::Skeleton, kSpray + "Skeletons/pipsa_dusty", {"1"}},
            {Kind::Effect, "Sound/snd_click"},
        };
        for (const char* p : {"tire_old", "tire_new", "tire_ghost", "drag_bar", "drag_track",
                              "turn_arrow", "trolley"})
            t.push_back({Kind::Picture, kTire + "Sprites/" + p});
        for (const char* p : {"dust_1", "dust_2", "dust_3", "can", "mist"})
            t.push_back({Kind::Picture, kSpray + "Sprites/" + p});
        for (const char* p : {"card_0", "card_1", "card_2", "opening", "ending", "bg_tire",
                              "bg_wrench", "bg_spray"})
            t.push_back({Kind::Picture, kHost + "Sprites/" + p});
        for (const std::string& w : kWrenchPictures) {
            t.push_back({Kind::Picture, kFolders.korean + w});
            t.push_back({Kind::Picture, kFolders.english + w});
        }
        std::ifstream in(fs::path(LW_SOURCE_ASSETS) / ".." / "tools" / "audio" / "voices" /
                         "repair_extra.ko.txt");
        for (std::string line; std::getline(in, line);) {
            if (line.empty() || line[0] == '#') continue;
            t.push_back({Kind::Voice, line.substr(kFolders.korean.size(),
                                                  line.find(':') - kFolders.korean.size())});
        }
        for (const char* e : {"snd_tire1", "snd_tire2", "snd_tire3"})
            t.push_back({Kind::Effect, kTire + "Sound/" + e});
        t.push_back({Kind::Effect, kSpray + "Sound/snd_spray"});
        return t;
    }();
    return table;
}

class RepairExtraAssets : public testing::AssetTest {};

TEST_F(RepairExtraAssets, EveryPictureSkeletonAndClipLoadsAndVoicesComeInBothLanguages) {
    ASSERT_EQ(testing::ofKind(extraAssets(), Kind::Voice).size(), 10u);
    testing::expectAssetsLoad(extraAssets(), kFolders);
    testing::expectVoicesInBothLanguagesAndPicturesOnce(extraAssets(), kFolders, kWrenchPictures);
}

// Every voice, in both languages, stands out of the line's effects and of the music.
TEST_F(RepairExtraAssets, VoicesStandOutOfTheEffectsAndTheMusic) {
    testing::expectVoicesStandOut(extraAssets(), kFolders);
}

TEST_F(RepairExtraAssets, TheRigsDrawTheirPartsAtSizeSwitchCleanlyAndLoopClosed) {
    testing::expectRigPartsSized(extraAssets());
    testing::expectSwitchingLeavesNothingBehind(extraAssets());
    testing::expectLoopsClose(
        {{kSpray + "Skeletons/spray", "1"}, {kSpray + "Skeletons/pipsa_dusty", "1"}});
}

}  // namespace
}  // namespace lw
