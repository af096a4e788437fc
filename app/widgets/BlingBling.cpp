/*
 * Plays a one-shot burst of sprites, either twinkles scattered over an area or sparks flying out
 * from its centre, and destroys its own object once the last sprite is done. awake() loads both
 * templates, so it must have run before playBlingBling(), which places the object, starts the
 * sound and picks the burst by type. The burst sets _count, and each sprite then runs its own
 * tween sequence that ends in particleDone().
 */
#include "app/widgets/BlingBling.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "app/audio/SoundManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Tweens.h"

namespace lw::app {

LW_REGISTER_COMPONENT(BlingBling);

namespace {
constexpr float kTwinkleCell = 50;
constexpr float kSparkCell = 70;
constexpr float kSmallArea = 300;
constexpr float kSmallStep = 0.03f, kSmallAlpha = 0.3f;
constexpr float kLargeStep = 0.01f, kLargeAlpha = 0.2f;
constexpr float kGridFactor = 0.05f;
constexpr float kGridSpan = 20.48f;
constexpr float kPixelScale = 100;
constexpr float kSparkReach = 0.9f;
constexpr float kSparkSpeed = 200;
constexpr float kSparkTurn = 180;
constexpr int kDirections = 8;
// A twinkle's size is (random 0..kTwinkleSizeSpan x kTwinkleSizeStep + kTwinkleSizeBase) pixels.
constexpr float kTwinkleSizeSpan = 5, kTwinkleSizeStep = 0.1f, kTwinkleSizeBase = 0.3f;
constexpr float kSparkBaseSize = 0.7f;
// Random offsets of sparks (direction jitter, size, start delay) come in tenths.
constexpr float kTenth = 10;

void setAlpha(GameObject* o, float a) {
    if (auto* sr = o->getComponent<SpriteRenderer>()) sr->setAlpha(a);
}

// Sprites start fully transparent, so they stay unseen through any waiting time until their
// sequence raises the alpha.
void prepare(GameObject* o, int order) {
    if (auto* sr = o->getComponent<SpriteRenderer>()) {
        sr->color = Color{1, 1, 1, 0};
        sr->sortingOrder = order;
    }
}
}  // namespace

BlingBling* BlingBling::spawn(GameObject* parent, Vec2 position, Vec2 size, int type,
                              int orderInLayer, float scaleVal, float delay, float cntVal) {
    GameObject* o = GameObject::create("bling", parent);
    auto* b = o->addComponent<BlingBling>();
    b->playBlingBling(position, size, type, orderInLayer, scaleVal, delay, cntVal);
    return b;
}

BlingBling* BlingBling::celebrate(GameObject* parent) {
    return spawn(parent, kDesignCentre, kDesignSize * kCelebrateArea, kTypeTwinkle, kOrder,
                 kCelebrateScale);
}

void BlingBling::awake() {
    _blingTemplate = Template::load(kBlingPath);
    _twinkleTemplate = Template::load(kTwinklePath);
    transform().setLocalScale({1, 1, transform().localScale().z});
    Log::debug("awake scale");
}

// awake() resets the scale to 1, so call this after it.
void BlingBling::setLocalScale(float scale) {
    transform().setLocalScale({scale, scale, transform().localScale().z});
    Log::debug("setLocalScale " + std::to_string(scale));
}

// One twinkle per started 50-unit cell, scaled by cntVal and rounded up: 300 x 100 gives 3 rows
// and 7 columns, 21 in all, or 11 with a cntVal of 0.5.
int BlingBling::twinkleCount(Vec2 size, float cntVal) {
    int rows = static_cast<int>(size.y / kTwinkleCell) + 1;
    int cols = static_cast<int>(size.x / kTwinkleCell) + 1;
    return static_cast<int>(std::ceil(static_cast<float>(rows * cols) * cntVal));
}

// Larger cells but one more row and column than for twinkles: 300 x 100 gives 3 x 6, so 18 sparks.
int BlingBling::sparkCount(Vec2 size, float cntVal) {
    int rows = static_cast<int>(size.y / kSparkCell) + 2;
    int cols = static_cast<int>(size.x / kSparkCell) + 2;
    return static_cast<int>(std::ceil(static_cast<float>(rows * cols) * cntVal));
}

void BlingBling::playBlingBling(Vec2 position, Vec2 size, int type, int orderInLayer,
                                float scaleVal, float delay, float cntVal) {
    Vec3 p = transform().localPosition();
    transform().setLocalPosition({position.x, position.y, p.z});
    if (type == kTypeTwinkle) {
        SoundManager::getInstance()->playEffect("Sound/twinkle_1", delay);
        int n = twinkleCount(size, cntVal);
        // A cntVal of 0 gives no twinkles, but the sound has already been started.
        if (n < 1) return;
        playTwinkles(size, orderInLayer, scaleVal, delay, n);
    } else if (type == kTypeSpark) {
        SoundManager::getInstance()->playEffect("Sound/twinkle_2", delay);
        int n = sparkCount(size, cntVal);
        playSparks(size, orderInLayer, scaleVal, n);
    }
}

void BlingBling::playTwinkles(Vec2 size, int order, float scaleVal, float delay, int n) {
    if (!_twinkleTemplate) return;
    // A width of exactly 300 counts as large.
    const bool small = size.x < kSmallArea;
    const float d = small ? kSmallStep : kLargeStep;
    const float a = small ? kSmallAlpha : kLargeAlpha;
    // The whole-number grid step times a random 0 to 20.48 spans about the full width: 410 gives a
    // step of 20 and a span of 409.6, which is then shifted by -205 to centre it. A width under 20
    // gives step 0, so all twinkles sit on the left edge.
    const float gx = static_cast<float>(static_cast<int>(size.x * kGridFactor));
    const float gy = static_cast<float>(static_cast<int>(size.y * kGridFactor));
    // Set before the loop, because a failed instantiate calls particleDone() inside it and would
    // otherwise be compared with an old count.
    _count = n;
    for (int i = 0; i < n; ++i) {
        GameObject* t = _twinkleTemplate->instantiate(gameObject());
        if (!t) {
            particleDone();
            continue;
        }
        float r1 = Random::range(0.0f, kGridSpan);
        float r2 = Random::range(0.0f, kGridSpan);
        t->transform().setLocalPosition({r1 * gx - size.x * 0.5f, r2 * gy - size.y * 0.5f, 0});
        // Works out to between 30 and 80, times scaleVal.
        float s = (Random::range(0.0f, kTwinkleSizeSpan) * kTwinkleSizeStep + kTwinkleSizeBase) *
                  kPixelScale * scaleVal;
        t->transform().setLocalScale({s, s, 1});
        prepare(t, order);
        auto* sr = t->getComponent<SpriteRenderer>();
        Sequence* seq = tween::sequence()->appendInterval(delay);
        // The fade time grows with the index, so twinkles finish one after another: with 21 small
        // ones the first takes no time and the last 20 x 0.03 = 0.6 seconds.
        if (sr) seq->append(tween::fade(sr, 1, d * static_cast<float>(i)));
        seq->appendCallback([t, a] { setAlpha(t, a); })
            ->appendCallback([this, t] {
                GameObject::destroy(t);
                particleDone();
            })
            ->setTarget(t);
    }
}

void BlingBling::playSparks(Vec2 size, int order, float scaleVal, int n) {
    // Diagonal directions use sqrt(2)/2 per axis, so all eight have length 1.
    const float r = std::sqrt(2.0f) / 2.0f;
    Vec2 dirs[kDirections] = {{-1, 0}, {1, 0}, {0, 1}, {0, -1}, {r, r}, {r, -r}, {-r, r}, {-r, -r}};
    // Shuffles the directions by swapping each entry with a random one from itself onwards. The
    // upper bound of the integer range is exclusive, which keeps the index below kDirections.
    for (int k = 0; k < kDirections; ++k)
        std::swap(dirs[k], dirs[Random::range(k, kDirections)]);
    if (n < 1 || !_blingTemplate) return;
    _count = n;
    for (int i = 0; i < n; ++i) {
        int c = Random::range(0, 2);
        // Every direction is used once before any repeats; the ninth spark takes the first one
        // again.
        Vec2 dir = dirs[i % kDirections];
        int f = Random::range(0, 2);
        int g = Random::range(0, 2);
        // f and g are 0 or 1, so the jitter is -0.1 or 0 per axis. For a 300 x 100 area, direction
        // (1, 0), f = 0 and g = 1, the target is (0.9 x 300 x 0.9, 0) = (243, 0).
        Vec2 target{(dir.x + static_cast<float>(f - 1) / kTenth) * size.x * kSparkReach,
                    (dir.y + static_cast<float>(g - 1) / kTenth) * size.y * kSparkReach};
        GameObject* s = _blingTemplate->instantiate(gameObject());
        if (!s) {
            particleDone();
            continue;
        }
        s->transform().setLocalPosition({0, 0, 0});
        // c is 0 or 1, so the size is 60 or 70 times scaleVal.
        float t = scaleVal * kPixelScale * (kSparkBaseSize + static_cast<float>(c - 1) / kTenth);
        s->transform().setLocalScale({t, t, 1});
        prepare(s, order);
        float dist = std::sqrt(target.x * target.x + target.y * target.y);
        // Constant speed: farther targets take longer, such as 243 / 200 = 1.215 seconds.
        float time = dist / kSparkSpeed;
        float z = Random::range(0, 2) == 0 ? kSparkTurn : -kSparkTurn;
        // Gives a start delay of 0 or 0.1 seconds, so the sparks do not all leave together.
        int e = Random::range(0, 2);
        tween::sequence()
            ->appendInterval(static_cast<float>(e) / kTenth)
            ->appendCallback([s] { setAlpha(s, 1); })
            ->append(tween::moveLocal(s, {target.x, target.y, 0}, time))
            ->join(tween::rotateLocal(s, {0, 0, z}, time))
            ->appendCallback([this, s] {
                GameObject::destroy(s);
                particleDone();
            })
            ->setTarget(s);
    }
}

// Must run exactly once per planned sprite, including those that could not be created; a missed
// call would keep the effect object alive, since only an exact match with _count destroys it.
void BlingBling::particleDone() {
    ++_finished;
    if (_finished == _count) GameObject::destroy(gameObject());
}

}  // namespace lw::app
