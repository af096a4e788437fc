#pragma once
// A scenario script: one command per line (grammar in app/automation/README.md).
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/events/EventMatch.h"
#include "engine/core/Math.h"
#include "engine/input/Input.h"

namespace lw::app {

/// Where a pointer command acts: a design point, or an object by path.
struct ScriptTarget {
    bool isPath = false;
    std::string path;  // without the '@'
    Vec2 point;        // design units, origin bottom left
};

struct ScriptCommand {
    enum class Op {
        Wait,
        WaitScene,
        WaitActive,
        WaitLog,
        WaitEvent,
        WaitText,
        Tap,
        Press,
        Move,
        Release,
        Hold,
        Drag,
        KeyBack,
        ExpectScene,
        ExpectActive,
        ExpectInactive,
        ExpectMissing,
        ExpectLog,
        ExpectEvent,
        ExpectNoEvent,
        ExpectText,
        ExpectNoText,
        ExpectPref,
        ExpectNoPref,
        Screenshot,
        Dump,
        Quit,
        ExpectExit,
        // A recording's own: frames with their times, window input in screen pixels, the screen.
        Frames,
        Input,
        Screen,
        // The system's URL handler: missing (every page fails to open) or present.
        UrlHandler,
    };
    static constexpr float kDefaultTimeout = 10.0f;

    Op op = Op::Wait;
    int line = 0;
    std::string source;  // the line as written, for messages
    std::string text;    // scene name, text, event kind, pref key, file
    std::string value;   // pref value
    ScriptTarget target;
    Vec2 to;            // drag end
    float seconds = 0;  // wait, hold, drag
    float timeout = kDefaultTimeout;
    int exitCode = 0;  // expect-exit
    std::vector<EventMatch> matches;
    std::vector<float> frameTimes;  // frames
    InputEvent input;               // input
    int width = 0, height = 0;      // screen
};

/// What a recording says about the session it came from (its replay-setup and replay-prefs
/// lines): what the replay needs to start the same way.
struct ReplaySetup {
    std::optional<unsigned long long> seed;
    std::string lang;        // the session's --lang ("ko" or "en"), empty when it had none
    std::string systemLang;  // the system language it saw without --lang
    std::string package;
    std::string game;  // the session's --game
    int screenWidth = 0, screenHeight = 0;
    /// The stored settings it started from (a JSON object of numbers and strings).
    std::optional<nlohmann::json> prefs;
};

struct ScenarioScript {
    std::vector<ScriptCommand> commands;
    /// Present when the script is a recording (it starts with replay-setup or replay-prefs).
    std::optional<ReplaySetup> replay;

    /// Parses `text`; on a syntax error returns nullopt and sets `error` to "FILE:LINE: message".
    static std::optional<ScenarioScript> parse(const std::string& text, const std::string& file,
                                               std::string& error);
    static std::optional<ScenarioScript> load(const std::string& file, std::string& error);
};

/// Splits a line into words; double quotes group words, `\n` in quotes is a line break, `\"` a
/// quote. Returns false on an unterminated quote.
bool splitScriptLine(const std::string& line, std::vector<std::string>& words);

}  // namespace lw::app
