#include "app/core/UiBlind.h"

#include "app/core/Util.h"
#include "engine/core/GameObject.h"
#include "engine/render/ui/Button.h"
#include "engine/render/ui/Image.h"
#include "engine/render/ui/RectTransform.h"

namespace lw::app {

Image* createUiBlind(GameObject* parent, float alpha) {
    GameObject* blind = GameObject::create("blind", parent);
    blind->transform().setLocalScale({1, 1, 1});
    blind->transform().setLocalPosition({0, 0, 0});
    blind->addComponent<RectTransform>();
    auto* image = blind->addComponent<Image>();
    image->sprite = Util::getInstance()->layerSprite;
    image->setNativeSize();
    image->color = Color(0, 0, 0, alpha);
    // A button with no listener: touches during the fade land on it and go no further.
    auto* button = blind->addComponent<Button>();
    button->targetGraphic = Handle<Graphic>(image);
    return image;
}

}  // namespace lw::app
