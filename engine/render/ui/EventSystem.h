#pragma once
// Sends the first pointer's events to UI controls, in frame step 1 right after Input.
//
// A press raycasts for the topmost raycast target under the pointer (in draw order) and hands
// the event to the nearest Selectable at or above the hit object; that control gets enter and
// down. While held, moving off it or back sends exit and enter; the release sends up to the
// pressed control, and click when the pointer is still over it. Canvas groups that do not block
// raycasts let the pointer through everything below them.
#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/render/ui/Selectable.h"

namespace lw {

class Graphic;
class GameObject;
class Canvas;

class EventSystem : public EngineSystem {
public:
    EventSystem();
    /// The event system of the running engine (created on first use).
    static EventSystem& get();

    /// The topmost raycast target at a screen position, or null.
    Graphic* raycast(Vec2 screen);
    /// The nearest Selectable at or above `o`, or null.
    static Selectable* handlerFor(GameObject* o);
    /// The control the current pointer pressed, or null.
    Selectable* pressedControl() const { return _pressed.get(); }
    /// True when the pointer went down over some raycast target this frame (or is held on one).
    bool pointerOverUi() const { return _overUi; }

    void beginFrame() override;

private:
    struct Hit {
        Graphic* graphic = nullptr;
        uint64_t key = 0;
        uint32_t seq = 0;
    };
    void raycastNode(GameObject* o, Vec2 world, uint32_t canvasIndex, uint32_t canvasSort,
                     bool inCanvas, Hit& best);

    Handle<Selectable> _pressed;
    Handle<Selectable> _hover;
    int _pointerId = -1;
    bool _overUi = false;
    bool _downSent = false;
    uint32_t _counter = 0;
    uint32_t _seq = 0;
};

}  // namespace lw
