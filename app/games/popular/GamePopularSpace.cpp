/*
 * Runs a side-scrolling shooter: the player drags a ship that fires by itself at one enemy at a
 * time, and each destroyed enemy gives up a letter. startGame builds a fresh field through
 * initGame and makeGame; a second later callBackWithType opens touch, starts the beams and calls
 * the first enemy. Each enemy then either escapes at the end of enemyAction or is cut short by
 * killEnemy, and both lead back to makeEnemy until kEnemiesToWin have fallen. Beam hits arrive
 * through trigger callbacks, while spaceUpdate finds missiles and items by distance. Tween ids let
 * one path stop the loops of another.
 */
#include "app/games/popular/GamePopularSpace.h"

#include <algorithm>
#include <cmath>

#include "app/audio/SoundManager.h"
#include "app/core/Util.h"
#include "app/games/popular/Space_Triger.h"
#include "app/host/GameScene.h"
#include "app/widgets/MyProgress.h"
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

LW_REGISTER_COMPONENT(GamePopularSpace);

// Static, so the random pick in awake is made once per run of the program; after that initGame
// swaps the ship at each start.
bool GamePopularSpace::_isFirst = true;

namespace {
constexpr int kSpaceStep = 0;
constexpr float kStartAfter = 1;
constexpr float kFirstEnemyAfter = 0.5f;
// Both layers move at 200 units a second: 3072 / 15.36 and 2170 / 10.85. A layer snaps back to x 0
// after each pass, so its travel has to match the distance after which its picture repeats, and a
// new travel needs new seconds to keep the speed.
constexpr float kFarTravel = -3072, kFarSeconds = 15.36f;
constexpr float kNearTravel = -2170, kNearSeconds = 10.85f;
constexpr float kEnemyInSeconds = 1;
constexpr float kEnemyMargin = 100;
constexpr float kEscapeSeconds = 1;
constexpr float kNextEnemyAfter = 2;
constexpr float kLetterAlpha = 50.0f / 255.0f;
// The faint whole letter lies under the copy that fills up, and the explosion is drawn over both.
constexpr int kLetterBgOrder = 2, kLetterBarOrder = 3, kExplosionOrder = 6;
constexpr float kFriendScale = 0.01f;
constexpr float kFriendFromX = -1.5f;
constexpr float kFriendMoveSeconds = 0.5f;
constexpr int kFriendShots = 20;
constexpr float kFriendsStay = 4;
constexpr float kFriendFade = 0.5f;
constexpr float kItemMargin = 150;
constexpr float kItemEndX = -200;
constexpr float kItemTurnSeconds = 3;
constexpr float kItemSpeedMin = 300, kItemSpeedMax = 500;
constexpr float kItemJump = 100, kItemJumpSeconds = 0.4f, kItemFade = 0.3f;
constexpr float kStoneVolume = 0.7f;
constexpr float kBimVolume = 0.6f;
constexpr float kShieldFade = 0.5f;
constexpr float kBombAfter = 0.3f;
constexpr float kExplosionTail = 0.05f;
constexpr float kLetterJump = 200, kLetterJumpSeconds = 0.2f, kLetterFade = 0.3f;
constexpr float kEnemyFade = 1.5f;
constexpr float kReduceAfter = 2, kEndAfter = 1;
constexpr int kHappyPasses = 2;
constexpr float kMissileMin = 10, kMissileMax = 20, kMissileBase = 200;
constexpr float kMissileEndX = -100;
// Parking value for the item timer while an item is in flight. It lies below kTimerFloor, and
// spaceUpdate makes items only between the floor and zero, so counting further down cannot start a
// second one.
constexpr float kTimerStopped = -200;
constexpr float kTimerFloor = -100;
constexpr float kPathStepBase = 7, kPathStepPerEnemy = 1.5f;
constexpr float kSpeedBase = 200, kSpeedPerEnemy = 30;
constexpr float kRiseMin = 0.7f, kRiseMax = 0.9f;
constexpr float kPauseMin = 0.6f, kPauseMax = 0.9f, kPauseScale = 0.5f;
constexpr float kMissileWaitFrom = 0.1f;
constexpr float kHalf = 50;
constexpr const char* kBgmGo = "Sound/Bgm/bgm_go";
// The bot keeps the ship at this x, moves its finger this fast, and gets out of the way of a
// missile or stone this close.
constexpr float kBotX = 260;
constexpr float kBotSpeed = 900;
constexpr float kBotDodge = 150;
constexpr float kBotClearance = 160;
constexpr float kBotGrab = 450;
constexpr float kBotMargin = 10;

Vec3 at(Vec2 p) {
    return {p.x, p.y, 0};
}
}  // namespace

void GamePopularSpace::fields(Fields<GamePopularSpace>& f) {
    f("soundObject", &GamePopularSpace::soundObject)("panel", &GamePopularSpace::panel)(
        "gameTemplate", &GamePopularSpace::gameTemplate)("alphabetSpriteList",
                                                         &GamePopularSpace::alphabetSpriteList);
}

// Touch and updates stay closed here: initGame opens updates, and callBackWithType opens touch
// once the ship may fire.
void GamePopularSpace::awake() {
    MiniGame::awake();
    _isTouchEnable = false;
    _isUpdateEnable = false;
    if (_isFirst) {
        _isTarvo = Random::range(0, 2) == 0;
        _isFirst = false;
    }
    _alphabetIdxList.clear();
    _enemyIdxList.clear();
    _makeItemTime = kFirstItemAfter;
    steps(kSpaceStep)
        .onUpdate([this] { spaceUpdate(); })
        .botPress([this](Vec2& d) { return botPress(d); })
        .botHold([this](Vec2& d) { return botHold(d); });
}

int GamePopularSpace::playSound(const std::string& name, float delay, bool loop,
                                float volume) const {
    return soundObject.play(name, "GamePopularSpace", delay, loop, volume);
}

// The ids go back to -1, which makeBim reads as "no loop playing"; with a stale id left in place
// the next beam would stay silent.
void GamePopularSpace::stopBimSounds() {
    SoundManager* sm = SoundManager::getInstance();
    sm->stopEffect(_bimSndId1);
    sm->stopEffect(_bimSndId2);
    _bimSndId1 = _bimSndId2 = -1;
}

