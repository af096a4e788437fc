/*
 * Turns a set of options into one run of the game and an exit code. start() checks the options and
 * sets up the platform, the engine, the logs and the optional script, bot and recorder, and
 * returns a code as soon as one of these fails. step() then asks the signal, script, bot and time
 * limit whether to go on before it runs a single engine frame. Everything the run owns sits in
 * State, whose member order decides how it is torn down. A replayed script first fills gaps in the
 * options, so the later setup works on the merged values.
 */
#include "app/App.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>

#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include "app/audio/SoundManager.h"
#include "app/automation/AutoPlay.h"
#include "app/automation/FrameTrace.h"
#include "app/automation/ScenarioRunner.h"
#include "app/automation/SessionRecorder.h"
#include "app/core/AppInfo.h"
#include "app/core/Language.h"
#include "app/core/Util.h"
#include "app/events/EventLog.h"
#include "app/info/InfoServer.h"
#include "app/menu/OpenFailedAlert.h"
#include "engine/audio/AudioDevice.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/input/Input.h"
#include "engine/platform/DataDir.h"
#include "engine/platform/FolderLock.h"
#include "engine/platform/FrameClock.h"
#include "engine/platform/Prefs.h"
#include "engine/platform/StopSignals.h"
#include "engine/platform/SystemInfo.h"
#include "engine/platform/UrlOpener.h"
#include "engine/render/Camera.h"
#include "engine/render/DesignSize.h"
#include "engine/render/RasterCache.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/ui/RectTransform.h"
#include "engine/render/ui/Text.h"
#include "engine/resources/AssetLoader.h"
#include "engine/resources/Resources.h"
#include "engine/resources/Template.h"

