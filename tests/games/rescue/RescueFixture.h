#pragma once
// A rescue game loaded with its host as the menu would, in either language, ready to be played
// frame by frame with a pointer in design coordinates; the cliff rescue unless named.
#include <string>

#include "GameFixture.h"
#include "app/games/rescue/GameRescueCliff.h"
#include "app/games/rescue/RescueGame.h"

namespace lw::app {

class RescueFixture : public lw::testing::GameFixture {
protected:
    static constexpr float kTransition = 2.05f;

    /// Loads the rescue game `gameName`; `game` is set for the cliff rescue.
    void load(bool korean = true, const std::string& gameName = "RescueCliff") {
        ASSERT_TRUE(loadGame(gameName, korean));
        rescue = dynamic_cast<RescueGame*>(miniGame);
        ASSERT_TRUE(rescue) << gameName << " is not a rescue game";
        game = dynamic_cast<GameRescueCliff*>(miniGame);
    }
    /// Jumps from step 0 to `step` through the game's own transitions; unless `waitsFirst` (a
    /// step with an introduction), touches are on when it is shown.
    void toStep(int step, bool waitsFirst = false) {
        toGame();
        skipToStep(step, kTransition);
        if (!waitsFirst) {
            ASSERT_TRUE(rescue->_isTouchEnable);
        }
    }
    void press(Vec2 d) { pointer.press(d); }
    void moveTo(Vec2 d) { pointer.moveTo(d); }
    void release() { pointer.release(); }
    void tap(Vec2 d) { pointer.tap(d); }
    GameObject* child(const char* name) const {
        return rescue->stepObject(rescue->_step)->find(name);
    }

    RescueGame* rescue = nullptr;
    GameRescueCliff* game = nullptr;
};

}  // namespace lw::app
