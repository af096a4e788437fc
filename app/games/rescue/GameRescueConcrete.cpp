/*
 * Runs a children's rescue game as a chain of steps, giving four of them their own behaviour: a
 * car arriving, hold-to-drill, a sticker box, and spraying and bandaging. For each, a make handler
 * looks up the scene objects and a start handler begins sound and motion. In the last three,
 * touches, animation-loop events and sticker events raise a shared success count, and reaching the
 * target ends the step or phase. One flag marks a press in progress, while another shuts out input
 * during scripted motion. The bot handlers aim at points that pass the same checks as a child's
 * touches.
 */
#include "app/games/rescue/GameRescueConcrete.h"

#include <algorithm>
#include <cmath>

#include "app/audio/SoundManager.h"
#include "app/core/Util.h"
#include "app/games/reward/StickerGame.h"
#include "app/host/GameScene.h"
#include "app/widgets/BlingBling.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/Tweens.h"

namespace lw::app {

LW_REGISTER_COMPONENT(GameRescueConcrete);

namespace {
constexpr float kDriveInX = 279;
constexpr float kMessageDelay = 0.5f;
constexpr float kConcreteLineDelay = 3.5f;
constexpr float kPowerSoundGap = 1;
constexpr float kSurpriseGap = 1;
constexpr float kBoxNextAfter = 2;
constexpr int kBoxSoundPasses = 2;
constexpr float kNozzleBack = 0.1f;
constexpr float kBoxTurnWait = 1;
constexpr float kBoxTurnSeconds = 1;
constexpr float kBandBack = 0.1f;
constexpr float kBandPulse = 110;
constexpr float kBandPulseHalf = 0.2f;
constexpr float kBandShow = 0.5f;
constexpr float kFaceBack = 0.5f;
// Full scale for rigs and bandages. A rig is hidden by scaling it to 0 instead of deactivating it,
// so it has to be scaled back to this value to be seen again.
constexpr float kShown = 100;
constexpr int kCard2 = 2;
constexpr int kCard4 = 4;
constexpr Vec2 kPieceBling{100, 100};
constexpr Vec2 kSpotBling{80, 80};
constexpr const char* kBgmSilly = "Sound/Bgm/bgm_silly";
constexpr const char* kJump = "Sound/snd_jump";
constexpr const char* kClick = "Sound/snd_click";
constexpr const char* kSideName[2] = {"left", "right"};
constexpr const char* kFaces[3] = {"normal", "sick", "smile"};
// Tracks of the drilling Dunmo: idle, drilling loop, the happy loop at the end.
constexpr int kIdleTrack = 0;
constexpr int kDrillTrack = 2;
constexpr int kHappyTrack = 3;
// The bot drags bandages at a child's pace (units per second) and lets go this close.
constexpr float kBotDragSpeed = 500;
constexpr float kBotArrived = 2;

// Accepts null and returns null for a missing object or component, so the result of a lookup can
// be passed in without a check first.
SkeletonAnimation* rigOf(GameObject* o) {
    return o ? o->getComponent<SkeletonAnimation>() : nullptr;
}

void replay(GameObject* o, int track, const char* name, bool loop) {
    if (SkeletonAnimation* s = rigOf(o)) s->playFromSetupPose(track, name, loop);
}

void setScale(GameObject* o, float s) {
    if (o) o->transform().setLocalScale({s, s, 1});
}

SpriteRenderer* spriteOf(GameObject* o) {
    return o ? o->getComponent<SpriteRenderer>() : nullptr;
}

// Tells which loop of an animation a track time falls in: 2.5 seconds into a 1.2 second animation
// gives pass 2. An end of zero gives pass 0 instead of a division by zero.
int passOf(float trackTime, float end) {
    return end > 0 ? static_cast<int>(std::floor(trackTime / end)) : 0;
}

void setActive(const Handle<GameObject>& h, bool on) {
    if (GameObject* o = h.get()) o->setActive(on);
}

// Moves in x and y only. The old z is written back so that a drag does not change the object's
// depth.
void setLocal(GameObject* o, Vec2 p) {
    if (o) o->transform().setLocalPosition({p.x, p.y, o->transform().localPosition().z});
}
}  // namespace

// Both positions are offsets down from the design height, so they keep their distance from the top
// edge: a height of 768 would give y values of 420 and 449.5.
RescueGame::Cast GameRescueConcrete::cast() const {
    const float h = _designSize.y;
    return {Rescue_Type::Corra,   Rescue_Type::Dunmo, {430.5f, h - 348},
            {799.5f, h - 318.5f}, Rescue_Type::Dunmo, Rescue_Type::Corra};
}

// Handlers are attached after the base class has woken. Steps 2 and 4 get none here, so only the
// drive-in, drilling, sticker box and care steps run code from this class.
void GameRescueConcrete::awake() {
    _temp_path = folder();
    RescueGame::awake();
    steps(kDriveInStep).onMake([this] { makeDriveIn(); }).onStart([this] { startDriveIn(); });
    steps(kDrillStep)
        .onMake([this] { makeDrill(); })
        .onStart([this] { startDrill(); })
        .onTouchBegan([this] { pressDrill(); })
        .onTouchEnded([this] { releaseDrill(); })
        .botPress([this](Vec2& d) { return botDrillPress(d); })
        .botHold([this](Vec2& d) { return botDrillHold(d); });
    steps(kBoxStep).onMake([this] { makeBox(); }).onStart([this] { startBox(); });
    steps(kCareStep)
        .onMake([this] { makeCare(); })
        .onStart([this] { startCare(); })
        .onTouchBegan([this] { careBegan(); })
        .onTouchMoved([this] { careMoved(); })
        .onTouchEnded([this] { careEnded(); })
        .botPress([this](Vec2& d) { return botCarePress(d); })
        .botHold([this](Vec2& d) { return botCareHold(d); });
}

// Clears the care step's progress before the base class acts on START_GAME, so nothing it sets off
// can see a sub-step or a chosen bandage left from an earlier round.
void GameRescueConcrete::callBackWithType(int type) {
    if (type == START_GAME) {
        _selectedIdx = -1;
        _subStep = 0;
    }
    RescueGame::callBackWithType(type);
}

// In these fields -1 means none: no chosen bandage, no running sound, no side held by the bot.
void GameRescueConcrete::resetGame() {
    _selectedIdx = -1;
    _sndId = -1;
    _sndConcreteId = -1;
    _botSide = -1;
}

void GameRescueConcrete::gameCallBack(int type) {
    if (type == STEP_END_3) drillDone();
}

// Collects the children named 1 to 4 in that order. The list is emptied first, so making the step
// again does not double it. An absent child, or a null parent, is reported and left out, so the
// list never holds more than four entries.
void GameRescueConcrete::fillList(std::vector<Handle<GameObject>>& list, GameObject* parent,
                                  const char* what) {
    list.clear();
    for (const char* n : {"1", "2", "3", "4"}) {
        GameObject* o = parent ? parent->find(n) : nullptr;
        if (!o) {
            stepMissing(std::string(what) + "/" + n);
            continue;
        }
        list.push_back(o->handle());
    }
}

// ---- Step 1: Corra drives in ----------------------------------------------------------------

void GameRescueConcrete::makeDriveIn() {
    _sndId = -1;
    _leftSkeleton = needRig("left_spine");
    _rightSkeleton = need("right_spine");
}

void GameRescueConcrete::startDriveIn() {
    arrive({kDriveInX,
            "snd_car_move2",
            "snd_ploomy_sick",
            {"snd_corra_msg", "snd_dunmo_msg"},
            kMessageDelay},
           _leftSkeleton, _rightSkeleton);
}

// ---- Step 3: drilling -----------------------------------------------------------------------

GameObject* GameRescueConcrete::dunmoSide(int side) const {
    GameObject* d = _dunmoObj.get();
    // Any side other than 0 or 1 gives null, as does a missing Dunmo. The small helpers above
    // accept null, so callers can pass this result straight on.
    return d && (side == 0 || side == 1) ? d->find(kSideName[side]) : nullptr;
}

GameObject* GameRescueConcrete::piece(int side, int n) const {
    GameObject* c = _concreteObj.get();
    GameObject* s = c && (side == 0 || side == 1) ? c->find(kSideName[side]) : nullptr;
    return s ? s->find(std::to_string(n)) : nullptr;
}

void GameRescueConcrete::makeDrill() {
    _sndId = -1;
    _isDunmoSndEnabled = true;
    _dunmoObj = need("Dunmo");
    _ploomySkeleton = needRig("Ploomy");
    _concreteObj = need("Concrete");
    // Number of the next piece to break on each side. It runs from 1 to 4, and 5 means that the
    // side is clear.
    _concreteVal[0] = _concreteVal[1] = 1;
    for (int side = 0; side < 2; ++side) {
        GameObject* d = dunmoSide(side);
        SkeletonAnimation* s = rigOf(d);
        // A side without a rig or without skeleton data is reported and gets no listener, so it
        // could never break a piece.
        if (!s || !s->state().data()) {
            stepMissing(std::string("Dunmo/") + kSideName[side]);
            continue;
        }
        for (int n = 1; n <= kPiecesPerSide; ++n) {
            if (!piece(side, n))
                stepMissing(std::string("Concrete/") + kSideName[side] + "/" + std::to_string(n));
        }
        // Each finished loop of an animation on this rig calls drilled. The side is captured by
        // value, so each of the two rigs reports its own side.
        s->addCompleteListener([this, side](int track, float, float) { drilled(side, track); });
    }
}

void GameRescueConcrete::startDrill() {
    SoundManager::getInstance()->playBackground(kBgmSilly);
    playSound("narr_3");
    // The line is delayed, and its id is kept so that drilled can stop it if the concrete is gone
    // before it has finished.
    _sndConcreteId = playSound("snd_ploomy_concrete", false, kConcreteLineDelay);
}

void GameRescueConcrete::pressDrill() {
    const Vec2 p = touchInPanel();
    // Presses above y 300 are ignored. A press exactly on the middle line counts as left, and a
    // side that is already clear does not answer.
    if (p.y > kDrillTop) return;
    const int side = p.x <= _designSize.x * 0.5f ? 0 : 1;
    if (_concreteVal[side] > kPiecesPerSide) return;
    // Limits the voice line to one per second however quickly the child taps. The drill sound
    // below starts with every accepted press.
    if (_isDunmoSndEnabled) {
        playSound("snd_dunmo_power");
        _isDunmoSndEnabled = false;
        tween::delayedCall(kPowerSoundGap, [this] {
            _isDunmoSndEnabled = true;
        })->setTarget(gameObject());
    }
    _sndId = playSound("snd_drill");
    replay(_ploomySkeleton.get(), kIdleTrack, "1", true);
    // One Dunmo is shown at a time: the pressed side grows to full size and starts the drilling
    // loop, while the other shrinks to nothing and goes back to idle.
    GameObject* mine = dunmoSide(side);
    GameObject* other = dunmoSide(1 - side);
    setScale(mine, kShown);
    replay(mine, kDrillTrack, "2", true);
    setScale(other, 0);
    replay(other, kIdleTrack, "1", true);
    if (GameObject* hint = stepChild((std::string("hint_") + kSideName[side]).c_str()))
        hint->setActive(false);
    _isBeginTouch = true;
}

void GameRescueConcrete::releaseDrill() {
    // The flag is already down when drilled has just finished a side. Without this check, lifting
    // the finger afterwards would put the idle animation over the happy loop.
    if (!_isBeginTouch) return;
    _isBeginTouch = false;
    SoundManager::getInstance()->stopEffect(_sndId);
    _sndId = -1;
    for (int side = 0; side < 2; ++side)
        replay(dunmoSide(side), kIdleTrack, "1", true);
    replay(_ploomySkeleton.get(), kIdleTrack, "2", true);
}

// Breaks one piece for each completed drilling loop, so a side takes four full loops. Lifting the
// finger early replaces the loop, and an unfinished pass breaks nothing.
void GameRescueConcrete::drilled(int side, int track) {
    if (_step != kDrillStep) return;
    if (track == kHappyTrack) {
        SoundManager::getInstance()->playEffect(kJump);
        return;
    }
    // Idle loops report here too and must not break concrete. The second test keeps a late loop
    // from counting past the fourth piece of a side.
    if (track != kDrillTrack || _concreteVal[side] > kPiecesPerSide) return;
    GameObject* k = piece(side, _concreteVal[side]);
    // The position is read while the piece still exists, because the spark at the end is placed
    // there just before the piece is destroyed.
    const Vec2 at = panelPosition(k);
    ++_concreteVal[side];
    ++_successCnt;
    Log::debug((side == 0 ? "111 " : "222 ") + std::to_string(_successCnt));
    // A side shows its next piece only when the one before it breaks. After the fourth the counter
    // is 5 and the side is finished.
    if (_concreteVal[side] <= kPiecesPerSide) {
        if (GameObject* next = piece(side, _concreteVal[side])) next->setActive(true);
    } else {
        // Ends the press from this side, though the finger may still be down. The child has to
        // press again to drill the other half.
        _isBeginTouch = false;
        SoundManager::getInstance()->stopEffect(_sndId);
        _sndId = -1;
        GameObject* mine = dunmoSide(side);
        // Both sides together hold 2 x 4 = 8 pieces. At 4 to 7 the other side still has work, so
        // the else branch sends the child there.
        if (_successCnt == 2 * kPiecesPerSide) {
            SoundManager::getInstance()->stopEffect(_sndConcreteId);
            playSound("snd_dunmo_yaho");
            callBackWithType(STEP_END_3);
            replay(mine, kHappyTrack, "3", true);
        } else {
            setScale(mine, 0);
            // The rig is only scaled to zero, so its drilling loop is stopped here to keep it from
            // sending more loop events.
            if (SkeletonAnimation* s = rigOf(mine)) s->clearTracks();
            replay(_ploomySkeleton.get(), kIdleTrack, "2", true);
            // Dunmo moves over to the side still to drill, and a hand shows where.
            setScale(dunmoSide(1 - side), kShown);
            if (GameObject* hint = stepChild((std::string("hint_") + kSideName[1 - side]).c_str()))
                hint->setActive(true);
        }
    }
    // The counters have moved on even if the piece was not found. Only the spark and the removal
    // depend on it.
    if (k) {
        BlingBling::spark(panel.get(), at, kPieceBling);
        GameObject::destroy(k);
    }
}

void GameRescueConcrete::drillDone() {
    // Input is closed first, so no new press can start drilling while the card is shown and the
    // step changes.
    _isTouchEnable = false;
    replay(_ploomySkeleton.get(), kIdleTrack, "3", true);
    BlingBling::celebrate(panel.get());
    cardThenNextStep(kCard2);
}

// ---- Step 5: the sticker box ----------------------------------------------------------------

void GameRescueConcrete::makeBox() {
    _sndId = -1;
    _moveStickerList.clear();
    _corraSkeleton = needRig("corra");
    _boxSkeleton = needRig("box");
    _stickerObj = need("sticker");
    if (GameObject* s = _stickerObj.get(); s && !s->getComponent<StickerGame>())
        stepMissing("StickerGame on sticker");
}

void GameRescueConcrete::startBox() {
    SoundManager::getInstance()->playBackground(kBgmSilly);
    playSound("narr_5_1");
    GameObject* s = _stickerObj.get();
    StickerGame* g = s ? s->getComponent<StickerGame>() : nullptr;
    if (!g) return;
    g->setPlayEnable(true);
    // The event belongs to the sticker object, so the callback holds a handle and does nothing if
    // this component is gone when a sticker lands.
    Handle<Component> self(this);
    g->successStickerEventWithGameObj.add([self](GameObject* o, int i) {
        if (auto* me = static_cast<GameRescueConcrete*>(self.get()))
            me->successStickerEventWithGameObj(o, i);
    });
}

void GameRescueConcrete::successStickerEventWithGameObj(GameObject* obj, int idx) {
    (void)idx;
    if (_step != kBoxStep) return;
    if (obj) _moveStickerList.push_back(obj->handle());
    // Comparing for equality lets the finish run once, on the fifth sticker. A further event would
    // make the count 6 and return here.
    if (++_successCnt != kStickersInBox) return;
    // The loose stickers are removed just before the box rig is shown in their place.
    for (auto& h : _moveStickerList) {
        if (GameObject* o = h.get()) GameObject::destroy(o);
    }
    _moveStickerList.clear();
    GameObject* box = _boxSkeleton.get();
    setScale(box, kShown);
    playSound("snd_sticker_success");
    if (SkeletonAnimation* b = rigOf(box)) {
        b->setAnimation(1, "1", true);
        // The animation loops on, but the sound follows only the passes up to 2, after which the
        // box keeps moving silently. Corra's jump sound below is limited in the same way.
        b->addCompleteListener([this](int track, float trackTime, float end) {
            if (track == 1 && passOf(trackTime, end) <= kBoxSoundPasses)
                playSound("snd_sticker_success");
        });
    }
    if (SkeletonAnimation* c = rigOf(_corraSkeleton.get())) {
        c->playFromSetupPose(2, "2", true);
        c->addCompleteListener([](int track, float trackTime, float end) {
            if (track == 2 && passOf(trackTime, end) <= kBoxSoundPasses)
                SoundManager::getInstance()->playEffect(kJump);
        });
    }
    playSound("snd_corra_yaho");
    BlingBling::celebrate(panel.get());
    tween::delayedCall(kBoxNextAfter, [this] {
        callBackWithType(NEXT_STEP);
    })->setTarget(gameObject());
}

// ---- Step 6: care -----------------------------------------------------------------------------

void GameRescueConcrete::makeCare() {
    _sndId = -1;
    _isSurprisedSndEnabled = true;
    _arrowObj = need("arrow");
    setActive(_arrowObj, false);
    _boxObj = need("box");
    _ploomyObj = need("Ploomy");
    _spraySkeleton = needRig("spray_spine");
    GameObject* box = _boxObj.get();
    GameObject* boxBand = box ? box->find("band") : nullptr;
    if (box && (!box->find("spray_sprite") || !boxBand))
        stepMissing("box/spray_sprite or box/band");
    fillList(_dustObjList, stepChild("dust"), "dust");
    fillList(_hurtList, stepChild("hurt"), "hurt");
    // These bandages are children of the box and travel with it. The ones in the end list belong
    // to the step itself and appear on the hurts once a bandage is placed.
    fillList(_startBandList, boxBand, "box/band");
    fillList(_endBandList, stepChild("band"), "band");
}

void GameRescueConcrete::startCare() {
    SoundManager::getInstance()->playBackground(kBgmSilly);
    GameObject* box = _boxObj.get();
    if (!box) return;
    _isTouchEnable = false;
    playSound("narr_6_1");
    const float x = box->transform().localPosition().x;
    // The duration comes from the distance, so the speed stays at 300 units per second: from x -75
    // to 167 it is 242 / 300, about 0.8 seconds. A box already past 167 would give a negative
    // time, which is raised to 0.
    tween::sequence()
        ->append(tween::moveLocalX(box, kBoxInX, std::max(0.0f, (kBoxInX - x) / kBoxSpeed)))
        ->appendCallback([this] {
            _isTouchEnable = true;
            // Goes from 0 to 1, which opens the spraying. Until then touches are off and no
            // sub-step matches.
            ++_subStep;
        })
        ->setTarget(gameObject());
}

// Sub-steps run 0 while the box arrives, 1 for spraying, 2 while the box is away being changed,
// and 3 for the bandages. Touches act only in 1 and 3.
void GameRescueConcrete::careBegan() {
    if (_subStep == 1) pressSpray();
    if (_subStep == 3) pressBand();
}

void GameRescueConcrete::careMoved() {
    if (!_isBeginTouch) return;
    if (_subStep == 1) moveSpray();
    if (_subStep == 3) moveBand();
}

void GameRescueConcrete::careEnded() {
    if (_subStep == 1) releaseSpray();
    if (_subStep == 3) releaseBand();
}

// Turns on the face with the given name and turns the others off, so two never show together. A
// name outside the list would hide all three.
void GameRescueConcrete::showFace(const char* face) {
    GameObject* p = _ploomyObj.get();
    if (!p) return;
    for (const char* f : kFaces) {
        if (GameObject* o = p->find(f)) o->setActive(std::string_view(f) == face);
    }
}

// Plays the line at most once a second, since both spraying and bandaging can ask for it in quick
// succession.
void GameRescueConcrete::surprised() {
    if (!_isSurprisedSndEnabled) return;
    playSound("snd_ploomy_surprised");
    _isSurprisedSndEnabled = false;
    tween::delayedCall(kSurpriseGap, [this] {
        _isSurprisedSndEnabled = true;
    })->setTarget(gameObject());
}

void GameRescueConcrete::pressSpray() {
    surprised();
    // An earlier release may still be flying the nozzle home. Its completion would hide the nozzle
    // and bring back the normal face in the middle of this new press.
    TweenManager::current().kill(SPRAY_BACK);
    // The spray sound loops, so it is started only when none is held. A second start would
    // overwrite the id needed to stop the first.
    if (_sndId == -1) _sndId = playSound("snd_spray", true);
    GameObject* box = _boxObj.get();
    if (GameObject* s = box ? box->find("spray_sprite") : nullptr) s->setActive(false);
    GameObject* nozzle = _spraySkeleton.get();
    setScale(nozzle, kShown);
    replay(nozzle, 0, "1", true);
    showFace("sick");
    _isBeginTouch = true;
    // Places the nozzle under the finger at once and lets a press without movement already act on
    // the dust.
    moveSpray();
}

void GameRescueConcrete::moveSpray() {
    const Vec2 p = touchInPanel();
    GameObject* nozzle = _spraySkeleton.get();
    if (nozzle) setLocal(nozzle, panelToLocal(nozzle->parent(), p));
    // Reach is measured from the spray's mouth, not from the finger: a touch at (400, 200) sprays
    // from (490, 230).
    const Vec2 mouth = p + kSprayMouth;
    // The index advances only when a spot stays. After an erase the next spot has moved into the
    // same place and would otherwise be skipped.
    for (size_t i = 0; i < _dustObjList.size();) {
        GameObject* spot = _dustObjList[i].get();
        SpriteRenderer* sr = spriteOf(spot);
        if (!spot || !sr) {
            _dustObjList.erase(_dustObjList.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        // The alpha from before this call decides removal. A spot starting at 1 loses 0.01 per
        // call in reach, so it takes about 80 calls to come down to 0.2 and goes on the one after.
        const float before = sr->alpha();
        const Vec2 at = panelPosition(spot);
        if ((at - mouth).length() <= kSprayReach) sr->setAlpha(before - kDustFade);
        // A spot that had faded far enough by the last frame goes now.
        if (before <= kDustGone) {
            ++_successCnt;
            BlingBling::spark(panel.get(), at, kSpotBling);
            _dustObjList.erase(_dustObjList.begin() + static_cast<std::ptrdiff_t>(i));
            GameObject::destroy(spot);
            continue;
        }
        ++i;
    }
    if (_successCnt >= kDustSpots) sprayDone();
}

// Flies the nozzle back to its place by the box. After a plain release that is all, and spraying
// can start again. After the last spot it also leads on to the bandages.
void GameRescueConcrete::nozzleHome(bool asRelease) {
    GameObject* nozzle = _spraySkeleton.get();
    if (!nozzle) return;
    if (SkeletonAnimation* s = rigOf(nozzle)) {
        s->setToSetupPose();
        s->clearTracks();
    }
    // The rest point is given in panel space, while the tween moves the nozzle within its parent,
    // so it is converted first.
    const Vec2 rest = panelToLocal(nozzle->parent(), kNozzleRest);
    auto home = [this] {
        setScale(_spraySkeleton.get(), 0);
        GameObject* box = _boxObj.get();
        if (GameObject* s = box ? box->find("spray_sprite") : nullptr) s->setActive(true);
        showFace("normal");
    };
    Tween* t = tween::moveLocal(nozzle, {rest.x, rest.y, nozzle->transform().localPosition().z},
                                kNozzleBack);
    // Only this flight carries the id that pressSpray kills. The closing flight has none, and
    // touches are off while it runs.
    if (asRelease) {
        t->setId(SPRAY_BACK)->onComplete(home);
        return;
    }
    // From here the timing is 0.1 seconds of flight, then a 1 second wait, 1 second out, 1 second
    // wait and 1 second in, so the bandages open about 4.1 seconds after the last spot.
    t->onComplete([this, home] {
        home();
        BlingBling::celebrate(panel.get());
        GameObject* box = _boxObj.get();
        if (!box) return;
        tween::sequence()
            ->appendInterval(kBoxTurnWait)
            ->append(tween::moveLocalX(box, kBoxOutX, kBoxTurnSeconds))
            ->appendCallback([this] {
                GameObject* b = _boxObj.get();
                if (!b) return;
                // The contents are swapped while the box is at its outer position. The band group
                // must become active here, because pressBand skips bandages that are not active in
                // the scene.
                if (GameObject* sub = b->find("sub")) GameObject::destroy(sub);
                if (GameObject* s = b->find("spray_sprite")) GameObject::destroy(s);
                if (GameObject* band = b->find("band")) band->setActive(true);
                _selectedIdx = -1;
                // The same counter now counts bandages, so the four dust spots have to be cleared
                // from it.
                _successCnt = 0;
                ++_subStep;
                _isTouchEnable = false;
                playSound("narr_6_2");
            })
            ->appendInterval(kBoxTurnWait)
            ->append(tween::moveLocalX(box, kBoxInX, kBoxTurnSeconds))
            ->appendCallback([this] {
                // The box is back in place, so the sub-step becomes 3 and touches open together.
                _isSurprisedSndEnabled = true;
                _isTouchEnable = true;
                ++_subStep;
            })
            ->setTarget(gameObject());
    });
}

void GameRescueConcrete::sprayDone() {
    playSound("snd_corra_good");
    SoundManager::getInstance()->stopEffect(_sndId);
    _sndId = -1;
    // With the flag down, the later release of the same finger returns early and does not send the
    // nozzle home a second time.
    _isBeginTouch = false;
    _isTouchEnable = false;
    nozzleHome(false);
}

void GameRescueConcrete::releaseSpray() {
    if (!_isBeginTouch) return;
    _isBeginTouch = false;
    SoundManager::getInstance()->stopEffect(_sndId);
    _sndId = -1;
    nozzleHome(true);
}

// Returns the first unhealed hurt within 100 units in list order, which need not be the nearest
// one, or -1 if there is none. A healed hurt is recognised by its name, kill.
int GameRescueConcrete::freeHurtNear(Vec2 p) const {
    for (size_t i = 0; i < _hurtList.size(); ++i) {
        GameObject* h = _hurtList[i].get();
        if (h && h->name() != "kill" && (panelPosition(h) - p).length() <= kBandReach)
            return static_cast<int>(i);
    }
    return -1;
}

void GameRescueConcrete::pressBand() {
    const Vec2 p = touchInPanel();
    int taken = -1;
    for (size_t i = 0; i < _startBandList.size(); ++i) {
        GameObject* b = _startBandList[i].get();
        SpriteRenderer* sr = spriteOf(b);
        if (!b || !sr || b->name() == "kill" || !b->activeInHierarchy()) continue;
        // The touch is converted for each bandage's own parent, and the first one that contains it
        // is taken. A miss returns below without disturbing a bandage that is still flying back.
        if (GameScene::containsPoint(sr, panelToLocal(b->parent(), p))) {
            taken = static_cast<int>(i);
            break;
        }
    }
    if (taken < 0) return;
    // A bandage still flying back is put in its place at once.
    TweenManager::current().kill(BAND_BACK);
    // Stopping the flight could leave a bandage halfway, so each unused one except the one just
    // taken is set on its resting point.
    for (size_t i = 0; i < _startBandList.size(); ++i) {
        GameObject* b = _startBandList[i].get();
        if (b && b->name() != "kill" && static_cast<int>(i) != taken)
            setLocal(b, panelToLocal(b->parent(), kBandRest[i]));
    }
    SoundManager::getInstance()->playEffect(kClick);
    GameObject* band = _startBandList[static_cast<size_t>(taken)].get();
    // Lifts the held bandage above its neighbours. A failed drop takes the 1 off again, so
    // repeated tries do not add up.
    if (SpriteRenderer* sr = spriteOf(band)) sr->sortingOrder += 1;
    _selectedIdx = taken;
    _isBeginTouch = true;
    moveBand();
}

void GameRescueConcrete::moveBand() {
    if (_selectedIdx < 0) return;
    GameObject* band = _startBandList[static_cast<size_t>(_selectedIdx)].get();
    if (!band) return;
    const Vec2 p = touchInPanel();
    setLocal(band, panelToLocal(band->parent(), p));
    auto& tm = TweenManager::current();
    if (freeHurtNear(p) >= 0) {
        // Movement calls keep arriving over a hurt, so the endless pulse is started only if none
        // is running. It swells to 110 and returns to 100, 0.2 seconds each way.
        if (!tm.isRunning(BAND_SCALE)) {
            tween::sequence()
                ->append(tween::scale(band, kBandPulse, kBandPulseHalf))
                ->append(tween::scale(band, kShown, kBandPulseHalf))
                ->setLoops(-1)
                ->setId(BAND_SCALE)
                ->setTarget(band);
        }
    } else if (tm.isRunning(BAND_SCALE)) {
        // The pulse may be stopped at any size, say 106, so the scale is put back to 100 by hand.
        tm.kill(BAND_SCALE);
        setScale(band, kShown);
    }
}

void GameRescueConcrete::releaseBand() {
    if (_selectedIdx < 0) return;
    _isBeginTouch = false;
    const size_t idx = static_cast<size_t>(_selectedIdx);
    GameObject* band = _startBandList[idx].get();
    // The index is kept locally and the selection cleared before anything else, so the drag is
    // over on each path below.
    _selectedIdx = -1;
    if (!band) return;
    // Tests where the bandage is, not where the finger was last read.
    const int hurt = freeHurtNear(panelPosition(band));
    if (hurt >= 0) {
        // The pulse repeats without end and would go on running on the hidden bandage.
        TweenManager::current().kill(BAND_SCALE);
        // The name marks the bandage as used, and pressBand and the bot both skip it from now on.
        band->setName("kill");
        band->setActive(false);
        bandaged(hurt);
        return;
    }
    const Vec2 rest = panelToLocal(band->parent(), kBandRest[idx]);
    tween::moveLocal(band, {rest.x, rest.y, band->transform().localPosition().z}, kBandBack)
        ->setId(BAND_BACK);
    if (SpriteRenderer* sr = spriteOf(band)) sr->sortingOrder -= 1;
}

void GameRescueConcrete::bandaged(int hurt) {
    GameObject* h = _hurtList[static_cast<size_t>(hurt)].get();
    // The bandage shown is the one with the same index as the hurt, whichever bandage was dragged
    // there.
    GameObject* end = hurt < static_cast<int>(_endBandList.size())
                          ? _endBandList[static_cast<size_t>(hurt)].get()
                          : nullptr;
    // Marked at once, before the fades run, so that another bandage dropped quickly cannot stick
    // to the same hurt.
    if (h) h->setName("kill");
    if (end) {
        end->setActive(true);
        BlingBling::spark(panel.get(), panelPosition(end), kSpotBling);
        // The bandage fades in and grows together over half a second, and only then does the hurt
        // beneath it fade out.
        auto seq = tween::sequence();
        if (SpriteRenderer* sr = spriteOf(end)) seq->append(tween::fade(sr, 1, kBandShow));
        seq->join(tween::scale(end, kShown, kBandShow)->setEase(Ease::OutBounce));
        if (SpriteRenderer* hs = spriteOf(h)) seq->append(tween::fade(hs, 0, kBandShow));
        seq->setTarget(gameObject());
    }
    showFace("sick");
    // A second bandage within half a second restarts the wait, so the earlier timer cannot end the
    // sick face too soon.
    TweenManager::current().kill(FACE_CHANGE);
    tween::delayedCall(kFaceBack, [this] { showFace("normal"); })
        ->setId(FACE_CHANGE)
        ->setTarget(gameObject());
    // The first three bandages end here with a cry. The fourth thanks the child and starts the
    // closing sequence.
    if (++_successCnt < kHurts) {
        surprised();
        return;
    }
    playSound("snd_ploomy_thanks");
    _isTouchEnable = false;
    tween::sequence()
        ->appendInterval(kCardAfter)
        ->appendCallback([this] {
            BlingBling::celebrate(panel.get());
            // A normal face still waiting to return would replace the smile, so its timer is
            // stopped first.
            TweenManager::current().kill(FACE_CHANGE);
            showFace("smile");
            if (GameObject* box = _boxObj.get()) tween::moveLocalX(box, kBoxOutX, kBoxTurnSeconds);
        })
        ->appendInterval(kCardAfter)
        ->appendCallback([this] {
            if (GameScene* host = gameScene()) host->showGetItemPopup(kCard4, -1);
        })
        ->appendInterval(kNextAfterCard)
        ->appendCallback([this] { callBackWithType(NEXT_STEP); })
        ->setTarget(gameObject());
}

// ---- The bot ----------------------------------------------------------------------------------

// Holds a finger on a side until its concrete is gone, then on the other.
bool GameRescueConcrete::botDrillPress(Vec2& design) {
    if (!_isUpdateEnable || !_isTouchEnable) return false;
    for (int side = 0; side < 2; ++side) {
        if (_concreteVal[side] > kPiecesPerSide) continue;
        GameObject* k = piece(side, _concreteVal[side]);
        Vec2 at = k ? panelPosition(k) : Vec2{side == 0 ? 300.0f : 724.0f, 150};
        // The aim is held to where pressDrill accepts it: a piece at y 340 is pressed at 290, and
        // x stays 10 units inside its own half. The fixed point serves when the piece cannot be
        // found.
        at.y = std::min(at.y, kDrillTop - 10);
        at.x = side == 0 ? std::min(at.x, _designSize.x * 0.5f - 10)
                         : std::max(at.x, _designSize.x * 0.5f + 10);
        _botSide = side;
        design = _botPoint = designOf(at);
        return true;
    }
    return false;
}

bool GameRescueConcrete::botDrillHold(Vec2& design) {
    // Lets go once drilled has ended the press or the side is clear. The next press then looks for
    // the other side.
    if (!_isBeginTouch || _botSide < 0 || _concreteVal[_botSide] > kPiecesPerSide) return false;
    design = _botPoint;
    return true;
}

// Sprays each dust spot in turn with the spray's mouth on it, then drags each bandage to a hurt.
bool GameRescueConcrete::botCarePress(Vec2& design) {
    if (!_isUpdateEnable || !_isTouchEnable) return false;
    if (_subStep == 1) {
        for (auto& h : _dustObjList) {
            if (GameObject* spot = h.get()) {
                // The finger goes where the mouth will land on the spot: for a spot at (500, 200)
                // it presses at (410, 170).
                design = designOf(panelPosition(spot) - kSprayMouth);
                return true;
            }
        }
        return false;
    }
    if (_subStep != 3) return false;
    for (size_t i = 0; i < _startBandList.size(); ++i) {
        GameObject* b = _startBandList[i].get();
        if (b && b->name() != "kill" && b->activeInHierarchy()) {
            design = designOf(panelPosition(b));
            return true;
        }
    }
    return false;
}

bool GameRescueConcrete::botCareHold(Vec2& design) {
    if (!_isBeginTouch) return false;
    const Vec2 at = touchInPanel();
    Vec2 goal = at;
    if (_subStep == 1) {
        GameObject* spot = nullptr;
        // Aims at the first spot still there, so when one disappears the held spray glides on to
        // the next.
        for (auto& h : _dustObjList) {
            if ((spot = h.get())) break;
        }
        if (!spot) return false;
        goal = panelPosition(spot) - kSprayMouth;
    } else if (_subStep == 3 && _selectedIdx >= 0) {
        GameObject* hurt = nullptr;
        // Takes the first unhealed hurt in the same order as freeHurtNear, so the bandage sticks
        // to the one aimed at.
        for (auto& h : _hurtList) {
            GameObject* o = h.get();
            if (o && o->name() != "kill") {
                hurt = o;
                break;
            }
        }
        if (!hurt) return false;
        goal = panelPosition(hurt);
        // Letting go within 2 units is well inside the 100 unit reach, so the release counts as a
        // hit.
        if ((goal - at).length() <= kBotArrived) return false;
    } else {
        return false;
    }
    const Vec2 d = goal - at;
    const float len = d.length();
    const float step = kBotDragSpeed * Time::unscaledDeltaTime();
    // At 60 frames a second a step is about 8.3 units. A shorter remaining distance jumps to the
    // goal, which prevents overshooting and also avoids dividing by a length of zero.
    design = designOf(len <= step ? goal : at + d * (step / len));
    return true;
}

}  // namespace lw::app
