#pragma once
// The police search in the dark: each of eight scenes is a picture under a dark overlay with one
// lit spot. The child drags the spot; Tarvo's searchlight turns to follow it; the thief hiding
// in the picture is caught when the spot comes within 50 units of him, a card flies in, and
// Tarvo drives on with the siren to the next scene. The spot is pixel work on the overlay.
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "app/audio/SoundObject.h"
#include "app/host/MiniGame.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/GameObject.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/resources/Template.h"

namespace lw::app {

class GamePolice : public MiniGame {
    LW_COMPONENT(GamePolice, MiniGame)
public:
    /// Declared for the game's range; no tween carries it.
    enum TweenId { ARROW_JUMP = TweenIdDefault::InGame };

    static constexpr int kSceneCount = 8;
    static constexpr int kPictureCount = 4;
    static constexpr int kPlaceCount = 4;
    /// A press this close to the spot grabs it.
    static constexpr float kGrabRadius = 120;
    /// The spot this close to the thief catches him.
    static constexpr float kCatchRadius = 50;
    /// The spot follows the finger, and the overlay is redrawn, only after moves this long.
    static constexpr float kRedrawStep = 10;
    /// The drive speeds up by this much every frame, up to kMaxSpeed units per second.
    static constexpr float kSpeedStep = 6;
    static constexpr float kMaxSpeed = 500;
    /// The beam holder's place relative to bone "9" of the police car, in the panel's space.
    static constexpr Vec2 kBeamOffset{170 - 33.4f, 192 - 5.27f};
    /// The beam holder's resting tilt, degrees.
    static constexpr float kBeamTilt = 7;
    static constexpr float kRadToDeg = -57.29578f;
    /// The overlay and spot sizes the fixed centre cut is drawn for.
    static constexpr int kOverlayWidth = 1024;
    static constexpr int kOverlayHeight = 614;
    static constexpr int kSpotSize = 244;
    /// The first scene's spot is cut here, bottom-left corner in overlay pixels.
    static constexpr int kCentreCutX = 390;
    static constexpr int kCentreCutY = 185;
    static constexpr float kSirenVolume = 0.8f;
    static constexpr const char* kMusic = "Sound/Bgm/bgm_go";
    static constexpr const char* kBeamHolder = "light_parent";

    SoundObject soundObject;
    Handle<GameObject> panel;
    Handle<GameObject> policeCar;
    std::shared_ptr<Template> gameTemplate;
    Handle<GameObject> light;
    Handle<GameObject> light_off;
    std::vector<std::shared_ptr<Sprite>> colorBgSprList;
    std::vector<std::shared_ptr<Sprite>> darkBgSprList;
    static void fields(Fields<GamePolice>& f) {
        f("soundObject", &GamePolice::soundObject)("panel", &GamePolice::panel)(
            "policeCar", &GamePolice::policeCar)("gameTemplate", &GamePolice::gameTemplate)(
            "light", &GamePolice::light)("light_off", &GamePolice::light_off)(
            "colorBgSprList", &GamePolice::colorBgSprList)("darkBgSprList",
                                                           &GamePolice::darkBgSprList);
    }

    /// The picture index of each scene.
    std::vector<int> _bgIdxList;
    /// The untouched pixels of the current scene's dark overlay.
    std::vector<Pixel> _originDarkPixels;
    Handle<GameObject> _darkObj;
    Vec2 _maskSize{0, 0};
    bool _isMoveBgEnabled = false;
    float _moveSpeed = 0;
    int _sirenSndId = -1;
    /// Tarvo's three warning calls, in the order they will be played.
    std::vector<std::shared_ptr<AudioClip>> _warningClipList;

    /// The thief's four possible places in each picture, in the panel's space.
    static const std::array<std::array<Vec2, kPlaceCount>, kPictureCount>& thiefPositions();

    void awake() override;
    void startGame() override;
    void initGame() override;
    using MiniGame::makeStep;
    /// Dresses scene `_successCnt`: its picture, a copy of its overlay, the hidden thief.
    void makeStep();
    /// Cuts the spot into the current overlay at the fixed centre block.
    void setMask();
    /// Restores the current overlay and cuts the visible part of the spot centred on `touchPos`.
    void drawMask(Vec2 touchPos);
    /// Two seconds after a card: the drive to the next scene.
    void moveBg();
    void endGame() override;
    /// The game has no step callbacks: it starts its input in initGame.
    void callBackWithType(int type) override { (void)type; }

    /// The current scene's object, spot, thief and overlay texture (null when missing).
    GameObject* scene() const { return stepObject(_successCnt); }
    GameObject* spot() const;
    GameObject* thief() const;
    Texture* darkTexture() const;
    GameObject* beamHolder() const { return _beamHolder.get(); }
    /// A point of the panel's space for an object anywhere under it.
    Vec2 panelPosition(const GameObject* o) const;
    /// Pixels the last cut changed.
    int lastCutCount() const { return _lastCut; }

private:
    /// touchBegan: a press within kGrabRadius of the spot grabs it.
    void grabSpot();
    /// touchMoved: the grabbed spot follows the finger, the beam turns, the thief may be caught.
    void dragSpot();
    /// touchEnded: the spot is let go.
    void releaseSpot();
    void policeUpdate();
    void drive();
    void followLight();
    void arrive();
    void caught(GameObject* theThief);
    void turnBeam(Vec2 p);
    void playCar(const char* animation);
    void setBeamTilt(float degrees);
    void showLight(bool on);
    /// Shows or hides the police car and its beam.
    void showCast(bool on);
    void showHint();
    int playSound(const char* name, bool loop = false, float volume = 1);
    bool botPress(Vec2& design);
    bool botHold(Vec2& design);
    GameObject* child(GameObject* parent, const char* name) const;
    /// The readable pixels of overlay picture `p`, or null (with a warning naming it).
    std::shared_ptr<Texture> overlaySource(int p);
    /// Reads the spot's brush from the "mask" sprite of `mask`.
    void loadBrush(GameObject* mask);
    /// Cuts the brush block (sx, sy, w, h) into `dark` at (dx, dy), clipped to both pictures.
    int cut(Texture& dark, int dx, int dy, int sx, int sy, int w, int h);

    Handle<GameObject> _beamHolder;
    std::vector<Pixel> _brush;
    int _brushWidth = 0, _brushHeight = 0;
    std::vector<Pixel> _block;
    int _lastCut = 0;
    /// The spot has been dragged in this scene (the hand hint is done).
    bool _isDragged = false;
    /// Where the bot's finger is, in design units.
    Vec2 _botFinger{0, 0};
};

}  // namespace lw::app
