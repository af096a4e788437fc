/*
 * fadeTo only records a request; update applies it to the animation on later frames. _isDirect
 * asks for _startAlpha to be set in one go, while _isFadeStart runs the step-by-step fade. A game
 * pause holds both, and _curAlpha keeps the last alpha set for getAlpha.
 */
#include "app/widgets/MySkeleton.h"

#include <algorithm>

#include "app/widgets/GamePause.h"
#include "engine/core/Time.h"

namespace lw::app {

LW_REGISTER_COMPONENT(MySkeleton);

void MySkeleton::awake() {
    _animation = Handle<SkeletonAnimation>(getComponent<SkeletonAnimation>());
    _isFadeStart = false;
    _time = _duration = 0;
    _startAlpha = _curAlpha = firstAlpha;
    // Makes the first unpaused update pass firstAlpha to the animation.
    _isDirect = true;
}

void MySkeleton::setFirstAlpha(float a) {
    firstAlpha = _startAlpha = _curAlpha = a;
}

void MySkeleton::fadeTo(float alpha, float duration) {
    _time = 0;
    _duration = duration;
    _endAlpha = std::clamp(alpha, 0.0f, 1.0f);
    _isFadeStart = true;
    if (duration <= 0) {
        _startAlpha = _endAlpha;
        _isDirect = true;
    }
}

void MySkeleton::update() {
    if (isGamePaused()) return;
    SkeletonAnimation* anim = _animation.get();
    if (!anim) return;
    if (_isDirect) {
        anim->setAlpha(_startAlpha);
        _curAlpha = _startAlpha;
        _isDirect = false;
    }
    if (!_isFadeStart) return;
    // Tested before the division below, so a duration of 0 or less ends here and never divides.
    if (_time >= _duration) {
        _isFadeStart = false;
        _startAlpha = _curAlpha = anim->alpha();
        return;
    }
    const float dt = Time::deltaTime();
    _time += dt;
    // Each frame adds its share of the whole change: from 1 to 0 over 0.5 s, a 0.1 s frame takes
    // off 0.2.
    float a = anim->alpha() + (_endAlpha - _startAlpha) / _duration * dt;
    a = std::clamp(a, 0.0f, 1.0f);
    anim->setAlpha(a);
    _curAlpha = a;
}

}  // namespace lw::app
