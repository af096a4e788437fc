// The colour game's host and its four steps, played frame by frame: the picture sets take turns,
// the shared parts are moved in whole, the car jumps twice and drives off, the pick tells right
// from wrong, bubbles take two taps, the big one counts to ten, a lost wave comes again, and the
// two mended faults (a popped bubble stopping another's bobbing, a wrong item left in the cart).
#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "ColourFixture.h"
#include "PlayingSounds.h"
#include "app/games/colour/Color_Bubble.h"
#include "app/games/colour/Color_Pick.h"
#include "app/games/colour/Color_Sketch.h"
#include "app/games/colour/Color_Sticker.h"
#include "app/widgets/Effect.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/resources/Resources.h"
#include "engine/tween/TweenManager.h"

namespace lw::app {
namespace {

using lw::testing::playingClips;

// Matches any part of the name of a clip that is sounding now, so a test can pass a bare name such
// as "snd_cry" without its folder. With nothing playing it returns false.
bool playingNamed(const std::string& part) {
    for (const auto& c : playingClips())
        if (c.find(part) != std::string::npos) return true;
    return false;
}

// Adds nothing to the fixture; it only gives the host, tracing and sticker tests a suite name of
// their own.
class ColourSteps : public ColourFixture {};

// ---- The host -----------------------------------------------------------------------------

TEST_F(ColourSteps, TheFirstKindIsRandomAndPlayThroughsAlternate) {
    // Collects the first picture set chosen under each seed. The seeds are fixed, so the draws
    // repeat from run to run, and the set ends as {1, 2} only if both choices turn up among the
    // twelve.
    std::set<int> firsts;
    for (uint64_t seed = 1; seed <= 12; ++seed) {
        Random::seed(seed);
        // The kind is static and outlives the game object, so without this reset a later seed
        // would follow on from the earlier game instead of making a fresh first choice.
        GameColor::resetKind();
        GameObject* o = GameObject::create("g");
        o->addComponent<GameColor>();
        ASSERT_TRUE(GameColor::_kind == 1 || GameColor::_kind == 2);
        firsts.insert(GameColor::_kind);
        GameObject::destroy(o);
    }
    EXPECT_EQ(firsts, (std::set<int>{1, 2}));

    toStep(0);
    const int first = GameColor::_kind;
    // Since the kinds are 1 and 2, 3 minus one gives the other: 3 - 1 = 2 and 3 - 2 = 1.
    const std::string other = std::to_string(3 - first);
    EXPECT_TRUE(child("1/Sketch/" + std::to_string(first))->activeSelf());
    EXPECT_FALSE(child("1/Sketch/" + other)->activeSelf());
    // The same game is started again with no reset between, so this second play-through has to
    // switch to the other set. The child() calls below look their objects up afresh, so they see
    // the step as it stands after the restart.
    game->startGame();
    run.runSeconds(kIntro);
    EXPECT_EQ(GameColor::_kind, 3 - first);
    EXPECT_TRUE(child("1/Sketch/" + other)->activeSelf());
}

// Moving the shared parts out of "Prefabs" one by one must not skip any of them.
TEST_F(ColourSteps, TheSharedPartsAreMovedInWhole) {
    toStep(0);
    for (const char* part : {"1", "2", "Character", "1/Sketch/1", "1/Sketch/2", "1/bg", "2/Bg"})
        EXPECT_TRUE(child(part)) << part;
    ASSERT_TRUE(child("Prefabs"));
    // The container itself has to survive, but empty: a part left in it would mean the move had
    // skipped one.
    EXPECT_EQ(child("Prefabs")->childCount(), 0u);
    EXPECT_FALSE(child("Sketch")) << "the pictures went into the tracing scene";
    // Fetched from the game by its step number, because child() searches only the current step,
    // which is still step 0 here.
    GameObject* bubble = game->stepObject(GameColor::kBubbleStep);
    ASSERT_TRUE(bubble);
    for (const char* part :
         {"Prefabs/curtain_spine", "Prefabs/flower_spine", "Prefabs/Bubble/3", "Prefabs/Number/10"})
        EXPECT_TRUE(bubble->find(part)) << part;
}

// ---- Tracing and stickers ------------------------------------------------------------------

struct ClipCase {
    int clips, kind, expected;  // expected: index of the clip picked, -1 none
};

TEST_F(ColourSteps, OneClipServesBothKindsElseOnePerKind) {
    run.step();
    auto a = Resources::load<AudioClip>("Sound/snd_jump");
    auto b = Resources::load<AudioClip>("Sound/snd_click");
    ASSERT_TRUE(a && b);
    // The third number is an index into the clips given. With one clip, kind 2 still gets index 0;
    // with two clips, kind 2 gets index 1; an empty list has to give no clip instead of being
    // indexed.
    const ClipCase cases[] = {{1, 1, 0}, {1, 2, 0}, {2, 1, 0}, {2, 2, 1}, {0, 1, -1}};
    for (const ClipCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.clips) + " clips, kind " + std::to_string(c.kind));
        const std::vector<std::shared_ptr<AudioClip>> both{a, b};
        // Takes the first c.clips entries: 0 gives an empty list, 1 gives only a, 2 gives both.
        const std::vector<std::shared_ptr<AudioClip>> list(both.begin(), both.begin() + c.clips);
        // The sign is tested before the cast, because -1 turned into size_t would be a huge index.
        const std::shared_ptr<AudioClip> want =
            c.expected < 0 ? nullptr : list[static_cast<size_t>(c.expected)];
        LogCapture log;
        // Both components sit on bare objects without children, so setKind finds no scene to show
        // and has to warn while still choosing its clip.
        auto* sketch = GameObject::create("s")->addComponent<Color_Sketch>();
        sketch->excitedAudioArr = list;
        sketch->setKind(c.kind);
        EXPECT_EQ(sketch->_excitedAudio, want);
        auto* sticker = GameObject::create("t")->addComponent<Color_Sticker>();
        sticker->smileAudioArr = list;
        sticker->setKind(c.kind);
        EXPECT_EQ(sticker->_smileAudio, want);
        // Missing scenes and games are named, never a crash.
        EXPECT_GT(log.count(LogLevel::Warning), 0u);
    }
}

