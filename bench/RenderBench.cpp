// Drawing: 2,000 sprites of 64 x 64 in 200 sorting orders, software renderer, 1024 x 614.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include "AllocationCounter.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"

namespace {

// Builds a scene of sprites that share one texture, then times the renderer drawing it over and
// over. drawSprites does the work for both benchmarks, which differ only in whether some sprites
// are rotated. The engine is stepped just once, before the timing, so the timed loop measures
// drawing and no scene update.
constexpr int kSpriteSize = 64;
constexpr int kSortingOrders = 200;
constexpr float kSpriteScale = 100;

void drawSprites(benchmark::State& state, int rotateEvery) {
    lw::Engine engine;
    lw::Renderer& renderer = lw::Renderer::get();
    const auto n = static_cast<int>(state.range(0));
    std::vector<uint8_t> rgba(kSpriteSize * kSpriteSize * 4);
    for (size_t i = 0; i < rgba.size(); i += 4) {
        rgba[i] = static_cast<uint8_t>(i % 251);
        rgba[i + 1] = 180;
        rgba[i + 2] = 90;
        // Every seventh pixel is half transparent, so a sprite mixes opaque pixels with ones that
        // need blending.
        rgba[i + 3] = (i / 4) % 7 == 0 ? 128 : 255;
    }
    auto sprite = lw::Sprite::fromTexture(
        lw::Texture::fromPixels(kSpriteSize, kSpriteSize, rgba.data(), false));
    // A fixed pseudo-random layout over the screen (and a little past it, so culling works).
    uint32_t seed = 12345;
    auto next = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        // Dropping the low 8 bits leaves 24, which a float holds exactly, so the result is at
        // least 0 and always below 1.
        return static_cast<float>(seed >> 8) / static_cast<float>(1u << 24);
    };
    for (int i = 0; i < n; ++i) {
        auto* o = lw::GameObject::create("s" + std::to_string(i));
        o->transform().setLocalPosition({next() * 1200 - 600, next() * 700 - 350, 0});
        o->transform().setLocalScale({kSpriteScale, kSpriteScale, 1});
        // Zero means no rotation and must be ruled out before the modulo. A rotated sprite takes
        // one more number from next(), so the layouts of the two benchmarks differ from sprite 1
        // on.
        if (rotateEvery > 0 && i % rotateEvery == 0)
            o->transform().setLocalEulerAngles({0, 0, next() * 360});
        auto* r = o->addComponent<lw::SpriteRenderer>();
        r->sprite = sprite;
        // With 2,000 sprites, ten share each order: 0, 200, 400 and so on get order 0.
        r->sortingOrder = i % kSortingOrders;
    }
    engine.frame(1.0f / 60.0f);
    renderer.drawFrame();  // warm: textures uploaded, lists sized
    const uint64_t before = lw::bench::allocationCount();
    for (auto _ : state)
        renderer.drawFrame();
    // Read before the counters are filled in, as adding them may allocate.
    const uint64_t allocations = lw::bench::allocationCount() - before;
    state.counters["allocs_per_frame"] =
        static_cast<double>(allocations) /
        static_cast<double>(std::max<int64_t>(1, state.iterations()));
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["quads"] = renderer.stats().quads;
    state.counters["culled"] = renderer.stats().culled;
}

void BM_DrawSprites(benchmark::State& state) {
    drawSprites(state, 0);
}
BENCHMARK(BM_DrawSprites)->Arg(2000)->Unit(benchmark::kMillisecond);

// The same with every fifth sprite rotated (drawn as triangles rather than blits).
constexpr int kRotateEvery = 5;
void BM_DrawSpritesRotated(benchmark::State& state) {
    drawSprites(state, kRotateEvery);
}
BENCHMARK(BM_DrawSpritesRotated)->Arg(2000)->Unit(benchmark::kMillisecond);

}  // namespace
