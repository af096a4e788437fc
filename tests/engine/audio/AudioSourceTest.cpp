// Playback states and timing of AudioSource on the null device, and what the recorder sees.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <SDL_mixer.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/testing/AudioRecorder.h"
#include "engine/testing/HeadlessRunner.h"

namespace lw {
namespace {

// Each step() advances the runner's clock by this much, so 30 frames make half a second and the
// expected times below can be worked out by hand.
constexpr float kFrame = 1.0f / 60.0f;
constexpr float kTolerance = 1e-3f;

// Builds a clip of the wanted length from zeroed samples. The buffer holds kChannels samples per
// frame, so its size is frames times channels; 0.5 s gives half of kSampleRate frames. The cast
// drops any fraction of a frame.
std::shared_ptr<AudioClip> silentClip(const std::string& name, double seconds) {
    auto frames = static_cast<size_t>(seconds * AudioClip::kSampleRate);
    return std::make_shared<AudioClip>(name, std::vector<int16_t>(frames * AudioClip::kChannels));
}

// The runner is a member, so the engine already exists when the constructor body picks the audio
// settings. That is early enough because the device is made only when it is first asked for, which
// the mixer tests depend on.
class AudioSourceTest : public ::testing::Test {
protected:
    AudioSourceTest() {
        // The mixing path runs on SDL's silent driver, whatever machine runs the tests.
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        AudioDevice::setHeadless(true);
    }
    // The backend choice is static and outlives the fixture. Without this reset a test that chose
    // Mixer would decide the backend of the next one.
    ~AudioSourceTest() override { AudioDevice::setBackend(AudioBackend::Auto); }

    // Makes a new object with one source and hands back a plain pointer. The engine owns the
    // object, so the pointer is good only until the object is destroyed. A null clip is allowed
    // and used below.
    AudioSource* source(std::shared_ptr<AudioClip> clip) {
        auto* s = GameObject::create("sound")->addComponent<AudioSource>();
        s->setClip(std::move(clip));
        return s;
    }
    // The first call brings the device into being, so a test that wants another backend must
    // choose it before calling this.
    AudioDevice& device() { return run.engine().system<AudioDevice>(); }

