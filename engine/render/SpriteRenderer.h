#pragma once
// Draws a sprite at its object's transform: scale, z rotation and the (0, 180, 0) mirror come
// from the transform; colour tints and fades it.
#include <memory>

#include "engine/render/Material.h"
#include "engine/render/Renderable.h"
#include "engine/render/Sprite.h"
#include "engine/resources/ComponentRegistry.h"

namespace lw {

class SpriteRenderer : public Renderable {
    LW_COMPONENT(SpriteRenderer, Component)
public:
    std::shared_ptr<Sprite> sprite;
    Color color = Color::white();
    std::shared_ptr<Material> material;
    bool flipX = false;
    bool flipY = false;
    static void fields(Fields<SpriteRenderer>& f) {
        f("sprite", &SpriteRenderer::sprite)("color", &SpriteRenderer::color)(
            "sortingOrder", &SpriteRenderer::sortingOrder)(
            "sortingLayer", &SpriteRenderer::sortingLayer)("material", &SpriteRenderer::material)(
            "flipX", &SpriteRenderer::flipX)("flipY", &SpriteRenderer::flipY);
    }

    float alpha() const { return color.a; }
    void setAlpha(float a) { color.a = a; }
    /// The sprite's world-space axis-aligned bounds; empty without a sprite.
    Rect worldBounds() const;
    /// The local-to-world transform used for drawing (flips included).
    Affine2 worldMatrix() const;

    void draw(Renderer& renderer, const DrawContext& ctx) override;
    bool maskRect(int& stencil, Rect& world) const override;
};

}  // namespace lw
