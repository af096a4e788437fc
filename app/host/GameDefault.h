#pragma once
// The template game: its step objects shown one after the other with a black cross-fade.
// Each step carries a DefaultStar whose tap wins that step's card.
#include <memory>
#include <vector>

#include "app/host/MiniGame.h"
#include "engine/core/GameObject.h"
#include "engine/resources/Template.h"

namespace lw::app {

class GameDefault : public MiniGame {
    LW_COMPONENT(GameDefault, MiniGame)
public:
    enum TweenId { NONE = TweenIdDefault::InGame, BLIND, END };
    static constexpr float kStepOffset = kDesignWidth;

    Handle<GameObject> anchor;
    std::vector<std::shared_ptr<Template>> gameObjTemplateList;
    static void fields(Fields<GameDefault>& f) {
        f("anchor", &GameDefault::anchor)("gameObjTemplateList", &GameDefault::gameObjTemplateList);
    }

    void initGame() override;
    void callBackWithType(int type) override;
    void touchBegan() override;
    void touchEnded() override;
    void endGame() override;
    bool autoplayTouch(Vec2& design) override;

    /// The object of the current step, or null.
    GameObject* currentStepObject() const { return stepObject(_step); }

protected:
    /// Touches count only once the step's introduction is over.
    bool acceptsTouches() const override { return _isTouchEnable && _isUpdateEnable; }
};

}  // namespace lw::app
