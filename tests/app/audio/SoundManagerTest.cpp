/*
 * Plays effects and music through the sound manager singleton on a headless audio device, using
 * silent WAV files whose lengths decide when a sound ends. The fixture writes the clips and opens
 * an empty prefs folder, then fetches the manager, and the tests look into its child objects and
 * lists after running frames. Switching sound on or off goes through Util, which stores the choice
 * in the prefs and passes it to the manager. The id counter and the volume are static, so they
 * outlive a single test and have to be put back.
 */
#include <gtest/gtest.h>

#include "TempAssets.h"
#include "Wav.h"
#include "app/audio/SoundManager.h"
#include "app/core/Util.h"
#include "app/events/EventLog.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Prefs.h"
#include "engine/testing/HeadlessRunner.h"

namespace lw::app {
namespace {

class SoundManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        AudioDevice::setHeadless(true);
        // The effect lasts 0.5 s; the test of ended effects counts on still hearing it at 0.3 s
        // and on its being over at 0.8 s.
        lw::testing::writeSilentWav(assets.path() / "Sound/btn_1.wav", 0.5);
        lw::testing::writeSilentWav(assets.path() / "Sound/Bgm/bgm_chase.wav", 2.0);
        lw::testing::writeSilentWav(assets.path() / "Sound/Bgm/bgm_intro.wav", 2.0);
        Resources::refresh();
        Prefs::get().open(data.path() / "prefs.json");
        // The counter is static, so without the reset the first id would depend on which tests ran
        // before.
        SoundManager::_sndId = 0;
        sm = SoundManager::getInstance();
    }
    // An effect's child object is named after its decimal id, so a renamed effect is no longer
    // found here.
    GameObject* effect(int id) const { return sm->gameObject()->find(std::to_string(id)); }

    HeadlessRunner run;
    lw::testing::TempAssets assets;
    lw::testing::TempDir data;
    EventLog log;
    SoundManager* sm = nullptr;
};

TEST_F(SoundManagerTest, EffectIdsStartAtZeroAndWrapAfter1024) {
    EXPECT_EQ(sm->playEffect("Sound/btn_1"), 0);
    EXPECT_NE(effect(0), nullptr);
    EXPECT_TRUE(log.find("sound", {{"id", "0", false}, {"clip", "Sound/btn_1", false}}));
    // The id 1024 is still handed out; the call after it starts again at 1, not at 0.
    SoundManager::_sndId = 1024;
    EXPECT_EQ(sm->playEffect("Sound/btn_1"), 1024);
    EXPECT_EQ(sm->playEffect("Sound/btn_1"), 1) << "the wrap is tested before the object is made";
}

TEST_F(SoundManagerTest, SoundOffPlaysNothing) {
    Util::getInstance()->setSoundEnabled(false);
    EXPECT_EQ(sm->playEffect("Sound/btn_1"), -1);
    EXPECT_EQ(sm->_audioObjList.size(), 0u);
    // Sound goes back on because the static volume would otherwise stay 0 for the next test.
    Util::getInstance()->setSoundEnabled(true);
}

TEST_F(SoundManagerTest, AStoredSoundOffReachesTheSoundManagerWhenUtilStarts) {
    // The value must be stored before Util is first fetched, since it is read at that moment. The
    // manager already exists from SetUp, so it has to be told of the setting.
    Prefs::get().setInt("sound_enabled", 0);
    Util::getInstance();
    EXPECT_FALSE(sm->isSoundEnabled);
    EXPECT_EQ(SoundManager::volume, 0.0f);
    EXPECT_EQ(sm->playEffect("Sound/btn_1"), -1);
    Util::getInstance()->setSoundEnabled(true);
}

