#pragma once
// Runs frames: input, fixed steps, start, update, routines, tweens, animations, late update,
// deferred destruction and scene switches, rendering, end-of-frame routines.
#include <memory>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/core/FrameTiming.h"
#include "engine/core/Handle.h"
#include "engine/core/Time.h"

namespace lw {

class Component;
class GameObject;
class Object;
class SceneManager;
class RoutineScheduler;

class Engine {
public:
    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    /// The engine of this process; there is one at a time.
    static Engine& current();
    static Engine* currentOrNull();

    /// Runs one frame of `realDt` seconds of real time.
    void frame(float realDt);
    /// True while frame() runs.
    bool inFrame() const { return _inFrame; }
    /// True while some system waits on the outside world in real time (an HTTP request).
    bool waitsOnRealTime() const;

    TimeState& time() { return _time; }
    /// Where the last frame's wall time went.
    const FrameTiming& lastFrameTiming() const { return _timing; }
    SceneManager& scenes() { return *_scenes; }
    RoutineScheduler& routines() { return *_routines; }

    /// The system of type T, created on first use. Systems get frame hooks in creation order.
    template <class T>
    T& system() {
        auto it = _systemIndex.find(typeid(T));
        if (it != _systemIndex.end()) return *static_cast<T*>(it->second);
        auto sys = std::make_unique<T>();
        T& ref = *sys;
        addSystem(typeid(T), std::move(sys));
        return ref;
    }
    template <class T>
    T* findSystem() const {
        auto it = _systemIndex.find(typeid(T));
        return it == _systemIndex.end() ? nullptr : static_cast<T*>(it->second);
    }
    /// Installs `sys` as the system of type T, replacing none (T must not exist yet).
    template <class T>
    T& installSystem(std::unique_ptr<T> sys) {
        T& ref = *sys;
        addSystem(typeid(T), std::move(sys));
        return ref;
    }

    /// Deferred destruction: the object stops updating now and is freed at the end of the frame.
    void destroy(Object* o);
    /// Destroys at once; never from inside that object's own hooks.
    void destroyImmediate(GameObject* o);

    // Bookkeeping used by GameObject and Component.
    void registerLive(Component* c);
    void unregisterLive(Component* c);
    size_t liveComponentCount() const { return _updateList.size() - _updateNulls; }

    /// Runs the deferred destructions now (normally step 9 of the frame).
    void flushDestroyed();
    void forEachSystem(void (EngineSystem::*hook)());
    void notifySceneActivated(class Scene& s);

private:
    void addSystem(std::type_index t, std::unique_ptr<EngineSystem> sys);
    void runStarts();
    void compactUpdateList();
    void tearDown(GameObject* o);

    TimeState _time;
    FrameTiming _timing;
    double _fixedAccumulator = 0;
    bool _inFrame = false;
    std::unique_ptr<SceneManager> _scenes;
    std::unique_ptr<RoutineScheduler> _routines;
    std::vector<std::unique_ptr<EngineSystem>> _systems;
    std::unordered_map<std::type_index, EngineSystem*> _systemIndex;

    std::vector<Component*> _updateList;
    size_t _updateNulls = 0;
    std::vector<Component*> _startList;
    std::vector<Handle<Object>> _destroyQueue;
};

}  // namespace lw
