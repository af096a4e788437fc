/*
 * Compiles JSON node trees into templates and builds GameObjects from them. Compiler first copies
 * the template a node refers to, then applies the node's own keys and last its overrides, giving
 * plain TemplateNode data. Builder walks that data to create objects and components, and resolves
 * references once the whole tree exists. Parsing runs both stages, so a template is handed out
 * after one trial build has passed. Nested templates come back through Resources and its cache,
 * with a stack of paths to stop cycles, and node keys must be registered before a template that
 * uses them is parsed.
 */
#include "engine/resources/Template.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <sstream>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/JsonFile.h"
#include "engine/platform/JsonValue.h"
#include "engine/resources/AssetLoader.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/resources/Resources.h"

namespace lw {

using json = nlohmann::json;

namespace {

// Needed twice: the compiler accepts a key if it is listed here, and the builder calls its
// function for each object.
std::map<std::string, Template::NodeExtension>& extensions() {
    static std::map<std::string, Template::NodeExtension> m;
    return m;
}

// Templates being compiled, innermost last: a template that instances itself is an error.
std::vector<std::string>& loadingStack() {
    // Holds normalised resource paths, unlike the list of the same name in Resources.cpp, which
    // holds file names. Different spellings of one path therefore compare equal.
    static std::vector<std::string> s;
    return s;
}

// Gives text such as: a.json: node "Car/Wheel": field "transform.scale".
std::string where(const std::string& file, const std::string& nodePath,
                  const std::string& field = "") {
    std::string s = file + ": node \"" + nodePath + "\"";
    if (!field.empty()) s += ": field \"" + field + "\"";
    return s;
}

// Compiles one file. Each step returns false at the first problem with error filled in, and the
// node may then be half patched, so the caller must drop the result.
struct Compiler {
    std::string file;
    std::string error;
    // Receives the "settings" of the file's root node. Deeper down, that key is accepted only if
    // it is a registered node key.
    json* settings = nullptr;

    // Returns false so that callers can report and leave in one statement.
    bool fail(const std::string& nodePath, const std::string& field, const std::string& msg) {
        error = where(file, nodePath, field) + ": " + msg;
        return false;
    }

    bool compileNode(TemplateNode& out, const json& j, const std::string& nodePath, int depth) {
        if (!j.is_object()) return fail(nodePath, "", "a node must be an object");
        // The root has depth 0, so a node at exactly kMaxNodeDepth is still accepted.
        if (depth > Template::kMaxNodeDepth) {
            return fail(
                nodePath, "",
                "nodes nested deeper than " + std::to_string(Template::kMaxNodeDepth) + " levels");
        }
        // "template" wins when both keys are present; otherwise the two are treated alike.
        const char* refKey = j.contains("template") ? "template"
                             : j.contains("base")   ? "base"
                                                    : nullptr;
        if (refKey) {
            const json& ref = j[refKey];
            if (!ref.is_string() || ref.get<std::string>().empty()) {
                return fail(nodePath, refKey, "expected a template path");
            }
            std::string path = ref.get<std::string>();
            std::string norm = normaliseResourcePath(path);
            auto& stack = loadingStack();
            // Must come before the load below: a template enters the cache after it has compiled,
            // so a cycle would recurse without end. If A instances B and B instances A, the stack
            // is [a, b] when "a" is asked for again.
            if (std::find(stack.begin(), stack.end(), norm) != stack.end()) {
                return fail(nodePath, refKey, "template \"" + path + "\" includes itself");
            }
            if (stack.size() >= static_cast<size_t>(Template::kMaxInstanceDepth)) {
                return fail(nodePath, refKey,
                            "templates instanced inside each other more than " +
                                std::to_string(Template::kMaxInstanceDepth) + " deep");
            }
            std::shared_ptr<const Template> sub = Template::load(path);
            if (!sub) return fail(nodePath, refKey, "cannot load template \"" + path + "\"");
            // The other template was checked with its root at depth 0. Placed at depth 3 with
            // height 2, its deepest node lands at 5, and that is the number to test.
            if (depth + sub->height() > Template::kMaxNodeDepth) {
                return fail(nodePath, refKey,
                            "template \"" + path + "\" here nests nodes deeper than " +
                                std::to_string(Template::kMaxNodeDepth) + " levels");
            }
            // A copy, so the patches below leave the shared, cached template as it was.
            out = sub->root();
        } else {
            out = TemplateNode{};
        }
        // Read ahead of applyPatch() so that the root's error paths can show its new name.
        if (j.contains("name") && j["name"].is_string()) out.name = j["name"].get<std::string>();
        std::string path = nodePath.empty() ? out.name : nodePath;
        return applyPatch(out, j, path, depth);
    }

