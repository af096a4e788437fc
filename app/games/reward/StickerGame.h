#pragma once
// A drag-and-drop sticker puzzle that other games embed as a step: a panel with outlined places,
// a row of loose stickers and for each a dragged copy. A sticker dropped near its place snaps in
// with a bounce and sparks; elsewhere it flies back. The embedding game switches it on and
// listens to its success and end events.
#include <memory>
#include <vector>

#include "app/host/GameStep.h"
#include "app/host/TweenIdDefault.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/render/DesignSize.h"
#include "engine/render/Sprite.h"
#include "engine/resources/ComponentRegistry.h"

namespace lw::app {

struct StickerBottomInfo {
    std::shared_ptr<Sprite> sprite;
    Vec2 position{0, 0};
    /// Used only without a sprite.
    Vec2 size{0, 0};
    /// Its alpha is ignored: the panel starts invisible.
    Color color = Color::white();
    int orderInLayer = 0;
    static void fields(Fields<StickerBottomInfo>& f) {
        f("sprite", &StickerBottomInfo::sprite)("position", &StickerBottomInfo::position)(
            "size", &StickerBottomInfo::size)("color", &StickerBottomInfo::color)(
            "orderInLayer", &StickerBottomInfo::orderInLayer);
    }
};

struct StickerInfo {
    struct Info {
        std::shared_ptr<Sprite> sprite;
        Vec2 position{0, 0};
        Handle<GameObject> obj;
        /// For start entries: the sticker is still loose.
        bool isEnabled = true;
        static void fields(Fields<Info>& f) {
            f("sprite", &Info::sprite)("position", &Info::position);
        }
    };
    std::vector<Info> infoList;
    int orderInLayer = 0;
    static void fields(Fields<StickerInfo>& f) {
        f("infoList", &StickerInfo::infoList)("orderInLayer", &StickerInfo::orderInLayer);
    }
};

using EndStickerEvent = Event<>;
using SuccessEvent = Event<int>;
using SuccessEventWithGameObj = Event<GameObject*, int>;

class StickerGame : public GameStep {
    LW_COMPONENT(StickerGame, GameStep)
public:
    enum class EndType { NORMAL = 0, FAST = 1 };
    enum TweenId {
        START_SCALE_SEQUENCE = TweenIdDefault::Sticker,
        MOVE_SCALE_ANIMATION,
        START_SCALE_ANIMATION,
        BACK_ANIMATION,
    };
    /// A press this close to a loose sticker picks it when it hits none.
    static constexpr float kPickRadius = 150;
    /// A dragged sticker this close to its place snaps in when released.
    static constexpr float kSnapRadius = 100;
    static constexpr float kSpriteScale = 100;
    /// The bot drags stickers at a child's pace, in design units per second.
    static constexpr float kBotDragSpeed = 500;

    StickerBottomInfo bottomInfo;
    StickerInfo startInfo;
    StickerInfo moveInfo;
    StickerInfo endInfo;
    static void fields(Fields<StickerGame>& f) {
        f("bottomInfo", &StickerGame::bottomInfo)("startInfo", &StickerGame::startInfo)(
            "moveInfo", &StickerGame::moveInfo)("endInfo", &StickerGame::endInfo);
    }

    EndStickerEvent endStickerEvent;
    SuccessEvent successStickerEvent;
    SuccessEventWithGameObj successStickerEventWithGameObj;

    Handle<GameObject> _bottomObj;
    bool _isStart = false;
    Vec2 _designSize = kDesignSize;
    int _selectedIdx = -1;
    int _successCnt = 0;
    int _maxSuccessCnt = 0;
    bool _isEndFade = false;
    EndType _endType = EndType::NORMAL;

    void awake() override;
    /// Its delayed calls and the panel's fade call back into it: they go with it.
    void onDestroy() override;

    /// Switches touches on or off; on also shows the stickers 0.1 s later.
    void setPlayEnable(bool isEnable);
    void setEndType(EndType type) { _endType = type; }
    void setEndFade(bool isFade) { _isEndFade = isFade; }
    /// Fades the panel and the loose stickers in; pulses begin 2 s after.
    void startAnimation();
    /// Loose stickers pulse one after the other, every 5.4 s.
    void startScaleAnimation();
    void stopScaleAnimation();
    /// Raises endStickerEvent.
    void endStickerGame();
    void touchBegan() override;
    void touchMoved() override;
    void touchEnded() override;
    /// The bot drags each loose sticker onto its place.
    bool autoplayPress(Vec2& design) override;
    bool autoplayHold(Vec2& design) override;

    /// Where entry `idx` of the end list sits now (its object's local position).
    Vec2 endPosition(int idx) const;
    /// The loose sticker the bot should drag next and its place; false when none.
    bool nextLoose(Vec2& from, Vec2& to) const;

protected:
    /// Touches count once the stickers have shown.
    bool acceptsTouches() const override { return _isStart && _isTouchEnable; }

private:
    void makeObjects();
    GameObject* makeSticker(GameObject* parent, const char* format, int i,
                            const StickerInfo::Info& info, float scale, Vec2 position, int order,
                            float alpha);
    void scheduleScale();
    void finish();
    GameObject* moveObj(int i) const;
    GameObject* startObj(int i) const;
    GameObject* endObj(int i) const;
    bool _made = false;
};

}  // namespace lw::app

LW_ENUM_NAMES(lw::app::StickerGame::EndType, {"NORMAL", lw::app::StickerGame::EndType::NORMAL},
              {"FAST", lw::app::StickerGame::EndType::FAST});
