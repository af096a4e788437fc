/*
 * Parses JSON text with JsonValue and reads it back through typed getters, text conversion and
 * nested access. Several tests parse the same constant reply and expect a getter to return the
 * caller's fallback when a key is missing or holds another type. The later tests cover text that
 * does not parse and the limit on nesting. Each test parses its own values, so the tests can run
 * in any order.
 */
#include "engine/platform/JsonValue.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace lw {
namespace {

// big is over the int32 maximum of 2147483647 but fits int64, and huge is 2^64 - 1, which fits
// neither. The tests look these keys up by name, so a value changed here needs the expected
// columns below changed too.
constexpr const char* kReply = R"({
    "int": 42, "neg": -7, "big": 3000000000, "huge": 18446744073709551615,
    "float": 1.5, "whole_float": 2.0, "str": "hello", "num_str": "12",
    "yes": true, "nothing": null,
    "obj": {"inner": 3}, "arr": [1, "two", {"three": 3}],
    "korean": "안녕"
})";

TEST(JsonValueTest, TypedGettersReadTheirTypeAndFallBackOtherwise) {
    JsonValue v = JsonValue::parse(kReply);
    ASSERT_TRUE(v.valid()) << v.error();

    // The type as written decides, not the value: 2.0 falls back although it has no fraction, and
    // so does the string "12". For big, getInt gives -1 while getInt64 gives 3000000000.
    struct IntCase {
        const char* key;
        int32_t int32;
        int64_t int64;
    };
    // Fallbacks: -1 for int32, -2 for int64.
    for (const IntCase& c :
         {IntCase{"int", 42, 42}, IntCase{"neg", -7, -7}, IntCase{"big", -1, 3000000000LL},
          IntCase{"huge", -1, -2}, IntCase{"float", -1, -2}, IntCase{"whole_float", -1, -2},
          IntCase{"num_str", -1, -2}, IntCase{"yes", -1, -2}, IntCase{"nothing", -1, -2},
          IntCase{"obj", -1, -2}, IntCase{"missing", -1, -2}}) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(v.getInt(c.key, -1), c.int32);
        EXPECT_EQ(v.getInt64(c.key, -2), c.int64);
    }

    EXPECT_EQ(v.getString("str", "x"), "hello");
    EXPECT_EQ(v.getString("korean", "x"), "안녕");
    EXPECT_EQ(v.getString("int", "x"), "x");
    EXPECT_EQ(v.getString("nothing", "x"), "x");
    EXPECT_EQ(v.getString("missing", "x"), "x");
    EXPECT_TRUE(v.getBool("yes", false));
    // The number 42 does not count as true. The missing key below uses the opposite fallback, so a
    // getter that answered false on every failure would be caught.
    EXPECT_FALSE(v.getBool("int", false));
    EXPECT_TRUE(v.getBool("missing", true));
}

TEST(JsonValueTest, TextOfAValueIsItsJsonTextWhateverItsType) {
    JsonValue v = JsonValue::parse(kReply);
    struct Case {
        const char* key;
        const char* text;
    };
    // Strings come without their quotes, and an object is written compactly: {"inner": 3} reads as
    // {"inner":3}. A null gives the fallback, just as a missing key does.
    for (const Case& c :
         {Case{"int", "42"}, Case{"big", "3000000000"}, Case{"float", "1.5"}, Case{"str", "hello"},
          Case{"num_str", "12"}, Case{"yes", "true"}, Case{"nothing", "-1"}, Case{"missing", "-1"},
          Case{"obj", R"({"inner":3})"}}) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(v.getText(c.key, "-1"), c.text);
    }
}

TEST(JsonValueTest, ObjectsAndArraysNestAndFallBackToEmpty) {
    JsonValue v = JsonValue::parse(kReply);
    EXPECT_EQ(v.getObject("obj").getInt("inner"), 3);
    JsonValue arr = v.getArray("arr");
    ASSERT_EQ(arr.size(), 3u);
    EXPECT_EQ(arr.at(0).asInt(), 1);
    EXPECT_EQ(arr.at(1).asString(), "two");
    EXPECT_EQ(arr.elements()[2].getInt("three"), 3);
    // Index 3 is one past the end. It gives an invalid value, and reading that gives the caller's
    // fallback of 9.
    EXPECT_FALSE(arr.at(3).valid());
    EXPECT_EQ(arr.at(3).asInt(9), 9);

    // An array is not accepted as an object, nor is null. The result is still a real, empty
    // object, so callers can chain getters without checking first.
    for (const char* key : {"str", "arr", "missing", "nothing"}) {
        SCOPED_TRACE(key);
        JsonValue o = v.getObject(key);
        EXPECT_TRUE(o.isObject());
        EXPECT_EQ(o.size(), 0u);
        EXPECT_TRUE(o.keys().empty());
    }
    for (const char* key : {"str", "obj", "missing"}) {
        SCOPED_TRACE(key);
        JsonValue a = v.getArray(key);
        EXPECT_TRUE(a.isArray());
        EXPECT_EQ(a.size(), 0u);
        EXPECT_TRUE(a.elements().empty());
    }
    // A value kept from a document stays readable after the document's value is gone.
    JsonValue kept = JsonValue::parse(R"({"a": {"b": "c"}})").getObject("a");
    EXPECT_EQ(kept.getString("b"), "c");
}

TEST(JsonValueTest, TextThatIsNotJsonIsAnErrorStateNotACrash) {
    // Some of these are nearly JSON: an object cut short, a whole object followed by more text,
    // and a string whose byte 0xc3 starts a two-byte UTF-8 character that never comes.
    for (const std::string& text :
         {std::string(""), std::string("<html>503</html>"), std::string("{\"a\": 1"),
          std::string("{\"a\": 1} trailing"), std::string("\xff\xfe"),
          std::string("{\"s\": \"\xc3\"}"), std::string(100000, '[')}) {
        SCOPED_TRACE(text.substr(0, 20));
        JsonValue v = JsonValue::parse(text);
        EXPECT_FALSE(v.valid());
        EXPECT_FALSE(v.error().empty());
        // Two of the inputs do contain "a": 1, yet the fallback 5 comes back, so nothing from a
        // partly read text shows through.
        EXPECT_EQ(v.getInt("a", 5), 5);
        EXPECT_EQ(v.getArray("a").size(), 0u);
        EXPECT_EQ(v.asText("none"), "none");
    }
}

TEST(JsonValueTest, NestingUpToTheLimitParses) {
    std::string deep(JsonValue::kMaxDepth, '[');
    deep += std::string(JsonValue::kMaxDepth, ']');
    EXPECT_TRUE(JsonValue::parse(deep).valid());
    // Brackets inside strings are text, not nesting.
    std::string quoted = "{\"s\": \"" + std::string(1000, '[') + "\\\"\"}";
    EXPECT_TRUE(JsonValue::parse(quoted).valid());
    // One more pair of brackets makes kMaxDepth + 1 levels, so the limit itself is the deepest
    // nesting accepted.
    EXPECT_FALSE(JsonValue::parse("[" + deep + "]").valid());
}

}  // namespace
}  // namespace lw
