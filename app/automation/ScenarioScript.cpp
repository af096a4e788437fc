/*
 * Turns the text of a scenario script into typed commands, or into one error message and no
 * script. `load` reads the file and hands its text to `ScenarioScript::parse`, which splits each
 * line into words, looks the first one up in `ops()` and lets a `LineParser` fill the command's
 * fields from the rest. The two replay lines bypass that table and fill one shared `ReplaySetup`.
 * Parsing stops at the first error: the helpers return false with a bare message, and `parse` puts
 * the file and line in front of it.
 */
#include "app/automation/ScenarioScript.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <map>
#include <sstream>

#include "engine/platform/JsonValue.h"
#include "engine/platform/RegularFile.h"

namespace lw::app {

namespace {

// The highest exit code a process can report.
constexpr long kMaxExitCode = 255;
// The largest screen side a recording may name, in pixels.
constexpr long kMaxScreenSide = 16384;
// Pointer numbers a recording may name (fingers on a screen).
constexpr long kMaxPointer = 63;

// Accepts a decimal integer from `lo` to `hi` that fills the whole string; otherwise `out` is
// untouched. errno is cleared first because strtol sets it on overflow but does not reset it on
// success. The empty string needs its own test: strtol returns 0 for it with `end` at the
// terminator, which looks like a good number. For 0 to 255, "255" passes while "256" and "12a"
// fail.
bool wholeNumber(const std::string& s, long lo, long hi, long& out) {
    char* end = nullptr;
    errno = 0;
    long v = std::strtol(s.c_str(), &end, 10);
    if (s.empty() || *end != '\0' || errno != 0 || v < lo || v > hi) return false;
    out = v;
    return true;
}

// isfinite refuses "nan" and "inf", which strtof understands, and also values too large for a
// float, such as "1e50", which come back as infinity. `out` changes only on success.
bool number(const std::string& s, float& out) {
    if (s.empty()) return false;
    char* end = nullptr;
    float v = std::strtof(s.c_str(), &end);
    if (*end != '\0' || !std::isfinite(v)) return false;
    out = v;
    return true;
}

using Op = ScriptCommand::Op;

// Built once, on the first call. A new command needs an entry here and a case in
// `LineParser::parse`. The replay lines are absent because `ScenarioScript::parse` handles them
// before it looks here.
const std::map<std::string, Op>& ops() {
    static const std::map<std::string, Op> m{
        {"wait", Op::Wait},
        {"wait-scene", Op::WaitScene},
        {"wait-active", Op::WaitActive},
        {"wait-log", Op::WaitLog},
        {"wait-event", Op::WaitEvent},
        {"wait-text", Op::WaitText},
        {"tap", Op::Tap},
        {"press", Op::Press},
        {"move", Op::Move},
        {"release", Op::Release},
        {"hold", Op::Hold},
        {"drag", Op::Drag},
        {"key", Op::KeyBack},
        {"expect-scene", Op::ExpectScene},
        {"expect-active", Op::ExpectActive},
        {"expect-inactive", Op::ExpectInactive},
        {"expect-missing", Op::ExpectMissing},
        {"expect-log", Op::ExpectLog},
        {"expect-event", Op::ExpectEvent},
        {"expect-no-event", Op::ExpectNoEvent},
        {"expect-text", Op::ExpectText},
        {"expect-no-text", Op::ExpectNoText},
        {"expect-pref", Op::ExpectPref},
        {"expect-no-pref", Op::ExpectNoPref},
        {"screenshot", Op::Screenshot},
        {"dump", Op::Dump},
        {"quit", Op::Quit},
        {"expect-exit", Op::ExpectExit},
        {"frames", Op::Frames},
        {"input", Op::Input},
        {"screen", Op::Screen},
        {"url-handler", Op::UrlHandler},
    };
    return m;
}

// Checks the arguments of one command and stores them in a ScriptCommand. The checks return true
// on success and leave through `fail` otherwise, so they can be chained with && and the message is
// ready in `error` when the chain stops.
struct LineParser {
    std::vector<std::string> w;  // words after the command
    std::string error;

