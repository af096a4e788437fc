#pragma once
// Animations: keyed timelines for bone rotation, translation and scale and for slot colour,
// alpha and attachment. Bone values are relative to the setup pose; slot values are absolute.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace lw {

class Skeleton;

/// How a key eases into the next one.
struct Curve {
    enum class Type : uint8_t { Linear, Stepped, Bezier };
    Type type = Type::Linear;
    // Bezier control points, as fractions of the time and value span between the two keys.
    float cx1 = 0, cy1 = 0, cx2 = 1, cy2 = 1;

    /// The eased fraction of the value span at fraction `t` of the time span (0..1).
    float apply(float t) const;
};

template <class V>
struct Key {
    float time = 0;
    V value{};
    Curve curve{};
};

/// Keys in ascending time order. Before the first key the first value holds, after the last the
/// last.
template <class V>
struct Keys {
    std::vector<Key<V>> keys;
    V sample(float time) const;
};

struct BoneRotateTimeline {
    int bone = 0;
    Keys<float> keys;  // degrees added to the setup rotation
};

struct BoneTranslateTimeline {
    int bone = 0;
    Keys<Vec2> keys;  // added to the setup position
};

struct BoneScaleTimeline {
    int bone = 0;
    Keys<Vec2> keys;  // multiplies the setup scale
};

struct SlotColorTimeline {
    int slot = 0;
    Keys<Color> keys;
};

struct SlotAlphaTimeline {
    int slot = 0;
    Keys<float> keys;
};

struct SlotAttachmentTimeline {
    struct Step {
        float time = 0;
        int attachment = -1;  // index into the slot's attachments, or -1 for none
    };
    int slot = 0;
    std::vector<Step> steps;
    int sample(float time) const;
};

class Animation {
public:
    std::string name;
    /// The end of one pass: an explicit duration, or the time of the last key.
    float duration = 0;

    std::vector<BoneRotateTimeline> rotates;
    std::vector<BoneTranslateTimeline> translates;
    std::vector<BoneScaleTimeline> scales;
    std::vector<SlotColorTimeline> colors;
    std::vector<SlotAlphaTimeline> alphas;
    std::vector<SlotAttachmentTimeline> attachments;

    /// Writes every keyed value at `time` (seconds into one pass) into `skeleton`; unkeyed values
    /// stay.
    void apply(Skeleton& skeleton, float time) const;
    /// The time of the last key over all timelines.
    float lastKeyTime() const;
};

}  // namespace lw
