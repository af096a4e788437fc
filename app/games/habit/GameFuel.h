#pragma once
// The fuel station: two cars, each in two steps. The child holds the car until it has driven up
// to the pump (even steps), then holds the nozzle while the gauge fills (odd steps); Rello
// cheers and the car's card is awarded.
#include <memory>
#include <vector>

#include "app/games/habit/HabitGame.h"

namespace lw::app {

class GameFuel : public HabitGame {
    LW_COMPONENT(GameFuel, HabitGame)
public:
    enum CALL_TYPE { START_GAME = 0, NEXT_STEP = 1, ARROW_ANIMATION = 2 };
    enum TweenId { NONE = TweenIdDefault::InGame, ARROW_JUMP, CAR_MOVE, OIL_FILL };
    static constexpr float kCarReach = 200;
    static constexpr float kNozzleReach = 100;
    /// Units per second the car drives in.
    static constexpr float kDriveSpeed = 200;
    /// Gauge percent at the start of a refuelling, and percent per second while pumping.
    static constexpr float kFirstLevel = 15;
    static constexpr float kFillRate = 20;
    /// Seconds the car's voice is held off after it played.
    static constexpr float kVoiceGap = 2;

    std::vector<std::shared_ptr<AudioClip>> characterSndList;
    static void fields(Fields<GameFuel>& f) {
        f("soundObject", &GameFuel::soundObject)("characterSndList", &GameFuel::characterSndList)(
            "panel", &GameFuel::panel)("gameObjTemplateList", &GameFuel::gameObjTemplateList);
    }

    /// Which pair of cars plays: 0 (cars 1 and 2) or 1 (cars 3 and 4); -1 until the first game
    /// of the process. Static for the process: the next game uses the other pair.
    static int _kindVal;
    int _sndId = -1;
    Handle<GameObject> _carObj;
    Handle<GameObject> _arrowObj;
    Handle<GameObject> _characterObj;
    Handle<GameObject> _oilObj;
    Handle<GameObject> _gageObj;
    bool _isUpdateEnable2 = false;
    bool _isCharacterSndEnabled = true;

    void awake() override;
    void startGame() override;
    void initGame() override;
    void callBackWithType(int type) override;

    /// The current car's number from 0: the card it earns and the voice it speaks.
    int carIndex() const { return 2 * _kindVal + _step / 2; }
    /// The car's skeleton "spine", the gauge's bar.
    GameObject* carSkeleton() const;
    class MyProgress* gauge() const;

protected:
    bool acceptsTouches() const override { return _isUpdateEnable && _isTouchEnable; }
    void stepUpdate() override;

private:
    void makeDrive();
    void makeFill();
    void findShared();
    void touchDrive();
    void endDrive();
    void touchNozzle();
    void endNozzle();
    void arrived();
    void startPumping();
    void filled();
    void nozzleDone(int track);
    void showLevel();
    void sayCarVoice();
    bool botPressDrive(Vec2& design);
    bool botPressNozzle(Vec2& design);
    bool botHold(Vec2& design);
    Vec2 _botAt;
};

}  // namespace lw::app
