/*
 * Connects a skeleton and its animation state to a game object, and turns the posed slots into
 * textured draws or plain quads. build() gives both the same data, since the state poses only a
 * skeleton that shares its data pointer. Each advance moves time, writes the local pose and then
 * recomputes world transforms, so bone queries and drawing read finished matrices. Pictures are
 * loaded on first use and cached by slot and attachment index.
 */
#include "engine/skeleton/SkeletonAnimation.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/Affine2.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"
#include "engine/resources/Resources.h"
#include "engine/skeleton/SkeletonSystem.h"

namespace lw {

LW_REGISTER_COMPONENT(SkeletonAnimation);

void SkeletonAnimation::fields(Fields<SkeletonAnimation>& f) {
    f("skeletonData", &SkeletonAnimation::skeletonData)("sortingLayer",
                                                        &SkeletonAnimation::sortingLayer)(
        "animationName", &SkeletonAnimation::animationName)("loop", &SkeletonAnimation::loop)(
        "timeScale", &SkeletonAnimation::timeScale)("sortingOrder",
                                                    &SkeletonAnimation::sortingOrder);
}

SkeletonAnimation::~SkeletonAnimation() {
    if (!_registered) return;
    // The engine may already be gone when a component that is still registered is destroyed, hence
    // the lookup that can return null.
    if (Engine* e = Engine::currentOrNull()) {
        if (auto* sys = e->findSystem<SkeletonSystem>()) sys->remove(this);
    }
}

void SkeletonAnimation::awake() {
    build();
    // Must follow build(), which clears the tracks when it installs new data. With no name set,
    // the skeleton stays in its setup pose.
    if (!animationName.empty()) _state.setAnimation(0, animationName, loop);
    pose();
}

void SkeletonAnimation::onEnable() {
    Engine::current().system<SkeletonSystem>().add(this);
    _registered = true;
}

void SkeletonAnimation::onDisable() {
    if (auto* sys = Engine::current().findSystem<SkeletonSystem>()) sys->remove(this);
    _registered = false;
}

void SkeletonAnimation::build() {
    // With unchanged data, the tracks, pose and cached pictures all survive. Otherwise everything
    // below is replaced, and Bone or Slot pointers obtained earlier must not be used again.
    if (_skeleton.data() == skeletonData) return;
    _skeleton = Skeleton(skeletonData);
    _state.setData(skeletonData);
    _sprites.clear();
    _spriteTried.clear();
}

void SkeletonAnimation::setSkeletonData(std::shared_ptr<SkeletonData> data) {
    skeletonData = std::move(data);
    build();
}

void SkeletonAnimation::advance(float dt) {
    // Copied on every advance, so this component's timeScale overrides a value set directly on the
    // state.
    _state.timeScale = timeScale;
    _state.update(dt);
    // Posing after the update lets an animation started by a completion listener show in the same
    // frame.
    pose();
}

void SkeletonAnimation::pose() {
    _state.apply(_skeleton);
    _skeleton.updateWorldTransform();
}

void SkeletonAnimation::warnMissing(const char* what, std::string_view name) const {
    std::string skel = skeletonData ? skeletonData->name() : std::string("(none)");
    Log::warning("skeleton \"" + skel + "\": no " + what + " \"" + std::string(name) + "\"");
}

Bone* SkeletonAnimation::findBone(std::string_view name) {
    Bone* b = skeleton().findBone(name);
    if (!b) warnMissing("bone", name);
    return b;
}

Slot* SkeletonAnimation::findSlot(std::string_view name) {
    Slot* s = skeleton().findSlot(name);
    if (!s) warnMissing("slot", name);
    return s;
}

Vec2 SkeletonAnimation::bonePosition(std::string_view bone) {
    const Bone* b = findBone(bone);
    return b ? b->worldPosition() : Vec2{};
}

Vec3 SkeletonAnimation::boneWorldPosition(std::string_view bone) {
    const Bone* b = findBone(bone);
    // An unknown bone falls back to the local origin, which gives the object's own position.
    return transform().transformPoint(b ? Vec3(b->worldPosition()) : Vec3{});
}

float SkeletonAnimation::boneRotation(std::string_view bone) {
    const Bone* b = findBone(bone);
    return b ? b->worldRotation() : 0;
}

Vec2 SkeletonAnimation::boneScale(std::string_view bone) {
    const Bone* b = findBone(bone);
    return b ? b->worldScale() : Vec2{1, 1};
}

void SkeletonAnimation::setBoneLocalScale(std::string_view bone, Vec2 scale) {
    if (Bone* b = findBone(bone)) {
        b->setLocalScale(scale);
        // Refreshes this bone and its descendants at once, so queries made before the next advance
        // see the new scale.
        _skeleton.updateWorldTransform();
    }
}

Color SkeletonAnimation::slotColor(std::string_view slot) {
    const Slot* s = findSlot(slot);
    return s ? s->color : Color::white();
}

void SkeletonAnimation::setSlotColor(std::string_view slot, Color c) {
    if (Slot* s = findSlot(slot)) s->color = c;
}

void SkeletonAnimation::setSlotAlpha(std::string_view slot, float a) {
    if (Slot* s = findSlot(slot)) s->setAlpha(a);
}

void SkeletonAnimation::collectQuads(std::vector<SkeletonQuad>& out) const {
    // Without a game object the corners stay in skeleton space.
    const Transform* t = gameObject() ? &transform() : nullptr;
    for (const Slot& s : _skeleton.slots()) {
        const RegionAttachment* att = s.currentAttachment();
        if (!att) continue;
        Color c = s.color;
        c.a *= _skeleton.alpha;
        if (c.a <= 0) continue;
        SkeletonQuad q;
        q.attachment = att;
        q.color = c;
        Vec2 corners[4];
        regionCorners(_skeleton.bones()[static_cast<size_t>(s.data().bone)], *att, corners);
        for (int i = 0; i < 4; ++i)
            q.corners[i] = t ? t->transformPoint(Vec3(corners[i])) : Vec3(corners[i]);
        // Quads are appended in draw order, back to front; `out` is not cleared first.
        out.push_back(q);
    }
}

const Sprite* SkeletonAnimation::sprite(size_t slot, int attachment) {
    // An empty cache means build() has run since the last lookup, so size it for the current data.
    // `slot` and `attachment` must be valid indices into that data.
    if (_sprites.empty()) {
        const auto& slots = skeletonData->slots();
        _sprites.resize(slots.size());
        _spriteTried.resize(slots.size());
        for (size_t i = 0; i < slots.size(); ++i) {
            _sprites[i].resize(slots[i].attachments.size());
            _spriteTried[i].resize(slots[i].attachments.size());
        }
    }
    auto a = static_cast<size_t>(attachment);
    // The flag is separate from the picture so that a failed load, which leaves a null entry, is
    // not tried again on every draw.
    if (!_spriteTried[slot][a]) {
        _spriteTried[slot][a] = true;
        // A missing picture was reported when the skeleton loaded.
        _sprites[slot][a] =
            Resources::tryLoad<Sprite>(skeletonData->slots()[slot].attachments[a].image);
    }
    return _sprites[slot][a].get();
}

void SkeletonAnimation::draw(Renderer& renderer, const DrawContext& ctx) {
    if (!skeletonData) return;
    const Affine2 object = Affine2::fromMat4(transform().localToWorld());
    const auto& slots = _skeleton.slots();
    for (size_t i = 0; i < slots.size(); ++i) {
        const Slot& s = slots[i];
        const RegionAttachment* att = s.currentAttachment();
        if (!att) continue;
        Color c = s.color;
        // The three alphas multiply: slot 0.8, skeleton 0.5 and group 0.5 give 0.2.
        c.a *= _skeleton.alpha * ctx.groupAlpha;
        if (c.a <= 0) continue;
        // Looked up only after the alpha test, so a picture that has never been visible is not
        // loaded.
        const Sprite* pic = sprite(i, s.attachment);
        if (!pic) continue;
        const Bone& bone = _skeleton.bones()[static_cast<size_t>(s.data().bone)];
        float a, b, cc, d;
        bone.worldMatrix(a, b, cc, d);
        Vec2 origin = bone.worldPosition();
        // Affine2 is column-major (x' = a x + c y); the bone's matrix is row-major.
        Affine2 boneToObject{a, cc, b, d, origin.x, origin.y};
        // Read right to left: scale, rotate, then move to the attachment's offset, the same order
        // as regionCorners().
        Affine2 placed = Affine2::translation({att->x, att->y}) * Affine2::rotation(att->rotation) *
                         Affine2::scaling({att->scaleX, att->scaleY});
        // Centred on the attachment's origin and left unscaled, because `placed` already holds the
        // scale: a width of 40 spans -20 to 20.
        Rect local{-att->width / 2, -att->height / 2, att->width, att->height};
        renderer.drawTexture(pic->texture().get(), pic->rect(), local,
                             object * boneToObject * placed, c);
    }
}

}  // namespace lw
