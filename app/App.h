#pragma once
// The program: sets the platform up from the options, opens the first scene and runs frames.
//
//   return lw::app::runApp(options, argv[0]);   // main()
//
//   lw::app::App app(options, argv0);           // frame by frame (tests)
//   if (auto code = app.start()) return *code;  // it could not start
//   std::optional<int> code;
//   while (!(code = app.step())) { /* look at the scene, push platform events */ }
#include <memory>
#include <optional>
#include <string>

#include "app/automation/CommandLine.h"

namespace lw::app {

/// Exit codes of the program.
enum ExitCode { kExitDone = 0, kExitExpectationFailed = 1, kExitUsage = 2, kExitTimeLimit = 3 };
/// Stopped by SIGTERM or SIGINT: this plus the signal's number, as a shell reports it.
inline constexpr int kExitSignalBase = 128;

/// The first scene the program opens.
inline constexpr const char* kStartScene = "SplashScene";
/// The scene every game plays in.
inline constexpr const char* kGameScene = "GameScene";

/// One run of the program, from its options to its exit code.
class App {
public:
    App(Options options, const char* argv0);
    ~App();
    App(const App&) = delete;
    App& operator=(const App&) = delete;

    /// Sets the platform up and opens the first scene; an exit code when it cannot.
    std::optional<int> start();
    /// Runs one frame, with the script, the bot and the time limit around it; the exit code once
    /// the run has ended. An end while script lines are left goes through the script
    /// (ScenarioRunner::appEnded).
    std::optional<int> step();
    /// start(), then step() until the run ends.
    int run();

private:
    int end(int code, const std::string& why);

    struct State;
    std::unique_ptr<State> _s;
};

/// Runs the app with `options` until it ends; returns the exit code.
int runApp(const Options& options, const char* argv0);

}  // namespace lw::app
