// Every sound that a template or scene under assets/ names exists as a clip file.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/resources/Resources.h"

namespace lw {
namespace {

namespace fs = std::filesystem;

// Walks the JSON files under a root, gathers the strings that name a sound and keeps those for
// which Resources finds no clip. missingSounds drives this: collect recurses through a document,
// namesASound decides on each string, and describe turns what is left into a failure message. One
// test expects nothing missing in the real assets; the other runs on a small folder with two known
// gaps, to show that the check can fail.
struct SoundReference {
    std::string file;   // the JSON file, relative to the root
    std::string where;  // JSON pointer to the value
    std::string sound;  // the resource path, or why the file could not be read
};

std::string lower(std::string s) {
    // The lambda takes unsigned char because tolower is undefined for negative char values.
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
    return s;
}

// Fields that hold clips, and paths into a "Sound" folder wherever they appear.
bool namesASound(const std::string& key, const std::string& value) {
    if (value.empty()) return false;
    // Under these keys any non-empty string counts, whatever folder it points to.
    if (key == "clip" || key == "audioClip" || key == "audioClips") return true;
    std::string v = lower(value);
    // "Sound/a" has no slash in front, so it needs the first test; "Game/X/Sound/a" is found by
    // the second. "Soundtrack/a" matches neither.
    return v.starts_with("sound/") || v.find("/sound/") != std::string::npos;
}

void collect(const nlohmann::json& j, const std::string& key, const std::string& where,
             const std::string& file, std::vector<SoundReference>& out) {
    if (j.is_object()) {
        for (auto it = j.begin(); it != j.end(); ++it) {
            collect(it.value(), it.key(), where + "/" + it.key(), file, out);
        }
    } else if (j.is_array()) {
        // Elements are judged by the array's own key, so the strings in "audioClips" count as
        // clips, with pointers such as /audioClips/0.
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
    // Gives an empty list where the directory iterator would throw.
    if (!fs::is_directory(root)) return missing;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        if (!entry.is_regular_file() || lower(entry.path().extension().string()) != ".json")
            continue;
        std::string file = fs::relative(entry.path(), root).generic_string();
        std::ifstream in(entry.path());
        // With false as the last argument a syntax error gives a discarded value instead of an
        // exception, so one bad file is reported and the walk goes on.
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
    // Directory order is unspecified; sorting by sound lets a test rely on missing[0] and
    // missing[1].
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
    // missingSounds leaves the root at the folder it searched, so it is put back here, even after
    // a failed ASSERT.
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

}  // namespace
}  // namespace lw
