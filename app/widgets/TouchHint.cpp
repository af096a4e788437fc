/*
 * show records the transform as the base, and update animates position and scale from that base
 * until hide or disabling puts it back. _placed marks the time in which the base is valid, _wait
 * counts down the delay and _hidden keeps the hint off until the next show. A game pause freezes
 * the delay and the pulse, and presses are not looked at meanwhile.
 */
#include "app/widgets/TouchHint.h"

#include <cmath>

#include "app/widgets/GamePause.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/render/SpriteRenderer.h"

namespace lw::app {

LW_REGISTER_COMPONENT(TouchHint);

void TouchHint::setDrawn(bool on) {
    if (auto* r = getComponent<SpriteRenderer>()) r->setEnabled(on);
}

// An object without a SpriteRenderer counts as drawn once the delay is over.
bool TouchHint::showing() const {
    auto* r = gameObject() ? gameObject()->getComponent<SpriteRenderer>() : nullptr;
    return !_hidden && _wait <= 0 && (!r || r->enabled());
}

void TouchHint::onEnable() {
    show();
}

void TouchHint::show() {
    // Mid-pulse the transform is ours; otherwise it is where the game has put the hint.
    restore();
    _basePosition = transform().localPosition();
    _baseScale = transform().localScale();
    _placed = true;
    _elapsed = 0;
    _wait = delay;
    _hidden = false;
    setDrawn(_wait <= 0);
}

void TouchHint::restore() {
    if (!_placed) return;
    // Makes a second restore do nothing, so disabling after hide doesn't undo a move the game made
    // in between.
    _placed = false;
    transform().setLocalPosition(_basePosition);
    transform().setLocalScale(_baseScale);
}

void TouchHint::hide() {
    _hidden = true;
    restore();
    setDrawn(false);
}

void TouchHint::onDisable() {
    restore();
}

void TouchHint::update() {
    if (_hidden || !_placed || isGamePaused()) return;
    if (_wait > 0) {
        _wait -= Time::deltaTime();
        if (_wait > 0) return;
        setDrawn(true);
        // A press in the frame the hint appears is not looked at; checking starts with the next
        // one.
        return;
    }
    if (hideOnPress && Input::get().anyPressed()) {
        hide();
        return;
    }
    _elapsed += Time::deltaTime();
    const float period = pulseSeconds > 0 ? pulseSeconds : 1;
    const float phase = _elapsed / period;
    // Runs smoothly from 0 to 1 and back once per period. With the defaults the scale is 1 at the
    // start, 1.15 times the base at 0.4 s and 1 again at 0.8 s.
    const float wave = 0.5f - 0.5f * std::cos(phase * 2 * kPi);
    transform().setLocalScale(_baseScale * (1 + (pulseScale - 1) * wave));
    if (slide.x != 0 || slide.y != 0) {
        // Out along the slide in the first half of the pulse, back in the second.
        Vec3 at = _basePosition + Vec3{slide.x, slide.y, 0} * wave;
        transform().setLocalPosition(at);
    }
}

}  // namespace lw::app
