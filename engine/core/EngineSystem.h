#pragma once
// A service of the engine with optional hooks into the frame (see Engine::frame).

namespace lw {

class Scene;

class EngineSystem {
public:
    virtual ~EngineSystem() = default;
    /// Step 1: read platform input.
    virtual void beginFrame() {}
    /// Step 2, once per fixed step, after every fixedUpdate().
    virtual void fixedStep(float /*dt*/) {}
    /// Step 6: tweens.
    virtual void advanceTweens(float /*scaledDt*/) {}
    /// Step 7: skeleton animations.
    virtual void advanceAnimations(float /*scaledDt*/) {}
    /// Step 8, after every lateUpdate().
    virtual void afterLateUpdate() {}
    /// Step 10: draw.
    virtual void render() {}
    /// After the frame, once routines waiting for its end have run.
    virtual void endFrame() {}
    /// A scene has just become active.
    virtual void sceneActivated(Scene& /*scene*/) {}
    /// True while the system waits on the outside world in real time (a transfer in flight):
    /// headless frames then keep to real time (FrameClock).
    virtual bool waitsOnRealTime() const { return false; }
};

}  // namespace lw
