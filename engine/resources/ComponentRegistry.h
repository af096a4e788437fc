#pragma once
// Binds template fields to component fields by name.
//
// A component declares its fields once, next to its members, and registers itself in its .cpp:
//
//   class Spin : public lw::Component {
//       LW_COMPONENT(Spin, lw::Component)
//   public:
//       float speed = 90;                     // degrees per second
//       lw::Handle<lw::GameObject> target;    // "#Path/To/Object" in a template
//       static void fields(lw::Fields<Spin>& f) { f("speed", &Spin::speed)("target",
//       &Spin::target); }
//   };
//   LW_REGISTER_COMPONENT(Spin);              // in Spin.cpp
//
// Field types: bool, integers, float, double, std::string, Vec2, Vec3, Color, enumerations
// (by number or by the names given with LW_ENUM_NAMES), std::vector of any of these, data
// classes with their own static fields(), resources (std::shared_ptr<T> of a kind that
// Resources loads, by path) and references (Handle<GameObject>, Handle<SomeComponent>).
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"

namespace lw {

using json = nlohmann::json;

/// Maps an object of the source tree to its copy (or itself when it is outside the copy).
using Remapper = std::function<Object*(Object*)>;

/// Resolves "#path" references once the whole instance exists.
class RefResolver {
public:
    virtual ~RefResolver() = default;
    /// The object at `path` (relative to the instance root), or null.
    virtual GameObject* resolve(std::string_view path) const = 0;
};

/// What a field read needs besides its value: where it is (for errors) and what to defer.
struct BindContext {
    std::string file;
    std::string nodePath;
    /// Reference assignments, run after the whole tree is built. They return an error text or "".
    std::vector<std::function<std::string(const RefResolver&)>>* deferred = nullptr;
    /// Node paths that exist in the tree being built (to check references at load time).
    std::function<bool(std::string_view)> pathExists;
};

template <class E>
struct EnumNames {
    static const std::vector<std::pair<std::string_view, E>>* get() { return nullptr; }
};

/// Declares the names an enumeration may be given by in templates. Use it at global scope,
/// with qualified names: LW_ENUM_NAMES(game::Mode, {"Fast", game::Mode::Fast}, ...);
#define LW_ENUM_NAMES(Enum, ...)                                                            \
    namespace lw {                                                                          \
    template <>                                                                             \
    struct EnumNames<Enum> {                                                                \
        static const std::vector<std::pair<std::string_view, Enum>>* get() {                \
            static const std::vector<std::pair<std::string_view, Enum>> names{__VA_ARGS__}; \
            return &names;                                                                  \
        }                                                                                   \
    };                                                                                      \
    }

struct FieldInfo {
    std::string name;
    /// Reads `value` into the field of `obj`; returns false and fills `error` when it does not fit.
    std::function<bool(void* obj, const json& value, BindContext& ctx, std::string& error)> read;
    /// Assigns the field of `src` to the field of `dst` (same type).
    std::function<void(void* dst, const void* src)> copy;
    /// Points references at their copies (null for fields without references).
    std::function<void(void* obj, const Remapper& remap)> remap;
    /// The kind of resource the field names by path (a resource or a list of them), else void.
    std::type_index resource = typeid(void);
};

/// The fields of a data class (not a component): read from a JSON object.
using FieldList = std::vector<FieldInfo>;

template <class V, class Enable = void>
struct FieldCodec;

namespace detail {
template <class T>
concept HasFields = requires {
    &T::fields;
};
template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};
template <class T>
struct IsHandle : std::false_type {};
template <class T>
struct IsHandle<Handle<T>> : std::true_type {};
template <class T>
struct IsSharedPtr2 : std::false_type {};
template <class T>
struct IsSharedPtr2<std::shared_ptr<T>> : std::true_type {};

template <class V>
constexpr bool hasRefs() {
    if constexpr (IsHandle<V>::value)
        return true;
    else if constexpr (IsVector<V>::value)
        return hasRefs<typename V::value_type>();
    else
        return HasFields<V>;
}

std::string describe(const json& v);

template <class V>
std::type_index resourceTypeOf() {
    if constexpr (IsSharedPtr2<V>::value) {
        return typeid(typename V::element_type);
    } else if constexpr (IsVector<V>::value) {
        if constexpr (IsSharedPtr2<typename V::value_type>::value)
            return typeid(typename V::value_type::element_type);
        else
            return typeid(void);
    } else {
        return typeid(void);
    }
}
}  // namespace detail

