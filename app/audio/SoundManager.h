#pragma once
// Background music and sound effects. Each effect plays on its own child object named by its id
// ("[pause]" in front while paused); the music plays on the child "background".
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/routine/Routine.h"

namespace lw {
class AudioClip;
class AudioSource;
}  // namespace lw

namespace lw::app {

class SoundManager : public Component {
    LW_COMPONENT(SoundManager, Component)
public:
    /// The prefix a paused effect's (or the music's) object name carries.
    static constexpr const char* kPause = "[pause]";
    static constexpr size_t kPauseLength = 7;
    static constexpr int kMaxId = 1024;
    static constexpr float kMusicVolume = 0.7f;

    std::vector<Handle<GameObject>> _audioObjList;
    static int _sndId;
    static float volume;
    float _prevVolume = 1;
    Handle<GameObject> _backgroundObj;
    /// The app's sound flag, as Util hands it over (Util::init, Util::setSoundEnabled): while it
    /// is off no effect plays and the music plays at volume 0.
    bool isSoundEnabled = true;
    /// Whether the game is paused, as Util tells it; while it is, ended effects are kept.
    std::function<bool()> isGamePaused;

    /// The singleton, created (with its object "SoundManager", kept across scenes) on first use.
    static SoundManager* getInstance();
    void init();
    /// Takes the sound flag and sets the shared volume by it (1 or 0), as init does.
    void setSoundFlag(bool isEnabled);

    /// Plays `audioClip` as an effect and returns its id; -1 (nothing played) when sound is off.
    int playEffect(std::shared_ptr<AudioClip> audioClip, float delay = 0, bool isLoop = false,
                   float volume = 1, float startTime = 0);
    /// The same with the clip at a resource path.
    int playEffect(const std::string& path, float delay = 0, bool isLoop = false, float volume = 1,
                   float startTime = 0);
    void stopEffect(int sndId);
    /// True while the effect `sndId` is still sounding (paused counts); false for -1.
    bool isEffectPlaying(int sndId) const;
    void stopAllEffect();
    void pauseAllEffect();
    void resumeAllEffect();

    void playBackground(const std::string& path);
    void stopBackground();
    void pauseBackground();
    void resumeBackground();
    void setBackgrounVolume(bool isEnabled);
    void reduceBackGround();
    void changeAllSound();

    void update() override;

private:
    int play(std::shared_ptr<AudioClip> clip, const std::string& name, float delay, bool isLoop,
             float vol, float startTime);
    Routine reduceRoutine();
    AudioSource* musicSource() const;
    std::vector<RoutineHandle> _reduceRoutines;
    static Handle<SoundManager> s_instance;
};

}  // namespace lw::app
