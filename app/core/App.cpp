/*
 * Prepares one run of the app and steps the engine with a fixed frame time until something ends
 * it. An unusable assets folder, event log, script or start scene ends it early with the usage
 * exit code. After that each pass asks the scenario runner, if there is one, checks the time
 * limit, runs a frame and looks for a quit request.
 */
#include "app/core/App.h"

#include <cstdio>
#include <filesystem>
#include <memory>
#include <system_error>

#include "app/automation/EventLog.h"
#include "app/automation/ScenarioRunner.h"
#include "app/core/AppInfo.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/input/Input.h"
#include "engine/platform/DataDir.h"
#include "engine/platform/Prefs.h"
#include "engine/resources/Resources.h"

namespace lw::app {

namespace fs = std::filesystem;

namespace {

// A configured folder is taken as it stands. Otherwise the search climbs from the executable: for
// /a/bin/app it tries /a/bin/assets, /a/assets and /assets, and takes the first with a Scenes
// folder. The build's LW_SOURCE_ASSETS is the last resort.
fs::path findAssets(const Options& o, const char* argv0) {
    if (!o.assetsDir.empty()) return o.assetsDir;
    std::error_code ec;
    fs::path exe = fs::canonical(fs::path(argv0), ec);
    if (!ec) {
        for (fs::path dir = exe.parent_path(); !dir.empty(); dir = dir.parent_path()) {
            if (fs::is_directory(dir / "assets" / "Scenes", ec)) return dir / "assets";
            // The root is its own parent, so without this the loop would not end there.
            if (dir == dir.parent_path()) break;
        }
    }
    return LW_SOURCE_ASSETS;
}

ScenarioHooks makeHooks() {
    return ScenarioHooks{};
}

}  // namespace

int runApp(const Options& options, const char* argv0) {
    fs::path assets = findAssets(options, argv0);
    std::error_code ec;
    if (!fs::is_directory(assets, ec)) {
        std::fprintf(stderr, "littlewheels: no assets folder at %s\n", assets.string().c_str());
        return kExitUsage;
    }
    Resources::setRoot(assets);
    if (!options.dataDir.empty()) DataDir::set(options.dataDir);
    // Comes after the data folder is set, so that a folder given in the options is the one
    // reopened.
    Prefs::get().reopen();
    // Without a given seed the run uses 0 and so repeats the same random sequence.
    Random::seed(options.seed.value_or(0));

    Engine engine;
    // Declared after the engine and therefore destroyed before it.
    EventLog events;
    if (!options.eventsFile.empty() && !events.open(options.eventsFile)) {
        std::fprintf(stderr, "littlewheels: cannot write the event log %s\n",
                     options.eventsFile.c_str());
        return kExitUsage;
    }
    events.attachEngine();

    std::unique_ptr<ScenarioRunner> runner;
    if (!options.scriptFile.empty()) {
        std::string error;
        auto script = ScenarioScript::load(options.scriptFile, error);
        if (!script) {
            std::fprintf(stderr, "littlewheels: %s\n", error.c_str());
            return kExitUsage;
        }
        runner = std::make_unique<ScenarioRunner>(std::move(*script), options.scriptFile, events,
                                                  makeHooks());
    }

    if (!engine.scenes().loadScene(kStartScene)) {
        std::fprintf(stderr, "littlewheels: cannot open the scene %s under %s\n", kStartScene,
                     assets.string().c_str());
        return kExitUsage;
    }

    const float dt = options.frameTime;
    for (;;) {
        if (runner) {
            // Asked before the time limit, so a script that finishes on the same pass decides the
            // exit code.
            auto st = runner->beforeFrame();
            if (st == ScenarioRunner::Status::Failed) {
                std::fprintf(stderr, "littlewheels: %s\n", runner->failure().c_str());
                return kExitExpectationFailed;
            }
            if (st == ScenarioRunner::Status::Passed || st == ScenarioRunner::Status::Quit)
                return kExitDone;
        }
        // The 1e-6 absorbs rounding in the summed frame times: 1.9999995 counts as having reached
        // a limit of 2. Zero or less means no limit.
        if (options.maxSeconds > 0 && engine.time().unscaledTime + 1e-6 >= options.maxSeconds) {
            std::fprintf(stderr, "littlewheels: stopped at the time limit of %g s\n",
                         options.maxSeconds);
            return kExitTimeLimit;
        }
        engine.frame(dt);
        if (Input::get().quitRequested()) return kExitDone;
    }
}

}  // namespace lw::app
