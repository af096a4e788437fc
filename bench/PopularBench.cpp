// The popular games' busiest frames: the race in fever with a full road of items, and the space
// flight with the friends firing along.
#include <benchmark/benchmark.h>

#include <string>

#include "BenchGame.h"
#include "app/games/popular/GamePopularRace.h"
#include "app/games/popular/GamePopularSpace.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace {

using lw::bench::kFrame;

template <class G>
G* startGame(lw::Engine& engine, const std::string& gameName) {
    return lw::bench::startGame<G>(engine, gameName, "lw_bench_popular");
}

/// Times one frame a pass; every 30 frames, untimed, `refill` puts the scene back as it was.
template <class F>
void timedFrames(benchmark::State& state, lw::Engine& engine, F refill) {
    int frame = 0;
    for (auto _ : state) {
        if (++frame % 30 == 0) {
            state.PauseTiming();
            refill();
            state.ResumeTiming();
        }
        engine.frame(kFrame);
    }
}

// One frame (updated, not drawn) of the race in fever with twelve items on the road: obstacles,
// speed items and letters beyond the fever's reach. Between timed frames, untimed, the fever is
// renewed and items that left the screen or were caught are put back ahead.
void BM_RaceFrame(benchmark::State& state) {
    using lw::app::GamePopularRace;
    lw::Engine engine;
    auto* race = startGame<GamePopularRace>(engine, "PopularRace");
    race->_itemMakeCurDistance = -1e9f;
    constexpr int kItems = 12;
    constexpr float kGap = 110;
    lw::app::GameScene* host = race->gameScene();
    auto refill = [&] {
        if (!race->_isFever) race->setFever(true);
        // Caught letters earn cards; the race never reaches its finish here.
        if (race->_successCnt >= GamePopularRace::kCardsToFinish - 2) {
            host->removeAllCard();
            race->_successCnt = 0;
        }
        for (auto& h : race->_itemObjList) {
            lw::GameObject* o = h.get();
            if (!o) continue;
            lw::Vec3 p = o->transform().localPosition();
            if (p.x < -200) o->transform().setLocalPosition({p.x + kGap * kItems, p.y, p.z});
        }
        while (race->_itemObjList.size() < kItems) {
            race->_isPrevinterrupt = false;
            race->_isPrevBoost = race->_itemObjList.size() % 2 == 0;
            race->makeItem();
            lw::GameObject* o = race->_itemObjList.back().get();
            o->transform().setLocalPosition(
                {GamePopularRace::kItemStartX +
                     kGap * static_cast<float>(race->_itemObjList.size()),
                 o->transform().localPosition().y, 0});
        }
    };
    refill();
    engine.frame(kFrame);
    timedFrames(state, engine, refill);
}
BENCHMARK(BM_RaceFrame)->Unit(benchmark::kMicrosecond);

// One frame (updated, not drawn, with its physics step) of the space flight with the friends
// firing along: about twenty beams in the air at 700 units a second and an enemy on its path.
// Between timed frames, untimed, the friends are called back whenever they leave and a destroyed
// enemy's card is taken back, so the flight never ends.
void BM_SpaceFrame(benchmark::State& state) {
    using lw::app::GamePopularSpace;
    lw::Engine engine;
    auto* space = startGame<GamePopularSpace>(engine, "PopularSpace");
    space->_makeItemTime = 1e9f;
    lw::app::GameScene* host = space->gameScene();
    auto friends = [&] {
        if (space->_isFriends) return;
        space->_isShield = true;
        while (true) {
            space->makeItem();
            lw::GameObject* o = space->_item.get();
            if (o && o->name() == "0") break;
            if (o) lw::GameObject::destroy(o);
            space->_item.reset();
        }
        space->_isShield = false;
        space->getItem();
    };
    auto refill = [&] {
        friends();
        if (space->_successCnt >= GamePopularSpace::kEnemiesToWin - 2) {
            host->removeAllCard();
            space->_successCnt = 0;
        }
    };
    refill();
    for (int i = 0; i < 60; ++i)
        engine.frame(kFrame);
    timedFrames(state, engine, refill);
}
BENCHMARK(BM_SpaceFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
