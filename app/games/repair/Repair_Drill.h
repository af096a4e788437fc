#pragma once
// The bolts: each tap on a glowing hole of the car drives a bolt in with the drill; while one is
// being drilled the others wait. The bolts follow the car's hole bones as it moves.
#include <memory>
#include <string>
#include <vector>

#include "app/games/repair/RepairStep.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/resources/Template.h"

namespace lw::app {

class Repair_Drill : public RepairStep {
    LW_COMPONENT(Repair_Drill, RepairStep)
public:
    using EndRepairEvent_Drill = EndRepairEvent;
    enum TweenId { NONE = TweenIdDefault::Repair };
    static constexpr Vec2 kDrillAt{903, 81};
    /// A tap this close to a free bolt's hit point drills it.
    static constexpr float kReach = 100;
    /// A bolt's hit point lies this far above it.
    static constexpr float kHitAbove = 50;
    static constexpr float kSparkleAfter = 1.7f;
    static constexpr int kDrillTrack = 1;

    Handle<GameObject> targetObj;
    int boltCnt = 0;
    std::string animationName;
    bool isCorra = false;
    float addBoltPosY = 0;
    static void fields(Fields<Repair_Drill>& f) {
        f("targetObj", &Repair_Drill::targetObj)("boltCnt", &Repair_Drill::boltCnt)(
            "animationName", &Repair_Drill::animationName)("isCorra", &Repair_Drill::isCorra)(
            "addBoltPosY", &Repair_Drill::addBoltPosY);
    }

    std::shared_ptr<const Template> boltTemplate;
    Handle<GameObject> _drillObj;
    std::vector<Handle<GameObject>> _boltObjList;
    int _drillSortOrder = 4;
    int _successCnt = 0;
    EndRepairEvent_Drill endRepairEvent_Drill;

    void awake() override;
    void setRepairGame() override;
    void startGame() override;
    void touchBegan() override;
    void touchEnded() override { _isBeginTouch = false; }
    EndRepairEvent& endEvent() override { return endRepairEvent_Drill; }
    /// The bot taps the first bolt still loose.
    bool autoplayTouch(Vec2& design) override;

    /// Where a tap drills bolt `i`: the car's position + the bolt's + kHitAbove up.
    Vec2 hitPoint(int i) const;
    /// The index of the free bolt a tap at `p` drills, or -1.
    int boltAt(Vec2 p) const;

protected:
    void stepUpdate() override;

private:
    void drilled(int i);
    void finish();
    GameObject* bolt(int i) const;
    std::vector<std::string> _holeBones;
};

}  // namespace lw::app
