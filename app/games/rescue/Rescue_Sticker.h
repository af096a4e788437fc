#pragma once
// The opening step of the rescue games: the child drags two vehicle stickers onto their places;
// each placed sticker becomes the vehicle, the mechanic cheers, and after the second both
// vehicles drive off to the right with a siren.
#include <string>

#include "app/games/rescue/Rescue_Type.h"
#include "app/host/GameStep.h"
#include "app/host/TweenIdDefault.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/render/DesignSize.h"
#include "engine/resources/ComponentRegistry.h"

namespace lw::app {

class StickerGame;

class Rescue_Sticker : public GameStep {
    LW_COMPONENT(Rescue_Sticker, GameStep)
public:
    using EndRescueEvent_Sticker = Event<>;
    enum TweenId { NONE = TweenIdDefault::Rescue };
    /// Design units per second of a vehicle driving off.
    static constexpr float kLeaveSpeed = 250;
    static constexpr float kLeaveX = 1200;

    EndRescueEvent_Sticker endRescueEvent_Sticker;
    Handle<GameObject> _relloSkeleton;
    Handle<GameObject> _successSkeleton;
    Handle<GameObject> _stickerObj;
    Handle<GameObject> _leftSkeleton;
    Handle<GameObject> _rightSkeleton;
    Handle<GameObject> _soundObj;
    int _successCnt = 0;
    Vec2 _designSize = kDesignSize;
    int _narrSndId = -1;
    int _endIdx[2] = {0, 0};
    std::string _characterNameArr[2];
    int sirenId = -1;

    static void fields(Fields<Rescue_Sticker>&) {}

    void awake() override;
    void onDestroy() override;

    /// Places the two vehicles at their positions (where they stand) and their sticker places
    /// over them; shows the sticker game.
    void setType(Rescue_Type left, Rescue_Type right, Vec2 leftPos, Vec2 rightPos);
    /// Music, the sticker game on, narration.
    void StartGame();
    /// A sticker was placed: it turns into its vehicle; the second sends both away.
    void successEventWithGameObj(GameObject* obj, int idx);

    StickerGame* stickerGame() const;
    /// The middle of a vehicle skeleton's picture in its setup pose, from its position, in its
    /// parent's units: where its sticker goes (zero without a skeleton).
    static Vec2 drawnCentre(GameObject* vehicle);

private:
    int playSound(const std::string& name, bool loop = false);
    void leave(int side, int* moveId, std::function<void()> done);
    Event<GameObject*, int>::Id _successListener = 0;
    bool _relloListening = false;
    int _moveIds[2] = {-1, -1};
};

}  // namespace lw::app
