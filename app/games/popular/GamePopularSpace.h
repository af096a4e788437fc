#pragma once
// The space flight: the child drags anywhere to steer Tarvo's or Corra's ship over a scrolling
// star field; the ship fires on its own five times a second. Enemies, each carrying a letter,
// come one at a time from the right, zig-zag and fire missiles; enough beam hits destroy one and
// its letter is the card. Floating items bring friends who fire along, a shield, or a stone.
// Ten destroyed enemies end the game. One continuous scene: one row in the step table.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/audio/SoundObject.h"
#include "app/host/MiniGame.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/render/Sprite.h"
#include "engine/resources/Template.h"

namespace lw {
class Collider2D;
class SkeletonAnimation;
}  // namespace lw

namespace lw::app {

class GamePopularSpace : public MiniGame {
    LW_COMPONENT(GamePopularSpace, MiniGame)
public:
    enum TweenId { NONE = TweenIdDefault::InGame, MAKE_BIM, MOVE_ENEMY, MISSILE_MOVE, FRIEND_BIM };
    enum ItemKind { FRIENDS = 0, SHIELD = 1, STONE = 2 };

    static constexpr int kEnemiesToWin = 10;
    static constexpr int kBossAt = 9;
    static constexpr int kBossHits = 23;
    static constexpr int kLetterCount = 26;
    static constexpr float kFireSeconds = 0.2f;
    static constexpr Vec2 kBeamFrom{133, 29};
    static constexpr float kBeamEndX = kDesignWidth + 50;
    static constexpr float kBeamSpeed = 700;
    static constexpr float kEnemyFromX = 1200;
    static constexpr float kEnemyAtX = 850;
    static constexpr float kEdge = 50;
    static constexpr float kMissileReach = 70;
    static constexpr float kItemReach = 100;
    static constexpr float kFirstItemAfter = 10;
    static constexpr float kNextItemAfter = 4;
    static constexpr Vec2 kShipMin{100, 50};
    static constexpr Vec2 kShipMax{500, kDesignHeight - 50};

    SoundObject soundObject;
    Handle<GameObject> panel;
    std::shared_ptr<Template> gameTemplate;
    std::vector<std::shared_ptr<Sprite>> alphabetSpriteList;

    static void fields(Fields<GamePopularSpace>& f);

    Handle<GameObject> _gameObj;
    Handle<GameObject> _friendTemplate, _itemTemplate, _enemyTemplate, _bimTemplate,
        _missileTemplate;
    Handle<GameObject> _enemyObj;
    Handle<SkeletonAnimation> _characterAnimation;
    std::vector<int32_t> _alphabetIdxList;
    std::vector<int32_t> _enemyIdxList;
    Vec2 _prevTouchPos{0, 0};
    bool _isTarvo = true;
    static bool _isFirst;
    int32_t _subSuccessCnt = 0;
    float _makeItemTime = kFirstItemAfter;
    bool _isItem = false;
    bool _isShield = false;
    bool _isFriends = false;
    Handle<GameObject> _item;
    Handle<GameObject> _missleObj;
    bool _isMissile = false;
    int32_t _bimSndId1 = -1, _bimSndId2 = -1;
    /// The ship's object ("character" once the game has it).
    Handle<GameObject> _shipObj;
    /// The ship is hit: no touch and no beams until its animation "2" has played once.
    bool _isHit = false;

    void awake() override;
    void startGame() override;
    void initGame() override;
    void makeGame();
    void callBackWithType(int type) override;
    void endGame() override;

    void makeEnemy();
    void enemyAction();
    void makeMisiile();
    void killEnemy();
    void makeBim(int kind);
    int getItemKind();
    void makeItem();
    void getItem();
    void endItem();
    void smashBusAnimation(bool isMissile);
    void spaceItemTrigerCall(Collider2D* col);
    void spaceBimTrigerCall(Collider2D* col);
    void touchBegan() override;
    void touchMoved() override;
    void touchEnded() override;

    /// "tarvo" or "corra": the ship's key in the sound names.
    const char* shipKey() const { return _isTarvo ? "tarvo" : "corra"; }
    GameObject* ship() const { return _shipObj.get(); }
    /// Beam hits the current enemy needs: 23 for the boss, else ten more than enemies destroyed.
    int hitsNeeded() const;
    /// The moves of an enemy's path for `successes` destroyed before it, starting at `y`:
    /// (target y, seconds) each, and the pauses after each stop (one more than the moves).
    struct EnemyPath {
        std::vector<Vec2> moves;
        std::vector<float> pauses;
    };
    static EnemyPath enemyPath(int successes, float y);
    /// Stops the looping beam sounds of the ship and of the friends.
    void stopBimSounds();

protected:
    /// Touches count while the game runs and the ship is not hit, until the tenth enemy.
    bool acceptsTouches() const override {
        return _isTouchEnable && _isUpdateEnable && _successCnt < kEnemiesToWin;
    }

private:
    void spaceUpdate();
    bool botPress(Vec2& design);
    bool botHold(Vec2& design);
    int playSound(const std::string& name, float delay = 0, bool loop = false,
                  float volume = 1) const;
    void startFiring();
    void useShield();
    void friendsLeave();
    void onShipComplete(int track, float trackTime, float end);
    /// The ship's `name` on `track` from the setup pose; a hit it cuts short ends.
    void playShip(int track, const char* name, bool loop);
    /// The ship's "1" looping on track 0 from the setup pose.
    void backToFlying();
    /// The end of a hit: touch on, and the firing starts again until the tenth enemy.
    void endHit();
    /// A copy of `container`'s child `child` (the container itself when empty) under `parent`
    /// (the play field when null), active; null, warned with the path, when there is none.
    GameObject* copyOf(const Handle<GameObject>& container, const std::string& child,
                       GameObject* parent = nullptr) const;
    /// The explosion at `at`; `done` runs when it completes (at once, warned, when it cannot play).
    GameObject* explode(Vec2 at, std::function<void(GameObject*)> done);
    bool playOn(GameObject* o, int track, const char* name, bool loop, bool fromSetupPose) const;
    Vec2 fieldPosition(const GameObject* o) const;
    Vec2 fieldToDesign(Vec2 p) const;
    /// The bot's finger, and the ship position it is steering to.
    Vec2 _botFinger{0, 0};
};

}  // namespace lw::app
