#include "engine/platform/FrameClock.h"

#include <SDL.h>

namespace lw {

FrameClock::FrameClock()
    : _last(SDL_GetPerformanceCounter()),
      _ticksPerSecond(static_cast<double>(SDL_GetPerformanceFrequency())) {}

float FrameClock::tick() {
    const unsigned long long now = SDL_GetPerformanceCounter();
    const float seconds = static_cast<float>(static_cast<double>(now - _last) / _ticksPerSecond);
    _last = now;
    return seconds;
}

}  // namespace lw
