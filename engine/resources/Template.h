#pragma once
// A JSON object tree, compiled once at load and instantiated into scene objects.
//
// A node: {"name": "Panel", "active": true,
//          "transform": {"position": [x, y, z], "rotation": [x, y, z], "scale": [x, y, z]},
//          "rect": {...}, "components": [{"type": "Image", "enabled": true, field: value, ...}],
//          "children": [node, ...]}
// An instance of another template: {"template": "Path/To/Template", <the node's keys as a patch>,
//          "overrides": {"Child/Path": patch, ...}}
// A template that extends another: the root node carries "base": "Path/To/Base" the same way.
// A patch merges name, active, transform keys and node extensions (such as "rect"); its
// components are matched to existing ones by type, in order, and their fields replaced; its
// children are merged by name, or appended when new.
// References "#Path/To/Object" are relative to the root of the template the field is written in.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Math.h"

namespace lw {

class GameObject;
struct TypeInfo;
struct FieldInfo;

struct TemplateField {
    const FieldInfo* info = nullptr;
    nlohmann::json value;
    int scope = 0;  // levels up from the node to the root the value's references are relative to
    std::string file;
};

struct TemplateComponent {
    const TypeInfo* type = nullptr;
    bool enabled = true;
    std::vector<TemplateField> fields;
};

struct TemplateNode {
    std::string name = "GameObject";
    bool active = true;
    Vec3 position{0, 0, 0};
    Vec3 rotation{0, 0, 0};
    Vec3 scale{1, 1, 1};
    /// Node extension values by key ("rect"), merged by patches and applied by their handler.
    std::vector<std::pair<std::string, nlohmann::json>> extensions;
    std::vector<TemplateComponent> components;
    std::vector<TemplateNode> children;
};

class Template {
public:
    /// Nodes nested deeper than this below a template's root are refused at load (compiling and
    /// instantiating walk the tree recursively).
    static constexpr int kMaxNodeDepth = 100;
    /// Templates instanced inside each other (A instances B, which instances C, ...) at most
    /// this deep.
    static constexpr int kMaxInstanceDepth = 16;
    /// Transform values beyond these are refused at load: no picture or layout needs them, and
    /// they would overflow what is computed from them.
    static constexpr float kMaxPosition = 100000;  // design units
    static constexpr float kMaxRotation = 36000;   // degrees, a hundred turns
    static constexpr float kMaxScale = 10000;

    /// Handles an extra node key (such as "rect") when a node is instantiated. Returns false
    /// and fills `error` when the value does not fit. Runs before the node's components are added.
    using NodeExtension =
        std::function<bool(GameObject& node, const nlohmann::json& value, std::string& error)>;
    static void registerNodeKey(const std::string& key, NodeExtension fn);

    /// Compiles `j` read from `file`; null with `error` (naming the file, node path and field) on
    /// failure.
    static std::shared_ptr<const Template> parse(const nlohmann::json& j, const std::string& file,
                                                 std::string& error);
    /// Reads and compiles a template file.
    static std::shared_ptr<const Template> parseFile(const std::string& file, std::string& error);
    /// The template at a resource path (cached); null and a log line when missing or broken.
    static std::shared_ptr<const Template> load(std::string_view path);

    const std::string& file() const { return _file; }
    const TemplateNode& root() const { return _root; }
    /// The root's "settings" object (scenes), or null.
    const nlohmann::json& settings() const { return _settings; }
    size_t nodeCount() const { return _nodeCount; }
    /// Levels of nodes below the root (0 for a lone root).
    int height() const { return _height; }

    /// Builds a detached copy of the tree; references point into the copy. Null on error.
    std::unique_ptr<GameObject> instantiateDetached(std::string* error = nullptr) const;
    /// Builds a copy under `parent`, or as a root of the active scene. Null (and a log line) on
    /// error.
    GameObject* instantiate(GameObject* parent = nullptr) const;

private:
    std::string _file;
    TemplateNode _root;
    nlohmann::json _settings;
    size_t _nodeCount = 0;
    int _height = 0;
};

}  // namespace lw
