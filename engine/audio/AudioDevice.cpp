/*
 * Keeps the timing of playing voices on the engine clock and, when an output is open, mirrors them
 * onto mixer channels. play() only anchors a voice in time and puts it in the active list;
 * endFrame() later reports it, gives it a channel when its delay is over, and retires it when the
 * clock says it ended. The clock, not the mixer, decides position and end, so a device without
 * output keeps the same states. Opening may run on a helper thread, whose results are used only
 * after settleOpen() joins it. Voices belong to their callers, which must keep them in place while
 * active.
 */
#include "engine/audio/AudioDevice.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/audio/AudioClip.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/resources/AssetLoader.h"

namespace lw {

namespace {

AudioBackend g_backend = AudioBackend::Auto;

constexpr Uint16 kSampleFormat = AUDIO_S16SYS;
constexpr int kBytesPerSample = 2;
constexpr int kChunkSamples = 1024;  // about 23 ms of buffering at 44.1 kHz
// Seconds of slack for rounding in the clock: at 0.9999999 s a 1 s clip already counts as ended.
constexpr double kTimeEpsilon = 1e-6;
// SDL_mixer counts extra repeats, so 0 plays once and -1 repeats without end.
constexpr int kLoopForever = -1;
constexpr int kPlayOnce = 0;

double clipLength(const AudioVoice& v) {
    return v.clip ? v.clip->length() : 0.0;
}

// A start position inside the clip: wrapped when looping, at most the end otherwise.
double clampStart(double t, double length, bool loop) {
    // Written as a negation so that NaN also gives 0. With a 3 s clip, 7 becomes 1 when looping
    // and 3 otherwise.
    if (!(t > 0)) return 0;
    if (t < length) return t;
    return loop && length > 0 ? std::fmod(t, length) : length;
}

}  // namespace

void AudioDevice::setBackend(AudioBackend backend) {
    g_backend = backend;
}

AudioDevice::AudioDevice() {
    _active.reserve(kInitialChannels);
    const bool wantOutput = wantedOutput();
    if (wantOutput && !AssetLoader::deterministic()) {
        // Opening a sound card can take a tenth of a second: the window's first frames go on
        // meanwhile, their sounds timed but not heard until it is open. SDL's CPU features
        // are worked out here first: done on two threads at once they can come out wrong.
        SDL_HasSSE2();
        _opener = std::thread([this, wantOutput] {
            _openedOutput = openOutput(wantOutput);
            // Set after the result is stored, so when endFrame() sees it the join hardly waits.
            _openerDone = true;
            // SDL keeps an error text per thread that only its own threads free.
            SDL_TLSCleanup();
        });
        return;
    }
    finishOpen(openOutput(wantOutput));
}

bool AudioDevice::openOutput(bool wantOutput) {
    std::string problem;
    const bool output = wantOutput && openMixer(problem);
    if (!problem.empty()) _openProblems.push_back(problem);
    if (!output && wantOutput) {
        _openProblems.push_back("no audio output opened: sounds are timed but not heard");
    }
    return output;
}

void AudioDevice::finishOpen(bool output) {
    for (const std::string& p : _openProblems)
        Log::warning(p);
    _openProblems.clear();
    _output = output;
    if (_output) growChannels();
}

bool AudioDevice::wantedOutput() const {
    const char* driver = SDL_getenv("SDL_AUDIODRIVER");
    bool dummyDriver = driver && std::strcmp(driver, "dummy") == 0;
    return g_backend == AudioBackend::Mixer || (g_backend == AudioBackend::Auto && !dummyDriver);
}

void AudioDevice::settleOpen() {
    // After the join the thread is no longer joinable, so later calls return here, including the
    // one growChannels() makes through channelCount().
    if (!_opener.joinable()) return;
    _opener.join();
    finishOpen(_openedOutput);
}

bool AudioDevice::isNull() const {
    const_cast<AudioDevice*>(this)->settleOpen();
    return !_output;
}

int AudioDevice::channelCount() const {
    const_cast<AudioDevice*>(this)->settleOpen();
    return static_cast<int>(_views.size());
}

AudioDevice::~AudioDevice() {
    // The opener writes to this object, so it is joined before anything is torn down.
    settleOpen();
    for (AudioVoice* v : _active) {
        releaseChannel(*v);
        // Tells the owning source that its voice is in no device now, so its destructor does not
        // call back into this one.
        v->index = -1;
        v->state = VoiceState::Stopped;
        v->clip.reset();
    }
    _active.clear();
    closeMixer();
}

bool AudioDevice::openMixer(std::string& problem) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        problem = std::string("cannot start SDL audio: ") + SDL_GetError();
        return false;
    }
    // Clips are decoded by AudioClip itself; the mixer plays them in one format, unchanged.
    if (Mix_OpenAudioDevice(AudioClip::kSampleRate, kSampleFormat, AudioClip::kChannels,
                            kChunkSamples, nullptr, 0) != 0) {
        problem = std::string("cannot open audio: ") + Mix_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    return true;
}

