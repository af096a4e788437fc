#pragma once
// A control that raises onClick when the pointer is released over it after pressing it.
#include "engine/core/Event.h"
#include "engine/render/ui/Selectable.h"

namespace lw {

class Button : public Selectable {
    LW_COMPONENT(Button, Selectable)
public:
    Event<> onClick;

    void onPointerClick(const PointerEventData& e) override;
};

}  // namespace lw
