// The repair workshop's heaviest frames, updated, not drawn: the drive boosting with its magnet
// over two segments' stars, and a 600-unit tracing stroke stamped into the dark layer.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "AllocationCounter.h"
#include "app/core/GameSetting.h"
#include "app/core/Util.h"
#include "app/games/repair/GameRepairTarvo.h"
#include "app/games/repair/Repair_Run.h"
#include "app/games/reward/SketchGame.h"
#include "app/host/GameScene.h"
#include "engine/audio/AudioDevice.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/input/Input.h"
#include "engine/platform/Prefs.h"
#include "engine/render/Camera.h"
#include "engine/render/DesignSize.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/resources/Resources.h"
#include "engine/resources/Template.h"

namespace {

// Times whole engine frames at two busy moments of the repair game. Both benchmarks call setUp,
// build their scene by hand, bring it to the wanted moment outside the timing and count
// allocations around the timed loop. The first walks the game step by step to the drive; the
// second loads one step's template alone and feeds it pointer input. If the drive or the tracing
// game is not found, the benchmark reports an error instead of timing an empty scene.
constexpr float kFrame = 1.0f / 60.0f;
// Enough frames to bring a step in; a cross-fade takes two seconds.
constexpr int kFadeFrames = 125;
// The drive lasts about 40 s; this many boosting frames stay well inside it.
constexpr int kDriveFrames = 1200;
constexpr float kStroke = 600;

// Both callers run this before they create the engine. Each passes its own folder name, which
// keeps their preferences apart, and the fixed seed makes the random choices repeatable.
void setUp(const char* prefs) {
    lw::AudioDevice::setHeadless(true);
    lw::Resources::setRoot(LW_SOURCE_ASSETS);
    lw::Prefs::get().open(std::filesystem::temp_directory_path() / prefs / "prefs.json");
    lw::Random::seed(1);
}

lw::Vec2 screenOf(lw::Vec2 design) {
    return lw::Camera::currentView().worldToScreen(lw::designToWorld(design));
}

void BM_RepairDriveFrame(benchmark::State& state) {
    setUp("lw_bench_repair");
    lw::Engine engine;
    using lw::app::Util;
    Util* u = Util::getInstance();
    u->gameName = "RepairTarvo";
    u->gameSubject = Util::subjectOf("RepairTarvo");
    u->is_korean = 1;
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
    auto* game = g->getComponent<lw::app::GameRepairTarvo>();
    game->startGame();
    for (int i = 0; i < kFadeFrames; ++i)
        engine.frame(kFrame);
    // The loop ends only if NEXT_STEP raises _step. The 125 frames after each call last about 2.08
    // s, just longer than a cross-fade.
    while (game->_step < lw::app::GameRepairTarvo::kRunStep) {
        game->callBackWithType(lw::app::MiniGame::NEXT_STEP);
        for (int i = 0; i < kFadeFrames; ++i)
            engine.frame(kFrame);
    }
    auto* drive = lw::app::stepComponentOf<lw::app::Repair_Run>(game->stepObject(game->_step));
    if (!drive) {
        state.SkipWithError("the drive did not start");
        return;
    }
    // Boosting begins in an untimed frame, so the cost of switching it on stays out of the
    // figures.
    drive->setBoost();
    engine.frame(kFrame);
    size_t stars = 0;
    const uint64_t before = lw::bench::allocationCount();
    for (auto _ : state) {
        // The boost never runs out, so every frame is a magnet frame.
        drive->_boostTime = lw::app::Repair_Run::kBoostSeconds;
        engine.frame(kFrame);
        // Summed after each frame, so the counter gives the average length of the list, not its
        // last one.
        stars += drive->starObjList.size();
    }
    state.counters["stars"] = static_cast<double>(stars) / static_cast<double>(state.iterations());
    state.counters["allocs/frame"] = static_cast<double>(lw::bench::allocationCount() - before) /
                                     static_cast<double>(state.iterations());
}
// The count is fixed because one chosen by the library could outlast the drive: 1,200 frames at
// 1/60 s are 20 s of play.
BENCHMARK(BM_RepairDriveFrame)->Unit(benchmark::kMicrosecond)->Iterations(kDriveFrames);

void BM_SketchStrokeFrame(benchmark::State& state) {
    setUp("lw_bench_sketch");
    lw::Engine engine;
    lw::app::Util::getInstance();
    lw::GameObject* cam = lw::GameObject::create("Main Camera");
    cam->addComponent<lw::Camera>();
    lw::GameObject* space = lw::GameObject::create("step");
    // Shifts the parent so that a child at the design centre lands on the world's origin.
    space->transform().setLocalPosition({-lw::kDesignCentre.x, -lw::kDesignCentre.y, 0});
    const auto step = lw::Template::load("Game/Repair/RepairTarvo/Prefabs/step_3");
    // A template that fails to load and one without a SketchGame both end as a null sketch,
    // handled once below.
    lw::GameObject* o = step ? step->instantiate(space) : nullptr;
    auto* sketch = o ? o->getComponentInChildren<lw::app::SketchGame>() : nullptr;
    if (!sketch) {
        state.SkipWithError("no tracing game");
        return;
    }
    engine.frame(kFrame);
    sketch->setIsClear(false);
    sketch->setDrawEnable(true);
    // Across the picture and back, one stroke a frame.
    const lw::Vec2 left{512 - kStroke / 2, 300}, right{512 + kStroke / 2, 300};
    lw::Input::get().pushPointerDown(0, screenOf(left));
    engine.frame(kFrame);
    // The pointer went down at the left end, x = 212, so the first move goes right to x = 812.
    // Each timed move then covers all 600 units, and the pointer is never lifted.
    bool toRight = true;
    const uint64_t before = lw::bench::allocationCount();
    for (auto _ : state) {
        lw::Input::get().pushPointerMove(0, screenOf(toRight ? right : left));
        toRight = !toRight;
        engine.frame(kFrame);
    }
    state.counters["allocs/frame"] = static_cast<double>(lw::bench::allocationCount() - before) /
                                     static_cast<double>(state.iterations());
    // Guards against timing idle frames: if no upload is waiting after the loop, the figures are
    // rejected.
    if (!sketch->_darkTex || !sketch->_darkTex->pendingUpload())
        state.SkipWithError("the strokes stamped nothing");
}
BENCHMARK(BM_SketchStrokeFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
