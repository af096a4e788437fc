// The repair line's pictures, skeletons, templates and clips: every template of both languages
// is there (each one's binding is checked with every category's); the rigs have what the steps
// play and read, their parts are pictures of their drawn size, switching animations leaves
// nothing behind and loops close; the scan's rewind mirrors the scan; voices exist in both
// languages and the steps' effects under both step folders; pictures live once, in the Korean
// folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "ArtChecks.h"
#include "TemplateFiles.h"
#include "engine/core/Log.h"

namespace lw {
namespace {

namespace fs = std::filesystem;
using testing::Asset;
using testing::Kind;

const testing::Folders kFolders{"Game/Repair/", "Game/Repair_En/"};
const std::string kHost = "Game/Repair/RepairTarvo/";
const std::string kCommon = "Game/Repair/Common/";

const std::vector<Asset>& repairAssets() {
    static const std::vector<Asset> table = [] {
        const std::string skel = kHost + "Skeletons/", run = kCommon + "Run/Skeletons/";
        std::vector<Asset> t = {
            {Kind::Skeleton, kCommon + "Scan_1/Skeletons/scanner", {"1", "2", "2-2", "3", "4"}},
            {Kind::Skeleton, kCommon + "Scan_1/Skeletons/rello", {"1", "2", "3"}},
            {Kind::Skeleton, skel + "tarvo_sick", {"1"}},
            {Kind::Skeleton,
             skel + "tarvo_drill",
             {"1", "2", "bone:hole1", "bone:hole2", "bone:hole3", "slot:img1", "slot:img3"}},
            {Kind::Skeleton, kCommon + "Drill/Skeletons/drill_bolt", {"animation"}},
            {Kind::Skeleton, skel + "tarvo_face", {"1", "2"}},
            {Kind::Skeleton, skel + "sticker_done", {"animation"}},
            {Kind::Skeleton, skel + "tarvo_still", {"1", "2"}},
            {Kind::Skeleton, kCommon + "Scan_2/Skeletons/result", {"1", "2"}},
            {Kind::Skeleton, run + "car_1", {"1", "2", "3"}},
            {Kind::Skeleton, run + "car_2", {"1", "2", "3"}},
            {Kind::Skeleton, run + "car_2_blink", {"1", "2", "3"}},
            {Kind::Skeleton, run + "car_3", {"1"}},
            {Kind::Skeleton, run + "bomb", {"1", "2"}},
            {Kind::Skeleton, run + "jump", {"1", "2"}},
            {Kind::Picture, kCommon + "Scan_1/scan_arrow"},
            {Kind::Picture, kCommon + "Shower/water"},
            {Kind::Picture, kCommon + "Sketch/sketch_bg"},
            {Kind::Effect, "Sound/Bgm/bgm_vivid"},
            {Kind::Effect, "Sound/snd_water"},
            {Kind::Effect, "Sound/snd_paint"},
        };
        for (int i = 1; i <= 3; ++i)
            t.push_back({Kind::Picture, kCommon + "Shower/tarvo_3_c_" + std::to_string(i)});
        for (int i = 0; i < 6; ++i)
            t.push_back({Kind::Picture, kHost + "Sprites/card_" + std::to_string(i)});
        for (const std::string& v : testing::clipNames("voices/repair.ko.txt"))
            t.push_back({Kind::Voice, v.substr(kFolders.korean.size())});
        for (const char* e : {"snd_hammer", "snd_appear", "snd_success_4"})
            t.push_back({Kind::Effect, kHost + "Sound/" + e});
        for (const char* m : {"Sound/Bgm/bgm_imp", "Sound/Bgm/bgm_finish", "Sound/Bgm/bgm_cute"})
            t.push_back({Kind::Effect, m});
        return t;
    }();
    return table;
}

class RepairAssets : public testing::AssetTest {};

TEST_F(RepairAssets, EveryPictureSkeletonAndClipLoadsAndVoicesComeInBothLanguages) {
    ASSERT_GT(testing::ofKind(repairAssets(), Kind::Voice).size(), 20u);
    testing::expectAssetsLoad(repairAssets(), kFolders);
    // The spanner's step loads its pictures from its language's folder.
    testing::expectVoicesInBothLanguagesAndPicturesOnce(
        repairAssets(), kFolders,
        {"Common/Wrench/dunmo_4_a_1", "Common/Wrench/dunmo_4_a_2", "Common/Wrench/dunmo_4_a_3"});
}

// Every voice, in both languages, stands out of the line's effects and of the music.
TEST_F(RepairAssets, VoicesStandOutOfTheEffectsAndTheMusic) {
    testing::expectVoicesStandOut(repairAssets(), kFolders);
}

TEST_F(RepairAssets, EveryRigPartIsAPictureOfItsDrawnSizeAndSwitchingLeavesNothing) {
    testing::expectRigPartsSized(repairAssets());
    testing::expectSwitchingLeavesNothingBehind(repairAssets());
}

// Wheels turn whole turns, the result's rays a twelfth, sparkles and the fuse's spark a quarter.
TEST_F(RepairAssets, LoopsCloseOnThemselves) {
    const std::string skel = kHost + "Skeletons/", run = kCommon + "Run/Skeletons/";
    testing::LoopRepeat repeat;
    repeat.turn = [](const std::string& bone) {
        if (bone == "rays") return 30.0f;
        return bone.starts_with("sparkle") || bone == "spark" ? 90.0f : 360.0f;
    };
    testing::expectLoopsClose({{kCommon + "Scan_1/Skeletons/scanner", "1"},
                               {kCommon + "Scan_1/Skeletons/scanner", "4"},
                               {kCommon + "Scan_1/Skeletons/rello", "2"},
                               {kCommon + "Scan_2/Skeletons/result", "2"},
                               {skel + "tarvo_sick", "1"},
                               {skel + "tarvo_face", "1"},
                               {skel + "tarvo_face", "2"},
                               {skel + "sticker_done", "animation"},
                               {run + "car_1", "1"},
                               {run + "car_2", "1"},
                               {run + "car_2", "2"},
                               {run + "car_3", "1"},
                               {run + "bomb", "1"},
                               {run + "jump", "1"}},
                              repeat);
}

// A rewind plays "2-2" from E - t: it must look like "2" at t, and "2" must last the 1.6 s a
// scan counts after.
TEST_F(RepairAssets, TheScannersRewindMirrorsItsScan) {
    auto rig = testing::loadRig(kCommon + "Scan_1/Skeletons/scanner");
    ASSERT_TRUE(rig);
    const Animation* scan = rig->findAnimation("2");
    const Animation* back = rig->findAnimation("2-2");
    ASSERT_TRUE(scan && back);
    EXPECT_GE(scan->duration, 1.6f);
    EXPECT_FLOAT_EQ(scan->duration, back->duration);
    for (float t : {0.07f, 0.61f, 1.13f, 1.58f}) {
        Skeleton a(rig), b(rig);
        scan->apply(a, t);
        back->apply(b, scan->duration - t);
        testing::expectSamePose(a, b, "t=" + std::to_string(t));
    }
}

// Each template's loading and binding is checked with every category's (EveryAssetTest).
TEST_F(RepairAssets, EveryTemplateOfBothLanguagesIsThere) {
    size_t n = 0;
    for (const char* folder : {"Game/Repair", "Game/Repair_En"})
        n += testing::templatesUnder(folder).size();
    EXPECT_GE(n, 2u * 17u) << "the host, the game, seven steps, the drive and the steps' parts";
}

// The steps load their effects from their language's folder: one clip at both paths.
TEST_F(RepairAssets, TheStepsEffectsExistUnderBothStepFolders) {
    HeadlessRunner run;
    EXPECT_GE(testing::expectStepEffectsUnderBothFolders(kFolders, kCommon), 16u);
}

}  // namespace
}  // namespace lw
