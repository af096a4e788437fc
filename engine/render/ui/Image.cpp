/*
 * Picks the source rectangle (sprite first, then whole texture), fits it into the layout rect and
 * submits one textured quad.
 */
#include "engine/render/ui/Image.h"

#include "engine/core/GameObject.h"
#include "engine/render/Renderer.h"
#include "engine/render/ui/RectTransform.h"

namespace lw {

LW_REGISTER_COMPONENT(Image);

namespace {
constexpr float kReferencePixelsPerUnit = 100;
}

Vec2 Image::nativeSize() const {
    if (sprite) {
        // A 200 pixel wide sprite at 50 pixels per unit gives k = 2 and a native width of 400.
        float k = kReferencePixelsPerUnit / sprite->pixelsPerUnit();
        return {sprite->rect().w * k, sprite->rect().h * k};
    }
    if (texture)
        return {static_cast<float>(texture->width()), static_cast<float>(texture->height())};
    return {0, 0};
}

void Image::setNativeSize() {
    RectTransform* rt = rectTransform();
    Vec2 n = nativeSize();
    // Without a picture the native size is zero, and the rect keeps its size.
    if (rt && n.x > 0 && n.y > 0) rt->setSize(n);
}

void Image::drawGraphic(Renderer& renderer, const Affine2& world, Color c) {
    Rect r = rect();
    if (r.w == 0 || r.h == 0) return;
    Texture* tex = sprite ? sprite->texture().get() : texture.get();
    Rect src;
    if (sprite) {
        src = sprite->rect();
    } else if (texture) {
        src = {0, 0, static_cast<float>(texture->width()), static_cast<float>(texture->height())};
    }
    if (preserveAspect && src.w > 0 && src.h > 0) {
        // The smaller ratio fits both axes: 200x100 in a 100x100 rect gives k = 0.5, a 100x50
        // picture moved in by 25 vertically.
        float k = std::min(r.w / src.w, r.h / src.h);
        Vec2 s{src.w * k, src.h * k};
        r = {r.x + (r.w - s.x) * 0.5f, r.y + (r.h - s.y) * 0.5f, s.x, s.y};
    }
    renderer.drawTexture(tex, src, r, world, c);
}

}  // namespace lw
