#pragma once
// A scenario script: one command per line (grammar in app/automation/README.md).
#include <optional>
#include <string>
#include <vector>

#include "app/events/EventMatch.h"
#include "engine/core/Math.h"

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
};

struct ScenarioScript {
    std::vector<ScriptCommand> commands;

    /// Parses `text`; on a syntax error returns nullopt and sets `error` to "FILE:LINE: message".
    static std::optional<ScenarioScript> parse(const std::string& text, const std::string& file,
                                               std::string& error);
    static std::optional<ScenarioScript> load(const std::string& file, std::string& error);
};

/// Splits a line into words; double quotes group words, `\n` in quotes is a line break, `\"` a
/// quote. Returns false on an unterminated quote.
bool splitScriptLine(const std::string& line, std::vector<std::string>& words);

}  // namespace lw::app