void AudioDevice::closeMixer() {
    if (!_output) return;
    Mix_HaltChannel(-1);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    _output = false;
}

double AudioDevice::now() const {
    Engine* e = Engine::currentOrNull();
    return e ? e->time().unscaledTime : 0.0;
}

// ---- Timing ---------------------------------------------------------------------------------

double AudioDevice::rawPosition(const AudioVoice& v, double t) const {
    // During a delay t is before anchorTime, so elapsed is negative: with a 2 s delay and start 1,
    // the position begins at -1.
    double elapsed = v.state == VoiceState::Paused ? v.pausedElapsed : t - v.anchorTime;
    return v.anchorPos + elapsed;
}

bool AudioDevice::hasEnded(const AudioVoice& v, double t) const {
    if (v.state != VoiceState::Playing) return false;
    double length = clipLength(v);
    if (v.loop && length > 0) return false;
    return rawPosition(v, t) + kTimeEpsilon >= length;
}

bool AudioDevice::isPlaying(const AudioVoice& v) const {
    return v.state == VoiceState::Playing && !hasEnded(v, now());
}

double AudioDevice::position(const AudioVoice& v) const {
    if (v.state == VoiceState::Stopped) return 0;
    double length = clipLength(v);
    // Holds the start position during a delay, when the raw position is still below it.
    double p = std::max(v.anchorPos, rawPosition(v, now()));
    if (v.loop && length > 0) return std::fmod(p, length);
    return std::min(p, length);
}

// ---- Playback -------------------------------------------------------------------------------

void AudioDevice::play(AudioVoice& v, std::shared_ptr<AudioClip> clip, float delay, float start) {
    // retire() sends no Stop record; AudioSource calls stop() first, which does.
    if (v.state != VoiceState::Stopped) retire(v);
    if (!clip) return;
    double t = now();
    v.clip = std::move(clip);
    v.state = VoiceState::Playing;
    v.requestTime = t;
    v.anchorTime = t + std::max(0.0f, delay);
    v.anchorPos = clampStart(start, v.clip->length(), v.loop);
    v.pausedElapsed = 0;
    v.announced = false;
    // No channel yet: endFrame() takes one once the delay has run out and the output is open.
    v.channel = -1;
    v.channelLoops = false;
    v.index = static_cast<int32_t>(_active.size());
    _active.push_back(&v);
}

void AudioDevice::pause(AudioVoice& v) {
    double t = now();
    if (v.state != VoiceState::Playing || hasEnded(v, t)) return;
    // A voice paused in the frame it was started has its Play record sent now, ahead of the Pause.
    announce(v);
    v.pausedElapsed = t - v.anchorTime;
    v.state = VoiceState::Paused;
    if (v.channel >= 0) Mix_Pause(v.channel);
    record(v, AudioAction::Pause);
}

void AudioDevice::resume(AudioVoice& v) {
    if (v.state != VoiceState::Paused) return;
    // Shifts the anchor past the pause: held after 2 s and resumed at time 10, it becomes 8.
    v.anchorTime = now() - v.pausedElapsed;
    v.state = VoiceState::Playing;
    if (v.channel >= 0) Mix_Resume(v.channel);
    record(v, AudioAction::Resume);
}

