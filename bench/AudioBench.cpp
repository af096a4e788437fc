// Audio hot paths: starting, running and stopping 64 effects at once; starting a long voice
// stored at half the playing rate.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kEffects = 64;
constexpr double kClipSeconds = 0.5;

// One frame in which 64 effects start, then one in which they stop. Arg 1: SDL_mixer on the
// silent driver; arg 0: the null device.
void BM_StartAndStop64Effects(benchmark::State& state) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    lw::AudioDevice::setBackend(state.range(0) ? lw::AudioBackend::Mixer : lw::AudioBackend::Null);
    lw::Engine engine;
    auto frames = static_cast<size_t>(kClipSeconds * lw::AudioClip::kSampleRate);
    auto clip = std::make_shared<lw::AudioClip>(
        "bench", std::vector<int16_t>(frames * lw::AudioClip::kChannels));
    std::vector<lw::AudioSource*> sources;
    for (int i = 0; i < kEffects; ++i) {
        auto* s = lw::GameObject::create("fx")->addComponent<lw::AudioSource>();
        s->setClip(clip);
        sources.push_back(s);
    }
    for (auto _ : state) {
        for (auto* s : sources)
            s->play();
        engine.frame(kFrame);
        for (auto* s : sources)
            s->stop();
        engine.frame(kFrame);
    }
    state.SetItemsProcessed(state.iterations() * kEffects);
    lw::AudioDevice::setBackend(lw::AudioBackend::Auto);
}
BENCHMARK(BM_StartAndStop64Effects)->Arg(0)->Arg(1);

constexpr double kVoiceSeconds = 8;  // the longest narrations
constexpr int kVoiceRate = lw::AudioClip::kSampleRate / 2;

// The frame a long mono voice at 22.05 kHz starts in on SDL_mixer (it is converted to the playing
// format then), and the one it stops in (the copy is let go). Bound: 3 ms, a fifth of a frame.
void BM_StartLongVoice(benchmark::State& state) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    lw::AudioDevice::setBackend(lw::AudioBackend::Mixer);
    lw::Engine engine;
    std::vector<int16_t> samples(static_cast<size_t>(kVoiceSeconds * kVoiceRate));
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = static_cast<int16_t>((i * 37) % 20000 - 10000);
    auto clip = std::make_shared<lw::AudioClip>("voice", std::move(samples), kVoiceRate, 1);
    auto* source = lw::GameObject::create("voice")->addComponent<lw::AudioSource>();
    source->setClip(clip);
    for (auto _ : state) {
        source->play();
        engine.frame(kFrame);
        source->stop();
        engine.frame(kFrame);
    }
    lw::AudioDevice::setBackend(lw::AudioBackend::Auto);
}
BENCHMARK(BM_StartLongVoice)->Unit(benchmark::kMillisecond);

}  // namespace
