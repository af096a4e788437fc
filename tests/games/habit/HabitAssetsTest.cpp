// The habit line's assets: every picture, skeleton, clip and template its templates name loads;
// the rigs have the animations, bones and slots the games play and read; every Korean voice has
// its English twin; and the English templates only extend the Korean ones.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "ArtChecks.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/render/Sprite.h"
#include "engine/resources/Resources.h"
#include "engine/resources/Template.h"
#include "engine/skeleton/SkeletonData.h"
#include "engine/testing/HeadlessRunner.h"

namespace lw {
namespace {

namespace fs = std::filesystem;

// Checks the assets on disk without playing a game. One group of tests walks the template files,
// flattens their JSON into key and path pairs and loads each path as the type its key stands for;
// another loads the skeletons and looks up the names the games rely on. The last tests sort the
// Korean clips into voices and effects and compare them with the English folders and with each
// other. Loading goes through the shared Resources root, which the fixture points at the source
// assets for each test and sets back afterwards.
const char* const kGames[] = {"HabitFuel", "HabitSleep", "HabitWakeUp", "HabitCarWash"};

class HabitAssets : public ::testing::Test {
protected:
    // The root has to be set before the first load, because the tests name resources by paths
    // relative to it.
    void SetUp() override {
        AudioDevice::setHeadless(true);
        Resources::setRoot(LW_SOURCE_ASSETS);
    }
    void TearDown() override {
        // Unloading comes before the root changes back, so that nothing loaded from the source
        // assets stays behind for later tests in the same process.
        Resources::unloadAll();
        Resources::setRoot("assets");
    }
    static fs::path root() { return LW_SOURCE_ASSETS; }
    /// Every template file of the line, in both languages.
    static std::vector<fs::path> templates() {
        std::vector<fs::path> out;
        for (const char* folder : {"Game/Habit", "Game/Habit_En"}) {
            for (const auto& e : fs::recursive_directory_iterator(root() / folder)) {
                // Other JSON files lie outside a folder called Prefabs and are left out; only the
                // direct parent folder counts.
                if (e.path().extension() == ".json" &&
                    e.path().parent_path().filename() == "Prefabs")
                    out.push_back(e.path());
            }
        }
        return out;
    }
};

// A string found in a template, with the object key it stands under. The key is what later decides
// how the path is loaded.
struct Reference {
    std::string key, path;
};

// Walks the JSON depth first and appends to out. Array elements keep the key of their array, so
// {"cardSprList": ["a", "b"]} gives two references, both with the key cardSprList. Numbers,
// booleans and nulls are dropped.
void collect(const nlohmann::json& j, const std::string& key, std::vector<Reference>& out) {
    if (j.is_object()) {
        for (auto it = j.begin(); it != j.end(); ++it)
            collect(it.value(), it.key(), out);
    } else if (j.is_array()) {
        for (const auto& v : j)
            collect(v, key, out);
    } else if (j.is_string()) {
        out.push_back({key, j.get<std::string>()});
    }
}

TEST_F(HabitAssets, EveryResourceTheTemplatesNameLoads) {
    HeadlessRunner run;
    // These three sets and "skeletonData" are the keys whose paths get checked. A template field
    // with a new key must be added here, or its paths are passed over without a failure.
    const std::set<std::string> pictures = {"sprite", "cardSprList"};
    const std::set<std::string> clips = {
        "clip",          "audioClip",        "opNarrSound",       "edNarrSound",
        "cardAudioList", "characterSndList", "characterSndList1", "characterSndList2"};
    const std::set<std::string> templateKeys = {"base", "gameObjTemplateList", "template",
                                                "bubbleTemplateList", "waterTemplate"};
    size_t checked = 0;
    for (const fs::path& file : templates()) {
        SCOPED_TRACE(file.string());
        std::ifstream in(file);
        // With exceptions turned off, broken JSON comes back as a discarded value, which the next
        // line reports together with the file's name.
        nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
        ASSERT_FALSE(j.is_discarded());
        std::vector<Reference> refs;
        collect(j, "", refs);
        for (const Reference& r : refs) {
            SCOPED_TRACE(r.key + " " + r.path);
            if (pictures.count(r.key)) {
                EXPECT_NE(Resources::load<Sprite>(r.path), nullptr);
            } else if (r.key == "skeletonData") {
                EXPECT_NE(Resources::load<SkeletonData>(r.path), nullptr);
            } else if (clips.count(r.key)) {
                auto clip = Resources::load<AudioClip>(r.path);
                // This one is an ASSERT because the clip's length is read next; the other kinds
                // are only compared with null.
                ASSERT_NE(clip, nullptr);
                EXPECT_GT(clip->length(), 0.05);
            } else if (templateKeys.count(r.key)) {
                EXPECT_NE(Template::load(r.path), nullptr);
            } else {
                // Strings under other keys need not be paths, so they are neither loaded nor
                // counted.
                continue;
            }
            ++checked;
        }
    }
    // Without this floor the test would pass with nothing checked, for example after the Prefabs
    // folders were renamed.
    EXPECT_GT(checked, 50u);
}

// Skeletons: the animations the games play, then "bone:NAME" or "slot:NAME" they read.
TEST_F(HabitAssets, RigsHaveWhatTheGamesPlayAndRead) {
    // An entry in needs without a prefix is the name of an animation.
    struct Rig {
        std::string path;
        std::vector<std::string> needs;
    };
    std::vector<Rig> rigs = {
        {"Characters/Rello/Rello", {"1", "2", "3"}},
        {"Game/Habit/HabitFuel/Skeletons/oil", {"1", "2", "3", "4", "bone:bone9"}},
        {"Game/Habit/HabitSleep/Skeletons/lamp", {"1", "2"}},
        {"Game/Habit/HabitWakeUp/Skeletons/clock_0", {"1", "2"}},
        {"Game/Habit/HabitWakeUp/Skeletons/clock_1", {"1", "2"}},
        {"Game/Habit/HabitCarWash/Skeletons/foam_machine", {"1", "2"}},
        {"Game/Habit/HabitCarWash/Skeletons/blower", {"1", "2"}},
        {"Game/Habit/HabitCarWash/Skeletons/puff_1", {"animation"}},
        {"Game/Habit/HabitCarWash/Skeletons/puff_2", {"1"}},
    };
    for (const char* car : {"vimi", "ponto", "ruva", "olla"})
        rigs.push_back(
            {std::string("Game/Habit/HabitCarWash/Skeletons/") + car + "_wash", {"1", "2"}});
    // These four wake rigs must have an animation "4"; the four in the next loop need only "1" to
    // "3".
    for (const char* car : {"tarvo", "corra", "dunmo", "pipsa"})
        rigs.push_back({std::string("Game/Habit/HabitWakeUp/Skeletons/") + car + "_wake",
                        {"1", "2", "3", "4", "slot:blanket"}});
    for (const char* car : {"vimi", "ponto", "ruva", "olla"})
        rigs.push_back({std::string("Game/Habit/HabitWakeUp/Skeletons/") + car + "_wake",
                        {"1", "2", "3", "slot:blanket"}});
    for (const char* who : {"tarvo", "skeen", "corra", "dunmo", "pipsa", "rello"}) {
        rigs.push_back({std::string("Game/Habit/HabitSleep/Skeletons/") + who + "_bed",
                        {"1", "2", "3", "4", "slot:blanket", "slot:zzz"}});
    }
    for (const char* car : {"vimi", "ponto", "ruva", "olla"}) {
        rigs.push_back(
            {std::string("Game/Habit/HabitFuel/Skeletons/") + car + "_in", {"1", "2", "3"}});
        rigs.push_back(
            {std::string("Game/Habit/HabitFuel/Skeletons/") + car + "_fill", {"1", "2", "3"}});
    }
    for (const Rig& r : rigs) {
        SCOPED_TRACE(r.path);
        auto rig = Resources::load<SkeletonData>(r.path);
        // Ends the whole test at the first rig that does not load, since the lookups below go
        // through the pointer.
        ASSERT_NE(rig, nullptr);
        for (const std::string& n : r.needs) {
            if (n.starts_with("bone:")) {
                // Both prefixes are five characters long, so substr(5) turns "bone:bone9" into
                // "bone9". The lookup gives an index, and a negative one means the name is not
                // there.
                EXPECT_GE(rig->findBone(n.substr(5)), 0) << n;
            } else if (n.starts_with("slot:")) {
                EXPECT_GE(rig->findSlot(n.substr(5)), 0) << n;
            } else {
                EXPECT_NE(rig->findAnimation(n), nullptr) << "animation " << n;
            }
        }
    }
}

// A voice under Game/Habit/ has its English twin at the same path under Game/Habit_En/, and the
/// The line's clips by kind: its effects are named in tools/audio/effects.txt, every other clip
/// of a Korean Sound folder is a voice (its path under Game/Habit/, for either language).
struct HabitClips {
    // The two lists differ in form: a voice is kept as "HabitFuel/Sound/x", ready for either
    // language's folder, while an effect carries its full path "Game/Habit/HabitFuel/Sound/x".
    std::vector<std::string> voices, effects;
};

HabitClips habitClips() {
    std::set<std::string> named;
    std::ifstream fx(fs::path(LW_SOURCE_ASSETS) / "../tools/audio/effects.txt");
    for (std::string line; std::getline(fx, line);) {
        // Keeps what stands before the first colon, or the whole line if it has none. Lines of
        // other games are skipped.
        if (line.starts_with("Game/Habit/")) named.insert(line.substr(0, line.find(':')));
    }
    HabitClips out;
    for (const char* game : kGames) {
        const fs::path ko = fs::path(LW_SOURCE_ASSETS) / "Game/Habit" / game / "Sound";
        // Iterating a folder that does not exist would throw. It is passed over here, so a caller
        // that needs the folder has to check for it.
        if (!fs::is_directory(ko)) continue;
        for (const auto& e : fs::directory_iterator(ko)) {
            // The stem drops the file extension, as the paths in the effects list must match
            // without one.
            const std::string name = std::string(game) + "/Sound/" + e.path().stem().string();
            if (named.count("Game/Habit/" + name))
                out.effects.push_back("Game/Habit/" + name);
            else
                out.voices.push_back(name);
        }
    }
    return out;
}

// English folders hold no pictures of their own.
TEST_F(HabitAssets, VoicesComeInBothLanguagesAndPicturesOnlyOnce) {
    // Checked first because habitClips skips a missing Sound folder, and its voices would then go
    // unnoticed.
    for (const char* game : kGames)
        ASSERT_TRUE(fs::is_directory(root() / "Game/Habit" / game / "Sound")) << game;
    // Only the Korean side is listed, so an English clip with no Korean twin is not reported.
    for (const std::string& voice : habitClips().voices)
        EXPECT_TRUE(Resources::locate("Game/Habit_En/" + voice, {".ogg"})) << voice;
    for (const char* game : kGames) {
        for (const auto& e : fs::recursive_directory_iterator(root() / "Game/Habit_En" / game)) {
            EXPECT_NE(e.path().extension(), ".svg") << e.path();
            EXPECT_NE(e.path().extension(), ".png") << e.path();
        }
    }
}

// Every voice, in both languages, stands out of the line's effects and of the music.
TEST_F(HabitAssets, VoicesStandOutOfTheEffectsAndTheMusic) {
    const HabitClips clips = habitClips();
    // With no voices the comparison below would have nothing to measure.
    ASSERT_FALSE(clips.voices.empty());
    std::vector<std::string> voices;
    // Each voice is entered twice, once per language, and both are held against the one list of
    // effects from the Korean folders.
    for (const std::string& v : clips.voices) {
        voices.push_back("Game/Habit/" + v);
        voices.push_back("Game/Habit_En/" + v);
    }
    testing::expectVoicesStandOutOf(voices, clips.effects);
}

}  // namespace
}  // namespace lw
