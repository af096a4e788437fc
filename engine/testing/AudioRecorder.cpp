/*
 * Copies what the device reports into entries with their own strings, from construction until the
 * destructor removes the listener, and counts them by action and clip name.
 */
#include "engine/testing/AudioRecorder.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/core/Engine.h"

namespace lw {

AudioRecorder::AudioRecorder() : AudioRecorder(Engine::current().system<AudioDevice>()) {}

AudioRecorder::AudioRecorder(AudioDevice& device) : _device(device) {
    _listener = _device.onRecord.add([this](const AudioRecord& r) {
        _entries.push_back(
            {r.action, r.clip->name(), r.clip->path(), r.volume, r.loop, r.delay, r.start, r.time});
    });
}

AudioRecorder::~AudioRecorder() {
    // The callback captures this, so it must not outlive the recorder.
    _device.onRecord.remove(_listener);
}

size_t AudioRecorder::count(AudioAction action, std::string_view clip) const {
    size_t n = 0;
    for (const Entry& e : _entries) {
        if (e.action == action && (clip.empty() || e.clip == clip)) ++n;
    }
    return n;
}

}  // namespace lw
