#pragma once
// This frame's pointer and Back-key state, built in frame step 1 from queued platform events.
#include <cstdint>
#include <span>
#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/core/Math.h"

namespace lw {

/// One pointer (a finger or the mouse) as seen in this frame. Positions are screen pixels,
/// origin at the top left, y down.
struct Pointer {
    int id = 0;
    Vec2 position;
    Vec2 pressPosition;
    bool pressed = false;   // went down this frame
    bool held = false;      // down now
    bool released = false;  // went up this frame
};

/// A platform event waiting for the next frame.
struct InputEvent {
    enum class Kind { PointerDown, PointerMove, PointerUp, Back, Quit };
    Kind kind = Kind::PointerMove;
    int pointerId = 0;
    Vec2 position;
};

/// Feeds platform events into Input once a frame: the window, or a script.
class InputSource {
public:
    virtual ~InputSource() = default;
    /// Appends the events of the frame about to run.
    virtual void poll(std::vector<InputEvent>& out) = 0;
};

class Input : public EngineSystem {
public:
    /// The input system of the running engine (created on first use).
    static Input& get();

    /// Queues an event for the next frame.
    void push(const InputEvent& e) { _queue.push_back(e); }
    void pushPointerDown(int id, Vec2 screen) { push({InputEvent::Kind::PointerDown, id, screen}); }
    void pushPointerMove(int id, Vec2 screen) { push({InputEvent::Kind::PointerMove, id, screen}); }
    void pushPointerUp(int id, Vec2 screen) { push({InputEvent::Kind::PointerUp, id, screen}); }
    void pushBack() { push({InputEvent::Kind::Back, 0, {}}); }
    /// Adds a source polled at the start of every frame; the caller keeps it alive.
    void addSource(InputSource* s) { _sources.push_back(s); }
    void removeSource(InputSource* s);

    /// Pointers that are down, or went up this frame, in the order they went down.
    const std::vector<Pointer>& pointers() const { return _pointers; }
    const Pointer* pointer(int id) const;
    /// The first pointer that went down this frame, or null.
    const Pointer* pressedPointer() const;
    bool anyPressed() const { return pressedPointer() != nullptr; }
    /// The Back key (Escape on desktop) was released this frame.
    bool backReleased() const { return _back; }
    /// The window was asked to close.
    bool quitRequested() const { return _quit; }
    /// The last position any pointer was seen at.
    Vec2 lastPosition() const { return _last; }
    /// The events the sources (the window) delivered this frame, in order; not the pushed ones.
    std::span<const InputEvent> sourceEvents() const {
        return std::span<const InputEvent>(_frameEvents).subspan(_sourceStart);
    }

    void beginFrame() override;

private:
    void apply(const InputEvent& e);
    Pointer* find(int id);

    std::vector<InputEvent> _queue;
    std::vector<InputEvent> _frameEvents;
    size_t _sourceStart = 0;  // where the sources' events begin in _frameEvents
    std::vector<InputSource*> _sources;
    std::vector<Pointer> _pointers;
    bool _back = false;
    bool _quit = false;
    Vec2 _last;
};

}  // namespace lw
