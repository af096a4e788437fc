/*
 * Keeps the state that scenes share (language, sound, pause, chosen game) on one component,
 * created when first asked for and kept across scene changes. Making a game is a routine: it loads
 * the host and then the game template under an inactive parent, leaves both in handles for the
 * game scene to attach, and fires a finish event. Other methods turn the chosen game into resource
 * paths, or pass packages and web addresses to the native bridge.
 */
#include "app/core/Util.h"

#include <algorithm>

#include "app/audio/SoundManager.h"
#include "app/core/GameLines.h"
#include "app/core/PlayerPrefsName.h"
#include "app/info/PictureFiles.h"
#include "app/info/WebTextureCache.h"
#include "app/native/Constant.h"
#include "app/native/NativeManager.h"
#include "app/native/PackageIdentifier.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/platform/Prefs.h"
#include "engine/platform/SystemInfo.h"
#include "engine/platform/UrlOpener.h"
#include "engine/platform/WebUrl.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/resources/Resources.h"
#include "engine/resources/Template.h"

namespace lw::app {

LW_REGISTER_COMPONENT(Util);

Handle<Util> Util::s_instance;

namespace {
constexpr float kLoadPollSeconds = 0.1f;
constexpr const char* kMainScene = "MainScene";

// Searches the persistent scene before the active one. Roots already being destroyed are skipped,
// so the result is not a component about to vanish with its root.
template <class T>
T* findInScenes() {
    SceneManager& sm = Engine::current().scenes();
    for (Scene* s : {&sm.persistentScene(), &sm.activeScene()}) {
        for (size_t i = 0; i < s->rootCount(); ++i) {
            GameObject* r = s->root(i);
            if (r->isDestroying()) continue;
            if (T* t = r->getComponentInChildren<T>(true)) return t;
        }
    }
    return nullptr;
}

}  // namespace

// The cached handle answers first; once it is empty the scenes are searched and the find is
// cached. Null without an engine or a Util, so callers must check.
Util* Util::findInstance() {
    if (Util* u = s_instance.get()) return u;
    if (!Engine::currentOrNull()) return nullptr;
    if (Util* u = findInScenes<Util>()) {
        s_instance = Handle<Util>(u);
        return u;
    }
    return nullptr;
}

// Creates the component when none is found, which needs a running engine.
Util* Util::getInstance() {
    if (Util* u = findInstance()) return u;
    GameObject* o = GameObject::create("Util");
    Util* u = o->addComponent<Util>();
    // Cached before init, because init reaches into other singletons: a request for Util from
    // there must find this one, not create a second.
    s_instance = Handle<Util>(u);
    u->init();
    Engine::current().scenes().dontDestroyOnLoad(o);
    return u;
}

void Util::init() {
    // Templates are instantiated under this inactive object, so they stay inactive in the
    // hierarchy while a game is being made.
    GameObject* temp = GameObject::create("Temp", gameObject());
    temp->setActive(false);
    _gameTempParentObj = temp->handle();
    _finishMakeGame.clear();
    isSoundEnabled = Prefs::get().getInt(PlayerPrefsName::SOUND, 1) == 1;
    SoundManager* sm = SoundManager::getInstance();
    sm->setSoundFlag(isSoundEnabled);
    // Uses findInstance, since asking about the pause must not create a Util; without one the game
    // counts as not paused.
    sm->isGamePaused = [] {
        const Util* u = findInstance();
        return u && u->isPause;
    };
    gameSceneObj.reset();
    inGameObj.reset();
    camera.reset();
    blindTemplate = Template::load("default/blind");
    layerSprite = Resources::load<Sprite>("default/layer");
    loadingTemplate = Template::load("default/Prefabs/Loading");
    alertTemplate = Template::load("default/Prefabs/Alert");
    _designSize = kDesignSize;
    isButtonPressed = false;
}

// The screen's aspect ratio divided by the design's. If the design were 1000x500, a 1200x500
// screen would give 500 * 1200 / 500 / 1000 = 1.2, and a narrower one a value below 1. The height
// must not be zero.
Vec3 Util::getScreenScale(int screenWidth, int screenHeight) {
    float w = static_cast<float>(screenWidth);
    float h = static_cast<float>(screenHeight);
    float x = (kDesignSize.y * w / h) / kDesignSize.x;
    return {x, 1, 1};
}

Vec3 Util::getScreenScale() {
    SystemInfo::ScreenSize s = SystemInfo::screenSize();
    return getScreenScale(s.width, s.height);
}

// The first current pointer wins; with none, the last known position is used. The point goes from
// screen to world to the parent's space, or stays in world space without a parent. A y below 0
// becomes 0, so (30, -12) returns (30, 0).
Vec2 Util::getTouchPos(GameObject* parent) {
    Input& input = Input::get();
    Vec2 screen = input.lastPosition();
    if (!input.pointers().empty()) screen = input.pointers().front().position;
    Vec3 world;
    if (Camera* cam = camera.get()) {
        world = cam->screenToWorldPoint({screen.x, screen.y, 0});
    } else {
        Vec2 w = Camera::currentView().screenToWorld(screen);
        world = {w.x, w.y, 0};
    }
    Vec3 local = parent ? parent->transform().inverseTransformPoint(world) : world;
    return {local.x, std::max(local.y, 0.0f)};
}

// Keeps the flag here, the stored setting and the sound manager in step; init reads the setting
// back at the next start.
void Util::setSoundEnabled(bool isEnabled) {
    isSoundEnabled = isEnabled;
    Prefs::get().setInt(PlayerPrefsName::SOUND, isEnabled ? 1 : 0);
    Prefs::get().save();
    SoundManager* sm = SoundManager::getInstance();
    sm->isSoundEnabled = isEnabled;
    SoundManager::volume = isEnabled ? 1.0f : 0.0f;
    sm->setBackgrounVolume(isEnabled);
}

// The flag matters as well as the time scale: it is what the isGamePaused hook set in init
// reports.
void Util::pauseAll() {
    Time::setTimeScale(0);
    isPause = true;
    SoundManager* sm = SoundManager::getInstance();
    sm->pauseAllEffect();
    sm->pauseBackground();
}

// With isEnd only time runs again: isPause stays set and the paused sounds are not resumed.
void Util::resumeAll(bool isEnd) {
    Time::setTimeScale(1);
    if (isEnd) return;
    isPause = false;
    SoundManager* sm = SoundManager::getInstance();
    sm->resumeAllEffect();
    sm->resumeBackground();
}

std::string Util::getNameBGM(bool isOpening) const {
    return getNameBGM(gameName, isOpening);
}

std::string Util::getNameBGM(const std::string& name, bool isOpening) {
    std::string music = GameLines::musicOf(name, isOpening);
    // No music stays an empty string instead of becoming the bare folder, so callers can test for
    // it.
    return music.empty() ? music : "Sound/Bgm/" + music;
}

// An unknown subject has an empty category, and the suffix is still added when the language is not
// Korean.
std::string Util::getCategoryName(int subject) const {
    const GameLine* line = GameLines::bySubject(subject);
    std::string category = line ? line->category : "";
    if (is_korean != 1) category += "_En";
    return category;
}

int Util::subjectOf(const std::string& name) {
    const GameLine* line = GameLines::byName(name);
    return line ? line->subject : -1;
}

std::string Util::gameNameOf(int subject) {
    const GameLine* line = GameLines::bySubject(subject);
    return line ? line->gameName : "";
}

// A category "Rescue" and the game "RescueFire" in English give
// "Game/Rescue_En/RescueFire/Prefabs/"; callers append the template name. The category comes from
// gameSubject and the folder from gameName, so both must belong to the same line.
std::string Util::getResourcePath() const {
    return "Game/" + getCategoryName(gameSubject) + "/" + gameName + "/Prefabs/";
}

// Replaces the earlier listener, so only the latest caller hears of the finish.
void Util::setFinishMakeGameEvent(std::function<void()> call) {
    _finishMakeGame.clear();
    _finishMakeGame.add(std::move(call));
}

void Util::makeGameObj() {
    startRoutine(makeGameObjRoutine());
}

// The path is taken by value because the routine outlives the call. `out` is written after waits,
// so it must point to something that lives as long, such as a member.
Routine Util::loadUnderTemp(std::string path, Handle<GameObject>* out) {
    auto request = loadAsync<Template>(path);
    co_await request;
    while (!request->isDone())
        co_await waitSeconds(kLoadPollSeconds);
    auto t = request->asset();
    GameObject* o = t ? t->instantiate(_gameTempParentObj.get()) : nullptr;
    if (!o) {
        // A missing template would leave the menu waiting for ever: say so and go back to it.
        Log::error("cannot load the game template " + path);
        Engine::current().scenes().loadScene(kMainScene);
        // The empty handle tells makeGameObjRoutine that the load failed.
        out->reset();
        co_return;
    }
    *out = o->handle();
    // Big pictures decode only when wanted: the opening shows these, the ending and the pause
    // those that wait inactive.
    preparePicturesAhead(*o);
}

// The test looks at the object's own active flag, because everything here still sits under the
// inactive temporary parent.
void Util::preparePicturesAhead(GameObject& o) {
    Renderer::preparePictures(o, true, [](const GameObject& branch) {
        return !branch.activeSelf() && branch.name() == "Prefabs";
    });
}

// These must stay the same two paths that makeGameObjRoutine loads, or the prefetch is wasted.
void Util::prefetchGame() const {
    const std::string base = getResourcePath();
    Resources::prefetch<Template>(base + "GameScene");
    Resources::prefetch<Template>(base + getAssetName());
}

// Loads the host first, then the game. A failed load ends the routine without the finish event, as
// loadUnderTemp has already asked for the main scene.
Routine Util::makeGameObjRoutine() {
    const std::string base = getResourcePath();
    Log::debug("getResourcePath() === " + base);

    gameSceneObj.reset();
    prefetchGame();
    // The opening fades in through the blind: its picture decodes while the game is made.
    if (layerSprite && layerSprite->texture()) layerSprite->texture()->prepare();
    // The music decodes while the menu fades: the opening and the ending start it at once.
    for (bool opening : {true, false}) {
        if (const std::string music = getNameBGM(opening); !music.empty())
            Resources::tryLoad<AudioClip>(music);
    }
    co_await loadUnderTemp(base + "GameScene", &gameSceneObj);
    if (!gameSceneObj) co_return;
    co_await waitFrame();
    // Looked up again after the wait, since the object may have been destroyed in between.
    if (GameObject* h = gameSceneObj.get()) {
        h->setName("GameScene");
        // Switched off itself, not just through its parent: once GameSetting moves it under the
        // camera, it stays off until it is activated there.
        h->setActive(false);
    }
    co_await waitFrame();

    co_await loadUnderTemp(base + getAssetName(), &inGameObj);
    if (!inGameObj) co_return;
    co_await waitFrame();
    co_await waitFrame();
    if (GameObject* g = inGameObj.get()) g->setActive(false);
    _finishMakeGame.invoke();
}

std::string Util::get_img_name(const std::string& url) {
    return PictureFiles::imageName(url);
}

namespace {
// Server data names these targets: only package identifiers and web addresses go on.
bool checkPackage(const std::string& package) {
    if (isPackageIdentifier(package)) return true;
    Log::warning("not a package identifier, not opened: " + package);
    return false;
}

bool checkWeb(const std::string& url) {
    std::string why;
    if (WebUrl::isWeb(url, &why)) return true;
    Log::warning("not an http or https address, not opened: " + url + " (" + why + ")");
    return false;
}

// Serves both the update and the review request. A package without a store page leaves only a
// warning.
void openOwnStorePage() {
    std::string url = storePageUrl(SystemInfo::packageId());
    if (url.empty()) {
        Log::warning("no store page for the package " + SystemInfo::packageId());
        return;
    }
    UrlOpener::open(url);
}
}  // namespace

void Util::update_app() {
    openOwnStorePage();
}

void Util::move_review() {
    openOwnStorePage();
}

void Util::move_app(const std::string& package) {
    if (checkPackage(package)) NativeManager::NativeBridge()->MoreApp(package);
}

void Util::move_store(const std::string& package) {
    if (checkPackage(package)) NativeManager::NativeBridge()->ShowAppPage(package);
}

// The id test comes first, so a bare id is not logged as a bad address.
void Util::move_youtube_channel(const std::string& key) {
    // The server names the channel by its address or by its id alone.
    if (isChannelId(key) || checkWeb(key)) NativeManager::NativeBridge()->ShowYoutube(key);
}

// Unlike a channel, a video must be given by its full address.
void Util::move_youtube_video(const std::string& key) {
    if (checkWeb(key)) NativeManager::NativeBridge()->ShowYoutube(key);
}

void Util::move_web(const std::string& url) {
    if (checkWeb(url)) NativeManager::NativeBridge()->OpenWebView(url);
}

void Util::privacy_call() {
    Log::debug("privacy call");
    NativeManager::NativeBridge()->OpenWebView(Constant::GetPrivacyURL(is_korean == 1));
}

// -1 means not asked yet; the bridge's answer is kept for later calls.
int Util::get_version_code() {
    if (_version_code == -1) _version_code = NativeManager::NativeBridge()->GetVersionCode();
    return _version_code;
}

// An empty address reports null before this returns; otherwise the result arrives from a routine.
// The cache's success flag is not passed on, so callers have only the texture to go by.
void Util::DownloadTexture(const std::string& url,
                           std::function<void(std::shared_ptr<Texture>)> downloadResult) {
    if (url.empty()) {
        if (downloadResult) downloadResult(nullptr);
        return;
    }
    startRoutine(WebTextureCache::Instance()->CGetTexture(
        url, [downloadResult = std::move(downloadResult)](bool, std::shared_ptr<Texture> t) {
            if (downloadResult) downloadResult(std::move(t));
        }));
}

// Uses the download just to fill the cache: the texture is ignored and the sprite is then taken
// from the cache by address. An empty address gives null.
void Util::DownloadSprite(const std::string& url,
                          std::function<void(std::shared_ptr<Sprite>)> downloadResult) {
    DownloadTexture(
        url, [url, downloadResult = std::move(downloadResult)](std::shared_ptr<Texture>) {
            if (!downloadResult) return;
            downloadResult(url.empty() ? nullptr : WebTextureCache::Instance()->cachedSprite(url));
        });
}

}  // namespace lw::app
