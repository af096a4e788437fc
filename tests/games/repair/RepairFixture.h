#pragma once
// The repair workshop loaded with its host as the menu would, in either language, ready to be
// played frame by frame with a pointer in design coordinates, and jumped to any step.
#include <string>

#include "GameFixture.h"
#include "PlayingSounds.h"
#include "app/games/repair/GameRepairTarvo.h"
#include "app/games/repair/RepairStep.h"

namespace lw::app {

class RepairFixture : public lw::testing::GameFixture {
protected:
    /// A cross-fade between steps, and a little more.
    static constexpr float kTransition = 2.05f;
    /// From the start tap until step 0 takes touches.
    static constexpr float kIntro = 1.05f;

    void load(bool korean = true) {
        ASSERT_TRUE(loadGame("RepairTarvo", korean));
        game = dynamic_cast<GameRepairTarvo*>(miniGame);
        ASSERT_TRUE(game) << "RepairTarvo is not the repair game";
    }
    /// Starts the play-through and jumps from step 0 to `step` through the game's transitions.
    void toStep(int step, bool korean = true) {
        load(korean);
        toGame();
        run.runSeconds(kIntro);
        skipToStep(step, kTransition);
        ASSERT_TRUE(game->_isTouchEnable);
    }
    /// The step component T of the current step.
    template <class T>
    T* step() const {
        return stepComponentOf<T>(game->stepObject(game->_step));
    }
    GameObject* child(const char* path) const { return game->stepObject(game->_step)->find(path); }
    /// A point of the current step object's space in design coordinates.
    Vec2 design(Vec2 local) const {
        return GameStep::designPoint(game->stepObject(game->_step), local);
    }
    void press(Vec2 d) { pointer.press(d); }
    void moveTo(Vec2 d) { pointer.moveTo(d); }
    void release() { pointer.release(); }
    void tap(Vec2 d) { pointer.tap(d); }
    /// Pauses or resumes the game as the host's pause panel does.
    void pause(bool on) {
        if (on) {
            host->optionBtnClick();
        } else {
            host->cancelBtnClick();
        }
        run.step();
    }

    GameRepairTarvo* game = nullptr;
};

}  // namespace lw::app
