#pragma once
// The spray: the can follows the child's finger and, while the finger is down, sprays; each
// patch of dust under the spray fades a little every frame until the car is clean.
#include <vector>

#include "app/games/repair/RepairStep.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/skeleton/SkeletonAnimation.h"

namespace lw::app {

class Repair_Spray : public RepairStep {
    LW_COMPONENT(Repair_Spray, RepairStep)
public:
    using EndRepairEvent_Spray = EndRepairEvent;
    enum TweenId { NONE = TweenIdDefault::Repair };
    /// The spray reaches dust this close to the finger.
    static constexpr float kReach = 100;
    /// Alpha a frame of spraying takes off a patch.
    static constexpr float kAlphaPerFrame = 0.01f;
    /// A patch this faint is gone.
    static constexpr float kCleanAlpha = 0.2f;
    static constexpr const char* kAnimation = "1";

    std::vector<Handle<GameObject>> dustObjList;
    Handle<GameObject> sprayAnchorObj;
    Handle<GameObject> characterSkeletonObj;
    static void fields(Fields<Repair_Spray>& f) {
        f("dustObjList", &Repair_Spray::dustObjList)(
            "sprayAnchorObj", &Repair_Spray::sprayAnchorObj)("characterSkeletonObj",
                                                             &Repair_Spray::characterSkeletonObj);
    }

    Handle<SkeletonAnimation> _sprayAnimation;
    int _successCnt = 0;
    int _sndId = -1;
    EndRepairEvent_Spray endRepairEvent_Spray;

    void awake() override;
    void startGame() override;
    void touchBegan() override;
    void touchMoved() override;
    void touchEnded() override;
    EndRepairEvent& endEvent() override { return endRepairEvent_Spray; }
    /// The bot presses on the first dusty patch and holds the spray on each in turn.
    bool autoplayPress(Vec2& design) override;
    bool autoplayHold(Vec2& design) override;

    /// Frames of spraying patch `i` has had.
    int framesOn(int i) const;
    /// Frames of spraying that clean patch `i` from its alpha at the start.
    int framesToClean(int i) const;
    /// The first patch still dusty, or -1.
    int firstDusty() const;

protected:
    void stopLoops() override { stopSound(_sndId); }

private:
    SkeletonAnimation* spray() const;
    SkeletonAnimation* car() const;
    void stopSpray();
    void clean(int i);
    std::vector<int> _frames;
    std::vector<float> _startAlpha;
};

}  // namespace lw::app
