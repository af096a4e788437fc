// The police search's heaviest frame: a drag that redraws the spot (the full overlay restored,
// the spot cut in again), updated, not drawn.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "AllocationCounter.h"
#include "app/core/GameSetting.h"
#include "app/core/Util.h"
#include "app/games/job/GamePolice.h"
#include "app/host/GameScene.h"
#include "engine/audio/AudioDevice.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/input/Input.h"
#include "engine/platform/Prefs.h"
#include "engine/render/Camera.h"
#include "engine/render/DesignSize.h"
#include "engine/resources/Resources.h"
#include "engine/resources/Template.h"

namespace {

// Sets up the police game inside its host scene, starts it, presses a finger down and then times
// one pointer move plus one engine frame per pass. Positions are written in design units and
// converted through the current camera, so the camera is created before any input is sent.
// Allocations are counted over the same loop, and a final check rejects a run that ended without
// cutting.
constexpr float kFrame = 1.0f / 60.0f;
// Each frame the finger moves this far, past the redraw threshold.
constexpr float kStride = 20;

lw::Vec2 screenOf(lw::Vec2 design) {
    return lw::Camera::currentView().worldToScreen(lw::designToWorld(design));
}

void BM_PoliceDragFrame(benchmark::State& state) {
    lw::AudioDevice::setHeadless(true);
    lw::Resources::setRoot(LW_SOURCE_ASSETS);
    lw::Prefs::get().open(std::filesystem::temp_directory_path() / "lw_bench_police" /
                          "prefs.json");
    lw::Random::seed(1);
    lw::Engine engine;
    using lw::app::Util;
    Util* u = Util::getInstance();
    u->gameName = "JobPolice";
    u->gameSubject = Util::subjectOf("JobPolice");
    u->is_korean = 1;
    // Asked for only after the game's name and subject are set on the same Util object.
    const std::string base = u->getResourcePath();
    lw::GameObject* host =
        lw::Template::load(base + "GameScene")->instantiate(u->_gameTempParentObj.get());
    u->gameSceneObj = host->handle();
    lw::GameObject* g =
        lw::Template::load(base + u->getAssetName())->instantiate(u->_gameTempParentObj.get());
    u->inGameObj = g->handle();
    lw::GameObject* cam = lw::GameObject::create("Main Camera");
    cam->addComponent<lw::Camera>();
    cam->addComponent<lw::app::GameSetting>();
    engine.frame(kFrame);
    auto* game = g->getComponent<lw::app::GamePolice>();
    game->startGame();
    engine.frame(kFrame);

    // Back and forth along a line that stays clear of the thief's places.
    const lw::Vec2 from{300, 560};
    // The press gets a frame of its own, so the game sees the finger go down before the first move
    // arrives.
    lw::Input::get().pushPointerDown(0, screenOf({512, 307}));
    engine.frame(kFrame);
    int step = 0;
    // Read after all the setup, so loading and starting the game do not count towards the
    // allocations per frame.
    const uint64_t before = lw::bench::allocationCount();
    for (auto _ : state) {
        // x runs from 300 to 680 in 20 steps, then jumps straight back to 300. Even that return
        // moves the finger 380 units, so no pass leaves it where it was.
        const lw::Vec2 at = from + lw::Vec2{kStride * static_cast<float>(step % 20), 0};
        ++step;
        lw::Input::get().pushPointerMove(0, screenOf(at));
        engine.frame(kFrame);
    }
    state.counters["allocs/frame"] = static_cast<double>(lw::bench::allocationCount() - before) /
                                     static_cast<double>(state.iterations());
    // Without this, a drag that cut nothing would pass for a very fast result. The count is read
    // once, after the last frame.
    if (game->lastCutCount() == 0) state.SkipWithError("the drag did not redraw");
}
BENCHMARK(BM_PoliceDragFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