TEST_F(ColourSteps, TheCarJumpsTwiceThenDrivesOffAndComesBackOnTheRoad) {
    toStep(0);
    Color_Sketch* s = step<Color_Sketch>();
    ASSERT_TRUE(s && s->_sketchGame.get());
    // Fires the event that ends the tracing instead of drawing the strokes, so the test covers
    // only what follows it.
    s->_sketchGame->endSketchEvent.invoke();
    run.step();
    GameObject* car = s->_characterAnimation.get();
    ASSERT_TRUE(car && car->activeInHierarchy());
    EXPECT_FALSE(child("1/Sketch/" + std::to_string(GameColor::_kind) + "/color")->activeSelf());
    EXPECT_EQ(playing(car, Color_Sketch::kJumpTrack), "1");
    // The shadow bone is scaled to nothing for the jumps in the classroom; its scale is expected
    // back at 1 once the car is on the road.
    EXPECT_FLOAT_EQ(s->car()->boneScale("shadow").x, 0);
    // The resting place before any drive: it shows that the jumps do not move the car along, and
    // it gives the distance for the wait further down.
    const float x0 = car->transform().localPosition().x;
    run.runSeconds(1.5f);  // one jump done: the jump sound, and the second jump
    EXPECT_EQ(playing(car, Color_Sketch::kJumpTrack), "1");
    EXPECT_FLOAT_EQ(car->transform().localPosition().x, x0);
    run.runSeconds(0.6f);  // the second jump done: it drives off
    EXPECT_EQ(playing(car, Color_Sketch::kDriveTrack), "2");
    EXPECT_GT(car->transform().localPosition().x, x0);
    EXPECT_TRUE(playingNamed("snd_car_move"));
    // Distance over speed gives the time for the whole way from x0. Part of that way was already
    // driven during the 0.6 s above, so the car is surely past the edge when the wait ends.
    run.runSeconds((Color_Sketch::kDriveOffX - x0) / Color_Sketch::kDriveOffSpeed);
    EXPECT_FALSE(child("1")) << "the classroom goes";
    ASSERT_TRUE(child("2") && child("2")->activeSelf());
    EXPECT_FLOAT_EQ(car->transform().localScale().x, Color_Sketch::kRoadScale);
    EXPECT_FLOAT_EQ(s->car()->boneScale("shadow").x, 1);
    // Driving off earns nothing yet; the card comes only when the drive on the road is over.
    EXPECT_EQ(host->_successCnt, 0);
    run.runSeconds(Color_Sketch::kRoadDriveSeconds + 0.1f);
    EXPECT_NEAR(car->transform().localPosition().x, 512, 1);
    EXPECT_EQ(host->_successCnt, 1) << "card 0";
}

