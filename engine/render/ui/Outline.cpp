/*
 * Registers the Outline component; the drawing is done in Graphic::draw.
 */
#include "engine/render/ui/Outline.h"

namespace lw {
LW_REGISTER_COMPONENT(Outline);
}
