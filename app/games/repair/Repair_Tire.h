#pragma once
// The tires: the child taps each old tire off the car on the lift, drags each new tire up from
// the trolley onto its place, then turns each one anticlockwise with a finger until it is tight.
#include <vector>

#include "app/games/repair/RepairStep.h"
#include "engine/resources/ComponentRegistry.h"

namespace lw::app {

class MyProgress;

/// One wheel's parts, found by name under its object.
struct Tire_Info {
    Handle<GameObject> dropObj;
    Handle<GameObject> startObj;
    Handle<GameObject> endObj;
    Handle<GameObject> moveObj;
    Handle<GameObject> arrowParentObj;
};

class Repair_Tire : public RepairStep {
    LW_COMPONENT(Repair_Tire, RepairStep)
public:
    using EndRepairEvent_Tire = EndRepairEvent;
    enum TweenId { NONE = TweenIdDefault::Repair, TIRE_SCALE, TIRE_MOVE };
    enum Phase { REMOVE = 0, MOUNT = 1, TURN = 2 };
    /// A tap this close to an old tire takes it off.
    static constexpr float kDropReach = 100;
    /// A press this close to a new tire at rest takes it.
    static constexpr float kStartReach = 80;
    /// The tire in the hand pulses this close to its place.
    static constexpr float kPulseReach = 180;
    /// A tire let go nearer its place than this is mounted; at this or farther it flies back.
    static constexpr float kMountReach = 100;
    /// A press this close to a mounted tire turns it.
    static constexpr float kTurnReach = 150;
    /// Degrees a tire is turned to be tight.
    static constexpr float kTight = 359;
    static constexpr float kRestY = 57;
    static constexpr float kBottomY = 55;
    static constexpr float kFlyBackSpeed = 3500;

    std::vector<Handle<GameObject>> tireObjList;
    Handle<GameObject> bottomObj;
    static void fields(Fields<Repair_Tire>& f) {
        f("tireObjList", &Repair_Tire::tireObjList)("bottomObj", &Repair_Tire::bottomObj);
    }

    std::vector<Tire_Info> _tireInfoList;
    int _step = REMOVE;
    int _successCnt = 0;
    int _selectedIdx = -1;
    Vec2 _prevTouchPos{0, 0};
    EndRepairEvent_Tire endRepairEvent_Tire;

    void awake() override;
    void setRepairGame() override;
    void startGame() override;
    void touchBegan() override;
    void touchMoved() override;
    void touchEnded() override;
    EndRepairEvent& endEvent() override { return endRepairEvent_Tire; }
    /// The bot taps each old tire off.
    bool autoplayTouch(Vec2& design) override;
    /// The bot takes a new tire or puts a finger beside a loose one.
    bool autoplayPress(Vec2& design) override;
    /// It drags the tire onto its ghost, or circles the tire anticlockwise until it is tight.
    bool autoplayHold(Vec2& design) override;

    /// The index of the wheel whose `part` ("drop", "start" or "move") a touch at `p` takes in
    /// the current phase, or -1.
    int wheelAt(Vec2 p) const;
    /// A wheel's part in the step's space.
    static Vec2 localOf(const Handle<GameObject>& h);
    /// The signed angle in degrees from `from` to `to` about `c`, negative anticlockwise.
    static float turnAngle(Vec2 c, Vec2 from, Vec2 to);
    /// The hint `name` ("1" or "2") of wheel `i`, or null.
    GameObject* hintOf(int i, const char* name) const;

private:
    void removeTire(int i);
    void bringNewTires();
    void showGhosts();
    void takeTire(int i);
    void dragTire();
    void dropTire();
    void mountTire(int i);
    void flyBack(int i);
    void turnTire();
    void tight(int i);
    void finish();
    void setScale(GameObject* o, float s);
    bool allNamed(Handle<GameObject> Tire_Info::*part, const char* name) const;
    float _botAngle = 0;
};

}  // namespace lw::app
