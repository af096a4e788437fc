#pragma once
// The tracing: the child traces the lines of a red car with the embedded tracing game; the
// picture comes alive, the car jumps twice, drives off and comes back on the road scene.
#include <memory>
#include <vector>

#include "app/games/colour/ColorStep.h"
#include "app/games/reward/SketchGame.h"
#include "engine/resources/ComponentRegistry.h"

namespace lw {
class SkeletonAnimation;
}

namespace lw::app {

class Color_Sketch : public ColorStep {
    LW_COMPONENT(Color_Sketch, ColorStep)
public:
    using EndColorEvent_Sketch = EndColorEvent;
    enum TweenId { NONE = TweenIdDefault::Color, CAR_MOVE, BG_MOVE };
    static constexpr int kJumpTrack = 1;
    static constexpr int kDriveTrack = 2;
    static constexpr const char* kJump = "1";
    static constexpr const char* kDrive = "2";
    static constexpr const char* kShadowBone = "shadow";
    /// Jumps before the car drives off.
    static constexpr int kJumps = 2;
    static constexpr float kJumpSoundDelay = 0.8f;
    static constexpr float kDriveOffX = 1300;
    static constexpr float kDriveOffSpeed = 350;
    static constexpr float kMoveSoundTail = 0.3f;
    static constexpr float kBlindSeconds = 1.5f;
    static constexpr float kRoadScale = 50;
    static constexpr Vec2 kRoadStart{-300, 200};
    static constexpr float kRoadDriveSeconds = 3.5f;
    static constexpr float kBgTravel = -2048;
    static constexpr float kBgSeconds = 10;

    std::vector<std::shared_ptr<AudioClip>> excitedAudioArr;
    static void fields(Fields<Color_Sketch>& f) {
        f("excitedAudioArr", &Color_Sketch::excitedAudioArr);
    }

    Handle<GameObject> _characterAnimation;
    Handle<SketchGame> _sketchGame;
    std::shared_ptr<AudioClip> _excitedAudio;
    EndColorEvent_Sketch endColorEvent_Sketch;

    void awake() override;
    void onDestroy() override;
    /// The sketch step's sounds from its folder.
    void setSound();
    /// Picks the picture and the car of `kind` (1 or 2).
    void setKind(int kind);
    void startGame() override;
    /// The tracing game reached its goal.
    void endSketchEvent();
    EndColorEvent& endEvent() override { return endColorEvent_Sketch; }

    /// The shown car's skeleton, or null.
    SkeletonAnimation* car() const;
    /// Whether the tracing ended (the car is shown).
    bool isTraced() const { return _traced; }

private:
    void carDone(int track, float trackTime, float end);
    void driveOff();
    void onRoad();
    void setShadow(float x);
    int _moveSndId = -1;
    bool _traced = false;
    bool _driving = false;
};

}  // namespace lw::app