// Positions are compared in the play field's own space, so distances between objects with
// different parents, such as the ship and an item, are in one unit. A null object gives the
// origin, and without a field the world position is returned.
Vec2 GamePopularSpace::fieldPosition(const GameObject* o) const {
    GameObject* field = _gameObj.get();
    if (!o) return {0, 0};
    Vec3 w = o->transform().position();
    if (!field) return {w.x, w.y};
    Vec3 l = field->transform().inverseTransformPoint(w);
    return {l.x, l.y};
}

Vec2 GamePopularSpace::fieldToDesign(Vec2 p) const {
    return designPoint(_gameObj.get(), p);
}

// Clones a named child of the container, or the container itself when the name is empty, under the
// given parent or else the play field. The clone is switched on because the source may be
// inactive; naming and placing it is up to the caller, who must also expect null.
GameObject* GamePopularSpace::copyOf(const Handle<GameObject>& container, const std::string& child,
                                     GameObject* parent) const {
    GameObject* c = container.get();
    GameObject* src = c ? (child.empty() ? c : c->find(child)) : nullptr;
    if (!parent) parent = _gameObj.get();
    if (!src || !parent) {
        Log::warning("GamePopularSpace: no " + (c ? c->path() : std::string("template")) +
                     (child.empty() ? "" : "/" + child));
        return nullptr;
    }
    GameObject* o = src->clone(parent);
    o->setActive(true);
    return o;
}

// With fromSetupPose the skeleton starts afresh and other tracks are dropped; without it the
// animation is laid over what already plays. The result tells callers whether a completion will
// come, so they can go on at once when it will not.
bool GamePopularSpace::playOn(GameObject* o, int track, const char* name, bool loop,
                              bool fromSetupPose) const {
    auto* s = o ? o->getComponent<SkeletonAnimation>() : nullptr;
    const bool played = s && (fromSetupPose ? s->playFromSetupPose(track, name, loop)
                                            : s->setAnimation(track, name, loop));
    if (!played)
        Log::warning("GamePopularSpace: " + (o ? o->path() : std::string("an object")) +
                     " has no animation " + name);
    return played;
}

void GamePopularSpace::startGame() {
    SoundManager::getInstance()->playBackground(kBgmGo);
    initGame();
}

void GamePopularSpace::initGame() {
    // A game left early keeps its loops playing: they end here, not with the ids.
    stopBimSounds();
    _isUpdateEnable = true;
    _makeItemTime = kFirstItemAfter;
    _successCnt = _subSuccessCnt = 0;
    _isTouchEnable = _isBeginTouch = _isMissile = _isItem = _isShield = _isFriends = _isHit = false;
    // Flipped before makeGame picks the ship, so replays alternate between the two.
    _isTarvo = !_isTarvo;
    _enemyObj.reset();
    _item.reset();
    _missleObj.reset();
    _alphabetIdxList.clear();
    _enemyIdxList.clear();
    // The ship, enemy, item and missile live under the field and go with it, which is why their
    // handles are cleared above.
    if (GameObject* old = _gameObj.get()) GameObject::destroy(old);
    _gameObj.reset();
    GameObject* field =
        gameTemplate && panel.get() ? gameTemplate->instantiate(panel.get()) : nullptr;
    if (!field) {
        Log::error("GamePopularSpace: no play field template or panel");
        return;
    }
    field->setName("Space");
    field->transform().setLocalScale({1, 1, 1});
    field->transform().setLocalPosition({0, 0, 0});
    field->setActive(true);
    _gameObj = field->handle();
    makeGame();
    // Bound to this object and not to the field, as are the other calls that drive the game on.
    tween::delayedCall(kStartAfter, [this] {
        callBackWithType(START_GAME);
    })->setTarget(gameObject());
}

// Needs _gameObj to be set. It starts the background loops, picks the ship, remembers the field's
// children that copyOf clones from, and shuffles the orders of enemies and letters.
void GamePopularSpace::makeGame() {
    GameObject* field = _gameObj.get();
    struct Scroll {
        const char* layer;
        float travel, seconds;
    };
    for (Scroll s :
         {Scroll{"Bg/1", kFarTravel, kFarSeconds}, Scroll{"Bg/2", kNearTravel, kNearSeconds}}) {
        GameObject* l = field->find(s.layer);
        if (!l) continue;
        Handle<GameObject> h = l->handle();
        tween::sequence()
            ->append(tween::moveLocalX(l, s.travel, s.seconds))
            ->appendCallback([h] {
                // The handle is checked on each pass because the layer may be gone by the time the
                // callback runs.
                if (GameObject* o = h.get()) {
                    Vec3 p = o->transform().localPosition();
                    o->transform().setLocalPosition({0, p.y, p.z});
                }
            })
            ->setLoops(-1)
            ->setTarget(l);
    }
    GameObject* s = field->find(_isTarvo ? "Character/tarvo_spine" : "Character/corra_spine");
    _shipObj = s ? s->handle() : Handle<GameObject>();
    Log::debug(std::string("GamePopularSpace: ship ") + shipKey());
    if (!s) {
        Log::error(std::string("GamePopularSpace: the play field has no Character/") + shipKey() +
                   "_spine");
    } else {
        // From here on both ships go by one name; which of them is flying is known from _isTarvo
        // alone.
        s->setName("character");
        s->setActive(true);
        if (auto* t = s->getComponent<Space_Triger>())
            t->gamePopularSpace = Handle<GamePopularSpace>(this);
        auto* anim = s->getComponent<SkeletonAnimation>();
        _characterAnimation = Handle<SkeletonAnimation>(anim);
        if (anim) {
            anim->setEnabled(true);
            // The listener belongs to the skeleton, so it holds a handle and not a bare pointer to
            // the game: if the game goes first, the callback does nothing.
            Handle<Component> self(this);
            anim->addCompleteListener([self](int track, float trackTime, float end) {
                if (auto* g = static_cast<GamePopularSpace*>(self.get()))
                    g->onShipComplete(track, trackTime, end);
            });
        }
    }
    auto child = [field](const char* name) {
        GameObject* o = field->find(name);
        if (!o) Log::warning(std::string("GamePopularSpace: the play field has no ") + name);
        return o ? o->handle() : Handle<GameObject>();
    };
    _friendTemplate = child("Friend");
    _itemTemplate = child("Item");
    _enemyTemplate = child("Enemy");
    _bimTemplate = child("Bim");
    _missileTemplate = child("missle_spine");
    _enemyIdxList = {1, 2, 3};
    GameScene::suffle(_enemyIdxList);
    _alphabetIdxList.clear();
    for (int i = 0; i < kLetterCount; ++i)
        _alphabetIdxList.push_back(i);
    GameScene::suffle(_alphabetIdxList);
}