    bool readVec3(const json& v, Vec3& out, float limit, const std::string& nodePath,
                  const std::string& field) {
        BindContext ctx;
        std::string err;
        if (!FieldCodec<Vec3>::read(v, out, ctx, err)) return fail(nodePath, field, err);
        for (float c : {out.x, out.y, out.z}) {
            // Written as a negated <= so that NaN, which fails every comparison, is rejected too.
            if (!(std::fabs(c) <= limit)) {
                return fail(
                    nodePath, field,
                    "values must lie within -" + limitText(limit) + " and " + limitText(limit));
            }
        }
        return true;
    }

    static std::string limitText(float limit) {
        return std::to_string(static_cast<long long>(limit));
    }

    // Pairs listed components with those the node already has, by type and by order within the
    // type. With [A, B, A] on the node, the first A listed patches the first, the second patches
    // the last, and a third is appended.
    bool applyComponents(TemplateNode& node, const json& list, const std::string& nodePath,
                         int depth) {
        if (!list.is_array()) return fail(nodePath, "components", "expected a list");
        std::map<const TypeInfo*, int> seen;
        for (size_t i = 0; i < list.size(); ++i) {
            const json& c = list[i];
            std::string at = "components[" + std::to_string(i) + "]";
            if (!c.is_object()) return fail(nodePath, at, "a component must be an object");
            if (!c.contains("type") || !c["type"].is_string())
                return fail(nodePath, at, "missing \"type\"");
            std::string typeName = c["type"].get<std::string>();
            const TypeInfo* type = ComponentRegistry::instance().find(typeName);
            if (!type) return fail(nodePath, at, "unknown component type \"" + typeName + "\"");
            int nth = seen[type]++;
            TemplateComponent* target = nullptr;
            for (auto& existing : node.components) {
                // The decrement happens only on a type match, so nth counts down over components
                // of this type alone.
                if (existing.type == type && nth-- == 0) {
                    target = &existing;
                    break;
                }
            }
            if (!target) {
                node.components.push_back({type, true, {}});
                // Points into the vector, so it holds until the next push_back; each list item
                // finds its own target afresh.
                target = &node.components.back();
            }
            for (auto it = c.begin(); it != c.end(); ++it) {
                const std::string& key = it.key();
                if (key == "type") continue;
                if (key == "enabled") {
                    if (!it.value().is_boolean())
                        return fail(nodePath, typeName + ".enabled", "expected a boolean");
                    target->enabled = it.value().get<bool>();
                    continue;
                }
                const FieldInfo* f = type->field(key);
                if (!f) return fail(nodePath, typeName + "." + key, "unknown field");
                // The JSON value is kept raw and decoded when an object is built. The depth tells
                // the builder how far above the node this file's root lies, and the file is kept
                // for error messages.
                TemplateField tf{f, it.value(), depth, file};
                // A repeated field is replaced whole, including its depth and file, so a reference
                // given by an outer template resolves from that outer template's root.
                auto same = std::find_if(target->fields.begin(), target->fields.end(),
                                         [f](const TemplateField& x) { return x.info == f; });
                if (same != target->fields.end()) {
                    *same = std::move(tf);
                } else {
                    target->fields.push_back(std::move(tf));
                }
            }
        }
        return true;
    }

