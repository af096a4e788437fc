// The game host's frame with its heaviest effects running.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "app/core/GameSetting.h"
#include "app/core/Util.h"
#include "app/host/GameScene.h"
#include "app/widgets/BlingBling.h"
#include "app/widgets/CarEffect.h"
#include "engine/audio/AudioDevice.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/platform/Prefs.h"
#include "engine/render/Camera.h"
#include "engine/render/DesignSize.h"
#include "engine/render/Sprite.h"
#include "engine/resources/Resources.h"
#include "engine/resources/Template.h"

namespace {

// Builds a host scene with a camera, starts two effects on its panel and times engine frames while
// they play. The effects end by themselves, so the benchmark keeps handles to them and looks at
// both before each timed frame. Whichever has gone is started again with the clock stopped, which
// keeps the load steady however many passes are run.
constexpr float kFrame = 1.0f / 60.0f;
constexpr float kCarEffectScale = 200;

lw::GameObject* startCarEffect(lw::GameObject* panel) {
    lw::GameObject* o = lw::GameObject::create("car_effect", panel);
    o->transform().setLocalPosition({lw::kDesignCentre.x, lw::kDesignCentre.y, 0});
    o->transform().setLocalScale({kCarEffectScale, kCarEffectScale, 1});
    auto* c = o->addComponent<lw::app::CarEffect>();
    // Set before the next frame runs, so the effect has its picture by its first update.
    c->starSprite = lw::Resources::load<lw::Sprite>("default/star");
    return o;
}

lw::GameObject* startBling(lw::GameObject* panel) {
    lw::GameObject* o = lw::GameObject::create("bling", panel);
    const lw::Vec2 design = lw::app::Util::getDesignSize();
    o->addComponent<lw::app::BlingBling>()->playBlingBling(
        design * 0.5f, design * 0.9f, lw::app::BlingBling::kTypeTwinkle, 1000, 1.3f, 0, 1);
    return o;
}

// One frame (updated, not drawn) of the host with a 500-star CarEffect and a full-screen
// BlingBling of 297 twinkles; both are restarted, untimed, whenever they finish, so the time is
// the average over their whole lives.
void BM_HostEffectsFrame(benchmark::State& state) {
    lw::AudioDevice::setHeadless(true);
    lw::Resources::setRoot(LW_SOURCE_ASSETS);
    const auto data = std::filesystem::temp_directory_path() / "lw_bench_host";
    // Preferences are kept in a temporary folder, apart from those of an installed game.
    lw::Prefs::get().open(data / "prefs.json");
    // A fixed seed makes the random draws repeat from run to run, so timings can be compared.
    lw::Random::seed(1);
    lw::Engine engine;
    using lw::app::Util;
    Util* u = Util::getInstance();
    u->gameName = "Default";
    u->gameSubject = Util::kDefaultSubject;
    const std::string base = "Game/Default/Default/Prefabs/";
    lw::GameObject* host =
        lw::Template::load(base + "GameScene")->instantiate(u->_gameTempParentObj.get());
    u->gameSceneObj = host->handle();
    lw::GameObject* cam = lw::GameObject::create("Main Camera");
    cam->addComponent<lw::Camera>();
    cam->addComponent<lw::app::GameSetting>();
    engine.frame(kFrame);
    lw::GameObject* panel = host->getComponent<lw::app::GameScene>()->panel.get();

    // Handles rather than raw pointers: an effect can be destroyed during a frame, and get() then
    // gives null where a pointer would dangle.
    lw::Handle<lw::GameObject> car = startCarEffect(panel)->handle();
    lw::Handle<lw::GameObject> bling = startBling(panel)->handle();
    engine.frame(kFrame);
    for (auto _ : state) {
        if (!car.get() || !bling.get()) {
            state.PauseTiming();
            if (!car.get()) car = startCarEffect(panel)->handle();
            if (!bling.get()) bling = startBling(panel)->handle();
            // A new effect's first frame stays out of the timing, as it did before the loop. The
            // other effect moves on by this frame as well; should it end here, the timed frame
            // below runs without it and the next pass restarts it.
            engine.frame(kFrame);
            state.ResumeTiming();
        }
        engine.frame(kFrame);
    }
}
BENCHMARK(BM_HostEffectsFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
