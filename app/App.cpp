#include "app/App.h"

#include <cstdio>

#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include "app/audio/SoundManager.h"
#include "app/automation/AutoPlay.h"
#include "app/automation/ScenarioRunner.h"
#include "app/core/AppInfo.h"
#include "app/core/Language.h"
#include "app/core/Util.h"
#include "app/events/EventLog.h"
#include "app/info/InfoServer.h"
#include "engine/audio/AudioDevice.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/input/Input.h"
#include "engine/platform/DataDir.h"
#include "engine/platform/FrameClock.h"
#include "engine/platform/Prefs.h"
#include "engine/platform/SystemInfo.h"
#include "engine/platform/UrlOpener.h"
#include "engine/render/Camera.h"
#include "engine/render/DesignSize.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/ui/RectTransform.h"
#include "engine/render/ui/Text.h"
#include "engine/resources/Resources.h"
#include "engine/resources/Template.h"

namespace lw::app {

namespace fs = std::filesystem;

namespace {

fs::path findAssets(const Options& o, const char* argv0) {
    if (!o.assetsDir.empty()) return o.assetsDir;
    std::error_code ec;
    fs::path exe = fs::canonical(fs::path(argv0), ec);
    if (!ec) {
        for (fs::path dir = exe.parent_path(); !dir.empty(); dir = dir.parent_path()) {
            if (fs::is_directory(dir / "assets" / "Scenes", ec)) return dir / "assets";
            if (dir == dir.parent_path()) break;
        }
    }
    return LW_SOURCE_ASSETS;
}

void collectTexts(GameObject& o, std::vector<Text*>& out) {
    if (!o.activeInHierarchy() || o.isDestroying()) return;
    for (auto& c : o.components()) {
        if (auto* t = dynamic_cast<Text*>(c.get()); t && t->isActiveAndEnabled()) out.push_back(t);
    }
    for (size_t i = 0; i < o.childCount(); ++i)
        collectTexts(*o.child(i), out);
}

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

ScenarioHooks makeHooks() {
    ScenarioHooks h;
    // Design points are measured from the bottom left of the design screen, whose centre is the
    // world origin.
    h.designToScreen = [](Vec2 design) {
        return Camera::currentView().worldToScreen(designToWorld(design));
    };
    h.objectPoint = [](GameObject& o) {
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
    SoundManager::getInstance();
    util->is_korean = resolveLanguage(o.lang);
    util->gameSubject = subject;
    util->gameName = o.game;
    const std::string base = util->getResourcePath();
    for (const std::string& t : {base + "GameScene", base + util->getAssetName()}) {
        if (!Resources::exists<Template>(t)) {
            error = "the game " + o.game + " has no template " + t;
            return false;
        }
    }
    util->setFinishMakeGameEvent([] { Engine::current().scenes().loadScene(kGameScene); });
    util->makeGameObj();
    return true;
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
    if (!options.packageId.empty() && !SystemInfo::setPackageId(options.packageId)) {
        std::fprintf(stderr, "littlewheels: not a package identifier: %s\n",
                     options.packageId.c_str());
        return kExitUsage;
    }
    if (!options.lang.empty()) SystemInfo::setLanguage(options.lang);
    if (std::string why;
        !options.infoServer.empty() && !InfoServer::setBaseUrl(options.infoServer, &why)) {
        std::fprintf(stderr, "littlewheels: --info-server needs an http or https address: %s\n",
                     why.c_str());
        return kExitUsage;
    }
    Prefs::get().reopen();
    Random::seed(options.seed.value_or(0));

    Engine engine;
    const bool headless = options.headless;
    AudioDevice::setHeadless(headless);
    UrlOpener::setHeadless(headless);
    Renderer& renderer = Renderer::get();
    if (!headless) {
        Renderer::WindowOptions w;
        w.fullscreen = options.fullscreen;
        if (!renderer.openWindow(w)) {
            std::fprintf(stderr, "littlewheels: cannot open a window (try --headless)\n");
            return kExitUsage;
        }
    }
    SystemInfo::setScreenSize(static_cast<int>(renderer.screenSize().x),
                              static_cast<int>(renderer.screenSize().y));
    EventLog events;
    if (std::string why; !options.eventsFile.empty() && !events.open(options.eventsFile, &why)) {
        std::fprintf(stderr, "littlewheels: cannot write the event log %s: %s\n",
                     options.eventsFile.c_str(), why.c_str());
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

    std::unique_ptr<AutoPlay> bot;
    if (options.autoplay) bot = std::make_unique<AutoPlay>(options.autoplayCount);
    float timeLimit = options.maxSeconds;
    if (bot && timeLimit <= 0)
        timeLimit = AutoPlay::kSecondsPerPlay * static_cast<float>(options.autoplayCount);

    if (!options.game.empty()) {
        std::string error;
        if (!openGame(options, error)) {
            std::fprintf(stderr, "littlewheels: %s\n", error.c_str());
            return kExitUsage;
        }
    } else if (!engine.scenes().loadScene(kStartScene)) {
        std::fprintf(stderr, "littlewheels: cannot open the scene %s under %s\n", kStartScene,
                     assets.string().c_str());
        return kExitUsage;
    }

    // Headless frames keep to real time while a request is in flight, so that a script's waits
    // and the server's time-outs count the same seconds.
    FrameClock clock = headless ? FrameClock::fixed(options.frameTime) : FrameClock();
    for (;;) {
        const float dt = clock.tick(engine.waitsOnRealTime());
        if (runner) {
            auto st = runner->beforeFrame();
            if (st == ScenarioRunner::Status::Failed) {
                std::fprintf(stderr, "littlewheels: %s\n", runner->failure().c_str());
                return kExitExpectationFailed;
            }
            if (st == ScenarioRunner::Status::Passed || st == ScenarioRunner::Status::Quit)
                return kExitDone;
        }
        if (bot) {
            auto st = bot->beforeFrame();
            if (st == AutoPlay::Status::Done) return kExitDone;
            if (st == AutoPlay::Status::Failed) {
                std::fprintf(stderr, "littlewheels: %s\n", bot->failure().c_str());
                return kExitExpectationFailed;
            }
        }
        if ((headless || bot) && timeLimit > 0 && engine.time().unscaledTime + 1e-6 >= timeLimit) {
            std::fprintf(stderr, "littlewheels: stopped at the time limit of %g s\n",
                         static_cast<double>(timeLimit));
            if (bot) {
                std::fprintf(stderr, "littlewheels: autoplay saw %d of %d endings\n",
                             bot->endingsSeen(), options.autoplayCount);
                return kExitExpectationFailed;
            }
            return kExitTimeLimit;
        }
        engine.frame(dt);
        if (Input::get().quitRequested() || renderer.shouldQuit()) return kExitDone;
        SystemInfo::setScreenSize(static_cast<int>(renderer.screenSize().x),
                                  static_cast<int>(renderer.screenSize().y));
    }
}

}  // namespace lw::app