// Starts the endless firing loop, with the first beam after kFireSeconds. Both the game start and
// endHit call this, and the check on the id keeps a second loop from doubling the rate of fire.
void GamePopularSpace::startFiring() {
    if (TweenManager::current().isRunning(MAKE_BIM)) return;
    const int kind = _isTarvo ? 1 : 2;
    tween::sequence()
        ->appendInterval(kFireSeconds)
        ->appendCallback([this, kind] { makeBim(kind); })
        ->setLoops(-1)
        ->setId(MAKE_BIM)
        ->setTarget(gameObject());
}

void GamePopularSpace::callBackWithType(int type) {
    if (type != START_GAME) return;
    playSound("narr");
    startFiring();
    _isTouchEnable = true;
    if (GameObject* hint = _gameObj.get() ? _gameObj.get()->find("hint") : nullptr)
        hint->setActive(true);
    tween::delayedCall(kFirstEnemyAfter, [this] { makeEnemy(); })->setTarget(gameObject());
}

// Enemies get tougher with the count destroyed: the first takes 10 hits, the fourth 13, and the
// one at kBossAt takes kBossHits. The value holds for the whole life of an enemy, since
// _successCnt rises only when its explosion is over.
int GamePopularSpace::hitsNeeded() const {
    return _successCnt == kBossAt ? kBossHits : _successCnt + 10;
}

void GamePopularSpace::makeEnemy() {
    _subSuccessCnt = 0;
    if (_enemyIdxList.empty()) _enemyIdxList = {1, 2, 3};
    const int look = _enemyIdxList.front();
    _enemyIdxList.erase(_enemyIdxList.begin());
    // The look moves to the back of the list, so the shuffled order repeats: with 2, 3, 1 the
    // enemies come as 2, 3, 1, 2 and so on. A boss uses up a turn as well.
    _enemyIdxList.push_back(look);
    const bool boss = _successCnt == kBossAt;
    GameObject* e = copyOf(_enemyTemplate, boss ? "boss" : std::to_string(look));
    // A look that is missing gives way to the others, and those to nothing (warned).
    for (int other = 1; !e && other <= 3; ++other)
        e = copyOf(_enemyTemplate, std::to_string(other));
    if (!e) return;
    _enemyObj = e->handle();
    const float y = Random::range(kEnemyMargin, _designSize.y - kEnemyMargin);
    e->transform().setLocalPosition({kEnemyFromX, y, 0});
    playSound(boss ? "snd_king" : "snd_appear");
    // The path starts only once the enemy has arrived, because enemyAction plans from its position
    // at that moment.
    tween::moveLocalX(e, kEnemyAtX, kEnemyInSeconds)->onComplete([this] { enemyAction(); });
    if (auto* t = e->getComponent<Space_Triger>())
        t->gamePopularSpace = Handle<GamePopularSpace>(this);
    GameObject* bone = e->find("bone");
    if (!bone) bone = GameObject::create("bone", e);
    // The letter is only looked at here and is taken off the list in killEnemy, so the enemy that
    // follows an escaped one carries the same letter.
    const int l = _alphabetIdxList.empty() ? 0 : _alphabetIdxList.front();
    std::shared_ptr<Sprite> letter = static_cast<size_t>(l) < alphabetSpriteList.size()
                                         ? alphabetSpriteList[static_cast<size_t>(l)]
                                         : nullptr;
    if (!letter) Log::warning("GamePopularSpace: no alphabetSpriteList entry " + std::to_string(l));
    GameObject* bg = GameObject::create("bg", bone);
    bg->transform().setLocalScale({100, 100, 1});
    auto* bgr = bg->addComponent<SpriteRenderer>();
    bgr->sprite = letter;
    bgr->sortingOrder = kLetterBgOrder;
    bgr->color = Color{1, 1, 1, kLetterAlpha};
    GameObject* progress = GameObject::create("progress", bone);
    progress->transform().setLocalScale({100, 100, 1});
    auto* pr = progress->addComponent<SpriteRenderer>();
    pr->sprite = letter;
    pr->sortingOrder = kLetterBarOrder;
    // The bar uncovers the bright copy from the left as hits land, starting from nothing, while
    // the faint copy behind it shows the whole letter.
    if (auto* bar = progress->addComponent<MyProgress>()) {
        bar->setType(MyProgressType::LEFT, 0);
        bar->progressTo(0, 0);
    }
}

// Plans the vertical flight of an enemy that has s destroyed before it. It returns count moves,
// each holding the target y in x and the seconds in y, and count + 1 pauses to go around them. For
// s = 0 there are 3 moves at a base speed of 200; for s = 4 there are 5 at 320.
GamePopularSpace::EnemyPath GamePopularSpace::enemyPath(int s, float y) {
    const float h = kDesignHeight;
    const int count = s / 2 + 3;
    const float v = kSpeedPerEnemy * static_cast<float>(s) + kSpeedBase;
    // The longest reach of one move: for s = 0 it is 200 * 7 / 3, about 467, and for s = 4 it is
    // 320 * 13 / 5 = 832.
    const float step =
        v * (kPathStepPerEnemy * static_cast<float>(s) + kPathStepBase) / static_cast<float>(count);
    EnemyPath path;
    float c = y;
    for (int i = 0; i < count; ++i) {
        const float r = Random::range(kRiseMin, kRiseMax);
        float d = 0;
        // An enemy in the lower half rises and one in the upper half sinks. It covers 0.7 to 0.9
        // of the planned distance d, so it stops short of the edge. With v = 200 and 400 units of
        // room below a step of 467, it moves 280 to 360 units in 2 seconds.
        if (c < h / 2) {
            d = std::min(step, (h - kEdge) - c);
            c += r * d;
        } else {
            d = std::min(step, c - kEdge);
            c -= r * d;
        }
        path.moves.push_back({c, d / v});
    }
    float sum = 0;
    for (int i = 0; i < count; ++i) {
        // Each of these pauses lasts 0.3 to 0.45 seconds. Three of them add up to between 0.9 and
        // 1.35, which leaves 0.15 to 0.6 for the last one out of the 1.5 in total.
        const float t = kPauseScale * Random::range(kPauseMin, kPauseMax);
        path.pauses.push_back(t);
        sum += t;
    }
    // The last pause fills the path up to half a second per move, counted as a real number: with
    // whole halves it could come out negative.
    path.pauses.push_back(static_cast<float>(count) / 2.0f - sum);
    return path;
}

