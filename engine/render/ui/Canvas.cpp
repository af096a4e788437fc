/*
 * Keeps each canvas centred on a camera view and sized to its design area. Enabled canvases sit in
 * one shared list, which fitAll() walks with the current view, while fit() uses the canvas's own
 * camera.
 */
#include "engine/render/ui/Canvas.h"

#include <vector>

#include <vector>
#include "engine/core/Engine.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/ui/EventSystem.h"

namespace lw {

LW_REGISTER_COMPONENT(Canvas);

View Canvas::cameraView() const {
    if (Camera* c = worldCamera.get()) return c->view();
    return Camera::currentView();
}

void Canvas::fitToView(const View& view) {
    Transform& t = transform();
    Vec3 p = t.position();
    if (p.x != view.center.x || p.y != view.center.y)
        t.setPosition({view.center.x, view.center.y, p.z});
    Vec3 s = t.lossyScale();
    // The design area, not the whole view: at any window shape every button stays on screen.
    const Rect design = view.designRect();
    Vec2 size{design.w, design.h};
    // Dividing by the scale keeps the world size equal to the design area: width 1920 at scale 2
    // gives 960 local units. A zero scale leaves the size undivided.
    float w = s.x != 0 ? size.x / std::abs(s.x) : size.x;
    float h = s.y != 0 ? size.y / std::abs(s.y) : size.y;
    _rect = {-w * 0.5f, -h * 0.5f, w, h};
}

namespace {
std::vector<Canvas*>& live() {
    static std::vector<Canvas*> v;
    return v;
}
}  // namespace

void Canvas::fitAll() {
    if (live().empty()) return;
    View v = Camera::currentView();
    for (Canvas* c : live())
        c->fitToView(v);
}

void Canvas::awake() {
    fit();
}

void Canvas::onEnable() {
    live().push_back(this);
    fit();
    // Asking for the event system creates it on first use.
    Engine::current().system<EventSystem>();
}

void Canvas::onDisable() {
    std::erase(live(), this);
}

}  // namespace lw
