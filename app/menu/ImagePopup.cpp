/*
 * Fits a popup's button to its caption each frame and closes the popup once, telling its owner
 * first.
 */
#include "app/menu/ImagePopup.h"

#include "engine/core/GameObject.h"
#include "engine/render/ui/RectTransform.h"
#include "engine/render/ui/Text.h"

namespace lw::app {

LW_REGISTER_COMPONENT(ImagePopup);

void ImagePopup::awake() {
    ResetPadding();
}

// After the frame's updates, so a caption changed in this frame resizes its button at once.
void ImagePopup::lateUpdate() {
    ResetPadding();
}

void ImagePopup::ResetPadding() {
    GameObject* button = confirmButton.get();
    Text* text = confirmText.get();
    if (!button || !text) return;
    auto* rt = button->getComponent<RectTransform>();
    if (!rt) return;
    const float width = _captionWidth.of(*text) + kCaptionPadding;
    // Sets the size only when the width differs, since this runs every frame; the height is kept.
    if (rt->size().x != width) rt->setSize({width, rt->size().y});
}

void ImagePopup::DestroyPopup() {
    if (_closed) return;
    // Set before the callback, so a callback that calls DestroyPopup again returns at once.
    _closed = true;
    if (onDestroyed) {
        // Moved to a local so that the callback can assign onDestroyed without destroying the
        // function being run.
        auto call = std::move(onDestroyed);
        onDestroyed = nullptr;
        call();
    }
    GameObject::destroy(gameObject());
}

}  // namespace lw::app
