/*
 * Start builds the whole burst up front: one child star per count, all at the object's centre and
 * fully transparent, each driven by two timelines. The first waits for the star's turn, colours it
 * and moves it out to a unit circle and back. The second destroys the star early on its way back
 * and adds it to _curCnt; when that count reaches _maxCnt, the object goes too.
 */
#include "app/widgets/CarEffect.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Tweens.h"

namespace lw::app {

LW_REGISTER_COMPONENT(CarEffect);

namespace {
constexpr float kStarScale = 0.5f;
constexpr int kStarOrder = 10;
constexpr float kSpinSeconds = 3;
constexpr float kStagger = 0.01f;
constexpr float kOutSeconds = 1;
constexpr float kBackSeconds = 2;
constexpr float kMinTint = 0.9f;
constexpr float kVanishMin = 0.3f, kVanishMax = 0.4f;
constexpr float kHalfChance = 50, kChanceMax = 100;
}  // namespace

void CarEffect::start() {
    _curCnt = 0;
    // Without stars no vanish callback would run to finish the count, so the object has to be
    // destroyed here.
    if (_maxCnt <= 0) {
        GameObject::destroy(gameObject());
        return;
    }
    for (int i = 0; i < _maxCnt; ++i) {
        float x = Random::range(-1.0f, 1.0f);
        // Height on the unit circle for this x: 0.6 gives 0.8, and the draw below may flip it to
        // -0.8. Even spacing in x puts more stars near the top and bottom than at the sides.
        float y = std::sqrt(std::max(0.0f, 1 - x * x));
        if (Random::range(0.0f, kChanceMax) <= kHalfChance) y = -y;

        GameObject* star = GameObject::create("star", gameObject());
        star->transform().setLocalScale({kStarScale, kStarScale, 1});
        star->transform().setLocalPosition({0, 0, 0});
        auto* sr = star->addComponent<SpriteRenderer>();
        sr->sprite = starSprite;
        sr->sortingOrder = kStarOrder;
        sr->color = Color{1, 1, 1, 0};
        tween::rotateLocal(star, {0, 0, 360}, kSpinSeconds, RotateMode::Beyond360);

        Color c{Random::range(kMinTint, 1.0f), Random::range(kMinTint, 1.0f),
                Random::range(kMinTint, 1.0f), 1};
        float start = static_cast<float>(i) * kStagger;
        tween::sequence()
            ->appendInterval(start)
            ->appendCallback([sr, c] { sr->color = c; })
            ->append(tween::moveLocal(star, {x, y, 0}, kOutSeconds))
            ->append(tween::moveLocal(star, {0, 0, 0}, kBackSeconds))
            ->setTarget(star);
        // Star 100 starts at 1 s, turns back at 2 s and vanishes between 2.3 and 2.4 s, long
        // before its 2 s return is over.
        tween::sequence()
            ->appendInterval(start + kOutSeconds + Random::range(kVanishMin, kVanishMax))
            ->appendCallback([this, star] {
                GameObject::destroy(star);
                if (++_curCnt == _maxCnt) GameObject::destroy(gameObject());
            })
            ->setTarget(star);
    }
}

}  // namespace lw::app
