/*
 * Tells the user that a page could not be opened, by placing a MyAlert under the frontmost canvas
 * of the active scene. The language comes from Util, which also supplies the alert template.
 */
#include "app/menu/OpenFailedAlert.h"

#include "app/core/Util.h"
#include "app/menu/MyAlert.h"
#include "app/menu/MyString.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/render/ui/Canvas.h"
#include "engine/resources/Template.h"

namespace lw::app {

namespace {

// The canvas drawn last: the box must sit above everything the child or parent sees.
Canvas* topCanvas() {
    // Takes the first canvas found under each live root. The sorting layer outranks the order, so
    // layer 1 with order 0 beats layer 0 with order 5; on a full tie the later root wins.
    Canvas* best = nullptr;
    Scene& scene = Engine::current().scenes().activeScene();
    for (size_t i = 0; i < scene.rootCount(); ++i) {
        GameObject* root = scene.root(i);
        if (!root || !root->activeInHierarchy() || root->isDestroying()) continue;
        auto* c = root->getComponentInChildren<Canvas>();
        if (!c || !c->isActiveAndEnabled()) continue;
        if (!best || c->sortingLayer > best->sortingLayer ||
            (c->sortingLayer == best->sortingLayer && c->sortingOrder >= best->sortingOrder))
            best = c;
    }
    return best;
}

}  // namespace

std::string openFailedMessage(const std::string& url, int is_korean) {
    return std::string(dialogTexts(is_korean).MSG_Cannot_Open) + "\n" + url;
}

void showOpenFailedAlert(const std::string& url) {
    Util* util = Util::findInstance();
    Canvas* canvas = topCanvas();
    if (!util || !util->alertTemplate || !canvas) return;
    GameObject* o = util->alertTemplate->instantiate(canvas->gameObject());
    auto* alert = o ? o->getComponent<MyAlert>() : nullptr;
    // Without a MyAlert nothing could close the new object, so it is destroyed again.
    if (!alert) {
        Log::error("the alert template has no MyAlert");
        if (o) GameObject::destroy(o);
        return;
    }
    // Centres the box on this canvas's own size; the empty last caption leaves a single Confirm
    // button.
    const Rect r = canvas->rect();
    alert->setAlert(1, {r.w * 0.5f, r.h * 0.5f}, openFailedMessage(url, util->is_korean),
                    std::string(dialogTexts(util->is_korean).Confirm), "");
}

}  // namespace lw::app
