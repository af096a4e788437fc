/*
 * Wraps a parsed JSON document in small values that point at one node each. parse() puts the tree
 * and any error text in a shared Document; get(), at() and elements() return values that share it,
 * so a member outlives the value it was taken from. The typed getters go through get() and the
 * as-methods, where a null node or a wrong type ends in the fallback.
 */
#include "engine/platform/JsonValue.h"

#include <limits>

#include <nlohmann/json.hpp>

namespace lw {

using json = nlohmann::json;

struct JsonValue::Document {
    json root;
    std::string error;
};

namespace {
const std::string& emptyText() {
    static const std::string s;
    return s;
}

// Stores `j` in `out` if it is an integer within T's range; on false `out` is unchanged. For
// int32_t, 2147483647 passes and 2147483648 does not. A number written as 7.0 is a float and is
// refused.
template <class T>
bool fitsInteger(const json& j, T& out) {
    // Has to come first: is_number_integer() is also true for unsigned values, and one above the
    // int64_t maximum would wrap to a negative number there.
    if (j.is_number_unsigned()) {
        auto v = j.get<uint64_t>();
        if (v > static_cast<uint64_t>(std::numeric_limits<T>::max())) return false;
        out = static_cast<T>(v);
        return true;
    }
    if (j.is_number_integer()) {
        auto v = j.get<int64_t>();
        if (v < std::numeric_limits<T>::min() || v > std::numeric_limits<T>::max()) return false;
        out = static_cast<T>(v);
        return true;
    }
    return false;
}
}  // namespace

bool JsonValue::nestsDeeperThan(std::string_view text, int maxDepth) {
    int depth = 0;
    bool inString = false;
    bool escaped = false;
    for (char c : text) {
        // Brackets inside strings do not nest. The escape flag keeps \" from ending the string,
        // while in \\" the second backslash uses the flag up and the quote does end it.
        if (inString) {
            if (escaped) {
                escaped = false;
            } else if (c == '\\') {
                escaped = true;
            } else if (c == '"') {
                inString = false;
            }
            continue;
        }
        if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            // With maxDepth 1, "[[1]]" reaches 2 at the second bracket and stops there.
            if (++depth > maxDepth) return true;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return false;
}

JsonValue::JsonValue() = default;

JsonValue::JsonValue(std::shared_ptr<const Document> doc, const json* node)
    : _doc(std::move(doc)), _node(node) {}

JsonValue JsonValue::parse(std::string_view text) {
    auto doc = std::make_shared<Document>();
    if (nestsDeeperThan(text, kMaxDepth)) {
        doc->error = "JSON nested deeper than " + std::to_string(kMaxDepth) + " levels";
        // The document is kept with a null node: the value is not valid, yet error() can still
        // read the reason.
        return JsonValue(std::move(doc), nullptr);
    }
    try {
        doc->root = json::parse(text.begin(), text.end());
    } catch (const json::exception& e) {
        doc->error = e.what();
        return JsonValue(std::move(doc), nullptr);
    }
    // Taken before `doc` is moved from, which would leave it null. The root lives on the heap with
    // the Document, so its address holds for all values that share it.
    const json* root = &doc->root;
    return JsonValue(std::move(doc), root);
}

const std::string& JsonValue::error() const {
    return _doc ? _doc->error : emptyText();
}

const JsonValue& JsonValue::emptyObject() {
    // Made in two steps because the node pointer needs the address of a document that already
    // exists.
    static const JsonValue v(std::make_shared<Document>(Document{json::object(), {}}), nullptr);
    static const JsonValue bound(v._doc, &v._doc->root);
    return bound;
}

const JsonValue& JsonValue::emptyArray() {
    static const JsonValue v(std::make_shared<Document>(Document{json::array(), {}}), nullptr);
    static const JsonValue bound(v._doc, &v._doc->root);
    return bound;
}

bool JsonValue::isObject() const {
    return _node && _node->is_object();
}
bool JsonValue::isArray() const {
    return _node && _node->is_array();
}
bool JsonValue::isString() const {
    return _node && _node->is_string();
}
bool JsonValue::isNumber() const {
    return _node && _node->is_number();
}
bool JsonValue::isBool() const {
    return _node && _node->is_boolean();
}
bool JsonValue::isNull() const {
    return _node && _node->is_null();
}

// A member that is null counts as present: for {"a":null} has("a") is true, though getText("a")
// gives the fallback.
bool JsonValue::has(std::string_view key) const {
    return get(key).valid();
}

JsonValue JsonValue::get(std::string_view key) const {
    if (!isObject()) return JsonValue();
    auto it = _node->find(key);
    if (it == _node->end()) return JsonValue();
    return child(&*it);
}

int32_t JsonValue::getInt(std::string_view key, int32_t fallback) const {
    return get(key).asInt(fallback);
}
int64_t JsonValue::getInt64(std::string_view key, int64_t fallback) const {
    return get(key).asInt64(fallback);
}
std::string JsonValue::getString(std::string_view key, std::string_view fallback) const {
    return get(key).asString(fallback);
}
bool JsonValue::getBool(std::string_view key, bool fallback) const {
    return get(key).asBool(fallback);
}
std::string JsonValue::getText(std::string_view key, std::string_view fallback) const {
    return get(key).asText(fallback);
}

JsonValue JsonValue::getObject(std::string_view key) const {
    JsonValue v = get(key);
    return v.isObject() ? v : emptyObject();
}

JsonValue JsonValue::getArray(std::string_view key) const {
    JsonValue v = get(key);
    return v.isArray() ? v : emptyArray();
}

// 3000000000 gives the fallback here but fits asInt64().
int32_t JsonValue::asInt(int32_t fallback) const {
    int32_t v = fallback;
    return _node && fitsInteger(*_node, v) ? v : fallback;
}

int64_t JsonValue::asInt64(int64_t fallback) const {
    int64_t v = fallback;
    return _node && fitsInteger(*_node, v) ? v : fallback;
}

std::string JsonValue::asString(std::string_view fallback) const {
    if (!isString()) return std::string(fallback);
    return _node->get_ref<const std::string&>();
}

bool JsonValue::asBool(bool fallback) const {
    return isBool() ? _node->get<bool>() : fallback;
}

std::string JsonValue::asText(std::string_view fallback) const {
    if (!_node || _node->is_null()) return std::string(fallback);
    // dump() would add quotes and escapes to a string.
    if (_node->is_string()) return _node->get_ref<const std::string&>();
    // Replace, never throw: parsed strings are valid UTF-8, but a bad byte must not escape as an
    // exception.
    return _node->dump(-1, ' ', false, json::error_handler_t::replace);
}

size_t JsonValue::size() const {
    // The type check is needed because nlohmann's size() is 1 for a string or a number.
    return _node && (_node->is_array() || _node->is_object()) ? _node->size() : 0;
}

JsonValue JsonValue::at(size_t i) const {
    // The const operator[] does not check its index, so the range is tested first.
    if (!isArray() || i >= _node->size()) return JsonValue();
    return child(&(*_node)[i]);
}

std::vector<JsonValue> JsonValue::elements() const {
    std::vector<JsonValue> out;
    if (!isArray()) return out;
    out.reserve(_node->size());
    for (const json& e : *_node)
        out.push_back(child(&e));
    return out;
}

std::vector<std::string> JsonValue::keys() const {
    std::vector<std::string> out;
    if (!isObject()) return out;
    out.reserve(_node->size());
    for (auto it = _node->begin(); it != _node->end(); ++it)
        out.push_back(it.key());
    return out;
}

}  // namespace lw
