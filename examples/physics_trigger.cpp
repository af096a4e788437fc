// A physics scene with a trigger: a wheel drops onto a ramp, rolls down and across the ground
// through a star. The star's collider is a trigger: it stops nothing and reports the overlap,
// and the star's own component picks it up.
//
//   build/dev/example_physics_trigger                     a window, closed after five seconds
//   build/dev/example_physics_trigger --headless [FILE]   no window; FILE: the last frame as PNG
//
// Prints when the star is taken; exits 0 when it was, with the wheel come to rest on the ground.
#include <cstdio>
#include <memory>
#include <string_view>
#include <utility>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsListener.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/platform/FrameClock.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/resources/Resources.h"

using namespace lw;

// Contact events are queued during the physics step and delivered after it, to components of
// both objects that implement PhysicsListener.
class Star : public Component, public PhysicsListener {
public:
    int* taken = nullptr;
    void onTriggerEnter2D(Collider2D& other) override {
        std::printf("%s took the star at %.2f s\n", other.gameObject()->name().c_str(),
                    Engine::current().time().time);
        ++*taken;
        GameObject::destroy(gameObject());
    }
};

GameObject* picture(const char* name, Vec2 at, std::shared_ptr<Sprite> sprite, Vec2 scale) {
    GameObject* o = GameObject::create(name);
    o->transform().setLocalPosition(Vec3(at));
    o->transform().setLocalScale({scale.x, scale.y, 1});
    o->addComponent<SpriteRenderer>()->sprite = std::move(sprite);
    return o;
}

int main(int argc, char** argv) {
    const bool headless = argc > 1 && std::string_view(argv[1]) == "--headless";
    const char* screenshot = headless && argc > 2 ? argv[2] : nullptr;

    // ---- Initialisation: the engine, a window (unless headless), the bodies and shapes --------
    Engine engine;
    Renderer& renderer = Renderer::get();
    if (!headless && !renderer.openWindow({.title = "Physics and a trigger"})) return 2;
    Resources::setRoot(LW_EXAMPLE_ASSETS);
    GameObject::create("Camera")->addComponent<Camera>()->backgroundColor = {0.55f, 0.8f, 0.95f};

    // A collider without a Rigidbody2D is static; sizes are in its object's units, so the default
    // box (1 x 1) covers a 100-pixel square (1 unit) stretched to (width, height).
    auto square = Texture::blank(100, 100);
    square->fill({90, 160, 80, 255});
    square->apply();
    auto block = Sprite::fromTexture(square);
    picture("Ground", {0, -280}, block, {1024, 40})->addComponent<BoxCollider2D>();
    picture("Wall", {500, -150}, block, {24, 300})->addComponent<BoxCollider2D>();
    GameObject* ramp = picture("Ramp", {-270, -150}, block, {520, 24});
    ramp->transform().setLocalEulerAngles({0, 0, -25});
    ramp->addComponent<BoxCollider2D>();

    // Gravity scale 70 makes a body fall like a car (see "Physics units" in the README).
    GameObject* wheel =
        picture("Wheel", {-470, 250}, Resources::load<Sprite>("default/loading_wheel"), {100, 100});
    auto* body = wheel->addComponent<Rigidbody2D>();
    body->setGravityScale(70);
    body->setAngularDrag(0.8f);                                 // it rolls to a stop
    wheel->addComponent<CircleCollider2D>()->setRadius(0.48f);  // the 96-pixel picture

    int taken = 0;
    GameObject* star =
        picture("Star", {160, -212}, Resources::load<Sprite>("default/star"), {100, 100});
    star->addComponent<CircleCollider2D>()->setTrigger(true);
    star->addComponent<Star>()->taken = &taken;

    for (FrameClock clock; engine.time().unscaledTime < 5 && !renderer.shouldQuit();) {
        // ---- Update: one frame runs input, physics steps (0.02 s each), components, tweens ----
        // Headless every frame is 1/60 s long, so every run is the same; windowed, real time.
        engine.frame(headless ? 1 / 60.0f : clock.tick());

        // ---- Draw: windowed, the frame drew itself in its last step; headless, only on demand --
        if (screenshot && engine.time().unscaledTime >= 5 && !renderer.screenshot(screenshot))
            return 2;
    }

    // ---- Clean-up: bodies, shapes and pictures go with the engine at the end of main ----------
    const Vec2 at = body->position();
    std::printf("done: star taken %d time(s); the wheel at (%.0f, %.0f), moving at %.0f units/s\n",
                taken, at.x, at.y, body->velocity().length());
    return taken == 1 && at.y < -200 && body->velocity().length() < 20 ? 0 : 1;
}
