/*
 * Raises onClick for a pointer click, provided the control is interactable then.
 */
#include "engine/render/ui/Button.h"

namespace lw {

LW_REGISTER_COMPONENT(Button);

void Button::onPointerClick(const PointerEventData&) {
    if (isInteractable()) onClick.invoke();
}

}  // namespace lw
