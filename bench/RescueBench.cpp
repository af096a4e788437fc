// The rescue games' heaviest frames, updated, not drawn: the well's descent (the pod falling
// through the shaft and resting on rocks while the child taps) and the brake's shield (the road
// scrolling, the shield following Corra and Wickit's body bumping into it while the child taps).
// Each benchmark plays the step from its start again and again and reports the worst frame.
#include <benchmark/benchmark.h>

#include <time.h>

#include <algorithm>
#include <functional>

#include "BenchGame.h"
#include "app/games/rescue/GameRescueBrake.h"
#include "app/games/rescue/GameRescueWell.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/DesignSize.h"
#include "engine/tween/TweenManager.h"

namespace {

using lw::bench::kFrame;
constexpr float kStepFrames = 2.1f / kFrame;

lw::Vec2 screenOf(lw::Vec2 design) {
    return lw::Camera::currentView().worldToScreen(lw::designToWorld(design));
}

/// Restarts the play-through and walks to `step` (outside the timing); what the last play left
/// running goes first, as at the host's ending.
void toStep(lw::Engine& engine, lw::app::RescueGame* game, int step) {
    lw::TweenManager::current().killAll();
    game->startGame();
    for (int i = 0; i < 90; ++i)
        engine.frame(kFrame);
    while (game->_step < step) {
        game->callBackWithType(lw::app::MiniGame::NEXT_STEP);
        for (int i = 0; i < kStepFrames; ++i)
            engine.frame(kFrame);
    }
}

/// This thread's CPU time in microseconds: a frame's own work, whatever else the machine runs.
double threadMicros() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e6 + static_cast<double>(t.tv_nsec) / 1e3;
}

/// Times frames of a step: `act` queues the child's input before each frame and says when the
/// step is over; the step is then played again from its start. The first play warms the caches
/// (sounds, sparkles and crumbles loaded on first use) and is left out of the worst frame.
void worstFrame(benchmark::State& state, lw::Engine& engine, lw::app::RescueGame* game, int step,
                const std::function<bool(int frame)>& act) {
    toStep(engine, game, step);
    double worst = 0;
    int frame = 0;
    int plays = 1;
    for (auto _ : state) {
        if (!act(frame++)) {
            state.PauseTiming();
            toStep(engine, game, step);
            frame = 0;
            ++plays;
            state.ResumeTiming();
        }
        const double t0 = threadMicros();
        engine.frame(kFrame);
        if (plays > 1) worst = std::max(worst, threadMicros() - t0);
    }
    state.counters["worst_us"] = worst;
    state.counters["plays"] = plays;
}

void BM_WellDescentFrame(benchmark::State& state) {
    lw::Engine engine;
    auto* well =
        lw::bench::startGame<lw::app::GameRescueWell>(engine, "RescueWell", "lw_bench_rescue");
    bool down = false;
    worstFrame(state, engine, well, lw::app::GameRescueWell::kDescentStep, [&](int) {
        auto& in = lw::Input::get();
        if (down) {
            in.pushPointerUp(0, screenOf({512, 250}));
            down = false;
        } else if (well->tubeTouchEnabled) {
            in.pushPointerDown(0, screenOf({512, 250}));
            down = true;
        }
        return well->_step == lw::app::GameRescueWell::kDescentStep &&
               (well->_isFixedUpdateEnabled || !well->_isUpdateEnable);
    });
}
BENCHMARK(BM_WellDescentFrame)->Unit(benchmark::kMicrosecond);

void BM_BrakeShieldFrame(benchmark::State& state) {
    lw::Engine engine;
    auto* brake =
        lw::bench::startGame<lw::app::GameRescueBrake>(engine, "RescueBrake", "lw_bench_rescue");
    bool down = false;
    worstFrame(state, engine, brake, lw::app::GameRescueBrake::kShieldStep, [&](int frame) {
        auto& in = lw::Input::get();
        const lw::Vec2 corra = brake->designOf(brake->corraHitPoint());
        // A tap every 0.3 s keeps Corra pushing until Wickit stops.
        if (down) {
            in.pushPointerUp(0, screenOf(corra));
            down = false;
        } else if (brake->_isTouchEnable && frame % 18 == 0) {
            in.pushPointerDown(0, screenOf(corra));
            down = true;
        }
        return brake->_step == lw::app::GameRescueBrake::kShieldStep &&
               (brake->_moveSpeed != 0 || !brake->_isTouchEnable);
    });
}
BENCHMARK(BM_BrakeShieldFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
