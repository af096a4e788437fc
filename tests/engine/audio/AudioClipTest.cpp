// Loading clips by resource path: decoding of both formats, caching and failures.
#include <gtest/gtest.h>

#include <algorithm>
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
        EXPECT_EQ(clip->samples().size(), clip->frameCount() * AudioClip::kChannels);
        int peak = 0;
        for (int16_t v : clip->samples())
            peak = std::max(peak, std::abs(static_cast<int>(v)));
        EXPECT_GT(peak, kAudibleSample);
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
