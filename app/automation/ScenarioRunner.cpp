/*
 * Runs a scenario script in step with the frames. beforeFrame() hands commands to runOne() until
 * one has to wait, fails or ends the script; a finished command moves _pc on, an unfinished one is
 * asked again before the next frame. Commands queue input or look at the scenes, the event log,
 * the settings and the hooks. _phase tells a command's first call from later ones and from the
 * frame after a release. The first failure stops the script, and appEnded() settles the result
 * when the app ends first.
 */
#include "app/automation/ScenarioRunner.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/input/Input.h"
#include "engine/platform/Prefs.h"
#include "engine/platform/UrlOpener.h"
#include "engine/render/DesignSize.h"

namespace lw::app {

using json = nlohmann::json;
using Op = ScriptCommand::Op;

namespace {
// Every pointer command uses this one id, so a press, its moves and its release belong together.
constexpr int kPointerId = 0;
// Added frame times can fall just short of the exact sum. With the slack, a wait of 0.5 seconds
// ends at 0.49995 instead of costing another frame.
constexpr float kTimeSlack = 1e-4f;

GameObject* findIn(Scene& s, const std::string& path) {
    if (path.rfind("**/", 0) == 0) {
        std::string rest = path.substr(3);
        size_t slash = rest.find('/');
        std::string name = rest.substr(0, slash);
        GameObject* o = nullptr;
        for (size_t i = 0; i < s.rootCount() && !o; ++i) {
            GameObject* r = s.root(i);
            // A root on its way out is passed over, so that it cannot hide a living one of the
            // same name.
            if (r->isDestroying()) continue;
            o = r->name() == name ? r : r->findDeep(name);
        }
        if (!o || slash == std::string::npos) return o;
        return o->find(rest.substr(slash + 1));
    }
    return s.find(path);
}

// Describes an object and, by recursion, everything below it. Components and children being
// destroyed are left out.
json describeTree(GameObject& o, const ScenarioHooks& hooks) {
    Vec3 p = o.transform().position();
    json j = {{"name", o.name()},
              {"active", o.activeInHierarchy()},
              {"activeSelf", o.activeSelf()},
              {"position", {p.x, p.y, p.z}}};
    json comps = json::array();
    for (auto& c : o.components()) {
        if (!c->isDestroying()) comps.push_back(c->typeName());
    }
    j["components"] = comps;
    // The hook sees the finished basic fields and may add its own; "children" is written after it
    // and would replace a field of that name.
    if (hooks.describe) hooks.describe(o, j);
    json children = json::array();
    for (size_t i = 0; i < o.childCount(); ++i) {
        GameObject* ch = o.child(i);
        if (!ch->isDestroying()) children.push_back(describeTree(*ch, hooks));
    }
    if (!children.empty()) j["children"] = children;
    return j;
}

// Compares a stored setting with the script's text and fills `actual` for the failure message in
// each case, a missing key included.
bool prefMatches(const std::string& key, const std::string& want, std::string& actual) {
    const json& values = Prefs::get().values();
    auto it = values.find(key);
    if (it == values.end()) {
        actual = "(missing)";
        return false;
    }
    // A string is taken without the quotes dump() would add; other kinds compare as their JSON
    // text, such as true or null.
    actual = it->is_string() ? it->get<std::string>() : it->dump();
    // Numbers compare by value, so "1" matches a stored 1.0, whose JSON text would differ. An
    // empty or partly numeric text matches no number.
    if (it->is_number()) {
        char* end = nullptr;
        double w = std::strtod(want.c_str(), &end);
        return !want.empty() && *end == '\0' && std::fabs(it->get<double>() - w) < 1e-6;
    }
    return actual == want;
}
}  // namespace

ScenarioRunner::ScenarioRunner(ScenarioScript script, std::string file, EventLog& log,
                               ScenarioHooks hooks)
    : _script(std::move(script)), _file(std::move(file)), _log(log), _hooks(std::move(hooks)) {
    // The default turns the y axis over at the same scale: a point at design y 0 lands at the full
    // design height.
    if (!_hooks.designToScreen) {
        _hooks.designToScreen = [](Vec2 d) { return Vec2(d.x, kDesignSize.y - d.y); };
    }
    if (!_hooks.objectPoint) {
        // Without a hook, the point of an object is its position, which need not be the middle of
        // what it draws.
        _hooks.objectPoint = [](GameObject& o) {
            Vec3 p = o.transform().position();
            return worldToDesign({p.x, p.y});
        };
    }
}

// Waits, timeouts, holds and drags are all measured on this one clock.
double ScenarioRunner::now() const {
    return Engine::current().time().unscaledTime;
}

// The active scene is searched first, so an object there hides one with the same path in the
// persistent scene.
GameObject* ScenarioRunner::findObject(const std::string& path) {
    SceneManager& sm = Engine::current().scenes();
    if (GameObject* o = findIn(sm.activeScene(), path)) return o;
    return findIn(sm.persistentScene(), path);
}

// The two scenes are kept in separate lists, so a reader can tell which objects outlive a scene
// change.
json ScenarioRunner::dumpTree() const {
    SceneManager& sm = Engine::current().scenes();
    json out = {{"scene", sm.activeScene().name()},
                {"roots", json::array()},
                {"persistent", json::array()}};
    for (size_t i = 0; i < sm.activeScene().rootCount(); ++i) {
        GameObject* r = sm.activeScene().root(i);
        if (!r->isDestroying()) out["roots"].push_back(describeTree(*r, _hooks));
    }
    for (size_t i = 0; i < sm.persistentScene().rootCount(); ++i) {
        GameObject* r = sm.persistentScene().root(i);
        if (!r->isDestroying()) out["persistent"].push_back(describeTree(*r, _hooks));
    }
    return out;
}

bool ScenarioRunner::fail(const ScriptCommand& c, const std::string& why) {
    std::string src = c.source;
    src.erase(0, src.find_first_not_of(" \t"));
    _failure = _file + ":" + std::to_string(c.line) + ": " + src + ": " + why;
    _status = Status::Failed;
    return false;
}

// Finds where a target is now. When `ok` comes back false the script has already failed and the
// point means nothing, so the caller must return without queuing input.
Vec2 ScenarioRunner::screenPoint(const ScriptTarget& t, bool& ok, const ScriptCommand& c) {
    ok = true;
    if (!t.isPath) return _hooks.designToScreen(t.point);
    GameObject* o = findObject(t.path);
    if (!o) {
        ok = false;
        fail(c, "no object at @" + t.path);
        return {};
    }
    return _hooks.designToScreen(_hooks.objectPoint(*o));
}

ScenarioRunner::Status ScenarioRunner::beforeFrame() {
    // A fixed frame time holds for one frame only; a running Frames command sets it again below.
    _frameTime.reset();
    while (_status == Status::Running) {
        // Tested before each command, so an empty script passes on the first call.
        if (_pc >= _script.commands.size()) {
            _status = Status::Passed;
            break;
        }
        const ScriptCommand& c = _script.commands[_pc];
        // Commands that finish at once run one after another in the same frame: three expectations
        // and a tap all happen here before the engine moves on.
        if (!runOne(c)) break;
        ++_pc;
        _phase = Phase::Start;
    }
    return _status;
}

// Decides the result when the app has ended with the script still running. The current command may
// count as finished; then the next one has to be an ExpectExit with this exit code, or there must
// be none left.
ScenarioRunner::Status ScenarioRunner::appEnded(int code, const std::string& why) {
    // A result that is already settled, such as a failure or a quit, stays as it is.
    if (_status != Status::Running) return _status;
    // A pointer command whose release went out has done its part (only its spacer frame is cut),
    // and so has a wait whose time has passed and a `frames` whose frames have all run.
    bool done = _phase == Phase::Released;
    if (_pc < _script.commands.size() && _phase == Phase::Pending) {
        const ScriptCommand& c = _script.commands[_pc];
        if (c.op == Op::Wait) done = now() - _phaseStart + kTimeSlack >= c.seconds;
        if (c.op == Op::Frames) done = _framesRun >= c.frameTimes.size();
    }
    if (done) {
        ++_pc;
        _phase = Phase::Start;
    }
    // With no command left the script passes, whatever the exit code; a script that cares about
    // the code has to end in an ExpectExit.
    if (_pc >= _script.commands.size()) {
        _status = Status::Passed;
        return _status;
    }
    const ScriptCommand& c = _script.commands[_pc];
    const std::string ended = why + " (exit code " + std::to_string(code) + ")";
    if (c.op != Op::ExpectExit) {
        fail(c, "not run: " + ended);
    } else if (code != c.exitCode) {
        fail(c, ended);
    } else {
        _status = Status::Passed;
    }
    return _status;
}

// True means finished. False means that the command needs another frame, has failed or has quit;
// beforeFrame() tells these apart by _status.
bool ScenarioRunner::runOne(const ScriptCommand& c) {
    Input& input = Input::get();
    // The release was queued on the previous call and has had its frame, so the next command may
    // start now and a new press cannot fall into the same frame.
    if (_phase == Phase::Released) return true;
    const bool starting = _phase == Phase::Start;
    if (starting) {
        _phase = Phase::Pending;
        // Taken once per command, so a timeout counts from the command's own start and not from
        // the start of the script.
        _phaseStart = now();
    }
    const double elapsed = now() - _phaseStart;
    auto timedOut = [&] { return elapsed + kTimeSlack >= c.timeout; };
    SceneManager& scenes = Engine::current().scenes();

    switch (c.op) {
        case Op::Wait:
            return elapsed + kTimeSlack >= c.seconds;
        case Op::WaitScene:
            // The wait commands test their condition before the timeout, so one that comes true on
            // the last possible frame still passes.
            if (scenes.activeScene().name() == c.text) return true;
            if (timedOut())
                return fail(
                    c, "timed out; the active scene is \"" + scenes.activeScene().name() + "\"");
            return false;
        case Op::WaitActive: {
            // Looked up afresh on each call, since the object may appear, be replaced or be
            // destroyed during the wait.
            GameObject* o = findObject(c.target.path);
            if (o && o->activeInHierarchy()) return true;
            if (timedOut())
                return fail(c,
                            o ? "timed out; the object is inactive" : "timed out; no such object");
            return false;
        }
        case Op::WaitLog:
            if (_log.logContains(c.text)) return true;
            if (timedOut()) return fail(c, "timed out; no such debug-log line");
            return false;
        case Op::WaitEvent:
            if (_log.find(c.text, c.matches)) return true;
            if (timedOut()) return fail(c, "timed out; no matching event");
            return false;
        case Op::WaitText:
            // Without the hook no text is ever found, and the wait runs into its timeout.
            if (_hooks.textShown && _hooks.textShown(c.text)) return true;
            if (timedOut()) return fail(c, "timed out; no active text shows it");
            return false;
        case Op::Tap:
        case Op::Press:
        case Op::Hold: {
            // All three begin with a press. Press is then finished and leaves the pointer down,
            // Tap lets go on the next call, and Hold does so once its seconds have passed.
            if (starting) {
                bool ok = false;
                Vec2 p = screenPoint(c.target, ok, c);
                if (!ok) return false;
                _pointer = p;
                // A pointer left down by an earlier Press is let go first, so that presses and
                // releases stay paired.
                if (_pressed) input.pushPointerUp(kPointerId, _pointer);
                input.pushPointerDown(kPointerId, p);
                _pressed = true;
                return c.op == Op::Press;
            }
            if (c.op == Op::Hold && elapsed + kTimeSlack < c.seconds) return false;
            // Uses the point stored at the press, so the release does not follow an object that
            // has moved since.
            input.pushPointerUp(kPointerId, _pointer);
            _pressed = false;
            _phase = Phase::Released;
            return false;
        }
        case Op::Move: {
            bool ok = false;
            Vec2 p = screenPoint(c.target, ok, c);
            if (!ok) return false;
            // Remembered so that a later Release lets go where the pointer was last moved to. The
            // move is sent whether or not the pointer is down.
            _pointer = p;
            input.pushPointerMove(kPointerId, p);
            return true;
        }
        case Op::Release:
            // With nothing pressed there is no release to send, and the command takes no frame.
            if (!_pressed) return true;
            input.pushPointerUp(kPointerId, _pointer);
            _pressed = false;
            _phase = Phase::Released;
            return false;
        case Op::Drag: {
            // Both ends are converted again on each call, so the drag keeps to its design points
            // if the view changes on the way.
            Vec2 from = _hooks.designToScreen(c.target.point);
            Vec2 to = _hooks.designToScreen(c.to);
            if (starting) {
                _pointer = from;
                if (_pressed) input.pushPointerUp(kPointerId, _pointer);
                input.pushPointerDown(kPointerId, from);
                _pressed = true;
                return false;
            }
            // The share of the way covered so far: 0.2 of 0.5 seconds gives 0.4, which puts a drag
            // from x 100 to 300 at 180. A drag of 0 seconds goes to its end on the call after the
            // press.
            float k =
                c.seconds <= 0 ? 1.0f : std::min(1.0f, static_cast<float>(elapsed / c.seconds));
            _pointer = Vec2::lerp(from, to, k);
            input.pushPointerMove(kPointerId, _pointer);
            if (k < 1.0f) return false;
            // Let go in the same frame as the last move, which has already brought the pointer to
            // the end.
            input.pushPointerUp(kPointerId, to);
            _pressed = false;
            _phase = Phase::Released;
            return false;
        }
        case Op::KeyBack:
            input.pushBack();
            return true;
        case Op::ExpectScene:
            if (scenes.activeScene().name() == c.text) return true;
            return fail(c, "the active scene is \"" + scenes.activeScene().name() + "\"");
        case Op::ExpectActive:
        case Op::ExpectInactive:
        case Op::ExpectMissing: {
            GameObject* o = findObject(c.target.path);
            // Answered before the test for null below, which is a failure for the other two. An
            // inactive object still counts as existing.
            if (c.op == Op::ExpectMissing) return o ? fail(c, "the object exists") : true;
            if (!o) return fail(c, "no such object");
            bool active = o->activeInHierarchy();
            if (c.op == Op::ExpectActive && !active) return fail(c, "the object is inactive");
            if (c.op == Op::ExpectInactive && active) return fail(c, "the object is active");
            return true;
        }
        case Op::ExpectLog:
            return _log.logContains(c.text) ? true : fail(c, "no such debug-log line");
        case Op::ExpectEvent:
            return _log.find(c.text, c.matches) ? true : fail(c, "no matching event");
        case Op::ExpectNoEvent:
            // Fails with the event itself in the message, which shows what matched.
            if (const json* e = _log.find(c.text, c.matches)) return fail(c, "found " + e->dump());
            return true;
        case Op::ExpectText:
        case Op::ExpectNoText: {
            // Without the hook nothing counts as shown: ExpectText fails and ExpectNoText passes.
            bool shown = _hooks.textShown && _hooks.textShown(c.text);
            if (c.op == Op::ExpectText && !shown) return fail(c, "no active text shows it");
            if (c.op == Op::ExpectNoText && shown) return fail(c, "an active text shows it");
            return true;
        }
        case Op::ExpectPref: {
            std::string actual;
            return prefMatches(c.text, c.value, actual) ? true
                                                        : fail(c, "the stored value is " + actual);
        }
        case Op::ExpectNoPref:
            return Prefs::get().has(c.text) ? fail(c, "the setting exists") : true;
        case Op::Screenshot: {
            // Stands as the reason when there is no hook; a hook that fails can put its own in its
            // place.
            std::string why = "screenshots are not available";
            if (_hooks.screenshot && _hooks.screenshot(c.text, why)) return true;
            return fail(c, why);
        }
        case Op::Dump: {
            std::ofstream out(c.text, std::ios::binary);
            if (!out) return fail(c, "cannot write " + c.text);
            out << dumpTree().dump(2) << "\n";
            return true;
        }
        case Op::Quit:
            // _pc stays on this command; the changed status is what ends the loop.
            _status = Status::Quit;
            return false;
        case Op::Frames:
            // Gives out one frame time per call. With two times in the list, two frames run at
            // those lengths and the third call finishes the command; an empty list finishes at
            // once.
            if (starting) _framesRun = 0;
            if (_framesRun >= c.frameTimes.size()) return true;
            _frameTime = c.frameTimes[_framesRun++];
            return false;
        case Op::Input:
            // Goes to the input as it stands, without touching _pressed or _pointer, so a Release
            // command does not know of a press sent this way.
            input.push(c.input);
            return true;
        case Op::Screen:
            // Without the hook the size stays as it is and the command still passes.
            if (_hooks.setScreen) _hooks.setScreen(c.width, c.height);
            return true;
        case Op::UrlHandler:
            // Any text other than "missing" turns the setting off again.
            UrlOpener::setHeadlessHandlerMissing(c.text == "missing");
            return true;
        case Op::ExpectExit:
            // Passes in appEnded(); until then the app is still running.
            if (timedOut()) return fail(c, "timed out; the app is still running");
            return false;
    }
    return true;
}

}  // namespace lw::app
