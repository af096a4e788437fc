/*
 * Keeps the tree of scene objects and the life cycle of their components. A parent owns its
 * children and a scene owns its roots, so moving an object is a release by one owner followed by
 * an adoption by the next. setActive() and adoptChild() both end in refreshActive(), which
 * compares the new active state with the stored one and runs awake, onEnable or onDisable on a
 * change. Destruction is handed to Engine, which comes back through markDestroying(). Clones are
 * built detached, so their hooks wait until the copy is complete and attached.
 */
#include "engine/core/GameObject.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/resources/ComponentRegistry.h"

namespace lw {

GameObject::GameObject(std::string name) : _name(std::move(name)), _transform(this) {}

GameObject::~GameObject() {
    // Components first: their destructors may still look at the children.
    _components.clear();
    _children.clear();
}

GameObject* GameObject::create(std::string name, GameObject* parent) {
    auto o = std::make_unique<GameObject>(std::move(name));
    GameObject* raw = o.get();
    if (parent) {
        parent->adoptChild(std::move(o));
    } else {
        Engine::current().scenes().activeScene().addRoot(std::move(o));
    }
    return raw;
}

void GameObject::destroy(GameObject* o) {
    if (o) Engine::current().destroy(o);
}

void GameObject::destroy(Component* c) {
    if (c) Engine::current().destroy(c);
}

void GameObject::setActive(bool on) {
    if (_activeSelf == on) return;
    _activeSelf = on;
    refreshActive();
}

void GameObject::refreshActive() {
    // A root needs a scene to be active, so a detached tree stays inactive and runs no hooks.
    bool base = _parent ? _parent->_activeInHierarchy : (_scene != nullptr);
    bool now = base && _activeSelf && !_destroying;
    if (now == _activeInHierarchy) return;
    // Stored before the hooks, which may call setActive(false) and re-enter here. With three
    // components whose second does so in awake(), the inner call disables the first, the second
    // gets no onEnable(), and the outer loop returns before the third.
    _activeInHierarchy = now;
    if (now) {
        for (size_t i = 0; i < _components.size(); ++i) {
            activateComponent(_components[i].get());
            if (!_activeInHierarchy) return;  // a hook switched the object off again
        }
        for (size_t i = 0; i < _children.size(); ++i) {
            _children[i]->refreshActive();
            if (!_activeInHierarchy) return;
        }
    } else {
        for (size_t i = 0; i < _components.size(); ++i)
            deactivateComponent(_components[i].get());
        for (size_t i = 0; i < _children.size(); ++i)
            _children[i]->refreshActive();
    }
}

void GameObject::activateComponent(Component* c) {
    if (c->_destroying || _destroying) return;
    if (!c->_awoken) {
        // awake() runs once, also for a disabled component. The conditions are tested again after
        // it, since it may disable or destroy the component or switch the object off.
        c->_awoken = true;
        c->awake();
    }
    if (c->_enabled && _activeInHierarchy && !c->_live && !c->_destroying) {
        c->_live = true;
        Engine::current().registerLive(c);
        c->onEnable();
    }
}

void GameObject::deactivateComponent(Component* c) {
    if (!c->_live) return;
    c->_live = false;
    Engine::current().unregisterLive(c);
    c->onDisable();
}

Component* GameObject::addComponent(std::unique_ptr<Component> c) {
    Component* raw = c.get();
    // The owner is set before activation so that awake() can reach the object and its other
    // components. On an inactive object awake() waits for refreshActive().
    raw->_gameObject = this;
    _components.push_back(std::move(c));
    if (_activeInHierarchy) activateComponent(raw);
    return raw;
}

Component* GameObject::addComponent(std::string_view typeName) {
    const TypeInfo* t = ComponentRegistry::instance().find(typeName);
    if (!t) {
        Log::warning("unknown component type: " + std::string(typeName));
        return nullptr;
    }
    return addComponent(t->create());
}

void GameObject::adoptChild(std::unique_ptr<GameObject> child) {
    GameObject* raw = child.get();
    raw->_parent = this;
    _children.push_back(std::move(child));
    // The scene is set before the refresh, whose hooks may ask for it. A newly built child under
    // an inactive parent runs no hooks; under an active one they run before this returns.
    raw->setSceneRecursive(_scene);
    raw->_transform.invalidate();
    raw->refreshActive();
}

std::unique_ptr<GameObject> GameObject::releaseChild(GameObject* child) {
    for (auto it = _children.begin(); it != _children.end(); ++it) {
        if (it->get() == child) {
            std::unique_ptr<GameObject> out = std::move(*it);
            _children.erase(it);
            // _scene and _activeInHierarchy are left as they were. A move between two active
            // parents therefore ends in a refresh that sees no change, and no onDisable() or
            // onEnable() runs.
            out->_parent = nullptr;
            return out;
        }
    }
    return nullptr;
}

void GameObject::setSceneRecursive(Scene* s) {
    _scene = s;
    for (auto& c : _children)
        c->setSceneRecursive(s);
}

bool GameObject::isChildOf(const GameObject* ancestor) const {
    for (const GameObject* p = _parent; p; p = p->_parent) {
        if (p == ancestor) return true;
    }
    return false;
}

namespace {
bool sameRotation(const Quat& a, const Quat& b) {
    // For unit quaternions q and -q are the same rotation, hence the absolute value: a dot of -1
    // passes. Rotations 90 degrees apart give about 0.707, which is 0.293 away from 1 and fails.
    float dot = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    return std::fabs(std::fabs(dot) - 1.0f) < 1e-6f;
}
}  // namespace

void GameObject::setParent(GameObject* parent, bool worldPositionStays) {
    if (parent == _parent && (parent || _scene)) return;
    // A cycle would make the object own itself and drop out of the scene.
    if (parent == this || (parent && parent->isChildOf(this))) {
        Log::warning("cannot make " + _name + " a child of its own descendant");
        return;
    }
    // Read before the release, which clears _parent and with it the chain these values depend on.
    Vec3 worldPos = _transform.position();
    Quat worldRot = _transform.rotation();
    Vec3 worldScale = _transform.lossyScale();
    Quat oldParentRot = _parent ? _parent->_transform.rotation() : Quat{};

    std::unique_ptr<GameObject> self;
    Scene* oldScene = _scene;
    if (_parent) {
        self = _parent->releaseChild(this);
    } else if (_scene) {
        self = _scene->releaseRoot(this);
    }
    if (!self) {
        Log::warning("setParent on a detached object: " + _name);
        return;
    }
    _parent = nullptr;

    if (worldPositionStays) {
        if (parent) {
            Quat newParentRot = parent->_transform.rotation();
            _transform.setLocalPosition(parent->_transform.inverseTransformPoint(worldPos));
            // Keep the Euler angles as given when the parents' rotations agree (no re-wrapping).
            if (!sameRotation(oldParentRot, newParentRot)) {
                _transform.setLocalRotation(newParentRot.inverse() * worldRot);
            }
            Vec3 ps = parent->_transform.lossyScale();
            // A world scale of 6 under a parent scale of 2 gives a local 3. A parent scale of 0
            // cannot be divided by, so the world value is used as it is.
            auto div = [](float a, float b) { return b == 0 ? a : a / b; };
            _transform.setLocalScale(
                {div(worldScale.x, ps.x), div(worldScale.y, ps.y), div(worldScale.z, ps.z)});
        } else {
            _transform.setLocalPosition(worldPos);
            if (!sameRotation(oldParentRot, Quat{})) _transform.setLocalRotation(worldRot);
            _transform.setLocalScale(worldScale);
        }
    }

    if (parent) {
        parent->adoptChild(std::move(self));
    } else {
        Scene* target = oldScene ? oldScene : &Engine::current().scenes().activeScene();
        target->addRoot(std::move(self));
    }
}

GameObject* GameObject::find(std::string_view path) const {
    if (path.empty()) return nullptr;
    const GameObject* cur = this;
    size_t start = 0;
    // For "a/b" the first round looks up "a" and the second "b". The `<=` makes a trailing slash
    // count as a last, empty name. The first child that matches is taken without backtracking: if
    // two are called "a" and only the second has a "b", the result is null.
    while (start <= path.size()) {
        size_t slash = path.find('/', start);
        std::string_view part = path.substr(
            start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
        const GameObject* next = nullptr;
        for (auto& c : cur->_children) {
            if (!c->_destroying && c->_name == part) {
                next = c.get();
                break;
            }
        }
        if (!next) return nullptr;
        cur = next;
        if (slash == std::string_view::npos) break;
        start = slash + 1;
    }
    return const_cast<GameObject*>(cur);
}

GameObject* GameObject::findDeep(std::string_view name) const {
    for (auto& c : _children) {
        if (c->_destroying) continue;
        if (c->_name == name) return c.get();
        // A whole branch is searched before the next sibling, so a match deep under the first
        // child wins over the second child itself.
        if (GameObject* d = c->findDeep(name)) return d;
    }
    return nullptr;
}

int GameObject::siblingIndex() const {
    if (_parent) {
        for (size_t i = 0; i < _parent->_children.size(); ++i) {
            if (_parent->_children[i].get() == this) return static_cast<int>(i);
        }
    } else if (_scene) {
        return _scene->rootIndex(this);
    }
    return 0;
}

void GameObject::setSiblingIndex(int index) {
    if (!_parent) {
        if (_scene) _scene->moveRoot(this, index);
        return;
    }
    auto& v = _parent->_children;
    int cur = siblingIndex();
    index = std::clamp(index, 0, static_cast<int>(v.size()) - 1);
    if (cur == index) return;
    // index is the final place. Moving A to 2 in [A, B, C] first erases it, giving [B, C], then
    // inserts at 2: [B, C, A].
    std::unique_ptr<GameObject> self = std::move(v[cur]);
    v.erase(v.begin() + cur);
    v.insert(v.begin() + index, std::move(self));
}

void GameObject::setAsLastSibling() {
    setSiblingIndex(1 << 30);
}

std::string GameObject::path() const {
    std::string p = _name;
    for (const GameObject* o = _parent; o; o = o->_parent)
        p = o->_name + "/" + p;
    return p;
}

void GameObject::markDestroying() {
    _destroying = true;
    Engine& e = Engine::current();
    for (auto& c : _components) {
        c->_destroying = true;
        // _live is left true so that Engine::tearDown() still calls onDisable(); here the
        // component only stops updating.
        if (c->_live) e.unregisterLive(c.get());
    }
    for (auto& ch : _children)
        ch->markDestroying();
}

namespace {
void cloneTree(const GameObject& src, GameObject& dst,
               std::unordered_map<const Object*, Object*>& map) {
    map[&src] = &dst;
    dst.setActive(src.activeSelf());
    Transform& t = dst.transform();
    t.setLocalPosition(src.transform().localPosition());
    t.setLocalEulerAngles(src.transform().localEulerAngles());
    t.setLocalScale(src.transform().localScale());
    for (auto& c : src.components()) {
        if (c->isDestroying()) continue;
        const TypeInfo* type = c->typeInfo();
        if (!type) {
            Log::warning(std::string("clone skips an unregistered component on ") + src.name());
            continue;
        }
        std::unique_ptr<Component> copy = type->create();
        for (const FieldInfo* f : type->allFields())
            f->copy(copy.get(), c.get());
        copy->setEnabled(c->enabled());
        map[c.get()] = copy.get();
        dst.addComponent(std::move(copy));
    }
    for (size_t i = 0; i < src.childCount(); ++i) {
        const GameObject* sc = src.child(i);
        if (sc->isDestroying()) continue;
        auto child = std::make_unique<GameObject>(sc->name());
        GameObject* raw = child.get();
        dst.adoptChild(std::move(child));
        cloneTree(*sc, *raw, map);
    }
}
}  // namespace

std::unique_ptr<GameObject> GameObject::cloneDetached() const {
    auto root = std::make_unique<GameObject>(_name);
    std::unordered_map<const Object*, Object*> map;
    cloneTree(*this, *root, map);
    Remapper remap = [&map](Object* o) -> Object* {
        auto it = map.find(o);
        return it == map.end() ? o : it->second;
    };
    // A second pass is needed because a component may refer to an object copied after it. A
    // reference to a child of the source becomes one to its copy, while an object outside the
    // tree, or a skipped component, is not in the map and stays as it is.
    for (auto& [from, to] : map) {
        if (auto* c = dynamic_cast<Component*>(to)) {
            if (const TypeInfo* t = c->typeInfo()) {
                for (const FieldInfo* f : t->allFields()) {
                    if (f->remap) f->remap(c, remap);
                }
            }
        }
    }
    return root;
}

GameObject* GameObject::clone(GameObject* parent, bool worldPositionStays) const {
    std::unique_ptr<GameObject> copy = cloneDetached();
    GameObject* raw = copy.get();
    if (parent) {
        if (worldPositionStays) {
            Vec3 wp = _transform.position();
            parent->adoptChild(std::move(copy));
            // Needs the new parent, so it follows the adoption. Only the position is kept;
            // rotation and scale stay local.
            raw->transform().setPosition(wp);
        } else {
            parent->adoptChild(std::move(copy));
        }
    } else {
        // The copy joins its source's scene, or the active one when the source is detached or in a
        // persistent scene. A root's local and world positions are equal, so the position can be
        // set before addRoot().
        Scene* s =
            _scene && !_scene->persistent() ? _scene : &Engine::current().scenes().activeScene();
        if (worldPositionStays) raw->transform().setLocalPosition(_transform.position());
        s->addRoot(std::move(copy));
    }
    return raw;
}

}  // namespace lw