    bool fail(const std::string& msg) {
        error = msg;
        return false;
    }
    // Has to come before any read of w[0], w[1] and so on, since indexing past the end of a vector
    // is undefined.
    bool count(size_t lo, size_t hi, const char* usage) {
        if (w.size() < lo || w.size() > hi) return fail(std::string("usage: ") + usage);
        return true;
    }
    // Drops the '@' and refuses a lone "@", so a path stored here has at least one character:
    // "@Root/Play" gives "Root/Play".
    bool path(const std::string& word, std::string& out) {
        if (word.size() < 2 || word[0] != '@')
            return fail("expected an object path @PATH, got \"" + word + "\"");
        out = word.substr(1);
        return true;
    }
    bool seconds(const std::string& word, float& out, const char* what) {
        if (!number(word, out) || out < 0)
            return fail(std::string("expected ") + what + " in seconds, got \"" + word + "\"");
        return true;
    }
    // Reads "X Y" or "@PATH" from the front of the words; `extra` more words must follow.
    bool target(ScriptTarget& t, size_t extra, const char* usage) {
        // The leading '@' decides which form is meant, and each form has its own word count. With
        // one extra word, as for hold, "@Root/Play 1.5" needs 2 words and "100 200 1.5" needs 3.
        // Extra words are only counted here; the caller reads them.
        if (!w.empty() && !w[0].empty() && w[0][0] == '@') {
            if (w.size() != 1 + extra) return fail(std::string("usage: ") + usage);
            t.isPath = true;
            return path(w[0], t.path);
        }
        if (w.size() != 2 + extra) return fail(std::string("usage: ") + usage);
        if (!number(w[0], t.point.x) || !number(w[1], t.point.y)) {
            return fail("expected design coordinates X Y, got \"" + w[0] + " " + w[1] + "\"");
        }
        return true;
    }
    // An optional trailing TIMEOUT after `fixed` words.
    bool timeout(ScriptCommand& c, size_t fixed, const char* usage) {
        // Without the extra word, c.timeout keeps kDefaultTimeout.
        if (w.size() == fixed) return true;
        if (w.size() == fixed + 1) return seconds(w.back(), c.timeout, "a timeout");
        return fail(std::string("usage: ") + usage);
    }
    bool matches(ScriptCommand& c, size_t from, bool allowTimeout) {
        for (size_t i = from; i < w.size(); ++i) {
            const std::string& m = w[i];
            size_t eq = m.find('=');
            // A word with no '=' or with nothing before it is no condition. It can still be the
            // timeout if the command allows one, the word is the last and it reads as seconds.
            // When `seconds` refuses it, the message it left is replaced by the KEY=VALUE one.
            if (eq == std::string::npos || eq == 0) {
                if (allowTimeout && i + 1 == w.size() && seconds(m, c.timeout, "a timeout"))
                    return true;
                return fail("expected KEY=VALUE, got \"" + m + "\"");
            }
            EventMatch em;
            // In "name~=Car" the '=' is at index 5 with '~' before it, so `contains` is set, the
            // key is "name" and the value "Car". Only the first '=' splits, so a value may hold
            // more of them, and it may be empty. The key test below catches "~=Car".
            em.contains = m[eq - 1] == '~';
            em.key = m.substr(0, em.contains ? eq - 1 : eq);
            em.value = m.substr(eq + 1);
            if (em.key.empty()) return fail("expected KEY=VALUE, got \"" + m + "\"");
            c.matches.push_back(std::move(em));
        }
        return true;
    }

