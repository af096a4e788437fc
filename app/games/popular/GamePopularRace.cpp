/*
 * Runs a side-scrolling race in which the racer keeps its place while the road layers and the
 * items move left past it. startGame leads through initGame and makeGame to callBackWithType,
 * which sets the speed ramp going; raceUpdate then scrolls, spawns and clears items, and contacts
 * come in through itemTrigerCallBack and go on to getItem. Letters earn cards, a speed item starts
 * a fever, and an obstacle slides, stops or throws the racer. The outcomes meet in _status,
 * _moveSpeed and the tween ids, so an effect must kill the tweens it replaces before it sets its
 * own. The last card leads to finishGame and then endGame.
 */
#include "app/games/popular/GamePopularRace.h"

#include <cmath>

#include "app/audio/SoundManager.h"
#include "app/core/Util.h"
#include "app/games/popular/Race_Triger.h"
#include "app/host/GameScene.h"
#include "app/widgets/MySkeleton.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/Tweens.h"

namespace lw::app {

LW_REGISTER_COMPONENT(GamePopularRace);
// The nested Item is registered by hand under its dotted name; the initializer runs at program
// start.
static const bool lw_registered_GamePopularRace_Item =
    ComponentRegistry::instance().add<GamePopularRace::Item>("GamePopularRace.Item");

// True until the first awake of the process, which draws the starting racer; later races alternate
// from there.
bool GamePopularRace::_isFirst = true;

namespace {
constexpr int kRaceStep = 0;
constexpr float kStartAfter = 1;
constexpr float kFeverLift = 100;
constexpr float kCatchSpeed = 2500;
constexpr float kToRacerHeight = 200;
constexpr float kToRacerSeconds = 0.8f;
constexpr float kItemFade = 0.6f;
// Four full turns, made in kKickSeconds.
constexpr float kKickTurn = 1440;
constexpr float kKickSeconds = 0.5f;
constexpr Vec2 kKickTo{1500, 700};
constexpr float kKickSpread = 100;
constexpr float kObstacleFade = 0.3f;
constexpr float kJumpTilt = 20;
constexpr float kBounce1 = 50, kBounce1Seconds = 0.3f;
constexpr float kBounce2 = 10, kBounce2Seconds = 0.2f;
// Four shakes of four 0.1 s moves last 1.6 s, so recovery at 1.65 s comes just after the racer is
// back in place. Change these numbers together.
constexpr float kSlideShake = 20, kSlideStep = 0.1f, kSlideRecover = 1.65f;
constexpr int kSlideShakes = 4;
// Twenty shakes of four 0.025 s moves last 2 s, and recovery follows at 2.05 s.
constexpr float kCrashShake = 5, kCrashStep = 0.025f, kCrashRecover = 2.05f;
constexpr int kCrashShakes = 20;
// Scaled by the far layer's speed so that a crash pushes the two layers in the same proportion as
// scrolling moves them.
constexpr float kCrashPushFar = 50 * GamePopularRace::kFarLayerSpeed;
constexpr float kCrashPushNear = 50, kCrashPushBox = 50, kCrashPushSeconds = 0.2f;
constexpr float kBombHeight = 400, kBombSeconds = 0.5f, kBombSpin = 1080;
// Height and seconds of the bounces after the throw. They add 1 s to kBombSeconds, so the bomb
// holds the racer for 1.5 s.
constexpr float kBombBounces[4][2] = {{50, 0.4f}, {30, 0.3f}, {20, 0.2f}, {10, 0.1f}};
constexpr float kCorraShadowDrop = 10;
// Change of the shadow's width per unit of height: a racer 300 above rest gives 100 - 10 = 90.
constexpr float kShadowShrink = -10.0f / 300.0f;
constexpr int kPassers = 6;
constexpr int kControllers = 4;
constexpr float kPasserDepth = 303;
constexpr int kPasserOrder = 1;
constexpr int kLetterOrder = 3, kSpeedOrder = 3, kObstacleOrder = 4, kObstacleShadowOrder = 3;
constexpr float kBananaY = 120, kBoxY = 125, kBombY = 140, kBoxScale = 80;
constexpr float kFinishTo = -250;
constexpr float kReduceAfter = 2, kEndAfter = 1;
constexpr int kSurprisedPasses = 2;
constexpr int kFeverPasses = 5;
constexpr const char* kBgmFun = "Sound/Bgm/bgm_fun";
constexpr const char* kTwinkle = "Sound/twinkle_1";
constexpr const char* kPassersPath = "2/Character";
// The bot taps when an item will meet the racer at the top of the jump.
constexpr float kBotLead = GamePopularRace::kJumpDownAfter;
// The window is 0.05 s wide in all. A bot asked at 30 frames a second, about every 0.033 s, cannot
// step over it.
constexpr float kBotLeadSlack = 0.025f;
// A jump keeps the racer off the ground from just after the tap until just before landing, and
// an item on the ground is missed if it passes the racer in that time.
constexpr float kBotGroundBefore = 0.45f;
constexpr float kBotGroundAfter = 1.25f;
// Items below this height count as on the ground for the bot. The obstacle heights of 120, 125 and
// 140 all fall under it.
constexpr float kAirBelow = 250;
constexpr Vec2 kBotTap{kDesignWidth * 0.5f, kDesignHeight * 0.5f};

using Status = GamePopularRace::CHARACTER_STATUS;
using ItemType = GamePopularRace::Item::TYPE;

void setX(GameObject* o, float x) {
    Vec3 p = o->transform().localPosition();
    o->transform().setLocalPosition({x, p.y, p.z});
}

// Sets the order on whichever renderer the object itself carries; children keep theirs. Null is
// accepted because makeInterrupt passes the result of a search for a shadow that may not exist.
void setOrder(GameObject* o, int order) {
    if (!o) return;
    if (auto* r = o->getComponent<SpriteRenderer>()) r->sortingOrder = order;
    if (auto* s = o->getComponent<SkeletonAnimation>()) s->sortingOrder = order;
}
}  // namespace

void GamePopularRace::Item::fields(Fields<Item>& f) {
    f("type", &Item::type)("kind", &Item::kind)("alphabetCnt", &Item::alphabetCnt);
}

void GamePopularRace::fields(Fields<GamePopularRace>& f) {
    f("soundObject", &GamePopularRace::soundObject)("panel", &GamePopularRace::panel)(
        "gameTemplate", &GamePopularRace::gameTemplate)(
        "_controllerList", &GamePopularRace::_controllerList)("tarvoSpeedTemplate",
                                                              &GamePopularRace::tarvoSpeedTemplate)(
        "corraSpeedTemplate", &GamePopularRace::corraSpeedTemplate)(
        "bananaTemplate", &GamePopularRace::bananaTemplate)(
        "boxTemplate", &GamePopularRace::boxTemplate)("bombTemplate",
                                                      &GamePopularRace::bombTemplate);
}

// initGame flips _isTarvo before it builds a race, so the value drawn here is the opposite of the
// first racer: true makes Corra run first.
void GamePopularRace::awake() {
    MiniGame::awake();
    _itemObjList.clear();
    _alphabetIdxList.clear();
    if (_isFirst) {
        _isTarvo = Random::range(0, 2) == 0;
        _isFirst = false;
    }
    steps(kRaceStep)
        .onUpdate([this] { raceUpdate(); })
        .onTouchBegan([this] { touchRace(); })
        .botTouch([this](Vec2& d) { return botRace(d); });
}

int GamePopularRace::playSound(const std::string& name, float volume) const {
    return soundObject.play(name, "GamePopularRace", 0, false, volume);
}

// Layer 1 is the far one and layer 2 the near one. The result is null when the race or the layer
// is absent, so callers must check it.
GameObject* GamePopularRace::layer(int i) const {
    GameObject* bg = _bgParentObj.get();
    return bg ? bg->find(std::to_string(i)) : nullptr;
}

void GamePopularRace::startGame() {
    SoundManager::getInstance()->playBackground(kBgmFun);
    initGame();
}

// Resets the whole state for a new run and swaps the racer. It can be called while an earlier race
// still exists, and it stops before building anything if the template or the panel is missing.
void GamePopularRace::initGame() {
    _isTarvo = !_isTarvo;
    _isPrevBoost = _isPrevinterrupt = _isFever = false;
    _successCnt = _alphabetAppearCnt = _alphabetSuccessCnt = 0;
    _isTouchEnable = _isUpdateEnable = false;
    _isBeginTouch = false;
    _characterOriginPos = kRestPosition;
    // Counts as road already covered, so the first item needs kItemGap less this much travel.
    _itemMakeCurDistance = kFirstItemAt;
    _moveSpeed = 0;
    _status = Status::NORMAL;
    _itemObjList.clear();
    _alphabetIdxList.clear();
    _lostAlphabetIdxList.clear();
    // A race the child left early is still on screen under the new one.
    if (GameObject* old = _gameObj.get()) GameObject::destroy(old);
    _gameObj.reset();
    if (!gameTemplate || !panel.get()) {
        Log::error("GamePopularRace: no race template or panel");
        return;
    }
    GameObject* race = gameTemplate->instantiate(panel.get());
    if (!race) return;
    race->setName("Race");
    race->transform().setLocalScale({1, 1, 1});
    race->transform().setLocalPosition({0, 0, 0});
    race->setActive(true);
    _gameObj = race->handle();
    // Must come before makeGame, which deals the controllers to the passers-by in list order.
    GameScene::suffle(_controllerList);
    makeGame();
    tween::delayedCall(kStartAfter, [this] {
        callBackWithType(START_GAME);
    })->setTarget(gameObject());
}

// Finds the parts of the race by name and keeps handles to them. _gameObj must be live, as the
// race is used here without a check; a missing part is logged or left as an empty handle.
void GamePopularRace::makeGame() {
    GameObject* race = _gameObj.get();
    GameObject* bg = race->find("Bg");
    _bgParentObj = bg ? bg->handle() : Handle<GameObject>();
    if (GameObject* passers =
            _bgParentObj.get() ? _bgParentObj.get()->find(kPassersPath) : nullptr) {
        for (int i = 0; i < kPassers && !_controllerList.empty(); ++i) {
            GameObject* p = GameObject::create(std::to_string(i + 1), passers);
            p->transform().setLocalScale({100, 100, 1});
            // The passers-by stand one design width apart, so number 5 is four widths to the right
            // of number 1, whose controller it shares.
            p->transform().setLocalPosition({kDesignCentre.x + kDesignWidth * static_cast<float>(i),
                                             _designSize.y - kPasserDepth, 0});
            p->addComponent<SpriteRenderer>()->sortingOrder = kPasserOrder;
            // Passers-by 5 and 6 take the controllers of 1 and 2, so the 4096 wrap is seamless.
            const size_t c = static_cast<size_t>(i < kControllers ? i : i - kControllers);
            p->addComponent<SpriteAnimator>()->setController(
                _controllerList[c % _controllerList.size()]);
        }
    } else {
        Log::warning("GamePopularRace: the race has no Bg/2/Character for the passers-by");
    }
    GameObject* character = race->find("Character");
    GameObject* shadow = character ? character->find("shadow") : nullptr;
    _shadowObj = shadow ? shadow->handle() : Handle<GameObject>();
    if (shadow) {
        shadow->setActive(true);
        if (!_isTarvo) {
            Vec3 p = shadow->transform().localPosition();
            // raceUpdate moves the shadow in x and keeps its y, so this drop lasts for the whole
            // race.
            shadow->transform().setLocalPosition({p.x, p.y - kCorraShadowDrop, p.z});
        }
    }
    Log::debug(std::string("GamePopularRace: racer ") + racerKey());
    GameObject* r = character ? character->find(_isTarvo ? "1" : "2") : nullptr;
    _racerObj = r ? r->handle() : Handle<GameObject>();
    if (!r) {
        Log::error(std::string("GamePopularRace: the race has no Character/") +
                   (_isTarvo ? "1" : "2"));
    } else {
        r->setActive(true);
        for (const char* body : {"Body/1", "Body/2"}) {
            // The bodies get a handle to this game so that their contacts can be reported to it.
            if (auto* t = r->find(body) ? r->find(body)->getComponent<Race_Triger>() : nullptr)
                t->gamePopularRace = Handle<GamePopularRace>(this);
        }
        auto* s = r->getComponent<SkeletonAnimation>();
        _characterAnimation = Handle<SkeletonAnimation>(s);
        if (s) {
            // The listener holds a handle instead of a bare pointer, so a clip that completes
            // after the game is gone does nothing.
            Handle<Component> self(this);
            s->addCompleteListener([self](int track, float trackTime, float end) {
                if (auto* g = static_cast<GamePopularRace*>(self.get()))
                    g->onRacerComplete(track, trackTime, end);
            });
        }
    }
    _alphabetIdxList.clear();
    for (int i = 0; i < kLetterCount; ++i)
        _alphabetIdxList.push_back(i);
    GameScene::suffle(_alphabetIdxList);
    // Items hang under the race, so destroying the race takes them along. This parent does not
    // scroll; raceUpdate moves the items one by one.
    GameObject* items = GameObject::create("Item", race);
    _itemParentObj = items->handle();
}

// Starts the driving for START_GAME and ignores other types. Until then the speed is 0 and touch
// is off.
void GamePopularRace::callBackWithType(int type) {
    if (type != START_GAME) return;
    playSound("narr");
    _isUpdateEnable = true;
    playRacer(0, "1", true, false);
    speedUp(true, SPEED::normal, true);
    _status = Status::NORMAL;
    _isTouchEnable = true;
    if (GameObject* hint = _gameObj.get() ? _gameObj.get()->find("hint") : nullptr)
        hint->setActive(true);
}

// Changes the speed by kRamp at once, then calls itself again after kRampSeconds until it reaches
// endSpeed, where it clamps and stops. The pending call carries the id SPEED_UP: killing that id
// freezes the speed where it is, and must be done before another ramp starts or the two would both
// change _moveSpeed. isFirst plays the sound on the first step of a ramp.
void GamePopularRace::speedUp(bool isUp, float endSpeed, bool isFirst) {
    if (isUp) {
        if (isFirst) playSound("snd_move");
        _moveSpeed += kRamp;
        if (_moveSpeed >= endSpeed) {
            _moveSpeed = endSpeed;
            return;
        }
    } else {
        _moveSpeed -= kRamp;
        if (_moveSpeed <= endSpeed) {
            _moveSpeed = endSpeed;
            return;
        }
    }
    tween::sequence()
        ->appendInterval(kRampSeconds)
        ->appendCallback([this, isUp, endSpeed] { speedUp(isUp, endSpeed, false); })
        ->setId(SPEED_UP)
        ->setTarget(gameObject());
}

// Moves a layer without moving the hit obstacles that ride on it: their local x changes by the
// opposite amount. In an unscaled layer at -4000, an item at 4500 shows at 500; after a shift of
// 4000 the layer is at 0 and the item at 500, the same place.
void GamePopularRace::shiftLayer(GameObject* l, float dx) {
    setX(l, l->transform().localPosition().x + dx);
    for (size_t i = 0; i < l->childCount(); ++i) {
        GameObject* c = l->child(i);
        if (c->getComponent<Item>()) setX(c, c->transform().localPosition().x - dx);
    }
}

void GamePopularRace::scrollLayer(GameObject* l, float dx, float period) {
    if (!l) return;
    setX(l, l->transform().localPosition().x + dx);
    // Adding a period, instead of setting x to 0, keeps the overshoot, so the wrap does not jump.
    // One period is added per call, which assumes that dx is smaller than a period.
    if (l->transform().localPosition().x <= -period) shiftLayer(l, period);
}

// Moves the world by one frame: shadow, layers, items, fever catches, then a new item if one is
// due. Does nothing without a racer.
void GamePopularRace::raceUpdate() {
    GameObject* r = racer();
    if (!r) return;
    const Vec3 at = r->transform().localPosition();
    if (GameObject* shadow = _shadowObj.get()) {
        Vec3 p = shadow->transform().localPosition();
        shadow->transform().setLocalPosition({at.x, p.y, p.z});
        shadow->transform().setLocalScale({(at.y - kRestPosition.y) * kShadowShrink + 100, 100, 1});
    }
    // The same distance drives the near layer, the items and the spacing counter, which keeps
    // items fixed to the road at any speed. The far layer takes a fraction or multiple of it
    // through kFarLayerSpeed.
    const float d = Time::deltaTime() * _moveSpeed;
    scrollLayer(layer(1), -kFarLayerSpeed * d, kFarLayerPeriod);
    scrollLayer(layer(2), -d, kNearLayerPeriod);
    _itemMakeCurDistance += d;

    // Fever catches are collected first and handled after the loop, because getItem removes the
    // item from _itemObjList and would upset the index used here.
    _scratch.clear();
    for (size_t i = 0; i < _itemObjList.size();) {
        GameObject* o = _itemObjList[i].get();
        // An object destroyed elsewhere leaves an empty handle, which is dropped. The index stays
        // put after an erase, since the next item has moved into its slot.
        if (!o) {
            _itemObjList.erase(_itemObjList.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        Vec3 p = o->transform().localPosition();
        p.x -= d;
        o->transform().setLocalPosition(p);
        Item* item = o->getComponent<Item>();
        const bool letter = item && item->type == ItemType::ALPHABET;
        // During a fever, letters in reach are drawn in without a collision. The left-edge test is
        // skipped meanwhile, so items passed in a fever are cleared on the first update after it.
        if (_isFever) {
            if (letter && (Vec2{p.x, p.y} - Vec2{at.x, at.y}).length() <= kFeverReach)
                _scratch.push_back(_itemObjList[i]);
        } else if (p.x <= kItemEndX) {
            // A miss of the last appearance ends this letter's round: the count goes back to 0, so
            // it cannot leak into the next letter, and the letter rejoins the queue. An earlier
            // miss needs no action, as the count then falls short at the end.
            if (letter && item->alphabetCnt == kAppearances) {
                _alphabetSuccessCnt = 0;
                _alphabetIdxList.push_back(item->kind);
            }
            GameObject::destroy(o);
            _itemObjList.erase(_itemObjList.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        ++i;
    }
    for (const auto& h : _scratch) {
        GameObject* o = h.get();
        if (!o) continue;
        // Turned off before the letter starts its flight, so that its collider takes no further
        // part.
        if (auto* c = o->getComponent<Collider2D>()) c->setEnabled(false);
        getItem(o);
    }
    if (_successCnt != kCardsToFinish && _itemMakeCurDistance >= kItemGap) {
        // Subtracting the gap carries the overshoot into the next one, so the average spacing
        // stays kItemGap. With a gap of 600, a counter at 610 goes on from 10.
        _itemMakeCurDistance -= kItemGap;
        makeItem();
    }
}

// Gives an instantiated object its place at the right edge and its Item data, and lists it so that
// raceUpdate moves it. It sets the scale to 100, so a caller that wants another scale must set it
// afterwards.
GameObject* GamePopularRace::placeItem(GameObject* o, const char* name, float y, ItemType type,
                                       int kind) {
    o->setName(name);
    o->setActive(true);
    o->transform().setLocalScale({100, 100, 1});
    o->transform().setLocalPosition({kItemStartX, y, 0});
    auto* item = o->addComponent<Item>();
    item->type = type;
    item->kind = kind;
    _itemObjList.push_back(o->handle());
    return o;
}

// Puts out the letter at the front of the queue, which must not be empty. A letter stays at the
// front for kAppearances spawns, numbered from 1 in alphabetCnt, and then leaves; other items may
// come in between. Returns false when the race has no such letter, and makeItem then picks another
// kind.
bool GamePopularRace::makeAlphabet() {
    _isPrevinterrupt = false;
    const int l = _alphabetIdxList.front();
    const std::string path = "Alphabet/" + std::to_string(l);
    GameObject* tpl = _gameObj.get() ? _gameObj.get()->find(path) : nullptr;
    if (!tpl) {
        const std::string where = _gameObj.get() ? _gameObj.get()->path() + "/" + path : path;
        Log::warning("GamePopularRace: no letter " + where + "; it leaves the queue");
        // Without this the missing letter would stay at the front and block the ones behind it.
        _alphabetIdxList.erase(_alphabetIdxList.begin());
        _alphabetAppearCnt = 0;
        return false;
    }
    const float y = Random::range(0.0f, 100.0f) <= 50 ? kGroundY : kAirY;
    GameObject* o =
        placeItem(tpl->clone(_itemParentObj.get()), "Alphabet", y, ItemType::ALPHABET, l);
    setOrder(o, kLetterOrder);
    _alphabetAppearCnt += 1;
    o->getComponent<Item>()->alphabetCnt = _alphabetAppearCnt;
    if (_alphabetAppearCnt == kAppearances) {
        _alphabetAppearCnt = 0;
        _alphabetIdxList.erase(_alphabetIdxList.begin());
    }
    return true;
}

// Makes a random obstacle, or returns false when its template gives nothing. The two name tables
// are indexed by the kind, so their order must match the values of BANANA, BOX and BOMB.
bool GamePopularRace::makeInterrupt() {
    const int k = Random::range(0, 3);
    static constexpr const char* kNames[] = {"Banana", "Box", "Bomb"};
    static constexpr const char* kFields[] = {"bananaTemplate", "boxTemplate", "bombTemplate"};
    const std::shared_ptr<Template>& t = k == BANANA ? bananaTemplate
                                         : k == BOX  ? boxTemplate
                                                     : bombTemplate;
    GameObject* o = t ? t->instantiate(_itemParentObj.get()) : nullptr;
    if (!o) {
        Log::warning(std::string("GamePopularRace: no ") + kFields[k] + " for the " + kNames[k] +
                     "; another item comes instead");
        return false;
    }
    // Set after the object exists, so a failed attempt does not force a letter next.
    _isPrevinterrupt = true;
    const float y = k == BANANA ? kBananaY : k == BOX ? kBoxY : kBombY;
    placeItem(o, kNames[k], y, ItemType::INTERRUPT, k);
    setOrder(o, kObstacleOrder);
    setOrder(o->find("shadow"), kObstacleShadowOrder);
    // Comes after placeItem, which would otherwise put the scale back to 100.
    if (k == BOX) o->transform().setLocalScale({kBoxScale, kBoxScale, 1});
    return true;
}

// Makes the speed item of the current racer. _isPrevBoost makes the next makeItem prefer an
// obstacle if no letter comes.
bool GamePopularRace::makeSpeed() {
    const std::shared_ptr<Template>& t = _isTarvo ? tarvoSpeedTemplate : corraSpeedTemplate;
    GameObject* o = t ? t->instantiate(_itemParentObj.get()) : nullptr;
    if (!o) {
        Log::warning(std::string("GamePopularRace: no ") + racerKey() +
                     "SpeedTemplate; another item comes instead");
        return false;
    }
    _isPrevBoost = true;
    _isPrevinterrupt = false;
    const float y = Random::range(0.0f, 100.0f) <= 50 ? kGroundY : kAirY;
    setOrder(placeItem(o, "Speed", y, ItemType::SPEED, 0), kSpeedOrder);
    return true;
}

// Chooses the next item. With letters waiting, about 50% of items are letters, 37.5% obstacles
// (75% of the rest) and 12.5% speed items. After an obstacle a letter is tried without regard to
// the draw, and after a speed item an obstacle is tried before another speed item.
void GamePopularRace::makeItem() {
    // Read before it is cleared; makeSpeed sets it again if this item is a speed item too.
    const bool prevBoost = _isPrevBoost;
    _isPrevBoost = false;
    // Letters that were seen to the end but not fully caught come back, in a new order, once the
    // main queue is empty.
    if (_alphabetIdxList.empty() && !_lostAlphabetIdxList.empty()) {
        GameScene::suffle(_lostAlphabetIdxList);
        _alphabetIdxList.swap(_lostAlphabetIdxList);
        _lostAlphabetIdxList.clear();
    }
    const float r = Random::range(0.0f, 100.0f);
    if (!_alphabetIdxList.empty() && (r <= 50 || _isPrevinterrupt) && makeAlphabet()) return;
    // A kind whose template is missing gives way to the other.
    if (prevBoost || Random::range(0.0f, 100.0f) <= 75) {
        if (!makeInterrupt()) makeSpeed();
    } else if (!makeSpeed()) {
        makeInterrupt();
    }
}

// Decides whether a contact counts. isBig tells the two kinds of contact apart: letters and speed
// items need the big one, a banana the small one, a box takes either. Items no longer in
// _itemObjList are ignored, so two contacts with the same item take it once.
void GamePopularRace::itemTrigerCallBack(Collider2D* col, bool isBig) {
    GameObject* o = col ? col->gameObject() : nullptr;
    Item* item = o ? o->getComponent<Item>() : nullptr;
    if (!item) return;
    bool listed = false;
    for (const auto& h : _itemObjList)
        listed |= h.get() == o;
    if (!listed) return;
    bool take = false;
    switch (item->type) {
        case ItemType::ALPHABET:
            // In a fever, raceUpdate takes letters by distance instead.
            take = !_isFever && isBig;
            break;
        case ItemType::SPEED:
            take = isBig;
            break;
        case ItemType::INTERRUPT:
            if (item->kind == BANANA) {
                take = !isBig;
            } else if (item->kind == BOX) {
                take = true;
            } else {
                const bool jumping = _status == Status::JUMP_UP || _status == Status::JUMP_DOWN;
                // In the air a bomb needs the small contact, so it is easier to clear; in any
                // other state, sliding included, it needs the big one.
                take = jumping ? !isBig : isBig;
            }
            break;
    }
    if (!take) return;
    col->setEnabled(false);
    Log::debug("col === " + o->name());
    getItem(o);
}

void GamePopularRace::removeItem(GameObject* itemObj) {
    for (size_t i = 0; i < _itemObjList.size(); ++i) {
        if (_itemObjList[i].get() == itemObj) {
            _itemObjList.erase(_itemObjList.begin() + static_cast<std::ptrdiff_t>(i));
            return;
        }
    }
}

// Takes the item out of the list first, so raceUpdate stops moving it and a second contact is
// refused. From here the handler for its kind has to animate the object and destroy it.
void GamePopularRace::getItem(GameObject* itemObj) {
    Item* item = itemObj ? itemObj->getComponent<Item>() : nullptr;
    if (!item) return;
    removeItem(itemObj);
    switch (item->type) {
        case ItemType::ALPHABET:
            catchLetter(itemObj, item);
            break;
        case ItemType::SPEED:
            takeSpeed(itemObj);
            break;
        case ItemType::INTERRUPT:
            if (_isFever) {
                kickAway(itemObj, item);
            } else {
                hitBy(itemObj, item);
            }
            break;
    }
}

// Flies the letter to the racer and keeps the score of its round. A round is won when all
// kAppearances are caught; a card and its popup then follow as the flight ends.
void GamePopularRace::catchLetter(GameObject* itemObj, Item* item) {
    SoundManager::getInstance()->playEffect(kTwinkle);
    GameObject* r = racer();
    const Vec2 lift{0, _isFever ? kFeverLift : 0};
    const Vec3 rp = r ? r->transform().localPosition() : Vec3{kRestPosition.x, kRestPosition.y, 0};
    const Vec3 target{rp.x + lift.x, rp.y + lift.y, 0};
    // The racer's name serves as a flag: "animation" means the catching clip is still playing, so
    // another letter does not restart it. backToDriving sets the name back.
    if (!_isFever && r && r->name() != "animation") {
        r->setName("animation");
        // If the skeleton lacks the clip, no completion would come, so the handler is called
        // directly to restore the name.
        if (!playRacer(2, "2", false, true)) onRacerComplete(2, 0, 0);
    }
    const Vec3 from = itemObj->transform().localPosition();
    // The speed is constant, so the time depends on the distance: 500 units take 0.2 s.
    const float seconds = (Vec2{target.x, target.y} - Vec2{from.x, from.y}).length() / kCatchSpeed;
    Handle<GameObject> letter = itemObj->handle();
    tween::sequence()
        ->append(tween::moveLocal(itemObj, target, seconds))
        ->appendCallback([this, letter, lift] {
            GameObject* o = letter.get();
            GameObject* rr = racer();
            if (!o) return;
            // The racer may have moved during the first leg, so its position is read again for the
            // final hop.
            Vec3 to = rr ? rr->transform().localPosition() : o->transform().localPosition();
            to = {to.x + lift.x, to.y + lift.y, 0};
            tween::jumpLocal(o, to, kToRacerHeight, 1, kToRacerSeconds)->onComplete([letter] {
                if (GameObject* g = letter.get()) GameObject::destroy(g);
            });
            if (auto* sr = o->getComponent<SpriteRenderer>()) tween::fade(sr, 0, kItemFade);
        })
        ->setTarget(itemObj);
    const int l = item->kind;
    _alphabetSuccessCnt += 1;
    if (_alphabetSuccessCnt == kAppearances) {
        _alphabetSuccessCnt = 0;
        // Waits for the flight so the popup does not appear before the letter arrives. _successCnt
        // rises here and not at the catch, so the race can go on making items in between.
        tween::delayedCall(seconds, [this, l] {
            if (GameScene* host = gameScene()) host->showGetItemPopup(l, l);
            _successCnt += 1;
            if (_successCnt == kCardsToFinish) finishGame();
        })->setTarget(gameObject());
    } else if (item->alphabetCnt == kAppearances) {
        // The last appearance was caught but an earlier one was not: the count is reset and the
        // letter waits in the lost list for makeItem.
        _alphabetSuccessCnt = 0;
        _lostAlphabetIdxList.push_back(l);
    }
}

// The item hops on the spot, fades and is destroyed.
void GamePopularRace::takeSpeed(GameObject* itemObj) {
    Handle<GameObject> h = itemObj->handle();
    Sequence* s = tween::sequence()->append(tween::jumpLocal(
        itemObj, itemObj->transform().localPosition(), kToRacerHeight, 1, kToRacerSeconds));
    if (auto* sr = itemObj->getComponent<SpriteRenderer>()) s->join(tween::fade(sr, 0, kItemFade));
    s->appendCallback([h] {
         if (GameObject* o = h.get()) GameObject::destroy(o);
     })->setTarget(itemObj);
    // A speed item taken during a fever gives the sound alone; it does not restart or lengthen the
    // fever.
    if (_isFever) {
        SoundManager::getInstance()->playEffect(kTwinkle);
        return;
    }
    playSound(std::string("snd_") + racerKey() + "_yaho");
    playSound("snd_boost");
    setFever(true);
}

// Sends an obstacle off to the right in a fever, with no harm to the racer. It ends at x 1500 and
// a y from 700 to 800, so the obstacles do not all fly along one line.
void GamePopularRace::kickAway(GameObject* itemObj, Item* item) {
    playSound("snd_kick");
    if (item->kind == BOX) {
        // The box has this part hidden as a slot of its skeleton; the other obstacles have a
        // separate shadow object.
        if (auto* s = itemObj->getComponent<SkeletonAnimation>()) s->setSlotAlpha("car_e_3_1", 0);
    } else if (GameObject* shadow = itemObj->find("shadow")) {
        shadow->setActive(false);
    }
    Handle<GameObject> h = itemObj->handle();
    const Vec3 to{kKickTo.x, kKickTo.y + Random::range(0.0f, kKickSpread), 0};
    tween::sequence()
        ->append(
            tween::rotateLocal(itemObj, {0, 0, kKickTurn}, kKickSeconds, RotateMode::Beyond360))
        ->join(tween::moveLocal(itemObj, to, kKickSeconds))
        ->appendCallback([h] {
            if (GameObject* o = h.get()) GameObject::destroy(o);
        })
        ->setTarget(itemObj);
}

// Plays a clip once and then runs done. If the clip cannot be played, done runs at once, so an
// item is cleaned up even when its animation is missing.
void GamePopularRace::playThen(GameObject* o, int track, const char* name,
                               std::function<void()> done) {
    auto* s = o ? o->getComponent<SkeletonAnimation>() : nullptr;
    if (!s || !s->playFromSetupPose(track, name, false)) {
        Log::warning("GamePopularRace: " + (o ? o->path() : std::string("an item")) +
                     " has no animation " + name);
        done();
        return;
    }
    s->addCompleteListener([track, done = std::move(done)](int t, float, float) {
        // The listener hears completions of other tracks as well, so the track is compared.
        if (t == track) done();
    });
}

void GamePopularRace::hitBy(GameObject* itemObj, Item* item) {
    // The item has left the list and would stand still on screen. Under the near layer it keeps
    // its place and scrolls on with the road.
    if (GameObject* near = layer(2)) itemObj->setParent(near, true);
    Handle<GameObject> h = itemObj->handle();
    auto destroy = [h] {
        if (GameObject* o = h.get()) GameObject::destroy(o);
    };
    // Coming down on a box breaks it: the jump, the speed and the racer's face stay as they are.
    // On the way up or on the ground the same box is a crash.
    if (item->kind == BOX && _status == Status::JUMP_DOWN) {
        playSound("snd_box");
        playThen(itemObj, 2, "2", destroy);
        return;
    }
    if (item->kind == BOX) {
        playSound("snd_box_crush");
        auto* fade = itemObj->getComponent<MySkeleton>();
        if (!fade) fade = itemObj->addComponent<MySkeleton>();
        fade->fadeTo(0, kObstacleFade);
        // The extra 0.01 s lets the fade finish before the object goes.
        tween::delayedCall(kObstacleFade + 0.01f, destroy)->setTarget(itemObj);
        setCrashBox(itemObj);
    } else if (item->kind == BOMB) {
        playSound("snd_bomb");
        playSound("snd_fly");
        if (GameObject* shadow = itemObj->find("shadow")) shadow->setActive(false);
        playThen(itemObj, 2, "2", destroy);
        setBomb();
    } else {
        playSound("snd_banana");
        GameScene::fadeAll(itemObj, 0, kObstacleFade, true);
        tween::delayedCall(kObstacleFade, destroy)->setTarget(itemObj);
        setSlide();
    }
    surprised();
}

void GamePopularRace::surprised() {
    // The looping clip is ended by its second pass in onRacerComplete. Without the clip, a time of
    // 2 over a length of 1 gives the same 2 passes.
    if (!playRacer(3, "3", true, true)) onRacerComplete(3, kSurprisedPasses, 1);
    playSound(std::string("snd_") + racerKey() + "_surprised");
}

void GamePopularRace::touchRace() {
    // A tap in the air, a slide, a crash or a throw is ignored. The small bounces after landing
    // already count as NORMAL, so a tap then jumps again.
    if (_status == Status::NORMAL) setJump(true);
}

void GamePopularRace::setJump(bool /*isJump*/) {
    GameObject* r = racer();
    if (!r) return;
    playSound("snd_jump");
    auto& tm = TweenManager::current();
    const Vec3 rest{_characterOriginPos.x, _characterOriginPos.y, 0};
    // A new jump can cut into the bounces of the last one. The racer is put back at rest first, or
    // it would start from the height where the bounce was stopped.
    if (tm.isRunning(JUMP)) {
        tm.kill(JUMP);
        r->transform().setLocalPosition(rest);
    }
    _status = Status::JUMP_UP;
    r->transform().setLocalEulerAngles({0, 0, kJumpTilt});
    Handle<GameObject> h = r->handle();
    tween::sequence()
        ->append(tween::jumpLocal(r, rest, kJumpHeight, 1, kJumpSeconds))
        ->appendCallback([this, h] {
            if (GameObject* o = h.get()) o->transform().setLocalEulerAngles({0, 0, 0});
            // Set after the main arc; the two bounces, 0.5 s together, are for show.
            _status = Status::NORMAL;
        })
        ->append(tween::jumpLocal(r, rest, kBounce1, 1, kBounce1Seconds))
        ->append(tween::jumpLocal(r, rest, kBounce2, 1, kBounce2Seconds))
        ->setId(JUMP)
        ->setTarget(r);
    // From this moment a box is broken instead of crashed into. The bot aims its taps at the same
    // time.
    tween::sequence()
        ->appendInterval(kJumpDownAfter)
        ->appendCallback([this] { _status = Status::JUMP_DOWN; })
        ->setId(JUMP_DOWN)
        ->setTarget(gameObject());
}

// Common start of the three hits. Jump, earlier hit and speed ramp are killed because they would
// go on changing the racer or the speed; killing HIT also cancels an earlier recovery. A killed
// tween can leave the racer raised or tilted, so it is set upright at rest.
void GamePopularRace::startHit(CHARACTER_STATUS status, float speed) {
    auto& tm = TweenManager::current();
    tm.kill(JUMP);
    tm.kill(HIT);
    tm.kill(SPEED_UP);
    if (GameObject* r = racer()) {
        r->transform().setLocalPosition({_characterOriginPos.x, _characterOriginPos.y, 0});
        r->transform().setLocalEulerAngles({0, 0, 0});
    }
    _status = status;
    _moveSpeed = speed;
}

// Carries the id HIT, so a new hit replaces this recovery with its own.
void GamePopularRace::recoverAfter(float seconds) {
    tween::delayedCall(seconds,
                       [this] {
                           speedUp(true, SPEED::normal, true);
                           _status = Status::NORMAL;
                       })
        ->setId(HIT)
        ->setTarget(gameObject());
}

// One round goes right, back, left and back, so the racer ends at its resting x. The whole takes 4
// * times * step seconds.
void GamePopularRace::shake(GameObject* r, float by, float step, int times) {
    Sequence* s = tween::sequence();
    const float x = _characterOriginPos.x;
    for (int i = 0; i < times; ++i) {
        s->append(tween::moveLocalX(r, x + by, step))
            ->append(tween::moveLocalX(r, x, step))
            ->append(tween::moveLocalX(r, x - by, step))
            ->append(tween::moveLocalX(r, x, step));
    }
    s->setId(HIT)->setTarget(r);
}

void GamePopularRace::setSlide() {
    startHit(Status::SLIDE, SPEED::slide);
    GameObject* r = racer();
    if (!r) return;
    shake(r, kSlideShake, kSlideStep, kSlideShakes);
    recoverAfter(kSlideRecover);
}

void GamePopularRace::setCrashBox(GameObject* itemObj) {
    startHit(Status::CRASH, 0);
    GameObject* r = racer();
    if (!r) return;
    shake(r, kCrashShake, kCrashStep, kCrashShakes);
    // The world bounces back a little: each layer, first moved a period back if the push would
    // pass its start, is pushed right, and the box with it.
    struct Push {
        GameObject* layer;
        float by, period;
    };
    for (Push p : {Push{layer(1), kCrashPushFar, kFarLayerPeriod},
                   Push{layer(2), kCrashPushNear, kNearLayerPeriod}}) {
        if (!p.layer) continue;
        // A near layer at -20 pushed by 50 would end at 30 and pass its start, so it first goes
        // back by a period. shiftLayer keeps the hit box in place while it does.
        if (p.layer->transform().localPosition().x + p.by > 0) shiftLayer(p.layer, -p.period);
        tween::moveLocalX(p.layer, p.layer->transform().localPosition().x + p.by, kCrashPushSeconds)
            ->setTarget(p.layer);
    }
    if (itemObj) {
        // Read after the loop, because shiftLayer may have changed the box's local x. The box
        // rides on the near layer, so this push comes on top of the layer's.
        tween::moveLocalX(itemObj, itemObj->transform().localPosition().x + kCrashPushBox,
                          kCrashPushSeconds);
    }
    recoverAfter(kCrashRecover);
}

// Throws the racer up with three full turns, then lets it bounce four times. The recovery is the
// last step of the same sequence, so recoverAfter is not needed.
void GamePopularRace::setBomb() {
    startHit(Status::BOMB, 0);
    GameObject* r = racer();
    if (!r) return;
    const Vec3 rest{_characterOriginPos.x, _characterOriginPos.y, 0};
    Sequence* s = tween::sequence();
    s->append(tween::jumpLocal(r, rest, kBombHeight, 1, kBombSeconds))
        ->join(tween::rotateLocal(r, {0, 0, kBombSpin}, kBombSeconds, RotateMode::Beyond360));
    for (const auto& b : kBombBounces)
        s->append(tween::jumpLocal(r, rest, b[0], 1, b[1]));
    Handle<GameObject> h = r->handle();
    s->appendCallback([this, h] {
         if (GameObject* o = h.get()) o->transform().setLocalEulerAngles({0, 0, 0});
         speedUp(true, SPEED::normal, true);
         _status = Status::NORMAL;
     })
        ->setId(HIT)
        ->setTarget(r);
}

// Switches the fever on or off. All tracks are cleared either way, so a catching or surprised clip
// cannot mix with the new one, and the old ramp is killed before one in the new direction starts.
void GamePopularRace::setFever(bool isFever) {
    SkeletonAnimation* s = _characterAnimation.get();
    if (s) {
        s->setToSetupPose();
        s->clearTracks();
    }
    TweenManager::current().kill(SPEED_UP);
    _isFever = isFever;
    if (isFever) {
        // No start sound here, since takeSpeed plays the boost sound.
        speedUp(true, SPEED::fast, false);
        // Without its animation the fever has nothing to count its passes by: it ends at once.
        if (!playRacer(4, "4", true, false)) onRacerComplete(4, kFeverPasses, 1);
    } else {
        playRacer(0, "1", true, false);
        speedUp(false, SPEED::normal, false);
    }
}

// Returns false when the clip could not be played; callers whose next step depends on a completion
// must then take that step themselves.
bool GamePopularRace::playRacer(int track, const char* name, bool loop, bool fromSetupPose) {
    SkeletonAnimation* s = _characterAnimation.get();
    const bool played = s && (fromSetupPose ? s->playFromSetupPose(track, name, loop)
                                            : s->setAnimation(track, name, loop));
    if (!played) {
        GameObject* r = racer();
        Log::warning("GamePopularRace: " + (r ? r->path() : std::string("the racer")) +
                     " has no animation " + name);
    }
    return played;
}

void GamePopularRace::backToDriving() {
    if (GameObject* r = racer()) r->setName("character");
    playRacer(0, "1", true, true);
}

// Ends the racer's clips by track. A looping clip reports after each pass, so passes are counted
// from the time: 2.4 s over a length of 1.2 s is 2. A length of 0 counts as no pass and avoids a
// division by zero.
void GamePopularRace::onRacerComplete(int track, float trackTime, float end) {
    SkeletonAnimation* s = _characterAnimation.get();
    if (!s) return;
    const int passes = end > 0 ? static_cast<int>(std::floor(trackTime / end)) : 0;
    if (track == 0) {
        // Clears what other tracks left in the pose, once per driving loop.
        s->setToSetupPose();
    } else if (track == 2) {
        backToDriving();
    } else if (track == 3 && passes == kSurprisedPasses) {
        backToDriving();
    } else if (track == 4 && passes == kFeverPasses) {
        if (GameObject* r = racer()) r->setName("character");
        setFever(false);
    }
}

// Clears the road and brings the finish line in. _successCnt has reached kCardsToFinish by now, so
// raceUpdate makes no more items.
void GamePopularRace::finishGame() {
    _isTouchEnable = false;
    for (auto& h : _itemObjList) {
        if (GameObject* o = h.get()) GameObject::destroy(o);
    }
    _itemObjList.clear();
    // A ramp still running would change the speed set on the next line, and the finish line would
    // no longer match the road.
    TweenManager::current().kill(SPEED_UP);
    _moveSpeed = SPEED::normal;
    GameObject* race = _gameObj.get();
    if (GameObject* hint = race ? race->find("hint") : nullptr) hint->setActive(false);
    GameObject* finish = race ? race->find("Finish") : nullptr;
    // Runs when the finish line arrives, or at once if there is none, so the game ends in both
    // cases: 2 s of celebration, quieter music, 1 s more, then endGame.
    auto arrived = [this] {
        playSound("snd_success");
        GameObject* g = _gameObj.get();
        if (GameObject* bling = g ? g->find("bling_spine") : nullptr) {
            bling->setActive(true);
            if (auto* s = bling->getComponent<SkeletonAnimation>())
                s->setAnimation(0, "animation", true);
        }
        tween::sequence()
            ->appendInterval(kReduceAfter)
            ->appendCallback([] { SoundManager::getInstance()->reduceBackGround(); })
            ->appendInterval(kEndAfter)
            ->appendCallback([this] { endGame(); })
            ->setTarget(gameObject());
    };
    if (!finish) {
        Log::warning("GamePopularRace: the race has no Finish");
        arrived();
        return;
    }
    finish->setActive(true);
    const float x = finish->transform().localPosition().x;
    // The time is the distance over the normal speed, so the line moves with the road. From x 1250
    // it covers 1500 units.
    tween::moveLocalX(finish, kFinishTo, (x - kFinishTo) / SPEED::normal)->onComplete(arrived);
}

// The race stays on screen for kEndSeconds after the base class has ended the game, and is then
// destroyed.
void GamePopularRace::endGame() {
    MiniGame::endGame();
    tween::delayedCall(kEndSeconds, [this] {
        _isUpdateEnable = false;
        if (GameObject* race = _gameObj.get()) GameObject::destroy(race);
        _gameObj.reset();
    })->setTarget(gameObject());
}

// Returns true, with the tap point in design, when the bot should jump now. The speed check also
// protects the division below.
bool GamePopularRace::botRace(Vec2& design) {
    GameObject* r = racer();
    if (!_isUpdateEnable || !_isTouchEnable || !r || _isFever || _status != Status::NORMAL ||
        _moveSpeed <= 0)
        return false;
    const float x = r->transform().localPosition().x;
    bool wanted = false;
    for (const auto& h : _itemObjList) {
        GameObject* o = h.get();
        Item* item = o ? o->getComponent<Item>() : nullptr;
        if (!item) continue;
        const Vec3 p = o->transform().localPosition();
        // Seconds until the item reaches the racer at the present speed; negative once it has
        // passed.
        const float t = (p.x - x) / _moveSpeed;
        const bool onGround = p.y < kAirBelow;
        const bool good = item->type != ItemType::INTERRUPT;
        if (good && onGround) {
            // Never jump over a letter or speed item on the ground.
            if (t > -kBotGroundBefore && t < kBotGroundAfter) return false;
        } else if (std::fabs(t - kBotLead) <= kBotLeadSlack) {
            wanted = true;
        }
    }
    if (wanted) design = kBotTap;
    return wanted;
}

}  // namespace lw::app
