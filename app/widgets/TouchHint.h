#pragma once
// A "press here" hint: a picture that gently pulses (and, with `slide`, moves the way a finger
// should go) until the child's first right touch, then hides. It shows again each time its
// object is enabled or show() is called. By default any press anywhere counts as the right
// touch; a game that wants a particular one sets hideOnPress false and calls hide() itself.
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
    /// Seconds after being shown before the hint appears (while touches do not count yet);
    /// presses before then do not hide it.
    float delay = 0;
    /// A press anywhere hides the hint; false leaves that to hide().
    bool hideOnPress = true;
    /// Local offset the hint glides along during each pulse and back to the start (a drag).
    Vec2 slide{0, 0};
    static void fields(Fields<TouchHint>& f) {
        f("pulseScale", &TouchHint::pulseScale)("pulseSeconds", &TouchHint::pulseSeconds)(
            "delay", &TouchHint::delay)("hideOnPress", &TouchHint::hideOnPress)("slide",
                                                                                &TouchHint::slide);
    }

    /// The child has made the right touch: the hint has done its job.
    void hide();
    /// Shows the hint again (after `delay`), as when its object is enabled.
    void show();
    /// True while the hint is drawn.
    bool showing() const;

    void onEnable() override;
    void onDisable() override;
    void update() override;

private:
    void setDrawn(bool on);
    /// Puts the transform back where the hint was placed before it pulsed.
    void restore();
    Vec3 _basePosition{0, 0, 0};
    Vec3 _baseScale{1, 1, 1};
    float _elapsed = 0;
    float _wait = 0;
    bool _hidden = false;
    // The transform is animated from the base below (between show and hide or disable).
    bool _placed = false;
};

}  // namespace lw::app
