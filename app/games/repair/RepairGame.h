#pragma once
// What the repair games share: the step templates under the panel, the one chaining of step
// components (a row whose step is a RepairStep prepares it, starts it at START_GAME and goes on
// when its end event arrives), the cross-fade between steps with touches off, the music that
// fades into given steps, and the hand-over to the host's ending. A repair game registers its
// rows in its awake:
//
//   chainStep<Repair_Drill>(kDrillStep, {.onEnd = [this] { callBackWithType(NEXT_STEP); }});
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/audio/SoundObject.h"
#include "app/games/repair/RepairStep.h"
#include "app/host/MiniGame.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/resources/Template.h"

namespace lw::app {

class RepairGame : public MiniGame {
public:
    using LwBase = MiniGame;
    /// Seconds between an award and the next step, as the steps end.
    static constexpr float kAfterCard = 3;

    SoundObject soundObject;
    Handle<GameObject> panel;
    std::vector<std::shared_ptr<Template>> gameObjTemplateList;

    /// How a chained step is played; every entry is optional.
    template <class T>
    struct Chain {
        /// makeStep: set the step's fields before it starts.
        std::function<void(T&)> prepare{};
        /// START_GAME, before the step's own startGame (music, say).
        std::function<void()> beforeStart{};
        /// The step's end event.
        std::function<void()> onEnd{};
    };

    void awake() override;
    void initGame() override;
    void callBackWithType(int type) override;
    void endGame() override;

    /// "Repair" in Korean, else "Repair_En".
    static const char* folder() { return RepairStep::folderWord(); }

protected:
    /// Row `step` plays the RepairStep T found on the step's object or under it.
    template <class T>
    void chainStep(int step, Chain<T> how);
    /// Steps a game adds after the templates' (the drive holder); called by initGame.
    virtual void addSteps() {}
    /// Whether the music fades out as the cross-fade into `next` starts.
    virtual bool fadesMusicInto(int next) const {
        (void)next;
        return false;
    }
    void stepFadeStarted(int next) override;
    /// Plays a named clip of soundObject; -1 when it is missing or sound is off.
    int playSound(const char* name, float delay = 0);
    /// Awards card `n` through the host.
    void award(int n);
    /// Runs `fn` after `seconds`, bound to this game.
    void after(float seconds, std::function<void()> fn);
    /// `seconds`, then card `n`, then kAfterCard, then NEXT_STEP.
    void awardThenNext(int n, float seconds = 0);
    /// The step's end: NEXT_STEP once, only while `step` is current.
    void endOfStep(int step, const std::function<void()>& onEnd);
    /// A missing step component: a warning, and the game goes on to the next step.
    void skipStep(int step);

private:
    void listenToEnd(int step, RepairStep& s, std::function<void()> onEnd);
};

template <class T>
void RepairGame::chainStep(int step, Chain<T> how) {
    steps(step)
        .onMake([this, step, how] {
            T* s = stepComponentOf<T>(stepObject(step));
            if (!s) return;
            if (how.prepare) how.prepare(*s);
            listenToEnd(step, *s, how.onEnd);
        })
        .onStart([this, step, how] {
            if (how.beforeStart) how.beforeStart();
            T* s = stepComponentOf<T>(stepObject(step));
            if (!s) {
                skipStep(step);
                return;
            }
            s->startGame();
        });
}

}  // namespace lw::app
