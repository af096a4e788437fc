#pragma once
// Runs a scenario script against the running app, one step before each frame.
#include <functional>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "app/automation/ScenarioScript.h"
#include "app/events/EventLog.h"
#include "engine/core/Math.h"

namespace lw {
class GameObject;
}

namespace lw::app {

/// What the runner needs from the screen; the program fills these in.
struct ScenarioHooks {
    /// Design point (origin bottom left) to screen pixels.
    std::function<Vec2(Vec2)> designToScreen;
    /// The design point of an object: its UI rect's centre, its sprite's centre or its position.
    std::function<Vec2(GameObject&)> objectPoint;
    /// True when an active text on screen shows `text`.
    std::function<bool(const std::string&)> textShown;
    /// Writes the current frame as PNG; false (with a reason) when it cannot.
    std::function<bool(const std::string&, std::string&)> screenshot;
    /// Adds what a dump shows of one component (a Text's content, ...) to `out`.
    std::function<void(GameObject&, nlohmann::json& out)> describe;
    /// Gives the screen `width` x `height` pixels (a recording's `screen`).
    std::function<void(int width, int height)> setScreen;
};

class ScenarioRunner {
public:
    enum class Status { Running, Passed, Failed, Quit };

    ScenarioRunner(ScenarioScript script, std::string file, EventLog& log, ScenarioHooks hooks);

    /// Runs commands until one has to wait for a frame. Call before each frame.
    Status beforeFrame();
    /// The app ends with exit code `code` (`why`: "the app quit", ...) while the script runs.
    /// Passed when no line is left or the next one is `expect-exit code`; otherwise Failed, the
    /// failure naming the first line not run (or the expect-exit and the code found).
    Status appEnded(int code, const std::string& why);
    Status status() const { return _status; }
    /// The time of the frame about to run when the script gives it (a recording's `frames`).
    std::optional<float> frameTime() const { return _frameTime; }
    /// "FILE:LINE: command: what went wrong".
    const std::string& failure() const { return _failure; }

    /// An object by script path: "Root/Child" in the active or persistent scene, "**/NAME" at any
    /// depth.
    static GameObject* findObject(const std::string& path);
    /// The object tree of every scene as JSON.
    nlohmann::json dumpTree() const;

private:
    // Released: a pointer went up; the next command waits a frame, so a press that follows is
    // not folded into the same frame as that release.
    enum class Phase { Start, Pending, Released };
    bool runOne(const ScriptCommand& c);  // true: done, go on; false: wait for a frame
    bool fail(const ScriptCommand& c, const std::string& why);
    Vec2 screenPoint(const ScriptTarget& t, bool& ok, const ScriptCommand& c);
    double now() const;

    ScenarioScript _script;
    std::string _file;
    EventLog& _log;
    ScenarioHooks _hooks;
    size_t _pc = 0;
    Phase _phase = Phase::Start;
    double _phaseStart = 0;
    Vec2 _from, _to;
    bool _pressed = false;
    Vec2 _pointer;
    Status _status = Status::Running;
    std::string _failure;
    size_t _framesRun = 0;  // of the current `frames` command
    std::optional<float> _frameTime;
};

}  // namespace lw::app
