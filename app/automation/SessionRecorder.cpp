/*
 * Writes a played session as a script that ScenarioScript can parse. `open` writes the replay
 * lines, `frame` adds each frame's screen change, input and time in that order, and `finish`
 * closes the file. Frame times gather on one unfinished line, counted by `_onLine`, which must be
 * ended before anything else is written. While no file is open, `frame` and `finish` do nothing.
 */
#include "app/automation/SessionRecorder.h"

#include "engine/core/Time.h"
#include "engine/platform/RegularFile.h"

namespace lw::app {

namespace {
// Enough digits for a float to read back as the same float.
constexpr const char* kFloat = "%.9g";

// `text` as one double-quoted script word.
std::string quoted(const std::string& text) {
    // Undoes what splitScriptLine does: {"a":1} becomes "{\"a\":1}". A JSON `\n` gets its
    // backslash doubled, so it reads back as those two characters and not as a line break.
    std::string out = "\"";
    for (char ch : text) {
        if (ch == '"' || ch == '\\') out += '\\';
        out += ch;
    }
    return out + "\"";
}

const char* pointerWord(InputEvent::Kind k) {
    switch (k) {
        case InputEvent::Kind::PointerDown:
            return "down";
        case InputEvent::Kind::PointerMove:
            return "move";
        // Stands for PointerUp; `frame` deals with Back and Quit before it calls this.
        default:
            return "up";
    }
}
}  // namespace

SessionRecorder::~SessionRecorder() {
    finish(false);
}

bool SessionRecorder::open(const std::string& file, const Setup& setup, std::string* why) {
    _file = RegularFile::openForWriting(file, why);
    if (!_file) return false;
    // Remembered so that `frame` writes a screen line only when the size differs from the one in
    // replay-setup.
    _screenWidth = setup.screenWidth;
    _screenHeight = setup.screenHeight;
    std::fprintf(_file,
                 "# Little Wheels: a session played by hand, recorded with --record. Replay it\n"
                 "# headless into a data folder of its own (its prefs.json is replaced):\n"
                 "#   littlewheels --headless --script %s --data-dir DIR --events events.jsonl\n",
                 file.c_str());
    if (!setup.infoServer.empty()) {
        std::fprintf(_file, "# Played against the information server %s (--info-server).\n",
                     setup.infoServer.c_str());
    }
    std::fprintf(_file, "replay-setup seed=%llu", setup.seed);
    // Left out when empty, because the parser refuses a key without a value.
    if (!setup.lang.empty()) std::fprintf(_file, " lang=%s", setup.lang.c_str());
    std::fprintf(_file, " system-lang=%s package=%s screen=%dx%d", setup.systemLang.c_str(),
                 setup.package.c_str(), setup.screenWidth, setup.screenHeight);
    if (!setup.game.empty()) std::fprintf(_file, " game=%s", setup.game.c_str());
    std::fprintf(_file, "\nreplay-prefs %s\n", quoted(setup.prefs.dump()).c_str());
    std::fflush(_file);
    return true;
}

void SessionRecorder::endFramesLine() {
    if (_onLine == 0) return;
    std::fputc('\n', _file);
    _onLine = 0;
}

void SessionRecorder::frame(float dt, int screenWidth, int screenHeight,
                            std::span<const InputEvent> input) {
    if (!_file) return;
    if (screenWidth != _screenWidth || screenHeight != _screenHeight) {
        endFramesLine();
        std::fprintf(_file, "screen %d %d\n", screenWidth, screenHeight);
        _screenWidth = screenWidth;
        _screenHeight = screenHeight;
    }
    for (const InputEvent& e : input) {
        // Scripts have no input word for Quit; the end of the session is written by `finish`.
        if (e.kind == InputEvent::Kind::Quit) continue;
        endFramesLine();
        if (e.kind == InputEvent::Kind::Back) {
            std::fputs("input back", _file);
        } else {
            std::fprintf(_file, "input %s ", pointerWord(e.kind));
            std::fprintf(_file, kFloat, static_cast<double>(e.position.x));
            std::fputc(' ', _file);
            std::fprintf(_file, kFloat, static_cast<double>(e.position.y));
            if (e.pointerId != 0) std::fprintf(_file, " %d", e.pointerId);
        }
        // The frame and time as the event log writes them.
        std::fprintf(_file, "  # frame %llu, t %.3f\n",
                     static_cast<unsigned long long>(Time::frameCount()), Time::unscaledTime());
    }
    // The full line is ended only when another time arrives, so `_onLine` is 0 below and a new
    // "frames" line begins.
    if (_onLine == kFramesPerLine) endFramesLine();
    std::fputs(_onLine == 0 ? "frames " : " ", _file);
    std::fprintf(_file, kFloat, static_cast<double>(dt));
    ++_onLine;
    // Hands over each frame at once, so a crash does not lose what stdio still buffers.
    std::fflush(_file);
}

// Clearing `_file` makes a second call harmless, such as the destructor's after an explicit
// finish. expect-exit has to be the last command, as the parser accepts none after it.
void SessionRecorder::finish(bool appQuit) {
    if (!_file) return;
    endFramesLine();
    std::fputs(
        appQuit ? "# The app ended itself here.\nexpect-exit 0\n" : "# The session ended here.\n",
        _file);
    std::fclose(_file);
    _file = nullptr;
}

}  // namespace lw::app