/// Builds the field list of class C. For components, `obj` pointers are Component*.
template <class C>
class Fields {
public:
    explicit Fields(FieldList& list) : _list(list) {}
    template <class V, class Owner>
    Fields& operator()(const char* name, V Owner::*member) {
        static_assert(std::is_base_of_v<Owner, C>);
        FieldInfo f;
        f.name = name;
        f.read = [member](void* obj, const json& v, BindContext& ctx, std::string& err) {
            return FieldCodec<V>::read(v, self(obj)->*member, ctx, err);
        };
        f.copy = [member](void* dst, const void* src) {
            self(dst)->*member = self(const_cast<void*>(src))->*member;
        };
        f.resource = detail::resourceTypeOf<V>();
        if constexpr (detail::hasRefs<V>()) {
            f.remap = [member](void* obj, const Remapper& r) {
                FieldCodec<V>::remap(self(obj)->*member, r);
            };
        }
        _list.push_back(std::move(f));
        return *this;
    }

private:
    static C* self(void* p) {
        if constexpr (std::is_base_of_v<Component, C>) {
            return static_cast<C*>(static_cast<Component*>(p));
        } else {
            return static_cast<C*>(p);
        }
    }
    FieldList& _list;
};

struct TypeInfo {
    std::string name;
    std::type_index type = typeid(void);
    std::function<std::unique_ptr<Component>()> create;
    FieldList fields;  // own and inherited, base fields first
    const FieldInfo* field(std::string_view n) const {
        for (auto& f : fields) {
            if (f.name == n) return &f;
        }
        return nullptr;
    }
    std::vector<const FieldInfo*> allFields() const {
        std::vector<const FieldInfo*> out;
        for (auto& f : fields)
            out.push_back(&f);
        return out;
    }
};

namespace detail {
template <class C>
void collectFields(FieldList& list) {
    if constexpr (requires { typename C::LwBase; }) {
        if constexpr (!std::is_same_v<typename C::LwBase, Component>)
            collectFields<typename C::LwBase>(list);
    }
    if constexpr (requires { &C::fields; }) {
        // Only a class's own fields(): an inherited one was collected with its base.
        if constexpr (std::is_same_v<decltype(&C::fields), void (*)(Fields<C>&)>) {
            Fields<C> f(list);
            C::fields(f);
        }
    }
}
}  // namespace detail

class ComponentRegistry {
public:
    static ComponentRegistry& instance();

    template <class C>
    bool add(const char* name) {
        auto t = std::make_unique<TypeInfo>();
        t->name = name;
        t->type = typeid(C);
        t->create = [] { return std::unique_ptr<Component>(std::make_unique<C>()); };
        detail::collectFields<C>(t->fields);
        addType(std::move(t));
        return true;
    }
    const TypeInfo* find(std::string_view name) const;
    const TypeInfo* find(std::type_index t) const;
    template <class C>
    const TypeInfo* find() const {
        return find(std::type_index(typeid(C)));
    }
    std::vector<std::string> names() const;

private:
    void addType(std::unique_ptr<TypeInfo> t);
    std::vector<std::unique_ptr<TypeInfo>> _types;
    std::unordered_map<std::string, TypeInfo*> _byName;
    std::unordered_map<std::type_index, TypeInfo*> _byType;
};

/// Inside a component class: names its base (for inherited fields) and reports its type.
#define LW_COMPONENT(Class, Base)                                                           \
public:                                                                                     \
    using LwBase = Base;                                                                    \
    const ::lw::TypeInfo* typeInfo() const override {                                       \
        static const ::lw::TypeInfo* t = ::lw::ComponentRegistry::instance().find<Class>(); \
        return t;                                                                           \
    }                                                                                       \
                                                                                            \
private:

/// In the component's .cpp: makes the type known to templates by its class name.
#define LW_REGISTER_COMPONENT(Class) \
    static const bool lw_registered_##Class = ::lw::ComponentRegistry::instance().add<Class>(#Class)

