#pragma once
// The playback state of one source, kept by the AudioDevice while it plays or is paused.
#include <cstdint>
#include <memory>
#include <vector>

namespace lw {

class AudioClip;

enum class VoiceState : uint8_t { Stopped, Playing, Paused };

struct AudioVoice {
    std::shared_ptr<AudioClip> clip;                  // held while the voice is active
    std::shared_ptr<const std::vector<int16_t>> mix;  // what its channel plays, while it has one
    float volume = 1;
    bool loop = false;
    VoiceState state = VoiceState::Stopped;  // Playing covers the delay before the first sample
    double anchorTime = 0;     // device time at which the clip is (or was) at anchorPos
    double anchorPos = 0;      // seconds into the clip at anchorTime
    double pausedElapsed = 0;  // time since anchorTime when paused (negative: still in the delay)
    double requestTime = 0;    // when play was asked for
    float recordedDelay = 0;   // the delay and start position its records report
    float recordedStart = 0;
    int channel = -1;           // mixer channel, or -1
    int32_t index = -1;         // slot in the device's active list, or -1
    bool announced = false;     // its Play record went out
    bool channelLoops = false;  // the mixer repeats the channel by itself
};

}  // namespace lw
