#pragma once
// The bot of --autoplay [N]: plays N play-throughs of the current game from the opening tap to
// the ending, tapping what the host and the game show (live object positions), and tells the
// program when the N-th ending has shown every card slot filled.
#include <string>

#include "engine/core/Math.h"

namespace lw::app {

class AutoPlay {
public:
    enum class Status { Running, Done, Failed };

    /// Seconds of game time per play-through the bot allows when no --max-seconds is given; a
    /// race to ten letters alone lasts over two minutes.
    static constexpr float kSecondsPerPlay = 300;
    /// Seconds between two taps, so every screen has settled before the next one (unless the
    /// game asks for quicker taps, GameStep::autoplayTapGap).
    static constexpr float kTapGap = 0.5f;

    explicit AutoPlay(int plays);

    /// Looks at the screen and queues this frame's input; call before each frame.
    Status beforeFrame();
    int endingsSeen() const { return _endings; }
    const std::string& failure() const { return _failure; }

private:
    void tapDesign(Vec2 design, const char* action);
    bool cooling() const;

    int _plays;
    int _endings = 0;
    bool _inEnding = false;
    bool _releasePending = false;
    bool _holding = false;
    Vec2 _heldAt{0, 0};
    Vec2 _releaseAt{0, 0};
    double _lastTap = -1;
    std::string _failure;
};

}  // namespace lw::app
