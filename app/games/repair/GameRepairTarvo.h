#pragma once
// The repair workshop: Tarvo comes in sick and leaves good as new. Eight steps in a row: a scan
// (0), bolts (1), a wash (2), tracing (3), stickers (4), the window hammer game (5), a last
// scan (6) and a test drive (7). Steps 4 and 5 are the host's own; the others are step
// components it chains. Six cards, 0 to 5.
#include <memory>
#include <vector>

#include "app/games/repair/RepairGame.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteAnimator.h"

namespace lw::app {

class StickerGame;
class Repair_Run;

class GameRepairTarvo : public RepairGame {
    LW_COMPONENT(GameRepairTarvo, RepairGame)
public:
    enum TweenId {
        NONE = TweenIdDefault::InGame,
        MAKE_CHARACTER,
        WINDOW_ANIMATION,
        HAMMER_ANIMATION = WINDOW_ANIMATION + 10,
    };
    static constexpr int kScan1Step = 0;
    static constexpr int kDrillStep = 1;
    static constexpr int kShowerStep = 2;
    static constexpr int kSketchStep = 3;
    static constexpr int kStickerStep = 4;
    static constexpr int kHammerStep = 5;
    static constexpr int kScan2Step = 6;
    static constexpr int kRunStep = 7;
    static constexpr int kWindowCnt = 9;
    static constexpr int kHitsToWin = 10;
    /// A touch this close to a window's point is on that window.
    static constexpr float kWindowReach = 70;
    /// Out of 101 draws, above this a decoy shows instead of a friend.
    static constexpr int kDecoyAbove = 70;
    /// Out of 101 draws, at most this a rattling friend pops up.
    static constexpr int kPopUpAtMost = 30;

    std::vector<std::shared_ptr<SpriteAnimatorController>> characterAnimatorList;
    std::shared_ptr<Sprite> fakeSprite, xSprite, effectSprite;
    std::vector<std::shared_ptr<Sprite>> numberSpriteList;
    std::shared_ptr<Template> carObj;
    static void fields(Fields<GameRepairTarvo>& f) {
        f("soundObject", &GameRepairTarvo::soundObject)("panel", &GameRepairTarvo::panel)(
            "gameObjTemplateList", &GameRepairTarvo::gameObjTemplateList)(
            "characterAnimatorList", &GameRepairTarvo::characterAnimatorList)(
            "fakeSprite", &GameRepairTarvo::fakeSprite)("xSprite", &GameRepairTarvo::xSprite)(
            "effectSprite", &GameRepairTarvo::effectSprite)(
            "numberSpriteList", &GameRepairTarvo::numberSpriteList)("carObj",
                                                                    &GameRepairTarvo::carObj);
    }

    Vec2 _prevCheckPos{0, 0};
    Handle<Component> _stickerGame;
    Handle<GameObject> _stickerAnimation;
    std::vector<Handle<GameObject>> _windowObjList;
    std::vector<std::shared_ptr<SpriteAnimatorController>> _controllerList;
    std::vector<Vec2> _hammerEffectPosList;
    Handle<GameObject> _hammerObj;
    Handle<GameObject> _relloAnimation;
    /// The friend shown in each window (null when none), to put back into the pool.
    std::vector<std::shared_ptr<SpriteAnimatorController>> _windowController;

    void awake() override;
    void startGame() override { initGame(); }
    void initGame() override;
    /// Appends the drive holder "7" with its "Run" in the language's folder.
    void setRunGameSetting();
    /// The hammer's swing at `touchPos` (the panel's space) and what it hits.
    void hammerAnimation(Vec2 touchPos);
    /// Puts a friend or a decoy into a free window.
    void makeCharacter();
    void endStickerEvent();
    void endRepairEvent_Scane_1();
    void endRepairEvent_Drill();
    void endRepairEvent_Shower();
    void endRepairEvent_Sketch();
    void endRepairEvent_Scane_2();
    void endRepairEvent_Run();

    /// The sticker game of the sticker step, or null.
    StickerGame* stickerGame() const;
    /// The index (0 to 8) of the first window within reach of `p`, or -1.
    int windowAt(Vec2 p) const;
    /// A window's point in the panel's space.
    Vec2 windowPosition(int i) const;

protected:
    void addSteps() override { setRunGameSetting(); }
    bool fadesMusicInto(int next) const override { return next >= kHammerStep; }

private:
    void makeSticker();
    void startSticker();
    void makeHammer();
    void startHammer();
    void touchHammer();
    bool botHammer(Vec2& design);
    void makeRun(Repair_Run& drive);
    void placeDecoy(int i);
    void placeCharacter(int i);
    void hitFriend(int i);
    void hitDecoy(int i);
    void win();
    GameObject* stepChild(const char* name) const;
    GameObject* windowObj(int i) const;
};

}  // namespace lw::app