void AudioDevice::stop(AudioVoice& v) {
    if (v.state == VoiceState::Stopped) return;
    // A voice that already ended stops silently: it was retired in all but name.
    if (v.state == VoiceState::Paused || !hasEnded(v, now())) {
        announce(v);
        record(v, AudioAction::Stop);
    }
    retire(v);
}

void AudioDevice::setLoop(AudioVoice& v, bool loop) {
    if (v.loop == loop) return;
    double t = now();
    if (!loop && v.state != VoiceState::Stopped) {
        // The clock counts passes while looping; from here it counts within the current one.
        double elapsed = v.state == VoiceState::Paused ? v.pausedElapsed : t - v.anchorTime;
        if (elapsed >= 0) {
            // position() must run while v.loop is still true. 7.5 s into a looping 3 s clip it
            // gives 1.5; kept at 7.5, the voice would count as ended at once.
            v.anchorPos = position(v);
            if (v.state == VoiceState::Paused) {
                v.pausedElapsed = 0;
            } else {
                v.anchorTime = t;
            }
        }
    }
    v.loop = loop;
    // The mixer would go on repeating by itself, so a playing channel is started again to play
    // just the rest.
    if (!loop && v.channelLoops) {
        if (v.state == VoiceState::Playing) {
            startChannel(v, v.anchorPos);
        } else {
            releaseChannel(v);
        }
    }
}

void AudioDevice::setVolume(AudioVoice& v, float volume) {
    v.volume = std::clamp(volume, 0.0f, 1.0f);
    if (v.channel >= 0)
        Mix_Volume(v.channel, static_cast<int>(std::lround(v.volume * MIX_MAX_VOLUME)));
}

void AudioDevice::setPosition(AudioVoice& v, float seconds) {
    double t = now();
    if (v.state == VoiceState::Stopped || hasEnded(v, t)) return;
    double p = clampStart(seconds, clipLength(v), v.loop);
    v.anchorPos = p;
    if (v.state == VoiceState::Playing) {
        // Within the delay only the start position changes; the anchor time, and so the wait,
        // stays.
        if (t >= v.anchorTime) {
            v.anchorTime = t;
            if (v.channel >= 0) startChannel(v, p);
        }
    } else {
        // A negative value is the rest of a delay, which is kept.
        if (v.pausedElapsed >= 0) v.pausedElapsed = 0;
        // Heard again from the new position when resumed.
        releaseChannel(v);
    }
}

void AudioDevice::endFrame() {
    if (_openerDone) settleOpen();
    if (_active.empty()) return;
    double t = now();
    for (size_t i = 0; i < _active.size();) {
        AudioVoice& v = *_active[i];
        // Play is reported here rather than in play(), so volume, loop or position set later in
        // the same frame are included.
        announce(v);
        if (v.state == VoiceState::Playing) {
            if (hasEnded(v, t)) {
                retire(v);  // the last voice moved into slot i
                continue;
            }
            // Voices started before the output opened come in here at their current position, not
            // at the beginning.
            if (_output && t + kTimeEpsilon >= v.anchorTime) {
                if (v.channel < 0) {
                    startChannel(v, position(v));
                } else if (v.loop && !v.channelLoops && !Mix_Playing(v.channel)) {
                    // A channel started partway through the clip, or before looping was on, plays
                    // once and stops; started from the top, the mixer can repeat it alone.
                    startChannel(v, 0);
                }
            }
        }
        ++i;
    }
}

void AudioDevice::announce(AudioVoice& v) {
    if (v.announced) return;
    v.announced = true;
    v.recordedDelay = static_cast<float>(std::max(0.0, v.anchorTime - v.requestTime));
    v.recordedStart = static_cast<float>(v.anchorPos);
    record(v, AudioAction::Play);
}

