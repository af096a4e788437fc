/*
 * Writes the trace, putting each JSON object together in pieces. open() has to succeed first, as
 * frame() does nothing while there is no file, and the destructor closes it.
 */
#include "app/automation/FrameTrace.h"

#include <chrono>

#include <nlohmann/json.hpp>

#include "engine/platform/RegularFile.h"

namespace lw::app {

namespace {
using Clock = std::chrono::steady_clock;
// Taken during static initialisation: as close to the program's start as the program can see.
const Clock::time_point g_programStart = Clock::now();
constexpr double kMs = 1000.0;
}  // namespace

// The steady clock never runs backwards, so a change of the system time does not disturb the times
// in the trace.
double FrameTrace::sinceProgramStart() {
    return std::chrono::duration<double>(Clock::now() - g_programStart).count();
}

FrameTrace::~FrameTrace() {
    if (_file) std::fclose(_file);
}

bool FrameTrace::open(const std::string& file, std::string* why) {
    _file = RegularFile::openForWriting(file, why);
    return _file != nullptr;
}

void FrameTrace::frame(uint64_t number, double wallSeconds, const FrameTiming& t,
                       const std::string& sceneName) {
    if (!_file) return;
    std::fprintf(_file,
                 "{\"frame\":%llu,\"at\":%.2f,\"wall\":%.2f,\"input\":%.2f,\"physics\":%.2f,"
                 "\"update\":%.2f,\"scene\":%.2f,\"draw\":%.2f,\"loading\":%.2f",
                 static_cast<unsigned long long>(number), sinceProgramStart() * kMs,
                 wallSeconds * kMs, t.input * kMs, t.physics * kMs, t.update * kMs, t.scene * kMs,
                 t.draw * kMs, t.loading * kMs);
    // _lastScene starts empty, so the first frame in a named scene carries its name. dump() adds
    // the quotes and escapes the name; the closing brace is written afterwards in either case.
    if (sceneName != _lastScene) {
        _lastScene = sceneName;
        std::fprintf(_file, ",\"scene_name\":%s", nlohmann::json(sceneName).dump().c_str());
    }
    std::fputs("}\n", _file);
    std::fflush(_file);
}

}  // namespace lw::app
