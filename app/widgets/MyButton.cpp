/*
 * Pointer events drive a small press state on top of Button. Only the first touch can set _isDown,
 * which raises the shared isButtonPressed flag and enlarges the target; leaving and re-entering
 * while held shrinks and enlarges it again. Release or disabling ends the hold and restores the
 * scale. A press by another finger locks the button until the first touch presses it anew.
 */
#include "app/widgets/MyButton.h"

#include "app/audio/SoundManager.h"
#include "app/core/Util.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"

namespace lw::app {

LW_REGISTER_COMPONENT(MyButton);

namespace {
constexpr int kFirstTouch = 0;

bool pressedThisFrame(int pointerId) {
    const Pointer* p = Input::get().pointer(pointerId);
    return p && p->pressed;
}
}  // namespace

void MyButton::awake() {
    Vec3 s = transform().localScale();
    _originScale = {s.x, s.y};
}

// Scales the target graphic if there is one, otherwise the button's own object; z is left as it
// was.
void MyButton::scaleTarget(Vec2 s) {
    Graphic* g = targetGraphic.get();
    GameObject* o = g ? g->gameObject() : gameObject();
    o->transform().setLocalScale({s.x, s.y, o->transform().localScale().z});
}

void MyButton::onPointerDown(const PointerEventData& e) {
    if (e.pointerId != kFirstTouch) {
        interactable = false;
        _lockedByOtherFinger = true;
        return;
    }
    interactable = true;
    _lockedByOtherFinger = false;
    Button::onPointerDown(e);
    _isDown = true;
    Util::getInstance()->isButtonPressed = true;
    enter();
}

void MyButton::onPointerEnter(const PointerEventData& e) {
    // The event system only presses interactable controls, so a first touch unlocks the button
    // here, just before its press arrives.
    if (_lockedByOtherFinger && e.pointerId == kFirstTouch && pressedThisFrame(e.pointerId)) {
        interactable = true;
        _lockedByOtherFinger = false;
    }
    Button::onPointerEnter(e);
    enter();
}

// Does nothing before the press, which is why onPointerDown calls it after setting _isDown. The
// scale is taken from _originScale, so repeated entries don't add up: 2 becomes 2.2 at the default
// factor each time.
void MyButton::enter() {
    if (!_isDown) return;
    scaleTarget(_originScale * _pressedScale);
    // Despite its name, true means the pointer is over the button; onPointerExit sets it to false.
    _isExit = true;
}

void MyButton::onPointerExit(const PointerEventData& e) {
    Button::onPointerExit(e);
    if (!_isDown) return;
    scaleTarget(_originScale);
    _isExit = false;
}

void MyButton::onPointerUp(const PointerEventData& e) {
    Button::onPointerUp(e);
    // Sliding off before letting go leaves _isExit false and so makes no sound. The test must come
    // before _isDown is cleared below.
    if (_isDown && _isExit && clickSound == ClickSound::DEFAULT)
        SoundManager::getInstance()->playEffect(kClickSound);
    scaleTarget(_originScale);
    _isDown = false;
    Util::getInstance()->isButtonPressed = false;
}

void MyButton::onDisable() {
    // A button switched off while held would otherwise block the games' touches for good.
    if (_isDown) {
        _isDown = false;
        scaleTarget(_originScale);
        // Util may be absent at this point, so it is looked up with findInstance and checked.
        if (Util* u = Util::findInstance()) u->isButtonPressed = false;
    }
    Button::onDisable();
}

}  // namespace lw::app
