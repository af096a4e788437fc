#pragma once
// The wake-up alarm: a bedroom with an alarm clock and four sleeping cars. The child presses and
// lets go of the clock, which rings while the room slides into view, then wakes each car by
// rubbing near it until its bar is full; every awake car earns a card. The two bedrooms take
// turns from one game to the next.
#include <memory>
#include <vector>

#include "app/games/habit/HabitGame.h"

namespace lw::app {

class MyProgress;

class GameWakeUp : public HabitGame {
    LW_COMPONENT(GameWakeUp, HabitGame)
public:
    // Value 1 is named but never raised: the game has one continuous scene.
    enum CALL_TYPE { START_GAME = 0, CLEAR_STEP = 1 };
    enum TweenId { ARROW_JUMP = TweenIdDefault::InGame, ALRAM_SCALE };
    static constexpr int kCars = 4;
    /// The clock before the room slides, and how near a press must be.
    static constexpr Vec2 kClockAt{512, 384};
    static constexpr float kClockReach = 100;
    /// How near a press must be to select a car, and how far the finger may go and still rub.
    static constexpr float kCarReach = 150;
    static constexpr float kRubReach = 500;
    /// Percent a car's bar starts at, and what one call adds per unit of movement (at most
    /// kMaxRub units count).
    static constexpr float kStartLevel = 10;
    static constexpr float kRubRate = 0.01f;
    static constexpr float kMaxRub = 50;
    /// The end of the slide (local y of the room) and its seconds.
    static constexpr float kSlideSeconds = 4;

    std::vector<std::shared_ptr<AudioClip>> characterSndList1;
    std::vector<std::shared_ptr<AudioClip>> characterSndList2;
    static void fields(Fields<GameWakeUp>& f) {
        f("soundObject", &GameWakeUp::soundObject)("characterSndList1",
                                                   &GameWakeUp::characterSndList1)(
            "characterSndList2", &GameWakeUp::characterSndList2)("panel", &GameWakeUp::panel)(
            "gameObjTemplateList", &GameWakeUp::gameObjTemplateList);
    }

    Handle<GameObject> _gameObj;
    /// Which bedroom plays: 0 or 1; -1 until the first game of the process. Static for the
    /// process: the next game uses the other bedroom.
    static int _kindVal;
    Handle<GameObject> _alramObj;
    Handle<GameObject> _arrowObj;
    Handle<GameObject> _bgObj;
    std::vector<Handle<GameObject>> _carList;
    int _selectedIdx = -1;
    int _prevSelectedIdx = -1;
    bool _isTouchIn = false;
    Vec2 _prevTouchPos{0, 0};
    bool _isCarAnimation = false;
    int _sndId = -1;

    void awake() override;
    void startGame() override;
    void initGame() override;
    void callBackWithType(int type) override;

    /// Car `i`'s skeleton and bar.
    GameObject* carSkeleton(int i) const;
    MyProgress* carBar(int i) const;

private:
    void makeRoom();
    void touchClock();
    void moveClock();
    void endClock();
    void clockDone(int track);
    void touchCar();
    void rubCar();
    void endCar();
    void wake(int i);
    void showBar(int i, bool shown);
    void showHint();
    const std::vector<std::shared_ptr<AudioClip>>& voices() const;
    bool botTapClock(Vec2& design);
    bool botPressCar(Vec2& design);
    bool botRub(Vec2& design);
    Vec2 _botAt;
    int _botSide = 1;
};

}  // namespace lw::app
