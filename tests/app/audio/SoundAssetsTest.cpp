// Every sound that a template or scene under assets/ names exists as a clip file; the shared
// clips decode; voices stand out of the effects and the music, as the loudness check measures.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "ArtChecks.h"
#include "Loudness.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/resources/Resources.h"
#include "engine/testing/HeadlessRunner.h"

namespace lw {
namespace {

namespace fs = std::filesystem;

// Checks sounds in three ways: those the JSON files name must exist, the shared ones must decode
// to a fitting length, and voices must keep their level against effects and music. The first works
// on files alone, through missingSounds and its helpers. The tests that decode shared clips first
// make the audio device headless and set the root, and afterwards unload everything and set the
// backend to Auto. The Loudness tests use no assets: they feed generated tones and invented levels
// to the measuring functions.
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
    // The key alone decides here, so a clip outside any Sound folder, such as
    // Game/Demo/Voice/narr, is still checked.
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
        // The key is passed on unchanged while the pointer gains the index, so each string in a
        // list of clips is judged like a single one.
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
            // An unreadable document is recorded as if it were a missing sound, so it fails the
            // test and its name shows in the message.
            missing.push_back({file, "", "(not valid JSON)"});
            continue;
        }
        std::vector<SoundReference> refs;
        collect(j, "", "", file, refs);
        for (auto& r : refs) {
            // Either extension will do. The record can be moved from because refs is dropped after
            // this loop.
            if (!Resources::locate(r.sound, {".ogg", ".wav"})) missing.push_back(std::move(r));
        }
    }
    // Puts "Game/..." before "Sound/...", the order in which the test on the sample folder reads
    // its two results.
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
    // A destructor runs even when an ASSERT leaves the test early, so the root is restored for the
    // tests that follow.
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
    // Each clip carries its own limits, so one loop can check short effects and long loops. The
    // splash voices are held to the limits for effects.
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
    // SDL reads this variable when it starts its audio, so it is set before the runner exists. The
    // dummy driver needs no sound hardware.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    AudioDevice::setHeadless(true);
    Resources::setRoot(LW_SOURCE_ASSETS);
    {
        // The inner block ends the runner and the clip handles before unloadAll is called.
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

// The app's own voices (the splash) stand out of the shared effects and of the music.
TEST_F(SoundAssetsTest, SharedVoicesStandOutOfTheSharedEffectsAndTheMusic) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    AudioDevice::setHeadless(true);
    Resources::setRoot(LW_SOURCE_ASSETS);
    std::vector<std::string> effects;
    // The same effects as in the decoding test but without the two splash clips, which are the
    // voices being compared.
    for (const char* fx : {"btn_1", "btn_2", "card_default", "twinkle_1", "twinkle_2", "snd_jump",
                           "snd_click", "snd_success", "snd_fail", "snd_water", "snd_paint"})
        effects.push_back(std::string("Sound/") + fx);
    testing::expectVoicesStandOutOf({"Sound/splash_kr", "Sound/splash_en"}, effects);
    Resources::unloadAll();
    AudioDevice::setBackend(AudioBackend::Auto);
}

/// Interleaved stereo at the mixing rate: `seconds` of a sine of `amplitude` (of full scale).
std::vector<int16_t> tone(double amplitude, double seconds) {
    // Cut down to whole frames; a length of zero gives an empty clip.
    const int frames = static_cast<int>(seconds * AudioClip::kSampleRate);
    std::vector<int16_t> out;
    for (int i = 0; i < frames; ++i) {
        const double s = amplitude * std::sin(2 * M_PI * 440.0 * i / AudioClip::kSampleRate);
        // Writes the same value to every channel of the frame. Amplitude 1 reaches 32767, the top
        // of the 16-bit range, so it must not be larger.
        out.insert(out.end(), AudioClip::kChannels, static_cast<int16_t>(std::lround(s * 32767)));
    }
    return out;
}

std::vector<int16_t> join(std::vector<std::vector<int16_t>> parts) {
    std::vector<int16_t> out;
    for (const auto& p : parts)
        out.insert(out.end(), p.begin(), p.end());
    return out;
}

