/*
 * Runs the sticker step: setKind shows the scene of the chosen kind and listens to its sticker
 * game, which reports each placed sticker and then its end. The placed stickers are collected
 * along the way, so that endStickerEvent can swap them for the skeletons in one go and raise the
 * end event. setKind has to run before startGame; without a sticker game, startGame goes straight
 * to the end.
 */
#include "app/games/colour/Color_Sticker.h"

#include <string>

#include "app/audio/SoundManager.h"
#include "engine/core/Log.h"
#include "engine/tween/Tweens.h"

namespace lw::app {

LW_REGISTER_COMPONENT(Color_Sticker);

void Color_Sticker::setKind(int kind) {
    const std::string k = std::to_string(kind);
    if (smileAudioArr.size() == 1) {
        _smileAudio = smileAudioArr[0];
    } else if (kind >= 1 && static_cast<size_t>(kind) <= smileAudioArr.size()) {
        _smileAudio = smileAudioArr[static_cast<size_t>(kind - 1)];
    } else {
        _smileAudio.reset();
        Log::warning(gameObject()->name() + ": smileAudioArr has no clip for kind " + k);
    }
    // Cleared before the early returns below, so a missing scene or game leaves no objects of an
    // earlier kind in the lists.
    _stickerObjList.clear();
    _stickerSkeletonList.clear();
    GameObject* scene = child(k);
    if (!scene) return;
    scene->setActive(true);
    GameObject* s = scene->find("Sticker");
    StickerGame* game = s ? s->getComponent<StickerGame>() : nullptr;
    _stickerGame = Handle<StickerGame>(game);
    if (!game) {
        Log::warning(gameObject()->name() + ": " + k + " has no sticker game (Sticker)");
        return;
    }
    Handle<Component> me = self();
    game->endStickerEvent.add([me] {
        if (auto* step = static_cast<Color_Sticker*>(me.get())) step->endStickerEvent();
    });
    game->successStickerEventWithGameObj.add([me](GameObject* o, int idx) {
        if (auto* step = static_cast<Color_Sticker*>(me.get()))
            step->successStickerEventWithGameObj(o, idx);
    });
    // The game's move list tells how many skeletons to look for: three entries mean Spine/1 to
    // Spine/3. A missing one is logged and skipped, and the others still show.
    const size_t n = game->moveInfo.infoList.size();
    for (size_t i = 1; i <= n; ++i) {
        const std::string path = "Spine/" + std::to_string(i);
        if (GameObject* sk = scene->find(path)) {
            _stickerSkeletonList.push_back(sk->handle());
        } else {
            Log::warning(gameObject()->name() + ": " + k + " has no sticker skeleton " + path);
        }
    }
}

void Color_Sticker::startGame() {
    playClip(narrAudio);
    if (StickerGame* g = _stickerGame.get()) {
        g->setPlayEnable(true);
    } else {
        endStickerEvent();
    }
}

void Color_Sticker::successStickerEventWithGameObj(GameObject* obj, int /*idx*/) {
    if (obj) _stickerObjList.push_back(obj->handle());
}

void Color_Sticker::endStickerEvent() {
    for (auto& h : _stickerObjList) {
        if (GameObject* o = h.get()) o->setActive(false);
    }
    _stickerObjList.clear();
    for (auto& h : _stickerSkeletonList) {
        if (GameObject* o = h.get()) o->setActive(true);
    }
    celebrate();
    endColorEvent_Sticker.invoke();
    playClip(_smileAudio);
    SoundManager* sm = SoundManager::getInstance();
    // The jump sounds come 1 s and 2 s after the end, before GameColor moves on 3 s after the same
    // event.
    sm->playEffect(kJumpSound, kFirstJump);
    sm->playEffect(kJumpSound, kSecondJump);
}

}  // namespace lw::app
