#pragma once
// The tween id ranges of the host, the mini-games and their embedded steps, so that each can
// kill its own tweens by id without touching the others'.
namespace lw::app {

struct TweenIdDefault {
    /// Progress bars count down from here.
    static constexpr int Progress = -1;
    static constexpr int GameScene = 0;
    static constexpr int InGame = 1000;
    static constexpr int Rescue = 1100;
    static constexpr int Sticker = 2000;
    static constexpr int Repair = 2500;
    static constexpr int Color = 2500;
};

}  // namespace lw::app
