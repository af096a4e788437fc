#pragma once
// Stretches its panel to the screen's aspect ratio when created.
#include "engine/core/Component.h"
#include "engine/resources/ComponentRegistry.h"

namespace lw::app {

class MyPanel : public Component {
    LW_COMPONENT(MyPanel, Component)
public:
    void awake() override;
};

}  // namespace lw::app
