#pragma once
// The police search loaded with its host as the menu would, in either language, ready to be
// played frame by frame with a pointer in design coordinates.
#include "GameFixture.h"
#include "app/games/job/GamePolice.h"

namespace lw::app {

class PoliceFixture : public lw::testing::GameFixture {
protected:
    /// From a card to the next scene's search: 2 s to the drive, the drive itself, a margin.
    static constexpr float kToNextScene = 2 + 3.2f;
    static constexpr float kToCard = 2.05f;

    void load(bool korean = true) {
        ASSERT_TRUE(loadGame("JobPolice", korean));
        game = dynamic_cast<GamePolice*>(miniGame);
        ASSERT_TRUE(game);
    }
    /// Loaded and started: scene 0 is searching.
    void start(bool korean = true) {
        load(korean);
        if (!game) return;
        toGame();
        ASSERT_TRUE(game->_isTouchEnable);
    }
    Vec2 design(const GameObject* o) const {
        return app::GameStep::designPoint(game->panel.get(), game->panelPosition(o));
    }
    Vec2 spotAt() const { return design(game->spot()); }
    Vec2 thiefAt() const { return design(game->thief()); }
    /// Presses on the spot, moves it onto the thief and lets go: a catch.
    void catchThief() {
        pointer.press(spotAt());
        pointer.moveTo(thiefAt());
        pointer.release();
    }
    /// Catches the thief and waits until the next scene can be searched (or the ending runs).
    void catchAndDrive() {
        catchThief();
        run.runSeconds(kToCard + kToNextScene);
    }
    GamePolice* game = nullptr;
};

}  // namespace lw::app
