#pragma once
// What every rescue game shares around its sticker step (0) and its two transformation steps
// (2 and 4): loading their templates in the child's language, the start of a play-through, the
// step transition and the hand-over to the host's ending. A rescue game registers its own steps
// (1, 3, 5, ...) in the step table in its awake; a step whose objects are missing is skipped.
#include <memory>
#include <vector>

#include "app/audio/SoundObject.h"
#include "app/games/rescue/Rescue_Type.h"
#include "app/host/MiniGame.h"
#include "engine/core/GameObject.h"
#include "engine/resources/Template.h"

namespace lw::app {

class Rescue_Change;
class Rescue_Sticker;

class RescueGame : public MiniGame {
public:
    using LwBase = MiniGame;
    static constexpr int kStickerStep = 0;
    static constexpr int kFirstChangeStep = 2;
    static constexpr int kSecondChangeStep = 4;
    static constexpr float kStepGap = 2;
    /// A won step's card comes this long after the win, the next step this long after the card.
    static constexpr float kCardAfter = 1;
    static constexpr float kNextAfterCard = 3;
    /// The music fades at a transition into these steps (each starts its own).
    static constexpr int kFadeMusicFirst = 3;
    static constexpr int kFadeMusicLast = 5;

    /// Step 1 of the concrete and well rescues: the left vehicle drives in to `x` while `move`
    /// plays and `call` is heard; there one of `messages` plays after `messageDelay`, the left
    /// vehicle cheers ("2" once), then reacts ("3" looping), the right one cheers, card 0 is
    /// awarded, and the second pass of the reaction moves on.
    struct Arrival {
        float x;
        const char* move;
        const char* call;
        const char* messages[2];
        float messageDelay;
    };

    /// Which characters a rescue game uses in its shared steps.
    struct Cast {
        Rescue_Type left, right;
        Vec2 leftPos, rightPos;
        Rescue_Type change2, change4;
    };

    SoundObject soundObject;
    Handle<GameObject> panel;
    std::vector<std::shared_ptr<Template>> gameObjTemplateList;

    int _subStep = 0;
    bool _isMakeBg = false;
    int _narrSndId = -1;
    int _sirenId = -1;
    /// Something the current step needs is missing: it is skipped at its START_GAME.
    bool _stepBroken = false;

    void awake() override;

    /// Puts the sticker and change templates of the current language at steps 0, 2 and 4.
    void setRescueGame();
    void initGame() override;
    void makeStep(int step) override;
    void callBackWithType(int type) override;
    void endGame() override;
    void endRescueEvent_Sticker();
    void endRescueEvent_Change();

    Rescue_Sticker* sticker() const;
    Rescue_Change* change() const;
    /// "Rescue" in Korean, else "Rescue_En".
    static const char* folder();

    /// A point of the panel's space for an object anywhere under it.
    Vec2 panelPosition(GameObject* o) const;
    /// The design point of a point of the panel's space.
    Vec2 designOf(Vec2 panelPoint) const;
    /// A point of `o`'s local space (a bone of its skeleton, its picture's middle) in the
    /// panel's space.
    Vec2 panelPoint(GameObject* o, Vec2 local) const;
    /// A point of the panel's space in the local space of `space` (the panel point without one).
    Vec2 panelToLocal(GameObject* space, Vec2 panelPoint) const;
    /// The touch in the panel's space.
    Vec2 touchInPanel() const;

protected:
    virtual Cast cast() const = 0;
    /// Resets the game's own fields at the start of a play-through.
    virtual void resetGame() {}
    /// NEXT_STEP of `ended`, before anything changes.
    virtual void stepEnded(int ended) { (void)ended; }
    /// A CALL_TYPE value of the game's own (2 on).
    virtual void gameCallBack(int type) { (void)type; }
    void stepFadeStarted(int next) override;
    /// Runs an arrival on the two vehicles (the step-1 skeletons).
    void arrive(const Arrival& a, const Handle<GameObject>& left, const Handle<GameObject>& right);
    /// After a second the card `card`, then after `nextAfter` seconds more the next step.
    void cardThenNextStep(int card, float nextAfter = kNextAfterCard);
    /// Plays a named clip of soundObject; -1 when it is missing or sound is off.
    int playSound(const char* name, bool loop = false, float delay = 0, float volume = 1);
    /// A child of the current step's object.
    GameObject* stepChild(const char* name) const;
    /// A child the current step cannot do without: missing, it is named in a warning and the
    /// step is skipped.
    Handle<GameObject> need(const char* name);
    /// The same for a skeleton whose animations drive the step.
    Handle<GameObject> needRig(const char* name);
    /// Marks the current step as unplayable, naming what is missing.
    void stepMissing(const std::string& what);

private:
    void makeSticker();
    void makeChange(int step);
    void startSticker();
    void startChange();
    Event<>::Id _stickerEnd = 0;
    Event<>::Id _changeEnd = 0;
};

}  // namespace lw::app
