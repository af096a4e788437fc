/*
 * Owns the root objects of a scene and orders, finds and frees them. Ownership comes in through
 * addRoot and leaves through releaseRoot or destroyAll. The order of _roots decides both the
 * indices and which of several equal names a search finds first.
 */
#include "engine/core/Scene.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace lw {

Scene::Scene(std::string name, bool persistent) : _name(std::move(name)), _persistent(persistent) {}

Scene::~Scene() {
    destroyAll();
}

// `root` must not be null. Parent and scene are set before refreshActive, so activation sees the
// object in its new place.
GameObject* Scene::addRoot(std::unique_ptr<GameObject> root) {
    GameObject* raw = root.get();
    raw->_parent = nullptr;
    _roots.push_back(std::move(root));
    raw->setSceneRecursive(this);
    raw->transform().invalidate();
    raw->refreshActive();
    return raw;
}

std::unique_ptr<GameObject> Scene::releaseRoot(GameObject* root) {
    for (auto it = _roots.begin(); it != _roots.end(); ++it) {
        if (it->get() == root) {
            std::unique_ptr<GameObject> out = std::move(*it);
            _roots.erase(it);
            return out;
        }
    }
    return nullptr;
}

int Scene::rootIndex(const GameObject* o) const {
    for (size_t i = 0; i < _roots.size(); ++i) {
        if (_roots[i].get() == o) return static_cast<int>(i);
    }
    return -1;
}

// `index` is the final position, counted after removal: moving A to 2 in A B C gives B C A. An
// object that is not a root here is ignored.
void Scene::moveRoot(const GameObject* o, int index) {
    int cur = rootIndex(o);
    if (cur < 0) return;
    index = std::clamp(index, 0, static_cast<int>(_roots.size()) - 1);
    std::unique_ptr<GameObject> self = std::move(_roots[cur]);
    _roots.erase(_roots.begin() + cur);
    _roots.insert(_roots.begin() + index, std::move(self));
}

GameObject* Scene::find(std::string_view path) const {
    size_t slash = path.find('/');
    std::string_view head = path.substr(0, slash);
    for (auto& r : _roots) {
        if (r->isDestroying() || r->name() != head) continue;
        if (slash == std::string_view::npos) return r.get();
        // A miss does not end the search, since a later root may have the same name.
        if (GameObject* o = r->find(path.substr(slash + 1))) return o;
    }
    return nullptr;
}

GameObject* Scene::findDeep(std::string_view name) const {
    for (auto& r : _roots) {
        if (r->isDestroying()) continue;
        if (r->name() == name) return r.get();
        if (GameObject* o = r->findDeep(name)) return o;
    }
    return nullptr;
}

void Scene::destroyAll() {
    Engine* e = Engine::currentOrNull();
    // Takes the last root afresh each time, so the list may change during destruction. The loop
    // ends only because destroyImmediate is expected to remove the root from _roots.
    while (!_roots.empty()) {
        GameObject* r = _roots.back().get();
        if (e) {
            e->destroyImmediate(r);
        } else {
            _roots.pop_back();
        }
    }
}

}  // namespace lw
