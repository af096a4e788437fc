/*
 * Takes the game host through opening, game, pause, card awards, ending and the next opening, and
 * checks the state, events and objects left behind. Tests call a host method or send a tap or
 * Back, run simulated seconds to just around a timed change, then read _backKeyType, the recorded
 * events or the scene tree. EndingTest begins on a finished ending with two cards already won. A
 * few tests need no loaded host and call the static helpers for fading, hit tests, shuffling and
 * clearing children.
 */
#include <algorithm>
#include <numeric>

#include <gtest/gtest.h>

#include "HostFixture.h"
#include "app/widgets/Effect.h"
#include "app/widgets/MyButton.h"
#include "app/widgets/MySkeleton.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/render/Material.h"
#include "engine/render/ui/Image.h"
#include "engine/render/ui/RectTransform.h"
#include "engine/resources/Resources.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/tween/Tweens.h"

namespace lw::app {
namespace {

using Back = GameScene::BackKeyType;
using GameSceneTest = HostFixture;

TEST_F(GameSceneTest, OpeningBecomesTappableAfterFourSecondsAndBackIsIgnoredBefore) {
    load();
    int starts = 0;
    host->startEvent.add([&] { ++starts; });
    EXPECT_EQ(host->_backKeyType, Back::NONE);
    // Halfway through the 4 s the button is already active while Back is still ignored, so
    // visibility alone does not make the opening tappable.
    run.runSeconds(2);
    EXPECT_TRUE(host->openingBtn.get()->activeSelf());
    run.back();
    run.runSeconds(2.0f);
    EXPECT_EQ(starts, 0) << "Back during the opening fade does nothing";
    EXPECT_EQ(host->_backKeyType, Back::OPENING);
    EXPECT_TRUE(host->isOpeningTappable());
    EXPECT_EQ(countEvents("sound", "clip", "op_narr"), 1u);
    EXPECT_EQ(countEvents("music", "clip", "\"Sound/Bgm/bgm_play\""), 1u);

    run.back();
    run.step();
    // Back on a tappable opening acts like a tap. The type falls to NONE at once, the start event
    // follows about 1 s later, and the pause button is enabled by 1.6 s (1.05 + 0.55).
    EXPECT_EQ(host->_backKeyType, Back::NONE);
    run.runSeconds(1.05f);
    EXPECT_EQ(starts, 1);
    EXPECT_FALSE(host->openingBtn.get()->activeSelf());
    auto* option = host->optionBtn.get()->getComponent<MyButton>();
    EXPECT_FALSE(option->enabled()) << "the pause button waits for the start blind";
    run.runSeconds(0.55f);
    EXPECT_EQ(host->_backKeyType, Back::GAME);
    EXPECT_TRUE(option->enabled());
}

TEST_F(GameSceneTest, BackPausesAndResumesDuringTheGame) {
    load();
    toGame();
    run.back();
    run.step();
    EXPECT_EQ(host->_backKeyType, Back::PAUSE);
    EXPECT_TRUE(host->stopBlind.get()->activeSelf());
    EXPECT_TRUE(Util::getInstance()->isPause);
    EXPECT_EQ(Time::timeScale(), 0);
    // Input is still handled at time scale 0, which is what lets the same key close the panel.
    // _backKeyType is GAME on the first press and PAUSE on the second.
    run.back();
    run.step();
    EXPECT_EQ(host->_backKeyType, Back::GAME);
    EXPECT_FALSE(host->stopBlind.get()->activeSelf());
    EXPECT_FALSE(Util::getInstance()->isPause);
    EXPECT_EQ(Time::timeScale(), 1);
    EXPECT_EQ(countEvents("sound", "clip", "\"Sound/btn_1\""), 1u);
    EXPECT_EQ(countEvents("sound", "clip", "\"Sound/btn_2\""), 1u);
}

TEST_F(GameSceneTest, TwoQuickAwardsFlyToSlotsZeroAndOne) {
    load();
    toGame();
    // Slots fill in the order of the awards, not by card index: card 2 goes to slot 0 and card 0,
    // awarded one frame later, to slot 1.
    host->showGetItemPopup(2, -1);
    run.step();
    host->showGetItemPopup(0, -1);
    GameObject* slot0 = host->_openingCardslotList[0].get();
    GameObject* slot1 = host->_openingCardslotList[1].get();
    // The card is a child of its slot from the start, even while it is shown at the screen centre.
    // Its world position therefore has to be read here, not the local one.
    GameObject* card1 = slot1->find("card");
    ASSERT_TRUE(card1);
    EXPECT_NEAR(card1->transform().position().x, 0, 1e-3f) << "pops up at the screen centre";
    run.runSeconds(2.1f);
    for (auto [slot, idx] : {std::pair{slot0, 2}, std::pair{slot1, 0}}) {
        GameObject* card = slot->find("card");
        ASSERT_TRUE(card);
        EXPECT_NEAR(card->transform().position().x, slot->transform().position().x, 0.01f);
        EXPECT_NEAR(card->transform().position().y, slot->transform().position().y, 0.01f);
        EXPECT_NEAR(card->transform().localScale().x, GameScene::cardScale[0][1], 1e-4f);
        EXPECT_EQ(card->getComponent<Image>()->sprite, host->cardSprList[idx]);
        EXPECT_FALSE(slot->find("card_light")) << "the light goes when the card leaves";
    }
    // The list keeps the card indices in award order, matching the slots.
    EXPECT_EQ(host->_cardSndIdxList, (std::vector<int>{2, 0}));
    EXPECT_EQ(countEvents("card", "index", "2"), 1u);
    EXPECT_EQ(countEvents("sound", "clip", "\"Sound/card_default\""), 2u);
}

TEST_F(GameSceneTest, TheEndingWaitsUntilTheLastAwardedCardHasLanded) {
    load();
    toGame();
    host->showGetItemPopup(3, -1);
    host->endingPlay();  // the game ends in the frame of its last success
    // The ending was asked for in the same frame as the award but is held back. At 1.5 s the card
    // is still flying; at 2.1 s (1.5 + 0.6) it has landed and the ending has begun.
    run.runSeconds(1.5f);
    EXPECT_EQ(countEvents("ending"), 0u) << "the card is still on its way";
    run.runSeconds(0.6f);
    EXPECT_EQ(countEvents("ending"), 1u);
    GameObject* slot = host->_openingCardslotList[0].get();
    GameObject* card = slot->find("card");
    ASSERT_TRUE(card);
    EXPECT_NEAR(card->transform().position().y, slot->transform().position().y, 0.01f)
        << "the card sits in its slot, not stopped on the way";
    run.runSeconds(4.05f);
    EXPECT_EQ(host->endingCardCount(), 1);
}

TEST_F(GameSceneTest, OpeningAndEndingPicturesAreNeverGreyedWhileTheyWait) {
    load();
    // Reads the tint that the button's state puts on its picture. At 2.5 s neither screen is
    // tappable yet, so a grey tint for a disabled button would show at this point.
    auto tint = [this](const Handle<GameObject>& b) {
        return b.get()->getComponent<Image>()->stateTint();
    };
    run.runSeconds(2.5f);  // shown, not yet tappable
    ASSERT_FALSE(host->isOpeningTappable());
    EXPECT_EQ(tint(host->openingBtn), Color::white());
    toGame();
    host->endingPlay();
    run.runSeconds(2.5f);
    ASSERT_FALSE(host->isEndingTappable());
    EXPECT_EQ(tint(host->endingBtn), Color::white());
}

TEST_F(GameSceneTest, CardSlotsAndTheirCardsAreWholeOnScreen) {
    for (const char* folder : {"Default", "Default_En"}) {
        SCOPED_TRACE(folder);
        load(folder);
        toGame();
        // Every slot is filled, so that each one has a card to measure as well.
        for (size_t i = 0; i < host->_openingCardslotList.size(); ++i)
            host->showGetItemPopup(static_cast<int>(i), -1);
        run.runSeconds(2.1f);
        for (const auto& h : host->_openingCardslotList) {
            for (GameObject* o : {h.get(), h.get()->find("card")}) {
                ASSERT_TRUE(o);
                auto* rt = o->getComponent<RectTransform>();
                const Rect r = rt->rect();
                const Vec3 s = o->transform().lossyScale();
                // The rectangle is in local units, so its edges are scaled before the position is
                // added. With r.x = -50, scale 0.5 and at.x = 30, the left edge is 30 - 25 = 5,
                // which is on screen.
                const Vec2 at = worldToDesign(o->transform().position().xy());
                EXPECT_GE(at.x + r.x * s.x, 0) << o->name();
                EXPECT_LE(at.y + r.yMax() * s.y, kDesignHeight) << o->name();
            }
        }
        // The first folder's host and game must be gone before the second is loaded; the frame
        // after lets the destruction take effect.
        GameObject::destroy(host->gameObject());
        GameObject::destroy(game->gameObject());
        run.step();
    }
}

TEST_F(GameSceneTest, AwardsOutsideTheCardsOrBeyondTheSlotsAreIgnored) {
    load();
    toGame();
    LogCapture logs;
    // The cards have indices 0 to 3, so all three values are out of range, and each leaves one
    // warning.
    for (int idx : {-1, 4, 7})
        host->showGetItemPopup(idx, -1);
    EXPECT_EQ(host->_successCnt, 0);
    EXPECT_EQ(logs.count(LogLevel::Warning), 3u);
    // Cards 0, 1, 2, 3 and then 0 again: the first four fill the slots, and the fifth is refused
    // although its index is valid.
    for (int i = 0; i < 5; ++i)
        host->showGetItemPopup(i % 4, i);
    EXPECT_EQ(host->_successCnt, 4);
    EXPECT_TRUE(logs.contains(LogLevel::Warning, "every card slot"));
    // A sound list shorter than the cards limits the awards to the cards that have a sound.
    host->removeAllCard();
    host->_cardSndIdxList.clear();
    // With a single sound only index 0 can be awarded; index 1 is refused although its picture
    // exists.
    host->cardAudioList = {Resources::load<AudioClip>("Sound/snd_success")};
    host->showGetItemPopup(1, 1);
    EXPECT_EQ(host->_successCnt, 0);
    host->showGetItemPopup(0, 0);
    EXPECT_EQ(host->_successCnt, 1);
    EXPECT_EQ(countEvents("sound", "clip", "snd_success"), 1u);
    // Four awards before the cards were removed and one after. Refused awards record no card
    // event.
    EXPECT_EQ(countEvents("card"), 5u);
}

// Starts each test on a tappable ending with card 3 in slot 0 and card 1 in slot 1. The cards get
// 2.1 s to land before endingPlay, and another 4.05 s bring the ending to the point where taps
// count.
class EndingTest : public HostFixture {
protected:
    void SetUp() override {
        load();
        toGame();
        host->showGetItemPopup(3, -1);
        host->showGetItemPopup(1, -1);
        run.runSeconds(2.1f);
        host->endingPlay();
        run.runSeconds(4.05f);
        ASSERT_TRUE(host->isEndingTappable());
    }
    GameObject* endingCards() const { return host->endingBtn.get()->find("cardObj"); }
    // Taps where the card is actually drawn, taken from its world position, so the press goes
    // through normal hit testing. The argument is a slot number, not a card index: slot 0 holds
    // card 3.
    void tapEndingCard(int slot) {
        GameObject* card = host->_endingCardslotList[static_cast<size_t>(slot)].get()->find("card");
        ASSERT_TRUE(card);
        Vec3 p = card->transform().position();
        run.tap(screenOf({p.x, p.y}));
        run.runFrames(2);
    }
};

TEST_F(EndingTest, ShowsTheCollectedCardsInTheirSlots) {
    EXPECT_EQ(countEvents("ending"), 1u);
    EXPECT_EQ(host->endingCardCount(), 2);
    EXPECT_EQ(host->_endingCardslotList[1].get()->find("card")->getComponent<Image>()->sprite,
              host->cardSprList[1]);
    // Two cards were won, so the third slot stays empty.
    EXPECT_FALSE(host->_endingCardslotList[2].get()->find("card"));
    EXPECT_EQ(host->_backKeyType, Back::NONE);
    float xs[4];
    for (int j = 0; j < 4; ++j) {
        GameObject* slot = host->_endingCardslotList[static_cast<size_t>(j)].get();
        xs[j] = slot->transform().localPosition().x;
    }
    EXPECT_EQ(xs[0], 359);
    EXPECT_EQ(xs[3], 665);
}

TEST_F(EndingTest, BackDuringTheEndingDoesNothing) {
    run.back();
    run.runFrames(2);
    EXPECT_EQ(host->_backKeyType, Back::NONE);
    EXPECT_FALSE(host->stopBlind.get()->activeSelf());
    EXPECT_FALSE(host->optionBtn.get()->getComponent<MyButton>()->enabled())
        << "no pause from the ending screen";
}

TEST_F(EndingTest, CardTapWithoutCardSoundsPlaysTheDefaultTwice) {
    tapEndingCard(0);
    EXPECT_EQ(countEvents("sound", "clip", "\"Sound/card_default\""), 4u) << "2 awards + 2 taps";
    const auto& ev = log.events();
    // Searched from the back, so the newest sound event is found: the one from the tap, not from
    // the awards.
    auto last =
        std::find_if(ev.rbegin(), ev.rend(), [](const auto& e) { return e["kind"] == "sound"; });
    EXPECT_FLOAT_EQ((*last)["volume"].get<float>(), GameScene::kCardSoundVolume);
    EXPECT_TRUE(endingCards()->find("effect"));
    run.runSeconds(1.1f);
    EXPECT_FALSE(endingCards()->find("effect")) << "the grown card goes";
}

TEST_F(EndingTest, CardTapWithCardSoundsPlaysTheTappedCardsSound) {
    auto clip = Resources::load<AudioClip>("Sound/snd_success");
    // The sounds are set after the awards, so both awards have already used the default. The tap
    // then adds one default and one card sound, giving the 3 and 1 below.
    host->cardAudioList = {clip, clip, clip, clip};
    tapEndingCard(1);
    EXPECT_EQ(countEvents("sound", "clip", "snd_success"), 1u);
    EXPECT_EQ(countEvents("sound", "clip", "\"Sound/card_default\""), 3u);
}

TEST_F(EndingTest, SecondCardTapReplacesTheGrowingCardAtOnce) {
    tapEndingCard(0);
    // The first effect needs about 1 s to go by itself, so at 0.3 s it is still there to be
    // replaced.
    run.runSeconds(0.3f);
    ASSERT_TRUE(endingCards()->find("effect"));
    Handle<GameObject> first = endingCards()->find("effect")->handle();
    tapEndingCard(1);
    EXPECT_FALSE(first.get()) << "the growing card and its light are gone";
    int effects = 0;
    // Children already marked for destruction are skipped, as they may stay in the list for a
    // while after they are replaced.
    for (size_t i = 0; i < endingCards()->childCount(); ++i) {
        GameObject* c = endingCards()->child(i);
        if (c->name() == "effect" && !c->isDestroying()) ++effects;
    }
    EXPECT_EQ(effects, 1);
    GameObject* grown = endingCards()->find("effect")->find("card");
    EXPECT_EQ(grown->getComponent<Image>()->sprite, host->cardSprList[1]);
}

TEST_F(EndingTest, TapBelowTheCardRowIsIgnoredAndAboveStartsTheNextOpening) {
    // Low enough to fall in the card row's area. The 1.2 s wait is longer than the 1.05 s in which
    // an accepted tap closes the ending, so a late reaction would be caught.
    run.tap(design({900, 100}));
    run.runSeconds(1.2f);
    EXPECT_TRUE(host->endingBtn.get()->activeSelf());
    // Stays at 0 to the end: coming back to the opening must not start the game by itself.
    int starts = 0;
    host->startEvent.add([&] { ++starts; });
    run.tap(design({900, 300}));
    run.runFrames(2);
    EXPECT_FALSE(host->isEndingTappable());
    run.runSeconds(1.05f);
    EXPECT_FALSE(host->endingBtn.get()->activeSelf());
    run.runSeconds(1);
    EXPECT_TRUE(host->openingBtn.get()->activeSelf()) << "a new opening, the game untouched";
    // One second of the way to the opening has already been run above, so it is taken off here.
    run.runSeconds(kToOpening - 1);
    EXPECT_EQ(host->_backKeyType, Back::OPENING);
    EXPECT_EQ(host->_successCnt, 0);
    EXPECT_TRUE(host->_cardSndIdxList.empty());
    EXPECT_FALSE(host->_openingCardslotList[0].get()->find("card"));
    EXPECT_EQ(starts, 0);
}

TEST_F(GameSceneTest, WithoutSlotsAnyEndingTapContinues) {
    load();
    // Without slots there is no card row to keep clear, so even a tap at height 20 continues,
    // whereas one at 100 is ignored when slots exist.
    host->cardSlotCnt = 0;
    host->endingPlay();
    run.runSeconds(4.05f);
    run.tap(design({900, 20}));
    run.runFrames(2);
    EXPECT_FALSE(host->isEndingTappable());
    run.runSeconds(2.05f);
    EXPECT_TRUE(host->openingBtn.get()->activeSelf());
}

TEST_F(GameSceneTest, PauseFreezesTheGameAndItsTweens) {
    load();
    toGame();
    run.runSeconds(1.1f);  // the step's touches are on
    GameObject* star = game->currentStepObject()->find("star");
    star->transform().setLocalPosition({300, -200, 0});  // clear of the pause panel's buttons
    GameObject* mover = GameObject::create("mover");
    tween::moveLocalX(mover, 100, 1);
    // Leaves the 1 s move partly done, so that both its standstill during the pause and its
    // progress afterwards can be seen.
    run.runSeconds(0.2f);
    host->optionBtnClick();
    float x = mover->transform().localPosition().x;
    Vec3 s = star->transform().localScale();
    Vec3 p = star->transform().position();
    run.tap(screenOf({p.x, p.y}));
    run.runSeconds(1);
    EXPECT_EQ(mover->transform().localPosition().x, x);
    EXPECT_EQ(star->transform().localScale().x, s.x) << "the star's pulse is frozen";
    EXPECT_EQ(countEvents("card"), 0u) << "no touch reaches the game while paused";
    host->cancelBtnClick();
    run.runSeconds(0.5f);
    EXPECT_GT(mover->transform().localPosition().x, x);
}

TEST_F(GameSceneTest, SoundSwitchedOffWhilePausedStaysOffAfterResuming) {
    load();
    toGame();
    host->optionBtnClick();
    host->soundBtnClick();
    // A lambda, because each click can swap the sprite and it has to be read afresh.
    auto sprite = [&] {
        return panelChild("stop_blind/stop_bg/sound_btn")->getComponent<Image>()->sprite;
    };
    auto off = Resources::load<Sprite>("default/edit_1_1");
    EXPECT_EQ(sprite(), off);
    EXPECT_FALSE(Util::getInstance()->isSoundEnabled);
    host->cancelBtnClick();
    run.runSeconds(0.2f);
    EXPECT_EQ(sprite(), off);
    host->optionBtnClick();
    host->soundBtnClick();
    EXPECT_EQ(sprite(), Resources::load<Sprite>("default/edit_1"));
}

TEST_F(GameSceneTest, HomeKillsEveryTweenAndReturnsToTheMenu) {
    load();
    toGame();
    GameObject* mover = GameObject::create("mover");
    // 10 s long, so it cannot have ended by itself when home is clicked; a count of 1 means it was
    // killed.
    tween::moveLocalX(mover, 100, 10);
    host->optionBtnClick();
    host->homeBtnClick();
    EXPECT_EQ(TweenManager::current().runningCount(), 1u) << "only the home blind's sequence";
    EXPECT_EQ(Time::timeScale(), 1);
    EXPECT_EQ(host->_backKeyType, Back::NONE);
    EXPECT_FALSE(panelChild("stop_blind/stop_bg/home_btn")->getComponent<MyButton>()->enabled());
    // Going to the menu takes a varying number of frames, so the test polls for the scene rather
    // than waiting a fixed time.
    ASSERT_TRUE(run.runUntil(
        [&] { return Engine::current().scenes().activeScene().name() == "MainScene"; }, 120));
    EXPECT_FALSE(Util::getInstance()->isPause);
}

TEST_F(GameSceneTest, FadeAllFadesSpritesAndSkeletonsButNotStencils) {
    GameObject* root = GameObject::create("root");
    auto* rootSprite = root->addComponent<SpriteRenderer>();
    // The mask sits below a, so the fade has to go deeper than direct children, and has to skip
    // the stencil even though its parent is faded.
    GameObject* a = GameObject::create("a", root);
    auto* sa = a->addComponent<SpriteRenderer>();
    GameObject* mask = GameObject::create("mask", a);
    auto* sm = mask->addComponent<SpriteRenderer>();
    sm->material = Resources::load<Material>("Materials/stencil_mask2");
    GameObject* skel = GameObject::create("skel", root);
    auto* anim = skel->addComponent<SkeletonAnimation>();
    anim->setSkeletonData(Resources::load<SkeletonData>("Characters/Tarvo/Tarvo"));
    GameScene::fadeAll(root, 0, 0, false);
    ASSERT_TRUE(skel->getComponent<MySkeleton>()) << "added on demand";
    run.step();
    EXPECT_EQ(sa->alpha(), 0) << "0.001 s: done in one frame";
    EXPECT_EQ(anim->alpha(), 0);
    EXPECT_EQ(sm->alpha(), 1);
    EXPECT_EQ(rootSprite->alpha(), 1) << "the parent itself only when asked";
    // Each sprite fades from its present alpha to 0.5 in 1 s. Halfway, the root has gone from 1 to
    // 0.75 and a from 0 to 0.25.
    GameScene::fadeAll(root, 0.5f, 1, true);
    run.runSeconds(0.5f);
    EXPECT_NEAR(rootSprite->alpha(), 0.75f, 0.02f);
    EXPECT_NEAR(sa->alpha(), 0.25f, 0.02f);
}

TEST_F(GameSceneTest, ShowEffectPlaysTheFlipBookOnThePanel) {
    load();
    host->showEffect({300, 200});
    // The effect is taken to be the panel's newest child, and so the last one.
    GameObject* e = host->panel.get()->child(host->panel.get()->childCount() - 1);
    ASSERT_TRUE(e->getComponent<Effect>());
    EXPECT_EQ(e->transform().localPosition().x, 300);
    EXPECT_EQ(e->transform().localPosition().y, 200);
    Handle<GameObject> h = e->handle();
    run.runSeconds(0.6f);
    EXPECT_FALSE(h.get());
}

TEST_F(GameSceneTest, PointAndRectangleTests) {
    GameObject* o = GameObject::create("o");
    o->transform().setLocalPosition({100, 50, 0});
    auto* sr = o->addComponent<SpriteRenderer>();
    sr->sprite = Resources::load<Sprite>("default/star");  // 40 x 40, pivot (20, 20)
    struct Case {
        Vec2 p;
        bool in;
    };
    // The sprite covers x 80 to 120 and y 30 to 70. The lower edges belong to it and the upper
    // ones do not: (80, 30) is inside, x = 120 and y = 70 are outside.
    for (Case c : {Case{{80, 30}, true}, Case{{119.9f, 69.9f}, true}, Case{{120, 50}, false},
                   Case{{100, 70}, false}, Case{{79.9f, 50}, false}})
        EXPECT_EQ(GameScene::containsPoint(sr, c.p), c.in) << c.p.x << "," << c.p.y;
    EXPECT_FALSE(GameScene::containsPoint(nullptr, {0, 0}));
    Rect r{0, 0, 10, 10};
    // Here shared edges do count, unlike in containsPoint. A gap of 0.1 to the right is enough to
    // miss, as is a rectangle whose top ends at -1.
    EXPECT_TRUE(GameScene::intersectsRect(r, {10, 10, 5, 5})) << "touching corners";
    EXPECT_TRUE(GameScene::intersectsRect(r, {2, 2, 1, 1}));
    EXPECT_FALSE(GameScene::intersectsRect(r, {10.1f, 0, 5, 5}));
    EXPECT_FALSE(GameScene::intersectsRect(r, {0, -6, 5, 5}));
}

TEST_F(GameSceneTest, SuffleKeepsTheElementsAndFollowsTheSeed) {
    std::vector<int> a(20);
    std::iota(a.begin(), a.end(), 0);
    std::vector<int> b = a;
    Random::seed(5);
    GameScene::suffle(a);
    // The same seed again, so the array overload draws the same numbers as the vector one.
    Random::seed(5);
    Vec2 arr[20];
    for (int i = 0; i < 20; ++i)
        arr[i] = {static_cast<float>(i), 0};
    GameScene::suffle(arr, 20);
    EXPECT_NE(a, b);
    // Each x holds the element's starting index, so equal values mean both overloads made the same
    // permutation.
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(arr[i].x, static_cast<float>(a[static_cast<size_t>(i)]));
    // Sorting back to the start shows that nothing was lost or doubled.
    std::sort(a.begin(), a.end());
    EXPECT_EQ(a, b);
    GameObject* parent = GameObject::create("p");
    for (int i = 0; i < 3; ++i)
        GameObject::create("c", parent);
    GameScene::destroyAllChild(parent);
    run.step();
    EXPECT_EQ(parent->childCount(), 0u);
}

}  // namespace
}  // namespace lw::app
