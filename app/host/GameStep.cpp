/*
 * Runs a step once per frame: stepUpdate goes first, then the phase of the first pointer picks a
 * touch handler. The input gate is read after stepUpdate, so a flag changed there already counts
 * in the same frame. A held host button stops the touches but not stepUpdate, while a pause stops
 * both.
 */
#include "app/host/GameStep.h"

#include "app/core/Util.h"
#include "app/host/TouchPhase.h"
#include "app/widgets/GamePause.h"
#include "engine/core/GameObject.h"
#include "engine/render/DesignSize.h"

namespace lw::app {

bool GameStep::inputOpen() const {
    if (isGamePaused()) return false;
    const Util* util = Util::findInstance();
    if (util && util->isButtonPressed) return false;
    return acceptsTouches();
}

void GameStep::lateUpdate() {
    if (isGamePaused()) return;
    stepUpdate();
    if (inputOpen()) routeTouch();
}

void GameStep::routeTouch() {
    switch (firstPointerPhase()) {
        case TouchPhase::Began:
            touchBegan();
            break;
        case TouchPhase::Moved:
            touchMoved();
            break;
        case TouchPhase::Ended:
            touchEnded();
            break;
        case TouchPhase::None:
            // touchEnded has to clear _isBeginTouch: while the flag stays set and the phase is
            // None, this branch calls it again every frame.
            if (_isBeginTouch) touchEnded();
            break;
    }
}

bool GameStep::autoplayTouch(Vec2& design) {
    (void)design;
    return false;
}

bool GameStep::autoplayPress(Vec2& design) {
    (void)design;
    return false;
}

bool GameStep::autoplayHold(Vec2& design) {
    (void)design;
    return false;
}

Vec2 GameStep::designPoint(const GameObject* space, Vec2 local) {
    if (!space) return worldToDesign(local);
    Vec3 w = space->transform().transformPoint({local.x, local.y, 0});
    return worldToDesign({w.x, w.y});
}

}  // namespace lw::app
