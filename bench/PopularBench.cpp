// The popular games' busiest frames: the race in fever with a full road of items, the space
// flight with the friends firing along, and the fish catch with a full sea and a drag.
#include <benchmark/benchmark.h>

#include <string>

#include "AllocationCounter.h"
#include "BenchGame.h"
#include "app/games/popular/GamePopularFish.h"
#include "app/games/popular/GamePopularRace.h"
#include "app/games/popular/GamePopularSpace.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/DesignSize.h"
#include "engine/tween/TweenManager.h"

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

lw::GameObject* placeCopy(lw::GameObject* proto, lw::GameObject* parent, lw::Vec2 at) {
    lw::GameObject* o = proto->clone(parent);
    o->transform().setLocalScale({100, 100, 1});
    o->transform().setLocalPosition({at.x, at.y, 0});
    o->setActive(true);
    return o;
}

// One frame (updated, not drawn) of the fish catch with the sea as full as it gets, held still
// (no launches, nothing swims off): ten fish, five sea creatures and two bombs, and the diver
// dragged back and forth across the middle, clear of them all.
void BM_FishFrame(benchmark::State& state) {
    using lw::app::GamePopularFish;
    lw::Engine engine;
    auto* game = startGame<GamePopularFish>(engine, "PopularFish");
    auto& tm = lw::TweenManager::current();
    tm.kill(GamePopularFish::MOVE_FISH);
    tm.kill(GamePopularFish::MOVE_BOMB);
    lw::GameObject* field = game->_gameObj.get();
    float x = 700;
    for (auto& h : game->_fishObjList) {
        tm.killTarget(h.get());
        h.get()->transform().setLocalPosition({x, 520, 0});
        h.get()->setActive(true);
        x += 30;
    }
    for (int k = 1; k <= 5; ++k) {
        lw::GameObject* o = placeCopy(field->find("Interrupt_prefab/" + std::to_string(k)),
                                      field->find("Interrupt"), {640 + 60.0f * k, 540});
        game->_interruptObjList.push_back(o->handle());
    }
    for (int k = 1; k <= 2; ++k) {
        lw::GameObject* b =
            placeCopy(field->find("Bomb/" + std::to_string(k)), field, {900, 20 + 60.0f * k});
        tm.killTarget(b);
        game->_bombObjList.push_back(b->handle());
    }
    auto screenOf = [](lw::Vec2 design) {
        return lw::Camera::currentView().worldToScreen(lw::designToWorld(design));
    };
    lw::Input::get().pushPointerDown(0, screenOf({300, 300}));
    engine.frame(kFrame);
    int step = 0;
    const uint64_t before = lw::bench::allocationCount();
    for (auto _ : state) {
        lw::Input::get().pushPointerMove(
            0, screenOf({200 + 20.0f * static_cast<float>(step % 20), 300}));
        ++step;
        engine.frame(kFrame);
    }
    state.counters["allocs/frame"] = static_cast<double>(lw::bench::allocationCount() - before) /
                                     static_cast<double>(state.iterations());
    if (!game->_isMoveEnable) state.SkipWithError("the diver was not dragged");
}
BENCHMARK(BM_FishFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
