// A tween sequence: a card slides in, hops along while it spins, grows with a wobble and fades to
// half. Each step starts when the one before it ends; join() runs a tween beside the last one.
//
//   build/dev/example_tween_sequence                      a window, closed when the card is done
//   build/dev/example_tween_sequence --headless [FILE]    no window; FILE: the last frame as PNG
//
// Prints the steps as they happen; exits 0 when the card ends where the sequence puts it.
#include <cstdio>
#include <string_view>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/platform/FrameClock.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/resources/Resources.h"
#include "engine/tween/Tweens.h"

int main(int argc, char** argv) {
    using namespace lw;
    const bool headless = argc > 1 && std::string_view(argv[1]) == "--headless";
    const char* screenshot = headless && argc > 2 ? argv[2] : nullptr;

    // ---- Initialisation: the engine, a window (unless headless), the pictures, the objects ----
    Engine engine;
    Renderer& renderer = Renderer::get();
    if (!headless && !renderer.openWindow({.title = "Tween sequence"})) return 2;
    Resources::setRoot(LW_EXAMPLE_ASSETS);

    // World (0, 0) is the middle of the 1024 x 614 screen; a picture at scale 100 shows one of
    // its pixels per unit.
    GameObject::create("Camera")->addComponent<Camera>()->backgroundColor = {0.55f, 0.8f, 0.95f};
    GameObject* card = GameObject::create("Card");
    card->transform().setLocalPosition({-700, 0, 0});
    card->transform().setLocalScale({30, 30, 1});  // 360 x 500 pixels: 108 x 150 units
    auto* picture = card->addComponent<SpriteRenderer>();
    picture->sprite = Resources::load<Sprite>("Game/Rescue/RescueCliff/Sprites/card_2");
    if (!picture->sprite) return 2;

    bool done = false;
    tween::sequence()
        ->append(tween::moveLocal(card, {-300, 0, 0}, 1)->setEase(Ease::OutBack))
        ->appendCallback([] { std::puts("slid in"); })
        ->append(tween::jumpLocal(card, {300, 0, 0}, 120, 3, 1.5f))
        ->join(tween::rotateLocal(card, {0, 0, -1080}, 1.5f, RotateMode::Beyond360))
        ->appendCallback([] { std::puts("hopped three times, turning three times"); })
        ->appendInterval(0.25f)
        ->append(tween::scale(card, 50, 0.75f)->setEase(Ease::OutElastic))
        ->append(tween::fade(picture, 0.5f, 0.5f))
        ->onComplete([&done] { done = true; });

    for (FrameClock clock; !done && !renderer.shouldQuit();) {
        // ---- Update: one frame runs input, physics, components, routines, tweens, skeletons ----
        // Headless every frame is 1/60 s long, so every run is the same; windowed, real time.
        engine.frame(headless ? 1 / 60.0f : clock.tick());

        // ---- Draw: windowed, the frame drew itself in its last step; headless, only on demand --
        if (done && screenshot && !renderer.screenshot(screenshot)) return 2;
    }

    // ---- Clean-up: objects, tweens and pictures go with the engine at the end of main ---------
    const Vec3 at = card->transform().localPosition();
    const float alpha = picture->alpha();
    std::printf("done after %.2f s: the card at (%.0f, %.0f), alpha %.2f\n",
                engine.time().unscaledTime, at.x, at.y, alpha);
    return at.x == 300 && at.y == 0 && alpha == 0.5f ? 0 : 1;
}
