// Tween hot paths: one frame of many running tweens and sequences, with tweeny as the reference.
#include <benchmark/benchmark.h>
#include <tweeny/tweeny.h>

#include <cstdint>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include "AllocationCounter.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/tween/Tweens.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr int32_t kFrameMs = 16;
constexpr float kTweenSeconds = 1.0f;
constexpr int32_t kTweenMs = 1000;
constexpr float kDistance = 100.0f;
// Frames run before timing, so that every tween has started and read its start values.
constexpr int kWarmUpFrames = 3;

class BenchFade : public lw::Component {
public:
    float alpha() const { return _alpha; }
    void setAlpha(float a) { _alpha = a; }

private:
    float _alpha = 1;
};

std::vector<lw::GameObject*> makeObjects(int n) {
    std::vector<lw::GameObject*> objects;
    objects.reserve(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i)
        objects.push_back(lw::GameObject::create("o" + std::to_string(i)));
    return objects;
}

void reportPerFrame(benchmark::State& state, int n, uint64_t allocations) {
    const auto frames = static_cast<double>(state.iterations());
    state.SetItemsProcessed(state.iterations() * n);
    state.counters["allocs_per_frame"] =
        benchmark::Counter(static_cast<double>(allocations) / frames);
    state.counters["ns_per_tween"] =
        benchmark::Counter(frames * n, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// N running tweens of one float of an object's position (local x), advanced one frame.
void BM_TweenUpdate(benchmark::State& state) {
    lw::Engine engine;
    const auto n = static_cast<int>(state.range(0));
    auto objects = makeObjects(n);
    for (lw::GameObject* o : objects) {
        lw::tween::moveLocalX(o, kDistance, kTweenSeconds)->setLoops(-1, lw::LoopType::Yoyo);
    }
    lw::TweenManager& tweens = lw::TweenManager::current();
    for (int i = 0; i < kWarmUpFrames; ++i)
        tweens.update(kFrame);
    const uint64_t before = lw::bench::allocationCount();
    for (auto _ : state)
        tweens.update(kFrame);
    reportPerFrame(state, n, lw::bench::allocationCount() - before);
    if (tweens.runningCount() != static_cast<size_t>(n)) state.SkipWithError("tweens stopped");
}
BENCHMARK(BM_TweenUpdate)->Arg(10000);

// The same workload with tweeny: each tween writes the same object's local x from its step
// callback.
void BM_TweenyUpdate(benchmark::State& state) {
    lw::Engine engine;
    const auto n = static_cast<int>(state.range(0));
    auto objects = makeObjects(n);
    std::vector<tweeny::tween<float>> tweens;
    tweens.reserve(static_cast<size_t>(n));
    for (lw::GameObject* o : objects) {
        lw::Transform* tr = &o->transform();
        auto t = tweeny::from(0.0f).to(kDistance).during(kTweenMs);
        t.onStep([tr](float x) {
            lw::Vec3 p = tr->localPosition();
            p.x = x;
            tr->setLocalPosition(p);
            return false;
        });
        tweens.push_back(std::move(t));
    }
    auto frame = [&] {
        for (auto& t : tweens) {
            t.step(kFrameMs);
            // Back and forth for ever, as the yoyo loop of ours.
            if (t.progress() >= 1.0f)
                t.backward();
            else if (t.progress() <= 0.0f)
                t.forward();
        }
    };
    for (int i = 0; i < kWarmUpFrames; ++i)
        frame();
    const uint64_t before = lw::bench::allocationCount();
    for (auto _ : state)
        frame();
    reportPerFrame(state, n, lw::bench::allocationCount() - before);
}
BENCHMARK(BM_TweenyUpdate)->Arg(10000);

// N sequences of five steps (move, joined fade, interval, callback, scale), looping, one frame.
void BM_SequenceUpdate(benchmark::State& state) {
    lw::Engine engine;
    const auto n = static_cast<int>(state.range(0));
    auto objects = makeObjects(n);
    uint64_t callbacks = 0;
    for (lw::GameObject* o : objects) {
        auto* fade = o->addComponent<BenchFade>();
        lw::tween::sequence()
            ->append(lw::tween::moveLocal(o, {kDistance, kDistance, 0}, kTweenSeconds))
            ->join(lw::tween::fade(fade, 0, kTweenSeconds))
            ->appendInterval(kTweenSeconds / 2)
            ->appendCallback([&callbacks] { ++callbacks; })
            ->append(lw::tween::scale(o, 2, kTweenSeconds))
            ->setLoops(-1);
    }
    lw::TweenManager& tweens = lw::TweenManager::current();
    for (int i = 0; i < kWarmUpFrames; ++i)
        tweens.update(kFrame);
    const uint64_t before = lw::bench::allocationCount();
    for (auto _ : state)
        tweens.update(kFrame);
    reportPerFrame(state, n, lw::bench::allocationCount() - before);
    benchmark::DoNotOptimize(callbacks);
    if (tweens.runningCount() != static_cast<size_t>(n)) state.SkipWithError("sequences stopped");
}
BENCHMARK(BM_SequenceUpdate)->Arg(1000);

}  // namespace
