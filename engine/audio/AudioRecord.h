#pragma once
// What the audio device reports to listeners (tests, the event log) for every playback change.

namespace lw {

class AudioClip;

enum class AudioAction { Play, Pause, Resume, Stop };

/// "play", "pause", "resume" or "stop".
const char* audioActionName(AudioAction action);

struct AudioRecord {
    AudioAction action = AudioAction::Play;
    const AudioClip* clip = nullptr;  // never null in a record
    float volume = 1;
    bool loop = false;
    float delay = 0;  // seconds between the request and the first sample
    float start = 0;  // seconds into the clip at which playback starts
    double time = 0;  // unscaled engine time of the request
};

}  // namespace lw
