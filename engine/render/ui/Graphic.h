#pragma once
// The base of UI graphics (Image, Text): a colour, a raycast target flag and a rectangle from
// the object's RectTransform. Drawn inside its canvas; an Outline on the object draws first.
#include "engine/render/Renderable.h"
#include "engine/resources/ComponentRegistry.h"

namespace lw {

class RectTransform;

class Graphic : public Renderable {
public:
    Color color = Color::white();
    bool raycastTarget = true;
    static void fields(Fields<Graphic>& f) {
        f("color", &Graphic::color)("raycastTarget", &Graphic::raycastTarget);
    }

    float alpha() const { return color.a; }
    void setAlpha(float a) { color.a = a; }
    /// The object's RectTransform, or null.
    RectTransform* rectTransform() const;
    /// The rect in local space (empty without a RectTransform).
    Rect rect() const;
    /// True when the world point lies inside the rect.
    bool hitTest(Vec2 world) const;
    /// A tint applied on top of the colour by controls (pressed, disabled); white by default.
    void setStateTint(Color c) { _stateTint = c; }
    Color stateTint() const { return _stateTint; }

    void draw(Renderer& renderer, const DrawContext& ctx) override;

protected:
    /// Draws the graphic with `offset` (world units) added and colour `c`.
    virtual void drawGraphic(Renderer& renderer, const Affine2& world, Color c) = 0;

private:
    Color _stateTint = Color::white();
};

}  // namespace lw
