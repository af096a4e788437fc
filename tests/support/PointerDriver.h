#pragma once
// The first pointer of a headless run, driven in design coordinates (origin bottom left, y up)
// one frame at a time, as a child's finger would.
#include "engine/core/Math.h"
#include "engine/input/Input.h"
#include "engine/render/DesignSize.h"
#include "engine/testing/HeadlessRunner.h"

namespace lw::testing {

class PointerDriver {
public:
    explicit PointerDriver(HeadlessRunner& run) : _run(run) {}

    /// Screen pixels of a design point on the default headless screen.
    static Vec2 screen(Vec2 design) { return {design.x, kDesignHeight - design.y}; }

    void press(Vec2 design) {
        Input::get().pushPointerDown(kPointer, screen(design));
        _at = design;
        _run.step();
    }
    void moveTo(Vec2 design) {
        Input::get().pushPointerMove(kPointer, screen(design));
        _at = design;
        _run.step();
    }
    /// Lets go where the pointer is.
    void release() {
        Input::get().pushPointerUp(kPointer, screen(_at));
        _run.step();
    }
    void release(Vec2 design) {
        _at = design;
        release();
    }
    void tap(Vec2 design) {
        press(design);
        release();
    }
    /// Presses at `from`, moves to `to` in `frames` even steps, lets go there.
    void drag(Vec2 from, Vec2 to, int frames = 20) {
        press(from);
        for (int i = 1; i <= frames; ++i)
            moveTo(Vec2::lerp(from, to, static_cast<float>(i) / static_cast<float>(frames)));
        release();
    }
    /// Keeps the pointer down where it is for `seconds` of frames.
    void hold(float seconds) { _run.runSeconds(seconds); }
    Vec2 position() const { return _at; }

private:
    static constexpr int kPointer = 0;
    HeadlessRunner& _run;
    Vec2 _at{0, 0};
};

}  // namespace lw::testing
