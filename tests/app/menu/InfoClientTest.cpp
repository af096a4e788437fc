/*
 * Runs the InfoClient start routine against a local server and checks what it leaves behind: the
 * calls on a fake menu, the stored Prefs, the picture files and the forms that the server
 * received. A test edits the sample reply, hands it to serve, runs getInfo and compares.
 * InfoClient::_isFirst, util->popup_info and Prefs outlive a client, so playing a new process
 * start means making a new client and menu and resetting the first two where they matter. Prefs
 * stay, because they carry what one start tells the next.
 */
#include <filesystem>
#include <fstream>

#include "InfoServerFixture.h"
#include "app/info/PictureFiles.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/render/Texture.h"

namespace lw::app::testing {
namespace {

using Calls = std::vector<std::string>;
// serverMillis counts in milliseconds, while POPUP_TIME_KEY and REVIEW_TIME_KEY hold seconds, so
// values are divided by 1000 when they pass from one to the other.
constexpr int64_t kHourMillis = 3'600'000;

TEST_F(InfoServerTest, FirstStartShowsTheEventThenTheHouseNoticeAndStoresTheButtons) {
    ASSERT_TRUE(getInfo());
    EXPECT_EQ(menu.calls, (Calls{"loading", "set_bg", "event winter", "house notice_race.png"}));
    EXPECT_TRUE(client._is_network);
    EXPECT_EQ(client._server_time, kServerSeconds);
    // The notice routine clears this flag. Other tests read it as the sign of whether that routine
    // ran.
    EXPECT_FALSE(InfoClient::_isFirst);

    auto init = server->handler().forms(InfoServer::kInitPath);
    ASSERT_EQ(init.size(), 1u);
    EXPECT_EQ(init[0].fields,
              (decltype(init[0].fields){
                  {"package_name", kOwnPackage}, {"os", "android"}, {"language", "korean"}}));

    Prefs& p = Prefs::get();
    EXPECT_EQ(p.getInt(InfoClient::YOUTUBE_INFO_KIND, -1), Youtube::CHANNEL);
    EXPECT_EQ(p.getString(InfoClient::YOUTUBE_INFO_KEY),
              "https://video.littlewheels.example/channel/littlewheels");
    EXPECT_EQ(p.getInt(InfoClient::MORE_INFO_KIND, -1), MoreApps::APP);
    EXPECT_EQ(p.getString(InfoClient::MORE_INFO_ACTION), "com.littlewheels.popularrace");
    // The index points past the notice just shown, from 0 to 1, so the next process start takes
    // the second one.
    EXPECT_EQ(p.getInt(InfoClient::BRISKO_POPUP_SHOW_IDX_KEY), 1);
    EXPECT_EQ(p.getString(InfoClient::POPUP_RESET_TIME_KEY), "20261215");
    // The key ends in the event's tbl_key, so each event has its own last time of showing.
    EXPECT_EQ(p.getString(std::string(InfoClient::AFFILIATE_LAST_SHOW_TIME) + "winter"),
              std::to_string(now));
    Prefs reread;
    reread.open(data.path() / "prefs.json");
    EXPECT_EQ(reread.getInt(InfoClient::BRISKO_POPUP_SHOW_IDX_KEY), 1)
        << "the rotation step is saved, not only set";

    for (const char* f : {"channel_thumb.png", "featured_app.png", "notice_race.png"})
        EXPECT_TRUE(fileStored(f)) << f;
    EXPECT_FALSE(fileStored("event_winter.png")) << "event pictures stay in memory";
    ASSERT_EQ(menu.eventPictures.size(), 1u);
    ASSERT_NE(menu.eventPictures[0], nullptr);
    ASSERT_NE(menu.housePicture, nullptr);
    EXPECT_EQ(menu.housePicture->width(), 560);

    // The two show posts do not hold up the routine, so they may reach the server after getInfo
    // has returned.
    ASSERT_TRUE(runUntil([&] {
        return server->handler().forms(InfoServer::kShowPath).size() == 1 &&
               server->handler().forms(InfoServer::kEventPath).size() == 1;
    }));
    auto show = server->handler().forms(InfoServer::kShowPath)[0];
    EXPECT_EQ(show.get("popup_package"), "com.littlewheels.popularrace");
    EXPECT_EQ(show.get("popup"), "1");
    EXPECT_EQ(show.get("home"), "0");
    auto ev = server->handler().forms(InfoServer::kEventPath)[0];
    EXPECT_EQ(ev.get("event_name"), "winter_party");
    EXPECT_EQ(ev.get("type"), "show");
    EXPECT_EQ(ev.get("country"), "korean");
}

TEST_F(InfoServerTest, AFailedRequestLaysTheMenuOutFromStoredData) {
    enum class Fault { Fail, Broken, Stall, Down };
    struct Case {
        const char* what;
        Fault fault;
    };
    HttpLimits quick;
    // Half a second per limit lets the stalled case fail soon instead of waiting for the usual
    // limits.
    quick.connectTimeoutSeconds = 0.5f;
    quick.timeoutSeconds = 0.5f;
    InfoServer::setRequestLimits(&quick);
    // Down has to be the last case, because it stops the fixture's server and the loop does not
    // start it again.
    const Case cases[] = {{"HTTP 500", Fault::Fail},
                          {"broken JSON", Fault::Broken},
                          {"stalled", Fault::Stall},
                          {"down", Fault::Down}};
    for (const Case& c : cases) {
        Prefs& p = Prefs::get();
        p.clear();
        // Plays the data of an earlier run in which only the More button was stored. Its three
        // values must come back unchanged, while the YouTube button, which has none, must report
        // NO and an empty address.
        p.setInt(InfoClient::MORE_INFO_KIND, MoreApps::APP);
        p.setString(InfoClient::MORE_INFO_ICON, "http://old/featured.png");
        p.setString(InfoClient::MORE_INFO_ACTION, "com.old.app");
        p.save();
        menu = FakeMenu();
        client = InfoClient();
        InfoClient::_isFirst = true;
        switch (c.fault) {
            case Fault::Fail:
                server->handler().setMode(tools::ServerMode::Fail);
                break;
            case Fault::Broken:
                server->handler().setMode(tools::ServerMode::Broken);
                break;
            case Fault::Stall:
                server->handler().setMode(tools::ServerMode::Stall);
                break;
            case Fault::Down:
                server->stop();
                break;
        }
        ASSERT_TRUE(getInfo()) << c.what;
        // The stalled request is still held at the server after the client has given up. It is let
        // go here so that it does not linger into the next case.
        server->handler().releaseStalls();
        EXPECT_EQ(menu.calls, (Calls{"loading", "set_bg", "input"})) << c.what;
        EXPECT_FALSE(client._is_network) << c.what;
        EXPECT_TRUE(InfoClient::_isFirst) << c.what << ": no notice routine ran";
        EXPECT_EQ(client.get_more_info_kind(), MoreApps::APP) << c.what;
        EXPECT_EQ(client.get_more_info_icon(), "http://old/featured.png") << c.what;
        EXPECT_EQ(client.get_more_info_action(), "com.old.app") << c.what;
        EXPECT_EQ(client.get_youtube_info_kind(), Youtube::NO) << c.what << ": never stored";
        EXPECT_EQ(client.get_youtube_info_url(), "") << c.what;
    }
}

TEST_F(InfoServerTest, MaintenanceWinsOverUpdateAndOnlyANewerVersionAsksForAnUpdate) {
    struct Case {
        int active;
        int version;
        Calls calls;
    };
    const int installed = util->get_version_code();
    // The first case meets both conditions, a pause and a newer version, and only the pause may
    // reach the menu. The third is the border: a version equal to the installed one asks for no
    // update.
    const Case cases[] = {
        {-1, installed + 5, {"loading", "pause"}},
        {1, installed + 1, {"loading", "update"}},
        {1, installed, {"loading", "set_bg", "input"}},
    };
    for (const Case& c : cases) {
        nlohmann::json reply = sampleReply();
        reply["status_info"]["active"] = c.active;
        reply["status_info"]["version_code"] = c.version;
        // Turns notices off, so the case that gets past both checks ends with input and not with a
        // popup.
        reply["popup_period"] = -1;
        serve(reply);
        menu = FakeMenu();
        ASSERT_TRUE(getInfo());
        EXPECT_EQ(menu.calls, c.calls) << c.active << "/" << c.version;
    }
}

TEST_F(InfoServerTest, PopupPeriodMinusOneMeansNoNoticeRoutineAtAll) {
    nlohmann::json reply = sampleReply();
    reply["popup_period"] = -1;
    serve(reply);
    ASSERT_TRUE(getInfo());
    EXPECT_EQ(menu.calls, (Calls{"loading", "set_bg", "input"}))
        << "no event notice, no house notice, no review question";
    EXPECT_TRUE(InfoClient::_isFirst);
}

TEST_F(InfoServerTest, TheAppsOwnNoticeIsNeverShown) {
    nlohmann::json reply = sampleReply();
    // Without events the third menu call belongs to the house notice.
    reply["event_info"] = nlohmann::json::array();
    reply["popup_list"][0]["package"] = kOwnPackage;
    serve(reply);
    ASSERT_TRUE(getInfo());
    EXPECT_EQ(menu.calls, (Calls{"loading", "set_bg", "house notice_space.png"}));

    // Removes the second notice, so the app's own one is all that is left and nothing may be
    // chosen.
    reply["popup_list"].erase(1);
    serve(reply);
    menu = FakeMenu();
    client = InfoClient();
    InfoClient::_isFirst = true;
    // The first half left its notice here. Without this reset, the check for NO below could not
    // tell a new choice from the old one.
    util->popup_info = {};
    ASSERT_TRUE(getInfo());
    EXPECT_EQ(util->popup_info.kind, Popup::NO);
    EXPECT_EQ(menu.calls, (Calls{"loading", "set_bg", "input"}));
}

TEST_F(InfoServerTest, LinksThatEscapeTheDataFolderAreNeverFetchedOrWritten) {
    nlohmann::json reply = sampleReply();
    const std::string base = server->baseUrl() + "/pictures/";
    // The four links try three forms: parent steps after the file name, a name that begins with
    // two dots, and parent steps behind a question mark.
    reply["more_info"]["icon"] = base + "featured_app.png/../../../escaped";
    reply["youtube_info"]["img"] = base + "..channel_thumb.png";
    reply["popup_list"][0]["img"] = "notice_race.png?x=/../../escaped";
    reply["popup_list"][1]["img"] = "notice_space.png?x=/../../escaped";
    reply["event_info"] = nlohmann::json::array();
    serve(reply);
    LogCapture log;
    ASSERT_TRUE(getInfo());

    EXPECT_EQ(server->handler().pictureRequests(), 0);
    std::vector<std::string> files;
    for (const auto& e : std::filesystem::directory_iterator(data.path()))
        files.push_back(e.path().filename().string());
    EXPECT_EQ(files, (std::vector<std::string>{"prefs.json"}));
    // Both folders above are checked because the links climb to different heights. Joined to the
    // data folder, featured_app.png/../../../escaped ends two levels up, while
    // notice_race.png?x=/../../escaped ends one level up.
    EXPECT_FALSE(std::filesystem::exists(data.path().parent_path() / "escaped"));
    EXPECT_FALSE(std::filesystem::exists(data.path().parent_path().parent_path() / "escaped"));
    EXPECT_EQ(menu.calls, (Calls{"loading", "set_bg", "review", "input"}))
        << "a notice without a stored picture is not shown";
    EXPECT_TRUE(log.contains(LogLevel::Warning, "not stored"));

    // An empty name is how fileName refuses a link; an ordinary link gives the last part of its
    // path.
    EXPECT_EQ(PictureFiles::fileName("http://h/a.png/../../x"), "");
    EXPECT_EQ(PictureFiles::fileName("http://h/dir/a1.png"), "a1.png");
}

// A PNG's signature and header with a body that does not decode.
std::string undecodablePng(const std::filesystem::path& real) {
    std::ifstream in(real, std::ios::binary);
    // A PNG begins with 8 signature bytes and a 25-byte IHDR chunk: 4 for the length, 4 for the
    // type, 13 of data and 4 of checksum, 33 in all. A look at the header alone would therefore
    // take this for a picture, and only decoding shows that it is none.
    std::string head(33, '\0');
    in.read(head.data(), 33);
    return head + std::string(600, '\x55');
}

TEST_F(InfoServerTest, ABrokenPictureIsNeverStoredAndAStoredOneIsFetchedAgain) {
    const std::filesystem::path real =
        std::filesystem::path(LW_INFO_SERVER_DIR) / "pictures" / "featured_app.png";
    lw::testing::TempDir brokenPictures;
    brokenPictures.write("featured_app.png", undecodablePng(real));
    // A second server with its own picture folder offers a broken file under the same name that
    // the fixture's server offers whole. Changing the host in the link later is enough to switch
    // between them.
    tools::InfoServerConfig config = serverConfig(sampleReply());
    config.picturesDir = brokenPictures.path().string();
    tools::LoopbackInfoServer brokenHost(config);

    nlohmann::json reply = sampleReply();
    reply["event_info"] = nlohmann::json::array();
    reply["more_info"]["icon"] = brokenHost.baseUrl() + "/pictures/featured_app.png";
    serve(reply);
    LogCapture log;
    ASSERT_TRUE(getInfo());
    EXPECT_EQ(brokenHost.handler().pictureRequests(), 1);
    EXPECT_FALSE(fileStored("featured_app.png")) << "decoded before it is stored";
    EXPECT_TRUE(log.contains(LogLevel::Warning, "featured_app.png"));

    // One stored by an older version, or damaged on disk: removed and fetched again.
    data.write("featured_app.png", undecodablePng(real));
    reply["more_info"]["icon"] = server->baseUrl() + "/pictures/featured_app.png";
    serve(reply);
    menu = FakeMenu();
    client = InfoClient();
    // The other pictures needed were stored by the first run, so the count must rise by exactly
    // one, for the damaged file.
    const int before = server->handler().pictureRequests();
    ASSERT_TRUE(getInfo());
    EXPECT_EQ(server->handler().pictureRequests(), before + 1);
    EXPECT_NE(PictureFiles::get_texture(reply["more_info"]["icon"].get<std::string>()), nullptr);
}

TEST_F(InfoServerTest, ASlowPictureHostHoldsTheMenuNoLongerThanAMoment) {
    // Only the three pictures linked below come from this host. The init reply still comes from
    // the fixture's server, so the delay under test is that of the pictures alone.
    tools::LoopbackInfoServer slowHost(serverConfig(sampleReply()));
    slowHost.handler().setMode(tools::ServerMode::Stall);
    const std::string pictures = slowHost.baseUrl() + "/pictures/";
    nlohmann::json reply = sampleReply();
    reply["more_info"]["icon"] = pictures + "featured_app.png";
    reply["youtube_info"]["img"] = pictures + "channel_thumb.png";
    reply["event_info"][0]["img_url"] = pictures + "event_winter.png";
    serve(reply);
    const double start = Time::unscaledTime();
    // Shared with the routine, which may still be running when the test body ends.
    auto done = std::make_shared<bool>(false);
    // Started by hand, because the test has to look at the menu while the routine is still waiting
    // for pictures.
    host->startRoutine(runThenMark(client.getInfo(menu), done));
    // The event popup, whose buttons are the menu's input while it shows, comes without its
    // picture; the menu behind it is laid out from what is stored.
    ASSERT_TRUE(runUntil([&] { return menu.has("event winter"); }, 3000))
        << ::testing::PrintToString(menu.calls);
    EXPECT_LT(Time::unscaledTime() - start, 3.0) << "the menu is usable within 3 s";
    EXPECT_TRUE(menu.has("set_bg"));
    EXPECT_EQ(menu.eventPictures.at(0), nullptr);
    EXPECT_FALSE(fileStored("featured_app.png"));

    // When the host answers at last, the pictures are stored and shown.
    slowHost.handler().releaseStalls();
    // The menu gets the extra call "pictures" once the late files have come, after it was already
    // laid out without them.
    ASSERT_TRUE(runUntil([&] { return menu.has("pictures"); }, 100000));
    EXPECT_TRUE(fileStored("featured_app.png"));
    EXPECT_TRUE(fileStored("channel_thumb.png"));
    slowHost.stop();
}

TEST_F(InfoServerTest, HouseNoticesTakeTurnsAndANewCampaignStartsAgain) {
    nlohmann::json reply = sampleReply();
    reply["event_info"] = nlohmann::json::array();
    // Plays one process start at the given server time. Client, menu, first-run flag and chosen
    // notice are new, while Prefs keep the rotation index and the time of the last closing. The
    // result is the third menu call, the one after loading and set_bg, or an empty string when
    // there is none.
    auto process = [&](int64_t serverTime) {
        serverMillis = serverTime;
        serve(reply);
        menu = FakeMenu();
        client = InfoClient();
        InfoClient::_isFirst = true;
        util->popup_info = {};
        EXPECT_TRUE(getInfo());
        return menu.calls.size() > 2 ? menu.calls[2] : std::string();
    };
    EXPECT_EQ(process(kServerMillis), "house notice_race.png");
    EXPECT_EQ(process(kServerMillis), "house notice_space.png") << "never closed: still due";
    // Closes the notice without following its link. The server time is stored all the same, and
    // the waiting period counts from it.
    client.popup_call(false);
    EXPECT_EQ(Prefs::get().getInt(InfoClient::POPUP_TIME_KEY), kServerSeconds);
    // The index stood at 0 after the second start. This start shows no notice but still moves it
    // to 1, which is why the next one, at exactly 24 hours, shows the second notice and not the
    // first.
    EXPECT_EQ(process(kServerMillis + 23 * kHourMillis), "review")
        << "within the period: no notice, so the review question";
    EXPECT_EQ(process(kServerMillis + 24 * kHourMillis), "house notice_space.png")
        << "one step per process start, shown or not";
    // The fourth notice was not closed, so the period still counts from the first closing, now 25
    // hours ago, and a notice is due again.
    EXPECT_EQ(process(kServerMillis + 25 * kHourMillis), "house notice_race.png")
        << "the rotation wrapped round";
    client.popup_call(false);

    // Without the new mark the next start would show no notice, since the last closing is one hour
    // old, and the index would point at the second one. The changed mark overrides both the wait
    // and the rotation.
    reply["popup_list"][0]["fix_date"] = "20270101";
    EXPECT_EQ(process(kServerMillis + 26 * kHourMillis), "house notice_race.png")
        << "a new campaign shows its first notice at once";
}

TEST_F(InfoServerTest, TheReviewQuestionComesOnlyInTheFirstRoutineAndAfterItsPeriod) {
    nlohmann::json reply = sampleReply();
    reply["event_info"] = nlohmann::json::array();
    // A notice closed just now holds the house notice back, which leaves room for the review
    // question. The campaign mark has to be stored too, or the reply would count as a new campaign
    // and its notice would be shown at once.
    Prefs::get().setInt(InfoClient::POPUP_TIME_KEY, kServerSeconds);
    Prefs::get().setString(InfoClient::POPUP_RESET_TIME_KEY, "20261215");
    serve(reply);
    ASSERT_TRUE(getInfo());
    EXPECT_EQ(menu.calls, (Calls{"loading", "set_bg", "review", "input"}));
    // 0 is the answer of the left button. It opens the app's store page and stores the time from
    // which the next question is counted.
    client.answerReview(0);
    EXPECT_EQ(Prefs::get().getInt(InfoClient::REVIEW_TIME_KEY), kServerSeconds);
    ASSERT_EQ(UrlOpener::recorded().size(), 1u);
    EXPECT_NE(UrlOpener::recorded()[0].find("id=" + std::string(kOwnPackage)), std::string::npos);

    menu = FakeMenu();
    ASSERT_TRUE(getInfo());
    EXPECT_EQ(menu.calls, (Calls{"loading", "set_bg", "input"})) << "same process: not again";

    struct Case {
        int64_t hoursLater;
        bool asked;
    };
    // The border lies at exactly 72 hours after the answer: at 71 the question stays away, at 72
    // it is asked again.
    for (Case c : {Case{71, false}, Case{72, true}}) {
        serverMillis = kServerMillis + c.hoursLater * kHourMillis;
        serve(reply);
        // Moves the last closing of a notice up to the served time. Otherwise the house notice
        // would be due after such a long time and take the place of the question.
        Prefs::get().setInt(InfoClient::POPUP_TIME_KEY, serverMillis / 1000);
        menu = FakeMenu();
        client = InfoClient();
        InfoClient::_isFirst = true;
        ASSERT_TRUE(getInfo());
        EXPECT_EQ(menu.has("review"), c.asked) << c.hoursLater << " h later";
    }
}

TEST_F(InfoServerTest, EventNoticesFollowTheirCampaignMarkAndInterval) {
    // Each event has two keys that end in its tbl_key: the campaign mark last seen and the time of
    // the last showing.
    const std::string reset = std::string(InfoClient::AFFILIATE_RESET_TIME_KEY) + "k";
    const std::string last = std::string(InfoClient::AFFILIATE_LAST_SHOW_TIME) + "k";
    struct Case {
        const char* what;
        const char* storedMark;  // null: none stored
        const char* storedLast;  // null: none stored
        bool shown;
    };
    const int64_t interval = 1000;
    // The wait must be longer than the interval: with 1000, a last showing 1000 ago is not due and
    // one 1001 ago is.
    const std::string justNow = std::to_string(now - interval);
    const std::string longAgo = std::to_string(now - interval - 1);
    // A missing or different mark makes the event due whatever the last time says. With the same
    // mark the last time decides, and a missing or unreadable one means not due. The two int64
    // limits matter because a plain subtraction from now can leave the range.
    const Case cases[] = {
        {"nothing stored", nullptr, nullptr, true},
        {"new mark, shown recently", "old", justNow.c_str(), true},
        {"same mark, no last time", "m", nullptr, false},
        {"same mark, exactly the interval", "m", justNow.c_str(), false},
        {"same mark, longer than the interval", "m", longAgo.c_str(), true},
        {"same mark, unreadable last time", "m", "yesterday", false},
        // Stored times no run of ours wrote count as never shown, and nothing overflows.
        {"same mark, last time at the int64 minimum", "m", "-9223372036854775808", true},
        {"same mark, last time at the int64 maximum", "m", "9223372036854775807", true},
        {"same mark, last time before 1970", "m", "-1", true},
    };
    for (const Case& c : cases) {
        Prefs& p = Prefs::get();
        p.clear();
        if (c.storedMark) p.setString(reset, c.storedMark);
        if (c.storedLast) p.setString(last, c.storedLast);
        Event_Info e;
        e.tbl_key = "k";
        e.fix_date = "m";
        e.interval = interval;
        auto due = InfoClient::dueEvents({e}, now);
        EXPECT_EQ(due.size() == 1, c.shown) << c.what;
        // dueEvents writes Prefs itself: the mark is stored even for an event that is not due.
        EXPECT_EQ(p.getString(reset), "m") << c.what;
        // The null test has to come first, because a std::string must not be built from a null
        // pointer.
        if (!c.storedMark || std::string(c.storedMark) != "m") {
            EXPECT_FALSE(p.has(last)) << c.what << ": a new campaign forgets the last showing";
        }
    }
}

TEST_F(InfoServerTest, EventNoticesShowOneAfterTheOther) {
    nlohmann::json reply = sampleReply();
    nlohmann::json second = reply["event_info"][0];
    // A different tbl_key gives the copy its own stored mark and time, so it is judged apart from
    // the first event.
    second["tbl_key"] = "spring";
    second["img_url"] = server->baseUrl() + "/pictures/missing.png";
    reply["event_info"].push_back(second);
    reply["popup_period"] = 1000;
    serve(reply);
    // The popups now stay open until the test sets their closer, which lets it look at the menu
    // between the two.
    menu.closeEventsAtOnce = false;
    auto done = std::make_shared<bool>(false);
    host->startRoutine(runThenMark(client.getInfo(menu), done));
    ASSERT_TRUE(runUntil([&] { return menu.has("event winter"); }));
    run.runFrames(30);
    EXPECT_FALSE(menu.has("event spring")) << "waits for the first popup to close";
    *menu.eventClosers[0] = true;
    ASSERT_TRUE(runUntil([&] { return menu.has("event spring"); }));
    EXPECT_EQ(menu.eventPictures[1], nullptr) << "a failed picture still shows the popup";
    *menu.eventClosers[1] = true;
    ASSERT_TRUE(runUntil([done] { return *done; }));
    EXPECT_FALSE(menu.has("review")) << "a notice was shown";
    EXPECT_FALSE(menu.has("input")) << "the popups' own buttons enable input";
}

TEST_F(InfoServerTest, ClosingAHouseNoticeFollowsOnlyWebAndStoreLinks) {
    NativeManager::setBridgeKind(NativeManager::BridgeKind::Dummy);
    struct Case {
        Popup::Kind kind;
        const char* action;
        bool click;
        const char* nativeCall;  // null: none
    };
    // A click leads somewhere only when the action fits the kind: a package name for APP, a web
    // address for WEB and CHANNEL. A store link given as a package is not followed, and Ads opens
    // nothing even with a well-formed package.
    const Case cases[] = {
        {Popup::APP, "com.a.b", true, "ShowAppPage"},
        {Popup::APP, "com.a.b", false, nullptr},
        {Popup::APP, "market://details?id=x", true, nullptr},
        {Popup::WEB, "https://w.example/", true, "OpenWebView"},
        {Popup::WEB, "javascript:alert(1)", true, nullptr},
        {Popup::CHANNEL, "https://v.example/c", true, "ShowYoutube"},
        {Popup::VIDEO, "file:///x", true, nullptr},
        {Popup::Ads, "com.a.b", true, nullptr},
    };
    client._server_time = 1234;
    for (const Case& c : cases) {
        // Events pile up over the cases, so each case is measured against the count before it.
        const size_t before = eventsOf("native").size();
        util->popup_info.kind = c.kind;
        util->popup_info.action = c.action;
        // Cleared first, so 1234 afterwards proves that this very call stored the time, also where
        // no link was followed.
        Prefs::get().remove(InfoClient::POPUP_TIME_KEY);
        client.popup_call(c.click);
        EXPECT_EQ(Prefs::get().getInt(InfoClient::POPUP_TIME_KEY), 1234) << c.action;
        auto native = eventsOf("native");
        if (c.nativeCall) {
            ASSERT_EQ(native.size(), before + 1) << c.action;
            EXPECT_EQ(native.back()["call"], c.nativeCall);
            EXPECT_EQ(native.back()["args"][0], c.action);
        } else {
            EXPECT_EQ(native.size(), before) << c.action;
        }
    }
}

TEST_F(InfoServerTest, LogPostsCarryTheirFlagsAndOnlyTheLoggedPairsAreSent) {
    using L = info::Log;
    struct Case {
        L::Type type;
        L::Kind kind;
        const char* package;
        const char* path;  // null: not sent
        const char* packageField;
        const char* packageValue;
        const char* home;
        const char* popup;
    };
    // A null path marks a pair that is not logged, for which set_log returns no request. In the
    // YouTube row the package handed in is "key", but the form carries the fixed word youtube.
    const Case cases[] = {
        {L::Show, L::Home, "", InfoServer::kShowPath, "popup_package", "", "1", "0"},
        {L::Show, L::Popup, "com.p", InfoServer::kShowPath, "popup_package", "com.p", "0", "1"},
        {L::Show, L::More, "com.p", nullptr, "", "", "", ""},
        {L::Click, L::Youtube, "key", InfoServer::kClickPath, "click_package", "youtube", "1", "0"},
        {L::Click, L::More, "com.m", InfoServer::kClickPath, "click_package", "com.m", "1", "0"},
        {L::Click, L::Popup, "com.p", InfoServer::kClickPath, "click_package", "com.p", "0", "1"},
        {L::Click, L::Home, "", nullptr, "", "", "", ""},
    };
    // Forms pile up at the server, so the total must match the number of requests made. A post
    // from a pair that should not be logged would show up in the next comparison.
    int sent = 0;
    for (const Case& c : cases) {
        auto req = InfoServer::set_log(c.type, c.kind, c.package);
        EXPECT_EQ(req != nullptr, c.path != nullptr) << c.type << "/" << c.kind;
        if (!req) continue;
        ++sent;
        ASSERT_TRUE(runUntil([&] { return req->isDone(); }));
        EXPECT_TRUE(req->succeeded());
        auto forms = server->handler().forms();
        ASSERT_EQ(static_cast<int>(forms.size()), sent);
        const auto& f = forms.back();
        EXPECT_EQ(f.path, c.path);
        // The names are compared in the order they were sent. The fourth differs by type,
        // popup_package for a show and click_package for a click.
        std::vector<std::string> names;
        for (const auto& field : f.fields)
            names.push_back(field.first);
        EXPECT_EQ(names, (std::vector<std::string>{"package", "country", "os", c.packageField,
                                                   "home", "list", "banner", "popup"}));
        EXPECT_EQ(f.get("package"), kOwnPackage);
        EXPECT_EQ(f.get(c.packageField), c.packageValue);
        EXPECT_EQ(f.get("home"), c.home);
        EXPECT_EQ(f.get("popup"), c.popup);
        EXPECT_EQ(f.get("list"), "0");
    }
}

}  // namespace
}  // namespace lw::app::testing
