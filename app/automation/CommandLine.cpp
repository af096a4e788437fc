/*
 * Turns the argument list into Options, or into an error text for the first argument that cannot
 * be used. parseCommandLine() walks the list once, with its local need() taking the value after an
 * option and the two number parsers accepting a text only as a whole. Values may be stored before
 * they are checked, so the options are meaningful only when ok() is true. Combinations of options
 * are checked after the walk, which makes their order on the command line irrelevant.
 */
#include "app/automation/CommandLine.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>

namespace lw::app {

namespace {

// Leaves `out` alone on failure. strtof stops at the first character it cannot use, so "0.5s"
// leaves `end` at the s and is refused.
bool parseFloat(const std::string& s, float& out) {
    char* end = nullptr;
    // strtof sets errno when a number is out of range but does not clear it on success, so an old
    // value would otherwise look like a failure.
    errno = 0;
    float v = std::strtof(s.c_str(), &end);
    // The empty text needs its own test: nothing is read from it, yet `end` already stands at the
    // closing zero. isfinite() refuses "inf" and "nan", which strtof reads without complaint.
    if (s.empty() || *end != '\0' || errno != 0 || !std::isfinite(v)) return false;
    out = v;
    return true;
}

// from_chars takes no sign, no leading space and no number too large for the type. For "12x" it
// stores 12 but stops at the x, so this returns false with `out` changed; callers pass a local
// variable for that reason.
bool parseUnsigned(const std::string& s, unsigned long long& out) {
    auto r = std::from_chars(s.data(), s.data() + s.size(), out);
    return !s.empty() && r.ec == std::errc() && r.ptr == s.data() + s.size();
}

}  // namespace

std::string usageText() {
    // This text and the branches of parseCommandLine() are kept in step by hand: a new option
    // needs both.
    return R"(Usage: littlewheels [options]

  --package ID        the app's package identifier (default: the build setting)
  --lang ko|en        the system language the app sees (default: the locale)
  --data-dir DIR      stored settings and cached pictures (default: the per-user data folder)
  --assets DIR        resource root (default: beside the program, or the source tree's assets/)
  --headless          no window, no sound device, fixed frame time, as fast as possible
  --frame-time S      the fixed frame time when headless (default 1/60)
  --seed N            seed of the random generator
  --script FILE       run a scenario script; exit when it ends
  --events FILE       write the event log, one JSON object per line
  --record FILE       write what is played in the window as a script that --script replays
  --trace-frames FILE write each frame's wall time and what it spent it on, one JSON line each
  --max-seconds S     stop after S seconds of game time when headless (exit code 3)
  --game NAME         open the game NAME directly, skipping the splash and the menu
  --autoplay [N]      play the current game N times (default 1) with the bot
  --info-server URL   base address of the information server
  --fullscreen        start in full screen
  --verbose           debug-log lines on standard error too (default: warnings and errors)
  --version           print the version and exit
  --help              print this text and exit

Exit codes: 0 done; 1 a scenario expectation failed; 2 bad usage or setup; 3 time limit.
)";
}

ParsedOptions parseCommandLine(const std::vector<std::string>& args) {
    ParsedOptions r;
    Options& o = r.options;
    // Takes the argument after option `i` and moves `i` onto it, so the loop does not read it as
    // an option. Whatever follows is taken as the value, even if it begins with a dash: "--package
    // --headless" gives the package "--headless".
    auto need = [&](size_t& i, const std::string& name, std::string& out) {
        if (i + 1 >= args.size()) {
            r.error = name + " needs a value";
            return false;
        }
        out = args[++i];
        // An empty path or name would quietly fall back to a default.
        if (out.empty()) {
            r.error = name + " needs a value, not an empty one";
            return false;
        }
        return true;
    };
    // The first error ends the walk. --help and --version do not, so a bad option after them is
    // still reported.
    for (size_t i = 0; i < args.size() && r.ok(); ++i) {
        const std::string& a = args[i];
        std::string v;
        if (a == "--help" || a == "-h") {
            o.help = true;
        } else if (a == "--version") {
            o.version = true;
        } else if (a == "--headless") {
            o.headless = true;
        } else if (a == "--fullscreen") {
            o.fullscreen = true;
        } else if (a == "--verbose") {
            o.verbose = true;
        } else if (a == "--package") {
            if (need(i, a, v)) o.packageId = v;
        } else if (a == "--lang") {
            if (need(i, a, v)) {
                if (v != "ko" && v != "en") r.error = "--lang takes ko or en, not \"" + v + "\"";
                o.lang = v;
            }
        } else if (a == "--data-dir") {
            if (need(i, a, v)) o.dataDir = v;
        } else if (a == "--assets") {
            if (need(i, a, v)) o.assetsDir = v;
        } else if (a == "--frame-time") {
            // The value is written to the options before the range is tested; both limits are
            // allowed. The range is spelled out again in the message, so a change to the constants
            // has to be made there too.
            if (need(i, a, v) && (!parseFloat(v, o.frameTime) || o.frameTime < kMinFrameTime ||
                                  o.frameTime > kMaxFrameTime)) {
                r.error = "--frame-time takes seconds from 0.001 to 1, not \"" + v + "\"";
            }
        } else if (a == "--seed") {
            unsigned long long s = 0;
            if (need(i, a, v)) {
                // Goes through `s` so that the optional seed stays empty unless the whole number
                // was read; a seed of 0 is thus different from none.
                if (parseUnsigned(v, s)) {
                    o.seed = s;
                } else {
                    r.error = "--seed takes a whole number, not \"" + v + "\"";
                }
            }
        } else if (a == "--script") {
            if (need(i, a, v)) o.scriptFile = v;
        } else if (a == "--events") {
            if (need(i, a, v)) o.eventsFile = v;
        } else if (a == "--record") {
            if (need(i, a, v)) o.recordFile = v;
        } else if (a == "--trace-frames") {
            if (need(i, a, v)) o.traceFile = v;
        } else if (a == "--max-seconds") {
            // 0 is refused here because maxSeconds uses it to mean no limit.
            if (need(i, a, v) &&
                (!parseFloat(v, o.maxSeconds) || o.maxSeconds <= 0 || o.maxSeconds > kMaxSeconds)) {
                r.error =
                    "--max-seconds takes seconds above 0 and up to 1000000, not \"" + v + "\"";
            }
        } else if (a == "--game") {
            if (need(i, a, v)) o.game = v;
        } else if (a == "--info-server") {
            if (need(i, a, v)) o.infoServer = v;
        } else if (a == "--autoplay") {
            o.autoplay = true;
            unsigned long long n = 0;
            // The count is optional; a next word that is no option ("-5" is none) is meant as one.
            const bool countFollows =
                i + 1 < args.size() && (args[i + 1].size() < 2 || args[i + 1][0] != '-' ||
                                        std::isdigit(static_cast<unsigned char>(args[i + 1][1])));
            if (countFollows) {
                // "--autoplay 3" gives 3, "--autoplay --headless" keeps the default of 1, and
                // "--autoplay 0" is an error. The limit is tested before the cast, so the count
                // fits an int.
                if (!parseUnsigned(args[i + 1], n) || n < 1 ||
                    n > static_cast<unsigned long long>(kMaxAutoplay)) {
                    r.error = "--autoplay takes a count from 1 to 100000, not " + args[i + 1];
                } else {
                    o.autoplayCount = static_cast<int>(n);
                }
                // Steps over the count, which the loop would otherwise report as an unknown
                // option.
                ++i;
            }
        } else {
            r.error = "unknown option \"" + a + "\" (see --help)";
        }
    }
    // A recording is of a session played by hand in the window; a script or the bot is its own
    // record already.
    if (r.ok() && !o.recordFile.empty()) {
        // These tests are independent, so with several conflicts the last message stays:
        // --headless together with --autoplay reports --autoplay.
        if (o.headless) r.error = "--record records the window: it cannot be headless";
        if (!o.scriptFile.empty())
            r.error = "--record records a session played by hand, not a --script";
        if (o.autoplay) r.error = "--record records a session played by hand, not --autoplay";
    }
    return r;
}

}  // namespace lw::app
