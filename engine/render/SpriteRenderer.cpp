/*
 * Places a sprite in the world through its object's transform and flips, hands it to the Renderer
 * with the group's alpha applied, and reports its bounds as a mask when its material is a stencil
 * mask.
 */
#include "engine/render/SpriteRenderer.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/render/Renderer.h"

namespace lw {

LW_REGISTER_COMPONENT(SpriteRenderer);

Affine2 SpriteRenderer::worldMatrix() const {
    Affine2 m = Affine2::fromMat4(transform().localToWorld());
    // Applied on the local side of the transform, so the sprite mirrors about its pivot, the local
    // origin.
    if (flipX || flipY) m = m * Affine2::scaling({flipX ? -1.0f : 1.0f, flipY ? -1.0f : 1.0f});
    return m;
}

Rect SpriteRenderer::worldBounds() const {
    if (!sprite) return {};
    Affine2 m = worldMatrix();
    Rect l = sprite->localBounds();
    // Rotation can make any corner the extreme one: a 1 x 1 sprite turned by 45 degrees has bounds
    // about 1.41 wide.
    Vec2 c[4] = {m.apply({l.x, l.y}), m.apply({l.xMax(), l.y}), m.apply({l.xMax(), l.yMax()}),
                 m.apply({l.x, l.yMax()})};
    float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
    for (auto& p : c) {
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

void SpriteRenderer::draw(Renderer& renderer, const DrawContext& ctx) {
    if (!sprite) return;
    Color c = color;
    c.a *= ctx.groupAlpha;
    renderer.drawSprite(*sprite, worldMatrix(), c, material.get());
}

bool SpriteRenderer::maskRect(int& stencil, Rect& world) const {
    // On false, `stencil` and `world` are left untouched.
    if (!sprite || !material || material->mode() != Material::Mode::StencilMask) return false;
    stencil = material->stencil();
    world = worldBounds();
    return true;
}

}  // namespace lw
