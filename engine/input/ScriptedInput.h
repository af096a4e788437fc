#pragma once
// Input from a script instead of a device: events queued ahead, frame by frame, fed to Input
// exactly as the window's events are. Positions are screen pixels.
//
//   ScriptedInput script;
//   Input::get().addSource(&script);
//   script.tap({512, 300});          // down in the next frame, up in the one after
//   script.drag({100, 100}, {400, 100}, 10);
//   script.back();
#include <vector>

#include "engine/input/Input.h"

namespace lw {

class ScriptedInput : public InputSource {
public:
    /// Queues a press at the current script position in time.
    void press(Vec2 screen, int pointerId = 0) {
        add({InputEvent::Kind::PointerDown, pointerId, screen});
    }
    void move(Vec2 screen, int pointerId = 0) {
        add({InputEvent::Kind::PointerMove, pointerId, screen});
    }
    void release(Vec2 screen, int pointerId = 0) {
        add({InputEvent::Kind::PointerUp, pointerId, screen});
    }
    /// The Back key, released.
    void back() { add({InputEvent::Kind::Back, 0, {}}); }
    /// Events queued after this land `frames` frames later.
    void wait(int frames) {
        catchUp();
        _cursor += frames > 0 ? frames : 0;
    }
    /// Press, one frame, release.
    void tap(Vec2 screen, int pointerId = 0);
    /// Press at `from`, move in `frames` even steps to `to` (one a frame), release there.
    void drag(Vec2 from, Vec2 to, int frames, int pointerId = 0);
    /// True when every queued event has been delivered.
    bool done() const { return _next >= _events.size(); }

    void poll(std::vector<InputEvent>& out) override;

private:
    struct Timed {
        long frame;
        InputEvent event;
    };
    void add(const InputEvent& e) {
        catchUp();
        _events.push_back({_cursor, e});
    }
    // A script written between frames starts at the frame about to run.
    void catchUp() {
        if (_cursor < _frame) _cursor = _frame;
    }

    std::vector<Timed> _events;
    size_t _next = 0;
    long _cursor = 0;  // the frame (counted in polls) new events go to
    long _frame = 0;   // the frame being polled
};

}  // namespace lw
