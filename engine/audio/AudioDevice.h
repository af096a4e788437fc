#pragma once
// Plays clips on SDL2_mixer channels, or keeps the same states and timing without sound (the
// null device: headless, SDL_AUDIODRIVER=dummy, or when no output opens). Time is unscaled.
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/audio/AudioRecord.h"
#include "engine/audio/AudioVoice.h"
#include "engine/core/EngineSystem.h"
#include "engine/core/Event.h"

struct Mix_Chunk;

namespace lw {

class AudioClip;

enum class AudioBackend {
    Auto,   // SDL2_mixer on the system's output, or the null device when none opens
    Null,   // no output: states and timing only
    Mixer,  // SDL2_mixer on whatever driver SDL picks, even "dummy" (tests of the mixing path)
};

class AudioDevice : public EngineSystem {
public:
    static constexpr int kInitialChannels = 64;

    AudioDevice();
    ~AudioDevice() override;
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;

    /// Chooses the backend of devices created from now on (the default is Auto).
    static void setBackend(AudioBackend backend);
    /// Headless programs call this before the first sound: no output device is opened.
    static void setHeadless(bool headless) {
        setBackend(headless ? AudioBackend::Null : AudioBackend::Auto);
    }

    /// True when nothing is heard: playback is timed only.
    bool isNull() const;
    /// Mixer channels allocated (grows past kInitialChannels when more sounds play at once).
    int channelCount() const;
    /// Voices playing, waiting for their delay, or paused.
    size_t activeVoiceCount() const { return _active.size(); }
    /// The unscaled engine time that playback is measured in.
    double now() const;

    /// Every play, pause, resume and stop, with the clip and its settings.
    Event<const AudioRecord&> onRecord;

    /// Main thread: waits for a device still opening in the background (windowed runs) and logs
    /// how it went. Playback calls it when they need the device.
    void settleOpen();

    // Playback of one voice (AudioSource drives these).
    /// Starts `clip` after `delay` seconds, `start` seconds into it; restarts an active voice.
    void play(AudioVoice& v, std::shared_ptr<AudioClip> clip, float delay, float start);
    void pause(AudioVoice& v);
    void resume(AudioVoice& v);
    void stop(AudioVoice& v);
    void setLoop(AudioVoice& v, bool loop);
    void setVolume(AudioVoice& v, float volume);
    /// Moves the playback position to `seconds` into the clip (the start position during a delay).
    void setPosition(AudioVoice& v, float seconds);
    /// True while waiting for the delay or sounding; false when paused, stopped or ended.
    bool isPlaying(const AudioVoice& v) const;
    /// Seconds into the clip (within one pass when looping).
    double position(const AudioVoice& v) const;

    /// Starts voices whose delay ran out, repeats loops and retires voices that ended.
    void endFrame() override;

private:
    bool openMixer(std::string& problem);
    /// Opens SDL_mixer on the output if wanted; any thread.
    bool openOutput(bool wantOutput);
    /// Main thread: logs how the opening went and gets the channels ready.
    void finishOpen(bool output);
    bool wantedOutput() const;
    void closeMixer();
    double rawPosition(const AudioVoice& v, double now) const;
    bool hasEnded(const AudioVoice& v, double now) const;
    void announce(AudioVoice& v);
    void record(const AudioVoice& v, AudioAction action);
    void retire(AudioVoice& v);
    void startChannel(AudioVoice& v, double offset);
    void releaseChannel(AudioVoice& v);
    bool growChannels();
    int acquireChannel();

    bool _output = false;  // SDL_mixer is open on the output: what plays is heard
    std::vector<AudioVoice*> _active;
    std::vector<std::unique_ptr<Mix_Chunk>> _views;  // per channel: the part of a clip it plays
    std::vector<int> _freeChannels;
    std::thread _opener;  // opens the output off the main thread; joined by settleOpen()
    std::atomic<bool> _openerDone{false};
    bool _openedOutput = false;
    std::vector<std::string> _openProblems;  // what went wrong opening, logged on the main thread
};

}  // namespace lw
