#pragma once
// The root of the notice popup: keeps its button wide enough for its caption and reports when
// the popup is closed through DestroyPopup.
#include <functional>

#include "app/widgets/TextWidth.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/resources/ComponentRegistry.h"

namespace lw {
class GameObject;
class Text;
}  // namespace lw

namespace lw::app {

class ImagePopup : public Component {
    LW_COMPONENT(ImagePopup, Component)
public:
    static constexpr float kCaptionPadding = 160;

    Handle<GameObject> confirmButton;
    Handle<Text> confirmText;
    static void fields(Fields<ImagePopup>& f) {
        f("confirmButton", &ImagePopup::confirmButton)("confirmText", &ImagePopup::confirmText);
    }
    /// Called once when the popup is closed through DestroyPopup; may be empty.
    std::function<void()> onDestroyed;

    void awake() override;
    void lateUpdate() override;

    /// Calls onDestroyed (once) and destroys the popup object.
    void DestroyPopup();
    /// Sizes the button's image to the caption's width plus the padding; the height stays.
    void ResetPadding();

private:
    bool _closed = false;
    TextWidth _captionWidth;
};

}  // namespace lw::app
