/*
 * Computes UI rectangles from anchors and keeps each object's local position in step with its
 * parent's rectangle. Rectangles are worked out on demand by walking up the parents until a Canvas
 * supplies its own or the chain ends. The position is stored only in the transform; _lastRef
 * remembers the anchor point it was last based on, and syncPosition() shifts the transform by the
 * difference. A position read from a template waits in _pending until the object has a parent or
 * is first synced.
 */
#include "engine/render/ui/RectTransform.h"

#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/ui/Canvas.h"
#include "engine/render/ui/EventSystem.h"
#include "engine/resources/Template.h"

namespace lw {

LW_REGISTER_COMPONENT(RectTransform);

namespace {

Rect rectOf(GameObject* o) {
    // A Canvas wins over a RectTransform on the same object, as in rect().
    if (auto* c = o->getComponent<Canvas>()) return c->rect();
    if (auto* r = o->getComponent<RectTransform>()) return r->rect();
    return {};
}

bool readRectKey(GameObject& node, const nlohmann::json& v, std::string& err) {
    if (!v.is_object()) {
        err = "expected an object";
        return false;
    }
    auto* rt = node.getComponent<RectTransform>();
    if (!rt) rt = node.addComponent<RectTransform>();
    BindContext ctx;
    // Without an anchored position, the node's transform position serves as one.
    Vec3 lp = node.transform().localPosition();
    Vec2 anchored{lp.x, lp.y};
    for (auto it = v.begin(); it != v.end(); ++it) {
        Vec2* dst = nullptr;
        const std::string& k = it.key();
        if (k == "anchorMin")
            dst = &rt->anchorMin;
        else if (k == "anchorMax")
            dst = &rt->anchorMax;
        else if (k == "pivot")
            dst = &rt->pivot;
        else if (k == "sizeDelta")
            dst = &rt->sizeDelta;
        else if (k == "anchoredPosition")
            dst = &anchored;
        if (!dst) {
            err = "rect." + k + ": unknown field";
            return false;
        }
        if (!FieldCodec<Vec2>::read(it.value(), *dst, ctx, err)) {
            err = "rect." + k + ": " + err;
            return false;
        }
    }
    // Goes through the pending path because the node may not have a parent yet, and the anchor
    // point depends on the parent's rectangle.
    rt->setPendingAnchoredPosition(anchored);
    return true;
}

const bool g_rectKey = (Template::registerNodeKey("rect", readRectKey), true);

}  // namespace

Rect RectTransform::parentRect() const {
    GameObject* p = gameObject() ? gameObject()->parent() : nullptr;
    return p ? rectOf(p) : Rect{};
}

Vec2 RectTransform::referencePoint(const Rect& p) const {
    Vec2 aMin{p.x + p.w * anchorMin.x, p.y + p.h * anchorMin.y};
    Vec2 aMax{p.x + p.w * anchorMax.x, p.y + p.h * anchorMax.y};
    // The pivot picks a point between the two anchors; when they coincide it has no effect here.
    return {aMin.x + (aMax.x - aMin.x) * pivot.x, aMin.y + (aMax.y - aMin.y) * pivot.y};
}

void RectTransform::syncPosition() {
    if (_pending) {
        _pending = false;
        Vec3 lp = transform().localPosition();
        if (lp.x != _pendingFrom.x || lp.y != _pendingFrom.y) {
            // Code moved the object after the template placed it: that position stands.
            _lastRef = referencePoint(parentRect());
            _placed = true;
            return;
        }
        setAnchoredPosition(_pendingAnchored);
        return;
    }
    Vec2 ref = referencePoint(parentRect());
    // On a first sync with nothing pending, the local position stands and only its reference is
    // recorded.
    if (!_placed) {
        _lastRef = ref;
        _placed = true;
        return;
    }
    // The reference also depends on the anchors and pivot, so changing those can move the object
    // too.
    if (ref == _lastRef) return;
    Transform& t = transform();
    Vec3 lp = t.localPosition();
    // Shifting by the difference keeps tweened offsets: if the reference x goes from 400 to 500, a
    // local x of 380 becomes 480 and the anchored x stays -20.
    t.setLocalPosition({lp.x + ref.x - _lastRef.x, lp.y + ref.y - _lastRef.y, lp.z});
    _lastRef = ref;
}

Vec2 RectTransform::anchoredPosition() {
    syncPosition();
    Vec3 lp = transform().localPosition();
    return {lp.x - _lastRef.x, lp.y - _lastRef.y};
}

void RectTransform::setAnchoredPosition(Vec2 p) {
    _pending = false;
    _lastRef = referencePoint(parentRect());
    _placed = true;
    Vec3 lp = transform().localPosition();
    transform().setLocalPosition({_lastRef.x + p.x, _lastRef.y + p.y, lp.z});
}

void RectTransform::setPendingAnchoredPosition(Vec2 p) {
    _pendingAnchored = p;
    Vec3 lp = transform().localPosition();
    // Remembered so that syncPosition() can tell whether the object was moved in the meantime.
    _pendingFrom = {lp.x, lp.y};
    _pending = true;
    if (gameObject() && gameObject()->parent()) syncPosition();
}

Rect RectTransform::rect() {
    if (auto* c = getComponent<Canvas>()) return c->rect();
    Rect p = parentRect();
    Vec2 size{p.w * (anchorMax.x - anchorMin.x) + sizeDelta.x,
              p.h * (anchorMax.y - anchorMin.y) + sizeDelta.y};
    // The pivot lies at the local origin: size 200x100 with a centred pivot gives (-100, -50, 200,
    // 100).
    return {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
}

void RectTransform::setSize(Vec2 size) {
    Rect p = parentRect();
    // Inverts the size formula in rect(): with a parent 800 wide and anchors 0 to 1, a width of
    // 300 needs a sizeDelta.x of -500.
    sizeDelta = {size.x - p.w * (anchorMax.x - anchorMin.x),
                 size.y - p.h * (anchorMax.y - anchorMin.y)};
}

bool RectTransform::containsWorldPoint(Vec2 world) {
    Affine2 inv = Affine2::fromMat4(transform().localToWorld()).inverse();
    return rect().contains(inv.apply(world));
}

namespace {
std::vector<RectTransform*>& live() {
    static std::vector<RectTransform*> v;
    return v;
}
}  // namespace

void RectTransform::awake() {
    syncPosition();
}

void RectTransform::onEnable() {
    live().push_back(this);
    Engine::current().system<EventSystem>();
}

void RectTransform::onDisable() {
    std::erase(live(), this);
}

// Order does not matter between parents and children, since a RectTransform's rect depends on
// sizes and not on positions.
void RectTransform::syncAll() {
    for (size_t i = 0; i < live().size(); ++i)
        live()[i]->syncPosition();
}

}  // namespace lw
