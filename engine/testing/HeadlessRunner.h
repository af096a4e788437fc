#pragma once
// Runs an engine without a window at a fixed frame time, with scripted pointer input. Frames run
// as fast as the CPU allows, except while an HTTP request is in flight: then they keep to real
// time, as the program's headless frames do (FrameClock).
//
//   HeadlessRunner run;                  // an engine at 1/60 s per frame
//   run.engine().scenes().loadScene("Title");
//   run.tap({512, 300});                 // press, one frame, release
//   ASSERT_TRUE(run.runUntil([&] { return run.find("Canvas/Menu") != nullptr; }));
#include <functional>
#include <memory>
#include <string_view>

#include "engine/core/Math.h"
#include "engine/platform/FrameClock.h"

namespace lw {

class Engine;
class GameObject;

class HeadlessRunner {
public:
    static constexpr float kDefaultFrameTime = 1.0f / 60.0f;
    static constexpr int kDefaultMaxFrames = 60 * 60;

    /// Uses the running engine, or creates one (owned by the runner) when there is none.
    explicit HeadlessRunner(float frameTime = kDefaultFrameTime);
    ~HeadlessRunner();
    HeadlessRunner(const HeadlessRunner&) = delete;
    HeadlessRunner& operator=(const HeadlessRunner&) = delete;

    Engine& engine() { return *_engine; }
    float frameTime() const { return _clock.frameTime(); }
    void setFrameTime(float dt) { _clock.setFrameTime(dt); }

    /// Runs one frame.
    void step();
    void runFrames(int n);
    /// Runs frames until `done` holds (tested before each frame); false if it never did.
    bool runUntil(const std::function<bool()>& done, int maxFrames = kDefaultMaxFrames);
    /// Runs frames for `seconds` of real (unscaled) frame time.
    void runSeconds(float seconds);

    // Pointer input, in screen pixels, delivered in the next frame.
    void press(Vec2 screen, int pointerId = 0);
    void move(Vec2 screen, int pointerId = 0);
    void release(Vec2 screen, int pointerId = 0);
    /// Press, one frame, release (the release lands in the frame after).
    void tap(Vec2 screen, int pointerId = 0);
    /// The Back key, released in the next frame.
    void back();

    /// An object by path in the active scene, then in the persistent one.
    GameObject* find(std::string_view path) const;

private:
    std::unique_ptr<Engine> _owned;
    Engine* _engine;
    FrameClock _clock;
};

}  // namespace lw
