/*
 * Checks the event log from two sides: how find matches a recorded event by its kind and by the
 * text of its fields, and what stays in memory and on disk once keeping events is switched off.
 * Each query entry holds a key, a wanted value and a flag for matching part of the text.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "TempAssets.h"
#include "app/events/EventLog.h"

namespace lw::app {
namespace {

TEST(EventLogTest, MatchingByNumberTextAndContains) {
    EventLog log;
    log.record("sound", {{"id", 3},
                         {"clip", "Sound/btn_1"},
                         {"volume", 0.5},
                         {"loop", false},
                         {"form", {{"lang", "ko"}}}});
    // The parentheses of m(...) keep the commas of a braced list inside one macro argument.
    auto m = [](std::vector<EventMatch> v) { return v; };
    EXPECT_TRUE(log.find("sound", m({{"id", "3", false}, {"volume", "0.50", false}})));
    EXPECT_TRUE(log.find("sound", m({{"clip", "btn", true}, {"loop", "false", false}})));
    EXPECT_TRUE(log.find("sound", m({{"form.lang", "ko", false}})));
    EXPECT_FALSE(log.find("sound", m({{"clip", "btn", false}})));
    EXPECT_FALSE(log.find("music", {}));
    EXPECT_FALSE(log.find("sound", m({{"missing", "1", false}})));
}

TEST(EventLogTest, ALogNothingWillAskKeepsNoEventsButStillWritesThemAll) {
    lw::testing::TempDir dir;
    const auto file = dir.path() / "events.jsonl";
    EventLog log;
    ASSERT_TRUE(log.open(file.string()));
    log.record("log", {{"text", "before"}});
    log.keepInMemory(false);
    // Switching off also drops events already held.
    EXPECT_TRUE(log.events().empty());
    for (int i = 0; i < 1000; ++i)
        log.record("sound", {{"id", i}});
    EXPECT_TRUE(log.events().empty()) << "a long run without a script does not grow";
    EXPECT_FALSE(log.logContains("before"));
    std::ifstream in(file);
    size_t lines = 0;
    for (std::string line; std::getline(in, line);)
        ++lines;
    // One line from before the switch plus 1000 after it.
    EXPECT_EQ(lines, 1001u);
}

}  // namespace
}  // namespace lw::app
