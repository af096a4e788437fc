#pragma once
// The race: Tarvo or Corra drives at a fixed x while the road and the items scroll left. Letters
// come on the ground or in the air and a tap jumps; bananas, boxes and bombs are obstacles; a
// speed item starts a fever (faster, letters pulled in from afar, obstacles kicked away). Each
// letter comes four times in a row, and catching all four earns its card; ten cards end the race
// at the finish line. One continuous scene: one row in the step table, NEXT_STEP ignored.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/audio/SoundObject.h"
#include "app/host/MiniGame.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/render/SpriteAnimator.h"
#include "engine/resources/Template.h"

namespace lw {
class Collider2D;
class SkeletonAnimation;
}  // namespace lw

namespace lw::app {

class GamePopularRace : public MiniGame {
    LW_COMPONENT(GamePopularRace, MiniGame)
public:
    /// Scroll speeds, units per second.
    struct SPEED {
        static constexpr float normal = 500;
        static constexpr float fast = 800;
        static constexpr float slide = 200;
    };
    enum class CHARACTER_STATUS {
        NORMAL = 0,
        JUMP_UP = 1,
        JUMP_DOWN = 2,
        SLIDE = 3,
        CRASH = 4,
        BOMB = 5
    };
    /// What an item is, on every item the race makes.
    class Item : public Component {
        LW_COMPONENT(Item, Component)
    public:
        enum class TYPE { ALPHABET = 0, SPEED = 1, INTERRUPT = 2 };
        TYPE type = TYPE::ALPHABET;
        /// The letter index for letters; 0 banana, 1 box, 2 bomb for obstacles.
        int kind = 0;
        /// Which appearance (1..4) of its letter a letter is.
        int alphabetCnt = 0;
        static void fields(Fields<Item>& f);
    };
    enum TweenId { NONE = TweenIdDefault::InGame, SPEED_UP, JUMP, JUMP_DOWN, HIT };
    enum Obstacle { BANANA = 0, BOX = 1, BOMB = 2 };

    static constexpr int kCardsToFinish = 10;
    static constexpr int kLetterCount = 26;
    static constexpr int kAppearances = 4;
    /// Scroll distance between two items; the first comes after 600.
    static constexpr float kItemGap = 1000;
    static constexpr float kFirstItemAt = 400;
    static constexpr Vec2 kRestPosition{200, 159};
    static constexpr float kGroundY = 159;
    static constexpr float kAirY = 350;
    static constexpr float kItemStartX = kDesignWidth + 500;
    static constexpr float kItemEndX = -100;
    static constexpr float kFeverReach = 400;
    static constexpr float kRamp = 20;
    static constexpr float kRampSeconds = 0.1f;
    static constexpr float kJumpHeight = 300;
    static constexpr float kJumpSeconds = 0.8f;
    static constexpr float kJumpDownAfter = 0.4f;
    static constexpr float kFarLayerPeriod = 2048;
    static constexpr float kNearLayerPeriod = 4096;
    static constexpr float kFarLayerSpeed = 0.3f;

    SoundObject soundObject;
    Handle<GameObject> panel;
    std::shared_ptr<Template> gameTemplate;
    std::vector<std::shared_ptr<SpriteAnimatorController>> _controllerList;
    std::shared_ptr<Template> tarvoSpeedTemplate;
    std::shared_ptr<Template> corraSpeedTemplate;
    std::shared_ptr<Template> bananaTemplate;
    std::shared_ptr<Template> boxTemplate;
    std::shared_ptr<Template> bombTemplate;

    static void fields(Fields<GamePopularRace>& f);

