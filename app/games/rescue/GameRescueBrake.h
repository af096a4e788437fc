#pragma once
// The brake rescue: Wickit, the mail truck, races down the road with failed brakes. After the
// sticker step Skeen flies in over the road (1), Skeen transforms (2), the child taps the swerving
// Wickit so that Skeen pulls her back on his wire (3), Corra transforms (4) and the child taps
// Corra quickly to keep her pushing against Wickit with her shield until she stops (5).
#include <string>

#include "app/games/rescue/RescueGame.h"

namespace lw {
class SkeletonAnimation;
}

namespace lw::app {

class MyProgress;

class GameRescueBrake : public RescueGame {
    LW_COMPONENT(GameRescueBrake, RescueGame)
public:
    enum TweenId {
        NONE = TweenIdDefault::InGame,
        BG_MOVE,
        WICKIT_MOVE,
        BEGIN_TOUCH,
        CORRA_MOVE_RIGHT,
        CORRA_MOVE_LEFT,
    };
    static constexpr int kFlyInStep = 1;
    static constexpr int kWireStep = 3;
    static constexpr int kShieldStep = 5;
    /// Step 3: a tap on Wickit fills the bar for at most this long; a full bar takes kWireFill.
    static constexpr float kWickitReach = 70;
    static constexpr float kPullWindow = 0.5f;
    static constexpr float kWireFill = 5;
    static constexpr float kRoadSlowing = 0.01f;
    /// Step 5: a tap keeps Corra pushing this long; an unbroken push of kPushFill stops Wickit.
    static constexpr float kCorraReach = 200;
    static constexpr float kPushWindow = 0.5f;
    static constexpr float kPushFill = 6;
    /// The step-5 road's scroll per frame: Wickit pushing Corra back, Corra pushing.
    static constexpr float kPushedBack = 3;
    static constexpr float kPushing = -2;

    static void fields(Fields<GameRescueBrake>& f) {
        f("soundObject", &GameRescueBrake::soundObject)("panel", &GameRescueBrake::panel)(
            "gameObjTemplateList", &GameRescueBrake::gameObjTemplateList);
    }

    Handle<GameObject> _leftSkeleton, _rightSkeleton;
    int _skeenSndId = -1;
    Handle<GameObject> _bgObj, _wickitSkeleton, _skeenSkeleton, _wireObj, _progressObj;
    float _bgTimeScale = 1;
    bool _isAnimation = false;
    bool _isWireUpdateEnabled = false;
    Handle<GameObject> _corraSkeleton;
    float _moveSpeed = 0;
    int _sndId = -1;
    std::string _wickitSndPath;
    std::string _temp_path;
    /// Step 3 and 5 are each won once.
    bool _isWon = false;

    void awake() override;
    void startGame() override;
    void makeStep(int step) override;
    /// Wickit swerves to the other side of the road, again and again (step 3).
    void moveWickit();
    /// The wire from Wickit's roof to Skeen's winch.
    void settingWire();
    /// The shield at Corra's bumper.
    void settingShiled();
    /// Wickit's body bumped into the shield: it bounces off and comes back; Corra recoils.
    void corraCollision();

    /// The bar of steps 3 and 5, or null.
    MyProgress* bar() const;
    /// Where taps on Wickit are measured from: the middle of her picture, in the panel's space.
    Vec2 wickitHitPoint() const;
    /// Where taps on Corra are measured from.
    Vec2 corraHitPoint() const;
    /// The pushes of step 5 must come quicker than the bot's usual taps.
    float autoplayTapGap() const override;

protected:
    Cast cast() const override;
    void resetGame() override;
    void stepEnded(int ended) override;
    bool acceptsTouches() const override { return _isUpdateEnable && _isTouchEnable; }
    void stepUpdate() override;

private:
    void makeFlyIn();
    void startFlyIn();
    void makeWire();
    void startWire();
    void tapWickit();
    void pulled();
    void makeShield();
    void startShield();
    void tapCorra();
    void pushWon();
    void pushEnded();
    void shieldCall();
    void followShield();
    bool botWickit(Vec2& design);
    bool botCorra(Vec2& design);
    SkeletonAnimation* rig(const Handle<GameObject>& h) const;
    GameObject* shield() const;
};

}  // namespace lw::app
