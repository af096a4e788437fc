/*
 * Covers the view with a scaled sprite and fades it to black and back in one tween sequence, with
 * the caller's callbacks placed at its turning points. crossFade takes its sprite from makeBlind.
 * When there is none, it runs the callbacks synchronously and returns null, so flow that hangs on
 * them still goes on.
 */
#include "app/host/StepBlind.h"

#include "app/core/Util.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/resources/Template.h"
#include "engine/tween/Tweens.h"

namespace lw::app {

namespace {
constexpr float kBlindScale = 100;

void call(const std::function<void()>& f) {
    if (f) f();
}
}  // namespace

GameObject* makeBlind(GameObject* parent, float alpha, Vec2 position) {
    Util* util = Util::getInstance();
    GameObject* b = util->blindTemplate ? util->blindTemplate->instantiate(parent) : nullptr;
    if (!b) {
        Log::warning("no blind: the template default/blind is missing");
        return nullptr;
    }
    b->transform().setLocalScale({kBlindScale, kBlindScale, 1});
    b->transform().setLocalPosition({position.x, position.y, 0});
    if (auto* sr = b->getComponent<SpriteRenderer>()) {
        sr->sortingOrder = kBlindOrder;
        sr->color = Color{0, 0, 0, alpha};
    }
    return b;
}

GameObject* crossFade(GameObject* parent, CrossFade how) {
    GameObject* b = makeBlind(parent, how.fromAlpha, how.position);
    auto* sr = b ? b->getComponent<SpriteRenderer>() : nullptr;
    if (!sr) {
        if (b) GameObject::destroy(b);
        call(how.atBlack);
        call(how.atClear);
        call(how.done);
        return nullptr;
    }
    Sequence* s = tween::sequence();
    // Skipped when the blind is made fully black and has no fade-in time: fromAlpha 1 with fadeIn
    // 0 goes straight to atBlack.
    if (how.fromAlpha < 1 || how.fadeIn > 0) s->append(tween::fade(sr, 1, how.fadeIn));
    if (how.atBlack) s->appendCallback(std::move(how.atBlack));
    // Any negative fadeOut ends the sequence here: atClear and holdClear are not used, and the
    // blind is not destroyed.
    if (how.fadeOut < 0) {
        if (how.done) s->appendCallback(std::move(how.done));
    } else {
        s->append(tween::fade(sr, 0, how.fadeOut));
        if (how.atClear) s->appendCallback(std::move(how.atClear));
        if (how.holdClear > 0) s->appendInterval(how.holdClear);
        // done runs first and may itself bring down the blind, for instance with its parent, so
        // the blind is looked up again through its handle.
        s->appendCallback([done = std::move(how.done), h = b->handle()] {
            call(done);
            if (GameObject* o = h.get()) GameObject::destroy(o);
        });
    }
    if (how.id != 0) s->setId(how.id);
    s->setTarget(b);
    return b;
}

}  // namespace lw::app