namespace lw::app {

namespace fs = std::filesystem;

namespace {

// The window's icon, under the resource root.
constexpr const char* kWindowIcon = "default/icon.svg";

// A window's shortest frame: a little under the display's period, so that a renderer that does
// not wait for the display (the software one) draws no faster than it shows, and one that does
// is never held back.
float windowMinFrameTime() {
    // SDL may report a refresh rate of 0 for an unknown one, so that case falls back to 60 Hz as a
    // failed query does. At 60 Hz the result is 0.9 / 60 = 0.015 s, against a period of about
    // 0.0167 s.
    constexpr int kDefaultHz = 60;
    constexpr float kShareOfPeriod = 0.9f;
    SDL_DisplayMode mode;
    const int hz = SDL_GetCurrentDisplayMode(0, &mode) == 0 && mode.refresh_rate > 0
                       ? mode.refresh_rate
                       : kDefaultHz;
    return kShareOfPeriod / static_cast<float>(hz);
}

// A folder given in the options wins and is not checked here; start() does that. Otherwise the
// search climbs from the executable's folder to the file system root, and the path fixed at build
// time is the last resort.
fs::path findAssets(const Options& o, const char* argv0) {
    if (!o.assetsDir.empty()) return o.assetsDir;
    std::error_code ec;
    // canonical() follows symbolic links, so the search starts where the program really lies. It
    // fails when argv0 is no existing path, as with a bare command name found through PATH, and
    // the climb is then skipped.
    fs::path exe = fs::canonical(fs::path(argv0), ec);
    if (!ec) {
        for (fs::path dir = exe.parent_path(); !dir.empty(); dir = dir.parent_path()) {
            if (fs::is_directory(dir / "assets" / "Scenes", ec)) return dir / "assets";
            // The root folder is its own parent and never becomes empty, so without this test the
            // loop would not end there.
            if (dir == dir.parent_path()) break;
        }
    }
    return LW_SOURCE_ASSETS;
}

// Walks the tree depth first and appends to `out` without clearing it, so one vector can gather
// several roots. An inactive or dying object cuts off its whole subtree.
void collectTexts(GameObject& o, std::vector<Text*>& out) {
    if (!o.activeInHierarchy() || o.isDestroying()) return;
    for (auto& c : o.components()) {
        if (auto* t = dynamic_cast<Text*>(c.get()); t && t->isActiveAndEnabled()) out.push_back(t);
    }
    for (size_t i = 0; i < o.childCount(); ++i)
        collectTexts(*o.child(i), out);
}

// Looks for `text` as a case-sensitive part of each enabled Text in the active and the persistent
// scene. A text with alpha 0 does not count as shown; one that is merely off screen or covered
// still does.
bool anyTextShows(const std::string& text) {
    std::vector<Text*> texts;
    SceneManager& sm = Engine::current().scenes();
    for (Scene* s : {&sm.activeScene(), &sm.persistentScene()}) {
        for (size_t i = 0; i < s->rootCount(); ++i)
            collectTexts(*s->root(i), texts);
    }
    for (Text* t : texts) {
        if (t->text.find(text) != std::string::npos && t->color.a > 0) return true;
    }
    return false;
}

// The hooks capture nothing and look up the camera and renderer at each call, so they follow a
// resize or a change of scene.
ScenarioHooks makeHooks() {
    ScenarioHooks h;
    // Design points are measured from the bottom left of the design screen, whose centre is the
    // world origin.
    h.designToScreen = [](Vec2 design) {
        return Camera::currentView().worldToScreen(designToWorld(design));
    };
    h.objectPoint = [](GameObject& o) {
        // The point is the centre of what the object draws, as its origin may lie elsewhere: a
        // rect with x = 0 and w = 200 gives local x = 100. The layout rect is tried first, then
        // the sprite's bounds, and the bare position serves objects with neither.
        if (auto* rt = o.getComponent<RectTransform>()) {
            Rect r = rt->rect();
            return worldToDesign(
                o.transform().transformPoint({r.x + r.w * 0.5f, r.y + r.h * 0.5f, 0}).xy());
        }
        if (auto* sr = o.getComponent<SpriteRenderer>(); sr && sr->sprite) {
            Rect b = sr->sprite->localBounds();
            return worldToDesign(
                o.transform().transformPoint({b.x + b.w * 0.5f, b.y + b.h * 0.5f, 0}).xy());
        }
        return worldToDesign(o.transform().position().xy());
    };
    h.textShown = anyTextShows;
    h.screenshot = [](const std::string& path, std::string& why) {
        if (Renderer::get().screenshot(path)) return true;
        why = "cannot write the screenshot " + path;
        return false;
    };
    h.describe = [](GameObject& o, nlohmann::json& out) {
        if (auto* t = o.getComponent<Text>()) out["text"] = t->text;
    };
    h.setScreen = [](int width, int height) {
        // step() passes the renderer's size on to SystemInfo only after a frame, so both are told
        // here; otherwise they would disagree until then.
        Renderer::get().setHeadlessSize(width, height);
        SystemInfo::setScreenSize(width, height);
    };
    return h;
}

// Opens the game `name` as the menu's start button would, skipping the splash and the menu.
bool openGame(const Options& o, std::string& error) {
    const int subject = Util::subjectOf(o.game);
    if (subject < 0) {
        error = "unknown game \"" + o.game + "\" (see the game-line table, app/core/GameLines.inc)";
        return false;
    }
    Util* util = Util::getInstance();
    // Called for its effect alone: it creates the sound object if there is none yet. That goes
    // through Engine::current(), so the engine must exist before openGame runs.
    SoundManager::getInstance();
    util->is_korean = resolveLanguage(o.lang);
    util->gameSubject = subject;
    util->gameName = o.game;
    const std::string base = util->getResourcePath();
    // Both templates are looked for before anything is built, so that a missing one ends as an
    // error text from start() that names the path.
    for (const std::string& t : {base + "GameScene", base + util->getAssetName()}) {
        if (!Resources::exists<Template>(t)) {
            error = "the game " + o.game + " has no template " + t;
            return false;
        }
    }
    // The callback must be in place before makeGameObj() starts the work it reports on, since it
    // is what moves on to the game's scene.
    util->setFinishMakeGameEvent([] { Engine::current().scenes().loadScene(kGameScene); });
    util->makeGameObj();
    return true;
}

// What a recording says about its session becomes the options the command line left out.
void applyReplay(const ReplaySetup& r, Options& o) {
    // The test is whether a seed is present, not its value, so a seed of 0 given on the command
    // line still beats the recorded one.
    if (!o.seed && r.seed) o.seed = r.seed;
    if (o.lang.empty()) o.lang = r.lang;
    if (o.packageId.empty()) o.packageId = r.package;
    if (o.game.empty()) o.game = r.game;
}

// The stored settings a recording started from, in place of the data folder's.
void replacePrefs(const nlohmann::json& values) {
    Prefs& prefs = Prefs::get();
    // Clearing first keeps settings that the recording does not mention from leaking into the
    // replay.
    prefs.clear();
    for (const auto& [key, v] : values.items()) {
        // Integers must be tested first, because is_number() is true for them too and would store
        // them as floats. Values that are neither numbers nor strings are skipped.
        if (v.is_number_integer()) {
            prefs.setInt(key, v.get<int>());
        } else if (v.is_number()) {
            prefs.setFloat(key, v.get<float>());
        } else if (v.is_string()) {
            prefs.setString(key, v.get<std::string>());
        }
    }
}

// The window's own close, as opposed to the app quitting by itself.
bool quitByWindow() {
    // Reads the input events of the frame that has just run, so it tells the two kinds of quit
    // apart only when asked right after that frame.
    const auto events = Input::get().sourceEvents();
    return std::any_of(events.begin(), events.end(),
                       [](const InputEvent& e) { return e.kind == InputEvent::Kind::Quit; });
}

}  // namespace

// Members are destroyed from the last to the first. The folder lock stands above the engine, so it
// outlives the engine and everything that watches it.
struct App::State {
    Options options;
    const char* argv0 = nullptr;
    bool headless = false;
    // In seconds of unscaled engine time; 0 or less means no limit. step() applies it only to
    // headless runs and runs with the bot.
    float timeLimit = 0;
    FrameClock clock;
    // Held for the whole run: a second copy on the same folder would overwrite its settings.
    FolderLock dataLock;
    // A page the system could not open is a dialog over the scene, for as long as this run lasts.
    uint64_t urlFailedListener = 0;
    // Members go in reverse: the bot, the script and the log before the engine they watch.
    std::unique_ptr<Engine> engine;
    // The script runner is built with a reference to this log, so the log has to be declared
    // before it and thus outlive it.
    std::unique_ptr<EventLog> events;
    std::unique_ptr<ScenarioRunner> runner;
    std::unique_ptr<AutoPlay> bot;
    std::unique_ptr<SessionRecorder> recorder;
    std::unique_ptr<FrameTrace> trace;
};

App::App(Options options, const char* argv0) : _s(std::make_unique<State>()) {
    _s->options = std::move(options);
    _s->argv0 = argv0;
}

App::~App() {
    // The id stays 0 when start() gave up before registering the listener.
    if (_s->urlFailedListener) UrlOpener::failed().remove(_s->urlFailedListener);
    // Torn down by hand so that the engine is gone before the loader's mode changes below. That
    // mode is static and outlives this object.
    _s.reset();
    AssetLoader::setDeterministic(true);
}

// An empty result means the run may go on. After an exit code step() must not be called, since
// several of the early returns leave the engine null and step() dereferences it. The order
// matters: folders and settings come before the engine, and the watchers before the first scene,
// so that they see it open.
std::optional<int> App::start() {
    State& s = *_s;
    StopSignals::install();
    // Debug lines are for the debug and event logs; a terminal sees what needs a person.
    Log::setEchoLevel(s.options.verbose ? LogLevel::Debug : LogLevel::Warning);
    std::optional<ScenarioScript> script;
    if (!s.options.scriptFile.empty()) {
        std::string error;
        script = ScenarioScript::load(s.options.scriptFile, error);
        if (!script) {
            std::fprintf(stderr, "littlewheels: %s\n", error.c_str());
            return kExitUsage;
        }
    }
    // Points into `script`, so it is valid only until the script is moved into the runner further
    // down.
    const ReplaySetup* replay = script && script->replay ? &*script->replay : nullptr;
    if (replay) {
        // The replay's saves replace prefs.json: never in the person's own data folder.
        if (replay->prefs && s.options.dataDir.empty()) {
            std::fprintf(stderr,
                         "littlewheels: %s is a recording; replay it into a data folder of its "
                         "own with --data-dir DIR (its prefs.json is replaced)\n",
                         s.options.scriptFile.c_str());
            return kExitUsage;
        }
        // Must come before the options are used below, so that the checks treat recorded values
        // just like typed ones.
        applyReplay(*replay, s.options);
    }
    const Options& options = s.options;
    fs::path assets = findAssets(options, s.argv0);
    std::error_code ec;
    if (!fs::is_directory(assets, ec)) {
        std::fprintf(stderr, "littlewheels: no assets folder at %s\n", assets.string().c_str());
        return kExitUsage;
    }
    Resources::setRoot(assets);
    if (!options.dataDir.empty()) DataDir::set(options.dataDir);
    if (!options.packageId.empty() && !SystemInfo::setPackageId(options.packageId)) {
        std::fprintf(stderr, "littlewheels: not a package identifier: %s\n",
                     options.packageId.c_str());
        return kExitUsage;
    }
    // A language chosen by option, or taken from the recording by applyReplay, also stands in for
    // the system's. The recorded system language counts only when neither names one.
    if (!options.lang.empty()) {
        SystemInfo::setLanguage(options.lang);
    } else if (replay && !replay->systemLang.empty()) {
        SystemInfo::setLanguage(replay->systemLang);
    }
    if (std::string why;
        !options.infoServer.empty() && !InfoServer::setBaseUrl(options.infoServer, &why)) {
        std::fprintf(stderr, "littlewheels: --info-server needs an http or https address: %s\n",
                     why.c_str());
        return kExitUsage;
    }
    // The lock is taken before the settings are opened, so a second copy is turned away before it
    // reads or replaces them. Only InUse ends the run; any other result lets it continue.
    if (std::string why; s.dataLock.acquire(DataDir::path(), &why) == FolderLock::State::InUse) {
        std::fprintf(stderr,
                     "littlewheels: the data folder %s is in use by another running copy of the "
                     "app; close that one first, or give this one a folder of its own with "
                     "--data-dir DIR\n",
                     DataDir::path().string().c_str());
        return kExitUsage;
    }
    Prefs::get().reopen();
    if (replay && replay->prefs) replacePrefs(*replay->prefs);
    // A copy taken before any scene can change a setting, so that the recorder stores what the
    // session began with.
    const nlohmann::json startPrefs = Prefs::get().values();
    // A run without a seed uses 0, and the recorder below writes the same fallback, so its
    // recording names the seed that was really used.
    Random::seed(options.seed.value_or(0));

    s.engine = std::make_unique<Engine>();
    s.headless = options.headless;
    // Headless runs take every decoded picture and clip at the frame after it was asked for, so
    // their events never depend on the loader's threads; a window takes what is ready.
    AssetLoader::setDeterministic(s.headless);
    // A headless run writes nowhere but its data folder: it keeps no rasterised pictures on disk.
    if (s.headless) RasterCache::setFolder({});
    AudioDevice::setHeadless(s.headless);
    UrlOpener::setHeadless(s.headless);
    s.urlFailedListener =
        UrlOpener::failed().add([](const std::string& url) { showOpenFailedAlert(url); });
    Renderer& renderer = Renderer::get();
    if (!s.headless) {
        Renderer::WindowOptions w;
        w.fullscreen = options.fullscreen;
        w.icon = (assets / kWindowIcon).string();
        if (!renderer.openWindow(w)) {
            std::fprintf(stderr, "littlewheels: cannot open a window (try --headless)\n");
            return kExitUsage;
        }
    }
    // Only a headless renderer takes the recorded size; a window keeps its own. A recorded width
    // of 0 leaves the headless default.
    if (s.headless && replay && replay->screenWidth > 0)
        renderer.setHeadlessSize(replay->screenWidth, replay->screenHeight);
    // Comes after the window is open or the headless size is set, since the size is not settled
    // before. The first scene can then already ask for it.
    SystemInfo::setScreenSize(static_cast<int>(renderer.screenSize().x),
                              static_cast<int>(renderer.screenSize().y));
    s.events = std::make_unique<EventLog>();
    if (std::string why; !options.eventsFile.empty() && !s.events->open(options.eventsFile, &why)) {
        std::fprintf(stderr, "littlewheels: cannot write the event log %s: %s\n",
                     options.eventsFile.c_str(), why.c_str());
        return kExitUsage;
    }
    s.events->attachEngine();
    if (!options.traceFile.empty()) {
        s.trace = std::make_unique<FrameTrace>();
        if (std::string why; !s.trace->open(options.traceFile, &why)) {
            std::fprintf(stderr, "littlewheels: cannot write the frame trace %s: %s\n",
                         options.traceFile.c_str(), why.c_str());
            return kExitUsage;
        }
    }

    if (script) {
        s.runner = std::make_unique<ScenarioRunner>(std::move(*script), options.scriptFile,
                                                    *s.events, makeHooks());
    }
    // Without a script nothing asks for past events: a long run keeps none of them.
    if (!s.runner) s.events->keepInMemory(false);
    // The setup is read back from the merged options and the platform, not from the bare command
    // line, so recording during a replay carries the replayed values on.
    if (!options.recordFile.empty()) {
        SessionRecorder::Setup setup;
        setup.seed = options.seed.value_or(0);
        setup.lang = options.lang;
        // Only two values are written: any system language other than Korean is recorded as "en".
        setup.systemLang = SystemInfo::isKorean() ? "ko" : "en";
        setup.package = SystemInfo::packageId();
        setup.game = options.game;
        setup.infoServer = InfoServer::baseUrl();
        setup.screenWidth = static_cast<int>(renderer.screenSize().x);
        setup.screenHeight = static_cast<int>(renderer.screenSize().y);
        setup.prefs = startPrefs;
        s.recorder = std::make_unique<SessionRecorder>();
        if (std::string why; !s.recorder->open(options.recordFile, setup, &why)) {
            std::fprintf(stderr, "littlewheels: cannot write the recording %s: %s\n",
                         options.recordFile.c_str(), why.c_str());
            return kExitUsage;
        }
    }

    if (options.autoplay) s.bot = std::make_unique<AutoPlay>(options.autoplayCount);
    // A limit given in the options always stands. Without one a bot run gets a budget that grows
    // with its plays, so three plays get 3 * kSecondsPerPlay; other runs stay unlimited.
    s.timeLimit = options.maxSeconds;
    if (s.bot && s.timeLimit <= 0)
        s.timeLimit = AutoPlay::kSecondsPerPlay * static_cast<float>(options.autoplayCount);

    // Opening the scene comes after the log, trace, script and recorder are ready. A named game
    // goes straight to its own objects, and its scene loads through the callback set in openGame.
    if (!options.game.empty()) {
        std::string error;
        if (!openGame(options, error)) {
            std::fprintf(stderr, "littlewheels: %s\n", error.c_str());
            return kExitUsage;
        }
    } else if (!s.engine->scenes().loadScene(kStartScene)) {
        std::fprintf(stderr, "littlewheels: cannot open the scene %s under %s\n", kStartScene,
                     assets.string().c_str());
        return kExitUsage;
    }

    // Headless frames keep to real time while a request is in flight, so that a script's waits
    // and the server's time-outs count the same seconds.
    s.clock = s.headless ? FrameClock::fixed(options.frameTime) : FrameClock();
    // Pacing by the display is for windows only; headless frames follow their fixed time.
    if (!s.headless) s.clock.setMinFrameTime(windowMinFrameTime());
    return std::nullopt;
}

// Lets a script that is still running judge the end. Without one `code` passes through; with one
// it is replaced, so a time limit's 3 becomes 0 if the script accepts the end and 1 if it does
// not.
int App::end(int code, const std::string& why) {
    ScenarioRunner* runner = _s->runner.get();
    if (!runner || runner->status() != ScenarioRunner::Status::Running) return code;
    if (runner->appEnded(code, why) == ScenarioRunner::Status::Passed) return kExitDone;
    std::fprintf(stderr, "littlewheels: %s\n", runner->failure().c_str());
    // Any end with lines left, the time limit's too, is a failed scenario.
    return kExitExpectationFailed;
}

// Everything that can end the run early is asked before the frame, so no frame is cut short. The
// script comes before the bot, and both before the time limit, so a run that finishes just as time
// runs out still counts as finished.
std::optional<int> App::step() {
    State& s = *_s;
    Engine& engine = *s.engine;
    const double stepStart = FrameTrace::sinceProgramStart();
    // `kill` or Ctrl-C: a clean end between two frames, as the shell expects it reported.
    if (int sig = StopSignals::received()) {
        std::fprintf(stderr, "littlewheels: stopped by %s\n", StopSignals::name(sig));
        Prefs::get().save();
        // Returned without end(), so a running script cannot change it. SIGINT (2) gives 130 and
        // SIGTERM (15) gives 143.
        return kExitSignalBase + sig;
    }
    if (s.runner) {
        auto st = s.runner->beforeFrame();
        if (st == ScenarioRunner::Status::Failed) {
            std::fprintf(stderr, "littlewheels: %s\n", s.runner->failure().c_str());
            return kExitExpectationFailed;
        }
        if (st == ScenarioRunner::Status::Passed || st == ScenarioRunner::Status::Quit)
            return kExitDone;
    }
    if (s.bot) {
        auto st = s.bot->beforeFrame();
        // Goes through end() because a script may run beside the bot and still have lines left.
        if (st == AutoPlay::Status::Done) return end(kExitDone, "autoplay saw its endings");
        if (st == AutoPlay::Status::Failed) {
            std::fprintf(stderr, "littlewheels: %s\n", s.bot->failure().c_str());
            return end(kExitExpectationFailed, "autoplay failed");
        }
    }
    // The small margin makes up for rounding in the summed frame times: with a limit of 10, a time
    // of 9.9999995 already counts as reached. A windowed run without the bot is never stopped
    // here.
    if ((s.headless || s.bot) && s.timeLimit > 0 &&
        engine.time().unscaledTime + 1e-6 >= s.timeLimit) {
        char why[64];
        std::snprintf(why, sizeof why, "the time limit of %g s was reached",
                      static_cast<double>(s.timeLimit));
        std::fprintf(stderr, "littlewheels: stopped at the time limit of %g s\n",
                     static_cast<double>(s.timeLimit));
        // The bot running out of time means endings are missing, so this counts as a failed
        // expectation and not as a plain time limit.
        if (s.bot) {
            std::fprintf(stderr, "littlewheels: autoplay saw %d of %d endings\n",
                         s.bot->endingsSeen(), s.options.autoplayCount);
            return end(kExitExpectationFailed, why);
        }
        return end(kExitTimeLimit, why);
    }
    // A recording gives each frame the time it had when it was played.
    const std::optional<float> given = s.runner ? s.runner->frameTime() : std::nullopt;
    float dt = 0;
    if (s.clock.isFixed()) {
        // Set anew for each frame, as a recorded time holds for one frame only and would otherwise
        // stay in force for the next.
        s.clock.setFrameTime(given.value_or(s.options.frameTime));
        dt = s.clock.tick(engine.waitsOnRealTime());
    } else {
        // The argument of value_or is evaluated even when a recorded time is given, so the clock
        // ticks on every frame and a window's pacing goes on during a replay.
        dt = given.value_or(s.clock.tick());
    }
    Renderer& renderer = Renderer::get();
    // Taken before the frame, so the recorder stores the size the frame ran with even if the
    // window is resized meanwhile.
    const Vec2 screen = renderer.screenSize();
    engine.frame(dt);
    UrlOpener::poll();
    if (s.trace) {
        // The time is measured from the top of step(), so it includes the script's and the bot's
        // work as well as the engine's.
        s.trace->frame(engine.time().frameCount, FrameTrace::sinceProgramStart() - stepStart,
                       engine.lastFrameTiming(), engine.scenes().activeScene().name());
    }
    if (s.recorder) {
        s.recorder->frame(dt, static_cast<int>(screen.x), static_cast<int>(screen.y),
                          Input::get().sourceEvents());
    }
    // Checked after the recorder has stored the frame, so the events that led to the quit are in
    // the recording. finish() is given true when the app quit by itself and false when the window
    // was closed.
    if (Input::get().quitRequested() || renderer.shouldQuit()) {
        if (s.recorder) s.recorder->finish(!quitByWindow());
        return end(kExitDone, "the app quit");
    }
    // Passes a resize during this frame on to the code that runs in the next one.
    SystemInfo::setScreenSize(static_cast<int>(renderer.screenSize().x),
                              static_cast<int>(renderer.screenSize().y));
    return std::nullopt;
}

int App::run() {
    if (auto code = start()) return *code;
    for (;;) {
        if (auto code = step()) return *code;
    }
}

int runApp(const Options& options, const char* argv0) {
    App app(options, argv0);
    return app.run();
}

}  // namespace lw::app
