/*
 * Flips a stored value on click and mirrors it in the graphic's active state.
 */
#include "engine/render/ui/Toggle.h"

#include "engine/core/GameObject.h"

namespace lw {

LW_REGISTER_COMPONENT(Toggle);

void Toggle::setIsOn(bool on, bool notify) {
    if (on == _isOn) return;
    _isOn = on;
    showGraphic();
    // Listeners run after the value and graphic are updated.
    if (notify) onValueChanged.invoke(_isOn);
}

void Toggle::onPointerClick(const PointerEventData&) {
    if (isInteractable()) setIsOn(!_isOn);
}

void Toggle::showGraphic() {
    if (GameObject* g = graphic.get()) g->setActive(_isOn);
}

void Toggle::awake() {
    // Shows a value loaded from fields.
    showGraphic();
}

}  // namespace lw
