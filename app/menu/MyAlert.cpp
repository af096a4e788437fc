/*
 * Lays out and runs a message box on an object built from a template: setAlert sizes the box to
 * its measured text, shows up to two buttons and wires them to the click handlers. Both handlers
 * end in answer, which raises alertEvent and destroys the object. They share _answered, and
 * _btnCnt tells the left handler whether it has to play the sound itself.
 */
#include "app/menu/MyAlert.h"

#include <algorithm>

#include "app/audio/SoundManager.h"
#include "app/core/Util.h"
#include "app/widgets/MyButton.h"
#include "engine/core/GameObject.h"
#include "engine/render/ui/RectTransform.h"
#include "engine/render/ui/Text.h"
#include "engine/tween/Tweens.h"

namespace lw::app {

LW_REGISTER_COMPONENT(MyAlert);

namespace {

// A null `sound` keeps the click sound the button already has. Listeners from an earlier call are
// cleared, so a repeated setAlert doesn't run the handler twice per tap.
void placeButton(GameObject* btn, float x, const std::string& caption, ClickSound* sound,
                 std::function<void()> onClick) {
    if (!btn) return;
    btn->setActive(true);
    if (auto* rt = btn->getComponent<RectTransform>())
        rt->setAnchoredPosition({x, MyAlert::kButtonY});
    if (GameObject* t = btn->find("Text")) {
        if (auto* text = t->getComponent<Text>()) text->setText(caption);
    }
    if (auto* b = btn->getComponent<MyButton>()) {
        if (sound) b->clickSound = *sound;
        b->onClick.clear();
        b->onClick.add(std::move(onClick));
    }
}

}  // namespace

void MyAlert::awake() {
    // A pressed scale of 1 keeps the whole box from changing size when its root is tapped.
    if (auto* b = getComponent<MyButton>()) b->setPressedScale(1);
}

void MyAlert::setAlert(const std::string& msgStr, const std::string& leftStr,
                       const std::string& rightStr) {
    setAlert(1, Util::getDesignSize() * 0.5f, msgStr, leftStr, rightStr);
}

void MyAlert::setAlert(float scale, Vec2 bgPos, const std::string& msgStr,
                       const std::string& leftStr, const std::string& rightStr) {
    GameObject& root = *gameObject();
    root.transform().setLocalScale({1, 1, 1});
    root.transform().setLocalPosition({0, 0, 0});

    GameObject* bg = root.find("Bg");
    if (!bg) return;
    // At scale 1 the box starts at 0.7 and grows to 1 in 0.3 seconds; OutBack overshoots slightly
    // before settling.
    bg->transform().setLocalScale({kOpenScale * scale, kOpenScale * scale, 1});
    tween::scale(bg, scale, kOpenSeconds)->setEase(Ease::OutBack);
    auto* bgRect = bg->getComponent<RectTransform>();
    if (bgRect) bgRect->setAnchoredPosition(bgPos);

    float h = 0;
    GameObject* msg = bg->find("msg");
    auto* msgRect = msg ? msg->getComponent<RectTransform>() : nullptr;
    if (msgRect) msgRect->setSize({kMsgWidth, kMsgHeight});
    if (auto* text = msg ? msg->getComponent<Text>() : nullptr) {
        text->setText(msgStr);
        // Measured after setText, because the height depends on the new text; without a message
        // object h stays 0.
        h = text->preferredHeightForWidth(kMsgWidth);
    }

    const bool anyButton = !leftStr.empty() || !rightStr.empty();
    const float b = anyButton ? kButtonRowHeight : 0;
    // With h = 50 and a button, 50 + 120 + 60 gives 230 and the message sits at y = 230 - 40 - 25
    // = 165. Without buttons the sum is 170, so the minimum of 200 applies.
    const float boxHeight = std::max(h + kBoxPadding + b, kBoxMinHeight);
    if (bgRect) bgRect->setSize({kBoxWidth, boxHeight});
    if (msgRect)
        msgRect->setAnchoredPosition({kBoxWidth * 0.5f, boxHeight - kMsgTopMargin - h * 0.5f});

    if (!anyButton) {
        _btnCnt = 0;
        return;
    }
    _btnCnt = !leftStr.empty() && !rightStr.empty() ? 2 : 1;
    ClickSound none = ClickSound::NONE;
    if (!leftStr.empty()) {
        // A lone left button is centred and muted because onClickLeftBtn plays the sound; beside a
        // right button it keeps its own.
        placeButton(bg->find("left_btn"), _btnCnt == 1 ? kSingleButtonX : kLeftButtonX, leftStr,
                    _btnCnt == 1 ? &none : nullptr, [this] { onClickLeftBtn(); });
    }
    if (!rightStr.empty()) {
        placeButton(bg->find("right_btn"), _btnCnt == 1 ? kSingleButtonX : kRightButtonX, rightStr,
                    &none, [this] { onClickRightBtn(); });
    }
}

void MyAlert::onClickLeftBtn() {
    if (_answered) return;
    if (_btnCnt == 1) SoundManager::getInstance()->playEffect(kButtonSound, 0, false, 1, 0);
    answer(0);
}

void MyAlert::onClickRightBtn() {
    if (_answered) return;
    SoundManager::getInstance()->playEffect(kButtonSound, 0, false, 1, 0);
    answer(1);
}

void MyAlert::answer(int button) {
    // A second tap in the same frame (or the back key with a tap) must not answer twice.
    _answered = true;
    // Listeners run while the alert still exists; one that calls a click handler again returns at
    // _answered.
    alertEvent.invoke(button);
    GameObject::destroy(gameObject());
}

}  // namespace lw::app
