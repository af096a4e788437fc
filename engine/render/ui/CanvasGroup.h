#pragma once
// Alpha, interactivity and raycast blocking for everything at and below its object.
#include "engine/render/Renderable.h"
#include "engine/resources/ComponentRegistry.h"

namespace lw {

class CanvasGroup : public RenderNode {
    LW_COMPONENT(CanvasGroup, Component)
public:
    Kind renderKind() const override { return Kind::Group; }

    float groupAlpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
    static void fields(Fields<CanvasGroup>& f) {
        f("alpha", &CanvasGroup::groupAlpha)("interactable", &CanvasGroup::interactable)(
            "blocksRaycasts", &CanvasGroup::blocksRaycasts);
    }

    float alpha() const { return groupAlpha; }
    void setAlpha(float a) { groupAlpha = a; }
};

}  // namespace lw
