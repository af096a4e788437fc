/*
 * Holds the pose of one skeleton and derives skeleton-space transforms, attachment corners and a
 * bounding box from it. Callers change the local bone values, then run updateWorldTransform();
 * until then the world getters, corners and bounds still show the previous pose. Bones and slots
 * point into the shared data, which the skeleton keeps alive.
 */
#include "engine/skeleton/Skeleton.h"

#include <algorithm>
#include <cmath>

namespace lw {

float Bone::worldRotation() const {
    // (_a, _c) is the bone's x axis in skeleton space, so a negative scaleX turns the result by
    // half a turn.
    return std::atan2(_c, _a) * kRad2Deg;
}

Vec2 Bone::worldScale() const {
    // Lengths carry no sign, so mirroring does not show here.
    return {std::sqrt(_a * _a + _c * _c), std::sqrt(_b * _b + _d * _d)};
}

void Bone::setToSetupPose() {
    x = _data->x;
    y = _data->y;
    rotation = _data->rotation;
    scaleX = _data->scaleX;
    scaleY = _data->scaleY;
}

Skeleton::Skeleton(std::shared_ptr<const SkeletonData> data) : _data(std::move(data)) {
    if (!_data) return;
    _bones.resize(_data->bones().size());
    for (size_t i = 0; i < _bones.size(); ++i)
        _bones[i]._data = &_data->bones()[i];
    _slots.resize(_data->slots().size());
    for (size_t i = 0; i < _slots.size(); ++i)
        _slots[i]._data = &_data->slots()[i];
    setToSetupPose();
}

Bone* Skeleton::findBone(std::string_view name) {
    // Casting const away is sound because this overload runs only on a non-const skeleton.
    return const_cast<Bone*>(static_cast<const Skeleton*>(this)->findBone(name));
}

const Bone* Skeleton::findBone(std::string_view name) const {
    for (const Bone& b : _bones) {
        if (b._data->name == name) return &b;
    }
    return nullptr;
}

Slot* Skeleton::findSlot(std::string_view name) {
    return const_cast<Slot*>(static_cast<const Skeleton*>(this)->findSlot(name));
}

const Slot* Skeleton::findSlot(std::string_view name) const {
    for (const Slot& s : _slots) {
        if (s._data->name == name) return &s;
    }
    return nullptr;
}

void Skeleton::setToSetupPose() {
    setBonesToSetupPose();
    setSlotsToSetupPose();
    updateWorldTransform();
}

void Skeleton::setBonesToSetupPose() {
    for (Bone& b : _bones)
        b.setToSetupPose();
}

void Skeleton::setSlotsToSetupPose() {
    for (Slot& s : _slots)
        s.setToSetupPose();
}

void Skeleton::updateWorldTransform() {
    for (Bone& b : _bones) {
        float rad = b.rotation * kDeg2Rad;
        float cs = std::cos(rad), sn = std::sin(rad);
        float la = cs * b.scaleX, lb = -sn * b.scaleY;
        float lc = sn * b.scaleX, ld = cs * b.scaleY;
        int p = b._data->parent;
        if (p < 0) {
            b._a = la;
            b._b = lb;
            b._c = lc;
            b._d = ld;
            b._worldX = b.x;
            b._worldY = b.y;
            continue;
        }
        // The parent was finished earlier in this loop, which is why parents must come first. With
        // a parent at (10, 0) turned 90 degrees, a child at local (5, 0) lands at (10, 5).
        const Bone& pb = _bones[static_cast<size_t>(p)];
        b._worldX = pb._a * b.x + pb._b * b.y + pb._worldX;
        b._worldY = pb._c * b.x + pb._d * b.y + pb._worldY;
        b._a = pb._a * la + pb._b * lc;
        b._b = pb._a * lb + pb._b * ld;
        b._c = pb._c * la + pb._d * lc;
        b._d = pb._c * lb + pb._d * ld;
    }
}

void regionCorners(const Bone& bone, const RegionAttachment& att, Vec2 (&out)[4]) {
    float rad = att.rotation * kDeg2Rad;
    float cs = std::cos(rad), sn = std::sin(rad);
    // Scale goes into the half size, before rotation and offset: a width of 40 at scaleX 0.5 gives
    // hw = 10.
    float hw = att.width * att.scaleX / 2, hh = att.height * att.scaleY / 2;
    const Vec2 local[4] = {{-hw, -hh}, {hw, -hh}, {hw, hh}, {-hw, hh}};
    for (int i = 0; i < 4; ++i) {
        Vec2 c = local[i];
        out[i] = bone.localToWorld({att.x + c.x * cs - c.y * sn, att.y + c.x * sn + c.y * cs});
    }
}

Bounds Skeleton::bounds() const {
    Bounds out;
    bool any = false;
    for (const Slot& s : _slots) {
        const RegionAttachment* att = s.currentAttachment();
        if (!att || s.color.a * alpha <= 0) continue;
        Vec2 corners[4];
        regionCorners(_bones[static_cast<size_t>(s._data->bone)], *att, corners);
        for (Vec2 p : corners) {
            // The first corner must replace the default box, whose inverted limits of 1 and -1
            // would otherwise mix into the result. With nothing visible, that empty box is
            // returned.
            if (!any) {
                out.min = out.max = p;
                any = true;
                continue;
            }
            out.min = {std::min(out.min.x, p.x), std::min(out.min.y, p.y)};
            out.max = {std::max(out.max.x, p.x), std::max(out.max.y, p.y)};
        }
    }
    return out;
}

}  // namespace lw
