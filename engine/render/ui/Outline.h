#pragma once
// Draws the object's graphic four more times, offset diagonally by the effect distance, in the
// effect colour, under the graphic itself.
#include "engine/resources/ComponentRegistry.h"

namespace lw {

class Outline : public Component {
    LW_COMPONENT(Outline, Component)
public:
    Color effectColor{0, 0, 0, 0.5f};
    Vec2 effectDistance{1, -1};
    static void fields(Fields<Outline>& f) {
        f("effectColor", &Outline::effectColor)("effectDistance", &Outline::effectDistance);
    }
};

}  // namespace lw
