#pragma once
// The time each frame is given.
//
// A window's frames get the real time between them:
//   lw::FrameClock clock;
//   for (;;) engine.frame(clock.tick());
// Headless frames get a fixed time and run as fast as the CPU allows, except while the engine
// waits on the outside world (an HTTP request in flight): then frames keep to real time, so that
// game time keeps to the network. A reply that takes 50 ms arrives after about 50 ms of game time,
// and a server's time-out passes in game time as it does in real time. Game time never runs ahead
// of real time there; after slow frames it catches up by at most kMaxCatchUp.
//   auto clock = lw::FrameClock::fixed(1.0f / 60);
//   for (;;) engine.frame(clock.tick(engine.waitsOnRealTime()));
#include <chrono>

namespace lw {

class FrameClock {
public:
    using Clock = std::chrono::steady_clock;
    /// How far game time may fall behind real time and still catch up (a long load does not
    /// make the frames after it race).
    static constexpr std::chrono::milliseconds kMaxCatchUp{250};

    /// Real time, counted from now.
    FrameClock();
    /// A fixed `frameTime` (seconds, > 0) per frame.
    static FrameClock fixed(float frameTime);

    bool isFixed() const { return _fixed; }
    /// The fixed frame time (0 for a real-time clock).
    float frameTime() const { return _frameTime; }
    /// The fixed time of the frames ticked from now on (a replay gives each frame its own).
    void setFrameTime(float seconds) { _frameTime = seconds; }
    /// Real time: a tick sooner than `seconds` after the last one first waits for them (a window
    /// whose renderer does not wait for the display would otherwise draw as fast as it can).
    void setMinFrameTime(float seconds) { _minFrame = seconds; }

    /// The time of the frame about to run. Real time: the seconds since the last tick. Fixed:
    /// the frame time; when `keepToRealTime`, first waits until the real time since the last
    /// tick that did not keep to it is the game time handed out since then.
    float tick(bool keepToRealTime = false);

private:
    Clock::time_point _last;  // real time: the last tick; fixed: when the next frame is due
    bool _fixed = false;
    float _frameTime = 0;
    float _given = 0;     // the time the previous tick handed out
    float _minFrame = 0;  // real time: the shortest frame
};

}  // namespace lw
