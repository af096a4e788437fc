// Platform hot paths: HTTP polling while nothing runs, which every frame pays.
#include <benchmark/benchmark.h>

#include "engine/core/Engine.h"
#include "engine/platform/Http.h"

namespace {

void BM_HttpPollIdle(benchmark::State& state) {
    lw::Engine engine;
    lw::Http& http = engine.system<lw::Http>();
    for (auto _ : state) {
        http.poll();
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_HttpPollIdle);

}  // namespace
