#pragma once
// The black blind between screens and steps: an instance of Util.blindTemplate scaled 100 over
// the design area, darkened, then cleared again by one tween sequence bound to the blind.
//
//   crossFade(panel, {.atBlack = [this] { swapSteps(); },
//                     .done = [this] { callBackWithType(START_GAME); }});
//   crossFade(panel, {.fadeIn = 0.1f, .atBlack = swap, .fadeOut = 0.1f});   // a flash
//   crossFade(panel, {.atBlack = leave, .fadeOut = CrossFade::kStayBlack});  // to another scene
#include <functional>

#include "engine/core/Math.h"
#include "engine/render/DesignSize.h"

namespace lw {
class GameObject;
}

namespace lw::app {

/// Above every game picture.
inline constexpr int kBlindOrder = 1000;

struct CrossFade {
    /// fadeOut for a blind that stays black (it goes with its scene or its parent).
    static constexpr float kStayBlack = -1;

    /// The blind's alpha when it is made.
    float fromAlpha = 0;
    /// Seconds to black.
    float fadeIn = 1;
    std::function<void()> atBlack{};
    /// Seconds back to clear; kStayBlack keeps it black.
    float fadeOut = 1;
    std::function<void()> atClear{};
    /// Seconds the cleared blind stays before `done`.
    float holdClear = 0;
    /// Last; the blind is destroyed with it (unless it stays black).
    std::function<void()> done{};
    /// The blind's local position under its parent (the design centre of a panel).
    Vec2 position = kDesignCentre;
    /// The sequence's tween id (0: none).
    int id = 0;
};

/// Util.blindTemplate under `parent` at `alpha`, scale 100, at `position`; null without the
/// template (a warning names it).
GameObject* makeBlind(GameObject* parent, float alpha, Vec2 position = kDesignCentre);

/// Runs `how` on a new blind under `parent` and returns the blind. Without a blind the
/// callbacks run at once, in their order.
GameObject* crossFade(GameObject* parent, CrossFade how);

}  // namespace lw::app