TEST_F(ColourSteps, PlacedStickersGiveWayToTheirSkeletons) {
    toStep(1);
    Color_Sticker* s = step<Color_Sticker>();
    ASSERT_TRUE(s && s->_stickerGame.get());
    ASSERT_EQ(s->_stickerSkeletonList.size(), 3u);
    run.runSeconds(1.6f);  // the stickers fade in
    Vec2 from, to;
    int placed = 0;
    // nextLoose fills both points and returns false once no sticker is loose. The limit of 5 keeps
    // a sticker that never sticks from looping for ever; the count then ends at 5 and fails the
    // check for 3.
    while (s->_stickerGame->nextLoose(from, to) && placed < 5) {
        pointer.drag(design(from), design(to), 12);
        run.runSeconds(1.2f);
        ++placed;
    }
    EXPECT_EQ(placed, 3);
    run.runSeconds(3);
    EXPECT_TRUE(s->_stickerObjList.empty());
    for (auto& h : s->_stickerSkeletonList)
        EXPECT_TRUE(h.get()->activeSelf());
    EXPECT_EQ(host->_successCnt, 1) << "card 1";
}

// ---- The pick ------------------------------------------------------------------------------

class ColourPick : public ColourFixture {
protected:
    // Pins the layout the tests index into: eight items, of which four are goals. Items 0 to 3 are
    // the ones the cart accepts, while 4 and 5 serve as wrong ones.
    void SetUp() override {
        ColourFixture::SetUp();
        toStep(GameColor::kPickStep);
        pick = step<Color_Pick>();
        ASSERT_TRUE(pick);
        ASSERT_EQ(pick->goalCount(), 4);
        ASSERT_EQ(pick->_itemObjList.size(), 8u);
    }
    // There is no range check: only 0 to 7 are valid, which the size check in SetUp guarantees.
    GameObject* item(int i) const { return pick->_itemObjList[static_cast<size_t>(i)].get(); }
    /// Drags item i to `to` (design) and lets go.
    void dragItem(int i, Vec2 to) { pointer.drag(design(pick->placeOf(i)), to, 10); }
    // The cart's zone is given in the step's own space, while the pointer works in design
    // coordinates, hence the conversion.
    Vec2 zone() const { return design(pick->zoneCentre()); }
    Color_Pick* pick = nullptr;
};

TEST_F(ColourPick, AWrongItemShowsTheCrossSaddensTheFriendsAndFliesBackToBeTriedAgain) {
    const int wrong = 5;
    ASSERT_EQ(item(wrong)->name(), "wrong");
    dragItem(wrong, zone());
    ASSERT_TRUE(child("x")->activeSelf());
    EXPECT_EQ(playing(child("left_spine"), Color_Pick::kSadTrack), "3");
    EXPECT_EQ(playing(child("right_spine"), Color_Pick::kSadTrack), "3");
    EXPECT_TRUE(playingNamed("snd_cry"));
    EXPECT_TRUE(playingNamed("snd_fail"));
    // The item first stays for kWrongWait, then needs a moment for the flight back; the extra 0.3
    // s covers that flight.
    run.runSeconds(Color_Pick::kWrongWait + 0.3f);
    EXPECT_EQ(local2(item(wrong)), pick->placeOf(wrong));
    EXPECT_EQ(pick->_successCnt, 0);
    // Pressed without letting go, because the selection is checked while the item is held.
    pointer.press(design(pick->placeOf(wrong)));
    EXPECT_EQ(pick->_selectedIdx, wrong) << "it can be picked up again";
    pointer.release();
}

TEST_F(ColourPick, AnItemDroppedOutsideTheCartFliesBackSilently) {
    // One item the cart would accept and one it would not: a drop outside the cart is not judged,
    // so both must behave alike.
    for (int i : {0, 6}) {
        SCOPED_TRACE(i);
        dragItem(i, design({600, 300}));
        EXPECT_FALSE(child("x")->activeSelf());
        EXPECT_FALSE(playingNamed("snd_cry"));
        run.runSeconds(0.4f);
        EXPECT_EQ(local2(item(i)), pick->placeOf(i));
    }
}