    // Changes just the keys that are present, so whatever came from the template stays otherwise.
    // It serves new nodes, existing children and overrides alike.
    bool applyPatch(TemplateNode& node, const json& j, const std::string& nodePath, int depth) {
        if (!j.is_object()) return fail(nodePath, "", "a patch must be an object");
        for (auto it = j.begin(); it != j.end(); ++it) {
            const std::string& key = it.key();
            const json& v = it.value();
            // The template keys were dealt with in compileNode(), overrides wait until after the
            // loop, and the rest are notes for people.
            if (key == "template" || key == "base" || key == "overrides" || key == "comment" ||
                (!key.empty() && key[0] == '_')) {
                continue;
            } else if (key == "name") {
                if (!v.is_string()) return fail(nodePath, key, "expected a string");
                node.name = v.get<std::string>();
            } else if (key == "active") {
                if (!v.is_boolean()) return fail(nodePath, key, "expected a boolean");
                node.active = v.get<bool>();
            } else if (key == "transform") {
                if (!v.is_object()) return fail(nodePath, key, "expected an object");
                for (auto t = v.begin(); t != v.end(); ++t) {
                    // A null destination marks an unknown key; the same pointer then picks the
                    // limit that applies.
                    Vec3* dst = t.key() == "position"   ? &node.position
                                : t.key() == "rotation" ? &node.rotation
                                : t.key() == "scale"    ? &node.scale
                                                        : nullptr;
                    if (!dst) return fail(nodePath, "transform." + t.key(), "unknown field");
                    const float limit = dst == &node.position   ? Template::kMaxPosition
                                        : dst == &node.rotation ? Template::kMaxRotation
                                                                : Template::kMaxScale;
                    if (!readVec3(t.value(), *dst, limit, nodePath, "transform." + t.key()))
                        return false;
                    // A 2D scale leaves z at 1, so the object does not flatten to nothing.
                    if (t.key() == "scale" && t.value().is_array() && t.value().size() == 2)
                        dst->z = 1;
                }
            } else if (key == "components") {
                if (!applyComponents(node, v, nodePath, depth)) return false;
            } else if (key == "children") {
                if (!v.is_array()) return fail(nodePath, key, "expected a list");
                for (size_t i = 0; i < v.size(); ++i) {
                    const json& c = v[i];
                    std::string childName =
                        c.is_object() && c.contains("name") && c["name"].is_string()
                            ? c["name"].get<std::string>()
                            : "";
                    // An instance is added as a new child even if its name is taken; a plain entry
                    // with a known name patches the child that has it.
                    bool isInstance =
                        c.is_object() && (c.contains("template") || c.contains("base"));
                    TemplateNode* existing = nullptr;
                    if (!childName.empty() && !isInstance) {
                        for (auto& ch : node.children) {
                            if (ch.name == childName) existing = &ch;
                        }
                    }
                    // An entry without a name is shown by its position, so the third one under Car
                    // reads "Car/[2]".
                    std::string childPath =
                        nodePath + "/" +
                        (childName.empty() ? "[" + std::to_string(i) + "]" : childName);
                    if (existing) {
                        // Patching existing changes that child's own vectors and not
                        // node.children, so the pointer stays valid during the call.
                        if (!applyPatch(*existing, c, childPath, depth + 1)) return false;
                    } else {
                        TemplateNode child;
                        if (!compileNode(child, c, childPath, depth + 1)) return false;
                        node.children.push_back(std::move(child));
                    }
                }
            } else if (key == "settings" && settings && depth == 0) {
                *settings = v;
            } else if (extensions().count(key)) {
                auto ext = std::find_if(node.extensions.begin(), node.extensions.end(),
                                        [&](const auto& e) { return e.first == key; });
                if (ext == node.extensions.end()) {
                    node.extensions.emplace_back(key, v);
                } else if (ext->second.is_object() && v.is_object()) {
                    // A shallow merge: {"a":1,"b":2} patched with {"b":3} gives {"a":1,"b":3},
                    // while a nested object is replaced whole.
                    ext->second.update(v);
                } else {
                    ext->second = v;
                }
            } else {
                // Unknown keys are errors, so a misspelt one is reported at load instead of being
                // ignored.
                return fail(nodePath, key, "unknown key");
            }
        }
        // Done after every other key, so a path can also reach children that this same patch has
        // just added.
        if (j.contains("overrides")) {
            const json& ov = j["overrides"];
            if (!ov.is_object())
                return fail(nodePath, "overrides", "expected an object of paths to patches");
            for (auto it = ov.begin(); it != ov.end(); ++it) {
                TemplateNode* target = &node;
                int levels = 0;
                std::string rest = it.key();
                std::stringstream parts(rest);
                std::string part;
                // Walks down one name at a time and takes the first child that matches. Empty
                // parts are skipped, so "Body//Arm" equals "Body/Arm".
                while (target && std::getline(parts, part, '/')) {
                    if (part.empty()) continue;
                    TemplateNode* next = nullptr;
                    for (auto& ch : target->children) {
                        if (ch.name == part) {
                            next = &ch;
                            break;
                        }
                    }
                    target = next;
                    ++levels;
                }
                if (!target) return fail(nodePath, "overrides." + it.key(), "no such child");
                // "Body/Arm" goes down two levels, so its patch runs at depth + 2. Without this,
                // references in the patched fields would resolve from the wrong ancestor.
                if (!applyPatch(*target, it.value(), nodePath + "/" + it.key(), depth + levels))
                    return false;
            }
        }
        return true;
    }
};

size_t countNodes(const TemplateNode& n) {
    size_t c = 1;
    for (auto& ch : n.children)
        c += countNodes(ch);
    return c;
}

// Counts levels below the node: 0 for a lone node, 2 for a root with a grandchild. compileNode()
// adds it to a depth.
int treeHeight(const TemplateNode& n) {
    int h = 0;
    for (auto& ch : n.children)
        h = std::max(h, 1 + treeHeight(ch));
    return h;
}

// Looks up reference paths from one root. The root answers to an empty path and to its own name,
// and must outlive the resolver.
class ScopeResolver : public RefResolver {
public:
    explicit ScopeResolver(GameObject* root) : _root(root) {}
    GameObject* resolve(std::string_view path) const override {
        if (path.empty() || path == _root->name()) return _root;
        // The path is tried as written before the root's name is stripped, so for a root "Car" a
        // match for "Car/Wheel" below it wins over plain "Wheel".
        if (GameObject* o = _root->find(path)) return o;
        std::string prefix = _root->name() + "/";
        if (path.substr(0, prefix.size()) == prefix) return _root->find(path.substr(prefix.size()));
        return nullptr;
    }

private:
    GameObject* _root;
};

// A reference to look up once the tree is complete; fn returns an error text, empty on success.
// The pointers lead into the tree and the template, so both must outlive the list.
struct PendingRef {
    std::function<std::string(const RefResolver&)> fn;
    GameObject* scopeRoot;
    GameObject* node;
    const TemplateField* field;
    const TypeInfo* type;
};

// Serves one build. After a failure chain and refs are left as they were, so a Builder is not to
// be used again.
struct Builder {
    std::vector<std::function<std::string(const RefResolver&)>> deferred;
    std::vector<PendingRef> refs;
    // The objects from the root down to the one being built; the last index equals the current
    // depth.
    std::vector<GameObject*> chain;
    BindContext ctx;
    std::string error;

