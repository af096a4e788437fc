#pragma once
// The last check: the child first puts Tarvo's parts back with stickers, Tarvo jumps for joy,
// then the child holds a button that lowers the scanner screen over him; letting go stops it.
// When the screen is down the result shows and the step ends.
#include <memory>

#include "app/games/repair/RepairStep.h"
#include "app/games/reward/StickerGame.h"
#include "engine/resources/ComponentRegistry.h"

namespace lw::app {

class Repair_Scan_2 : public RepairStep {
    LW_COMPONENT(Repair_Scan_2, RepairStep)
public:
    using EndRepairEvent_Scane_2 = EndRepairEvent;
    enum TweenId { NONE = TweenIdDefault::Repair, DISPLAY_MOVE };
    static constexpr float kButtonReach = 100;
    /// The screen's rest after the celebration, and how far down it goes (from the top).
    static constexpr float kScreenReady = 790;
    static constexpr float kScreenDownFromTop = 254;
    static constexpr float kScreenSpeed = 100;
    static constexpr float kReleaseLift = 5;
    static constexpr int kJoyTrack = 2;
    static constexpr int kJoyLoops = 2;

    Handle<StickerGame> stickerGame;
    Handle<GameObject> characterSkeleton;
    Handle<GameObject> displayObj;
    bool isSkeen = false;
    std::shared_ptr<AudioClip> snd_yaho;
    float jumpDelay = 0;
    static void fields(Fields<Repair_Scan_2>& f) {
        f("stickerGame", &Repair_Scan_2::stickerGame)("characterSkeleton",
                                                      &Repair_Scan_2::characterSkeleton)(
            "displayObj", &Repair_Scan_2::displayObj)("isSkeen", &Repair_Scan_2::isSkeen)(
            "snd_yaho", &Repair_Scan_2::snd_yaho)("jumpDelay", &Repair_Scan_2::jumpDelay);
    }

    Handle<GameObject> buttonObj;
    int _sndId = -1;
    EndRepairEvent_Scane_2 endRepairEvent_Scane_2;

    void awake() override;
    void setRepairGame() override;
    void startGame() override;
    void touchBegan() override;
    void touchEnded() override;
    void endStickerEvent();
    EndRepairEvent& endEvent() override { return endRepairEvent_Scane_2; }
    /// The bot holds the button once it is ready (the stickers are the sticker game's).
    bool autoplayPress(Vec2& design) override;
    bool autoplayHold(Vec2& design) override;

    /// The sliding screen ("Sprite" of the display), or null.
    GameObject* screen() const;
    /// Where the button's "normal" lies in the step, or null.
    GameObject* buttonPart(const char* name) const;
    /// Where the screen stops coming down: design height - 254.
    float screenDownY() const { return _designSize.y - kScreenDownFromTop; }

protected:
    void stopLoops() override { stopSound(_sndId); }

private:
    void onCar(int track, float trackTime, float end);
    void pressLook(bool pressed);
    void screenDown();
    bool _isReady = false;
    bool _listening = false;
};

}  // namespace lw::app
