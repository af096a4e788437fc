#pragma once
// A habit game loaded with its host as the menu would, in either language, ready to be played
// frame by frame with a pointer in design coordinates.
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "GameFixture.h"
#include "app/games/habit/HabitGame.h"
#include "engine/resources/Template.h"
#include "engine/skeleton/SkeletonAnimation.h"

namespace lw::app {

class HabitFixture : public lw::testing::GameFixture {
protected:
    // The blind of a step change: 1 s to black, 1 s back.
    static constexpr float kTransition = 2.05f;
    // After toGame: the rest of the start blind and the game's introduction second.
    static constexpr float kToStart = 0.5f;

    /// Loads the habit game `gameName`; `game` is it as its own class.
    template <class G>
    G* load(const std::string& gameName, bool korean = true) {
        EXPECT_TRUE(loadGame(gameName, korean));
        habit = dynamic_cast<HabitGame*>(miniGame);
        EXPECT_TRUE(habit) << gameName << " is not a habit game";
        return dynamic_cast<G*>(miniGame);
    }
    /// Loads a habit game that takes turns between two kinds (pairs of cars, bedrooms) so
    /// that this start plays `kind` (0 or 1).
    template <class G>
    G* loadKind(const std::string& gameName, int kind) {
        // _kindVal is static for the process and flips at each start: set the one before.
        G::_kindVal = kind == 0 ? 1 : 0;
        return load<G>(gameName);
    }
    /// Opens the game and waits until step 0 takes touches.
    void toPlay() {
        toGame();
        run.runSeconds(kToStart);
    }
    /// Jumps from step 0 to `step` through the game's own transitions.
    void toStep(int step) {
        toPlay();
        skipToStep(step, kTransition);
    }
    GameObject* child(const std::string& path) const {
        GameObject* s = habit->stepObject(habit->_step);
        return s ? s->find(path) : nullptr;
    }
    /// The design point of an object (its panel point through the panel).
    Vec2 designAt(const GameObject* o) const { return habit->designOf(habit->panelPoint(o)); }
    Vec2 designCentre(const GameObject* o) const { return habit->designOf(habit->panelCentre(o)); }
    static SkeletonAnimation* skeleton(GameObject* o) {
        return o ? o->getComponent<SkeletonAnimation>() : nullptr;
    }
    /// The name of the animation on `track`, or "" when the track plays nothing.
    static std::string playing(GameObject* o, int track) {
        SkeletonAnimation* s = skeleton(o);
        auto e = s ? s->state().current(track) : std::nullopt;
        return e && e->animation ? e->animation->name : std::string();
    }
    /// A template of one empty node named `name`: a step whose pieces are all missing.
    static std::shared_ptr<Template> emptyTemplate(const std::string& name) {
        std::string error;
        auto t = Template::parse(nlohmann::json{{"name", name}}, "test/" + name, error);
        EXPECT_TRUE(t) << error;
        return std::const_pointer_cast<Template>(t);
    }

    HabitGame* habit = nullptr;
};

}  // namespace lw::app
