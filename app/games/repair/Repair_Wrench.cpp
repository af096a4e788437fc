/*
 * Runs a repair step in which nuts are cleaned one after another by turning a spanner. awake()
 * builds the nuts from nutPositionList and startGame() puts the spanner on the first; a press near
 * the grip then lets finger moves reach turn(), which adds up degrees until nutDone() goes on to
 * the next nut or ends the step. _successCnt is both the count of finished nuts and the index of
 * the one in work. _anchorAt plus _grabOffset is the grip's resting place, from which presses and
 * strokes are measured.
 */
#include "app/games/repair/Repair_Wrench.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "app/audio/SoundManager.h"
#include "app/host/GameScene.h"
#include "app/widgets/BlingBling.h"
#include "engine/core/Log.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/resources/Resources.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/Tweens.h"

namespace lw::app {

LW_REGISTER_COMPONENT(Repair_Wrench);

namespace {
constexpr float kScale = 100;
constexpr float kFadeSeconds = 0.5f;
constexpr float kArrowGone = 0.1f;
constexpr Vec2 kDoneSparkle{80, 80};
constexpr float kCelebrateAfter = 0.5f;
constexpr float kEndAfter = 1;
constexpr const char* kClick = "Sound/snd_click";
// Without a grip in the template the spanner is taken this far along it from its ring.
constexpr Vec2 kGrabFallback{100, 0};
// The bot's finger, this far clockwise of the grip.
constexpr float kBotStroke = 45;
constexpr float kRadToDeg = 180.0f / kPi;

Vec2 local2(const GameObject* o) {
    const Vec3 l = o->transform().localPosition();
    return {l.x, l.y};
}

void setLocal(GameObject* o, Vec2 p) {
    const Vec3 l = o->transform().localPosition();
    o->transform().setLocalPosition({p.x, p.y, l.z});
}

SpriteRenderer* rendererOf(GameObject* o) {
    return o ? o->getComponent<SpriteRenderer>() : nullptr;
}
}  // namespace

// With no child named Anchor the spanner's parent serves as the turning point. Null means neither
// was found, and the callers check for it.
GameObject* Repair_Wrench::anchor() const {
    if (GameObject* a = gameObject()->find("Anchor")) return a;
    GameObject* w = wrenchObj.get();
    return w ? w->parent() : nullptr;
}

void Repair_Wrench::setRepairGame() {
    const std::string base = stepPath("Wrench");
    arrowSprite = Resources::load<Sprite>(base + "dunmo_4_a_3");
    wrenchSprite = Resources::load<Sprite>(base + "dunmo_4_a_2");
    nutSprite = Resources::load<Sprite>(base + "dunmo_4_a_1");
    for (const char* n : {"dunmo_4_a_1", "dunmo_4_a_2", "dunmo_4_a_3"}) {
        if (!Resources::load<Sprite>(base + n))
            Log::warning(gameObject()->name() + ": no picture " + base + n);
    }
    if (auto* sr = rendererOf(gameObject()->find("arrow"))) {
        sr->sprite = arrowSprite;
    } else {
        Log::warning(gameObject()->name() + ": Repair_Wrench has no arrow");
    }
    if (auto* sr = rendererOf(gameObject()->find("Anchor/wrench"))) {
        sr->sprite = wrenchSprite;
    } else {
        Log::warning(gameObject()->name() + ": Repair_Wrench has no Anchor/wrench");
    }
    loadSounds("Wrench", {"narr_wrench"});
}

void Repair_Wrench::awake() {
    RepairStep::awake();
    _successCnt = 0;
    rotateSum = 0;
    GameObject* a = anchor();
    if (!a) Log::warning(gameObject()->name() + ": Repair_Wrench has no Anchor");
    // Read from the template before setWrench() moves anything, since _grabOffset below is the
    // grip's distance from this point.
    _anchorAt = a ? local2(a) : Vec2{0, 0};
    // The grip keeps its place beside the anchor as the spanner goes from nut to nut.
    if (GameObject* p = wrenchPointObj.get()) {
        _grabOffset = local2(p) - _anchorAt;
    } else {
        Log::warning(gameObject()->name() + ": Repair_Wrench has no grab point (wrenchPointObj)");
        GameObject* w = wrenchObj.get();
        // The spanner hangs under the anchor, so its local position is already an offset;
        // kGrabFallback serves when the spanner is missing too.
        _grabOffset = w ? local2(w) : kGrabFallback;
    }
    _nutObjList.clear();
    for (Vec2 at : nutPositionList) {
        GameObject* nut = GameObject::create("nut", gameObject());
        nut->transform().setLocalScale({kScale, kScale, 1});
        setLocal(nut, at);
        auto* sr = nut->addComponent<SpriteRenderer>();
        sr->sprite = nutSprite;
        sr->sortingOrder = nutSortOrder;
        // The rust is the nut's own picture again, one sorting order higher and tinted dark: shade
        // 30 / 255 is about 0.12, alpha 100 / 255 about 0.39. As a child it takes the nut's scale
        // and turns with it; turn() finds it by the name "sub".
        GameObject* rust = GameObject::create("sub", nut);
        rust->transform().setLocalScale({1, 1, 1});
        auto* rr = rust->addComponent<SpriteRenderer>();
        rr->sprite = nutSprite;
        rr->sortingOrder = nutSortOrder + 1;
        const float shade = kRustShade / 255.0f;
        rr->color = Color{shade, shade, shade, kRustAlpha / 255.0f};
        _nutObjList.push_back(nut->handle());
    }
    if (_nutObjList.empty()) Log::warning(gameObject()->name() + ": Repair_Wrench has no nuts");
    GameScene::suffle(_nutObjList);
    setAlpha(wrenchObj, 0);
    setAlpha(arrowObj, 0);
}

void Repair_Wrench::setAlpha(const Handle<GameObject>& h, float a) {
    if (auto* sr = rendererOf(h.get())) sr->setAlpha(a);
}

void Repair_Wrench::startGame() {
    // With no nut to turn the step is over before it began.
    if (_nutObjList.empty()) {
        playSound("narr_wrench");
        endRepairEvent_Rench.invoke();
        return;
    }
    setWrench();
    _isTouchEnable = true;
    playSound("narr_wrench");
}

GameObject* Repair_Wrench::currentNut() const {
    if (_successCnt < 0 || _successCnt >= static_cast<int>(_nutObjList.size())) return nullptr;
    return _nutObjList[static_cast<size_t>(_successCnt)].get();
}

void Repair_Wrench::setWrench() {
    GameObject* nut = currentNut();
    if (!nut) return;
    // Set first, because grabPosition() below adds _grabOffset to it.
    _anchorAt = local2(nut);
    if (GameObject* a = anchor()) setLocal(a, _anchorAt);
    if (GameObject* p = wrenchPointObj.get()) setLocal(p, grabPosition());
    if (GameObject* arrow = arrowObj.get()) setLocal(arrow, _anchorAt + kArrowOffset);
    // The ids let touchBegan() find these fades, as a press may come before they are over.
    if (auto* sr = rendererOf(wrenchObj.get()))
        tween::fade(sr, 1, kFadeSeconds)->setId(WRENCH_FADE);
    if (auto* sr = rendererOf(arrowObj.get())) tween::fade(sr, 1, kFadeSeconds)->setId(ARROW_FADE);
}

// atan2 of cross and dot product, the cross product's sign flipped so that clockwise is positive.
// From (1, 0) to (0, -1) the arguments are 1 and 0, which gives 90.
float Repair_Wrench::clockwiseAngle(Vec2 v, Vec2 t) {
    return std::atan2(v.y * t.x - v.x * t.y, v.x * t.x + v.y * t.y) * kRadToDeg;
}

void Repair_Wrench::touchBegan() {
    if ((touchPos() - grabPosition()).length() > kGrabReach) return;
    TweenManager& tm = TweenManager::current();
    // Input opens while the spanner is still fading in. The fade is killed before the alpha is
    // set, or it would go on overwriting it.
    if (tm.isRunning(WRENCH_FADE)) {
        tm.kill(WRENCH_FADE);
        setAlpha(wrenchObj, 1);
    }
    if (tm.isRunning(ARROW_FADE)) tm.kill(ARROW_FADE);
    if (auto* sr = rendererOf(arrowObj.get()); sr && sr->alpha() >= kArrowGone) sr->setAlpha(0);
    SoundManager::getInstance()->playEffect(kClick);
    if (GameObject* p = wrenchPointObj.get()) hideHint("hint", p);
    _isBeginTouch = true;
    touchMoveed();
}

void Repair_Wrench::touchMoveed() {
    if (!_isBeginTouch) return;
    const Vec2 o = _anchorAt;
    // The grip is taken at its resting place, not where the turned spanner shows it. So a move
    // adds the finger's full angle from rest, not the change since the last move: a finger at 45
    // degrees adds 45 per call, and about eight calls make 360.
    const float a = clockwiseAngle(grabPosition() - o, touchPos() - o);
    if (a <= 0 || a >= kMaxStroke) return;
    turn(a);
}

void Repair_Wrench::turn(float a) {
    GameObject* nut = currentNut();
    if (!nut) return;
    rotateSum += a;
    // Alpha falls in step with the turn: at 180 of 360 degrees it is 50 / 255, about 0.2. The max
    // holds it at 0 when the last stroke overshoots.
    if (auto* rust = rendererOf(nut->find("sub")))
        rust->setAlpha(
            std::max(0.0f, (kTurnsToClean - rotateSum) * kRustAlpha / kTurnsToClean / 255.0f));
    if (rotateSum < kTurnsToClean) {
        GameObject* a0 = anchor();
        // Clockwise is a falling z, hence the minus. Nut and anchor get the same angle, so the
        // spanner stays seated.
        const float z =
            (a0 ? a0->transform().localEulerAngles().z : nut->transform().localEulerAngles().z) - a;
        if (a0) a0->transform().setLocalEulerAngles({0, 0, z});
        nut->transform().setLocalEulerAngles({0, 0, z});
        return;
    }
    nutDone();
}

void Repair_Wrench::nutDone() {
    // Fetched before _successCnt goes up; after that currentNut() is the next nut or null.
    GameObject* nut = currentNut();
    _isBeginTouch = false;
    _isTouchEnable = false;
    ++_successCnt;
    rotateSum = 0;
    BlingBling::spawn(gameObject(), _anchorAt, kDoneSparkle, BlingBling::kTypeSpark,
                      BlingBling::kOrder, 1, 0, 1);
    if (GameObject* a = anchor()) a->transform().setLocalEulerAngles({0, 0, 0});
    if (nut) nut->transform().setLocalEulerAngles({0, 0, 0});
    // The callback runs after the fade, so it holds a handle and looks the step up again in case
    // it has gone.
    Handle<Component> me = self();
    auto then = [me] {
        auto* step = static_cast<Repair_Wrench*>(me.get());
        if (!step) return;
        if (step->_successCnt < static_cast<int>(step->_nutObjList.size())) {
            step->setWrench();
            step->_isTouchEnable = true;
            return;
        }
        step->celebrateThenEnd(kCelebrateAfter, kEndAfter);
    };
    if (auto* sr = rendererOf(wrenchObj.get())) {
        tween::sequence()
            ->append(tween::fade(sr, 0, kFadeSeconds))
            ->appendCallback(then)
            ->setTarget(gameObject());
    } else {
        tween::delayedCall(kFadeSeconds, then)->setTarget(gameObject());
    }
}

bool Repair_Wrench::autoplayPress(Vec2& design) {
    if (!inputOpen() || _isBeginTouch || !currentNut()) return false;
    design = designPoint(gameObject(), grabPosition());
    return true;
}

bool Repair_Wrench::autoplayHold(Vec2& design) {
    if (!_isBeginTouch || !_isTouchEnable) return false;
    const Vec2 v = grabPosition() - _anchorAt;
    // A negative angle in the usual rotation formula turns clockwise: a grip offset of (100, 0)
    // becomes about (70.7, -70.7). touchMoveed() reads that as 45 degrees, inside its range of 0
    // to 90.
    const float r = -kBotStroke * kPi / 180.0f;
    const Vec2 t{v.x * std::cos(r) - v.y * std::sin(r), v.x * std::sin(r) + v.y * std::cos(r)};
    design = designPoint(gameObject(), _anchorAt + t);
    return true;
}

}  // namespace lw::app
