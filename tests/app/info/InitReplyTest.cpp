/*
 * Checks how InitReply::parse turns the text of a server reply into typed fields, and when it
 * refuses the text. The parse tests start from goodReply, a complete valid reply, change the keys
 * they are about and parse the dumped text, so a result can be traced to that change. The bool
 * handed to parse says whether the notice keys are read as well. The last test stands apart and
 * checks the menu texts that dialogTexts picks for a language number.
 */
#include <gtest/gtest.h>

#include <string>

#include <nlohmann/json.hpp>

#include "app/info/InitReply.h"
#include "app/menu/MyString.h"
#include "engine/core/Log.h"

namespace lw::app {
namespace {

// Mixes the value types that parse has to cope with: the interval is a number written as text, and
// fix_date is a number in the event but text in the popup. Each call builds a new value, so a test
// can change its own.
nlohmann::json goodReply() {
    return nlohmann::json::parse(R"({
        "time": 1800000000999,
        "status_info": {"language": "korean", "version_code": 3, "active": 1},
        "youtube_info": {"link": "https://v.example/c", "img": "http://h/p/thumb.png"},
        "more_info": {"package": "com.a.b", "icon": "http://h/p/icon.png"},
        "event_info": [{"tbl_key": "k", "event_name": "n", "interval": "5000",
                        "event_link": "https://e.example/", "img_url": "http://h/e.png",
                        "btn_text": "Go", "fix_date": 20261201}],
        "popup_period": 24,
        "popup_list": [{"package": "com.x.y", "img_url": "http://h/p/", "img": "a.png",
                        "img_text": "A", "view_order": 2, "fix_date": "m1"}],
        "review_period": 72
    })");
}

TEST(InitReply, ReadsEveryKeyOfAGoodReply) {
    InitReply r;
    std::string why;
    ASSERT_TRUE(InitReply::parse(goodReply().dump(), true, r, why)) << why;
    EXPECT_EQ(r.time, 1800000000999);
    EXPECT_EQ(r.status.language_kind, Language::Korean);
    EXPECT_EQ(r.status.version_code, 3);
    EXPECT_EQ(r.status.active_kind, Active::Active);
    EXPECT_EQ(r.youtubeLink, "https://v.example/c");
    EXPECT_EQ(r.moreIcon, "http://h/p/icon.png");
    ASSERT_EQ(r.events.size(), 1u);
    EXPECT_EQ(r.events[0].interval, 5000) << "the interval is read from its text";
    EXPECT_EQ(r.events[0].fix_date, "20261201") << "a numeric mark compares by its text";
    ASSERT_EQ(r.popups.size(), 1u);
    // The entry names a package and no other target, which gives the kind APP with the package as
    // its action.
    EXPECT_EQ(r.popups[0].kind, Popup::APP);
    EXPECT_EQ(r.popups[0].action, "com.x.y");
    EXPECT_EQ(r.popups[0].view_order, 2);
    EXPECT_EQ(r.popup_period, 24);
    EXPECT_EQ(r.review_period, 72);
}

TEST(InitReply, RefusesRepliesThatAreNotUsable) {
    // The cases with false are spoilt outside the notice keys, so they must be refused even when
    // notices are not read. The three with true are spoilt in a notice key, so notices are read
    // for them.
    struct Case {
        const char* what;
        std::string text;
        bool withNotices;
    };
    auto without = [](const char* key) {
        nlohmann::json j = goodReply();
        j.erase(key);
        return j.dump();
    };
    // The pointer reaches nested values such as /status_info/version_code. The new value keeps its
    // own JSON type, so "3" goes in as text and not as the number 3.
    auto with = [](const nlohmann::json::json_pointer& at, nlohmann::json v) {
        nlohmann::json j = goodReply();
        j[at] = std::move(v);
        return j.dump();
    };
    using P = nlohmann::json::json_pointer;
    const Case cases[] = {
        {"empty body", "", false},
        {"truncated", R"({"time": 1, "status_info": {"language": "kor)", false},
        {"an array", "[1, 2]", false},
        {"no time", without("time"), false},
        {"time as text", with(P("/time"), "soon"), false},
        {"time with a fraction", with(P("/time"), 1.5), false},
        {"no status", without("status_info"), false},
        {"status not an object", with(P("/status_info"), 7), false},
        {"version as text", with(P("/status_info/version_code"), "3"), false},
        {"no active",
         [] {
             // The helper without erases top-level keys, so this nested one is erased by hand.
             nlohmann::json j = goodReply();
             j["status_info"].erase("active");
             return j.dump();
         }(),
         false},
        {"youtube link a number", with(P("/youtube_info/link"), 5), false},
        {"no more_info", without("more_info"), false},
        {"event_info an object", with(P("/event_info"), nlohmann::json::object()), true},
        {"no popup_period", without("popup_period"), true},
        {"review_period as text", with(P("/review_period"), "72"), true},
    };
    for (const Case& c : cases) {
        InitReply r;
        // Neither zero nor the time in the reply. Cases with a good time and a later fault, such
        // as a missing more_info, would show a half-written result here.
        r.time = 7;
        std::string why;
        EXPECT_FALSE(InitReply::parse(c.text, c.withNotices, r, why)) << c.what;
        EXPECT_FALSE(why.empty()) << c.what;
        EXPECT_EQ(r.time, 7) << c.what << ": a refused reply leaves the output alone";
    }
}

TEST(InitReply, NoticeKeysAreNeededOnlyWhenNoticesAreRead) {
    nlohmann::json j = goodReply();
    j.erase("event_info");
    j.erase("popup_list");
    InitReply r;
    std::string why;
    EXPECT_TRUE(InitReply::parse(j.dump(), false, r, why)) << why;
    EXPECT_FALSE(InitReply::parse(j.dump(), true, r, why));
}

TEST(InitReply, SkipsMalformedEntriesAndCutsHugeLists) {
    nlohmann::json j = goodReply();
    // Four entries are unusable for one reason each: not an object, no tbl_key, an interval that
    // is no number, and a key one character over the limit. One good entry at the end shows that
    // reading goes on after them.
    j["event_info"] = nlohmann::json::array({
        "not an object",
        {{"event_name", "no key"}, {"interval", 1}},
        {{"tbl_key", "bad interval"}, {"interval", "soon"}},
        {{"tbl_key", std::string(InitReply::kMaxKeyLength + 1, 'k')}, {"interval", 1}},
        {{"tbl_key", "ok"}, {"interval", 1}},
    });
    j["popup_list"] = nlohmann::json::array();
    for (size_t i = 0; i < InitReply::kMaxEntries + 100; ++i)
        j["popup_list"].push_back({{"package", "com.p" + std::to_string(i)}, {"view_order", i}});
    // Entry 0 lies inside the part that is kept, so it costs a place. Skipping malformed entries
    // before the cut would leave kMaxEntries popups instead of one less.
    j["popup_list"][0]["view_order"] = "first";
    LogCapture log;
    InitReply r;
    std::string why;
    ASSERT_TRUE(InitReply::parse(j.dump(), true, r, why)) << why;
    ASSERT_EQ(r.events.size(), 1u);
    EXPECT_EQ(r.events[0].tbl_key, "ok");
    EXPECT_EQ(r.popups.size(), InitReply::kMaxEntries - 1) << "cut, then the malformed one skipped";
    EXPECT_EQ(r.popups.front().action, "com.p1");
    EXPECT_TRUE(log.contains(LogLevel::Warning, "popup_list"));
}

TEST(InitReply, PausedOnlyForActiveMinusOne) {
    for (int active : {-1, 0, 1, 2}) {
        nlohmann::json j = goodReply();
        j["status_info"]["active"] = active;
        InitReply r;
        std::string why;
        ASSERT_TRUE(InitReply::parse(j.dump(), false, r, why));
        // Both sides are compared as bools, so the same line demands Pause for -1 and forbids it
        // for 0, 1 and 2.
        EXPECT_EQ(r.status.active_kind == Active::Pause, active == -1) << active;
    }
}

// The number is the language in use: 1 gives Korean texts that offer English, 0 gives English
// texts that offer Korean.
TEST(DialogTexts, EachLanguageAsksAboutTheOther) {
    EXPECT_EQ(dialogTexts(1).MSG_Change_Language, "언어를 영어로 변경할까요?");
    EXPECT_EQ(dialogTexts(0).MSG_Change_Language, "Do you want to change\nthe language to Korean?");
    EXPECT_EQ(dialogTexts(2).Like, "sure") << "anything but 1 is English";
    EXPECT_EQ(dialogTexts(1).MSG_Review, "리뷰를 남겨주시면\n저희에게 큰 힘이 됩니다.");
}

}  // namespace
}  // namespace lw::app
