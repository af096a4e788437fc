// Loading clips by resource path: decoding of both formats, caching and failures.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/resources/Resources.h"
#include "engine/resources/Template.h"
#include "engine/testing/HeadlessRunner.h"

namespace lw {
namespace {

// The fixtures are 0.25 s of a 440 Hz sine at 8 kHz, mono.
constexpr double kFixtureSeconds = 0.25;
constexpr double kLengthTolerance = 0.002;
constexpr int kAudibleSample = 4000;

class AudioClipTest : public ::testing::TestWithParam<AudioBackend> {
protected:
    AudioClipTest() {
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        AudioDevice::setBackend(GetParam());
        Resources::setRoot(LW_TEST_DATA "/audio");
    }
    ~AudioClipTest() override {
        AudioDevice::setBackend(AudioBackend::Auto);
        Resources::unloadAll();
    }
    HeadlessRunner run;
};

TEST_P(AudioClipTest, DecodesBothFormats) {
    for (const char* path : {"Sound/beep_wav", "Sound/beep_ogg"}) {
        SCOPED_TRACE(path);
        auto clip = Resources::load<AudioClip>(path);
        ASSERT_NE(clip, nullptr);
        EXPECT_NEAR(clip->length(), kFixtureSeconds, kLengthTolerance);
        // Kept as the file has it: one channel at 8 kHz.
        EXPECT_EQ(clip->channels(), 1);
        EXPECT_EQ(clip->sampleRate(), 8000);
        EXPECT_EQ(clip->samples().size(), clip->frameCount());
        int peak = 0;
        for (int16_t v : clip->samples())
            peak = std::max(peak, std::abs(static_cast<int>(v)));
        EXPECT_GT(peak, kAudibleSample);
    }
}

TEST_P(AudioClipTest, PlaysAConvertedCopyOnlyWhileItIsHeld) {
    auto clip = Resources::load<AudioClip>("Sound/beep_ogg");
    ASSERT_NE(clip, nullptr);
    auto mix = clip->playable();
    ASSERT_NE(mix, nullptr);
    // The mixer's format, as long as the clip, the one channel on both sides.
    ASSERT_EQ(mix->size() % AudioClip::kChannels, 0u);
    const size_t frames = mix->size() / AudioClip::kChannels;
    EXPECT_NEAR(static_cast<double>(frames) / AudioClip::kSampleRate, clip->length(),
                kLengthTolerance);
    int peak = 0;
    for (size_t i = 0; i < frames; ++i) {
        ASSERT_EQ((*mix)[2 * i], (*mix)[2 * i + 1]) << "frame " << i;
        peak = std::max(peak, std::abs(static_cast<int>((*mix)[2 * i])));
    }
    EXPECT_GT(peak, kAudibleSample);
    // Voices playing it at once share one copy; when none holds it, it is gone.
    EXPECT_EQ(clip->playable(), mix);
    std::weak_ptr<const std::vector<int16_t>> held = mix;
    mix.reset();
    EXPECT_TRUE(held.expired());
    EXPECT_NE(clip->playable(), nullptr);

    // A clip already in the mixer's format plays its own samples.
    AudioClip stereo("stereo", std::vector<int16_t>(2 * 441, 7));
    EXPECT_EQ(stereo.playable()->data(), stereo.samples().data());
}

// Clips stored at half the playing rate (every voice and effect of the games) are doubled with
// each stored sample kept and one interpolated after it, each channel on its own.
TEST_P(AudioClipTest, HalfRateClipsPlayAtTwiceTheRateWithTheirSamplesKept) {
    constexpr int kRate = AudioClip::kSampleRate / 2;
    constexpr double kHz = 1000, kAmplitude = 12000;
    constexpr size_t kFrames = 2205;
    constexpr double kTwoPi = 6.283185307179586;
    auto sine = [&](double frame) { return kAmplitude * std::sin(kTwoPi * kHz * frame / kRate); };
    std::vector<int16_t> mono(kFrames), stereo(2 * kFrames, 0);
    for (size_t i = 0; i < kFrames; ++i) {
        mono[i] = static_cast<int16_t>(std::lround(sine(static_cast<double>(i))));
        stereo[2 * i] = mono[i];  // the right channel stays silent
    }
    for (int channels : {1, 2}) {
        SCOPED_TRACE(channels);
        AudioClip clip("half", channels == 1 ? mono : stereo, kRate, channels);
        auto mix = clip.playable();
        ASSERT_NE(mix, nullptr);
        ASSERT_EQ(mix->size(), 4 * kFrames);  // twice the frames, two channels
        double worst = 0;
        for (size_t i = 0; i < kFrames; ++i) {
            ASSERT_EQ((*mix)[4 * i], mono[i]) << "frame " << i;
            const int16_t right = (*mix)[4 * i + 1];
            ASSERT_EQ(right, channels == 1 ? mono[i] : 0) << "frame " << i;
            ASSERT_EQ((*mix)[4 * i + 3], channels == 1 ? (*mix)[4 * i + 2] : 0) << "frame " << i;
            // Away from the ends (silence is assumed beyond them), the new sample is the sine's.
            if (i >= 16 && i + 16 < kFrames) {
                worst = std::max(worst,
                                 std::abs((*mix)[4 * i + 2] - sine(static_cast<double>(i) + 0.5)));
            }
        }
        EXPECT_LT(worst, kAmplitude * 0.01);
    }
}

TEST_P(AudioClipTest, NameIsTheFileNameAndLoadsAreCached) {
    auto a = Resources::load<AudioClip>("sound/BEEP_OGG");
    auto b = Resources::load<AudioClip>("Sound/beep_ogg");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a, b);
    EXPECT_EQ(a->name(), "beep_ogg");
    EXPECT_EQ(a->path(), "sound/BEEP_OGG");
}

TEST_P(AudioClipTest, MissingClipIsNullWithAWarning) {
    LogCapture log;
    EXPECT_EQ(Resources::load<AudioClip>("Sound/no_such_clip"), nullptr);
    EXPECT_TRUE(log.contains(LogLevel::Warning, "Sound/no_such_clip"));
}

TEST_P(AudioClipTest, DamagedFileIsNullWithAnError) {
    LogCapture log;
    EXPECT_EQ(Resources::load<AudioClip>("Sound/broken"), nullptr);
    EXPECT_TRUE(log.contains(LogLevel::Error, "broken.ogg"));
}

TEST_P(AudioClipTest, TemplateFieldsSetASource) {
    std::string error;
    auto t = Template::parse(nlohmann::json::parse(R"({"name": "Sound", "children": [
        {"name": "1", "components": [{"type": "AudioSource", "clip": "Sound/beep_wav",
                                      "volume": 0.5, "loop": true}]}]})"),
                             "Sound.json", error);
    ASSERT_NE(t, nullptr) << error;
    GameObject* root = t->instantiate();
    ASSERT_NE(root, nullptr);
    auto* s = root->find("1")->getComponent<AudioSource>();
    ASSERT_NE(s, nullptr);
    ASSERT_NE(s->clip(), nullptr);
    EXPECT_EQ(s->clip()->name(), "beep_wav");
    EXPECT_FLOAT_EQ(s->volume(), 0.5f);
    EXPECT_TRUE(s->loop());
    EXPECT_FALSE(s->isPlaying());  // a source in a template holds its clip until asked to play
}

INSTANTIATE_TEST_SUITE_P(Backends, AudioClipTest,
                         ::testing::Values(AudioBackend::Null, AudioBackend::Mixer),
                         [](const auto& info) {
                             return info.param == AudioBackend::Null ? "Null" : "Mixer";
                         });

}  // namespace
}  // namespace lw