void AudioDevice::record(const AudioVoice& v, AudioAction action) {
    if (onRecord.count() == 0 || !v.clip) return;
    AudioRecord r;
    r.action = action;
    r.clip = v.clip.get();
    r.volume = v.volume;
    r.loop = v.loop;
    r.delay = v.recordedDelay;
    r.start = v.recordedStart;
    r.time = action == AudioAction::Play ? v.requestTime : now();
    onRecord.invoke(r);
}

void AudioDevice::retire(AudioVoice& v) {
    releaseChannel(v);
    if (v.index >= 0) {
        auto slot = static_cast<size_t>(v.index);
        // The last voice fills the gap: retiring A from A, B, C leaves C, B. When v is itself the
        // last, the index set here is cleared below.
        AudioVoice* last = _active.back();
        _active[slot] = last;
        last->index = v.index;
        _active.pop_back();
    }
    v.index = -1;
    v.state = VoiceState::Stopped;
    v.clip.reset();
}

// ---- Mixer channels -------------------------------------------------------------------------

bool AudioDevice::growChannels() {
    int had = channelCount();
    // Gives 64 channels at first, then 128, 256 and so on.
    int want = std::max(kInitialChannels, had * 2);
    if (Mix_AllocateChannels(want) < want) {
        Log::warning("cannot allocate more audio channels");
        return false;
    }
    // Lowest numbers on top of the stack, so channels are used in order.
    for (int ch = want - 1; ch >= had; --ch)
        _freeChannels.push_back(ch);
    // Chunks are held by pointer because the mixer keeps their addresses, which must not move when
    // the vector grows.
    while (channelCount() < want)
        _views.push_back(std::make_unique<Mix_Chunk>());
    return true;
}

int AudioDevice::acquireChannel() {
    if (!_output) return -1;
    // When none can be added the voice stays without a channel, and endFrame() tries again next
    // frame.
    if (_freeChannels.empty() && !growChannels()) return -1;
    int ch = _freeChannels.back();
    _freeChannels.pop_back();
    return ch;
}

void AudioDevice::releaseChannel(AudioVoice& v) {
    if (v.channel < 0) return;
    // Halted under the mixer's lock, so it never reads a clip that is about to go.
    Mix_HaltChannel(v.channel);
    _freeChannels.push_back(v.channel);
    v.channel = -1;
    v.channelLoops = false;
    v.mix.reset();
}

void AudioDevice::startChannel(AudioVoice& v, double offset) {
    if (v.channel < 0) {
        v.channel = acquireChannel();
        if (v.channel < 0) return;
    } else {
        Mix_HaltChannel(v.channel);
    }
    // A clip stored in another format is converted once for all the voices playing it.
    if (!v.mix) v.mix = v.clip->playable();
    if (!v.mix) return;
    const std::vector<int16_t>& samples = *v.mix;
    size_t frames = samples.size() / AudioClip::kChannels;
    // An offset of 1.5 s is frame 66150; the minimum keeps it within the clip.
    auto first = std::min(frames, static_cast<size_t>(offset * AudioClip::kSampleRate));
    if (first == frames) {
        if (!v.loop) return;
        first = 0;
    }
    Mix_Chunk& view = *_views[static_cast<size_t>(v.channel)];
    view.allocated = 0;
    // The mixer only reads the buffer; the voice holds it until its channel is halted.
    view.abuf = reinterpret_cast<Uint8*>(const_cast<int16_t*>(samples.data()) +
                                         first * AudioClip::kChannels);
    view.alen = static_cast<Uint32>((frames - first) * AudioClip::kChannels * kBytesPerSample);
    view.volume = MIX_MAX_VOLUME;
    // The mixer repeats just the view, so it may loop by itself only when that is the whole clip;
    // from 2 s into a 3 s clip it would repeat the last second.
    v.channelLoops = v.loop && first == 0;
    Mix_Volume(v.channel, static_cast<int>(std::lround(v.volume * MIX_MAX_VOLUME)));
    if (view.alen == 0 ||
        Mix_PlayChannel(v.channel, &view, v.channelLoops ? kLoopForever : kPlayOnce) < 0) {
        v.channelLoops = false;
    }
}

}  // namespace lw
