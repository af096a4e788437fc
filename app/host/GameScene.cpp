/*
 * Hosts a mini game from opening to ending. A black blind gives way to the opening page, a tap
 * there raises startEvent, the game reports wins through showGetItemPopup(), and endingPlay()
 * copies the won cards to the ending page, whose tap leads back to an opening. Pages are swapped
 * while crossFade() has the screen black. _successCnt is the next free slot, _cardSndIdxList
 * remembers the won card indices, and _backKeyType tells lateUpdate() what the back key means, so
 * the phases must keep it current.
 */
#include "app/host/GameScene.h"

#include "app/audio/SoundManager.h"
#include "app/core/Util.h"
#include "app/events/EventLog.h"
#include "app/host/StepBlind.h"
#include "app/widgets/Effect.h"
#include "app/widgets/MyButton.h"
#include "app/widgets/MySkeleton.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/input/Input.h"
#include "engine/render/ui/Button.h"
#include "engine/render/ui/Image.h"
#include "engine/render/ui/Outline.h"
#include "engine/render/ui/RectTransform.h"
#include "engine/render/ui/Text.h"
#include "engine/resources/Resources.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/Tweens.h"

namespace lw::app {

LW_REGISTER_COMPONENT(GameScene);

void GameScene::fields(Fields<GameScene>& f) {
    f("opNarrSound", &GameScene::opNarrSound)("edNarrSound", &GameScene::edNarrSound)(
        "cardSlotTemplate", &GameScene::cardSlotTemplate)("optionBtn", &GameScene::optionBtn)(
        "cardObj", &GameScene::cardObj)("stopBlind", &GameScene::stopBlind)(
        "effectTemplate", &GameScene::effectTemplate)(
        "cardLightTemplate", &GameScene::cardLightTemplate)("openingBtn", &GameScene::openingBtn)(
        "endingBtn", &GameScene::endingBtn)("cardScaleIdx", &GameScene::cardScaleIdx)(
        "cardSlotCnt", &GameScene::cardSlotCnt)("cardSprList", &GameScene::cardSprList)(
        "cardAudioList", &GameScene::cardAudioList);
}

namespace {
constexpr const char* kMainScene = "MainScene";
constexpr const char* kOptionSprite = "default/option";
constexpr const char* kHomeSprite = "default/home";
constexpr const char* kSoundOnSprite = "default/edit_1";
constexpr const char* kSoundOffSprite = "default/edit_1_1";
constexpr const char* kPauseSound = "Sound/btn_1";
constexpr const char* kResumeSound = "Sound/btn_2";
constexpr Vec2 kPanelCentre = kDesignCentre;
constexpr float kOpeningOutlineX = 1, kOpeningOutlineY = 2;
constexpr float kSlotX = 40, kSlotStep = 75, kSlotTopInset = 40;
constexpr float kEndSlotX = 563, kEndSlotHalfStep = 51, kEndSlotStep = 102, kEndSlotY = 60;
constexpr float kEndSlotScale = 1.4f;
constexpr float kBlackSeconds = 1, kFadeSeconds = 1, kHalfFade = 0.5f, kWaitSeconds = 2;
constexpr float kLightSeconds = 4, kCardSeconds = 1;
constexpr float kEndingCardOffset = 1;
constexpr float kInstantFade = 0.001f, kInstantLimit = 0.01f;
constexpr float kFullTurn = 360;

GameObject* findLive(GameObject* parent, const char* name) {
    return parent ? parent->find(name) : nullptr;
}

// A template instance made under an inactive parent applies its own anchored position when it
// wakes, so a position given by code goes through its RectTransform.
void placeLocal(GameObject* o, Vec3 p) {
    if (auto* rt = o->getComponent<RectTransform>()) {
        rt->setAnchoredPosition({0, 0});
        // With the anchored position at zero, the local position shows where the anchors alone put
        // the object; the rest of the way is the anchored position. For a reference of -10, 20 and
        // a target of 40, 600 that gives 50, 580.
        Vec3 ref = o->transform().localPosition();
        rt->setAnchoredPosition({p.x - ref.x, p.y - ref.y});
    }
    o->transform().setLocalPosition(p);
}

void setSprite(GameObject* o, const char* path) {
    if (!o) return;
    if (auto* img = o->getComponent<Image>()) img->sprite = Resources::load<Sprite>(path);
}

void fadeOne(GameObject* o, float opacity, float d, float duration) {
    if (auto* sr = o->getComponent<SpriteRenderer>()) {
        // A renderer whose material name contains stencil_mask keeps its opacity, and the early
        // return means its object is not tried as a skeleton either.
        if (sr->material && sr->material->name().find("stencil_mask") != std::string::npos) return;
        tween::fade(sr, opacity, d);
        return;
    }
    if (o->getComponent<SkeletonAnimation>()) {
        // Skeletons fade through MySkeleton, which is added on the first fade if the object has
        // none.
        auto* s = o->getComponent<MySkeleton>();
        if (!s) s = o->addComponent<MySkeleton>();
        s->fadeTo(opacity, duration);
    }
}
}  // namespace

GameScene* GameScene::current() {
    // Gives null when there is no Util or its scene object is gone, so callers must check.
    Util* u = Util::findInstance();
    GameObject* o = u ? u->gameSceneObj.get() : nullptr;
    return o ? o->getComponent<GameScene>() : nullptr;
}

float GameScene::slotScale(int column) const {
    // An index outside the table falls back to row 0. Column 0 is the large size of a card being
    // shown, column 1 its size in a slot.
    int row = cardScaleIdx >= 0 && cardScaleIdx < kScaleRows ? cardScaleIdx : 0;
    return cardScale[row][column];
}

void GameScene::bindClick(GameObject* button, void (GameScene::*handler)()) {
    if (!button) return;
    if (auto* b = button->getComponent<Button>()) {
        // The listener holds a handle, not a bare this, so a click that arrives after the scene is
        // gone does nothing.
        Handle<GameScene> self(this);
        b->onClick.add([self, handler] {
            if (GameScene* s = self.get()) (s->*handler)();
        });
    }
}

void GameScene::awake() {
    Util* util = Util::getInstance();
    util->sendAnalytics("Game", util->gameName, "Play");
    _designSize = Util::getDesignSize();
    if (GameObject* p = gameObject()->find("Canvas/Panel")) panel = p->handle();

    if (GameObject* opt = optionBtn.get()) {
        if (auto* img = opt->getComponent<Image>()) {
            img->sprite = Resources::load<Sprite>(kOptionSprite);
            img->setNativeSize();
            if (auto* rt = opt->getComponent<RectTransform>())
                rt->setAnchoredPosition(_designSize - img->nativeSize() * 0.5f);
        }
        if (auto* b = opt->getComponent<MyButton>()) {
            b->clickSound = ClickSound::NONE;
            // Pausing is not possible during the opening; openingBtnClick() enables this button
            // once the game has faded in.
            b->setEnabled(false);
        }
    }
    if (GameObject* t = findLive(openingBtn.get(), "Text")) {
        if (auto* o = t->getComponent<Outline>())
            o->effectDistance = {kOpeningOutlineX, kOpeningOutlineY};
    }

    _backKeyType = BackKeyType::NONE;
    isPause = false;
    GameObject* bg = findLive(stopBlind.get(), "stop_bg");
    setSprite(findLive(bg, "home_btn"), kHomeSprite);
    if (!util->isSoundEnabled) setSprite(findLive(bg, "sound_btn"), kSoundOffSprite);
    if (GameObject* c = findLive(bg, "cancel_btn")) {
        if (auto* b = c->getComponent<MyButton>()) b->clickSound = ClickSound::NONE;
    }

    bindClick(optionBtn.get(), &GameScene::optionBtnClick);
    bindClick(findLive(bg, "home_btn"), &GameScene::homeBtnClick);
    bindClick(findLive(bg, "sound_btn"), &GameScene::soundBtnClick);
    bindClick(findLive(bg, "cancel_btn"), &GameScene::cancelBtnClick);
    bindClick(openingBtn.get(), &GameScene::openingBtnClick);
    bindClick(endingBtn.get(), &GameScene::endingBtnClick);

    if (cardSlotCnt < 0) cardSlotCnt = 0;
    _openingCardslotList.clear();
    _endingCardslotList.clear();
    _cardSndIdxList.clear();
    GameObject* endingCards = findLive(endingBtn.get(), "cardObj");
    // Both rows are built in the same order because endingPlay() pairs an ending slot with the
    // opening slot of the same index.
    for (int i = 0; i < cardSlotCnt && cardSlotTemplate; ++i) {
        const std::string name = "card_slot_" + std::to_string(i + 1);
        const float fi = static_cast<float>(i);
        if (GameObject* s = cardSlotTemplate->instantiate(cardObj.get())) {
            s->setName(name);
            placeLocal(s, {kSlotX + kSlotStep * fi, _designSize.y - kSlotTopInset, 0});
            s->transform().setLocalScale({1, 1, 1});
            _openingCardslotList.push_back(s->handle());
        }
        if (GameObject* s = cardSlotTemplate->instantiate(endingCards)) {
            s->setName(name);
            const float n = static_cast<float>(cardSlotCnt);
            // The row stays centred on 512 for any number of slots: three sit at 410, 512 and 614,
            // two at 461 and 563.
            placeLocal(s, {kEndSlotX - kEndSlotHalfStep * n + kEndSlotStep * fi, kEndSlotY, 0});
            // z stays 1: a flat z scale would make the slot's matrix singular for world lookups.
            s->transform().setLocalScale({kEndSlotScale, kEndSlotScale, 1});
            _endingCardslotList.push_back(s->handle());
        }
    }
}

void GameScene::start() {
    start_opening();
}

GameObject* GameScene::makeCard(GameObject* parent, const std::shared_ptr<Sprite>& sprite) const {
    GameObject* card = GameObject::create("card", parent);
    card->addComponent<RectTransform>();
    auto* img = card->addComponent<Image>();
    img->sprite = sprite;
    // A card lets touches through to what lies behind it; endingPlay() turns this on for the cards
    // that can be tapped.
    img->raycastTarget = false;
    img->setNativeSize();
    return card;
}

void GameScene::setButtonsTextEnabled(GameObject* button, bool on) {
    if (GameObject* t = findLive(button, "Text")) {
        if (auto* text = t->getComponent<Text>()) text->setEnabled(on);
    }
}

void GameScene::setInteractable(GameObject* button, bool on) {
    if (!button) return;
    if (auto* s = button->getComponent<Selectable>()) s->interactable = on;
}

void GameScene::setMyButtonEnabled(GameObject* button, bool on) {
    if (!button) return;
    if (auto* b = button->getComponent<MyButton>()) b->setEnabled(on);
}

void GameScene::start_opening() {
    // Covers the panel in full black until the opening page has been prepared beneath it.
    GameObject* b = makeBlind(panel.get(), 1, kPanelCentre);
    start_blind = b ? b->handle() : Handle<GameObject>();
    start_opening2();
}

void GameScene::start_opening2() {
    tween::sequence()
        ->appendInterval(kBlackSeconds)
        ->appendCallback([this] {
            if (GameObject* o = openingBtn.get()) o->setActive(true);
            setButtonsTextEnabled(openingBtn.get(), true);
            openingPlay();
            // Destroyed after openingPlay() has started its own cross-fade from full black, so the
            // page does not flash up between the two blinds.
            if (GameObject* b = start_blind.get()) GameObject::destroy(b);
        })
        ->setTarget(gameObject());
}

void GameScene::openingPlay() {
    Util* util = Util::getInstance();
    SoundManager::getInstance()->playBackground(util->getNameBGM(true));
    // The same scene is played again after an ending, so the last round's cards and counters go
    // here. With _successCnt at 0 the next win fills the first slot again.
    _cardSndIdxList.clear();
    _successCnt = 0;
    _endingWaits = false;
    _flyingCards.clear();
    for (auto& h : _openingCardslotList) {
        if (GameObject* c = findLive(h.get(), "card")) GameObject::destroy(c);
    }
    setInteractable(openingBtn.get(), false);
    // Starts black, clears in 1 s, then holds for 2 s while the narration begins. The tap and the
    // back key are therefore accepted about 3 s after this call, both in the same callback.
    crossFade(panel.get(), {.fromAlpha = 1,
                            .fadeIn = 0,
                            .fadeOut = kFadeSeconds,
                            .atClear =
                                [this] {
                                    _narrSndId = SoundManager::getInstance()->playEffect(
                                        opNarrSound, 0, false, kNarrVolume);
                                },
                            .holdClear = kWaitSeconds,
                            .done =
                                [this] {
                                    _backKeyType = BackKeyType::OPENING;
                                    setInteractable(openingBtn.get(), true);
                                },
                            .position = kPanelCentre});
}

void GameScene::openingBtnClick() {
    // Cleared at once, as the back key calls this method too: a second press during the fade would
    // otherwise start the game twice. Switching off the button below does the same for taps.
    _backKeyType = BackKeyType::NONE;
    SoundManager* sm = SoundManager::getInstance();
    sm->reduceBackGround();
    sm->stopEffect(_narrSndId);
    _narrSndId = -1;
    setInteractable(openingBtn.get(), false);
    crossFade(panel.get(), {.fadeIn = kFadeSeconds,
                            .atBlack =
                                [this] {
                                    // The opening page goes and the game starts behind full black,
                                    // so neither change is seen. Pause and the back key follow
                                    // only after the half second fade out.
                                    if (GameObject* o = openingBtn.get()) o->setActive(false);
                                    setButtonsTextEnabled(openingBtn.get(), false);
                                    startGame();
                                },
                            .fadeOut = kHalfFade,
                            .done =
                                [this] {
                                    _backKeyType = BackKeyType::GAME;
                                    setMyButtonEnabled(optionBtn.get(), true);
                                },
                            .position = kPanelCentre});
}

void GameScene::startGame() {
    startEvent.invoke();
}

void GameScene::showGetItemPopup(int cardIdx, int sndIdx) {
    (void)sndIdx;
    const int cards = static_cast<int>(cardSprList.size());
    const int sounds = static_cast<int>(cardAudioList.size());
    // Some games pass indices beyond the host's cards or award once too often: ignore those.
    if (cardIdx < 0 || cardIdx >= cards || (sounds > 0 && cardIdx >= sounds)) {
        Log::warning("showGetItemPopup: no card " + std::to_string(cardIdx) + " (the host has " +
                     std::to_string(cards) + ")");
        return;
    }
    if (_successCnt >= static_cast<int>(_openingCardslotList.size())) {
        Log::warning("showGetItemPopup: every card slot is already filled");
        return;
    }
    EventLog::emit("card", {{"index", cardIdx}});
    SoundManager* sm = SoundManager::getInstance();
    if (sounds > 0) sm->playEffect(cardAudioList[static_cast<size_t>(cardIdx)]);
    _cardSndIdxList.push_back(cardIdx);
    sm->playEffect(kCardDefault);

    const int slotIndex = _successCnt;
    GameObject* slot = _openingCardslotList[static_cast<size_t>(slotIndex)].get();
    if (!slot) return;
    GameObject* light = cardLightTemplate ? cardLightTemplate->instantiate(slot) : nullptr;
    if (light) {
        // The light keeps the template's own (world) position: the screen centre, behind the card.
        Vec3 at = cardLightTemplate->root().position;
        light->transform().setPosition({at.x, at.y, slot->transform().position().z});
        tween::rotateLocal(light, {0, 0, kFullTurn}, kLightSeconds, RotateMode::Beyond360);
    }

    GameObject* card = makeCard(slot, cardSprList[static_cast<size_t>(cardIdx)]);
    _flyingCards.push_back(card->handle());
    // The card belongs to its slot from the start but begins at zero scale at the world's origin.
    // That lets it grow in mid-screen and fly home later, while the slot can already be searched
    // for it.
    card->transform().setLocalScale({0, 0, 0});
    card->transform().setPosition({0, 0, slot->transform().position().z});
    Handle<GameObject> lightH = light ? light->handle() : Handle<GameObject>();
    Handle<GameObject> slotH = slot->handle();
    const float big = slotScale(0), small = slotScale(1);
    tween::sequence()
        ->append(tween::scale(card, big, kCardSeconds))
        ->setEase(Ease::OutElastic)
        ->onComplete([card, lightH, slotH, small] {
            if (GameObject* l = lightH.get()) GameObject::destroy(l);
            GameObject* s = slotH.get();
            if (!s) return;
            // The flight targets the card just as the growth does, because cardsFlying() looks for
            // running tweens by target. A card thus counts as flying for about 2 s, one for each
            // part.
            tween::sequence()
                ->append(tween::scale(card, small, kCardSeconds))
                ->join(tween::move(card, s->transform().position(), kCardSeconds))
                ->setEase(Ease::InExpo)
                ->setTarget(card);
        })
        ->setTarget(card);
    // Counted at launch, not on landing, so a second win during the flight takes the next slot and
    // not the same one.
    ++_successCnt;
}

void GameScene::optionBtnClick() {
    // From here the back key closes the pause panel through cancelBtnClick().
    _backKeyType = BackKeyType::PAUSE;
    isPause = true;
    if (GameObject* s = stopBlind.get()) s->setActive(true);
    Util::getInstance()->pauseAll();
    SoundManager::getInstance()->playEffect(kPauseSound);
}

void GameScene::cancelBtnClick() {
    _backKeyType = BackKeyType::GAME;
    isPause = false;
    if (GameObject* s = stopBlind.get()) s->setActive(false);
    Util::getInstance()->resumeAll(false);
    SoundManager::getInstance()->playEffect(kResumeSound);
}

void GameScene::soundBtnClick() {
    Util* util = Util::getInstance();
    util->setSoundEnabled(!util->isSoundEnabled);
    GameObject* bg = findLive(stopBlind.get(), "stop_bg");
    setSprite(findLive(bg, "sound_btn"), util->isSoundEnabled ? kSoundOnSprite : kSoundOffSprite);
}

void GameScene::homeBtnClick() {
    // The panel's buttons are switched off first, so a second click can neither resume the game
    // nor start leaving again.
    GameObject* bg = findLive(stopBlind.get(), "stop_bg");
    for (const char* name : {"home_btn", "sound_btn", "cancel_btn"})
        setMyButtonEnabled(findLive(bg, name), false);
    _backKeyType = BackKeyType::NONE;
    // Must be cleared when leaving: killing the tweens below makes cardsFlying() false, and
    // lateUpdate() would then start a waiting ending over the fade to the main scene.
    _endingWaits = false;
    // Done before crossFade() is called, so that it stops what the game was running and not the
    // new fade.
    TweenManager::current().killAll();
    Util::getInstance()->resumeAll(true);
    SoundManager::getInstance()->stopAllEffect();
    // This blind does not clear again: the screen stays black while the main scene loads in the
    // background.
    crossFade(panel.get(), {.fadeIn = kFadeSeconds,
                            .atBlack =
                                [] {
                                    Engine::current().scenes().loadSceneAsync(kMainScene);
                                    Util::getInstance()->isPause = false;
                                },
                            .fadeOut = CrossFade::kStayBlack,
                            .position = kPanelCentre});
}

void GameScene::endingPlay() {
    // The ending stops every tween: a card still on its way waits until it sits in its slot.
    if (cardsFlying()) {
        // lateUpdate() sees this flag and calls endingPlay() again when the last flight is over.
        // Nothing else has changed yet, so the repeated call starts afresh.
        _endingWaits = true;
        return;
    }
    _endingWaits = false;
    EventLog::emit("ending");
    _backKeyType = BackKeyType::NONE;
    SoundManager::getInstance()->playBackground(Util::getInstance()->getNameBGM(false));
    TweenManager::current().killAll();
    setInteractable(endingBtn.get(), false);
    // The pause button belongs to the game; pausing the ending would leave the host in GAME.
    setMyButtonEnabled(optionBtn.get(), false);

    for (size_t a = 0; a < _endingCardslotList.size(); ++a) {
        GameObject* slot = _endingCardslotList[a].get();
        if (!slot) continue;
        // A card left from an earlier round would otherwise sit beneath the new one.
        if (GameObject* c = findLive(slot, "card")) GameObject::destroy(c);
        GameObject* opening =
            a < _openingCardslotList.size() ? _openingCardslotList[a].get() : nullptr;
        // The won card is found by its name in the opening slot and its picture copied. A slot
        // without a win stays empty on the ending page.
        GameObject* won = findLive(opening, "card");
        if (!won) continue;
        auto* wonImage = won->getComponent<Image>();
        GameObject* card = makeCard(slot, wonImage ? wonImage->sprite : nullptr);
        const float s = slotScale(1);
        // The ending slot is itself scaled by 1.4, so a card scale of 0.5 shows as 0.7 here.
        card->transform().setLocalScale({s, s, 1});
        card->transform().setLocalPosition({kEndingCardOffset, kEndingCardOffset, 0});
        auto* img = card->getComponent<Image>();
        img->raycastTarget = true;
        auto* btn = card->addComponent<MyButton>();
        btn->targetGraphic = Handle<Graphic>(img);
        Handle<GameScene> self(this);
        // Copied into the listener, so a tap reports its slot and endingCardClick() can look up
        // the card won there.
        const int index = static_cast<int>(a);
        btn->onClick.add([self, index] {
            if (GameScene* h = self.get()) h->endingCardClick(index);
        });
    }

    // The ending page takes a tap about 4 s after this call: 1 s to black, 1 s to clear and 2 s of
    // narration hold.
    crossFade(panel.get(), {.fadeIn = kFadeSeconds,
                            .atBlack =
                                [this] {
                                    if (GameObject* e = endingBtn.get()) e->setActive(true);
                                    setButtonsTextEnabled(endingBtn.get(), true);
                                },
                            .fadeOut = kFadeSeconds,
                            .atClear =
                                [this] {
                                    _narrSndId = SoundManager::getInstance()->playEffect(
                                        edNarrSound, 0, false, kNarrVolume);
                                },
                            .holdClear = kWaitSeconds,
                            .done = [this] { setInteractable(endingBtn.get(), true); },
                            .position = kPanelCentre});
}

void GameScene::endingCardClick(int a) {
    if (a < 0 || a >= static_cast<int>(_cardSndIdxList.size())) return;
    // Turns the tapped slot into the card won there: if card 2 was won first and card 0 second, a
    // tap on slot 1 gives 0.
    const int k = _cardSndIdxList[static_cast<size_t>(a)];
    SoundManager* sm = SoundManager::getInstance();
    sm->playEffect(kCardDefault);
    sm->stopEffect(_cardSndId);
    // A host without card sounds repeats the default sound at kCardSoundVolume. With sounds, the
    // card's own is played and its id kept, so the next tap can cut it short.
    if (cardAudioList.empty()) {
        _cardSndId = sm->playEffect(kCardDefault, 0, false, kCardSoundVolume);
    } else if (k >= 0 && k < static_cast<int>(cardAudioList.size())) {
        _cardSndId = sm->playEffect(cardAudioList[static_cast<size_t>(k)]);
    }
    GameObject* cards = findLive(endingBtn.get(), "cardObj");
    if (!cards) return;
    if (GameObject* old = findLive(cards, "effect")) {
        // The old animation goes first because its completion holds a bare pointer to the effect
        // object destroyed on the next line.
        TweenManager::current().kill(CARD_ANIMATION);
        GameObject::destroy(old);
    }
    // Light and card share this parent, so destroying it removes both. Its name is how the next
    // tap finds a display still running.
    GameObject* effect = GameObject::create("effect", cards);
    // Centred on the screen, so the light turns behind the growing card.
    effect->transform().setPosition({0, 0, cards->transform().position().z});
    if (cardLightTemplate) {
        if (GameObject* light = cardLightTemplate->instantiate(effect))
            tween::rotateLocal(light, {0, 0, kFullTurn}, kLightSeconds, RotateMode::Beyond360);
    }
    std::shared_ptr<Sprite> sprite = k >= 0 && k < static_cast<int>(cardSprList.size())
                                         ? cardSprList[static_cast<size_t>(k)]
                                         : nullptr;
    GameObject* card = makeCard(effect, sprite);
    card->transform().setLocalScale({0, 0, 0});
    card->transform().setLocalPosition({0, 0, 0});
    // The card grows for one second, then the whole display vanishes. The id on the sequence is
    // what lets a further tap stop it early.
    tween::sequence()
        ->append(tween::scale(card, slotScale(0), kCardSeconds)->setId(CARD_ANIMATION))
        ->setEase(Ease::OutElastic)
        ->setId(CARD_ANIMATION)
        ->onComplete([effect] { GameObject::destroy(effect); })
        ->setTarget(effect);
}

void GameScene::endingBtnClick() {
    Util* util = Util::getInstance();
    float y = util->getTouchPos(panel.get()).y;
    // Touches below this height belong to the row of cards and must not leave the page. Without
    // slots there is no row, so a tap at any height goes on.
    if (cardSlotCnt > 0 && y < kEndingCardBand) return;
    _backKeyType = BackKeyType::NONE;
    SoundManager* sm = SoundManager::getInstance();
    sm->stopEffect(_narrSndId);
    _narrSndId = -1;
    sm->reduceBackGround();
    setInteractable(endingBtn.get(), false);
    goNextGame();
}

void GameScene::goNextGame() {
    // The next opening brings its own black blind, so this one goes at once.
    crossFade(panel.get(), {.fadeIn = kFadeSeconds,
                            .atBlack =
                                [this] {
                                    if (GameObject* e = endingBtn.get()) e->setActive(false);
                                    setButtonsTextEnabled(endingBtn.get(), false);
                                    start_opening();
                                },
                            .fadeOut = 0,
                            .position = kPanelCentre});
}

void GameScene::removeAllCard() {
    // Removes a slot's light along with its card, while openingPlay() takes away just the child
    // named card.
    for (auto& h : _openingCardslotList)
        destroyAllChild(h.get());
    _successCnt = 0;
}

bool GameScene::cardsFlying() {
    auto& tm = TweenManager::current();
    // The list is pruned on each call: a card leaves it when it has been destroyed or no running
    // tween targets it. What remains is still growing or on its way to a slot.
    std::erase_if(_flyingCards, [&tm](const Handle<GameObject>& h) {
        GameObject* c = h.get();
        return !c || !tm.isTargetRunning(c);
    });
    return !_flyingCards.empty();
}

void GameScene::lateUpdate() {
    // Handled before the back key, so an ending begun in this frame has already set the key to
    // NONE and a release in the same frame cannot open the pause panel.
    if (_endingWaits && !cardsFlying()) {
        _endingWaits = false;
        endingPlay();
    }
    if (!Input::get().backReleased()) return;
    switch (_backKeyType) {
        case BackKeyType::OPENING:
            openingBtnClick();
            break;
        case BackKeyType::GAME:
            optionBtnClick();
            break;
        case BackKeyType::PAUSE:
            cancelBtnClick();
            break;
        // Page changes use this state, so a back press during a fade is dropped and not kept for
        // later.
        case BackKeyType::NONE:
            break;
    }
}

void GameScene::showEffect(Vec2 position) {
    if (!effectTemplate) return;
    GameObject* o = effectTemplate->instantiate(panel.get());
    if (!o) return;
    if (auto* e = o->getComponent<Effect>()) {
        // The position is in design units, as DefaultStar passes it, and is set before the effect
        // starts playing.
        e->setPosition(position);
        e->playEffect();
    }
}

void GameScene::fadeAll(GameObject* obj, float opacity, float duration, bool isParent) {
    if (!obj) return;
    // For sprites, durations up to 0.01 s become 0.001 s, so an instant change still runs as a
    // very short tween. Skeletons are given the duration as it was passed.
    const float d = duration <= kInstantLimit ? kInstantFade : duration;
    if (isParent) fadeOne(obj, opacity, d, duration);
    for (size_t i = 0; i < obj->childCount(); ++i) {
        GameObject* c = obj->child(i);
        fadeOne(c, opacity, d, duration);
        // Passing false keeps an object from being faded twice. For A holding B holding C, A is
        // faded by the check above, B by this loop and C by the call made on B.
        fadeAll(c, opacity, duration, false);
    }
}

bool GameScene::containsPoint(const SpriteRenderer* renderer, Vec2 position) {
    if (!renderer || !renderer->sprite) return false;
    Vec3 p = renderer->transform().localPosition();
    Vec2 pivot = renderer->sprite->pivot();
    // The rectangle lies in the space of the renderer's parent and ignores scale and rotation, so
    // the point must be given in that space. At 100, 50 with pivot 20, 10 and size 40 by 20, it
    // covers x from 80 to below 120 and y from 40 to below 60.
    Rect r{p.x - pivot.x, p.y - pivot.y, renderer->sprite->rect().w, renderer->sprite->rect().h};
    return position.x >= r.x && position.x < r.x + r.w && position.y >= r.y &&
           position.y < r.y + r.h;
}

bool GameScene::intersectsRect(const Rect& rect1, const Rect& rect2) {
    // Touching edges count as an overlap: spans 0 to 10 and 10 to 20 intersect. containsPoint()
    // differs, as it leaves out the far edges.
    if (rect1.x + rect1.w < rect2.x || rect2.x + rect2.w < rect1.x) return false;
    if (rect1.y + rect1.h < rect2.y || rect2.y + rect2.h < rect1.y) return false;
    return true;
}

void GameScene::destroyAllChild(GameObject* obj) {
    if (!obj) return;
    // Walking by index relies on destroy() leaving the child list unchanged during the loop; if
    // children dropped out at once, every second one would be skipped.
    for (size_t i = 0; i < obj->childCount(); ++i)
        GameObject::destroy(obj->child(i));
}

int GameScene::endingCardCount() const {
    int n = 0;
    for (const auto& h : _endingCardslotList) {
        if (findLive(h.get(), "card")) ++n;
    }
    return n;
}

bool GameScene::isOpeningTappable() const {
    GameObject* o = openingBtn.get();
    auto* s = o ? o->getComponent<Selectable>() : nullptr;
    // Both conditions are set together at the end of openingPlay()'s fade and dropped together on
    // the click, so this is false during the fades around the page.
    return _backKeyType == BackKeyType::OPENING && s && s->isInteractable();
}

bool GameScene::isEndingTappable() const {
    GameObject* o = endingBtn.get();
    auto* s = o ? o->getComponent<Selectable>() : nullptr;
    // The ending has no back key state of its own, so the button alone decides; endingPlay() keeps
    // it off until the hold is over.
    return s && s->isInteractable();
}

}  // namespace lw::app
