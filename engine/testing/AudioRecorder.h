#pragma once
// Lists what the audio device started, paused, resumed and stopped while the recorder lives.
// It must go before the engine whose device it listens to.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioRecord.h"

namespace lw {

class AudioDevice;

class AudioRecorder {
public:
    struct Entry {
        AudioAction action;
        std::string clip;  // the clip's name
        std::string path;  // its resource path
        float volume;
        bool loop;
        float delay;
        float start;
        double time;
    };

    /// Listens to the running engine's audio device.
    AudioRecorder();
    explicit AudioRecorder(AudioDevice& device);
    ~AudioRecorder();
    AudioRecorder(const AudioRecorder&) = delete;
    AudioRecorder& operator=(const AudioRecorder&) = delete;

    const std::vector<Entry>& entries() const { return _entries; }
    /// How many entries have this action (and this clip name, when given).
    size_t count(AudioAction action, std::string_view clip = {}) const;
    void clear() { _entries.clear(); }

private:
    AudioDevice& _device;
    uint64_t _listener;
    std::vector<Entry> _entries;
};

}  // namespace lw
