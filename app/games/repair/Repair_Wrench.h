#pragma once
// The wrench: the spanner sits on one of Dunmo's rusty nuts at a time; the child grabs its grip
// and turns it clockwise until the nut has gone round once and its rust is gone, nut after nut.
#include <memory>
#include <vector>

#include "app/games/repair/RepairStep.h"
#include "engine/render/Sprite.h"
#include "engine/resources/ComponentRegistry.h"

namespace lw::app {

class Repair_Wrench : public RepairStep {
    LW_COMPONENT(Repair_Wrench, RepairStep)
public:
    using EndRepairEvent_Rench = EndRepairEvent;
    enum TweenId { NONE = TweenIdDefault::Repair, WRENCH_FADE, ARROW_FADE };
    /// A press this close to the grip takes the spanner.
    static constexpr float kGrabReach = 70;
    /// Degrees a nut turns to come clean.
    static constexpr float kTurnsToClean = 360;
    /// Only a stroke of less than this (clockwise) turns the spanner.
    static constexpr float kMaxStroke = 90;
    /// The hint arrow's place beside the nut in work.
    static constexpr Vec2 kArrowOffset{64, -108};
    /// The rust's colour over a nut (0 to 255); its alpha fades as the nut turns.
    static constexpr float kRustShade = 30;
    static constexpr float kRustAlpha = 100;

    Handle<GameObject> wrenchObj;
    Handle<GameObject> arrowObj;
    Handle<GameObject> wrenchPointObj;
    std::vector<Vec2> nutPositionList;
    int nutSortOrder = 1;
    static void fields(Fields<Repair_Wrench>& f) {
        f("wrenchObj", &Repair_Wrench::wrenchObj)("arrowObj", &Repair_Wrench::arrowObj)(
            "wrenchPointObj", &Repair_Wrench::wrenchPointObj)(
            "nutPositionList", &Repair_Wrench::nutPositionList)("nutSortOrder",
                                                                &Repair_Wrench::nutSortOrder);
    }

    std::shared_ptr<Sprite> wrenchSprite, nutSprite, arrowSprite;
    std::vector<Handle<GameObject>> _nutObjList;
    int _successCnt = 0;
    float rotateSum = 0;
    EndRepairEvent_Rench endRepairEvent_Rench;

    void awake() override;
    void setRepairGame() override;
    void startGame() override;
    void touchBegan() override;
    void touchMoved() override { touchMoveed(); }
    /// A release only ends the touch.
    void touchEnded() override { _isBeginTouch = false; }
    void touchMoveed();
    /// Puts the spanner, its grip and the arrow on the next nut and fades them in.
    void setWrench();
    EndRepairEvent& endEvent() override { return endRepairEvent_Rench; }
    /// The bot presses the grip and holds a finger a quarter-turn clockwise of it.
    bool autoplayPress(Vec2& design) override;
    bool autoplayHold(Vec2& design) override;

    /// The nut in work, or null.
    GameObject* currentNut() const;
    /// The spanner's turning point in the step (where the nut in work is).
    Vec2 anchorPosition() const { return _anchorAt; }
    /// The grip in the step.
    Vec2 grabPosition() const { return _anchorAt + _grabOffset; }
    /// The signed angle in degrees from `v` to `t`, positive clockwise.
    static float clockwiseAngle(Vec2 v, Vec2 t);

private:
    void turn(float a);
    void nutDone();
    GameObject* anchor() const;
    void setAlpha(const Handle<GameObject>& h, float a);
    Vec2 _anchorAt{0, 0};
    Vec2 _grabOffset{0, 0};
};

}  // namespace lw::app
