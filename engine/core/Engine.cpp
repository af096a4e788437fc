/*
 * Drives the frame loop and owns the systems, scenes and routines it runs. Components enter the
 * update and start lists through registerLive(), and hooks that disable or destroy one set its
 * slot to null, so the index loops in frame() survive such changes. Destruction has two phases:
 * destroy() marks and queues, and flushDestroyed() later runs the hooks and frees the memory. Both
 * lists hold raw pointers, so a component must be out of both before it is freed.
 */
#include "engine/core/Engine.h"

#include <algorithm>
#include <cassert>
#include <chrono>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/resources/AssetLoader.h"
#include "engine/resources/Resources.h"
#include "engine/routine/RoutineScheduler.h"

namespace lw {

namespace {
Engine* g_current = nullptr;
// Rounding slack so that 50 frames of 0.02 s make exactly 50 fixed steps.
constexpr double kFixedSlack = 1e-6;

// Splits a frame's wall time into its steps, taking loading out of the step it happened in.
class StepClock {
public:
    explicit StepClock(FrameTiming& out) : _out(out) {
        _out = {};
        _frameStart = _last = LoadTime::Clock::now();
        _loadAtStep = _loadAtStart = LoadTime::total();
    }
    /// Ends the step that `slot` measures.
    void lap(double FrameTiming::*slot) {
        const auto now = LoadTime::Clock::now();
        const double load = LoadTime::total();
        // A 30 ms step with 12 ms of loading in it adds 18 ms to its slot. The result is added,
        // not assigned, because frame() laps `update` twice: after late update and after the
        // end-of-frame hooks.
        _out.*slot += std::chrono::duration<double>(now - _last).count() - (load - _loadAtStep);
        _last = now;
        _loadAtStep = load;
    }
    void finish() {
        _out.loading = LoadTime::total() - _loadAtStart;
        _out.total = std::chrono::duration<double>(LoadTime::Clock::now() - _frameStart).count();
    }

private:
    FrameTiming& _out;
    LoadTime::Clock::time_point _frameStart, _last;
    double _loadAtStart, _loadAtStep;
};
}  // namespace

Engine::Engine() {
    assert(!g_current && "one engine at a time");
    g_current = this;
    _routines = std::make_unique<RoutineScheduler>();
    _scenes = std::make_unique<SceneManager>();
}

Engine::~Engine() {
    // Workers may be decoding with a system's help (the audio decoder): done before they go.
    AssetLoader::abandonAll();
    _routines->clear();
    _scenes->shutdown();
    flushDestroyed();
    // Hooks run by the shutdown and the flush can start routines again, so the scheduler is
    // emptied a second time.
    _routines->clear();
    // Cached assets may hold device resources (textures): free them while their systems live.
    Resources::unloadAll();
    // Systems go in reverse order of creation: later ones may use earlier ones.
    while (!_systems.empty())
        _systems.pop_back();
    _systemIndex.clear();
    _scenes.reset();
    _routines.reset();
    g_current = nullptr;
}

Engine& Engine::current() {
    assert(g_current && "no engine");
    return *g_current;
}

Engine* Engine::currentOrNull() {
    return g_current;
}

void Engine::addSystem(std::type_index t, std::unique_ptr<EngineSystem> sys) {
    assert(!_systemIndex.count(t));
    _systemIndex[t] = sys.get();
    _systems.push_back(std::move(sys));
}

void Engine::forEachSystem(void (EngineSystem::*hook)()) {
    // Index loop: a hook may create another system.
    for (size_t i = 0; i < _systems.size(); ++i)
        (_systems[i].get()->*hook)();
}

bool Engine::waitsOnRealTime() const {
    return std::any_of(_systems.begin(), _systems.end(),
                       [](const std::unique_ptr<EngineSystem>& s) { return s->waitsOnRealTime(); });
}

void Engine::notifySceneActivated(Scene& s) {
    for (size_t i = 0; i < _systems.size(); ++i)
        _systems[i]->sceneActivated(s);
}

void Engine::registerLive(Component* c) {
    if (c->_updateIndex >= 0) return;
    c->_updateIndex = static_cast<int32_t>(_updateList.size());
    _updateList.push_back(c);
    // A component disabled before its first start keeps its _startIndex, so enabling it again does
    // not queue it twice.
    if (!c->_started && c->_startIndex < 0) {
        c->_startIndex = static_cast<int32_t>(_startList.size());
        _startList.push_back(c);
    }
}

void Engine::unregisterLive(Component* c) {
    if (c->_updateIndex < 0) return;
    // Nulling the slot instead of erasing it keeps the other indices valid, also while frame() is
    // walking the list. compactUpdateList() closes the gaps later.
    _updateList[static_cast<size_t>(c->_updateIndex)] = nullptr;
    ++_updateNulls;
    c->_updateIndex = -1;
}

void Engine::compactUpdateList() {
    if (_updateNulls == 0) return;
    // Keeps the order: [A, null, B, null, C] becomes [A, B, C], with B's index going from 2 to 1
    // and C's from 4 to 2. This must not run inside a loop over the list, since entries would
    // shift under the loop's index.
    size_t w = 0;
    for (size_t r = 0; r < _updateList.size(); ++r) {
        Component* c = _updateList[r];
        if (!c) continue;
        c->_updateIndex = static_cast<int32_t>(w);
        _updateList[w++] = c;
    }
    _updateList.resize(w);
    _updateNulls = 0;
}

void Engine::runStarts() {
    // Components that become live during a start() start in the same pass.
    size_t kept = 0;
    for (size_t i = 0; i < _startList.size(); ++i) {
        Component* c = _startList[i];
        if (!c) continue;
        if (!c->_live || c->_destroying) {
            // Disabled before its first frame: it starts when it is enabled again.
            if (!c->_destroying) {
                // kept never passes i, so this overwrites only slots already handled. With B
                // disabled in [A, B, C], A and C start and B moves to slot 0. If C's start()
                // enables B, B still waits for the next pass, as its _startIndex says it is
                // queued.
                _startList[kept] = c;
                c->_startIndex = static_cast<int32_t>(kept);
                ++kept;
            } else {
                c->_startIndex = -1;
            }
            continue;
        }
        c->_startIndex = -1;
        _startList[i] = nullptr;
        // Slot and flags are settled before the call: start() may disable and enable its own
        // component, and registerLive() must then not queue it again.
        c->_started = true;
        c->start();
    }
    _startList.resize(kept);
}

void Engine::frame(float realDt) {
    _inFrame = true;
    float dt = std::clamp(realDt, 0.0f, Time::kMaxDelta);
    _time.unscaledDeltaTime = dt;
    _time.deltaTime = dt * _time.timeScale;
    _time.time += _time.deltaTime;
    _time.unscaledTime += dt;
    ++_time.frameCount;
    StepClock clock(_timing);

    // 1. Finished loads are handed over, then input.
    AssetLoader::handOver();
    forEachSystem(&EngineSystem::beginFrame);
    clock.lap(&FrameTiming::input);

    // 2. Fixed steps.
    _fixedAccumulator += _time.deltaTime;
    // Scaled time feeds the accumulator, so a timeScale of 0 runs no fixed steps. With a step of
    // 0.02 s, a 0.05 s frame at scale 1 runs two steps and carries 0.01 s over.
    while (_fixedAccumulator + kFixedSlack >= Time::kFixedDeltaTime) {
        _fixedAccumulator -= Time::kFixedDeltaTime;
        _time.fixedTime += Time::kFixedDeltaTime;
        size_t n = _updateList.size();
        for (size_t i = 0; i < n; ++i) {
            Component* c = _updateList[i];
            if (c && c->_started) c->fixedUpdate();
        }
        for (size_t i = 0; i < _systems.size(); ++i)
            _systems[i]->fixedStep(Time::kFixedDeltaTime);
    }
    // The slack lets a step run up to 1e-6 s early, which leaves a tiny negative rest; dropping it
    // keeps that debt from adding up over many frames.
    if (_fixedAccumulator < 0) _fixedAccumulator = 0;
    clock.lap(&FrameTiming::physics);

    // 3. Start.
    runStarts();

    // 4. Update: components that become live now wait for the next frame.
    size_t n = _updateList.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = _updateList[i];
        if (c && c->_started) c->update();
    }

