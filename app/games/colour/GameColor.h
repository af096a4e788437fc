#pragma once
// The colour game: four steps about one colour, each winning a card: the child traces a red car
// (Color_Sketch), puts stickers on it (Color_Sticker), picks the red things into a cart
// (Color_Pick) and pops bubbles with red things inside (Color_Bubble). Each play-through uses one
// of two picture sets; they take turns for as long as the app runs.
#include <memory>
#include <string>
#include <vector>

#include "app/host/MiniGame.h"
#include "engine/core/GameObject.h"
#include "engine/resources/Template.h"

namespace lw::app {

class Color_Sketch;
class Color_Sticker;
class Color_Pick;
class Color_Bubble;
class ColorStep;

class GameColor : public MiniGame {
    LW_COMPONENT(GameColor, MiniGame)
public:
    enum TweenId { NONE = TweenIdDefault::InGame };
    static constexpr int kSketchStep = 0;
    static constexpr int kStickerStep = 1;
    static constexpr int kPickStep = 2;
    static constexpr int kBubbleStep = 3;
    /// Seconds from a step's card to the next step.
    static constexpr float kNextAfterCard = 3;
    static constexpr float kIntroSeconds = 1;
    /// The bot taps bubbles this often, so nine bubbles of two taps fit in a wave's 15 s.
    static constexpr float kBubbleTapGap = 0.35f;
    static constexpr const char* kSchoolBgm = "Sound/Bgm/bgm_school";
    static constexpr const char* kBubbleBgm = "Sound/Bgm/bgm_imp";

    Handle<GameObject> panel;
    std::vector<std::shared_ptr<Template>> gameObjTemplateList;
    static void fields(Fields<GameColor>& f) {
        f("panel", &GameColor::panel)("gameObjTemplateList", &GameColor::gameObjTemplateList);
    }

    /// Which picture set the play-through uses (1 or 2); -1 before the first in the process.
    static int _kind;
    std::string _temp_path;
    Handle<Color_Sketch> _sketchGameObj;
    Handle<Color_Sticker> _stickerGameObj;
    Handle<Color_Pick> _pickGameObj;
    Handle<Color_Bubble> _bubbleGameObj;

    void awake() override;
    void initGame() override;
    /// Moves the parts every play-through shares into the tracing and bubble steps.
    void setTemplates();
    /// An instance of `tmpl` named `name` under `parent`, scale 1, at the origin; null with a
    /// warning without the template.
    static GameObject* addTemplate(GameObject* parent, const std::shared_ptr<const Template>& tmpl,
                                   const std::string& name);
    void callBackWithType(int type) override;
    void endGame() override;
    void endColorEvent_Sketch();
    void endColorEvent_Sticker();
    void endColorEvent_Pick();
    void endColorEvent_Bubble();
    float autoplayTapGap() const override { return _step == kBubbleStep ? kBubbleTapGap : 0; }

    /// Forgets the picture set, so the next game picks one at random (tests).
    static void resetKind() { _kind = -1; }

protected:
    void stepFadeStarted(int next) override;

private:
    /// Takes the step component of `step` and listens to its end; null with a warning.
    template <class T>
    T* takeStep(int step, Handle<T>& into, void (GameColor::*onEnd)());
    void startStepComponent(ColorStep* step);
    void award(int card);
};

}  // namespace lw::app
