#pragma once
// One posed instance of a SkeletonData: bone local and world transforms, slot colours and
// attachments, and an overall alpha. "World" here is the skeleton's own space (the local space
// of the object that carries it); y points up.
#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/skeleton/SkeletonData.h"

namespace lw {

class Bone {
public:
    const BoneData& data() const { return *_data; }
    /// Index of the parent bone, or -1.
    int parent() const { return _data->parent; }

    // Local transform, relative to the parent bone.
    float x = 0, y = 0;
    float rotation = 0;  // degrees
    float scaleX = 1, scaleY = 1;

    void setLocalScale(Vec2 s) {
        scaleX = s.x;
        scaleY = s.y;
    }
    Vec2 localScale() const { return {scaleX, scaleY}; }

    /// Position in skeleton space, as of the last Skeleton::updateWorldTransform().
    Vec2 worldPosition() const { return {_worldX, _worldY}; }
    /// Rotation in skeleton space, degrees in [-180, 180].
    float worldRotation() const;
    /// Lengths of the bone's x and y axes in skeleton space.
    Vec2 worldScale() const;
    /// Maps a point of the bone's space into skeleton space.
    Vec2 localToWorld(Vec2 p) const {
        return {_a * p.x + _b * p.y + _worldX, _c * p.x + _d * p.y + _worldY};
    }
    /// The 2x2 part of the bone's world transform, row major: a b / c d.
    void worldMatrix(float& a, float& b, float& c, float& d) const {
        a = _a;
        b = _b;
        c = _c;
        d = _d;
    }

    void setToSetupPose();

private:
    friend class Skeleton;
    const BoneData* _data = nullptr;
    float _a = 1, _b = 0, _c = 0, _d = 1;
    float _worldX = 0, _worldY = 0;
};

class Slot {
public:
    const SlotData& data() const { return *_data; }
    Color color{};
    /// Index into data().attachments, or -1 when the slot shows nothing.
    int attachment = -1;

    float alpha() const { return color.a; }
    void setAlpha(float a) { color.a = a; }
    /// The attachment shown, or null.
    const RegionAttachment* currentAttachment() const {
        return attachment >= 0 ? &_data->attachments[static_cast<size_t>(attachment)] : nullptr;
    }
    void setToSetupPose() {
        color = _data->color;
        attachment = _data->attachment;
    }

private:
    friend class Skeleton;
    const SlotData* _data = nullptr;
};

/// The corners of `att` on `bone` in skeleton space: bottom-left, bottom-right, top-right,
/// top-left.
void regionCorners(const Bone& bone, const RegionAttachment& att, Vec2 (&out)[4]);

/// An axis-aligned box; empty when min > max.
struct Bounds {
    Vec2 min{1, 1};
    Vec2 max{-1, -1};
    bool empty() const { return min.x > max.x || min.y > max.y; }
    Vec2 size() const { return empty() ? Vec2{} : max - min; }
};

class Skeleton {
public:
    /// A skeleton in its setup pose; with null data it has no bones or slots.
    explicit Skeleton(std::shared_ptr<const SkeletonData> data = nullptr);

    const std::shared_ptr<const SkeletonData>& data() const { return _data; }
    std::vector<Bone>& bones() { return _bones; }
    const std::vector<Bone>& bones() const { return _bones; }
    /// Slots in draw order, back to front.
    std::vector<Slot>& slots() { return _slots; }
    const std::vector<Slot>& slots() const { return _slots; }

    Bone* findBone(std::string_view name);
    const Bone* findBone(std::string_view name) const;
    Slot* findSlot(std::string_view name);
    const Slot* findSlot(std::string_view name) const;

    /// Multiplies every slot's alpha when drawn.
    float alpha = 1;

    /// Bones and slots back to their setup values; world transforms are recomputed.
    void setToSetupPose();
    void setBonesToSetupPose();
    void setSlotsToSetupPose();
    /// Recomputes every bone's world transform from the local ones (parents come first).
    void updateWorldTransform();
    /// The box around every shown attachment with a visible alpha, in skeleton space.
    Bounds bounds() const;

private:
    std::shared_ptr<const SkeletonData> _data;
    std::vector<Bone> _bones;
    std::vector<Slot> _slots;
};

}  // namespace lw
