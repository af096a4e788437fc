#pragma once
// The stickers: the child drags the stickers onto the red car of the play-through's kind with the
// embedded sticker game; when all are on, they come alive as shining skeletons.
#include <memory>
#include <vector>

#include "app/games/colour/ColorStep.h"
#include "app/games/reward/StickerGame.h"
#include "engine/resources/ComponentRegistry.h"

namespace lw::app {

class Color_Sticker : public ColorStep {
    LW_COMPONENT(Color_Sticker, ColorStep)
public:
    using EndColorEvent_Sticker = EndColorEvent;
    enum TweenId { NONE = TweenIdDefault::Color };
    static constexpr float kFirstJump = 1;
    static constexpr float kSecondJump = 2;

    std::shared_ptr<AudioClip> narrAudio;
    std::vector<std::shared_ptr<AudioClip>> smileAudioArr;
    static void fields(Fields<Color_Sticker>& f) {
        f("narrAudio", &Color_Sticker::narrAudio)("smileAudioArr", &Color_Sticker::smileAudioArr);
    }

    Handle<StickerGame> _stickerGame;
    std::vector<Handle<GameObject>> _stickerObjList;
    std::vector<Handle<GameObject>> _stickerSkeletonList;
    std::shared_ptr<AudioClip> _smileAudio;
    EndColorEvent_Sticker endColorEvent_Sticker;

    /// Shows the scene of `kind` (1 or 2) and wires its sticker game.
    void setKind(int kind);
    void startGame() override;
    void successStickerEventWithGameObj(GameObject* obj, int idx);
    void endStickerEvent();
    EndColorEvent& endEvent() override { return endColorEvent_Sticker; }
};

}  // namespace lw::app
