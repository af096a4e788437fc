#pragma once
// A set of root objects loaded together, and destroyed together when another scene is loaded.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace lw {

class GameObject;

class Scene {
public:
    explicit Scene(std::string name, bool persistent = false);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& name() const { return _name; }
    /// The scene of objects that survive scene loads.
    bool persistent() const { return _persistent; }

    /// Takes `root` as a root object of this scene and activates it if it is active.
    GameObject* addRoot(std::unique_ptr<GameObject> root);
    std::unique_ptr<GameObject> releaseRoot(GameObject* root);
    size_t rootCount() const { return _roots.size(); }
    GameObject* root(size_t i) const { return i < _roots.size() ? _roots[i].get() : nullptr; }
    int rootIndex(const GameObject* o) const;
    void moveRoot(const GameObject* o, int index);
    /// A root by name, or an object by a "/"-separated path that starts with a root's name.
    GameObject* find(std::string_view path) const;
    /// The first object with that name at any depth.
    GameObject* findDeep(std::string_view name) const;

    /// The scene file's "settings" object (gravity and the like), empty when absent.
    const nlohmann::json& settings() const { return _settings; }
    void setSettings(nlohmann::json s) { _settings = std::move(s); }

    /// Runs onDisable/onDestroy on every object and frees them.
    void destroyAll();

private:
    std::string _name;
    bool _persistent;
    std::vector<std::unique_ptr<GameObject>> _roots;
    nlohmann::json _settings = nlohmann::json::object();
};

}  // namespace lw
