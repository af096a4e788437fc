/*
 * Switches between scenes while a second, persistent scene lives on beside the active one. A load
 * looks up a template by name, builds a detached object tree from it and moves the tree's children
 * into a fresh Scene as roots. Inside a frame, and for asynchronous loads, the request waits in
 * _pending until processPending() runs; otherwise loadScene() switches before it returns. Both
 * routes end in activate(), which raises sceneActivated once the new scene is filled.
 */
#include "engine/core/SceneManager.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/resources/Resources.h"
#include "engine/resources/Template.h"

namespace lw {

namespace {
constexpr const char* kSceneFolder = "Scenes/";
constexpr float kLoadedHeldProgress = 0.9f;
}  // namespace

SceneManager::SceneManager()
    : _active(std::make_unique<Scene>("")),
      _persistent(std::make_unique<Scene>("DontDestroyOnLoad", true)) {}

SceneManager::~SceneManager() {
    shutdown();
}

Scene& SceneManager::activeScene() {
    return *_active;
}

Scene& SceneManager::persistentScene() {
    return *_persistent;
}

std::shared_ptr<const Template> SceneManager::loadSceneTemplate(std::string_view name) {
    // An empty name, or one containing "..", gives null, so a name cannot step up out of the scene
    // folder. "Menu" is looked up as "Scenes/Menu".
    if (name.empty() || name.find("..") != std::string_view::npos) return nullptr;
    return Resources::tryLoad<Template>(std::string(kSceneFolder) + std::string(name));
}

namespace {
std::function<void(GameObject&)>& preloadCopyHandler() {
    // Built on the first call, so the handler can be set during static initialisation; every
    // manager shares it.
    static std::function<void(GameObject&)> fn;
    return fn;
}
}  // namespace

void SceneManager::setPreloadCopyHandler(std::function<void(GameObject&)> fn) {
    preloadCopyHandler() = std::move(fn);
}

bool SceneManager::preloadScene(std::string_view name) {
    auto t = loadSceneTemplate(name);
    if (!t) return false;
    if (const auto& fn = preloadCopyHandler()) {
        // The copy dies with this if statement, so the handler must not keep pointers into it.
        if (std::unique_ptr<GameObject> copy = t->instantiateDetached()) fn(*copy);
    }
    return true;
}

bool SceneManager::loadScene(std::string_view name) {
    auto t = loadSceneTemplate(name);
    if (!t) {
        Log::error("no scene named \"" + std::string(name) + "\"");
        return false;
    }
    Engine* e = Engine::currentOrNull();
    // Switching now would destroy objects in the middle of their frame. The template is queued as
    // already loaded, so processPending() only has to activate it.
    if (e && e->inFrame()) {
        auto load = std::make_shared<SceneLoad>();
        load->_name = std::string(name);
        load->_loaded = true;
        load->_progress = kLoadedHeldProgress;
        load->_template = t;
        _pending.push_back(load);
        return true;
    }
    activate(std::string(name), t);
    return true;
}

std::shared_ptr<SceneLoad> SceneManager::loadSceneAsync(std::string_view name,
                                                        bool allowActivation) {
    auto load = std::make_shared<SceneLoad>();
    load->_name = std::string(name);
    load->allowSceneActivation = allowActivation;
    Engine* e = Engine::currentOrNull();
    // The scene is read only in a pass with a greater frame number: a request from frame 10 is
    // read in frame 11 at the earliest. A missing scene therefore shows up through failed(), not
    // here.
    load->_requestFrame = e ? e->time().frameCount : 0;
    _pending.push_back(load);
    return load;
}

void SceneManager::processPending(uint64_t frame) {
    // Loads asked for while switching wait for the next pass.
    std::vector<std::shared_ptr<SceneLoad>> batch;
    batch.swap(_pending);
    for (auto& load : batch) {
        if (!load->_loaded && frame > load->_requestFrame) {
            load->_template = loadSceneTemplate(load->_name);
            if (!load->_template) {
                Log::error("no scene named \"" + load->_name + "\"");
                load->_failed = true;
                load->_done = true;
                continue;
            }
            load->_loaded = true;
            load->_progress = kLoadedHeldProgress;
        }
        if (load->_loaded && load->allowSceneActivation) {
            activate(load->_name, load->_template);
            load->_progress = 1;
            load->_done = true;
            load->_template.reset();
            continue;
        }
        // Not due yet, or held back by allowSceneActivation: it waits for another pass.
        _pending.push_back(load);
    }
    // Keep the order in which they were asked for: older ones first.
    if (!batch.empty() && _pending.size() > 1) {
        // A switch above may have queued new loads ahead of older ones put back later. With A and
        // B in the batch, A's switch queueing C and B held back, _pending is C, B and becomes B,
        // C.
        std::stable_partition(_pending.begin(), _pending.end(),
                              [&](const std::shared_ptr<SceneLoad>& l) {
                                  return std::find(batch.begin(), batch.end(), l) != batch.end();
                              });
    }
}

void SceneManager::activate(const std::string& name, const std::shared_ptr<const Template>& t) {
    std::string error;
    // Built before the old scene is touched, so a failed instantiation leaves the current scene
    // running.
    std::unique_ptr<GameObject> tree = t->instantiateDetached(&error);
    if (!tree) {
        Log::error(error);
        return;
    }
    _active->destroyAll();
    _active = std::make_unique<Scene>(name);
    _active->setSettings(t->settings().is_object() ? t->settings() : nlohmann::json::object());
    // Each release shortens the child list, so index 0 is the next child and the roots keep their
    // order.
    while (tree->childCount() > 0) {
        std::unique_ptr<GameObject> root = tree->releaseChild(tree->child(0));
        _active->addRoot(std::move(root));
    }
    Log::debug("scene loaded: " + name);
    sceneActivated.invoke(*_active);
    if (Engine* e = Engine::currentOrNull()) e->notifySceneActivated(*_active);
}

void SceneManager::dontDestroyOnLoad(GameObject* o) {
    if (!o) return;
    // Only roots can change scenes, so a child takes its whole tree along.
    while (o->parent())
        o = o->parent();
    Scene* s = o->scene();
    if (!s || s == _persistent.get()) return;
    std::unique_ptr<GameObject> owned = s->releaseRoot(o);
    if (owned) _persistent->addRoot(std::move(owned));
}

GameObject* SceneManager::find(std::string_view path) const {
    if (GameObject* o = _active->find(path)) return o;
    return _persistent->find(path);
}

GameObject* SceneManager::findDeep(std::string_view name) const {
    if (GameObject* o = _active->findDeep(name)) return o;
    return _persistent->findDeep(name);
}

void SceneManager::shutdown() {
    _pending.clear();
    if (_active) _active->destroyAll();
    if (_persistent) _persistent->destroyAll();
}

}  // namespace lw
