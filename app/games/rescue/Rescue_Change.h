#pragma once
// The transformation step of the rescue games: while the child holds a finger anywhere, the
// vehicle charges (animation, voice, charge sound, a bar and a scrolling background); letting go
// plays the charge backwards and drains the bar. Two full charges transform it for good.
#include <memory>
#include <vector>

#include "app/games/rescue/Rescue_Type.h"
#include "app/host/GameStep.h"
#include "app/host/TweenIdDefault.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/resources/ComponentRegistry.h"

namespace lw {
class SkeletonAnimation;
}

namespace lw::app {

class MyProgress;

class Rescue_Change : public GameStep {
    LW_COMPONENT(Rescue_Change, GameStep)
public:
    using EndRescueEvent_Change = Event<>;
    enum TweenId { NONE = TweenIdDefault::Rescue, BG_MOVE };
    /// Seconds the bar takes from empty to full, either way.
    static constexpr float kFullBarSeconds = 2.667f;
    static constexpr float kBgTravel = -1971;
    static constexpr float kBgSeconds = 2;

    EndRescueEvent_Change endRescueEvent_Change;
    Handle<GameObject> _bgObj;
    Handle<GameObject> _changeSkeleton[3];
    Handle<GameObject> _progressObj;
    std::vector<std::shared_ptr<AudioClip>> _soundList;
    int _subStep = 0;
    int _sndId = -1;
    std::shared_ptr<AudioClip> _narrClip;
    std::vector<std::shared_ptr<AudioClip>> _changeEffectClipList;
    int _changeEffectId = -1;
    /// The character's "hint" child (a TouchHint), when its template has one.
    Handle<GameObject> _hintObj;

    static void fields(Fields<Rescue_Change>&) {}

    void awake() override;

    /// Builds the step for one character: shows its child and wires its forms.
    void setType(Rescue_Type type);
    /// Music, narration, touch on; the background waits for a press.
    void StartGame();
    void touchBegan() override;
    void touchEnded() override;
    /// The bot holds the screen through each charge.
    bool autoplayPress(Vec2& design) override;
    bool autoplayHold(Vec2& design) override;

    /// The bar of the character being charged, or null.
    MyProgress* progress() const;
    /// The form being charged now, or null once done.
    SkeletonAnimation* currentForm() const;

private:
    void onFirstForm(int track);
    void onSecondForm(int track);
    void onFinalForm(int track);
    void backToIdle(GameObject* form);
    void stopSounds();
};

}  // namespace lw::app