    bool build(const TemplateNode& n, GameObject& obj, const std::string& file) {
        chain.push_back(&obj);
        obj.setName(n.name);
        if (!n.active) obj.setActive(false);
        Transform& t = obj.transform();
        t.setLocalPosition(n.position);
        t.setLocalEulerAngles(n.rotation);
        t.setLocalScale(n.scale);
        // These run before the object has its components and children, so a handler cannot count
        // on finding them.
        for (auto& [key, value] : n.extensions) {
            auto it = extensions().find(key);
            std::string err;
            if (it == extensions().end() || !it->second(obj, value, err)) {
                error = where(file, obj.path(), key) + ": " + (err.empty() ? "not supported" : err);
                return false;
            }
        }
        // Fields are set while the component is still unattached, so it joins the object with its
        // values and enabled state in place.
        for (const TemplateComponent& tc : n.components) {
            std::unique_ptr<Component> c = tc.type->create();
            if (!tc.enabled) c->setEnabled(false);
            for (const TemplateField& f : tc.fields) {
                size_t before = deferred.size();
                std::string err;
                ctx.deferred = &deferred;
                // Set for each field, since one component can hold fields from several template
                // files.
                ctx.file = f.file;
                if (!f.info->read(c.get(), f.value, ctx, err)) {
                    error =
                        where(f.file, obj.path(), tc.type->name + "." + f.info->name) + ": " + err;
                    return false;
                }
                // Climbs f.scope levels to the root of the file that wrote the field. For a field
                // written at depth 1 in a template placed at depth 2, the chain has 4 entries and
                // 3 - 1 = 2 is that template's root. The same field overridden by the outer file
                // has scope 3 and gets index 0.
                GameObject* scope =
                    chain[chain.size() - 1 - std::min<size_t>(f.scope, chain.size() - 1)];
                // Whatever the read added to deferred belongs to this field, so it is moved out
                // together with its scope and error details.
                for (size_t i = before; i < deferred.size(); ++i) {
                    refs.push_back({std::move(deferred[i]), scope, &obj, &f, tc.type});
                }
                deferred.resize(before);
            }
            obj.addComponent(std::move(c));
        }
        for (const TemplateNode& cn : n.children) {
            auto child = std::make_unique<GameObject>(cn.name);
            GameObject* raw = child.get();
            // Adopted before it is built, so path() in an error message includes the ancestors.
            // The raw pointer stays valid because ownership alone moves.
            obj.adoptChild(std::move(child));
            if (!build(cn, *raw, file)) return false;
        }
        chain.pop_back();
        return true;
    }

