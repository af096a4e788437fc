#pragma once
// The pattern every mini-game follows: it waits for the host's startEvent, builds its play
// objects in initGame, routes the pointer to its touch handlers after all updates of the frame,
// reports successes to the host and hands over to the host's ending in endGame.
#include <vector>

#include "app/host/TweenIdDefault.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/resources/ComponentRegistry.h"

namespace lw::app {

class GameScene;

class MiniGame : public Component {
public:
    using LwBase = Component;
    /// The kinds of callBackWithType shared by every game; games add their own from 2 on.
    enum CALL_TYPE { START_GAME = 0, NEXT_STEP = 1 };

    Vec2 _designSize{1024, 614};
    bool _isTouchEnable = false;
    bool _isUpdateEnable = false;
    bool _isBeginTouch = false;
    int _successCnt = 0;
    int _step = 0;

    void awake() override;
    void onDestroy() override;
    void lateUpdate() override;

    /// Subscribed to the host's startEvent: starts or restarts the game.
    virtual void startGame() { initGame(); }
    /// Resets counters and flags and builds the play objects of step 0.
    virtual void initGame() = 0;
    /// Builds or arranges the objects of a step.
    virtual void makeStep(int step) { (void)step; }
    /// Reacts to a CALL_TYPE event (or a game's own value).
    virtual void callBackWithType(int type) = 0;
    virtual void touchBegan() {}
    virtual void touchMoved() {}
    virtual void touchEnded() {}
    /// Hands over to the host's ending.
    virtual void endGame();

    /// The design point the autoplay bot should tap now; false when it should wait.
    virtual bool autoplayTouch(Vec2& design) {
        (void)design;
        return false;
    }
    /// The design point the bot should press and keep holding (a drag, a charge, steering).
    virtual bool autoplayPress(Vec2& design) {
        (void)design;
        return false;
    }
    /// While the bot holds: where the pointer should be now; false releases it there.
    virtual bool autoplayHold(Vec2& design) {
        (void)design;
        return false;
    }

    /// The host this game was loaded with, or null.
    GameScene* gameScene() const;
    /// The pointer's design position (world position + half the design size).
    Vec2 touchDesignPosition() const;

protected:
    /// Destroys what is left of an earlier run's step objects and empties the list.
    static void destroySteps(std::vector<Handle<GameObject>>& steps);
    /// Destroys the last step object `seconds` after the ending has started.
    void destroyLastStepLater(const std::vector<Handle<GameObject>>& steps, float seconds);
    /// The game's per-frame logic, run after all updates while _isUpdateEnable is set.
    virtual void gameUpdate() {}
    /// The per-frame step: pause and held-button tests, per-frame logic, touch routing.
    void perFrameStep();
    /// Calls the touch handler that the first pointer's state asks for.
    void routeTouch();

private:
    Handle<GameObject> _host;
    Event<>::Id _startListener = 0;
};

}  // namespace lw::app
