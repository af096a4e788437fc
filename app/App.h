#pragma once
// The program: sets the platform up from the options, opens the first scene and runs frames.
#include "app/automation/CommandLine.h"

namespace lw::app {

/// Exit codes of the program.
enum ExitCode { kExitDone = 0, kExitExpectationFailed = 1, kExitUsage = 2, kExitTimeLimit = 3 };

/// The first scene the program opens.
inline constexpr const char* kStartScene = "SplashScene";
/// The scene every game plays in.
inline constexpr const char* kGameScene = "GameScene";

/// Runs the app with `options` until it ends; returns the exit code.
int runApp(const Options& options, const char* argv0);

}  // namespace lw::app
