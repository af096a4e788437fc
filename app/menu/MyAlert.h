#pragma once
// The modal message box of the menu: a text and up to two buttons, opened with a small pop.
//
//   auto* alert = util->alertTemplate->instantiate(topPannel)->getComponent<MyAlert>();
//   alert->setAlert(texts.MSG_Finish, texts.Yes, texts.No);
//   alert->alertEvent.add([](int button) { /* 0 = left, 1 = right */ });
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/resources/ComponentRegistry.h"

namespace lw::app {

class MyAlert : public Component {
    LW_COMPONENT(MyAlert, Component)
public:
    using AlertEvent = Event<int>;

    static constexpr float kMsgWidth = 450;
    static constexpr float kMsgHeight = 500;
    static constexpr float kBoxWidth = 530;
    static constexpr float kBoxMinHeight = 200;
    static constexpr float kMsgTopMargin = 40;
    static constexpr float kBoxPadding = 80 + 40;
    static constexpr float kButtonRowHeight = 60;
    static constexpr float kButtonY = 50;
    static constexpr float kSingleButtonX = 265;
    static constexpr float kLeftButtonX = 140;
    static constexpr float kRightButtonX = 390;
    static constexpr float kOpenScale = 0.7f;
    static constexpr float kOpenSeconds = 0.3f;
    static constexpr const char* kButtonSound = "Sound/btn_2";

    /// 0 = left button, 1 = right button; raised once, just before the alert destroys itself.
    AlertEvent alertEvent;
    int _btnCnt = 0;

    void awake() override;

    /// Opens the box at the centre of the design size; an empty caption leaves its button out.
    void setAlert(const std::string& msgStr, const std::string& leftStr,
                  const std::string& rightStr);
    /// Lays out and opens the box at `bgPos` (design units from the bottom left) at `scale`.
    void setAlert(float scale, Vec2 bgPos, const std::string& msgStr, const std::string& leftStr,
                  const std::string& rightStr);
    void onClickLeftBtn();
    void onClickRightBtn();

private:
    void answer(int button);
    bool _answered = false;
};

}  // namespace lw::app
