/*
 * Runs a searchlight hunt through a row of scenes: the child drags a spot that opens a hole in a
 * dark overlay until it reaches the hidden thief. _successCnt is both the number of catches and
 * the index of the scene in play. makeStep dresses that scene, and dragSpot moves the spot and
 * redraws the hole. caught turns touches off, shows the card and raises the count; moveBg then
 * prepares the next scene, drive slides it in and arrive turns touches on again. After the last
 * catch endGame follows instead.
 */
#include "app/games/job/GamePolice.h"

#include <algorithm>
#include <cmath>

#include "app/audio/SoundManager.h"
#include "app/core/Util.h"
#include "app/host/GameScene.h"
#include "app/widgets/BlingBling.h"
#include "app/widgets/MySkeleton.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/resources/Resources.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/tween/Tweens.h"

namespace lw::app {

LW_REGISTER_COMPONENT(GamePolice);

namespace {
// The one row of the step table: the eight scenes are one continuous play.
constexpr int kSearchStep = 0;
// Counted from a catch, the card comes at 2 s, the thief starts to fade at 2.5 s and is gone at 3
// s, and the next scene sets off at 4 s. After the last catch the music fades at 6 s and endGame
// runs at 7 s.
constexpr float kCardAfter = 2;
constexpr float kFadeThiefAfterCard = 0.5f;
constexpr float kFadeThiefSeconds = 0.5f;
constexpr float kDriveAfterCard = 2;
constexpr float kMusicFadeAfterCard = 4;
constexpr float kEndAfterMusicFade = 1;
constexpr Vec2 kCatchBling{80, 80};
constexpr int kBlingType = BlingBling::kTypeSpark;
constexpr int kBlingOrder = 100;
constexpr uint8_t kOpaque = 255;
constexpr const char* kWarningFormat = "snd_tarvo_warning_";
constexpr int kWarningCount = 3;
// The bot moves the spot at a child's pace.
constexpr float kBotSpeed = 320;

constexpr float H = GamePolice::kOverlayHeight;
}  // namespace

const std::array<std::array<Vec2, GamePolice::kPlaceCount>, GamePolice::kPictureCount>&
GamePolice::thiefPositions() {
    // One row per picture, holding the places where its thief can hide. Subtracting from the
    // overlay's height turns a distance from the top into a height from the bottom: 614 - 164 =
    // 450.
    static const std::array<std::array<Vec2, kPlaceCount>, kPictureCount> places{{
        {{{253, H - 164}, {704, H - 202}, {922, H - 309}, {372, H - 431}}},
        {{{163, H - 148}, {345, H - 315}, {745, H - 423}, {946, H - 195}}},
        {{{218, H - 299}, {445, H - 189}, {719, H - 424}, {978, H - 225}}},
        {{{48, H - 305}, {368, H - 196}, {802, H - 297}, {907, H - 421}}},
    }};
    return places;
}

void GamePolice::awake() {
    MiniGame::awake();
    _isTouchEnable = false;
    _bgIdxList.clear();
    _gameObjList.clear();
    _warningClipList.clear();
    _isMoveBgEnabled = false;
    _moveSpeed = 0;
    // initGame sets _step to this row, and the scenes are told apart by _successCnt, so the same
    // handlers serve them all.
    steps(kSearchStep)
        .onUpdate([this] { policeUpdate(); })
        .onTouchBegan([this] { grabSpot(); })
        .onTouchMoved([this] { dragSpot(); })
        .onTouchEnded([this] { releaseSpot(); })
        .botPress([this](Vec2& d) { return botPress(d); })
        .botHold([this](Vec2& d) { return botHold(d); });
}

void GamePolice::startGame() {
    SoundManager::getInstance()->playBackground(kMusic);
    initGame();
}

// Warns only when the parent exists, so a missing parent is not reported again under the name of
// each child.
GameObject* GamePolice::child(GameObject* parent, const char* name) const {
    GameObject* c = parent ? parent->find(name) : nullptr;
    if (parent && !c) Log::warning("GamePolice: " + parent->name() + " has no child " + name);
    return c;
}

GameObject* GamePolice::spot() const {
    GameObject* s = scene();
    return s ? s->find("mask") : nullptr;
}

GameObject* GamePolice::thief() const {
    GameObject* s = scene();
    return s ? s->find("thief") : nullptr;
}

// Normally this is the scene's own writable copy, but makeStep falls back to the listed sprite
// when no copy can be made. That is why setMask and drawMask test readable() before they write.
Texture* GamePolice::darkTexture() const {
    auto* r = componentOf<SpriteRenderer>(_darkObj);
    return r && r->sprite ? r->sprite->texture().get() : nullptr;
}

// Goes through world space, so it also works for objects inside a scene under the panel. A missing
// object gives (0, 0), which is a real point too, so callers check the object first.
Vec2 GamePolice::panelPosition(const GameObject* o) const {
    GameObject* p = panel.get();
    if (!o || !p) return {0, 0};
    Vec3 l = p->transform().inverseTransformPoint(o->transform().position());
    return {l.x, l.y};
}

int GamePolice::playSound(const char* name, bool loop, float volume) {
    auto clip = soundObject.getAudioClip(name);
    if (!clip) {
        Log::warning(std::string("GamePolice: no sound ") + name);
        return -1;
    }
    return SoundManager::getInstance()->playEffect(clip, 0, loop, volume);
}

// The car loops "1" during the search, "2" from the moment the card shows and "3" on the drive.
void GamePolice::playCar(const char* animation) {
    if (auto* car = componentOf<SkeletonAnimation>(policeCar))
        car->playFromSetupPose(0, animation, true);
}

void GamePolice::setBeamTilt(float degrees) {
    if (GameObject* b = _beamHolder.get()) b->transform().setLocalEulerAngles({0, 0, degrees});
}

void GamePolice::showLight(bool on) {
    if (GameObject* l = light.get()) l->setActive(on);
    if (GameObject* l = light_off.get()) l->setActive(!on);
}

void GamePolice::initGame() {
    _warningClipList.clear();
    _moveSpeed = 0;
    _isMoveBgEnabled = false;
    _successCnt = 0;
    _step = kSearchStep;
    _isBeginTouch = false;
    _isDragged = false;
    _isTouchEnable = true;
    // The drive and the searchlight run every frame; touches have their own flag.
    _isUpdateEnable = true;
    _bgIdxList.clear();
    // Pictures repeat in order: with four of them, scenes 0 to 7 get 0, 1, 2, 3, 0, 1, 2, 3.
    for (int s = 0; s < kSceneCount; ++s)
        _bgIdxList.push_back(s % kPictureCount);

    GameObject* p = panel.get();
    if (!p || !gameTemplate) {
        Log::error("GamePolice: the panel or the scene template is missing");
        return;
    }
    // The scenes are copies of one template; makeStep gives each its picture and thief when its
    // turn comes.
    buildSteps(std::vector<std::shared_ptr<Template>>(kSceneCount, gameTemplate), p);
    if (GameObject* first = stepObject(0)) {
        first->transform().setLocalPosition({0, 0, 0});
        if (GameObject* mask = child(first, "mask")) {
            mask->setActive(true);
            // The brush has to be loaded before makeStep below, whose setMask cuts with it. As the
            // scenes share a template, the first spot's pixels serve the later ones too.
            loadBrush(mask);
        }
    }
    _beamHolder.reset();
    if (GameObject* b = child(p, kBeamHolder)) _beamHolder = b->handle();
    // Undoes the hiding that endGame does, and needs _beamHolder to be found first.
    showCast(true);
    playCar("1");
    setBeamTilt(kBeamTilt);
    showLight(true);

    for (int i = 1; i <= kWarningCount; ++i) {
        const std::string name = kWarningFormat + std::to_string(i);
        auto clip = soundObject.getAudioClip(name);
        if (!clip) Log::warning("GamePolice: no sound " + name);
        // A missing clip is kept as a null entry, which caught passes over in silence when its
        // turn comes.
        _warningClipList.push_back(clip);
    }
    makeStep();
}

// Keeps the spot's pixels in memory for cut, which reads their alpha. On failure the brush width
// and height stay 0, so later cuts get an empty size and return 0: play goes on without a hole.
void GamePolice::loadBrush(GameObject* mask) {
    auto* r = mask->getComponent<SpriteRenderer>();
    _brush.clear();
    _brushWidth = _brushHeight = 0;
    _maskSize = {0, 0};
    if (!r || !r->sprite) {
        Log::warning("GamePolice: the spot has no picture");
        return;
    }
    _maskSize = {r->sprite->rect().w, r->sprite->rect().h};
    Log::debug("_maskSize === (" + std::to_string(_maskSize.x) + ", " +
               std::to_string(_maskSize.y) + ")");
    std::shared_ptr<Texture> t = r->sprite->texture();
    if (!t || !t->readable()) t = Resources::load<Texture>(r->sprite->path());
    const std::string what = r->sprite->path();
    if (!t || !t->readable() || !t->readBlock(0, 0, t->width(), t->height(), _brush)) {
        Log::warning("GamePolice: the spot " + what + " cannot be read");
        _brush.clear();
        return;
    }
    _brushWidth = t->width();
    _brushHeight = t->height();
    if (_brushWidth != kSpotSize || _brushHeight != kSpotSize)
        Log::warning("GamePolice: the spot " + what + " is " + std::to_string(_brushWidth) + "x" +
                     std::to_string(_brushHeight) + ", not 244x244");
}

// Looks for readable pixels in the sprite's own texture, then in the file loaded by path. A wrong
// size is only warned about, because cut clips to the real size of the texture.
std::shared_ptr<Texture> GamePolice::overlaySource(int p) {
    const auto& s =
        p >= 0 && p < static_cast<int>(darkBgSprList.size()) ? darkBgSprList[p] : nullptr;
    if (!s) {
        Log::warning("GamePolice: no dark overlay for picture " + std::to_string(p));
        return nullptr;
    }
    // The sprite's own texture keeps no pixels; the texture loader's copy of the file does.
    std::shared_ptr<Texture> t = s->texture();
    if ((!t || !t->readable()) && !s->path().empty()) t = Resources::load<Texture>(s->path());
    const std::string what = s->path().empty() ? "of picture " + std::to_string(p) : s->path();
    if (!t || !t->readable()) {
        Log::warning("GamePolice: the dark overlay " + what + " cannot be read");
        return nullptr;
    }
    if (t->width() != kOverlayWidth || t->height() != kOverlayHeight)
        Log::warning("GamePolice: the dark overlay " + what + " is " + std::to_string(t->width()) +
                     "x" + std::to_string(t->height()) + ", not 1024x614");
    return t;
}

// Works on the scene numbered _successCnt, so the count has to be raised before this is called for
// the next one.
void GamePolice::makeStep() {
    const int s = _successCnt;
    GameObject* o = stepObject(s);
    if (!o || s >= static_cast<int>(_bgIdxList.size())) return;
    const int p = _bgIdxList[static_cast<size_t>(s)];

    if (GameObject* color = child(o, "colorBG")) {
        auto* r = color->getComponent<SpriteRenderer>();
        if (r && p < static_cast<int>(colorBgSprList.size())) r->sprite = colorBgSprList[p];
    }
    _darkObj.reset();
    // Cleared first, so that an unreadable overlay leaves it empty; the size tests in drawMask and
    // moveBg then skip the restore.
    _originDarkPixels.clear();
    if (GameObject* dark = child(o, "darkBG")) {
        _darkObj = dark->handle();
        auto* r = dark->getComponent<SpriteRenderer>();
        std::shared_ptr<Texture> source = overlaySource(p);
        // Each scene writes its own copy, which goes with the scene's sprite.
        std::shared_ptr<Texture> copy = source ? source->copy(true) : nullptr;
        if (r && copy) {
            // These pixels are taken before a hole is cut, since drawMask and moveBg use them to
            // make the overlay whole again.
            copy->readBlock(0, 0, copy->width(), copy->height(), _originDarkPixels);
            r->sprite = Sprite::fromTexture(copy, {0.5f, 0.5f});
        } else if (r && p < static_cast<int>(darkBgSprList.size())) {
            r->sprite = darkBgSprList[p];
        }
    }

    // The row is copied, so the shuffle leaves the shared table as it is. The thief takes
    // whichever place comes out first.
    std::array<Vec2, kPlaceCount> places = thiefPositions()[static_cast<size_t>(p)];
    GameScene::suffle(places.data(), places.size());
    if (GameObject* t = child(o, "thief")) {
        t->transform().setLocalPosition({places[0].x, places[0].y, 0});
        t->setActive(true);
    }
    setBeamTilt(kBeamTilt);
    o->setActive(true);
    // The first scene does not drive in, so its starting hole is cut here; later scenes get theirs
    // in arrive.
    if (s == 0) {
        setMask();
        playSound("narr_1");
    }
}

// Writes a w by h block at (dx, dy) of the overlay from the brush area starting at (sx, sy), and
// returns how many pixels it wrote. Earlier holes are left as they are, and the caller has to call
// apply() afterwards.
int GamePolice::cut(Texture& dark, int dx, int dy, int sx, int sy, int w, int h) {
    // Only inside both pictures, whatever their sizes.
    w = std::min({w, dark.width() - dx, _brushWidth - sx});
    h = std::min({h, dark.height() - dy, _brushHeight - sy});
    if (w <= 0 || h <= 0 || dx < 0 || dy < 0 || sx < 0 || sy < 0) return 0;
    if (!dark.readBlock(dx, dy, w, h, _block)) return 0;
    int changed = 0;
    for (int j = 0; j < h; ++j) {
        // Brush rows lie _brushWidth pixels apart but block rows only w, so a clipped cut steps
        // through the two differently.
        const Pixel* brush = &_brush[static_cast<size_t>(sy + j) * _brushWidth + sx];
        Pixel* row = &_block[static_cast<size_t>(j) * w];
        for (int i = 0; i < w; ++i) {
            const uint8_t a = brush[i].a;
            // Where the brush is empty the overlay keeps its own alpha, so the dark around the
            // spot's shape stays.
            if (a == 0) continue;
            // The alpha is replaced, not blended: a brush alpha of 255 gives 0, a clear hole, and
            // 200 gives 55, a faint veil at the edge.
            row[i].a = static_cast<uint8_t>(kOpaque - a);
            ++changed;
        }
    }
    dark.writeBlock(dx, dy, w, h, _block.data());
    return changed;
}

// Opens the starting hole at a fixed place. It restores nothing first, so it relies on an overlay
// untouched since makeStep; touches are off during the drive, which keeps that true for arrive.
void GamePolice::setMask() {
    Texture* dark = darkTexture();
    if (!dark || !dark->readable()) return;
    _lastCut = cut(*dark, kCentreCutX, kCentreCutY, 0, 0, kSpotSize, kSpotSize);
    dark->apply();
    Log::debug("setmask ==== " + std::to_string(_lastCut));
}

// The point is used as an overlay pixel without conversion, and the spot is clipped at the edges.
// With a 244-wide spot at x = 50, x0 is -72: the cut skips 72 brush columns and writes 172 from
// column 0. At x = 1000, x0 is 878 and 98 columns pass the edge at 1024, which leaves 146.
void GamePolice::drawMask(Vec2 touchPos) {
    Texture* dark = darkTexture();
    if (!dark || !dark->readable()) return;
    const int mw = static_cast<int>(_maskSize.x);
    const int mh = static_cast<int>(_maskSize.y);
    const int x0 = static_cast<int>(touchPos.x - mw * 0.5f);
    const int y0 = static_cast<int>(touchPos.y - mh * 0.5f);
    const int sx = x0 < 0 ? -x0 : 0;
    const int sy = y0 < 0 ? -y0 : 0;
    int w = mw + std::min(x0, 0);
    int h = mh + std::min(y0, 0);
    const int dx = std::max(x0, 0);
    const int dy = std::max(y0, 0);
    if (dx + w > dark->width()) w -= dx + w - dark->width();
    // A spot above the overlay ends with no height: on 614 rows, y = 740 gives y0 = 618 and h =
    // -4. cut then changes nothing and the picture stays dark.
    if (dy + h > dark->height()) h -= dy + h - dark->height();
    const size_t all = static_cast<size_t>(dark->width()) * static_cast<size_t>(dark->height());
    // The whole overlay goes back before the new cut, or the drag would leave a trail of open
    // holes. The size test makes sure the saved pixels fit this texture.
    if (_originDarkPixels.size() == all)
        dark->writeBlock(0, 0, dark->width(), dark->height(), _originDarkPixels.data());
    _lastCut = cut(*dark, dx, dy, sx, sy, w, h);
    dark->apply();
}

void GamePolice::policeUpdate() {
    if (_isMoveBgEnabled) drive();
    followLight();
}

// Each frame the beam takes its place and scale from the car's bone "9", so it moves with the
// car's animation; its turn is left to setBeamTilt. A bone at (1.5, 2) puts it at (150, 200) plus
// kBeamOffset.
void GamePolice::followLight() {
    auto* car = componentOf<SkeletonAnimation>(policeCar);
    GameObject* b = _beamHolder.get();
    if (!car || !b) return;
    const Vec2 at = car->bonePosition("9");
    const Vec2 scale = car->boneScale("9");
    b->transform().setLocalScale({scale.x, scale.y, 1});
    b->transform().setLocalPosition({at.x * 100 + kBeamOffset.x, at.y * 100 + kBeamOffset.y, 0});
}

void GamePolice::grabSpot() {
    GameObject* s = spot();
    if (!s) return;
    const Vec2 p = Util::getInstance()->getTouchPos(panel.get());
    // Only a press this near the spot's middle starts a drag; dragSpot ignores the finger
    // otherwise.
    if ((p - panelPosition(s)).length() <= kGrabRadius) _isBeginTouch = true;
}

void GamePolice::releaseSpot() {
    _isBeginTouch = false;
    // _isDragged stays true from the first drag until arrive clears it, so the hint comes back
    // only while the spot has not yet been moved in this scene. A press away from the spot counts
    // too.
    if (!_isDragged) showHint();
}

void GamePolice::showHint() {
    GameObject* s = spot();
    GameObject* hint = s ? s->find("hint") : nullptr;
    if (!hint) return;
    // A press that did not drag: the hand shows again until the child drags the spot.
    hint->setActive(false);
    hint->setActive(true);
}

// atan2 gets x before y, so the angle is measured from straight up: a point right above the holder
// gives 0 and a tilt of 90 - kBeamTilt, one level with it on the right gives 180 - kBeamTilt.
void GamePolice::turnBeam(Vec2 p) {
    GameObject* b = _beamHolder.get();
    if (!b) return;
    const Vec3 l = b->transform().localPosition();
    const float angle = std::atan2(p.x - l.x, p.y - l.y);
    setBeamTilt(angle * kRadToDeg + 90 - kBeamTilt);
}

void GamePolice::dragSpot() {
    if (!_isBeginTouch) return;
    GameObject* s = spot();
    GameObject* o = scene();
    if (!s || !o) return;
    Vec2 p = Util::getInstance()->getTouchPos(panel.get());
    p.x = std::clamp(p.x, 0.0f, _designSize.x);
    p.y = std::clamp(p.y, 0.0f, _designSize.y);
    // Each redraw rewrites the whole overlay, so tiny moves are skipped. The distance is taken
    // from the spot, not from the last touch, so a slow drag still adds up and gets through.
    if ((panelPosition(s) - p).length() < kRedrawStep) return;
    const Vec3 w = panel.get()->transform().transformPoint({p.x, p.y, 0});
    s->transform().setPosition(w);
    _isDragged = true;
    turnBeam(p);
    GameObject* t = thief();
    if (t && t->activeSelf() && (panelPosition(t) - panelPosition(s)).length() < kCatchRadius)
        caught(t);
    // The position is read again because caught may just have moved the spot onto the thief, and
    // the hole has to open there.
    drawMask(panelPosition(s));
}

void GamePolice::caught(GameObject* theThief) {
    playSound("snd_surprised");
    if (!_warningClipList.empty()) {
        // The front clip plays and goes to the back, so the warnings come in the order 1, 2, 3, 1
        // from catch to catch.
        std::shared_ptr<AudioClip> warning = _warningClipList.front();
        _warningClipList.erase(_warningClipList.begin());
        _warningClipList.push_back(warning);
        if (warning) SoundManager::getInstance()->playEffect(warning);
    }
    _isTouchEnable = false;
    // The release comes while input is off: a grab left standing would drag the next spot.
    _isBeginTouch = false;
    if (GameObject* s = spot()) s->transform().setPosition(theThief->transform().position());
    if (auto* t = theThief->getComponent<SkeletonAnimation>()) t->playFromSetupPose(0, "2", true);
    BlingBling::spawn(panel.get(), panelPosition(theThief), kCatchBling, kBlingType, kBlingOrder, 1,
                      0, 1);
    // The fade comes later, so the thief is held by a handle, which lets the callback notice if
    // the object is gone.
    Handle<GameObject> caughtThief = theThief->handle();
    tween::sequence()
        ->appendInterval(kCardAfter)
        ->appendCallback([this] {
            playCar("2");
            playSound("snd_tarvo_smile");
            // The card's number is the index of the scene just won, so this has to come before the
            // count goes up.
            if (GameScene* host = gameScene()) host->showGetItemPopup(_successCnt, -1);
            ++_successCnt;
            // In both cases the outer sequence runs on and fades the thief; the ending has a
            // sequence of its own.
            if (_successCnt < kSceneCount) {
                moveBg();
                return;
            }
            tween::sequence()
                ->appendInterval(kMusicFadeAfterCard)
                ->appendCallback([] { SoundManager::getInstance()->reduceBackGround(); })
                ->appendInterval(kEndAfterMusicFade)
                ->appendCallback([this] { endGame(); })
                ->setTarget(gameObject());
        })
        ->appendInterval(kFadeThiefAfterCard)
        ->appendCallback([caughtThief] {
            GameObject* t = caughtThief.get();
            if (!t) return;
            auto* fade = t->getComponent<MySkeleton>();
            if (!fade) fade = t->addComponent<MySkeleton>();
            fade->fadeTo(0, kFadeThiefSeconds);
        })
        ->setTarget(gameObject());
}

void GamePolice::moveBg() {
    tween::delayedCall(kDriveAfterCard, [this] {
        showLight(false);
        setBeamTilt(kBeamTilt);
        // The scene left behind goes dark again as it drives away.
        if (Texture* dark = darkTexture()) {
            const size_t all =
                static_cast<size_t>(dark->width()) * static_cast<size_t>(dark->height());
            if (_originDarkPixels.size() == all) {
                dark->writeBlock(0, 0, dark->width(), dark->height(), _originDarkPixels.data());
                dark->apply();
            }
        }
        // _darkObj and _originDarkPixels belong to the old scene up to here. makeStep replaces
        // both, so the old overlay has to be restored before it.
        makeStep();
        playSound("snd_car_move");
        // The siren loops, so its id is kept for arrive to stop it.
        _sirenSndId = playSound("snd_siren", true, kSirenVolume);
        _isMoveBgEnabled = true;
        playCar("3");
    })->setTarget(gameObject());
}

// Speed grows by kSpeedStep a call up to kMaxSpeed. The next scene is placed from the old one's
// position, so no gap opens between them: on a 1024-wide design, the old one at -300 puts the next
// at 724.
void GamePolice::drive() {
    _moveSpeed = std::min(_moveSpeed + kSpeedStep, kMaxSpeed);
    GameObject* prev = stepObject(_successCnt - 1);
    GameObject* next = stepObject(_successCnt);
    // With no old scene to measure the drive by, arrive at once; otherwise touches would stay off.
    if (!prev) {
        arrive();
        return;
    }
    Vec3 at = prev->transform().localPosition();
    at.x -= Time::deltaTime() * _moveSpeed;
    prev->transform().setLocalPosition(at);
    if (next) next->transform().setLocalPosition({at.x + _designSize.x, 0, 0});
    if (at.x < -_designSize.x) arrive();
}

void GamePolice::arrive() {
    SoundManager::getInstance()->stopEffect(_sirenSndId);
    _sirenSndId = -1;
    _isMoveBgEnabled = false;
    _moveSpeed = 0;
    // The new scene's overlay is still whole, so this opens its first hole just as the light comes
    // back on.
    setMask();
    showLight(true);
    _isTouchEnable = true;
    _isDragged = false;
    setBeamTilt(kBeamTilt);
    if (GameObject* s = spot()) s->setActive(true);
    playCar("1");
    if (GameObject* prev = stepObject(_successCnt - 1)) GameObject::destroy(prev);
    // The last move can overshoot: an old scene at -1030 on a 1024-wide design leaves this one at
    // -6, so it is set exactly in place.
    if (GameObject* next = scene()) next->transform().setLocalPosition({0, 0, 0});
}

void GamePolice::endGame() {
    MiniGame::endGame();
    destroyLastStepLater(kEndSeconds);
    // Tarvo and his beam leave with the last scene: the ending screen is all that shows.
    tween::delayedCall(kEndSeconds, [this] { showCast(false); })->setTarget(gameObject());
}

void GamePolice::showCast(bool on) {
    if (GameObject* car = policeCar.get()) car->setActive(on);
    if (GameObject* b = _beamHolder.get()) b->setActive(on);
}

// The bot: presses on the spot and drags it at a child's pace to the thief until the catch.
bool GamePolice::botPress(Vec2& design) {
    GameObject* s = spot();
    // The bot waits while touches are off, during the drive and while the spot is hidden.
    if (!_isTouchEnable || _isMoveBgEnabled || !s || !s->activeInHierarchy()) return false;
    // The finger is remembered in design space, and botHold moves it on from here.
    _botFinger = designPoint(panel.get(), panelPosition(s));
    design = _botFinger;
    return true;
}

bool GamePolice::botHold(Vec2& design) {
    GameObject* t = thief();
    if (!_isTouchEnable || !t) return false;
    const Vec2 goal = designPoint(panel.get(), panelPosition(t));
    const Vec2 d = goal - _botFinger;
    const float len = d.length();
    const float step = kBotSpeed * Time::unscaledDeltaTime();
    // At 320 units a second a frame of 1/60 s moves about 5.3 units. Within one step the finger
    // lands exactly on the goal, which prevents overshoot and a division by a zero length.
    _botFinger = len > step ? _botFinger + d * (step / len) : goal;
    design = _botFinger;
    return true;
}

}  // namespace lw::app
