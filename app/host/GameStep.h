#pragma once
// The one base of everything a child plays: a mini-game, and each step component a game embeds.
// Once a frame, after all updates, it runs its per-frame logic and hands the first pointer to its
// touch handlers through one input gate: nothing while the game is paused, no touches while a host
// button is held or the step takes none. The autoplay bot asks it what to do through three hooks.
//
//   class Repair_Scan_1 : public GameStep {       // a step: touchBegan/Moved/Ended, one end event
//       bool acceptsTouches() const override { return _isTouchEnable && _isScanReady; }
//       void touchBegan() override { ... }
//   };
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace lw::app {

class GameStep : public Component {
public:
    using LwBase = Component;

    /// Touches are routed (while the gate is open).
    bool _isTouchEnable = false;
    /// A touch this step accepted is in progress.
    bool _isBeginTouch = false;

    /// The per-frame step: per-frame logic, then the first pointer to the touch handlers.
    void lateUpdate() override;

    virtual void touchBegan() {}
    virtual void touchMoved() {}
    virtual void touchEnded() {}

    /// The design point the autoplay bot should tap now; false when it should wait.
    virtual bool autoplayTouch(Vec2& design);
    /// The design point the bot should press and keep holding (a drag, a charge, steering).
    virtual bool autoplayPress(Vec2& design);
    /// While the bot holds: where the pointer should be now; false releases it there.
    virtual bool autoplayHold(Vec2& design);
    /// Seconds the bot leaves between taps now, for a step that wants quick taps; 0 keeps the
    /// bot's own pace.
    virtual float autoplayTapGap() const { return 0; }

    /// Whether touches reach the handlers now: not paused, no host button held, touches taken.
    bool inputOpen() const;
    /// The design point of `local` in `space`'s local coordinates (the world point without one).
    static Vec2 designPoint(const GameObject* space, Vec2 local);

protected:
    /// Whether this step takes touches now; the touch flag unless a step needs more.
    virtual bool acceptsTouches() const { return _isTouchEnable; }
    /// Per-frame logic, run after all updates of every frame the game is not paused.
    virtual void stepUpdate() {}
    /// Calls the handler the first pointer asks for; a begun touch whose pointer is already up
    /// (released while the gate was shut, or in the frame it went down) ends now.
    void routeTouch();
};

}  // namespace lw::app
