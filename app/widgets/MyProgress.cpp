/*
 * Awake gives the bar its material and adds a child stencil stretched to the bar's size. setType
 * picks the side the fill grows from and parks the stencil at the clear position; progressTo moves
 * it from there towards the bar, at once or as a tween. getPercentage reads the value back from
 * the stencil's distance to the clear position, so it also follows a running slide. These methods
 * share getClearPosition, and a change to its geometry affects them all.
 */
#include "app/widgets/MyProgress.h"

#include <cmath>

#include "app/core/Util.h"
#include "engine/core/GameObject.h"
#include "engine/resources/Resources.h"
#include "engine/tween/Tweens.h"

namespace lw::app {

LW_REGISTER_COMPONENT(MyProgress);

int MyProgress::staticTweenId = -1;

namespace {
constexpr float kUnitsPerPixel = 0.01f;
constexpr float kPercent = 0.01f;
constexpr float kHundred = 100;
}  // namespace

void MyProgress::awake() {
    // Only unset fields get the defaults; a material or sprite given by the template is kept.
    if (!objMaterial) objMaterial = Resources::load<Material>(kObjMaterial);
    if (!stencilMaterial) stencilMaterial = Resources::load<Material>(kStencilMaterial);
    if (!stencilSpr) stencilSpr = Util::getInstance()->layerSprite;
    // Ids count down from -1, one per bar, so killing by id stops this bar's slide and not another
    // bar's.
    _tweenId = staticTweenId--;
    auto* r = getComponent<SpriteRenderer>();
    // Leaving here keeps _stencil empty; progressTo then moves nothing and getPercentage returns
    // 0.
    if (!r || !r->sprite) {
        GameObject::destroy(gameObject());
        return;
    }
    _renderer = Handle<SpriteRenderer>(r);
    r->material = objMaterial;
    _rendererSize = {r->sprite->rect().w, r->sprite->rect().h};

    GameObject* s = GameObject::create("stencil", gameObject());
    Vec2 stencilPixels = stencilSpr ? Vec2{stencilSpr->rect().w, stencilSpr->rect().h}
                                    : Vec2{_rendererSize.x, _rendererSize.y};
    // Stretches the stencil sprite to the bar's pixels: a 300 x 40 bar with a 100 x 100 sprite
    // gives 3 and 0.4. Without a sprite the scale is 1.
    s->transform().setLocalScale(
        {_rendererSize.x / stencilPixels.x, _rendererSize.y / stencilPixels.y, 1});
    auto* sr = s->addComponent<SpriteRenderer>();
    sr->sprite = stencilSpr;
    sr->sortingOrder = r->sortingOrder;
    sr->sortingLayer = r->sortingLayer;
    sr->material = stencilMaterial;
    sr->color = Color{1, 1, 1, 0};
    _stencil = Handle<SpriteRenderer>(sr);
    // Needs _rendererSize, _renderer and _stencil, so it comes last; the bar starts at 0 %.
    setType(_type, 0);
}

GameObject* MyProgress::stencilObject() const {
    SpriteRenderer* s = _stencil.get();
    return s ? s->gameObject() : nullptr;
}

Vec2 MyProgress::getClearPosition() const {
    const float w = _rendererSize.x * kUnitsPerPixel;
    const float h = _rendererSize.y * kUnitsPerPixel;
    // One full bar length to the left, used by LEFT and also by NONE.
    Vec2 base{-w, 0};
    switch (_type) {
        case MyProgressType::RIGHT:
            base = {w, 0};
            break;
        case MyProgressType::TOP:
            base = {0, h};
            break;
        case MyProgressType::BOTTOM:
            base = {0, -h};
            break;
        default:
            break;
    }
    Vec2 pivot{0, 0};
    if (SpriteRenderer* r = _renderer.get(); r && r->sprite) pivot = r->sprite->pivot();
    // Shifts from the bar's pivot to its centre. For LEFT, a 300 px bar with its pivot on the left
    // edge gives -3 + 1.5 = -1.5: a stencil with a centred pivot then covers -3 to 0, right beside
    // the bar's 0 to 3.
    return {base.x - (pivot.x - _rendererSize.x * 0.5f) * kUnitsPerPixel,
            base.y - (pivot.y - _rendererSize.y * 0.5f) * kUnitsPerPixel};
}

void MyProgress::setType(MyProgressType type, float firstPercentage) {
    // Must be set first, as getClearPosition and progressTo both read it.
    _type = type;
    if (GameObject* s = stencilObject()) {
        Vec2 c = getClearPosition();
        s->transform().setLocalPosition({c.x, c.y, s->transform().localPosition().z});
    }
    progressTo(firstPercentage, 0);
}

void MyProgress::progressTo(float percentage, float duration) {
    // Otherwise an earlier slide would go on moving the stencil against the new target.
    TweenManager::current().kill(_tweenId);
    GameObject* s = stencilObject();
    if (!s) return;
    const float w = _rendererSize.x * kUnitsPerPixel;
    const float h = _rendererSize.y * kUnitsPerPixel;
    const float k = percentage * kPercent;
    Vec2 c = getClearPosition();
    // Each side moves the stencil from the clear position towards the bar: 25 % of a 300 px bar is
    // 0.75 units. NONE keeps the target at the origin whatever the percentage.
    Vec2 target{0, 0};
    switch (_type) {
        case MyProgressType::LEFT:
            target = {c.x + w * k, c.y};
            break;
        case MyProgressType::RIGHT:
            target = {c.x - w * k, c.y};
            break;
        case MyProgressType::TOP:
            target = {c.x, c.y - h * k};
            break;
        case MyProgressType::BOTTOM:
            target = {c.x, c.y + h * k};
            break;
        case MyProgressType::NONE:
            break;
    }
    const float z = s->transform().localPosition().z;
    if (duration <= 0) {
        // Shown in this frame, so a caller that reads the percentage right away sees it.
        s->transform().setLocalPosition({target.x, target.y, z});
        return;
    }
    tween::moveLocal(s, {target.x, target.y, z}, duration)->setId(_tweenId);
}

void MyProgress::stopProgress() {
    TweenManager::current().kill(_tweenId);
}

float MyProgress::getPercentage() const {
    GameObject* s = stencilObject();
    if (!s || _type == MyProgressType::NONE) return 0;
    const float size = (_type == MyProgressType::LEFT || _type == MyProgressType::RIGHT)
                           ? _rendererSize.x * kUnitsPerPixel
                           : _rendererSize.y * kUnitsPerPixel;
    if (size <= 0) return 0;
    Vec3 p = s->transform().localPosition();
    Vec2 c = getClearPosition();
    float dx = p.x - c.x, dy = p.y - c.y;
    // The distance covered as a share of the bar's length: 0.75 of 3 units gives 25. It has no
    // sign, so either side of the clear position counts as positive.
    return std::sqrt(dx * dx + dy * dy) / size * kHundred;
}

}  // namespace lw::app
