/*
 * Drives the app's native bridge in its Android, dummy and desktop kinds and checks what comes out
 * at the far end. Calls enter through NativeManager or Util and leave as Java calls kept by a
 * recording fake, as pages kept by the headless UrlOpener, or as events in the EventLog. The
 * bridge kind and the Java calls are set through static functions, so the fixture installs the
 * fake before a test and puts both back after it. A test that wants the Android or dummy bridge
 * chooses the kind before it first asks for NativeBridge().
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "TempAssets.h"
#include "app/core/Util.h"
#include "app/events/EventLog.h"
#include "app/native/AndroidManager.h"
#include "app/native/Constant.h"
#include "app/native/DesktopNativeManager.h"
#include "app/native/DummyNativeManager.h"
#include "app/native/NativeManager.h"
#include "engine/audio/AudioDevice.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/Prefs.h"
#include "engine/platform/SystemInfo.h"
#include "engine/platform/UrlOpener.h"
#include "engine/testing/HeadlessRunner.h"

namespace lw::app {
namespace {

/// Records every Java call; the plug-in class is reachable unless `pluginMissing`.
class RecordingJavaCalls : public JavaCalls {
public:
    // One recorded call. The target is a bare address kept for comparison, and it stays null for
    // currentActivity and static calls, which are made on no object.
    struct Call {
        std::string method;
        std::vector<std::string> args;
        void* target = nullptr;
    };
    // Read at each static call, so a test sets it before the bridge is first requested; setting it
    // later would come after the plug-in lookup.
    bool pluginMissing = false;
    int versionCode = 0;
    std::vector<Call> calls;
    JavaObject activity = std::make_shared<int>(1);
    JavaObject plugin = std::make_shared<int>(2);

    JavaObject currentActivity() override {
        calls.push_back({"currentActivity", {}});
        return activity;
    }
    JavaObject callStaticObject(const std::string& cls, const std::string& method) override {
        calls.push_back({cls + "." + method, {}});
        return pluginMissing ? nullptr : plugin;
    }
    // The argument is stored as a word, not an address: the activity handed out above becomes
    // "activity" and a different object becomes "?". The signature comes first in the list.
    void callWithObject(const JavaObject& t, const std::string& method, const std::string& sig,
                        const JavaObject& arg) override {
        calls.push_back({method, {sig, arg == activity ? "activity" : "?"}, t.get()});
    }
    void callVoid(const JavaObject& t, const std::string& method,
                  const std::vector<std::string>& args) override {
        calls.push_back({method, args, t.get()});
    }
    // Answers with the field as it is at that moment, so a test can change it between two calls
    // and see whether the caller asked again.
    int callInt(const JavaObject& t, const std::string& method) override {
        calls.push_back({method, {}, t.get()});
        return versionCode;
    }
    bool callBool(const JavaObject& t, const std::string& method) override {
        calls.push_back({method, {}, t.get()});
        return true;
    }
    std::string callString(const JavaObject& t, const std::string& method) override {
        calls.push_back({method, {}, t.get()});
        return "korea";
    }
    int count(const std::string& method) const {
        int n = 0;
        for (const Call& c : calls)
            n += c.method == method;
        return n;
    }
};

class NativeBridgeTest : public ::testing::Test {
protected:
    // Audio and page opening go headless before a test can use them. The recorded pages are static
    // state, so pages left by an earlier test are dropped here; without that the exact comparisons
    // of recorded() would fail.
    void SetUp() override {
        AudioDevice::setHeadless(true);
        UrlOpener::setHeadless(true);
        UrlOpener::clearRecorded();
        Prefs::get().open(data.path() / "prefs.json");
        events.attachEngine();
        AndroidManager::useJavaCalls(java);
    }
    // Undoes what outlives the fixture: the fake would otherwise stay installed, and the desktop
    // test, which picks no kind itself, relies on Desktop being set again.
    void TearDown() override {
        AndroidManager::useJavaCalls(nullptr);
        NativeManager::setBridgeKind(NativeManager::BridgeKind::Desktop);
        SystemInfo::reset();
    }
    std::vector<nlohmann::json> nativeEvents() const {
        std::vector<nlohmann::json> out;
        for (const auto& e : events.events()) {
            if (e["kind"] == "native") out.push_back(e);
        }
        return out;
    }

    // Members are built from top to bottom and destroyed in reverse, so the runner exists before
    // the event log and outlives it.
    HeadlessRunner run;
    lw::testing::TempAssets assets;
    lw::testing::TempDir data;
    EventLog events;
    std::shared_ptr<RecordingJavaCalls> java = std::make_shared<RecordingJavaCalls>();
};

TEST_F(NativeBridgeTest, AndroidBridgeInitialisesThePluginOnceWithTheActivity) {
    NativeManager::setBridgeKind(NativeManager::BridgeKind::Android);
    INativeMessageBridge* first = NativeManager::NativeBridge();
    INativeMessageBridge* second = NativeManager::NativeBridge();
    EXPECT_EQ(first, second);
    // The two accessors return different pointer types, so plain addresses are compared. The
    // dynamic_cast comes first because an interface base may sit at another offset than the
    // AndroidManager object that contains it.
    EXPECT_EQ(static_cast<void*>(NativeManager::NativeEvent()),
              static_cast<void*>(dynamic_cast<AndroidManager*>(first)));
    // Two requests for the bridge give three Java calls in all: fetch the activity, fetch the
    // plug-in instance, then init on that instance with the activity. A second initialisation
    // would make the list longer.
    ASSERT_EQ(java->calls.size(), 3u);
    EXPECT_EQ(java->calls[0].method, "currentActivity");
    EXPECT_EQ(java->calls[1].method, "com.brisko.plugin.Util.getInstance");
    EXPECT_EQ(java->calls[2].method, "init");
    EXPECT_EQ(java->calls[2].target, java->plugin.get());
    EXPECT_EQ(java->calls[2].args,
              (std::vector<std::string>{AndroidManager::kInitSignature, "activity"}));
    GameObject* o = run.find(NativeManager::kObjectName);
    ASSERT_NE(o, nullptr) << "the plug-in sends its callbacks to the object \"AndroidManager\"";
    run.engine().scenes().loadScene("Nothing");
    EXPECT_EQ(NativeManager::NativeBridge(), first) << "the bridge survives scene loads";
    EXPECT_EQ(java->count("init"), 1);
}

TEST_F(NativeBridgeTest, AndroidBridgeForwardsEachCallWithItsMethodAndArguments) {
    NativeManager::setBridgeKind(NativeManager::BridgeKind::Android);
    auto* android = dynamic_cast<AndroidManager*>(NativeManager::NativeBridge());
    ASSERT_NE(android, nullptr);
    java->calls.clear();
    java->versionCode = 42;
    LogCapture log;

    android->MoreApp("com.a.b");
    android->ShowAppPage("com.c.d");
    android->OpenWebView("https://x.example/p");
    EXPECT_EQ(android->GetVersionCode(), 42);
    android->ShowYoutube("https://v.example/c");
    android->OpenWebAppView("https://w.example/");
    android->ShowIntroVideo();
    android->ShowCompanyPage();
    android->ShowAppPage();
    EXPECT_TRUE(android->IsWifiConnected());
    android->OpenSetting();
    EXPECT_EQ(android->GetCountry(), "korea");

    struct Expected {
        const char* method;
        std::vector<std::string> args;
    };
    // Rows follow the order of the calls above. Names are compared letter by letter, "getContury"
    // included, because the Java side is reached by these strings.
    const std::vector<Expected> expected = {
        {"moreApp", {"com.a.b"}},
        {"showAppPage", {"com.c.d"}},
        {"openWebView", {"https://x.example/p"}},
        {"getVersion", {}},
        {"showYoutube", {"https://v.example/c"}},
        {"openWebAppView", {"https://w.example/"}},
        {"showIntroVideo", {}},
        {"showCompanyPage", {}},
        {"showAppPage", {}},
        {"isWifiConnected", {}},
        {"openSetting", {}},
        {"getContury", {}},
    };
    ASSERT_EQ(java->calls.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(java->calls[i].method, expected[i].method) << i;
        EXPECT_EQ(java->calls[i].args, expected[i].args) << expected[i].method;
        EXPECT_EQ(java->calls[i].target, java->plugin.get()) << expected[i].method;
    }
    EXPECT_TRUE(log.contains(LogLevel::Debug, "version : 42"));

    // Events were not cleared along with the Java calls, so equal sizes also show that start-up
    // adds no native event. They carry the C++ method name: entry 3 is GetVersionCode where the
    // Java call is getVersion.
    std::vector<nlohmann::json> ev = nativeEvents();
    ASSERT_EQ(ev.size(), expected.size());
    EXPECT_EQ(ev[0]["call"], "MoreApp");
    EXPECT_EQ(ev[0]["args"], nlohmann::json::array({"com.a.b"}));
    EXPECT_EQ(ev[3]["call"], "GetVersionCode");
}

TEST_F(NativeBridgeTest, AndroidBridgeWithoutThePluginSkipsEveryCall) {
    java->pluginMissing = true;
    NativeManager::setBridgeKind(NativeManager::BridgeKind::Android);
    auto* android = dynamic_cast<AndroidManager*>(NativeManager::NativeBridge());
    ASSERT_NE(android, nullptr);
    EXPECT_FALSE(android->hasPlugin());
    EXPECT_EQ(java->count("init"), 0);
    java->calls.clear();
    LogCapture log;

    android->MoreApp("com.a.b");
    android->ShowYoutube("https://v.example/c");
    EXPECT_EQ(android->GetVersionCode(), 0);
    EXPECT_FALSE(android->IsWifiConnected());
    EXPECT_EQ(android->GetCountry(), AndroidManager::kNoCountry);
    // The five calls so far do nothing or fall back to 0, false or kNoCountry without an error.
    // The two that follow log one each, hence the 2 below.
    EXPECT_EQ(log.count(LogLevel::Error), 0u);
    android->OpenWebView("https://x.example/p");
    android->ShowIntroVideo();
    EXPECT_EQ(log.count(LogLevel::Error), 2u);
    EXPECT_TRUE(log.contains(LogLevel::Error, "_utilInstance is Null"));
    EXPECT_TRUE(java->calls.empty());
    EXPECT_EQ(nativeEvents().size(), 7u) << "calls are recorded even when the plug-in is missing";

    // Without the plug-in the version code is 0, so any positive server version is newer.
    Util* util = Util::getInstance();
    EXPECT_EQ(util->get_version_code(), 0);
}

TEST_F(NativeBridgeTest, DummyBridgeLogsAndOpensOnlyWebPages) {
    NativeManager::setBridgeKind(NativeManager::BridgeKind::Dummy);
    INativeMessageBridge* bridge = NativeManager::NativeBridge();
    ASSERT_NE(dynamic_cast<DummyNativeManager*>(bridge), nullptr);
    LogCapture log;
    bridge->OpenWebView("https://x.example/p");
    bridge->MoreApp("com.a.b");
    bridge->ShowYoutube("https://v.example/c");
    EXPECT_EQ(bridge->GetVersionCode(), 0);
    EXPECT_TRUE(log.contains("DummyNativeManager - OpenWebView() https://x.example/p"));
    EXPECT_TRUE(log.contains("DummyNativeManager - MoreApp() com.a.b"));
    EXPECT_EQ(UrlOpener::recorded(), (std::vector<std::string>{"https://x.example/p"}));
}

TEST_F(NativeBridgeTest, DesktopBridgeAnswersTheBuildVersionAndOpensPagesInTheBrowser) {
    INativeMessageBridge* bridge = NativeManager::NativeBridge();
    ASSERT_NE(dynamic_cast<DesktopNativeManager*>(bridge), nullptr);
    EXPECT_EQ(bridge->GetVersionCode(), DesktopNativeManager::builtVersionCode());
    bridge->MoreApp("com.a.b");
    bridge->ShowAppPage("com.a.b&x=javascript:alert(1)");
    bridge->ShowYoutube("https://v.example/c");
    bridge->OpenWebView("javascript:alert(1)");
    bridge->OpenWebView("file:///etc/passwd");
    bridge->OpenWebAppView("https://w.example/");
    // Of six page calls three get through: the plain package name, the https video and the https
    // web app. The id carrying "&x=" and the javascript and file addresses open nothing.
    ASSERT_EQ(UrlOpener::recorded().size(), 3u);
    EXPECT_EQ(UrlOpener::recorded()[0], std::string(LW_STORE_PAGE_URL) + "?id=com.a.b");
    EXPECT_EQ(UrlOpener::recorded()[1], "https://v.example/c");
    EXPECT_EQ(UrlOpener::recorded()[2], "https://w.example/");
    UrlOpener::clearRecorded();

    // A channel named by its id opens the build's channel page; anything else opens nothing.
    std::string page = LW_CHANNEL_PAGE_URL;
    // Swaps the four characters of "{id}" for a channel id. The build's address must contain that
    // marker: find() would otherwise return npos and replace() would throw.
    page.replace(page.find("{id}"), 4, "UC-x_9");
    // An empty `opens` means that no page may be opened. The last five rows are neither a channel
    // id nor a web address.
    const struct {
        const char* reference;
        std::string opens;
    } channels[] = {
        {"UC-x_9", page},
        {"http://v.example/c?x=1", "http://v.example/c?x=1"},
        {"UC x", ""},
        {"../../etc", ""},
        {"UC?x=1", ""},
        {"", ""},
        {"javascript:alert(1)", ""},
    };
    for (const auto& c : channels) {
        SCOPED_TRACE(c.reference);
        UrlOpener::clearRecorded();
        bridge->ShowYoutube(c.reference);
        EXPECT_EQ(UrlOpener::recorded(),
                  c.opens.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.opens});
    }

    // No frame runs between the calls, so the listener has to be told before ShowIntroVideo
    // returns. The second showing comes after its removal and leaves the count at 1.
    int finished = 0;
    auto id = NativeManager::NativeEvent()->AddIntroVideoListener([&] { ++finished; });
    bridge->ShowIntroVideo();
    NativeManager::NativeEvent()->RemoveIntroVideoListener(id);
    bridge->ShowIntroVideo();
    EXPECT_EQ(finished, 1);
}

TEST_F(NativeBridgeTest, PolicyPagesFollowTheLanguage) {
    EXPECT_EQ(Constant::GetServiceURL(true), Constant::siteUrl() + "/policy/kr/service/");
    EXPECT_EQ(Constant::GetPrivacyURL(true), Constant::siteUrl() + "/policy/kr/privacy/");
    EXPECT_EQ(Constant::GetServiceURL(false), Constant::siteUrl() + "/policy/en/service/");
    EXPECT_EQ(Constant::GetPrivacyURL(false), Constant::siteUrl() + "/policy/en/privacy/");
    // With start position 0, rfind can match only at the very beginning, which makes this a prefix
    // check.
    EXPECT_EQ(Constant::siteUrl().rfind("https://", 0), 0u);
}

TEST_F(NativeBridgeTest, UtilSendsOnlyPackageIdentifiersAndWebAddressesToTheBridge) {
    NativeManager::setBridgeKind(NativeManager::BridgeKind::Android);
    Util* util = Util::getInstance();
    // Requested only to get the start-up calls over with, so that the list cleared next begins
    // with move_app.
    NativeManager::NativeBridge();
    java->calls.clear();
    util->move_app("com.good.app");
    util->move_store("com.good.app");
    util->move_youtube_channel("https://v.example/c");
    util->move_youtube_video("https://v.example/v");
    util->move_web("https://w.example/page");
    util->move_youtube_channel("UC-x_9");
    // Kept as the mark for the second half: after seven refused inputs the list must still have
    // this length.
    const size_t good = java->calls.size();
    EXPECT_EQ(good, 6u);
    EXPECT_EQ(java->calls[0].method, "moreApp");
    EXPECT_EQ(java->calls[1].method, "showAppPage");
    EXPECT_EQ(java->calls[2].method, "showYoutube");
    EXPECT_EQ(java->calls[3].method, "showYoutube");
    EXPECT_EQ(java->calls[4].method, "openWebView");
    EXPECT_EQ(java->calls[5].method, "showYoutube") << "a channel id goes to the plug-in as it is";

    util->move_app("../../etc");
    util->move_store("com.a;rm -rf");
    util->move_youtube_channel("intent://scan#Intent;end");
    util->move_youtube_channel("UC x;rm");
    util->move_youtube_video("");
    util->move_web("javascript:alert(1)");
    util->move_web("file:///data/data/x");
    EXPECT_EQ(java->calls.size(), good) << "nothing else reached the plug-in";
}

TEST_F(NativeBridgeTest, UtilAsksForTheVersionCodeOnceAndOpensItsOwnStorePage) {
    NativeManager::setBridgeKind(NativeManager::BridgeKind::Android);
    java->versionCode = 9;
    Util* util = Util::getInstance();
    EXPECT_EQ(util->get_version_code(), 9);
    // The plug-in's answer changes, but Util still gives 9 and getVersion was called once, so the
    // first answer is kept.
    java->versionCode = 10;
    EXPECT_EQ(util->get_version_code(), 9);
    EXPECT_EQ(java->count("getVersion"), 1);

    ASSERT_TRUE(SystemInfo::setPackageId("com.littlewheels.test"));
    // Even with the Android bridge chosen, both calls open the store page through UrlOpener, with
    // the package id set above; hence the same page twice.
    util->update_app();
    util->move_review();
    const std::string page = std::string(LW_STORE_PAGE_URL) + "?id=com.littlewheels.test";
    EXPECT_EQ(UrlOpener::recorded(), (std::vector<std::string>{page, page}));

    LogCapture log;
    util->is_korean = 0;
    util->privacy_call();
    EXPECT_TRUE(log.contains("privacy call"));
    ASSERT_FALSE(java->calls.empty());
    EXPECT_EQ(java->calls.back().method, "openWebView");
    EXPECT_EQ(java->calls.back().args, (std::vector<std::string>{Constant::GetPrivacyURL(false)}));
}

}  // namespace
}  // namespace lw::app
