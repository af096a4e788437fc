#pragma once
// The cliff rescue: Pipsa hangs over a cliff. After the sticker step Skeen flies in (1), Tarvo
// transforms (2), the child taps Pipsa twenty times while Tarvo pulls her up on the rope (3),
// Skeen transforms (4) and the child steers Skeen to carry her to safety (5).
#include "app/games/rescue/RescueGame.h"
#include "engine/render/Affine2.h"

namespace lw::app {

class GameRescueCliff : public RescueGame {
    LW_COMPONENT(GameRescueCliff, RescueGame)
public:
    enum TweenId {
        NONE = TweenIdDefault::InGame,
        ROPE_UP,
        PIPSA_SND,
        ROPE_SOUND_STOP,
        PIPSA_CRY_LOOP,
    };
    static constexpr int kHitsToRescue = 20;
    static constexpr float kHitRadius = 100;
    static constexpr float kHitImpulse = 200;
    /// The rope's length at 100 %, in the units of the rope top's object.
    static constexpr float kRopeLength = 3.69f;
    static constexpr float kFlySpeed = 300;
    static constexpr float kDeadZone = 5;
    static constexpr float kFacingHysteresis = 3;
    static constexpr float kPickUpRadius = 50;
    static constexpr float kDropRadius = 80;
    static constexpr Vec2 kDropPoint{220, kDesignHeight - 342};
    static constexpr float kPowerSoundGap = 2;
    /// Where Pipsa stands once the rope has pulled her up: on the cliff top in front of Tarvo.
    static constexpr Vec2 kSafeSpot{280, 334};
    /// The steered helicopter's picture stays below the card strip at the top of the screen.
    static constexpr float kSkyTop = kDesignHeight - 96;

    static void fields(Fields<GameRescueCliff>& f) {
        f("soundObject", &GameRescueCliff::soundObject)("panel", &GameRescueCliff::panel)(
            "gameObjTemplateList", &GameRescueCliff::gameObjTemplateList);
    }

    Handle<GameObject> _leftSkeleton, _rightSkeleton;
    Handle<GameObject> _tarvoSkeleton, _backSkeleton, _pipsaSkeleton, _ropeObj;
    int _pipsaSndId = -1;
    int _ropeSndId = -1;
    bool _isMoveEable = false;
    Vec2 _touchPos{0, 0};
    Handle<GameObject> _arrowObj;
    Handle<GameObject> _skeenSkeleton;
    int _sndId = -1;
    bool _isPowerSndEnabled = true;
    /// Tarvo's pull line: a new pull says it only once the last one has ended.
    int _pullSndId = -1;
    /// Skeen is rising over Pipsa to hook her; steering waits.
    bool _isHooking = false;

    void awake() override;
    void startGame() override;
    void cryPipsa();
    void moveSkeen();

    /// Where taps on Pipsa are measured from: the centre of her picture, in the panel's space.
    Vec2 pipsaHitPoint() const;
    /// What an object's skeleton draws, in the panel's space (its position alone without one).
    Rect drawnRect(GameObject* o) const;

protected:
    Cast cast() const override;
    void resetGame() override;
    /// Touches count once the step's introduction is over.
    bool acceptsTouches() const override { return _isUpdateEnable && _isTouchEnable; }

private:
    void makeFlyIn();
    void startFlyIn();
    void makeRope();
    void startRope();
    void touchRope();
    void endRopeTouch();
    void makeFlight();
    void startFlight();
    void touchFlight();
    void endFlightTouch();
    /// The touch effect that every step after the stickers shows; the touch's panel point.
    Vec2 tapEffect();
    bool botRope(Vec2& design);
    bool botFlight(Vec2& design);
    void hitPipsa(Vec2 p);
    void rescued();
    void pickUp(GameObject* q);
    /// Skeen hooks Pipsa: the rope and the lone helicopter give way to the carrying one.
    void hookPipsa(GameObject* q);
    void drop();
    /// The velocity with the parts that would take the helicopter's picture off the sky zeroed.
    Vec2 keepInSky(GameObject* heli, Vec2 velocity) const;
    /// Pipsa, pulled up, hops off the rope onto the cliff top beside Tarvo, glad.
    void landPipsa();
    void hideHint();
    void followRope();
    Handle<GameObject> find(const char* name) const;
};

}  // namespace lw::app
