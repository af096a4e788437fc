#pragma once
// The base of every step of the repair games: it picks its language's folder ("Repair" or
// "Repair_En"), keeps the sounds it loads from its folder by name, routes the first pointer to
// its touch handlers through the one input gate, and ends with one parameterless end event
// (`endRepairEvent_<Step>`) that the repair host listens to.
//
//   class Repair_Drill : public RepairStep {
//       void setRepairGame() override { loadSounds("Drill", {"snd_drill", "narr_drill"}); }
//       void startGame() override { _isTouchEnable = true; playSound("narr_drill"); }
//       EndRepairEvent& endEvent() override { return endRepairEvent_Drill; }
//   };
#include <initializer_list>
#include <map>
#include <memory>
#include <string>

#include "app/host/GameStep.h"
#include "app/host/TweenIdDefault.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/render/DesignSize.h"

namespace lw::app {

using EndRepairEvent = Event<>;

class RepairStep : public GameStep {
public:
    using LwBase = GameStep;
    /// Full-screen sparkles over a finished step.
    static constexpr int kCelebrateOrder = 1000;

    Vec2 _designSize = kDesignSize;
    bool _isUpdateEnable = false;
    /// The language's folder word: "Repair" in Korean, else "Repair_En".
    std::string _temp_path;
    /// The step's sounds by name, loaded from its folder's Sound/.
    std::map<std::string, std::shared_ptr<AudioClip>> _soundDict;

    /// Folder word, sound table, design size, touch flags off, then setRepairGame().
    void awake() override;
    void onDestroy() override;

    /// Makes the step's parts from its folder's templates and loads its sounds.
    virtual void setRepairGame() {}
    /// Called by the host at START_GAME: touches on and the first narration.
    virtual void startGame() = 0;
    /// The end event the host listens to (the step's `endRepairEvent_<Step>`).
    virtual EndRepairEvent& endEvent() = 0;

    /// "Repair" in Korean, else "Repair_En".
    static const char* folderWord();
    /// "Game/<folder>/Common/<step>/".
    std::string stepPath(const std::string& step) const;
    /// Loads "<stepPath>Sound/<name>" for each name into the sound table (a warning names a
    /// missing clip).
    void loadSounds(const std::string& step, std::initializer_list<const char*> names);
    /// Plays a clip of the table; -1 when it is missing or sound is off.
    int playSound(const std::string& name, float delay = 0, bool loop = false, float volume = 1);
    /// Starts the looping clip `name` into `id`, stopping what `id` played before.
    void playLoop(int& id, const std::string& name);
    /// Stops the effect `id` (if any) and sets it to -1.
    static void stopSound(int& id);
    /// An instance of the template at `path` under `parent` (named `name` unless empty), at
    /// `at` with uniform `scale`; null with a warning when the template is missing.
    GameObject* makeFromTemplate(const std::string& path, GameObject* parent, float scale, Vec2 at,
                                 const std::string& name = {});
    /// The pointer in the step object's local design units.
    Vec2 touchPos() const;
    /// Big twinkles over the whole screen, under the step.
    void celebrate();
    /// The finished step's close: twinkles after `celebrateAfter` seconds, the end event
    /// `endAfter` seconds later; on the step's object, so nothing fires once it is gone.
    void celebrateThenEnd(float celebrateAfter, float endAfter);
    /// Shows the hint child `name` of `parent` (the step when null) again, if it has one.
    void showHint(const char* name, GameObject* parent = nullptr);
    /// Hides that hint for good: the child has made the touch it points to.
    void hideHint(const char* name, GameObject* parent = nullptr);
    /// A handle to this step, for callbacks that may outlive it.
    Handle<Component> self() { return Handle<Component>(this); }

protected:
    /// The drive loads its parts only when the host has placed the car.
    virtual bool loadsWhenCreated() const { return true; }
    /// Stops the step's looping sounds (when it goes, a loop must not play on).
    virtual void stopLoops() {}
};

/// A component of type T on `o` or one of its children, or null.
template <class T>
T* stepComponentOf(GameObject* o) {
    if (!o) return nullptr;
    if (T* t = o->getComponent<T>()) return t;
    return o->getComponentInChildren<T>();
}

}  // namespace lw::app