TEST_F(ColourPick, DeliveredItemsStayInTheCartAndFourEndTheStep) {
    dragItem(0, zone());
    // The name changes to "end" at the drop itself, before the item has settled; the new parent is
    // checked only after 1.2 s.
    EXPECT_EQ(item(0)->name(), "end");
    run.runSeconds(1.2f);
    EXPECT_EQ(item(0)->parent(), pick->cartBody()) << "it settles in the cart";
    // The world position is kept, since the item now hangs under the cart and its local position
    // is measured from there.
    const Vec3 inCart = item(0)->transform().position();
    // Drags from the place where item 0 first lay, which must now be empty to the touch.
    pointer.drag(design(pick->placeOf(0)), design({300, 300}), 6);
    EXPECT_EQ(item(0)->transform().position().x, inCart.x) << "never picked up again";
    for (int i = 1; i < 4; ++i) {
        dragItem(i, zone());
        // Much shorter than the 1.2 s given to the first item, so the deliveries overlap and must
        // still all be counted.
        run.runSeconds(0.2f);
    }
    EXPECT_EQ(pick->_successCnt, 4);
    EXPECT_FALSE(pick->_isTouchEnable);
    EXPECT_EQ(host->_successCnt, 1) << "card 2";
}

// A second wrong drop within the cross's 0.8 s used to kill the sequence that carried the first
// item back: the first stayed in the cart.
TEST_F(ColourPick, TwoQuickWrongDropsBothFlyBack) {
    dragItem(4, zone());
    run.runSeconds(0.2f);
    dragItem(5, zone());
    // Counted from the second drop, so the wait is long enough for both items to be back.
    run.runSeconds(Color_Pick::kWrongWait + 0.5f);
    EXPECT_EQ(local2(item(4)), pick->placeOf(4));
    EXPECT_EQ(local2(item(5)), pick->placeOf(5));
}

// ---- The bubbles -------------------------------------------------------------------------------

class ColourBubbles : public ColourFixture {
protected:
    // Adds up to 4.5 s, after which SetUp expects nine bubbles that can be tapped. The lost wave
    // test subtracts it again, because that time has already passed when a test body starts.
    static constexpr float kArrive = 1 + 0.4f + 3 + 0.1f;
    void SetUp() override {
        ColourFixture::SetUp();
        toStep(GameColor::kBubbleStep);
        bubbles = step<Color_Bubble>();
        ASSERT_TRUE(bubbles);
        run.runSeconds(kArrive);
        ASSERT_TRUE(bubbles->_isTouchEnable);
        ASSERT_EQ(bubbles->_bubbleObjList.size(), 9u);
    }
    // The index is the present place in the list, which shifts when an earlier bubble goes. A test
    // that follows one bubble has to keep its pointer instead.
    GameObject* bubble(int i) const {
        return bubbles->_bubbleObjList[static_cast<size_t>(i)].get();
    }
    // The position is read at the moment of the tap, because the bubbles keep bobbing.
    void tapBubble(GameObject* b) { pointer.tap(design(local2(b))); }
    Color_Bubble* bubbles = nullptr;
};

TEST_F(ColourBubbles, EachBubbleTakesTwoTaps) {
    GameObject* b = bubble(0);
    tapBubble(b);
    // The name holds the bubble's state: "1" is whole, "2" is cracked by the first tap. Only the
    // second tap takes it off the list and counts it.
    EXPECT_EQ(b->name(), "2");
    EXPECT_FLOAT_EQ(b->getComponent<SpriteRenderer>()->alpha(), Color_Bubble::kCrackedAlpha);
    EXPECT_EQ(bubbles->_bubbleObjList.size(), 9u);
    EXPECT_EQ(bubbles->_successCnt, 0);
    tapBubble(b);
    EXPECT_EQ(bubbles->_bubbleObjList.size(), 8u);
    EXPECT_EQ(bubbles->_successCnt, 1);
    // Always takes the front bubble, which two taps remove, so the loop empties the list without
    // stepping over any.
    while (!bubbles->_bubbleObjList.empty()) {
        GameObject* next = bubble(0);
        tapBubble(next);
        tapBubble(next);
    }
    // Winning sets the count back to 0 for the next wave, so nine pops do not leave 9 here.
    EXPECT_EQ(bubbles->_successCnt, 0) << "the wave is won";
    EXPECT_FALSE(bubbles->_isTouchEnable);
    EXPECT_TRUE(playingNamed("snd_success"));
    run.runSeconds(4);
    EXPECT_EQ(bubbles->_step, 1);
}

