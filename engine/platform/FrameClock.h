#pragma once
// The real time between frames of a windowed program, from the platform's high-resolution
// counter.
//
//   lw::FrameClock clock;
//   for (;;) engine.frame(clock.tick());

namespace lw {

class FrameClock {
public:
    /// Starts counting now.
    FrameClock();
    /// Seconds since the last tick (or since the clock was made); counts on from now.
    float tick();

private:
    unsigned long long _last = 0;
    double _ticksPerSecond = 1;
};

}  // namespace lw
