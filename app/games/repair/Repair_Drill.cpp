/*
 * Drives the bolts of a car in, one tap at a time. awake() makes the bolts under the car and pairs
 * them by index with hole bones, and stepUpdate() moves them with those bones. touchBegan() asks
 * boltAt() for the bolt, closes the touch gate and starts the drilling animation; its end calls
 * drilled(), which opens the gate again or finishes the step. A bolt's object name is its state:
 * its first name while loose, "drill" while being drilled, "end" when done.
 */
#include "app/games/repair/Repair_Drill.h"

#include <limits>

#include "app/audio/SoundManager.h"
#include "app/widgets/BlingBling.h"
#include "engine/core/Log.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/tween/Tweens.h"

namespace lw::app {

LW_REGISTER_COMPONENT(Repair_Drill);

namespace {
constexpr float kScale = 100;
// Undoes kScale: a bone at 2 in the car's units gives a bolt at 200 under this parent, and 200 *
// 0.01 is 2 again in the car.
constexpr float kBoltParentScale = 0.01f;
constexpr float kDrillVolume = 0.7f;
constexpr Vec2 kSparkleSize{100, 100};
constexpr float kSparkleCount = 2;
constexpr float kCelebrateAfter = 1;
constexpr float kEndAfter = 2;
}  // namespace

void Repair_Drill::awake() {
    // Runs setRepairGame() first, which loads the boltTemplate the loop below needs.
    RepairStep::awake();
    _drillSortOrder = 4;
    _successCnt = 0;
    _isTouchEnable = false;
    _boltObjList.clear();
    GameObject* car = targetObj.get();
    if (!car) {
        Log::warning(gameObject()->name() + ": Repair_Drill has no car (targetObj)");
    } else {
        GameObject* parent = GameObject::create("Bolt", car);
        parent->transform().setLocalScale({kBoltParentScale, kBoltParentScale, 1});
        parent->transform().setLocalPosition({0, 0, 0});
        for (int i = 0; i < boltCnt && boltTemplate; ++i) {
            GameObject* b = boltTemplate->instantiate(parent);
            if (!b) break;
            b->transform().setLocalScale({1, 1, 1});
            _boltObjList.push_back(b->handle());
        }
        if (static_cast<int>(_boltObjList.size()) < boltCnt)
            Log::warning(gameObject()->name() + ": only " + std::to_string(_boltObjList.size()) +
                         " of " + std::to_string(boltCnt) + " bolts could be made");
    }
    // A bolt whose hole the car lacks stays where it is (one warning, not one a frame).
    _holeBones.clear();
    auto* rig = componentOf<SkeletonAnimation>(targetObj);
    for (int i = 0; i < static_cast<int>(_boltObjList.size()); ++i) {
        // Bolt 0 belongs to "hole1". _holeBones gets one entry for every bolt, empty when there is
        // no bone to follow, so both lists share an index.
        std::string bone = "hole" + std::to_string(i + 1);
        if (rig && !rig->skeleton().findBone(bone)) {
            Log::warning(gameObject()->name() + ": the car has no bone " + bone);
            bone.clear();
        }
        _holeBones.push_back(rig ? bone : std::string());
    }
    _isUpdateEnable = true;
}

void Repair_Drill::setRepairGame() {
    const std::string base = stepPath("Drill");
    boltTemplate = Template::load(base + "Prefabs/bolt");
    if (GameObject* d =
            makeFromTemplate(base + "Prefabs/drill_prefab", gameObject(), kScale, kDrillAt))
        _drillObj = d->handle();
    loadSounds("Drill", {"snd_drill", "narr_drill"});
}

void Repair_Drill::startGame() {
    _isTouchEnable = true;
    playSound("narr_drill");
    // With no bolt to drill there is no tap that could end the step, so it closes by itself.
    if (_boltObjList.empty()) finish();
}

GameObject* Repair_Drill::bolt(int i) const {
    if (i < 0 || i >= static_cast<int>(_boltObjList.size())) return nullptr;
    return _boltObjList[static_cast<size_t>(i)].get();
}

void Repair_Drill::stepUpdate() {
    if (!_isUpdateEnable) return;
    auto* car = componentOf<SkeletonAnimation>(targetObj);
    if (!car) return;
    for (int i = 0; i < static_cast<int>(_boltObjList.size()); ++i) {
        GameObject* b = bolt(i);
        const std::string& bone = _holeBones[static_cast<size_t>(i)];
        if (!b || bone.empty()) continue;
        const Vec2 at = car->bonePosition(bone) * kScale + Vec2{0, addBoltPosY};
        b->transform().setLocalPosition({at.x, at.y, 0});
        // The bolt being drilled keeps the angle it had, so the drill does not tilt with the bone.
        if (b->name() != "drill")
            b->transform().setLocalEulerAngles({0, 0, car->boneRotation(bone)});
    }
}

// Adds up the positions without the car's scale or rotation; that fits a car drawn at scale 100,
// where one bolt unit is 100 * 0.01 = 1 unit of the car's parent.
Vec2 Repair_Drill::hitPoint(int i) const {
    GameObject* car = targetObj.get();
    GameObject* b = bolt(i);
    if (!car || !b) return {0, 0};
    const Vec3 c = car->transform().localPosition();
    const Vec3 l = b->transform().localPosition();
    return Vec2{c.x, c.y} + Vec2{l.x, l.y} + Vec2{0, kHitAbove};
}

int Repair_Drill::boltAt(Vec2 p) const {
    int picked = -1;
    float nearest = std::numeric_limits<float>::max();
    for (int i = 0; i < static_cast<int>(_boltObjList.size()); ++i) {
        GameObject* b = bolt(i);
        if (!b || b->name() == "end") continue;
        // Of loose bolts 40 and 70 away the first is taken; at 101 from the nearest the result is
        // -1, for which bolt() gives null and the tap is dropped.
        const float d = (hitPoint(i) - p).length();
        // On equal distances the later bolt wins.
        if (d <= kReach && d <= nearest) {
            nearest = d;
            picked = i;
        }
    }
    return picked;
}

void Repair_Drill::touchBegan() {
    const int i = boltAt(touchPos());
    GameObject* b = bolt(i);
    if (!b) return;
    hideHint("hint");
    // boltAt() leaves out only "end" bolts, so the closed gate is what keeps this one from being
    // drilled twice.
    _isTouchEnable = false;
    if (auto* car = componentOf<SkeletonAnimation>(targetObj))
        car->setAnimation(0, animationName, false);
    if (GameObject* d = _drillObj.get()) d->setActive(false);
    b->setName("drill");
    if (GameObject* s = b->find("sprite")) GameObject::destroy(s);
    playSound("snd_drill", 0, false, kDrillVolume);
    // Takes kHitAbove off again: the sparkle sits on the bolt, at its place at the time of the
    // tap.
    const Vec2 at = hitPoint(i) - Vec2{0, kHitAbove};
    Handle<Component> me = self();
    tween::delayedCall(kSparkleAfter, [me, at] {
        if (auto* step = static_cast<Repair_Drill*>(me.get()))
            BlingBling::spawn(step->gameObject(), at, kSparkleSize, BlingBling::kTypeTwinkle,
                              BlingBling::kOrder, 1, 0, kSparkleCount);
    })->setTarget(gameObject());
    GameObject* spine = b->find("spine");
    auto* anim = spine ? spine->getComponent<SkeletonAnimation>() : nullptr;
    if (spine) spine->setActive(true);
    if (anim) anim->sortingOrder = _drillSortOrder;
    // Later drills are drawn over earlier ones: 4, 5, 6 and so on.
    ++_drillSortOrder;
    if (anim && anim->setAnimation(kDrillTrack, "animation", false)) {
        anim->addCompleteListener([me, i](int track, float, float) {
            if (track != kDrillTrack) return;
            if (auto* step = static_cast<Repair_Drill*>(me.get())) step->drilled(i);
        });
    } else {
        // Without the drilling animation the bolt is done at once.
        tween::delayedCall(0, [me, i] {
            if (auto* step = static_cast<Repair_Drill*>(me.get())) step->drilled(i);
        })->setTarget(gameObject());
    }
}

void Repair_Drill::drilled(int i) {
    GameObject* b = bolt(i);
    // A completion that comes again finds "end" and is ignored, so a bolt is counted once.
    if (!b || b->name() == "end") return;
    if (isCorra) {
        if (auto* car = componentOf<SkeletonAnimation>(targetObj))
            car->setSlotAlpha("img" + std::to_string(i + 1), 0);
    }
    b->setName("end");
    // Must come before the finish() below, which has the last word and closes the gate.
    _isTouchEnable = true;
    if (GameObject* d = _drillObj.get()) d->setActive(true);
    ++_successCnt;
    if (_successCnt >= static_cast<int>(_boltObjList.size())) finish();
}

void Repair_Drill::finish() {
    _isTouchEnable = false;
    celebrateThenEnd(kCelebrateAfter, kEndAfter);
}

bool Repair_Drill::autoplayTouch(Vec2& design) {
    if (!inputOpen()) return false;
    for (int i = 0; i < static_cast<int>(_boltObjList.size()); ++i) {
        GameObject* b = bolt(i);
        if (b && b->name() != "end" && b->name() != "drill") {
            design = designPoint(gameObject(), hitPoint(i));
            return true;
        }
    }
    return false;
}

}  // namespace lw::app
