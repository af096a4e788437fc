#pragma once
// The orthographic camera: world (0, 0) at the screen centre (when the camera sits at the
// origin), `orthographicSize` * 2 design units high (the design height by default), any aspect
// ratio. Its design area (that height at the design aspect) is always whole on screen and
// canvases cover exactly it, so no button is ever cut: a wider screen has bands at the sides,
// a narrower one above and below. With `letterbox` (the default) the world is drawn only inside
// the design area too and the bands keep the background colour; without it the world extends
// into them. Screen positions are pixels, origin top left, y down. Camera rotation is not
// supported.
#include "engine/core/Math.h"
#include "engine/render/Affine2.h"
#include "engine/render/DesignSize.h"
#include "engine/resources/ComponentRegistry.h"

namespace lw {

/// What the camera sees at a given screen size; all conversions between world and screen.
struct View {
    Vec2 center{0, 0};
    float halfHeight = kDesignCentre.y;
    Vec2 screenSize = kDesignSize;
    /// Half the height of the design area, which is always whole on screen.
    float designHalfHeight = kDesignCentre.y;

    /// The design area (the design aspect at `designHalfHeight`) in world units.
    Rect designRect() const {
        const float halfWidth = designHalfHeight * kDesignSize.x / kDesignSize.y;
        return {center.x - halfWidth, center.y - designHalfHeight, halfWidth * 2,
                designHalfHeight * 2};
    }

    /// Screen pixels per world unit.
    float pixelsPerUnit() const { return halfHeight > 0 ? screenSize.y / (2 * halfHeight) : 1; }
    /// The visible world size in units.
    Vec2 worldSize() const { return {screenSize.x / pixelsPerUnit(), 2 * halfHeight}; }
    Rect worldRect() const {
        Vec2 s = worldSize();
        return {center.x - s.x * 0.5f, center.y - s.y * 0.5f, s.x, s.y};
    }
    Vec2 worldToScreen(Vec2 world) const {
        float k = pixelsPerUnit();
        return {screenSize.x * 0.5f + (world.x - center.x) * k,
                screenSize.y * 0.5f - (world.y - center.y) * k};
    }
    Vec2 screenToWorld(Vec2 screen) const {
        float k = pixelsPerUnit();
        return {center.x + (screen.x - screenSize.x * 0.5f) / k,
                center.y - (screen.y - screenSize.y * 0.5f) / k};
    }
    /// World to screen as an affine transform.
    Affine2 toScreen() const {
        float k = pixelsPerUnit();
        return {
            k, 0, 0, -k, screenSize.x * 0.5f - center.x * k, screenSize.y * 0.5f + center.y * k};
    }
};

class Camera : public Component {
    LW_COMPONENT(Camera, Component)
public:
    static constexpr float kDefaultOrthographicSize = kDesignCentre.y;

    /// Half the height of the design area in world units.
    float orthographicSize = kDefaultOrthographicSize;
    Color backgroundColor = Color::black();
    /// Draw the world only inside the design area (see above).
    bool letterbox = true;
    static void fields(Fields<Camera>& f) {
        f("orthographicSize", &Camera::orthographicSize)(
            "backgroundColor", &Camera::backgroundColor)("letterbox", &Camera::letterbox);
    }

    /// The half height that shows a design area of half height `halfHeight` whole on `screen`.
    static float fittedHalfHeight(float halfHeight, Vec2 screen);

    /// The first enabled camera on an active object, or null.
    static Camera* main();
    /// The view of the main camera at the renderer's screen size (the default view without one).
    static View currentView();

    /// This camera's view at the renderer's current screen size.
    View view() const;
    /// Screen pixels to world units (z kept).
    Vec3 screenToWorldPoint(Vec3 screen) const;
    /// World units to screen pixels (z kept).
    Vec3 worldToScreenPoint(Vec3 world) const;

    void onEnable() override;
    void onDisable() override;
};

}  // namespace lw
