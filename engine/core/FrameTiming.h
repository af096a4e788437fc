#pragma once
// Where a frame's wall time went, measured by Engine::frame (the frame trace reads it), and the
// main thread's time spent loading assets, which is counted apart from the step it happened in.
//
//   { LoadTime::Scope loading; asset = decode(file); }   // inside a loader
//   const FrameTiming& t = engine.lastFrameTiming();     // t.update excludes t.loading
#include <chrono>

namespace lw {

/// Seconds of one frame by what they were spent on; loading is taken out of the step it was in.
struct FrameTiming {
    double input = 0;    // step 1
    double physics = 0;  // step 2: fixed updates and physics steps
    double update = 0;   // steps 3 to 8: start, update, routines, tweens, animations, late update
    double scene = 0;    // step 9: deferred destruction and scene switches
    double draw = 0;     // step 10
    double loading = 0;  // asset loading and waiting for the loader, in any step
    double total = 0;    // the whole of Engine::frame
};

/// Main-thread seconds spent loading assets since the program started.
class LoadTime {
public:
    using Clock = std::chrono::steady_clock;

    /// Counts the time until it ends; nested scopes count once, as the outermost.
    class Scope {
    public:
        Scope();
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        bool _outer;
        Clock::time_point _start;
    };

    static double total();
};

}  // namespace lw
