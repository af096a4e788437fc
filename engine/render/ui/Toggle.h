#pragma once
// An on/off control: a click flips it; `graphic` (a checkmark) shows while it is on.
#include "engine/core/Event.h"
#include "engine/render/ui/Selectable.h"

namespace lw {

class Toggle : public Selectable {
    LW_COMPONENT(Toggle, Selectable)
public:
    Handle<GameObject> graphic;
    static void fields(Fields<Toggle>& f) {
        f("isOn", &Toggle::_isOn)("graphic", &Toggle::graphic);
    }

    /// Raised with the new value whenever it changes.
    Event<bool> onValueChanged;

    bool isOn() const { return _isOn; }
    /// Sets the value; raises onValueChanged when it changed and `notify`.
    void setIsOn(bool on, bool notify = true);

    void onPointerClick(const PointerEventData& e) override;
    void awake() override;

private:
    void showGraphic();
    bool _isOn = true;
};

}  // namespace lw
