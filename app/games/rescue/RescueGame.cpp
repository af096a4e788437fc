#include "app/games/rescue/RescueGame.h"

#include <algorithm>
#include <string>

#include "app/audio/SoundManager.h"
#include "app/core/Util.h"
#include "app/games/rescue/Rescue_Change.h"
#include "app/games/rescue/Rescue_Sticker.h"
#include "app/games/reward/StickerGame.h"
#include "app/host/GameScene.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Tweens.h"

namespace lw::app {

namespace {
constexpr float kIntroSeconds = 1;
constexpr float kFadeSeconds = 1;
constexpr float kEndSeconds = 1;
constexpr float kBlindScale = 100;
// The bot drags stickers at a child's pace, in design units per second.
constexpr float kBotDragSpeed = 500;
constexpr float kBotArrived = 1;
}  // namespace

const char* RescueGame::folder() {
    return Util::getInstance()->is_korean == 1 ? "Rescue" : "Rescue_En";
}

void RescueGame::awake() {
    MiniGame::awake();
    _gameObjList.clear();
    setRescueGame();
}

void RescueGame::setRescueGame() {
    const std::string base = std::string("Game/") + folder() + "/Common/";
    auto sticker =
        std::const_pointer_cast<Template>(Template::load(base + "Sticker/Prefabs/Sticker"));
    auto change = std::const_pointer_cast<Template>(Template::load(base + "Change/Prefabs/Change"));
    if (!sticker || !change)
        Log::error("RescueGame: cannot load the shared step templates of " + base);
    const size_t need = static_cast<size_t>(kSecondChangeStep) + 1;
    if (gameObjTemplateList.size() < need) gameObjTemplateList.resize(need);
    gameObjTemplateList[kStickerStep] = sticker;
    gameObjTemplateList[kFirstChangeStep] = change;
    gameObjTemplateList[kSecondChangeStep] = change;
}

GameObject* RescueGame::stepObject(int step) const {
    if (step < 0 || step >= static_cast<int>(_gameObjList.size())) return nullptr;
    return _gameObjList[static_cast<size_t>(step)].get();
}

GameObject* RescueGame::stepChild(const char* name) const {
    GameObject* s = stepObject(_step);
    return s ? s->find(name) : nullptr;
}

Rescue_Sticker* RescueGame::sticker() const {
    GameObject* s = stepObject(kStickerStep);
    return s && _step == kStickerStep ? s->getComponent<Rescue_Sticker>() : nullptr;
}

Rescue_Change* RescueGame::change() const {
    GameObject* s = stepObject(_step);
    return s && (_step == kFirstChangeStep || _step == kSecondChangeStep)
               ? s->getComponent<Rescue_Change>()
               : nullptr;
}

int RescueGame::playSound(const char* name, bool loop, float delay) {
    auto clip = soundObject.getAudioClip(name);
    if (!clip) {
        Log::warning(std::string("RescueGame: no sound ") + name);
        return -1;
    }
    return SoundManager::getInstance()->playEffect(clip, delay, loop, 1);
}

void RescueGame::initGame() {
    _step = 0;
    _successCnt = 0;
    _isBeginTouch = false;
    _isTouchEnable = false;
    _isUpdateEnable = false;
    _subStep = 0;
    _isMakeBg = false;
    _autoplayHolding = false;
    resetGame();
    Log::debug("initGame 111");
    // Steps an earlier run left behind (it ended early) would stay on screen under the new ones.
    destroySteps(_gameObjList);
    for (const auto& t : gameObjTemplateList) {
        GameObject* o = t ? t->instantiate(panel.get()) : nullptr;
        if (!o) {
            Log::error("RescueGame: a step template is missing");
            _gameObjList.emplace_back();
            continue;
        }
        o->setActive(false);
        o->transform().setLocalScale({1, 1, 1});
        o->transform().setLocalPosition({_designSize.x, 0, 0});
        _gameObjList.push_back(o->handle());
    }
    Log::debug("initGame 222");
    if (GameObject* first = stepObject(0)) {
        first->transform().setLocalPosition({0, 0, 0});
        first->setActive(true);
    }
    makeStep(0);
    Log::debug("initGame 333");
    tween::delayedCall(kIntroSeconds, [this] {
        callBackWithType(START_GAME);
    })->setTarget(gameObject());
}

void RescueGame::makeStep(int step) {
    const Cast c = cast();
    GameObject* o = stepObject(step);
    if (step == kStickerStep) {
        if (auto* s = o ? o->getComponent<Rescue_Sticker>() : nullptr)
            s->setType(c.left, c.right, c.leftPos, c.rightPos);
    } else if (step == kFirstChangeStep || step == kSecondChangeStep) {
        if (auto* ch = o ? o->getComponent<Rescue_Change>() : nullptr)
            ch->setType(step == kFirstChangeStep ? c.change2 : c.change4);
    } else {
        makeOwnStep(step);
    }
    _isMakeBg = true;
}

void RescueGame::callBackWithType(int type) {
    if (type == NEXT_STEP) {
        transition();
        return;
    }
    if (type != START_GAME) return;
    Log::debug("callBackWithType 111");
    _isTouchEnable = true;
    _isUpdateEnable = true;
    Handle<Component> self(this);
    if (_step == kStickerStep) {
        if (Rescue_Sticker* s = sticker()) {
            s->StartGame();
            _stickerEnd = s->endRescueEvent_Sticker.add([self] {
                if (auto* g = static_cast<RescueGame*>(self.get())) g->endRescueEvent_Sticker();
            });
        }
    } else if (_step == kFirstChangeStep || _step == kSecondChangeStep) {
        if (Rescue_Change* ch = change()) {
            ch->StartGame();
            _changeEnd = ch->endRescueEvent_Change.add([self] {
                if (auto* g = static_cast<RescueGame*>(self.get())) g->endRescueEvent_Change();
            });
        }
    } else {
        startOwnStep(_step);
    }
}

void RescueGame::endRescueEvent_Sticker() {
    if (Rescue_Sticker* s = sticker()) _sirenId = s->sirenId;
    tween::delayedCall(kStepGap, [this] { callBackWithType(NEXT_STEP); })->setTarget(gameObject());
}

void RescueGame::endRescueEvent_Change() {
    if (GameScene* host = gameScene()) host->showGetItemPopup(_step - 1, -1);
    tween::delayedCall(kStepGap, [this] { callBackWithType(NEXT_STEP); })->setTarget(gameObject());
}

void RescueGame::transition() {
    const int ended = _step;
    _isMakeBg = false;
    _isUpdateEnable = false;
    _successCnt = 0;
    _subStep = 0;
    _step = ended + 1;
    if (ended >= lastStep()) {
        SoundManager::getInstance()->reduceBackGround();
        tween::delayedCall(kEndSeconds, [this] { endGame(); })->setTarget(gameObject());
        return;
    }
    const int next = _step;
    Util* util = Util::getInstance();
    GameObject* blind =
        util->blindTemplate ? util->blindTemplate->instantiate(panel.get()) : nullptr;
    auto* sr = blind ? blind->getComponent<SpriteRenderer>() : nullptr;
    auto show = [this, next, prev = _gameObjList[static_cast<size_t>(ended)]] {
        if (next == kFirstChangeStep) SoundManager::getInstance()->stopEffect(_sirenId);
        if (GameObject* p = prev.get()) GameObject::destroy(p);
        if (GameObject* n = stepObject(next)) {
            n->transform().setLocalPosition({0, 0, 0});
            n->setActive(true);
        }
        makeStep(next);
    };
    if (!sr) {
        show();
        callBackWithType(START_GAME);
        return;
    }
    blind->transform().setLocalScale({kBlindScale, kBlindScale, 1});
    blind->transform().setLocalPosition({_designSize.x * 0.5f, _designSize.y * 0.5f, 0});
    sr->sortingOrder = 0;
    tween::sequence()
        ->append(tween::fade(sr, 0, 0))
        ->appendCallback([sr, next] {
            sr->sortingOrder = kBlindOrder;
            if (next >= 3) SoundManager::getInstance()->reduceBackGround();
        })
        ->append(tween::fade(sr, 1, kFadeSeconds))
        ->appendCallback(show)
        ->append(tween::fade(sr, 0, kFadeSeconds))
        ->appendCallback([this, h = blind->handle()] {
            callBackWithType(START_GAME);
            if (GameObject* b = h.get()) GameObject::destroy(b);
        })
        ->setTarget(blind);
}

void RescueGame::endGame() {
    MiniGame::endGame();
    destroyLastStepLater(_gameObjList, kEndSeconds);
}

// The bot: drags each loose sticker onto its place and holds the screen through each charge.
bool RescueGame::autoplayPress(Vec2& design) {
    if (!_isUpdateEnable) return false;
    GameObject* p = panel.get();
    if (!p) return false;
    auto toDesign = [p, this](Vec2 local) {
        Vec3 w = p->transform().transformPoint({local.x, local.y, 0});
        return Vec2{w.x, w.y} + _designSize * 0.5f;
    };
    if (Rescue_Sticker* s = sticker()) {
        StickerGame* g = s->stickerGame();
        Vec2 from, to;
        if (!g || !g->nextLoose(from, to)) return false;
        design = toDesign(from);
        _autoplayHolding = true;
        return true;
    }
    if (Rescue_Change* ch = change()) {
        if (!ch->_isTouchEnable || ch->_isBeginTouch) return false;
        design = _designSize * 0.5f;
        _autoplayHolding = true;
        return true;
    }
    return false;
}

bool RescueGame::autoplayHold(Vec2& design) {
    if (!_autoplayHolding) return false;
    if (Rescue_Change* ch = change()) {
        _autoplayHolding = ch->_isBeginTouch;
        design = _designSize * 0.5f;
        return _autoplayHolding;
    }
    Rescue_Sticker* s = sticker();
    StickerGame* g = s ? s->stickerGame() : nullptr;
    GameObject* p = panel.get();
    if (!g || !p || g->_selectedIdx < 0 || !g->_isBeginTouch) {
        _autoplayHolding = false;
        return false;
    }
    Vec2 to = g->endPosition(g->_selectedIdx);
    Vec2 at = Util::getInstance()->getTouchPos(g->gameObject());
    Vec2 d = to - at;
    const float len = d.length();
    if (len <= kBotArrived) {
        // Let go one frame after arriving, once the sticker has seen itself over its place.
        _autoplayHolding = false;
        return false;
    }
    const float step = kBotDragSpeed * Time::unscaledDeltaTime();
    Vec2 next = len <= step ? to : at + d * (step / len);
    Vec3 w = g->gameObject()->transform().transformPoint({next.x, next.y, 0});
    design = Vec2{w.x, w.y} + _designSize * 0.5f;
    return true;
}

}  // namespace lw::app