    // 5. Routines.
    _routines->resumeFrame(_time.frameCount, _time.time, _time.unscaledTime);

    // 6, 7. Tweens and skeleton animations.
    for (size_t i = 0; i < _systems.size(); ++i)
        _systems[i]->advanceTweens(_time.deltaTime);
    for (size_t i = 0; i < _systems.size(); ++i)
        _systems[i]->advanceAnimations(_time.deltaTime);

    // 8. Late update.
    n = _updateList.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = _updateList[i];
        if (c && c->_started) c->lateUpdate();
    }
    forEachSystem(&EngineSystem::afterLateUpdate);
    clock.lap(&FrameTiming::update);

    // 9. Deferred destruction and scene switches.
    flushDestroyed();
    _scenes->processPending(_time.frameCount);
    flushDestroyed();
    compactUpdateList();
    clock.lap(&FrameTiming::scene);

    // 10. Render.
    forEachSystem(&EngineSystem::render);
    clock.lap(&FrameTiming::draw);

    // 11. End of frame.
    _routines->resumeEndOfFrame(_time.frameCount);
    forEachSystem(&EngineSystem::endFrame);
    clock.lap(&FrameTiming::update);
    clock.finish();
    _inFrame = false;
}

void Engine::destroy(Object* o) {
    if (!o || o->isDestroying()) return;
    if (auto* go = dynamic_cast<GameObject*>(o)) {
        // Marks the whole subtree, so a later destroy() of a descendant returns early and only
        // this root is queued.
        go->markDestroying();
    } else if (auto* c = dynamic_cast<Component*>(o)) {
        // _live stays true: flushDestroyed() reads it to decide whether onDisable() is still owed.
        c->_destroying = true;
        unregisterLive(c);
    } else {
        return;
    }
    _destroyQueue.push_back(Handle<Object>(o));
}

