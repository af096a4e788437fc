#pragma once
// Reads JSON from outside (server replies) without ever throwing into the caller.
//
//   JsonValue reply = JsonValue::parse(request->text());
//   if (!reply.valid()) Log::debug(reply.error());
//   int32_t period = reply.getInt("popup_period");            // 0 when missing or not an integer
//   for (const JsonValue& e : reply.getArray("event_info").elements()) {
//       std::string mark = e.getText("fix_date", "-1");       // "20240101" for 20240101 or
//       "20240101"
//   }
//
// A getter returns its fallback when the key is missing, the value has another type, or an
// integer does not fit. Values share their parsed document, so copies are cheap.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace lw {

class JsonValue {
public:
    /// Documents nested deeper than this are refused: walking them would exhaust the stack.
    /// Every JSON reader of the program (assets, settings, replies) holds to it.
    static constexpr int kMaxDepth = 256;
    /// True when `text` opens more than `maxDepth` arrays or objects inside each other (a scan
    /// of the text, before any parser recurses into it).
    static bool nestsDeeperThan(std::string_view text, int maxDepth = kMaxDepth);

    /// A missing value: not valid, every getter returns its fallback.
    JsonValue();
    /// Parses `text`; on failure the value is not valid and error() says why.
    static JsonValue parse(std::string_view text);

    /// True when this came from a document that parsed (and, for members, the member exists).
    bool valid() const { return _node != nullptr; }
    /// Why the document did not parse (empty when it did).
    const std::string& error() const;

    bool isObject() const;
    bool isArray() const;
    bool isString() const;
    bool isNumber() const;
    bool isBool() const;
    bool isNull() const;

    /// True when this is an object with member `key`.
    bool has(std::string_view key) const;
    /// The member `key` (not valid when missing or when this is not an object).
    JsonValue get(std::string_view key) const;

    /// Member getters: the member's value, or `fallback` when missing or of another type.
    int32_t getInt(std::string_view key, int32_t fallback = 0) const;
    int64_t getInt64(std::string_view key, int64_t fallback = 0) const;
    std::string getString(std::string_view key, std::string_view fallback = "") const;
    bool getBool(std::string_view key, bool fallback = false) const;
    /// The member's text whatever its type: strings as they are, numbers and booleans as
    /// written in JSON, objects and arrays as compact JSON; `fallback` when missing or null.
    std::string getText(std::string_view key, std::string_view fallback = "") const;
    /// The member when it is an object, else an empty object.
    JsonValue getObject(std::string_view key) const;
    /// The member when it is an array, else an empty array.
    JsonValue getArray(std::string_view key) const;

    /// The same conversions for this value itself.
    int32_t asInt(int32_t fallback = 0) const;
    int64_t asInt64(int64_t fallback = 0) const;
    std::string asString(std::string_view fallback = "") const;
    bool asBool(bool fallback = false) const;
    std::string asText(std::string_view fallback = "") const;

    /// Elements of an array or members of an object; 0 for anything else.
    size_t size() const;
    /// Element `i` of an array (not valid when out of range or not an array).
    JsonValue at(size_t i) const;
    /// Every element of an array, in order (empty for anything else).
    std::vector<JsonValue> elements() const;
    /// Member names of an object, sorted.
    std::vector<std::string> keys() const;

private:
    struct Document;
    JsonValue(std::shared_ptr<const Document> doc, const nlohmann::json* node);
    JsonValue child(const nlohmann::json* node) const { return JsonValue(_doc, node); }
    static const JsonValue& emptyObject();
    static const JsonValue& emptyArray();

    std::shared_ptr<const Document> _doc;
    const nlohmann::json* _node = nullptr;
};

}  // namespace lw
