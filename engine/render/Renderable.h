#pragma once
// The base of every component the renderer draws (sprites, skeletons, UI graphics), and of
// the components that shape how what lies below them draws (canvases, canvas groups).
//
// A Renderable is drawn once per frame, in this order: sorting layer (or its canvas's), then
// sorting order (or its canvas's), then hierarchy order (depth first, parents before children).
// Its draw() issues Renderer::drawSprite / drawTexture / drawQuad calls.
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/render/Affine2.h"

namespace lw {

class Renderer;
class Canvas;

/// What the traversal knows when it reaches a renderable.
struct DrawContext {
    /// The product of the alphas of the canvas groups above (1 without any).
    float groupAlpha = 1;
    /// The nearest canvas above, or null.
    Canvas* canvas = nullptr;
};

class RenderNode : public Component {
public:
    using LwBase = Component;
    enum class Kind { Renderable, Canvas, Group };
    virtual Kind renderKind() const = 0;
};

class Renderable : public RenderNode {
public:
    using LwBase = Component;
    Kind renderKind() const override { return Kind::Renderable; }

    int sortingLayer = 0;
    int sortingOrder = 0;

    /// Draws this component. Called once per drawn frame, in draw order.
    virtual void draw(Renderer& renderer, const DrawContext& ctx) = 0;
    /// A stencil mask reports its world rectangle and stencil id here (see Material).
    virtual bool maskRect(int& /*stencil*/, Rect& /*world*/) const { return false; }
};

}  // namespace lw
