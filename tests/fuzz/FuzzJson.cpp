// Feeds arbitrary bytes to the JSON reader and every getter on what it returns.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/core/Log.h"
#include "engine/platform/JsonValue.h"

namespace {

constexpr int kWalkDepth = 4;

// Traps instead of using assert, so that a broken rule stops the fuzzer in builds without
// assertions too.
void require(bool holds) {
    if (!holds) __builtin_trap();
}

// Calls each getter whatever the value's type, so mismatches are exercised as well. depth falls by
// one per level and bounds the recursion on deeply nested input.
void walk(const lw::JsonValue& v, int depth) {
    (void)v.asInt(-1);
    (void)v.asInt64(-1);
    (void)v.asString("x");
    (void)v.asBool(false);
    (void)v.asText("x");
    if (depth == 0) return;
    for (const std::string& key : v.keys()) {
        require(v.has(key));
        (void)v.getInt(key);
        (void)v.getInt64(key);
        (void)v.getString(key);
        (void)v.getBool(key);
        (void)v.getText(key);
        // Must hold even when the key's value is of another type.
        require(v.getObject(key).isObject());
        require(v.getArray(key).isArray());
        walk(v.get(key), depth - 1);
    }
    size_t n = v.size();
    for (size_t i = 0; v.isArray() && i < n; ++i)
        walk(v.at(i), depth - 1);
    // Index n is one past the end: an array must answer with an invalid value.
    require(!v.at(n).valid() || !v.isArray());
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    lw::Log::setEcho(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    lw::JsonValue v = lw::JsonValue::parse(text);
    // A refused text must come with a reason.
    require(v.valid() || !v.error().empty());
    walk(v, kWalkDepth);
    return 0;
}
