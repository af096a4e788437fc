/*
 * Turns finger strokes into clear spots in a private dark texture and, separately, ticks off
 * hidden points that the finger passes. Setup has two stages: awake copies the texture, reads the
 * brush and lays out the points, then start puts the dark layer over the picture. The touch
 * handlers only queue segments in _drawPositionList and test points; stepUpdate later drains that
 * queue through drawMask and stamp, so several moves share one upload. _isPlayEnable gates the
 * drawing, and reachGoal raises endSketchEvent.
 */
#include "app/games/reward/SketchGame.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "app/audio/SoundManager.h"
#include "app/core/Util.h"
#include "app/host/GameScene.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/render/SpriteRenderer.h"

namespace lw::app {

LW_REGISTER_COMPONENT(SketchGame);

namespace {
constexpr float kSpriteScale = 100;
constexpr int kMarkerOrder = 1000;
// About 0.014 long, which is more than kMinMove, so a tap without movement still passes the length
// test in touchMoved and leaves one stamp.
constexpr Vec2 kFirstNudge{0.01f, 0.01f};
constexpr uint8_t kOpaque = 255;

std::string text(Vec2 p) {
    return "(" + std::to_string(p.x) + ", " + std::to_string(p.y) + ")";
}
}  // namespace

void SketchGame::awake() {
    _isClear = true;
    _isDrawing = _isBeginTouch = _isPlayEnable = false;
    _curSuccessCnt = 0;
    _sndId = -1;
    if (const Util* u = Util::findInstance()) _camera = u->camera;
    if (_made) return;
    _made = true;
    if (sourceDarkTex) {
        // A private copy: strokes must not reach the template's texture or other instances.
        _darkTex = sourceDarkTex->copy(true);
    } else {
        Log::warning(gameObject()->name() + ": SketchGame has no dark picture (sourceDarkTex)");
    }
    if (maskTex && maskTex->readable() && maskTex->width() > 0 && maskTex->height() > 0) {
        _brushW = maskTex->width();
        _brushH = maskTex->height();
        maskTex->readBlock(0, 0, _brushW, _brushH, _brushPixels);
    } else {
        Log::warning(gameObject()->name() + ": SketchGame has no readable brush (maskTex)");
    }
    makeCheckPoints();
}

// Lays the points out column by column: x grows with the column and y falls with the row. With a
// start of (-100, 50) and cells of 20 x 20, column 2, row 1 lies at (-60, 30).
void SketchGame::makeCheckPoints() {
    if (debugSpr && debugSpr->rect().w > 0 && debugSpr->rect().h > 0) {
        _cellSize = {debugSpr->rect().w, debugSpr->rect().h};
    } else {
        Log::warning(gameObject()->name() + ": SketchGame has no debugSpr; check cells of 1");
    }
    GameObject* colour = colorObj.get();
    GameObject* parent = colour ? colour->parent() : gameObject();
    if (!colour) Log::warning(gameObject()->name() + ": SketchGame has no colorObj");
    GameObject* debugRoot = GameObject::create("debugObj", parent);
    _maxSuccessCnt = 0;
    _checkPointList.clear();
    for (size_t i = 0; i < checkInfo.checkArr.size(); ++i) {
        const auto& column = checkInfo.checkArr[i].arr;
        for (size_t j = 0; j < column.size(); ++j) {
            if (!column[j]) continue;
            ++_maxSuccessCnt;
            Vec2 p = checkInfo.startPosition + Vec2{_cellSize.x * static_cast<float>(i),
                                                    -_cellSize.y * static_cast<float>(j)};
            if (isDebug) {
                GameObject* m = GameObject::create("check", debugRoot);
                m->transform().setLocalPosition({p.x, p.y, 0});
                m->transform().setLocalScale({kSpriteScale, kSpriteScale, 1});
                auto* sr = m->addComponent<SpriteRenderer>();
                sr->sprite = debugSpr;
                sr->sortingOrder = kMarkerOrder;
                // Markers are pushed in the same order as the points, so one index names the same
                // cell in both lists; reachCheckPoint relies on this.
                _debugObjList.push_back(m->handle());
            }
            _checkPointList.push_back(p);
        }
    }
    // With 12 points and a restCnt of 2, the tenth point reached completes the goal.
    _maxSuccessCnt -= restCnt;
    // A rest that leaves nothing to reach would end the step before any tracing: one point.
    if (_maxSuccessCnt < 1) _maxSuccessCnt = 1;
    if (_checkPointList.empty())
        Log::warning(gameObject()->name() + ": SketchGame has no check points; a stroke ends it");
}

void SketchGame::start() {
    makeDarkLayer();
}

// Needs the copy made in awake, and does nothing while a layer already stands. The sprite is built
// on _darkTex itself, the texture that stamp() writes to.
void SketchGame::makeDarkLayer() {
    if (!_darkTex || _darkObj.get()) return;
    GameObject* colour = colorObj.get();
    GameObject* parent = colour ? colour->parent() : gameObject();
    GameObject* dark = GameObject::create("mask", parent);
    dark->transform().setLocalScale({kSpriteScale, kSpriteScale, 1});
    dark->transform().setLocalPosition({darkPosition.x, darkPosition.y, 0});
    auto* sr = dark->addComponent<SpriteRenderer>();
    sr->sprite = Sprite::fromTexture(_darkTex);
    int order = sortingOrder;
    // A picture at order 5 puts the layer at 6; without a picture or its renderer the layer gets
    // 1.
    if (order == 0) {
        auto* below = colour ? colour->getComponent<SpriteRenderer>() : nullptr;
        order = (below ? below->sortingOrder : 0) + 1;
    }
    sr->sortingOrder = order;
    _darkObj = dark->handle();
}

void SketchGame::onDestroy() {
    stopPaintSound();
}

void SketchGame::setDrawEnable(bool enable) {
    _isPlayEnable = enable;
    if (!enable) stopPaintSound();
}

void SketchGame::setClear() {
    if (GameObject* d = _darkObj.get()) GameObject::destroy(d);
    _darkObj.reset();
}

void SketchGame::stopPaintSound() {
    if (_sndId != -1) SoundManager::getInstance()->stopEffect(_sndId);
    _sndId = -1;
}

// Tries the host panel, then the picture's parent, then this object's own parent. The result must
// share its units with the check points, because reachCheckPoint compares the two directly.
GameObject* SketchGame::touchSpace() const {
    if (GameScene* host = GameScene::current()) {
        if (GameObject* p = host->panel.get()) return p;
    }
    GameObject* colour = colorObj.get();
    return colour ? colour->parent() : gameObject()->parent();
}

Vec2 SketchGame::touchPos() const {
    return Util::getInstance()->getTouchPos(touchSpace());
}

void SketchGame::stepUpdate() {
    if (_isPlayEnable) drawMask();
}

void SketchGame::touchBegan() {
    Vec2 p = touchPos();
    Log::debug("touchPos === " + text(p));
    _prevTouchPoint = p + kFirstNudge;
    _isBeginTouch = true;
    // A release missed while the gate was shut must not leave the last stroke's loop playing.
    stopPaintSound();
    // The loop starts before touchMoved runs, so a goal reached by the press itself can still stop
    // it.
    _sndId = SoundManager::getInstance()->playEffect(kPaintSound, 0, true, 1);
    touchMoved();
}

void SketchGame::touchMoved() {
    if (!_isBeginTouch) return;
    const Vec2 p = touchPos();
    const Vec2 d = p - _prevTouchPoint;
    const float len = d.length();
    // _prevTouchPoint stays put here, so tiny moves add up until they count as a stroke.
    if (len <= kMinMove) return;
    _drawPositionList.push_back({_prevTouchPoint, p});
    // A fast move could jump over a point, so the segment is sampled at gaps shorter than reach. A
    // 40 x 60 brush has a reach of 25; a move of 60 units then gives n = 3 and a sample every 20
    // units.
    const float reach = (static_cast<float>(_brushW) + static_cast<float>(_brushH)) * 0.25f;
    const int n = reach > 0 ? static_cast<int>(len / reach) + 1 : 1;
    if (_checkPointList.empty() && !_isEnded) {
        reachGoal();
        return;
    }
    for (int k = 1; k <= n; ++k) {
        const Vec2 at = _prevTouchPoint + d * (static_cast<float>(k) / static_cast<float>(n));
        if (reachCheckPoint(at, reach)) return;
    }
    _prevTouchPoint = p;
}

// Takes at most one point per call, the first in list order within reach. True means that this
// point completed the goal, which tells touchMoved to stop at once.
bool SketchGame::reachCheckPoint(Vec2 p, float reach) {
    for (size_t i = 0; i < _checkPointList.size(); ++i) {
        if ((_checkPointList[i] - p).length() > reach) continue;
        _checkPointList.erase(_checkPointList.begin() + static_cast<std::ptrdiff_t>(i));
        if (isDebug && i < _debugObjList.size()) {
            if (GameObject* m = _debugObjList[i].get()) GameObject::destroy(m);
            _debugObjList.erase(_debugObjList.begin() + static_cast<std::ptrdiff_t>(i));
        }
        ++_curSuccessCnt;
        if (_curSuccessCnt >= _maxSuccessCnt && !_isEnded) {
            reachGoal();
            return true;
        }
        return false;
    }
    return false;
}

void SketchGame::reachGoal() {
    // Set before the event, so listeners already see isComplete() return true and a stroke that
    // goes on with _isClear off cannot raise the event again.
    _isEnded = true;
    Log::debug("end sketch");
    if (_isClear) {
        _isPlayEnable = false;
        stopPaintSound();
    }
    endSketchEvent.invoke();
}

void SketchGame::touchEnded() {
    Log::debug("_sndId === " + std::to_string(_sndId));
    if (!_isBeginTouch) return;
    _isBeginTouch = false;
    Log::debug("_sndId === " + std::to_string(_sndId));
    stopPaintSound();
}

void SketchGame::drawMask() {
    if (_isDrawing || _drawPositionList.empty()) return;
    _isDrawing = true;
    const float step =
        kStampSpacing *
        static_cast<float>(std::min(_brushW, _brushH) > 0 ? std::min(_brushW, _brushH) : 1);
    for (const auto& seg : _drawPositionList) {
        const Vec2 a = seg[0];
        const Vec2 d = seg[1] - a;
        // Rounded down: a 40 x 60 brush has a step of 8, so a segment of 30 units gives h = 3 and
        // four stamps, at 0, 10, 20 and 30. A segment shorter than one step is stamped at its
        // start only.
        const int h = static_cast<int>(d.length() / step);
        if (h == 0) {
            stamp(a);
            continue;
        }
        for (int i = 0; i <= h; ++i)
            stamp(a + d * (static_cast<float>(i) / static_cast<float>(h)));
    }
    _drawPositionList.clear();
    if (_darkTex) _darkTex->apply();
    _isDrawing = false;
}

void SketchGame::stamp(Vec2 c) {
    Texture* dark = _darkTex.get();
    if (!dark || _brushPixels.empty()) return;
    const float bw = static_cast<float>(_brushW), bh = static_cast<float>(_brushH);
    const float dw = static_cast<float>(dark->width()), dh = static_cast<float>(dark->height());
    // The brush's low corner in texels of the dark picture, whose centre lies at darkPosition. A
    // 200 x 100 picture at the origin, a 40 x 40 brush and c = (0, 0) give lo = (80, 30).
    const Vec2 lo = c - darkPosition - Vec2{bw, bh} * 0.5f + Vec2{dw, dh} * 0.5f;
    Vec2 hi = lo + Vec2{bw, bh};
    if (lo.x > dw || hi.y < 0 || hi.x < 0 || lo.y > dh) return;
    hi.x = std::min(hi.x, dw);
    hi.y = std::min(hi.y, dh);
    const Vec2 from{std::max(lo.x, 0.0f), std::max(lo.y, 0.0f)};
    const int x0 = static_cast<int>(from.x), y0 = static_cast<int>(from.y);
    const int w = static_cast<int>(hi.x - from.x), h = static_cast<int>(hi.y - from.y);
    if (w <= 0 || h <= 0 || x0 + w > dark->width() || y0 + h > dark->height()) return;
    // Skips the brush texels that hang over the low edges: with lo.x = -10 a brush 40 wide keeps w
    // = 30 and is read from its column 10.
    const int ox = lo.x < 0 ? static_cast<int>(-lo.x) : 0;
    const int oy = lo.y < 0 ? static_cast<int>(-lo.y) : 0;
    if (!dark->readBlock(x0, y0, w, h, _block)) return;
    for (int j = 0; j < h && oy + j < _brushH; ++j) {
        for (int i = 0; i < w && ox + i < _brushW; ++i) {
            const uint8_t m =
                _brushPixels[static_cast<size_t>(oy + j) * static_cast<size_t>(_brushW) +
                             static_cast<size_t>(ox + i)]
                    .a;
            if (m == 0) continue;
            Pixel& px =
                _block[static_cast<size_t>(j) * static_cast<size_t>(w) + static_cast<size_t>(i)];
            // Alpha is capped, not subtracted: a brush alpha of 200 leaves at most 55 however
            // often the stroke passes, and a pixel that is already clearer stays as it is.
            const uint8_t keep = static_cast<uint8_t>(kOpaque - m);
            if (px.a > 0 && px.a > keep) px.a = keep;
        }
    }
    dark->writeBlock(x0, y0, w, h, _block.data());
}

bool SketchGame::nextCheckPoint(Vec2 from, Vec2& point) const {
    float best = std::numeric_limits<float>::max();
    bool found = false;
    for (Vec2 c : _checkPointList) {
        const float d = (c - from).length();
        if (d < best) {
            best = d;
            point = c;
            found = true;
        }
    }
    return found;
}

bool SketchGame::autoplayPress(Vec2& design) {
    Vec2 p;
    if (!inputOpen() || _isEnded || !nextCheckPoint(checkInfo.startPosition, p)) return false;
    design = designPoint(touchSpace(), p);
    return true;
}

bool SketchGame::autoplayHold(Vec2& design) {
    if (!_isBeginTouch || !_isPlayEnable) return false;
    const Vec2 at = touchPos();
    Vec2 goal;
    if (!nextCheckPoint(at, goal)) return false;
    const Vec2 d = goal - at;
    const float len = d.length();
    // A frame of 1/60 s allows 10 units; a goal nearer than that is met exactly. Once touchMoved
    // has removed a point within reach, the next call heads for the nearest one left.
    const float step = kBotTraceSpeed * Time::unscaledDeltaTime();
    design = designPoint(touchSpace(), len <= step ? goal : at + d * (step / len));
    return true;
}

}  // namespace lw::app
