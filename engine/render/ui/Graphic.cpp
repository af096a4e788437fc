/*
 * Turns a graphic's colour and transform into calls to the derived class's drawGraphic. The
 * control's state tint and the canvas group's alpha are folded in first, so derived classes
 * receive a finished colour.
 */
#include "engine/render/ui/Graphic.h"

#include "engine/core/GameObject.h"
#include "engine/render/Renderer.h"
#include "engine/render/ui/Outline.h"
#include "engine/render/ui/RectTransform.h"

namespace lw {

RectTransform* Graphic::rectTransform() const {
    return getComponent<RectTransform>();
}

Rect Graphic::rect() const {
    RectTransform* rt = rectTransform();
    return rt ? rt->rect() : Rect{};
}

bool Graphic::hitTest(Vec2 world) const {
    RectTransform* rt = rectTransform();
    return rt && rt->containsWorldPoint(world);
}

void Graphic::draw(Renderer& renderer, const DrawContext& ctx) {
    // Factors multiply: a 0.5 disabled tint inside a 0.5 group draws an opaque graphic at alpha
    // 0.25.
    Color c{color.r * _stateTint.r, color.g * _stateTint.g, color.b * _stateTint.b,
            color.a * _stateTint.a * ctx.groupAlpha};
    if (c.a <= 0) return;
    Affine2 world = Affine2::fromMat4(transform().localToWorld());
    if (auto* o = getComponent<Outline>(); o && o->isActiveAndEnabled()) {
        Color oc = o->effectColor;
        // Scaled by the graphic's final alpha, so the outline fades along with it and does not
        // stay behind.
        oc.a *= c.a;
        const Vec2 d = o->effectDistance;
        const Vec2 offsets[4] = {{d.x, d.y}, {d.x, -d.y}, {-d.x, d.y}, {-d.x, -d.y}};
        for (const Vec2& off : offsets) {
            // The distance is in the graphic's own units, as its rect is.
            drawGraphic(renderer, world * Affine2::translation(off), oc);
        }
    }
    drawGraphic(renderer, world, c);
}

}  // namespace lw
