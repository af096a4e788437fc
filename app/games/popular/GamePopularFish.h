#pragma once
// The fish catch: the child drags a hero in diving gear around the sea with a finger. Fish swim
// in from the right; one that comes within reach of the grabber is caught and brings a card,
// unless a sea creature swims right beside it; a bomb stuns the diver. After five catches the
// first diver leaves upwards and the second comes in; after ten the game ends. The pairs (Tarvo
// then Dunmo, Corra then Skeen) take turns from one play-through to the next.
#include <memory>
#include <string>
#include <vector>

#include "app/audio/SoundObject.h"
#include "app/host/MiniGame.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/resources/Template.h"

namespace lw {
class SkeletonAnimation;
}

namespace lw::app {

class GamePopularFish : public MiniGame {
    LW_COMPONENT(GamePopularFish, MiniGame)
public:
    using CALL_TYPE = MiniGame::CALL_TYPE;
    enum TweenId {
        NONE = TweenIdDefault::InGame,
        MOVE_FISH,
        BACK_CHARACTER,
        MOVE_BOMB,
        MOVE_INTERRUPT
    };
    static constexpr int kFishCount = 10;
    static constexpr int kCatchesPerDiver = 5;
    /// Units a second the diver follows the finger and swims home.
    static constexpr float _moveSpeed = 270;
    static constexpr Vec2 kHome{532, 380};
    /// A fish this close to the grabber is caught, unless a creature is this close to the fish.
    static constexpr float kCatchRadius = 100;
    static constexpr float kBlockRadius = 150;
    /// A bomb this close to the diver goes off.
    static constexpr float kBombRadius = 100;
    /// The diver turns when the finger is this far past it.
    static constexpr float kTurnMargin = 3;
    static constexpr float kMoveVolume = 0.5f;

    SoundObject soundObject;
    Handle<GameObject> panel;
    /// The play field: "Character", "Fish", "Bomb", "Interrupt_prefab", "Interrupt" and "hint".
    std::shared_ptr<Template> gameTemplate;
    static void fields(Fields<GamePopularFish>& f) {
        f("soundObject", &GamePopularFish::soundObject)("panel", &GamePopularFish::panel)(
            "gameTemplate", &GamePopularFish::gameTemplate);
    }

    /// Which pair plays: Tarvo then Dunmo when true, Corra then Skeen when false.
    static bool _isTarvo;
    /// True until the first fish game of the process has been made.
    static bool _isFirst;

    Handle<GameObject> _gameObj;
    Handle<GameObject> _characterObj;
    Vec2 _touchPos{0, 0};
    bool _isMoveEnable = false;
    bool _isBombEnable = false;
    bool _isPowerSndEnabled = true;
    std::vector<Handle<GameObject>> _fishObjList, _bombObjList, _interruptObjList;
    int _cardCnt = 0;
    int _sndId = -1;

    void awake() override;
    void startGame() override;
    void initGame() override;
    void callBackWithType(int type) override;
    void endGame() override;
    /// Shows the pair's first diver and lines the fish up.
    void makeGame();
    /// Registers the completion handler on the current diver.
    void setDelegate();
    /// Every 4 s the next fish swims in (the launcher, MOVE_FISH).
    void moveFishAnimation();
    void moveFish();
    /// A sea creature swims in near height `posY`.
    void moveInterrupt(float posY);
    /// Bombs drift in every few seconds (MOVE_BOMB).
    void moveBombAnimation();
    void moveBomb();
    /// One step of the diver towards the finger.
    void moveCharacter();
    /// Catches the first fish in reach of the grabber.
    void checkCharacter();
    /// The diver swims home (BACK_CHARACTER).
    void backCharacter();
    /// The key of the current diver in the clip names; the second of the pair after five catches.
    std::string getCharacterName() const;

    /// Where the grabber holds a fish, in the play field's space.
    Vec2 catchPoint() const;
    /// A point of the play field's space for an object anywhere under it.
    Vec2 fieldPoint(const GameObject* o) const;
    /// Whether the current diver is the second-half Skeen, who faces left by turning round.
    bool isTurningSkeen() const;

private:
    void startFirst();
    void makeSecond();
    void startSecond();
    void frame();
    void touchDown();
    void touchDrag();
    void touchUp();
    /// Faces the diver right or left: its name, its animation and (for Skeen) its turn.
    void face(GameObject* c, bool right, const char* rightAnim, const char* leftAnim);
    void explode(GameObject* bomb);
    void caught(GameObject* fish, Vec2 at);
    void onCharacterComplete(const Handle<GameObject>& who, int track);
    void fishComplete(const Handle<GameObject>& fish, int track);
    void setPosition(GameObject* o, Vec2 fieldPos);
    GameObject* fieldChild(const char* path) const;
    void showHint(bool on);
    int playSound(const std::string& name, bool loop = false, float volume = 1, float delay = 0);
    void stopMoveSound();
    bool botPress(Vec2& design);
    bool botHold(Vec2& design);
    bool botFinger(Vec2& field) const;
};

}  // namespace lw::app
