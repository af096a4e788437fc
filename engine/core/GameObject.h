#pragma once
// A scene object: a name, an active flag, a transform, ordered children and components.
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

namespace lw {

class Scene;

class GameObject final : public Object {
public:
    /// A detached object: it belongs to no scene until it is given a parent or a scene.
    explicit GameObject(std::string name = "GameObject");
    ~GameObject() override;

    /// Creates an object under `parent`, or as a root of the active scene when `parent` is null.
    static GameObject* create(std::string name, GameObject* parent = nullptr);
    /// Asks for destruction at the end of the frame; the object stops updating at once.
    static void destroy(GameObject* o);
    static void destroy(Component* c);

    const std::string& name() const { return _name; }
    void setName(std::string n) { _name = std::move(n); }

    bool activeSelf() const { return _activeSelf; }
    bool activeInHierarchy() const { return _activeInHierarchy; }
    void setActive(bool on);

    Transform& transform() { return _transform; }
    const Transform& transform() const { return _transform; }

    GameObject* parent() const { return _parent; }
    /// Moves this object under `parent` (null: a root of its scene), keeping its world
    /// position, rotation and scale when `worldPositionStays`.
    void setParent(GameObject* parent, bool worldPositionStays = true);
    size_t childCount() const { return _children.size(); }
    GameObject* child(size_t i) const {
        return i < _children.size() ? _children[i].get() : nullptr;
    }
    /// A child by name, or a descendant by a "/"-separated path of names.
    GameObject* find(std::string_view path) const;
    /// The first descendant of that name at any depth (depth-first, in child order).
    GameObject* findDeep(std::string_view name) const;
    int siblingIndex() const;
    void setSiblingIndex(int index);
    void setAsLastSibling();
    void setAsFirstSibling() { setSiblingIndex(0); }
    bool isChildOf(const GameObject* ancestor) const;
    /// "Root/Child/Grandchild".
    std::string path() const;

    Scene* scene() const { return _scene; }
    Handle<GameObject> handle() { return Handle<GameObject>(this); }

    template <class T, class... Args>
    T* addComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        return static_cast<T*>(addComponent(std::make_unique<T>(std::forward<Args>(args)...)));
    }
    Component* addComponent(std::unique_ptr<Component> c);
    /// Adds a registered component by its type name; null if the name is unknown.
    Component* addComponent(std::string_view typeName);

    template <class T>
    T* getComponent() const {
        for (auto& c : _components) {
            if (c->isDestroying()) continue;
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        }
        return nullptr;
    }
    template <class T>
    void getComponents(std::vector<T*>& out) const {
        for (auto& c : _components) {
            if (c->isDestroying()) continue;
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        }
    }
    template <class T>
    T* getComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !_activeInHierarchy && _scene) return nullptr;
        if (auto* t = getComponent<T>()) return t;
        for (auto& ch : _children) {
            if (!includeInactive && !ch->_activeSelf) continue;
            if (auto* t = ch->getComponentInChildren<T>(includeInactive)) return t;
        }
        return nullptr;
    }
    template <class T>
    void getComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        if (!includeInactive && !_activeSelf) return;
        getComponents<T>(out);
        for (auto& ch : _children)
            ch->getComponentsInChildren<T>(out, includeInactive);
    }
    template <class T>
    T* getComponentInParent() const {
        for (const GameObject* o = this; o; o = o->_parent) {
            if (auto* t = o->getComponent<T>()) return t;
        }
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return _components; }

    /// Copies this object, its children and their registered components; references between
    /// them point into the copy. The copy goes under `parent` (or the active scene).
    GameObject* clone(GameObject* parent = nullptr, bool worldPositionStays = false) const;
    std::unique_ptr<GameObject> cloneDetached() const;

    // Used by scenes and templates to assemble trees without running lifecycle hooks.
    void adoptChild(std::unique_ptr<GameObject> child);
    std::unique_ptr<GameObject> releaseChild(GameObject* child);
    void setSceneRecursive(Scene* s);
    /// Recomputes the active-in-hierarchy flag of this subtree and runs awake/onEnable/onDisable.
    void refreshActive();

private:
    friend class Engine;
    friend class Scene;
    friend class Component;

    void markDestroying();
    void activateComponent(Component* c);
    void deactivateComponent(Component* c);

    std::string _name;
    bool _activeSelf = true;
    bool _activeInHierarchy = false;
    Transform _transform;
    GameObject* _parent = nullptr;
    Scene* _scene = nullptr;
    std::vector<std::unique_ptr<GameObject>> _children;
    std::vector<std::unique_ptr<Component>> _components;
};

template <class T>
T* Component::getComponent() const {
    return _gameObject ? _gameObject->getComponent<T>() : nullptr;
}

/// The component T of the object `o` names, or null when the object is gone or has none.
template <class T>
T* componentOf(const Handle<GameObject>& o) {
    GameObject* g = o.get();
    return g ? g->getComponent<T>() : nullptr;
}

}  // namespace lw
