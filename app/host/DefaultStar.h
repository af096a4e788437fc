#pragma once
// The big star of a template-game step: a tap on it wins the step's card and moves the game on.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/resources/ComponentRegistry.h"

namespace lw::app {

class GameDefault;

class DefaultStar : public Component {
    LW_COMPONENT(DefaultStar, Component)
public:
    static constexpr float kPulseScale = 1.08f;
    static constexpr float kPulseSeconds = 0.6f;

    void start() override;
    void update() override;

    bool isWon() const { return _won; }
    /// The star's centre in design units (bottom-left origin).
    Vec2 designPosition() const;
    /// Whether a world point lies on the star's picture.
    bool hits(Vec2 world) const;

private:
    void win();
    bool _won = false;
};

}  // namespace lw::app
