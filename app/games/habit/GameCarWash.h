#pragma once
// The car wash: two cars, each in three steps. The child drags the car back and forth through the
// foam arch (foam), holds a finger to spray water from the cannons in turn and wash the soap
// bubbles off (rinse), and points the blower at the wet patches (dry); each dried car earns its
// card.
#include <memory>
#include <vector>

#include "app/games/habit/HabitGame.h"
#include "engine/routine/Routine.h"

namespace lw::app {

class GameCarWash : public HabitGame {
    LW_COMPONENT(GameCarWash, HabitGame)
public:
    enum CALL_TYPE { START_GAME = 0, NEXT_STEP = 1 };
    enum TweenId {
        NONE = TweenIdDefault::InGame,
        CAR_RETURN,
        CANNON_MOVE_LEFT,
        CANNON_MOVE_RIGHT,
        CANNON_MOVE_TOP,
        MACHINE_RETURN,
        CANNON_SCALE,
        CANNON_SCALE_PREPARE,
    };
    enum Job { FOAM = 0, RINSE = 1, DRY = 2 };
    static constexpr int kSteps = 6;
    static constexpr int kBubbles = 18;
    /// Percent of the foam bar one moving frame of dragging adds.
    static constexpr float kFoamPerFrame = 0.3f;
    /// How far the car may be dragged from its rest position.
    static constexpr Vec2 kDragReach{300, 80};
    /// A drop washes the first bubble this near, taking this much of its alpha a frame; a bubble
    /// at or below kWashedAlpha is gone.
    static constexpr float kWashReach = 100;
    static constexpr float kWashPerFrame = 0.005f;
    static constexpr float kWashedAlpha = 0.4f;
    /// The next cannon takes over once this many bubbles or fewer are left (after 3 and 8).
    static constexpr int kSecondCannonAt = 15;
    static constexpr int kThirdCannonAt = 10;
    /// Drops a burst makes, and the seconds between bursts.
    static constexpr int kBurstDrops = 9;
    static constexpr float kBurstSeconds = 0.3f;
    /// Units per second the cannons move.
    static constexpr float kCannonSpeed = 150;
    /// Alpha a wet patch loses a frame while the blower points at it, and below which it is dry.
    static constexpr float kDryPerFrame = 0.005f;
    static constexpr float kDryAlpha = 0.3f;
    /// Degrees per second the blower turns back.
    static constexpr float kBlowerReturnSpeed = 300;

    std::vector<std::shared_ptr<AudioClip>> characterSndList;
    std::vector<std::shared_ptr<Template>> bubbleTemplateList;
    std::shared_ptr<Template> waterTemplate;
    static void fields(Fields<GameCarWash>& f) {
        f("soundObject", &GameCarWash::soundObject)(
            "characterSndList", &GameCarWash::characterSndList)("panel", &GameCarWash::panel)(
            "gameObjTemplateList", &GameCarWash::gameObjTemplateList)(
            "bubbleTemplateList", &GameCarWash::bubbleTemplateList)("waterTemplate",
                                                                    &GameCarWash::waterTemplate);
    }

    /// Which pair of cars plays: 0 (cars 1 and 2) or 1 (cars 3 and 4); -1 until the first game
    /// of the process. Static for the process: the next game uses the other pair.
    static int _kindVal;
    Vec2 _prevTouchPos{0, 0};
    Vec2 _prevCheckPos{0, 0};
    Handle<GameObject> _carObj;
    int _sndId = -1;
    bool _isCarAnimation = false;
    bool _isMachineAnimation = false;
    Vec2 _carOriginPos{0, 0};
    Vec2 _carSize{0, 0};
    std::vector<Handle<GameObject>> _leftBubbleList;
    std::vector<Handle<GameObject>> _rightBubbleList;
    int _characterSndId = -1;
    std::vector<Handle<GameObject>> _bubbleList;
    std::vector<Handle<GameObject>> _waterList;
    std::vector<Handle<GameObject>> _cannonList;
    int _subStep = 0;
    Handle<GameObject> _machineObj;
    float _checkAngle[4] = {0, 0, 0, 0};

    void awake() override;
    void startGame() override;
    void initGame() override;
    void callBackWithType(int type) override;

    /// The current car's number from 0 (its card), its job.
    int carIndex() const { return _step / 3 + 2 * _kindVal; }
    static Job jobOf(int step) { return static_cast<Job>(step % 3); }
    /// The car's skeleton "spine" and its foam bar.
    GameObject* carSkeleton() const;
    class MyProgress* foamBar() const;
    /// The wet patch "1" to "3" of the current car.
    GameObject* wetSpot(int i) const;

    void cannonScale();
    void stopCannonScale();
    void moveCannon(Vec2 point);
    void stopMoveCannon(bool isBack);
    Routine makeWater();
    void stopMachine();

protected:
    bool acceptsTouches() const override { return _isUpdateEnable && _isTouchEnable; }
    void lateUpdate() override;

private:
    void makeFoam();
    void makeRinse();
    void makeDry();
    void findCar();
    void touchFoam();
    void moveFoam();
    void endFoam();
    void foamed();
    void makePuffs();
    void puffAt(Vec2 at, std::vector<Handle<GameObject>>& list);
    void touchRinse();
    void endRinse();
    void wash();
    void rinsed();
    void spray(int cannon, Vec2 from, int shot);
    void touchDry();
    void moveDry();
    void dry();
    void clearDrops();
    GameObject* activeCannon() const;
    bool botPressFoam(Vec2& design);
    bool botHoldFoam(Vec2& design);
    bool botPressRinse(Vec2& design);
    bool botHoldRinse(Vec2& design);
    bool botPressDry(Vec2& design);
    bool botHoldDry(Vec2& design);
    bool botAimRinse(Vec2& design) const;
    bool botAimDry(Vec2& design) const;
    RoutineHandle _waterRoutine;
    int _botFrame = 0;
};

}  // namespace lw::app
