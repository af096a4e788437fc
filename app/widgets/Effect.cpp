/*
 * Awake adds the renderer and shows the first picture, which stays until playEffect sets _isPlay.
 * Update then gathers frame time and moves _idx on by one picture per kFrameSeconds. Once the last
 * picture has had its time, the object is destroyed. A game pause holds both the timer and the
 * picture.
 */
#include "app/widgets/Effect.h"

#include <algorithm>

#include "app/widgets/GamePause.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

namespace lw::app {

LW_REGISTER_COMPONENT(Effect);

void Effect::awake() {
    _time = 0;
    _idx = 0;
    _isPlay = false;
    auto* sr = gameObject()->addComponent<SpriteRenderer>();
    if (!sprite.empty()) sr->sprite = sprite[0];
    sr->sortingOrder = kSortingOrder;
    _spriteRenderer = Handle<SpriteRenderer>(sr);
    transform().setLocalScale({kScale, kScale, 1});
}

// An empty list gives -1, so update destroys the object at its first step without indexing sprite;
// 4 pictures give 3.
int Effect::lastFrame() const {
    // A template with fewer pictures ends the flip-book early instead of reading past them.
    return std::min(kFrameCount, static_cast<int>(sprite.size())) - 1;
}

void Effect::setPosition(Vec2 position) {
    Vec3 p = transform().localPosition();
    transform().setLocalPosition({position.x, position.y, p.z});
}

void Effect::playEffect() {
    _isPlay = true;
}

void Effect::update() {
    if (!_isPlay || isGamePaused()) return;
    _time += Time::deltaTime();
    if (_time < kFrameSeconds) return;
    // Surplus time is dropped and at most one picture passes per frame: at 0.03 s a frame, each
    // picture lasts 0.06 s.
    _time = 0;
    if (_idx >= lastFrame()) {
        _isPlay = false;
        GameObject::destroy(gameObject());
        return;
    }
    ++_idx;
    if (auto* sr = _spriteRenderer.get()) sr->sprite = sprite[static_cast<size_t>(_idx)];
}

}  // namespace lw::app