    // input down|move|up X Y [POINTER] | input back
    bool inputEvent(InputEvent& e) {
        static constexpr const char* kUsage =
            "usage: input down|move|up X Y [POINTER] | input back";
        using K = InputEvent::Kind;
        if (w.size() == 1 && w[0] == "back") {
            e = {K::Back, 0, {}};
            return true;
        }
        if (w.size() < 3 || w.size() > 4) return fail(kUsage);
        if (w[0] == "down") {
            e.kind = K::PointerDown;
        } else if (w[0] == "move") {
            e.kind = K::PointerMove;
        } else if (w[0] == "up") {
            e.kind = K::PointerUp;
        } else {
            return fail(kUsage);
        }
        if (!number(w[1], e.position.x) || !number(w[2], e.position.y))
            return fail("expected screen pixels X Y, got \"" + w[1] + " " + w[2] + "\"");
        // Pointer 0 is meant when the number is left out; the recorder relies on this and writes
        // only other numbers.
        long id = 0;
        if (w.size() == 4 && !wholeNumber(w[3], 0, kMaxPointer, id))
            return fail("expected a pointer number, got \"" + w[3] + "\"");
        e.pointerId = static_cast<int>(id);
        return true;
    }

    bool parse(ScriptCommand& c) {
        // A command whose Op has no case here drops out of the switch and is refused by the last
        // line.
        switch (c.op) {
            case Op::Wait:
                return count(1, 1, "wait SECONDS") && seconds(w[0], c.seconds, "a time");
            case Op::WaitScene:
                if (w.empty()) return fail("usage: wait-scene NAME [TIMEOUT]");
                c.text = w[0];
                return timeout(c, 1, "wait-scene NAME [TIMEOUT]");
            case Op::WaitActive:
                if (w.empty()) return fail("usage: wait-active @PATH [TIMEOUT]");
                // target.isPath stays false here and in the expect-active group, so it tells point
                // from path only for commands that go through `target`.
                return path(w[0], c.target.path) && timeout(c, 1, "wait-active @PATH [TIMEOUT]");
            case Op::WaitLog:
            case Op::WaitText: {
                const char* usage =
                    c.op == Op::WaitLog ? "wait-log TEXT [TIMEOUT]" : "wait-text TEXT [TIMEOUT]";
                if (w.empty()) return fail(std::string("usage: ") + usage);
                c.text = w[0];
                return timeout(c, 1, usage);
            }
            case Op::WaitEvent:
                if (w.empty()) return fail("usage: wait-event KIND [KEY=VALUE ...] [TIMEOUT]");
                c.text = w[0];
                // Any number of conditions may follow the kind, even none, with the timeout last.
                return matches(c, 1, true);
            case Op::Tap:
                return target(c.target, 0, "tap X Y | tap @PATH");
            case Op::Press:
                return target(c.target, 0, "press X Y | press @PATH");
            case Op::Move:
                return target(c.target, 0, "move X Y | move @PATH");
            case Op::Release:
                return count(0, 0, "release");
            case Op::Hold:
                // `target` has already made sure of the extra word, so w.back() is the time and
                // not the Y coordinate.
                return target(c.target, 1, "hold X Y SECONDS | hold @PATH SECONDS") &&
                       seconds(w.back(), c.seconds, "a time");
            case Op::Drag:
                // A drag takes points only: target.point is its start and `to` its end, and an
                // @PATH fails as a coordinate.
                if (!count(5, 5, "drag X1 Y1 X2 Y2 SECONDS")) return false;
                if (!number(w[0], c.target.point.x) || !number(w[1], c.target.point.y) ||
                    !number(w[2], c.to.x) || !number(w[3], c.to.y)) {
                    return fail("expected design coordinates X1 Y1 X2 Y2");
                }
                return seconds(w[4], c.seconds, "a time");
            case Op::KeyBack:
                if (w.size() != 1 || w[0] != "back") return fail("usage: key back");
                return true;
            case Op::ExpectScene:
                if (!count(1, 1, "expect-scene NAME")) return false;
                c.text = w[0];
                return true;
            case Op::ExpectActive:
            case Op::ExpectInactive:
            case Op::ExpectMissing:
                return count(1, 1, "expect-active|expect-inactive|expect-missing @PATH") &&
                       path(w[0], c.target.path);
            case Op::ExpectLog:
            case Op::ExpectText:
            case Op::ExpectNoText:
                if (!count(1, 1, "expect-log|expect-text|expect-no-text TEXT")) return false;
                c.text = w[0];
                return true;
            case Op::ExpectEvent:
            case Op::ExpectNoEvent:
                if (w.empty()) return fail("usage: expect-event KIND [KEY=VALUE ...]");
                c.text = w[0];
                return matches(c, 1, false);
            case Op::ExpectPref:
                if (!count(2, 2, "expect-pref KEY VALUE")) return false;
                c.text = w[0];
                c.value = w[1];
                return true;
            case Op::ExpectNoPref:
                if (!count(1, 1, "expect-no-pref KEY")) return false;
                c.text = w[0];
                return true;
            case Op::Screenshot:
            case Op::Dump:
                if (!count(1, 1, "screenshot FILE | dump FILE")) return false;
                c.text = w[0];
                return true;
            case Op::Quit:
                return count(0, 0, "quit");
            case Op::ExpectExit: {
                if (!count(1, 2, "expect-exit CODE [TIMEOUT]")) return false;
                long code = 0;
                if (!wholeNumber(w[0], 0, kMaxExitCode, code))
                    return fail("expected an exit code from 0 to 255, got \"" + w[0] + "\"");
                c.exitCode = static_cast<int>(code);
                // `count` has limited the line to two words, so this reads the second one or keeps
                // the default.
                return timeout(c, 1, "expect-exit CODE [TIMEOUT]");
            }
            case Op::Frames:
                if (w.empty()) return fail("usage: frames SECONDS [SECONDS ...]");
                for (const std::string& word : w) {
                    // A frame time of 0 is allowed, a negative one is not. The times keep the
                    // order in which they are written.
                    float t = 0;
                    if (!seconds(word, t, "a frame time")) return false;
                    c.frameTimes.push_back(t);
                }
                return true;
            case Op::Input:
                return inputEvent(c.input);
            case Op::Screen: {
                long width = 0, height = 0;
                if (!count(2, 2, "screen WIDTH HEIGHT")) return false;
                if (!wholeNumber(w[0], 1, kMaxScreenSide, width) ||
                    !wholeNumber(w[1], 1, kMaxScreenSide, height))
                    return fail("expected a screen size in pixels, got \"" + w[0] + " " + w[1] +
                                "\"");
                // The range check has kept both sides between 1 and kMaxScreenSide, so the change
                // from long to int loses nothing.
                c.width = static_cast<int>(width);
                c.height = static_cast<int>(height);
                return true;
            }
            case Op::UrlHandler:
                if (!count(1, 1, "url-handler missing|present")) return false;
                if (w[0] != "missing" && w[0] != "present")
                    return fail("usage: url-handler missing|present");
                c.text = w[0];
                return true;
        }
        return fail("unknown command");
    }
};

}  // namespace

// `inWord` is kept apart from the length of `cur` so that "" counts as an empty word. Quotes may
// open in the middle of a word: a"b c"d is the single word ab cd. After a false return, `words`
// holds the words finished before the open quote.
bool splitScriptLine(const std::string& line, std::vector<std::string>& words) {
    words.clear();
    std::string cur;
    bool inWord = false, quoted = false;
    for (size_t i = 0; i < line.size(); ++i) {
        char ch = line[i];
        if (quoted) {
            // Only these three escapes exist inside quotes; a backslash before another character
            // stays as written. The length test comes first so that a backslash at the end of the
            // line does not read past it.
            if (ch == '\\' && i + 1 < line.size() &&
                (line[i + 1] == 'n' || line[i + 1] == '"' || line[i + 1] == '\\')) {
                char next = line[++i];
                cur += next == 'n' ? '\n' : next;
            } else if (ch == '"') {
                quoted = false;
            } else {
                cur += ch;
            }
            continue;
        }
        // Outside quotes a '#' starts a comment even in the middle of a word: 5#x gives the word
        // 5, which is pushed after the loop. Text that holds a '#' has to be quoted.
        if (ch == '#') break;
        // Treating '\r' as a space lets scripts with Windows line ends parse, since getline
        // removes only the '\n'.
        if (ch == ' ' || ch == '\t' || ch == '\r') {
            if (inWord) words.push_back(std::move(cur));
            // A string that was moved from has unspecified content, so it is emptied before the
            // next word.
            cur.clear();
            inWord = false;
            continue;
        }
        inWord = true;
        // Outside quotes `\n` is the only escape; in `\"` the backslash is kept and the quote
        // opens a quoted part.
        if (ch == '"') {
            quoted = true;
        } else if (ch == '\\' && i + 1 < line.size() && line[i + 1] == 'n') {
            cur += '\n';
            ++i;
        } else {
            cur += ch;
        }
    }
    if (quoted) return false;
    if (inWord) words.push_back(std::move(cur));
    return true;
}

namespace {

bool languageCode(const std::string& v) {
    return v == "ko" || v == "en";
}

// replay-setup KEY=VALUE ...
bool parseReplaySetup(const std::vector<std::string>& words, ReplaySetup& r, std::string& error) {
    // Word 0 is the command itself. Fields are written as their pairs are read, so a repeated key
    // replaces the earlier value. After a failure `r` may be half filled, but the caller then
    // drops the whole script.
    for (size_t i = 1; i < words.size(); ++i) {
        const std::string& word = words[i];
        const size_t eq = word.find('=');
        // Without an '=', `eq` is npos and the key becomes the whole word, which the next test
        // refuses. An empty value is refused too, so a setting that has no value must be left out
        // instead of written as "lang=".
        const std::string key = word.substr(0, eq);
        const std::string value = eq == std::string::npos ? "" : word.substr(eq + 1);
        if (eq == std::string::npos || value.empty()) {
            error = "expected KEY=VALUE, got \"" + word + "\"";
            return false;
        }
        if (key == "seed") {
            char* end = nullptr;
            errno = 0;
            unsigned long long seed = std::strtoull(value.c_str(), &end, 10);
            // strtoull accepts a minus sign and wraps the result, so "-1" would turn into the
            // largest possible seed without the last test. errno catches numbers that are too
            // large.
            if (*end != '\0' || errno != 0 || value[0] == '-') {
                error = "seed takes a whole number, not \"" + value + "\"";
                return false;
            }
            r.seed = seed;
        } else if (key == "lang" || key == "system-lang") {
            if (!languageCode(value)) {
                error = key + " takes ko or en, not \"" + value + "\"";
                return false;
            }
            (key == "lang" ? r.lang : r.systemLang) = value;
        } else if (key == "package") {
            r.package = value;
        } else if (key == "game") {
            r.game = value;
        } else if (key == "screen") {
            // Splits at the first 'x': "1280x720" gives 1280 and 720. A second 'x' would land in
            // the height and fail there as no whole number.
            const size_t x = value.find('x');
            long width = 0, height = 0;
            if (x == std::string::npos ||
                !wholeNumber(value.substr(0, x), 1, kMaxScreenSide, width) ||
                !wholeNumber(value.substr(x + 1), 1, kMaxScreenSide, height)) {
                error = "screen takes WIDTHxHEIGHT in pixels, not \"" + value + "\"";
                return false;
            }
            r.screenWidth = static_cast<int>(width);
            r.screenHeight = static_cast<int>(height);
        } else {
            error = "unknown replay-setup key \"" + key +
                    "\" (seed, lang, system-lang, package, game, screen)";
            return false;
        }
    }
    return true;
}

// replay-prefs JSON: an object of numbers and strings, as prefs.json holds.
bool parseReplayPrefs(const std::vector<std::string>& words, ReplaySetup& r, std::string& error) {
    // The JSON has to be quoted in the script, or its own quotes would be taken away and its
    // spaces would split it into several words.
    if (words.size() != 2) {
        error = "usage: replay-prefs JSON (one quoted word)";
        return false;
    }
    // Settings are flat: a deeply nested text is refused before any parser walks it.
    if (JsonValue::nestsDeeperThan(words[1])) {
        error = "replay-prefs: JSON nested deeper than " + std::to_string(JsonValue::kMaxDepth) +
                " levels";
        return false;
    }
    // With exceptions turned off, broken JSON comes back as a discarded value, which is no object
    // either, so one test covers bad syntax and a wrong top-level type.
    nlohmann::json prefs = nlohmann::json::parse(words[1], nullptr, false);
    if (!prefs.is_object()) {
        error = "replay-prefs takes a JSON object";
        return false;
    }
    // Booleans, nulls, arrays and objects are refused. `r.prefs` is set only after every value has
    // passed, and a second replay-prefs line replaces the first instead of merging with it.
    for (const auto& [key, value] : prefs.items()) {
        if (!value.is_number() && !value.is_string()) {
            error = "replay-prefs: the setting \"" + key + "\" is not a number or a text";
            return false;
        }
    }
    r.prefs = std::move(prefs);
    return true;
}

}  // namespace

std::optional<ScenarioScript> ScenarioScript::parse(const std::string& text,
                                                    const std::string& file, std::string& error) {
    ScenarioScript script;
    std::istringstream in(text);
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        // Blank and comment lines count too, so the number in a message matches the line in the
        // file.
        ++number;
        std::vector<std::string> words;
        auto where = [&] { return file + ":" + std::to_string(number) + ": "; };
        if (!splitScriptLine(line, words)) {
            error = where() + "unterminated quote";
            return std::nullopt;
        }
        // Also makes words[0] valid for everything below.
        if (words.empty()) continue;
        if (words[0] == "replay-setup" || words[0] == "replay-prefs") {
            // The test is for commands, not for earlier replay lines, so several of those may
            // stand at the top in either order.
            if (!script.commands.empty()) {
                error = where() + words[0] + " must come before the first command";
                return std::nullopt;
            }
            // Created once, so that later replay lines add to the same setup.
            if (!script.replay) script.replay.emplace();
            const bool ok = words[0] == "replay-setup"
                                ? parseReplaySetup(words, *script.replay, error)
                                : parseReplayPrefs(words, *script.replay, error);
            if (!ok) {
                // The helper has put its bare message in `error`; the position is added in front.
                error = where() + error;
                return std::nullopt;
            }
            continue;
        }
        auto it = ops().find(words[0]);
        if (it == ops().end()) {
            error = where() + "unknown command \"" + words[0] + "\"";
            return std::nullopt;
        }
        ScriptCommand c;
        c.op = it->second;
        c.line = number;
        c.source = line;
        LineParser p;
        p.w.assign(words.begin() + 1, words.end());
        if (!p.parse(c)) {
            error = where() + p.error;
            return std::nullopt;
        }
        // Comes after the blank-line skip, so comments may still follow expect-exit. A mistake in
        // the line's own syntax is reported before this one.
        if (!script.commands.empty() && script.commands.back().op == Op::ExpectExit) {
            error = where() + "nothing can run after expect-exit (line " +
                    std::to_string(script.commands.back().line) + "): the app has ended there";
            return std::nullopt;
        }
        script.commands.push_back(std::move(c));
    }
    // A text without commands is a valid, empty script.
    return script;
}

std::optional<ScenarioScript> ScenarioScript::load(const std::string& file, std::string& error) {
    // The read is limited to kMaxScriptBytes. A read failure names only the file, as there is no
    // line to point to.
    RegularFile::Contents in = RegularFile::read(file, RegularFile::kMaxScriptBytes);
    if (!in.ok()) {
        error = file + ": cannot read the script: it " + in.problem;
        return std::nullopt;
    }
    return parse(in.bytes, file, error);
}

}  // namespace lw::app
