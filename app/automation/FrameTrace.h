#pragma once
// --trace-frames FILE: one JSON line per frame, so that a hitch in a window run can be found and
// explained: the frame's number, when it ended (ms since the program started), its wall time and
// what it spent it on, in ms (loading is counted apart from the step it happened in), and the
// active scene whenever it changed:
//
//   {"frame":1,"at":212.41,"wall":38.12,"input":0.21,"physics":0.00,"update":1.30,
//    "scene":0.10,"draw":9.80,"loading":26.10,"scene_name":"SplashScene"}
//
//   FrameTrace trace;
//   if (!trace.open(file, &why)) ...;
//   each frame: trace.frame(frameNumber, wallSeconds, engine.lastFrameTiming(), sceneName);
// Each line is flushed as it is written, so a crash keeps the trace up to its frame.
#include <cstdint>
#include <cstdio>
#include <string>

#include "engine/core/FrameTiming.h"

namespace lw::app {

class FrameTrace {
public:
    FrameTrace() = default;
    ~FrameTrace();
    FrameTrace(const FrameTrace&) = delete;
    FrameTrace& operator=(const FrameTrace&) = delete;

    /// Seconds since the program started (its static initialisation, before main()).
    static double sinceProgramStart();

    /// Starts `file` (created or replaced); false, the reason in `why`, when it cannot be written.
    bool open(const std::string& file, std::string* why);
    /// One frame: its wall time (the whole of the app's step) and the engine's split of it.
    void frame(uint64_t number, double wallSeconds, const FrameTiming& timing,
               const std::string& sceneName);

private:
    std::FILE* _file = nullptr;
    std::string _lastScene;
};

}  // namespace lw::app
