#include "engine/skeleton/Animation.h"

#include <algorithm>
#include <cmath>

#include "engine/skeleton/Skeleton.h"

namespace lw {

namespace {

constexpr int kBezierNewtonSteps = 8;
constexpr int kBezierBisectSteps = 24;
constexpr float kBezierTolerance = 1e-6f;

// One coordinate of a cubic from 0 to 1 with inner control values p1, p2.
float bezierAt(float s, float p1, float p2) {
    float inv = 1 - s;
    return 3 * inv * inv * s * p1 + 3 * inv * s * s * p2 + s * s * s;
}

float bezierSlope(float s, float p1, float p2) {
    float inv = 1 - s;
    return 3 * inv * inv * p1 + 6 * inv * s * (p2 - p1) + 3 * s * s * (1 - p2);
}

float lerpValue(float a, float b, float t) {
    return a + (b - a) * t;
}
Vec2 lerpValue(Vec2 a, Vec2 b, float t) {
    return Vec2::lerp(a, b, t);
}
Color lerpValue(Color a, Color b, float t) {
    return Color::lerp(a, b, t);
}

template <class K>
size_t keyAfter(const std::vector<K>& keys, float time) {
    // Index of the first key strictly after `time`.
    auto it = std::upper_bound(keys.begin(), keys.end(), time,
                               [](float t, const K& k) { return t < k.time; });
    return static_cast<size_t>(it - keys.begin());
}

}  // namespace

float Curve::apply(float t) const {
    switch (type) {
        case Type::Linear:
            return t;
        case Type::Stepped:
            return 0;
        case Type::Bezier:
            break;
    }
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    // Solve x(s) = t: x is monotonic because both x control values lie in [0, 1].
    float s = t;
    for (int i = 0; i < kBezierNewtonSteps; ++i) {
        float err = bezierAt(s, cx1, cx2) - t;
        if (std::fabs(err) < kBezierTolerance) return bezierAt(s, cy1, cy2);
        float slope = bezierSlope(s, cx1, cx2);
        if (std::fabs(slope) < kBezierTolerance) break;
        s -= err / slope;
        if (s < 0 || s > 1) break;
    }
    float lo = 0, hi = 1;
    s = t;
    for (int i = 0; i < kBezierBisectSteps; ++i) {
        s = (lo + hi) / 2;
        if (bezierAt(s, cx1, cx2) < t)
            lo = s;
        else
            hi = s;
    }
    return bezierAt(s, cy1, cy2);
}

template <class V>
V Keys<V>::sample(float time) const {
    size_t next = keyAfter(keys, time);
    if (next == 0) return keys.front().value;
    if (next == keys.size()) return keys.back().value;
    const Key<V>& a = keys[next - 1];
    const Key<V>& b = keys[next];
    float span = b.time - a.time;
    float t = span > 0 ? (time - a.time) / span : 1;
    return lerpValue(a.value, b.value, a.curve.apply(t));
}

template struct Keys<float>;
template struct Keys<Vec2>;
template struct Keys<Color>;

int SlotAttachmentTimeline::sample(float time) const {
    size_t next = keyAfter(steps, time);
    return next == 0 ? steps.front().attachment : steps[next - 1].attachment;
}

void Animation::apply(Skeleton& skeleton, float time) const {
    auto& bones = skeleton.bones();
    auto& slots = skeleton.slots();
    for (const auto& tl : rotates) {
        Bone& b = bones[static_cast<size_t>(tl.bone)];
        b.rotation = b.data().rotation + tl.keys.sample(time);
    }
    for (const auto& tl : translates) {
        Bone& b = bones[static_cast<size_t>(tl.bone)];
        Vec2 v = tl.keys.sample(time);
        b.x = b.data().x + v.x;
        b.y = b.data().y + v.y;
    }
    for (const auto& tl : scales) {
        Bone& b = bones[static_cast<size_t>(tl.bone)];
        Vec2 v = tl.keys.sample(time);
        b.scaleX = b.data().scaleX * v.x;
        b.scaleY = b.data().scaleY * v.y;
    }
    for (const auto& tl : colors)
        slots[static_cast<size_t>(tl.slot)].color = tl.keys.sample(time);
    for (const auto& tl : alphas)
        slots[static_cast<size_t>(tl.slot)].color.a = tl.keys.sample(time);
    for (const auto& tl : attachments)
        slots[static_cast<size_t>(tl.slot)].attachment = tl.sample(time);
}

float Animation::lastKeyTime() const {
    float last = 0;
    auto scan = [&last](const auto& keys) {
        if (!keys.empty()) last = std::max(last, keys.back().time);
    };
    for (const auto& tl : rotates)
        scan(tl.keys.keys);
    for (const auto& tl : translates)
        scan(tl.keys.keys);
    for (const auto& tl : scales)
        scan(tl.keys.keys);
    for (const auto& tl : colors)
        scan(tl.keys.keys);
    for (const auto& tl : alphas)
        scan(tl.keys.keys);
    for (const auto& tl : attachments)
        scan(tl.steps);
    return last;
}

}  // namespace lw
