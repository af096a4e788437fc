// Every sound that a template or scene under assets/ names exists as a clip file.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/resources/Resources.h"
#include "engine/testing/HeadlessRunner.h"

namespace lw {
namespace {

namespace fs = std::filesystem;

struct SoundReference {
    std::string file;   // the JSON file, relative to the root
    std::string where;  // JSON pointer to the value
    std::string sound;  // the resource path, or why the file could not be read
};

std::string lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
    return s;
}

// Fields that hold clips, and paths into a "Sound" folder wherever they appear.
bool namesASound(const std::string& key, const std::string& value) {
    if (value.empty()) return false;
    if (key == "clip" || key == "audioClip" || key == "audioClips") return true;
    std::string v = lower(value);
    return v.starts_with("sound/") || v.find("/sound/") != std::string::npos;
}

void collect(const nlohmann::json& j, const std::string& key, const std::string& where,
             const std::string& file, std::vector<SoundReference>& out) {
    if (j.is_object()) {
        for (auto it = j.begin(); it != j.end(); ++it) {
            collect(it.value(), it.key(), where + "/" + it.key(), file, out);
        }
    } else if (j.is_array()) {
        for (size_t i = 0; i < j.size(); ++i)
            collect(j[i], key, where + "/" + std::to_string(i), file, out);
    } else if (j.is_string() && namesASound(key, j.get<std::string>())) {
        out.push_back({file, where, j.get<std::string>()});
    }
}

/// The sound references under `root` that no .ogg or .wav file answers.
std::vector<SoundReference> missingSounds(const fs::path& root) {
    Resources::setRoot(root);
    std::vector<SoundReference> missing;
    if (!fs::is_directory(root)) return missing;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        if (!entry.is_regular_file() || lower(entry.path().extension().string()) != ".json")
            continue;
        std::string file = fs::relative(entry.path(), root).generic_string();
        std::ifstream in(entry.path());
        nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
        if (j.is_discarded()) {
            missing.push_back({file, "", "(not valid JSON)"});
            continue;
        }
        std::vector<SoundReference> refs;
        collect(j, "", "", file, refs);
        for (auto& r : refs) {
            if (!Resources::locate(r.sound, {".ogg", ".wav"})) missing.push_back(std::move(r));
        }
    }
    std::sort(missing.begin(), missing.end(),
              [](const auto& a, const auto& b) { return a.sound < b.sound; });
    return missing;
}

std::string describe(const std::vector<SoundReference>& refs) {
    std::string out;
    for (const auto& r : refs)
        out += "\n  " + r.file + " " + r.where + ": " + r.sound;
    return out;
}

class SoundAssetsTest : public ::testing::Test {
protected:
    ~SoundAssetsTest() override { Resources::setRoot(LW_SOURCE_ASSETS); }
};

TEST_F(SoundAssetsTest, EverySoundTheAssetsNameExists) {
    auto missing = missingSounds(LW_SOURCE_ASSETS);
    EXPECT_TRUE(missing.empty()) << "sounds named but not found:" << describe(missing);
}

TEST_F(SoundAssetsTest, CheckFindsClipsThatAreNamedButMissing) {
    auto missing = missingSounds(LW_TEST_DATA "/sound-check");
    ASSERT_EQ(missing.size(), 2u) << describe(missing);
    EXPECT_EQ(missing[0].sound, "Game/Demo/Voice/narr");
    EXPECT_EQ(missing[0].where, "/children/0/components/0/clip");
    EXPECT_EQ(missing[1].sound, "Sound/Missing_Clip");
    EXPECT_EQ(missing[1].file, "Prefabs/Jingle.json");
}

TEST_F(SoundAssetsTest, SharedClipsAndMusicDecode) {
    constexpr double kMinEffect = 0.02;
    constexpr double kMaxEffect = 3.0;
    constexpr double kMinLoop = 8.0;
    constexpr double kMaxLoop = 16.0;
    struct Case {
        const char* path;
        double minSeconds;
        double maxSeconds;
    };
    std::vector<Case> cases;
    for (const char* fx :
         {"btn_1", "btn_2", "card_default", "twinkle_1", "twinkle_2", "snd_jump", "snd_click",
          "snd_success", "snd_fail", "snd_water", "snd_paint", "splash_kr", "splash_en"}) {
        cases.push_back({fx, kMinEffect, kMaxEffect});
    }
    for (const char* bgm : {"bgm/bgm_main", "Bgm/bgm_chase", "Bgm/bgm_intro", "Bgm/bgm_idea",
                            "Bgm/bgm_sweet", "Bgm/bgm_end", "Bgm/bgm_vivid", "Bgm/bgm_candy",
                            "Bgm/bgm_play", "Bgm/bgm_go", "Bgm/bgm_silly"}) {
        cases.push_back({bgm, kMinLoop, kMaxLoop});
    }
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    AudioDevice::setHeadless(true);
    Resources::setRoot(LW_SOURCE_ASSETS);
    {
        HeadlessRunner run;
        for (const Case& c : cases) {
            std::string path = std::string("Sound/") + c.path;
            SCOPED_TRACE(path);
            auto clip = Resources::load<AudioClip>(path);
            ASSERT_NE(clip, nullptr);
            EXPECT_GE(clip->length(), c.minSeconds);
            EXPECT_LE(clip->length(), c.maxSeconds);
        }
    }
    Resources::unloadAll();
    AudioDevice::setBackend(AudioBackend::Auto);
}

}  // namespace
}  // namespace lw
