/*
 * Hands out frame times: real-time ticks return the seconds since the last one, fixed ticks return
 * a set frame time and may sleep to keep to real time. Both modes measure from _last, which tick()
 * moves on.
 */
#include "engine/platform/FrameClock.h"

#include <thread>

namespace lw {

FrameClock::FrameClock() : _last(Clock::now()) {}

FrameClock FrameClock::fixed(float frameTime) {
    FrameClock c;
    c._fixed = true;
    c._frameTime = frameTime;
    return c;
}

float FrameClock::tick(bool keepToRealTime) {
    if (!_fixed) {
        Clock::time_point now = Clock::now();
        if (_minFrame > 0) {
            const Clock::time_point due = _last + std::chrono::duration_cast<Clock::duration>(
                                                      std::chrono::duration<float>(_minFrame));
            if (now < due) {
                std::this_thread::sleep_until(due);
                now = Clock::now();
            }
        }
        const float seconds = std::chrono::duration<float>(now - _last).count();
        _last = now;
        return seconds;
    }
    const Clock::time_point now = Clock::now();
    // Before the first tick _given is 0, so there is nothing to wait for.
    if (keepToRealTime && _given > 0) {
        // Advancing by the time given, not from now, lets late frames catch up: 100 ms behind,
        // ticks skip the sleep until _last passes now.
        _last += std::chrono::duration_cast<Clock::duration>(std::chrono::duration<float>(_given));
        if (_last > now) {
            std::this_thread::sleep_until(_last);
        } else if (now - _last > kMaxCatchUp) {
            _last = now;
        }
    } else {
        _last = now;
    }
    _given = _frameTime;
    return _frameTime;
}

}  // namespace lw