// The RMS over the sounding part: silence and sound more than 20 dB under the loudest 50 ms do
// not count; quieter sound within 20 dB does.
TEST(Loudness, IsTheRmsOfTheSoundingPart) {
    struct Case {
        const char* what;
        std::vector<int16_t> samples;
        double loudness;
    };
    // The mean square of a sine is half its squared amplitude: 0.5 * 0.5 / 2 = 0.125, which is
    // about -9.03 dB.
    const double half = 20 * std::log10(0.5) - 10 * std::log10(2.0);  // a sine at half scale
    // Added silence must not change the result, nor must the whisper: 0.02 / 0.5 is about -28 dB,
    // beyond the 20 dB limit. The sine at 0.25 is only 6 dB down and does count, so the mean
    // squares 0.125 and 0.03125 average to 0.078, or -11.07 dB. The last clip lasts 20 ms, less
    // than one 50 ms block, and must still be measured.
    const Case cases[] = {
        {"a sine at half scale", tone(0.5, 1), half},
        {"the sine with silence after it", join({tone(0.5, 1), tone(0, 1)}), half},
        {"the sine with a whisper 28 dB under it", join({tone(0.5, 1), tone(0.02, 1)}), half},
        {"the sine, then one 6 dB under it", join({tone(0.5, 1), tone(0.25, 1)}),
         10 * std::log10((0.125 + 0.03125) / 2)},
        {"a clip shorter than a block", tone(0.5, 0.02), half},
    };
    for (const Case& c : cases) {
        // The 0.05 dB margin is needed for the short clip: 20 ms at 440 Hz is 8.8 cycles, and the
        // unfinished one shifts the mean by about 0.02 dB.
        EXPECT_NEAR(testing::loudnessOf(c.samples, AudioClip::kChannels, AudioClip::kSampleRate),
                    c.loudness, 0.05)
            << c.what;
    }
    // Silence has no sounding part, and the result is infinite rather than some very low number.
    EXPECT_TRUE(std::isinf(testing::loudnessOf(tone(0, 1), 2, AudioClip::kSampleRate)));
    // The peak of the same sine is about -6.02 dB, 3 dB above its RMS.
    EXPECT_NEAR(testing::peakOf(tone(0.5, 1)), 20 * std::log10(0.5), 0.01);
}

// Levels as the generator makes them pass; a voice 6 dB too quiet or too loud, an effect or a
// loop 6 dB too loud, or a clipped clip is named.
TEST(Loudness, FaultsNameTheClipOutOfLevel) {
    using testing::Measured;
    const float musicVolume = 0.7f;
    const std::vector<Measured> voices = {{"v1", -20, -3}, {"v2", -20.1, -2}, {"v3", -19.9, -4}};
    const std::vector<Measured> effects = {{"e1", -24, -12}, {"e2", -25, -10}};
    const std::vector<Measured> music = {{"m1", -24.9, -15}};
    // The unchanged levels must give no fault; only then can a fault below be put down to the one
    // change its case makes.
    EXPECT_TRUE(testing::loudnessFaults(voices, effects, music, musicVolume).empty());
    struct Case {
        const char* what;
        std::vector<Measured> voices, effects, music;
        const char* named;
    };
    // Takes the list by value, so the shared levels stay as they are for the next case. The peak
    // is replaced each time, by -3 unless another is given.
    auto with = [](std::vector<Measured> list, size_t i, double dB, double peak = -3) {
        list[i].loudness += dB;
        list[i].peak = peak;
        return list;
    };
    // Each case moves one clip: v2 falls from -20.1 to -26.1, v3 rises to -13.9, e2 from -25 to
    // -19 and m1 from -24.9 to -18.9. The last case leaves the loudness of e1 alone and only
    // raises its peak to 0.
    const Case cases[] = {
        {"a voice 6 dB too quiet", with(voices, 1, -6), effects, music, "voice v2"},
        {"a voice 6 dB too loud", with(voices, 2, 6, -1), effects, music, "voice v3"},
        {"an effect 6 dB too loud", voices, with(effects, 1, 6), music, "effect e2"},
        {"a loop 6 dB too loud", voices, effects, with(music, 0, 6), "music m1"},
        {"a clipped effect", voices, with(effects, 0, 0, 0), music, "e1 clips"},
    };
    for (const Case& c : cases) {
        const auto faults = testing::loudnessFaults(c.voices, c.effects, c.music, musicVolume);
        ASSERT_FALSE(faults.empty()) << c.what;
        std::string all;
        // One change may produce several faults, so they are joined and the expected text may
        // stand in any of them.
        for (const std::string& f : faults)
            all += f + "\n";
        EXPECT_NE(all.find(c.named), std::string::npos) << c.what << ":\n" << all;
    }
}

}  // namespace
}  // namespace lw