// ---- Codecs ---------------------------------------------------------------------------------

template <>
struct FieldCodec<bool> {
    static bool read(const json& v, bool& out, BindContext&, std::string& err) {
        if (v.is_boolean()) {
            out = v.get<bool>();
            return true;
        }
        if (v.is_number_integer() && (v.get<int64_t>() == 0 || v.get<int64_t>() == 1)) {
            out = v.get<int64_t>() == 1;
            return true;
        }
        err = "expected a boolean, got " + detail::describe(v);
        return false;
    }
};

template <class V>
struct FieldCodec<V, std::enable_if_t<std::is_integral_v<V> && !std::is_same_v<V, bool>>> {
    static bool read(const json& v, V& out, BindContext&, std::string& err) {
        using Limits = std::numeric_limits<V>;
        if (v.is_number_unsigned()) {
            if (std::in_range<V>(v.get<uint64_t>())) {
                out = static_cast<V>(v.get<uint64_t>());
                return true;
            }
        } else if (v.is_number_integer()) {
            if (std::in_range<V>(v.get<int64_t>())) {
                out = static_cast<V>(v.get<int64_t>());
                return true;
            }
        } else if (v.is_number_float()) {
            double d = v.get<double>();
            // Checked before converting: a double beyond the integer's range has no value in it.
            if (std::isfinite(d) && d >= static_cast<double>(Limits::lowest()) &&
                d < static_cast<double>(Limits::max()) + 1.0 && d == std::trunc(d)) {
                out = static_cast<V>(d);
                return true;
            }
        }
        err = v.is_number() ? "expected an integer from " + std::to_string(Limits::lowest()) +
                                  " to " + std::to_string(Limits::max()) + ", got " + v.dump()
                            : "expected an integer, got " + detail::describe(v);
        return false;
    }
};

template <class V>
struct FieldCodec<V, std::enable_if_t<std::is_floating_point_v<V>>> {
    static bool read(const json& v, V& out, BindContext&, std::string& err) {
        if (v.is_number()) {
            double d = v.get<double>();
            if (std::isfinite(d) &&
                std::fabs(d) <= static_cast<double>(std::numeric_limits<V>::max())) {
                out = static_cast<V>(d);
                return true;
            }
            err = "expected a finite number, got " + v.dump();
            return false;
        }
        err = "expected a number, got " + detail::describe(v);
        return false;
    }
};

template <>
struct FieldCodec<std::string> {
    static bool read(const json& v, std::string& out, BindContext&, std::string& err) {
        if (v.is_string()) {
            out = v.get<std::string>();
            return true;
        }
        if (v.is_null()) {
            out.clear();
            return true;
        }
        err = "expected a string, got " + detail::describe(v);
        return false;
    }
};

template <>
struct FieldCodec<Vec2> {
    static bool read(const json& v, Vec2& out, BindContext&, std::string& err);
};
template <>
struct FieldCodec<Vec3> {
    static bool read(const json& v, Vec3& out, BindContext&, std::string& err);
};
template <>
struct FieldCodec<Color> {
    static bool read(const json& v, Color& out, BindContext&, std::string& err);
};

template <class E>
struct FieldCodec<E, std::enable_if_t<std::is_enum_v<E>>> {
    static bool read(const json& v, E& out, BindContext&, std::string& err) {
        if (v.is_number_integer()) {
            out = static_cast<E>(v.get<int64_t>());
            return true;
        }
        if (v.is_string()) {
            if (auto* names = EnumNames<E>::get()) {
                for (auto& [n, e] : *names) {
                    if (n == v.get<std::string>()) {
                        out = e;
                        return true;
                    }
                }
                err = "unknown value \"" + v.get<std::string>() + "\"";
                return false;
            }
        }
        err = "expected an enumeration value, got " + detail::describe(v);
        return false;
    }
};

