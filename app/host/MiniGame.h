#pragma once
// The pattern every mini-game follows: it waits for the host's startEvent, builds its play
// objects in initGame, routes the pointer to its touch handlers after all updates of the frame,
// reports successes to the host and hands over to the host's ending in endGame.
//
// A game says what each numbered step does in one table instead of `if (_step == ...)` chains:
//
//   void GameRescueCliff::awake() {
//       RescueGame::awake();
//       steps(kRopeStep)
//           .onMake([this] { makeRope(); })          // makeStep(3): find the step's objects
//           .onStart([this] { startRope(); })        // START_GAME of step 3
//           .onUpdate([this] { followRope(); })      // per frame while _isUpdateEnable
//           .onTouchBegan([this] { touchRope(); })
//           .botTouch([this](Vec2& d) { return botRope(d); });
//   }
//
// Steps that are components of their own (GameStep) need no touch or bot rows: their object
// routes its own touches, and the bot asks it when the row has no bot entry.
#include <functional>
#include <memory>
#include <vector>

#include "app/host/GameStep.h"
#include "app/host/TweenIdDefault.h"
#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "engine/render/DesignSize.h"
#include "engine/resources/ComponentRegistry.h"

namespace lw {
class Template;
}

namespace lw::app {

class GameScene;

class MiniGame : public GameStep {
public:
    using LwBase = GameStep;
    /// The kinds of callBackWithType shared by every game; games add their own from 2 on.
    enum CALL_TYPE { START_GAME = 0, NEXT_STEP = 1 };
    /// Seconds between the last step's NEXT_STEP and endGame, and between endGame and the
    /// removal of the last step's objects.
    static constexpr float kEndSeconds = 1;

    /// What one step does; every entry is optional.
    struct Step {
        std::function<void()> make, start, update, fixedUpdate;
        std::function<void()> touchBegan, touchMoved, touchEnded;
        std::function<bool(Vec2&)> botTouch, botPress, botHold;
    };
    /// Fills one row of the step table; each setter returns the row.
    class StepRow {
    public:
        explicit StepRow(Step& s) : _s(s) {}
        StepRow& onMake(std::function<void()> f) { return set(_s.make, std::move(f)); }
        StepRow& onStart(std::function<void()> f) { return set(_s.start, std::move(f)); }
        StepRow& onUpdate(std::function<void()> f) { return set(_s.update, std::move(f)); }
        StepRow& onFixedUpdate(std::function<void()> f) {
            return set(_s.fixedUpdate, std::move(f));
        }
        StepRow& onTouchBegan(std::function<void()> f) { return set(_s.touchBegan, std::move(f)); }
        StepRow& onTouchMoved(std::function<void()> f) { return set(_s.touchMoved, std::move(f)); }
        StepRow& onTouchEnded(std::function<void()> f) { return set(_s.touchEnded, std::move(f)); }
        StepRow& botTouch(std::function<bool(Vec2&)> f) { return set(_s.botTouch, std::move(f)); }
        StepRow& botPress(std::function<bool(Vec2&)> f) { return set(_s.botPress, std::move(f)); }
        StepRow& botHold(std::function<bool(Vec2&)> f) { return set(_s.botHold, std::move(f)); }

    private:
        template <class F>
        StepRow& set(F& field, F f) {
            field = std::move(f);
            return *this;
        }
        Step& _s;
    };

    Vec2 _designSize = kDesignSize;
    bool _isUpdateEnable = false;
    int _successCnt = 0;
    int _step = 0;
    /// The instantiated step objects, index = step (an empty handle where a template failed).
    std::vector<Handle<GameObject>> _gameObjList;

    void awake() override;
    void onDestroy() override;
    void fixedUpdate() override;

    /// Subscribed to the host's startEvent: starts or restarts the game.
    virtual void startGame() { initGame(); }
    /// Resets counters and flags and builds the play objects of step 0.
    virtual void initGame() = 0;
    /// Builds or arranges the objects of a step: the step table's make entry.
    virtual void makeStep(int step);
    /// Reacts to a CALL_TYPE event (or a game's own value).
    virtual void callBackWithType(int type) = 0;
    /// The current step's touch entries.
    void touchBegan() override;
    void touchMoved() override;
    void touchEnded() override;
    /// Hands over to the host's ending.
    virtual void endGame();

    /// The current step's bot entry; without one, the first step component under the step's
    /// object that has something to do.
    bool autoplayTouch(Vec2& design) override;
    bool autoplayPress(Vec2& design) override;
    bool autoplayHold(Vec2& design) override;

    /// The host this game was loaded with, or null.
    GameScene* gameScene() const;
    /// The pointer's design position (world position + half the design size).
    Vec2 touchDesignPosition() const;
    /// The live object of `step`, or null.
    GameObject* stepObject(int step) const;
    /// The index of the last step object.
    int lastStep() const { return static_cast<int>(_gameObjList.size()) - 1; }

protected:
    /// The row of `step` in the step table, made on first use.
    StepRow steps(int step);
    /// The row of `step`, or null when the game registered none.
    const Step* stepRowOf(int step) const;
    /// Runs the current step's start entry (START_GAME of that step).
    void startStep();
    /// Per-frame logic while _isUpdateEnable: the current step's update entry by default.
    virtual void gameUpdate();
    void stepUpdate() override;

    /// Destroys what is left of an earlier run's step objects, then instantiates each template
    /// under `parent`, inactive, one design width to the right. A template that fails leaves an
    /// empty handle so step numbers stay put.
    void buildSteps(const std::vector<std::shared_ptr<Template>>& templates, GameObject* parent);
    /// Moves a step object to the origin and activates it.
    void showStepObject(int step);
    /// NEXT_STEP as the step games run it: per-frame logic off and `_step` advanced at once; after
    /// the last step endGame a second later; otherwise a black cross-fade under `parent` that, at
    /// black, destroys the old step's objects, shows the new one and makes it, and when clear
    /// raises START_GAME. `blindAt` is the design area's centre in `parent`'s space; the tween ids
    /// are the blind sequence's and the end call's (0: none).
    void goToNextStep(GameObject* parent, Vec2 blindAt, int blindId = 0, int endId = 0);
    /// The cross-fade of goToNextStep began (the blind starts to darken).
    virtual void stepFadeStarted(int next) { (void)next; }
    /// Destroys the last step object `seconds` after the ending has started.
    void destroyLastStepLater(float seconds);
    /// Destroys every step object and empties the list.
    static void destroySteps(std::vector<Handle<GameObject>>& steps);

private:
    GameStep* stepComponentFor(bool (GameStep::*hook)(Vec2&), Vec2& design);
    std::vector<Step> _stepTable;
    Handle<GameObject> _host;
    Handle<Component> _botHolder;
    Event<>::Id _startListener = 0;
};

}  // namespace lw::app
