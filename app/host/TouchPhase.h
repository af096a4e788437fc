#pragma once
// What the first pointer did this frame, as the games' touch handlers see it.
#include "engine/input/Input.h"

namespace lw::app {

enum class TouchPhase { None, Began, Moved, Ended };

/// Began when the first pointer went down this frame, Ended when it went up, Moved while held.
inline TouchPhase firstPointerPhase() {
    const auto& pointers = Input::get().pointers();
    if (pointers.empty()) return TouchPhase::None;
    const Pointer& p = pointers.front();
    if (p.pressed) return TouchPhase::Began;
    if (p.released) return TouchPhase::Ended;
    return p.held ? TouchPhase::Moved : TouchPhase::None;
}

}  // namespace lw::app
