/*
 * Turns queued and polled events into the pointer state of one frame. beginFrame() first retires
 * last frame's state, then gathers pushed events followed by those of the sources, and applies
 * them in that order. Events pushed later wait in _queue for the next call. Pointers handed out
 * refer into _pointers, so they should not be kept across frames.
 */
#include "engine/input/Input.h"

#include <algorithm>

#include "engine/core/Engine.h"

namespace lw {

Input& Input::get() {
    return Engine::current().system<Input>();
}

void Input::removeSource(InputSource* s) {
    std::erase(_sources, s);
}

const Pointer* Input::pointer(int id) const {
    for (auto& p : _pointers) {
        if (p.id == id) return &p;
    }
    return nullptr;
}

Pointer* Input::find(int id) {
    for (auto& p : _pointers) {
        if (p.id == id) return &p;
    }
    return nullptr;
}

const Pointer* Input::pressedPointer() const {
    for (auto& p : _pointers) {
        if (p.pressed) return &p;
    }
    return nullptr;
}

void Input::beginFrame() {
    // Pointers that went up last frame are gone; the rest lose their one-frame flags.
    std::erase_if(_pointers, [](const Pointer& p) { return !p.held; });
    for (auto& p : _pointers)
        p.pressed = p.released = false;
    _back = false;

    _frameEvents.clear();
    // The swap takes the pushed events and leaves _queue empty, with the old buffer to reuse.
    _frameEvents.swap(_queue);
    _sourceStart = _frameEvents.size();
    for (InputSource* s : _sources)
        s->poll(_frameEvents);
    for (const InputEvent& e : _frameEvents)
        apply(e);
}

void Input::apply(const InputEvent& e) {
    switch (e.kind) {
        case InputEvent::Kind::PointerDown: {
            Pointer* p = find(e.pointerId);
            // An id that is still listed is reused, so a lift and a new press within one frame
            // share one entry.
            if (!p) {
                _pointers.push_back({});
                p = &_pointers.back();
                p->id = e.pointerId;
            }
            p->position = p->pressPosition = e.position;
            p->pressed = p->held = true;
            _last = e.position;
            break;
        }
        case InputEvent::Kind::PointerMove:
            // A mouse moving with no button down has no entry; only the last position follows it.
            if (Pointer* p = find(e.pointerId)) p->position = e.position;
            _last = e.position;
            break;
        case InputEvent::Kind::PointerUp:
            if (Pointer* p = find(e.pointerId)) {
                p->position = e.position;
                p->held = false;
                p->released = true;
            }
            _last = e.position;
            break;
        case InputEvent::Kind::Back:
            _back = true;
            break;
        case InputEvent::Kind::Quit:
            // Unlike _back, this is not cleared by beginFrame(), so a quit request stays set.
            _quit = true;
            break;
    }
}

}  // namespace lw
