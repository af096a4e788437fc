// Audio hot paths: starting, running and stopping 64 effects at once.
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

}  // namespace
