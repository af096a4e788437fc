#pragma once
// The base of the colour game's steps: it picks its language's folder ("Color" or "Color_En"),
// keeps the sounds it loads from its folder by name, routes the first pointer through the one
// input gate and ends with one parameterless end event (`endColorEvent_<Step>`) that the host
// listens to.
//
//   class Color_Bubble : public ColorStep {
//       void awake() override { ColorStep::awake(); setSound("Bubble", {"narr_bubble"}); }
//       void startGame() override { playSound("narr_bubble"); }
//       EndColorEvent& endEvent() override { return endColorEvent_Bubble; }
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

using EndColorEvent = Event<>;

class ColorStep : public GameStep {
public:
    using LwBase = GameStep;
    static constexpr const char* kJumpSound = "Sound/snd_jump";

    Vec2 _designSize = kDesignSize;
    /// The language's folder word: "Color" in Korean, else "Color_En".
    std::string _temp_path;
    /// The step's sounds by name, loaded from its folder's Sound/.
    std::map<std::string, std::shared_ptr<AudioClip>> _soundDict;

    /// Folder word, design size, touch flags off.
    void awake() override;

    /// Called by the host at START_GAME of the step.
    virtual void startGame() = 0;
    /// The end event the host listens to.
    virtual EndColorEvent& endEvent() = 0;

    /// "Color" in Korean, else "Color_En".
    static const char* folderWord();
    /// Loads "Game/<folder>/Common/<step>/Sound/<name>" for each name (a warning names a
    /// missing clip).
    void setSound(const std::string& step, std::initializer_list<const char*> names);
    /// Plays a clip of the table; -1 when it is missing or sound is off.
    int playSound(const std::string& name, float delay = 0, bool loop = false);
    /// Plays `clip` (nothing without one); -1 when none played.
    static int playClip(const std::shared_ptr<AudioClip>& clip, float delay = 0);
    /// Stops the effect `id` (if any) and sets it to -1.
    static void stopSound(int& id);
    /// Big twinkles over the whole screen, under the step.
    void celebrate();
    /// The child at `path`, or null with a warning naming it.
    GameObject* child(const std::string& path) const;
    /// A handle to this step, for callbacks that may outlive it.
    Handle<Component> self() { return Handle<Component>(this); }
};

}  // namespace lw::app
