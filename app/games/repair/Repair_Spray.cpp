/*
 * Fades patches of dust while a finger holds the spray can over them. touchBegan starts the can,
 * the animations and the looped sound, then runs touchMoved, which moves the can and wears down at
 * most one patch per call, counting the calls in _frames. At its limit a patch goes to clean,
 * which renames it "end"; that name is what marks it as done for the other methods. When no patch
 * is left, the spray stops and the step celebrates. _frames and _startAlpha run parallel to
 * dustObjList, so the list must keep its size and order after awake.
 */
#include "app/games/repair/Repair_Spray.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "app/widgets/BlingBling.h"
#include "engine/core/Log.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/tween/Tweens.h"

namespace lw::app {

LW_REGISTER_COMPONENT(Repair_Spray);

namespace {
constexpr Vec2 kCleanSparkle{80, 80};
constexpr float kCelebrateAfter = 1;
constexpr int kTrack = 0;

Vec2 local2(const GameObject* o) {
    const Vec3 l = o->transform().localPosition();
    return {l.x, l.y};
}

SpriteRenderer* rendererOf(GameObject* o) {
    return o ? o->getComponent<SpriteRenderer>() : nullptr;
}

void rest(SkeletonAnimation* s, bool clear) {
    if (!s) return;
    s->setToSetupPose();
    if (clear) s->clearTracks();
}
}  // namespace

void Repair_Spray::awake() {
    RepairStep::awake();
    // This step loads its sounds itself rather than through setRepairGame.
    loadSounds("Spray", {"snd_spray", "narr_spray"});
    GameObject* anchor = sprayAnchorObj.get();
    if (!anchor) Log::warning(gameObject()->name() + ": Repair_Spray has no spray can");
    GameObject* spine = anchor ? anchor->find("spine") : nullptr;
    auto* anim = spine ? spine->getComponent<SkeletonAnimation>() : nullptr;
    if (anchor && !anim)
        Log::warning(gameObject()->name() + ": the spray has no " + anchor->name() + "/spine");
    _sprayAnimation = anim ? Handle<SkeletonAnimation>(anim) : Handle<SkeletonAnimation>();
    _isTouchEnable = _isBeginTouch = false;
    _successCnt = 0;
    _sndId = -1;
    _frames.assign(dustObjList.size(), 0);
    _startAlpha.clear();
    // A missing patch still gets an entry, so index i means the same patch in all three vectors.
    // Without a renderer the start alpha counts as 1, which makes 80 frames to clean.
    for (const auto& h : dustObjList) {
        auto* sr = rendererOf(h.get());
        if (!h.get()) Log::warning(gameObject()->name() + ": a patch of dustObjList is missing");
        _startAlpha.push_back(sr ? sr->alpha() : 1);
    }
    if (dustObjList.empty()) Log::warning(gameObject()->name() + ": Repair_Spray has no dust");
}

void Repair_Spray::startGame() {
    _isTouchEnable = true;
    playSound("narr_spray");
    // With no dust to clean the step is over before it began.
    if (firstDusty() < 0) {
        _isTouchEnable = false;
        endRepairEvent_Spray.invoke();
    }
}

SkeletonAnimation* Repair_Spray::spray() const {
    return _sprayAnimation.get();
}

SkeletonAnimation* Repair_Spray::car() const {
    return componentOf<SkeletonAnimation>(characterSkeletonObj);
}

int Repair_Spray::framesOn(int i) const {
    return i >= 0 && i < static_cast<int>(_frames.size()) ? _frames[static_cast<size_t>(i)] : 0;
}

int Repair_Spray::framesToClean(int i) const {
    if (i < 0 || i >= static_cast<int>(_startAlpha.size())) return 0;
    // Whole frames, so that 1.0 takes exactly 80 frames whatever float steps would round to.
    const float steps = (_startAlpha[static_cast<size_t>(i)] - kCleanAlpha) / kAlphaPerFrame;
    // The small subtraction absorbs float error: from alpha 1, 0.8 / 0.01 may come out a hair
    // above 80, and ceil alone would give 81. A patch that starts at or below kCleanAlpha gives
    // zero or less, and max raises that to one frame.
    return std::max(1, static_cast<int>(std::ceil(steps - 1e-3f)));
}

// An empty handle counts as clean here, so a missing patch cannot keep the step from ending.
int Repair_Spray::firstDusty() const {
    for (int i = 0; i < static_cast<int>(dustObjList.size()); ++i) {
        const GameObject* d = dustObjList[static_cast<size_t>(i)].get();
        if (d && d->name() != "end") return i;
    }
    return -1;
}

void Repair_Spray::touchBegan() {
    if (SkeletonAnimation* s = spray()) {
        s->gameObject()->setActive(true);
        s->playFromSetupPose(kTrack, kAnimation, true);
    }
    if (SkeletonAnimation* c = car()) c->playFromSetupPose(kTrack, kAnimation, true);
    _isBeginTouch = true;
    playLoop(_sndId, "snd_spray");
    // The press itself counts as a frame of spraying, so dust wears even if the finger never
    // moves.
    touchMoved();
}

void Repair_Spray::touchMoved() {
    if (!_isBeginTouch) return;
    const Vec2 p = touchPos();
    if (GameObject* anchor = sprayAnchorObj.get()) {
        const float z = anchor->transform().localPosition().z;
        anchor->transform().setLocalPosition({p.x, p.y, z});
    }
    for (int i = 0; i < static_cast<int>(dustObjList.size()); ++i) {
        GameObject* d = dustObjList[static_cast<size_t>(i)].get();
        if (!d || d->name() == "end" || (local2(d) - p).length() > kReach) continue;
        const int n = ++_frames[static_cast<size_t>(i)];
        // The hand points at the dust: it goes once the spray reaches some.
        if (n == 1) hideHint("hint");
        if (n >= framesToClean(i)) {
            clean(i);
        } else if (auto* sr = rendererOf(d)) {
            // Alpha is worked out from the start value and the count, not lowered step by step, so
            // rounding does not build up. From 1.0, 30 frames give 0.7 and 79 give 0.21; the 80th
            // goes to clean, which drops it to 0.
            sr->setAlpha(_startAlpha[static_cast<size_t>(i)] -
                         kAlphaPerFrame * static_cast<float>(n));
        }
        // Stop at the first patch in reach: where two overlap, the earlier in the list is cleaned
        // first and the later one keeps its alpha until then.
        return;
    }
}

void Repair_Spray::clean(int i) {
    GameObject* d = dustObjList[static_cast<size_t>(i)].get();
    if (auto* sr = rendererOf(d)) sr->setAlpha(0);
    // The rename must come before the firstDusty check below, or the last patch would still count
    // as dusty and the step would not end.
    d->setName("end");
    ++_successCnt;
    BlingBling::spawn(gameObject(), local2(d), kCleanSparkle, BlingBling::kTypeSpark,
                      BlingBling::kOrder, 1, 0, 1);
    if (firstDusty() >= 0) return;
    stopSpray();
    // With _isBeginTouch cleared, the release that follows returns early in touchEnded and does
    // not stop the spray a second time.
    _isTouchEnable = _isBeginTouch = false;
    rest(car(), false);
    celebrateThenEnd(kCelebrateAfter, 0);
}

void Repair_Spray::stopSpray() {
    stopSound(_sndId);
    if (SkeletonAnimation* s = spray()) {
        s->gameObject()->setActive(false);
        rest(s, true);
    }
}

void Repair_Spray::touchEnded() {
    if (!_isBeginTouch) return;
    stopSpray();
    _isBeginTouch = false;
    rest(car(), true);
}

bool Repair_Spray::autoplayPress(Vec2& design) {
    const int i = firstDusty();
    if (!inputOpen() || _isBeginTouch || i < 0) return false;
    design = designPoint(gameObject(), local2(dustObjList[static_cast<size_t>(i)].get()));
    return true;
}

bool Repair_Spray::autoplayHold(Vec2& design) {
    // The target is looked up on every call, so the bot moves on as soon as clean renames a patch.
    // After the last one the touch flags are down and this returns false.
    const int i = firstDusty();
    if (!_isBeginTouch || !_isTouchEnable || i < 0) return false;
    design = designPoint(gameObject(), local2(dustObjList[static_cast<size_t>(i)].get()));
    return true;
}

}  // namespace lw::app
