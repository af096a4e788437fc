/*
 * Plays effects and one piece of background music, each through an audio source on a child object
 * of a single shared component. Every effect gets a numeric id that doubles as its object's name,
 * and stopping or querying it means finding that name again. Pausing is written into the name as a
 * prefix, which update() reads to tell a paused effect from an ended one. update() also clears
 * away finished effects and spreads changes of the shared volume. Objects are held through
 * handles, so one destroyed elsewhere simply reads as null.
 */
#include "app/audio/SoundManager.h"

#include <algorithm>
#include <string_view>

#include "app/events/EventLog.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/resources/Resources.h"
#include "engine/routine/RoutineScheduler.h"

namespace lw::app {

LW_REGISTER_COMPONENT(SoundManager);

// The id the next effect will get. It starts at 0, so 0 is a valid id and only -1 means that
// nothing was played.
int SoundManager::_sndId = 0;
float SoundManager::volume = 1;
Handle<SoundManager> SoundManager::s_instance;

namespace {
constexpr const char* kBackground = "background";
constexpr float kFadeStep = 0.1f;
// Lies above the tiny remainder that repeated float subtraction can leave, so the fade ends on
// time. From 0.7 it takes seven steps of 0.1, about 0.7 s in all.
constexpr float kFadeFloor = 0.01f;
constexpr float kFadeWait = 0.1f;

bool paused(const GameObject& o) {
    return o.name().find(SoundManager::kPause) != std::string::npos;
}

// Takes off a single prefix, so "[pause][pause]3" becomes "[pause]3" and still counts as paused.
void dropOnePause(GameObject& o) {
    if (paused(o)) o.setName(o.name().substr(SoundManager::kPauseLength));
}
}  // namespace

// Looks through the scenes when the stored handle is empty, so a component that came with a scene
// is adopted instead of doubled. Only a newly created one goes through init() here.
SoundManager* SoundManager::getInstance() {
    if (SoundManager* s = s_instance.get()) return s;
    SceneManager& sm = Engine::current().scenes();
    for (Scene* scene : {&sm.persistentScene(), &sm.activeScene()}) {
        for (size_t i = 0; i < scene->rootCount(); ++i) {
            if (auto* s = scene->root(i)->getComponentInChildren<SoundManager>(true)) {
                s_instance = Handle<SoundManager>(s);
                return s;
            }
        }
    }
    GameObject* o = GameObject::create("SoundManager");
    auto* s = o->addComponent<SoundManager>();
    s_instance = Handle<SoundManager>(s);
    Engine::current().scenes().dontDestroyOnLoad(o);
    s->init();
    return s;
}

void SoundManager::setSoundFlag(bool isEnabled) {
    isSoundEnabled = isEnabled;
    volume = isEnabled ? 1.0f : 0.0f;
    // Kept equal to the shared volume so that update() sees no change and does not overwrite the
    // volumes of sounds already playing.
    _prevVolume = volume;
}

void SoundManager::init() {
    _audioObjList.clear();
    _backgroundObj.reset();
    setSoundFlag(isSoundEnabled);
}

int SoundManager::playEffect(std::shared_ptr<AudioClip> audioClip, float delay, bool isLoop,
                             float vol, float startTime) {
    // The resource path tells clips of the same name in different folders (languages) apart.
    std::string name =
        audioClip ? (audioClip->path().empty() ? audioClip->name() : audioClip->path()) : "";
    // The name had to be worked out beforehand, since the clip is moved away here.
    return play(std::move(audioClip), name, delay, isLoop, vol, startTime);
}

int SoundManager::playEffect(const std::string& path, float delay, bool isLoop, float vol,
                             float startTime) {
    // Tested before the load as well as in play(), so that no clip is loaded while sound is off.
    if (!isSoundEnabled) return -1;
    return play(Resources::load<AudioClip>(path), path, delay, isLoop, vol, startTime);
}

int SoundManager::play(std::shared_ptr<AudioClip> clip, const std::string& name, float delay,
                       bool isLoop, float vol, float startTime) {
    if (!isSoundEnabled) return -1;
    // The highest id given out is 1024; the counter then stands at 1025 and returns to 1, so 0 is
    // used only by the very first effect.
    if (_sndId > kMaxId) _sndId = 1;
    const int id = _sndId;
    GameObject* o = GameObject::create(std::to_string(id), gameObject());
    _audioObjList.push_back(o->handle());
    auto* src = o->addComponent<AudioSource>();
    src->setVolume(vol);
    src->setClip(clip);
    src->playDelayed(delay);
    src->setLoop(isLoop);
    src->setTime(startTime);
    EventLog::emit("sound", {{"id", id},
                             {"clip", name},
                             {"volume", vol},
                             {"loop", isLoop},
                             {"delay", delay},
                             {"start", startTime}});
    ++_sndId;
    return id;
}

void SoundManager::stopEffect(int sndId) {
    const std::string name = std::to_string(sndId);
    for (auto it = _audioObjList.begin(); it != _audioObjList.end(); ++it) {
        GameObject* o = it->get();
        if (o && o->name() == name) {
            GameObject::destroy(o);
            // Erasing invalidates the iterator, so the loop must be left right after it.
            _audioObjList.erase(it);
            EventLog::emit("sound-stop", {{"id", sndId}});
            return;
        }
    }
}

// Strips every pause prefix before comparing, so "[pause][pause]12" is still found as 12. An
// effect that update() has already removed is reported as not playing.
bool SoundManager::isEffectPlaying(int sndId) const {
    if (sndId < 0) return false;
    const std::string name = std::to_string(sndId);
    for (const auto& h : _audioObjList) {
        GameObject* o = h.get();
        if (!o) continue;
        std::string_view n = o->name();
        while (n.starts_with(kPause))
            n.remove_prefix(kPauseLength);
        if (n != name) continue;
        auto* src = o->getComponent<AudioSource>();
        return src && (src->isPlaying() || src->isPaused());
    }
    return false;
}

void SoundManager::stopAllEffect() {
    for (auto& h : _audioObjList) {
        if (GameObject* o = h.get()) {
            std::string n = o->name();
            // The prefixes have to go before the name is read as a number: atoi would turn
            // "[pause]5" into 0 and log the wrong id.
            while (n.rfind(kPause, 0) == 0)
                n = n.substr(kPauseLength);
            GameObject::destroy(o);
            EventLog::emit("sound-stop", {{"id", std::atoi(n.c_str())}});
        }
    }
    _audioObjList.clear();
}

void SoundManager::pauseAllEffect() {
    for (auto& h : _audioObjList) {
        if (GameObject* o = h.get()) {
            if (auto* src = o->getComponent<AudioSource>()) src->pause();
            // Each call adds another prefix, so two pauses need two resumes before the name is
            // plain again.
            o->setName(kPause + o->name());
        }
    }
}

void SoundManager::resumeAllEffect() {
    for (auto& h : _audioObjList) {
        if (GameObject* o = h.get()) {
            if (auto* src = o->getComponent<AudioSource>()) src->resume();
            dropOnePause(*o);
        }
    }
}

AudioSource* SoundManager::musicSource() const {
    GameObject* o = _backgroundObj.get();
    return o ? o->getComponent<AudioSource>() : nullptr;
}

void SoundManager::playBackground(const std::string& path) {
    std::shared_ptr<AudioClip> clip;
    // Tells a clip not asked for yet from one that was loaded and came back null, so the path is
    // loaded just once.
    bool loaded = false;
    if (AudioSource* src = musicSource()) {
        clip = Resources::load<AudioClip>(path);
        loaded = true;
        const std::string now = src->clip() ? src->clip()->name() : "";
        const std::string next = clip ? clip->name() : "";
        if (now == next) return;
    }
    // Also cancels running fades, which would otherwise go on to lower the volume of the new
    // music.
    stopBackground();
    if (!loaded) clip = Resources::load<AudioClip>(path);
    GameObject* o = GameObject::create(kBackground, gameObject());
    _backgroundObj = o->handle();
    auto* src = o->addComponent<AudioSource>();
    src->setClip(clip);
    src->setLoop(true);
    // With sound off the music still starts, at volume 0, so it can be made audible later without
    // a restart.
    setBackgrounVolume(isSoundEnabled);
    src->play();
    EventLog::emit("music", {{"clip", path}, {"volume", src->volume()}});
}

void SoundManager::stopBackground() {
    for (RoutineHandle h : _reduceRoutines)
        stopRoutine(h);
    _reduceRoutines.clear();
    if (GameObject* o = _backgroundObj.get()) {
        GameObject::destroy(o);
        EventLog::emit("music-stop");
    }
    _backgroundObj.reset();
}

void SoundManager::pauseBackground() {
    GameObject* o = _backgroundObj.get();
    if (!o) return;
    if (auto* src = o->getComponent<AudioSource>()) src->pause();
    o->setName(kPause + o->name());
}

void SoundManager::resumeBackground() {
    GameObject* o = _backgroundObj.get();
    if (!o) return;
    if (auto* src = o->getComponent<AudioSource>()) src->resume();
    dropOnePause(*o);
}

void SoundManager::setBackgrounVolume(bool isEnabled) {
    if (AudioSource* src = musicSource()) src->setVolume(isEnabled ? kMusicVolume : 0.0f);
}

void SoundManager::reduceBackGround() {
    // The handle is kept so that stopBackground() can cancel the fade midway.
    _reduceRoutines.push_back(startRoutine(reduceRoutine()));
}

Routine SoundManager::reduceRoutine() {
    AudioSource* src = musicSource();
    if (!src) co_return;
    // Starts from the current volume, so music that is already silent is removed at once, without
    // a wait.
    float v = src->volume();
    for (;;) {
        if (v <= kFadeFloor) {
            if (GameObject* o = _backgroundObj.get()) {
                GameObject::destroy(o);
                EventLog::emit("music-stop");
            }
            // The clean-up is done here and not by stopBackground(), which would also stop this
            // very routine.
            _backgroundObj.reset();
            co_return;
        }
        v = std::max(v - kFadeStep, 0.0f);
        // Fetched again after every wait, because the music may have been destroyed in the
        // meantime and the old pointer would dangle.
        src = musicSource();
        if (!src) co_return;
        src->setVolume(v);
        co_await waitSeconds(kFadeWait);
    }
}

void SoundManager::changeAllSound() {
    for (auto& h : _audioObjList) {
        if (GameObject* o = h.get()) {
            if (auto* src = o->getComponent<AudioSource>()) src->setVolume(volume);
        }
    }
    if (AudioSource* src = musicSource()) src->setVolume(volume);
}

void SoundManager::update() {
    // An empty function counts as not paused; calling it untested would throw.
    if (isGamePaused && isGamePaused()) return;
    // The volume is a public static that can be written directly, so changes are noticed by
    // comparing it on each update.
    if (volume != _prevVolume) {
        _prevVolume = volume;
        changeAllSound();
    }
    // The index moves on only past entries that stay, since erasing one shifts the next into its
    // place.
    for (size_t i = 0; i < _audioObjList.size();) {
        GameObject* o = _audioObjList[i].get();
        if (!o) {
            _audioObjList.erase(_audioObjList.begin() + static_cast<long>(i));
            continue;
        }
        // Must come before the playing test, which would take a paused effect for a finished one
        // and destroy it.
        if (paused(*o)) {
            ++i;
            continue;
        }
        auto* src = o->getComponent<AudioSource>();
        if (!src || (!src->isPlaying() && !src->loop())) {
            GameObject::destroy(o);
            _audioObjList.erase(_audioObjList.begin() + static_cast<long>(i));
            continue;
        }
        ++i;
    }
}

}  // namespace lw::app
