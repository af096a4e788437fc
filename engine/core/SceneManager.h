#pragma once
// Scenes by name: `assets/Scenes/<Name>.json`, loaded at once or asynchronously.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Event.h"

namespace lw {

class GameObject;
class Scene;

/// An asynchronous scene load. Routines can await it.
class SceneLoad {
public:
    const std::string& name() const { return _name; }
    bool isDone() const { return _done; }
    bool failed() const { return _failed; }
    /// 0.9 once loaded while activation is held back, 1 when the scene is active.
    float progress() const { return _progress; }
    /// While false, the loaded scene waits; setting it true switches at the end of a frame.
    bool allowSceneActivation = true;

private:
    friend class SceneManager;
    std::string _name;
    bool _done = false;
    bool _failed = false;
    bool _loaded = false;
    float _progress = 0;
    uint64_t _requestFrame = 0;
    std::shared_ptr<const class Template> _template;
};

class SceneManager {
public:
    SceneManager();
    ~SceneManager();

    /// The scene new objects go into. An empty scene exists before any load.
    Scene& activeScene();
    /// The scene of objects that survive scene loads.
    Scene& persistentScene();
    /// Switches to the scene `name`; inside a frame the switch happens at its end (step 9).
    /// Returns false (and logs) when no such scene exists.
    bool loadScene(std::string_view name);
    /// Loads `name` on a later frame; activation waits while allowSceneActivation is false.
    std::shared_ptr<SceneLoad> loadSceneAsync(std::string_view name, bool allowActivation = true);
    /// Reads and compiles the scene `name` now without opening it, so that a later load of it
    /// switches quickly (its pictures and sounds decode meanwhile). False when there is none.
    bool preloadScene(std::string_view name);
    /// What preloadScene() hands a throw-away copy of the scene to (the renderer: it starts
    /// decoding the pictures the scene shows). Nothing until set.
    static void setPreloadCopyHandler(std::function<void(GameObject&)> fn);
    /// Moves a root object into the persistent scene.
    void dontDestroyOnLoad(GameObject* o);
    /// An object by path in the active scene, then in the persistent one.
    GameObject* find(std::string_view path) const;
    GameObject* findDeep(std::string_view name) const;

    /// Frame step 9: finishes asynchronous loads and performs pending switches.
    void processPending(uint64_t frame);
    /// Tears every scene down (the engine's end).
    void shutdown();

    /// Raised when a scene has become active.
    Event<Scene&> sceneActivated;

private:
    std::shared_ptr<const Template> loadSceneTemplate(std::string_view name);
    void activate(const std::string& name, const std::shared_ptr<const Template>& t);

    std::unique_ptr<Scene> _active;
    std::unique_ptr<Scene> _persistent;
    std::vector<std::shared_ptr<SceneLoad>> _pending;
};

}  // namespace lw
