/*
 * Scrolls a road past a car that stays in place, while stars and items fall onto it and are
 * caught. setCar() builds the start, startGame() begins the ramp-up, and stepUpdate() moves,
 * extends and at last ends the road, with _boostSpeedVal as the one speed factor.
 * Repair_Run_Collider turns contacts into calls on Repair_Run: stars count in setRecord(), items
 * start a bomb, a sky jump or a boost. The name of the cars' parent is shared state: "Car_jump"
 * means the next ground contact ends the jump, "Car" means it does not. _carIdx tells which car
 * drives, 0 normal or 1 boosted.
 */
#include "app/games/repair/Repair_Run.h"

#include <algorithm>
#include <cmath>

#include "app/audio/SoundManager.h"
#include "app/core/Util.h"
#include "app/host/GameScene.h"
#include "app/widgets/BlingBling.h"
#include "app/widgets/GamePause.h"
#include "app/widgets/MySkeleton.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/ui/Text.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/Tweens.h"

namespace lw::app {

LW_REGISTER_COMPONENT(Repair_Run);
LW_REGISTER_COMPONENT(Repair_Run_Collider);

namespace {
constexpr const char* kJump = "Sound/snd_jump";
constexpr Vec2 kRecordAt{800, 550};
constexpr float kStep = 0.1f;
constexpr float kRampEvery = 0.1f;
constexpr float kBirdEvery = 4;
constexpr float kCloudEvery = 3;
constexpr float kBirdY0 = 400, kBirdY1 = 600, kBirdX = 2000, kBirdEnd = -100, kBirdSpeed = 200;
constexpr float kCloudY0 = 1000, kCloudY1 = 1150, kCloudX = 2350, kCloudEnd = -300,
                kCloudSpeed = 150;
constexpr float kScale = 100;
constexpr float kStarY = 600;
constexpr int kStarsPerBlock = 7;
constexpr float kBlock = 1024;
constexpr float kStarGap = 1024.0f / 11;
constexpr float kItemScale = 200;
constexpr Vec2 kItemAt{50, 600};
constexpr float kMagnetSpeed = 700;
constexpr float kBlinkStep = 0.1f;
constexpr int kBlinks = 10;
constexpr float kZoomLow = 450;
constexpr float kZoomHigh = 900;
constexpr float kMaxTilt = 40;
constexpr float kParallax = 0.2f;
constexpr float kGaugeTail = 700;
// The gauge's circle covers this length while the ground moves by all segments plus kGaugeTail:
// from 319.5 at the start to 319.5 + 365 = 684.5.
constexpr float kGaugeLength = 365;
constexpr float kGaugeStart = 319.5f;
constexpr float kFinishTail = 800;
constexpr float kFinishX = 835;
constexpr float kFinishMove = 1;
constexpr int kFinishJumps = 3;
constexpr float kJumpTilt = 30;
constexpr float kJumpHeight = 270;
constexpr float kJumpSeconds = 0.5f;
constexpr float kBigStarAhead = 650;
constexpr float kSkyY = 1000;
constexpr float kBigStarScale = 500;
constexpr int kBigStarOrder = 3;
constexpr float kSkyRise = 0.7f;
constexpr float kSkyWait = 0.6f;
constexpr float kSkyHang = 1;
// setRecord() adds one more, so the big star is worth 20.
constexpr int kBigStarBonus = 19;
constexpr Vec2 kBigBling{180, 180};
constexpr float kBombHop = 250;
constexpr float kBombSeconds = 0.8f;
constexpr float kBombTurn = 1080;
constexpr float kBombRest = 0.5f;
constexpr float kRecordPop = 110;
constexpr float kRecordPopSeconds = 0.1f;
constexpr float kLandedRadius = 0.5f;
constexpr float kUpLift = 230;
constexpr float kLift = 30;
constexpr float kCatchHop = 150;
constexpr float kCatchSeconds = 0.2f;
constexpr float kBoostRise = 200;
constexpr float kBoostRiseSeconds = 0.8f;
constexpr float kItemFade = 0.6f;
constexpr int kItemTrack = 1;
constexpr int kBlinkTrack = 3;
// The bot jumps when a raised star is this far ahead of the car (car root units).
constexpr float kBotJumpFrom = 60, kBotJumpTo = 200;

// Brings an angle into -180 to 180, so a tilt can be clamped on both sides: 350 becomes -10, 190
// becomes -170, and 540 becomes 180.
float wrap180(float a) {
    a = std::fmod(a, 360.0f);
    if (a > 180) a -= 360;
    if (a < -180) a += 360;
    return a;
}

Vec2 local2(const GameObject* o) {
    Vec3 p = o->transform().localPosition();
    return {p.x, p.y};
}

SkeletonAnimation* skeletonOf(GameObject* o) {
    return o ? o->getComponent<SkeletonAnimation>() : nullptr;
}

// Starts from the setup pose so that nothing the previous animation set stays behind; a null
// skeleton is skipped, which lets callers pass skeletonOf() straight in.
void restart(SkeletonAnimation* s, int track, const char* name, bool loop) {
    if (s) s->playFromSetupPose(track, name, loop);
}
}  // namespace

void Repair_Run::awake() {
    // The base awake() comes before the counters are reset, so the road must not be built in it;
    // setCar() does that later.
    RepairStep::awake();
    _carIdx = 0;
    _groundCnt = 0;
    _boostTime = -1;
    _successCnt = 0;
    _isSoundEnabled = true;
    _soundTime = 0;
    _isFinish = _isBomb = _isJump = _isBlink = false;
    _isTouchEnable = _isUpdateEnable = false;
    starObjList.clear();
    _itemKindList.clear();
    GameObject* t = gameObject()->find("Prefabs");
    _templatesObj = t ? t->handle() : Handle<GameObject>();
    GameObject* bg = gameObject()->find("Bg");
    _bgObj = bg ? bg->handle() : Handle<GameObject>();
    if (!t || !bg || !ground())
        Log::warning(gameObject()->name() + ": the drive lacks Prefabs, Bg or Ground");
}

GameObject* Repair_Run::templateOf(const std::string& path) const {
    GameObject* t = _templatesObj.get();
    GameObject* o = t ? t->find(path) : nullptr;
    if (t && !o) Log::warning(gameObject()->name() + ": no prefab " + path);
    return o;
}

// Clones a child of Prefabs. The copy is switched on after it has its name and place, because the
// colliders read the name to know what was touched. Null when the prefab or the parent is absent,
// so callers check it.
GameObject* Repair_Run::make(const std::string& prefab, GameObject* parent, const std::string& name,
                             Vec2 at, Vec2 scale) {
    GameObject* src = templateOf(prefab);
    if (!src || !parent) return nullptr;
    GameObject* o = src->clone(parent);
    o->setName(name);
    o->transform().setLocalScale({scale.x, scale.y, 1});
    o->transform().setLocalPosition({at.x, at.y, 0});
    o->setActive(true);
    Renderer::preparePictures(*o);
    return o;
}

void Repair_Run::linkCollider(GameObject* o) {
    if (auto* c = o ? o->getComponent<Repair_Run_Collider>() : nullptr)
        c->runGame = Handle<Repair_Run>(this);
}

GameObject* Repair_Run::ground() const {
    return gameObject()->find("Ground");
}

// The parent of the cars, reached through the first one. Stars are measured and moved in its local
// units, and its name is what the colliders check.
GameObject* Repair_Run::carRoot() const {
    GameObject* c = _carObjList.empty() ? nullptr : _carObjList.front().get();
    return c ? c->parent() : nullptr;
}

GameObject* Repair_Run::getCarObj() const {
    if (_carIdx < 0 || _carIdx >= static_cast<int>(_carObjList.size())) return nullptr;
    return _carObjList[static_cast<size_t>(_carIdx)].get();
}

void Repair_Run::setRepairGame() {
    // Puts the boost first or second: "bomb" and "jump" are shuffled, the first of them is
    // shuffled with "boost", and the other goes last. With ab = jump, bomb the result is boost,
    // jump, bomb or jump, boost, bomb.
    std::vector<std::string> ab{"bomb", "jump"};
    GameScene::suffle(ab);
    std::vector<std::string> cd{"boost", ab[0]};
    GameScene::suffle(cd);
    _itemKindList = {cd[0], cd[1], ab[1]};

    // The counter and the gauge hang beside the step, not in it, so the zoom that stepUpdate()
    // puts on the step leaves their size alone.
    GameObject* holder = gameObject()->parent();
    if (GameObject* r = make("Record", holder, "Record", kRecordAt, {1, 1}))
        _recordObj = r->handle();
    if (GameObject* g = make("Gage", holder, "Gage", {0, 0}, {1, 1})) _gageObj = g->handle();

    // One number picks the picture for all three layers, so they belong to one set; both copies of
    // a layer get the same sprite.
    const int k = Random::range(1, 6);
    GameObject* bg = _bgObj.get();
    for (const char* layer : {"Down", "Up", "Mountain"}) {
        GameObject* variant = templateOf(std::string("Bg/") + layer + "/" + std::to_string(k));
        auto* vs = variant ? variant->getComponent<SpriteRenderer>() : nullptr;
        GameObject* to = bg ? bg->find(layer) : nullptr;
        for (const char* n : {"1", "2"}) {
            GameObject* c = to ? to->find(n) : nullptr;
            auto* sr = c ? c->getComponent<SpriteRenderer>() : nullptr;
            if (sr && vs) sr->sprite = vs->sprite;
        }
    }
    // The backgrounds of this drive decode on the loader while the blind opens.
    if (bg) Renderer::preparePictures(*bg);
    _groundKindIdxList = {1, 2, 3, 4};
    GameScene::suffle(_groundKindIdxList);
    makeGround();
    makeGround();
    loadSounds("Run", {"narr_run", "snd_bomb", "snd_jump", "snd_move", "snd_rotate",
                       "snd_run_spring", "snd_run_star_big", "snd_run_star_small", "snd_run_tire"});
}

// Must run before startGame(): it fixes the number of segments, then builds the road, which reads
// that number in makeGround(), then looks up the cars. Without a first car it returns with the
// update still off.
void Repair_Run::setCar() {
    _segments = MAX_CNT;
    if (_segments > kMaxSegments || _segments < 1) {
        _segments = std::clamp(_segments, 1, kMaxSegments);
        Log::warning(gameObject()->name() + ": MAX_CNT " + std::to_string(MAX_CNT) +
                     " has too few items or segments; using " + std::to_string(_segments));
    }
    setRepairGame();
    _carObjList.clear();
    GameObject* car = gameObject()->find("Car");
    for (const char* n : {"1", "2", "3"}) {
        GameObject* c = car ? car->find(n) : nullptr;
        // A car that is not there still takes a slot, so index 0 stays normal, 1 boosted and 2 the
        // one of the finish.
        _carObjList.push_back(c ? c->handle() : Handle<GameObject>());
    }
    if (!car || !_carObjList[0].get()) {
        Log::warning(gameObject()->name() + ": the drive has no car to drive");
        return;
    }
    linkCollider(_carObjList[0].get());
    linkCollider(_carObjList[1].get());
    if (SkeletonAnimation* boost = skeletonOf(_carObjList[1].get())) {
        Handle<Component> me = self();
        boost->addCompleteListener([me](int track, float, float) {
            if (auto* run = static_cast<Repair_Run*>(me.get())) run->onBoostCar(track);
        });
    }
    if (GameObject* b = _carObjList[1].get()) {
        b->setActive(false);
        if (auto* s = skeletonOf(b)) s->setEnabled(true);
    }
    _isUpdateEnable = true;
}

// Chains the boosted car's animations by track: when track 1 ends, "2" plays on track 2, and when
// that ends, "1" plays on track 1 again. Once _isBlink is set, the next end starts "3" as a loop
// on track 3, whose own ends are ignored at the top so the loop is not restarted. The "blink"
// child gets the same calls to stay in step with the car.
void Repair_Run::onBoostCar(int track) {
    if (track == kBlinkTrack) return;
    GameObject* b = _carObjList.size() > 1 ? _carObjList[1].get() : nullptr;
    SkeletonAnimation* car = skeletonOf(b);
    SkeletonAnimation* blink = skeletonOf(b ? b->find("blink") : nullptr);
    for (SkeletonAnimation* s : {car, blink}) {
        if (!s) continue;
        s->setToSetupPose();
        s->clearTracks();
        if (_isBlink) {
            s->setAnimation(kBlinkTrack, "3", true);
        } else if (track == 1) {
            s->setAnimation(2, "2", false);
        } else {
            s->setAnimation(1, "1", false);
        }
    }
}

void Repair_Run::startGame() {
    playSound("narr_run");
    playSound("snd_move");
    speedUp(1, true);
    _isTouchEnable = true;
    _isUpdateEnable = true;
    tween::sequence()
        ->appendCallback([this] { makeBird(); })
        ->appendInterval(kBirdEvery)
        ->setLoops(-1)
        ->setTarget(gameObject());
    tween::sequence()
        ->appendCallback([this] { makeCloud(); })
        ->appendInterval(kCloudEvery)
        ->setLoops(-1)
        ->setTarget(gameObject());
}

// Moves the speed by a tenth and books the next call 0.1 seconds later until lastSpeed is reached.
// From 0 to 1 the first tenth comes at once and the last 0.9 seconds later. isUp must match the
// side lastSpeed lies on: a call with the target already behind it sets the target at once.
void Repair_Run::speedUp(float lastSpeed, bool isUp) {
    _boostSpeedVal += isUp ? kStep : -kStep;
    // Steps of a tenth do not add up exactly: the last one lands on the speed asked for.
    if ((isUp && _boostSpeedVal >= lastSpeed - 1e-4f) ||
        (!isUp && _boostSpeedVal <= lastSpeed + 1e-4f)) {
        _boostSpeedVal = lastSpeed;
        return;
    }
    // One ramp at a time: the next step replaces whatever ramp is waiting.
    TweenManager::current().kill(SPEED_UP);
    tween::sequence()
        ->appendInterval(kRampEvery)
        ->appendCallback([this, lastSpeed, isUp] { speedUp(lastSpeed, isUp); })
        ->setId(SPEED_UP)
        ->setTarget(gameObject());
}

void Repair_Run::makeGround() {
    const int n = _groundCnt;
    // Segments 0 to _segments - 1 take the four shuffled kinds in turn, and number _segments is
    // the end piece, kind 5, without stars or items. With 6 segments the list index runs 0, 1, 2,
    // 3, 0, 1 and 7 pieces are made.
    const int kind = n == _segments ? 5 : _groundKindIdxList[static_cast<size_t>(n % 4)];
    GameObject* seg = make("Ground/" + std::to_string(kind), ground(), std::to_string(n),
                           {static_cast<float>(n) * kSegment, 0}, {1, 1});
    if (seg && n < _segments) {
        makeStar(seg);
        // Items lie on odd segments, one each: 1, 3 and 5 use up the three kinds.
        if (n % 2 == 1) makeItem(seg);
    }
    _groundCnt = n + 1;
}

void Repair_Run::makeStar(GameObject* groundObj) {
    const bool first = groundObj->name() == "0";
    // Three blocks of 1024 to a segment. Blocks 0 and 2 hold 7 stars; block 1 holds 5, with places
    // 3 and 5 left free around the raised "star_up" at 4. That makes 19, or 12 on segment 0, whose
    // first block stays empty.
    for (int b = 0; b < 3; ++b) {
        if (b == 0 && first) continue;
        for (int j = 1; j <= kStarsPerBlock; ++j) {
            if (b == 1 && (j == 3 || j == 5)) continue;
            const std::string name = b == 1 && j == 4 ? "star_up" : "star";
            const Vec2 at{static_cast<float>(b) * kBlock + static_cast<float>(j) * kStarGap,
                          kStarY};
            GameObject* s = make("star", groundObj, name, at, {kScale, kScale});
            if (!s) return;
            linkCollider(s);
            starObjList.push_back(s->handle());
        }
    }
}

void Repair_Run::makeItem(GameObject* groundObj) {
    if (_itemKindList.empty()) return;
    // The kind is taken off the list, so it appears once per drive; the name made from it is what
    // itemTriger() decides by.
    const std::string k = _itemKindList.front();
    _itemKindList.erase(_itemKindList.begin());
    GameObject* item = make("Item/" + k, groundObj, "item_" + k, kItemAt, {kItemScale, kItemScale});
    linkCollider(item);
}

void Repair_Run::makeBird() {
    const int r = Random::range(1, 3);
    const float s = kScale * Random::range(0.8f, 1.2f);
    // The x scale is negative to mirror the picture. The flight of 2100 units at 200 a second
    // takes 10.5 seconds, after a wait of up to one second that loosens the 4-second rhythm.
    GameObject* bird = make("Bird/" + std::to_string(r), _bgObj.get(), "bird",
                            {kBirdX, Random::range(kBirdY0, kBirdY1)}, {-s, s});
    if (!bird) return;
    tween::sequence()
        ->appendInterval(Random::range(0.0f, 1.0f))
        ->append(tween::moveLocalX(bird, kBirdEnd, (kBirdX - kBirdEnd) / kBirdSpeed))
        ->appendCallback([h = bird->handle()] {
            if (GameObject* o = h.get()) GameObject::destroy(o);
        })
        ->setTarget(bird);
}

void Repair_Run::makeCloud() {
    const int r = Random::range(1, 4);
    const float s = kScale * Random::range(0.5f, 0.8f);
    GameObject* c = make("Cloud/" + std::to_string(r), _bgObj.get(), "cloud",
                         {kCloudX, Random::range(kCloudY0, kCloudY1)}, {s, s});
    if (!c) return;
    tween::sequence()
        ->appendInterval(Random::range(0.0f, 1.0f))
        ->append(tween::moveLocalX(c, kCloudEnd, (kCloudX - kCloudEnd) / kCloudSpeed))
        ->appendCallback([h = c->handle()] {
            if (GameObject* o = h.get()) GameObject::destroy(o);
        })
        ->setTarget(c);
}

// Pulls in the stars up to kMagnetReach ahead of the car, and those behind it as well, since there
// is no lower limit. Handles of stars that went with their segment are dropped on the way, without
// moving the index on.
void Repair_Run::magnet() {
    GameObject* root = carRoot();
    GameObject* boost = _carObjList.size() > 1 ? _carObjList[1].get() : nullptr;
    if (!root || !boost) return;
    for (size_t i = 0; i < starObjList.size();) {
        GameObject* s = starObjList[i].get();
        if (!s) {
            starObjList.erase(starObjList.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        ++i;
        // A star already flying to the car keeps its one move.
        if (s->parent() == root) continue;
        const Vec3 at = root->transform().inverseTransformPoint(s->transform().position());
        if (at.x > kMagnetReach) continue;
        // Moved under the cars' parent with its world position kept, the star no longer scrolls
        // with the road, and its target can be given in the car's own coordinates.
        s->setParent(root, true);
        const Vec3 to = boost->transform().localPosition();
        const float d = (Vec2{to.x, to.y} - local2(s)).length();
        tween::moveLocal(s, to, d / kMagnetSpeed)->setTarget(s);
    }
}

// Runs while _boostTime is above zero. In the last kBlinkFrom seconds _isBlink is raised once and
// the "blink" child flashes 10 times for 0.2 seconds, 2 seconds in all.
void Repair_Run::boostTick() {
    magnet();
    _boostTime -= Time::deltaTime();
    GameObject* boost = _carObjList.size() > 1 ? _carObjList[1].get() : nullptr;
    GameObject* blink = boost ? boost->find("blink") : nullptr;
    if (_boostTime > 0 && _boostTime <= kBlinkFrom && !_isBlink) {
        _isBlink = true;
        if (blink) {
            blink->setActive(false);
            Handle<GameObject> h = blink->handle();
            auto show = [h](bool on) {
                return [h, on] {
                    if (GameObject* b = h.get()) b->setActive(on);
                };
            };
            tween::sequence()
                ->appendCallback(show(true))
                ->appendInterval(kBlinkStep)
                ->appendCallback(show(false))
                ->appendInterval(kBlinkStep)
                ->setLoops(kBlinks)
                ->setTarget(boost);
        }
    } else if (_boostTime <= 0) {
        endBoost();
    }
}

// Hands the drive back to the normal car at the boosted car's place and angle, so the change does
// not show as a jump.
void Repair_Run::endBoost() {
    _isBlink = false;
    _carIdx = 0;
    GameObject* root = carRoot();
    if (root) root->setName("Car");
    GameObject* normal = _carObjList[0].get();
    GameObject* boost = _carObjList[1].get();
    if (normal && boost) {
        normal->transform().setLocalPosition(boost->transform().localPosition());
        normal->transform().setLocalEulerAngles(boost->transform().localEulerAngles());
    }
    // A sky jump may be cut off while gravity is still 0, and endJump() does not restore it, so
    // both cars get it back here.
    if (_isJump) {
        for (GameObject* c : {normal, boost}) {
            if (auto* rb = c ? c->getComponent<Rigidbody2D>() : nullptr)
                rb->setGravityScale(_gravityScale);
        }
        endJump();
    }
    if (normal) normal->setActive(true);
    if (boost) boost->setActive(false);
    _boostTime = -1;
    speedUp(1, false);
}

void Repair_Run::stepUpdate() {
    if (!_isUpdateEnable || _carObjList.empty()) return;
    // Comes before getCarObj() because the end of a boost changes which car drives.
    if (_boostTime > 0) boostTick();
    GameObject* car = getCarObj();
    GameObject* g = ground();
    if (!car || !g) return;
    const float dt = Time::deltaTime();
    const float y = car->transform().localPosition().y;
    Transform& me = transform();
    // Zooms out as the car climbs: full _maxScale below 450, halfway to _minScale at 675. From 900
    // up the scale is left as it was.
    if (y < kZoomLow) {
        me.setLocalScale({_maxScale, _maxScale, 1});
    } else if (y < kZoomHigh) {
        const float s = std::max(_minScale, _maxScale - (_maxScale - _minScale) * (y - kZoomLow) /
                                                            (kZoomHigh - kZoomLow));
        me.setLocalScale({s, s, 1});
    }
    // The road moves, not the car, so physics must not push it along: x is reset and the tilt held
    // within 40 degrees; 300 reads as -60 and becomes -40. During a bomb or the finish a tween
    // turns or moves the car, and this would undo it.
    if (!_isFinish && !_isBomb) {
        Vec3 p = car->transform().localPosition();
        car->transform().setLocalPosition({kCarX, p.y, p.z});
        const Vec3 e = car->transform().localEulerAngles();
        const float z = std::clamp(wrap180(e.z), -kMaxTilt, kMaxTilt);
        if (z != e.z) car->transform().setLocalEulerAngles({e.x, e.y, z});
    }
    if (GameObject* bg = _bgObj.get()) {
        if (GameObject* m = bg->find("Mountain")) {
            Vec3 p = m->transform().localPosition();
            p.x -= _boostSpeedVal * dt * MOVE_SPEED * kParallax;
            GameObject* first = m->find("1");
            auto* sr = first ? first->getComponent<SpriteRenderer>() : nullptr;
            const float w = sr && sr->sprite
                                ? sr->sprite->rect().w * first->transform().localScale().x /
                                      sr->sprite->pixelsPerUnit()
                                : 0;
            // Moves back by one picture width, which goes unseen if copy 2 stands one width to the
            // right of copy 1. With 2048 pixels, scale 100 and 100 pixels per unit, the width is
            // 2048.
            if (w > 0 && p.x < -w) p.x += w;
            m->transform().setLocalPosition(p);
        }
    }
    Vec3 gp = g->transform().localPosition();
    gp.x -= dt * MOVE_SPEED * _boostSpeedVal;
    g->transform().setLocalPosition(gp);
    const float s = g->transform().localScale().x;
    if (GameObject* gage = _gageObj.get()) {
        if (GameObject* c = gage->find("circle")) {
            Vec3 cp = c->transform().localPosition();
            cp.x =
                -gp.x / (static_cast<float>(_segments) * kSegment * s + kGaugeTail) * kGaugeLength +
                kGaugeStart;
            c->transform().setLocalPosition(cp);
        }
    }
    // With 2 segments built, the test is met once the ground has moved by more than one segment:
    // segment 0 is behind, is destroyed with its stars, and segment 2 is made. The loop covers a
    // long frame that passes several, and it stops after the end piece.
    while (_groundCnt <= _segments && gp.x < (1 - static_cast<float>(_groundCnt)) * kSegment * s) {
        if (GameObject* old = g->find(std::to_string(_groundCnt - 2))) GameObject::destroy(old);
        makeGround();
    }
    // By now _groundCnt - 1 equals _segments, the end piece; the drive ends once the ground has
    // moved kFinishTail beyond the start of it.
    if (_groundCnt > _segments && !_isFinish &&
        gp.x <= -((static_cast<float>(_groundCnt) - 1) * kSegment * s + kFinishTail * s))
        finish();
}

void Repair_Run::finish() {
    // Set first: it stops stepUpdate() from calling finish() again and from pinning the car, which
    // the tween is about to move.
    _isFinish = true;
    TweenManager::current().kill(SPEED_UP);
    _boostSpeedVal = 0;
    _isTouchEnable = false;
    GameObject* normal = _carObjList[0].get();
    if (!normal) return;
    const float s = ground()->transform().localScale().x;
    Handle<Component> me = self();
    tween::sequence()
        ->append(tween::moveLocalX(normal, kFinishX * s, kFinishMove))
        ->appendCallback([me] {
            auto* run = static_cast<Repair_Run*>(me.get());
            if (!run) return;
            GameObject* n = run->_carObjList[0].get();
            GameObject* f = run->_carObjList.size() > 2 ? run->_carObjList[2].get() : nullptr;
            if (n && f) {
                Vec3 fp = f->transform().localPosition();
                // The third car takes over the x the normal one reached but keeps its own height.
                f->transform().setLocalPosition({n->transform().localPosition().x, fp.y, fp.z});
                f->setActive(true);
            }
            if (n) n->setActive(false);
            SoundManager* sm = SoundManager::getInstance();
            for (int i = 0; i < kFinishJumps; ++i)
                sm->playEffect(kJump, static_cast<float>(i));
            if (GameObject* root = run->carRoot()) {
                GameObject* b = GameObject::create("Bling", root);
                b->addComponent<BlingBling>()->playBlingBling(
                    kDesignCentre, kDesignSize * BlingBling::kCelebrateArea,
                    BlingBling::kTypeTwinkle, BlingBling::kOrder, BlingBling::kCelebrateScale, 0,
                    1);
            }
            // Last, as a listener may react at once. Unlike celebrateThenEnd(), there is no wait
            // between the twinkles and the event.
            run->endRepairEvent_Run.invoke();
        })
        ->setTarget(normal);
}

// Keeps the small star sound from stacking up: setRecord() plays it and clears the flag, and the
// flag returns after kStarSoundGap of game time. A paused game does not count.
void Repair_Run::fixedUpdate() {
    if (_isSoundEnabled || isGamePaused()) return;
    _soundTime += Time::fixedDeltaTime();
    if (_soundTime > kStarSoundGap) {
        _isSoundEnabled = true;
        _soundTime = 0;
    }
}

void Repair_Run::touchBegan() {
    if (_isBomb || _isJump || _isFinish) return;
    setJump(false);
}

// Lifts the driving car. An ordinary jump rises 270 units in half a second with gravity already
// back on; a sky jump of the normal car is a sequence without gravity, up to the big star and a
// hang, before it may fall. A boosted car in a sky jump gets no rise and goes straight to falling.
void Repair_Run::setJump(bool isSky) {
    _isJump = true;
    if (!isSky) SoundManager::getInstance()->playEffect(kJump);
    GameObject* car = getCarObj();
    GameObject* root = carRoot();
    if (!car || !root) return;
    auto* rb = car->getComponent<Rigidbody2D>();
    if (rb) {
        // Old fall speed and spin would otherwise work against the rise.
        rb->setVelocity({0, 0});
        rb->setAngularVelocity(0);
        rb->setGravityScale(0);
    }
    car->transform().setLocalEulerAngles({0, 0, kJumpTilt});
    auto airborne = [me = self()] {
        auto* run = static_cast<Repair_Run*>(me.get());
        GameObject* r = run ? run->carRoot() : nullptr;
        GameObject* c = run ? run->getCarObj() : nullptr;
        // From here a ground contact ends the jump. In the sky jump this waits for the end of the
        // hang, so a contact during the take-off does not end it.
        if (r) r->setName("Car_jump");
        if (auto* b = c ? c->getComponent<Rigidbody2D>() : nullptr)
            b->setGravityScale(_gravityScale);
    };
    if (!isSky) {
        tween::moveLocalY(car, car->transform().localPosition().y + kJumpHeight, kJumpSeconds);
        airborne();
        return;
    }
    if (_carIdx != 0) {
        airborne();
        return;
    }
    const Vec3 cp = car->transform().localPosition();
    GameObject* big = GameObject::create("Star", root);
    big->transform().setLocalScale({kBigStarScale, kBigStarScale, 1});
    big->transform().setLocalPosition({cp.x + kBigStarAhead, kSkyY, 0});
    auto* sr = big->addComponent<SpriteRenderer>();
    GameObject* proto = templateOf("star");
    auto* psr = proto ? proto->getComponent<SpriteRenderer>() : nullptr;
    sr->sprite = psr ? psr->sprite : nullptr;
    sr->sortingOrder = kBigStarOrder;
    // Placed beside the car first, then hung on the road with its position kept, so it rides
    // toward the car during the 0.7 + 0.6 seconds before the bonus.
    if (GameObject* g = ground()) big->setParent(g, true);
    Handle<GameObject> hb = big->handle();
    Handle<Component> me = self();
    tween::sequence()
        ->append(tween::moveLocalY(car, kSkyY, kSkyRise))
        ->appendInterval(kSkyWait)
        ->appendCallback([me, hb] {
            auto* run = static_cast<Repair_Run*>(me.get());
            if (!run) return;
            // Added before setRecord(), which writes the new total into the text.
            run->_successCnt += kBigStarBonus;
            run->setRecord(true);
            run->playSound("snd_run_star_big");
            GameObject* root = run->carRoot();
            GameObject* c = run->getCarObj();
            if (root && c) {
                const float turns[] = {0, 120, 240};
                for (int i = 0; i < 3; ++i) {
                    GameObject* b = GameObject::create("Bling", root);
                    b->transform().setLocalEulerAngles({0, 0, turns[i]});
                    b->addComponent<BlingBling>()->playBlingBling(
                        local2(c), kBigBling, BlingBling::kTypeSpark, BlingBling::kOrder, 1,
                        0.1f * static_cast<float>(i), 1);
                }
            }
            if (GameObject* s = hb.get()) GameObject::destroy(s);
        })
        ->appendInterval(kSkyHang)
        ->appendCallback(airborne)
        ->setId(SKY_JUMP)
        ->setTarget(car);
}

// Leaves gravity alone: whoever cuts a sky jump short, like setBoost() and setBomb(), has to
// restore it.
void Repair_Run::endJump() {
    // The sky jump's sequence is killed by its own id: the ordinary rise shares its target.
    TweenManager::current().kill(SKY_JUMP);
    if (GameObject* root = carRoot()) root->setName("Car");
    _isJump = false;
}

void Repair_Run::setSkyJump() {
    // Ends a jump in progress first, so that its sequence cannot run alongside the new one.
    endJump();
    restart(skeletonOf(getCarObj()), 0, "2", true);
    playSound("snd_run_spring");
    setJump(true);
}

void Repair_Run::setBoost() {
    playSound("snd_run_tire");
    GameObject* normal = _carObjList[0].get();
    GameObject* boost = _carObjList.size() > 1 ? _carObjList[1].get() : nullptr;
    if (!normal || !boost) return;
    boost->transform().setLocalPosition(normal->transform().localPosition());
    boost->transform().setLocalEulerAngles(normal->transform().localEulerAngles());
    normal->setActive(false);
    _carIdx = 1;
    boost->setActive(true);
    // "1" on track 1 starts the chain that onBoostCar() carries on.
    restart(skeletonOf(boost), 1, "1", false);
    restart(skeletonOf(boost->find("blink")), 1, "1", false);
    if (_isJump) {
        for (GameObject* c : {normal, boost}) {
            if (auto* rb = c->getComponent<Rigidbody2D>()) rb->setGravityScale(_gravityScale);
        }
        endJump();
    }
    _boostTime = kBoostSeconds;
    // The ramp goes on from the current speed; a pending ramp to 1 is dropped first so the two do
    // not mix.
    TweenManager::current().kill(SPEED_UP);
    speedUp(BOOST_SPEED, true);
}

void Repair_Run::setBomb() {
    endJump();
    // While this is set, stepUpdate() does not hold the tilt, which lets the car turn 1080
    // degrees, three full rounds, in 0.8 seconds.
    _isBomb = true;
    TweenManager::current().kill(SPEED_UP);
    _boostSpeedVal = 0;
    _isTouchEnable = false;
    playSound("snd_bomb");
    playSound("snd_rotate");
    GameObject* car = getCarObj();
    if (!car) return;
    if (auto* rb = car->getComponent<Rigidbody2D>()) {
        rb->setGravityScale(_gravityScale);
        rb->setVelocity({0, 0});
        rb->setAngularVelocity(0);
    }
    restart(skeletonOf(car), 0, "3", true);
    Handle<Component> me = self();
    Handle<GameObject> hc = car->handle();
    tween::sequence()
        ->append(tween::jumpLocal(car, car->transform().localPosition(), kBombHop, 1, kBombSeconds))
        ->join(tween::rotateLocal(car, {0, 0, kBombTurn}, kBombSeconds, RotateMode::Beyond360))
        ->appendCallback([me, hc] {
            auto* run = static_cast<Repair_Run*>(me.get());
            if (!run) return;
            run->_isBomb = false;
            if (auto* s = skeletonOf(hc.get())) s->setAnimation(0, "1", true);
        })
        ->appendInterval(kBombRest)
        ->appendCallback([me] {
            auto* run = static_cast<Repair_Run*>(me.get());
            if (!run) return;
            run->playSound("snd_move");
            run->speedUp(1, true);
            run->_isTouchEnable = true;
        })
        ->setTarget(car);
}

void Repair_Run::setRecord(bool isBig) {
    if (!isBig && _isSoundEnabled) {
        playSound("snd_run_star_small");
        _isSoundEnabled = false;
        _soundTime = 0;
    }
    ++_successCnt;
    GameObject* rec = _recordObj.get();
    if (!rec) return;
    if (GameObject* star = rec->find("star")) {
        // A pop still running would leave the star larger than 100, so it is stopped and the size
        // reset before the new 100 to 110 to 100.
        TweenManager::current().killTarget(star);
        star->transform().setLocalScale({kScale, kScale, 1});
        tween::sequence()
            ->append(tween::scale(star, kRecordPop, kRecordPopSeconds))
            ->append(tween::scale(star, kScale, kRecordPopSeconds))
            ->setTarget(star);
    }
    if (GameObject* t = rec->findDeep("Text")) {
        if (auto* text = t->getComponent<Text>()) text->setText("X " + std::to_string(_successCnt));
    }
}

// Where the touch lands does not matter, as touchBegan() reads no position, so the screen's centre
// is given. A raised star counts when it is 60 to 200 units ahead and is not yet on its way to the
// car.
bool Repair_Run::autoplayTouch(Vec2& design) {
    if (!inputOpen() || _isJump || _isBomb || _isFinish) return false;
    GameObject* root = carRoot();
    GameObject* car = getCarObj();
    if (!root || !car) return false;
    const float x = car->transform().localPosition().x;
    for (const auto& h : starObjList) {
        GameObject* s = h.get();
        if (!s || s->name() != "star_up" || s->parent() == root) continue;
        const Vec3 at = root->transform().inverseTransformPoint(s->transform().position());
        if (at.x - x >= kBotJumpFrom && at.x - x <= kBotJumpTo) {
            design = kDesignCentre;
            return true;
        }
    }
    return false;
}

// ---- Repair_Run_Collider --------------------------------------------------------------------

void Repair_Run_Collider::onCollisionEnter2D(const Collision2D& collision) {
    Repair_Run* run = runGame.get();
    GameObject* parent = gameObject()->parent();
    if (!run || !parent || !collision.gameObject) return;
    // "jump" is in the parent's name between take-off and landing, so a car rolling over the road
    // does not keep calling endJump().
    if (parent->name().find("jump") != std::string::npos &&
        collision.gameObject->name() == "physics")
        run->endJump();
}

void Repair_Run_Collider::onTriggerEnter2D(Collider2D& other) {
    const std::string& n = gameObject()->name();
    // The object's own name tells what it is; the cars share this component but their names
    // contain neither word, so their triggers are ignored.
    if (n.find("star") != std::string::npos) {
        starTriger(other);
    } else if (n.find("item") != std::string::npos) {
        itemTriger(other);
    }
}

namespace {
bool isCar(const Collider2D& col) {
    GameObject* p = col.gameObject()->parent();
    // Matches both "Car" and "Car_jump", so catching works in the air as well.
    return p && p->name().find("Car") != std::string::npos;
}
}  // namespace

void Repair_Run_Collider::starTriger(Collider2D& col) {
    Repair_Run* run = runGame.get();
    GameObject* star = gameObject();
    if (!run) return;
    // A falling star has reached the road: it loses its body so it stays there, is shown, and is
    // lifted by 30, or by 230 for "star_up", which the bot jumps for.
    if (col.gameObject()->name().find("physics") != std::string::npos) {
        if (auto* rb = star->getComponent<Rigidbody2D>()) GameObject::destroy(rb);
        star->transform().setLocalEulerAngles({0, 0, 0});
        if (auto* c = star->getComponent<CircleCollider2D>()) c->setRadius(kLandedRadius);
        if (auto* sr = star->getComponent<SpriteRenderer>()) sr->setEnabled(true);
        Vec3 p = star->transform().localPosition();
        p.y += star->name().find("up") != std::string::npos ? kUpLift : kLift;
        star->transform().setLocalPosition(p);
    }
    if (!isCar(col)) return;
    GameObject* root = run->carRoot();
    GameObject* car = run->getCarObj();
    if (!root || !car) return;
    // Stops the magnet's flight; the body and collider go too, so that the star cannot be caught a
    // second time during its hop.
    TweenManager::current().killTarget(star);
    if (auto* rb = star->getComponent<Rigidbody2D>()) GameObject::destroy(rb);
    if (auto* c = star->getComponent<Collider2D>()) GameObject::destroy(c);
    star->setParent(root, true);
    Handle<GameObject> hs = star->handle();
    Handle<Repair_Run> hr = runGame;
    Sequence* seq = tween::sequence();
    seq->append(
        tween::jumpLocal(star, car->transform().localPosition(), kCatchHop, 1, kCatchSeconds));
    if (auto* sr = star->getComponent<SpriteRenderer>())
        seq->join(tween::fade(sr, 0, kCatchSeconds));
    seq->appendCallback([hs, hr] {
           Repair_Run* r = hr.get();
           GameObject* s = hs.get();
           if (!r || !s) return;
           r->setRecord(false);
           auto& list = r->starObjList;
           list.erase(std::remove_if(list.begin(), list.end(),
                                     [s](const Handle<GameObject>& h) { return h.get() == s; }),
                      list.end());
           GameObject::destroy(s);
       })
        ->setTarget(star);
}

void Repair_Run_Collider::itemTriger(Collider2D& col) {
    Repair_Run* run = runGame.get();
    GameObject* item = gameObject();
    if (!run) return;
    const std::string& n = item->name();
    // On the road the item just stops falling; the bomb is also set upright, as it may have turned
    // on the way down.
    if (col.gameObject()->name() == "physics") {
        if (auto* rb = item->getComponent<Rigidbody2D>()) GameObject::destroy(rb);
        if (n == "item_bomb") item->transform().setLocalEulerAngles({0, 0, 0});
        return;
    }
    if (!isCar(col)) return;
    if (n == "item_bomb") {
        run->setBomb();
    } else if (n == "item_jump") {
        run->setSkyJump();
    } else if (n == "item_boost") {
        run->setBoost();
    }
    // Off at once, because the item stays visible while it fades and a second contact would start
    // its effect again.
    if (auto* c = item->getComponent<Collider2D>()) c->setEnabled(false);
    Handle<GameObject> h = item->handle();
    // Holds a handle, because the item's segment may be destroyed before the fade ends.
    auto gone = [h] {
        if (GameObject* o = h.get()) GameObject::destroy(o);
    };
    // The boost rises 200 units in 0.8 seconds and is faded out after 0.6; the other kinds play
    // "2" on their own skeleton and go when it ends.
    if (n == "item_boost") {
        Sequence* seq = tween::sequence();
        seq->append(tween::moveLocalY(item, item->transform().localPosition().y + kBoostRise,
                                      kBoostRiseSeconds));
        if (auto* sr = item->getComponent<SpriteRenderer>())
            seq->join(tween::fade(sr, 0, kItemFade));
        seq->appendCallback(gone)->setTarget(item);
        return;
    }
    auto* s = item->getComponent<SkeletonAnimation>();
    auto* fade = item->getComponent<MySkeleton>();
    if (!fade) fade = item->addComponent<MySkeleton>();
    fade->fadeTo(0, kItemFade);
    if (s && s->setAnimation(kItemTrack, "2", false)) {
        s->addCompleteListener([gone](int track, float, float) {
            if (track == kItemTrack) gone();
        });
    } else {
        // Without that animation the item goes when the fade is done.
        tween::delayedCall(kItemFade, gone)->setTarget(item);
    }
}

}  // namespace lw::app