template <class T, class A>
struct FieldCodec<std::vector<T, A>> {
    static bool read(const json& v, std::vector<T, A>& out, BindContext& ctx, std::string& err) {
        if (!v.is_array()) {
            err = "expected a list, got " + detail::describe(v);
            return false;
        }
        out.clear();
        out.resize(v.size());
        for (size_t i = 0; i < v.size(); ++i) {
            if constexpr (std::is_same_v<T, bool>) {
                bool b = false;
                if (!FieldCodec<bool>::read(v[i], b, ctx, err)) {
                    err = "[" + std::to_string(i) + "]: " + err;
                    return false;
                }
                out[i] = b;
            } else {
                if (!FieldCodec<T>::read(v[i], out[i], ctx, err)) {
                    err = "[" + std::to_string(i) + "]: " + err;
                    return false;
                }
            }
        }
        return true;
    }
    static void remap(std::vector<T, A>& vec, const Remapper& r) {
        if constexpr (detail::hasRefs<T>()) {
            for (auto& e : vec)
                FieldCodec<T>::remap(e, r);
        }
    }
};

/// Data classes: a JSON object whose keys are the class's declared fields.
template <class T>
struct FieldCodec<T, std::enable_if_t<detail::HasFields<T> && !std::is_base_of_v<Component, T>>> {
    static const FieldList& list() {
        static const FieldList l = [] {
            FieldList out;
            Fields<T> f(out);
            T::fields(f);
            return out;
        }();
        return l;
    }
    static bool read(const json& v, T& out, BindContext& ctx, std::string& err) {
        if (!v.is_object()) {
            err = "expected an object, got " + detail::describe(v);
            return false;
        }
        for (auto it = v.begin(); it != v.end(); ++it) {
            const FieldInfo* f = nullptr;
            for (auto& fi : list()) {
                if (fi.name == it.key()) f = &fi;
            }
            if (!f) {
                err = "." + it.key() + ": unknown field";
                return false;
            }
            if (!f->read(&out, it.value(), ctx, err)) {
                err = "." + it.key() + ": " + err;
                return false;
            }
        }
        return true;
    }
    static void remap(T& obj, const Remapper& r) {
        for (auto& f : list()) {
            if (f.remap) f.remap(&obj, r);
        }
    }
};

/// References to objects or components in the same template: "#Path/To/Object".
template <class T>
struct FieldCodec<Handle<T>> {
    static bool read(const json& v, Handle<T>& out, BindContext& ctx, std::string& err) {
        out.reset();
        if (v.is_null()) return true;
        if (!v.is_string() || v.get<std::string>().empty() || v.get<std::string>()[0] != '#') {
            err = "expected a reference \"#Path/To/Object\", got " + detail::describe(v);
            return false;
        }
        std::string path = v.get<std::string>().substr(1);
        if (ctx.pathExists && !ctx.pathExists(path)) {
            err = "no object at \"" + path + "\"";
            return false;
        }
        if (!ctx.deferred) return true;
        Handle<T>* target = &out;
        ctx.deferred->push_back([target, path](const RefResolver& r) -> std::string {
            GameObject* o = r.resolve(path);
            if (!o) return "no object at \"" + path + "\"";
            if constexpr (std::is_same_v<T, GameObject>) {
                *target = Handle<T>(o);
            } else {
                T* c = o->getComponent<T>();
                if (!c) return "no such component on \"" + path + "\"";
                *target = Handle<T>(c);
            }
            return "";
        });
        return true;
    }
    static void remap(Handle<T>& h, const Remapper& r) {
        if (T* t = h.get()) h = Handle<T>(static_cast<T*>(r(t)));
    }
};

namespace detail {
/// Loads a resource of `type` for a template field; null (with a warning) when it is missing.
/// The resource of a field; a missing one is reported with `referrer`, the file asking for it.
std::shared_ptr<void> loadFieldResource(std::type_index type, const std::string& path,
                                        const std::string& referrer);
}  // namespace detail

/// Resources by path: "Game/Rescue/Sprites/rope".
template <class T>
struct FieldCodec<std::shared_ptr<T>> {
    static bool read(const json& v, std::shared_ptr<T>& out, BindContext& ctx, std::string& err) {
        if (v.is_null() || (v.is_string() && v.get<std::string>().empty())) {
            out.reset();
            return true;
        }
        if (!v.is_string()) {
            err = "expected a resource path, got " + detail::describe(v);
            return false;
        }
        out = std::static_pointer_cast<T>(
            detail::loadFieldResource(typeid(T), v.get<std::string>(), ctx.file));
        return true;
    }
};

}  // namespace lw
