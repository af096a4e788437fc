#pragma once
// The wash: first the child rubs the soap over the muddy areas until foam covers each; then the
// child aims the shower head, whose four nozzles spray drops, and every drop that hits a bubble
// washes it a little until all the foam is gone.
#include <map>
#include <memory>
#include <vector>

#include "app/games/repair/RepairStep.h"
#include "engine/render/Sprite.h"
#include "engine/resources/ComponentRegistry.h"

namespace lw::app {

struct Shower_Info {
    std::vector<Handle<GameObject>> bubbleList;
    int appearCnt = 0;
    int remainCnt = 0;
    Handle<GameObject> dustObj;
    static void fields(Fields<Shower_Info>& f) {
        f("bubbleList", &Shower_Info::bubbleList)("appearCnt", &Shower_Info::appearCnt)(
            "remainCnt", &Shower_Info::remainCnt)("dustObj", &Shower_Info::dustObj);
    }
};

class Repair_Shower : public RepairStep {
    LW_COMPONENT(Repair_Shower, RepairStep)
public:
    using EndRepairEvent_Shower = EndRepairEvent;
    enum TweenId { NONE = TweenIdDefault::Repair, SOAF_BACK, HEAD_ROTATE, MAKE_WATER };
    static constexpr float kRubReach = 70;
    static constexpr float kWashReach = 50;
    /// The shower answers touches at least this far right of its head.
    static constexpr float kAimRight = 100;
    static constexpr float kAimUp = 10;
    static constexpr float kAimDown = -45;
    static constexpr int kNozzles = 4;
    static constexpr float kDropSpeed = 800;
    static constexpr float kDropGravity = 25;
    static constexpr float kDropSpin = -0.4f;
    /// So that the spin above turns a drop about as fast as its arc bends (mass x units^2).
    static constexpr float kDropInertia = 1.3f;
    /// Hits that wash a bubble away (each takes a tenth of its alpha).
    static constexpr int kHitsToWash = 5;

    std::vector<Shower_Info> showerInfoList;
    std::vector<Handle<GameObject>> bodyList;
    static void fields(Fields<Repair_Shower>& f) {
        f("showerInfoList", &Repair_Shower::showerInfoList)("bodyList", &Repair_Shower::bodyList);
    }

    Handle<GameObject> soafObj;
    Handle<GameObject> showerObj;
    Handle<GameObject> _showerHeadObj;
    std::vector<std::shared_ptr<Sprite>> bubbleSpriteList;
    std::shared_ptr<Sprite> waterSprite;
    int _subStep = 0;
    int _successCnt = 0;
    Vec2 _touchPos{0, 0};
    std::vector<Handle<GameObject>> _waterObjList;
    int _sndId = -1;
    EndRepairEvent_Shower endRepairEvent_Shower;

    void awake() override;
    void setRepairGame() override;
    void startGame() override;
    void touchBegan() override;
    void touchMoved() override;
    void touchEnded() override;
    void fixedUpdate() override;
    void makeWater();
    void soafBack();
    void headBack();
    EndRepairEvent& endEvent() override { return endRepairEvent_Shower; }
    /// The bot rubs each area that still takes foam, then sprays the bubbles left.
    bool autoplayPress(Vec2& design) override;
    bool autoplayHold(Vec2& design) override;

    /// The shower head's position in the step.
    Vec2 headPosition() const;
    /// The head's z angle in -180 to 180.
    float headAngle() const;
    /// Whether every area is foamed (soap) or washed (shower).
    bool allFoamed() const;
    bool allWashed() const;
    /// How many drops have hit a bubble still on the car.
    int hitsOf(const GameObject* bubble) const;

protected:
    void stepUpdate() override;
    void stopLoops() override { stopSound(_sndId); }

private:
    void rub(Vec2 p);
    void aimAt(Vec2 p, bool first);
    void wash(GameObject* drop);
    void removeFallenDrops();
    bool areaTakesFoam(const Shower_Info& a) const;
    bool botTarget(Vec2& at) const;
    std::map<const GameObject*, int> _hits;
    std::vector<bool> _washed;
    std::vector<bool> _foamed;
};

}  // namespace lw::app
