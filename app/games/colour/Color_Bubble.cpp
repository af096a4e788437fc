/*
 * Runs a tapping game: waves of small bubbles that each need two taps, then one big bubble that
 * needs several. After the curtain, makeBubble builds the wave for _step and starts its time
 * limit; touchBegan hands a hit to popSmall or tapBig, and the last one leads to waveWon. The
 * character's cheer then calls nextWave, which comes back to makeBubble or fires the end event.
 * When time runs out, waveFailed clears the bubbles and the same _step is built again. Touch stays
 * closed from a win or failure until the next bubbles have arrived.
 */
#include "app/games/colour/Color_Bubble.h"

#include <algorithm>

#include "app/audio/SoundManager.h"
#include "app/core/Util.h"
#include "app/host/GameScene.h"
#include "app/widgets/BlingBling.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/Tweens.h"

namespace lw::app {

LW_REGISTER_COMPONENT(Color_Bubble);

namespace {
constexpr const char* kSuccess = "Sound/snd_success";
// Animation names are per skeleton: "1" is the characters' idle but the curtain's opening, and "2"
// is the characters' cheer but the flower's growing.
constexpr const char* kIdle = "1";
constexpr const char* kHappy = "2";
constexpr const char* kCry = "3";
constexpr const char* kCurtainOpen = "1";
constexpr const char* kFlowerGrow = "2";
// The orders rise from bubble to picture to number, which keeps the three layers of one bubble
// apart.
constexpr int kBubbleOrder = 3;
constexpr int kItemOrder = 4;
constexpr int kNumberOrder = 5;
// Added to the design height, so that bubbles start outside the design area and travel in.
constexpr float kStartBelow = 150;
constexpr float kBigStartBelow = 300;
constexpr float kRowMargin = 130;
constexpr float kColumnShare = 0.125f;
constexpr float kRowY = 330;
constexpr float kRowSpreadMin = 50, kRowSpreadMax = 110;
constexpr float kSizeMin = 0.8f;
constexpr float kWaitMax = 0.4f;
constexpr float kArriveMin = 2.5f, kArriveMax = 3;
constexpr float kBob = 10;
constexpr float kBobSeconds = 2;
constexpr float kBigArrive = 3;
constexpr float kBigPicture = 220;
constexpr float kBigPictureShare = 0.5f;
constexpr float kNumberScale = 0.5f;
constexpr Vec2 kNumberAt{0, 0.85f};
constexpr float kPictureFade = 0.3f;
constexpr float kBurstAfter = 0.3f;
constexpr float kBurstFade = 0.4f;
constexpr float kNumberIn = 0.2f, kNumberOut = 0.3f;
constexpr Vec2 kSpark{100, 100};
constexpr Vec2 kBigSpark{150, 150};
constexpr float kBigSparkScale = 1.5f;
constexpr float kNextWaveAfter = 1;

SpriteRenderer* rendererOf(GameObject* o) {
    return o ? o->getComponent<SpriteRenderer>() : nullptr;
}

Vec2 local2(const GameObject* o) {
    const Vec3 p = o->transform().localPosition();
    return {p.x, p.y};
}

/// Completed passes of a looping track; a pass that ends exactly on the loop counts whatever
/// the float rounding.
int passes(float trackTime, float end) {
    // The small addition saves a pass lost to rounding: 2.9999 / 1 + 0.001 gives 3, not 2. An
    // animation of no length counts 0 passes instead of dividing by zero.
    return end > 0 ? static_cast<int>(trackTime / end + 1e-3f) : 0;
}

SkeletonAnimation* skeletonOf(GameObject* o) {
    return o ? o->getComponent<SkeletonAnimation>() : nullptr;
}

void reset(SkeletonAnimation* s) {
    if (!s) return;
    s->setToSetupPose();
    s->clearTracks();
}

// An empty list gives a reference to a lasting null clip, which playClip skips, so a step without
// such voices just stays silent.
const std::shared_ptr<AudioClip>& anyOf(const std::vector<std::shared_ptr<AudioClip>>& list) {
    static const std::shared_ptr<AudioClip> none;
    if (list.empty()) return none;
    return list[static_cast<size_t>(Random::range(0, static_cast<int>(list.size())))];
}
}  // namespace

void Color_Bubble::awake() {
    // The base goes first, because the sound paths need the folder word it sets.
    ColorStep::awake();
    setSound();
    _isTouchEnable = false;
    _step = 0;
}

void Color_Bubble::setSound() {
    // The qualifier is needed: this class's own setSound hides the one of the base.
    ColorStep::setSound("Bubble", {"snd_bubble_appear", "snd_curtain", "narr_bubble"});
}

std::shared_ptr<Sprite> Color_Bubble::spriteAt(const std::vector<std::shared_ptr<Sprite>>& list,
                                               int i, const char* what) const {
    if (i >= 0 && i < static_cast<int>(list.size())) return list[static_cast<size_t>(i)];
    Log::warning(gameObject()->name() + ": " + what + " has no entry " + std::to_string(i));
    return nullptr;
}

// Copies the sprites of children named 1 to count into entries 0 to count - 1. The list only
// grows, and a missing child leaves its entry as it was: from an empty list, with "2" missing and
// "3" present, entry 1 stays null.
void Color_Bubble::fillSprites(const char* folder, int count,
                               std::vector<std::shared_ptr<Sprite>>& list) {
    for (int i = 1; i <= count; ++i) {
        const std::string path = std::string("Prefabs/") + folder + "/" + std::to_string(i);
        auto* sr = rendererOf(gameObject()->find(path));
        if (!sr || !sr->sprite) {
            Log::warning(gameObject()->name() + ": no sprite " + path);
            continue;
        }
        if (list.size() < static_cast<size_t>(i)) list.resize(static_cast<size_t>(i));
        list[static_cast<size_t>(i - 1)] = sr->sprite;
    }
}

// Characters take turns by wave: with two of them, waves 0, 1, 2 use characters 0, 1, 0.
// showCharacters uses the same remainder, so the one that reacts is the one on show.
GameObject* Color_Bubble::character(int k) const {
    if (_skeletonObjList.empty()) return nullptr;
    return _skeletonObjList[static_cast<size_t>(k) % _skeletonObjList.size()].get();
}

void Color_Bubble::startGame() {
    if (GameObject* c = gameObject()->find("Prefabs/curtain_spine")) _curtainSkeleton = c->handle();
    if (GameObject* f = gameObject()->find("Prefabs/flower_spine")) _flowerSkeleton = f->handle();
    if (!_curtainSkeleton.get() || !_flowerSkeleton.get())
        Log::warning(gameObject()->name() + ": no curtain or flower under Prefabs");
    fillSprites("Bubble", kBubbleSprites, bubbleSpriteList);
    fillSprites("Number", kBigTaps, _numberSpriteList);
    if (static_cast<int>(_skeletonObjList.size()) < 2)
        Log::warning(gameObject()->name() + ": _skeletonObjList holds fewer than two characters");
    playSound("snd_curtain");
    if (GameObject* f = _flowerSkeleton.get()) {
        // At scale 0 the flower plays unseen; waveWon gives it its visible size.
        f->transform().setLocalScale({0, 0, 1});
        f->setActive(true);
        if (auto* s = skeletonOf(f)) s->setAnimation(kIdleTrack, kFlowerGrow, false);
    }
    showCharacters();
    if (auto* s = skeletonOf(_curtainSkeleton.get()))
        s->setAnimation(kIdleTrack, kCurtainOpen, false);
    // Done once for the whole step, since the skeletons are kept from wave to wave. A second round
    // of listeners would report each finished pass twice.
    setSkeletonDelegate();
    Handle<Component> me = self();
    // The callback holds a handle, not `this`, so it does nothing if the step is gone by then.
    tween::delayedCall(kCurtainSeconds, [me] {
        auto* step = static_cast<Color_Bubble*>(me.get());
        if (!step) return;
        step->makeBubble();
        step->playSound("narr_bubble");
    })->setTarget(gameObject());
}

void Color_Bubble::showCharacters() {
    for (int k = 0; k < static_cast<int>(_skeletonObjList.size()); ++k) {
        GameObject* c = _skeletonObjList[static_cast<size_t>(k)].get();
        if (!c) continue;
        // The others are hidden by scale 0 and stay active. An empty list never gets here, so the
        // remainder cannot divide by zero.
        const bool on = k == _step % static_cast<int>(_skeletonObjList.size());
        const float sc = on ? kBubbleScale : 0;
        c->transform().setLocalScale({sc, sc, 1});
        if (on) {
            if (auto* s = skeletonOf(c)) s->playFromSetupPose(kIdleTrack, kIdle, true);
        }
    }
}

void Color_Bubble::setSkeletonDelegate() {
    Handle<Component> me = self();
    for (auto& h : _skeletonObjList) {
        if (auto* s = skeletonOf(h.get())) {
            s->addCompleteListener([me](int track, float trackTime, float end) {
                if (auto* step = static_cast<Color_Bubble*>(me.get()))
                    step->characterDone(track, trackTime, end);
            });
        }
    }
    if (auto* f = skeletonOf(_flowerSkeleton.get())) {
        f->addCompleteListener([me](int track, float trackTime, float end) {
            if (auto* step = static_cast<Color_Bubble*>(me.get()))
                step->flowerDone(track, trackTime, end);
        });
    }
}

// Builds the bubbles for the current _step, on a first try and on a retry alike. The kill has to
// come before anything is built, or it would take the new arrivals and the new time limit with it.
void Color_Bubble::makeBubble() {
    playSound("snd_bubble_appear");
    // Every running tween goes, in the whole app: the waves start from nothing.
    TweenManager::current().killAll();
    _successCnt = 0;
    _makeCnt = 0;
    _waveWon = false;
    // Only the handles are dropped here. The objects are destroyed elsewhere: by waveFailed after
    // a failure, or at the end of burst after a pop.
    _bubbleObjList.clear();
    if (_step < kWaves) {
        makeWave();
    } else {
        makeBig();
    }
    Handle<Component> me = self();
    // The time limit starts with the wave, so the bubbles' way in counts against it. If waveWon
    // does not kill it by its id first, the wave fails, and after a further wait the same wave is
    // built again.
    tween::sequence()
        ->appendInterval(kWaveSeconds)
        ->appendCallback([me] {
            if (auto* step = static_cast<Color_Bubble*>(me.get())) step->waveFailed();
        })
        ->appendInterval(kRetrySeconds)
        ->appendCallback([me] {
            if (auto* step = static_cast<Color_Bubble*>(me.get())) step->makeBubble();
        })
        ->setId(FAIL_BUBBLE)
        ->setTarget(gameObject());
}

GameObject* Color_Bubble::makeBubbleObj(float scale, Vec2 at,
                                        const std::shared_ptr<Sprite>& picture) {
    // The object's name holds the tap state: kWhole until the first tap, kCracked after it. Being
    // a child of the step puts its local position in the same coordinates as the touch point.
    GameObject* b = GameObject::create(kWhole, gameObject());
    b->transform().setLocalScale({scale, scale, 1});
    b->transform().setLocalPosition({at.x, at.y, 0});
    auto* sr = b->addComponent<SpriteRenderer>();
    sr->sprite = spriteAt(bubbleSpriteList, 0, "bubbleSpriteList");
    sr->sortingOrder = kBubbleOrder;
    GameObject* item = GameObject::create("item", b);
    auto* ir = item->addComponent<SpriteRenderer>();
    ir->sprite = picture;
    ir->sortingOrder = kItemOrder;
    return b;
}

void Color_Bubble::makeWave() {
    for (int i = 0; i < kPicturesPerWave; ++i) {
        // Each wave takes the next run of pictures: at three per wave, wave 2 would use entries 6,
        // 7 and 8.
        auto picture = spriteAt(_itemSpriteList, kPicturesPerWave * _step + i, "_itemSpriteList");
        for (int n = 0; n < kBubblesPerPicture; ++n)
            _bubbleObjList.push_back(makeBubbleObj(kBubbleScale, {}, picture)->handle());
    }
    // Up to here bubbles with the same picture are neighbours. The order has to be settled before
    // the loop, because the index decides a bubble's column and row.
    GameScene::suffle(_bubbleObjList);
    Handle<Component> me = self();
    for (int j = 0; j < static_cast<int>(_bubbleObjList.size()); ++j) {
        GameObject* b = _bubbleObjList[static_cast<size_t>(j)].get();
        const float sc = kBubbleScale * Random::range(kSizeMin, 1.0f);
        b->transform().setLocalScale({sc, sc, 1});
        b->transform().setLocalPosition({_designSize.x / 2, _designSize.y + kStartBelow, 0});
        const float r = Random::range(kRowSpreadMin, kRowSpreadMax);
        // Columns lie an eighth of the inner width apart, and odd and even ones go to different
        // rows. On a design 1280 wide the gap is (1280 - 260) * 0.125 = 127.5, so bubble 3 gets x
        // = 512.5 and a y from 380 to 440, and bubble 2 gets x = 385 and a y from 220 to 280.
        const Vec2 place{
            (_designSize.x - 2 * kRowMargin) * kColumnShare * static_cast<float>(j) + kRowMargin,
            j % 2 == 1 ? kRowY + r : kRowY - r};
        // The bubble is the target of its own tweens, so popping it stops exactly these.
        tween::sequence()
            ->appendInterval(Random::range(0.0f, kWaitMax))
            ->append(tween::jumpLocal(b, {place.x, place.y, 0}, 0, 1,
                                      Random::range(kArriveMin, kArriveMax)))
            ->appendCallback([me, bh = b->handle(), j, place] {
                auto* step = static_cast<Color_Bubble*>(me.get());
                if (GameObject* bubble = bh.get(); step && bubble)
                    step->bubbleArrived(bubble, j, place);
            })
            ->setId(arrivalId(j))
            ->setTarget(b);
    }
}

void Color_Bubble::bubbleArrived(GameObject* bubble, int j, Vec2 place) {
    ++_makeCnt;
    // Touch opens only with the last arrival, so the count must equal the number of bubbles
    // makeWave creates; with one fewer it would stay closed until the time limit.
    if (_makeCnt == kBubblesPerWave) {
        _isTouchEnable = true;
        if (!_hintShown) {
            _hintShown = true;
            if (GameObject* h = gameObject()->find("hint")) h->setActive(true);
        }
    }
    // A jump to the place where the bubble already is makes it bob, without end. It stops when the
    // tweens of its target are killed.
    tween::jumpLocal(bubble, {place.x, place.y, 0}, kBob, 1, kBobSeconds)
        ->setLoops(-1)
        ->setId(bobId(j))
        ->setTarget(bubble);
}

void Color_Bubble::makeBig() {
    const int last = static_cast<int>(_itemSpriteList.size()) - 1;
    auto picture =
        spriteAt(_itemSpriteList, std::max(last, kWaves * kPicturesPerWave), "_itemSpriteList");
    GameObject* b =
        makeBubbleObj(kBigScale, {_designSize.x / 2, _designSize.y + kBigStartBelow}, picture);
    _bubbleObjList.push_back(b->handle());
    if (GameObject* item = b->find("item"); item && picture && picture->rect().w > 0) {
        // Fits the picture to one width whatever its size: 0.5 / 220 * 220 = 0.5 for a sprite 220
        // wide, and 0.25 for one of 440. The check above keeps a zero width out of the division.
        const float sc = kBigPictureShare / picture->rect().w * kBigPicture;
        item->transform().setLocalScale({sc, sc, 1});
    }
    if (GameObject* old = _numberObj.get()) GameObject::destroy(old);
    // As a child of the bubble the number moves and is destroyed with it. It has no sprite until
    // the first tap.
    GameObject* number = GameObject::create("number", b);
    number->transform().setLocalScale({kNumberScale, kNumberScale, 1});
    number->transform().setLocalPosition({kNumberAt.x, kNumberAt.y, 0});
    number->addComponent<SpriteRenderer>()->sortingOrder = kNumberOrder;
    _numberObj = number->handle();
    Handle<Component> me = self();
    const Vec3 centre{_designSize.x / 2, _designSize.y / 2, 0};
    tween::sequence()
        ->append(tween::moveLocalY(b, centre.y, kBigArrive))
        ->appendCallback([me, bh = b->handle(), centre] {
            auto* step = static_cast<Color_Bubble*>(me.get());
            GameObject* bubble = bh.get();
            if (!step || !bubble) return;
            step->_isTouchEnable = true;
            tween::jumpLocal(bubble, centre, kBob, 1, kBobSeconds)
                ->setLoops(-1)
                ->setId(bobId(0))
                ->setTarget(bubble);
        })
        ->setId(arrivalId(0))
        ->setTarget(b);
}

void Color_Bubble::touchBegan() {
    const Vec2 p = Util::getInstance()->getTouchPos(gameObject());
    // The touch effect shows even while bubbles cannot be hit.
    if (GameScene* host = GameScene::current()) host->showEffect(p);
    if (!_isTouchEnable) return;
    const float radius = _step < kWaves ? kHitRadius : kBigHitRadius;
    for (int i = 0; i < static_cast<int>(_bubbleObjList.size()); ++i) {
        GameObject* b = _bubbleObjList[static_cast<size_t>(i)].get();
        if (!b || (local2(b) - p).length() > radius) continue;
        if (_step < kWaves) {
            popSmall(b, i);
        } else {
            tapBig(b);
        }
        // One touch hits one bubble, the first in the list within reach. Leaving at once also
        // matters because popSmall may have erased an entry from the list being walked.
        return;
    }
}

// The first tap only cracks the bubble; the second takes it out and counts it. `i` must be the
// index of `b` in the list.
void Color_Bubble::popSmall(GameObject* b, int i) {
    BlingBling::spawn(gameObject(), local2(b), kSpark, BlingBling::kTypeSpark);
    auto* sr = rendererOf(b);
    if (b->name() == kWhole) {
        b->setName(kCracked);
        if (sr) sr->setAlpha(kCrackedAlpha);
        return;
    }
    // Off the list before it bursts, so that further touches and waveFailed pass it by.
    _bubbleObjList.erase(_bubbleObjList.begin() + i);
    burst(b);
    if (++_successCnt >= kBubblesPerWave) waveWon();
}

// The burst: the picture fades, the cracked bubble shows, then it bursts and fades away.
void Color_Bubble::burst(GameObject* b) {
    if (auto* ir = rendererOf(b->find("item"))) tween::fade(ir, 0, kPictureFade);
    auto* sr = rendererOf(b);
    if (sr) {
        sr->sprite = spriteAt(bubbleSpriteList, 1, "bubbleSpriteList");
        sr->setAlpha(1);
    }
    Handle<Component> me = self();
    // Not the bubble's own: its tweens are killed in here.
    tween::delayedCall(kBurstAfter, [me, bh = b->handle()] {
        auto* step = static_cast<Color_Bubble*>(me.get());
        GameObject* bubble = bh.get();
        if (!step || !bubble) return;
        // Ends the bobbing. It has to come before the fade below, which has the same target and
        // would be killed too.
        TweenManager::current().killTarget(bubble);
        auto* r = rendererOf(bubble);
        if (!r) {
            GameObject::destroy(bubble);
            return;
        }
        r->sprite = step->spriteAt(step->bubbleSpriteList, 2, "bubbleSpriteList");
        tween::sequence()
            ->append(tween::fade(r, 0, kBurstFade))
            ->appendCallback([bh] {
                if (GameObject* o = bh.get()) GameObject::destroy(o);
            })
            ->setTarget(bubble);
    })->setTarget(gameObject());
}

void Color_Bubble::tapBig(GameObject* b) {
    BlingBling::spawn(gameObject(), local2(b), kBigSpark, BlingBling::kTypeSpark,
                      BlingBling::kOrder, kBigSparkScale);
    if (GameObject* n = _numberObj.get()) {
        if (auto* nr = rendererOf(n)) {
            // The count is read before it goes up, so the first tap shows entry 0, the sprite of
            // the child named "1".
            nr->sprite = spriteAt(_numberSpriteList, _successCnt, "_numberSpriteList");
            nr->setAlpha(0);
            // A quick second tap would otherwise leave two fades pulling at the same alpha.
            TweenManager::current().kill(FADE_NUMBER);
            tween::sequence()
                ->append(tween::fade(nr, 1, kNumberIn))
                ->append(tween::fade(nr, 0, kNumberOut))
                ->setId(FADE_NUMBER)
                ->setTarget(n);
        }
    }
    if (++_successCnt < kBigTaps) return;
    burst(b);
    waveWon();
}

void Color_Bubble::waveWon() {
    _isTouchEnable = false;
    _successCnt = 0;
    // Tells characterDone that a finished cheer may start the next wave; nextWave clears it again,
    // so one win moves on once.
    _waveWon = true;
    SoundManager::getInstance()->playEffect(kSuccess);
    if (GameObject* f = _flowerSkeleton.get()) {
        f->transform().setLocalScale({kBubbleScale, kBubbleScale, 1});
        f->setActive(true);
        if (auto* s = skeletonOf(f)) {
            reset(s);
            s->setAnimation(kHappyTrack, kFlowerGrow, true);
        }
    }
    // Without this the time limit would go on and fail a wave already won.
    TweenManager::current().kill(FAIL_BUBBLE);
    playClip(anyOf(yahoAudioList));
    auto* s = skeletonOf(character(_step));
    reset(s);
    // Without the character's cheer to wait for, the next wave comes at once.
    if (!s || !s->setAnimation(kHappyTrack, kHappy, true)) {
        Handle<Component> me = self();
        tween::delayedCall(0, [me] {
            if (auto* step = static_cast<Color_Bubble*>(me.get())) step->nextWave();
        })->setTarget(gameObject());
    }
}

// Runs inside the time-limit sequence, so it leaves that one alive to build the retry. _step stays
// as it is, and bubbles already bursting are off the list and finish by themselves.
void Color_Bubble::waveFailed() {
    for (int k = 0; k < static_cast<int>(_bubbleObjList.size()); ++k) {
        GameObject* b = _bubbleObjList[static_cast<size_t>(k)].get();
        TweenManager::current().kill(arrivalId(k));
        if (!b) continue;
        TweenManager::current().killTarget(b);
        GameObject::destroy(b);
    }
    _bubbleObjList.clear();
    _isTouchEnable = false;
    auto* s = skeletonOf(character(_step));
    reset(s);
    if (s) s->setAnimation(kCryTrack, kCry, true);
    playClip(anyOf(cryAudioList));
}

// Called after each pass of a looping animation. Comparing for equality makes the reaction end on
// one exact pass: crying returns to idle, and a cheer moves on to the next wave.
void Color_Bubble::characterDone(int track, float trackTime, float end) {
    const int n = passes(trackTime, end);
    if (track == kCryTrack && n == kReactionLoops) {
        auto* s = skeletonOf(character(_step));
        reset(s);
        if (s) s->setAnimation(kIdleTrack, kIdle, true);
    } else if (track == kHappyTrack && n == kReactionLoops && _waveWon) {
        nextWave();
    }
}

void Color_Bubble::nextWave() {
    _waveWon = false;
    // Steps below kWaves are the small waves and step kWaves is the big bubble. With kWaves at 2,
    // steps 0 and 1 lead on, and finishing step 2 ends the game.
    const int finished = _step;
    ++_step;
    if (finished >= kWaves) {
        endColorEvent_Bubble.invoke();
        return;
    }
    for (auto& h : _skeletonObjList)
        reset(skeletonOf(h.get()));
    showCharacters();
    Handle<Component> me = self();
    // The pause must outlast the last burst, 0.3 + 0.4 = 0.7 seconds against 1. makeBubble kills
    // every tween, and a burst cut short would leave its bubble in the scene.
    tween::delayedCall(kNextWaveAfter, [me] {
        if (auto* step = static_cast<Color_Bubble*>(me.get())) step->makeBubble();
    })->setTarget(gameObject());
}

void Color_Bubble::flowerDone(int track, float trackTime, float end) {
    // Only the looping growth that waveWon starts is counted; the one played at the start runs on
    // the idle track.
    if (track != kHappyTrack || passes(trackTime, end) != kReactionLoops) return;
    GameObject* f = _flowerSkeleton.get();
    if (auto* s = skeletonOf(f)) s->clearTracks();
    if (f) f->setActive(false);
}

// Offers the first bubble still there, so repeated calls give the same one until enough taps have
// removed it. The answer is false while touch is closed, which makes the caller wait out arrivals
// and reactions.
bool Color_Bubble::autoplayTouch(Vec2& design) {
    if (!inputOpen() || !_isTouchEnable) return false;
    for (auto& h : _bubbleObjList) {
        if (GameObject* b = h.get()) {
            design = designPoint(gameObject(), local2(b));
            return true;
        }
    }
    return false;
}

}  // namespace lw::app
