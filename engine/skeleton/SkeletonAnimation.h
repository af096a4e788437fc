#pragma once
// A skeleton on a scene object: loads its data from a template field, optionally starts an
// animation on track 0, advances by scaled time in frame step 7 and is posed every frame
// (headless too, because game logic reads bones). Skeleton space is the object's local space;
// like sprites, a skeleton object at scale 100 shows the rig at its drawn size.
//
//   {"type": "SkeletonAnimation", "skeletonData": "Characters/Tarvo/Tarvo",
//    "animationName": "1", "loop": true, "sortingOrder": 5}
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Renderable.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/skeleton/AnimationState.h"
#include "engine/skeleton/Skeleton.h"

namespace lw {

class Sprite;

/// One region attachment ready to draw: corners in world space (bottom-left, bottom-right,
/// top-right, top-left of the picture) and its colour with skeleton alpha x slot alpha.
struct SkeletonQuad {
    const RegionAttachment* attachment = nullptr;
    Vec3 corners[4];
    Color color{};
};

class SkeletonAnimation : public Renderable {
    LW_COMPONENT(SkeletonAnimation, Component)
public:
    std::shared_ptr<SkeletonData> skeletonData;
    /// Played on track 0 when the component wakes, when set.
    std::string animationName;
    bool loop = true;
    /// Multiplies the scaled frame time the tracks advance by.
    float timeScale = 1;
    static void fields(Fields<SkeletonAnimation>& f);

    SkeletonAnimation() = default;
    ~SkeletonAnimation() override;

    void awake() override;
    void onEnable() override;
    void onDisable() override;

    /// Replaces the data: a new skeleton in its setup pose, every track cleared.
    void setSkeletonData(std::shared_ptr<SkeletonData> data);
    /// The posed skeleton; usable before the object is first activated.
    Skeleton& skeleton() {
        build();
        return _skeleton;
    }
    const Skeleton& skeleton() const { return _skeleton; }
    AnimationState& state() {
        build();
        return _state;
    }
    const AnimationState& state() const { return _state; }

    /// See AnimationState::setAnimation; the pose follows in this frame's animation step.
    bool setAnimation(int track, std::string_view name, bool loop, float startTime = 0) {
        return state().setAnimation(track, name, loop, startTime);
    }
    void clearTracks() { _state.clearTracks(); }
    void clearTrack(int track) { _state.clearTrack(track); }
    /// Bones and slots back to the setup pose at once.
    void setToSetupPose() { _skeleton.setToSetupPose(); }
    /// Starts `name` afresh: the setup pose, every track cleared, then the animation on `track`.
    bool playFromSetupPose(int track, std::string_view name, bool loop) {
        setToSetupPose();
        clearTracks();
        return setAnimation(track, name, loop);
    }
    /// Adds a completion listener (track index, track time, animation end); returns its id.
    AnimationState::CompleteEvent::Id addCompleteListener(
        AnimationState::CompleteEvent::Listener fn) {
        return _state.onComplete().add(std::move(fn));
    }
    void removeCompleteListener(AnimationState::CompleteEvent::Id id) {
        _state.onComplete().remove(id);
    }

    float alpha() const { return _skeleton.alpha; }
    void setAlpha(float a) { _skeleton.alpha = a; }

    /// The bone or slot by name; null (with a warning naming the skeleton) when there is none.
    Bone* findBone(std::string_view name);
    Slot* findSlot(std::string_view name);
    /// A bone's position in the object's local space (zero when missing).
    Vec2 bonePosition(std::string_view bone);
    /// A bone's position in world space (the object's position when missing).
    Vec3 boneWorldPosition(std::string_view bone);
    /// A bone's rotation in the object's local space, degrees (zero when missing).
    float boneRotation(std::string_view bone);
    /// A bone's scale in the object's local space ((1, 1) when missing).
    Vec2 boneScale(std::string_view bone);
    void setBoneLocalScale(std::string_view bone, Vec2 scale);
    /// A slot's colour, alpha included (white when missing).
    Color slotColor(std::string_view slot);
    void setSlotColor(std::string_view slot, Color c);
    float slotAlpha(std::string_view slot) { return slotColor(slot).a; }
    void setSlotAlpha(std::string_view slot, float a);
    /// The drawn bounds in the object's local space.
    Bounds bounds() const { return _skeleton.bounds(); }

    /// Advances the tracks by `dt` (times timeScale), reports completions, then poses the skeleton.
    void advance(float dt);
    /// Applies the tracks and recomputes world transforms without advancing time.
    void pose();
    /// Appends the attachments to draw, back to front, skipping fully transparent ones.
    void collectQuads(std::vector<SkeletonQuad>& out) const;
    /// Draws the shown attachments in slot order, alpha = skeleton alpha x slot alpha x groups.
    void draw(Renderer& renderer, const DrawContext& ctx) override;

private:
    void build();
    void warnMissing(const char* what, std::string_view name) const;
    /// The picture of attachment `attachment` of slot `slot`, loaded once per skeleton data.
    const Sprite* sprite(size_t slot, int attachment);

    Skeleton _skeleton;
    AnimationState _state;
    bool _registered = false;
    // Pictures by slot, then attachment; loaded on first draw (null when missing).
    std::vector<std::vector<std::shared_ptr<Sprite>>> _sprites;
    std::vector<std::vector<bool>> _spriteTried;
};

}  // namespace lw
