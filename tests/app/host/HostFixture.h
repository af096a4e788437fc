#pragma once
// The template game loaded as the menu would and attached by the game scene's camera, ready to
// be played frame by frame.
#include <string>

#include "GameFixture.h"
#include "app/host/GameDefault.h"

namespace lw::app {

class HostFixture : public lw::testing::GameFixture {
protected:
    /// Loads the host and the game of `folder` ("Default" or "Default_En") and attaches them.
    void load(const std::string& folder = "Default") {
        ASSERT_TRUE(loadGame("Default", folder == "Default"));
        game = dynamic_cast<GameDefault*>(miniGame);
        ASSERT_TRUE(game);
    }
    /// Design point (bottom-left origin) to screen pixels.
    static Vec2 design(Vec2 d) { return lw::testing::PointerDriver::screen(d); }
    GameObject* panelChild(const char* path) const { return host->panel.get()->find(path); }

    GameDefault* game = nullptr;
};

}  // namespace lw::app
