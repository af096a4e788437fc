#pragma once
// The program's command line.
#include <optional>
#include <string>
#include <vector>

namespace lw::app {

/// The ranges of the numeric options.
inline constexpr float kMinFrameTime = 0.001f;
inline constexpr float kMaxFrameTime = 1;
inline constexpr float kMaxSeconds = 1000000;
inline constexpr int kMaxAutoplay = 100000;

struct Options {
    std::string packageId;  // empty: the build setting
    std::string lang;       // "ko", "en" or empty: the locale
    std::string dataDir;
    std::string assetsDir;
    bool headless = false;
    bool fullscreen = false;
    bool verbose = false;  // debug-log lines on standard error too
    float frameTime = 1.0f / 60.0f;
    std::optional<unsigned long long> seed;
    std::string scriptFile;
    std::string eventsFile;
    std::string recordFile;  // --record: write the window session as a replayable script
    std::string traceFile;   // --trace-frames: each frame's wall time and where it went
    float maxSeconds = 0;    // 0: no limit
    std::string game;        // start this game directly
    bool autoplay = false;
    int autoplayCount = 1;
    std::string infoServer;
    bool help = false;
    bool version = false;
};

/// The result of reading the command line: options, or an error text for exit code 2.
struct ParsedOptions {
    Options options;
    std::string error;
    bool ok() const { return error.empty(); }
};

ParsedOptions parseCommandLine(const std::vector<std::string>& args);
/// The text `--help` prints.
std::string usageText();

}  // namespace lw::app
