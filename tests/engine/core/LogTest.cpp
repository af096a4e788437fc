/*
 * Checks that text is escaped before it is logged, while valid UTF-8 letters pass through
 * unchanged.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Log.h"

namespace lw {
namespace {

TEST(LogTest, PrintableEscapesWhatCouldForgeALineOrSteerTheTerminal) {
    struct Case {
        std::string text;
        std::string shown;
    };
    // The explicit length 8 keeps the zero byte inside the string. The C1 literal is split because
    // "31" would otherwise be read as more hex digits of \x9b.
    const Case cases[] = {
        {"plain text", "plain text"},
        {"타보 rescues Pipsa", "타보 rescues Pipsa"},
        {"ok\nwarning: forged", "ok\\nwarning: forged"},
        {"a\rb\tc", "a\\rb\\tc"},
        {"\x1b[2J\x1b]0;title\x07", "\\x1b[2J\\x1b]0;title\\x07"},
        {std::string("nul\0byte", 8), "nul\\x00byte"},
        {"del\x7f", "del\\x7f"},
        {"c1 \xc2\x9b"
         "31m",
         "c1 \\u009b31m"},
        {"bad \xff\xfe utf-8 \xe0\x80\x80", "bad \\xff\\xfe utf-8 \\xe0\\x80\\x80"},
        {"cut \xed\x95", "cut \\xed\\x95"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Log::printable(c.text), c.shown) << c.shown;
}

}  // namespace
}  // namespace lw
