#include "app/automation/AutoPlay.h"

#include "app/automation/EventLog.h"
#include "app/core/Util.h"
#include "app/host/GameScene.h"
#include "app/host/MiniGame.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/ui/RectTransform.h"

namespace lw::app {

namespace {
constexpr int kBotPointer = 0;
constexpr Vec2 kOpeningTap{512, 307};
// Above the ending card row, which ignores taps below 150.
constexpr Vec2 kEndingTap{512, 400};
constexpr const char* kMenuStart = "start_btn";

Vec2 designToScreen(Vec2 design) {
    return Camera::currentView().worldToScreen(design - Util::getDesignSize() * 0.5f);
}

MiniGame* currentGame() {
    Util* u = Util::findInstance();
    GameObject* g = u ? u->inGameObj.get() : nullptr;
    return g && g->activeInHierarchy() ? g->getComponent<MiniGame>() : nullptr;
}

GameObject* menuStartButton() {
    SceneManager& sm = Engine::current().scenes();
    GameObject* b = sm.findDeep(kMenuStart);
    return b && b->activeInHierarchy() ? b : nullptr;
}
}  // namespace

AutoPlay::AutoPlay(int plays) : _plays(plays < 1 ? 1 : plays) {}

bool AutoPlay::cooling() const {
    return _lastTap >= 0 && Time::unscaledTime() - _lastTap < kTapGap;
}

void AutoPlay::tapDesign(Vec2 design, const char* action) {
    Vec2 screen = designToScreen(design);
    Input::get().pushPointerDown(kBotPointer, screen);
    _releasePending = true;
    _releaseAt = screen;
    _lastTap = Time::unscaledTime();
    EventLog::emit("autoplay",
                   {{"action", action}, {"play", _endings + 1}, {"x", design.x}, {"y", design.y}});
}

AutoPlay::Status AutoPlay::beforeFrame() {
    if (_releasePending) {
        Input::get().pushPointerUp(kBotPointer, _releaseAt);
        _releasePending = false;
        return Status::Running;
    }
    GameScene* host = GameScene::current();
    if (_holding) {
        MiniGame* game = currentGame();
        Vec2 design;
        if (game && host && host->_backKeyType == GameScene::BackKeyType::GAME &&
            game->autoplayHold(design)) {
            Vec2 screen = designToScreen(design);
            if (screen.x != _heldAt.x || screen.y != _heldAt.y)
                Input::get().pushPointerMove(kBotPointer, screen);
            _heldAt = screen;
        } else {
            Input::get().pushPointerUp(kBotPointer, _heldAt);
            _holding = false;
            _lastTap = Time::unscaledTime();
        }
        return Status::Running;
    }
    if (!host || !host->isActiveAndEnabled()) {
        _inEnding = false;
        if (cooling()) return Status::Running;
        if (GameObject* start = menuStartButton()) {
            Vec2 design = Util::getDesignSize() * 0.5f;
            if (auto* rt = start->getComponent<RectTransform>()) {
                Rect r = rt->rect();
                Vec3 w = start->transform().transformPoint({r.x + r.w * 0.5f, r.y + r.h * 0.5f, 0});
                design = Vec2{w.x, w.y} + Util::getDesignSize() * 0.5f;
            }
            tapDesign(design, "menu");
        }
        return Status::Running;
    }

    if (host->isEndingTappable()) {
        if (!_inEnding) {
            _inEnding = true;
            ++_endings;
            const int cards = host->endingCardCount();
            EventLog::emit("autoplay", {{"action", "ending"},
                                        {"play", _endings},
                                        {"cards", cards},
                                        {"slots", host->cardSlotCnt}});
            if (_endings >= _plays) {
                if (cards == host->cardSlotCnt) return Status::Done;
                _failure = "autoplay: the ending of play-through " + std::to_string(_endings) +
                           " showed " + std::to_string(cards) + " of " +
                           std::to_string(host->cardSlotCnt) + " cards";
                return Status::Failed;
            }
        }
        if (!cooling()) tapDesign(kEndingTap, "next");
        return Status::Running;
    }
    _inEnding = false;
    if (cooling()) return Status::Running;
    if (host->isOpeningTappable()) {
        tapDesign(kOpeningTap, "start");
        return Status::Running;
    }
    Vec2 design;
    if (host->_backKeyType == GameScene::BackKeyType::GAME) {
        MiniGame* game = currentGame();
        if (game && game->autoplayPress(design)) {
            _heldAt = designToScreen(design);
            Input::get().pushPointerDown(kBotPointer, _heldAt);
            _holding = true;
            EventLog::emit("autoplay", {{"action", "press"},
                                        {"play", _endings + 1},
                                        {"x", design.x},
                                        {"y", design.y}});
        } else if (game && game->autoplayTouch(design)) {
            tapDesign(design, "touch");
        }
    }
    return Status::Running;
}

}  // namespace lw::app