TEST_F(ColourBubbles, TapsOnEmptySpaceShowTheTouchEffect) {
    auto effects = [this] {
        std::vector<Effect*> found;
        host->panel.get()->getComponentsInChildren<Effect>(found);
        return found.size();
    };
    // Effects are counted against this starting number, so any already under the panel do not
    // disturb the result.
    const size_t before = effects();
    pointer.tap({512, 590});
    EXPECT_EQ(effects(), before + 1);
    for (auto& h : bubbles->_bubbleObjList)
        EXPECT_EQ(h.get()->name(), "1");
    // While the bubbles cannot be popped a press still shows it, and pops nothing.
    bubbles->_isTouchEnable = false;
    pointer.tap(design(local2(bubble(0))));
    EXPECT_EQ(effects(), before + 2);
    EXPECT_EQ(bubble(0)->name(), "1");
}

// A popped bubble used to kill the tweens of its current list index, which shifts as bubbles go:
// a live bubble froze and the popped one bobbed on.
TEST_F(ColourBubbles, APoppedBubbleStopsOnlyItsOwnTweens) {
    TweenManager& tm = TweenManager::current();
    // All three pointers are taken before anything is popped, while list places and bob numbers
    // still agree.
    GameObject* first = bubble(0);
    GameObject* live = bubble(1);
    GameObject* third = bubble(2);
    tapBubble(first);
    tapBubble(first);
    tapBubble(third);
    tapBubble(third);  // list index 1, first index 2
    run.runSeconds(0.35f);
    // Bob ids keep the first numbering: the live bubble is still 1 though it now heads the list,
    // and the third is still 2 though it was popped from place 1.
    EXPECT_TRUE(tm.isRunning(Color_Bubble::bobId(1))) << "the live bubble bobs on";
    EXPECT_FALSE(tm.isRunning(Color_Bubble::bobId(2)));
    const Vec3 a = live->transform().localPosition();
    run.runSeconds(0.5f);
    EXPECT_NE(live->transform().localPosition().y, a.y);
}

TEST_F(ColourBubbles, TheBigBubbleCountsOneToTenAndBurstsAtTheTenth) {
    // Jumps past the ordinary waves: a step equal to kWaves makes makeBubble produce the single
    // big bubble.
    bubbles->_step = Color_Bubble::kWaves;
    bubbles->makeBubble();
    run.runSeconds(3.1f);
    ASSERT_TRUE(bubbles->_isTouchEnable);
    ASSERT_EQ(bubbles->_bubbleObjList.size(), 1u);
    GameObject* big = bubble(0);
    auto* number = bubbles->_numberObj.get()->getComponent<SpriteRenderer>();
    for (int k = 1; k <= Color_Bubble::kBigTaps; ++k) {
        SCOPED_TRACE(k);
        tapBubble(big);
        // Tap k shows entry k - 1: the first tap shows entry 0, the tenth entry 9.
        EXPECT_EQ(number->sprite, bubbles->_numberSpriteList[static_cast<size_t>(k - 1)]);
        // The tenth tap turns touch off at once, so no further tap can count while the bubble
        // bursts.
        EXPECT_EQ(bubbles->_isTouchEnable, k < Color_Bubble::kBigTaps);
    }
    run.runSeconds(1);
    EXPECT_FALSE(bubbles->_numberObj.get()) << "burst with its number";
}

TEST_F(ColourBubbles, AWaveNotWonIn15SecondsFloatsAwayAndComesAgain4SecondsLater) {
    tapBubble(bubble(0));
    // SetUp has already used kArrive of the wave's time. With 15 s that leaves 15 - 4.5 = 10.5 s,
    // plus 1 s for floating away and 0.1 s to spare: 11.6 s.
    run.runSeconds(Color_Bubble::kWaveSeconds - kArrive + 1 + 0.1f);
    EXPECT_TRUE(bubbles->_bubbleObjList.empty());
    EXPECT_FALSE(bubbles->_isTouchEnable);
    EXPECT_EQ(playing(bubbles->character(0), Color_Bubble::kCryTrack), "3");
    // A lost wave does not move on: the step stays at 0, so the same wave is the one that returns.
    EXPECT_EQ(bubbles->_step, 0);
    run.runSeconds(Color_Bubble::kRetrySeconds);
    EXPECT_EQ(bubbles->_bubbleObjList.size(), 9u);
    EXPECT_EQ(bubbles->_successCnt, 0);
}

