// The car wash's heaviest frame: the rinse with the most drops in the air and all 18 soap bubbles
// still to check against each of them (the car is out of the water's reach, so none is washed
// and every drop goes through every bubble), updated, not drawn.
#include <benchmark/benchmark.h>

#include "BenchGame.h"
#include "app/games/habit/GameCarWash.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/DesignSize.h"

namespace {

using lw::bench::kFrame;
// Seconds of spraying before measuring: the first drops have reached the floor by then.
constexpr float kFillSeconds = 3;
// Far from every cannon: no drop comes near the bubbles.
constexpr float kOutOfReach = 3000;

void BM_CarWashRinseFrame(benchmark::State& state) {
    lw::Engine engine;
    using lw::app::GameCarWash;
    auto* game = lw::bench::startGame<GameCarWash>(engine, "HabitCarWash", "lw_bench_carwash");
    game->callBackWithType(GameCarWash::NEXT_STEP);
    lw::bench::runSeconds(engine, 2.1f);
    if (game->_step != 1 || game->_bubbleList.size() != GameCarWash::kBubbles) {
        state.SkipWithError("the rinse did not start");
        return;
    }
    // The top cannon keeps the most drops in the air: they fall the whole height of the screen.
    game->stopCannonScale();
    game->_subStep = 2;
    game->_carObj.get()->transform().setLocalPosition({kOutOfReach, 0, 0});
    const lw::Vec2 finger = lw::Camera::currentView().worldToScreen(lw::designToWorld({512, 300}));
    lw::Input::get().pushPointerDown(0, finger);
    lw::bench::runSeconds(engine, kFillSeconds);
    size_t drops = 0;
    for (auto _ : state) {
        engine.frame(kFrame);
        drops += game->_waterList.size();
    }
    state.counters["drops"] = static_cast<double>(drops) / static_cast<double>(state.iterations());
    if (game->_bubbleList.size() != GameCarWash::kBubbles)
        state.SkipWithError("a bubble was washed");
}
BENCHMARK(BM_CarWashRinseFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
