#pragma once
// --record FILE: writes a session played in the window as a scenario script that replays it
// headless (format in app/automation/README.md). First what makes the run reproducible (seed,
// languages, package, game, screen size, the stored settings it started from), then every
// frame's time and the window input that arrived on it, in screen pixels:
//
//   replay-setup seed=0 system-lang=ko package=com.example.app screen=922x553
//   replay-prefs "{\"isCheckPrivacy\":1,\"is_korean\":1}"
//   frames 0.016701 0.016655 0.016689
//   input down 461 276  # frame 4, t 0.067
//   frames 0.016694 ...
//
//   SessionRecorder rec;
//   if (!rec.open(file, setup, &why)) ...;
//   each frame: engine.frame(dt); rec.frame(dt, screenBeforeTheFrame, Input::get().sourceEvents());
//   at the end: rec.finish(theAppQuitByItself);
// Each frame's line is flushed as it is written, so a crash keeps the session up to its frame.
#include <cstdio>
#include <span>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/input/Input.h"

namespace lw::app {

class SessionRecorder {
public:
    /// How the session started.
    struct Setup {
        unsigned long long seed = 0;
        std::string lang;        // the session's --lang, empty when none
        std::string systemLang;  // "ko" or "en": the system language it saw
        std::string package;
        std::string game;        // the session's --game, empty when none
        std::string infoServer;  // written as a comment: the replay chooses its own
        int screenWidth = 0, screenHeight = 0;
        nlohmann::json prefs = nlohmann::json::object();
    };
    /// Frame times written on one `frames` line.
    static constexpr int kFramesPerLine = 10;

    SessionRecorder() = default;
    ~SessionRecorder();
    SessionRecorder(const SessionRecorder&) = delete;
    SessionRecorder& operator=(const SessionRecorder&) = delete;

    /// Starts `file` with the setup; false (the reason in `why`) when it cannot be written.
    bool open(const std::string& file, const Setup& setup, std::string* why);
    /// After each frame: the time it ran for, the screen size it started with and the input the
    /// window delivered to it (Input::sourceEvents()). Quit events are not input: they end the
    /// session.
    void frame(float dt, int screenWidth, int screenHeight, std::span<const InputEvent> input);
    /// Ends the file. `appQuit`: the app ended by itself (not by closing the window), so the
    /// replay expects it to end there too.
    void finish(bool appQuit);

private:
    void endFramesLine();

    std::FILE* _file = nullptr;
    int _onLine = 0;  // frame times on the open `frames` line
    int _screenWidth = 0, _screenHeight = 0;
};

}  // namespace lw::app
