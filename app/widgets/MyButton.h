#pragma once
// A button that grows while pressed, plays a click sound on release and tells the games that a
// button is held (Util::isButtonPressed), so their touch handlers leave the touch alone.
#include "engine/core/Math.h"
#include "engine/render/ui/Button.h"
#include "engine/resources/ComponentRegistry.h"

namespace lw::app {

enum class ClickSound { DEFAULT = 0, NONE = 1 };

}  // namespace lw::app

LW_ENUM_NAMES(lw::app::ClickSound, {"DEFAULT", lw::app::ClickSound::DEFAULT},
              {"NONE", lw::app::ClickSound::NONE});

namespace lw::app {

class MyButton : public Button {
    LW_COMPONENT(MyButton, Button)
public:
    static constexpr float kDefaultPressedScale = 1.1f;
    static constexpr const char* kClickSound = "Sound/btn_1";

    Vec2 _originScale{1, 1};
    bool _isDown = false;
    bool _isExit = true;
    float _pressedScale = kDefaultPressedScale;
    ClickSound clickSound = ClickSound::DEFAULT;
    static void fields(Fields<MyButton>& f) {
        f("_pressedScale", &MyButton::_pressedScale)("clickSound", &MyButton::clickSound);
    }

    void awake() override;
    void onDisable() override;

    void setPressedScale(float scale) { _pressedScale = scale; }

    void onPointerDown(const PointerEventData& e) override;
    void onPointerEnter(const PointerEventData& e) override;
    void onPointerExit(const PointerEventData& e) override;
    void onPointerUp(const PointerEventData& e) override;

private:
    void enter();
    void scaleTarget(Vec2 s);
    bool _lockedByOtherFinger = false;
};

}  // namespace lw::app