void Engine::destroyImmediate(GameObject* o) {
    if (!o) return;
    if (!o->isDestroying()) o->markDestroying();
    tearDown(o);
}

namespace {
// Stops the routines of the whole subtree before tearDown() runs the first onDisable() or
// onDestroy().
void runDestroyHooks(GameObject* o) {
    // Hooks may destroy or create other objects; index loops keep that safe.
    for (size_t i = 0; i < o->components().size(); ++i) {
        Component* c = o->components()[i].get();
        c->stopAllRoutines();
    }
    for (size_t i = 0; i < o->childCount(); ++i)
        runDestroyHooks(o->child(i));
}
}  // namespace

void Engine::tearDown(GameObject* o) {
    runDestroyHooks(o);
    // onDisable and onDestroy, children after their parent.
    std::vector<GameObject*> order{o};
    // Appending while walking gives breadth-first order: R with children A and B, and A1 under A,
    // yields R, A, B, A1. onDisable() then runs through the whole list before the first
    // onDestroy().
    for (size_t i = 0; i < order.size(); ++i) {
        GameObject* g = order[i];
        for (size_t k = 0; k < g->childCount(); ++k)
            order.push_back(g->child(k));
    }
    for (GameObject* g : order) {
        for (size_t i = 0; i < g->_components.size(); ++i) {
            Component* c = g->_components[i].get();
            if (c->_live) {
                c->_live = false;
                unregisterLive(c);
                c->onDisable();
            }
        }
        g->_activeInHierarchy = false;
    }
    for (GameObject* g : order) {
        for (size_t i = 0; i < g->_components.size(); ++i) {
            Component* c = g->_components[i].get();
            if (c->_startIndex >= 0) {
                _startList[static_cast<size_t>(c->_startIndex)] = nullptr;
                c->_startIndex = -1;
            }
            if (c->_awoken) c->onDestroy();
        }
    }
    std::unique_ptr<GameObject> owned;
    if (GameObject* p = o->parent()) {
        owned = p->releaseChild(o);
    } else if (Scene* s = o->scene()) {
        owned = s->releaseRoot(o);
    }
    owned.reset();
}

void Engine::flushDestroyed() {
    // A handle is null when its object is already gone, such as a component whose GameObject was
    // torn down earlier in the queue. Hooks may append to the queue; its size is read each time,
    // so those entries are handled in this pass.
    for (size_t i = 0; i < _destroyQueue.size(); ++i) {
        Object* o = _destroyQueue[i].get();
        if (!o) continue;
        if (auto* go = dynamic_cast<GameObject*>(o)) {
            tearDown(go);
        } else if (auto* c = static_cast<Component*>(o)) {
            GameObject* owner = c->gameObject();
            c->stopAllRoutines();
            if (c->_live) {
                c->_live = false;
                c->onDisable();
            }
            if (c->_startIndex >= 0) {
                _startList[static_cast<size_t>(c->_startIndex)] = nullptr;
                c->_startIndex = -1;
            }
            if (c->_awoken) c->onDestroy();
            auto& list = owner->_components;
            for (auto it = list.begin(); it != list.end(); ++it) {
                if (it->get() == c) {
                    // Held until the entry is erased, so the component's destructor runs with the
                    // list already consistent.
                    std::unique_ptr<Component> dead = std::move(*it);
                    list.erase(it);
                    break;
                }
            }
        }
    }
    _destroyQueue.clear();
}

}  // namespace lw
