#pragma once
// The tug of war: challengers drive in from the right one after another and lock bars with the
// hero; the gauge sinks while a challenger pushes and every tap on the hero pushes back. Past
// 100 % the challenger spins away and its card is awarded. Four make a stage, two stages a
// play-through; the heroes come in pairs (Tarvo and Corra, Dunmo and Skeen), the pairs taking
// turns from one play-through to the next.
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

class MyProgress;

class GamePopularTire : public MiniGame {
    LW_COMPONENT(GamePopularTire, MiniGame)
public:
    using CALL_TYPE = MiniGame::CALL_TYPE;
    enum TweenId { NONE = TweenIdDefault::InGame, BEGIN_TOUCH, POWER_SOUND };
    static constexpr int kStages = 2;
    static constexpr int kEnemyCount = 10;
    /// Where a challenger starts and the line its wheels run on (panel space).
    static constexpr float kEnterX = 1300;
    static constexpr float kGroundY = kDesignHeight - 427;
    static constexpr float kEnterSeconds = 2.6f;
    static constexpr Vec2 kGagePosition{kDesignCentre.x, kDesignHeight - 122};
    /// The gauge's share at the start of every match.
    static constexpr float kStartPercent = 50;
    /// Pull speed while a challenger pushes; the gauge moves by -0.2 % per unit and second.
    static constexpr float kPullSpeed = 100;
    static constexpr float kGaugePerSpeed = -0.2f;
    /// The push after a tap: -150 against the first challenger of a stage, 35 weaker for each
    /// one beaten, for 0.5 s.
    static constexpr float kPushSpeed = -150;
    static constexpr float kPushWeakening = 35;
    static constexpr float kPushSeconds = 0.5f;
    static constexpr float kPowerSoundGap = 3;
    /// Taps count this close to the hero.
    static constexpr float kTouchRadius = 150;
    static constexpr float kBrakeVolume = 0.5f;

    SoundObject soundObject;
    Handle<GameObject> panel;
    std::shared_ptr<Template> heroTemplate;
    std::shared_ptr<Template> enemyTemplate;
    std::shared_ptr<Template> bgTemplate;
    std::shared_ptr<Template> gageTemplate;
    /// The pulsing hand shown on the hero at the first hook until the first tap on it.
    Handle<GameObject> touchHint;
    static void fields(Fields<GamePopularTire>& f) {
        f("soundObject", &GamePopularTire::soundObject)("panel", &GamePopularTire::panel)(
            "heroTemplate", &GamePopularTire::heroTemplate)(
            "enemyTemplate", &GamePopularTire::enemyTemplate)("bgTemplate",
                                                              &GamePopularTire::bgTemplate)(
            "gageTemplate", &GamePopularTire::gageTemplate)("touchHint",
                                                            &GamePopularTire::touchHint);
    }

    /// Hero group 1 (Tarvo, Corra) or 2 (Dunmo, Skeen); -1 before the first game in the process.
    static int _gameIdx;
    int _enemyCntPerStage = 4;
    Handle<GameObject> _tempObj;
    std::vector<Handle<GameObject>> _bgObjList, _enemyObjList, _heroObjList;
    Handle<MyProgress> _progress;
    Handle<GameObject> _gageObj;
    float _moveSpeed = 0;
    bool _isPowerSndEnabled = true;
    int _brakeSndId = -1;
    /// The challenger whose drive-in runs; only it may hook on contact.
    Handle<GameObject> _enteringEnemy;
    bool _isHintDone = false;

    void awake() override;
    void startGame() override;
    void initGame() override;
    void callBackWithType(int type) override;
    void endGame() override;
    /// Builds stage `_step` in its container: challengers, ground, hero and gauge.
    void makeGame();
    /// The next challenger drives in.
    void setEnemy();
    /// The entering challenger touched the hero: it stops there and locks bars.
    void carCollision();
    /// The key of the stage's hero in the clip names ("tarvo", "corra", "dunmo", "skeen").
    std::string getCharacterName() const;

    /// Whether `enemy` is driving in now (and may hook on contact).
    bool isEntering(const GameObject* enemy) const;
    /// The stage's hero and the challenger of this match, or null.
    GameObject* currentHero() const;
    GameObject* currentEnemy() const;
    /// Where taps on the hero are measured from: the middle of its picture, in the panel's space.
    Vec2 heroHitPoint() const;
    MyProgress* progress() const;

private:
    void startStage();
    /// touchBegan of both stages: a push when the tap is on the hero.
    void tapHero();
    void pull();
    void beaten();
    /// After the cheering for a win: the next challenger, the next stage or the end.
    void cheered();
    void hook(GameObject* enemy, bool atContact);
    void setHint(bool on);
    bool botTap(Vec2& design);
    int playSound(const std::string& name, bool loop = false, float volume = 1);
    Vec2 panelPoint(const GameObject* o, Vec2 local = {0, 0}) const;
    void scrollGround();
};

}  // namespace lw::app
