// A skeleton with tracks: Tarvo idles on track 0; a one-shot hop on track 1 plays over it (higher
// tracks override lower ones), then a cheer loops on track 2 for two passes. Completion events
// say when each pass ends and drive what comes next.
//
//   build/dev/example_skeleton_tracks                     a window, closed after the cheer
//   build/dev/example_skeleton_tracks --headless [FILE]   no window; FILE: the last frame as PNG
//
// Prints every completed pass; exits 0 when each track completed as many passes as it should.
#include <cstdio>
#include <string_view>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/platform/FrameClock.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/resources/Resources.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/tween/Tweens.h"

int main(int argc, char** argv) {
    using namespace lw;
    const bool headless = argc > 1 && std::string_view(argv[1]) == "--headless";
    const char* screenshot = headless && argc > 2 ? argv[2] : nullptr;

    // ---- Initialisation: the engine, a window (unless headless), the skeleton, its tracks -----
    Engine engine;
    Renderer& renderer = Renderer::get();
    if (!headless && !renderer.openWindow({.title = "Skeleton tracks"})) return 2;
    Resources::setRoot(LW_EXAMPLE_ASSETS);
    GameObject::create("Camera")->addComponent<Camera>()->backgroundColor = {0.55f, 0.8f, 0.95f};

    // Like a picture, a skeleton at scale 100 is drawn at its authored size in design units.
    GameObject* tarvo = GameObject::create("Tarvo");
    tarvo->transform().setLocalPosition({0, -100, 0});
    tarvo->transform().setLocalScale({100, 100, 1});
    auto* rig = tarvo->addComponent<SkeletonAnimation>();
    rig->skeletonData = Resources::load<SkeletonData>("Characters/Tarvo/Tarvo");
    if (!rig->skeletonData) return 2;
    rig->setAnimation(0, "1", true);  // idle, looping

    int passes[3] = {0, 0, 0};
    bool done = false;
    rig->addCompleteListener([&](int track, float trackTime, float end) {
        ++passes[track];
        std::printf("track %d: pass %d done (%.2f s of %.2f)\n", track, passes[track], trackTime,
                    end);
        if (track == 1) {
            rig->clearTrack(1);               // a finished one-shot holds its pose until cleared
            rig->setAnimation(2, "2", true);  // cheer, looping
        } else if (track == 2 && passes[2] == 2) {
            rig->clearTrack(2);
            done = true;
        }
    });
    tween::delayedCall(1, [rig] { rig->setAnimation(1, "3", false); });  // a hop, once

    for (FrameClock clock; !done && !renderer.shouldQuit();) {
        // ---- Update: one frame runs input, physics, components, routines, tweens, skeletons ----
        // Headless every frame is 1/60 s long, so every run is the same; windowed, real time.
        engine.frame(headless ? 1 / 60.0f : clock.tick());

        // ---- Draw: windowed, the frame drew itself in its last step; headless, only on demand --
        if (done && screenshot && !renderer.screenshot(screenshot)) return 2;
    }

    // ---- Clean-up: the skeleton, its data and pictures go with the engine at the end of main --
    // Bones can be read every frame; here once, where the hook hangs.
    const Vec3 hook = rig->boneWorldPosition("hook");
    std::printf("done after %.2f s: passes %d, %d, %d; the hook at (%.0f, %.0f)\n",
                engine.time().unscaledTime, passes[0], passes[1], passes[2], hook.x, hook.y);
    return passes[0] == 3 && passes[1] == 1 && passes[2] == 2 ? 0 : 1;
}
