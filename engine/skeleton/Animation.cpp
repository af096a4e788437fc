/*
 * Evaluates keyframe timelines at a given time and writes the result into a skeleton's bones and
 * slots. A timeline finds the two keys around the time, the earlier key's curve reshapes the
 * fraction between them, and the values are blended with it. Bezier curves are costly to solve, so
 * buildCurveTables prepares shared lookup tables once; without them sampling still works through
 * the exact solver. Key lists must be in time order and not empty when sampled, and bone and slot
 * indexes must fit the skeleton, as they are not checked here.
 */
#include "engine/skeleton/Animation.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/skeleton/Skeleton.h"

namespace lw {

namespace {

constexpr int kBezierNewtonSteps = 8;
// Halving the range 0 to 1 this often leaves about 6e-8, close to float precision.
constexpr int kBezierBisectSteps = 24;
// Serves both as the accepted error in x and as the slope below which a curve counts as flat.
constexpr float kBezierTolerance = 1e-6f;
// Table entries per bezier: value and slope at evenly spaced time fractions.
constexpr int kTableSegments = 32;
// Beyond this slope a table segment is solved exactly instead of interpolated.
constexpr float kMaxTableSlope = 8;
// Largest difference in y allowed between the table and the exact solution.
constexpr float kTableTolerance = 2e-6f;

// One coordinate of a cubic from 0 to 1 with inner control values p1, p2.
float bezierAt(float s, float p1, float p2) {
    float inv = 1 - s;
    return 3 * inv * inv * s * p1 + 3 * inv * s * s * p2 + s * s * s;
}

// Derivative of bezierAt by s. At s = 0 it is 3 * p1, so a control value of 0 gives a flat start
// that Newton steps cannot divide by.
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

// Up to this many keys a scan beats a binary search.
constexpr size_t kLinearScanKeys = 8;

// Also the number of keys at or before `time`. For keys at 0, 1, 1, 2 and time 1 it returns 3, so
// the last of several keys at the same time takes effect. Both branches give the same answer only
// for sorted keys.
template <class K>
size_t keyAfter(const std::vector<K>& keys, float time) {
    // Index of the first key strictly after `time`.
    if (keys.size() <= kLinearScanKeys) {
        // Counting instead of stopping early: no mispredicted exit in the hot path.
        size_t n = 0;
        for (const K& k : keys)
            n += k.time <= time ? 1 : 0;
        return n;
    }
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
            // Keeps the earlier key's value until the next key is reached.
            return 0;
        case Type::Bezier:
            break;
    }
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    // Solve x(s) = t: x is monotonic because both x control values lie in [0, 1].
    float s = t;
    // Newton's method usually converges in a few steps. It gives up on a flat slope or when s
    // leaves 0 to 1, and bisection, which cannot diverge on a monotonic x, takes over from the
    // full range.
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

// Appends 33 pairs of value and slope, 66 floats, to the shared array. `table` is an offset and
// not a pointer, because the array may move as more curves are added. It is set first since the
// fit check below reads the new table through it.
void Curve::buildTable(std::vector<float>& tables) {
    if (type != Type::Bezier) return;
    table = static_cast<uint32_t>(tables.size());
    for (int i = 0; i <= kTableSegments; ++i) {
        float x = static_cast<float>(i) / kTableSegments;
        // The slope dy/dx at x, from the curve parameter s where x(s) = x.
        float lo = 0, hi = 1, s = x;
        for (int k = 0; k < kBezierBisectSteps; ++k) {
            s = (lo + hi) / 2;
            if (bezierAt(s, cx1, cx2) < x)
                lo = s;
            else
                hi = s;
        }
        // Bisection only comes near the ends, so they are pinned to get the exact end slopes.
        if (i == 0) s = 0;
        if (i == kTableSegments) s = 1;
        float dx = bezierSlope(s, cx1, cx2), dy = bezierSlope(s, cy1, cy2);
        // A vertical tangent becomes infinity, which the limit below turns into NaN, the mark for
        // solving exactly.
        float slope =
            std::fabs(dx) > kBezierTolerance ? dy / dx : std::numeric_limits<float>::infinity();
        tables.push_back(apply(x));
        tables.push_back(
            std::fabs(slope) <= kMaxTableSlope ? slope : std::numeric_limits<float>::quiet_NaN());
    }
    // Segments the cubic does not fit closely (sharp bends) are solved exactly instead.
    for (int i = 0; i < kTableSegments; ++i) {
        // Three probes inside the segment compare the table with the solver; at the segment's ends
        // both agree by construction.
        for (float u : {0.25f, 0.5f, 0.75f}) {
            float x = (static_cast<float>(i) + u) / kTableSegments;
            if (std::fabs(apply(x, tables.data()) - apply(x)) > kTableTolerance) {
                // Marks the slope at the segment's left end. The segment before it reads the same
                // slope as its right end, so a mark at entry 5 sends both segments 4 and 5 to the
                // solver.
                tables[table + static_cast<size_t>(i) * 2 + 1] =
                    std::numeric_limits<float>::quiet_NaN();
                break;
            }
        }
    }
}

float Curve::apply(float t, const float* tables) const {
    if (type != Type::Bezier || table == kNoTable || !tables) return apply(t);
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    float pos = t * kTableSegments;
    // For t = 0.4, pos is 12.8, so segment 12 is read at u = 0.8. The cap at 31 keeps e[3] within
    // the curve's 66 floats.
    int i = std::min(static_cast<int>(pos), kTableSegments - 1);
    const float* e = tables + table + static_cast<size_t>(i) * 2;
    float y0 = e[0], m0 = e[1], y1 = e[2], m1 = e[3];
    // A steep end (NaN slope) makes the cubic a poor fit: solve that segment exactly.
    if (std::isnan(m0) || std::isnan(m1)) return apply(t);
    float u = pos - static_cast<float>(i), h = 1.0f / kTableSegments;
    float u2 = u * u, u3 = u2 * u;
    // Cubic Hermite interpolation: it meets both end values and both end slopes. Slopes are stored
    // per unit of t, so h scales them to the width of one segment.
    return (2 * u3 - 3 * u2 + 1) * y0 + (u3 - 2 * u2 + u) * h * m0 + (-2 * u3 + 3 * u2) * y1 +
           (u3 - u2) * h * m1;
}

// Holds the first value before the first key and the last value from the last key on. Between keys
// at 1 and 3, time 1.5 gives t = 0.25, which the earlier key's curve then reshapes.
template <class V>
V Keys<V>::sample(float time, const float* tables) const {
    size_t next = keyAfter(keys, time);
    if (next == 0) return keys.front().value;
    if (next == keys.size()) return keys.back().value;
    const Key<V>& a = keys[next - 1];
    const Key<V>& b = keys[next];
    float span = b.time - a.time;
    float t = span > 0 ? (time - a.time) / span : 1;
    return lerpValue(a.value, b.value, a.curve.apply(t, tables));
}

// The body of sample is in this source file, so each value type used elsewhere needs an
// instantiation here and a matching lerpValue.
template struct Keys<float>;
template struct Keys<Vec2>;
template struct Keys<Color>;

// Attachments switch without blending: the latest step at or before `time` counts, and before the
// first step its attachment is used already.
int SlotAttachmentTimeline::sample(float time) const {
    size_t next = keyAfter(steps, time);
    return next == 0 ? steps.front().attachment : steps[next - 1].attachment;
}

// Must run again after curves change, since the tables are not updated by sampling. Starting from
// an empty array, it gives each bezier key a new offset.
void Animation::buildCurveTables() {
    curveTables.clear();
    // Art uses a handful of eases over and over: each distinct bezier gets one table.
    std::vector<Curve> built;
    auto build = [this, &built](auto& keys) {
        for (auto& k : keys.keys) {
            Curve& c = k.curve;
            if (c.type != Curve::Type::Bezier) continue;
            auto same = std::find_if(built.begin(), built.end(), [&](const Curve& b) {
                // Exact comparison is enough: a near match merely gets its own table. A hundred
                // keys using two eases need 132 floats.
                return b.cx1 == c.cx1 && b.cy1 == c.cy1 && b.cx2 == c.cx2 && b.cy2 == c.cy2;
            });
            if (same != built.end()) {
                c.table = same->table;
            } else {
                c.buildTable(curveTables);
                // Copied after buildTable, so the copy carries the offset that later duplicates
                // take over.
                built.push_back(c);
            }
        }
    };
    for (auto& tl : rotates)
        build(tl.keys);
    for (auto& tl : translates)
        build(tl.keys);
    for (auto& tl : scales)
        build(tl.keys);
    for (auto& tl : colors)
        build(tl.keys);
    for (auto& tl : alphas)
        build(tl.keys);
}

// Bone values are computed from the setup pose, not the current one, so repeated calls do not add
// up: setup rotation 30 with a key of 15 gives 45 every time. Scale multiplies instead, so a key
// of 1 means unchanged. Channels without a timeline keep what they had.
void Animation::apply(Skeleton& skeleton, float time) const {
    const float* tables = curveTables.empty() ? nullptr : curveTables.data();
    auto& bones = skeleton.bones();
    auto& slots = skeleton.slots();
    for (const auto& tl : rotates) {
        Bone& b = bones[static_cast<size_t>(tl.bone)];
        b.rotation = b.data().rotation + tl.keys.sample(time, tables);
    }
    for (const auto& tl : translates) {
        Bone& b = bones[static_cast<size_t>(tl.bone)];
        Vec2 v = tl.keys.sample(time, tables);
        b.x = b.data().x + v.x;
        b.y = b.data().y + v.y;
    }
    for (const auto& tl : scales) {
        Bone& b = bones[static_cast<size_t>(tl.bone)];
        Vec2 v = tl.keys.sample(time, tables);
        b.scaleX = b.data().scaleX * v.x;
        b.scaleY = b.data().scaleY * v.y;
    }
    for (const auto& tl : colors)
        slots[static_cast<size_t>(tl.slot)].color = tl.keys.sample(time, tables);
    // Runs after the colours, whose samples also write alpha, so that the alpha keys win.
    for (const auto& tl : alphas)
        slots[static_cast<size_t>(tl.slot)].color.a = tl.keys.sample(time, tables);
    for (const auto& tl : attachments)
        slots[static_cast<size_t>(tl.slot)].attachment = tl.sample(time);
}

// Call it for the highest track first and pass the same mask on to lower ones; each channel goes
// to the first timeline that claims it. The mask needs an entry for every bone and slot used.
// Claiming comes before sampling, which saves the work for channels already taken.
void Animation::applyUnclaimed(Skeleton& skeleton, float time, PoseMask& mask) const {
    const float* tables = curveTables.empty() ? nullptr : curveTables.data();
    auto& bones = skeleton.bones();
    auto& slots = skeleton.slots();
    // Claims `channel` in `bits`; false when a higher track had it already.
    auto claim = [](uint8_t& bits, uint8_t channel) {
        if (bits & channel) return false;
        bits |= channel;
        return true;
    };
    for (const auto& tl : rotates) {
        auto i = static_cast<size_t>(tl.bone);
        if (!claim(mask.bones[i], PoseMask::kRotate)) continue;
        bones[i].rotation = bones[i].data().rotation + tl.keys.sample(time, tables);
    }
    for (const auto& tl : translates) {
        auto i = static_cast<size_t>(tl.bone);
        if (!claim(mask.bones[i], PoseMask::kTranslate)) continue;
        Vec2 v = tl.keys.sample(time, tables);
        bones[i].x = bones[i].data().x + v.x;
        bones[i].y = bones[i].data().y + v.y;
    }
    for (const auto& tl : scales) {
        auto i = static_cast<size_t>(tl.bone);
        if (!claim(mask.bones[i], PoseMask::kScale)) continue;
        Vec2 v = tl.keys.sample(time, tables);
        bones[i].scaleX = bones[i].data().scaleX * v.x;
        bones[i].scaleY = bones[i].data().scaleY * v.y;
    }
    // Within one animation alpha keys win over colour keys, so they claim first.
    for (const auto& tl : alphas) {
        auto i = static_cast<size_t>(tl.slot);
        if (claim(mask.slots[i], PoseMask::kAlpha)) slots[i].color.a = tl.keys.sample(time, tables);
    }
    for (const auto& tl : colors) {
        auto i = static_cast<size_t>(tl.slot);
        // The two claims are made separately, so both bits are set when both are free. If alpha is
        // already taken, only red, green and blue are written and the slot's alpha stays.
        bool rgb = claim(mask.slots[i], PoseMask::kRgb);
        bool alpha = claim(mask.slots[i], PoseMask::kAlpha);
        if (!rgb && !alpha) continue;
        Color c = tl.keys.sample(time, tables);
        Color& out = slots[i].color;
        if (rgb) out = {c.r, c.g, c.b, out.a};
        if (alpha) out.a = c.a;
    }
    for (const auto& tl : attachments) {
        auto i = static_cast<size_t>(tl.slot);
        if (claim(mask.slots[i], PoseMask::kAttachment)) slots[i].attachment = tl.sample(time);
    }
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