// Turns the plan into one sequence: pause, move, pause and so on, ending with a pause and then the
// retreat. The whole sequence carries MOVE_ENEMY so that killEnemy can stop it, retreat included.
void GamePopularSpace::enemyAction() {
    GameObject* e = _enemyObj.get();
    if (!e) return;
    if (auto* box = e->getComponent<BoxCollider2D>()) box->setEnabled(true);
    const EnemyPath path = enemyPath(_successCnt, e->transform().localPosition().y);
    Sequence* seq = tween::sequence();
    for (size_t i = 0; i < path.pauses.size(); ++i) {
        // Pauses outnumber moves by one, so the first pause has no move before it and pause i
        // follows move i - 1.
        if (i > 0) seq->append(tween::moveLocalY(e, path.moves[i - 1].x, path.moves[i - 1].y));
        const float t = path.pauses[i];
        seq->appendInterval(std::max(t, 0.0f));
        if (t > kMissileWaitFrom) {
            // The shot comes either at the end or at the start of an extra wait of t - 0.1, at
            // even odds. A pause of 0.4 therefore takes 0.7 seconds in all, with the missile
            // leaving at 0.7 or at 0.4.
            if (Random::range(0.0f, 100.0f) < kHalf) {
                seq->appendInterval(t - kMissileWaitFrom)->appendCallback([this] {
                    makeMisiile();
                });
            } else {
                seq->appendCallback([this] { makeMisiile(); })
                    ->appendInterval(t - kMissileWaitFrom);
            }
        }
    }
    Handle<GameObject> h = e->handle();
    // The collider goes off before the retreat, so a leaving enemy takes no more hits and cannot
    // be destroyed while its replacement is being arranged.
    seq->appendCallback([h] {
           GameObject* o = h.get();
           if (auto* box = o ? o->getComponent<BoxCollider2D>() : nullptr) box->setEnabled(false);
       })
        ->append(tween::moveLocalX(e, kEnemyFromX, kEscapeSeconds))
        ->appendCallback([this, h] {
            // An enemy that escapes is followed by a new one with the same count destroyed.
            if (GameObject* o = h.get()) GameObject::destroy(o);
            _enemyObj.reset();
            tween::delayedCall(kNextEnemyAfter, [this] { makeEnemy(); })->setTarget(gameObject());
        })
        ->setId(MOVE_ENEMY)
        ->setTarget(e);
}

// One missile flies at a time; a shot that falls due while another is under way is dropped, not
// put off.
void GamePopularSpace::makeMisiile() {
    if (_isMissile) return;
    GameObject* e = _enemyObj.get();
    GameObject* m = e ? copyOf(_missileTemplate, "") : nullptr;
    if (!m) return;
    m->setName("missile");
    m->transform().setLocalPosition(at(fieldPosition(e)));
    playSound("snd_missile");
    _isMissile = true;
    _missleObj = m->handle();
    // The speed grows with the count destroyed: 200 for the first enemy, 250 to 300 after five.
    // The flight time follows from the distance, so it does not depend on where the missile
    // starts.
    const float speed =
        Random::range(kMissileMin, kMissileMax) * static_cast<float>(_successCnt) + kMissileBase;
    const float x = m->transform().localPosition().x;
    Handle<GameObject> h = m->handle();
    tween::moveLocalX(m, kMissileEndX, (x - kMissileEndX) / speed)
        ->onComplete([this, h] {
            if (GameObject* o = h.get()) GameObject::destroy(o);
            // The state is cleared only if this is still the current missile; otherwise the end of
            // an old one would release the flag of a newer one.
            if (_missleObj == h) {
                _isMissile = false;
                _missleObj.reset();
            }
        })
        ->setId(MISSILE_MOVE)
        ->setTarget(m);
}

// Kinds 1 and 2 are the ship's own beams, 3 and 4 those of the two friends. Each group shares one
// looping sound, started by its first beam and recognised later by an id other than -1.
void GamePopularSpace::makeBim(int kind) {
    GameObject* s = ship();
    if (!s) return;
    Vec2 p = fieldPosition(s) + kBeamFrom;
    if (kind == 3 || kind == 4) {
        // The friends' pair is found by the name getItem gives it. Without it the beam starts from
        // the ship's own muzzle point.
        GameObject* pair = s->find("100");
        GameObject* f = pair ? pair->find(kind == 3 ? "1" : "2") : nullptr;
        if (f) p = p + Vec2{f->transform().localPosition().x, f->transform().localPosition().y};
        if (_bimSndId2 == -1) _bimSndId2 = playSound("snd_bim_sub", 0, true, kBimVolume);
    } else if (_bimSndId1 == -1) {
        _bimSndId1 = playSound("snd_bim_main", 0, true, kBimVolume);
    }
    GameObject* b = copyOf(_bimTemplate, std::to_string(kind));
    if (!b) return;
    b->setName("bim");
    b->transform().setLocalPosition(at(p));
    Handle<GameObject> h = b->handle();
    // Dividing the distance by kBeamSpeed keeps beams equally fast wherever the ship is.
    tween::moveLocalX(b, kBeamEndX, (kBeamEndX - p.x) / kBeamSpeed)
        ->onComplete([h] {
            if (GameObject* o = h.get()) GameObject::destroy(o);
        })
        ->setTarget(b);
}

