#pragma once
// A "press here" hint: a picture that gently pulses until the first press anywhere on the
// screen, then hides. It shows again each time its object is enabled.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/resources/ComponentRegistry.h"

namespace lw::app {

class TouchHint : public Component {
    LW_COMPONENT(TouchHint, Component)
public:
    /// Largest scale of a pulse, relative to the object's own scale.
    float pulseScale = 1.15f;
    /// Seconds of one pulse (grow and shrink).
    float pulseSeconds = 0.8f;
    static void fields(Fields<TouchHint>& f) {
        f("pulseScale", &TouchHint::pulseScale)("pulseSeconds", &TouchHint::pulseSeconds);
    }

    void onEnable() override;
    void onDisable() override;
    void update() override;

private:
    Vec3 _baseScale{1, 1, 1};
    float _elapsed = 0;
    bool _hidden = false;
};

}  // namespace lw::app
