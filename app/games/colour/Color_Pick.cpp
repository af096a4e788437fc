/*
 * Runs a drag step in which the child pulls pictures, or ready-made skeleton objects when isCat is
 * set, into a target zone. An item's index and its slot in _places belong together: indexes below
 * _goalCnt are right, the others wrong, and _places keeps the home each one returns to. The
 * object's name carries its state during play, from untouched to kIn or kOut and finally kEnd. A
 * press selects an item, moves update that name, and the release reads it to deliver the item or
 * send it home. The places must therefore be built in awake before a touch arrives, and the last
 * delivery closes input and fires the end event.
 */
#include "app/games/colour/Color_Pick.h"

#include <algorithm>
#include <string>

#include "app/audio/SoundManager.h"
#include "app/core/Util.h"
#include "app/host/GameScene.h"
#include "app/widgets/BlingBling.h"
#include "app/widgets/TouchHint.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/resources/Resources.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/Tweens.h"

namespace lw::app {

LW_REGISTER_COMPONENT(Color_Pick);

namespace {
constexpr const char* kClick = "Sound/snd_click";
constexpr const char* kFail = "Sound/snd_fail";
constexpr const char* kHand = "default/hand";
constexpr int kHandOrder = 900;
// The hand's fingertip is its picture's top left; it sits on the item's centre.
constexpr Vec2 kHandOffset{0.44f, -0.48f};
constexpr Vec2 kSparkSize{100, 100};
constexpr float kBobLow = 3, kBobHigh = 5, kBobMin = 2, kBobMax = 3;
constexpr float kLineFade = 0.5f;
constexpr int kLineOrder = 1;
constexpr float kSquash = 0.9f;
constexpr float kSquashIn = 0.1f;
constexpr float kSquashOut = 1;
constexpr float kBotArrived = 2;
constexpr int kMaxJumpLoops = 2;

SpriteRenderer* rendererOf(GameObject* o) {
    return o ? o->getComponent<SpriteRenderer>() : nullptr;
}

// Handles both kinds of item: a picture has a sprite renderer, a cat a skeleton, and whichever
// component is absent is skipped. A null object is ignored.
void setOrder(GameObject* o, int order) {
    if (auto* sr = rendererOf(o)) sr->sortingOrder = order;
    if (auto* s = o ? o->getComponent<SkeletonAnimation>() : nullptr) s->sortingOrder = order;
}

// The object must not be null; callers check first.
Vec2 local2(const GameObject* o) {
    const Vec3 p = o->transform().localPosition();
    return {p.x, p.y};
}

// Keeps the object's own z, so moving an item in the plane does not change its depth.
void setLocal2(GameObject* o, Vec2 p) {
    o->transform().setLocalPosition({p.x, p.y, o->transform().localPosition().z});
}

// Repeats the whole list `times` times before mixing, so a short list can still fill every slot: 2
// sprites taken 3 times give 6 entries, of which the caller uses the first 3. An empty list or a
// count of 0 gives an empty result.
template <class T>
std::vector<T> pool(const std::vector<T>& from, int times) {
    std::vector<T> out;
    for (int i = 0; i < times; ++i)
        out.insert(out.end(), from.begin(), from.end());
    GameScene::suffle(out);
    return out;
}
}  // namespace

// A missing child gives an empty handle, so each later use has to test get(). `needed` only
// decides whether the gap is logged.
Handle<GameObject> Color_Pick::find(const char* name, bool needed) {
    GameObject* o = gameObject()->find(name);
    if (!o && needed) Log::warning(gameObject()->name() + ": no child " + name);
    return o ? o->handle() : Handle<GameObject>();
}

void Color_Pick::awake() {
    ColorStep::awake();
    _successCnt = 0;
    _jumpSndId = -1;
    _selectedIdx = -1;
    _rectObj = find("rect", true);
    // The rectangle only marks the drop zone: its position and scale are still read while it is
    // hidden.
    if (GameObject* r = _rectObj.get()) r->setActive(false);
    _leftSkeleton = find("left_spine", false);
    _rightSkeleton = find("right_spine", false);
    _cartObj = find("Cart", true);
    _cartBody = find("Cart/cart", true);
    _xObj = find("x", true);
    setInfo();
    if (GameObject* arrow = arrowObj.get()) {
        tween::jumpLocal(arrow, arrow->transform().localPosition(), kArrowJump, 1, kArrowSeconds)
            ->setLoops(-1);
    }
}

// Stops the delivery sound, which would otherwise be able to play on after the step is gone.
void Color_Pick::onDestroy() {
    stopSound(_jumpSndId);
}

// Fills _places and _goalCnt, either from the cats already in the scene or by creating items.
void Color_Pick::setInfo() {
    _places.clear();
    if (isCat) {
        for (auto& h : catObjList) {
            GameObject* c = h.get();
            // A dead handle still adds an entry, because _places is looked up with the same index
            // as the cat list.
            _places.push_back(c ? local2(c) : Vec2{});
        }
        // With 5 cats and maxSuccessCnt 3, indexes 0 to 2 are right and 3 and 4 are wrong. With
        // only 2 cats the goal drops to 2, so the step can still be finished.
        _goalCnt = std::min<int>(maxSuccessCnt, static_cast<int>(catObjList.size()));
        if (_goalCnt < maxSuccessCnt)
            Log::warning(gameObject()->name() + ": catObjList holds fewer than maxSuccessCnt");
        return;
    }
    makeItems();
}

// Lays out maxSuccessCnt right items and fills up to displayCnt with wrong ones: displayCnt 6 and
// maxSuccessCnt 4 give 2 wrong items. Mixing the places, not the items, hides the right ones among
// the wrong while their indexes stay in front.
void Color_Pick::makeItems() {
    const int wrongCnt = std::max(0, displayCnt - maxSuccessCnt);
    std::vector<Vec2> places = displayPosList;
    GameScene::suffle(places);
    if (static_cast<int>(places.size()) < displayCnt)
        Log::warning(gameObject()->name() + ": displayPosList holds fewer places than displayCnt");
    if (goodSpriteList.empty()) Log::warning(gameObject()->name() + ": goodSpriteList is empty");
    if (wrongSpriteList.empty() && wrongCnt > 0)
        Log::warning(gameObject()->name() + ": wrongSpriteList is empty");
    const auto good = pool(goodSpriteList, maxSuccessCnt);
    const auto wrong = pool(wrongSpriteList, wrongCnt);
    // Right items come first: an item's index tells whether it is right.
    struct Want {
        const char* name;
        std::shared_ptr<Sprite> sprite;
    };
    std::vector<Want> wants;
    for (int i = 0; i < maxSuccessCnt && i < static_cast<int>(good.size()); ++i)
        wants.push_back({kGood, good[static_cast<size_t>(i)]});
    _goalCnt = static_cast<int>(wants.size());
    for (int i = 0; i < wrongCnt && i < static_cast<int>(wrong.size()); ++i)
        wants.push_back({kWrong, wrong[static_cast<size_t>(i)]});
    // Items without a place are not created. The goal shrinks with them, or the step would wait
    // for deliveries that cannot happen.
    if (static_cast<int>(places.size()) < _goalCnt) _goalCnt = static_cast<int>(places.size());
    for (size_t k = 0; k < wants.size() && k < places.size(); ++k) {
        GameObject* item = GameObject::create(wants[k].name, gameObject());
        item->transform().setLocalScale({kItemScale, kItemScale, 1});
        setLocal2(item, places[k]);
        auto* sr = item->addComponent<SpriteRenderer>();
        sr->sprite = wants[k].sprite;
        sr->sortingOrder = kItemOrder;
        _itemObjList.push_back(item->handle());
        // Must come before the bobbing starts, which reads this item's home through placeOf.
        _places.push_back(places[k]);
        if (isBallon) ballonJumpAnimation(item, static_cast<int>(k));
    }
    // A 4-year-old sees what to drag: a hand on the first red thing until the first touch.
    if (!_itemObjList.empty()) {
        // The hand is a child of the first item, so it moves and scales with it and its offset is
        // in the item's local units.
        GameObject* hand = GameObject::create("hint", _itemObjList.front().get());
        hand->transform().setLocalPosition({kHandOffset.x, kHandOffset.y, 0});
        auto* sr = hand->addComponent<SpriteRenderer>();
        sr->sprite = Resources::load<Sprite>(kHand);
        sr->sortingOrder = kHandOrder;
        hand->addComponent<TouchHint>();
    }
}

// Jumps from the home place back to the same place, so the endless loop has no drift. The random
// height and duration keep the balloons out of step. The item is set as the tween's target so that
// a press can stop it with killTarget.
void Color_Pick::ballonJumpAnimation(GameObject* itemObj, int idx) {
    if (!itemObj) return;
    const Vec2 p = placeOf(idx);
    tween::jumpLocal(itemObj, {p.x, p.y, 0}, Random::range(kBobLow, kBobHigh), 1,
                     Random::range(kBobMin, kBobMax))
        ->setLoops(-1)
        ->setTarget(itemObj);
}

// An index outside the list yields the origin instead of reading past the end.
Vec2 Color_Pick::placeOf(int idx) const {
    if (idx < 0 || idx >= static_cast<int>(_places.size())) return {};
    return _places[static_cast<size_t>(idx)];
}

// Opens input and registers the handlers that bring the characters back to idle after a reaction.
void Color_Pick::startGame() {
    playClip(narrAudio);
    _isTouchEnable = true;
    // The listener can outlive this component, so it holds a handle and checks it on each call.
    Handle<Component> me = self();
    if (auto* left = componentOf<SkeletonAnimation>(_leftSkeleton)) {
        left->addCompleteListener([me, left](int track, float trackTime, float end) {
            auto* step = static_cast<Color_Pick*>(me.get());
            if (!step) return;
            if (track == kHappyTrack || track == kSadTrack) {
                // The happy and sad reactions play once on their own tracks; when one completes,
                // the idle loop takes over again.
                left->playFromSetupPose(kIdleTrack, kIdle, true);
            } else if (track == kDoneTrack && end > 0 &&
                       static_cast<int>(trackTime / end + 1e-3f) <= kMaxJumpLoops) {
                // Repeats the jump sound during the final celebration. The division gives the
                // number of finished loops, and the small addition absorbs rounding: 1.5999 / 0.8
                // counts as 2, not 1. Loops 1 and 2 replay the sound, loop 3 does not. Only the
                // left character does this, so the pair does not double the sound.
                SoundManager::getInstance()->playEffect(kJumpSound, step->jumpSndDelay);
            }
        });
    }
    if (auto* right = componentOf<SkeletonAnimation>(_rightSkeleton)) {
        right->addCompleteListener([right](int track, float, float) {
            if (track == kHappyTrack || track == kSadTrack)
                right->playFromSetupPose(kIdleTrack, kIdle, true);
        });
    }
    // With no right item no delivery could ever end the step, so it ends here at once.
    if (_goalCnt <= 0) {
        Log::warning(gameObject()->name() + ": no right item to pick; the step ends");
        _isTouchEnable = false;
        endColorEvent_Pick.invoke();
    }
}

Vec2 Color_Pick::zoneCentre() const {
    GameObject* r = _rectObj.get();
    return r ? local2(r) : Vec2{};
}

// Turns the rectangle's scale into a size: a scale of 50 with a design size of 200 gives 50 * 200
// * 0.01 = 100. Without a rectangle the size is zero.
Vec2 Color_Pick::zoneSize() const {
    GameObject* r = _rectObj.get();
    if (!r) return {};
    const Vec3 s = r->transform().localScale();
    return {s.x * _designSize.x * 0.01f, s.y * _designSize.y * 0.01f};
}

// The edges count as inside. A centre of 10 and a size of 20 accept 0 to 20 on that axis.
bool Color_Pick::inZone(Vec2 p) const {
    const Vec2 c = zoneCentre(), s = zoneSize() * 0.5f;
    return p.x >= c.x - s.x && p.x <= c.x + s.x && p.y >= c.y - s.y && p.y <= c.y + s.y;
}

// Picks the first item in list order within touchDistance of the finger, which need not be the
// nearest one.
void Color_Pick::touchBegan() {
    const Vec2 p = Util::getInstance()->getTouchPos(gameObject());
    const auto& list = items();
    for (int i = 0; i < static_cast<int>(list.size()); ++i) {
        GameObject* item = list[static_cast<size_t>(i)].get();
        // A delivered item is out of play, and once it hangs under the cart its local position can
        // no longer be compared with the touch point.
        if (!item || item->name() == kEnd) continue;
        if ((local2(item) - p).length() > touchDistance) continue;
        if (GameObject* arrow = arrowObj.get()) {
            GameObject::destroy(arrow);
            arrowObj.reset();
        }
        SoundManager::getInstance()->playEffect(kClick);
        // Ends bobbing or a flight home that is still running; either would pull the item away
        // from the finger.
        TweenManager::current().killTarget(item);
        setLocal2(item, placeOf(i));
        if (isCat) {
            if (auto* s = item->getComponent<SkeletonAnimation>()) {
                s->setToSetupPose();
                s->clearTracks();
            }
        }
        setOrder(item, kDragOrder);
        _selectedIdx = i;
        _isBeginTouch = true;
        // Runs one move at once, so the item jumps to the finger and a press without any movement
        // still gets its zone state updated.
        touchMoved();
        return;
    }
}

// Moves the item with the finger and acts only when it crosses the zone's border; the name
// remembers the side it was on. A wrong item keeps the name kIn after its drop, and the first move
// outside the zone turns it into kOut.
void Color_Pick::touchMoved() {
    if (!_isBeginTouch || _selectedIdx < 0) return;
    GameObject* item = items()[static_cast<size_t>(_selectedIdx)].get();
    if (!item) return;
    const Vec2 p = Util::getInstance()->getTouchPos(gameObject());
    setLocal2(item, p);
    GameObject* cart = _cartBody.get();
    const bool inside = inZone(p);
    if (inside && item->name() != kIn) {
        item->setName(kIn);
        item->transform().setLocalScale({kZoneScale, kZoneScale, 1});
        // The pulse loops until it is killed by its id, on leaving the zone or on release.
        tween::sequence()
            ->append(tween::scale(item, kPulseScale, kPulseSeconds))
            ->append(tween::scale(item, kItemScale, kPulseSeconds))
            ->setLoops(-1)
            ->setId(item_SCALE)
            ->setTarget(item);
        if (cart) {
            // Stops a squash left from the previous delivery, which would keep overwriting the
            // cart's scale.
            TweenManager::current().killTarget(cart);
            if (!isBallon) cart->transform().setLocalScale({kCartGrow, kCartGrow, 1});
        }
    } else if (!inside && item->name() == kIn) {
        item->setName(kOut);
        item->transform().setLocalScale({kItemScale, kItemScale, 1});
        TweenManager::current().kill(item_SCALE);
        if (cart && !isBallon) cart->transform().setLocalScale({1, 1, 1});
    }
}

void Color_Pick::resetCharacters() {
    for (auto* h : {&_leftSkeleton, &_rightSkeleton}) {
        if (auto* s = componentOf<SkeletonAnimation>(*h)) {
            s->setToSetupPose();
            s->clearTracks();
        }
    }
}

void Color_Pick::reactCharacters(const char* animation, int track, bool loop) {
    for (auto* h : {&_leftSkeleton, &_rightSkeleton}) {
        if (auto* s = componentOf<SkeletonAnimation>(*h)) s->setAnimation(track, animation, loop);
    }
}

// Ends the drag. The name set by the last move, not a new position test, decides whether the item
// was dropped in the zone.
void Color_Pick::touchEnded() {
    if (!_isBeginTouch || _selectedIdx < 0) return;
    _isBeginTouch = false;
    const int idx = _selectedIdx;
    // Cleared before any return below, so a later move or release cannot act on this item again.
    _selectedIdx = -1;
    GameObject* item = items()[static_cast<size_t>(idx)].get();
    if (!item) return;
    stopSound(_jumpSndId);
    if (item->name() != kIn) {
        flyBack(item, idx, 0);
        return;
    }
    // Clears the tracks of an earlier reaction first, so that the new one does not play on top of
    // it.
    resetCharacters();
    item->transform().setLocalScale({kItemScale, kItemScale, 1});
    TweenManager::current().kill(item_SCALE);
    if (GameObject* cart = _cartBody.get()) cart->transform().setLocalScale({1, 1, 1});
    if (idx < _goalCnt) {
        deliver(item);
        return;
    }
    playClip(cryAudio);
    reactCharacters(kSad, kSadTrack, false);
    SoundManager::getInstance()->playEffect(kFail);
    if (GameObject* x = _xObj.get()) {
        // A second wrong drop restarts the cross from transparent instead of letting two fades
        // fight over its alpha.
        TweenManager::current().killTarget(x);
        auto* sr = rendererOf(x);
        if (sr) sr->setAlpha(0);
        x->setActive(true);
        if (sr) {
            tween::sequence()
                ->append(tween::fade(sr, 1, kMarkFade))
                ->append(tween::fade(sr, 0, kMarkFade))
                ->setTarget(x);
        }
    }
    // The wait is the item's own, so a second wrong drop (which kills the cross's fade) cannot
    // leave this one in the cart.
    flyBack(item, idx, kWrongWait);
}

// Places a right item in the cart, plays the reactions and counts it. _successCnt still holds the
// number of earlier deliveries here, so it serves as a zero-based index: the first delivery uses
// entry 0 and the smile clip, the second entry 1 and the yaho clip.
void Color_Pick::deliver(GameObject* item) {
    playClip(_successCnt % 2 == 0 ? smileAudio : yahoAudio);
    _jumpSndId = SoundManager::getInstance()->playEffect(kJumpSound, jumpSndDelay);
    if (GameObject* cart = _cartObj.get())
        BlingBling::spawn(gameObject(), local2(cart), kSparkSize, BlingBling::kTypeSpark);
    // From now on touchBegan and the bot skip this item.
    item->setName(kEnd);
    setOrder(item, kDeliveredOrder);
    Vec2 target = local2(_cartObj.get() ? _cartObj.get() : item);
    if (!cartItemPosList.empty()) {
        // Deliveries beyond the list share its last place: with 3 places, the fourth and fifth
        // also go to entry 2.
        const size_t k = std::min(static_cast<size_t>(_successCnt), cartItemPosList.size() - 1);
        if (static_cast<size_t>(_successCnt) >= cartItemPosList.size())
            Log::warning(gameObject()->name() + ": cartItemPosList has no place " +
                         std::to_string(_successCnt));
        target = cartItemPosList[k];
    }
    auto* sr = rendererOf(item);
    // A balloon fades in at its place and gets a string; other items fall into the cart.
    if (isBallon) {
        setLocal2(item, target);
        if (sr) {
            sr->setAlpha(0);
            tween::fade(sr, 1, kLineFade)->setTarget(item);
        }
        const size_t n = static_cast<size_t>(_successCnt);
        if (n < ballonLineSpriteList.size() && n < ballonLinePositionList.size()) {
            GameObject* line = GameObject::create("line", gameObject());
            line->transform().setLocalScale({kItemScale, kItemScale, 1});
            setLocal2(line, ballonLinePositionList[n]);
            auto* lr = line->addComponent<SpriteRenderer>();
            lr->sprite = ballonLineSpriteList[n];
            lr->sortingOrder = kLineOrder;
            lr->setAlpha(0);
            tween::fade(lr, 1, kLineFade);
        } else {
            Log::warning(gameObject()->name() + ": no balloon string for delivery " +
                         std::to_string(n));
        }
    } else {
        // Raises the item by half its picture's height so that the place marks its bottom edge.
        // touchEnded has just set the scale to kItemScale, so the ratio is 1 and a picture 80 high
        // moves up by 40.
        if (isAnchorPos && sr && sr->sprite)
            target.y += sr->sprite->rect().h * 0.5f * item->transform().localScale().y / kItemScale;
        setLocal2(item, {target.x, target.y + kDropHeight});
        Handle<GameObject> cartH = _cartBody;
        const bool cat = isCat;
        tween::moveLocalY(item, target.y, kDropSeconds)
            ->setEase(Ease::OutBounce)
            ->setTarget(item)
            ->onComplete([item, cartH, cat] {
                // The item joins the cart only after landing, so the cart's squash does not
                // distort its fall while it is still in the air.
                if (GameObject* cart = cartH.get()) item->setParent(cart, true);
                if (auto* s = cat ? item->getComponent<SkeletonAnimation>() : nullptr)
                    s->setAnimation(kIdleTrack, kIdle, true);
            });
        // The cart squashes quickly and bounces back while the item drops.
        if (GameObject* cart = _cartBody.get()) {
            tween::sequence()
                ->append(tween::scaleY(cart, kSquash, kSquashIn))
                ->append(tween::scaleY(cart, 1, kSquashOut)->setEase(Ease::OutBounce))
                ->setTarget(cart);
        }
    }
    // Raised only after the places and strings above have been looked up with the old value.
    ++_successCnt;
    if (_successCnt >= _goalCnt) {
        // Closes input before the event is sent, so no further item can be picked. The final happy
        // animation loops on its own track, where a normal delivery plays it once.
        _isTouchEnable = false;
        reactCharacters(kHappy, kDoneTrack, true);
        endColorEvent_Pick.invoke();
    } else {
        reactCharacters(kHappy, kHappyTrack, false);
    }
}

// Sends the item home after an optional wait. Since the item is the sequence's target, grabbing it
// again cancels the wait, the flight and the arrival callback together.
void Color_Pick::flyBack(GameObject* item, int idx, float delay) {
    const Vec2 home = placeOf(idx);
    Handle<Component> me = self();
    auto* seq = tween::sequence();
    if (delay > 0) seq->appendInterval(delay);
    // Speed based, so the time grows with the distance and near and far items travel equally fast.
    seq->append(tween::moveLocal(item, {home.x, home.y, 0}, kFlyBackSpeed)->setSpeedBased())
        ->appendCallback([me, idx] {
            if (auto* step = static_cast<Color_Pick*>(me.get())) step->arrived(idx);
        })
        ->setTarget(item);
}

// The item keeps its drag order during the flight and drops back among the others only here, where
// its idle motion also starts again.
void Color_Pick::arrived(int idx) {
    GameObject* item = items()[static_cast<size_t>(idx)].get();
    if (!item) return;
    if (isCat) {
        if (auto* s = item->getComponent<SkeletonAnimation>())
            s->setAnimation(kIdleTrack, kIdle, true);
    }
    setOrder(item, kItemOrder);
    if (isBallon) ballonJumpAnimation(item, idx);
}

// Offers the bot the first right item not yet delivered; wrong items are left out because their
// indexes start at _goalCnt.
bool Color_Pick::autoplayPress(Vec2& design) {
    if (!inputOpen() || _isBeginTouch) return false;
    const auto& list = items();
    for (int i = 0; i < _goalCnt && i < static_cast<int>(list.size()); ++i) {
        GameObject* item = list[static_cast<size_t>(i)].get();
        if (!item || item->name() == kEnd) continue;
        design = designPoint(gameObject(), local2(item));
        return true;
    }
    return false;
}

// Moves the bot's finger towards the zone's centre by at most one frame's step. With 100 left and
// a step of 25 it goes a quarter of the way; once the step covers the rest it lands exactly on the
// centre. False means release.
bool Color_Pick::autoplayHold(Vec2& design) {
    if (_selectedIdx < 0 || !_isBeginTouch) return false;
    const Vec2 to = zoneCentre();
    const Vec2 at = Util::getInstance()->getTouchPos(gameObject());
    const Vec2 d = to - at;
    const float len = d.length();
    // Let go one frame after arriving, once the item has seen itself over the cart.
    if (len <= kBotArrived) return false;
    const float step = kBotDragSpeed * Time::unscaledDeltaTime();
    design = designPoint(gameObject(), len <= step ? to : at + d * (step / len));
    return true;
}

}  // namespace lw::app
