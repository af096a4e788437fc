#include <gtest/gtest.h>

#include <vector>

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
    auto m = [](std::vector<EventMatch> v) { return v; };
    EXPECT_TRUE(log.find("sound", m({{"id", "3", false}, {"volume", "0.50", false}})));
    EXPECT_TRUE(log.find("sound", m({{"clip", "btn", true}, {"loop", "false", false}})));
    EXPECT_TRUE(log.find("sound", m({{"form.lang", "ko", false}})));
    EXPECT_FALSE(log.find("sound", m({{"clip", "btn", false}})));
    EXPECT_FALSE(log.find("music", {}));
    EXPECT_FALSE(log.find("sound", m({{"missing", "1", false}})));
}

}  // namespace
}  // namespace lw::app
