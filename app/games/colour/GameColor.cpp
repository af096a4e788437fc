/*
 * Leads the child through the four colour steps and gives a card after each. awake registers how a
 * step is made and started, and initGame builds the step objects, adds the shared parts and makes
 * the first step. A step's end event goes through its endColorEvent method to award, which shows
 * the card and later sends NEXT_STEP through callBackWithType. A step without its component sends
 * NEXT_STEP when it is started, so the game goes on.
 */
#include "app/games/colour/GameColor.h"

#include <vector>

#include "app/audio/SoundManager.h"
#include "app/core/Util.h"
#include "app/games/colour/ColorStep.h"
#include "app/games/colour/Color_Bubble.h"
#include "app/games/colour/Color_Pick.h"
#include "app/games/colour/Color_Sketch.h"
#include "app/games/colour/Color_Sticker.h"
#include "app/host/GameScene.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/tween/Tweens.h"

namespace lw::app {

LW_REGISTER_COMPONENT(GameColor);

int GameColor::_kind = -1;

namespace {
constexpr const char* kSketchParts = "/Common/Prefabs/Sketch";
constexpr const char* kBubbleParts = "/Common/Prefabs/Bubble";
}  // namespace

void GameColor::awake() {
    MiniGame::awake();
    _temp_path = ColorStep::folderWord();
    if (_kind == -1) _kind = Random::range(1, 3);
    steps(kSketchStep)
        .onMake([this] {
            if (auto* s = takeStep(kSketchStep, _sketchGameObj, &GameColor::endColorEvent_Sketch))
                s->setKind(_kind);
        })
        .onStart([this] {
            SoundManager::getInstance()->playBackground(kSchoolBgm);
            startStepComponent(_sketchGameObj.get());
        });
    steps(kStickerStep)
        .onMake([this] {
            if (auto* s =
                    takeStep(kStickerStep, _stickerGameObj, &GameColor::endColorEvent_Sticker))
                s->setKind(_kind);
        })
        .onStart([this] { startStepComponent(_stickerGameObj.get()); });
    steps(kPickStep)
        .onMake([this] { takeStep(kPickStep, _pickGameObj, &GameColor::endColorEvent_Pick); })
        .onStart([this] { startStepComponent(_pickGameObj.get()); });
    steps(kBubbleStep)
        .onMake([this] { takeStep(kBubbleStep, _bubbleGameObj, &GameColor::endColorEvent_Bubble); })
        .onStart([this] {
            SoundManager::getInstance()->playBackground(kBubbleBgm);
            startStepComponent(_bubbleGameObj.get());
        });
}

void GameColor::initGame() {
    _step = 0;
    // A kind of 1 becomes 2 and any other value becomes 1, so the sets alternate. The value drawn
    // in awake is therefore flipped before the first step sees it, and -1 after resetKind gives 1.
    _kind = _kind == 1 ? 2 : 1;
    _isTouchEnable = _isUpdateEnable = false;
    buildSteps(gameObjTemplateList, panel.get());
    // Has to come before makeStep: Color_Sketch::setKind looks for 1/Sketch and the kind's number,
    // and that path exists only once the shared parts have been moved in.
    setTemplates();
    showStepObject(kSketchStep);
    tween::delayedCall(kIntroSeconds, [this] {
        callBackWithType(START_GAME);
    })->setTarget(gameObject());
    makeStep(_step);
}

GameObject* GameColor::addTemplate(GameObject* parent, const std::shared_ptr<const Template>& tmpl,
                                   const std::string& name) {
    GameObject* o = tmpl && parent ? tmpl->instantiate(parent) : nullptr;
    if (!o) return nullptr;
    o->setName(name);
    o->transform().setLocalScale({1, 1, 1});
    o->transform().setLocalPosition({0, 0, 0});
    return o;
}

void GameColor::setTemplates() {
    const std::string folder = "Game/" + _temp_path;
    if (GameObject* sketch = stepObject(kSketchStep)) {
        const std::string path = folder + kSketchParts;
        GameObject* prefabs = addTemplate(sketch, Template::load(path), "Prefabs");
        if (!prefabs) Log::warning(gameObject()->name() + ": no template " + path);
        // Moving a child out shortens the list being walked: walk a copy.
        std::vector<GameObject*> parts;
        for (size_t i = 0; prefabs && i < prefabs->childCount(); ++i)
            parts.push_back(prefabs->child(i));
        for (GameObject* part : parts) {
            part->setParent(sketch, false);
            if (part->name() != "1") continue;
            // The step's own pictures move under the shared part "1", which makes the path
            // 1/Sketch. They also go away with "1" when the car reaches the road.
            if (GameObject* pictures = sketch->find("Sketch")) {
                pictures->setParent(part, false);
            } else {
                Log::warning(gameObject()->name() + ": the tracing step has no Sketch");
            }
        }
    }
    if (GameObject* bubble = stepObject(kBubbleStep)) {
        const std::string path = folder + kBubbleParts;
        if (!addTemplate(bubble, Template::load(path), "Prefabs"))
            Log::warning(gameObject()->name() + ": no template " + path);
    }
}

// Finds the component, stores its handle and routes its end event to onEnd. When the component is
// missing the stored handle is empty, which startStepComponent later takes as the sign to go on to
// the next step. The listener keeps a handle to the game, so an event after the game is gone does
// nothing.
template <class T>
T* GameColor::takeStep(int step, Handle<T>& into, void (GameColor::*onEnd)()) {
    GameObject* o = stepObject(step);
    T* s = o ? o->getComponent<T>() : nullptr;
    into = Handle<T>(s);
    if (!s) {
        Log::warning(gameObject()->name() + ": step " + std::to_string(step) +
                     " has no step component; it is skipped");
        return nullptr;
    }
    Handle<Component> me(this);
    s->endEvent().add([me, onEnd] {
        if (auto* g = static_cast<GameColor*>(me.get())) (g->*onEnd)();
    });
    return s;
}

void GameColor::startStepComponent(ColorStep* step) {
    if (step) {
        step->startGame();
        return;
    }
    // A step that could not be built gives way to the next one.
    callBackWithType(NEXT_STEP);
}

void GameColor::callBackWithType(int type) {
    if (type == START_GAME) {
        startStep();
    } else if (type == NEXT_STEP) {
        // On the last step the music is turned down before leaving; stepFadeStarted does the same
        // on the way to the bubble step, whose start brings its own music.
        if (_step >= lastStep()) SoundManager::getInstance()->reduceBackGround();
        goToNextStep(panel.get(), kDesignCentre);
    }
}

void GameColor::stepFadeStarted(int next) {
    if (next == kBubbleStep) SoundManager::getInstance()->reduceBackGround();
}

void GameColor::award(int card) {
    // The step's index doubles as the card's number, so the pick step gives card 2. Without a host
    // scene the card is left out, but the next step still follows after 3 s.
    if (GameScene* host = gameScene()) host->showGetItemPopup(card, 0);
    tween::delayedCall(kNextAfterCard, [this] {
        callBackWithType(NEXT_STEP);
    })->setTarget(gameObject());
}

void GameColor::endColorEvent_Sketch() {
    award(kSketchStep);
}

void GameColor::endColorEvent_Sticker() {
    award(kStickerStep);
}

void GameColor::endColorEvent_Pick() {
    award(kPickStep);
}

void GameColor::endColorEvent_Bubble() {
    award(kBubbleStep);
}

void GameColor::endGame() {
    MiniGame::endGame();
    destroyLastStepLater(kEndSeconds);
}

}  // namespace lw::app
