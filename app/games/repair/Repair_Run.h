#pragma once
// The test drive: the car drives to the right by itself over a road of segments; a tap makes it
// jump; stars on the road are collected; a boost, a sky jump and a bomb lie on the way; a gauge
// shows how far it is to the finish, where the car turns into its finish look.
#include <memory>
#include <string>
#include <vector>

#include "app/games/repair/RepairStep.h"
#include "engine/core/Event.h"
#include "engine/physics/PhysicsListener.h"
#include "engine/resources/ComponentRegistry.h"

namespace lw::app {

class Repair_Run : public RepairStep {
    LW_COMPONENT(Repair_Run, RepairStep)
public:
    using EndRepairEvent_Run = EndRepairEvent;
    enum TweenId { NONE = TweenIdDefault::Repair, SPEED_UP, SKY_JUMP };
    static constexpr float MOVE_SPEED = 450;
    static constexpr float BOOST_SPEED = 1.5f;
    static constexpr float _gravityScale = 70;
    static constexpr float kSegment = 3072;
    static constexpr float kCarX = 229;
    /// Every odd segment below MAX_CNT takes one of the three items.
    static constexpr int kMaxSegments = 7;
    static constexpr float kMagnetReach = 500;
    static constexpr float kBoostSeconds = 6;
    static constexpr float kBlinkFrom = 2;
    static constexpr float kStarSoundGap = 0.05f;

    int MAX_CNT = 6;
    float _maxScale = 1;
    float _minScale = 0.5f;
    static void fields(Fields<Repair_Run>& f) {
        f("MAX_CNT", &Repair_Run::MAX_CNT)("_maxScale", &Repair_Run::_maxScale)(
            "_minScale", &Repair_Run::_minScale);
    }

    EndRepairEvent_Run endRepairEvent_Run;
    float _boostSpeedVal = 0;
    Handle<GameObject> _templatesObj, _bgObj, _recordObj, _gageObj;
    std::vector<Handle<GameObject>> _carObjList;
    int _carIdx = 0;
    std::vector<int> _groundKindIdxList;
    int _groundCnt = 0;
    std::vector<std::string> _itemKindList;
    std::vector<Handle<GameObject>> starObjList;
    int _successCnt = 0;
    bool _isFinish = false, _isBomb = false, _isJump = false, _isBlink = false;
    float _boostTime = -1;
    bool _isSoundEnabled = true;
    float _soundTime = 0;

    void awake() override;
    void fixedUpdate() override;
    /// Called by the host once it has placed the car: makes the road and loads the sounds.
    void setCar();
    void setRepairGame() override;
    void startGame() override;
    void touchBegan() override;
    void setJump(bool isSky);
    void endJump();
    void speedUp(float lastSpeed, bool isUp);
    void setBomb();
    void setSkyJump();
    void setBoost();
    void setRecord(bool isBig);
    void makeGround();
    void makeStar(GameObject* groundObj);
    void makeItem(GameObject* groundObj);
    void makeBird();
    void makeCloud();
    /// The car that is shown and driven.
    GameObject* getCarObj() const;
    /// The car root "Car" (or "Car_jump").
    GameObject* carRoot() const;
    /// The scrolling container of the road.
    GameObject* ground() const;
    EndRepairEvent& endEvent() override { return endRepairEvent_Run; }
    /// The bot jumps for the raised stars.
    bool autoplayTouch(Vec2& design) override;

protected:
    bool loadsWhenCreated() const override { return false; }
    void stepUpdate() override;

private:
    void magnet();
    void boostTick();
    void endBoost();
    void finish();
    void onBoostCar(int track);
    GameObject* templateOf(const std::string& path) const;
    GameObject* make(const std::string& prefab, GameObject* parent, const std::string& name,
                     Vec2 at, Vec2 scale);
    void linkCollider(GameObject* o);
    int _segments = 6;
};

/// On the car bodies, the stars and the items: passes their contacts to the drive.
class Repair_Run_Collider : public Component, public PhysicsListener {
    LW_COMPONENT(Repair_Run_Collider, Component)
public:
    Handle<Repair_Run> runGame;
    static void fields(Fields<Repair_Run_Collider>&) {}

    void onCollisionEnter2D(const Collision2D& collision) override;
    void onTriggerEnter2D(Collider2D& other) override;
    void starTriger(Collider2D& col);
    void itemTriger(Collider2D& col);
};

}  // namespace lw::app
