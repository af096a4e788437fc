/*
 * Turns one pointer's state into enter, exit, down, up and click calls on controls. Each frame,
 * beginFrame() fits the canvases, picks the pointer to follow, raycasts both scenes for the
 * topmost graphic and climbs from it to a control. The pressed control, the hovered control and
 * the pointer id persist between frames, so a release is matched with its press.
 */
#include "engine/render/ui/EventSystem.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/ui/Canvas.h"
#include "engine/render/ui/CanvasGroup.h"
#include "engine/render/ui/Graphic.h"
#include "engine/render/ui/RectTransform.h"
#include "engine/render/ui/Selectable.h"

namespace lw {

namespace {
constexpr int kSortBias = 32768;
// Packs layer and order into one number that sorts by layer first. Both are clamped to 16 bits and
// biased so negatives sort below zero: layer 0, order 0 gives 0x80008000, and order -1 gives
// 0x80007FFF.
uint32_t packSort(int layer, int order) {
    auto c = [](int v) {
        return static_cast<uint32_t>(std::clamp(v, -kSortBias, kSortBias - 1) + kSortBias);
    };
    return c(layer) << 16 | c(order);
}
}  // namespace

EventSystem::EventSystem() {
    // Input runs first in the frame, and the renderer knows the screen size.
    Engine::current().system<Input>();
    Engine::current().system<Renderer>();
}

EventSystem& EventSystem::get() {
    return Engine::current().system<EventSystem>();
}

// A disabled control is passed over in favour of one further up, but a control that is merely not
// interactable is still returned and so shields its parents.
Selectable* EventSystem::handlerFor(GameObject* o) {
    for (; o; o = o->parent()) {
        if (auto* s = o->getComponent<Selectable>(); s && s->isActiveAndEnabled()) return s;
    }
    return nullptr;
}

// Walks the tree parent first, so later siblings and children get higher numbers and win ties. The
// canvas values are passed by value: a nested canvas changes them for its own subtree only.
void EventSystem::raycastNode(GameObject* o, Vec2 world, uint32_t canvasIndex, uint32_t canvasSort,
                              bool inCanvas, Hit& best) {
    if (!o->activeInHierarchy() || o->isDestroying()) return;
    uint32_t index = _counter++;
    const auto& comps = o->components();
    for (const auto& up : comps) {
        auto* n = dynamic_cast<RenderNode*>(up.get());
        if (!n || !n->enabled()) continue;
        if (n->renderKind() == RenderNode::Kind::Canvas) {
            auto* c = static_cast<Canvas*>(n);
            c->fit();
            inCanvas = true;
            canvasIndex = index;
            canvasSort = packSort(c->sortingLayer, c->sortingOrder);
        } else if (n->renderKind() == RenderNode::Kind::Group &&
                   !static_cast<CanvasGroup*>(n)->blocksRaycasts) {
            // Leaves before this object's own graphics are tested, and its children are skipped
            // too.
            return;
        }
    }
    if (inCanvas) {
        for (const auto& up : comps) {
            auto* g = dynamic_cast<Graphic*>(up.get());
            if (!g || !g->enabled() || g->isDestroying() || !g->raycastTarget) continue;
            uint32_t seq = _seq++;
            if (!g->hitTest(world)) continue;
            uint64_t key = static_cast<uint64_t>(canvasSort) << 32 | canvasIndex;
            // Canvas sort decides first, then the canvas's place in the walk, then the graphic's.
            // The null test matters because a first hit can have key 0 and seq 0, which would not
            // beat the empty best.
            if (!best.graphic || key > best.key || (key == best.key && seq > best.seq))
                best = {g, key, seq};
        }
    }
    for (size_t i = 0; i < o->childCount(); ++i)
        raycastNode(o->child(i), world, canvasIndex, canvasSort, inCanvas, best);
}

Graphic* EventSystem::raycast(Vec2 screen) {
    Vec2 world = Camera::currentView().screenToWorld(screen);
    Hit best;
    // Reset once for both scenes, so at equal sorting the persistent scene, walked second, wins
    // over the active one.
    _counter = _seq = 0;
    Engine& e = Engine::current();
    for (Scene* s : {&e.scenes().activeScene(), &e.scenes().persistentScene()}) {
        for (size_t i = 0; i < s->rootCount(); ++i)
            raycastNode(s->root(i), world, 0, 0, false, best);
    }
    return best.graphic;
}

void EventSystem::beginFrame() {
    Canvas::fitAll();
    RectTransform::syncAll();
    const Input& in = Input::get();
    const Pointer* p = nullptr;
    // A pointer already followed is kept by its id; another press is considered only once that one
    // is gone.
    if (_pointerId >= 0) p = in.pointer(_pointerId);
    if (!p) {
        _pointerId = -1;
        p = in.pressedPointer();
        if (!p) {
            _overUi = false;
            return;
        }
    }
    PointerEventData ev{p->id, p->position, Camera::currentView().screenToWorld(p->position),
                        p->pressPosition};
    Graphic* hit = raycast(p->position);
    Selectable* under = hit ? handlerFor(hit->gameObject()) : nullptr;
    // A graphic with no control above it still counts as UI under the pointer.
    _overUi = hit != nullptr;

    if (p->pressed && _pointerId < 0) {
        _pointerId = p->id;
        _pressed = under;
        _hover = under;
        if (under) {
            under->onPointerEnter(ev);
            // Remembered from the moment of the press: a control not interactable then gets no
            // down, up or click, even if it becomes interactable before the release.
            _downSent = under->isInteractable();
            if (_downSent) under->onPointerDown(ev);
        }
    } else if (p->held) {
        Selectable* hover = _hover.get();
        // Controls are compared, not graphics, so moving between two graphics of the same control
        // sends nothing.
        if (under != hover) {
            if (hover) hover->onPointerExit(ev);
            _hover = under;
            if (under) under->onPointerEnter(ev);
        }
    }
    // Not an else branch: a press and release seen in the same frame send the whole sequence at
    // once.
    if (p->released) {
        Selectable* pressed = _pressed.get();
        if (pressed && _downSent) {
            pressed->onPointerUp(ev);
            if (under == pressed && pressed->isInteractable()) pressed->onPointerClick(ev);
        }
        if (Selectable* hover = _hover.get()) hover->onPointerExit(ev);
        _pressed = nullptr;
        _hover = nullptr;
        _pointerId = -1;
        _downSent = false;
    }
}

}  // namespace lw