// About 70 in 100 items are stones, and the rest split evenly into about 15 shields and 15
// friends.
int GamePopularSpace::getItemKind() {
    if (Random::range(0.0f, 100.0f) <= 70) return STONE;
    return Random::range(0.0f, 100.0f) < 50 ? SHIELD : FRIENDS;
}

// Sends one item across the field. A shield or friends item is not offered while the same help is
// active, so neither can be picked up twice at once.
void GamePopularSpace::makeItem() {
    int kind = getItemKind();
    if (_isShield && _isFriends) {
        kind = STONE;
    } else if (_isShield) {
        // Drawing again ends because stones stay possible. With a shield up, stones make up about
        // 70 of the remaining 85, or 82 in 100.
        while (kind == SHIELD)
            kind = getItemKind();
    } else if (_isFriends) {
        while (kind == FRIENDS)
            kind = getItemKind();
    }
    GameObject* o = copyOf(_itemTemplate, std::to_string(kind + 1));
    // A kind whose template is missing gives way to the stone, and the stone to the others.
    for (int other : {STONE, SHIELD, FRIENDS}) {
        if (o) break;
        if (other == kind || (other == SHIELD && _isShield) || (other == FRIENDS && _isFriends))
            continue;
        kind = other;
        o = copyOf(_itemTemplate, std::to_string(kind + 1));
    }
    // No item is in flight to restart the timer later, so it is set again here and the next try
    // comes after the usual wait.
    if (!o) {
        _makeItemTime = kNextItemAfter;
        return;
    }
    // The kind travels in the object's name: getItem branches on it, and the bot uses it to tell
    // stones from helpful items.
    o->setName(std::to_string(kind));
    const float y = Random::range(kItemMargin, _designSize.y - kItemMargin);
    o->transform().setLocalPosition({kEnemyFromX, y, 0});
    tween::rotateLocal(o, {360, 0, 0}, kItemTurnSeconds, RotateMode::Beyond360)->setTarget(o);
    if (kind == STONE) playSound("snd_stone", 0, false, kStoneVolume);
    const float speed = Random::range(kItemSpeedMin, kItemSpeedMax);
    tween::moveLocal(o, {kItemEndX, y, 0}, (kEnemyFromX - kItemEndX) / speed)
        ->onComplete([this] { endItem(); })
        ->setTarget(o);
    _item = o->handle();
    _isItem = true;
}

// Reached when an item crosses the field without being picked up. Setting the timer again takes it
// out of its parked value.
void GamePopularSpace::endItem() {
    _isItem = false;
    _makeItemTime = kNextItemAfter;
    if (GameObject* o = _item.get()) GameObject::destroy(o);
    _item.reset();
}

// Applies the item the ship has reached: friends, shield or stone, told apart by name. The timer
// is restarted first, so the next item comes even if this one has already vanished.
void GamePopularSpace::getItem() {
    _isItem = false;
    _makeItemTime = kNextItemAfter;
    GameObject* o = _item.get();
    if (!o) return;
    // The item stops flying; what it does next is its own.
    TweenManager::current().killTarget(o);
    const std::string key = shipKey();
    // The helpful items hop in place for 0.4 seconds while fading out over 0.3, and are destroyed
    // when both are done.
    auto jumpAway = [o] {
        Handle<GameObject> h = o->handle();
        Sequence* s = tween::sequence()->append(
            tween::jumpLocal(o, o->transform().localPosition(), kItemJump, 1, kItemJumpSeconds));
        if (auto* r = o->getComponent<SpriteRenderer>()) s->join(tween::fade(r, 0, kItemFade));
        s->appendCallback([h] {
             if (GameObject* g = h.get()) GameObject::destroy(g);
         })->setTarget(o);
    };
    SkeletonAnimation* anim = _characterAnimation.get();
    if (o->name() == "0") {
        _item.reset();
        playSound("snd_" + key + "_excited");
        _isFriends = true;
        playShip(0, "3", true);
        jumpAway();
        GameObject* pair = ship() ? copyOf(_friendTemplate, "", ship()) : nullptr;
        if (pair) {
            pair->setName("100");
            pair->transform().setLocalScale({kFriendScale, kFriendScale, 1});
            pair->transform().setLocalPosition({kFriendFromX, 0, 0});
            for (const char* f : {"1", "2"})
                playOn(pair->find(f), 0, "1", true, true);
            tween::moveLocalX(pair, 0, kFriendMoveSeconds)
                ->onComplete([this] {
                    // Two loops run side by side, one for each friend, both firing at once and
                    // then every kFireSeconds for up to 20 shots. They begin only when the pair
                    // has slid into place.
                    for (int kind : {3, 4}) {
                        tween::sequence()
                            ->appendCallback([this, kind] { makeBim(kind); })
                            ->appendInterval(kFireSeconds)
                            ->setLoops(kFriendShots)
                            ->setId(FRIEND_BIM)
                            ->setTarget(gameObject());
                    }
                })
                ->setTarget(pair);
        }
        // Counted from the pick-up and set even if the pair could not be made, since friendsLeave
        // is what clears _isFriends.
        tween::delayedCall(kFriendsStay, [this] { friendsLeave(); })->setTarget(gameObject());
    } else if (o->name() == "1") {
        _item.reset();
        playSound("snd_" + key + "_yaho");
        playSound("snd_sheild");
        _isShield = true;
        _isTouchEnable = true;
        // Played on track 3, which is how onShipComplete knows to return to normal flight after
        // two passes.
        playShip(3, "3", true);
        jumpAway();
        GameObject* field = _gameObj.get();
        GameObject* tpl = field ? field->find("shield_spine") : nullptr;
        if (tpl && ship()) {
            GameObject* sh = tpl->clone(ship());
            sh->setName("shiled");
            sh->setActive(true);
            sh->transform().setLocalScale({1, 1, 1});
            sh->transform().setLocalPosition({0, 0, 0});
            auto* ss = sh->getComponent<SkeletonAnimation>();
            if (ss && anim) ss->sortingOrder = anim->sortingOrder + 1;
            Handle<GameObject> hs = sh->handle();
            auto loopShield = [this, hs] { playOn(hs.get(), 1, "2", true, false); };
            // The shield opens once on track 0, and then its steady loop starts on track 1. The
            // listener checks for track 0 because the loop's own completions also arrive there. If
            // the opening cannot play, the loop starts directly.
            if (ss && playOn(sh, 0, "1", false, false)) {
                ss->addCompleteListener([loopShield](int track, float, float) {
                    if (track == 0) loopShield();
                });
            } else {
                loopShield();
            }
        } else {
            Log::warning("GamePopularSpace: the play field has no shield_spine");
        }
    } else {
        if (_isShield) {
            useShield();
        } else {
            smashBusAnimation(false);
        }
        // Dropped only now, because smashBusAnimation reads _item to place the explosion.
        _item.reset();
        GameObject::destroy(o);
    }
}

