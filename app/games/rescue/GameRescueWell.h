#pragma once
// The well rescue: Cranby, the forklift, has fallen down a well. After the sticker step Tarvo
// drives in (1), Corra transforms (2), Corra is lowered in her pod and the child taps away the
// rocks in her way, then lifts Cranby onto the pod at the bottom (3), Tarvo transforms (4) and
// the child holds Tarvo while he winds both up with the pulley (5).
#include <memory>
#include <vector>

#include "app/games/rescue/RescueGame.h"

namespace lw {
class SkeletonAnimation;
}

namespace lw::app {

class GameRescueWell : public RescueGame {
    LW_COMPONENT(GameRescueWell, RescueGame)
public:
    enum TweenId {
        NONE = TweenIdDefault::InGame,
        CRANBY_MOVE,
        CRANBY_SCALE,
        CORRA_UP,
        PULLEY_ROTATE,
    };
    static constexpr int kDriveInStep = 1;
    static constexpr int kDescentStep = 3;
    static constexpr int kPulleyStep = 5;
    static constexpr int kRows = 4;
    static constexpr int kTapsPerRow = 10;
    static constexpr int kTapsPerCrack = 5;
    /// The tube's fall: gravity scale, Corra's height on screen and the shaft's depth.
    static constexpr float kTubeGravity = 70;
    static constexpr float kCorraOnScreen = 376;
    static constexpr float kShaftDepth = 3684;
    /// Cranby: grab radius, the floor, where the drag counts as over the pod.
    static constexpr float kCranbyReach = 100;
    static constexpr float kCranbyFloor = 99;
    static constexpr float kLiftFrom = 200;
    static constexpr float kOverPodFrom = 380;
    static constexpr float kOverPodReach = 180;
    /// Step 5: Tarvo's grab radius, the seconds of holding for a full pull, Corra's goal.
    static constexpr float kTarvoReach = 200;
    static constexpr float kUpTime = 6;
    static constexpr float kCorraTop = 290;
    static constexpr float kWireFrame = 0.2f;
    static constexpr float kWireLength = 340;

    static void fields(Fields<GameRescueWell>& f) {
        f("soundObject", &GameRescueWell::soundObject)("panel", &GameRescueWell::panel)(
            "gameObjTemplateList", &GameRescueWell::gameObjTemplateList)(
            "stoneSkeletonTemplateList", &GameRescueWell::stoneSkeletonTemplateList);
    }

    std::vector<std::shared_ptr<Template>> stoneSkeletonTemplateList;
    Handle<GameObject> _leftSkeleton, _rightSkeleton;
    Handle<GameObject> _corraSkeleton;
    int _subSuccessCnt = 0;
    Handle<GameObject> _bgObj;
    std::vector<Handle<GameObject>> _leftStoneList, _rightStoneList;
    bool tubeTouchEnabled = false;
    bool _isCorraAnimation = false;
    bool _isFixedUpdateEnabled = false;
    Handle<GameObject> _cranbySkeleton;
    bool _cranbySndEnabled = true;
    bool _isStoneKillSndEnabled = true;
    int _upSndId = -1;
    Handle<GameObject> _tarvoSkeleton;
    float _pressTime = 0;
    float _upTime = kUpTime;
    Handle<GameObject> _progressObj;
    Handle<GameObject> _pulleyObj;
    bool _isTarvoSndEnabled = true;
    std::string _temp_path;

    void awake() override;
    /// Cranby wanders to the other side of the cave, again and again.
    void moveCranby();
    /// The wires flicker between their two pictures.
    void wireChange();

    /// The tube under Corra in step 3, or null.
    GameObject* tube() const;
    /// Where a press on Cranby is measured from: the middle of his picture, in the panel's space.
    Vec2 cranbyHitPoint() const;

protected:
    Cast cast() const override;
    void resetGame() override;
    bool acceptsTouches() const override { return _isUpdateEnable && _isTouchEnable; }
    void stepUpdate() override;

private:
    void makeDescent();
    void startDescent();
    void descent();
    void bottomReached();
    void touchDescent();
    void tapRock();
    void crumble(GameObject* rock);
    void pressCranby();
    void moveCranbyTouch();
    void releaseCranby();
    void hookCranby();
    void makePulley();
    void startPulley();
    void pressTarvo();
    void holdTarvo();
    void releaseTarvo();
    void pulled();
    void followRope();
    bool botDescentTouch(Vec2& design);
    bool botCranbyPress(Vec2& design);
    bool botCranbyHold(Vec2& design);
    bool botPulleyPress(Vec2& design);
    SkeletonAnimation* rig(const Handle<GameObject>& h) const;
};

}  // namespace lw::app
