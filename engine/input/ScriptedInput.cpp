/*
 * Builds timed input sequences at a cursor counted in polls, then delivers them one frame per
 * poll().
 */
#include "engine/input/ScriptedInput.h"

namespace lw {

void ScriptedInput::tap(Vec2 screen, int pointerId) {
    press(screen, pointerId);
    wait(1);
    release(screen, pointerId);
}

void ScriptedInput::drag(Vec2 from, Vec2 to, int frames, int pointerId) {
    press(from, pointerId);
    int n = frames > 0 ? frames : 1;
    for (int i = 1; i <= n; ++i) {
        wait(1);
        move(Vec2::lerp(from, to, static_cast<float>(i) / static_cast<float>(n)), pointerId);
    }
    wait(1);
    release(to, pointerId);
}

void ScriptedInput::poll(std::vector<InputEvent>& out) {
    // The cursor never moves back, so _events is sorted by frame and this loop can stop at the
    // first later one.
    while (_next < _events.size() && _events[_next].frame <= _frame)
        out.push_back(_events[_next++].event);
    ++_frame;
}

}  // namespace lw
