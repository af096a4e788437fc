#pragma once
// Frame time, scaled and unscaled, read from the running engine.
#include <cstdint>

namespace lw {

struct TimeState {
    float deltaTime = 0;          // real frame time (capped) times the time scale
    float unscaledDeltaTime = 0;  // real frame time, capped at kMaxDelta
    double time = 0;              // sum of scaled frame times
    double unscaledTime = 0;      // sum of real frame times
    float timeScale = 1;
    uint64_t frameCount = 0;
    double fixedTime = 0;
};

class Time {
public:
    static constexpr float kMaxDelta = 1.0f / 3.0f;
    static constexpr float kFixedDeltaTime = 0.02f;

    static float deltaTime();
    static float unscaledDeltaTime();
    static double time();
    static double unscaledTime();
    static float timeScale();
    /// 0 freezes tweens, timed waits, animations and physics.
    static void setTimeScale(float s);
    static uint64_t frameCount();
    static float fixedDeltaTime() { return kFixedDeltaTime; }
};

}  // namespace lw
