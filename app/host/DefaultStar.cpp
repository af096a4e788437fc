/*
 * Pulses the star until the first pointer presses its picture while input is open, then pays out
 * once. update() tests the press in world space; win() swaps the pulse for a bounce, shows the
 * card and effect through the host scene and asks the game for its next step.
 */
#include "app/host/DefaultStar.h"

#include "app/host/GameDefault.h"
#include "app/host/GameScene.h"
#include "app/widgets/BlingBling.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/DesignSize.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Tweens.h"

namespace lw::app {

LW_REGISTER_COMPONENT(DefaultStar);

namespace {
constexpr Vec2 kBurstSize{100, 100};
constexpr float kWinScale = 1.3f;
constexpr float kWinSeconds = 0.3f;
}  // namespace

void DefaultStar::start() {
    const float s = transform().localScale().x * kPulseScale;
    tween::scale(gameObject(), s, kPulseSeconds)
        ->setLoops(-1, LoopType::Yoyo)
        ->setEase(Ease::InOutSine)
        ->setTarget(gameObject());
}

Vec2 DefaultStar::designPosition() const {
    Vec3 w = transform().position();
    if (auto* sr = getComponent<SpriteRenderer>(); sr && sr->sprite) {
        Rect b = sr->worldBounds();
        // The middle of the drawn picture is used, as a sprite's pivot may lie off centre.
        w = {b.x + b.w * 0.5f, b.y + b.h * 0.5f, w.z};
    }
    return worldToDesign({w.x, w.y});
}

bool DefaultStar::hits(Vec2 world) const {
    auto* sr = getComponent<SpriteRenderer>();
    if (!sr || !sr->sprite) return false;
    Rect b = sr->worldBounds();
    return world.x >= b.x && world.x < b.x + b.w && world.y >= b.y && world.y < b.y + b.h;
}

void DefaultStar::update() {
    if (_won) return;
    auto* game = gameObject()->getComponentInParent<GameDefault>();
    if (!game || !game->inputOpen()) return;
    const Pointer* p = Input::get().pressedPointer();
    if (!p || p->id != 0) return;
    if (!hits(Camera::currentView().screenToWorld(p->position))) return;
    win();
}

void DefaultStar::win() {
    // Set first, so update() ignores later presses while the bounce runs.
    _won = true;
    auto* game = gameObject()->getComponentInParent<GameDefault>();
    const int step = game->_step;
    // The endless pulse drives the same scale and must stop before the bounce. The bounce starts
    // from the scale reached: 1.05 grows to about 1.37.
    TweenManager::current().killTarget(gameObject());
    tween::scale(gameObject(), transform().localScale().x * kWinScale, kWinSeconds)
        ->setEase(Ease::OutBack)
        ->setTarget(gameObject());
    if (GameObject* parent = gameObject()->parent()) {
        Vec3 p = transform().localPosition();
        BlingBling::spark(parent, {p.x, p.y}, kBurstSize);
    }
    if (GameScene* host = game->gameScene()) {
        host->showGetItemPopup(step, step);
        host->showEffect(designPosition());
    }
    // Comes last, once the step number and the star's position have been used for the current
    // step.
    game->callBackWithType(MiniGame::NEXT_STEP);
}

}  // namespace lw::app