void GamePopularSpace::friendsLeave() {
    // The friends' firing loops end with them, so their beam sound does not start again.
    TweenManager::current().kill(FRIEND_BIM);
    SoundManager::getInstance()->stopEffect(_bimSndId2);
    _bimSndId2 = -1;
    _isFriends = false;
    GameObject* s = ship();
    GameObject* pair = s ? s->find("100") : nullptr;
    if (pair) {
        for (const char* f : {"1", "2"}) {
            GameObject* o = pair->find(f);
            if (!o || !o->getComponent<SkeletonAnimation>()) continue;
            auto* fade = o->getComponent<MySkeleton>();
            if (!fade) fade = o->addComponent<MySkeleton>();
            fade->fadeTo(0, kFriendFade);
        }
        Handle<GameObject> h = pair->handle();
        // The new name hides the fading pair from makeBim and from the next friendsLeave, which
        // both look for "100".
        pair->setName("leaving");
        tween::moveLocalX(pair, kFriendFromX, kFriendFade)
            ->onComplete([h] {
                if (GameObject* o = h.get()) GameObject::destroy(o);
            })
            ->setTarget(pair);
    }
    backToFlying();
}

// Spends the shield on one stone or missile. The flag falls at once, so the next hit counts even
// while the shield is still fading.
void GamePopularSpace::useShield() {
    _isShield = false;
    GameObject* s = ship();
    GameObject* sh = s ? s->find("shiled") : nullptr;
    if (!sh) return;
    // Renamed so that a shield picked up during the fade is the one found next time.
    sh->setName("shiled_used");
    auto* fade = sh->getComponent<MySkeleton>();
    if (!fade) fade = sh->addComponent<MySkeleton>();
    fade->fadeTo(0, kShieldFade);
    Handle<GameObject> h = sh->handle();
    // The extra 0.01 seconds lets the fade finish before the object goes.
    tween::delayedCall(kShieldFade + 0.01f, [h] {
        if (GameObject* o = h.get()) GameObject::destroy(o);
    })->setTarget(sh);
}

// Shows an explosion at a field position and calls done when it is over. Without a template done
// gets null, and without a playable animation it gets the clone, both at once, before this
// returns. The game's flow hangs on done, so it has to run in these cases too. Clearing away the
// clone is left to done.
GameObject* GamePopularSpace::explode(Vec2 where, std::function<void(GameObject*)> done) {
    GameObject* field = _gameObj.get();
    GameObject* tpl = field ? field->find("bomb_spine") : nullptr;
    if (!tpl) {
        Log::warning("GamePopularSpace: the play field has no bomb_spine");
        done(nullptr);
        return nullptr;
    }
    GameObject* b = tpl->clone(field);
    b->setActive(true);
    b->transform().setLocalPosition(at(where));
    auto* s = b->getComponent<SkeletonAnimation>();
    if (s) s->sortingOrder = kExplosionOrder;
    if (!s || !playOn(b, 1, "animation", false, true)) {
        done(b);
        return b;
    }
    Handle<GameObject> h = b->handle();
    s->addCompleteListener([h, done = std::move(done)](int track, float, float) {
        if (track == 1) done(h.get());
    });
    return b;
}

// The ship is hit: touch closes and the beams stop until endHit. The stone or missile must still
// exist on entry, since the explosion is placed on it; failing that, it appears on the ship.
void GamePopularSpace::smashBusAnimation(bool isMissile) {
    playSound("snd_" + std::string(shipKey()) + "_sick");
    playSound("snd_bomb", kBombAfter);
    _isTouchEnable = false;
    _isBeginTouch = false;
    auto& tm = TweenManager::current();
    if (tm.isRunning(MAKE_BIM)) {
        tm.kill(MAKE_BIM);
        // This silences the friends' loop as well, but resets its id, so their next beam starts it
        // again.
        stopBimSounds();
    }
    // Set before the animation is tried, so that endHit below has the last word when it cannot
    // play.
    _isHit = true;
    // Without its animation the hit has nothing to wait for: it ends at once.
    if (!playOn(ship(), 2, "2", true, true)) endHit();
    GameObject* from = isMissile ? _missleObj.get() : _item.get();
    const Vec2 where = from ? fieldPosition(from) : (ship() ? fieldPosition(ship()) : Vec2{0, 0});
    explode(where, [](GameObject* b) {
        if (!b) return;
        Handle<GameObject> h = b->handle();
        // The short wait keeps the object from being destroyed inside its own skeleton's
        // completion callback.
        tween::delayedCall(kExplosionTail, [h] {
            if (GameObject* o = h.get()) GameObject::destroy(o);
        })->setTarget(b);
    });
}

void GamePopularSpace::playShip(int track, const char* name, bool loop) {
    playOn(ship(), track, name, loop, true);
    // Starting afresh clears the hit's animation, whose end would have ended the hit: it ends
    // now, so the ship is never left without touch and beams.
    if (_isHit) endHit();
}

void GamePopularSpace::backToFlying() {
    playShip(0, "1", true);
}

void GamePopularSpace::endHit() {
    _isHit = false;
    _isTouchEnable = true;
    // After the tenth enemy the ship fires no more.
    if (_successCnt < kEnemiesToWin) startFiring();
}

// Ends the two passing states of the ship: the joy over a shield after two passes on track 3, and
// a hit after the first pass on track 2, although both animations loop.
void GamePopularSpace::onShipComplete(int track, float trackTime, float end) {
    // Completed passes so far: a track time of 3 with a length of 1.5 gives 2. A length of zero
    // counts as none and avoids the division.
    const int passes = end > 0 ? static_cast<int>(std::floor(trackTime / end)) : 0;
    if (track == 3 && passes == kHappyPasses) {
        backToFlying();
    } else if (track == 2 && _isHit) {
        // Cleared before backToFlying, because playShip would otherwise end the hit itself and
        // endHit would run twice.
        _isHit = false;
        backToFlying();
        endHit();
    }
}

