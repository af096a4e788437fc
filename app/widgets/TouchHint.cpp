#include "app/widgets/TouchHint.h"

#include <cmath>

#include "app/widgets/GamePause.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/render/SpriteRenderer.h"

namespace lw::app {

LW_REGISTER_COMPONENT(TouchHint);

void TouchHint::onEnable() {
    _baseScale = transform().localScale();
    _elapsed = 0;
    _hidden = false;
    if (auto* r = getComponent<SpriteRenderer>()) r->setEnabled(true);
}

void TouchHint::onDisable() {
    transform().setLocalScale(_baseScale);
}

void TouchHint::update() {
    if (_hidden || isGamePaused()) return;
    if (Input::get().anyPressed()) {
        // The child has found the place: the hint has done its job.
        _hidden = true;
        transform().setLocalScale(_baseScale);
        if (auto* r = getComponent<SpriteRenderer>()) r->setEnabled(false);
        return;
    }
    _elapsed += Time::deltaTime();
    const float period = pulseSeconds > 0 ? pulseSeconds : 1;
    const float wave = 0.5f - 0.5f * std::cos(_elapsed / period * 2 * kPi);
    transform().setLocalScale(_baseScale * (1 + (pulseScale - 1) * wave));
}

}  // namespace lw::app
