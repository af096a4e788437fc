#pragma once
// The concrete rescue: Ploomy, the cleaning car, is stuck in concrete. After the sticker step
// Corra drives in (1), Dunmo transforms (2), the child holds a finger on either side while Dunmo
// drills the concrete away (3), Corra transforms (4), the child fills the care box with stickers
// (5), then sprays the dust off Ploomy and puts a bandage on each hurt (6).
#include <vector>

#include "app/games/rescue/RescueGame.h"

namespace lw::app {

class GameRescueConcrete : public RescueGame {
    LW_COMPONENT(GameRescueConcrete, RescueGame)
public:
    enum CALL_TYPE { START_GAME = 0, NEXT_STEP = 1, STEP_END_3 = 2 };
    enum TweenId {
        NONE = TweenIdDefault::InGame,
        ARROW_JUMP,
        SPRAY_BACK,
        BAND_BACK,
        BAND_SCALE,
        FACE_CHANGE,
    };
    static constexpr int kDriveInStep = 1;
    static constexpr int kDrillStep = 3;
    static constexpr int kBoxStep = 5;
    static constexpr int kCareStep = 6;
    /// Concrete pieces on each side; the drilling ends with both sides clear.
    static constexpr int kPiecesPerSide = 4;
    /// Presses above this height do not drill.
    static constexpr float kDrillTop = 300;
    static constexpr int kStickersInBox = 5;
    static constexpr int kDustSpots = 4;
    static constexpr int kHurts = 4;
    /// Where the spray comes out, from the nozzle held under the finger.
    static constexpr Vec2 kSprayMouth{90, 30};
    static constexpr float kSprayReach = 120;
    /// Alpha a dust spot loses per frame under the spray, and the alpha at which it goes.
    static constexpr float kDustFade = 0.01f;
    static constexpr float kDustGone = 0.2f;
    /// A bandage this close to an unhealed hurt sticks to it.
    static constexpr float kBandReach = 100;
    static constexpr float kBoxInX = 167;
    static constexpr float kBoxOutX = -75;
    static constexpr float kBoxSpeed = 300;
    static constexpr Vec2 kNozzleRest{123, kDesignHeight - 314};
    static constexpr Vec2 kBandRest[kHurts] = {{127, 427}, {127, 347}, {127, 270}, {127, 189}};

    static void fields(Fields<GameRescueConcrete>& f) {
        f("soundObject", &GameRescueConcrete::soundObject)("panel", &GameRescueConcrete::panel)(
            "gameObjTemplateList", &GameRescueConcrete::gameObjTemplateList);
    }

    Handle<GameObject> _leftSkeleton, _rightSkeleton;
    Handle<GameObject> _dunmoObj, _ploomySkeleton, _concreteObj;
    int _concreteVal[2] = {1, 1};
    int _sndConcreteId = -1;
    bool _isDunmoSndEnabled = true;
    Handle<GameObject> _corraSkeleton, _boxSkeleton, _stickerObj;
    std::vector<Handle<GameObject>> _moveStickerList;
    Handle<GameObject> _arrowObj, _boxObj, _ploomyObj, _spraySkeleton;
    std::vector<Handle<GameObject>> _dustObjList, _startBandList, _endBandList, _hurtList;
    int _selectedIdx = -1;
    int _sndId = -1;
    bool _isSurprisedSndEnabled = true;
    std::string _temp_path;

    void awake() override;
    void callBackWithType(int type) override;
    /// A sticker was placed in the step-5 box.
    void successStickerEventWithGameObj(GameObject* obj, int idx);

    /// The Dunmo drilling on a side (0 left, 1 right).
    GameObject* dunmoSide(int side) const;
    /// The concrete piece `n` (1..4) of a side, or null once broken.
    GameObject* piece(int side, int n) const;
    /// Step 6: shows one of Ploomy's faces ("normal", "sick", "smile").
    void showFace(const char* face);

protected:
    Cast cast() const override;
    void resetGame() override;
    void gameCallBack(int type) override;
    bool acceptsTouches() const override { return _isUpdateEnable && _isTouchEnable; }

private:
    void makeDriveIn();
    void startDriveIn();
    void makeDrill();
    void startDrill();
    void pressDrill();
    void releaseDrill();
    void drilled(int side, int track);
    void drillDone();
    void makeBox();
    void startBox();
    void makeCare();
    void startCare();
    void careBegan();
    void careMoved();
    void careEnded();
    void pressSpray();
    void moveSpray();
    void releaseSpray();
    void sprayDone();
    void nozzleHome(bool asRelease);
    void pressBand();
    void moveBand();
    void releaseBand();
    void bandaged(int hurt);
    void surprised();
    int freeHurtNear(Vec2 p) const;
    bool botDrillPress(Vec2& design);
    bool botDrillHold(Vec2& design);
    bool botCarePress(Vec2& design);
    bool botCareHold(Vec2& design);
    void fillList(std::vector<Handle<GameObject>>& list, GameObject* parent, const char* what);

    int _botSide = -1;
    Vec2 _botPoint{0, 0};
};

}  // namespace lw::app
