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
    /// Offset of this bezier's lookup table in its animation's curve tables, or kNoTable.
    uint32_t table = kNoTable;
    static constexpr uint32_t kNoTable = UINT32_MAX;

    /// The eased fraction of the value span at fraction `t` of the time span (0..1), solved
    /// exactly.
    float apply(float t) const;
    /// As apply(), through the lookup table in `tables` when the curve has one.
    float apply(float t, const float* tables) const;
    /// Appends this bezier's lookup table to `tables` and records where it starts.
    void buildTable(std::vector<float>& tables);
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
    /// The value at `time`; `tables` are the animation's curve tables (null: solve curves exactly).
    V sample(float time, const float* tables = nullptr) const;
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

/// The channels of a pose already written by a higher track, so lower tracks skip them.
struct PoseMask {
    enum BoneChannel : uint8_t { kRotate = 1, kTranslate = 2, kScale = 4 };
    enum SlotChannel : uint8_t { kRgb = 1, kAlpha = 2, kAttachment = 4 };
    std::vector<uint8_t> bones, slots;
    /// Clears every claim; allocates only when the sizes grow.
    void reset(size_t boneCount, size_t slotCount) {
        bones.assign(boneCount, 0);
        slots.assign(slotCount, 0);
    }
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

    /// Lookup tables of the bezier keys (see Curve::buildTable).
    std::vector<float> curveTables;

    /// Builds the lookup tables of every bezier key; call once the timelines are complete.
    void buildCurveTables();
    /// Writes every keyed value at `time` (seconds into one pass) into `skeleton`; unkeyed values
    /// stay.
    void apply(Skeleton& skeleton, float time) const;
    /// As apply(), but writes only channels not claimed in `mask` yet, and claims them. Applying
    /// tracks from the highest down this way gives the pose of applying them all from the lowest
    /// up.
    void applyUnclaimed(Skeleton& skeleton, float time, PoseMask& mask) const;
    /// The time of the last key over all timelines.
    float lastKeyTime() const;
};

}  // namespace lw
