#pragma once
// The root of the settings popup: wires its privacy-policy button.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/resources/ComponentRegistry.h"

namespace lw {
class Button;
}

namespace lw::app {

class PopupSetting : public Component {
    LW_COMPONENT(PopupSetting, Component)
public:
    Handle<Button> privacyBtn;
    static void fields(Fields<PopupSetting>& f) { f("privacyBtn", &PopupSetting::privacyBtn); }

    void start() override;
};

}  // namespace lw::app
