#pragma once
// What the habit games share: the panel their play objects live under (touches, targets and
// pictures are compared in its space), named clips, the start of a play-through, the blind
// between steps and the hand-over to the host's ending. A step that cannot be played (its
// template or a piece it needs is missing) is passed over with a warning naming what is missing,
// so a play-through always reaches its ending.
#include <memory>
#include <string>
#include <vector>

#include "app/audio/SoundObject.h"
#include "app/host/MiniGame.h"
#include "engine/core/GameObject.h"
#include "engine/resources/Template.h"

namespace lw {
class AudioClip;
class SkeletonAnimation;
}  // namespace lw

namespace lw::app {

class HabitGame : public MiniGame {
public:
    using LwBase = MiniGame;
    /// Seconds between building step 0 and START_GAME.
    static constexpr float kIntroSeconds = 1;

    SoundObject soundObject;
    Handle<GameObject> panel;
    std::vector<std::shared_ptr<Template>> gameObjTemplateList;

    /// Makes a step afresh: it is playable until a piece it needs turns out to be missing.
    void makeStep(int step) override;
    void endGame() override;

    /// The pointer in the panel's space.
    Vec2 touchPos() const;
    /// An object's position in the panel's space.
    Vec2 panelPoint(const GameObject* o) const;
    /// The middle of a skeleton's drawn bounds in the panel's space (its position without one):
    /// where a child aims at a character whose origin is under its wheels.
    Vec2 panelCentre(const GameObject* o) const;
    /// The design point of a panel point (for the bot).
    Vec2 designOf(Vec2 panelPoint) const;
    /// A point of the panel's space in `space`'s local coordinates.
    Vec2 localOf(const GameObject* space, Vec2 panelPoint) const;

protected:
    /// Builds the step objects under the panel, lets the game order them (arrangeSteps), shows
    /// and makes step 0, and raises START_GAME after the introduction.
    void startFirstStep();
    /// Puts the freshly built step objects in the order they are played (as built by default).
    virtual void arrangeSteps() {}
    /// NEXT_STEP: the music fades after the last step; the blind otherwise.
    void nextStep();
    /// Whether the current step has what it needs; when it has not, START_GAME passes it over.
    bool stepReady() const { return _stepReady; }
    /// Marks the step being made as unplayable, with a warning naming what is missing.
    void stepMissing(const std::string& what);
    /// Called by START_GAME: false (and the step passed over) when the step cannot be played.
    bool startReadyStep();

    /// A child of the current step's object by path; null (with a warning naming the path, and
    /// the step marked unplayable when `needed`) when there is none.
    GameObject* stepChild(const std::string& path, bool needed = true);
    /// A child of `parent` by path, with the same warning.
    GameObject* childOf(GameObject* parent, const std::string& path, bool needed = true);

    /// Plays a named clip of soundObject; -1 when it is missing (warned) or sound is off.
    int playSound(const char* name, bool loop = false, float volume = 1);
    /// Plays a clip of a list by index; -1 when there is none.
    int playClip(const std::vector<std::shared_ptr<AudioClip>>& list, int index, bool loop = false,
                 float volume = 1);
    /// Stops an effect and forgets its id.
    static void stopSound(int& id);
    /// Awards a card through the host.
    void award(int cardIdx, int sndIdx);

    /// Plays `name` from the setup pose with every other track cleared.
    static void replay(SkeletonAnimation* s, int track, const char* name, bool loop);
    /// Goes back to a loop on `track` after what played above it: the tracks are cleared first,
    /// so a finished one-shot does not hold its last pose over the loop.
    static void backTo(SkeletonAnimation* s, int track, const char* name);

private:
    bool _stepReady = true;
};

}  // namespace lw::app
