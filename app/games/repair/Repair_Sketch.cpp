/*
 * Runs the tracing step around an embedded SketchGame. awake subscribes to that game's end event,
 * startGame opens drawing and touch, and endSketchEvent closes both, celebrates and raises the
 * step's own end event. Touches handled here only switch the face animation; the tracing itself is
 * left to the SketchGame.
 */
#include "app/games/repair/Repair_Sketch.h"

#include "app/games/reward/SketchGame.h"
#include "engine/core/Log.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/resources/Resources.h"
#include "engine/skeleton/SkeletonAnimation.h"

namespace lw::app {

LW_REGISTER_COMPONENT(Repair_Sketch);

namespace {
constexpr float kScale = 100;
constexpr Vec2 kBgAt{512, 307};
constexpr const char* kCalm = "1";
constexpr const char* kTickled = "2";
}  // namespace

void Repair_Sketch::awake() {
    _isTouchEnable = false;
    if (SketchGame* s = sketchGame.get()) {
        Handle<Component> me = self();
        // The callback keeps a handle and looks it up when the event fires, so a step that is gone
        // by then is skipped.
        s->endSketchEvent.add([me] {
            if (auto* step = static_cast<Repair_Sketch*>(me.get())) step->endSketchEvent();
        });
    } else {
        Log::warning(gameObject()->name() + ": Repair_Sketch has no tracing game (sketchGame)");
    }
    RepairStep::awake();
}

void Repair_Sketch::setRepairGame() {
    loadSounds("Sketch", {"narr_sketch"});
    GameObject* bg = GameObject::create("sketch_bg", gameObject());
    bg->transform().setLocalScale({kScale, kScale, 1});
    bg->transform().setLocalPosition({kBgAt.x, kBgAt.y, 0});
    auto* sr = bg->addComponent<SpriteRenderer>();
    sr->sprite = Resources::load<Sprite>(kBackground);
}

void Repair_Sketch::startGame() {
    if (SketchGame* s = sketchGame.get()) {
        s->setDrawEnable(true);
    } else {
        // Without a tracing game nothing would report the end, so the step ends at once; the
        // return keeps touch closed.
        endSketchEvent();
        return;
    }
    _isTouchEnable = true;
    playSound("narr_sketch");
}

void Repair_Sketch::faceTo(const char* animation) {
    if (auto* face = componentOf<SkeletonAnimation>(faceSkeleton))
        face->playFromSetupPose(0, animation, true);
}

void Repair_Sketch::touchBegan() {
    _isBeginTouch = true;
    faceTo(kTickled);
}

void Repair_Sketch::touchEnded() {
    if (!_isBeginTouch) return;
    _isBeginTouch = false;
    faceTo(kCalm);
}

void Repair_Sketch::endSketchEvent() {
    // Both flags drop first, so a late release stops at the guard in touchEnded.
    _isTouchEnable = _isBeginTouch = false;
    if (SketchGame* s = sketchGame.get()) {
        s->setDrawEnable(false);
        s->setClear();
    }
    celebrate();
    endRepairEvent_Sketch.invoke();
}

}  // namespace lw::app
