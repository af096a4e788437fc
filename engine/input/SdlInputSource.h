#pragma once
// Turns SDL events into input events: the mouse and fingers as pointers (the first finger down
// is pointer 0), Escape and the Android back key as Back, the window's close as Quit.
#include <cstdint>
#include <vector>

#include "engine/input/Input.h"

struct SDL_Window;
union SDL_Event;

namespace lw {

class SdlInputSource : public InputSource {
public:
    explicit SdlInputSource(SDL_Window* window);
    void poll(std::vector<InputEvent>& out) override;
    /// Re-reads the window-to-drawable pixel ratio (after a resize).
    void updateScale();
    /// Translates one event; false when it is not input.
    bool translate(const SDL_Event& e, std::vector<InputEvent>& out);

private:
    int pointerFor(int64_t finger, bool create);

    SDL_Window* _window;
    Vec2 _scale{1, 1};
    // Finger ids by pointer id: a finger takes the lowest free pointer id.
    std::vector<int64_t> _fingers;
};

}  // namespace lw
