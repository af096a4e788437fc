// Loading: a game from the start button to its first drawn frame (raster cache cold and warm),
// and the program from its start to its first frame in a window.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include "app/App.h"
#include "app/core/Util.h"
#include "engine/audio/AudioDevice.h"
#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/Prefs.h"
#include "engine/render/RasterCache.h"
#include "engine/render/Renderer.h"
#include "engine/resources/AssetLoader.h"
#include "engine/resources/Resources.h"

namespace {

namespace fs = std::filesystem;

using Clock = std::chrono::steady_clock;
constexpr float kFrame = 1.0f / 60.0f;
constexpr int kFrameMicros = 16667;
constexpr int kFadeFrames = 30;
constexpr int kMaxFrames = 600;
constexpr double kMs = 1000.0;

fs::path benchFolder(const std::string& name) {
    return fs::temp_directory_path() / ("lw_bench_" + name);
}

// From Util::makeGameObj (the start button) until the game scene is open and all it asked for is
// loaded, as a window runs it: a drawn frame each 1/60 s that takes what the loader has ready
// (a draw waits for what it shows). worst_frame_ms is the longest frame, update and draw.
void BM_GameLoad(benchmark::State& state, const char* game) {
    const bool warm = state.range(0) != 0;
    const fs::path cache = benchFolder("load_cache");
    lw::AudioDevice::setHeadless(true);
    lw::AssetLoader::setDeterministic(false);
    lw::RasterCache::setFolder(cache);
    lw::Prefs::get().open(benchFolder("load_prefs") / "prefs.json");
    lw::Resources::setRoot(LW_SOURCE_ASSETS);
    lw::Resources::list("");
    double worst = 0, worstLoading = 0, worstDraw = 0;
    int frames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        if (!warm) fs::remove_all(cache);
        // The program has read the file index long before the start button: only assets go.
        lw::Resources::unloadAll();
        lw::Random::seed(1);
        auto engine = std::make_unique<lw::Engine>();
        using lw::app::Util;
        // The menu has its sound device open already.
        engine->system<lw::AudioDevice>();
        Util* u = Util::getInstance();
        u->gameName = game;
        u->gameSubject = Util::subjectOf(game);
        u->is_korean = 1;
        engine->frame(kFrame);
        state.ResumeTiming();

        // The menu fades to black for 0.5 s before it opens the game scene.
        int finishedAt = -1;
        u->setFinishMakeGameEvent([&] { finishedAt = 0; });
        u->makeGameObj();
        // Frames as a window runs them, drawn, one each 1/60 s, until the game scene is open and
        // every picture and clip it asked for has been handed over.
        int n = 0;
        for (bool done = false; !done && n < kMaxFrames; ++n) {
            const auto start = Clock::now();
            done = engine->scenes().activeScene().name() == lw::app::kGameScene &&
                   lw::AssetLoader::pendingCount() == 0;
            if (finishedAt >= 0 && ++finishedAt == kFadeFrames)
                engine->scenes().loadSceneAsync(lw::app::kGameScene);
            engine->frame(kFrame);
            const auto drawStart = Clock::now();
            lw::Renderer::get().drawFrame();
            const double spent = std::chrono::duration<double>(Clock::now() - start).count();
            if (spent > worst) {
                worst = spent;
                worstLoading = engine->lastFrameTiming().loading;
                worstDraw = std::chrono::duration<double>(Clock::now() - drawStart).count();
            }
            std::this_thread::sleep_until(start + std::chrono::microseconds(kFrameMicros));
        }
        frames += n;
        state.PauseTiming();
        if (finishedAt < 0 || n >= kMaxFrames) state.SkipWithError("the game scene never opened");
        engine.reset();
        state.ResumeTiming();
    }
    lw::AssetLoader::setDeterministic(true);
    lw::RasterCache::setFolder(lw::RasterCache::defaultFolder());
    state.counters["worst_frame_ms"] = worst * kMs;
    state.counters["its_loading_ms"] = worstLoading * kMs;
    state.counters["its_draw_ms"] = worstDraw * kMs;
    state.counters["frames"] =
        static_cast<double>(frames) / static_cast<double>(std::max<int64_t>(1, state.iterations()));
}
BENCHMARK_CAPTURE(BM_GameLoad, RescueCliff, "RescueCliff")
    ->ArgName("warm")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

// The program in a window (SDL's dummy driver, software renderer): from its start to its first
// frame drawn, raster cache warm. The program's own start-up before main() is not in it.
void BM_StartToFirstFrame(benchmark::State& state) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    lw::RasterCache::setFolder(benchFolder("start_cache"));
    lw::app::Options o;
    o.dataDir = benchFolder("start_data").string();
    o.infoServer = "http://127.0.0.1:1";
    for (auto _ : state) {
        auto app = std::make_unique<lw::app::App>(o, "littlewheels");
        if (app->start() || app->step()) {
            state.SkipWithError("the program did not start");
            break;
        }
        state.PauseTiming();
        app.reset();
        state.ResumeTiming();
    }
    lw::RasterCache::setFolder(lw::RasterCache::defaultFolder());
}
BENCHMARK(BM_StartToFirstFrame)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace
