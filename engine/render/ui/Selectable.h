#pragma once
// The base of UI controls. The EventSystem sends a pointer's events to the nearest control at
// or above the raycast target it hits; derived components override the hooks.
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/render/ui/Graphic.h"
#include "engine/resources/ComponentRegistry.h"

namespace lw {

/// One pointer event as a control sees it.
struct PointerEventData {
    int pointerId = 0;
    Vec2 screenPosition;
    Vec2 worldPosition;
    Vec2 pressScreenPosition;
};

class Selectable : public Component {
    LW_COMPONENT(Selectable, Component)
public:
    /// How the control shows its state: ColorTint darkens it while pressed and greys it while
    /// not interactable; None leaves it as drawn (full-screen pictures that are buttons).
    enum class Transition { ColorTint, None };

    bool interactable = true;
    /// The graphic tinted while pressed or not interactable; the object's own when unset.
    Handle<Graphic> targetGraphic;
    Transition transition = Transition::ColorTint;
    static void fields(Fields<Selectable>& f) {
        f("interactable", &Selectable::interactable)("targetGraphic", &Selectable::targetGraphic)(
            "transition", &Selectable::transition);
    }

    /// Interactable, enabled, and under no canvas group that forbids interaction.
    bool isInteractable() const;
    bool isPressed() const { return _pressed; }

    virtual void onPointerDown(const PointerEventData& e);
    virtual void onPointerUp(const PointerEventData& e);
    virtual void onPointerEnter(const PointerEventData& e);
    virtual void onPointerExit(const PointerEventData& e);
    /// The pointer was released over the control it pressed.
    virtual void onPointerClick(const PointerEventData&) {}

    void onEnable() override;
    void onDisable() override;
    void lateUpdate() override;

private:
    void applyTint();
    bool _pressed = false;
    bool _inside = false;
    bool _tintedDisabled = false;
};

}  // namespace lw

LW_ENUM_NAMES(lw::Selectable::Transition, {"ColorTint", lw::Selectable::Transition::ColorTint},
              {"None", lw::Selectable::Transition::None});
