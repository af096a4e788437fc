/*
 * Plays the Tarvo repair game: awake registers callbacks for each step, and the base class makes,
 * starts and ends the steps in order. The sticker and hammer steps are played here; the rest are
 * step components whose end events lead on through awardThenNext or NEXT_STEP. In the hammer step
 * a looping sequence calls makeCharacter to fill a free window, and a touch goes through
 * hammerAnimation to hitFriend or hitDecoy until the tenth friend calls win. A window object's
 * name is its state (empty, move, fake, up or kill), shared by spawner, tweens, hits and bot. The
 * main timeline of window i has the tween id WINDOW_ANIMATION + i, so a hit can replace it.
 */
#include "app/games/repair/GameRepairTarvo.h"

#include <cmath>
#include <string>

#include "app/audio/SoundManager.h"
#include "app/core/Util.h"
#include "app/games/repair/Repair_Drill.h"
#include "app/games/repair/Repair_Run.h"
#include "app/games/repair/Repair_Scan_1.h"
#include "app/games/repair/Repair_Scan_2.h"
#include "app/games/repair/Repair_Shower.h"
#include "app/games/repair/Repair_Sketch.h"
#include "app/games/reward/StickerGame.h"
#include "app/host/GameScene.h"
#include "app/widgets/BlingBling.h"
#include "engine/core/Random.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/Tweens.h"

