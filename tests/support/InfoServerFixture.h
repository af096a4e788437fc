#pragma once
// A headless engine, a throw-away data folder and the development information server on a
// free loopback port, with a fake menu that records what the information client asks of it.
#include <gtest/gtest.h>

#include <functional>

#include <filesystem>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "InfoServerHandler.h"
#include "TempAssets.h"
#include "app/core/Util.h"
#include "app/events/EventLog.h"
#include "app/info/InfoServer.h"
#include "app/menu/InfoClient.h"
#include "app/native/NativeManager.h"
#include "engine/audio/AudioDevice.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/platform/DataDir.h"
#include "engine/platform/Http.h"
#include "engine/platform/Prefs.h"
#include "engine/platform/SystemInfo.h"
#include "engine/platform/UrlOpener.h"
#include "engine/testing/HeadlessRunner.h"

namespace lw::app::testing {

inline constexpr int64_t kServerMillis = 1'800'000'000'000;
inline constexpr int32_t kServerSeconds = 1'800'000'000;
inline constexpr const char* kOwnPackage = "com.littlewheels.rescue";

/// Records every request of the information client, in order.
class FakeMenu : public InfoMenu {
public:
    std::vector<std::string> calls;
    /// Event popups close themselves at once unless this is false.
    bool closeEventsAtOnce = true;
    std::vector<std::shared_ptr<bool>> eventClosers;
    std::vector<std::shared_ptr<Texture>> eventPictures;
    std::shared_ptr<Texture> housePicture;

    void set_loading(bool on) override { calls.push_back(on ? "loading" : "loaded"); }
    void set_bg() override { calls.push_back("set_bg"); }
    void show_pause_msg() override { calls.push_back("pause"); }
    void show_update_msg() override { calls.push_back("update"); }
    void enableInput() override { calls.push_back("input"); }
    std::function<bool()> showEventPopup(const Event_Info& e,
                                         std::shared_ptr<Texture> picture) override {
        calls.push_back("event " + e.tbl_key);
        eventPictures.push_back(picture);
        auto closed = std::make_shared<bool>(closeEventsAtOnce);
        eventClosers.push_back(closed);
        return [closed] { return *closed; };
    }
    void showHouseNotice(const Popup_Info& info, std::shared_ptr<Texture> picture) override {
        calls.push_back("house " + info.img);
        housePicture = picture;
    }
    void showReviewQuestion() override { calls.push_back("review"); }
    /// The component the routines beside the information routine run on (kept when a test
    /// starts over with a fresh menu).
    static inline Component* host = nullptr;
    void runAlongside(Routine r) override { host->startRoutine(std::move(r)); }
    void picturesArrived() override { calls.push_back("pictures"); }

    bool has(const std::string& call) const {
        return std::find(calls.begin(), calls.end(), call) != calls.end();
    }
};

/// The sample reply of the development server.
inline nlohmann::json sampleReply() {
    std::string text, error;
    EXPECT_TRUE(tools::InfoServerHandler::readReply(
        std::string(LW_INFO_SERVER_DIR) + "/sample-reply.json", text, error))
        << error;
    return nlohmann::json::parse(text);
}

inline tools::InfoServerConfig serverConfig(const nlohmann::json& reply) {
    tools::InfoServerConfig c;
    c.replyText = reply.dump();
    c.picturesDir = std::string(LW_INFO_SERVER_DIR) + "/pictures";
    return c;
}

/// Runs `routine` and then sets `*done`.
inline Routine runThenMark(Routine routine, std::shared_ptr<bool> done) {
    co_await std::move(routine);
    *done = true;
}

/// Points the platform and the client at a test's world: its data folder, our package, a
/// Korean system, the desktop bridge, the loopback server and the test's clock.
inline void enterInfoWorld(const std::filesystem::path& data, const std::string& serverUrl,
                           std::function<int64_t()> clock) {
    AudioDevice::setHeadless(true);
    UrlOpener::setHeadless(true);
    UrlOpener::clearRecorded();
    DataDir::set(data);
    Prefs::get().open(data / "prefs.json");
    ASSERT_TRUE(SystemInfo::setPackageId(kOwnPackage));
    SystemInfo::setLanguage("ko");
    NativeManager::setBridgeKind(NativeManager::BridgeKind::Desktop);
    InfoServer::setBaseUrl(serverUrl);
    InfoClient::_isFirst = true;
    InfoClient::nowMillis = std::move(clock);
}

/// Stops the server and puts back what enterInfoWorld changed.
inline void leaveInfoWorld(tools::LoopbackInfoServer& server) {
    server.stop();
    InfoServer::resetBaseUrl();
    InfoServer::setRequestLimits(nullptr);
    InfoClient::_isFirst = true;
    SystemInfo::reset();
}

class InfoServerTest : public ::testing::Test {
protected:
    void SetUp() override {
        enterInfoWorld(data.path(), server->baseUrl(), [this] { return now; });
        if (HasFatalFailure()) return;
        events.attachEngine();
        host = GameObject::create("Menu")->addComponent<Component>();
        menu.host = host;
        util = Util::getInstance();
        util->is_korean = 1;
        serve(sampleReply());
    }
    void TearDown() override { leaveInfoWorld(*server); }

    /// Serves `reply` with "time" set to the server clock of the test.
    void serve(nlohmann::json reply) {
        reply["time"] = serverMillis;
        server->handler().setReply(reply.dump());
    }

    /// Runs frames (with a little real time each, for the server thread) until `done`.
    bool runUntil(const std::function<bool()>& done, int maxFrames = 3000) {
        return run.runUntil(
            [&] {
                if (done()) return true;
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
                return false;
            },
            maxFrames);
    }

    /// One information routine (with its notice routine) to its end.
    bool getInfo() {
        auto done = std::make_shared<bool>(false);
        host->startRoutine(runThenMark(client.getInfo(menu), done));
        return runUntil([done] { return *done; });
    }

    std::vector<nlohmann::json> eventsOf(const std::string& kind) const {
        std::vector<nlohmann::json> out;
        for (const auto& e : events.events()) {
            if (e["kind"] == kind) out.push_back(e);
        }
        return out;
    }
    bool fileStored(const std::string& name) const {
        return std::filesystem::exists(data.path() / name);
    }

    HeadlessRunner run;
    lw::testing::TempAssets assets;
    lw::testing::TempDir data;
    std::unique_ptr<tools::LoopbackInfoServer> server =
        std::make_unique<tools::LoopbackInfoServer>(serverConfig(sampleReply()));
    EventLog events;
    Component* host = nullptr;
    Util* util = nullptr;
    InfoClient client;
    FakeMenu menu;
    int64_t now = kServerMillis;
    int64_t serverMillis = kServerMillis;
};

}  // namespace lw::app::testing
