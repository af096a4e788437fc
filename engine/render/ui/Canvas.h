#pragma once
// The root of a UI tree, drawn in camera space: it covers the camera's design area and follows the
// camera. Its graphics draw together at the canvas's sorting layer and order, in hierarchy order.
#include "engine/render/Camera.h"
#include "engine/render/DesignSize.h"
#include "engine/render/Renderable.h"
#include "engine/resources/ComponentRegistry.h"

namespace lw {

class Canvas : public RenderNode {
    LW_COMPONENT(Canvas, Component)
public:
    Kind renderKind() const override { return Kind::Canvas; }

    int sortingLayer = 0;
    int sortingOrder = 0;
    static void fields(Fields<Canvas>& f) {
        f("sortingLayer", &Canvas::sortingLayer)("sortingOrder", &Canvas::sortingOrder)(
            "worldCamera", &Canvas::worldCamera);
    }

    /// The canvas's rectangle in its own local space (centred on its position).
    Rect rect() const { return _rect; }
    /// The camera the canvas covers; the main camera when unset.
    Handle<Camera> worldCamera;
    void setWorldCamera(Camera* c) { worldCamera = c; }
    /// The view of its camera at the current screen size.
    View cameraView() const;
    /// Places the canvas over `view` (done every frame before raycasts and drawing).
    void fitToView(const View& view);
    /// Places the canvas over its camera's view.
    void fit() { fitToView(cameraView()); }

    /// Fits every enabled canvas to the current view.
    static void fitAll();

    void awake() override;
    void onEnable() override;
    void onDisable() override;

private:
    Rect _rect{-kDesignCentre.x, -kDesignCentre.y, kDesignSize.x, kDesignSize.y};
};

}  // namespace lw
