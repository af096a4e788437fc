#pragma once
// Plays one clip on its object: volume, loop, delayed start, start position, pause and resume.
// Template fields: "clip" (a sound's resource path), "volume" (0 to 1), "loop".
#include <memory>

#include "engine/audio/AudioVoice.h"
#include "engine/core/Component.h"
#include "engine/resources/ComponentRegistry.h"

namespace lw {

class AudioClip;
class AudioDevice;

class AudioSource : public Component {
    LW_COMPONENT(AudioSource, Component)
public:
    AudioSource() = default;
    ~AudioSource() override;
    static void fields(Fields<AudioSource>& f);

    const std::shared_ptr<AudioClip>& clip() const { return _clip; }
    /// Changing the clip stops what plays.
    void setClip(std::shared_ptr<AudioClip> clip);
    float volume() const { return _volume; }
    /// Clamped to 0..1; applies at once to what plays.
    void setVolume(float volume);
    bool loop() const { return _loop; }
    /// Applies at once: switched off, playback ends at the end of the current pass.
    void setLoop(bool loop);

    /// Plays the clip from the start position (restarting it if it plays); nothing without a clip.
    void play() { playDelayed(0); }
    /// As play(), with the first sample `seconds` of real time from now.
    void playDelayed(float seconds);
    /// Holds playback (or the rest of the delay) where it is.
    void pause();
    /// Carries on from where pause() held it.
    void resume();
    /// Stops playback; the next play starts from the beginning.
    void stop();

    /// True from play until the clip ends or is stopped, during the delay too; false when paused.
    bool isPlaying() const;
    bool isPaused() const { return _voice.state == VoiceState::Paused; }
    /// Seconds into the clip: the playback position, or where the next play starts.
    float time() const;
    /// Moves the playback position, or sets where the next play starts when stopped.
    void setTime(float seconds);

    void onDisable() override;

private:
    AudioDevice* device();

    std::shared_ptr<AudioClip> _clip;
    float _volume = 1;
    bool _loop = false;
    float _startTime = 0;
    AudioVoice _voice;
    AudioDevice* _device = nullptr;  // set while the voice is active
};

}  // namespace lw
