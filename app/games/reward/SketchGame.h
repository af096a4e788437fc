#pragma once
// A scratch-off tracing step that other games embed: a dark copy lies over a coloured picture and
// the finger's strokes stamp a brush into the dark layer's alpha, so the colours show through. A
// hidden grid of check points marks the lines to trace; when all but `restCnt` of them have been
// passed near, endSketchEvent is raised (once). Touches and check points are in the host panel's
// design space, which the picture's parent shares while its step is shown.
#include <array>
#include <memory>
#include <vector>

#include "app/host/GameStep.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/resources/ComponentRegistry.h"

namespace lw::app {

/// One column of the check grid: one flag per row, true where a check point lies.
struct SketchCheckArr {
    std::vector<bool> arr;
    static void fields(Fields<SketchCheckArr>& f) { f("arr", &SketchCheckArr::arr); }
};

/// The check grid: cell (column i, row j) lies at startPosition + (cell w x i, -cell h x j).
struct SketchCheckInfo {
    Vec2 startPosition{0, 0};
    std::vector<SketchCheckArr> checkArr;
    static void fields(Fields<SketchCheckInfo>& f) {
        f("startPosition", &SketchCheckInfo::startPosition)("checkArr", &SketchCheckInfo::checkArr);
    }
};

using EndSketchEvent = Event<>;

class SketchGame : public GameStep {
    LW_COMPONENT(SketchGame, GameStep)
public:
    static constexpr const char* kPaintSound = "Sound/snd_paint";
    /// Moves shorter than this are not strokes.
    static constexpr float kMinMove = 0.01f;
    /// Stamps along a stroke lie at most this share of the brush's smaller side apart.
    static constexpr float kStampSpacing = 0.2f;
    /// The bot traces at a child's pace, in design units per second.
    static constexpr float kBotTraceSpeed = 600;

    std::shared_ptr<Texture> sourceDarkTex;
    Handle<GameObject> colorObj;
    Vec2 darkPosition{0, 0};
    std::shared_ptr<Texture> maskTex;
    int restCnt = 0;
    /// 0: one above colorObj's sorting order.
    int sortingOrder = 0;
    SketchCheckInfo checkInfo;
    std::shared_ptr<Sprite> debugSpr;
    bool isDebug = false;
    static void fields(Fields<SketchGame>& f) {
        f("sourceDarkTex", &SketchGame::sourceDarkTex)("colorObj", &SketchGame::colorObj)(
            "darkPosition", &SketchGame::darkPosition)("maskTex", &SketchGame::maskTex)(
            "restCnt", &SketchGame::restCnt)("sortingOrder", &SketchGame::sortingOrder)(
            "checkInfo", &SketchGame::checkInfo)("debugSpr", &SketchGame::debugSpr)(
            "isDebug", &SketchGame::isDebug);
    }

    EndSketchEvent endSketchEvent;

    Handle<Camera> _camera;
    std::shared_ptr<Texture> _darkTex;
    Handle<GameObject> _darkObj;
    std::vector<Vec2> _checkPointList;
    int _curSuccessCnt = 0;
    int _maxSuccessCnt = 0;
    bool _isPlayEnable = false;
    Vec2 _prevTouchPoint{0, 0};
    std::vector<std::array<Vec2, 2>> _drawPositionList;
    bool _isDrawing = false;
    std::vector<Handle<GameObject>> _debugObjList;
    bool _isClear = true;
    int _sndId = -1;

    void awake() override;
    void start() override;
    void onDestroy() override;

    /// Drawing on or off; off also stops the paint sound.
    void setDrawEnable(bool enable);
    /// Removes the dark layer: the whole picture shows in colour.
    void setClear();
    /// Whether reaching the goal also stops drawing and the paint sound.
    void setIsClear(bool isClear) { _isClear = isClear; }
    void touchBegan() override;
    void touchMoved() override;
    void touchEnded() override;
    /// Stamps the pending stroke segments into the dark layer and uploads it once.
    void drawMask();

    /// The unreached check point nearest `from` (the host panel's space); false when none is left.
    bool nextCheckPoint(Vec2 from, Vec2& point) const;
    /// Whether the goal has been reached.
    bool isComplete() const { return _isEnded; }
    /// The bot traces the lines: it presses on a check point and drags through the others.
    bool autoplayPress(Vec2& design) override;
    bool autoplayHold(Vec2& design) override;

protected:
    bool acceptsTouches() const override { return _isPlayEnable; }
    void stepUpdate() override;

private:
    void makeCheckPoints();
    void makeDarkLayer();
    Vec2 touchPos() const;
    GameObject* touchSpace() const;
    bool reachCheckPoint(Vec2 p, float reach);
    void reachGoal();
    void stopPaintSound();
    void stamp(Vec2 centre);

    Vec2 _cellSize{1, 1};
    int _brushW = 0, _brushH = 0;
    std::vector<Pixel> _brushPixels;
    std::vector<Pixel> _block;
    bool _isEnded = false;
    bool _made = false;
};

}  // namespace lw::app
