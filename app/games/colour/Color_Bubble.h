#pragma once
// The bubbles: the curtain opens and rows of bubbles with red things inside float in; the child
// taps each bubble twice to pop it. Three waves of nine bubbles, then one big bubble that counts
// ten taps. A wave not popped within 15 s floats away and comes again 4 s later.
#include <memory>
#include <string>
#include <vector>

#include "app/games/colour/ColorStep.h"
#include "engine/render/Sprite.h"
#include "engine/resources/ComponentRegistry.h"

namespace lw {
class SkeletonAnimation;
}

namespace lw::app {

class Color_Bubble : public ColorStep {
    LW_COMPONENT(Color_Bubble, ColorStep)
public:
    using EndColorEvent_Bubble = EndColorEvent;
    enum TweenId { NONE = TweenIdDefault::Color, FAIL_BUBBLE, FADE_NUMBER };
    static constexpr const char* kWhole = "1";
    static constexpr const char* kCracked = "2";
    static constexpr int kWaves = 3;
    static constexpr int kBubblesPerPicture = 3;
    static constexpr int kPicturesPerWave = 3;
    static constexpr int kBubblesPerWave = kBubblesPerPicture * kPicturesPerWave;
    static constexpr int kBigTaps = 10;
    static constexpr int kBubbleSprites = 3;
    static constexpr float kBubbleScale = 100;
    static constexpr float kBigScale = 200;
    static constexpr float kHitRadius = 100;
    static constexpr float kBigHitRadius = 250;
    static constexpr float kCrackedAlpha = 0.6f;
    static constexpr float kWaveSeconds = 15;
    static constexpr float kRetrySeconds = 4;
    static constexpr float kCurtainSeconds = 1;
    static constexpr int kIdleTrack = 0;
    static constexpr int kHappyTrack = 2;
    static constexpr int kCryTrack = 3;
    /// Loops of the happy and crying animations before the next wave, or idle.
    static constexpr int kReactionLoops = 2;

    std::vector<std::shared_ptr<Sprite>> bubbleSpriteList;
    std::vector<std::shared_ptr<Sprite>> _numberSpriteList;
    std::vector<Handle<GameObject>> _skeletonObjList;
    std::vector<std::shared_ptr<Sprite>> _itemSpriteList;
    std::vector<std::shared_ptr<AudioClip>> yahoAudioList;
    std::vector<std::shared_ptr<AudioClip>> cryAudioList;
    static void fields(Fields<Color_Bubble>& f) {
        f("bubbleSpriteList", &Color_Bubble::bubbleSpriteList)("_numberSpriteList",
                                                               &Color_Bubble::_numberSpriteList)(
            "_skeletonObjList", &Color_Bubble::_skeletonObjList)("_itemSpriteList",
                                                                 &Color_Bubble::_itemSpriteList)(
            "yahoAudioList", &Color_Bubble::yahoAudioList)("cryAudioList",
                                                           &Color_Bubble::cryAudioList);
    }

    Handle<GameObject> _curtainSkeleton;
    Handle<GameObject> _flowerSkeleton;
    std::vector<Handle<GameObject>> _bubbleObjList;
    Handle<GameObject> _numberObj;
    /// The wave, 0 to 3 (3: the big bubble).
    int _step = 0;
    int _successCnt = 0;
    int _makeCnt = 0;
    EndColorEvent_Bubble endColorEvent_Bubble;

    void awake() override;
    void setSound();
    void startGame() override;
    /// Registers the characters' and the flower's completion handlers.
    void setSkeletonDelegate();
    /// Starts the current wave (killing every running tween first).
    void makeBubble();
    void touchBegan() override;
    EndColorEvent& endEvent() override { return endColorEvent_Bubble; }

    /// The bot taps the first bubble of the wave until it pops.
    bool autoplayTouch(Vec2& design) override;

protected:
    /// Every press shows the touch effect, also while the bubbles cannot be popped.
    bool acceptsTouches() const override { return true; }

public:
    /// The character of wave `k` (k mod 2), or null.
    GameObject* character(int k) const;
    /// The tween ids of bubble j's arrival and bobbing.
    static std::string arrivalId(int j) { return "bb" + std::to_string(j); }
    static std::string bobId(int j) { return "bbb" + std::to_string(j); }

private:
    std::shared_ptr<Sprite> spriteAt(const std::vector<std::shared_ptr<Sprite>>& list, int i,
                                     const char* what) const;
    void fillSprites(const char* folder, int count, std::vector<std::shared_ptr<Sprite>>& list);
    GameObject* makeBubbleObj(float scale, Vec2 at, const std::shared_ptr<Sprite>& picture);
    void makeWave();
    void makeBig();
    void bubbleArrived(GameObject* bubble, int j, Vec2 place);
    void popSmall(GameObject* bubble, int i);
    void tapBig(GameObject* bubble);
    void burst(GameObject* bubble);
    void waveWon();
    void waveFailed();
    void characterDone(int track, float trackTime, float end);
    void nextWave();
    void flowerDone(int track, float trackTime, float end);
    void showCharacters();
    bool _hintShown = false;
    bool _waveWon = false;
};

}  // namespace lw::app