    HeadlessRunner run{kFrame};
};

TEST_F(AudioSourceTest, HeadlessDeviceIsNull) {
    EXPECT_TRUE(device().isNull());
    EXPECT_EQ(device().channelCount(), 0);
}

// The end is noticed while a frame runs: 29 frames are 0.483 s, short of the clip's 0.5 s, and the
// 30th reaches it. The voice must be released in that same frame.
TEST_F(AudioSourceTest, ClipEndsAtItsLength) {
    auto* s = source(silentClip("half", 0.5));
    s->play();
    EXPECT_TRUE(s->isPlaying());
    run.runFrames(29);  // 0.483 s
    EXPECT_TRUE(s->isPlaying());
    EXPECT_NEAR(s->time(), 29 * kFrame, kTolerance);
    run.step();  // 0.5 s
    EXPECT_FALSE(s->isPlaying());
    EXPECT_EQ(device().activeVoiceCount(), 0u);
}

// The delay comes before the clip's own time: 1.0 s of waiting plus 0.5 s of clip ends at 1.5 s.
// Until then isPlaying() is true, and time() stays 0 while the delay runs.
TEST_F(AudioSourceTest, DelayCountsAsPlayingAndPushesTheEnd) {
    auto* s = source(silentClip("half", 0.5));
    s->playDelayed(1.0f);
    run.runSeconds(0.9f);
    EXPECT_TRUE(s->isPlaying());
    EXPECT_FLOAT_EQ(s->time(), 0.0f);
    run.runSeconds(0.3f);  // 1.2 s: 0.2 s into the clip
    EXPECT_TRUE(s->isPlaying());
    EXPECT_NEAR(s->time(), 0.2f, kTolerance);
    run.runSeconds(0.3f);  // 1.5 s: the end
    EXPECT_FALSE(s->isPlaying());
}

// A start position must count whether it is set before or after play(). Either way 0.25 s of the
// one-second clip is left: 0.75 + 0.2 = 0.95 still plays, and 0.05 more reaches the end.
TEST_F(AudioSourceTest, StartPositionSkipsIntoTheClip) {
    struct Case {
        const char* what;
        bool setBeforePlay;
    };
    for (Case c : {Case{"set before play", true}, Case{"set after play, same frame", false}}) {
        SCOPED_TRACE(c.what);
        auto* s = source(silentClip("one", 1.0));
        if (c.setBeforePlay) s->setTime(0.75f);
        s->play();
        if (!c.setBeforePlay) s->setTime(0.75f);
        EXPECT_NEAR(s->time(), 0.75f, kTolerance);
        run.runSeconds(0.2f);
        EXPECT_TRUE(s->isPlaying());
        EXPECT_NEAR(s->time(), 0.95f, kTolerance);
        run.runSeconds(0.05f);
        EXPECT_FALSE(s->isPlaying());
    }
}

// The two seconds of pause must not count: 0.4 s before it and 0.5 s after it give 0.9, and the
// last 0.1 s ends the clip.
TEST_F(AudioSourceTest, PauseAndResumeKeepThePosition) {
    auto* s = source(silentClip("one", 1.0));
    s->play();
    run.runSeconds(0.4f);
    s->pause();
    EXPECT_FALSE(s->isPlaying());
    EXPECT_TRUE(s->isPaused());
    run.runSeconds(2.0f);  // longer than the clip: a paused clip never ends
    EXPECT_NEAR(s->time(), 0.4f, kTolerance);
    s->resume();
    EXPECT_TRUE(s->isPlaying());
    run.runSeconds(0.5f);
    EXPECT_NEAR(s->time(), 0.9f, kTolerance);
    run.runSeconds(0.1f);
    EXPECT_FALSE(s->isPlaying());
}

// Half of the delay has passed at the pause, so 0.5 s remains however long the pause lasts. After
// resuming, 0.4 s leaves 0.1 s of delay, 0.6 s more puts the clip at 0.5, and 0.55 s more passes
// its end at 1.0.
TEST_F(AudioSourceTest, PauseDuringTheDelayKeepsTheRestOfIt) {
    auto* s = source(silentClip("one", 1.0));
    s->playDelayed(1.0f);
    run.runSeconds(0.5f);
    s->pause();
    run.runSeconds(3.0f);
    s->resume();
    run.runSeconds(0.4f);  // 0.1 s of delay left
    EXPECT_TRUE(s->isPlaying());
    EXPECT_FLOAT_EQ(s->time(), 0.0f);
    run.runSeconds(0.6f);
    EXPECT_NEAR(s->time(), 0.5f, kTolerance);
    run.runSeconds(0.55f);
    EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioSourceTest, StopEndsPlaybackAndTheNextPlayStartsOver) {
    auto* s = source(silentClip("one", 1.0));
    s->play();
    run.runSeconds(0.5f);
    s->stop();
    EXPECT_FALSE(s->isPlaying());
    EXPECT_FLOAT_EQ(s->time(), 0.0f);
    EXPECT_EQ(device().activeVoiceCount(), 0u);
    s->play();
    // Had the second play gone on from 0.5 s, the clip would have ended by now; still playing
    // after 0.9 s proves that it began at 0.
    run.runSeconds(0.9f);
    EXPECT_TRUE(s->isPlaying());
}

// After 1.2 s two passes of 0.5 s are done and the third is 0.2 s in, so time() is the position
// within the pass and not the total.
TEST_F(AudioSourceTest, LoopRepeatsUntilSwitchedOff) {
    auto* s = source(silentClip("half", 0.5));
    s->setLoop(true);
    s->play();
    run.runSeconds(1.2f);
    EXPECT_TRUE(s->isPlaying());
    EXPECT_NEAR(s->time(), 0.2f, kTolerance);
    s->setLoop(false);  // the current pass ends 0.3 s from now
    // Switching the loop off lets the current pass finish: at 0.45 s it still plays, at 0.55 s it
    // has ended.
    run.runSeconds(0.25f);
    EXPECT_TRUE(s->isPlaying());
    run.runSeconds(0.1f);
    EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioSourceTest, TimeIsUnscaled) {
    auto* s = source(silentClip("half", 0.5));
    // With game time frozen, the delay and the clip must still run on real frame time: 0.25 + 0.5
    // = 0.75 s, which is over within 0.8 s.
    Time::setTimeScale(0);
    s->playDelayed(0.25f);
    run.runSeconds(0.8f);
    EXPECT_FALSE(s->isPlaying());
    // The time scale is static, so it is put back rather than left at 0 for whatever runs next.
    Time::setTimeScale(1);
}

TEST_F(AudioSourceTest, NothingPlaysWithoutAClipOrOnADisabledSource) {
    // The recorder exists before either play(), so an entry made by mistake would show up here.
    AudioRecorder rec;
    auto* none = source(nullptr);
    none->play();
    EXPECT_FALSE(none->isPlaying());

    auto* disabled = source(silentClip("one", 1.0));
    disabled->setEnabled(false);
    disabled->play();
    EXPECT_FALSE(disabled->isPlaying());
    run.step();
    EXPECT_TRUE(rec.entries().empty());
}

// Both sources share one clip, so each must have a voice of its own. Deactivation stops the sound
// at once, while destruction is deferred, which is why the voices are counted only after another
// step.
TEST_F(AudioSourceTest, DeactivatingOrDestroyingTheObjectStops) {
    auto clip = silentClip("one", 1.0);
    auto* a = source(clip);
    auto* b = source(clip);
    a->play();
    b->play();
    run.step();
    a->gameObject()->setActive(false);
    EXPECT_FALSE(a->isPlaying());
    GameObject::destroy(b->gameObject());
    run.step();
    EXPECT_EQ(device().activeVoiceCount(), 0u);
}

// The Play entry has to show the loop flag and the start position although both are set after
// playDelayed(), in the same frame. Pause, resume and the first stop add one entry each, which
// makes four.
TEST_F(AudioSourceTest, RecorderListsEveryChangeWithItsSettings) {
    AudioRecorder rec;
    auto* s = source(silentClip("chime", 2.0));
    // The order a sound manager uses: volume and clip, delayed start, loop, then the position.
    s->setVolume(0.5f);
    s->playDelayed(0.25f);
    s->setLoop(true);
    s->setTime(0.5f);
    run.runSeconds(0.5f);
    s->pause();
    s->resume();
    s->stop();
    s->stop();  // already stopped: nothing more

    ASSERT_EQ(rec.entries().size(), 4u);
    const AudioRecorder::Entry& play = rec.entries()[0];
    EXPECT_EQ(play.action, AudioAction::Play);
    EXPECT_EQ(play.clip, "chime");
    EXPECT_FLOAT_EQ(play.volume, 0.5f);
    EXPECT_TRUE(play.loop);
    EXPECT_FLOAT_EQ(play.delay, 0.25f);
    EXPECT_FLOAT_EQ(play.start, 0.5f);
    EXPECT_EQ(rec.entries()[1].action, AudioAction::Pause);
    EXPECT_EQ(rec.entries()[2].action, AudioAction::Resume);
    EXPECT_EQ(rec.entries()[3].action, AudioAction::Stop);
    EXPECT_GT(rec.entries()[3].time, play.time);
}

// The clip is over after 0.1 s, so neither the late stop() nor destroying the object may add a
// Stop entry.
TEST_F(AudioSourceTest, RecorderSkipsTheStopOfAClipThatEndedByItself) {
    AudioRecorder rec;
    auto* s = source(silentClip("tick", 0.1));
    s->play();
    run.runSeconds(0.5f);
    s->stop();
    GameObject::destroy(s->gameObject());
    run.step();
    EXPECT_EQ(rec.count(AudioAction::Play, "tick"), 1u);
    EXPECT_EQ(rec.count(AudioAction::Stop), 0u);
}

// No frame runs between the two calls, yet the Play must not be lost, and it must come before the
// Stop.
TEST_F(AudioSourceTest, PlayAndStopInOneFrameAreBothRecorded) {
    AudioRecorder rec;
    auto* s = source(silentClip("tick", 0.1));
    s->play();
    s->stop();
    run.step();
    ASSERT_EQ(rec.entries().size(), 2u);
    EXPECT_EQ(rec.entries()[0].action, AudioAction::Play);
    EXPECT_EQ(rec.entries()[1].action, AudioAction::Stop);
}

// SDL_mixer on the silent driver: the real channel path, with more sounds than channels.
TEST_F(AudioSourceTest, MixerBackendGrowsChannelsForManySounds) {
    // Six more than the device starts with, so the test cannot pass unless channels are added.
    constexpr int kSounds = AudioDevice::kInitialChannels + 6;
    AudioDevice::setBackend(AudioBackend::Mixer);
    // The backend is read when the device is made, so this checks that none exists yet; device()
    // on the next line then creates it on the mixer.
    ASSERT_EQ(run.engine().findSystem<AudioDevice>(), nullptr);
    AudioDevice& d = device();
    ASSERT_FALSE(d.isNull());
    auto clip = silentClip("one", 1.0);
    std::vector<AudioSource*> sources;
    for (int i = 0; i < kSounds; ++i) {
        sources.push_back(source(clip));
        // Even sources loop and odd ones play once, which decides who is still playing at the end.
        sources.back()->setLoop(i % 2 == 0);
        sources.back()->play();
    }
    run.step();
    EXPECT_GE(d.channelCount(), kSounds);
    for (AudioSource* s : sources)
        EXPECT_TRUE(s->isPlaying());
    sources[0]->pause();
    sources[1]->setTime(0.5f);
    sources[2]->setLoop(false);
    sources[3]->setVolume(0.2f);
    run.step();
    sources[0]->resume();
    sources[4]->stop();
    // Longer than what the ending sounds have left: source 1 was moved to 0.5 s and has half a
    // second to go, source 2 at most one pass of a second. Source 0 loops, so it goes on after its
    // pause.
    run.runSeconds(1.5f);
    EXPECT_TRUE(sources[0]->isPlaying());   // looping
    EXPECT_FALSE(sources[1]->isPlaying());  // ended
    EXPECT_FALSE(sources[2]->isPlaying());  // its last pass ended
    EXPECT_FALSE(sources[4]->isPlaying());
}

// The mixer thread's output, watched for a sample louder than a threshold.
std::atomic<bool> g_heardLoud{false};
// Twice the threshold below, so a loud clip is still noticed if mixing lowers its level somewhat.
constexpr int16_t kLoudSample = 12000;
constexpr int kHeardThreshold = 6000;

// Called by SDL_mixer on its audio thread with each finished buffer, hence the atomic flag. `len`
// counts bytes and a sample has two, so there are len / 2 samples. It only ever sets the flag; the
// test clears it.
void watchMix(void*, Uint8* stream, int len) {
    const auto* s = reinterpret_cast<const int16_t*>(stream);
    for (int i = 0; i < len / 2; ++i) {
        if (s[i] > kHeardThreshold || s[i] < -kHeardThreshold) g_heardLoud = true;
    }
}

// Waits up to `limit` of wall time for the mixer to produce a loud sample.
bool heardWithin(std::chrono::milliseconds limit) {
    auto end = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < end) {
        if (g_heardLoud) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // One last look, for a sample that arrived during the final sleep.
    return g_heardLoud;
}

// The mixer runs in real time on its own thread, so this test waits on the wall clock instead of
// stepping frames. It checks for quiet, then sound, then quiet again.
TEST_F(AudioSourceTest, MixerBackendMixesWhatPlaysAndSilencesWhatStops) {
    using namespace std::chrono_literals;
    AudioDevice::setBackend(AudioBackend::Mixer);
    ASSERT_FALSE(device().isNull());
    auto frames = static_cast<size_t>(2.0 * AudioClip::kSampleRate);
    auto loud = std::make_shared<AudioClip>(
        "loud", std::vector<int16_t>(frames * AudioClip::kChannels, kLoudSample));
    auto* s = source(loud);
    Mix_SetPostMix(watchMix, nullptr);
    g_heardLoud = false;
    // Nothing plays yet, so silence here shows that a later hit comes from the clip.
    EXPECT_FALSE(heardWithin(100ms));
    s->setTime(1.0f);
    s->play();
    run.step();
    EXPECT_TRUE(heardWithin(1000ms));
    s->stop();
    std::this_thread::sleep_for(100ms);  // what was mixed before the stop drains
    // Cleared only after the wait; done earlier, buffers mixed before the stop could set it again.
    g_heardLoud = false;
    EXPECT_FALSE(heardWithin(200ms));
    // Unhooks the callback before the fixture takes the engine down.
    Mix_SetPostMix(nullptr, nullptr);
}

}  // namespace
}  // namespace lw