// Touching an item's collider does no more than switch it off; the pick-up itself is decided by
// distance in spaceUpdate.
void GamePopularSpace::spaceItemTrigerCall(Collider2D* col) {
    if (col) col->setEnabled(false);
}

// Counts one beam on the current enemy. The beam's collider is switched off at once so that the
// same beam cannot count again.
void GamePopularSpace::spaceBimTrigerCall(Collider2D* col) {
    GameObject* e = _enemyObj.get();
    if (!col || !e) return;
    const int needed = hitsNeeded();
    // A destroyed enemy counts no more hits, however many beams reached it at once.
    if (_subSuccessCnt >= needed) return;
    col->setEnabled(false);
    _subSuccessCnt += 1;
    auto* bar =
        e->find("bone/progress") ? e->find("bone/progress")->getComponent<MyProgress>() : nullptr;
    // The last beam is left to fly on, and its own tween destroys it at the end; earlier ones are
    // removed on impact.
    if (_subSuccessCnt == needed) {
        killEnemy();
        if (bar) bar->progressTo(100, 0);
        return;
    }
    GameObject* o = col->gameObject();
    std::vector<Tween*> flying = TweenManager::current().tweensWithTarget(o);
    if (!flying.empty()) {
        flying.front()->kill();
        GameObject::destroy(o);
    }
    // The letter fills in proportion: with 10 hits needed, the fourth sets it to 40.
    if (bar)
        bar->progressTo(100.0f / static_cast<float>(needed) * static_cast<float>(_subSuccessCnt),
                        0);
}

// Takes the enemy out of play at once, but counts it and calls the next only when its explosion is
// over. Until then _enemyObj stays set and spaceBimTrigerCall turns further beams away by its hit
// count.
void GamePopularSpace::killEnemy() {
    GameObject* e = _enemyObj.get();
    if (!e) return;
    playSound("snd_bomb");
    if (auto* box = e->getComponent<BoxCollider2D>()) box->setEnabled(false);
    TweenManager::current().kill(MOVE_ENEMY);
    // The letter is taken and captured by value now, as the list and the enemy may have changed
    // when the explosion ends.
    const int l = _alphabetIdxList.empty() ? 0 : _alphabetIdxList.front();
    if (!_alphabetIdxList.empty()) _alphabetIdxList.erase(_alphabetIdxList.begin());
    const Vec2 where = fieldPosition(e);
    // Runs with null too when there is no explosion to show, so the count and the next enemy do
    // not depend on the art.
    explode(where, [this, l, where](GameObject* b) {
        if (b) {
            if (auto* s = b->getComponent<SkeletonAnimation>()) s->setToSetupPose();
            b->setActive(false);
        }
        _enemyObj.reset();
        if (GameObject* field = _gameObj.get()) {
            GameObject* a = GameObject::create("alphabet", field);
            a->transform().setLocalScale({100, 100, 1});
            a->transform().setLocalPosition(at(where));
            auto* r = a->addComponent<SpriteRenderer>();
            if (static_cast<size_t>(l) < alphabetSpriteList.size())
                r->sprite = alphabetSpriteList[static_cast<size_t>(l)];
            if (SkeletonAnimation* anim = _characterAnimation.get())
                r->sortingOrder = anim->sortingOrder + 1;
            // The letter hops to where the ship is at this moment; it does not follow the ship
            // after that.
            const Vec2 to = ship() ? fieldPosition(ship()) : where;
            Handle<GameObject> h = a->handle();
            tween::sequence()
                ->append(tween::jumpLocal(a, at(to), kLetterJump, 1, kLetterJumpSeconds))
                ->append(tween::fade(r, 0, kLetterFade))
                ->appendCallback([h] {
                    if (GameObject* o = h.get()) GameObject::destroy(o);
                })
                ->setTarget(a);
        }
        if (GameScene* host = gameScene()) host->showGetItemPopup(l, l);
        _successCnt += 1;
        if (_successCnt < kEnemiesToWin) {
            tween::delayedCall(kNextEnemyAfter, [this] { makeEnemy(); })->setTarget(gameObject());
            return;
        }
        // Both firing loops must end before the sound is stopped, or their next beam would start
        // it again.
        TweenManager::current().kill(MAKE_BIM);
        TweenManager::current().kill(FRIEND_BIM);
        stopBimSounds();
        // The music is lowered 2 seconds after the last enemy and the game ends 1 second later.
        tween::sequence()
            ->appendInterval(kReduceAfter)
            ->appendCallback([] { SoundManager::getInstance()->reduceBackGround(); })
            ->appendInterval(kEndAfter)
            ->appendCallback([this] { endGame(); })
            ->setTarget(gameObject());
    });
    auto* fade = e->getComponent<MySkeleton>();
    if (!fade) fade = e->addComponent<MySkeleton>();
    // Fading and the falling animation run together for 1.5 seconds, and then the object goes. The
    // letter is hidden straight away, since it has its own flight to the ship.
    fade->fadeTo(0, kEnemyFade);
    playOn(e, 0, "2", false, true);
    if (GameObject* bone = e->find("bone")) bone->setActive(false);
    Handle<GameObject> h = e->handle();
    tween::delayedCall(kEnemyFade, [h] {
        if (GameObject* o = h.get()) GameObject::destroy(o);
    })->setTarget(gameObject());
}

