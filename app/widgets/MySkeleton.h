#pragma once
// Linear alpha fades of the skeleton animation on the same object, frame by frame.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/skeleton/SkeletonAnimation.h"

namespace lw::app {

class MySkeleton : public Component {
    LW_COMPONENT(MySkeleton, Component)
public:
    float firstAlpha = 1;
    static void fields(Fields<MySkeleton>& f) { f("firstAlpha", &MySkeleton::firstAlpha); }

    float _duration = 0;
    float _startAlpha = 1;
    float _curAlpha = 1;
    float _endAlpha = 1;
    float _time = 0;
    bool _isFadeStart = false;
    bool _isDirect = true;
    Handle<SkeletonAnimation> _animation;

    void awake() override;
    void update() override;

    /// Sets the alpha shown from the next frame on.
    void setFirstAlpha(float a);
    /// Fades to `alpha` (clamped to 0..1) over `duration` seconds; at once when duration <= 0.
    void fadeTo(float alpha, float duration);
    float getAlpha() const { return _curAlpha; }
};

}  // namespace lw::app