TEST_F(SoundManagerTest, EndedEffectsAreRemovedExceptWhilePaused) {
    int id = sm->playEffect("Sound/btn_1");
    run.runSeconds(0.3f);
    EXPECT_NE(effect(id), nullptr);
    Util::getInstance()->isPause = true;
    // 0.3 s and 0.5 s make 0.8 s, past the end of the 0.5 s clip, so only the pause keeps the
    // object alive.
    run.runSeconds(0.5f);
    EXPECT_NE(effect(id), nullptr) << "not removed while paused";
    Util::getInstance()->isPause = false;
    run.runFrames(2);
    EXPECT_EQ(effect(id), nullptr);
    EXPECT_TRUE(sm->_audioObjList.empty());
}

TEST_F(SoundManagerTest, PausingTwiceThenResumingOnceLeavesAnEffectOnlyStopAllCanRemove) {
    int id = sm->playEffect("Sound/btn_1", 0, true);
    // Each pause puts one "[pause]" before the name and a resume takes one off: "0" becomes
    // "[pause][pause]0", then "[pause]0". The id lookup wants exactly "0", so stopEffect misses
    // it.
    sm->pauseAllEffect();
    sm->pauseAllEffect();
    ASSERT_EQ(sm->_audioObjList.size(), 1u);
    GameObject* o = sm->_audioObjList[0].get();
    EXPECT_EQ(o->name(), "[pause][pause]" + std::to_string(id));
    sm->resumeAllEffect();
    EXPECT_EQ(o->name(), "[pause]" + std::to_string(id));
    EXPECT_TRUE(o->getComponent<AudioSource>()->isPlaying()) << "resumed";
    sm->stopEffect(id);
    EXPECT_EQ(sm->_audioObjList.size(), 1u) << "not found by its id";
    sm->stopAllEffect();
    EXPECT_TRUE(sm->_audioObjList.empty());
    // The manager's list is empty at once, but the child objects are counted only after a frame
    // has run.
    run.step();
    EXPECT_EQ(sm->gameObject()->childCount(), 0u);
}

TEST_F(SoundManagerTest, MusicSameClipGoesOnAndFadeRemovesIt) {
    sm->playBackground("Sound/Bgm/bgm_chase");
    AudioSource* src = sm->_backgroundObj->getComponent<AudioSource>();
    EXPECT_FLOAT_EQ(src->volume(), SoundManager::kMusicVolume);
    // 0.3 serves as a marker: a restart would set the volume to kMusicVolume again.
    src->setVolume(0.3f);
    GameObject* before = sm->_backgroundObj.get();
    sm->playBackground("Sound/Bgm/bgm_chase");
    EXPECT_EQ(sm->_backgroundObj.get(), before) << "not restarted";
    EXPECT_FLOAT_EQ(src->volume(), 0.3f) << "volume unchanged";

    // From here src and before point to the replaced music, so before is only compared and never
    // dereferenced.
    sm->playBackground("Sound/Bgm/bgm_intro");
    EXPECT_NE(sm->_backgroundObj.get(), before);
    sm->reduceBackGround();
    run.runSeconds(1.0f);
    EXPECT_FALSE(sm->_backgroundObj) << "the fade ends with the music gone";
    sm->pauseBackground();  // no music: nothing happens
    sm->setBackgrounVolume(true);
    EXPECT_TRUE(log.find("music-stop", {}));
}

TEST_F(SoundManagerTest, SwitchingSoundOnAppliesFullVolumeNextFrame) {
    Util* util = Util::getInstance();
    sm->playBackground("Sound/Bgm/bgm_chase");
    util->setSoundEnabled(false);
    EXPECT_FLOAT_EQ(sm->_backgroundObj->getComponent<AudioSource>()->volume(), 0);
    EXPECT_EQ(Prefs::get().getInt("sound_enabled", -1), 0);
    run.step();
    util->setSoundEnabled(true);
    // Switching on first gives kMusicVolume; the next frame raises it to 1.0, so both values are
    // checked around one step.
    EXPECT_FLOAT_EQ(sm->_backgroundObj->getComponent<AudioSource>()->volume(),
                    SoundManager::kMusicVolume);
    run.step();
    EXPECT_FLOAT_EQ(sm->_backgroundObj->getComponent<AudioSource>()->volume(), 1.0f);
}

}  // namespace
}  // namespace lw::app
