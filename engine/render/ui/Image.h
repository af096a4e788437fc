#pragma once
// A UI picture: a sprite (or a whole texture) stretched over the rect, or a plain colour.
#include <memory>

#include "engine/render/Sprite.h"
#include "engine/render/ui/Graphic.h"

namespace lw {

class Image : public Graphic {
    LW_COMPONENT(Image, Graphic)
public:
    std::shared_ptr<Sprite> sprite;
    /// Drawn whole when there is no sprite.
    std::shared_ptr<Texture> texture;
    /// Keeps the picture's aspect ratio inside the rect.
    bool preserveAspect = false;
    static void fields(Fields<Image>& f) {
        f("sprite", &Image::sprite)("texture", &Image::texture)("preserveAspect",
                                                                &Image::preserveAspect);
    }

    /// The picture's own size in design units (pixels * 100 / pixels per unit).
    Vec2 nativeSize() const;
    /// Sizes the rect to the picture's own size.
    void setNativeSize();

protected:
    void drawGraphic(Renderer& renderer, const Affine2& world, Color c) override;
};

}  // namespace lw