    // Runs after the whole build because a reference may name an object that is created later than
    // its user. Stops at the first failure.
    bool resolve() {
        for (PendingRef& r : refs) {
            ScopeResolver resolver(r.scopeRoot);
            std::string err = r.fn(resolver);
            if (!err.empty()) {
                error =
                    where(r.field->file, r.node->path(), r.type->name + "." + r.field->info->name) +
                    ": " + err;
                return false;
            }
        }
        return true;
    }
};

}  // namespace

void Template::registerNodeKey(const std::string& key, NodeExtension fn) {
    extensions()[key] = std::move(fn);
}

// Does not record the path on the loading stack; the loader at the end of the file does that
// around the call.
std::shared_ptr<const Template> Template::parse(const json& j, const std::string& file,
                                                std::string& error) {
    auto t = std::make_shared<Template>();
    t->_file = file;
    Compiler c;
    c.file = file;
    c.settings = &t->_settings;
    if (!j.is_object()) {
        error = file + ": a template must be a JSON object";
        return nullptr;
    }
    // The empty path makes compileNode() use the root's own name in messages.
    if (!c.compileNode(t->_root, j, "", 0)) {
        error = c.error;
        return nullptr;
    }
    t->_nodeCount = countNodes(t->_root);
    t->_height = treeHeight(t->_root);
    // A dry run checks every field value and reference now, at load, rather than at first use.
    std::string dryError;
    // The trial tree is destroyed as soon as the test ends, so component constructors and
    // destructors run once here even if the template is never used.
    if (!t->instantiateDetached(&dryError)) {
        error = dryError;
        return nullptr;
    }
    return t;
}

std::shared_ptr<const Template> Template::parseFile(const std::string& file, std::string& error) {
    json j;
    if (!JsonFile::read(file, j, error)) return nullptr;
    return parse(j, file, error);
}

std::shared_ptr<const Template> Template::load(std::string_view path) {
    return Resources::load<Template>(path);
}

// The tree belongs to the caller and is in no scene. On failure the partly built objects are
// destroyed with root, and error may be null if the text is not wanted.
std::unique_ptr<GameObject> Template::instantiateDetached(std::string* error) const {
    auto root = std::make_unique<GameObject>(_root.name);
    Builder b;
    b.ctx.file = _file;
    if (!b.build(_root, *root, _file) || !b.resolve()) {
        if (error) *error = b.error;
        return nullptr;
    }
    return root;
}

// The returned pointer does not own the object; the parent or the active scene does. Without a
// parent there must be a current engine.
GameObject* Template::instantiate(GameObject* parent) const {
    std::string error;
    std::unique_ptr<GameObject> root = instantiateDetached(&error);
    if (!root) {
        Log::error(error);
        return nullptr;
    }
    GameObject* raw = root.get();
    if (parent) {
        parent->adoptChild(std::move(root));
    } else {
        Engine::current().scenes().activeScene().addRoot(std::move(root));
    }
    return raw;
}

namespace {

/// Reads and parses a template file on the loader's workers.
class TemplateFileJob : public LoadJob {
public:
    explicit TemplateFileJob(std::filesystem::path file) : _file(std::move(file)) {}
    json doc;
    std::string error;
    // Stays false unless run() succeeds, so it must be checked before doc is used.
    bool ok = false;

protected:
    // Runs on a worker, so it keeps to the job's own members; parsing into a Template waits for
    // the main thread.
    void run() override { ok = JsonFile::read(_file, doc, error); }

private:
    std::filesystem::path _file;
};

// What a template's file names, read ahead: the templates it instances or extends and the
// resources its components' fields name (those of kinds that can be read off the main thread).
void prefetchReferences(const json& j, int depth) {
    // Simply stops at the limit, as this is reading ahead and a load reports the real errors.
    if (depth > JsonValue::kMaxDepth) return;
    if (j.is_array()) {
        for (const json& v : j)
            prefetchReferences(v, depth + 1);
        return;
    }
    if (!j.is_object()) return;
    for (const char* key : {"template", "base"}) {
        if (auto it = j.find(key); it != j.end() && it->is_string())
            Resources::prefetch<Template>(it->get<std::string>());
    }
    // Handled apart from other keys, because the component's type is needed to tell which strings
    // are resource paths and of what kind.
    if (auto list = j.find("components"); list != j.end() && list->is_array()) {
        for (const json& c : *list) {
            auto typeName = c.is_object() ? c.find("type") : c.end();
            if (!c.is_object() || typeName == c.end() || !typeName->is_string()) continue;
            const TypeInfo* type = ComponentRegistry::instance().find(typeName->get<std::string>());
            if (!type) continue;
            for (auto f = c.begin(); f != c.end(); ++f) {
                const FieldInfo* info = type->field(f.key());
                // typeid(void) marks a field that names no resource.
                if (!info || info->resource == typeid(void)) continue;
                if (f->is_string()) Resources::prefetch(info->resource, f->get<std::string>());
                if (!f->is_array()) continue;
                for (const json& v : *f) {
                    if (v.is_string()) Resources::prefetch(info->resource, v.get<std::string>());
                }
            }
        }
    }
    // Walks every other object and list, which reaches children and overrides without naming them.
    for (auto it = j.begin(); it != j.end(); ++it) {
        if (it.key() != "components" && (it->is_object() || it->is_array()))
            prefetchReferences(*it, depth + 1);
    }
}

// Registers during static initialisation, which works because the tables it fills are built on
// first use.
const bool kTemplateLoader = [] {
    Resources::registerLoader<Template>(
        {".json"}, [](const ResourceFile& f, std::string& error) -> std::shared_ptr<Template> {
            // Recorded before parsing so that compileNode() can see a template that includes
            // itself, and removed on success and failure alike.
            loadingStack().push_back(normaliseResourcePath(f.path));
            std::shared_ptr<const Template> t;
            // The cast gives null when there was no prefetch, and the file is then read here.
            if (auto* read = dynamic_cast<TemplateFileJob*>(f.prefetched.get())) {
                if (read->ok) {
                    t = Template::parse(read->doc, f.file.string(), error);
                } else {
                    // A failed read is reported from the job and not tried again, so the message
                    // is the one a direct read would give.
                    error = read->error;
                }
            } else {
                t = Template::parseFile(f.file.string(), error);
            }
            loadingStack().pop_back();
            // Resources keeps assets as non-const pointers; Template::load() makes them const
            // again for its callers.
            return std::const_pointer_cast<Template>(t);
        });
    Resources::addPrefetch(
        typeid(Template),
        [](const ResourceFile& f) { return std::make_shared<TemplateFileJob>(f.file); },
        [](LoadJob& job) {
            auto& read = static_cast<TemplateFileJob&>(job);
            // Each template that arrives queues the ones it names, and those do the same in turn,
            // so nested templates are read ahead level by level.
            if (read.ok) prefetchReferences(read.doc, 0);
        });
    return true;
}();
}  // namespace

}  // namespace lw
