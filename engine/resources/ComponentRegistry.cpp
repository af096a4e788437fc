/*
 * Keeps the table of component types that templates name, and turns JSON values into vectors and
 * colours. Types arrive through addType(), called by add() from static initialisers, and are then
 * looked up by name or by C++ type. The vector and colour codecs share readFloats(), working on a
 * local array copied to the field only on success, so a rejected value leaves the field as it was.
 */
#include "engine/resources/ComponentRegistry.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace lw {

// Built on first call, so registrations in other .cpp files can run in whatever order static
// initialisation takes.
ComponentRegistry& ComponentRegistry::instance() {
    static ComponentRegistry registry;
    return registry;
}

void ComponentRegistry::addType(std::unique_ptr<TypeInfo> t) {
    // The first registration of a name wins; a later one is dropped with its TypeInfo.
    if (_byName.count(t->name)) return;
    // Both maps hold plain pointers into objects owned by _types. They stay valid as the vector
    // grows, since only the unique_ptrs move.
    _byName[t->name] = t.get();
    _byType[t->type] = t.get();
    _types.push_back(std::move(t));
}

const TypeInfo* ComponentRegistry::find(std::string_view name) const {
    auto it = _byName.find(std::string(name));
    return it == _byName.end() ? nullptr : it->second;
}

const TypeInfo* ComponentRegistry::find(std::type_index t) const {
    auto it = _byType.find(t);
    return it == _byType.end() ? nullptr : it->second;
}

std::vector<std::string> ComponentRegistry::names() const {
    std::vector<std::string> out;
    for (auto& t : _types)
        out.push_back(t->name);
    // Registration order depends on static initialisation across files, so sorting gives a stable
    // list.
    std::sort(out.begin(), out.end());
    return out;
}

// Gives the kind with its article, to follow "got " in error texts; callers dump() a number when
// its value is the problem.
std::string detail::describe(const json& v) {
    switch (v.type()) {
        case json::value_t::null:
            return "null";
        case json::value_t::boolean:
            return "a boolean";
        case json::value_t::string:
            return "a string";
        case json::value_t::array:
            return "a list";
        case json::value_t::object:
            return "an object";
        case json::value_t::number_float:
            return "a number";
        case json::value_t::number_integer:
        case json::value_t::number_unsigned:
            return "an integer";
        default:
            return "a value";
    }
}

namespace {
// A JSON number that a float holds: 1e308 would turn into infinity.
bool readFloat(const json& v, float& out) {
    if (!v.is_number()) return false;
    double d = v.get<double>();
    if (!std::isfinite(d) || std::fabs(d) > static_cast<double>(std::numeric_limits<float>::max()))
        return false;
    out = static_cast<float>(d);
    return true;
}

// `out` must hold maxN floats, already filled: minN binds lists only, and an object changes just
// the keys it names, so {"y": 5} over (1, 2) gives (1, 5).
bool readFloats(const json& v, float* out, size_t minN, size_t maxN, const char* keys,
                std::string& err) {
    if (v.is_array()) {
        if (v.size() < minN || v.size() > maxN) {
            err = "expected " + std::to_string(minN) +
                  (minN == maxN ? "" : " to " + std::to_string(maxN)) + " numbers, got " +
                  std::to_string(v.size());
            return false;
        }
        for (size_t i = 0; i < v.size(); ++i) {
            if (!readFloat(v[i], out[i])) {
                err = "[" + std::to_string(i) + "]: expected a finite number, got " +
                      (v[i].is_number() ? v[i].dump() : detail::describe(v[i]));
                return false;
            }
        }
        return true;
    }
    if (v.is_object()) {
        for (auto it = v.begin(); it != v.end(); ++it) {
            const std::string& k = it.key();
            const char* pos = k.size() == 1 ? std::strchr(keys, k[0]) : nullptr;
            // The index test also stops a key made of one NUL character, which strchr finds at the
            // terminator: index 2 in "xy".
            if (!pos || static_cast<size_t>(pos - keys) >= maxN) {
                err = "unknown key \"" + k + "\"";
                return false;
            }
            if (!readFloat(it.value(), out[pos - keys])) {
                err = "." + k + ": expected a finite number, got " +
                      (it.value().is_number() ? it.value().dump() : detail::describe(it.value()));
                return false;
            }
        }
        return true;
    }
    err = "expected a list of numbers, got " + detail::describe(v);
    return false;
}
}  // namespace

bool FieldCodec<Vec2>::read(const json& v, Vec2& out, BindContext&, std::string& err) {
    float f[2] = {out.x, out.y};
    if (!readFloats(v, f, 2, 2, "xy", err)) return false;
    out = {f[0], f[1]};
    return true;
}

bool FieldCodec<Vec3>::read(const json& v, Vec3& out, BindContext&, std::string& err) {
    float f[3] = {out.x, out.y, 0};
    // A list of two sets z to 0, while an object without "z" keeps the current one.
    if (v.is_array() && v.size() == 2)
        f[2] = 0;
    else
        f[2] = out.z;
    if (!readFloats(v, f, 2, 3, "xyz", err)) return false;
    out = {f[0], f[1], f[2]};
    return true;
}

bool FieldCodec<Color>::read(const json& v, Color& out, BindContext&, std::string& err) {
    if (v.is_string()) {
        if (Color::fromHex(v.get<std::string>().c_str(), out)) return true;
        err =
            "expected a colour \"#rrggbb\" or \"#rrggbbaa\", got \"" + v.get<std::string>() + "\"";
        return false;
    }
    // Alpha starts at 1, not out.a, so [1, 0, 0] is opaque.
    float f[4] = {out.r, out.g, out.b, 1};
    if (!readFloats(v, f, 3, 4, "rgba", err)) return false;
    out = {f[0], f[1], f[2], f[3]};
    return true;
}

}  // namespace lw
