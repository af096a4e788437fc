/*
 * Runs a drag-and-drop round in which stickers are picked up at their start spots and dropped on
 * matching end places. One index ties three lists together: the start object waits, the move
 * object follows the finger in its stead, and the end object marks the target. setPlayEnable has
 * the board fade in, after which _isStart is set; the touch handlers then carry one drag at a time
 * through _selectedIdx. A drop either snaps into place or flies home, and the last snap leads
 * through finish to endStickerEvent. Tween ids let a new touch cancel animations that are still
 * running.
 */
#include "app/games/reward/StickerGame.h"

#include <cmath>
#include <limits>
#include <string>

#include "app/audio/SoundManager.h"
#include "app/core/Util.h"
#include "app/host/GameScene.h"
#include "app/widgets/BlingBling.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/Tweens.h"

namespace lw::app {

LW_REGISTER_COMPONENT(StickerGame);

namespace {
constexpr float kShowDelay = 0.1f;
constexpr float kShowSeconds = 1;
constexpr float kPulseWait = 2;
constexpr float kPulseLead = 3;
constexpr float kPulseStagger = 0.1f;
constexpr float kPulseTail = 2;
constexpr float kPulseScale = 120;
constexpr float kPulseHalf = 0.2f;
constexpr float kHoverScale = 110;
constexpr float kDropScale = 90;
constexpr float kSnapSeconds = 0.5f;
constexpr float kBackSeconds = 0.1f;
constexpr float kEndWait = 1;
constexpr float kEndFadeSeconds = 1;
constexpr float kOffScreen = -500;
constexpr Vec2 kBlingSize{100, 100};
constexpr const char* kIn = "in";
constexpr const char* kOut = "out";
constexpr const char* kClick = "Sound/snd_click";
constexpr float kBotArrived = 1;

SpriteRenderer* rendererOf(GameObject* o) {
    return o ? o->getComponent<SpriteRenderer>() : nullptr;
}

Vec2 pixelSize(const std::shared_ptr<Sprite>& s) {
    return s ? Vec2{s->rect().w, s->rect().h} : Vec2{0, 0};
}

Vec2 local2(GameObject* o) {
    Vec3 p = o->transform().localPosition();
    return {p.x, p.y};
}

std::string formatName(const char* format, int oneBased) {
    return std::string(format) + " " + std::to_string(oneBased);
}
}  // namespace

void StickerGame::awake() {
    _isTouchEnable = _isStart = _isBeginTouch = false;
    _designSize = Util::getDesignSize();
    _selectedIdx = -1;
    _endType = EndType::NORMAL;
    // Counts end places, not start stickers, so a surplus start sticker need not be placed to
    // finish.
    _maxSuccessCnt = static_cast<int>(endInfo.infoList.size());
    if (!_made) makeObjects();
}

void StickerGame::onDestroy() {
    // The object may outlive this component (a step removes the game when it is done).
    TweenManager::current().killTarget(gameObject());
    // The backdrop's fade is looked up by its renderer, not by this object, and its completion
    // callback captures this, so it has to be killed as well.
    if (auto* b = rendererOf(_bottomObj.get())) TweenManager::current().killTarget(b);
}

GameObject* StickerGame::makeSticker(GameObject* parent, const char* format, int i,
                                     const StickerInfo::Info& info, float scale, Vec2 position,
                                     int order, float alpha) {
    GameObject* o = GameObject::create(formatName(format, i + 1), parent);
    o->transform().setLocalScale({scale, scale, 1});
    o->transform().setLocalPosition({position.x, position.y, 0});
    auto* sr = o->addComponent<SpriteRenderer>();
    sr->sprite = info.sprite;
    sr->sortingOrder = order;
    sr->setAlpha(alpha);
    return o;
}

// Builds the objects once, in the state they have before the show: start stickers at scale 0 and
// alpha 0, drag copies parked off screen, and end places already at full size and alpha. The
// backdrop's alpha is 0 until startAnimation fades it in.
void StickerGame::makeObjects() {
    _made = true;
    GameObject* self = gameObject();
    GameObject* bottom = GameObject::create("bottom", self);
    bottom->transform().setLocalPosition({bottomInfo.position.x, bottomInfo.position.y, 0});
    auto* sr = bottom->addComponent<SpriteRenderer>();
    sr->sortingOrder = bottomInfo.orderInLayer;
    sr->color = {bottomInfo.color.r, bottomInfo.color.g, bottomInfo.color.b, 0};
    if (bottomInfo.sprite) {
        sr->sprite = bottomInfo.sprite;
        bottom->transform().setLocalScale({kSpriteScale, kSpriteScale, 1});
    } else {
        const auto& layer = Util::getInstance()->layerSprite;
        sr->sprite = layer;
        Vec2 px = pixelSize(layer);
        // A layer picture without a size would mean dividing by zero. A layer 10 px wide that must
        // cover 800 gets 80 times kSpriteScale.
        if (px.x > 0 && px.y > 0) {
            bottom->transform().setLocalScale({kSpriteScale / px.x * bottomInfo.size.x,
                                               kSpriteScale / px.y * bottomInfo.size.y, 1});
        }
    }
    _bottomObj = bottom->handle();

    // These parents are given no position or scale here, because the stickers' local positions are
    // compared directly with touches taken in this object's space.
    GameObject* startParent = GameObject::create("startParent", self);
    GameObject* moveParent = GameObject::create("moveParent", self);
    GameObject* endParent = GameObject::create("endParent", self);
    for (int i = 0; i < static_cast<int>(startInfo.infoList.size()); ++i) {
        auto& e = startInfo.infoList[static_cast<size_t>(i)];
        e.obj = makeSticker(startParent, "start", i, e, 0, e.position, startInfo.orderInLayer, 0)
                    ->handle();
        e.isEnabled = true;
    }
    for (int i = 0; i < static_cast<int>(moveInfo.infoList.size()); ++i) {
        auto& e = moveInfo.infoList[static_cast<size_t>(i)];
        e.obj = makeSticker(moveParent, "move", i, e, kSpriteScale, {kOffScreen, kOffScreen},
                            moveInfo.orderInLayer, 1)
                    ->handle();
        e.isEnabled = true;
    }
    for (int i = 0; i < static_cast<int>(endInfo.infoList.size()); ++i) {
        auto& e = endInfo.infoList[static_cast<size_t>(i)];
        e.obj =
            makeSticker(endParent, "end", i, e, kSpriteScale, e.position, endInfo.orderInLayer, 1)
                ->handle();
        e.isEnabled = true;
    }
}

// Null for an index out of range, -1 included, and for an object that is gone, so callers can pass
// an unset index and test only the result. moveObj and endObj follow the same rule.
GameObject* StickerGame::startObj(int i) const {
    return i >= 0 && i < static_cast<int>(startInfo.infoList.size())
               ? startInfo.infoList[static_cast<size_t>(i)].obj.get()
               : nullptr;
}
GameObject* StickerGame::moveObj(int i) const {
    return i >= 0 && i < static_cast<int>(moveInfo.infoList.size())
               ? moveInfo.infoList[static_cast<size_t>(i)].obj.get()
               : nullptr;
}
GameObject* StickerGame::endObj(int i) const {
    return i >= 0 && i < static_cast<int>(endInfo.infoList.size())
               ? endInfo.infoList[static_cast<size_t>(i)].obj.get()
               : nullptr;
}

// The live object's position wins over the configured one, so a place moved after its creation is
// still the one aimed at.
Vec2 StickerGame::endPosition(int idx) const {
    if (GameObject* e = endObj(idx)) return local2(e);
    return idx >= 0 && idx < static_cast<int>(endInfo.infoList.size())
               ? endInfo.infoList[static_cast<size_t>(idx)].position
               : Vec2{0, 0};
}

// The touch flag changes at once, but _isStart follows only about 1.1 s after enabling: kShowDelay
// plus the backdrop's fade.
void StickerGame::setPlayEnable(bool isEnable) {
    Log::debug("sticker setplayenable");
    _isTouchEnable = isEnable;
    if (isEnable) {
        tween::delayedCall(kShowDelay, [this] { startAnimation(); })->setTarget(gameObject());
    }
}

void StickerGame::startAnimation() {
    auto* bottom = rendererOf(_bottomObj.get());
    for (auto& e : startInfo.infoList) {
        GameObject* o = e.obj.get();
        if (!o) continue;
        o->transform().setLocalScale({kSpriteScale, kSpriteScale, 1});
        if (auto* sr = rendererOf(o)) tween::fade(sr, 1, kShowSeconds);
    }
    auto shown = [this] {
        _isStart = true;
        scheduleScale();
    };
    // The end of the backdrop's fade is what opens the game; without a backdrop it opens
    // immediately.
    if (!bottom) {
        shown();
        return;
    }
    tween::fade(bottom, 1, kShowSeconds)->onComplete(shown);
}

// Queues the hint pulses for a pause in play: 2 s here plus kPulseLead make 5 s before the first
// sticker swells. touchBegan kills the wait by its id, and touchEnded queues it anew unless the
// round is over.
void StickerGame::scheduleScale() {
    tween::sequence()
        ->appendInterval(kPulseWait)
        ->appendCallback([this] { startScaleAnimation(); })
        ->setId(START_SCALE_SEQUENCE)
        ->setTarget(gameObject());
}

void StickerGame::startScaleAnimation() {
    int k = 0;
    for (auto& e : startInfo.infoList) {
        GameObject* o = e.obj.get();
        if (!e.isEnabled || !o) continue;
        // The stagger is added to the lead and taken off the tail, so the loops share a period of
        // 5.4 s and the wave keeps its shape. The third enabled sticker has a step of 0.2: it
        // waits 3.2 s, pulses for 0.4 s and rests for 1.8 s. Counting only enabled stickers leaves
        // no gap in the wave.
        const float step = kPulseStagger * static_cast<float>(k++);
        tween::sequence()
            ->appendInterval(kPulseLead + step)
            ->append(tween::scale(o, kPulseScale, kPulseHalf))
            ->append(tween::scale(o, kSpriteScale, kPulseHalf))
            ->appendInterval(kPulseTail - step)
            ->setLoops(-1)
            ->setId(START_SCALE_ANIMATION)
            ->setTarget(o);
    }
}

// A killed loop leaves its sticker at whatever size it had just then, hence the reset to
// kSpriteScale.
void StickerGame::stopScaleAnimation() {
    Log::debug("stopScaleAnimation");
    TweenManager::current().kill(START_SCALE_ANIMATION);
    for (auto& e : startInfo.infoList) {
        if (GameObject* o = e.obj.get())
            o->transform().setLocalScale({kSpriteScale, kSpriteScale, 1});
    }
}

void StickerGame::endStickerGame() {
    endStickerEvent.invoke();
}

void StickerGame::touchBegan() {
    Vec2 p = Util::getInstance()->getTouchPos(gameObject());
    if (GameScene* host = GameScene::current()) host->showEffect(p);

    int picked = -1;
    float nearest = std::numeric_limits<float>::max();
    int nearestIdx = -1;
    for (int i = 0; i < static_cast<int>(startInfo.infoList.size()); ++i) {
        const auto& e = startInfo.infoList[static_cast<size_t>(i)];
        GameObject* o = e.obj.get();
        if (!e.isEnabled || !o) continue;
        Vec2 c = local2(o);
        Vec2 half = pixelSize(e.sprite) * 0.5f;
        // A touch inside a sticker's picture wins at once, in list order; otherwise the nearest
        // centre within kPickRadius is taken. Half the pixel size serves as local units: an 80 x
        // 60 sprite at (100, 50) covers x from 60 to 140 and y from 20 to 80.
        if (std::fabs(p.x - c.x) <= half.x && std::fabs(p.y - c.y) <= half.y) {
            picked = i;
            break;
        }
        float d = (p - c).length();
        if (d < kPickRadius && d < nearest) {
            nearest = d;
            nearestIdx = i;
        }
    }
    if (picked < 0) picked = nearestIdx;
    GameObject* start = startObj(picked);
    GameObject* move = moveObj(picked);
    if (!start || !move) return;

    SoundManager::getInstance()->playEffect(kClick);
    TweenManager::current().kill(START_SCALE_SEQUENCE);
    stopScaleAnimation();
    _selectedIdx = picked;
    // The copy's name holds the drag state: "out" away from its place, "in" over it. touchMoved
    // acts only when the state changes, so hovering does not pile up pulse loops, and touchEnded
    // decides by this name.
    move->setName(kOut);
    // A sticker still flying home can be picked again, since only isEnabled is tested. Without
    // this kill, the flight's last callback would hide the copy in mid-drag.
    TweenManager::current().kill(BACK_ANIMATION + picked);
    start->setActive(false);
    move->setActive(true);
    _isBeginTouch = true;
}

void StickerGame::touchMoved() {
    if (!_isBeginTouch) return;
    GameObject* move = moveObj(_selectedIdx);
    if (!move) return;
    Vec2 p = Util::getInstance()->getTouchPos(gameObject());
    move->transform().setLocalPosition({p.x, p.y, 0});
    GameObject* end = endObj(_selectedIdx);
    // A sticker without an end place never turns "in", so it goes home when released.
    if (!end) return;
    const float d = (p - local2(end)).length();
    if (d <= kSnapRadius && move->name() == kOut) {
        move->setName(kIn);
        tween::sequence()
            ->append(tween::scale(move, kHoverScale, kPulseHalf))
            ->append(tween::scale(move, kSpriteScale, kPulseHalf))
            ->setLoops(-1)
            ->setId(MOVE_SCALE_ANIMATION)
            ->setTarget(move);
    } else if (d > kSnapRadius && move->name() == kIn) {
        move->setName(kOut);
        if (TweenManager::current().kill(MOVE_SCALE_ANIMATION) > 0)
            move->transform().setLocalScale({kSpriteScale, kSpriteScale, 1});
    }
}

void StickerGame::touchEnded() {
    if (!_isBeginTouch) return;
    _isBeginTouch = false;
    const int idx = _selectedIdx;
    GameObject* move = moveObj(idx);
    GameObject* start = startObj(idx);
    if (!move || !start) return;
    auto& tm = TweenManager::current();
    if (tm.kill(MOVE_SCALE_ANIMATION) > 0)
        move->transform().setLocalScale({kDropScale, kDropScale, 1});

    GameObject* end = endObj(idx);
    if (move->name() == kIn && end) {
        // Takes the sticker out of picking, pulsing, the bot's choice and the closing fade. Its
        // start object was already deactivated in touchBegan and stays so.
        startInfo.infoList[static_cast<size_t>(idx)].isEnabled = false;
        auto* msr = rendererOf(move);
        Vec2 at = local2(end);
        move->transform().setLocalPosition({at.x, at.y, 0});
        if (msr) {
            msr->sortingOrder = endInfo.orderInLayer + 1;
            msr->setAlpha(0);
            tween::fade(msr, 1, kSnapSeconds);
        }
        tween::scale(move, kSpriteScale, kSnapSeconds)->setEase(Ease::OutBounce);
        if (_isEndFade) {
            if (auto* esr = rendererOf(end)) {
                // The callback holds a handle instead of a pointer because the place may be
                // destroyed during the half second of fading.
                tween::fade(esr, 0, kSnapSeconds)->onComplete([h = end->handle()] {
                    if (GameObject* o = h.get()) o->setActive(false);
                });
            } else {
                end->setActive(false);
            }
        } else {
            end->setActive(false);
        }
        BlingBling::spark(gameObject(), at, kBlingSize);
        // Counted before the events go out; the end of the round is tested only after both have
        // returned, so listeners hear of the last sticker before finish() runs.
        ++_successCnt;
        successStickerEvent.invoke(idx);
        successStickerEventWithGameObj.invoke(move, idx);
        if (_successCnt == _maxSuccessCnt) {
            finish();
            return;
        }
    } else {
        const auto& s = startInfo.infoList[static_cast<size_t>(idx)];
        const auto& m = moveInfo.infoList[static_cast<size_t>(idx)];
        const float sw = pixelSize(s.sprite).x;
        const float mw = pixelSize(m.sprite).x;
        // Shrinks or grows the copy to the start sticker's drawn width, so the swap at the end of
        // the flight does not jump. A start sprite 60 px wide and a move sprite of 120 px give
        // half of kSpriteScale; the callback then restores full scale for the next drag.
        const float back = mw > 0 ? kSpriteScale * (sw / mw) : kSpriteScale;
        Vec2 home = local2(start);
        tween::sequence()
            ->append(tween::moveLocal(move, {home.x, home.y, 0}, kBackSeconds))
            ->join(tween::scale(move, back, kBackSeconds))
            ->appendCallback([hs = start->handle(), hm = move->handle()] {
                if (GameObject* o = hs.get()) o->setActive(true);
                if (GameObject* o = hm.get()) {
                    o->setActive(false);
                    o->transform().setLocalScale({kSpriteScale, kSpriteScale, 1});
                }
            })
            ->setId(BACK_ANIMATION + idx)
            ->setTarget(move);
    }
    _selectedIdx = -1;
    scheduleScale();
}

// Closes touches, then ends the round: FAST raises the end event after 1 s. Otherwise a 1 s wait
// is followed by a 1 s fade of the backdrop and of start stickers that were not placed, and the
// event comes at 2 s.
void StickerGame::finish() {
    _isTouchEnable = false;
    if (_endType == EndType::FAST) {
        tween::delayedCall(kEndWait, [this] { endStickerGame(); })->setTarget(gameObject());
        return;
    }
    tween::sequence()
        ->appendInterval(kEndWait)
        ->appendCallback([this] {
            if (auto* b = rendererOf(_bottomObj.get())) tween::fade(b, 0, kEndFadeSeconds);
            for (auto& e : startInfo.infoList) {
                if (!e.isEnabled) continue;
                if (auto* sr = rendererOf(e.obj.get())) tween::fade(sr, 0, kEndFadeSeconds);
            }
        })
        ->appendInterval(kEndFadeSeconds)
        ->appendCallback([this] { endStickerGame(); })
        ->setTarget(gameObject());
}

bool StickerGame::nextLoose(Vec2& from, Vec2& to) const {
    if (!_isStart || !_isTouchEnable) return false;
    for (int i = 0; i < static_cast<int>(startInfo.infoList.size()); ++i) {
        const auto& e = startInfo.infoList[static_cast<size_t>(i)];
        GameObject* o = e.obj.get();
        // An inactive start sticker is being dragged or is on its way home, so the bot passes over
        // it until it is back.
        if (!e.isEnabled || !o || !o->activeInHierarchy() || !endObj(i)) continue;
        from = local2(o);
        to = endPosition(i);
        return true;
    }
    return false;
}

bool StickerGame::autoplayPress(Vec2& design) {
    Vec2 from, to;
    if (!inputOpen() || !nextLoose(from, to)) return false;
    design = designPoint(gameObject(), from);
    return true;
}

bool StickerGame::autoplayHold(Vec2& design) {
    if (_selectedIdx < 0 || !_isBeginTouch) return false;
    const Vec2 to = endPosition(_selectedIdx);
    const Vec2 at = Util::getInstance()->getTouchPos(gameObject());
    const Vec2 d = to - at;
    const float len = d.length();
    // Let go one frame after arriving, once the sticker has seen itself over its place.
    if (len <= kBotArrived) return false;
    const float step = kBotDragSpeed * Time::unscaledDeltaTime();
    // The last step lands exactly on the place instead of overshooting, which brings the distance
    // under kBotArrived for the next call.
    design = designPoint(gameObject(), len <= step ? to : at + d * (step / len));
    return true;
}

}  // namespace lw::app
