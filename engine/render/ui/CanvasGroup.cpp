/*
 * Registers the group component, whose state lives entirely in its header.
 */
#include "engine/render/ui/CanvasGroup.h"

namespace lw {

LW_REGISTER_COMPONENT(CanvasGroup);

}  // namespace lw
