#pragma once
// The host of every mini-game: the opening with its empty card slots and narration, the start
// event, card awards flying into the slots, the pause panel, the Back key, the ending with the
// collected cards and the next play-through. It also offers the games a few shared operations.
#include <memory>
#include <string>
#include <vector>

#include "app/host/TweenIdDefault.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/Random.h"
#include "engine/render/DesignSize.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/resources/Template.h"

namespace lw::app {

class GameScene : public Component {
    LW_COMPONENT(GameScene, Component)
public:
    enum class BackKeyType { NONE = 0, OPENING = 1, GAME = 2, PAUSE = 3 };
    enum TweenId { CARD_ANIMATION = TweenIdDefault::GameScene };

    static constexpr int kScaleRows = 3;
    static constexpr float cardScale[kScaleRows][2] = {{1.0f, 0.17f}, {1.0f, 0.15f}, {0.7f, 0.12f}};
    static constexpr float kNarrVolume = 0.8f;
    static constexpr float kCardSoundVolume = 0.6f;
    static constexpr float kEndingCardBand = 150;
    static constexpr const char* kCardDefault = "Sound/card_default";

    std::shared_ptr<AudioClip> opNarrSound;
    std::shared_ptr<AudioClip> edNarrSound;
    std::shared_ptr<Template> cardSlotTemplate;
    Handle<GameObject> optionBtn;
    Handle<GameObject> cardObj;
    Handle<GameObject> stopBlind;
    std::shared_ptr<Template> effectTemplate;
    std::shared_ptr<Template> cardLightTemplate;
    Handle<GameObject> openingBtn;
    Handle<GameObject> endingBtn;
    int cardScaleIdx = 0;
    int cardSlotCnt = 0;
    std::vector<std::shared_ptr<Sprite>> cardSprList;
    std::vector<std::shared_ptr<AudioClip>> cardAudioList;
    static void fields(Fields<GameScene>& f);

    Event<> startEvent;

    int _narrSndId = -1;
    Handle<GameObject> panel;
    bool isPause = false;
    std::vector<Handle<GameObject>> _openingCardslotList;
    std::vector<Handle<GameObject>> _endingCardslotList;
    Vec2 _designSize = kDesignSize;
    int _successCnt = 0;
    std::vector<int> _cardSndIdxList;
    int _cardSndId = -1;
    BackKeyType _backKeyType = BackKeyType::NONE;
    Handle<GameObject> start_blind;

    void awake() override;
    void start() override;
    void lateUpdate() override;

    /// Awards card `cardIdx` for the current success; it flies into the next free slot.
    void showGetItemPopup(int cardIdx, int sndIdx);
    /// Ends the play-through and shows the ending screen with the collected cards, once every
    /// awarded card has landed in its slot.
    void endingPlay();
    /// Plays the flip-book effect at `position` (local to the host panel).
    void showEffect(Vec2 position);

    void start_opening();
    void start_opening2();
    void openingPlay();
    void openingBtnClick();
    void optionBtnClick();
    void cancelBtnClick();
    void homeBtnClick();
    void soundBtnClick();
    void endingBtnClick();
    void goNextGame();
    /// Invokes startEvent.
    void startGame();
    /// Destroys the card of every opening slot and sets the success count to 0.
    void removeAllCard();
    /// The ending card tap for ending slot `a`.
    void endingCardClick(int a);

    /// Fades `obj` (when `isParent`) and all its descendants to `opacity` over `duration`.
    static void fadeAll(GameObject* obj, float opacity, float duration, bool isParent);
    /// Whether `position` lies in the sprite's rectangle around the renderer's local position.
    static bool containsPoint(const SpriteRenderer* renderer, Vec2 position);
    /// Whether two rectangles overlap or touch.
    static bool intersectsRect(const Rect& rect1, const Rect& rect2);
    /// Shuffles in place: each index swaps with a random index at or after it.
    template <class T>
    static void suffle(std::vector<T>& list) {
        suffle(list.data(), list.size());
    }
    template <class T>
    static void suffle(T* arr, size_t n) {
        const int count = static_cast<int>(n);
        for (int index = 0; index < count; ++index) {
            int j = Random::range(index, count);
            std::swap(arr[index], arr[j]);
        }
    }
    /// Destroys every child of `obj`.
    static void destroyAllChild(GameObject* obj);

    /// The host of the loaded game (Util's host object), or null.
    static GameScene* current();
    /// Cards shown in the ending slots.
    int endingCardCount() const;
    bool isOpeningTappable() const;
    bool isEndingTappable() const;

private:
    GameObject* makeCard(GameObject* parent, const std::shared_ptr<Sprite>& sprite) const;
    void setButtonsTextEnabled(GameObject* button, bool on);
    void setInteractable(GameObject* button, bool on);
    void setMyButtonEnabled(GameObject* button, bool on);
    void bindClick(GameObject* button, void (GameScene::*handler)());
    float slotScale(int column) const;
    /// True while an awarded card is still on its way to its slot.
    bool cardsFlying();
    std::vector<Handle<GameObject>> _flyingCards;
    bool _endingWaits = false;
};

}  // namespace lw::app
