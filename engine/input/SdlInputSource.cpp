/*
 * Drains SDL's event queue once a frame and translates mouse, touch, key and quit events into
 * InputEvents in output pixels. Mouse positions are multiplied by a cached window-to-output ratio,
 * refreshed when the window changes size, while touches arrive as fractions and are multiplied by
 * the output size. The mouse is pointer 0; fingers get small ids from a slot table.
 */
#include "engine/input/SdlInputSource.h"

#include <SDL.h>

namespace lw {

namespace {
constexpr int64_t kNoFinger = -1;
}

SdlInputSource::SdlInputSource(SDL_Window* window) : _window(window) {
    updateScale();
}

void SdlInputSource::updateScale() {
    if (!_window) return;
    int ww = 0, wh = 0, dw = 0, dh = 0;
    SDL_GetWindowSize(_window, &ww, &wh);
    SDL_Renderer* r = SDL_GetRenderer(_window);
    // With no renderer, or if its size cannot be read, the GL drawable size is used instead.
    if (!r || SDL_GetRendererOutputSize(r, &dw, &dh) != 0)
        SDL_GL_GetDrawableSize(_window, &dw, &dh);
    // A zero size, as a hidden window may report, keeps the previous ratio and avoids a division
    // by zero. A window 800 wide with 1600 pixels of output gives 2.
    if (ww > 0 && wh > 0 && dw > 0 && dh > 0) {
        _scale = {static_cast<float>(dw) / static_cast<float>(ww),
                  static_cast<float>(dh) / static_cast<float>(wh)};
    }
}

int SdlInputSource::pointerFor(int64_t finger, bool create) {
    for (size_t i = 0; i < _fingers.size(); ++i) {
        if (_fingers[i] == finger) return static_cast<int>(i);
    }
    if (!create) return -1;
    // Freed slots are refilled from the lowest. Fingers 7 and 9 get ids 0 and 1; when 7 lifts, the
    // next finger gets 0 and 9 keeps 1.
    for (size_t i = 0; i < _fingers.size(); ++i) {
        if (_fingers[i] == kNoFinger) {
            _fingers[i] = finger;
            return static_cast<int>(i);
        }
    }
    _fingers.push_back(finger);
    return static_cast<int>(_fingers.size() - 1);
}

bool SdlInputSource::translate(const SDL_Event& e, std::vector<InputEvent>& out) {
    using K = InputEvent::Kind;
    switch (e.type) {
        case SDL_QUIT:
            out.push_back({K::Quit, 0, {}});
            return true;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) updateScale();
            return false;
        // Back is sent on key up, so a held key with its repeats counts once.
        case SDL_KEYUP:
            if (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK) {
                out.push_back({K::Back, 0, {}});
                return true;
            }
            return false;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            // Touches also arrive as fingers; their mouse copies are dropped.
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT)
                return false;
            out.push_back({e.type == SDL_MOUSEBUTTONDOWN ? K::PointerDown : K::PointerUp,
                           0,
                           {e.button.x * _scale.x, e.button.y * _scale.y}});
            return true;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) return false;
            out.push_back({K::PointerMove, 0, {e.motion.x * _scale.x, e.motion.y * _scale.y}});
            return true;
        case SDL_FINGERDOWN:
        case SDL_FINGERUP:
        case SDL_FINGERMOTION: {
            // Touches that SDL makes up from the mouse are dropped, since the mouse events
            // themselves are already handled.
            if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) return false;
            int w = 0, h = 0;
            SDL_Renderer* r = _window ? SDL_GetRenderer(_window) : nullptr;
            if (!r || SDL_GetRendererOutputSize(r, &w, &h) != 0) {
                if (_window) SDL_GetWindowSize(_window, &w, &h);
            }
            Vec2 pos{e.tfinger.x * static_cast<float>(w), e.tfinger.y * static_cast<float>(h)};
            // Only a finger going down may claim an id; a move or lift of an unknown finger is
            // ignored.
            int id = pointerFor(e.tfinger.fingerId, e.type == SDL_FINGERDOWN);
            if (id < 0) return false;
            K kind = e.type == SDL_FINGERDOWN ? K::PointerDown
                     : e.type == SDL_FINGERUP ? K::PointerUp
                                              : K::PointerMove;
            out.push_back({kind, id, pos});
            // Freed after the lift is queued, so the event still carries the finger's id.
            if (e.type == SDL_FINGERUP) _fingers[static_cast<size_t>(id)] = kNoFinger;
            return true;
        }
        default:
            return false;
    }
}

void SdlInputSource::poll(std::vector<InputEvent>& out) {
    SDL_Event e;
    while (SDL_PollEvent(&e))
        translate(e, out);
}

}  // namespace lw