// Checks each frame, in order, the missile, the enemy's letter, the item timer and the item. It
// works without a ship, in which case nothing can be touched.
void GamePopularSpace::spaceUpdate() {
    if (_successCnt >= kEnemiesToWin) return;
    GameObject* s = ship();
    const Vec2 sp = s ? fieldPosition(s) : Vec2{0, 0};
    if (_isMissile) {
        GameObject* m = _missleObj.get();
        // The missile may have vanished by another way; dropping the flag lets the enemy shoot
        // again.
        if (!m) {
            _isMissile = false;
        } else if (s && (fieldPosition(m) - sp).length() <= kMissileReach) {
            if (_isShield) {
                useShield();
            } else {
                smashBusAnimation(true);
            }
            // The missile goes after smashBusAnimation has read its position, and its tween goes
            // before the object does.
            TweenManager::current().killTarget(m);
            GameObject::destroy(m);
            _missleObj.reset();
            _isMissile = false;
        }
    }
    if (GameObject* e = _enemyObj.get()) {
        auto* anim = e->getComponent<SkeletonAnimation>();
        GameObject* bone = e->find("bone");
        if (anim && bone) {
            // The letter is carried along on the skeleton's bone by copying position and scale
            // each frame. The factor 0.01 cancels the scale of 100 on the letter's sprites, so a
            // bone scale of 1 shows them at size 1.
            const Vec2 b = anim->bonePosition("bone");
            const Vec2 sc = anim->boneScale("bone");
            bone->transform().setLocalPosition({1 + b.x, b.y, 0});
            bone->transform().setLocalScale({sc.x * 0.01f, sc.y * 0.01f, 1});
        }
    }
    // At zero an item is made. If one took off, the timer is parked until endItem or getItem sets
    // it again; if not, makeItem has already set the next wait.
    _makeItemTime -= Time::deltaTime();
    if (_makeItemTime > kTimerFloor && _makeItemTime <= 0) {
        makeItem();
        if (_isItem) _makeItemTime = kTimerStopped;
    }
    if (_isItem && s) {
        GameObject* item = _item.get();
        if (!item) {
            _isItem = false;
            _makeItemTime = kNextItemAfter;
        } else if ((fieldPosition(item) - sp).length() <= kItemReach) {
            getItem();
        }
    }
}

void GamePopularSpace::touchBegan() {
    _prevTouchPos = Util::getInstance()->getTouchPos(panel.get());
    _isBeginTouch = true;
}

// The ship moves by as much as the finger does, so it can be steered from anywhere on the screen
// without jumping to the touch.
void GamePopularSpace::touchMoved() {
    const Vec2 now = Util::getInstance()->getTouchPos(panel.get());
    // A finger still down when touches open again (after a hit) takes hold where it is.
    if (!_isBeginTouch) {
        _prevTouchPos = now;
        _isBeginTouch = true;
        return;
    }
    if (GameObject* s = ship()) {
        Vec3 p = s->transform().localPosition();
        const Vec2 d = now - _prevTouchPos;
        p.x = std::clamp(p.x + d.x, kShipMin.x, kShipMax.x);
        p.y = std::clamp(p.y + d.y, kShipMin.y, kShipMax.y);
        s->transform().setLocalPosition(p);
    }
    // Updated even when the ship is held at its limits, so it turns back as soon as the finger
    // does, without first making up the overshoot.
    _prevTouchPos = now;
}

void GamePopularSpace::touchEnded() {
    _isBeginTouch = false;
}

// Updates and beam sounds stop first; the field stays visible for kEndSeconds more and is then
// destroyed.
void GamePopularSpace::endGame() {
    _isUpdateEnable = false;
    stopBimSounds();
    MiniGame::endGame();
    tween::delayedCall(kEndSeconds, [this] {
        if (GameObject* field = _gameObj.get()) GameObject::destroy(field);
        _gameObj.reset();
    })->setTarget(gameObject());
}

// The bot presses on the ship and steers it: away from a missile or stone that comes close, to
// a friends or shield item on its way, else level with the enemy so the beams meet it.
bool GamePopularSpace::botPress(Vec2& design) {
    GameObject* s = ship();
    if (!s || !inputOpen()) return false;
    _botFinger = fieldToDesign(fieldPosition(s));
    design = _botFinger;
    return true;
}

// Picks a goal in rising order of urgency, with later choices replacing earlier ones: level with
// the enemy, then a helpful item ahead, then clear of a missile, and last clear of a stone.
bool GamePopularSpace::botHold(Vec2& design) {
    GameObject* s = ship();
    if (!s || !inputOpen()) return false;
    const Vec2 sp = fieldPosition(s);
    Vec2 goal{kBotX, sp.y};
    // The beam's height above the ship is taken off, so that the beam and not the ship lines up
    // with the enemy.
    if (GameObject* e = _enemyObj.get()) goal.y = fieldPosition(e).y - kBeamFrom.y;
    GameObject* item = _item.get();
    if (item && item->name() != std::to_string(STONE)) {
        const Vec2 ip = fieldPosition(item);
        if (ip.x > sp.x && ip.x - sp.x < kBotGrab) goal.y = ip.y;
    }
    for (GameObject* threat : {_missleObj.get(), item}) {
        if (!threat || (threat == item && threat->name() != std::to_string(STONE))) continue;
        const Vec2 tp = fieldPosition(threat);
        // A threat matters while it is within 150 + 160 = 310 units and has not yet passed behind
        // the ship.
        if (tp.x < sp.x - kMissileReach || (tp - sp).length() > kBotDodge + kBotClearance) continue;
        // Moves on to the side the ship is already on: for a threat at 400 and a ship at 500 the
        // goal is 560. If that lies outside the ship's range, the other side, 240, is taken.
        float y = tp.y + (tp.y < sp.y ? kBotClearance : -kBotClearance);
        if (y < kShipMin.y || y > kShipMax.y)
            y = tp.y + (tp.y < sp.y ? -kBotClearance : kBotClearance);
        goal.y = y;
    }
    goal.x = std::clamp(goal.x, kShipMin.x, kShipMax.x);
    goal.y = std::clamp(goal.y, kShipMin.y, kShipMax.y);
    Vec2 d = goal - sp;
    // The step per frame is capped, at 15 units for a frame of 1/60 second, so the bot steers at a
    // steady speed whatever the frame rate.
    const float most = kBotSpeed * Time::deltaTime();
    if (d.length() > most) d = d * (most / d.length());
    _botFinger = _botFinger + d;
    // A finger that would leave the screen lets go, and the next press starts on the ship.
    if (_botFinger.x < kBotMargin || _botFinger.x > _designSize.x - kBotMargin ||
        _botFinger.y < kBotMargin || _botFinger.y > _designSize.y - kBotMargin)
        return false;
    design = _botFinger;
    return true;
}

}  // namespace lw::app