    Handle<GameObject> _shadowObj;
    bool _isPrevBoost = false;
    Handle<GameObject> _gameObj;
    Handle<GameObject> _bgParentObj;
    Handle<GameObject> _itemParentObj;
    Handle<SkeletonAnimation> _characterAnimation;
    std::vector<int> _alphabetIdxList;
    float _moveSpeed = 0;
    bool _isTarvo = true;
    static bool _isFirst;
    bool _isPrevinterrupt = false;
    int _alphabetAppearCnt = 0;
    int _alphabetSuccessCnt = 0;
    float _itemMakeCurDistance = kFirstItemAt;
    Vec2 _characterOriginPos = kRestPosition;
    bool _isFever = false;
    CHARACTER_STATUS _status = CHARACTER_STATUS::NORMAL;
    std::vector<Handle<GameObject>> _itemObjList;
    /// Letters whose fourth appearance was caught after an earlier miss: they come back, shuffled,
    /// once the queue is empty, so a race never runs out of letters before its tenth card.
    std::vector<int> _lostAlphabetIdxList;
    /// The racer's object ("1" Tarvo, "2" Corra; renamed while it plays).
    Handle<GameObject> _racerObj;

    void awake() override;
    void startGame() override;
    void initGame() override;
    void callBackWithType(int type) override;
    void endGame() override;

    void makeGame();
    void makeItem();
    void itemTrigerCallBack(Collider2D* col, bool isBig);
    void getItem(GameObject* itemObj);
    void speedUp(bool isUp, float endSpeed, bool isFirst);
    void setJump(bool isJump);
    void setSlide();
    void setCrashBox(GameObject* itemObj);
    void setBomb();
    void setFever(bool isFever);
    void finishGame();

    /// "tarvo" or "corra": the racer's key in the sound names.
    const char* racerKey() const { return _isTarvo ? "tarvo" : "corra"; }
    GameObject* racer() const { return _racerObj.get(); }
    /// The race's scrolling layer "1" or "2".
    GameObject* layer(int i) const;

private:
    void raceUpdate();
    void touchRace();
    /// The bot: jumps so the racer is high as an air letter, an air speed item or an obstacle
    /// reaches it, never while a ground letter or speed item would pass under it.
    bool botRace(Vec2& design);
    void onRacerComplete(int track, float trackTime, float end);
    int playSound(const std::string& name, float volume = 1) const;
    void backToDriving();
    /// Plays `name` on the racer's `track` (from the setup pose with its tracks cleared, or on
    /// top); false, with a warning naming the racer, when it cannot.
    bool playRacer(int track, const char* name, bool loop, bool fromSetupPose);
    /// The hit's common start: the jump stops, the racer stands at rest, the ramp stops.
    void startHit(CHARACTER_STATUS status, float speed);
    /// The racer shaken `by` right, back, left, back, `step` seconds each, `times` times.
    void shake(GameObject* r, float by, float step, int times);
    /// `_status` NORMAL and the ramp back to 500 after `seconds`.
    void recoverAfter(float seconds);
    void surprised();
    bool makeAlphabet();
    bool makeInterrupt();
    bool makeSpeed();
    GameObject* placeItem(GameObject* o, const char* name, float y, Item::TYPE type, int kind);
    void kickAway(GameObject* itemObj, Item* item);
    void hitBy(GameObject* itemObj, Item* item);
    void catchLetter(GameObject* itemObj, Item* item);
    void takeSpeed(GameObject* itemObj);
    void removeItem(GameObject* itemObj);
    /// Scrolls a layer by `dx`, wrapping it into (-period, 0].
    void scrollLayer(GameObject* layer, float dx, float period);
    /// Moves a layer by `dx` (a wrap); the obstacles that scroll with it stay where they are.
    void shiftLayer(GameObject* layer, float dx);
    /// Plays `name` once on `track` of `o`'s skeleton and calls `done` when it completes; a
    /// missing skeleton or animation is warned about and counts as done at once.
    void playThen(GameObject* o, int track, const char* name, std::function<void()> done);
    std::vector<Handle<GameObject>> _scratch;
};

}  // namespace lw::app

LW_ENUM_NAMES(lw::app::GamePopularRace::Item::TYPE,
              {"ALPHABET", lw::app::GamePopularRace::Item::TYPE::ALPHABET},
              {"SPEED", lw::app::GamePopularRace::Item::TYPE::SPEED},
              {"INTERRUPT", lw::app::GamePopularRace::Item::TYPE::INTERRUPT});
