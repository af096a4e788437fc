/*
 * Drives the app with one simulated pointer, choosing at most one action per frame from what is on
 * screen. beforeFrame() first finishes a gesture in progress, then deals with the consent form or
 * menu, the ending, the opening and the running game, in that order. Taps go through tapDesign(),
 * which queues only the press; the release follows on the next call. cooling() spaces the actions
 * out, and _inEnding makes sure an ending that stays up for many frames is counted once.
 */
#include "app/automation/AutoPlay.h"

#include "app/consent/PrivacyPolicyPopup.h"
#include "app/core/Util.h"
#include "app/events/EventLog.h"
#include "app/host/GameScene.h"
#include "app/host/MiniGame.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/DesignSize.h"
#include "engine/render/ui/Button.h"
#include "engine/render/ui/RectTransform.h"
#include "engine/render/ui/Toggle.h"

namespace lw::app {

namespace {
constexpr int kBotPointer = 0;
constexpr Vec2 kOpeningTap = kDesignCentre;
// Above the ending card row, which ignores taps below 150.
constexpr Vec2 kEndingTap{kDesignCentre.x, 400};
constexpr const char* kMenuStart = "start_btn";
constexpr const char* kConsentForm = "Form";

Vec2 designToScreen(Vec2 design) {
    return Camera::currentView().worldToScreen(designToWorld(design));
}

MiniGame* currentGame() {
    // Each step may be null: no Util, no game object in it, or one that is inactive all mean that
    // no game is running.
    Util* u = Util::findInstance();
    GameObject* g = u ? u->inGameObj.get() : nullptr;
    return g && g->activeInHierarchy() ? g->getComponent<MiniGame>() : nullptr;
}

/// The design point at the centre of an object's UI rect (its position without one).
Vec2 uiCentre(GameObject* o) {
    if (auto* rt = o->getComponent<RectTransform>()) {
        // The rect is in the object's own coordinates, so its centre need not be the object's
        // position: a rect at 0, 0 sized 100 by 40 has its centre at 50, 20, which the transform
        // then takes to the world.
        Rect r = rt->rect();
        Vec3 w = o->transform().transformPoint({r.x + r.w * 0.5f, r.y + r.h * 0.5f, 0});
        return worldToDesign(w.xy());
    }
    Vec3 w = o->transform().position();
    return worldToDesign(w.xy());
}

/// The consent form's next control to tap: an unticked box, then OK; null when none shows.
GameObject* consentTarget() {
    SceneManager& sm = Engine::current().scenes();
    GameObject* form = sm.findDeep(kConsentForm);
    auto* popup = form ? form->getComponent<PrivacyPolicyPopup>() : nullptr;
    if (!popup || !form->activeInHierarchy()) return nullptr;
    // Gives one control per call, so two unticked boxes take two taps, and OK is reached on a
    // later call once both are on.
    for (Toggle* t : {popup->service.get(), popup->policy.get()}) {
        if (t && !t->isOn() && t->gameObject()->activeInHierarchy()) return t->gameObject();
    }
    Button* ok = popup->btnOk.get();
    return ok && ok->interactable && ok->gameObject()->activeInHierarchy() ? ok->gameObject()
                                                                           : nullptr;
}

GameObject* menuStartButton() {
    SceneManager& sm = Engine::current().scenes();
    GameObject* b = sm.findDeep(kMenuStart);
    return b && b->activeInHierarchy() ? b : nullptr;
}
}  // namespace

// A count below 1 becomes 1, so the bot plays through at least once.
AutoPlay::AutoPlay(int plays) : _plays(plays < 1 ? 1 : plays) {}

// True while the last action is too recent. With the default gap of 0.5, a tap at 10.0 still
// blocks at 10.3 and no longer at 10.5. The negative start value of _lastTap lets the first tap go
// out at once.
bool AutoPlay::cooling() const {
    const MiniGame* game = currentGame();
    const float asked = game ? game->autoplayTapGap() : 0;
    const float gap = asked > 0 ? asked : kTapGap;
    return _lastTap >= 0 && Time::unscaledTime() - _lastTap < gap;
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
    // The release gets a call of its own, so press and release reach the input in different frames
    // and nothing new starts in between.
    if (_releasePending) {
        Input::get().pushPointerUp(kBotPointer, _releaseAt);
        _releasePending = false;
        return Status::Running;
    }
    GameScene* host = GameScene::current();
    // Checked before the host is, so a held pointer is let go even when the game or its scene has
    // gone away.
    if (_holding) {
        MiniGame* game = currentGame();
        Vec2 design;
        if (game && host && host->_backKeyType == GameScene::BackKeyType::GAME &&
            game->autoplayHold(design)) {
            Vec2 screen = designToScreen(design);
            // A move is queued only when the point has changed on screen; a still finger sends
            // nothing.
            if (screen.x != _heldAt.x || screen.y != _heldAt.y)
                Input::get().pushPointerMove(kBotPointer, screen);
            _heldAt = screen;
        } else {
            Input::get().pushPointerUp(kBotPointer, _heldAt);
            _holding = false;
            // The gap counts from the end of the hold, not from its press.
            _lastTap = Time::unscaledTime();
        }
        return Status::Running;
    }
    if (!host || !host->isActiveAndEnabled()) {
        _inEnding = false;
        if (cooling()) return Status::Running;
        if (GameObject* consent = consentTarget()) {
            tapDesign(uiCentre(consent), "consent");
        } else if (GameObject* start = menuStartButton()) {
            tapDesign(uiCentre(start), "menu");
        }
        return Status::Running;
    }

    if (host->isEndingTappable()) {
        // Runs on the first frame of an ending only; the flag is cleared once the ending can no
        // longer be tapped.
        if (!_inEnding) {
            _inEnding = true;
            ++_endings;
            const int cards = host->endingCardCount();
            // The ending is already counted here, so its number is _endings, while tapDesign()
            // logs _endings + 1 for the play-through under way.
            EventLog::emit("autoplay", {{"action", "ending"},
                                        {"play", _endings},
                                        {"cards", cards},
                                        {"slots", host->cardSlotCnt}});
            // Only the last ending decides the result; earlier ones just log their card counts.
            // Done or Failed comes back on this one frame, so the caller has to act on it then.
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
    // Counting an ending above does not wait for the gap, but the taps below do.
    if (cooling()) return Status::Running;
    if (host->isOpeningTappable()) {
        tapDesign(kOpeningTap, "start");
        return Status::Running;
    }
    Vec2 design;
    if (host->_backKeyType == GameScene::BackKeyType::GAME) {
        MiniGame* game = currentGame();
        // A press is asked for before a touch, so a game that offers both gets the hold. _heldAt
        // starts at the pressed point, which spares the next call a move to the same place.
        if (game && game->autoplayPress(design)) {
            _heldAt = designToScreen(design);
            Input::get().pushPointerDown(kBotPointer, _heldAt);
            _holding = true;
            EventLog::emit(
                "autoplay",
                {{"action", "press"}, {"play", _endings + 1}, {"x", design.x}, {"y", design.y}});
        } else if (game && game->autoplayTouch(design)) {
            tapDesign(design, "touch");
        }
    }
    return Status::Running;
}

}  // namespace lw::app
