/*
 * Tracks a pointer's press and hover state and shows it as a tint on a graphic. The pointer hooks
 * update _pressed and _inside and then call applyTint(), which chooses the colour. Interactability
 * can change without an event, so lateUpdate() compares it with the state last tinted.
 */
#include "engine/render/ui/Selectable.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/ui/CanvasGroup.h"
#include "engine/render/ui/EventSystem.h"
#include "engine/render/ui/Graphic.h"

namespace lw {

LW_REGISTER_COMPONENT(Selectable);

namespace {
constexpr Color kNormalTint = Color::white();
constexpr Color kPressedTint{0.78f, 0.78f, 0.78f, 1};
constexpr Color kDisabledTint{0.78f, 0.78f, 0.78f, 0.5f};
}  // namespace

bool Selectable::isInteractable() const {
    if (!interactable || !isActiveAndEnabled()) return false;
    // The walk starts at the control's own object; a disabled CanvasGroup is ignored.
    for (GameObject* o = gameObject(); o; o = o->parent()) {
        auto* g = o->getComponent<CanvasGroup>();
        if (g && g->enabled() && !g->interactable) return false;
    }
    return true;
}

void Selectable::applyTint() {
    Graphic* g = targetGraphic.get();
    if (!g) g = getComponent<Graphic>();
    if (!g) return;
    bool disabled = !isInteractable();
    _tintedDisabled = disabled;
    if (transition == Transition::None) {
        // Resets the tint too, in case the transition was switched while a tint was showing.
        g->setStateTint(kNormalTint);
        return;
    }
    // Disabled takes precedence over pressed. Dragging off a held control restores the normal
    // tint, and dragging back darkens it again.
    g->setStateTint(disabled ? kDisabledTint : _pressed && _inside ? kPressedTint : kNormalTint);
}

void Selectable::onPointerDown(const PointerEventData&) {
    _pressed = true;
    _inside = true;
    applyTint();
}

void Selectable::onPointerUp(const PointerEventData&) {
    _pressed = false;
    applyTint();
}

void Selectable::onPointerEnter(const PointerEventData&) {
    _inside = true;
    applyTint();
}

void Selectable::onPointerExit(const PointerEventData&) {
    _inside = false;
    applyTint();
}

void Selectable::onEnable() {
    Engine::current().system<EventSystem>();
    applyTint();
}

void Selectable::onDisable() {
    // Sets the normal tint directly, because applyTint() greys a control that is not active and
    // enabled.
    _pressed = _inside = false;
    if (Graphic* g = targetGraphic.get() ? targetGraphic.get() : getComponent<Graphic>())
        g->setStateTint(kNormalTint);
}

void Selectable::lateUpdate() {
    // Follows interactable changes made by game code.
    if (_tintedDisabled != !isInteractable()) applyTint();
}

}  // namespace lw
