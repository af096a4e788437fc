#pragma once
// A popular game loaded with its host as the menu would, in either language, ready to be played
// frame by frame with a pointer in design coordinates, or by its own bot to the ending.
#include <string>

#include "GameFixture.h"

namespace lw::app {

class PopularFixture : public lw::testing::GameFixture {
protected:
    /// Seconds from the start tap until the game's START_GAME: the host's blind and the game's
    /// own second.
    static constexpr float kToPlay = 1.05f;

    /// Loads `gameName` and returns its mini-game as G (a test failure when it is not one).
    template <class G>
    G* load(const std::string& gameName, bool korean = true) {
        EXPECT_TRUE(loadGame(gameName, korean));
        G* g = dynamic_cast<G*>(miniGame);
        EXPECT_TRUE(g) << gameName;
        return g;
    }
    /// Opens the game, taps the opening and waits until it plays.
    void toPlay() {
        toGame();
        run.runSeconds(kToPlay);
    }
    /// Lets the game's bot play, frame by frame, until the host's ending starts or `seconds` of
    /// game time have passed; true when the ending came.
    bool playToEnding(float seconds) {
        const size_t endings = countEvents("ending");
        bool holding = false;
        for (int frame = 0; frame < static_cast<int>(seconds * 60); ++frame) {
            if (countEvents("ending") > endings) return true;
            Vec2 d;
            if (holding) {
                if (miniGame->autoplayHold(d)) {
                    pointer.moveTo(d);
                } else {
                    pointer.release();
                    holding = false;
                }
            } else if (miniGame->autoplayPress(d)) {
                pointer.press(d);
                holding = true;
            } else if (miniGame->autoplayTouch(d)) {
                pointer.tap(d);
            } else {
                run.step();
            }
        }
        return countEvents("ending") > endings;
    }
};

}  // namespace lw::app