// ---- Bad input ----------------------------------------------------------------------------------

class ColourBadInput : public ColourFixture {
protected:
    // Returns null when the JSON does not parse, after reporting the reason, so callers must check
    // the result. The check here is EXPECT because an ASSERT cannot be used in a function that
    // returns a value.
    GameObject* make(const nlohmann::json& j) {
        std::string error;
        auto t = Template::parse(j, "test/colour", error);
        EXPECT_TRUE(t) << error;
        return t ? t->instantiate(nullptr) : nullptr;
    }
};

TEST_F(ColourBadInput, APickWithFewPlacesAndNoRightSpritesWarnsAndEnds) {
    run.step();
    const nlohmann::json cart = {{"name", "Cart"}, {"children", {{{"name", "cart"}}}}};
    struct Case {
        const char* what;
        nlohmann::json good, places;
        size_t items;
        int goal;
    };
    // In the first case four items are asked for but only two places exist, so two items are laid
    // out and both are needed. In the second there is nothing right to deliver, so the goal falls
    // to 0.
    const Case cases[] = {
        {"two places", {"Game/Color/ColorRed/Sprites/items/apple"}, {{1, 1}, {2, 2}}, 2, 2},
        {"no right sprite", nlohmann::json::array(), {{1, 1}, {2, 2}, {3, 3}}, 2, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LogCapture log;
        GameObject* o = make({{"name", "pick"},
                              {"components",
                               {{{"type", "Color_Pick"},
                                 {"maxSuccessCnt", 2},
                                 {"displayCnt", 4},
                                 {"goodSpriteList", c.good},
                                 {"wrongSpriteList", {"Game/Color/ColorRed/Sprites/items/banana"}},
                                 {"displayPosList", c.places}}}},
                              {"children", {{{"name", "rect"}}, cart, {{"name", "x"}}}}});
        ASSERT_TRUE(o);
        auto* p = o->getComponent<Color_Pick>();
        EXPECT_EQ(p->_itemObjList.size(), c.items);
        EXPECT_EQ(p->goalCount(), c.goal);
        EXPECT_GT(log.count(LogLevel::Warning), 0u);
        bool ended = false;
        p->endColorEvent_Pick.add([&ended] { ended = true; });
        p->startGame();
        // No frame runs after startGame, so with a goal of 0 the end event has to fire inside that
        // call; with a goal of 2 it must not.
        EXPECT_EQ(ended, c.goal == 0);
    }
}

TEST_F(ColourBadInput, BubblesWithoutPartsPicturesOrCharactersStillPlay) {
    run.step();
    LogCapture log;
    // Only the component, with no children, sprites or characters, so each lookup it makes for
    // them comes back empty.
    GameObject* o = make({{"name", "bubbles"}, {"components", {{{"type", "Color_Bubble"}}}}});
    ASSERT_TRUE(o);
    auto* b = o->getComponent<Color_Bubble>();
    bool ended = false;
    b->endColorEvent_Bubble.add([&ended] { ended = true; });
    b->startGame();
    run.runSeconds(4.5f);
    ASSERT_EQ(b->_bubbleObjList.size(), 9u);
    EXPECT_GT(log.count(LogLevel::Warning), 0u);
    // Every wave popped by hand: without a character to cheer, the next wave comes at once.
    for (int wave = 0; wave < Color_Bubble::kWaves; ++wave) {
        SCOPED_TRACE(wave);
        run.runSeconds(4.5f);
        while (!b->_bubbleObjList.empty()) {
            GameObject* x = b->_bubbleObjList.front().get();
            // No game or host is loaded here, so the point is converted from the bare object's own
            // space.
            const Vec2 at = GameStep::designPoint(o, local2(x));
            pointer.tap(at);
            pointer.tap(at);
        }
        // Far shorter than the 4 s the full scene is given after a won wave, because there is no
        // cheering to wait for.
        run.runSeconds(1.2f);
        EXPECT_EQ(b->_step, wave + 1);
    }
    run.runSeconds(3.5f);
    ASSERT_EQ(b->_bubbleObjList.size(), 1u);
    // The position is read again for each tap, since the big bubble may move between them.
    for (int k = 0; k < Color_Bubble::kBigTaps; ++k)
        pointer.tap(GameStep::designPoint(o, local2(b->_bubbleObjList.front().get())));
    run.runSeconds(0.2f);
    EXPECT_TRUE(ended);
}

}  // namespace
}  // namespace lw::app
