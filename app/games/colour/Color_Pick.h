#pragma once
// The pick: things lie around the room; the child drags the red ones into the cart. A wrong one
// shows the cross, saddens the characters and flies back to its place; one dropped elsewhere
// flies back silently. When enough red things are in the cart the step ends.
#include <memory>
#include <vector>

#include "app/games/colour/ColorStep.h"
#include "engine/render/Sprite.h"
#include "engine/resources/ComponentRegistry.h"

namespace lw {
class SkeletonAnimation;
}

namespace lw::app {

class Color_Pick : public ColorStep {
    LW_COMPONENT(Color_Pick, ColorStep)
public:
    using EndColorEvent_Pick = EndColorEvent;
    enum TweenId { NONE = TweenIdDefault::Color, item_SCALE };
    static constexpr const char* kGood = "good";
    static constexpr const char* kWrong = "wrong";
    static constexpr const char* kIn = "in";
    static constexpr const char* kOut = "out";
    static constexpr const char* kEnd = "end";
    static constexpr int kItemOrder = 3;
    static constexpr int kDragOrder = 4;
    static constexpr int kDeliveredOrder = 2;
    static constexpr float kItemScale = 100;
    static constexpr float kZoneScale = 110;
    static constexpr float kPulseScale = 120;
    static constexpr float kPulseSeconds = 0.2f;
    static constexpr float kCartGrow = 1.1f;
    static constexpr float kDropHeight = 70;
    static constexpr float kDropSeconds = 1;
    static constexpr float kFlyBackSpeed = 4000;
    /// A wrong item waits while the cross shows, then flies back.
    static constexpr float kWrongWait = 0.8f;
    static constexpr float kMarkFade = 0.4f;
    static constexpr float kArrowJump = 10;
    static constexpr float kArrowSeconds = 0.5f;
    static constexpr int kIdleTrack = 0;
    static constexpr int kHappyTrack = 2;
    static constexpr int kSadTrack = 3;
    static constexpr int kDoneTrack = 5;
    static constexpr const char* kIdle = "1";
    static constexpr const char* kHappy = "2";
    static constexpr const char* kSad = "3";
    /// The bot drags at a child's pace, in design units per second.
    static constexpr float kBotDragSpeed = 700;

    int maxSuccessCnt = 0;
    int displayCnt = 0;
    std::vector<std::shared_ptr<Sprite>> goodSpriteList;
    std::vector<std::shared_ptr<Sprite>> wrongSpriteList;
    std::vector<Vec2> displayPosList;
    std::vector<Vec2> cartItemPosList;
    bool isCat = false;
    std::vector<Handle<GameObject>> catObjList;
    bool isBallon = false;
    std::vector<std::shared_ptr<Sprite>> ballonLineSpriteList;
    std::vector<Vec2> ballonLinePositionList;
    bool isAnchorPos = true;
    float touchDistance = 50;
    std::shared_ptr<AudioClip> narrAudio, yahoAudio, smileAudio, cryAudio;
    float jumpSndDelay = 0;
    Handle<GameObject> arrowObj;
    static void fields(Fields<Color_Pick>& f) {
        f("maxSuccessCnt", &Color_Pick::maxSuccessCnt)("displayCnt", &Color_Pick::displayCnt)(
            "goodSpriteList", &Color_Pick::goodSpriteList)(
            "wrongSpriteList", &Color_Pick::wrongSpriteList)("displayPosList",
                                                             &Color_Pick::displayPosList)(
            "cartItemPosList", &Color_Pick::cartItemPosList)("isCat", &Color_Pick::isCat)(
            "catObjList", &Color_Pick::catObjList)("isBallon", &Color_Pick::isBallon)(
            "ballonLineSpriteList", &Color_Pick::ballonLineSpriteList)(
            "ballonLinePositionList", &Color_Pick::ballonLinePositionList)(
            "isAnchorPos", &Color_Pick::isAnchorPos)("touchDistance", &Color_Pick::touchDistance)(
            "narrAudio", &Color_Pick::narrAudio)("yahoAudio", &Color_Pick::yahoAudio)(
            "smileAudio", &Color_Pick::smileAudio)("cryAudio", &Color_Pick::cryAudio)(
            "jumpSndDelay", &Color_Pick::jumpSndDelay)("arrowObj", &Color_Pick::arrowObj);
    }

    std::vector<Handle<GameObject>> _itemObjList;
    Handle<GameObject> _leftSkeleton, _rightSkeleton, _cartObj, _xObj, _rectObj;
    int _selectedIdx = -1;
    int _successCnt = 0;
    int _jumpSndId = -1;
    EndColorEvent_Pick endColorEvent_Pick;

    void awake() override;
    void onDestroy() override;
    /// Makes the items and puts them on their places.
    void setInfo();
    void startGame() override;
    void touchBegan() override;
    void touchMoved() override;
    void touchEnded() override;
    /// A balloon bobs on its place.
    void ballonJumpAnimation(GameObject* itemObj, int idx);
    EndColorEvent& endEvent() override { return endColorEvent_Pick; }

    /// The bot drags each right item into the cart.
    bool autoplayPress(Vec2& design) override;
    bool autoplayHold(Vec2& design) override;

    /// The items the child drags (the cats, or the made items), right ones first.
    const std::vector<Handle<GameObject>>& items() const {
        return isCat ? catObjList : _itemObjList;
    }
    /// Right items to deliver: maxSuccessCnt, or fewer when fewer could be made.
    int goalCount() const { return _goalCnt; }
    /// Item `idx`'s own place.
    Vec2 placeOf(int idx) const;
    /// The drop zone's centre and size, in the step's space.
    Vec2 zoneCentre() const;
    Vec2 zoneSize() const;
    bool inZone(Vec2 p) const;
    /// The cart body ("Cart/cart").
    GameObject* cartBody() const { return _cartBody.get(); }

private:
    void makeItems();
    void reactCharacters(const char* animation, int track, bool loop);
    void resetCharacters();
    void flyBack(GameObject* item, int idx, float delay);
    void arrived(int idx);
    void deliver(GameObject* item);
    Handle<GameObject> find(const char* name, bool needed);
    std::vector<Vec2> _places;
    Handle<GameObject> _cartBody;
    int _goalCnt = 0;
};

}  // namespace lw::app
