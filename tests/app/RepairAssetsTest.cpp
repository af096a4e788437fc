// The repair line's pictures, skeletons, templates and clips: every template of both languages
// loads and binds; the rigs have the animations the steps play; the scan's rewind mirrors the
// scan; voices exist in both languages and the steps' effects under both step folders; pictures
// live once, in the Korean folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "AppFixture.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/resources/Resources.h"
#include "engine/resources/Template.h"
#include "engine/skeleton/Skeleton.h"
#include "engine/skeleton/SkeletonData.h"

namespace lw {
namespace {

namespace fs = std::filesystem;

// Compares the repair line's files with what the game asks of them. The expected names come from
// different places: templates are found by walking the folders, rigs are listed in a table here,
// and voices are read from the text lists under tools/audio. Loading goes through Resources and
// Template with paths relative to the asset root and without extension, while the folder walks and
// the lists start from LW_SOURCE_ASSETS. Most loads are asserted, so the first file that fails to
// load ends its test.
class RepairAssets : public lw::testing::AppFixture {};

std::vector<std::string> templatesUnder(const char* folder) {
    std::vector<std::string> out;
    const fs::path root = fs::path(LW_SOURCE_ASSETS);
    // The iterator throws if the folder does not exist, which fails the calling test. The order of
    // its entries is unspecified.
    for (const auto& e : fs::recursive_directory_iterator(root / folder)) {
        // Takes only JSON files that lie directly in a folder called Prefabs; deeper subfolders of
        // it do not count.
        if (e.path().extension() != ".json" || e.path().parent_path().filename() != "Prefabs")
            continue;
        std::string rel = fs::relative(e.path(), root).replace_extension().generic_string();
        out.push_back(rel);
    }
    return out;
}

TEST_F(RepairAssets, EveryTemplateOfBothLanguagesLoadsAndBinds) {
    GameObject* holder = GameObject::create("holder");
    // Switched off before anything is put under it, so the templates are built and bound without
    // becoming active objects.
    holder->setActive(false);
    size_t n = 0;
    for (const char* folder : {"Game/Repair", "Game/Repair_En"}) {
        for (const std::string& path : templatesUnder(folder)) {
            SCOPED_TRACE(path);
            // A new capture for each template, opened before the load, so that the counts below
            // cover loading and instantiating this path alone. A template that builds but logs a
            // warning still fails.
            LogCapture log;
            auto t = Template::load(path);
            ASSERT_TRUE(t);
            EXPECT_TRUE(t->instantiate(holder));
            EXPECT_EQ(log.count(LogLevel::Error), 0u);
            EXPECT_EQ(log.count(LogLevel::Warning), 0u);
            ++n;
        }
    }
    // At least 34 templates over both folders together. Without this floor, a walk that found
    // nothing would pass.
    EXPECT_GE(n, 2u * 17u) << "the host, the game, seven steps, the drive and the steps' parts";
}

TEST_F(RepairAssets, TheRigsHaveTheAnimationsTheStepsPlay) {
    struct Rig {
        const char* path;
        // A plain entry is the name of an animation; the prefixes "bone:" and "slot:" ask for a
        // bone or a slot instead.
        std::vector<const char*> needs;
    } rigs[] = {
        {"Game/Repair/Common/Scan_1/Skeletons/scanner", {"1", "2", "2-2", "3", "4"}},
        {"Game/Repair/Common/Scan_1/Skeletons/rello", {"1", "2", "3"}},
        {"Game/Repair/RepairTarvo/Skeletons/tarvo_sick", {"1"}},
        {"Game/Repair/RepairTarvo/Skeletons/tarvo_drill",
         {"1", "2", "bone:hole1", "bone:hole3", "slot:img1", "slot:img3"}},
        {"Game/Repair/Common/Drill/Skeletons/drill_bolt", {"animation"}},
        {"Game/Repair/RepairTarvo/Skeletons/tarvo_face", {"1", "2"}},
        {"Game/Repair/RepairTarvo/Skeletons/sticker_done", {"animation"}},
        {"Game/Repair/RepairTarvo/Skeletons/tarvo_still", {"1"}},
        {"Game/Repair/Common/Scan_2/Skeletons/result", {"1", "2"}},
        {"Characters/Tarvo/Tarvo", {"1", "2"}},
        {"Characters/Rello/Rello", {"1", "2"}},
        {"Game/Repair/Common/Run/Skeletons/car_1", {"1", "2", "3"}},
        {"Game/Repair/Common/Run/Skeletons/car_2", {"1", "2", "3"}},
        {"Game/Repair/Common/Run/Skeletons/car_2_blink", {"1", "2", "3"}},
        {"Game/Repair/Common/Run/Skeletons/car_3", {"1"}},
        {"Game/Repair/Common/Run/Skeletons/bomb", {"1", "2"}},
        {"Game/Repair/Common/Run/Skeletons/jump", {"1", "2"}},
    };
    for (const Rig& r : rigs) {
        SCOPED_TRACE(r.path);
        auto rig = Resources::load<SkeletonData>(r.path);
        ASSERT_TRUE(rig);
        for (std::string need : r.needs) {
            // Both prefixes are five characters long, so substr(5) leaves the bare name:
            // "bone:hole1" gives "hole1".
            if (need.starts_with("bone:")) {
                EXPECT_GE(rig->findBone(need.substr(5)), 0) << need;
            } else if (need.starts_with("slot:")) {
                EXPECT_GE(rig->findSlot(need.substr(5)), 0) << need;
            } else {
                EXPECT_NE(rig->findAnimation(need), nullptr) << "animation " << need;
            }
        }
    }
}

// A rewind plays "2-2" from E - t: it must look like "2" at t, and "2" must last the 1.6 s a
// scan counts after.
TEST_F(RepairAssets, TheScannersRewindMirrorsItsScan) {
    auto rig = Resources::load<SkeletonData>("Game/Repair/Common/Scan_1/Skeletons/scanner");
    ASSERT_TRUE(rig);
    const Animation* scan = rig->findAnimation("2");
    const Animation* back = rig->findAnimation("2-2");
    ASSERT_TRUE(scan && back);
    EXPECT_GE(scan->duration, 1.6f);
    // The lengths must match, because the loop below uses the scan's duration to find the mirrored
    // time in the rewind.
    EXPECT_FLOAT_EQ(scan->duration, back->duration);
    // With a duration of 1.6 s, the pose of "2" at 0.07 is compared with that of "2-2" at 1.53.
    // The four times reach from near the start to just before 1.6 s.
    for (float t : {0.07f, 0.61f, 1.13f, 1.58f}) {
        // New skeletons for each time, so no pose is left over from the one before.
        Skeleton a(rig), b(rig);
        scan->apply(a, t);
        back->apply(b, scan->duration - t);
        // Both skeletons come from the same rig, so index i is the same bone in each. Rotation is
        // allowed a wider difference, 0.05, than position and scale, 0.002.
        for (size_t i = 0; i < a.bones().size(); ++i) {
            EXPECT_NEAR(a.bones()[i].rotation, b.bones()[i].rotation, 0.05f) << t;
            EXPECT_NEAR(a.bones()[i].x, b.bones()[i].x, 2e-3f) << t;
            EXPECT_NEAR(a.bones()[i].scaleX, b.bones()[i].scaleX, 2e-3f) << t;
        }
        // Slot alpha is compared as well, so that fades must run backwards along with the bones.
        for (size_t i = 0; i < a.slots().size(); ++i)
            EXPECT_NEAR(a.slots()[i].color.a, b.slots()[i].color.a, 2e-3f) << t;
    }
}

std::vector<std::string> clipNames(const std::string& file) {
    // If the file cannot be opened the list comes back empty, which the caller's check for more
    // than 20 names turns into a failure.
    std::ifstream in(fs::path(LW_SOURCE_ASSETS) / ".." / "tools" / "audio" / file);
    std::vector<std::string> out;
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#') continue;
        // Keeps what stands before the first colon. A line without a colon is kept whole, since
        // find then gives npos.
        out.push_back(line.substr(0, line.find(':')));
    }
    return out;
}

TEST_F(RepairAssets, VoicesInBothLanguagesAndStepEffectsUnderBothFolders) {
    const auto korean = clipNames("voices/repair.ko.txt");
    const auto english = clipNames("voices/repair.en.txt");
    // Must hold before the loop, which uses one index for both lists.
    ASSERT_EQ(korean.size(), english.size());
    ASSERT_GT(korean.size(), 20u);
    for (size_t i = 0; i < korean.size(); ++i) {
        // Swaps the 12 characters of "Game/Repair/" for the English folder, so Game/Repair/A/b
        // becomes Game/Repair_En/A/b. As english[i] must equal this, both lists have to keep the
        // same order.
        const std::string en =
            "Game/Repair_En/" + korean[i].substr(std::string("Game/Repair/").size());
        EXPECT_EQ(english[i], en) << "the same line in English";
        for (const std::string& path : {korean[i], en}) {
            auto clip = Resources::load<AudioClip>(path);
            ASSERT_TRUE(clip) << path;
            EXPECT_GE(clip->length(), 0.5) << path;
            EXPECT_LE(clip->length(), 8.0) << path;
        }
    }
    for (const char* step : {"Scan_1/Sound/snd_scan1_down", "Drill/Sound/snd_drill",
                             "Shower/Sound/snd_bubble", "Scan_2/Sound/scan2_snd_scanner_good2",
                             "Run/Sound/snd_run_star_small", "Run/Sound/snd_bomb"}) {
        // Here the same step path is tried under both folders, so each effect needs a clip in
        // each.
        for (const char* folder : {"Game/Repair/Common/", "Game/Repair_En/Common/"}) {
            auto clip = Resources::load<AudioClip>(std::string(folder) + step);
            ASSERT_TRUE(clip) << folder << step;
            EXPECT_LE(clip->length(), 16.0);
        }
    }
    for (const char* music : {"Sound/Bgm/bgm_imp", "Sound/Bgm/bgm_finish", "Sound/Bgm/bgm_cute"}) {
        auto clip = Resources::load<AudioClip>(music);
        ASSERT_TRUE(clip) << music;
        EXPECT_GE(clip->length(), 8.0) << music;
        EXPECT_LE(clip->length(), 16.0) << music;
    }
    for (const auto& e :
         fs::recursive_directory_iterator(fs::path(LW_SOURCE_ASSETS) / "Game/Repair_En")) {
        const std::string ext = e.path().extension().string();
        EXPECT_TRUE(ext != ".svg" && ext != ".png")
            << e.path() << ": pictures live once, in Repair";
    }
}

}  // namespace
}  // namespace lw
