/*
 * Keeps a list of enabled cameras and turns the front one into a View, which does the conversions
 * between world and screen. The view is computed afresh on each call from the renderer's current
 * size, so a resize needs no notice here.
 */
#include "engine/render/Camera.h"

#include <algorithm>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/render/Renderer.h"

namespace lw {

LW_REGISTER_COMPONENT(Camera);

namespace {
std::vector<Camera*>& cameras() {
    static std::vector<Camera*> c;
    return c;
}
}  // namespace

void Camera::onEnable() {
    cameras().push_back(this);
}

void Camera::onDisable() {
    std::erase(cameras(), this);
}

Camera* Camera::main() {
    // The list is in order of enabling: a front camera that is disabled and enabled again goes
    // behind the others.
    return cameras().empty() ? nullptr : cameras().front();
}

View Camera::currentView() {
    if (Camera* c = main()) return c->view();
    View v;
    if (Renderer* r = Renderer::findCurrent()) v.screenSize = r->screenSize();
    v.halfHeight = fittedHalfHeight(v.designHalfHeight, v.screenSize);
    return v;
}

float Camera::fittedHalfHeight(float halfHeight, Vec2 screen) {
    constexpr float kDesignAspect = kDesignSize.x / kDesignSize.y;
    if (screen.x <= 0 || screen.y <= 0) return halfHeight;
    const float aspect = screen.x / screen.y;
    // Narrower than the design: the design width sets the scale and more shows above and below.
    return aspect < kDesignAspect ? halfHeight * kDesignAspect / aspect : halfHeight;
}

View Camera::view() const {
    View v;
    v.center = const_cast<Camera*>(this)->transform().position().xy();
    if (Renderer* r = Renderer::findCurrent()) v.screenSize = r->screenSize();
    v.designHalfHeight = orthographicSize;
    v.halfHeight = fittedHalfHeight(orthographicSize, v.screenSize);
    return v;
}

Vec3 Camera::screenToWorldPoint(Vec3 screen) const {
    return {view().screenToWorld(screen.xy()), screen.z};
}

Vec3 Camera::worldToScreenPoint(Vec3 world) const {
    return {view().worldToScreen(world.xy()), world.z};
}

}  // namespace lw
