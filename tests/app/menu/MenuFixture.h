/*
 * Gives the menu tests their set-up, waiting, input and lookups. SetUp enters the information
 * world with a temporary data folder and a controlled clock, then serves the sample reply, which a
 * test may replace before opening the menu. openMenu fills the menu pointer that idle, panelChild,
 * alert and stack read, so it has to come before them.
 */
#pragma once
// The real menu scene over the development information server on a free loopback port.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "InfoServerFixture.h"
#include "app/menu/MainScene.h"
#include "app/menu/MyAlert.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/render/ui/RectTransform.h"
#include "engine/render/ui/Text.h"
#include "engine/resources/Resources.h"

namespace lw::app::testing {

class MenuTest : public ::testing::Test {
protected:
    void SetUp() override {
        Resources::setRoot(LW_SOURCE_ASSETS);
        enterInfoWorld(data.path(), server->baseUrl(), [this] { return now; });
        // A fatal failure inside a helper returns from that helper only, so SetUp has to stop
        // itself.
        if (HasFatalFailure()) return;
        Time::setTimeScale(1);
        events.attachEngine();
        util = Util::getInstance();
        // The Util instance is shared between tests, so language and subject are set anew.
        util->is_korean = 1;
        util->gameSubject = 0;
        serve(sampleReply());
    }
    void TearDown() override { leaveInfoWorld(*server); }

    void serve(nlohmann::json reply) {
        // Every reply gets the time the fixture's clock starts at, so period checks see no time
        // passed.
        reply["time"] = kServerMillis;
        server->handler().setReply(reply.dump());
    }
    /// The sample reply without notices, so the menu goes idle at once.
    static nlohmann::json quietReply() {
        nlohmann::json r = sampleReply();
        r["event_info"] = nlohmann::json::array();
        r["popup_period"] = -1;
        return r;
    }

    /// Runs frames, with a little real time each for the server thread, until `done`.
    bool runUntil(const std::function<bool()>& done, int maxFrames = 4000) {
        return run.runUntil(
            [&] {
                // The condition is tested before sleeping; 4000 failed tries take at least 1.2
                // seconds.
                if (done()) return true;
                std::this_thread::sleep_for(std::chrono::microseconds(300));
                return false;
            },
            maxFrames);
    }

    /// Loads the menu scene and runs its first frame.
    void openMenu() {
        Engine::current().scenes().loadScene("MainScene");
        run.step();
        GameObject* root = run.find("Main");
        ASSERT_NE(root, nullptr);
        menu = root->getComponent<MainScene>();
        ASSERT_NE(menu, nullptr);
    }
    // An open notice accepts the back key but no touches, so both flags are needed.
    bool idle() const { return menu->_isTouchEnabled && menu->_isBackKeyEnabled; }
    /// Opens the menu and waits until it takes touches.
    void openIdleMenu() {
        openMenu();
        ASSERT_TRUE(runUntil([this] { return idle(); }));
    }

    GameObject* panelChild(const char* path) const { return menu->panel.get()->find(path); }
    MyAlert* alert() const {
        GameObject* o = menu->_curAlertObj.get();
        return o ? o->getComponent<MyAlert>() : nullptr;
    }
    std::string alertText() const {
        MyAlert* a = alert();
        return a ? a->gameObject()->find("Bg/msg")->getComponent<Text>()->text : "";
    }
    std::vector<MainScene::BackKeyType> stack() const { return menu->_backKeyTypeList; }

    /// Screen pixels of the centre of a UI object.
    static Vec2 screenPoint(GameObject* o) {
        auto* rt = o->getComponent<RectTransform>();
        Rect r = rt->rect();
        Vec3 w = o->transform().transformPoint({r.x + r.w * 0.5f, r.y + r.h * 0.5f, 0});
        // World origin is the screen's centre and y is flipped: (100, 50) becomes (612, 257).
        return {w.x + 512, 307 - w.y};
    }
    void tap(GameObject* o) {
        ASSERT_NE(o, nullptr);
        run.tap(screenPoint(o));
        run.runFrames(3);
    }
    void back() {
        run.back();
        run.runFrames(2);
    }
    // An empty key counts by kind alone. The value is matched as part of the field's JSON text, so
    // "btn_1" would also match "btn_10".
    size_t countEvents(const std::string& kind, const std::string& key = "",
                       const std::string& value = "") const {
        size_t n = 0;
        for (const auto& e : events.events()) {
            if (e["kind"] != kind) continue;
            if (!key.empty() &&
                (!e.contains(key) || e[key].dump().find(value) == std::string::npos))
                continue;
            ++n;
        }
        return n;
    }

    // Members are destroyed in reverse order, so the server goes before the data folder and the
    // runner goes last.
    HeadlessRunner run;
    lw::testing::TempDir data;
    std::unique_ptr<tools::LoopbackInfoServer> server =
        std::make_unique<tools::LoopbackInfoServer>(serverConfig(sampleReply()));
    EventLog events;
    Util* util = nullptr;
    MainScene* menu = nullptr;
    int64_t now = kServerMillis;
};

}  // namespace lw::app::testing
