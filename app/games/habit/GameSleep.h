#pragma once
// Bedtime: six bedrooms in a shuffled order, one character each. The child may tap the character,
// who yawns, and taps the light: the room goes dark, the character falls asleep, and after two
// breaths of its sleep the host awards that character's card.
#include "app/games/habit/HabitGame.h"

namespace lw::app {

class GameSleep : public HabitGame {
    LW_COMPONENT(GameSleep, HabitGame)
public:
    enum CALL_TYPE { START_GAME = 0, NEXT_STEP = 1 };
    enum TweenId { NONE = TweenIdDefault::InGame };
    static constexpr int kScenes = 6;
    /// How near a tap must be to the character to make it yawn, and to the light switch.
    static constexpr float kCharacterReach = 200;
    static constexpr float kSwitchReach = 80;
    /// Completed loops of the sleeping animation before the card.
    static constexpr int kSleepPasses = 2;
    static constexpr float kYawnVolume = 0.8f;
    /// Where each scene's light switch is, by character number 1 to 6.
    static constexpr Vec2 kLightSwitch[kScenes] = {{392, 507}, {915, 467}, {335, 506},
                                                   {640, 512}, {192, 312}, {843, 470}};

    static void fields(Fields<GameSleep>& f) {
        f("soundObject", &GameSleep::soundObject)("panel", &GameSleep::panel)(
            "gameObjTemplateList", &GameSleep::gameObjTemplateList);
    }

    Handle<GameObject> _bgObj;
    Handle<GameObject> _skeletonObj;
    Handle<GameObject> _lightObj;
    Handle<GameObject> _subObj;
    bool _isSkeletonAnimation = false;
    Vec2 _lightObjPos{0, 0};
    int _sleepSndId = -1;
    Handle<GameObject> _soundObj;

    void awake() override;
    void startGame() override;
    void initGame() override;
    void callBackWithType(int type) override;

    /// The character number of the current scene (its template's name), or 0.
    int sceneNumber() const;

protected:
    void arrangeSteps() override;

private:
    void makeScene();
    void touchScene();
    void yawn();
    void lightOff();
    void characterDone(int track, float trackTime, float end);
    /// The clip of the scene's "Sound"/`name`, played as an effect; -1 without one.
    int playSceneSound(const char* name, float volume);
    bool botTap(Vec2& design);
};

}  // namespace lw::app
