#pragma once
// On the game scene's camera: attaches the host and game objects that Util loaded and
// activates them, host first.
#include "engine/core/Component.h"
#include "engine/resources/ComponentRegistry.h"

namespace lw::app {

class GameSetting : public Component {
    LW_COMPONENT(GameSetting, Component)
public:
    static constexpr float kAttachZ = 10;
    void setGame();
    void awake() override { setGame(); }
};

}  // namespace lw::app
