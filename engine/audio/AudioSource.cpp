/*
 * Puts one voice of the audio device under a component's control. Settings live in the component
 * and are copied into the voice when play starts; while the voice has a slot in the device (index
 * 0 or more), changes go through the device so that they are heard at once. The device clears that
 * index when the clip ends, after which calls touch only the stored settings.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace lw {

LW_REGISTER_COMPONENT(AudioSource);

void AudioSource::fields(Fields<AudioSource>& f) {
    f("clip", &AudioSource::_clip)("volume", &AudioSource::_volume)("loop", &AudioSource::_loop);
}

AudioSource::~AudioSource() {
    // The device forgets the voice itself when it goes first.
    if (_voice.index >= 0 && _device) _device->stop(_voice);
}

AudioDevice* AudioSource::device() {
    // An active voice stays with the device that lists it; the current engine is asked only when
    // the voice is idle.
    if (_voice.index >= 0 && _device) return _device;
    Engine* e = Engine::currentOrNull();
    _device = e ? &e->system<AudioDevice>() : nullptr;
    return _device;
}

void AudioSource::setClip(std::shared_ptr<AudioClip> clip) {
    if (clip == _clip) return;
    // This also clears the start position, so a setTime() meant for the new clip must come after.
    stop();
    _clip = std::move(clip);
}

void AudioSource::setVolume(float volume) {
    _volume = std::clamp(volume, 0.0f, 1.0f);
    _voice.volume = _volume;
    if (_voice.index >= 0) device()->setVolume(_voice, _volume);
}

void AudioSource::setLoop(bool loop) {
    _loop = loop;
    if (_voice.index >= 0) {
        device()->setLoop(_voice, loop);
    } else {
        _voice.loop = loop;
    }
}

void AudioSource::playDelayed(float seconds) {
    if (!isActiveAndEnabled()) {
        Log::warning("cannot play a disabled audio source on " +
                     (gameObject() ? gameObject()->path() : std::string("no object")));
        return;
    }
    AudioDevice* d = device();
    if (!d) return;
    // Read before stop() sets it to 0: a start position serves one play, and the next begins at
    // the top.
    float start = _startTime;
    stop();
    if (!_clip) return;
    _voice.volume = std::clamp(_volume, 0.0f, 1.0f);
    _voice.loop = _loop;
    d->play(_voice, _clip, seconds, start);
}

void AudioSource::pause() {
    if (_voice.index >= 0) device()->pause(_voice);
}

void AudioSource::resume() {
    if (_voice.index >= 0) device()->resume(_voice);
}

void AudioSource::stop() {
    _startTime = 0;
    if (_voice.index >= 0) device()->stop(_voice);
}

bool AudioSource::isPlaying() const {
    return _voice.index >= 0 && _device && _device->isPlaying(_voice);
}

float AudioSource::time() const {
    if (_voice.index >= 0 && _device) return static_cast<float>(_device->position(_voice));
    return _startTime;
}

void AudioSource::setTime(float seconds) {
    if (_voice.index >= 0) {
        device()->setPosition(_voice, seconds);
    } else {
        _startTime = std::max(0.0f, seconds);
    }
}

void AudioSource::onDisable() {
    stop();
}

}  // namespace lw