namespace lw::app {

LW_REGISTER_COMPONENT(GameRepairTarvo);

namespace {
constexpr const char* kVivid = "Sound/Bgm/bgm_vivid";
constexpr const char* kImp = "Sound/Bgm/bgm_imp";
constexpr const char* kFinish = "Sound/Bgm/bgm_finish";
constexpr const char* kCute = "Sound/Bgm/bgm_cute";
constexpr const char* kFail = "Sound/snd_fail";
constexpr const char* kJump = "Sound/snd_jump";
constexpr float kThanksToCard = 1;
constexpr float kSpawnEvery = 0.3f;
// These heights are a character's local y inside its window: out of sight, the two ends of the
// rattle, fully up, and the lower point used when the game is won.
constexpr float kHiddenY = -210;
constexpr float kRattleY = -155;
constexpr float kRattleUpY = -150;
constexpr float kUpY = -70;
constexpr float kGoneY = -270;
constexpr float kRattleStep = 0.08f;
constexpr float kRiseSeconds = 0.5f;
// Counted from the start of a decoy's rise, while kMoveNamedAfter counts from the start of its
// descent; between the two moments the decoy can be hit.
constexpr float kFakeNamedAfter = 0.2f;
constexpr float kMoveNamedAfter = 0.3f;
constexpr float kStayMin = 0.5f;
constexpr float kStayMax = 1.5f;
constexpr float kPopDelay = 0.1f;
constexpr float kPopSeconds = 0.3f;
constexpr float kPopElastic = 0.1f;
constexpr float kDownSeconds = 0.3f;
constexpr float kEmptyAfter = 0.3f;
constexpr Vec2 kHammerOffset{100, -15};
constexpr float kHammerTurn = -54;
constexpr float kHammerSeconds = 0.4f;
constexpr float kFlashOrder = 5;
constexpr float kFlashWait = 0.2f;
constexpr float kFlashFade = 0.1f;
constexpr Vec2 kHitBling{80, 80};
constexpr float kCaughtSeconds = 1;
constexpr float kClearedSeconds = 0.5f;
constexpr Vec2 kNumberOffset{0, 70};
constexpr int kNumberOrder = 10;
constexpr float kNumberUp = 0.25f;
constexpr float kNumberWait = 0.2f;
constexpr float kNumberFade = 0.3f;
constexpr int kMissOrder = 4;
constexpr float kMissUp = 0.1f;
constexpr float kMissDown = 0.2f;
constexpr float kMissFade = 0.2f;
constexpr float kGoneSeconds = 0.5f;
constexpr float kDecoyBackWait = 0.5f;
constexpr float kWinJumpDelay = 0.8f;
constexpr float kScanYahoDelay = 0.8f;
constexpr int kRelloWinTrack = 2;
constexpr int kStickerLoopTrack = 1;
constexpr int kStickerCheers = 2;
constexpr float kScale = 100;
// Distances from the top of the design, one for each row of windows; kFlashX holds the three
// columns. makeHammer turns the rows into heights measured from the bottom.
constexpr int kDesignRowsFromTop[] = {115, 285, 454};
constexpr float kFlashX[] = {518, 704, 894};
// With fewer friends than ten a caught one must come back, or the tenth hit would never come.
constexpr size_t kEnoughFriends = 10;

// Takes null and passes it on, as do spriteOf and animatorOf, so a chain such as
// rendererOf(spriteOf(x)) needs one check at its end.
SpriteRenderer* rendererOf(GameObject* o) {
    return o ? o->getComponent<SpriteRenderer>() : nullptr;
}

// The picture and its animator sit on a child named "sprite", while the tweens move, scale and
// rename the character object above it.
GameObject* spriteOf(GameObject* character) {
    return character ? character->find("sprite") : nullptr;
}

SpriteAnimator* animatorOf(GameObject* character) {
    GameObject* s = spriteOf(character);
    return s ? s->getComponent<SpriteAnimator>() : nullptr;
}

void setLocalY(GameObject* o, float y) {
    Vec3 p = o->transform().localPosition();
    o->transform().setLocalPosition({p.x, y, p.z});
}

/// A picture under `parent` at `at` (scale 100), faded and destroyed by the caller's sequence.
GameObject* flash(GameObject* parent, const char* name, const std::shared_ptr<Sprite>& s, Vec2 at,
                  int order) {
    GameObject* o = GameObject::create(name, parent);
    o->transform().setLocalPosition({at.x, at.y, 0});
    o->transform().setLocalScale({kScale, kScale, 1});
    auto* sr = o->addComponent<SpriteRenderer>();
    sr->sprite = s;
    sr->sortingOrder = order;
    return o;
}
}  // namespace

// Only registers what each step will do; the callbacks run later, when the base class makes and
// starts that step. The scans and the run also change the music just before they start.
void GameRepairTarvo::awake() {
    RepairGame::awake();
    chainStep<Repair_Scan_1>(
        kScan1Step, {.prepare =
                         [this](Repair_Scan_1& s) {
                             s.characterAudio = soundObject.getAudioClip("snd_tarvo_sick");
                         },
                     .beforeStart = [] { SoundManager::getInstance()->playBackground(kVivid); },
                     .onEnd = [this] { endRepairEvent_Scane_1(); }});
    chainStep<Repair_Drill>(kDrillStep, {.onEnd = [this] { endRepairEvent_Drill(); }});
    chainStep<Repair_Shower>(kShowerStep, {.onEnd = [this] { endRepairEvent_Shower(); }});
    chainStep<Repair_Sketch>(kSketchStep, {.onEnd = [this] { endRepairEvent_Sketch(); }});
    steps(kStickerStep).onMake([this] { makeSticker(); }).onStart([this] { startSticker(); });
    // The only row here with touch and bot callbacks of its own, since the hammer game is played
    // by this class and not by a step component.
    steps(kHammerStep)
        .onMake([this] { makeHammer(); })
        .onStart([this] { startHammer(); })
        .onTouchBegan([this] { touchHammer(); })
        .botTouch([this](Vec2& d) { return botHammer(d); });
    chainStep<Repair_Scan_2>(
        kScan2Step, {.prepare =
                         [this](Repair_Scan_2& s) {
                             s.snd_yaho = soundObject.getAudioClip("snd_tarvo_yaho");
                             s.jumpDelay = kScanYahoDelay;
                         },
                     .beforeStart = [] { SoundManager::getInstance()->playBackground(kFinish); },
                     .onEnd = [this] { endRepairEvent_Scane_2(); }});
    chainStep<Repair_Run>(
        kRunStep, {.prepare = [this](Repair_Run& r) { makeRun(r); },
                   .beforeStart = [] { SoundManager::getInstance()->playBackground(kCute); },
                   .onEnd = [this] { endRepairEvent_Run(); }});
}

// Drops what an earlier round left behind before the base class builds new steps, so no list still
// refers to old windows or friends.
void GameRepairTarvo::initGame() {
    _windowObjList.clear();
    _controllerList.clear();
    _hammerEffectPosList.clear();
    _windowController.clear();
    RepairGame::initGame();
}

// Called through addSteps after the template steps are built, so the holder comes behind them in
// the list. It stays inactive and one design width to the right until its turn.
void GameRepairTarvo::setRunGameSetting() {
    GameObject* holder = GameObject::create("7", panel.get());
    holder->setActive(false);
    holder->transform().setLocalScale({1, 1, 1});
    holder->transform().setLocalPosition({_designSize.x, 0, 0});
    const std::string path = std::string("Game/") + folder() + "/Common/Prefabs/Run";
    auto t = Template::load(path);
    if (GameObject* run = t ? t->instantiate(holder) : nullptr) {
        run->setName("Run");
        run->setActive(true);
        run->transform().setLocalScale({1, 1, 1});
        run->transform().setLocalPosition({0, 0, 0});
    } else {
        Log::warning(gameObject()->name() + ": cannot make the drive " + path);
    }
    // The holder is added even when the template failed to load, so the step still has an object;
    // the chained row then finds no Repair_Run in it and skips the step with a warning.
    _gameObjList.push_back(holder->handle());
}

// Searches the object of the current _step, so a caller must run when _step is already its own
// step. A missing child gives a warning and null; a missing step object gives null alone.
GameObject* GameRepairTarvo::stepChild(const char* name) const {
    GameObject* s = stepObject(_step);
    GameObject* c = s ? s->find(name) : nullptr;
    if (s && !c)
        Log::warning(gameObject()->name() + ": step " + std::to_string(_step) + " has no " + name);
    return c;
}

// ---- The sticker step -------------------------------------------------------------------

StickerGame* GameRepairTarvo::stickerGame() const {
    return static_cast<StickerGame*>(_stickerGame.get());
}

// Finds the sticker game and the spine and hooks the end event. Without a sticker component the
// handle stays null, and startSticker then skips the step.
void GameRepairTarvo::makeSticker() {
    GameObject* o = stepChild("sticker");
    auto* sticker = o ? o->getComponent<StickerGame>() : nullptr;
    _stickerGame = Handle<Component>(sticker);
    GameObject* spine = stepChild("spine");
    _stickerAnimation = spine ? spine->handle() : Handle<GameObject>();
    if (!sticker) return;
    sticker->setEndType(StickerGame::EndType::FAST);
    // The listener holds a handle, not this, so an event that outlives the game finds null. The
    // step check drops an event that comes after the game has moved on.
    Handle<Component> self(this);
    sticker->endStickerEvent.add([self] {
        auto* g = static_cast<GameRepairTarvo*>(self.get());
        if (g && g->_step == kStickerStep) g->endStickerEvent();
    });
}

void GameRepairTarvo::startSticker() {
    StickerGame* sticker = stickerGame();
    if (!sticker) {
        skipStep(kStickerStep);
        return;
    }
    sticker->setPlayEnable(true);
    playSound("narr_4");
}

// Removes the sticker objects, starts the looping cheer animation, and sends card 2 after one
// second; the next step follows kAfterCard later.
void GameRepairTarvo::endStickerEvent() {
    if (StickerGame* sticker = stickerGame()) {
        for (auto& e : sticker->moveInfo.infoList) {
            if (GameObject* o = e.obj.get()) GameObject::destroy(o);
        }
    }
    playSound("snd_success_4");
    if (SkeletonAnimation* s = componentOf<SkeletonAnimation>(_stickerAnimation)) {
        s->setEnabled(true);
        Handle<Component> self(this);
        s->addCompleteListener([self](int track, float trackTime, float end) {
            auto* g = static_cast<GameRepairTarvo*>(self.get());
            if (!g || track != kStickerLoopTrack || end <= 0) return;
            // Cheers on the early loops only. With an end of 2 seconds, a trackTime of 4 gives 2
            // and still plays the sound, while 6 gives 3 and stays silent, although the animation
            // goes on looping.
            if (static_cast<int>(trackTime / end) <= kStickerCheers) g->playSound("snd_success_4");
        });
        s->setAnimation(kStickerLoopTrack, "animation", true);
    }
    if (GameObject* step = stepObject(_step)) BlingBling::celebrate(step);
    awardThenNext(2, 1);
}

// ---- The window hammer step -------------------------------------------------------------

void GameRepairTarvo::makeHammer() {
    // Prepares the shared state of the hammer game: windows, friend pool, flash points, hammer and
    // Rello. The entries of the window, controller and flash lists with the same index belong to
    // the same window.
    _windowObjList.clear();
    _windowController.assign(kWindowCnt, nullptr);
    if (GameObject* windows = stepChild("Window")) {
        for (int n = 1; n <= kWindowCnt; ++n) {
            GameObject* w = windows->find(std::to_string(n));
            GameObject* c = w ? w->find("Character") : nullptr;
            // From here on the name is the window's state, and "empty" is what makeCharacter looks
            // for.
            if (c) c->setName("empty");
            // A missing window still takes a place as a null handle, so index i keeps meaning
            // window i + 1.
            _windowObjList.push_back(c ? c->handle() : Handle<GameObject>());
        }
    }
    _controllerList.clear();
    for (const auto& c : characterAnimatorList) {
        // Each friend gets its own copy of the controller, so playing with the pool leaves
        // characterAnimatorList as it was loaded.
        if (c) _controllerList.push_back(std::make_shared<SpriteAnimatorController>(*c));
    }
    GameScene::suffle(_controllerList);
    _hammerEffectPosList.clear();
    // Rows are the outer loop, so the points run left to right, then down. Index 4, window "5",
    // gets x 704 and a y of the design height less 285.
    for (int row : kDesignRowsFromTop) {
        for (float x : kFlashX)
            _hammerEffectPosList.push_back({x, _designSize.y - static_cast<float>(row)});
    }
    GameObject* hammer = stepChild("Hammer");
    _hammerObj = hammer ? hammer->handle() : Handle<GameObject>();
    GameObject* rello = stepChild("rello_spine");
    _relloAnimation = rello ? rello->handle() : Handle<GameObject>();
}

void GameRepairTarvo::startHammer() {
    SoundManager::getInstance()->playBackground(kImp);
    // Loops without end, trying to fill one window at once and then every 0.3 seconds; win stops
    // it by its id.
    tween::sequence()
        ->appendCallback([this] { makeCharacter(); })
        ->appendInterval(kSpawnEvery)
        ->setLoops(-1)
        ->setId(MAKE_CHARACTER)
        ->setTarget(gameObject());
    playSound("narr_5");
}

// Gives null for an index out of range, so the -1 of windowAt can be passed straight in, and also
// for a window whose object is gone.
GameObject* GameRepairTarvo::windowObj(int i) const {
    if (i < 0 || i >= static_cast<int>(_windowObjList.size())) return nullptr;
    return _windowObjList[static_cast<size_t>(i)].get();
}

// Fills at most one window in each call. The indices are shuffled, so the first free one found is
// a random one; when no window is "empty" nothing happens.
void GameRepairTarvo::makeCharacter() {
    std::vector<int> order;
    for (int i = 0; i < static_cast<int>(_windowObjList.size()); ++i)
        order.push_back(i);
    GameScene::suffle(order);
    for (int i : order) {
        GameObject* w = windowObj(i);
        if (!w || w->name() != "empty") continue;
        // Drawn again for each free window tried. A draw of 85 places a decoy and a draw of 40 a
        // friend; with the friend pool empty, 40 moves on to the next free window and a new draw.
        const int r = Random::range(0, 101);
        if (r > kDecoyAbove) {
            placeDecoy(i);
            return;
        }
        if (!_controllerList.empty()) {
            placeCharacter(i);
            return;
        }
    }
}

// Slides a decoy up, lets it stay and slides it down again. With a stay of 1 second it can be hit
// from 0.2 to 1.8 seconds, is hidden at 2.0 and frees the window at 2.3. The window must be free
// and its object alive.
void GameRepairTarvo::placeDecoy(int i) {
    GameObject* o = windowObj(i);
    o->transform().setLocalPosition({0, kHiddenY, 0});
    o->transform().setLocalScale({1, 1, 1});
    o->setName("move");
    if (SpriteAnimator* a = animatorOf(o)) a->setController(nullptr);
    if (SpriteRenderer* sr = rendererOf(spriteOf(o))) sr->sprite = fakeSprite;
    const float stay = Random::range(kStayMin, kStayMax);
    // The moment the descent begins, needed because insertCallback takes a time from the start of
    // the sequence: 0.5 of rising plus a stay of 1 gives 1.5.
    const float down = kRiseSeconds + stay;
    Handle<GameObject> h = o->handle();
    auto rename = [h](const char* n) {
        return [h, n] {
            if (GameObject* x = h.get()) x->setName(n);
        };
    };
    tween::sequence()
        ->append(tween::moveLocalY(o, kUpY, kRiseSeconds))
        ->insertCallback(kFakeNamedAfter, rename("fake"))
        ->appendInterval(stay)
        ->append(tween::moveLocalY(o, kHiddenY, kRiseSeconds))
        ->insertCallback(down + kMoveNamedAfter, rename("move"))
        ->appendInterval(kEmptyAfter)
        ->appendCallback([h] {
            GameObject* x = h.get();
            if (!x) return;
            x->setName("empty");
            if (SpriteRenderer* sr = rendererOf(spriteOf(x))) sr->sprite = nullptr;
        })
        ->setId(WINDOW_ANIMATION + i)
        ->setTarget(o);
}

// Takes the first friend of the pool, so the pool must not be empty. The friend rattles at the
// foot of the window, then either pops up or is put back unseen. Until it is named "up" a hit does
// not count.
void GameRepairTarvo::placeCharacter(int i) {
    GameObject* o = windowObj(i);
    o->transform().setLocalPosition({0, kRattleY, 0});
    o->transform().setLocalScale({1, 1, 1});
    o->setName("move");
    auto controller = _controllerList.front();
    _controllerList.erase(_controllerList.begin());
    // Remembers who is in the window, so the friend can go back to the pool when the timeline ends
    // or when it is caught.
    _windowController[static_cast<size_t>(i)] = controller;
    if (SpriteAnimator* a = animatorOf(o)) {
        a->setController(controller);
        // The friend's animation stands still during the rattle; the pop-up sets the speed back to
        // 1.
        a->speed = 0;
    }
    const int loopCnt = Random::range(3, 7);
    const int d = Random::range(0, 101);
    Handle<GameObject> h = o->handle();
    // The rattle is a sequence of its own because setLoops repeats a whole sequence. One loop
    // lasts 0.16 seconds, so with a loopCnt of 4 the main sequence below waits 0.64 seconds for
    // it.
    tween::sequence()
        ->appendCallback([h] {
            if (GameObject* x = h.get()) setLocalY(x, kRattleUpY);
        })
        ->appendInterval(kRattleStep)
        ->appendCallback([h] {
            if (GameObject* x = h.get()) setLocalY(x, kRattleY);
        })
        ->appendInterval(kRattleStep)
        ->setLoops(loopCnt)
        ->setTarget(o);
    Sequence* seq = tween::sequence();
    seq->appendInterval(kRattleStep * 2 * static_cast<float>(loopCnt))->appendCallback([h] {
        GameObject* x = h.get();
        if (!x) return;
        // Flattened to no height at the full-up position, so the pop-up can grow by scaling alone.
        // A friend that does not pop up stays flat until the window is freed.
        x->transform().setLocalScale({1, 0, 1});
        x->transform().setLocalPosition({0, kUpY, 0});
    });
    // A draw of 20 pops up and a draw of 31 does not. The friend is named "up" only once fully
    // grown and "move" again before it sinks, so it can be hit only while it stands.
    if (d <= kPopUpAtMost) {
        seq->appendInterval(kPopDelay)
            ->appendCallback([this, h] {
                if (SpriteAnimator* a = animatorOf(h.get())) a->speed = 1;
                playSound("snd_appear");
            })
            ->append(tween::scaleY(o, 1, kPopSeconds)->setEase(Ease::OutElastic, kPopElastic))
            ->appendCallback([h] {
                if (GameObject* x = h.get()) x->setName("up");
            })
            ->appendInterval(Random::range(kStayMin, kStayMax))
            ->appendCallback([h] {
                if (GameObject* x = h.get()) x->setName("move");
            })
            ->append(tween::moveLocalY(o, kHiddenY, kDownSeconds));
    }
    seq->appendInterval(kEmptyAfter)
        ->appendCallback([this, h, i] {
            GameObject* x = h.get();
            if (!x) return;
            // Reached only when the friend was not caught, since a hit kills this sequence; it
            // goes to the back of the pool and other friends come first.
            if (auto& c = _windowController[static_cast<size_t>(i)]) _controllerList.push_back(c);
            _windowController[static_cast<size_t>(i)] = nullptr;
            x->setName("empty");
            if (SpriteAnimator* a = animatorOf(x)) a->setController(nullptr);
            if (SpriteRenderer* sr = rendererOf(spriteOf(x))) sr->sprite = nullptr;
        })
        ->setId(WINDOW_ANIMATION + i)
        ->setTarget(o);
}

// Measures the parent of the character, not the character itself, so the point stays put while the
// character slides or rattles. A missing window or panel gives {0, 0}, which is why windowAt
// checks windowObj first.
Vec2 GameRepairTarvo::windowPosition(int i) const {
    GameObject* c = windowObj(i);
    GameObject* w = c ? c->parent() : nullptr;
    GameObject* p = panel.get();
    if (!w || !p) return {0, 0};
    Vec3 l = p->transform().inverseTransformPoint(w->transform().position());
    return {l.x, l.y};
}

int GameRepairTarvo::windowAt(Vec2 p) const {
    for (int i = 0; i < static_cast<int>(_windowObjList.size()); ++i) {
        if (windowObj(i) && (windowPosition(i) - p).length() <= kWindowReach) return i;
    }
    return -1;
}

void GameRepairTarvo::touchHammer() {
    // The step's objects are found at black; a touch before then has nothing to swing.
    if (!_hammerObj.get()) return;
    hammerAnimation(Util::getInstance()->getTouchPos(panel.get()));
    playSound("snd_hammer");
}

// Swings at any point, hit or miss. The hammer is drawn beside the touch by kHammerOffset, while
// the window is looked up from the touch itself.
void GameRepairTarvo::hammerAnimation(Vec2 touchPos) {
    GameObject* hammer = _hammerObj.get();
    if (!hammer) return;
    // An earlier swing must stop first, or its last callback would hide the hammer in the middle
    // of the new one. The angle is reset below because that swing may have been cut off partway.
    TweenManager::current().kill(HAMMER_ANIMATION);
    const Vec2 at = touchPos + kHammerOffset;
    hammer->transform().setLocalPosition({at.x, at.y, 0});
    hammer->transform().setLocalEulerAngles({0, 0, 0});
    hammer->setActive(true);
    Handle<GameObject> h = hammer->handle();
    tween::sequence()
        ->append(
            tween::rotateLocal(hammer, {0, 0, kHammerTurn}, kHammerSeconds)->setEase(Ease::OutBack))
        ->appendCallback([h] {
            if (GameObject* x = h.get()) x->setActive(false);
        })
        ->setId(HAMMER_ANIMATION)
        ->setTarget(hammer);
    const int i = windowAt(touchPos);
    GameObject* w = windowObj(i);
    if (!w) return;
    // Only these two names react; a window that is empty, moving or already hit lets the swing
    // pass without effect.
    if (w->name() == "fake") {
        hitDecoy(i);
    } else if (w->name() == "up") {
        hitFriend(i);
    }
}

// A wrong hit costs no points: the decoy sinks and an x shows over the window. Naming it "move" at
// once keeps a second touch from hitting the same decoy.
void GameRepairTarvo::hitDecoy(int i) {
    GameObject* w = windowObj(i);
    w->setName("move");
    // The old timeline has to go before the new one is made, because both use the same id and the
    // old one would still rename the window.
    TweenManager::current().kill(WINDOW_ANIMATION + i);
    Handle<GameObject> h = w->handle();
    tween::sequence()
        ->appendInterval(kDecoyBackWait)
        ->append(tween::moveLocalY(w, kHiddenY, kGoneSeconds))
        ->appendInterval(kDecoyBackWait)
        ->appendCallback([h] {
            GameObject* x = h.get();
            if (!x) return;
            if (SpriteRenderer* sr = rendererOf(spriteOf(x))) sr->sprite = nullptr;
            x->setName("empty");
        })
        ->setId(WINDOW_ANIMATION + i)
        ->setTarget(w);
    SoundManager::getInstance()->playEffect(kFail);
    GameObject* step = stepObject(_step);
    if (!step) return;
    GameObject* x = flash(step, "x", xSprite, windowPosition(i), kMissOrder);
    tween::sequence()
        ->append(tween::scale(x, kScale * 1.1f, kMissUp))
        ->append(tween::scale(x, kScale, kMissDown))
        ->append(tween::fade(x->getComponent<SpriteRenderer>(), 0, kMissFade))
        ->appendCallback([hx = x->handle()] {
            if (GameObject* o = hx.get()) GameObject::destroy(o);
        })
        ->setTarget(x);
}

// Counts a caught friend, shows the flash and the number, and clears the window. Without a step
// object it returns before any state changes, so the hit is not counted.
void GameRepairTarvo::hitFriend(int i) {
    GameObject* w = windowObj(i);
    GameObject* step = stepObject(_step);
    if (!step) return;
    const Vec2 pos = windowPosition(i);
    // The flash uses the fixed point for this window; sparks and number use the measured window
    // position, which also stands in when the list has no such entry.
    const Vec2 flashAt = i < static_cast<int>(_hammerEffectPosList.size())
                             ? _hammerEffectPosList[static_cast<size_t>(i)]
                             : pos;
    GameObject* fx = flash(step, "effect", effectSprite, flashAt, kFlashOrder);
    tween::sequence()
        ->appendInterval(kFlashWait)
        ->append(tween::fade(fx->getComponent<SpriteRenderer>(), 0, kFlashFade))
        ->appendCallback([hf = fx->handle()] {
            if (GameObject* o = hf.get()) GameObject::destroy(o);
        })
        ->setTarget(fx);
    BlingBling::spark(step, pos, kHitBling);

    // No longer "up", so further touches on this friend count for nothing and the bot looks
    // elsewhere.
    w->setName("kill");
    TweenManager::current().kill(WINDOW_ANIMATION + i);
    auto caught = _windowController[static_cast<size_t>(i)];
    // Emptied at once, so the window holds no claim on a friend that may already be back in the
    // pool and be drawn for another window.
    _windowController[static_cast<size_t>(i)] = nullptr;
    if (caught && characterAnimatorList.size() < kEnoughFriends) _controllerList.push_back(caught);
    if (SpriteAnimator* a = animatorOf(w)) a->setBool("catch", true);
    Handle<GameObject> h = w->handle();
    // The caught friend shows for 1 second, then its picture is cleared, and after another half
    // second the window is "empty" and can be filled again.
    tween::sequence()
        ->appendInterval(kCaughtSeconds)
        ->appendCallback([h] {
            GameObject* x = h.get();
            if (!x) return;
            if (SpriteAnimator* a = animatorOf(x)) a->setController(nullptr);
            if (SpriteRenderer* sr = rendererOf(spriteOf(x))) sr->sprite = nullptr;
        })
        ->appendInterval(kClearedSeconds)
        ->appendCallback([h] {
            if (GameObject* x = h.get()) x->setName("empty");
        })
        ->setId(WINDOW_ANIMATION + i)
        ->setTarget(w);

    // Read before the count goes up, so the first hit shows entry 0. The number grows to 110,
    // shrinks to 100, waits and fades, 1 second in all; hits beyond the list show no number.
    const size_t k = static_cast<size_t>(_successCnt);
    if (k < numberSpriteList.size()) {
        GameObject* num =
            flash(step, "number", numberSpriteList[k], pos + kNumberOffset, kNumberOrder);
        tween::sequence()
            ->append(tween::scale(num, kScale * 1.1f, kNumberUp))
            ->append(tween::scale(num, kScale, kNumberUp))
            ->appendInterval(kNumberWait)
            ->append(tween::fade(num->getComponent<SpriteRenderer>(), 0, kNumberFade))
            ->appendCallback([hn = num->handle()] {
                if (GameObject* o = hn.get()) GameObject::destroy(o);
            })
            ->setTarget(num);
    }
    ++_successCnt;
    if (_successCnt == kHitsToWin) win();
}

// Ends the hammer game: touches and spawning stop, the celebration comes after 1 second, card 3
// after 2, and the next step kAfterCard after the card.
void GameRepairTarvo::win() {
    playSound("snd_rello_excited");
    if (SkeletonAnimation* r = componentOf<SkeletonAnimation>(_relloAnimation)) {
        r->playFromSetupPose(kRelloWinTrack, "2", true);
        // The jump sound is played again at each completion of the looping win animation, delayed
        // by 0.8 seconds; completions of other tracks are ignored.
        r->addCompleteListener([](int track, float, float) {
            if (track == kRelloWinTrack)
                SoundManager::getInstance()->playEffect(kJump, kWinJumpDelay);
        });
    }
    _isTouchEnable = false;
    _isBeginTouch = false;
    TweenManager::current().kill(MAKE_CHARACTER);
    // Rattling friends and decoys are sent down at once. Friends that are "up" or "kill" keep
    // their own timelines, so the last one caught is still seen.
    for (int i = 0; i < static_cast<int>(_windowObjList.size()); ++i) {
        GameObject* w = windowObj(i);
        if (!w || (w->name() != "move" && w->name() != "fake")) continue;
        // Stops the window's timeline first, which would otherwise go on moving and renaming the
        // same object.
        TweenManager::current().kill(WINDOW_ANIMATION + i);
        tween::moveLocalY(w, kGoneY, kGoneSeconds);
    }
    tween::sequence()
        ->appendInterval(1)
        ->appendCallback([this] {
            if (GameObject* step = stepObject(_step)) BlingBling::celebrate(step);
        })
        ->setTarget(gameObject());
    awardThenNext(3, 2);
}

// Offers the first window whose friend is "up" as a design point, so the bot does not strike
// decoys. False means there is nothing to hit now, or that input is closed or the hammer is not
// found yet.
bool GameRepairTarvo::botHammer(Vec2& design) {
    if (!inputOpen() || !_hammerObj.get()) return false;
    for (int i = 0; i < static_cast<int>(_windowObjList.size()); ++i) {
        GameObject* w = windowObj(i);
        if (w && w->name() == "up") {
            design = designPoint(panel.get(), windowPosition(i));
            return true;
        }
    }
    return false;
}

// ---- The steps' ends and the drive ------------------------------------------------------

void GameRepairTarvo::endRepairEvent_Scane_1() {
    awardThenNext(0);
}

void GameRepairTarvo::endRepairEvent_Drill() {
    callBackWithType(NEXT_STEP);
}

void GameRepairTarvo::endRepairEvent_Shower() {
    callBackWithType(NEXT_STEP);
}

// The thanks is heard first: card 1 comes 1 second later and the next step 3 seconds after that.
void GameRepairTarvo::endRepairEvent_Sketch() {
    playSound("snd_tarvo_thanks");
    awardThenNext(1, kThanksToCard);
}

void GameRepairTarvo::endRepairEvent_Scane_2() {
    awardThenNext(4);
}

void GameRepairTarvo::endRepairEvent_Run() {
    playSound("snd_tarvo_excited");
    awardThenNext(5);
}

// Runs as the run step is made, before it starts. The car must hang under the drive and bear its
// name before setCar is called, so that call comes last; without a car it is left out.
void GameRepairTarvo::makeRun(Repair_Run& drive) {
    GameObject* car = carObj ? carObj->instantiate(drive.gameObject()) : nullptr;
    if (!car) {
        Log::warning(gameObject()->name() + ": the drive has no car (carObj)");
        return;
    }
    car->setName("Car");
    car->transform().setLocalScale({1, 1, 1});
    car->transform().setLocalPosition({0, 0, 0});
    drive.setCar();
}

}  // namespace lw::app
