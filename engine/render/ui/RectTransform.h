#pragma once
// The UI layout of an object: anchors in its parent's rectangle, a pivot, an anchored position
// and a size delta. The anchored position lives in the transform's local position, so tweens of
// the transform move UI objects too; when the parent's rectangle changes (a resize), the local
// position follows so that the anchored position stays.
//
//   anchor rectangle = parent rect min + parent size * (anchorMin .. anchorMax)
//   size             = anchor rectangle size + sizeDelta
//   local position   = anchor rectangle min + anchor size * pivot + anchoredPosition
//   rect             = (-pivot * size, size), local to the object
//
// Templates give it with the node key "rect": {"anchorMin": [x, y], "anchorMax": [x, y],
// "pivot": [x, y], "anchoredPosition": [x, y], "sizeDelta": [w, h]}.
#include "engine/render/Affine2.h"
#include "engine/resources/ComponentRegistry.h"

namespace lw {

class RectTransform : public Component {
    LW_COMPONENT(RectTransform, Component)
public:
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 sizeDelta{100, 100};
    static void fields(Fields<RectTransform>& f) {
        f("anchorMin", &RectTransform::anchorMin)("anchorMax", &RectTransform::anchorMax)(
            "pivot", &RectTransform::pivot)("sizeDelta", &RectTransform::sizeDelta);
    }

    /// The position of the pivot relative to the anchors.
    Vec2 anchoredPosition();
    void setAnchoredPosition(Vec2 p);
    /// The rectangle in the object's local space.
    Rect rect();
    Vec2 size() { return rect().size(); }
    /// The parent's rectangle in the parent's local space (its RectTransform or Canvas), or an
    /// empty rectangle at the origin.
    Rect parentRect() const;
    /// Sets sizeDelta so that the rect has `size` with the current anchors.
    void setSize(Vec2 size);
    /// True when the world point lies inside the rect.
    bool containsWorldPoint(Vec2 world);

    /// Moves the local position when the parent's rectangle changed since the last call.
    void syncPosition();
    /// Applies the template's anchored position once the object is in its tree.
    void setPendingAnchoredPosition(Vec2 p);

    /// Runs syncPosition() on every enabled rect transform (once a frame).
    static void syncAll();

    void awake() override;
    void onEnable() override;
    void onDisable() override;

private:
    Vec2 referencePoint(const Rect& parent) const;
    Vec2 _lastRef{0, 0};
    bool _placed = false;
    bool _pending = false;
    Vec2 _pendingAnchored{0, 0};
    Vec2 _pendingFrom{0, 0};  // the local position when the template set the anchored one
};

}  // namespace lw
